// The window and its controls (ui/layout.h) as they stand right after start-up.
#include <cstdio>
#include <vector>

#include "driver.h"

namespace e2e {
namespace {

// Splits the layout's single label kind into three looks, because each kind of border or alignment
// calls for different style bits. LookOf picks the value from a row, and Faults switches on it to
// choose which bits to test.
enum class Look { CentredLabel, FrameLabel, PlainLabel, Slider, Readout, CodeField, Swatch, List };

// How a layout row looks as a standard control.
Look LookOf(const LayoutRow& row) {
  switch (row.kind) {
    case Kind::Label:
      if (row.labelStyle == tk::LabelStyle::Centred) return Look::CentredLabel;
      // A label that is neither centred nor sunken counts as plain, so a further label style would
      // be held to the plain rules.
      return row.labelStyle == tk::LabelStyle::SunkenBorder ? Look::FrameLabel : Look::PlainLabel;
    case Kind::Slider: return Look::Slider;
    case Kind::Readout: return Look::Readout;
    case Kind::Canvas: return Look::Swatch;
    case Kind::CodeField: return Look::CodeField;
    case Kind::List: return Look::List;
  }
  // Reached only by a kind that none of the cases names.
  return Look::PlainLabel;
}

// The buffer starts zeroed, so a failed call gives an empty string, which matches no class in
// Faults.
std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

// Prints the position and then the size, not the right and bottom edges. Four 32-bit numbers of at
// most 11 characters, 6 of punctuation and the end mark come to 51, within the 64 bytes.
std::string RectText(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "(%ld, %ld) %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return text;
}

// Everything wrong with one control, or "" when it is as it should be.
std::string Faults(const LayoutRow& e, HWND hwnd) {
  std::string faults;
  // Gathers faults instead of stopping at the first, so one failed check reports all that is wrong
  // with the control.
  const auto need = [&faults](bool ok, const std::string& fault) {
    if (!ok) faults += fault + "; ";
  };
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  const LONG ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
  const bool clientEdge = (ex & WS_EX_CLIENTEDGE) != 0;
  const bool tabStop = (style & WS_TABSTOP) != 0;
  const std::string cls = ClassOf(hwnd);
  // Ignores case, as Windows does for class names.
  const auto isClass = [&cls](const char* want) { return lstrcmpiA(cls.c_str(), want) == 0; };

  RECT r = ScreenRectOf(hwnd);
  // The layout counts from the window's client area while ScreenRectOf gives screen coordinates.
  // The rectangle is converted as two points, its top left and bottom right corners.
  MapWindowPoints(HWND_DESKTOP, g_program.window, reinterpret_cast<POINT*>(&r), 2);
  const RECT want{e.rect.x, e.rect.y, e.rect.x + e.rect.w, e.rect.y + e.rect.h};
  need(EqualRect(&r, &want), "at " + RectText(r) + ", wanted " + RectText(want));
  // WS_DISABLED is in the mask but not in the wanted value, so the bit has to be clear while the
  // other two are set.
  need((style & (WS_CHILD | WS_VISIBLE | WS_DISABLED)) == (WS_CHILD | WS_VISIBLE),
       "not a visible enabled child");
  if (e.kind == Kind::Label) need(TextOf(hwnd) == e.text, "text \"" + TextOf(hwnd) + "\"");

  switch (LookOf(e)) {
    case Look::CentredLabel:
      // The low bits of a static control's style hold one type number, not separate flags, so the
      // masked value is compared whole. SS_LEFT is 0 and could not be found by testing a bit.
      need(isClass("Static") && (style & SS_TYPEMASK) == SS_CENTER, "not a centred label");
      need(!clientEdge && !tabStop, "bordered or in the Tab order");
      break;
    case Look::FrameLabel:
      need(isClass("Static"), "not a label");
      // Either way of drawing a sunken edge will do: the extended client edge or the static
      // control's own style.
      need(clientEdge || (style & SS_SUNKEN) != 0, "no sunken border");
      need(!tabStop, "in the Tab order");
      break;
    case Look::PlainLabel:
      need(isClass("Static") && (style & SS_TYPEMASK) == SS_LEFT, "not a plain label");
      need(!clientEdge && (style & (SS_SUNKEN | WS_BORDER)) == 0, "has a border");
      need(!tabStop, "in the Tab order");
      break;
    case Look::Slider:
      // SBS_HORZ is 0, so a horizontal bar is known only by the missing vertical bit.
      need(isClass("ScrollBar") && (style & SBS_VERT) == 0, "not a horizontal scroll bar");
      need(!tabStop, "in the Tab order");
      break;
    case Look::Readout:
      need(isClass("Edit") && (style & ES_READONLY) != 0, "not a read-only edit field");
      need(!clientEdge && (style & WS_BORDER) == 0, "has a border");
      need(tabStop && (style & ES_AUTOHSCROLL) != 0, "not focusable or does not scroll");
      break;
    case Look::CodeField:
      need(isClass("Edit") && (style & ES_READONLY) == 0, "not an editable edit field");
      need(clientEdge, "no sunken border");
      need(tabStop && (style & ES_AUTOHSCROLL) != 0, "not focusable or does not scroll");
      break;
    case Look::Swatch: {
      need(clientEdge, "no sunken border");
      need(!tabStop, "in the Tab order");
      RECT client{};
      GetClientRect(hwnd, &client);
      // The client edge takes 2 pixels on each side, hence 4 from the width and 4 from the height:
      // a 120 by 145 row leaves 116 by 141.
      need(client.right == e.rect.w - 4 && client.bottom == e.rect.h - 4,
           "surface " + RectText(client) + ", wanted 116x141");
      break;
    }
    case Look::List:
      // The low two bits hold the combo box type as a number from 1 to 3. CBS_DROPDOWNLIST is 3,
      // so both bits must be set; testing for either one would let the other types through.
      need(isClass("ComboBox") && (style & 3) == CBS_DROPDOWNLIST, "not a drop-down list");
      need((style & CBS_SORT) == 0, "sorted");
      need(tabStop, "not in the Tab order");
      break;
  }
  return faults;
}

// Where the field's last character ends and how far its text may reach, in
// its client area: the character measured in the font the program gives its
// controls, the stock dialog font.
struct TextReach {
  LONG firstLeft, lastRight, room;
};
// Returns zeros for an empty field, which has no last character to measure.
TextReach ReachOf(HWND field) {
  const std::string text = TextOf(field);
  TextReach reach{0, 0, 0};
  if (text.empty()) return reach;
  const auto left = [field](size_t at) {
    // The x position is the low word and is signed: text scrolled out to the left has a negative
    // x, which would read as a large positive number without the int16_t cast.
    return static_cast<LONG>(static_cast<int16_t>(LOWORD(SendMessageA(field, EM_POSFROMCHAR, at, 0))));
  };
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE last{};
  GetTextExtentPoint32A(dc, &text.back(), 1, &last);
  // The stock font must leave the device context before the context is released.
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  RECT client{};
  GetClientRect(field, &client);
  reach.firstLeft = left(0);
  // EM_POSFROMCHAR gives the left edge of a character, so the width of the last one is added to
  // get where the text ends.
  reach.lastRight = left(text.size() - 1) + last.cx;
  // The high word of EM_GETMARGINS is the right margin.
  reach.room = client.right - HIWORD(SendMessageA(field, EM_GETMARGINS, 0, 0));
  return reach;
}

// Writes a 24-bit BMP file. The bitmap must not be selected into a device context when this is
// called, as GetDIBits requires.
void WriteBitmap(const std::string& path, HBITMAP bitmap, LONG width, LONG height) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up, as files hold them
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // Each row is padded to a multiple of 4 bytes: a width of 406 needs 1218 bytes and gets 1220.
  const LONG stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers directly, since 24-bit images need no colour table: 14 + 40
  // = 54 bytes.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&info, sizeof info, 1, out);
  std::fwrite(pixels.data(), 1, pixels.size(), out);
  std::fclose(out);
}

}  // namespace

