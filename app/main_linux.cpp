// Entry point of the Linux program: no command line is read.
#include "app/program.h"

int main() { return kolorvik::RunProgram(); }
