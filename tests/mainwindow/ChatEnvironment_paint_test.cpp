#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "core/Pref.h"
#include "platform/gui/MenuItem.h"
#include "tests/mainwindow/RoomViewFixture.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestEnv.h"

namespace {
using namespace kc_test;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

// A composed room picture in four colours, one to a quarter, made anew by each
// composition that finds none (as the room's compositor does after a dropped one).
class PaintTest : public RoomViewTest {
protected:
  void SetUp() override {
    RoomViewTest::SetUp();
    auto& hooks = RoomViewHooks::Current();
    hooks.ComposedPicture = [this](TheRoom&) { return composed; };
    hooks.DropComposedPicture = [this](TheRoom&) { composed.reset(); };
    hooks.OffscreenPicture = [this](TheRoom&) { return buffer; };
    room->onPaintRoom = [this]() {
      ++rebuilds;
      if (!composed) composed = Quarters(512, 384);
      if (duringRebuild) duringRebuild();
    };
  }
  // Tests hand duringRebuild lambdas over their own locals: none may run in the tear-down's
  // paints, after those locals are gone.
  void TearDown() override {
    duringRebuild = nullptr;
    RoomViewTest::TearDown();
  }
  static std::shared_ptr<fw::Picture> Quarters(int64_t w, int64_t h) {
    auto pic = std::make_shared<fw::Picture>(w, h, 32);
    auto& g = *pic->Graphics();
    const uint32_t colours[4] = {kRed, kBlue, kGreen, kWhite};
    for (int q = 0; q < 4; ++q) {
      g.SetForeColor(fw::Color::FromARGB(0xFF000000 | colours[q]));
      g.FillRect(double(q % 2) * double(w) / 2, double(q / 2) * double(h) / 2, double(w) / 2, double(h) / 2);
    }
    return pic;
  }
  std::shared_ptr<fw::Picture> composed, buffer;
  int rebuilds { 0 };
  std::function<void()> duringRebuild;
};

TEST_F(PaintTest, TheComposedPictureFillsTheCanvasWhateverItsSize) {
  struct Case {
    int64_t w, h;
  };
  const Case cases[] = {{1024, 768}, {600, 384}, {256, 192}, {512, 384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    view->bg->SetBounds(0, 0, c.w, c.h);
    auto pic = PaintCanvas();
    const int64_t mx = c.w / 2, my = c.h / 2;  // the quarters meet here on the canvas
    EXPECT_EQ(RGBAt(*pic, mx - 3, my - 3), kRed);
    EXPECT_EQ(RGBAt(*pic, mx + 3, my - 3), kBlue);
    EXPECT_EQ(RGBAt(*pic, mx - 3, my + 3), kGreen);
    EXPECT_EQ(RGBAt(*pic, mx + 3, my + 3), kWhite);
    EXPECT_EQ(RGBAt(*pic, c.w - 1, c.h - 1), kWhite);  // reaches the far corner
  }
}

TEST_F(PaintTest, WithoutAComposedPictureTheBufferShowsUnscaled) {
  room->onPaintRoom = [this]() { ++rebuilds; };
  buffer = Quarters(100, 100);
  view->bg->SetBounds(0, 0, 1024, 768);
  auto pic = PaintCanvas();
  EXPECT_EQ(RGBAt(*pic, 45, 45), kRed);
  EXPECT_EQ(RGBAt(*pic, 55, 55), kWhite);
  EXPECT_EQ(At(*pic, 150, 150) >> 24, 0u);  // beyond the buffer: nothing drawn
  buffer.reset();
  pic = PaintCanvas();
  EXPECT_EQ(At(*pic, 45, 45) >> 24, 0u);
}

TEST_F(PaintTest, NothingIsPaintedWhileTheWindowIsBusyOrWithoutARoom) {
  w->interfaceBusy = true;
  auto pic = PaintCanvas();
  w->interfaceBusy = false;
  EXPECT_EQ(At(*pic, 10, 10) >> 24, 0u);
  EXPECT_EQ(rebuilds, 0);
  EXPECT_EQ(ChatEnvironment::paintDepth, 0);
  EXPECT_FALSE(room->inPaintEvent);
  const auto shown = w->currentroom;
  w->currentroom.reset();
  pic = PaintCanvas();
  w->currentroom = shown;
  EXPECT_EQ(rebuilds, 0);
}

TEST_F(PaintTest, AFreshPictureIsShownWithoutARebuildForUnder250Milliseconds) {
  struct Case {
    bool fresh;
    double age;
    int rebuilt;
  };
  const Case cases[] = {{true, 249999, 0}, {true, 250000, 1}, {false, 10, 1}, {true, 1e9, 1}};
  composed = Quarters(512, 384);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    rebuilds = 0;
    room->bufferFreshForPaint = c.fresh;
    room->lastFullRebuildUs = clock - c.age;
    PaintCanvas();
    EXPECT_EQ(rebuilds, c.rebuilt);
    EXPECT_FALSE(room->bufferFreshForPaint);
  }
  // Buffers just re-made (lastFullRebuildUs 0): the fresh flag does not hold back the rebuild.
  rebuilds = 0;
  room->bufferFreshForPaint = true;
  room->lastFullRebuildUs = 0;
  PaintCanvas();
  EXPECT_EQ(rebuilds, 1);
}

TEST_F(PaintTest, ANestedPaintKeepsTheOuterGuardAndLogsItsLine) {
  bool guardAfterInner = false;
  bool nested = false;
  duringRebuild = [&] {
    if (nested) return;
    nested = true;
    PaintCanvas();  // a repaint delivered inside the rebuild
    guardAfterInner = room->inPaintEvent;
  };
  PaintCanvas();
  EXPECT_TRUE(guardAfterInner);
  EXPECT_FALSE(room->inPaintEvent);
  EXPECT_EQ(ChatEnvironment::paintDepth, 0);
  EXPECT_EQ(ChatEnvironment::paintDepthPeak, 2);
  EXPECT_EQ(RingLines("[bg.Paint] NESTED depth=2 wasPainting=True").size(), 1u);
}

TEST_F(PaintTest, TheSelfTestReportsThatNoNestedPaintWasDelivered) {
  room->simulateNestedPaintOnce = true;
  PaintCanvas();
  EXPECT_FALSE(room->simulateNestedPaintOnce);
  EXPECT_EQ(room->paintNestVerdict.rfind("NONEST -- ", 0), 0u);
  EXPECT_EQ(RingLines("[bg.Paint] ~xt paintnest: NONEST").size(), 1u);
}

TEST_F(PaintTest, AfterAnOutOfMemoryBlitTheNextRebuildShowsTheRoomAgain) {
  view->bg->SetBounds(0, 0, 512, 384);
  room->simulateOOMOnNextPaint = true;
  int bars = 0;
  RoomViewHooks::Current().Downloadfileprogress = [&](TheRoom&, fw::Graphics&) { ++bars; };
  room->bgDownloadPercent = 0;
  auto pic = PaintCanvas();
  EXPECT_EQ(At(*pic, 10, 10) >> 24, 0u);  // no room picture this frame
  EXPECT_FALSE(composed);
  EXPECT_EQ(bars, 1);  // the overlays still are drawn
  EXPECT_EQ(RingLines("[bg.Paint] OutOfMemory in DrawPicture; bufferDbl dropped for recovery").size(), 1u);
  pic = PaintCanvas();
  EXPECT_EQ(RGBAt(*pic, 10, 10), kRed);
}

// Memory really running out at the blit: the composed picture's pixels are held as words
// only, and the surface they are drawn from cannot be had (the address space is held to
// what the copy of the test uses already). It is the out-of-memory line, not the line of
// any other failure.
TEST_F(PaintTest, ABlitWhosePictureCannotBeAllocatedIsLoggedAsOutOfMemory) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' allocator ends the program where an allocation fails";
  view->bg->SetBounds(0, 0, 512, 384);
  composed = std::make_shared<fw::Picture>(6000, 6000, 32);
  uint32_t* words = composed->PixelsForOverwrite();
  std::fill(words, words + 6000 * 6000, 0xFF336699u);
  ForkedChild child([&] {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    ASSERT_TRUE(statm && std::fscanf(statm, "%llu", &pages) == 1);
    std::fclose(statm);
    const rlim_t held = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(16) << 20);
    const rlimit limit {held, held};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
    PaintCanvas();
    EXPECT_FALSE(composed);
    EXPECT_EQ(RingLines("[bg.Paint] OutOfMemory in DrawPicture; bufferDbl dropped for recovery").size(), 1u);
    EXPECT_EQ(RingLines("[bg.Paint] Out of memory for a picture").size(), 0u);
  });
  EXPECT_TRUE(child.Wait());
}

