/*
 * Puts one occupant of a fixture room through prop animation and the choice of its face picture.
 * For animation, wear fills the props, InitAnimate takes the first frame and starts the timer, and
 * Animate or AnimateThrottled then moves Currentindex. For the face, props are placed in the
 * shared cache or bag before CacheSmiley runs, and Smiley shows which source won. Cache, bag and
 * hook are shared state, so the face cases reset cache and bag before filling them.
 */
#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

namespace {
class AnimationTest : public RoomFixture {
protected:
  std::shared_ptr<UserInfo> u = std::make_shared<UserInfo>();
  void SetUp() override {
    RoomFixture::SetUp();
    u->parentroom = &room;
  }
  // Prop ids count from 1 while Currentindex counts from 0, so flags[0] belongs to the prop with
  // id 1.
  void wear(std::vector<int64_t> flags) {
    u->props.clear();
    for (size_t i = 0; i < flags.size(); ++i)
      u->props.push_back(std::make_shared<PropInfo>(int64_t(i) + 1, 0, 0, 0, flags[i], fw::Picture::New(4, 4)));
  }
  // The list opens with the index as it stands, so a result of n entries takes n - 1 calls to
  // Animate.
  std::vector<int64_t> run(int steps) {
    std::vector<int64_t> shown { u->Currentindex };
    for (int i = 1; i < steps; ++i) {
      u->Animate();
      shown.push_back(u->Currentindex);
    }
    return shown;
  }
};
constexpr int64_t A = PropInfo::kAnimated, B = PropInfo::kAnimated | PropInfo::kBounce;
}  // namespace

TEST_F(AnimationTest, FramesLoopOrBounce) {
  struct Case {
    const char* what;
    std::vector<int64_t> flags;
    bool runs;
    std::vector<int64_t> shown;
  } cases[] = {
    { "one animated of two", { 0, A }, false, { -1 } },
    { "three animated from a new occupant", { A, A, A }, true, { 1, 2, 0, 1 } },
    { "bouncing over 1..3", { 0, A, B, A }, true, { 1, 2, 3, 2, 1, 2 } },
  };
  // The timer must be off first, because InitAnimate makes no step while it runs. From index 0 it
  // then steps to 1. With { 0, A, B, A } the still prop at 0 is skipped, and the one bounce flag
  // turns the run back at 3 and at 1.
  for (auto& c : cases) {
    u->SetRunMode(fw::Timer::Mode::Off);
    u->Currentindex = 0;
    wear(c.flags);
    u->InitAnimate();
    EXPECT_EQ(u->Enabled(), c.runs) << c.what;
    EXPECT_EQ(run(int(c.shown.size())), c.shown) << c.what;
  }
  int64_t at = u->Currentindex;
  u->InitAnimate();  // already running: no step
  EXPECT_EQ(u->Currentindex, at);
  // With this setting true, InitAnimate stops a running timer and puts the index back to -1.
  settings.animation = true;
  u->InitAnimate();
  EXPECT_FALSE(u->Enabled());
  EXPECT_EQ(u->Currentindex, -1);
}

TEST_F(AnimationTest, TimerStepsCloserThan320msAreDropped) {
  wear({ A, A, A });
  u->Currentindex = 0;
  u->InitAnimate();
  u->AnimateThrottled();
  int64_t at = u->Currentindex;
  clock += 100000;
  u->AnimateThrottled();
  EXPECT_EQ(u->Currentindex, at);
  // The clock counts microseconds: 100000 + 230000 makes 330 ms since the last step taken. The
  // dropped call must not restart the wait, or 230 ms alone would be dropped too.
  clock += 230000;
  u->AnimateThrottled();
  EXPECT_NE(u->Currentindex, at);
  u->SetRunMode(fw::Timer::Mode::Off);
}

TEST_F(AnimationTest, TheFaceComesFromCacheBagOrSet) {
  // The user stands in an open room, so the cache's prune (forced now and then) keeps its face.
  struct Open : PropRooms {
    PropRoom* room;
    explicit Open(PropRoom* r) : room(r) {}
    std::vector<PropRoom*> Rooms() override { return { room }; }
  };
  room.user.push_back(u);
  PropM::SetPropRooms(std::make_shared<Open>(&room));
  hooks.BuildSmileyFromSet = [](int64_t, int64_t) { return fw::Picture::New(44, 44); };
  u->face = 3;
  u->facecolor = 2;
  const int64_t id = 29 - 2147483648LL;
  const uint32_t crc = 30;
  // The id matches but the checksum is 31 instead of 30, so the face has to come from the set.
  cache(std::make_shared<PropInfo>(id, 31, 0, 0, 0, fw::Picture::New(44, 44)));  // another checksum
  u->CacheSmiley();
  EXPECT_EQ(u->Smiley->FLAG, PropInfo::kSmileySet);
  EXPECT_EQ(u->Smiley->OffX, -21);  // the set's face shares the props' origin

  enum Source { kNone, kCache, kBag };
  struct Case {
    const char* what;
    Source source;
    std::shared_ptr<PropInfo> cached;
    int64_t bagFlags;
    bool fromSet;
  } cases[] = {
    { "cached face", kCache, std::make_shared<PropInfo>(id, crc, 0, 0, 0, fw::Picture::New(44, 44)), 0, false },
    { "cached face too wide", kCache, std::make_shared<PropInfo>(id, crc, 0, 0, 0, fw::Picture::New(45, 44)), 0, true },
    { "cached face without picture yet", kCache, [&] { auto p = std::make_shared<PropInfo>(id); p->CRC = crc; return p; }(), 0, false },
    { "bag face flagged head", kBag, nullptr, PropInfo::kHead, true },
    { "bag face", kBag, nullptr, 0, false },
  };
  for (auto& c : cases) {
    // Without this reset a face left by the previous case could answer for the next one.
    PropM::ResetPropCache();
    PropM::SetPropBag(nullptr);
    if (c.source == kCache) cache(c.cached);
    if (c.source == kBag) bagProp(id, crc, c.bagFlags);
    u->CacheSmiley();
    EXPECT_EQ(u->Smiley->FLAG == PropInfo::kSmileySet, c.fromSet) << c.what;
    // A face from the bag must be the same object that PROPfind returns, not a second copy.
    if (c.source == kBag && !c.fromSet) { EXPECT_EQ(PropM::PROPfind(id, crc), u->Smiley) << c.what; }
  }
  hooks.BuildSmileyFromSet = nullptr;
  PropM::ResetPropCache();
  PropM::SetPropBag(nullptr);
  u->CacheSmiley();
  // With no hook, cache or bag to supply a picture, the offset is -22 instead of the set's -21.
  EXPECT_EQ(u->Smiley->OffX, -22);
}
