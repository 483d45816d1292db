// The decoration editor's work without its window: composed pixels, the background's
// placement and frames, the effects' keyframes and the animation's frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"

namespace {

namespace DD = DecorationDesign;

// Alpha is forced to FF so that the value compares directly with a pixel of an opaque picture; the
// colour's own alpha plays no part.
uint32_t rgb(const fw::Color& c) { return 0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue; }

// Rows are taken to be Width pixels long with no padding. Nothing checks the range, so x and y
// must lie inside the picture.
uint32_t at(MyPicture& p, int64_t x, int64_t y) { return p.RBPicture()->Pixels()[y * p.Width + x]; }

// The state a fresh editor opens with.
struct Fresh : DecorationEditorState {
  // The gradient test reads mGrad1 and mGrad2 without setting them, so it relies on ResetModel
  // giving them values.
  Fresh() { ResetModel(); }
};

std::shared_ptr<MyPicture> solid(int64_t w, int64_t h, uint32_t argb) {
  return MyPicture::New(decotest::Solid(w, h, argb), GdiPlus::Format32bppARGB);
}

// Composition happens at 1024 x 256 and saving at half that. Counting the wrong pixels over the
// whole shrunk picture also covers its edges, where resampling could blend in something from
// outside. The expected 0C C8 63 is 12, 200, 99.
TEST(DecorationCompose, SolidColourWithoutLayersFillsTheSavedPictureWhole) {
  Fresh s;
  s.mBgMode = 1;
  s.mBgColor = fw::Color::RGB(12, 200, 99);
  auto big = DD::ComposeStatic(s);
  ASSERT_EQ(big->Width, 1024);
  ASSERT_EQ(big->Height, 256);
  auto small = big->Resize(512, 128, 7, false);
  ASSERT_EQ(small->Width, 512);
  ASSERT_EQ(small->Height, 128);
  const uint32_t* px = small->RBPicture()->Pixels();
  int64_t off = 0;
  for (int64_t i = 0; i < 512 * 128; ++i) off += px[i] != 0xFF0CC863u;
  EXPECT_EQ(off, 0);
}

// The colour depends on the row alone, with t = y / 255, so rows 0 and 255 hit the end colours
// exactly. With a third colour the range splits at t = 0.5: row 127 is 254/255 of the way from the
// first to the second, and row 128 has just begun toward the third.
TEST(DecorationCompose, GradientRunsFromTheFirstColourToTheLast) {
  Fresh s;
  s.mBgMode = 2;
  auto two = DD::ComposeStatic(s);
  EXPECT_EQ(at(*two, 500, 0), rgb(s.mGrad1));
  EXPECT_EQ(at(*two, 500, 255), rgb(s.mGrad2));
  EXPECT_EQ(at(*two, 0, 255), rgb(s.mGrad2));
  EXPECT_EQ(at(*two, 1023, 0), rgb(s.mGrad1)) << "edge to edge";
  // As saved: shrunk and encoded, the top row still the first colour, opaque.
  auto saved = fw::Picture::FromData(two->Resize(512, 128, 7, false)->toPngData());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Pixels()[7], rgb(s.mGrad1));
  s.mGrad3Used = true;
  s.mGrad3 = fw::Color::RGB(0, 255, 0);
  auto three = DD::ComposeStatic(s);
  EXPECT_EQ(at(*three, 3, 127), rgb(DD::blendColor(s.mGrad1, s.mGrad2, 254.0 / 255)));
  // The lower half starts at row 128 (its factor, (t - 0.5) x 2, is 1/255 but for rounding).
  EXPECT_EQ(at(*three, 3, 128), rgb(DD::blendColor(s.mGrad2, s.mGrad3, (128.0 / 255 - 0.5) * 2)));
  EXPECT_NE(at(*three, 3, 128), at(*three, 3, 127));
  EXPECT_EQ(at(*three, 3, 255), rgb(s.mGrad3));
  // Truncation toward zero: the mid grey of black to white and of white to black differ.
  EXPECT_EQ(DD::blendColor(fw::Color::RGB(0, 0, 0), fw::Color::RGB(255, 255, 255), 0.5).red, 127);
  // The truncation applies to the difference, not to the sum: 0 + trunc(127.5) is 127, while 255 +
  // trunc(-127.5) is 255 - 127 = 128. Truncating the final value would give 127 both times.
  EXPECT_EQ(DD::blendColor(fw::Color::RGB(255, 255, 255), fw::Color::RGB(0, 0, 0), 0.5).red, 128);
}

