/*
 * Creates speech bubbles in a test room and checks how long they live, what they say, where they
 * sit and how they are drawn. Most tests speak through the room, which builds the bubble, puts it
 * in its list and shows it or lets it wait; a few build a bubble by hand to reach a single
 * calculation or drawing step. Timers are not waited for: the tests read a bubble's period or call
 * its timer event and the room's animation tick themselves. Drawing is judged by single pixels,
 * taken from the bubble's own picture or from the painted room.
 */
#include "graphics/MyPicture.h"
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

class BubbleTest : public PaintTest {
protected:
  void SetUp() override {
    PaintTest::SetUp();
    Background(500, 400);
  }
  // Returns the newest bubble in the room's list, or null if the list is empty, as it is while
  // bubbles are hidden. A whisper is passed on twice, as the flag and as kind 1. The x and y
  // matter to placed bubbles, which need no speaker.
  std::shared_ptr<Bubbles> Say(const std::shared_ptr<UserInfo>& u, const std::string& text, int64_t style = 0,
                               bool whisper = false, int64_t x = 0, int64_t y = 0) {
    room->BUBBLEcreate(whisper, text, u, x, y, style, whisper ? 1 : 0);
    return room->bubble.empty() ? nullptr : room->bubble.back();
  }
};

// For 5 characters, one step of speed adds 17 to the period: from 50 to 133 is 83 × 17 = 1411, and
// 2089 + 1411 = 3500. Longer texts run into limits, and for 200 characters the result still
// differs with the speed, 10000 against 17000.
TEST_F(BubbleTest, LifeFollowsLengthAndSpeedWithinBounds) {
  struct Case {
    int64_t speed, chars, period;
  } cases[] = { { 133, 5, 3500 }, { 50, 5, 2089 }, { 200, 5, 4639 }, { 200, 30, 6000 }, { 50, 200, 10000 },
                { 200, 200, 17000 } };
  auto u = AddUser(7, "Ann", 100, 100);
  for (const auto& c : cases) {
    Pref::speechBubbleSpeed = uint8_t(c.speed);
    auto b = Say(u, std::string(size_t(c.chars), 'a'));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Period(), c.period) << c.speed << " " << c.chars;
    // Clears the list so that the next case's bubble stands alone.
    room->BUBBLEpopUserBubbles(*u);
  }
}

// A line break becomes one space, with \r\n counting as a single break, and text after the fourth
// line is dropped, so "e" disappears. Special spaces turn into plain ones, while soft hyphens and
// zero-width spaces vanish. The group prefix is cut whatever its case, but just from whispers.
TEST_F(BubbleTest, TextIsCleanedToOneLine) {
  struct Case {
    std::string said;
    bool whisper;
    std::string shown;
  } cases[] = {
    { "a\nb\r\nc\rd\ne", false, "a b c d" },
    { "no\u00A0break thin\u2009space", false, "no break thin space" },
    { "soft\u00ADhy\u200Bphen", false, "softhyphen" },
    { "[group pm] hi all", true, "hi all" },
    { "[Group PM] not a whisper", false, "[Group PM] not a whisper" },
  };
  for (const auto& c : cases) {
    auto b = Say(nullptr, c.said, 0, c.whisper);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->chatstr, c.shown) << c.said;
  }
}

TEST_F(BubbleTest, PlacementHelpersAndOrigins) {
  // Made by hand, so it needs its parent room set: the bounds are worked out from the room's size.
  auto b = std::make_shared<Bubbles>();
  b->parentroom = room.get();
  room->SetBackground(Solid(500, 40, fw::Color::RGB(0, 0, 0)));
  EXPECT_EQ(b->Ybounds(2, 30), 4);
  // The bottom edge wins over the top margin of 4: 30 + 20 = 50 does not fit into a height of 40,
  // and the bubble moves up to -13, above the room.
  EXPECT_EQ(b->Ybounds(30, 20), -13);
  // 490 + 30 = 520 passes the width of 500, so x becomes 500 - 30 = 470; below, 10 + 30 fits and x
  // stays.
  EXPECT_EQ(b->Xbounds(490, 30), 470);
  EXPECT_EQ(b->Xbounds(10, 30), 10);
  Background(500, 400);
  auto placed = Say(nullptr, "hi", Bubbles::kPlaced, false, 600, 50);
  EXPECT_EQ(placed->originx, 522) << "clamped to the room's width plus 22";
  auto u = AddUser(7, "Ann", 100, 100);
  auto thought = Say(u, "hm", Bubbles::kThought);
  // A thought starts up and left of its speaker: 100 - 6 = 94 and 100 - 16 = 84.
  EXPECT_EQ(thought->originx, 94);
  EXPECT_EQ(thought->originy, 84);
  EXPECT_TRUE(thought->tailPoly.empty()) << "thoughts get circles, not a tail";
  auto right = AddUser(8, "Bob", 480, 100);
  auto b2 = Say(right, "near the right edge");
  EXPECT_TRUE(b2->left);
  EXPECT_LT(b2->x + b2->width, 480) << "moved to the speaker's left";
  ASSERT_EQ(b2->tailPoly.size(), 6u);
  // Index 4 holds an x coordinate, 463, which puts that point of the tail left of the speaker too.
  EXPECT_EQ(b2->tailPoly[4], 480 - 17);
}

