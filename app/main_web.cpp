// Entry point of the WebAssembly page: no command line is read. The page hears
// of the end and its exit code from here, not through the runtime's exit: that
// unwinds by throwing through the suspended wait, an error in the console.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "app/program.h"

EM_JS(void, WebEnded, (int32_t code), { KolorvikPage.ended(code); });

int main() {
  const int code = kolorvik::RunProgram();
  WebEnded(code);
  return code;
}
