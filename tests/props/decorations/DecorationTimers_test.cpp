// The store's timers driven by hand on a fake clock: the still-picture queue, the frame
// decode and the hover animation.
#include <gtest/gtest.h>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "props/decorations/DecorationManager.h"
#include "tests/props/decorations/DecorationTestKit.h"

namespace {

namespace DM = DecorationManager;
using decotest::AnimatedWebP;
using decotest::Store;

// Gives every frame its own colour, so that no two neighbours are alike and could be merged by an
// encoder. Frame 1 has red 60 and blue 180. At frame 6 the red sum is 260; its carry falls on
// alpha bits already set and leaves red 4, still a distinct colour.
std::vector<uint32_t> Colours(size_t n) {
  std::vector<uint32_t> c;
  for (size_t i = 0; i < n; ++i) c.push_back(0xFF000000u | uint32_t(i * 40 + 20) << 16 | uint32_t(200 - i * 20));
  return c;
}

// An animated decoration held in memory with its bytes, not yet fully decoded.
std::shared_ptr<NametagDecoration> Animated(int64_t id, const std::vector<int64_t>& delays) {
  // One frame per delay, so the length of the list sets the frame count.
  DM::CacheInMemory(id, "", "", "", AnimatedWebP(12, 6, Colours(delays.size()), delays));
  auto d = DM::GetByID(id);
  // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(d && d->isAnimated && !d->framesDecoded);
  return d;
}

TEST(DecorationTimers, TheQueueDecodesOneFileATickInOrder) {
  Store store;
  decotest::FakeRoom room;
  room.Show();
  for (int id : {3, 4, 5}) store.Write(std::to_string(id) + ".webp", AnimatedWebP(8, 8, Colours(2), {40, 40}));
  store.Write("6.png", decotest::Png(4, 4));
  DM::Init();
  DM::RequestPreviewDecode(4);
  DM::RequestPreviewDecode(4);
  DM::RequestPreviewDecode(6);  // a PNG: no WebP file to queue
  DM::RequestPreviewDecode(0);
  EXPECT_EQ(DM::mPendingDecodeIDs, std::vector<int64_t> {4}) << "two requests, one entry";
  DM::RequestPreviewDecode(3);
  // Asked for as 4, 3, 5, so the loop below can tell the order of requests from the order of ids.
  DM::RequestPreviewDecode(5);
  ASSERT_TRUE(DM::mDecodeTimer && DM::mDecodeTimer->Enabled());
  for (int64_t id : {4, 3, 5}) {
    DM::decodeOnePending();
    auto d = DM::GetByID(id);
    EXPECT_GT(d->PIC->Width, 1) << id;
    EXPECT_TRUE(d->isAnimated);
    EXPECT_FALSE(d->framesDecoded);
    // Still on after the last file: the timer stops only at a tick that finds the queue empty.
    EXPECT_TRUE(DM::mDecodeTimer->Enabled());
  }
  EXPECT_EQ(room.calls, (std::vector<std::string> {"repaint", "repaint", "repaint"}));
  DM::decodeOnePending();
  EXPECT_FALSE(DM::mDecodeTimer->Enabled()) << "off on the fourth tick";
  EXPECT_TRUE(DM::mAnimTimer && DM::mAnimTimer->Enabled());
  DM::RequestPreviewDecode(4);
  EXPECT_TRUE(DM::mPendingDecodeIDs.empty()) << "queued once a run";
}

TEST(DecorationTimers, FramesDecodeThreeATickWithTheirDelays) {
  Store store;
  // End times 100, 180, 185, 300.
  auto d = Animated(21, {100, 80, 5, 115});
  DM::EnsureFullyDecoded(21);
  ASSERT_EQ(DM::mAsyncDeco, d);
  DM::DecodeNextDecoFrame();
  EXPECT_EQ(d->webpFrames.size(), 3u);
  EXPECT_FALSE(d->framesDecoded);
  DM::DecodeNextDecoFrame();
  EXPECT_TRUE(d->framesDecoded);
  // The delays are the gaps between end times: 180 - 100 = 80 and 300 - 185 = 115. The gap 185 -
  // 180 = 5 is too short and is replaced by 100.
  EXPECT_EQ(d->webpDelays, (std::vector<int64_t> {100, 80, 100, 115}));
  EXPECT_FALSE(DM::mAsyncDeco);
  EXPECT_FALSE(DM::mAsyncTimer->Enabled());

  auto seven = Animated(22, std::vector<int64_t>(7, 50));
  DM::EnsureFullyDecoded(22);
  int ticks = 0;
  // Seven frames at three a tick take 3 + 3 + 1. The bound of 10 turns a decode that never
  // finishes into a failure and not a hang.
  while (!seven->framesDecoded && ticks < 10) {
    DM::DecodeNextDecoFrame();
    ++ticks;
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(seven->webpFrames.size(), 7u);
}

// One decode runs at a time. Asking for the decoration in progress changes nothing; asking for
// another drops the first where it stood, with its frames kept but not marked as complete.
TEST(DecorationTimers, ADecodeForAnotherDecorationCancelsTheFirst) {
  Store store;
  auto a = Animated(31, std::vector<int64_t>(6, 50));
  auto b = Animated(32, std::vector<int64_t>(4, 50));
  DM::EnsureFullyDecoded(31);
  DM::DecodeNextDecoFrame();
  DM::EnsureFullyDecoded(31);  // already under way: nothing changes
  EXPECT_EQ(a->webpFrames.size(), 3u);
  DM::EnsureFullyDecoded(32);
  EXPECT_EQ(DM::mAsyncDeco, b);
  EXPECT_EQ(a->webpFrames.size(), 3u) << "A keeps what it had";
  EXPECT_FALSE(a->framesDecoded);
  EXPECT_TRUE(b->webpFrames.empty());
}

// A frame decode stops at the codec's budget for the canvas, and counts as done there.
TEST(DecorationTimers, TheFrameDecodeKeepsToTheBudget) {
  Store store;
  auto d = Animated(41, std::vector<int64_t>(6, 50));
  DM::EnsureFullyDecoded(41);
  // Set once the decode has begun. The first tick takes three frames and the second must stop
  // after one, with two of the six left undecoded.
  DM::mAsyncFrameLimit = 4;
  for (int i = 0; i < 5 && !d->framesDecoded; ++i) DM::DecodeNextDecoFrame();
  EXPECT_TRUE(d->framesDecoded);
  EXPECT_EQ(d->webpFrames.size(), 4u);
}

TEST(DecorationTimers, OnlyTheHoveredUsersDecorationPlays) {
  Store store;
  decotest::FakeRoom room;
  room.Show();
  double now = 1e6;
  // The clock counts microseconds and moves only when the test changes now, so no real time passes
  // between ticks.
  DM::Micros = [&] { return now; };
  auto a = Animated(51, {50, 50, 50});
  auto b = Animated(52, {40, 40});
  room.users = {{1, 51}, {2, 52}};
  // Each is decoded to its end before the next begins, since a second request would cancel the
  // first.
  for (auto& d : {a, b}) {
    DM::EnsureFullyDecoded(d->ID);
    while (!d->framesDecoded) DM::DecodeNextDecoFrame();
  }
  // A delay of 0 or below plays as 100 ms.
  a->webpDelays = {0, -5, 0};
  room.hovered = 1;
  DM::animTick();
  EXPECT_EQ(a->webpFrameIndex, 0);
  EXPECT_EQ(room.calls, std::vector<std::string> {"repaint"}) << "newly hovered: restarts at frame 0";
  // 99 ms after the restart, just short of the 100 ms that a delay of 0 stands for; the further
  // 1000 below reaches it exactly.
  now += 99000;
  DM::animTick();
  EXPECT_EQ(a->webpFrameIndex, 0);
  now += 1000;
  DM::animTick();
  EXPECT_EQ(a->webpFrameIndex, 1);
  EXPECT_EQ(room.calls.back(), "box 1") << "an advance repaints the tag's box";
  // To B: A's frames go, B's play.
  room.hovered = 2;
  // Leaving A frees its frames and clears framesDecoded with them, so a later hover must decode it
  // again.
  DM::animTick();
  EXPECT_TRUE(a->webpFrames.empty());
  EXPECT_FALSE(a->framesDecoded);
  EXPECT_EQ(a->webpFrameIndex, 0);
  EXPECT_EQ(b->webpFrames.size(), 2u);
  // FreeFrames keeps the hovered user's decoration, and the clearing of a room forgets the hover.
  DM::FreeFrames(52);
  EXPECT_EQ(b->webpFrames.size(), 2u);
  DM::FreeAllFrames();
  EXPECT_EQ(DM::mLastHoveredUserId, 0);
}

}  // namespace
