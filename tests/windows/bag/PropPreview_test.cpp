// The preview over a real bag: the still first, then an animated WebP made here played
// frame by frame on a fake clock (bounce order, delays, speed), a canvas too wide to play,
// and the cap on the bytes of held frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/MyPicture.h"
#include "core/Globals.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/gui/Application.h"
#include "props/BagThumbCache.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/BagFiles.h"
#include "tests/windows/bag/BagFailureLines.h"
#include "windows/bag/PropPreview.h"

namespace {

namespace bf = kc_test::bagfiles;

std::shared_ptr<fw::Picture> solid(int64_t w, int64_t h, uint32_t argb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int64_t i = 0; i < w * h; ++i) px[i] = argb;
  return p;
}

// A long record: the name field, the header, a 4840-byte fallback, the payload's length and
// the playback speed, then the payload.
bf::Prop animatedProp(int32_t id, const std::string& webp, int16_t speed, int16_t flags) {
  bf::Prop p;
  p.name = "anim" + std::to_string(id);
  p.id = id;
  p.crc = uint32_t(id) * 7;
  p.flags = flags;
  p.data = std::string(4840, '\0') + bf::BE32(uint32_t(webp.size())) + std::string(8, '\0') +
           bf::BE16(uint16_t(speed)) + std::string(2, '\0') + webp;
  return p;
}

const uint32_t kRed = 0xFFE01010u, kGreen = 0xFF10E010u, kBlue = 0xFF1010E0u;

struct PreviewOnBag : bagtest::BagFixture {
  std::shared_ptr<PropPreview> preview;
  double clock = 1e6;
  void SetUp() override {
    fw::Application::StartForTests();
    BagFixture::SetUp();
    BagThumbCache::Reset();
    if (!fw::WebP::Available()) GTEST_SKIP() << "no WebP bridge";
    preview = std::make_shared<PropPreview>();
    preview->SetBounds(0, 0, 180, 180);
    preview->Clock = [this] { return clock; };
  }
  void TearDown() override {
    preview.reset();
    BagThumbCache::Reset();
    BagFixture::TearDown();
  }
  void bagOf(const std::vector<bf::Prop>& props) {
    std::vector<size_t> all;
    for (size_t i = 0; i < props.size(); ++i) all.push_back(i);
    bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", all}});
    reopen();
  }
  // The colour at the centre of the frame shown now.
  uint32_t shown() const {
    auto& f = preview->mFrame;
    if (!f) return 0;
    return f->Pixels()[(f->Height() / 2) * f->Width() + f->Width() / 2] | 0xFF000000u;
  }
  // Ticks until the next frame is due and shown; its colour.
  uint32_t nextFrame() {
    clock = std::max(clock, preview->mNextDueUS);
    preview->FrameTick();
    return shown();
  }
};

uint32_t near(uint32_t c) {
  auto ch = [&](int s) { return ((c >> s) & 0xFF) > 0x80 ? 1u : 0u; };
  return ch(16) << 2 | ch(8) << 1 | ch(0);  // which channels are lit
}

TEST_F(PreviewOnBag, StillFirstThenTheAnimationBouncesWithItsDelays) {
  const std::string webp = fw::WebP::EncodeAnimated({solid(40, 40, kRed), solid(40, 40, kGreen), solid(40, 40, kBlue)},
                                                    {100, 5, 105}, 100, 0);
  bagOf({animatedProp(70, webp, 100, 0x800 | 0x20)});
  preview->ShowProp(1, 0);
  EXPECT_TRUE(preview->mStillSrc) << "a still shows at once";
  EXPECT_TRUE(preview->mStartTimer.Enabled()) << "the animation waits for the start timer";
  EXPECT_EQ(preview->mPass, 0);
  preview->StartTick();
  EXPECT_EQ(preview->mPass, 1) << "a prop seen the first time is measured first";
  preview->FrameTick();  // measures every frame in one slice on the stopped clock
  EXPECT_EQ(preview->mPass, 2);
  std::vector<uint32_t> order;
  for (int i = 0; i < 10; ++i) order.push_back(near(nextFrame()));
  const uint32_t R = 4, G = 2, B = 1;
  EXPECT_EQ(order, (std::vector<uint32_t> {R, G, B, B, G, R, G, B, G, R}));
  EXPECT_EQ(preview->mDelays, (std::vector<int64_t> {100, 100, 105}));
  EXPECT_EQ(preview->mPass, 3);

  // Shown again after another prop, its first frame shows at once and no measuring runs.
  preview->Clear();
  preview->ShowProp(1, 0);
  EXPECT_TRUE(preview->mStillFixed);
  preview->StartTick();
  EXPECT_EQ(preview->mPass, 2);
}

