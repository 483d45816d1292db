/*
 * Feeds the room view's layout plain numbers and checks where it puts the canvas, the status row
 * and the chat row. Each case starts from the same base inputs, changes a few of them, runs
 * Compute once and checks only the results that matter to it. Vertical places in the chat row are
 * measured in the window, so the view's top is added to the canvas's. The second part checks when
 * a tip box, given in canvas coordinates, overlaps an embed given in view coordinates.
 */
#include "mainwindow/roomview/RoomViewLayout.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using RoomViewLayout::Inputs;
using RoomViewLayout::Placement;

// An 800 x 600 window, the room view at 60 (800 x 540), a 512 x 384 canvas at (144, 0),
// no scrolling, a hidden 16-pixel scroll bar, a 20-pixel status label and a 24-pixel
// field, 24 x 24 icons, a 60-wide user count and an 80-wide multi-whisper button.
Inputs base() {
  Inputs in;
  in.reqLeft = 144;
  in.mainW = 800;
  in.mainH = 600;
  in.envTop = 60;
  in.envW = 800;
  in.envH = 540;
  in.bgLeft = 144;
  in.bgW = 512;
  in.bgH = 384;
  in.hBarH = 16;
  // Status label, field and 8 pixels of spacing. The compact case has to replace this sum as well,
  // since it is an input that Compute does not derive from the flag.
  in.chatBoxArea = 20 + 24 + 8;
  in.statusH = 20;
  in.fieldH = 24;
  in.pill = {60, 20};
  in.population = {60, 24};
  in.multi = {80, 20};
  in.groupPM = in.translate = in.emoji = {24, 24};
  return in;
}

// set changes a fresh copy of the base inputs, so cases cannot affect each other and their order
// does not matter.
struct Case {
  const char* name;
  std::function<void(Inputs&)> set;
  std::function<void(const Placement&)> check;
};