TEST_F(PaintTest, AFailingBlitIsLoggedWithItsMessageAndDropsThePicture) {
  RoomViewHooks::Current().ComposedPicture = [](TheRoom&) -> std::shared_ptr<fw::Picture> {
    throw fw::RuntimeException("surface lost");
  };
  PaintCanvas();
  EXPECT_FALSE(composed);
  EXPECT_EQ(RingLines("[bg.Paint] surface lost in DrawPicture; bufferDbl dropped for recovery").size(), 1u);
}

TEST_F(PaintTest, NPointsDrawNMinusOneTrailLinesWhileDrawingModeIsOn) {
  room->onPaintRoom = []() {};  // no room picture: only the trail
  view->bg->SetBounds(0, 0, 200, 200);
  Pref::paintsize = 3;
  Pref::painttool = false;
  Pref::paintcolor = fw::Color::RGB(0, 255, 0);
  struct Case {
    std::vector<int64_t> points;
    bool drawing;
    bool first, second;  // whether the first and the second segment show
  };
  const Case cases[] = {
      {{10, 10}, true, false, false},
      {{10, 10, 100, 10}, true, true, false},
      {{10, 10, 100, 10, 100, 100}, true, true, true},
      {{10, 10, 100, 10, 100, 100}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points.size());
    w->OptionsDraw()->SetChecked(c.drawing);
    w->paintpoints = c.points;
    auto pic = PaintCanvas();
    EXPECT_EQ(RGBAt(*pic, 50, 10) == kGreen, c.first);
    EXPECT_EQ(RGBAt(*pic, 100, 50) == kGreen, c.second);
  }
  // At zoom 2 the trail is twice as far out.
  room->zoom = 2.0f;
  w->OptionsDraw()->SetChecked(true);
  w->paintpoints = {10, 10, 90, 10};
  auto pic = PaintCanvas();
  EXPECT_EQ(RGBAt(*pic, 150, 20), kGreen);
  w->OptionsDraw()->SetChecked(false);
  w->paintpoints.clear();
}

TEST_F(PaintTest, TheDownloadBarShowsFromZeroPercentAndTheTipOnEveryPaint) {
  int bars = 0;
  std::vector<std::pair<int64_t, int64_t>> tips;
  RoomViewHooks::Current().Downloadfileprogress = [&](TheRoom&, fw::Graphics&) { ++bars; };
  RoomViewHooks::Current().PaintCanvasTip = [&](TheRoom&, fw::Graphics&, int64_t width, int64_t height) {
    tips.emplace_back(width, height);
    throw fw::RuntimeException("a tip that fails is dropped");
  };
  view->bg->SetBounds(0, 0, 300, 200);
  room->bgDownloadPercent = -1;
  PaintCanvas();
  EXPECT_EQ(bars, 0);
  room->bgDownloadPercent = 0;
  PaintCanvas();
  EXPECT_EQ(bars, 1);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[0], std::make_pair(int64_t(300), int64_t(200)));
}

}  // namespace
