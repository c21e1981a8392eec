// The formatters of fuzz/plain_formatters.h, step by step.
#include "fuzz/plain_formatters.h"

namespace kolorvik::plain {
namespace {

// Sums and products wrap in 32 bits: computed unsigned, read back as signed.
int32_t Wrap32(uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFFu)); }

// Integer division that truncates toward zero, done on the magnitude.
int64_t TruncatingQuotient(int64_t value, int64_t divisor) {
  const int64_t magnitude = value < 0 ? -value : value;
  const int64_t quotient = magnitude / divisor;
  return value < 0 ? -quotient : quotient;
}

}  // namespace

std::string DecimalText(int32_t v) {
  // A "-" for a negative value, then the magnitude's digits, most significant
  // first; the magnitude of -2147483648 fits in 64 bits.
  int64_t magnitude = v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  std::string digits;
  if (magnitude == 0) digits = "0";
  while (magnitude > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  }
  return v < 0 ? "-" + digits : digits;
}

std::string HexDigits(int32_t v) {
  // 1. Widened with its sign to 64 bits: the two's-complement bit pattern.
  const uint64_t pattern = static_cast<uint64_t>(static_cast<int64_t>(v));
  // 2. All sixteen base-16 digits, most significant first.
  static const char kDigits[] = "0123456789ABCDEF";
  std::string all;
  for (int32_t shift = 60; shift >= 0; shift -= 4) all += kDigits[(pattern >> shift) & 0xF];
  // 3. Leading zeros dropped; zero stays a single "0".
  size_t first = 0;
  while (first + 1 < all.size() && all[first] == '0') ++first;
  return all.substr(first);
}

std::string FitToWidth(const std::string& text, size_t n, char fill) {
  std::string out = text;
  while (out.size() < n) out = std::string(1, fill) + out;  // 1. fill in front
  if (out.size() > n) out = out.substr(0, n);               // 2. right-hand end cut off
  return out;                                               // 3. exactly n: as it is
}

int32_t Code888(const ColourState& c) {
  const uint64_t red = static_cast<uint32_t>(c.red);
  const uint64_t green = static_cast<uint32_t>(c.green);
  const uint64_t blue = static_cast<uint32_t>(c.blue);
  return Wrap32(red * 65536 + green * 256 + blue);
}

int32_t Code565(const ColourState& c) {
  // Each quotient taken on its own, kept to 32 bits, then scaled; no mask.
  const uint64_t red = static_cast<uint32_t>(TruncatingQuotient(c.red, 8));
  const uint64_t green = static_cast<uint32_t>(TruncatingQuotient(c.green, 4));
  const uint64_t blue = static_cast<uint32_t>(TruncatingQuotient(c.blue, 8));
  return Wrap32(red * 2048 + green * 32 + blue);
}

std::string FormatRgbText(const ColourState& c) {
  return "RGB( " + DecimalText(c.red) + ", " + DecimalText(c.green) + ", " + DecimalText(c.blue) + ")";
}

std::string FormatHex888(const ColourState& c) {
  return "&H" + FitToWidth(HexDigits(plain::Code888(c)), 6, '0');
}

std::string FormatHex565(const ColourState& c) {
  return "&H" + FitToWidth(HexDigits(plain::Code565(c)), 4, '0');
}

std::string FormatChannelReadout(int32_t value, int32_t divisor) {
  return DecimalText(value) + " / " +
         DecimalText(Wrap32(static_cast<uint64_t>(TruncatingQuotient(value, divisor))));
}

}  // namespace kolorvik::plain
