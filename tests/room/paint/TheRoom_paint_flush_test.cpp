/*
 * Checks how marked areas of a room turn into painted frames. paintrect clips a mark to the room,
 * merges it into the waiting list and, if its flag asks, starts the flush timer; PaintFlushTick
 * then paints what waits in one frame and arms the timer again. Most tests call the tick by hand,
 * while the slide and chat tests let real timers run. mLastPaintMicros steers both the merging
 * into a whole-room paint and the flush period, so tests of either set it first.
 */
#include <functional>
#include <optional>

#include "room/media/MediaPlayer.h"
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

// Gives each test a room of 512 x 384 whose frames are counted but not drawn, so the tests see
// when a paint happens and not what it shows. The base SetUp has to run first, because it creates
// the room that the other two lines use.
class PaintFlush : public PaintTest {
protected:
  void SetUp() override {
    PaintTest::SetUp();
    Background(512, 384);
    room->realFrame = false;
  }
};

TEST_F(PaintFlush, MarksAreClippedRejectedAndMergedByContainment) {
  struct Case {
    const char* what;
    std::vector<std::array<int64_t, 4>> marks;
    // Four numbers a mark, x, y, width and height, in the order they wait. The corner case shows
    // the clipping: x from -10 to 20 becomes 0 to 20, and y from 380 to 400 stops at 384, which
    // leaves 0, 380, 20, 4.
    std::vector<int64_t> stored;
  } cases[] = {
    { "zero width", { { 10, 10, 0, 5 } }, {} },
    { "zero height", { { 10, 10, 5, 0 } }, {} },
    { "left of the room", { { -30, 10, 30, 5 } }, {} },
    { "above the room", { { 10, -5, 5, 5 } }, {} },
    { "at the right edge", { { 512, 10, 5, 5 } }, {} },
    { "at the bottom edge", { { 10, 384, 5, 5 } }, {} },
    { "clipped at the corner", { { -10, 380, 30, 20 } }, { 0, 380, 20, 4 } },
    { "clipped right and bottom", { { 500, 370, 30, 30 } }, { 500, 370, 12, 14 } },
    { "inside a stored one", { { 0, 0, 100, 100 }, { 10, 10, 20, 20 } }, { 0, 0, 100, 100 } },
    { "covering stored ones", { { 10, 10, 5, 5 }, { 50, 50, 5, 5 }, { 300, 0, 5, 5 }, { 0, 0, 100, 100 } },
      { 300, 0, 5, 5, 0, 0, 100, 100 } },
    { "an equal mark moves to the end", { { 1, 1, 5, 5 }, { 50, 50, 5, 5 }, { 1, 1, 5, 5 } },
      { 50, 50, 5, 5, 1, 1, 5, 5 } },
    { "overlapping ones both stay", { { 0, 0, 10, 10 }, { 5, 5, 10, 10 } }, { 0, 0, 10, 10, 5, 5, 10, 10 } },
  };
  for (const auto& c : cases) {
    room->ClearPaintRects();
    for (auto& m : c.marks) room->paintrect(m[0], m[1], m[2], m[3], false);
    EXPECT_EQ(Rects(), c.stored) << c.what;
  }
  EXPECT_FALSE(room->mPaintFlushTimer) << "no mark asked for the flush";
  // The mark lies wholly outside the room and is not stored, yet its flag must still count.
  room->paintrect(-100, -100, 5, 5, true);
  ASSERT_TRUE(room->mPaintFlushTimer) << "a rejected mark with the flag still starts the flush";
  EXPECT_TRUE(room->mPaintFlushTimer->Enabled());
  EXPECT_EQ(room->mPaintFlushTimer->Period(), 33);
}

