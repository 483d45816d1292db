// The 256-colour table of 8-bit props and the nearest-colour rule.
#include <array>

#include "graphics/MyPicture.h"
#include "props/PropM.h"

namespace PropM {

// Holds the palette of 8-bit props and maps colours onto it. The fixed table is computed once,
// while palcolor is a working copy that KeldarClutOpen fills and KeldarClutClose empties. The
// nearest-colour functions search that copy, so it has to be opened before they are used.
std::vector<std::shared_ptr<MyColor>> palcolor;
bool propEditorOpen = false;

namespace {
// Grid colours by their level positions (red 6, green 9, blue 4 levels, descending),
// the greys in the places between the blue planes, and black again from 230 on.
std::array<uint32_t, 256> buildTable() {
  static const uint32_t red[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
  static const uint32_t green[9] = {0xFF, 0xDF, 0xBF, 0x9F, 0x7F, 0x5F, 0x3F, 0x1F, 0x00};
  static const uint32_t blue[4] = {0xFF, 0xAA, 0x55, 0x00};
  std::array<uint32_t, 256> t{};
  for (int b = 0; b < 4; ++b)
    for (int g = 0; g < 9; ++g)
      for (int r = 0; r < 6; ++r) {
        // The shift leaves gaps for the greys. Red 0xCC, green 0x9F, blue 0xAA is r 1, g 3, b 1,
        // so its index is 54 + 18 + 1 + 5 = 78, just past the grey at 76.
        int shift = b == 0 ? 0 : b == 1 ? (g <= 2 ? 4 : 5) : b == 2 ? (g <= 5 ? 9 : 10) : 14;
        t[size_t(54 * b + 6 * g + r + shift)] = red[r] << 16 | green[g] << 8 | blue[b];
      }
  static const int greyAt[14] = {54, 55, 56, 57, 76, 113, 114, 115, 116, 153, 172, 173, 174, 175};
  for (int k = 0; k < 14; ++k) {
    // Runs from 0xEE down to 0x11 in steps of 0x11; white and black already belong to the grid.
    uint32_t v = uint32_t(0xEE - 0x11 * k);
    t[size_t(greyAt[k])] = v << 16 | v << 8 | v;
  }
  return t;  // 230..255 stay black
}
const std::array<uint32_t, 256>& table() {
  static const std::array<uint32_t, 256> t = buildTable();
  return t;
}
}  // namespace

uint32_t PaletteColour(int64_t index) { return index >= 0 && index < 256 ? table()[size_t(index)] : 0; }

void KeldarClutOpen() {
  if (!palcolor.empty()) return;
  // Built aside and moved in at the end, so an exception halfway cannot leave a partly filled
  // table that the test above would take for complete.
  std::vector<std::shared_ptr<MyColor>> built;
  built.reserve(256);
  for (uint32_t v : table()) built.push_back(std::make_shared<MyColor>(fw::Color::FromInteger(v)));
  palcolor = std::move(built);
}

void KeldarClutClose() {
  // The table stays while the prop editor is open.
  if (!propEditorOpen) palcolor.clear();
}

// Squared distance over red, green and blue, with alpha ignored. On a tie the lowest index stays,
// so black gives 229 and not one of the black entries from 230 on. An empty table gives 0.
static int64_t nearest(const MyColor& c) {
  int64_t best = 0, bestDistance = 99999999;
  for (size_t i = 0; i < palcolor.size(); ++i) {
    const MyColor& e = *palcolor[i];
    int64_t dr = int64_t(e.Red) - c.Red, dg = int64_t(e.Green) - c.Green, db = int64_t(e.Blue) - c.Blue;
    int64_t d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      best = int64_t(i);
      if (d == 0) break;
      bestDistance = d;
    }
  }
  return best;
}

// Transparent pixels get -1, which lies outside the table.
int64_t nearest8bitindex(const MyColor& colour) { return colour.Alpha == 0 ? -1 : nearest(colour); }

std::shared_ptr<MyColor> nearest8bitcolor(const MyColor& colour) {
  int64_t i = nearest(colour);
  // The size check covers a table that is not open: the index is then 0 and the result null, and
  // KeldarPalette leaves such pixels unchanged.
  return size_t(i) < palcolor.size() ? palcolor[size_t(i)] : nullptr;
}

void KeldarPalette(MyPicture& picture) {
  picture.StartRGBSurface(1);
  for (int64_t y = 0; y < picture.Height; ++y)
    for (int64_t x = 0; x < picture.Width; ++x) {
      auto c = picture.Pixel(x, y);
      if (c->Alpha == 0) {
        c->SetVal(0);  // the byte fields keep the colour, and the alpha stays 0
        picture.SetPixel(x, y, *c);
      } else if (auto entry = nearest8bitcolor(*c)) {
        picture.SetPixel(x, y, *entry);
      }
    }
  picture.EndRGBSurface();
}

}  // namespace PropM