// The cover scale is the larger of 1024 / w and 256 / h, multiplied by the zoom; the result is
// centred and then moved by twice the offset. For the third row, 10.24 x 2.5 makes 2560 a side, x
// is (1024 - 2560) / 2 + 2 x 30 = -708 and y is (256 - 2560) / 2 - 2 x 12 = -1176.
TEST(DecorationCompose, BackgroundCoversTheCompositionThenZoomsAndShifts) {
  struct Case {
    int64_t w, h;
    double scale, offX, offY;
    double x, y, dw, dh;
  } cases[] = {
      {100, 100, 1.0, 0, 0, 0, -384, 1024, 1024},
      {2048, 256, 1.0, 0, 0, -512, 0, 2048, 256},
      {100, 100, 2.5, 30, -12, -708, -1176, 2560, 2560},
      {512, 512, 0.0, 10, 0, 20, -384, 1024, 1024},  // no zoom counts as the cover fit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Fresh s;
    s.mBgScale = c.scale, s.mBgOffsetX = c.offX, s.mBgOffsetY = c.offY;
    auto pic = solid(c.w, c.h, 0xFF0000FF);
    double x = 0, y = 0, w = 0, h = 0;
    DD::bgDestRect(s, pic.get(), x, y, w, h);
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
    EXPECT_DOUBLE_EQ(w, c.dw);
    EXPECT_DOUBLE_EQ(h, c.dh);
  }
}

TEST(DecorationCompose, FramesOfTheBackgroundAndOfTheAnimation) {
  Fresh s;
  s.mBgMode = 3;
  for (int i = 0; i < 60; ++i) s.mBgFrames.push_back(solid(4, 4, 0xFF000000u + uint32_t(i)));
  // A background of several frames sets the count itself, whatever the row, up to 48.
  EXPECT_EQ(DD::frameCountVal(s, 7), 48);
  // The 60 background frames are spread over the 48 shown: 47 x 60 / 48 is 58.75, cut to 58. Some
  // source frames are skipped, but the pace stays even to the end.
  EXPECT_EQ(DD::mapBgFrame(s, 47, 48), 58);
  EXPECT_EQ(DD::mapBgFrame(s, 0, 48), 0);
  s.mBgFrames.resize(1);
  EXPECT_EQ(DD::mapBgFrame(s, 5, 16), 0);
  struct Row {
    int64_t row, frames;
  } rows[] = {{7, 16}, {11, 24}, {-1, 2}, {0, 2}};
  // One background frame is left, which is no animation, so the popup row decides. These rows fit
  // 2 x row + 2, and a row of -1, nothing chosen, still gives the minimum of 2.
  for (const auto& r : rows) EXPECT_EQ(DD::frameCountVal(s, r.row), r.frames) << r.row;
  // A frame past the last wraps; a negative one is the first.
  s.mBgFrames.clear();
  for (uint32_t c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu})
    s.mBgFrames.push_back(solid(8, 2, c));
  // With five frames, index 12 becomes 12 mod 5 = 2, the blue one.
  for (auto [index, colour] : {std::pair {12, 0xFF0000FFu}, std::pair {-3, 0xFFFF0000u}}) {
    auto pic = MyPicture::New(1024, 256);
    DD::DrawBackground(s, *pic->Graphics(), index);
    EXPECT_EQ(at(*pic, 500, 100), colour) << index;
  }
}

