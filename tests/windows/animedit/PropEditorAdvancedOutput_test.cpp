// The animated editor's output lists without a window: playback steps and periods, the trim
// range with delays and speed, reverse and bounce, the bounce thinning, the merging passes
// that keep the length, the encoder with its budget, the export's quality and file names.
#include "windows/animedit/PropEditorAdvancedOutput.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/MyPicture.h"
#include "props/PropBagStore.h"
#include "props/PropPaste.h"

namespace {

namespace O = PropEditorAdvancedOutput;

// Tests the functions that turn the editor's frames, delays and trim range into what is played,
// saved or exported, with no window and no real encoder. A TrimSource goes through TakeTrimRange
// into a list of frames, delays and source indexes, which reverse, bounce, thinning and fading
// then alter in place. Encoding merges frames until the bytes fit a budget. The frames are told
// apart by pointer or source index, which also shows what was copied and what is shared.
std::vector<std::shared_ptr<MyPicture>> Frames(size_t n) {
  std::vector<std::shared_ptr<MyPicture>> out;
  for (size_t i = 0; i < n; ++i) out.push_back(MyPicture::New(8, 8));
  return out;
}

TEST(PropEditorAdvancedOutput, PlaybackStepsByMode) {
  struct Case {
    int64_t mode, start, dir;
    int64_t trimStart, trimEnd;
    std::vector<int64_t> shown;
  } cases[] = {
      {0, 0, 1, 0, 3, {1, 2, 3, 0, 1}},
      {1, 3, 1, 0, 3, {2, 1, 0, 3, 2}},
      {2, 0, 1, 0, 3, {1, 2, 3, 2, 1, 0, 1}},
      {2, 0, 0, 0, 3, {1, 2}},  // no direction yet counts as forward
      {0, 2, 1, 2, 2, {2, 2}},
      {1, 2, 1, 2, 2, {2, 2}},
      {2, 2, 1, 2, 2, {2, 2}},
  };
  // Position and direction are passed by reference and carry over from step to step. In mode 2
  // within 0 to 3, reaching 3 turns the direction, so the next frame is 2, not 3 again.
  for (const auto& c : cases) {
    int64_t at = c.start, dir = c.dir;
    for (int64_t want : c.shown) {
      EXPECT_FALSE(O::PlaybackStep(at, c.trimStart, c.trimEnd, c.mode, dir));
      EXPECT_EQ(at, want) << "mode " << c.mode;
    }
  }
  // Once: runs to the end, stops there, and stops again at the next step.
  int64_t at = 1, dir = 1;
  EXPECT_FALSE(O::PlaybackStep(at, 0, 3, 3, dir));
  EXPECT_FALSE(O::PlaybackStep(at, 0, 3, 3, dir));
  EXPECT_TRUE(O::PlaybackStep(at, 0, 3, 3, dir));
  EXPECT_EQ(at, 3);
  EXPECT_TRUE(O::PlaybackStep(at, 0, 3, 3, dir));
  at = 4;
  EXPECT_TRUE(O::PlaybackStep(at, 4, 4, 3, dir));
  EXPECT_EQ(at, 4);
}

// The period is delay * 100 / speed, held to at least 20: 100 at 30 gives 333, and 30 at 200 gives
// 15, raised to 20. Speed 0 leaves the delay as it is, and for video the speed is not applied.
TEST(PropEditorAdvancedOutput, PlaybackPeriods) {
  struct Case {
    int64_t delay, speed;
    bool video;
    int64_t period;
  } cases[] = {{100, 200, false, 50}, {30, 200, false, 20}, {100, 10, false, 1000}, {100, 30, false, 333},
               {0, 100, false, 20},   {100, 200, true, 100}, {100, 0, false, 100}};
  for (const auto& c : cases)
    EXPECT_EQ(O::PlaybackPeriod(c.delay, c.speed, c.video), c.period) << c.delay << " at " << c.speed;
}

TEST(PropEditorAdvancedOutput, TrimRangeDelaysSpeedReverseAndBounce) {
  const auto frames = Frames(6);
  const std::vector<int64_t> delays = {5, 100, 30, 40};  // frames 4 and 5 have none
  {
    // Both trim ends are included. Frame 4 lies past the end of the delay list and gets 100.
    O::TrimSource s {frames, delays, 1, 4};
    auto l = O::TakeTrimRange(s);
    EXPECT_EQ(l.sources, (std::vector<int64_t> {1, 2, 3, 4}));
    EXPECT_EQ(l.delays, (std::vector<int64_t> {100, 30, 40, 100}));
    EXPECT_EQ(l.frames[0], frames[1]) << "the save refers to the editor's own pictures";
  }
  // Delays are divided by the speed and held to at least 20: the 5 becomes 10 at 0.5 and still
  // ends as 20, while 100 at 2.0 gives 50.
  struct Case {
    double speed;
    std::vector<int64_t> delays;
  } speeds[] = {{0.5, {20, 200, 60, 80}}, {2.0, {20, 50, 20, 20}}, {1.0, {20, 100, 30, 40}}};
  for (const auto& c : speeds) {
    O::TrimSource s {frames, delays, 0, 3};
    s.copy = true, s.speed = c.speed;
    auto l = O::TakeTrimRange(s);
    EXPECT_EQ(l.delays, c.delays) << c.speed;
    EXPECT_NE(l.frames[0], frames[0]) << "the export works on copies";
  }
  O::TrimSource s {frames, delays, 0, 3};
  auto l = O::TakeTrimRange(s);
  l.reverse();
  // Reversed, the list is 3, 2, 1, 0. The bounce adds the way back without either end, so 1 and 2,
  // and no frame shows twice in a row when it loops.
  O::AppendBounce(l);
  EXPECT_EQ(l.sources, (std::vector<int64_t> {3, 2, 1, 0, 1, 2}));
  EXPECT_NE(l.frames[4], l.frames[2]) << "a bounced frame is a copy of its own";
  O::TrimSource two {frames, delays, 0, 1};
  auto t = O::TakeTrimRange(two);
  O::AppendBounce(t);
  EXPECT_EQ(t.size(), 2u);
}

// Thinning repeats: 20 frames drop to 10 and then to 5, leaving every fourth. The lists of 7 and 4
// are left whole.
TEST(PropEditorAdvancedOutput, BounceThinningKeepsEverySecondFrame) {
  struct Case {
    size_t frames;
    std::vector<int64_t> kept;
  } cases[] = {{10, {0, 2, 4, 6, 8}}, {20, {0, 4, 8, 12, 16}}, {4, {0, 1, 2, 3}}, {7, {0, 1, 2, 3, 4, 5, 6}}};
  for (const auto& c : cases) {
    const auto frames = Frames(c.frames);
    const std::vector<int64_t> delays(c.frames, c.frames == 7 ? 1000 : 1000);
    O::TrimSource s {frames, delays, 0, int64_t(c.frames) - 1};
    auto l = O::TakeTrimRange(s);
    O::ThinForBounce(l);
    EXPECT_EQ(l.sources, c.kept) << c.frames << " frames";
  }
}

TEST(PropEditorAdvancedOutput, BaseOpacityAndFade) {
  EXPECT_FLOAT_EQ(O::BaseOpacity(37), 0.37f);
  EXPECT_FLOAT_EQ(O::BaseOpacity(5), 0.2f);
  EXPECT_FLOAT_EQ(O::BaseOpacity(150), 1.0f);
  const auto frames = Frames(2);
  O::TrimSource s {frames, {}, 0, 1};
  auto l = O::TakeTrimRange(s);
  O::Fade(l, 1.0f);
  EXPECT_EQ(l.frames[0], frames[0]) << "full opacity copies nothing";
  O::Fade(l, 0.2f);
  EXPECT_NE(l.frames[0], frames[0]);
}

TEST(PropEditorAdvancedOutput, MergePassKeepsTheLength) {
  auto frames = Frames(100);
  std::vector<int64_t> delays(100);
  for (size_t i = 0; i < delays.size(); ++i) delays[i] = 10 + int64_t(i);
  const auto original = frames;
  const int64_t length = O::SumDelays(delays);
  O::MergePass(frames, delays, 2000, 1000);
  ASSERT_EQ(frames.size(), 50u);
  EXPECT_EQ(O::SumDelays(delays), length);
  // The kept frames are spread evenly from first to last. A step of 99 / 49 is about 2.02, so
  // rounding gives 48 for k = 24 and 51 for k = 25. The last frame is kept with its own delay of
  // 109.
  const double step = 99.0 / 49.0;
  for (size_t k = 0; k < 49; ++k) EXPECT_EQ(frames[k], original[size_t(std::floor(step * double(k) + 0.5))]) << k;
  EXPECT_EQ(frames.back(), original[99]);
  EXPECT_EQ(delays.back(), 10 + 99);
  // A result just over the budget still loses a frame.
  auto three = Frames(3);
  std::vector<int64_t> d3 = {100, 100, 100};
  // 3 * 1000 / 1001 is just under 3, so the pass comes down to two frames, which share the 300
  // between them.
  O::MergePass(three, d3, 1001, 1000);
  EXPECT_EQ(three.size(), 2u);
  EXPECT_EQ(O::SumDelays(d3), 300);
}

// The encoder seam answers by the number of frames: 100 bytes a frame.
class PropEditorAdvancedEncoders : public ::testing::Test {
protected:
  // The encoders are shared by the whole program, and the installed one captures this fixture;
  // left in place, it could be called after the fixture is gone.
  void TearDown() override { PropM::ResetWebPEncoders(); }
  std::vector<size_t> calls;
  void Install(size_t perFrame) {
    PropM::EncodeAnimatedWebP = [this, perFrame](const auto& f, const auto&, float, int64_t) {
      calls.push_back(f.size());
      return std::string(f.size() * perFrame, 'w');
    };
    PropM::EncodeWebP = [](MyPicture&, float q, bool lossless) { return q == 100 && lossless ? "still" : ""; };
  }
};

TEST_F(PropEditorAdvancedEncoders, EncodeForBagShrinksUnderTheBudgetAndStopsOnFailure) {
  Install(100);
  const auto frames = Frames(40);
  O::TrimSource s {frames, std::vector<int64_t>(40, 50), 0, 39};
  auto list = O::TakeTrimRange(s);
  // 40 frames make 4000 bytes, so at least one merge is needed to reach 1000, which allows ten
  // frames. The quality stays the 75 that goes with 40 frames, although 30 frames would already
  // get 85.
  auto e = O::EncodeForBag(list, 1000);
  EXPECT_LE(e.bytes.size(), 1000u);
  EXPECT_GE(e.passes, 1);
  EXPECT_EQ(O::SumDelays(e.delays), 40 * 50);
  EXPECT_FLOAT_EQ(e.quality, 75);
  // Never more than ten passes, never below two frames.
  calls.clear();
  auto tiny = O::EncodeForBag(list, 1);
  EXPECT_LE(tiny.passes, 10);
  EXPECT_EQ(tiny.frames.size(), 2u);
  // One frame: a lossless still, no budget.
  O::TrimSource one {frames, {}, 3, 3};
  EXPECT_EQ(O::EncodeForBag(O::TakeTrimRange(one), 1).bytes, "still");
  PropM::EncodeAnimatedWebP = [](const auto&, const auto&, float, int64_t) { return std::string(); };
  EXPECT_TRUE(O::EncodeForBag(list, 1000).bytes.empty());
}

TEST(PropEditorAdvancedOutput, QualitiesAndExportNames) {
  struct Q {
    int64_t n;
    float save, exported;
  } qs[] = {{30, 85, 90}, {31, 75, 80}, {75, 75, 80}, {76, 70, 75}, {150, 70, 75}, {151, 65, 70}};
  for (const auto& q : qs) {
    EXPECT_FLOAT_EQ(PropM::AnimatedQuality(q.n), q.save) << q.n;
    EXPECT_FLOAT_EQ(O::ExportQuality(q.n), q.exported) << q.n;
  }
  // A name that already ends in .webp, in whatever case, is left alone. Another extension is kept
  // and .webp added after it, and a bare webp has no dot, so it is extended too.
  struct N {
    const char* chosen;
    const char* target;
  } names[] = {{"anim", "anim.webp"}, {"Anim.PNG", "Anim.PNG.webp"}, {"Anim.WEBP", "Anim.WEBP"},
               {"prop.WebP", "prop.WebP"}, {"webp", "webp.webp"}};
  for (const auto& n : names) EXPECT_EQ(O::ExportFileName(n.chosen), n.target);
  EXPECT_EQ(PropM::kMaxWebPDataBytes, 3145728 - 4900);
}

}  // namespace
