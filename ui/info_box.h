#pragma once

#include <string>

namespace kolorvik {

extern std::string InfoText;  // rebuilt at every F1
void ShowInfoBox();

}  // namespace kolorvik
