// What the program holds, read from outside its process: GDI and USER
// objects, kernel handles and memory.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <vector>

#include "driver.h"

namespace e2e {
namespace {

using QueryProcessFn = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
using QuerySystemFn = NTSTATUS(NTAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

void* NtEntry(const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name));
}

// One entry of the GDI handle table that the system maps into each process
// and points to from the process's PEB (x64 layout).
struct GdiHandleEntry {
  uint64_t object;
  uint32_t owner;
  uint16_t unique;
  uint8_t type;  // 0 for a free entry
  uint8_t flags;
  uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr size_t kGdiHandleEntries = 0x10000;
constexpr size_t kPebGdiTableOffset = 0xF8;

// Entries in use in the GDI handle table, or -1 when it cannot be read. Wine
// keeps one table per process, so every entry in use is the program's.
int32_t CountGdiTable(HANDLE process) {
  const auto query = reinterpret_cast<QueryProcessFn>(NtEntry("NtQueryInformationProcess"));
  if (query == nullptr) return -1;
  PROCESS_BASIC_INFORMATION basic{};
  ULONG length = 0;
  if (query(process, ProcessBasicInformation, &basic, sizeof basic, &length) != 0) return -1;
  uint64_t table = 0;
  SIZE_T copied = 0;
  const auto* tableField = reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTableOffset;
  if (!ReadProcessMemory(process, tableField, &table, sizeof table, &copied) || table == 0) {
    return -1;
  }
  std::vector<GdiHandleEntry> entries(kGdiHandleEntries);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                         entries.size() * sizeof(GdiHandleEntry), &copied)) {
    return -1;
  }
  int32_t used = 0;
  for (const GdiHandleEntry& e : entries) used += e.type != 0 ? 1 : 0;
  return used;
}

// The process's kernel handles as the system's process list counts them.
int32_t CountKernelHandles(DWORD processId) {
  const auto query = reinterpret_cast<QuerySystemFn>(NtEntry("NtQuerySystemInformation"));
  if (query == nullptr) return -1;
  std::vector<uint8_t> buffer(size_t{256} * 1024);
  for (int32_t attempt = 0; attempt < 4; ++attempt) {
    ULONG needed = 0;
    const NTSTATUS status =
        query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == 0) break;
    if (attempt == 3) return -1;
    buffer.resize(buffer.size() * 2 + needed);
  }
  size_t offset = 0;
  for (;;) {
    const auto* p = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
    if (static_cast<DWORD>(reinterpret_cast<uintptr_t>(p->UniqueProcessId)) == processId) {
      return static_cast<int32_t>(p->HandleCount);
    }
    if (p->NextEntryOffset == 0) return -1;
    offset += p->NextEntryOffset;
  }
}

BOOL CALLBACK CountWindow(HWND, LPARAM data) {
  ++*reinterpret_cast<int32_t*>(data);
  return TRUE;
}

BOOL CALLBACK CountWindowTree(HWND hwnd, LPARAM data) {
  ++*reinterpret_cast<int32_t*>(data);
  EnumChildWindows(hwnd, CountWindow, data);  // all descendants, not only children
  return TRUE;
}

// Committed private memory, region by region: exact to the page.
uint64_t PrivateBytes(HANDLE process) {
  uint64_t total = 0;
  MEMORY_BASIC_INFORMATION region{};
  const char* address = nullptr;
  while (VirtualQueryEx(process, address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    if (next <= address) break;
    address = next;
  }
  return total;
}

}  // namespace

Resources ReadResources(HANDLE process, DWORD processId, DWORD threadId) {
  Resources r;
  r.guiGdi = GetGuiResources(process, GR_GDIOBJECTS);
  r.guiUser = GetGuiResources(process, GR_USEROBJECTS);
  r.gdiTable = CountGdiTable(process);
  r.windows = 0;
  EnumThreadWindows(threadId, CountWindowTree, reinterpret_cast<LPARAM>(&r.windows));
  r.kernelHandles = CountKernelHandles(processId);
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
    r.workingSet = counters.WorkingSetSize;
    r.peakWorkingSet = counters.PeakWorkingSetSize;
    r.pagefile = counters.PagefileUsage;
  }
  r.privateBytes = PrivateBytes(process);
  return r;
}

}  // namespace e2e