// Marks of 3 x 3 apart from each other, a hundred a row; past the bound the waiting ones and
// the new one become the one area that covers them, into which later marks fall. However
// many come, no more than the bound wait and each mark lies inside one that waits.
TEST_F(PaintFlush, PastTheBoundTheWaitingMarksBecomeOneAreaCoveringThem) {
  const int64_t most = TheRoom::kMaxPaintRects;
  // A step of 4 for marks 3 wide leaves a gap of one pixel, so no mark contains another and
  // merging by containment cannot shrink the list before the bound is reached.
  auto at = [](int64_t k) { return std::array<int64_t, 4> { 4 * (k % 100), 4 * (k / 100), 3, 3 }; };
  // at(most) is the mark that goes one past the bound, so the area ends at its right side. The
  // height of 3 holds while the bound is below 100, with all these marks in the first row; a
  // larger bound needs another expected area.
  const std::vector<int64_t> cover { 0, 0, at(most)[0] + 3, 3 };
  struct Case {
    const char* what;
    int64_t apart;
    std::vector<std::array<int64_t, 4>> then;
    std::optional<std::vector<int64_t>> stored;  // none: the marks apart, as they came
  } cases[] = {
    { "as many as the bound", most, {}, std::nullopt },
    { "one past the bound", most + 1, {}, cover },
    { "then one inside the area", most + 1, { { 40, 1, 5, 1 } }, cover },
    { "then one beside it", most + 1, { { 10, 300, 5, 5 } }, { { 0, 0, at(most)[0] + 3, 3, 10, 300, 5, 5 } } },
    { "far past it", 20 * most, {}, {} },
  };
  for (const auto& c : cases) {
    room->ClearPaintRects();
    std::vector<std::array<int64_t, 4>> marks;
    for (int64_t k = 0; k < c.apart; ++k) marks.push_back(at(k));
    marks.insert(marks.end(), c.then.begin(), c.then.end());
    for (const auto& m : marks) room->paintrect(m[0], m[1], m[2], m[3], false);
    const std::vector<int64_t> stored = Rects();
    // Two cases have no exact list, since empty braces also make an empty optional. Of these, the
    // one with as many marks as the bound is checked by count, and the one far past it by the
    // bound and the containment below.
    if (c.stored) {
      EXPECT_EQ(stored, *c.stored) << c.what;
    } else if (c.apart == most) {
      EXPECT_EQ(stored.size(), size_t(4 * most)) << c.what;
    }
    EXPECT_LE(int64_t(stored.size()) / 4, most) << c.what;
    // Merging may enlarge what is repainted but must not lose a mark, so each original mark has to
    // lie wholly within a single stored rectangle.
    for (const auto& m : marks) {
      bool inside = false;
      for (size_t i = 0; i + 3 < stored.size(); i += 4)
        inside = inside || (stored[i] <= m[0] && stored[i + 1] <= m[1] && m[0] + m[2] <= stored[i] + stored[i + 2] &&
                            m[1] + m[3] <= stored[i + 1] + stored[i + 3]);
      EXPECT_TRUE(inside) << c.what << ": a mark at " << m[0] << ", " << m[1] << " is not repainted";
    }
  }
}

TEST_F(PaintFlush, ManyOrLargeMarksCoalesceIntoTheWholeRoom) {
  struct Case {
    const char* what;
    // The room has 196,608 pixels. Five marks of 200 x 120 add up to 120,000, about 61 %, while
    // five of 100 x 100 reach about 25 %. With a last tick of 50,001 microseconds neither that
    // share nor six marks are enough, but twenty marks still are.
    int64_t count, w, h, lastTickUs;
    bool whole;
  } cases[] = {
    { "five of 200x120 cover 60 %", 5, 200, 120, 0, true },
    { "five of 100x100 do not", 5, 100, 100, 0, false },
    { "six of any size", 6, 10, 10, 0, true },
    { "six after a slow tick", 6, 10, 10, 50001, false },
    { "five of 200x120 after a slow tick", 5, 200, 120, 50001, false },
    { "twenty after a slow tick", 20, 10, 10, 50001, true },
  };
  for (const auto& c : cases) {
    room->ClearPaintRects();
    room->mLastPaintMicros = c.lastTickUs;
    // Seen by the frame: the list is cleared before it is drawn, so record it at entry.
    std::vector<int64_t> seen;
    // Marks of one size at different places do not contain each other, so all of them still wait
    // when the tick comes.
    for (int64_t k = 0; k < c.count; ++k) room->paintrect(k * 12, k * 15 % 200, c.w, c.h, false);
    Globals::mPaintBenchActive = true;
    Globals::mPaintBenchRectsCumul = 0;
    room->PaintFlushTick();
    Globals::mPaintBenchActive = false;
    EXPECT_EQ(room->frames > 0, true) << c.what;
    // The counter adds the rectangles waiting at the paint, so a whole-room repaint shows as 1 and
    // separate marks as their number.
    EXPECT_EQ(Globals::mPaintBenchRectsCumul, c.whole ? 1 : c.count) << c.what;
    room->frames = 0;
  }
}

