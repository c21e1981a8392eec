// The whole program: start-up sequence, event loop and end sequence.
#pragma once

#include <cstdint>

namespace kolorvik {

int32_t RunProgram();  // the exit code: 0 in every case

}  // namespace kolorvik
