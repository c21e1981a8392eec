// What users do within minutes and scripted paths miss: come back to a field
// after the box or another window, hold a key down, leave sampling running,
// type on after sampling, paste a long text, type beyond ASCII, press F-keys
// with modifiers in the list.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

constexpr COLORREF kBackground = RGB(30, 30, 30);
constexpr RECT kPaintArea{0, 0, 260, 260};
constexpr POINT kPointer{100, 100};
// Longest text a code field takes, on every build.
constexpr size_t kFieldLimit = 32767;

bool CloseInfoBox() {
  HWND box = FindInfoBox();
  if (box == nullptr) return false;
  PressKey(VK_RETURN);
  WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
  return WaitUntil([] { return IsWindowEnabled(g_program.window) != 0; });
}

std::string ForegroundName() {
  char title[64] = {};
  char cls[64] = {};
  HWND w = GetForegroundWindow();
  GetWindowTextA(w, title, sizeof title);
  GetClassNameA(w, cls, sizeof cls);
  return w == g_program.window ? std::string("Kolorvik") : std::string(title) + " (" + cls + ")";
}

std::string FocusName() { return "focus on control " + std::to_string(CtlId(ProgramFocus())); }

// An ordinary window of another program, to take the activation away; made
// once and kept for the rest of the run.
HWND ShowOtherWindow() {
  static HWND other = nullptr;
  if (other != nullptr) return other;
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "KolorvikE2eOther";
  RegisterClassA(&wc);
  other = CreateWindowExA(0, wc.lpszClassName, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                          GetSystemMetrics(SM_CXSCREEN) - 280, 20, 260, 160, nullptr, nullptr, wc.hInstance,
                          nullptr);
  UpdateWindow(other);
  return other;
}

// Sampling is on when RgbField follows a change of the pixel under the pointer.
bool FollowsThePointer(COLORREF next, int32_t timeoutMs) {
  MoveMouse(kPointer);
  ShowPaintWindow(kPaintArea, next, {{kPointer, next}});
  return WaitUntil([&] { return ControlShows(kRgbField, RgbText(next)); }, timeoutMs);
}

std::string Hex888Of(COLORREF c) { return InStep(c).hex888; }

}  // namespace

void CheckFocusComesBack() {
  ActivateProgram();
  HWND field = Ctl(kHex888Field);
  SelectFieldText(kHex888Field);
  PressKey(VK_F1);
  const bool shown = WaitUntil([] { return FindInfoBox() != nullptr; });
  Check(shown, "F1 from Hex888Field shows the box");
  if (shown) CloseInfoBox();
  WaitUntil([] { return GetForegroundWindow() == g_program.window; });
  TypeChar('7');
  Check(WaitUntil([&] { return ProgramFocus() == field && ControlShows(kHex888Field, "7"); }),
        "after the F1 box, the next keystroke goes to Hex888Field again",
        FocusName() + ", Hex888Field \"" + TextOf(field) + "\"");

  SelectFieldText(kHex888Field);
  TypeChar('5');
  WaitUntil([] { return ControlShows(kHex888Field, "5"); });
  HWND other = ShowOtherWindow();
  Click(CentreOf(ScreenRectOf(other)));
  const bool away = WaitUntil([&] { return GetForegroundWindow() == other; });
  Check(away, "a click on another program's window activates it");
  // The window stays: under Wine the end of the window that had the X focus
  // takes the activation away from the program again a little later.
  ActivateProgram();
  TypeChar('6');
  Check(WaitUntil([&] { return ProgramFocus() == field && ControlShows(kHex888Field, "56"); }),
        "after another window and a click on the caption, typing goes on in Hex888Field",
        FocusName() + ", Hex888Field \"" + TextOf(field) + "\"");
  // Under Wine the X server's focus events of the two clicks can arrive late
  // and hand the activation to the desktop once more: let them come, then
  // activate the program again for the checks that follow.
  WaitUntil([] { return false; }, 1500);
  if (GetForegroundWindow() != g_program.window)
    Note("after the other window: activation lost late, taken back");
  ActivateProgram();
}

