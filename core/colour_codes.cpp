// Formatters and parsers of the three code notations. Channel arithmetic wraps
// in 32 bits: it is done in unsigned arithmetic and read back as signed.
#include "core/colour_codes.h"

namespace kolorvik {
namespace {

// Turns a colour into its decimal and hexadecimal texts, and typed text back into a colour. The
// formatters pack the channels into one number where the notation needs it, write its digits and
// fit them to a width. The parsers strip the notation's marks, read what is left with NumericValue
// and keep the low 32 bits. ParseRgbText does not clamp, so a typed 300 stays 300 and carries into
// the next byte of the 24-bit code. No state is kept between calls.
uint32_t Bits(int32_t v) { return static_cast<uint32_t>(v); }
int32_t Signed(uint32_t v) { return static_cast<int32_t>(v); }  // two's complement (C++20)

int32_t HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Runs of spaces become one space: the same result as replacing "  " by " "
// until no two spaces stand together, in one pass.
std::string CollapseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}

// The letters A to F count as markers, so "12ab" is read as hexadecimal but "1234" as decimal. "%"
// is not one: "%101" stays binary and gives 5.
bool HasHexMarker(std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case 'H':
      case 'h':
      case '$':
      case '#':
      case 'A':
      case 'a':
      case 'B':
      case 'b':
      case 'C':
      case 'c':
      case 'D':
      case 'd':
      case 'E':
      case 'e':
      case 'F':
      case 'f': return true;
      default: break;
    }
  }
  return ContainsIgnoringCase(text, "0x");
}

}  // namespace

std::string DecimalText(int32_t v) {
  // Magnitude in unsigned arithmetic, so that -2147483648 needs no negation.
  uint32_t magnitude = v < 0 ? 0u - Bits(v) : Bits(v);
  char digits[16];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::string out;
  out.reserve(n + 1);
  if (v < 0) out.push_back('-');
  while (n > 0) out.push_back(digits[--n]);
  return out;
}

std::string HexDigits(int32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Widening keeps the sign, so -1 becomes sixteen F digits, which is exactly what the buffer
  // holds.
  uint64_t pattern = static_cast<uint64_t>(static_cast<int64_t>(v));
  char digits[16];
  size_t n = 0;
  do {
    digits[n++] = kDigits[pattern & 0xF];
    pattern >>= 4;
  } while (pattern != 0);
  std::string out;
  out.reserve(n);
  while (n > 0) out.push_back(digits[--n]);
  return out;
}

// Short text is filled on the left, long text loses its right end: at width 6, "FF" becomes
// "0000FF" and "1000000" becomes "100000".
std::string FitToWidth(std::string_view text, size_t n, char fill) {
  if (text.size() >= n) return std::string(text.substr(0, n));
  std::string out(n - text.size(), fill);
  out.append(text);
  return out;
}

int32_t Code888(const ColourState& c) {
  return Signed((Bits(c.red) << 16) + (Bits(c.green) << 8) + Bits(c.blue));
}

// The divisions run on signed values, before Bits, so that -7 / 8 gives 0 and not a huge quotient.
// White gives 31 * 2048 + 63 * 32 + 31 = 65535.
int32_t Code565(const ColourState& c) {
  return Signed(Bits(c.red / 8) * 2048u + Bits(c.green / 4) * 32u + Bits(c.blue / 8));
}

std::string FormatRgbText(const ColourState& c) {
  std::string out = "RGB( ";
  out += DecimalText(c.red);
  out += ", ";
  out += DecimalText(c.green);
  out += ", ";
  out += DecimalText(c.blue);
  out += ')';
  return out;
}

std::string FormatHex888(const ColourState& c) { return "&H" + FitToWidth(HexDigits(Code888(c)), 6, '0'); }

std::string FormatHex565(const ColourState& c) { return "&H" + FitToWidth(HexDigits(Code565(c)), 4, '0'); }

std::string FormatChannelReadout(int32_t value, int32_t divisor) {
  // divisor is 8 or 4 in the program; guard the two divisions C++ leaves undefined.
  const int32_t reduced = (divisor == 0) ? 0 : (divisor == -1 ? Signed(0u - Bits(value)) : value / divisor);
  return DecimalText(value) + " / " + DecimalText(reduced);
}

int64_t NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  uint64_t value = 0;
  if (i < text.size() && text[i] == '$') {
    for (++i; i < text.size(); ++i) {
      const int32_t d = HexDigitValue(text[i]);
      if (d < 0) break;
      value = value * 16u + static_cast<uint64_t>(d);
    }
  } else if (i < text.size() && text[i] == '%') {
    for (++i; i < text.size() && (text[i] == '0' || text[i] == '1'); ++i) {
      value = value * 2u + static_cast<uint64_t>(text[i] - '0');
    }
  } else {
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value = value * 10u + static_cast<uint64_t>(text[i] - '0');
    }
  }
  // Negating the unsigned value wraps, where negating the lowest signed value would be undefined.
  if (negative) value = 0u - value;
  return static_cast<int64_t>(value);
}

namespace {
int32_t Low32(int64_t v) { return Signed(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

ColourState ParseRgbText(std::string_view text) {
  std::string t = RemoveIgnoringCase(text, "RGB");
  t = RemoveIgnoringCase(t, "(");
  t = RemoveIgnoringCase(t, ")");
  t = ReplaceAll(t, {.pattern = ",", .with = " "});
  // FieldAt counts every single space, so runs must collapse first: "RGB( 10, 20, 30)" is by now "
  // 10  20  30" and becomes "10 20 30". A missing channel is an empty field and reads as 0.
  const std::string words = CollapseSpaces(TrimSpaces(t));
  return {Low32(NumericValue(FieldAt(words, 1, ' '))), Low32(NumericValue(FieldAt(words, 2, ' '))),
          Low32(NumericValue(FieldAt(words, 3, ' ')))};
}

int32_t ParseCodeNumber(std::string_view text) {
  if (!HasHexMarker(text)) return Low32(NumericValue(text));
  // "&H" goes before "H"; the other way round a stray "&" would stay in front and end the reading
  // at 0.
  std::string t = RemoveIgnoringCase(text, "&H");
  for (const std::string_view prefix : {"H", "$", "#", "%", "0x"}) t = RemoveIgnoringCase(t, prefix);
  std::string marked = "$";
  // Trimmed before "$" is put in front, because NumericValue skips blanks only ahead of the sign
  // and the base mark.
  marked.append(TrimSpaces(t));
  return Low32(NumericValue(marked));
}

ColourState UnpackHex888(int32_t n) {
  const uint32_t b = Bits(n);
  return {Signed((b >> 16) & 0xFFu), Signed((b >> 8) & 0xFFu), Signed(b & 0xFFu)};
}

// The low bits are left at zero, so 0xFFFF expands to 248, 252, 248.
ColourState ExpandHex565(int32_t n) {
  const uint32_t b = Bits(n);
  return {Signed(((b >> 11) & 0x1Fu) * 8u), Signed(((b >> 5) & 0x3Fu) * 4u), Signed((b & 0x1Fu) * 8u)};
}

}  // namespace kolorvik
