// The record's constructor rule, updateProp's marks, the fader and the shaded copies.
#include <gtest/gtest.h>

#include "platform/draw/Picture.h"
#include "tests/props/PropCacheSupport.h"

using namespace proptest;

// The constructor takes 21 from each offset, so 44 becomes 23 and 10 becomes -11. The result is
// kept in 16 bits: -32768 less 21 is below the range and wraps round to 32747. The flag goes
// through 16 bits as well, so 0xFFFF comes out as -1, the same as a flag passed as -1.
TEST(PropRecord, OffsetsShareTheFacesOriginAndFlagsAreSignExtended) {
  struct Case {
    int64_t offX, offY, flag;
    int16_t wantX, wantY;
    int64_t wantFlag;
  } cases[] = {
      { 0, 0, 0, -21, -21, 0 },
      { 44, 10, 0x40, 23, -11, 0x40 },
      { -32768, 21, -1, 32747, 0, -1 },
      { 32767, 0, 0xFFFF, 32746, -21, -1 },  // the flags word is 16 bits wide
  };
  for (const auto& c : cases) {
    PropInfo p(1, 2, c.offX, c.offY, c.flag, fw::Picture::New(4, 4));
    EXPECT_EQ(p.OffX, c.wantX) << c.offX;
    EXPECT_EQ(p.OffY, c.wantY) << c.offY;
    EXPECT_EQ(p.FLAG, c.wantFlag) << c.flag;
    EXPECT_FALSE(p.isPlaceholder);
    EXPECT_EQ(p.fadein, 0);
    EXPECT_EQ(p.speedPercent, 100);
  }
}

struct UpdateProp : CacheFixture {};

TEST_F(UpdateProp, RepointsTheHigherSlotAndMarksEveryShowingInEveryRoom) {
  // The stored 0 flags aside, the size matters here: 10 × 8 reappears in the expected rectangles,
  // which tells this record's marks from the 44 × 44 one of the face.
  auto fresh = record(5, 1, 10, 8, PropInfo::kHead | PropInfo::kAnimated);  // offsets −0, 0 after the rule
  auto stale = std::make_shared<PropInfo>(5);
  FakeUser wearer;
  wearer.x = 100;
  wearer.y = 50;
  wearer.props = { stale, record(6), stale };
  // The face has offsets of 0, which the constructor turns into -21, so for a user at (100, 50)
  // its rectangle starts at (79, 29).
  wearer.Smiley = std::make_shared<PropInfo>(9, 0, 0, 0, 0, fw::Picture::New(44, 44));
  a.users = { wearer };
  FakeUser other;
  other.x = 7;
  other.props = { stale };
  b.users = { other };
  b.loose(5, 300, 200);
  b.loose(8, 1, 1);
  b.loose(5, 310, 210);
  // If the scan of loose props went down to index 0, this id would match and room b would get one
  // more rectangle than expected.
  b.looseId[0] = 5;  // index 0 holds no loose prop

  // Holding the old copy keeps its address in use, so the later comparison of pointers can only
  // differ if a new copy was built.
  auto dimmed = fresh->DimmedNativePic();
  fresh->updateProp();

  // Slots 0 and 2 both hold the stale record with id 5; the search stops at the higher one.
  EXPECT_EQ(a.users[0].props[2], fresh);
  EXPECT_EQ(a.users[0].props[0], stale);  // only one slot per user
  EXPECT_TRUE(a.users[0].headprop);
  EXPECT_EQ(a.users[0].animates, 1);
  EXPECT_EQ(a.rects, (std::vector<Rect> { { 79, 29, 44, 44 }, { 100, 50, 10, 8 } }));
  EXPECT_EQ(b.users[0].props[0], fresh);
  // The order counts as well: the user's prop comes first, then the loose props from the highest
  // index down, so the one dropped last at (310, 210) precedes the one at (300, 200).
  EXPECT_EQ(b.rects, (std::vector<Rect> { { 7, 0, 10, 8 }, { 310, 210, 10, 8 }, { 300, 200, 10, 8 } }));
  EXPECT_NE(fresh->DimmedNativePic(), dimmed);  // the shaded copies were dropped

  // With animations off the wearer's animation is left alone; with no room, nothing is marked.
  Pref::animation = true;
  fresh->updateProp();
  EXPECT_EQ(a.users[0].animates, 1);
  rooms->rooms.clear();
  a.rects.clear();
  fresh->updateProp();
  EXPECT_TRUE(a.rects.empty());
}

struct Fader : CacheFixture {};

TEST_F(Fader, TenStepsInLockstepThenTheTimerIsReleased) {
  auto first = cached(record(1));
  FakeUser u;
  u.props = { first };
  a.users = { u };
  first->initPropFader();
  ASSERT_TRUE(PropInfo::FadeTimer);
  EXPECT_EQ(PropInfo::FadeTimer->Period(), 5);
  EXPECT_EQ(PropInfo::FadeTimer->RunMode(), fw::Timer::Mode::Multiple);
  // The test drives the ticks through its own copy, because FadeTimer is empty by the end while
  // the run mode still has to be read.
  auto timer = PropInfo::FadeTimer;
  std::shared_ptr<PropInfo> second;
  for (int tick = 1; tick <= 10; ++tick) {
    timer->Event_Action();
    EXPECT_EQ(first->fadein, tick);
    // The second record joins after tick 6 and takes part in ticks 7 to 10, so it stands at 4 when
    // the first reaches 10. Six more ticks finish it.
    if (tick == 6) {
      second = cached(record(2));
      second->initPropFader();
    }
  }
  EXPECT_EQ(a.flushes, 10);  // once per tick, whatever moved
  // Only the first record is worn in the room, so the second adds no rectangle although both fade
  // during the last four ticks.
  EXPECT_EQ(a.rects.size(), 10u);
  EXPECT_EQ(second->fadein, 4);
  for (int tick = 0; tick < 6; ++tick) timer->Event_Action();
  EXPECT_EQ(second->fadein, 10);
  // The tick that completes the last record leaves the timer in place; it is the next one, which
  // finds no work, that stops and releases it.
  ASSERT_TRUE(PropInfo::FadeTimer);
  timer->Event_Action();  // nothing left fading
  EXPECT_FALSE(PropInfo::FadeTimer);
  EXPECT_EQ(timer->RunMode(), fw::Timer::Mode::Off);
}

