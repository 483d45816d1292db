// Overlay layers: defaults, keyframes and easing, labels, drawing read back as pixels,
// half size and hit test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "tests/support/TestEnv.h"
#include "tests/windows/animedit/AnimRecordingView.h"
#include "ui/emoticons/Emoticons.h"
#include "windows/animedit/OverlayItem.h"

namespace {
namespace fs = std::filesystem;
using animtest::At;
using animtest::Solid;

// Opaque blue as 0xAARRGGBB; the scaled squares are compared with it exactly.
constexpr uint32_t kBlue = 0xFF0000FF;

// One emoticon (":smile:", a blue 16 × 16 square) at picker position 0.
struct WithEmoticon : testing::Test {
  fs::path root;
  void SetUp() override {
    // The emoticon list is shared by the whole process, so each test starts by dropping what an
    // earlier one may have loaded.
    Emoticons::Reset();
    root = kc_test::FreshFolder("overlay-emoticons");
    const fs::path folder = root / "Interface Graphics" / "Emoticons";
    fs::create_directories(folder);
    auto p = fw::Picture::New(16, 16);
    uint32_t* px = p->PixelsForOverwrite();
    for (int i = 0; i < 256; ++i) px[i] = kBlue;
    auto data = p->ToData(fw::Picture::FormatPNG);
    std::ofstream(folder / "smile.png", std::ios::binary).write(reinterpret_cast<const char*>(data.Data()), data.Size());
    Globals::App.ResourceFiles = fw::FolderItem((root / "Interface Graphics").string());
    Globals::App.UserSupport = fw::FolderItem((root / "support").string());
    // Has to come after the picture is written and both folders are set, since the list is built
    // from them.
    Emoticons::InitEmoticons();
    // Stops here if the picture didn't load; otherwise the drawing tests would fail for a reason
    // that has nothing to do with overlays.
    ASSERT_TRUE(Emoticons::EmoticonImage(0));
  }
  void TearDown() override {
    Emoticons::Reset();
    // Emptied again so that later tests don't look into this test's folder.
    Globals::App.ResourceFiles = {};
    Globals::App.UserSupport = {};
  }
};

// A fresh picture for each draw, as Opaque would also count ink left by an earlier one.
std::shared_ptr<MyPicture> Target(int64_t w = 220, int64_t h = 220) {
  return MyPicture::New(w, h, GdiPlus::Format32bppARGB);
}

// The bounding box of pixels more opaque than half.
struct Box {
  // -1 marks that no pixel was found, which makes both sizes 0.
  int64_t left = -1, top = -1, right = -1, bottom = -1;
  // Both edges belong to the box, hence the + 1: 86 to 133 is 48 wide.
  int64_t Width() const { return left < 0 ? 0 : right - left + 1; }
  int64_t Height() const { return top < 0 ? 0 : bottom - top + 1; }
};
Box Opaque(const std::shared_ptr<MyPicture>& p) {
  Box b;
  for (int64_t y = 0; y < p->Height; ++y)
    for (int64_t x = 0; x < p->Width; ++x) {
      // Faint anti-aliased edge pixels are left out, so they don't widen the box.
      if ((At(p, x, y) >> 24) < 128) continue;
      if (b.left < 0 || x < b.left) b.left = x;
      // Rows are scanned downwards, so the first hit is the top and the latest is the bottom; left
      // and right need comparing on each row.
      if (b.top < 0) b.top = y;
      b.right = std::max(b.right, x);
      b.bottom = y;
    }
  return b;
}

TEST(OverlayItem, DefaultsOfEveryKindAndOfAKeyframe) {
  // 5 is none of the kinds drawn in these tests; it is stored as given and gets the same defaults.
  for (int64_t type : {0, 1, 2, 5}) {
    OverlayItem o(type);
    EXPECT_EQ(o.overlayType, type);
    EXPECT_FLOAT_EQ(o.x, 0.5f);
    EXPECT_FLOAT_EQ(o.y, 0.5f);
    EXPECT_EQ(o.scalePercent, 100);
    EXPECT_FLOAT_EQ(o.angle, 0);
    EXPECT_FLOAT_EQ(o.opacity, 1.0f);
    EXPECT_EQ(o.text, "Text");
    EXPECT_EQ(o.fontSize, 20);
    EXPECT_EQ(o.fontName, "Arial");
    EXPECT_EQ(o.emoticonIndex, -1);
    EXPECT_TRUE(o.visible);
    EXPECT_FALSE(o.locked);
    EXPECT_TRUE(o.hasOutline);
    EXPECT_FALSE(o.hasShadow);
    EXPECT_FALSE(o.wrapEnabled);
    EXPECT_TRUE(o.keyframes.empty());
  }
  OverlayKeyframe k;
  EXPECT_EQ(k.frameIdx, 0);
  EXPECT_FLOAT_EQ(k.x, 0.5f);
  EXPECT_FLOAT_EQ(k.y, 0.5f);
  EXPECT_EQ(k.scalePercent, 100);
  EXPECT_FLOAT_EQ(k.opacity, 1.0f);
  EXPECT_EQ(k.easeType, 0);
}

TEST(OverlayItem, SettersSortAndReplaceKeepingOrReplacingTheEase) {
  OverlayItem o(1);
  // Entered out of order on purpose: the list must come out as 2, 6, 10. The last argument is the
  // easing.
  for (int64_t f : {10, 2, 6}) o.SetKeyframeAtPose(f, 0.1f, 0.2f, 0, 100, 1, 2);
  ASSERT_EQ(o.keyframes.size(), 3u);
  EXPECT_EQ(o.keyframes[0].frameIdx, 2);
  EXPECT_EQ(o.keyframes[1].frameIdx, 6);
  EXPECT_EQ(o.keyframes[2].frameIdx, 10);
  // Through the base pose the old easing stays.
  o.x = 0.9f;
  // Takes the item's own current pose, here with x just set to 0.9, and overwrites the key on
  // frame 6 instead of adding a second one.
  o.SetKeyframeAt(6);
  EXPECT_EQ(o.keyframes.size(), 3u);
  EXPECT_FLOAT_EQ(o.keyframes[1].x, 0.9f);
  EXPECT_EQ(o.keyframes[1].easeType, 2);
  // Through a pose it is replaced.
  o.SetKeyframeAtPose(6, 0.3f, 0.3f, 0, 100, 1, 1);
  EXPECT_EQ(o.keyframes[1].easeType, 1);
  EXPECT_FLOAT_EQ(o.keyframes[1].x, 0.3f);
  // A new key has no earlier easing to keep, so it gets 0. It sorts in between 6 and 10, at index
  // 2.
  o.SetKeyframeAt(7);
  EXPECT_EQ(o.keyframes[2].easeType, 0);
  EXPECT_TRUE(o.HasKeyframeAt(7));
  // Removing a frame without a key changes nothing.
  o.RemoveKeyframeAt(99);
  EXPECT_EQ(o.keyframes.size(), 4u);
  o.RemoveKeyframeAt(7);
  EXPECT_FALSE(o.HasKeyframeAt(7));
  o.ClearKeyframes();
  EXPECT_TRUE(o.keyframes.empty());
}

TEST(OverlayItem, InterpolationByEaseAndOutsideTheKeys) {
  struct Case {
    int64_t ease, frame;
    float x;
  } cases[] = {
      {0, 5, 0.5f}, {1, 5, 0.25f}, {2, 5, 0.75f}, {3, 5, 0.5f}, {3, 2, 0.08f}, {7, 5, 0.5f},
      {0, -3, 0.0f}, {0, 0, 0.0f}, {0, 10, 1.0f}, {0, 25, 1.0f},
  };
  // With t as the share of the way from key 0 to key 10, the expected values follow t for ease 0,
  // t² for 1 (0.5 gives 0.25) and 1 - (1 - t)² for 2 (0.75). Ease 3 starts as 2t², so frame 2
  // gives 2 * 0.04 = 0.08. The unknown 7 acts like 0, and frames outside the keys hold the nearest
  // key's pose.
  for (const auto& c : cases) {
    OverlayItem o(0);
    // The easing under test sits on the earlier key, which governs the stretch up to the next one;
    // the later key has 0.
    o.SetKeyframeAtPose(0, 0, 0, 0, 100, 1, c.ease);
    o.SetKeyframeAtPose(10, 1, 1, 0, 100, 1, 0);
    const OverlayKeyframe k = o.GetInterpolatedAt(c.frame);
    EXPECT_NEAR(k.x, c.x, 1e-6) << "ease " << c.ease << " frame " << c.frame;
    EXPECT_EQ(k.frameIdx, c.frame);
    // The result is a pose for the asked frame and doesn't carry over the easing of the key it
    // came from.
    EXPECT_EQ(k.easeType, 0);
  }
  OverlayItem one(0);
  one.SetKeyframeAtPose(7, 0.3f, 0.4f, 20, 150, 0.5f, 3);
  // A single key holds before, on and after its own frame.
  for (int64_t f : {0, 7, 100}) {
    const OverlayKeyframe k = one.GetInterpolatedAt(f);
    EXPECT_FLOAT_EQ(k.x, 0.3f);
    EXPECT_EQ(k.scalePercent, 150);
    EXPECT_EQ(k.easeType, 0);
  }
  // The size truncates toward zero both ways.
  for (auto [to, expect] : {std::pair<int64_t, int64_t>{105, 102}, {95, 98}}) {
    OverlayItem s(0);
    s.SetKeyframeAtPose(0, 0.5f, 0.5f, 0, 100, 1, 0);
    s.SetKeyframeAtPose(2, 0.5f, 0.5f, 0, to, 1, 0);
    EXPECT_EQ(s.GetInterpolatedAt(1).scalePercent, expect);
  }
  // Two keys on one frame give the earlier one's pose.
  OverlayItem same(0);
  // Assigned directly, because the setters replace a key on the same frame and could not build
  // this list.
  same.keyframes = {OverlayKeyframe(0, 0, 0, 0, 100, 1), OverlayKeyframe(4, 0.2f, 0, 0, 100, 1),
                    OverlayKeyframe(4, 0.9f, 0, 0, 100, 1), OverlayKeyframe(8, 1, 0, 0, 100, 1)};
  EXPECT_FLOAT_EQ(same.GetInterpolatedAt(4).x, 0.2f);
}

TEST_F(WithEmoticon, LabelsByKindAndLength) {
  struct Case {
    int64_t type;
    std::string customName, text, path;
    int64_t emoticon;
    std::string label;
  } cases[] = {
      {1, "abcdefghijklmnopqr", "", "", -1, "abcdefghijklmnopqr"},
      {1, "abcdefghijklmnopqrs", "", "", -1, "abcdefghijklmno..."},
      {1, "", "abcdefghijklmnop", "", -1, "abcdefghijkl..."},
      {1, "", "short", "", -1, "short"},
      {2, "", "", "", -1, "Sticker"},
      {2, "", "", "/some/folder/", -1, ""},
      {2, "", "", "/deep/folder/abcdefghijklmnopqrstu.png", -1, "abcdefghijkl..."},
      {2, "", "", "C:\\pics\\cat.png", -1, "cat.png"},
      {0, "", "", "", 0, ":smile:"},
      {0, "", "", "", 9, ""},
  };
  // A custom name may have 18 characters; with 19 it is cut to 15 and dots. A text or file name of
  // 16 is cut to 12 and dots. Stickers show the part after the last slash or backslash, so a path
  // ending in a slash gives an empty label, and so does an emoticon index with no entry.
  for (const auto& c : cases) {
    OverlayItem o(c.type);
    o.customName = c.customName;
    o.text = c.text;
    o.stickerSourcePath = c.path;
    o.emoticonIndex = c.emoticon;
    EXPECT_EQ(o.GetLabel(), c.label);
  }
}

TEST_F(WithEmoticon, EmoticonAndStickerSizesDrawn) {
  struct Case {
    int64_t type, scale;
    Box expect;
  } cases[] = {
      {0, 100, {86, 86, 133, 133}},  // 48 wide around the centre
      {0, 10, {106, 106, 113, 113}}, // raised to 8
      {2, 50, {35, 73, 184, 147}},   // a 300 × 150 sticker at half size: 150 × 75
      {2, 1, {108, 108, 111, 111}},  // raised to 4 × 4
  };
  // An emoticon at 100 is 48 wide, so it runs from 110 - 24 = 86 to 133. At 10 it would be 4.8 and
  // is raised to 8: 106 to 113. The sticker at 50 runs from 110 - 75 = 35 to 184. At 1 it would be
  // 3 × 1.5, and each side is raised to 4.
  for (const auto& c : cases) {
    OverlayItem o(c.type);
    // Both pictures are set for each case, so the item's type alone decides which one is drawn.
    o.emoticonIndex = 0;
    o.stickerImage = Solid(300, 150, kBlue);
    o.scalePercent = c.scale;
    auto t = Target();
    o.DrawOnto(*t->Graphics(), 220, 220, 1);
    const Box b = Opaque(t);
    EXPECT_EQ(b.left, c.expect.left) << c.type << " at " << c.scale;
    EXPECT_EQ(b.top, c.expect.top);
    EXPECT_EQ(b.Width(), c.expect.right - c.expect.left + 1);
    EXPECT_EQ(b.Height(), c.expect.bottom - c.expect.top + 1);
    EXPECT_EQ(At(t, 110, 110), kBlue);
  }
  // The shared picture's opacity comes back after a faded draw.
  OverlayItem faded(0);
  faded.emoticonIndex = 0;
  faded.opacity = 0.5f;
  auto t = Target();
  faded.DrawOnto(*t->Graphics(), 220, 220, 1);
  // Half of 255 is 127.5; the tolerance covers rounding in the blending.
  EXPECT_NEAR(double(At(t, 110, 110) >> 24), 128, 2);
  // All items with this emoticon draw the same picture object, so an opacity left at 0.5 would
  // fade the next one too.
  EXPECT_FLOAT_EQ(Emoticons::EmoticonImage(0)->Opacity(), 1.0f);
}

TEST_F(WithEmoticon, HiddenRotatedAndFramedDrawing) {
  OverlayItem hidden(0);
  hidden.emoticonIndex = 0;
  hidden.visible = false;
  auto t = Target();
  hidden.DrawOnto(*t->Graphics(), 220, 220, 1);
  EXPECT_EQ(Opaque(t).Width(), 0);
  // Tested at its very centre, where a visible item would be hit.
  EXPECT_FALSE(hidden.HitTest(110, 110, 220, 220));

  // A 300 × 150 sticker turned 90° stands 75 wide and 150 high at half size.
  OverlayItem turned(2);
  turned.stickerImage = Solid(300, 150, kBlue);
  turned.scalePercent = 50;
  turned.angle = 90;
  t = Target();
  turned.DrawOnto(*t->Graphics(), 220, 220, 1);
  Box b = Opaque(t);
  EXPECT_NEAR(double(b.Width()), 75, 1);
  EXPECT_NEAR(double(b.Height()), 150, 1);

  // At a frame it draws the keyed pose and keeps its base pose; frame −1 draws the base.
  OverlayItem keyed(0);
  keyed.emoticonIndex = 0;
  // 0.2 * 220 = 44 is the keyed centre. Both keys hold the same pose, so frame 5 between them must
  // give it too.
  keyed.SetKeyframeAtPose(0, 0.2f, 0.2f, 0, 100, 1, 0);
  keyed.SetKeyframeAtPose(10, 0.2f, 0.2f, 0, 100, 1, 0);
  t = Target();
  keyed.DrawOntoAtFrame(*t->Graphics(), 220, 220, 5, 1);
  EXPECT_EQ(At(t, 44, 44), kBlue);
  // The base pose at the centre must not be drawn as well.
  EXPECT_EQ(At(t, 110, 110) >> 24, 0u);
  EXPECT_FLOAT_EQ(keyed.x, 0.5f);
  t = Target();
  keyed.DrawOntoAtFrame(*t->Graphics(), 220, 220, -1, 1);
  EXPECT_EQ(At(t, 110, 110), kBlue);
  // A 110-pixel target takes the centre at 55.
  t = Target(110, 110);
  keyed.DrawOnto(*t->Graphics(), 110, 110, 1);
  // 55 - 24 = 31: the position follows the target's size, but the emoticon stays 48 wide. The keys
  // play no part, as DrawOnto uses the base pose.
  EXPECT_EQ(Opaque(t).left, 31);
}

TEST(OverlayItem, TextSizesOutlineShadowAndLines) {
  // The drawn ink of one line grows with the factor: 40 pixels at factor 2.
  auto inkHeight = [](float factor, bool outline, bool shadow, int64_t size) {
    OverlayItem o(1);
    o.text = "H";
    o.fontSize = size;
    o.hasOutline = outline;
    o.hasShadow = shadow;
    o.fontColor = fw::Color::RGB(255, 0, 0);
    auto t = Target();
    o.DrawOnto(*t->Graphics(), 220, 220, factor);
    return Opaque(t);
  };
  const Box one = inkHeight(1, false, false, 20), two = inkHeight(2, false, false, 20);
  // Compared as a ratio with some slack, since ink edges fall on whole pixels and a letter doesn't
  // double exactly.
  EXPECT_NEAR(double(two.Height()) / double(one.Height()), 2.0, 0.25);
  EXPECT_EQ(inkHeight(0, false, false, 20).Height(), one.Height()) << "factor 0 draws as 1";
  // Sizes 3 and 6 must look the same, because anything smaller is raised to 6.
  EXPECT_EQ(inkHeight(1, false, false, 3).Height(), inkHeight(1, false, false, 6).Height()) << "6 pixels at least";
  // Outline 2 pixels around the letter at factor 2; the shadow 3 pixels down and right.
  const Box outlined = inkHeight(2, true, false, 20);
  // (Anti-aliased edges at fractional positions: a pixel either way.)
  EXPECT_NEAR(double(outlined.left), double(two.left - 2), 1);
  EXPECT_NEAR(double(outlined.bottom), double(two.bottom + 2), 1);
  const Box shadowed = inkHeight(2, false, true, 20);
  EXPECT_NEAR(double(shadowed.right), double(two.right + 3), 1);
  EXPECT_NEAR(double(shadowed.bottom), double(two.bottom + 3), 1);
  // The shadow goes only right and down, so the left edge stays where it was.
  EXPECT_EQ(shadowed.left, two.left);

  OverlayItem lines(1);
  auto surface = Target();
  MyGraphics& g = *surface->Graphics();
  // Wrapping depends on measured widths, and the checks below measure with this same surface, so
  // the font is set before the lines are asked for.
  g.TextFont = "Arial";
  g.TextSize = 20;
  g.bold = true;
  // A carriage return with a line feed is one break and a lone carriage return is one too;
  // counting both characters would put an empty line after "one".
  lines.text = "one\r\ntwo\rthree";
  EXPECT_EQ(lines.GetRenderLines(g, 220), (std::vector<std::string>{"one", "two", "three"}));
  // An empty line in the middle is kept, so the spacing typed by the user survives.
  lines.text = "a\n\nb";
  EXPECT_EQ(lines.GetRenderLines(g, 220), (std::vector<std::string>{"a", "", "b"}));
  lines.text = "   ";
  EXPECT_EQ(lines.GetRenderLines(g, 220).size(), 1u);
  // The same three spaces that make one line without wrapping make none with it, so callers have
  // to cope with an empty list.
  lines.wrapEnabled = true;
  EXPECT_TRUE(lines.GetRenderLines(g, 220).empty());
  // The wrap limit: 200 pixels on 220, 40 (not 30) on 50.
  lines.text = "WWWW WWWW WWWW WWWW WWWW WWWW";
  for (int64_t w : {220, 50}) {
    // 220 - 20 = 200, while 50 - 20 = 30 is raised to 40.
    const float limit = float(std::max<int64_t>(40, w - 20));
    for (const auto& line : lines.GetRenderLines(g, w)) {
      // Only lines with a space are held to the limit: a line of one word may be wider, as words
      // aren't split.
      if (line.find(' ') != std::string::npos) { EXPECT_LE(g.StringSize(line)[0], limit) << w; }
    }
  }
  const size_t wide = lines.GetRenderLines(g, 220).size(), narrow = lines.GetRenderLines(g, 50).size();
  EXPECT_LT(wide, narrow);
  EXPECT_EQ(narrow, 6u) << "a word wider than the limit stands alone";
  // 30 - 20 = 10 is raised to the same 40, so the wrapping comes out the same.
  EXPECT_EQ(lines.GetRenderLines(g, 30).size(), narrow) << "30 counts as 40";
}

TEST(OverlayItem, FieldsFromAFileAtTheirExtremesStayDefined) {
  // What a project file may hold: sizes and opacities far outside the editors' ranges.
  const double nan = std::nan("");
  OverlayItem plain(1);
  plain.text = "H";
  // Draws the same item on a fresh target each time, so the boxes before and after the extreme
  // items can be compared.
  auto drawn = [&] {
    auto t = Target();
    plain.DrawOnto(*t->Graphics(), 220, 220, 1);
    return Opaque(t);
  };
  const Box first = drawn();
  // Without this, text that never draws would give two empty boxes and the comparison at the end
  // would pass.
  ASSERT_GT(first.Width(), 3);
  struct Case {
    int64_t scale;
    float opacity;
  } cases[] = {{INT64_MAX, 1e30f}, {INT64_MIN, -1e30f}, {0, float(nan)}, {100, float(nan)}};
  for (const auto& c : cases) {
    for (int64_t type : {0, 1, 2}) {
      OverlayItem o(type);
      o.stickerImage = Solid(30, 20, kBlue);
      o.scalePercent = c.scale;
      o.opacity = c.opacity;
      // Plain subtraction between these two sizes would overflow a 64-bit integer, so the
      // interpolation between them has to stay within bounds.
      o.SetKeyframeAtPose(0, 0.5f, 0.5f, 0, INT64_MIN, 1, 0);
      o.SetKeyframeAtPose(4, 0.5f, 0.5f, 0, INT64_MAX, 1, 0);
      EXPECT_GE(o.GetInterpolatedAt(2).scalePercent, -(int64_t(1) << 62));
      EXPECT_GE(o.GetHalfSize(220), 0) << c.scale;
      auto t = Target();
      o.DrawOnto(*t->Graphics(), 220, 220, 1);
      // The answer doesn't matter here; the call just has to return with such fields.
      o.HitTest(110, 110, 220, 220);
    }
  }
  // Text still draws afterwards, as before.
  const Box again = drawn();
  EXPECT_EQ(again.Width(), first.Width()) << "text no longer draws after a huge one";
  EXPECT_EQ(again.Height(), first.Height());
  // Converting NaN or a value out of range to an integer is undefined in C++, so Trunc maps NaN to
  // 0 and holds huge values at 2 to the power of 62. Ordinary values lose their fraction towards
  // zero.
  EXPECT_EQ(OverlayItem::Trunc(nan), 0);
  EXPECT_EQ(OverlayItem::Trunc(-2.9), -2);
  EXPECT_EQ(OverlayItem::Trunc(1e300), int64_t(1) << 62);
}

TEST(OverlayItem, HalfSizeAndHitTest) {
  struct Case {
    int64_t type, scale;
    std::string text;
    bool sticker;
    int64_t half;
  } cases[] = {
      {0, 100, "", false, 24}, {0, 10, "", false, 4}, {2, 100, "", false, 24},
      {2, 50, "", true, 75},   {1, 100, "abcde", false, 33}, {1, 100, "a\r\nb\nc", false, 42},
  };
  // Half the larger drawn side: 48 / 2 = 24, the raised minimum 8 / 2 = 4, and 300 at 50 % gives
  // 150 / 2 = 75. No emoticon is chosen, and a sticker without a picture also counts as 48. For
  // text the number of lines matters as well as the length: three short lines reach further than
  // five characters on one.
  for (const auto& c : cases) {
    OverlayItem o(c.type);
    o.text = c.text;
    if (c.sticker) o.stickerImage = Solid(300, 150, kBlue);
    o.scalePercent = c.scale;
    EXPECT_EQ(o.GetHalfSize(220), c.half) << c.type << " " << c.text;
  }
  OverlayItem e(0);
  // The hit area is an upright square that ignores the angle: the corner at 86, 86 still hits,
  // though a square turned by 45° would not reach it. Its edges are included, from 110 - 24 = 86
  // to 110 + 24 = 134.
  e.angle = 45;
  EXPECT_TRUE(e.HitTest(134, 110, 220, 220));
  EXPECT_FALSE(e.HitTest(135, 110, 220, 220));
  EXPECT_TRUE(e.HitTest(86, 86, 220, 220));
  EXPECT_FALSE(e.HitTest(85, 110, 220, 220));
}

}  // namespace
