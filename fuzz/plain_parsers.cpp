// The parsers of fuzz/plain_parsers.h, step by step.
#include "fuzz/plain_parsers.h"

#include <string>

namespace kolorvik::plain {
namespace {

// Recomputes the three parsers with simple text steps, as a reference to compare the fast ones
// with. Substitute does the removing and replacing by testing MatchesAt at one position after
// another, and Field and Trim cut out the pieces. NumericValue uses one digit loop for all three
// bases, and both other parsers end in it and keep the low 32 bits. Speed is given up for steps
// that can be checked by eye.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// The length test comes first, so a pattern that would run past the end is no match and is never
// indexed there.
bool MatchesAt(const std::string& text, size_t at, std::string_view pattern, bool ignoreCase) {
  if (at + pattern.size() > text.size()) return false;
  for (size_t k = 0; k < pattern.size(); ++k) {
    const char a = text[at + k];
    const char b = pattern[k];
    if (ignoreCase ? Fold(a) != Fold(b) : a != b) return false;
  }
  return true;
}

// Scan from the first character; at a match drop it (or put the replacement)
// and go on after it, else keep one character.
std::string Substitute(const std::string& text, std::string_view pattern, std::string_view with,
                       bool ignoreCase) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    // The pattern must not be empty: it would match everywhere without moving the position on, and
    // the loop would not end.
    if (MatchesAt(text, at, pattern, ignoreCase)) {
      out += with;
      at += pattern.size();
    } else {
      out += text[at];
      at += 1;
    }
  }
  return out;
}

std::string Remove(const std::string& text, std::string_view pattern) {
  return Substitute(text, pattern, "", true);
}

std::string Replace(const std::string& text, std::string_view pattern, std::string_view with) {
  return Substitute(text, pattern, with, false);
}

bool Contains(const std::string& text, std::string_view pattern) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (MatchesAt(text, at, pattern, true)) return true;
  }
  return false;
}

std::string Trim(const std::string& text) {
  size_t first = 0;
  size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

// Field n (from 1) of the text split at every single space.
std::string Field(const std::string& text, int32_t n) {
  int32_t index = 1;
  std::string field;
  for (const char c : text) {
    if (c == ' ') {
      if (index == n) return field;
      ++index;
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no space after it, so it is returned here; asking for a field beyond it
  // gives an empty string, which reads as 0.
  return index == n ? field : std::string();
}

int32_t DigitValue(char c, uint64_t base) {
  static constexpr std::string_view kDigits = "0123456789abcdef";
  const size_t at = kDigits.find(Fold(c));
  // A digit too large for the base counts as no digit, so "%102" stops at the 2 and gives binary
  // 10, which is 2.
  return (at == std::string_view::npos || at >= base) ? -1 : static_cast<int32_t>(at);
}

int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

int64_t NumericValue(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && text[at] == '-') {
    negative = true;
    ++at;
  } else if (at < text.size() && text[at] == '+') {
    ++at;
  }
  uint64_t base = 10;
  if (at < text.size() && text[at] == '$') {
    base = 16;
    ++at;
  } else if (at < text.size() && text[at] == '%') {
    base = 2;
    ++at;
  }
  uint64_t value = 0;  // unsigned: wraps modulo 2^64
  for (; at < text.size(); ++at) {
    const int32_t digit = DigitValue(text[at], base);
    if (digit < 0) break;
    value = value * base + static_cast<uint64_t>(digit);
  }
  // Inverting and adding one is negation modulo 2^64, so 0 stays 0.
  if (negative) value = ~value + 1;
  return static_cast<int64_t>(value);
}

ColourState ParseRgbText(std::string_view text) {
  std::string t(text);
  t = Remove(t, "RGB");
  t = Remove(t, "(");
  t = Remove(t, ")");
  t = Replace(t, ",", " ");
  t = Trim(t);
  do {
    // One pass only halves a run, so four spaces become two and the next pass makes them one. Each
    // pass that finds a pair shortens the text, so the loop ends.
    t = Replace(t, "  ", " ");
  } while (t.find("  ") != std::string::npos);
  return {Low32(NumericValue(Field(t, 1))), Low32(NumericValue(Field(t, 2))),
          Low32(NumericValue(Field(t, 3)))};
}

int32_t ParseCodeNumber(std::string_view text) {
  std::string t(text);
  bool hex = false;
  // Contains ignores case, so one spelling of each marker is enough.
  for (const std::string_view marker : {"H", "$", "#", "0x", "a", "b", "c", "d", "e", "f"}) {
    if (Contains(t, marker)) hex = true;
  }
  if (hex) {
    // "&H" has to precede "H", or its "&" would be left behind.
    for (const std::string_view prefix : {"&H", "H", "$", "#", "%", "0x"}) t = Remove(t, prefix);
    t = "$" + Trim(t);
  }
  return Low32(NumericValue(t));
}

}  // namespace kolorvik::plain
