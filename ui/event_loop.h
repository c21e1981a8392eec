// The event loop: one 100 ms wait per turn, the shortcut commands, the sampling step.
#pragma once

namespace kolorvik {

void RunEventLoop();  // returns after the turn that received the close request

}  // namespace kolorvik
