// The prop editor's rules without a window: canvas geometry and zoom, the offset field,
// the brush, the fill and the mask, the selection, crop, the image size offsets, 8-bit
// snapping, titles, cursors and the selection dashes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "graphics/MyPicture.h"
#include "graphics/PixelBrush.h"
#include "platform/draw/Picture.h"
#include "props/PropM.h"
#include "windows/propeditor/PropEditorState.h"

namespace {

// Tests drive PropEditorState, plus the PixelBrush and PropM helpers it is checked against, with
// no window open. Each test builds a small picture, usually with Filled, sets fields such as the
// zoom, selection corners or offsets directly, calls one rule and reads the result back. Colour
// and mask are separate buffers that must agree, so the painting tests read both through At and
// MaskAt. Several tests reuse one state across steps, so their order matters: a crop, drop or undo
// starts from what the step before left behind.
constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kClear = 0x00000000u;

// A picture of one word everywhere, with a mask in step with it when masked.
std::shared_ptr<MyPicture> Filled(int64_t w, int64_t h, uint32_t word, bool masked = true) {
  std::vector<uint32_t> words(size_t(w * h), word);
  auto p = PropEditorState::FromWords(w, h, words.data());
  if (!masked) p->mNativeMask.reset();
  return p;
}
// Rows are packed with no padding, so the index is y * Width + x. There is no range check: callers
// must stay inside the picture.
uint32_t At(MyPicture& p, int64_t x, int64_t y) { return p.mNativePic->Pixels()[y * p.Width + x]; }
// The top byte is dropped so that only the grey counts: 0 is opaque and 0xFFFFFF is transparent.
uint32_t MaskAt(MyPicture& p, int64_t x, int64_t y) { return p.mNativeMask->Pixels()[y * p.Width + x] & 0xFFFFFFu; }
void Set(MyPicture& p, int64_t x, int64_t y, uint32_t word) {
  // The rectangle names the pixel about to change, but the pointer still starts at the picture's
  // first pixel, hence the full index.
  p.mNativePic->PixelsForWriting(x, y, 1, 1)[y * p.Width + x] = word;
  if (p.mNativeMask) {
    // Mask grey is the inverse of alpha: alpha 255 gives 0, alpha 0 gives 255 and alpha 0x80 gives
    // 127.
    const uint32_t t = 255 - (word >> 24);
    p.mNativeMask->PixelsForWriting(x, y, 1, 1)[y * p.Width + x] = 0xFF000000u | t << 16 | t << 8 | t;
  }
}

TEST(PropEditorGeometry, CanvasPointsToPropPixels) {
  PropEditorState s;
  s.prop = Filled(44, 44, kRed);
  // 44 x 44 at zoom 4 in a 304 x 286 canvas: the picture's corner at (64, 55).
  EXPECT_EQ(PropEditorState::Origin(304, 176), 64);
  // The origin centres the zoomed picture: 44 × 4 = 176, and (286 - 176) / 2 = 55.
  EXPECT_EQ(PropEditorState::Origin(286, 176), 55);
  struct Case {
    int64_t x, y, px, py;
  } zoom4[] = {{64, 55, 0, 0}, {239, 230, 43, 43}, {240, 231, 44, 44}, {61, 55, 0, 0}, {63, 55, 0, 0}, {60, 55, -1, 0}};
  // Division cuts toward zero, so the three canvas points left of the picture still give pixel 0:
  // (61 - 64) / 4 is 0, while (60 - 64) / 4 is -1. On the far side (239 - 64) / 4 is 43, the last
  // pixel, and 240 gives 44, one past it. Callers therefore have to expect results outside the
  // picture.
  for (auto& c : zoom4) {
    EXPECT_EQ(s.RelativeX(c.x, 304, 0), c.px) << c.x;
    EXPECT_EQ(s.RelativeY(c.y, 286, 0), c.py) << c.y;
  }
  EXPECT_EQ(PropEditorState::ScrollMax(176, 304), 0);
  s.magnify = 8;
  // At zoom 8 the picture is 352 wide and overflows the canvas, so the scroll range is the excess:
  // 352 - 304 = 48 and 352 - 286 = 66. The origin is then 0, and canvas point 0 at full scroll is
  // pixel 48 / 8 = 6 across and 66 / 8 = 8 down, rounded down.
  const int64_t hmax = PropEditorState::ScrollMax(352, 304), vmax = PropEditorState::ScrollMax(352, 286);
  EXPECT_EQ(hmax, 48);
  EXPECT_EQ(vmax, 66);
  EXPECT_EQ(s.RelativeX(0, 304, hmax), 6);
  EXPECT_EQ(s.RelativeY(0, 286, vmax), 8);
}

TEST(PropEditorGeometry, ZoomStepsAndTheBufferLimit) {
  std::vector<int> in, out;
  // The zoom is recorded before it is stepped, so the list starts at 1 and holds five values; n
  // alone ends the loop, because ZoomIn stays at 8.
  for (uint8_t z = 1, n = 0; n < 5; ++n, z = PropEditorState::ZoomIn(z)) in.push_back(z);
  EXPECT_EQ(in, (std::vector<int> {1, 2, 4, 6, 8}));
  EXPECT_EQ(PropEditorState::ZoomIn(8), 8);
  EXPECT_EQ(PropEditorState::ZoomOut(1), 1);
  EXPECT_EQ(PropEditorState::ZoomOut(2), 1);
  EXPECT_EQ(PropEditorState::ZoomOut(8), 6);
  PropEditorState s;
  s.prop = MyPicture::New(600, 10);
  s.magnify = 6;
  s.Zoom(true);  // 600 × 8 would pass 4096
  EXPECT_EQ(s.magnify, 6);
  // A pasted 5000-pixel picture shows at zoom 1; a 2000-pixel one at 2.
  EXPECT_EQ(PropEditorState::FitZoom(8, 5000, 20), 1);
  // 2000 × 4 = 8000 would pass the 4096 limit and 2000 × 2 = 4000 fits. Zoom 1 is the floor, used
  // even for 5000 pixels, which pass the limit unzoomed.
  EXPECT_EQ(PropEditorState::FitZoom(8, 2000, 20), 2);
  EXPECT_EQ(PropEditorState::FitZoom(8, 220, 220), 8);
}

TEST(PropEditorGeometry, BoundsAndTheOffsetField) {
  PropEditorState s;
  s.prop = Filled(44, 44, kRed);
  EXPECT_EQ(s.boundryX(-5), 0);
  // The upper bound is the width itself, one past the last pixel 43, so a selection whose far
  // corner is exclusive can reach the edge.
  EXPECT_EQ(s.boundryX(47), 44);
  struct Case {
    bool legacy;
    int64_t w, px, py, x, y;
  } cases[] = {
      {false, 44, -200, -200, -88, -88}, {false, 44, 200, 200, 88, 88}, {false, 44, 5, -7, 5, -7},
      {true, 44, -200, -200, -44, -44},  {true, 44, 200, 200, 44, 44},  {false, 220, -300, 0, -88, 0},
      {false, 220, 50, 0, -88, 0},
  };
  // Legacy props stay within 44 either way, and others of the same width within 88. The range also
  // depends on width: at 220 wide, both -300 and 50 end at -88. The prop is rebuilt for each case
  // for that reason, while its height stays 44.
  for (auto& c : cases) {
    s.legacyprop = c.legacy;
    s.prop = Filled(c.w, 44, kRed);
    int64_t x = 0, y = 0;
    s.boundryOffset(x, y, c.px, c.py);
    EXPECT_EQ(x, c.x) << c.legacy << " " << c.w << " " << c.px;
    EXPECT_EQ(y, c.y) << c.legacy << " " << c.w << " " << c.py;
  }
  // During a drag the grab point is taken off first.
  s.legacyprop = false;
  s.prop = Filled(44, 44, kRed);
  s.lastx = 10, s.lasty = 20;
  int64_t x = 0, y = 0;
  // 40 - 10 = 30 and 40 - 20 = 20, both inside the limits, so the clamp does not hide the
  // subtraction.
  s.boundryOffset(x, y, 40, 40);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 20);
}

