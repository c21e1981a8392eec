// The constant table of named colours, in the order the list shows them.
#pragma once

#include <array>
#include <string_view>

namespace kolorvik {

inline constexpr size_t kNamedColourCount = 1181;
extern const std::array<std::string_view, kNamedColourCount> NamedColourTable;

}  // namespace kolorvik
