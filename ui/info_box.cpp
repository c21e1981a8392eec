// The information box that F1 shows: its text, rebuilt at every press.
#include "ui/info_box.h"

#include "ui/toolkit.h"

namespace kolorvik {

std::string InfoText;

void ShowInfoBox() {
  // Lines end in a lone "\r", which the box shows as a line break.
  InfoText = "                  Kolorvik\r";
  InfoText += "\r";
  InfoText += "F4  Colour at the cursor display toggled\r";
  InfoText += "F5 for displays at non standard magnification\r";
  InfoText += "F6 for displays at 125% magnification\r";
  InfoText += "F7 for displays at 150% magnification\r";
  InfoText += "F8 for displays at 200% magnification\r";
  InfoText += "\r";
  InfoText += "                      Have fun!";
  tk::ShowMessageBox("Info", InfoText);
}

}  // namespace kolorvik