void CheckHeldShortcut() {
  struct Held {
    WORD key;
    const char* name;
  };
  const Held keys[] = {{VK_F4, "F4"}, {VK_F5, "F5"}, {VK_F6, "F6"}, {VK_F7, "F7"}, {VK_F8, "F8"}};
  const COLORREF colours[] = {RGB(200, 60, 20), RGB(20, 160, 200)};
  ActivateProgram();
  MoveMouse(kPointer);
  for (const Held& k : keys) {
    const std::string foreground = ForegroundName();
    ActivateProgram();
    ShowPaintWindow(kPaintArea, colours[0], {{kPointer, colours[0]}});
    // Pressed once and held through five auto-repeats: six key-downs, so a
    // toggle per key-down would leave sampling off.
    for (int32_t down = 0; down < 6; ++down) KeyDown(k.key);
    KeyUp(k.key);
    WaitUntil([] { return false; }, 400);  // the program takes all six in a few turns
    const bool on = FollowsThePointer(colours[1], 3000);
    Check(on, std::string("held ") + k.name + " with auto-repeats switches sampling on once",
          "RgbField \"" + TextOf(Ctl(kRgbField)) + "\"");
    if (foreground != "Kolorvik")
      Note("before " + std::string(k.name) + " the active window was " + foreground);
    // Off again, with every control in step.
    if (!on) continue;
    PressKey(k.key);
    const bool off = WaitUntil([&] { return ControlShows(kHex888Field, Hex888Of(colours[1])); }, 3000);
    Check(off, std::string("a press of ") + k.name + " after the held one switches sampling off",
          "Hex888Field \"" + TextOf(Ctl(kHex888Field)) + "\"");
  }

  ActivateProgram();
  KeyDown(VK_F1);
  const bool shown = WaitUntil([] { return FindInfoBox() != nullptr; });
  Check(shown, "F1 held down shows the box",
        "active window " + std::to_string(reinterpret_cast<uintptr_t>(ProgramActive())) + ", " + FocusName());
  if (shown) CloseInfoBox();
  KeyDown(VK_F1);  // still held: an auto-repeat, after the box closed
  KeyUp(VK_F1);
  const bool again = WaitUntil([] { return FindInfoBox() != nullptr; }, 1000);
  Check(!again, "an auto-repeat of a held F1 shows no second box");
  if (again) CloseInfoBox();
}

// While sampling a still pixel the program writes the same text into RgbField
// every turn. Written again, an edit field would drop the user's selection
// and repaint each turn; left alone, the selection stays for copying.
void CheckQuietWhileSampling() {
  const COLORREF still = RGB(90, 140, 40);
  ActivateProgram();
  ShowPaintWindow(kPaintArea, still, {{kPointer, still}});
  // The field focused first: its selection is then made with keys alone,
  // and the pointer stays where it is.
  SelectFieldText(kRgbField);
  // Under Wine a late echo of the click's pointer position can follow the
  // move; moved again once it has had its time, the pointer stays.
  MoveMouse(kPointer);
  WaitUntil([] { return false; }, 300);
  MoveMouse(kPointer);
  PressKey(VK_F4);
  const bool on = WaitUntil([&] { return ControlShows(kRgbField, RgbText(still)); });
  Check(on, "F4 samples the still pointer's pixel");
  HWND field = Ctl(kRgbField);
  PressKey(VK_END);
  PressKey(VK_HOME, {VK_SHIFT});
  const auto selection = [field] {
    DWORD_PTR range = 0;
    SendMessageTimeoutA(field, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &range);
    return std::to_string(LOWORD(range)) + ".." + std::to_string(HIWORD(range));
  };
  const std::string whole = "0.." + std::to_string(RgbText(still).size());
  const bool selected = WaitUntil([&] { return selection() == whole; }, 3000);
  // Ten loop turns and more at the wait's 100 ms.
  const bool lost = WaitUntil([&] { return selection() != whole; }, 1500);
  Check(selected && !lost, "while sampling a still pixel, a selection in RgbField stays",
        "selection " + selection() + ", wanted " + whole);
  const bool moved = FollowsThePointer(RGB(160, 30, 120), 3000);
  POINT at{};
  GetCursorPos(&at);
  Check(moved, "a new pixel under the still pointer is still followed",
        "RgbField \"" + TextOf(Ctl(kRgbField)) + "\", Hex888Field \"" + TextOf(Ctl(kHex888Field)) +
            "\", pointer at " + std::to_string(at.x) + ", " + std::to_string(at.y));
  PressKey(VK_F4);
  WaitUntil([] { return ControlShows(kHex888Field, Hex888Of(RGB(160, 30, 120))); });
}