TEST_F(BubbleTest, ColoursByRule) {
  // The custom colour replaces the face colour, so it has to be off while the face colours are
  // checked.
  Pref::customcolor = false;
  auto u = AddUser(7, "Ann", 100, 100);
  u->facecolor = 3;
  EXPECT_EQ(Say(nullptr, "x")->bcolor, fw::Color::RGB(255, 255, 255));
  EXPECT_EQ(Say(u, "x")->bcolor, Globals::bubblecolors[3]);
  u->facecolor = 200;
  EXPECT_EQ(Say(u, "x")->bcolor, Globals::bubblecolors[0]) << "an unknown face colour takes entry 0";
  EXPECT_EQ(Say(u, "[Group PM] x", 0, true)->bcolor, fw::Color::RGB(216, 200, 240));
  Pref::customcolor = true;
  Pref::thecustomcolor = fw::Color::RGB(1, 2, 3);
  EXPECT_EQ(Say(u, "x")->bcolor, fw::Color::RGB(1, 2, 3));
  // These two colours differ by one step of green and lie on either side of the switch: the darker
  // one gets white text, the lighter one black.
  EXPECT_EQ(Bubbles::TextColorFor(fw::Color::RGB(127, 127, 128)), fw::Color::RGB(255, 255, 255));
  EXPECT_EQ(Bubbles::TextColorFor(fw::Color::RGB(127, 128, 128)), fw::Color::RGB(0, 0, 0));
}

TEST_F(BubbleTest, OverlappingBubbleWaitsUntilTheFirstLeaves) {
  // Both speakers stand on the same point, so their bubbles compete for the same two places, right
  // and left of it.
  auto a = AddUser(7, "Ann", 300, 100);
  auto b = AddUser(8, "Bob", 300, 100);
  auto first = Say(a, "first line");
  ASSERT_TRUE(first->image);
  EXPECT_TRUE(first->Enabled()) << "its life starts when shown";
  auto second = Say(b, "second line");
  EXPECT_TRUE(second->left) << "tried on the other side first";
  // Both sides are taken now. The bubble is still added to the list, but without a picture.
  auto third = Say(b, "third line");
  EXPECT_FALSE(third->image) << "covers a shown bubble: waits";
  EXPECT_FALSE(third->Enabled()) << "a waiting bubble's life has not begun";
  room->BUBBLEpopUserBubbles(*a);
  EXPECT_FALSE(first->Enabled()) << "a bubble leaving the list stops its timer";
  EXPECT_FALSE(first->parentroom);
  room->BUBBLEpopUserBubbles(*b);
  EXPECT_TRUE(room->bubble.empty());
}

TEST_F(BubbleTest, PersistentBubbleDimsInThreeStepsAndNeverBlocks) {
  auto u = AddUser(7, "Ann", 100, 100);
  auto p = Say(u, "stay", Bubbles::kPersistent);
  ASSERT_TRUE(p->image);
  EXPECT_TRUE(p->tailPoly.empty());
  // Called directly in place of waiting for the timer. For a persistent bubble the end of its
  // period starts the fade and does not remove it.
  p->Event_Action();
  EXPECT_TRUE(p->fading);
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    // Each tick takes 0.1 off the opacity; the third reaches 0.7 and ends the fade.
    room->BubbleAnimatorTick();
    seen.push_back(p->image->Opacity());
  }
  EXPECT_NEAR(seen[0], 0.9f, 1e-6);
  EXPECT_NEAR(seen[1], 0.8f, 1e-6);
  EXPECT_FLOAT_EQ(seen[2], 0.7f);
  EXPECT_FALSE(p->fading);
  EXPECT_EQ(room->bubble.size(), 1u) << "persistent bubbles stay";
  // Dimmed copies are kept by opacity rounded to tenths, so the second request must return the
  // very same picture.
  auto copy = p->DimmedImagePic(0.74f);
  EXPECT_EQ(p->DimmedImagePic(0.66f), copy) << "both round to 0.7";
  // The same see-through copy as every dimmed picture of the room: an opaque pixel keeps
  // trunc(255 × 0.3) = 76 of transparency, so 179 of opacity.
  ASSERT_TRUE(copy);
  const auto& body = *p->image->mNativePic;
  const int64_t bx = body.Width() / 2, by = 2;
  // The fade has left the bubble's own pixels opaque, because its opacity is kept apart from them.
  // Without a fully opaque source pixel the 179 below would not hold.
  ASSERT_EQ(Pixel(body, bx, by) >> 24, 255u);
  EXPECT_EQ(Pixel(*copy, bx, by) >> 24, 179u);
  EXPECT_EQ(Pixel(*copy, bx, by) & 0xFFFFFFu, Pixel(body, bx, by) & 0xFFFFFFu);
  auto next = Say(u, "replaced", Bubbles::kPersistent);
  EXPECT_EQ(room->bubble.size(), 1u) << "the speaker's next persistent bubble replaces it";
  EXPECT_FALSE(p->Enabled());
  EXPECT_EQ(room->bubble.back(), next);
}

