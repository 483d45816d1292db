// Script holds on animated props and the frame player on a fake clock.
#include <gtest/gtest.h>

#include "tests/props/PropCacheSupport.h"

using namespace proptest;

namespace {
struct Player : CacheFixture {
  double now = 1e9;
  PropWebPAnim player;
  fw::Timer unused;
  void SetUp() override {
    CacheFixture::SetUp();
    player.Clock = [this] { return now; };
  }
  // An animated record worn in the shown room; frame i is i + 1 pixels wide.
  std::shared_ptr<PropInfo> animated(int64_t id, std::vector<int64_t> delays, int64_t frames = -1,
                                     int64_t flags = 0) {
    auto p = cached(record(id, 1, 1, 1, flags));
    if (frames < 0) frames = int64_t(delays.size());
    for (int64_t i = 0; i < frames; ++i) p->webpFrames.push_back(MyPicture::New(i + 1, 1));
    p->webpDelays = std::move(delays);
    FakeUser u;
    u.props = { p };
    a.users.push_back(u);
    return p;
  }
  // Ticks every 5 ms for the time given and notes each frame change.
  std::vector<int64_t> play(const std::shared_ptr<PropInfo>& p, double ms) {
    std::vector<int64_t> shown;
    for (double t = 0; t < ms; t += 5) {
      now += 5000;
      player.TimerFired(unused);
      if (shown.empty() || shown.back() != p->webpFrameIndex) shown.push_back(p->webpFrameIndex);
    }
    return shown;
  }
};
}  // namespace

TEST_F(Player, FrameDelaysHaveAFloorAndFollowTheSpeed) {
  PropInfo p(1);
  p.webpFrames = { nullptr, nullptr, nullptr, nullptr };
  p.webpDelays = { 100, 50, 10, 0 };
  struct Case {
    int64_t index, speed, want;
  } cases[] = {
      { 0, 100, 100 }, { 1, 100, 50 }, { 2, 100, 20 }, { 3, 100, 20 }, { 0, 150, 66 },
      { 0, 30, 333 },  { 0, 50, 200 }, { 0, 1000, 20 }, { 0, 0, 100 },  { 9, 100, 100 },
  };
  for (const auto& c : cases) {
    p.webpFrameIndex = c.index;
    p.speedPercent = int16_t(c.speed);
    EXPECT_EQ(PropWebPAnim::FrameDelayMs(p), c.want) << c.index << " @" << c.speed;
  }
}

TEST_F(Player, PlaysEachFrameForItsDelayAndLoops) {
  auto p = animated(1, { 100, 50, 10 });
  player.TimerFired(unused);  // the first tick starts the timing
  std::vector<double> changes;
  int64_t at = p->webpFrameIndex;
  for (int i = 0; i < 100; ++i) {
    now += 5000;
    player.TimerFired(unused);
    if (p->webpFrameIndex != at) {
      changes.push_back(double(i + 1) * 5);
      at = p->webpFrameIndex;
    }
  }
  // 100, 50 and 20 ms frames: changes at 100, 150, 170, then 270, 320, 340, 440, 490.
  EXPECT_EQ(changes, (std::vector<double> { 100, 150, 170, 270, 320, 340, 440, 490 }));
  EXPECT_EQ(p->PROP->Width(), int64_t(p->webpFrameIndex) + 1);
  EXPECT_GT(a.flushes, 0);
}

TEST_F(Player, BounceStallAndPropsNotInTheShownRoom) {
  auto p = animated(1, { 100, 100, 100, 100, 100 }, 5, PropInfo::kBounce);
  player.TimerFired(unused);
  std::vector<int64_t> order { p->webpFrameIndex };
  for (int i = 0; i < 10; ++i) {
    now += 100000;
    player.TimerFired(unused);
    order.push_back(p->webpFrameIndex);
  }
  EXPECT_EQ(order, (std::vector<int64_t> { 0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2 }));

  // A 5 s stall catches up at most frame count + 1 steps, then timing restarts.
  auto loop = animated(2, { 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 });
  player.TimerFired(unused);
  now += 5000000;
  player.TimerFired(unused);
  EXPECT_EQ(loop->webpFrameIndex, 1);  // 11 steps over 10 frames
  now += 99000;
  player.TimerFired(unused);
  EXPECT_EQ(loop->webpFrameIndex, 1);

  // Only the shown room's props play.
  a.users.clear();
  now += 1000000;
  player.TimerFired(unused);
  EXPECT_EQ(loop->webpFrameIndex, 1);
}