// Sampling ended, every field is brought into step, the one being typed in
// too; the next key goes on at the end of its new text, not before it.
void CheckTypingOnAfterSampling() {
  const COLORREF spot = RGB(10, 200, 30);
  const Shown inStep = InStep(spot);
  struct Typed {
    int32_t field;
    const char* name;
    std::string inStep;  // what sampling leaves in the field
  };
  const Typed fields[] = {{kRgbField, "RgbField", inStep.rgb},
                          {kHex888Field, "Hex888Field", inStep.hex888},
                          {kHex565Field, "Hex565Field", inStep.hex565}};
  ActivateProgram();
  ShowPaintWindow(kPaintArea, kBackground, {{kPointer, spot}});
  for (const Typed& f : fields) {
    SelectFieldText(f.field);
    TypeChar('7');
    WaitUntil([&] { return ControlShows(f.field, "7"); });
    MoveMouse(kPointer);
    PressKey(VK_F4);
    WaitUntil([&] { return ControlShows(kRgbField, RgbText(spot)); });
    PressKey(VK_F4);
    const bool rewritten = WaitUntil([&] { return ControlShows(f.field, f.inStep); });
    TypeChar('1');
    const std::string want = f.inStep + "1";
    Check(rewritten && WaitUntil([&] { return ControlShows(f.field, want); }, 3000),
          std::string("typed into ") + f.name + " after sampling: the next key ends its new text",
          "shows \"" + TextOf(Ctl(f.field)) + "\", wanted \"" + want + "\"");
  }
}

void CheckLongPaste() {
  // 32,766 zeros, a 5, then more digits: the first 32,767 characters read 5.
  std::wstring text(kFieldLimit - 1, L'0');
  text += L'5';
  text += std::wstring(3000, L'7');
  struct Pasted {
    int32_t field;
    const char* name;
    const char* rgb;  // what RgbField then shows; nullptr: the field itself
  };
  const Pasted pastes[] = {{kRgbField, "RgbField", nullptr},
                           {kHex888Field, "Hex888Field", "RGB( 0, 0, 5)"},
                           {kHex565Field, "Hex565Field", "RGB( 0, 0, 40)"}};
  ActivateProgram();
  for (const Pasted& p : pastes) {
    const bool copied = SetClipboardText(text);
    SelectFieldText(p.field);
    PressKey('V', {VK_CONTROL});
    HWND field = Ctl(p.field);
    const bool kept = WaitUntil([&] { return WideTextOf(field) == text.substr(0, kFieldLimit); });
    Check(copied && kept,
          std::string("a paste of ") + std::to_string(text.size()) + " characters into " + p.name +
              " keeps its first 32,767",
          "holds " + std::to_string(WideTextOf(field).size()) + " characters");
    if (p.rgb != nullptr) {
      ExpectText(kRgbField, p.rgb, std::string(p.name) + ": the first 32,767 characters read 5");
    }
  }
}

void CheckWideText() {
  const std::wstring fullWidth = L"\xFF11\xFF12\xFF13";  // full-width 1, 2, 3
  ActivateProgram();
  SelectFieldText(kHex888Field);
  TypeChar('9');
  WaitUntil([] { return ControlShows(kRgbField, "RGB( 0, 0, 9)"); });
  SelectFieldText(kHex888Field);
  TypeWide(fullWidth);
  HWND field = Ctl(kHex888Field);
  const bool kept = WaitUntil([&] { return WideTextOf(field) == fullWidth; });
  Check(kept, "Hex888Field keeps full-width digits as typed",
        std::to_string(WideTextOf(field).size()) + " characters, \"" + TextOf(field) + "\"");
  ExpectText(kRgbField, "RGB( 0, 0, 0)", "full-width digits are no digits: they read 0, not 123");
}