// Hues are degrees and wrap both ways, so -60 equals 300 and 360 equals 0. Channels are truncated:
// at 337.5 the blue is 22.5 / 60 x 255 = 95.6, which gives 95.
TEST(DecorationCompose, RainbowHuesAndTheColourOfARainbowTextLayer) {
  struct Case {
    double hue;
    int r, g, b;
  } cases[] = {{0, 255, 0, 0},    {60, 255, 255, 0}, {90, 127, 255, 0}, {120, 0, 255, 0},
               {300, 255, 0, 255}, {-60, 255, 0, 255}, {360, 255, 0, 0}, {337.5, 255, 0, 95}};
  for (const auto& c : cases) {
    const fw::Color got = DD::rainbowColor(c.hue);
    EXPECT_EQ((std::tuple {int(got.red), int(got.green), int(got.blue)}), (std::tuple {c.r, c.g, c.b})) << c.hue;
  }
  // Frames 0, 4 and 15 of 16 take the hues 0, 90 and 337.5.
  Fresh s;
  auto layer = std::make_shared<OverlayItem>(1);
  layer->text = "MMMM";
  layer->fontSize = 60;
  // An outline would cover part of the letters with another colour, and the count below needs
  // pixels of the exact fill colour.
  layer->hasOutline = false;
  layer->decoEffect = 7;
  layer->fontColor = fw::Color::RGB(1, 2, 3);
  s.mLayers.push_back(layer);
  for (auto [frame, hue] : {std::pair {0, 0.0}, std::pair {4, 90.0}, std::pair {15, 337.5}}) {
    auto pic = DD::composeFrame(s, frame, 16);
    const uint32_t want = rgb(DD::rainbowColor(hue));
    const uint32_t* px = pic->RBPicture()->Pixels();
    int64_t hits = 0;
    for (int64_t i = 0; i < 1024 * 256; ++i) hits += px[i] == want;
    // Smoothed letter edges are mixed colours and do not match, so the test asks only for a fair
    // number of exact pixels.
    EXPECT_GT(hits, 100) << frame;
    // The rainbow colour is for the frame only; after composing, the layer must still hold the
    // user's colour, or an edit would save the last hue drawn.
    EXPECT_EQ(layer->fontColor, fw::Color::RGB(1, 2, 3));
  }
}

// The scale is measured against the saved size of 512 x 128, not the composition: min(600 / 512,
// 200 / 128) = 1.171875. The picture is then 150 high, which leaves 25 above it. A canvas of no
// size falls back to scale 1, so the inverse does not divide by zero.
TEST(DecorationCompose, CanvasFitAndItsInverse) {
  double ox = 0, oy = 0, s = 0;
  DD::fitRect(600, 200, ox, oy, s);
  EXPECT_DOUBLE_EQ(s, 1.171875);
  EXPECT_DOUBLE_EQ(ox, 0);
  EXPECT_DOUBLE_EQ(oy, 25);
  DD::fitRect(0, 0, ox, oy, s);
  EXPECT_DOUBLE_EQ(s, 1);
  double mx = 0, my = 0;
  // A 1024 x 128 canvas fits at scale 1 with 256 spare on the left, so canvas x 256 is model 0 and
  // 768 is model 512, the far edge.
  ASSERT_TRUE(DD::canvasToModel(1024, 128, 256, 0, mx, my));
  EXPECT_DOUBLE_EQ(mx, 0);
  ASSERT_TRUE(DD::canvasToModel(1024, 128, 768, 128, mx, my));
  EXPECT_DOUBLE_EQ(mx, 512);
  EXPECT_DOUBLE_EQ(my, 128);
  EXPECT_EQ(DD::highQualityFit(nullptr, 10, 10), nullptr);
  EXPECT_EQ(DD::highQualityFit(solid(4, 4, 0xFF000000), 0, 10), nullptr);
  EXPECT_EQ(DD::highQualityFit(solid(4, 4, 0xFF000000), 10, 0), nullptr);
}

