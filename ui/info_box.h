// The information box that F1 shows, and its text.
#pragma once

#include <string>

namespace kolorvik {

extern std::string InfoText;  // rebuilt at every F1
void ShowInfoBox();

}  // namespace kolorvik
