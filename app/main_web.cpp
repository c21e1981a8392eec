// Entry point of the WebAssembly page: no command line is read. The page hears
// of the end, and of its exit code, through the runtime's exit.
#include <emscripten/emscripten.h>

#include "app/program.h"

int main() {
  const int code = kolorvik::RunProgram();
  emscripten_force_exit(code);
  return code;
}