// A keyframe reduced to the fields compared here, with its floats already rounded so that exact
// equality works.
struct Key {
  int64_t frame, scale;
  double x, y, opacity;
  int64_t ease;
};

// Runs one effect on a layer in a known pose and returns its keyframes. Rounding is needed because
// 0.4f widened to double is not 0.4. The layer's opacity of 0.3 appears in no expected key: the
// effects write their own opacity but keep the layer's position and scale as the base.
std::vector<Key> keysOf(int64_t effect, int64_t n, int64_t scale = 100) {
  OverlayItem l(1);
  l.x = 0.5f, l.y = 0.4f, l.scalePercent = scale, l.opacity = 0.3f;
  l.decoEffect = effect;
  l.SetKeyframeAtPose(99, 0, 0, 0, 1, 1, 0);  // an earlier keyframe goes
  DD::applyEffectKeyframes(&l, n);
  std::vector<Key> out;
  for (const auto& k : l.keyframes)
    out.push_back({k.frameIdx, k.scalePercent, std::round(double(k.x) * 1000) / 1000, std::round(double(k.y) * 1000) / 1000,
                   std::round(double(k.opacity) * 100) / 100, k.easeType});
  return out;
}

// This and the printer below let gtest compare whole vectors and show both on failure. They must
// stay in the namespace of Key to be found by argument lookup.
bool operator==(const Key& a, const Key& b) {
  return std::tie(a.frame, a.scale, a.x, a.y, a.opacity, a.ease) == std::tie(b.frame, b.scale, b.x, b.y, b.opacity, b.ease);
}
std::ostream& operator<<(std::ostream& o, const Key& k) {
  return o << "{" << k.frame << " s" << k.scale << " " << k.x << "," << k.y << " o" << k.opacity << " e" << k.ease << "}";
}

// Middle keyframes sit at a fraction of the last frame, cut to a whole number: half of 15 is 7, a
// quarter 3, three quarters 11. With two frames the last is 1 and each fraction falls to 0, so
// effect 1 loses its opacity 0 start to the opacity 1 key. One frame gets no keyframes. Effect 7
// has none either, as its colour is computed while composing.
TEST(DecorationEffects, EachEffectsKeyframesForSixteenAndForTwoFrames) {
  struct Case {
    int64_t effect, n;
    std::vector<Key> keys;
  } cases[] = {
      {1, 16, {{0, 100, 0.5, 0.4, 0, 2}, {7, 100, 0.5, 0.4, 1, 0}, {15, 100, 0.5, 0.4, 1, 0}}},
      {2, 16, {{0, 100, 0.5, 0.4, 0, 3}, {7, 100, 0.5, 0.4, 1, 3}, {15, 100, 0.5, 0.4, 0, 0}}},
      {3, 16, {{0, 100, -0.3, 0.4, 1, 2}, {9, 100, 0.5, 0.4, 1, 0}, {15, 100, 0.5, 0.4, 1, 0}}},
      {4, 16, {{0, 100, 0.5, 0.4, 1, 3}, {7, 130, 0.5, 0.4, 1, 3}, {15, 100, 0.5, 0.4, 1, 0}}},
      {5, 16,
       {{0, 100, 0.5, 0.4, 1, 0}, {3, 100, 0.5, 0.4, 0, 0}, {7, 100, 0.5, 0.4, 1, 0}, {11, 100, 0.5, 0.4, 0, 0},
        {15, 100, 0.5, 0.4, 1, 0}}},
      {6, 16, {{0, 100, 0.5, -0.3, 1, 1}, {9, 100, 0.5, 0.48, 1, 2}, {15, 100, 0.5, 0.4, 1, 0}}},
      {7, 16, {}},
      {8, 16,
       {{0, 100, 0.5, 0.4, 1, 3}, {3, 112, 0.5, 0.4, 0.7, 3}, {7, 100, 0.5, 0.4, 1, 3}, {11, 112, 0.5, 0.4, 0.7, 3},
        {15, 100, 0.5, 0.4, 1, 0}}},
      {0, 16, {}},
      {42, 16, {}},
      // Two frames: every middle keyframe lands on frame 0 and replaces the one before.
      {1, 2, {{0, 100, 0.5, 0.4, 1, 0}, {1, 100, 0.5, 0.4, 1, 0}}},
      {2, 2, {{0, 100, 0.5, 0.4, 1, 3}, {1, 100, 0.5, 0.4, 0, 0}}},
      {3, 2, {{0, 100, 0.5, 0.4, 1, 0}, {1, 100, 0.5, 0.4, 1, 0}}},
      {4, 2, {{0, 130, 0.5, 0.4, 1, 3}, {1, 100, 0.5, 0.4, 1, 0}}},
      {5, 2, {{0, 100, 0.5, 0.4, 0, 0}, {1, 100, 0.5, 0.4, 1, 0}}},
      {6, 2, {{0, 100, 0.5, 0.48, 1, 2}, {1, 100, 0.5, 0.4, 1, 0}}},
      {8, 2, {{0, 112, 0.5, 0.4, 0.7, 3}, {1, 100, 0.5, 0.4, 1, 0}}},
      {4, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.effect) + " n " + std::to_string(c.n));
    EXPECT_EQ(keysOf(c.effect, c.n), c.keys);
  }
  // The peaks of a small layer, and a layer of no size animated around 100.
  EXPECT_EQ(keysOf(4, 16, 37)[1].scale, 48);
  // Peaks are percentages of the layer's own scale, cut to whole numbers: 37 x 1.3 = 48.1 gives 48
  // and 37 x 1.12 = 41.44 gives 41.
  EXPECT_EQ(keysOf(8, 16, 37)[1].scale, 41);
  EXPECT_EQ(keysOf(4, 16, 0)[1].scale, 130);
}