void CheckModifiedKeysInList() {
  const COLORREF spot = RGB(70, 20, 210);
  ActivateProgram();
  ShowPaintWindow(kPaintArea, spot, {{kPointer, spot}});
  MoveMouse(kPointer);
  SelectFieldText(kRgbField);
  PressKey(VK_TAB);
  HWND list = Ctl(kNamedColourList);
  Check(WaitUntil([&] { return ProgramFocus() == list; }), "Tab from RgbField focuses the list", FocusName());
  const std::string before = TextOf(Ctl(kRgbField));
  struct Named {
    WORD vk;
    const char* name;
  };
  const Named modifiers[] = {{VK_SHIFT, "Shift"}, {VK_CONTROL, "Ctrl"}, {VK_MENU, "Alt"}};
  const Named keys[] = {{VK_F1, "F1"}, {VK_F4, "F4"}, {VK_F5, "F5"},
                        {VK_F6, "F6"}, {VK_F7, "F7"}, {VK_F8, "F8"}};
  std::string acted;
  for (const Named& m : modifiers) {
    for (const Named& k : keys) {
      if (m.vk == VK_MENU && k.vk == VK_F4) continue;  // the close request
      PressKey(k.vk, {m.vk});
      if (!WaitUntil([] { return FindDroppedList() != nullptr || FindInfoBox() != nullptr; }, 250)) {
        continue;
      }
      acted +=
          std::string(m.name) + "+" + k.name + (FindInfoBox() != nullptr ? " box; " : " drops the list; ");
      if (!CloseInfoBox()) PressKey(VK_ESCAPE);
      WaitUntil([] { return FindDroppedList() == nullptr; });
    }
  }
  Check(acted.empty(), "Shift, Ctrl or Alt with F1, F4 to F8 in the list: no box, no drop-down", acted);
  // A toggle would have taken a sample of the spot before this box shows.
  PressKey(VK_F1);
  const bool shown = WaitUntil([] { return FindInfoBox() != nullptr; });
  Check(shown && ControlShows(kRgbField, before),
        "the modified keys switched no sampling: RgbField unchanged", TextOf(Ctl(kRgbField)));
  CloseInfoBox();
  // Under Wine the X server's focus events around the box can hand the
  // activation to the desktop a moment after the box has gone: let them come.
  WaitUntil([] { return false; }, 500);
  const auto altDownOpens = [&] {
    ActivateProgram();
    WaitUntil([&] { return ProgramFocus() == list; });
    PressKey(VK_DOWN, {VK_MENU});
    return WaitUntil([] { return FindDroppedList() != nullptr; });
  };
  bool opened = altDownOpens();
  if (!opened && (GetForegroundWindow() != g_program.window || ProgramFocus() != list)) {
    Note("before Alt+Down: the active window was " + ForegroundName() + ", " + FocusName() + "; taken back");
    opened = altDownOpens();
  }
  Check(opened, "Alt+Down still opens the list", ForegroundName() + " active, " + FocusName());
  PressKey(VK_ESCAPE);
  Check(WaitUntil([] { return FindDroppedList() == nullptr; }), "Escape closes it again");
}

void CheckAltF4FromList() {
  ActivateProgram();
  SelectFieldText(kRgbField);
  PressKey(VK_TAB);
  HWND list = Ctl(kNamedColourList);
  Check(WaitUntil([&] { return ProgramFocus() == list; }), "the list has the focus", FocusName());
  PressKey(VK_F4, {VK_MENU});
  DWORD code = 1;
  const bool ended = WaitForExit(&code);
  Check(ended && code == 0, "Alt+F4 with the list focused ends the program with exit code 0",
        ended ? "exit code " + std::to_string(code) : std::string("still running"));
}

// What an assistive tool hears for each control: its accessible name, asked
// for from outside through the system's accessibility interface.
void CheckAccessibleNames() {
  struct Named {
    int32_t id;
    const wchar_t* name;
  };
  const Named names[] = {{kRgbField, L"RGB( R, G, B)"}, {kHex888Field, L"24bit 888"},
                         {kHex565Field, L"16bit 565"},  {kRedSlider, L"Red"},
                         {kGreenSlider, L"Green"},      {kBlueSlider, L"Blue"},
                         {kRedReadout, L"Red value"},   {kGreenReadout, L"Green value"},
                         {kBlueReadout, L"Blue value"}, {kNamedColourList, L"Named colours"}};
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  for (const Named& n : names) {
    IAccessible* object = nullptr;
    std::string heard = "<no object>";
    if (SUCCEEDED(AccessibleObjectFromWindow(Ctl(n.id), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&object))) &&
        object != nullptr) {
      VARIANT self{};
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR name = nullptr;
      heard = "<no name>";
      if (object->get_accName(self, &name) == S_OK && name != nullptr) {
        const std::wstring wide(name, SysStringLen(name));
        heard.clear();
        for (wchar_t c : wide) heard += c < 128 ? static_cast<char>(c) : '?';
        SysFreeString(name);
      }
      object->Release();
    }
    std::string wanted;
    for (const wchar_t* c = n.name; *c != 0; ++c) wanted += static_cast<char>(*c);
    Check(heard == wanted, "control " + std::to_string(n.id) + " is named \"" + wanted + "\"",
          "heard \"" + heard + "\"");
  }
  CoUninitialize();
}

}  // namespace e2e