TEST(RoomViewLayoutTest, TheWorkedExamplesPlaceTheCanvasAndTheChatRow) {
  const Case cases[] = {
      {"canvas where it stands", [](Inputs&) {},
       [](const Placement& p) {
         EXPECT_TRUE(p.result);
         EXPECT_FALSE(p.moveCanvas);
         // 600 - 52 - 4: the lowest place the label may take and still leave room for the chat
         // box.
         EXPECT_EQ(p.maxTop, 544);
         // View top 60 plus canvas top 0 plus canvas height 384. It lies above maxTop, so the
         // label takes it unchanged and no clamp line is written.
         EXPECT_EQ(p.rawTop, 444);
         EXPECT_EQ(p.labelTop, 444);
         EXPECT_EQ(p.fieldTop, 464);
         EXPECT_EQ(p.clampLine, "");
         EXPECT_EQ(p.multiTop, 446);
         // The row is inset by 10 on both sides of the canvas: 144 + 10 = 154 and 512 - 20 = 492.
         EXPECT_EQ(p.leftMargin, 154);
         EXPECT_EQ(p.rowWidth, 492);
         // The three icons take 8 + 24 + 2 + 24 + 2 + 24 = 84 of the 492, so the last one ends
         // flush with the row.
         EXPECT_EQ(p.fieldWidth, 408);
         EXPECT_EQ(p.fieldLeft, 154);
         EXPECT_EQ(p.groupLeft, 570);
         EXPECT_EQ(p.translateLeft, 596);
         EXPECT_EQ(p.emojiLeft, 622);
         EXPECT_EQ(p.emojiLeft + 24, 154 + 492);
         EXPECT_EQ(p.groupTop, 464);
         EXPECT_EQ(p.translateTop, 464);
         EXPECT_EQ(p.emojiTop, 464);
         EXPECT_EQ(p.statusLeft, 214);
         // The text starts after the 60-wide user count and stops 4 short of the multi-whisper
         // button: 566 - 4 - 214 = 348.
         EXPECT_EQ(p.statusWidth, 348);
         EXPECT_EQ(p.multiLeft, 566);
         EXPECT_EQ(p.hBarTop, 444 - 16);
       }},
      {"drag past the left edge", [](Inputs& in) { in.reqLeft = -50, in.reqTop = 10; },
       [](const Placement& p) {
         EXPECT_FALSE(p.result);
         EXPECT_TRUE(p.moveCanvas);
         EXPECT_EQ(p.canvasLeft, 0);
         EXPECT_EQ(p.canvasTop, 10);
       }},
      {"drag past the bottom right", [](Inputs& in) { in.reqLeft = 400, in.reqTop = 300; },
       [](const Placement& p) {
         // The furthest place that keeps the canvas inside the view: 800 - 512 = 288 and 540 - 384
         // = 156.
         EXPECT_EQ(p.canvasLeft, 288);
         EXPECT_EQ(p.canvasTop, 156);
       }},
      {"wide canvas scrolled", [](Inputs& in) { in.bgW = 1200, in.hValue = 150, in.reqLeft = 0, in.bgLeft = -150; },
       [](const Placement& p) {
         // The scroll value is subtracted from the requested left, 0 - 150. The canvas already
         // stands there, so nothing has to move.
         EXPECT_EQ(p.canvasLeft, -150);
         EXPECT_TRUE(p.result);
         EXPECT_EQ(p.leftMargin, 10);  // a canvas left of the view starts the row at 10
       }},
      {"tall room", [](Inputs& in) { in.bgH = 900; },
       [](const Placement& p) {
         EXPECT_EQ(p.canvasTop, 0);
         // 60 + 900 = 960 lies below maxTop, so the label is held at 544 and the numbers behind
         // that are written to the clamp line.
         EXPECT_EQ(p.rawTop, 960);
         EXPECT_EQ(p.labelTop, 544);
         EXPECT_EQ(p.fieldTop, 564);
         EXPECT_EQ(p.clampLine,
                   "[ENVO] clamp mainH=600 maxTop=544 maxFieldTop=572 rawTop=960 labelTop=544 fieldTop=564 labelH=20 "
                   "fieldH=24 envTop=60 envH=540 bgTop=0 bgH=900");
       }},
      {"compact", [](Inputs& in) { in.compact = true, in.chatBoxArea = 24 + 8; },
       [](const Placement& p) {
         EXPECT_EQ(p.labelH, 4);
         EXPECT_EQ(p.maxTop, 568);
         EXPECT_EQ(p.labelTop, 444);
         EXPECT_EQ(p.fieldTop, 448);
       }},
      {"pinned", [](Inputs& in) { in.pinned = true; },
       [](const Placement& p) {
         // Pinning starts the row at maxTop itself, so no clamping takes place, and its width
         // comes from the view: 800 - 20 = 780.
         EXPECT_EQ(p.rawTop, 544);
         EXPECT_EQ(p.labelTop, 544);
         EXPECT_EQ(p.clampLine, "");
         EXPECT_EQ(p.leftMargin, 10);
         EXPECT_EQ(p.rowWidth, 780);
       }},
      {"short window", [](Inputs& in) { in.mainH = 120; },
       [](const Placement& p) {
         EXPECT_EQ(p.maxTop, 64);
         EXPECT_EQ(p.labelTop, 64);
         EXPECT_EQ(p.fieldTop, 84);
         EXPECT_NE(p.clampLine, "");
       }},
      {"short window, 60-pixel field", [](Inputs& in) { in.mainH = 120, in.fieldH = 60; },
       [](const Placement& p) {
         // 120 - 60 - 4 = 56. The field would start at 64 + 20 = 84, so it is pulled up to 56 and
         // the label moves up with it to 36.
         EXPECT_EQ(p.maxFieldTop, 56);
         EXPECT_EQ(p.fieldTop, 56);
         EXPECT_EQ(p.labelTop, 36);
       }},
      {"short window, 150-pixel field", [](Inputs& in) { in.mainH = 120, in.fieldH = 150; },
       [](const Placement& p) {
         // Here the field's limit is negative, 120 - 150 - 4 = -34. The label stops at 0 and the
         // field stays below it, even though it then runs past the window's bottom.
         EXPECT_EQ(p.labelTop, 0);
         EXPECT_EQ(p.fieldTop, 20);
       }},
      {"window 99 high", [](Inputs& in) { in.mainH = 99; }, [](const Placement& p) { EXPECT_FALSE(p.ok || p.result); }},
      {"view 0 high", [](Inputs& in) { in.envH = 0; }, [](const Placement& p) { EXPECT_FALSE(p.ok || p.result); }},
      {"visible scroll bar", [](Inputs& in) { in.hBarVisible = true; },
       [](const Placement& p) {
         EXPECT_EQ(p.rawTop, 460);
         EXPECT_EQ(p.hBarTop, p.labelTop - 16);
       }},
      {"keep the canvas", [](Inputs& in) { in.keepCanvas = true, in.reqLeft = 0, in.reqTop = 50; },
       [](const Placement& p) {
         EXPECT_FALSE(p.result);
         EXPECT_FALSE(p.moveCanvas);
         EXPECT_EQ(p.canvasLeft, 144);
         EXPECT_EQ(p.labelTop, 444);
       }},
      {"status label 0 high", [](Inputs& in) { in.statusH = 0; }, [](const Placement& p) { EXPECT_EQ(p.labelH, 24); }},
      {"status label 250 high", [](Inputs& in) { in.statusH = 250; }, [](const Placement& p) { EXPECT_EQ(p.labelH, 24); }},
      {"field 0 high", [](Inputs& in) { in.fieldH = 0; },
       [](const Placement& p) {
         EXPECT_EQ(p.fieldH, 24);
         // The row is laid out with the substitute height of 24, but the icon is centred on the
         // real one: (0 - 24) / 2 = -12.
         EXPECT_EQ(p.groupTop, p.fieldTop - 12);  // centred on the real height
       }},
      {"lost below, kept", [](Inputs& in) { in.keepCanvas = true, in.bgTop = 600; },
       [](const Placement& p) {
         // Keeping the canvas does not apply once it is wholly out of sight: its top at 600 is
         // below the 540-high view.
         EXPECT_EQ(p.canvasTop, 0);
         EXPECT_TRUE(p.moveCanvas);
       }},
      {"lost above, kept", [](Inputs& in) { in.keepCanvas = true, in.bgTop = -1000; },
       [](const Placement& p) { EXPECT_EQ(p.canvasTop, 0); }},
      {"visible pill", [](Inputs& in) { in.pillVisible = true; },
       [](const Placement& p) {
         EXPECT_EQ(p.pillSpace, 64);
         EXPECT_EQ(p.fieldLeft, 154 + 64);
         EXPECT_EQ(p.pillLeft, 154);
         EXPECT_EQ(p.pillTop, p.fieldTop + 2);
       }},
      {"button taller than the field", [](Inputs& in) { in.fieldH = 25, in.groupPM = {24, 30}; },
       [](const Placement& p) { EXPECT_EQ(p.groupTop, p.fieldTop - 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Inputs in = base();
    c.set(in);
    c.check(RoomViewLayout::Compute(in));
  }
}

}  // namespace

namespace {
using RoomViewLayout::Rect;

// A tip box of the canvas against the embeds; the canvas stands at (144, 10) in the room
// view, so the box is moved by that before it is compared.
TEST(RoomViewLayoutHits, BoxesOverlapEmbedsOnlyPastTheirEdges) {
  // Spans 244 to 444 across and 110 to 210 down. A box at 90 with width 10 ends at 90 + 144 + 10 =
  // 244 and only touches it; at 91 it overlaps by one.
  const std::vector<Rect> viewer {{244, 110, 200, 100}};
  struct Case {
    const char* what;
    std::vector<Rect> embeds;
    Rect box;
    bool hits;
  };
  const Case cases[] = {
      {"right edge on the viewer's left edge", viewer, {90, 150, 10, 10}, false},
      {"one unit further right", viewer, {91, 150, 10, 10}, true},
      {"left edge on the viewer's right edge", viewer, {300, 150, 10, 10}, false},
      {"one unit further left", viewer, {299, 150, 10, 10}, true},
      {"bottom edge on the viewer's top edge", viewer, {150, 90, 10, 10}, false},
      {"top edge on the viewer's bottom edge", viewer, {150, 200, 10, 10}, false},
      {"corners touching", viewer, {90, 90, 10, 10}, false},
      {"a box of no width with its corner inside", viewer, {150, 150, 0, 0}, true},
      {"over the viewer only when not moved by the canvas", viewer, {350, 150, 10, 10}, false},
      {"an embed of no height", {{244, 110, 200, 0}}, {150, 150, 10, 10}, false},
      {"an embed of no width", {{244, 110, 0, 100}}, {150, 150, 10, 10}, false},
      {"the second embed", {{0, 0, 10, 10}, {244, 110, 200, 100}}, {150, 150, 10, 10}, true},
      {"no embeds", {}, {150, 150, 10, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RoomViewLayout::HitsEmbed(c.embeds, 144, 10, c.box), c.hits);
  }
}

}  // namespace