TEST(DecorationEffects, FrameTimesFollowTheSpeedOrTheAnimatedBackground) {
  Fresh s;
  EXPECT_EQ((std::vector<int64_t> {DD::effectSpeedDelay(0), DD::effectSpeedDelay(1), DD::effectSpeedDelay(2),
                                   DD::effectSpeedDelay(-1)}),
            (std::vector<int64_t> {200, 130, 70, 130}));
  // A fresh state has neither a layer effect nor a moving background; further down, the background
  // alone is enough to make it true.
  EXPECT_FALSE(DD::hasAnyEffect(s));
  s.mBgMode = 3;
  s.mBgDelays = {40, 0, 60, 5, 80};
  for (uint32_t c = 0; c < 5; ++c) s.mBgFrames.push_back(solid(64, 16, 0xFF102030u + c));
  ASSERT_TRUE(DD::hasAnyEffect(s));
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  // Row 0 and speed 0 would mean 2 frames of 200 ms, but the background overrides both with its
  // five frames and their delays. Its delays of 0 and 5 become 100.
  DD::buildAnimatedFrames(s, 0, 0, frames, delays);
  EXPECT_EQ(delays, (std::vector<int64_t> {40, 100, 60, 100, 80}));
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0]->Width, 512);
  EXPECT_EQ(frames[0]->Height, 128);
  EXPECT_EQ(DD::previewPeriod(s, 2), 40);
  // The preview runs on one steady period, the background's first delay. When that is too short it
  // takes the chosen speed's 70, not the 100 that the built frames get.
  s.mBgDelays[0] = 5;
  EXPECT_EQ(DD::previewPeriod(s, 2), 70);
  // Without an animated background the popups decide: "Slow" and "24" frames.
  Fresh t;
  auto layer = std::make_shared<OverlayItem>(1);
  layer->decoEffect = 4;
  t.mLayers.push_back(layer);
  // Both vectors still hold the five entries from above, so the call must replace their contents
  // rather than append.
  DD::buildAnimatedFrames(t, 11, 0, frames, delays);
  EXPECT_EQ(delays, std::vector<int64_t>(24, 200));
}

}  // namespace
