// Filling the named colour list and what choosing an entry does.
#pragma once

namespace kolorvik {

void FillNamedColourList();
void OnNamedColourSelected();

}  // namespace kolorvik
