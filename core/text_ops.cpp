// Left-to-right, non-overlapping text operations; each is one linear pass.
#include "core/colour_codes.h"

namespace kolorvik {
namespace {

// Supplies the searching, cutting and trimming that the parsers are built on. RemoveIgnoringCase
// and ContainsIgnoringCase fold ASCII letters through the two helpers here, while ReplaceAll
// compares exactly. The removing and replacing functions return new strings; TrimSpaces and
// FieldAt return views into the caller's text, which must outlive them.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Needs at <= text.size(), or the unsigned subtraction would wrap and let the loop read past the
// end.
bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view pattern) {
  if (text.size() - at < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (FoldAscii(text[at + i]) != FoldAscii(pattern[i])) return false;
  }
  return true;
}

}  // namespace

std::string RemoveIgnoringCase(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  // Kept characters go out in runs; a match is tested from its first
  // character, where most positions already fail.
  const char first = FoldAscii(pattern[0]);
  size_t kept = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (FoldAscii(text[i]) == first && StartsWithIgnoringCase(text, i, pattern)) {
      out.append(text, kept, i - kept);
      i += pattern.size();
      // Scanning resumes after the match, so text that closes up around it is not matched again:
      // removing "RGB" from "RRGBGB" leaves "RGB".
      kept = i;
    } else {
      ++i;
    }
  }
  out.append(text, kept);
  return out;
}

std::string ReplaceAll(std::string_view text, Substitution substitution) {
  const auto [pattern, with] = substitution;
  if (pattern.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t kept = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == pattern[0] && text.compare(i, pattern.size(), pattern) == 0) {
      out.append(text, kept, i - kept);
      out.append(with);
      i += pattern.size();
      kept = i;
    } else {
      ++i;
    }
  }
  out.append(text, kept);
  return out;
}

std::string_view TrimSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Empty or all-space text ends here; substr would throw on a start of npos.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return true;
  if (pattern.size() > text.size()) return false;
  const char first = FoldAscii(pattern[0]);
  for (size_t i = 0; i + pattern.size() <= text.size(); ++i) {
    if (FoldAscii(text[i]) == first && StartsWithIgnoringCase(text, i, pattern)) return true;
  }
  return false;
}

// Neighbouring separators enclose an empty field, and too few separators also give an empty view.
// For "x= 5" with '=', field 2 is " 5".
std::string_view FieldAt(std::string_view text, int32_t n, char separator) {
  size_t start = 0;
  for (int32_t k = 1; k < n; ++k) {
    const size_t sep = text.find(separator, start);
    if (sep == std::string_view::npos) return {};
    start = sep + 1;
  }
  const size_t end = text.find(separator, start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace kolorvik