TEST(PropEditorBrush, LinesAndDiscs) {
  struct Case {
    int64_t x0, y0, x1, y1;
    std::vector<std::pair<int64_t, int64_t>> points;
  } cases[] = {
      {10, 10, 13, 11, {{10, 10}, {11, 10}, {12, 11}, {13, 11}}},
      {5, 5, 2, 7, {{5, 5}, {4, 6}, {3, 6}, {2, 7}}},
  };
  for (auto& c : cases) {
    std::vector<std::pair<int64_t, int64_t>> got;
    // The points are collected in a list and not a set, so their order, both ends and any repeat
    // are checked. The shorter axis rounds to the nearest step: from (10, 10) to (13, 11) y is
    // 10.33 and then 10.67, giving 10 and then 11.
    PixelBrush::WalkLine(c.x0, c.y0, c.x1, c.y1, [&](int64_t x, int64_t y) { got.emplace_back(x, y); });
    EXPECT_EQ(got, c.points);
  }
  // The radius is half the pen size rounded down, but at least 1: pen 5 gives 2 and pen 1 still
  // gives 1.
  for (auto [pen, r] : {std::pair {1, 1}, {3, 1}, {4, 2}, {5, 2}, {100, 50}}) EXPECT_EQ(PixelBrush::RadiusForPen(pen), r);
  std::vector<uint32_t> px(100, 0);
  EXPECT_EQ(PixelBrush::StampDisc(px.data(), nullptr, 10, 10, 5, 5, 1, 1, 0), 5);
  // A disc holds the pixels with dx² + dy² <= r², which makes 5, 13 and 29 for radius 1 to 3. The
  // buffer is not cleared between stamps, so the result counts the disc's pixels and not just
  // those whose value changed.
  EXPECT_EQ(PixelBrush::StampDisc(px.data(), nullptr, 10, 10, 5, 5, 2, 1, 0), 13);
  EXPECT_EQ(PixelBrush::StampDisc(px.data(), nullptr, 10, 10, 5, 5, 3, 1, 0), 29);
}

