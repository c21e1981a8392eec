// Accessible names for the Win32 toolkit's controls, asked for by assistive
// tools through WM_GETOBJECT. Part of the Win32 backend only.
#pragma once

#include <windows.h>

#include <string>

namespace kolorvik::backend {

// Gives each control its name through the system's accessibility property
// service; false when the service is missing or refuses (Wine 8 has stubs).
bool NameThroughPropertyService(const HWND* controls, const std::wstring* names, int count);

// Answers WM_GETOBJECT for a control's client object with the system's own
// object for it, under the given name; false when that cannot be made.
bool AnswerWithName(HWND control, WPARAM flags, const std::wstring& name, LRESULT* result);

// Ends COM and unloads the libraries, if a request loaded them.
void ReleaseAccessibility();

}  // namespace kolorvik::backend
