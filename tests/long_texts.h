// Texts as long as an edit field holds (about 32,000 characters) of the kinds
// a paste brings: one unit repeated, between a short head and tail. Shared by
// the long-input tests and the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace kolorvik {

struct LongTextKind {
  const char* name;
  const char* head;
  const char* unit;
  const char* tail;
};

inline constexpr size_t kEditFieldLimit = 32000;

inline constexpr LongTextKind kLongTextKinds[] = {
    {"spaces", "", " ", "1, 2, 3"},
    {"inner_spaces", "1", " ", "2 3"},  // one long run between two numbers
    {"space_pairs", "", "1  ", ""},     // many short runs
    {"commas", "", ",", "4"},
    {"digits", "", "1234567890", ""},
    {"rgb_words", "", "RGB", "(1,2,3)"},
    {"rgb_calls", "", "RGB( 127, 127, 127) ", ""},
    {"amp_h", "", "&H", "FF"},
    {"open_parens", "", "(", "5,6,7"},
    {"tabs", "", "\t", "8"},
    {"hex_letters", "0x", "fEdCbA", ""},
};

// head, then unit repeated, then tail: exactly length characters (the unit
// cut where it must be) when length is at least head and tail together.
inline std::string LongText(const LongTextKind& kind, size_t length) {
  const std::string head = kind.head;
  const std::string unit = kind.unit;
  const std::string tail = kind.tail;
  std::string text = head;
  const size_t body = length > head.size() + tail.size() ? length - head.size() - tail.size() : 0;
  while (text.size() < head.size() + body) text += unit;
  text.resize(head.size() + body);
  return text + tail;
}

}  // namespace kolorvik
