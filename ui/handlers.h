// Change handlers of the sliders and code fields, bound at start-up.
#pragma once

namespace kolorvik {

void OnRedSlider();
void OnGreenSlider();
void OnBlueSlider();
void OnRgbTextChanged();
void OnHex888Changed();
void OnHex565Changed();

}  // namespace kolorvik
