#pragma once

namespace kolorvik {

void RunEventLoop();  // returns after the turn that received the close request

}  // namespace kolorvik