void CheckWindow() {
  HWND w = g_program.window;
  const LONG style = GetWindowLongA(w, GWL_STYLE);
  const LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
  RECT client{};
  GetClientRect(w, &client);
  Check(client.right == 400 && client.bottom == 260, "client area is 400 by 260", RectText(client));
  Check((style & (WS_CAPTION | WS_SYSMENU)) == (WS_CAPTION | WS_SYSMENU),
        "caption bar with system menu and close box");
  Check((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0,
        "no minimise box, no maximise box, no sizing border");
  RECT outer{0, 0, 400, 260};
  // Grows the client rectangle by the frame that the window's actual styles call for. Its left and
  // top turn negative, so only the differences are compared.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(ex));
  const RECT r = ScreenRectOf(w);
  const LONG width = r.right - r.left;
  const LONG height = r.bottom - r.top;
  Check(width == outer.right - outer.left && height == outer.bottom - outer.top,
        "outer size is the client area plus the frame", RectText(r));
  const LONG sw = GetSystemMetrics(SM_CXSCREEN);
  const LONG sh = GetSystemMetrics(SM_CYSCREEN);
  // A window larger than the screen is clamped to it, giving position 0 instead of a negative one.
  // A width of 406 on a 1024 screen gives (1024 - 406) / 2 = 309.
  const LONG left = (sw - (width < sw ? width : sw)) / 2;
  const LONG top = (sh - (height < sh ? height : sh)) / 2;
  Check(r.left == left && r.top == top, "centred on the primary screen",
        "at " + RectText(r) + ", wanted (" + std::to_string(left) + ", " + std::to_string(top) + ")");
  Check(TextOf(w) == "Kolorvik", "title is \"Kolorvik\"", TextOf(w));
  Check(WaitUntil([&] { return GetForegroundWindow() == w; }), "shown and active after start-up");
  DWORD_PTR big = 0;
  DWORD_PTR small = 0;
  // Sent with a time limit, so a program that hangs cannot hold up the driver for longer than 5
  // seconds per message.
  SendMessageTimeoutA(w, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, 5000, &big);
  SendMessageTimeoutA(w, WM_GETICON, ICON_SMALL, 0, SMTO_ABORTIFHUNG, 5000, &small);
  Check(big == 0 && small == 0, "no icon of its own");
}

void CheckControls() {
  std::string order;
  std::string wanted;
  int32_t children = 0;
  // Walks the direct children in sibling order, which has to match the order of the rows in
  // kLayout. The space after each number keeps 1 and 2 apart from 12.
  for (HWND c = GetWindow(g_program.window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    order += std::to_string(GetDlgCtrlID(c)) + " ";
    ++children;
  }
  for (const LayoutRow& e : kLayout) wanted += std::to_string(e.id) + " ";
  Check(children == static_cast<int32_t>(kLayout.size()) && order == wanted,
        std::to_string(kLayout.size()) + " controls in creation order", "got " + order + "wanted " + wanted);
  for (const LayoutRow& e : kLayout) {
    HWND hwnd = Ctl(e.id);
    // Faults needs a real window, so a missing control is reported here without calling it.
    const std::string faults = hwnd == nullptr ? std::string("missing") : Faults(e, hwnd);
    Check(faults.empty(), std::string(e.tag) + " (" + std::to_string(e.id) + ") in place with its style",
          faults);
  }
}

void CheckStartupState() {
  // 127 becomes 15 in five bits and 31 in six, and 15 * 2048 + 31 * 32 + 15 is 7BEF in
  // hexadecimal.
  ExpectShown({"RGB( 127, 127, 127)", "&H7F7F7F", "&H7BEF", "127 / 15", "127 / 31", "127 / 15", 127, 127, 127,
               RGB(127, 127, 127)},
              "start-up: code fields, readouts, sliders at 127 and a grey swatch");
  const TextReach reach = ReachOf(Ctl(kRgbField));
  Check(reach.firstLeft >= 0 && reach.lastRight <= reach.room, "start-up: RgbField's text shows whole",
        "from " + std::to_string(reach.firstLeft) + " to " + std::to_string(reach.lastRight) + ", room to " +
            std::to_string(reach.room));
  // The whole drawing surface is painted, to its inner corners.
  HWND swatch = Ctl(kSwatch);
  RECT client{};
  GetClientRect(swatch, &client);
  std::string unpainted;
  // The client rectangle's right and bottom lie just outside the surface, so the last pixels are
  // at one less.
  for (POINT p : {POINT{0, 0}, POINT{client.right - 1, 0}, POINT{0, client.bottom - 1},
                  POINT{client.right - 1, client.bottom - 1}}) {
    POINT s = p;
    ClientToScreen(swatch, &s);
    if (ScreenPixel(s) != RGB(127, 127, 127)) unpainted += ColourText(ScreenPixel(s)) + " ";
  }
  Check(unpainted.empty(), "swatch grey to the corners of its surface", unpainted);
  Check(ListCount() == kNamedColourCount, "named colour list holds 1181 entries",
        std::to_string(ListCount()));
  Check(ListEntry(0) == "AcidGreen = RGB(176, 191, 26)", "first entry", ListEntry(0));
  // Entries count from 0, so the last of 1181 is 1180.
  Check(ListEntry(1180) == "Zomp = RGB(57, 167, 142)", "last entry", ListEntry(1180));
  Check(TextOf(Ctl(kNamedColourList)).empty(), "closed list shows no entry at start-up",
        TextOf(Ctl(kNamedColourList)));
}

// An empty path means no screenshot is wanted. The pixels come from the screen, so anything lying
// over the window is in the picture too.
void SaveScreenshot(const std::string& bmpPath) {
  if (bmpPath.empty()) return;
  const RECT r = ScreenRectOf(g_program.window);
  const LONG width = r.right - r.left;
  const LONG height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made to match the screen and not the memory context, which starts with a monochrome bitmap and
  // would yield a black and white picture.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  // Takes the bitmap out of the context, so that WriteBitmap can read it and DeleteObject can free
  // it.
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  WriteBitmap(bmpPath, bitmap, width, height);
  DeleteObject(bitmap);
}

}  // namespace e2e
