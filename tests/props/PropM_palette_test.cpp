/*
 * Pins the 256-colour palette and the search that maps a colour to its nearest entry.
 * KeldarClutOpen fills the shared table that nearest8bitindex, nearest8bitcolor and KeldarPalette
 * are tested against, so each test opens it first. KeldarPalette then rewrites a picture in place
 * with those colours.
 */
#include <gtest/gtest.h>

#include "tests/props/PropTestSupport.h"

namespace {
struct Palette : proptest::PropFixture {};
}  // namespace

TEST_F(Palette, TableRowsFollowTheIndexFormula) {
  // Red falls fastest, in 6 steps, then green, then blue, with greys set in between. Index 75 is
  // 17 past 58: 17 = 2 x 6 + 5 gives the third green, BF, and the last red, 00. The grey at 76
  // then shifts the later entries by one.
  struct Row {
    int index;
    uint32_t rgb;
  } rows[] = {{0, 0xFFFFFF},   {1, 0xCCFFFF},   {5, 0x00FFFF},   {6, 0xFFDFFF},   {48, 0xFF00FF},  {53, 0x0000FF},
              {54, 0xEEEEEE},  {57, 0xBBBBBB},  {58, 0xFFFFAA},  {75, 0x00BFAA},  {76, 0xAAAAAA},  {77, 0xFF9FAA},
              {112, 0x0000AA}, {113, 0x999999}, {116, 0x666666}, {117, 0xFFFF55}, {152, 0x005F55}, {153, 0x555555},
              {154, 0xFF3F55}, {171, 0x000055}, {172, 0x444444}, {175, 0x111111}, {176, 0xFFFF00}, {181, 0x00FF00},
              {224, 0xFF0000}, {228, 0x330000}, {229, 0x000000}, {230, 0x000000}, {255, 0x000000}};
  PropM::KeldarClutOpen();
  ASSERT_EQ(PropM::palcolor.size(), 256u);
  for (const auto& r : rows) {
    EXPECT_EQ(PropM::palcolor[size_t(r.index)]->GetValue(), 0xFF000000u | r.rgb) << r.index;
  }
  // Opening an open palette must keep its colour objects, and closing it does nothing while a prop
  // editor is open.
  auto first = PropM::palcolor[7];
  PropM::KeldarClutOpen();
  EXPECT_EQ(PropM::palcolor[7], first);
  PropM::propEditorOpen = true;
  PropM::KeldarClutClose();
  EXPECT_EQ(PropM::palcolor.size(), 256u);
  PropM::propEditorOpen = false;
  PropM::KeldarClutClose();
  EXPECT_TRUE(PropM::palcolor.empty());
}

TEST_F(Palette, NearestIndex) {
  PropM::KeldarClutOpen();
  // Alpha 0 gives -1, but alpha 1 already counts as a full colour. FFCFFF lies 16 from both DF and
  // BF in green, and the lower index wins. Black likewise takes 229, the first of several black
  // entries.
  struct Case {
    uint32_t argb;
    int64_t index;
  } cases[] = {{0xFFFFFFFFu, 0},   {0xFF000000u, 229}, {0xFFAAAAAAu, 76}, {0xFF808080u, 114}, {0xFFFF0000u, 224},
               {0xFF00FF00u, 181}, {0xFF0000FFu, 53},  {0xFFFFCFFFu, 6},  {0x00FF0000u, -1},  {0x01FF0000u, 224}};
  for (const auto& c : cases) EXPECT_EQ(PropM::nearest8bitindex(MyColor(c.argb)), c.index) << std::hex << c.argb;
  EXPECT_EQ(PropM::nearest8bitcolor(MyColor(0xFFFE0101u)), PropM::palcolor[224]);
}

TEST_F(Palette, KeldarPaletteReducesAPicture) {
  PropM::KeldarClutOpen();
  auto p = MyPicture::New(3, 1);
  uint32_t* w = p->mNativePic->PixelsForWriting();
  w[0] = 0x80FF0000u;  // half-transparent red
  w[1] = 0x00123456u;  // clear
  // 7A is 3 away from the grey 77, nearer than 88, so this pixel becomes 777777.
  w[2] = 0xFF7A7A7Au;
  PropM::KeldarPalette(*p);
  EXPECT_EQ(proptest::At(*p, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(proptest::At(*p, 1, 0), 0x00123456u);
  EXPECT_EQ(proptest::At(*p, 2, 0), 0xFF777777u);
}

// The prop editor's pictures keep their opacity in a mask beside the pixels: the
// reduction makes a half-clear pixel opaque there as well, and a clear one stays clear.
TEST_F(Palette, KeldarPaletteReducesAMaskedPicture) {
  PropM::KeldarClutOpen();
  auto p = MyPicture::New(3, 1);
  uint32_t* w = p->mNativePic->PixelsForWriting();
  w[0] = 0x80FF0000u;
  w[1] = 0x00123456u;
  w[2] = 0xFF7A7A7Au;
  auto mask = fw::Picture::New(3, 1);
  uint32_t* levels = mask->PixelsForOverwrite();
  levels[0] = 0xFF7F7F7Fu;  // half clear
  levels[1] = 0xFFFFFFFFu;  // clear
  levels[2] = 0xFF000000u;  // opaque
  p->mNativeMask = mask;
  PropM::KeldarPalette(*p);
  EXPECT_EQ(proptest::At(*p, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(proptest::At(*p, 1, 0) >> 24, 0u);
  EXPECT_EQ(proptest::At(*p, 2, 0), 0xFF777777u);
}
