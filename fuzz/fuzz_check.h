// Shared by the fuzz targets: a broken rule stops the run at once, saying
// which one, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/colour_codes.h"

namespace kolorvik::fuzz {

// The caller's place comes from the compiler builtins: clang 14 has no
// std::source_location over libstdc++.
inline void Check(bool holds, const char* rule, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "%s:%d: rule broken: %s\n", file, line, rule);
  std::abort();
}

inline bool Same(const ColourState& a, const ColourState& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// ASCII letters upper-cased, every other byte as it was.
inline std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  return out;
}

// The first four bytes, little-endian, as a 32-bit value (missing bytes 0).
inline int32_t Leading32(const uint8_t* data, size_t size) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4 && k < size; ++k) v |= static_cast<uint32_t>(data[k]) << (8 * k);
  return static_cast<int32_t>(v);
}

}  // namespace kolorvik::fuzz
