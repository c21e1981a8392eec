// The program's control numbers and layout as the driver addresses them: the
// program's own (ui/main_window.h, ui/layout.h).
#pragma once

#include <cstdint>

#include "ui/layout.h"

namespace e2e {

using namespace kolorvik;  // the control numbers and the layout by their own names

// Entries of the filled named colour list.
constexpr int32_t kNamedColourCount = 1181;

}  // namespace e2e