TEST_F(BubbleTest, The202ndBubbleDropsTheOldestAndHidingDetachesAll) {
  for (int i = 0; i < 202; ++i) Say(nullptr, "line " + std::to_string(i), Bubbles::kPlaced, false, i * 2, 50);
  EXPECT_EQ(room->bubble.size(), 201u);
  EXPECT_EQ(room->bubble.front()->chatstr, "line 1");
  // This reference keeps the bubble alive after the list lets go of it, so its state can still be
  // checked.
  auto any = room->bubble.front();
  room->SetHideBubbles(true);
  EXPECT_TRUE(room->bubble.empty());
  EXPECT_FALSE(any->parentroom);
  EXPECT_FALSE(any->Enabled());
  Say(nullptr, "hidden");
  EXPECT_TRUE(room->bubble.empty()) << "hidden bubbles are not kept";
}

TEST_F(BubbleTest, RoundedBodyShadowAndTextColourByPixel) {
  auto u = AddUser(7, "Ann", 100, 100);
  u->facecolor = 0;
  // A fixed white body makes the expected pixel values independent of the face colour table.
  Pref::customcolor = true;
  Pref::thecustomcolor = fw::Color::RGB(255, 255, 255);
  auto b = Say(u, "hello there");
  ASSERT_TRUE(b->image && b->image->mNativePic);
  auto& pic = *b->image->mNativePic;
  const int64_t w = pic.Width(), h = pic.Height();
  EXPECT_EQ(Pixel(pic, 0, 0) >> 24, 0u) << "the rounded corner is cut away";
  EXPECT_EQ(Pixel(pic, w / 2, 2), 0xFFFFFFFFu) << "the body is the bubble colour";
  EXPECT_EQ(Pixel(pic, w / 2, h - 4), 0xFFC6C6C6u) << "the shade under the body";
  EXPECT_EQ(Pixel(pic, w - 1, h / 2) >> 24, 0u) << "outside the shade";
  // Counts opaque dark pixels. The shade, 0xC6C6C6, lies above the limit and is left out, and the
  // low bar of 10 leaves room for different fonts.
  int dark = 0;
  for (int64_t yy = 0; yy < h; ++yy)
    for (int64_t xx = 0; xx < w; ++xx)
      if ((Pixel(pic, xx, yy) & 0xFFFFFF) < 0x404040 && (Pixel(pic, xx, yy) >> 24) == 255) ++dark;
  EXPECT_GT(dark, 10) << "black text on a light body";
}

TEST_F(BubbleTest, ShoutSpikesAndThoughtCirclesByPixel) {
  // Built without the room's help, so the fields that drawing relies on are set by hand before
  // Create.
  auto b = std::make_shared<Bubbles>();
  b->parentroom = room.get();
  b->type = Bubbles::kShout;
  b->width = 150;
  b->height = 76;  // a shout grows by 4
  b->bcolor = fw::Color::RGB(255, 255, 255);
  b->Create();
  ASSERT_TRUE(b->image && b->image->mNativePic);
  auto& pic = *b->image->mNativePic;
  EXPECT_EQ(pic.Width(), 150);
  EXPECT_EQ(pic.Height(), 80);
  // Top tips at 12, 28 and 43 lean outwards; between them the edge is cut away.
  for (int64_t tip : { 13, 28, 43 }) EXPECT_GT(Pixel(pic, tip, 3) >> 24, 0u) << "tip near " << tip;
  // Sampled in the same row as the tips: 20 lies between the tips at 12 and 28, and 36 between
  // those at 28 and 43.
  for (int64_t gap : { 20, 36 }) EXPECT_EQ(Pixel(pic, gap, 3) >> 24, 0u) << "valley at " << gap;
  EXPECT_EQ(Pixel(pic, 75, 40), 0xFFFFFFFFu) << "the body";

  auto u = AddUser(7, "Ann", 300, 100);
  Pref::customcolor = true;
  Pref::thecustomcolor = fw::Color::RGB(255, 255, 255);
  // On black, a white circle stands out and a missing tail reads as plain background.
  room->SetBackground(Solid(500, 400, fw::Color::RGB(0, 0, 0)));
  auto t = Say(u, "hmm", Bubbles::kThought);
  ASSERT_TRUE(t->image);
  room->PAINTROOM();
  // Counted from the thought's origin, 300 - 6 = 294 and 100 - 16 = 84, so this samples (325, 82)
  // and the next line (311, 75). The circles are looked for in the painted room, so it has to be
  // painted first.
  EXPECT_EQ(Pixel(*room->bufferDbl, 294 + 25 + 6, 84 - 8 + 6), 0xFFFFFFFFu) << "the largest thought circle";
  EXPECT_EQ(Pixel(*room->bufferDbl, 294 + 13 + 4, 84 - 13 + 4), 0xFFFFFFFFu) << "the middle circle";
  EXPECT_EQ(Pixel(*room->bufferDbl, 294 + 20, 84 + 8), 0xFF000000u) << "no tail under a thought";
}