TEST(PropEditorBrush, PencilStrokeIsThreePixelsWide) {
  PropEditorState s;
  s.prop = Filled(44, 44, kClear);
  // Pen size 1 has radius 1, so each point of the line stamps a five-pixel plus. The prop starts
  // clear, so a blue pixel can only come from this stroke.
  s.Stroke(10, 10, 13, 11, 1, false, fw::Color::RGB(0, 0, 255));
  std::set<std::pair<int64_t, int64_t>> painted;
  for (int64_t y = 0; y < 44; ++y)
    for (int64_t x = 0; x < 44; ++x)
      if (At(*s.prop, x, y) == kBlue) {
        painted.insert({x, y});
        EXPECT_EQ(MaskAt(*s.prop, x, y), 0u) << "painted pixels are opaque in the mask";
      }
  // A plus at each of the four points of the line.
  std::set<std::pair<int64_t, int64_t>> want;
  // Neighbouring pluses overlap; the set reduces their 20 pixels to 14 distinct ones.
  for (auto [x, y] : {std::pair<int64_t, int64_t> {10, 10}, {11, 10}, {12, 11}, {13, 11}})
    for (auto [dx, dy] : {std::pair<int64_t, int64_t> {0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) want.insert({x + dx, y + dy});
  EXPECT_EQ(painted, want);
}

TEST(PropEditorBrush, EraserAtTheCornerChangesSixPixels) {
  PropEditorState s;
  s.prop = Filled(44, 44, kRed);
  // Pen 4 has radius 2 and a 13-pixel disc. Centred on (0, 0), only (0,0), (1,0), (2,0), (0,1),
  // (1,1) and (0,2) lie inside the picture. The whole picture is scanned afterwards, so a stamp
  // that wrapped into another row would raise the count.
  s.Stroke(0, 0, 0, 0, 4, true, fw::Color());
  int64_t cleared = 0;
  for (int64_t y = 0; y < 44; ++y)
    for (int64_t x = 0; x < 44; ++x)
      if (At(*s.prop, x, y) == kClear) {
        ++cleared;
        EXPECT_EQ(MaskAt(*s.prop, x, y), 0xFFFFFFu);
      } else {
        EXPECT_EQ(MaskAt(*s.prop, x, y), 0u);
      }
  EXPECT_EQ(cleared, 6);
}

TEST(PropEditorFill, ToleranceMaskAndDiagonals) {
  const fw::Color pen = fw::Color::RGB(0, 0, 255);
  {
    // Tolerance 0 stops at a pixel one step off; 255 takes it.
    for (auto [tolerance, filled] : {std::pair {0, false}, {255, true}}) {
      PropEditorState s;
      s.prop = Filled(5, 5, kRed);
      // Red 254 against the seed's 255. The odd pixel has open ground on every side, so (4, 4) is
      // reached around it at either tolerance.
      Set(*s.prop, 2, 2, 0xFFFE0000u);
      s.MacFloodFillPaint(0, 0, false, tolerance, pen);
      EXPECT_EQ(At(*s.prop, 2, 2) == kBlue, filled) << tolerance;
      EXPECT_EQ(At(*s.prop, 4, 4), kBlue);
    }
  }
  {
    // A diagonal neighbour stays: the wall of blue cuts (0, 0)'s area off from (1, 1).
    PropEditorState s;
    s.prop = Filled(3, 3, kRed);
    Set(*s.prop, 1, 0, kBlue);
    Set(*s.prop, 0, 1, kBlue);
    s.MacFloodFillPaint(0, 0, false, 0, fw::Color::RGB(0, 255, 0));
    EXPECT_EQ(At(*s.prop, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(At(*s.prop, 1, 1), kRed);
  }
  {
    // Mask grey 127 counts opaque, 128 transparent: a transparent seed fills only the 128.
    PropEditorState s;
    s.prop = Filled(2, 1, kRed);
    uint32_t* m = s.prop->mNativeMask->PixelsForWriting();
    // Both pixels are the same red, so at tolerance 0 only the mask can keep the fill out of the
    // second one. Painting also sets the filled pixel's mask to opaque.
    m[0] = 0xFF808080u, m[1] = 0xFF7F7F7Fu;
    s.MacFloodFillPaint(0, 0, false, 0, pen);
    EXPECT_EQ(At(*s.prop, 0, 0), kBlue);
    EXPECT_EQ(MaskAt(*s.prop, 0, 0), 0u);
    EXPECT_EQ(At(*s.prop, 1, 0), kRed);
    // A flood erase on a transparent pixel changes nothing; on the opaque one it clears it.
    s.prop->mNativeMask->PixelsForWriting()[0] = 0xFFFFFFFFu;
    // Pixel 0 is transparent again but keeps its blue word. Tolerance 255 would accept every
    // colour, so the unchanged word shows that the erase stopped at its seed.
    s.MacFloodFillPaint(0, 0, true, 255, pen);
    EXPECT_EQ(At(*s.prop, 0, 0), kBlue);
    s.MacFloodFillPaint(1, 0, true, 0, pen);
    EXPECT_EQ(At(*s.prop, 1, 0), kClear);
    EXPECT_EQ(MaskAt(*s.prop, 1, 0), 0xFFFFFFu);
  }
  {
    // Outside the picture, or already the colour: nothing.
    PropEditorState s;
    s.prop = Filled(3, 3, kBlue);
    // x = 3 is one past the last column; as a flat index it would name (0, 1). With tolerance 255
    // a fill started there would reach (0, 0), the pixel read below.
    s.MacFloodFillPaint(3, 0, false, 255, fw::Color::RGB(255, 0, 0));
    s.MacFloodFillPaint(0, 0, false, 255, pen);
    EXPECT_EQ(At(*s.prop, 0, 0), kBlue);
  }
}

TEST(PropEditorFill, AllBlackPropOpensTransparent) {
  PropEditorState s;
  s.prop = Filled(4, 4, 0xFF000000u);
  s.MacRebuildPropMask();
  EXPECT_EQ(MaskAt(*s.prop, 3, 3), 0xFFFFFFu);
  EXPECT_EQ(s.prop->Pixel(3, 3)->GetAlpha(), 0);
  s.prop = Filled(4, 4, 0xFF000000u);
  // One word that is not pure black is enough to make the whole picture opaque, its black pixels
  // included.
  Set(*s.prop, 2, 3, 0xFF000001u);
  s.MacRebuildPropMask();
  EXPECT_EQ(MaskAt(*s.prop, 0, 0), 0u);
}

TEST(PropEditorSelection, LiftDropAndReversedCorners) {
  PropEditorState s;
  s.prop = Filled(10, 10, kRed);
  Set(*s.prop, 3, 3, kBlue);
  // Corners in either order name the same pixels.
  s.selectionx1 = 5, s.selectionx2 = 2, s.selectiony1 = 5, s.selectiony2 = 2;
  s.selectionOn = true;
  EXPECT_TRUE(s.InSelection(2, 2));
  EXPECT_FALSE(s.InSelection(5, 2));
  // The undo copy is taken before the hole is cut, which is why it still has the blue pixel. Prop
  // pixel (3, 3) is (1, 1) in the lifted picture.
  auto lifted = s.PicFromSelection(true);
  ASSERT_EQ(lifted->Width, 3);
  EXPECT_EQ(At(*lifted, 1, 1), kBlue);
  EXPECT_EQ(At(*s.prop, 3, 3), kClear) << "cut leaves a hole";
  ASSERT_TRUE(s.undoprop);
  EXPECT_EQ(At(*s.undoprop, 3, 3), kBlue);
  // Moved to (6, 6) and dropped: copied there, half off the picture's edge.
  s.selectionpic = lifted;
  // The lifted picture's (1, 1) lands on (9, 9). Its third row and column fall at 10, outside the
  // prop, and must be clipped.
  s.selectionx1 = 8, s.selectiony1 = 8, s.selectionx2 = 11, s.selectiony2 = 11;
  s.EndSelection(true);
  EXPECT_EQ(At(*s.prop, 9, 9), kBlue);
  EXPECT_EQ(MaskAt(*s.prop, 9, 9), 0u);
  EXPECT_FALSE(s.selectionpic);
  EXPECT_FALSE(s.selectionOn);
  // A corner of -1 means no selection; ending one resets it along with the flag and the floating
  // picture.
  EXPECT_EQ(s.selectionx1, -1);
  // A half-transparent floating pixel blends over an opaque one.
  s.selectionpic = Filled(1, 1, 0x800000FFu);
  s.selectionx1 = 0, s.selectiony1 = 0, s.selectionx2 = 1, s.selectiony2 = 1;
  // The flag is already off here, so the floating picture alone decides that there is something to
  // drop. Alpha 128 of blue over red gives red 255 × 127 / 255 = 127 and blue 128, with 2 allowed
  // for rounding, and the result stays opaque.
  s.EndSelection(true);
  const uint32_t mixed = At(*s.prop, 0, 0);
  EXPECT_EQ(mixed >> 24, 255u);
  EXPECT_NEAR(double((mixed >> 16) & 255), 127, 2);
  EXPECT_NEAR(double(mixed & 255), 128, 2);
}

TEST(PropEditorSelection, CropKeepsThePixelsOnTheFace) {
  PropEditorState s;
  s.prop = Filled(44, 44, kRed);
  Set(*s.prop, 10, 10, kBlue);
  s.selectionx1 = 10, s.selectiony1 = 10, s.selectionx2 = 30, s.selectiony2 = 20;
  s.selectionOn = true;
  ASSERT_TRUE(s.Crop());
  EXPECT_EQ(s.prop->Width, 20);
  EXPECT_EQ(s.prop->Height, 10);
  // The offsets follow the crop's corner, 10 on both axes, and not its size: 20 and 10 differ, yet
  // both offsets come out as 32.
  EXPECT_EQ(s.propx, 32);
  EXPECT_EQ(s.propy, 32);
  EXPECT_EQ(At(*s.prop, 0, 0), kBlue);
  EXPECT_EQ(s.undoprop->Width, 44);
  // Nothing selected: nothing happens. A pasted 100 × 100 picture becomes the prop whole.
  EXPECT_FALSE(s.Crop());
  s.SetPasted(Filled(100, 100, kBlue));
  ASSERT_TRUE(s.Crop());
  EXPECT_EQ(s.prop->Width, 100);
  EXPECT_EQ(s.propx, 32);
  EXPECT_EQ(s.propy, 32);
}

TEST(PropEditorRules, ImageSizeOffsets) {
  struct Case {
    int64_t kept, oldSide, newSide, want;
  } cases[] = {{22, 44, 66, 11}, {22, 44, 45, 21}, {22, 44, 43, 22}, {-5, 44, 45, -5}};
  // Half the growth is taken off to keep the centre in place, and the result is cut toward zero:
  // 22 - 11 = 11, 21.5 gives 21, 22.5 gives 22 and -5.5 gives -5.
  for (auto& c : cases) EXPECT_EQ(PropEditorState::ResizedOffset(c.kept, c.oldSide, c.newSide), c.want) << c.newSide;
}

TEST(PropEditorRules, EightBitSnapping) {
  PropEditorState s;
  const fw::Color translucent = fw::Color::RGB(0xFE, 0, 0, 100);
  EXPECT_EQ(s.Get8BitColor(translucent), translucent) << "other formats keep every colour";
  s.legacy8bit = true;
  struct Case {
    fw::Color in, out;
  } cases[] = {{fw::Color::RGB(0xFF, 0, 0), fw::Color::RGB(0xFF, 0, 0)},
               {fw::Color::RGB(0xFE, 0, 0), fw::Color::RGB(0xFF, 0, 0)},
               {translucent, fw::Color::RGB(0xFF, 0, 0)},
               {fw::Color::RGB(0x80, 0x80, 0x80), fw::Color::RGB(0x88, 0x88, 0x88)},
               {fw::Color::RGB(0, 0xEF, 0), fw::Color::RGB(0, 0xFF, 0)}};
  // The translucent input comes back equal to plain red, so snapping drops the fourth component as
  // well as moving 0xFE to 0xFF.
  for (auto& c : cases) EXPECT_EQ(s.Get8BitColor(c.in), c.out) << int(c.in.red) << "," << int(c.in.green);
}

TEST(PropEditorRules, TitlePerFormat) {
  auto pic = Filled(44, 44, kRed);
  struct Case {
    int64_t flags;
    const char* text;
    bool eightBit;
  } cases[] = {{0x40, "Legacy 20bit", false}, {0x140, "Legacy 20bit", false}, {0x100, "Legacy 32bit", false},
               {0x200, "Legacy s20bit", false}, {0x400, "Custom 32bit", false}, {0x80, "Legacy 8bit", true},
               {0, "Legacy 8bit", true}};
  for (auto& c : cases) {
    // The bits are tested in order: 0x140 holds both 0x40 and 0x100 and reads as 20bit. No format
    // bit at all means 8bit.
    const auto f = PropEditorState::MeasureFormat(c.flags, *pic);
    EXPECT_EQ(f.text, c.text) << c.flags;
    EXPECT_EQ(f.legacy8bit, c.eightBit) << c.flags;
    EXPECT_GT(f.bytes, 0) << c.flags;
  }
  // The 8-bit size is the raw encoding: 1936 bytes of pixels plus its header.
  const auto eight = PropEditorState::MeasureFormat(0, *pic);
  EXPECT_EQ(eight.bytes, int64_t(PropM::propencode8BIT(*pic).size()));
  // A kb is 1024 bytes: 3277 / 1024 is 3.2, where dividing by 1000 would print 3.3.
  EXPECT_EQ(PropEditorState::TitleFor({"Legacy 20bit", false, 3277}), "Prop Editor  -  Legacy 20bit    3.2kb");
}

TEST(PropEditorRules, CursorsFollowToolAndKeys) {
  using K = PropEditorState::CursorKind;
  PropEditorState s;
  // Reversed corners again: the selection covers 10 to 19, so (19, 19) is inside and 20 on either
  // axis is outside.
  s.selectionx1 = 20, s.selectiony1 = 20, s.selectionx2 = 10, s.selectiony2 = 10;
  struct Case {
    uint8_t tool;
    int64_t x, y;
    bool space, control, alt;
    K want;
  } cases[] = {
      {1, 0, 0, false, true, false, K::Eyedropper}, {3, 0, 0, false, true, false, K::Eraser},
      {2, 0, 0, false, true, false, K::Paintbrush}, {1, 0, 0, true, false, false, K::Move},
      {1, 0, 0, true, true, false, K::Eyedropper},  {8, 0, 0, true, false, false, K::Move},
      {8, 0, 0, false, false, true, K::ZoomOut},    {8, 0, 0, false, false, false, K::ZoomIn},
      {5, 10, 10, false, false, false, K::HandOpen}, {5, 19, 19, false, false, false, K::HandOpen},
      {5, 20, 10, false, false, false, K::Crosshair}, {5, 10, 20, false, false, false, K::Crosshair},
      {4, 0, 0, false, true, false, K::Eyedropper}, {7, 0, 0, false, false, false, K::Move},
  };
  for (auto& c : cases) {
    s.tool = c.tool;
    // Control wins over space for tool 1, and space wins over the zoom cursor for tool 8. Control
    // turns tools 1 and 4 into the eyedropper but leaves tools 2 and 3 their own cursor.
    EXPECT_EQ(s.CursorFor(c.x, c.y, c.space, c.control, c.alt), c.want) << int(c.tool) << " " << c.x << "," << c.y;
  }
}

TEST(PropEditorRules, SelectionDashes) {
  // One edge from 1 to 20: 'b' black, 'w' white, '.' unmarked, indexes 1..20.
  const auto edge = [](int64_t phase) {
    std::string row(21, '.');
    PropEditorState::DashedEdge(1, 20, phase, [&](int64_t a, int64_t b, bool white) {
      // Both ends of a run are included, and a later run overwrites an earlier one where they
      // meet. A run may go past the edge, so it is cut at 20.
      for (int64_t u = a; u <= b && u <= 20; ++u) row[size_t(u)] = white ? 'w' : 'b';
    });
    return row.substr(1);
  };
  EXPECT_EQ(edge(0), "bwwwbbbbwwwwbbbbb...");
  // Phase 3 moves the pattern three along: the white run at 9 to 12 is now at 12 to 15. Unmarked
  // points are part of the result, 18 to 20 before and 3 now.
  EXPECT_EQ(edge(3), "bb.wwwwbbbbwwwwbbbbb");
}

TEST(PropEditorRules, OptionsPerTool) {
  struct Case {
    uint8_t tool;
    bool tolerance, antialias, size;
  } cases[] = {{1, false, true, true}, {3, true, false, true}, {4, true, false, false}, {7, false, false, false}};
  for (auto& c : cases) {
    const auto o = PropEditorState::OptionsFor(c.tool);
    EXPECT_EQ(o.tolerance, c.tolerance) << int(c.tool);
    EXPECT_EQ(o.antialias, c.antialias) << int(c.tool);
    EXPECT_EQ(o.size, c.size) << int(c.tool);
  }
}

TEST(PropEditorRules, UndoSwapsAndRotationsSwapOffsets) {
  PropEditorState s;
  s.prop = Filled(44, 30, kRed);
  s.propx = 10, s.propy = -5;
  EXPECT_FALSE(s.Undo());
  // A quarter turn swaps width with height and the two offsets with each other, without changing
  // their signs.
  s.RotateProp(true);
  EXPECT_EQ(s.prop->Width, 30);
  EXPECT_EQ(s.prop->Height, 44);
  EXPECT_EQ(s.propx, -5);
  EXPECT_EQ(s.propy, 10);
  // Undo exchanges the current and saved states, offsets included, so there is one level and a
  // second call redoes the edit.
  ASSERT_TRUE(s.Undo());
  EXPECT_EQ(s.prop->Width, 44);
  EXPECT_EQ(s.propx, 10);
  ASSERT_TRUE(s.Undo());  // the edit comes back
  EXPECT_EQ(s.prop->Width, 30);
  s.prop = Filled(1, 1, 0x80FF0000u);
  s.InvertProp();
  // Inverting leaves alpha at 0x80 and works on the colour as stored, not scaled by alpha: FF 00
  // 00 becomes 00 FF FF.
  EXPECT_EQ(s.prop->PixelValues(1, 1)[0], 0x8000FFFFu);
}

}  // namespace
