// Entry point of the Windows program (GUI subsystem): no command line is read.
#include <windows.h>

#include "app/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return kolorvik::RunProgram(); }