TEST_F(PaintFlush, TickPaintsOnlyWhatWaitsAndRearms) {
  room->PaintFlushTick();
  EXPECT_EQ(room->frames, 0) << "nothing waits";
  ASSERT_TRUE(room->mPaintFlushTimer);
  EXPECT_TRUE(room->mPaintFlushTimer->Enabled()) << "the flush ticks on";
  room->paintrect(1, 1, 5, 5, false);
  room->PaintFlushTick();
  EXPECT_EQ(room->frames, 1);
  EXPECT_TRUE(Rects().empty());
  room->PAINTnow();
  EXPECT_EQ(room->frames, 1) << "PAINTnow with nothing marked";
  room->PAINTROOM();
  room->RepaintWhole();
  // One frame from the tick and one from each of these two calls, although nothing was marked for
  // them.
  EXPECT_EQ(room->frames, 3) << "PAINTROOM and RepaintWhole always paint";
}

TEST_F(PaintFlush, NestedTickDoesNothing) {
  room->paintrect(1, 1, 5, 5, false);
  // Set by hand, this stands for a tick that arrives while a paint is still running. The mark must
  // stay in the list, as its four numbers below show, so that a later tick can paint it.
  room->mPaintInProgress = true;
  room->PaintFlushTick();
  EXPECT_EQ(room->frames, 0);
  EXPECT_FALSE(room->mPaintFlushTimer) << "a nested tick does not re-arm";
  EXPECT_EQ(Rects().size(), 4u);
}

TEST_F(PaintFlush, ThrowingPaintDoesNotStopLaterFlushes) {
  room->throwInFrame = true;
  room->paintrect(1, 1, 5, 5, false);
  // The exception reaches the caller, but the in-progress flag must be cleared and the timer armed
  // on the way out. A flag left set would make later ticks return at once, as in the nested case
  // above.
  EXPECT_THROW(room->PaintFlushTick(), fw::RuntimeException);
  EXPECT_FALSE(room->mPaintInProgress);
  ASSERT_TRUE(room->mPaintFlushTimer);
  EXPECT_TRUE(room->mPaintFlushTimer->Enabled());
  room->throwInFrame = false;
  // A new mark gives the second tick something to paint, whatever became of the first one. The
  // count is 2 because CountingRoom counts a frame before it throws.
  room->paintrect(1, 1, 5, 5, false);
  room->PaintFlushTick();
  EXPECT_EQ(room->frames, 2);
}

struct VideoRoom : PaintHooks {
  bool HasDoorVideos(TheRoom&) override { return true; }
};

TEST_F(PaintFlush, PeriodSlowsOnlyWithSpotVideoAfterSlowTick) {
  struct Case {
    bool video;
    // The period doubles when there is spot video and the last time is above 50,000 microseconds;
    // exactly 50,000 still gives 33.
    int64_t lastUs, period;
  } cases[] = { { false, 90000, 33 }, { true, 50000, 33 }, { true, 50001, 66 } };
  for (const auto& c : cases) {
    PaintHooks::Install(c.video ? std::make_shared<VideoRoom>() : nullptr);
    room->mLastPaintMicros = c.lastUs;
    EXPECT_EQ(room->ComputePaintFlushPeriod(), c.period) << c.video << " " << c.lastUs;
  }
  // By default the room's own spot video players count.
  PaintHooks::Install(nullptr);
  room->mLastPaintMicros = 60000;
  EXPECT_EQ(room->ComputePaintFlushPeriod(), 33);
  room->doorVideoPlayers.push_back(std::make_shared<MediaPlayer>());
  EXPECT_EQ(room->ComputePaintFlushPeriod(), 66);
  room->doorVideoPlayers.clear();
}

TEST_F(PaintFlush, SlideMovesShareOnePaint) {
  for (int i = 0; i < 5; ++i) {
    // The flag is false, so the flush timer stays out of it and the frame counted below comes from
    // the slide timer.
    room->paintrect(i * 20, 0, 10, 10, false);
    room->StartSlidePaintTimer();
  }
  ASSERT_TRUE(room->mSlidePaintTimer);
  EXPECT_EQ(room->mSlidePaintTimer->Period(), 20);
  const double until = fw::Microseconds() + 10000000;  // a loaded machine's timers run late
  while (room->frames == 0 && fw::Microseconds() < until) fw::DoEvents(5);
  EXPECT_EQ(room->frames, 1);
  EXPECT_FALSE(room->mSlidePaintTimer->Enabled());
}