// A failure during playback is logged once, with the frames where it was raised joined by
// " < " (1500 characters at most), which a bug report sends on in the crash log.
TEST_F(PreviewOnBag, APlaybackFailureIsLoggedOnceWithTheFramesWhereItWasRaised) {
  const std::string webp = fw::WebP::EncodeAnimated({solid(40, 40, kRed), solid(40, 40, kGreen)}, {100, 100}, 100, 0);
  bagOf({animatedProp(71, webp, 100, 0x800)});
  preview->ShowProp(1, 0);
  preview->StartTick();
  ASSERT_EQ(preview->mPass, 1) << "the measuring pass reads the clock";
  const fw::IOException raised("the clock broke");
  ASSERT_FALSE(raised.Stack().empty());
  preview->Clock = [&]() -> double { throw raised; };
  preview->FrameTick();
  preview->ShowProp(1, 0);
  preview->StartTick();
  preview->FrameTick();
  EXPECT_EQ(logged("[PROPPREVIEW] "), 1) << "only the first failure";
  EXPECT_EQ(kc_test::CrashLineAfter("[PROPPREVIEW] failed in FrameTick: IOException the clock broke | "),
            kc_test::FramesAsLogged(raised))
      << Globals::DumpCrashLog();
}

TEST_F(PreviewOnBag, SpeedAndPlainLoop) {
  const std::string webp =
      fw::WebP::EncodeAnimated({solid(20, 20, kRed), solid(20, 20, kGreen), solid(20, 20, kBlue)}, {100, 30, 100}, 100, 0);
  bagOf({animatedProp(71, webp, 200, 0x800)});
  preview->ShowProp(1, 0);
  preview->StartTick();
  preview->FrameTick();
  std::vector<uint32_t> order;
  std::vector<double> due;
  for (int i = 0; i < 6; ++i) {
    order.push_back(near(nextFrame()));
    due.push_back(preview->mNextDueUS - clock);
  }
  EXPECT_EQ(order, (std::vector<uint32_t> {4, 2, 1, 4, 2, 1}));
  EXPECT_EQ(due[0], 50000) << "speed 200 halves 100 ms";
  EXPECT_EQ(due[1], 20000) << "and 30 ms becomes 20 at the least";
}

// Too wide to play, its still is its fullest frame: the opaque second, not the clear first.
TEST_F(PreviewOnBag, ACanvasWiderThan2048IsShownAsItsFullestFrame) {
  const std::string webp = fw::WebP::EncodeAnimated({solid(2049, 10, 0x00000000u), solid(2049, 10, kGreen)}, {100, 100}, 50, 0);
  bagOf({animatedProp(72, webp, 100, 0x800)});
  preview->ShowProp(1, 0);
  preview->StartTick();
  EXPECT_EQ(preview->mPass, 0) << "not played";
  EXPECT_FALSE(preview->mFrameTimer.Enabled());
  ASSERT_TRUE(preview->mStillSrc && preview->mStillSrc->mNativePic);
  auto& still = *preview->mStillSrc->mNativePic;
  const uint32_t* px = still.Pixels();
  EXPECT_GT(std::count_if(px, px + still.Width() * still.Height(), [](uint32_t v) { return near(v) == 2 && (v >> 24) > 0x80; }), 0)
      << "the still is not the fullest frame";
}

TEST_F(PreviewOnBag, HeldFramesStopAtTheByteCapAndReplay) {
  std::vector<std::shared_ptr<fw::Picture>> frames;
  std::vector<int64_t> delays;
  for (int i = 0; i < 80; ++i) {
    frames.push_back(solid(8, 8, i % 2 ? kRed : kBlue));
    delays.push_back(20);
  }
  bagOf({animatedProp(73, fw::WebP::EncodeAnimated(frames, delays, 100, 0), 100, 0x800)});
  preview->SetBounds(0, 0, 300, 300);  // 592-pixel frames: 1.4 MB each
  preview->ShowProp(1, 0);
  preview->StartTick();
  preview->FrameTick();
  for (int i = 0; i < 200 && preview->mPass == 2; ++i) nextFrame();
  EXPECT_EQ(preview->mPass, 3);
  const int64_t each = preview->BoxPx() * preview->BoxPx() * 4;
  EXPECT_EQ(int64_t(preview->mFrames.size()), PropPreview::kMaxHeldBytes / each + 1);
  EXPECT_LT(int64_t(preview->mFrames.size()), 80);
}

TEST_F(PreviewOnBag, PaintShowsTheStillInsideTheBorderAndAnEmptyPanelWhenCleared) {
  bf::Prop plain {"plain", 80, 8, 20, 200, 20};
  bagOf({plain});
  preview->ShowProp(1, 0);
  auto pic = fw::Picture::New(180, 180, 32);
  preview->PaintAll(*pic->Graphics());
  EXPECT_EQ(pic->Pixels()[90 * 180 + 90] & 0xFFFFFF, 0x14C814u) << "the still, magnified into the panel";
  preview->ShowProp(1, 5);  // past the end
  EXPECT_EQ(preview->mCat, -1);
  preview->PaintAll(*pic->Graphics());
  EXPECT_NE(pic->Pixels()[90 * 180 + 90] & 0xFFFFFF, 0x14C814u);
}

}  // namespace
