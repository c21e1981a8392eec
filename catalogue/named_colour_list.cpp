// Filling the named colour list, and what choosing one of its entries does.
#include "catalogue/named_colour_list.h"

#include <string>

#include "catalogue/named_colours.h"
#include "core/colour_codes.h"
#include "ui/handlers.h"
#include "ui/main_window.h"
#include "ui/toolkit.h"

namespace kolorvik {

void FillNamedColourList() {
  for (const std::string_view entry : NamedColourTable) tk::AddListEntry(kNamedColourList, entry);
}

void OnNamedColourSelected() {
  // The value part after "=" goes into the RGB field as it stands (leading
  // space included), then everything follows as if the user had typed it.
  const std::string entry = tk::GetListEntryText(kNamedColourList);
  tk::SetControlText(kRgbField, FieldAt(entry, 2, '='));
  OnRgbTextChanged();
}

}  // namespace kolorvik
