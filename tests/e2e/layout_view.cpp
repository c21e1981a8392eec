// Writes the window's layout (ui/layout.h) to standard output as JSON, for the
// Python suites and benchmarks (tests/e2e/controls.py): the build runs it and
// keeps what it writes as layout.json in the build folder.
#include <cstdio>
#include <string>

#include "ui/layout.h"

namespace {

using kolorvik::Kind;

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Label: return "label";
    case Kind::Slider: return "slider";
    case Kind::Readout: return "readout";
    case Kind::Canvas: return "canvas";
    case Kind::CodeField: return "field";
    case Kind::List: return "list";
  }
  return "";
}

// A JSON string; null for none.
std::string Quoted(const char* text) {
  if (text == nullptr) return "null";
  std::string out = "\"";
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '"' || *c == '\\') out += '\\';
    out += *c;
  }
  return out + "\"";
}

}  // namespace

int main() {
  std::printf("{\"window\": %d, \"client\": [%d, %d], \"controls\": [", kolorvik::kMainWindow,
              kolorvik::kClientWidth, kolorvik::kClientHeight);
  const char* separator = "\n";
  for (const kolorvik::LayoutRow& r : kolorvik::kLayout) {
    std::printf(
        "%s  {\"number\": %d, \"tag\": %s, \"kind\": \"%s\", \"rect\": [%d, %d, %d, %d], \"text\": %s, "
        "\"name\": %s}",
        separator, r.id, Quoted(r.tag).c_str(), KindName(r.kind), r.rect.x, r.rect.y, r.rect.w, r.rect.h,
        Quoted(r.text).c_str(), Quoted(r.name).c_str());
    separator = ",\n";
  }
  std::printf("\n]}\n");
  return 0;
}
