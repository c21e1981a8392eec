// Accessible names for the Win32 toolkit's controls: the system's property
// service where it works, else the system's own object under our name.
#include "ui/accessible_win32.h"

#include <oleacc.h>

namespace kolorvik::backend {
namespace {

// The COM and accessibility libraries are loaded at the first request, not
// imported: a program that no tool asks starts without them.
struct Libraries {
  // Set before loading starts, so a failed attempt is remembered and not repeated at each request.
  bool tried = false;
  // True only when all six functions below were found.
  bool ready = false;
  // Kept apart from ready, because only a successful CoInitializeEx may be balanced by
  // CoUninitialize.
  bool comStarted = false;
  HMODULE ole32 = nullptr, oleaut32 = nullptr, oleacc = nullptr;
  HRESULT(WINAPI* coInitializeEx)(void*, DWORD) = nullptr;
  void(WINAPI* coUninitialize)() = nullptr;
  HRESULT(WINAPI* coCreateInstance)(REFCLSID, IUnknown*, DWORD, REFIID, void**) = nullptr;
  BSTR(WINAPI* sysAllocString)(const OLECHAR*) = nullptr;
  HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
  LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, IUnknown*) = nullptr;
};
Libraries g_libs;

// A missing module or export leaves a null pointer, so LoadLibraries can look up everything first
// and test the results together.
template <typename Fn>
void Look(HMODULE module, const char* name, Fn* fn) {
  *fn = module != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                          : nullptr;
}

bool LoadLibraries() {
  if (g_libs.tried) return g_libs.ready;
  g_libs.tried = true;
  // The flag limits the search to the system directory, so a library of the same name beside the
  // program is not picked up.
  g_libs.ole32 = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  g_libs.oleaut32 = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  g_libs.oleacc = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  Look(g_libs.ole32, "CoInitializeEx", &g_libs.coInitializeEx);
  Look(g_libs.ole32, "CoUninitialize", &g_libs.coUninitialize);
  Look(g_libs.ole32, "CoCreateInstance", &g_libs.coCreateInstance);
  Look(g_libs.oleaut32, "SysAllocString", &g_libs.sysAllocString);
  Look(g_libs.oleacc, "CreateStdAccessibleObject", &g_libs.createStdAccessibleObject);
  Look(g_libs.oleacc, "LresultFromObject", &g_libs.lresultFromObject);
  // All or nothing: callers that get true may use any of the pointers without testing them.
  g_libs.ready = g_libs.coInitializeEx != nullptr && g_libs.coUninitialize != nullptr &&
                 g_libs.coCreateInstance != nullptr && g_libs.sysAllocString != nullptr &&
                 g_libs.createStdAccessibleObject != nullptr && g_libs.lresultFromObject != nullptr;
  // A failure here does not clear ready, as COM may already run on this thread in another mode and
  // still be usable. S_FALSE, meaning already started in this mode, passes SUCCEEDED and rightly
  // needs its own CoUninitialize.
  if (g_libs.ready) g_libs.comStarted = SUCCEEDED(g_libs.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  return g_libs.ready;
}

// The standard object of a control with only its name replaced.
class NamedAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to the standard object: no AddRef here, one Release in the
  // destructor.
  NamedAccessible(IAccessible* standard, const std::wstring& name) : standard_(standard), name_(name) {}
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // The three interfaces form one inheritance chain, so a single pointer serves them all. Other
    // interfaces are refused even if the standard object has them, since handing out its pointer
    // would break COM's identity rule.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      // The caller receives a reference of its own and must release it.
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is held in a local because refs_ is gone once the object deletes itself.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
    return standard_->Invoke(id, iid, lcid, flags, params, result, exception, argument);
  }

  // Only the control itself gets the replaced name; a child element, such as an item in a list,
  // keeps the one the standard object reports. Each call allocates a new string, which the caller
  // frees.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    // The type is tested first because lVal holds a child number only in a VT_I4 variant.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      *name = g_libs.sysAllocString(name_.c_str());
      return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    return standard_->get_accName(child, name);
  }

  // From here on the calls go to the standard object with their arguments and results unchanged,
  // so role, state, value and place stay the system's.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return standard_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
    return standard_->accSelect(how, child);
  }
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the interface's own order
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) override {
    return standard_->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Private, so the object can end only through Release and cannot live on the stack.
  ~NamedAccessible() { standard_->Release(); }

  // Starts at 1 for the creator, which AnswerWithName gives up once the object has been handed
  // over.
  LONG refs_ = 1;
  IAccessible* standard_;
  // A copy, because a tool may hold the object long after the caller's string is gone.
  std::wstring name_;
};

}  // namespace

// The two arrays run in parallel and must hold count entries each. The loop stops at the first
// refusal, and names set before it are not taken back, so false can mean that some controls were
// named.
bool NameThroughPropertyService(const HWND* controls, const std::wstring* names, int count) {
  if (!LoadLibraries()) return false;
  IAccPropServices* service = nullptr;
  if (FAILED(g_libs.coCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IAccPropServices, reinterpret_cast<void**>(&service)))) {
    return false;
  }
  bool named = true;
  for (int i = 0; i < count && named; ++i) {
    // A missing control or an empty name is passed over without counting as a refusal.
    if (controls[i] == nullptr || names[i].empty()) continue;
    // Compared with S_OK rather than tested by SUCCEEDED, so any other success code also counts as
    // a refusal.
    named = service->SetHwndPropStr(controls[i], static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    PROPID_ACC_NAME, names[i].c_str()) == S_OK;
  }
  service->Release();
  return named;
}

bool AnswerWithName(HWND control, WPARAM flags, const std::wstring& name, LRESULT* result) {
  if (!LoadLibraries()) return false;
  IAccessible* standard = nullptr;
  if (FAILED(g_libs.createStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible,
                                              reinterpret_cast<void**>(&standard)))) {
    return false;
  }
  // From here the standard object belongs to the wrapper and needs no Release of its own.
  auto* named = new NamedAccessible(standard, name);
  *result = g_libs.lresultFromObject(IID_IAccessible, flags, named);
  // LresultFromObject holds its own reference while the answer is under way. If it failed, this
  // Release is the last one and frees both the wrapper and the standard object.
  named->Release();
  // Failure codes are negative and zero means no answer, so only a positive value may be returned
  // for WM_GETOBJECT. The result is written in either case and counts only when this returns true.
  return *result > 0;
}

// Must run on the thread that made the first request, since COM is started and ended per thread.
void ReleaseAccessibility() {
  // Comes before the libraries are freed, as the function itself lives in ole32.
  if (g_libs.comStarted) g_libs.coUninitialize();
  for (HMODULE m : {g_libs.oleacc, g_libs.oleaut32, g_libs.ole32}) {
    // After a partly failed load some handles are null, while the others still need freeing.
    if (m != nullptr) FreeLibrary(m);
  }
  // Drops pointers into the unloaded libraries and clears tried, so a second call does nothing and
  // a later request loads afresh.
  g_libs = Libraries{};
}

}  // namespace kolorvik::backend