TEST_F(PaintFlush, BenchCountersCountMarksPaintsAndWaitingRects) {
  Globals::mPaintBenchActive = true;
  room->paintrect(0, 0, 10, 10, false);
  room->paintrect(20, 0, 10, 10, false);
  room->paintrect(40, 0, 10, 10, false);
  room->PAINTROOM();
  EXPECT_EQ(Globals::mPaintBenchPaintRectCount, 3);
  EXPECT_EQ(Globals::mPaintBenchPaintRoomCount, 1);
  EXPECT_EQ(Globals::mPaintBenchRectsCumul, 3);
}

TEST_F(PaintFlush, TearDownStopsAndDropsTimers) {
  room->paintrect(0, 0, 10, 10, true);
  room->StartSlidePaintTimer();
  room->bgDownloadPercent = 40;
  // The fixture's TearDown calls Destroy again, so Destroy has to bear a second call.
  room->Destroy();
  EXPECT_FALSE(room->mPaintFlushTimer);
  EXPECT_FALSE(room->mSlidePaintTimer);
  EXPECT_EQ(room->bgDownloadPercent, -1);
  room->paintrect(0, 0, 10, 10, true);
  EXPECT_FALSE(room->mPaintFlushTimer) << "a destroyed room arms nothing";
}

TEST_F(PaintTest, BurstOfChatLinesCostsOnePaintPerFlushPeriod) {
  // This test uses the plain fixture, so its frames are really drawn and their cost is part of the
  // time measured.
  Background(512, 384);
  auto u = AddUser(7, "Ann", 200, 200);
  // A line every 5 ms for about a second; a loaded machine may take longer, so the limit
  // follows the time the burst really took.
  const double start = fw::Microseconds();
  int lines = 0;
  while (lines < 200) {
    // Line n is due n times 5 ms after the start, so a loop that falls behind catches up instead
    // of stretching the burst.
    if (fw::Microseconds() - start >= lines * 5000.0) {
      room->CHAT(u, "line " + std::to_string(lines), false, false);
      ++lines;
    }
    fw::DoEvents(1);
  }
  // Longer than one flush period, so the marks of the last lines can still be painted before the
  // count.
  fw::DoEvents(50);
  const double took = fw::Microseconds() - start;
  EXPECT_GE(room->frames, 1) << "the bubbles were shown";
  // A burst of 1,050 ms allows 31 whole periods plus 2, so 33 frames for 200 lines. The spare two
  // leave room for a frame at either end.
  EXPECT_LE(room->frames, int64_t(took / 33000.0) + 2) << "at most one paint per 33 ms over " << took / 1000 << " ms";
}

// A whole-room frame the bounded rule put off to the flush waits for it, whichever caller
// asks to paint what is marked meanwhile; with nothing of the kind waiting, they paint at once.
TEST_F(PaintFlush, AWholeRoomFrameWaitingForTheFlushIsNotPaintedByOtherCallers) {
  double now = 1e9;
  // The room reads its time from this variable, so time stands still until the test adds to it and
  // the result does not depend on the machine's speed.
  RoomModelHooks::Current().Microseconds = [&now] { return now; };
  const std::pair<const char*, std::function<void()>> callers[] = {
    { "PAINTnow", [&] { room->PAINTnow(); } },
    { "the pointer over a user", [&] { room->MouseOverUser(100, 100); } },
    { "the bubble animator", [&] { room->BubbleAnimatorTick(); } },
    { "the room's user list", [&] { room->processroomusers(fw::MemoryBlock(), 0); } },
  };
  for (const auto& [what, paint] : callers) {
    room->user.clear();
    AddUser(7, "Ann", 100, 100);
    room->mouseoveruserid = 0;
    room->frames = 0;
    // With the last paint starting and ending at the present moment, the call below falls within
    // the period and has to leave its frame to the flush.
    room->mLastPaintStartUs = room->mLastPaintEndUs = now;  // a frame just painted
    room->PAINTROOMAtMostOncePerPeriod();
    ASSERT_EQ(room->frames, 0) << what << ": the whole room waits for the flush";
    paint();
    EXPECT_EQ(room->frames, 0) << what;
    room->PaintFlushTick();
    EXPECT_EQ(room->frames, 1) << what << ": the flush paints it";
    // One second on, the period is long over and no whole-room frame waits, so the same caller
    // must now paint the small mark itself.
    now += 1e6;
    room->paintrect(90, 90, 20, 20, false);
    paint();
    EXPECT_EQ(room->frames, 2) << what << ": after a quiet moment";
  }
}