TEST_F(Player, TheFpsCapDropsFramesButKeepsTime) {
  Pref::animPropsFps = 30;  // at least 25.3 ms between shown frames
  auto p = animated(1, { 20, 20, 20, 20, 20, 20 });
  player.TimerFired(unused);
  std::vector<double> swaps;
  auto shown = p->PROP;
  for (int i = 1; i <= 48; ++i) {
    now += 5000;
    player.TimerFired(unused);
    if (p->PROP != shown) {
      swaps.push_back(i * 5.0);
      shown = p->PROP;
    }
  }
  EXPECT_EQ(p->webpFrameIndex, 0);  // 240 ms: the index kept the encoded time (two loops)
  ASSERT_GE(swaps.size(), 2u);
  for (size_t i = 1; i < swaps.size(); ++i) EXPECT_GE(swaps[i] - swaps[i - 1], 25.3) << i;
  EXPECT_LT(swaps.size(), 12u);  // frames were dropped, not slowed
}

TEST_F(Player, AHoldPastTheEndShowsTheLastFrame) {
  auto p = animated(3, { 100, 100, 100, 100, 100 });
  PropM::SeekPropFrame(3, 4);
  p->webpFrames.resize(3);  // a shorter frame list replaced the old one
  player.TimerFired(unused);
  EXPECT_EQ(p->webpFrameIndex, 2);
  EXPECT_EQ(p->PROP->Width(), 3);
  PropM::PlayPropAnim(3);
  p->webpFrameIndex = 7;  // out of range: timing starts again from frame 0
  player.TimerFired(unused);
  EXPECT_EQ(p->webpFrameIndex, 0);
}

TEST_F(Player, HoldsPauseSeekRestartAndApplyToEveryRecordOfTheId) {
  auto p = animated(7, std::vector<int64_t>(8, 100));
  p->webpFrameIndex = 5;
  PropM::PausePropAnim(7);
  EXPECT_EQ(PropM::GetAnimLockedFrame(7), 5);
  now += 1000000;
  player.TimerFired(unused);
  player.TimerFired(unused);
  EXPECT_EQ(p->webpFrameIndex, 5);

  struct Case {
    int64_t seek, want;
  } cases[] = { { -3, 0 }, { 99, 7 }, { 4, 4 } };
  for (const auto& c : cases) {
    PropM::SeekPropFrame(7, c.seek);
    EXPECT_EQ(p->webpFrameIndex, c.want);
    EXPECT_EQ(p->PROP->Width(), c.want + 1);
    EXPECT_EQ(PropM::GetAnimLockedFrame(7), c.want);
  }
  // An older record of the id follows the hold when the player steps it.
  auto older = record(7, 2, 1, 1);
  older->webpFrames = p->webpFrames;
  PropM::prop.push_back(older);
  player.TimerFired(unused);
  EXPECT_EQ(older->webpFrameIndex, 4);

  PropM::RestartPropAnim(7);
  EXPECT_EQ(PropM::GetAnimLockedFrame(7), -1);
  EXPECT_EQ(p->webpFrameIndex, 0);
  PropM::PausePropAnim(7);
  PropM::PlayPropAnim(7);
  EXPECT_EQ(PropM::GetAnimLockedFrame(7), -1);

  // Not cached or not animated: pause and seek do nothing.
  cached(record(8));
  PropM::ResetAnimHolds();
  for (int64_t id : { 8, 9 }) {
    PropM::PausePropAnim(id);
    PropM::SeekPropFrame(id, 2);
    EXPECT_EQ(PropM::GetAnimLockedFrame(id), -1);
  }
}

TEST_F(Player, AFaultInOneTickLeavesTheTimerRunning) {
  player.Start();
  auto p = animated(1, { 100, 100 });
  p->webpFrames[1] = nullptr;  // a frame the tick cannot show
  player.Clock = [this]() -> double {
    if (now > 2e9) throw std::runtime_error("clock");
    return now;
  };
  now = 3e9;
  player.TimerFired(*player.mTimer);
  ASSERT_TRUE(player.mTimer);
  EXPECT_TRUE(player.mTimer->Enabled());
  EXPECT_EQ(logged("[webp] PropWebPAnim: Start, period=15"), 1);
  player.Stop();
}

TEST(PropEditorGuard, RefusesWhileAnEditorIsOpen) {
  int shown = 0;
  PropM::ShowPropEditor = [&] { ++shown; };
  PropM::propEditorOpen = false;
  EXPECT_FALSE(PropM::PropEditorInUse());
  PropM::propEditorOpen = true;
  EXPECT_TRUE(PropM::PropEditorInUse());
  EXPECT_EQ(shown, 1);
  PropM::propEditorOpen = false;
  PropM::ShowPropEditor = nullptr;
}