TEST_F(Fader, FadingOffShowsTheRecordAtOnce) {
  auto p = cached(record(1));
  p->initPropFader();
  ASSERT_TRUE(PropInfo::FadeTimer);
  Pref::disablePropFading = true;
  auto q = cached(record(2));
  // The preference is read on this call. It completes the new record, releases the timer that the
  // first record had started, and flushes the room once without any tick.
  q->initPropFader();
  EXPECT_EQ(q->fadein, 10);
  EXPECT_FALSE(PropInfo::FadeTimer);
  EXPECT_EQ(a.flushes, 1);
}

namespace {
std::shared_ptr<fw::Picture> onePixel(uint32_t argb) {
  auto p = fw::Picture::New(1, 1);
  p->PixelsForOverwrite()[0] = argb;
  return p;
}
// Pictures store opacity in the top byte, while the expected values are transparencies, so 0 means
// opaque and 255 clear.
int transparency(const std::shared_ptr<fw::Picture>& p) { return 255 - int(p->Pixels()[0] >> 24); }
}  // namespace

// The factor scales opacity and is held between 0 and 1. Transparency 100 leaves an opacity of
// 155; a quarter of it is 38.75, which gives transparency 216. A factor of 2 leaves 100 as it was,
// and -1 clears the pixel. With a mask the greater transparency wins: 0 against 120 gives 120, 200
// against 120 stays 200.
TEST(PropShading, DimmingKeepsTheShareOfOpacityAndFoldsTheMaskIn) {
  struct Case {
    int t;
    float factor;
    int mask;  // grey level, −1 none
    int want;
  } cases[] = {
      { 0, 0.5f, -1, 127 },    { 100, 0.25f, -1, 216 }, { 100, 2.0f, -1, 100 },
      { 0, -1.0f, -1, 255 },   { 0, 1.0f, 120, 120 },   { 200, 1.0f, 120, 200 },
  };
  for (const auto& c : cases) {
    auto src = onePixel((uint32_t(255 - c.t) << 24) | 0x123456);
    if (c.mask >= 0) {
      auto m = fw::Picture::New(1, 1, 24);
      m->PixelsForOverwrite()[0] = 0xFF000000u | uint32_t(c.mask) * 0x010101u;
      src->SetMask(m);
    }
    auto out = PropInfo::BuildDimmedPicture(src, c.factor);
    ASSERT_TRUE(out);
    EXPECT_EQ(transparency(out), c.want) << c.t << " " << c.factor;
    EXPECT_EQ(out->Pixels()[0] & 0xFFFFFF, 0x123456u);
  }
  EXPECT_FALSE(PropInfo::BuildDimmedPicture(nullptr, 0.5f));
  // At full strength without a mask nothing changes: the picture itself, not a copy of it.
  auto plain = onePixel(0x80123456u);
  EXPECT_EQ(PropInfo::BuildDimmedPicture(plain, 1.0f), plain);
}

// The step is the factor times 255, cut towards zero, and is added to each colour channel within 0
// to 255. For 0.25 it is 63: 200 and 250 stop at 255, and 10 becomes 73 (0x49). For -0.1 it is
// -25, which takes 10 to 0 and 30 to 5. For 0.003 it is 0, hence the same object. Opacity is left
// alone.
TEST(PropShading, BrighteningAddsTheStepAndAZeroStepGivesTheSameObject) {
  auto src = onePixel(0x80C80AFAu);  // (200, 10, 250), transparency 127
  auto up = PropInfo::BuildBrightenedPicture(src, 0.25f);
  EXPECT_EQ(up->Pixels()[0], 0x80FF49FFu);
  auto dark = PropInfo::BuildBrightenedPicture(onePixel(0xFF0A1E28u), -0.1f);
  EXPECT_EQ(dark->Pixels()[0], 0xFF00050Fu);
  EXPECT_EQ(PropInfo::BuildBrightenedPicture(src, 0.003f), src);
  EXPECT_FALSE(PropInfo::BuildBrightenedPicture(nullptr, 0.25f));

  PropInfo p(1, 1, 0, 0, 0, src);
  auto bright = p.BrightenedNativePic();
  EXPECT_EQ(p.BrightenedNativePic(), bright);  // built once
  EXPECT_EQ(bright->Pixels()[0], 0x80FF49FFu);

  // A picture drawn on, or another put in its place without updateProp, gets copies of its own.
  const auto dimmed = p.DimmedNativePic();
  // This changes the pixels inside the same picture object, so comparing the picture's pointer
  // alone would not reveal that the shaded copies are out of date.
  p.PROP->PixelsForWriting()[0] = 0xFF102030u;
  EXPECT_EQ(p.BrightenedNativePic()->Pixels()[0], 0xFF4F5F6Fu);
  EXPECT_NE(p.DimmedNativePic(), dimmed);
  p.PROP = onePixel(0xFF0A1E28u);
  EXPECT_EQ(p.BrightenedNativePic()->Pixels()[0], 0xFF495D67u);
  EXPECT_EQ(p.DimmedNativePic()->Pixels()[0], 0x800A1E28u);
}
