// The composition over web embeds on a real room: which spots stand in front of an embed,
// drawing one side of them, the content test, the overlay pass with its canvas states (the
// slot canvases recorded), and the room picture under a see-through page, read by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/MyPicture.h"
#include "platform/data/Codec.h"
#include "platform/loop/Loop.h"
#include "props/PropCache.h"
#include "props/decorations/DecorationManager.h"
#include "room/embeds/WebViewService.h"
#include "room/media/PictureProbe.h"
#include "room/model/PictureInfo.h"
#include "tests/room/paint/PaintTestSupport.h"
#include "tests/support/CrashRing.h"

using namespace painttest;

namespace {

// Colours are compared as 0xAARRGGBB, so 0 means a pixel nothing was drawn on. kBg is what a bare
// room background must read as.
constexpr uint32_t kBg = 0xFFC81E1E, kMagenta = 0xFFFF00FF;

// Stands in for the web view service. It keeps each slot's canvas state in a map the room reads
// back on its next pass, and logs each change as a short text, so a test can check both the end
// state and the order of calls. A slot is the embed's handle minus one.
struct Canvases : WebViewService {
  std::map<int64_t, OverlayCanvas> canvas;
  std::vector<std::string> calls;
  // Read with operator[], so a slot nobody set reads as false: its canvas lets clicks through.
  std::map<int64_t, bool> blocks;
  std::map<int64_t, std::vector<uint32_t>> painted;  // what each canvas showed at its repaint
  TheRoom* room { nullptr };
  bool composition { true };
  std::vector<std::string> scripts;

  bool CompositionMode() override { return composition; }
  // An unknown slot gives a default canvas and is not added to the map, so asking about a slot
  // never creates one.
  OverlayCanvas Overlay(int64_t slot) override { return canvas.count(slot) ? canvas[slot] : OverlayCanvas {}; }
  void SetOverlayVisible(int64_t slot, bool v) override {
    // The flag is stored as well as logged. Without that, the next pass would see the canvas as
    // still hidden and ask to show it again.
    canvas[slot].visible = v;
    calls.push_back("visible " + std::to_string(slot) + (v ? " 1" : " 0"));
  }
  bool OverlayBlocksClicks(int64_t slot) override { return blocks[slot]; }
  void SetOverlayInputPassThrough(int64_t slot, bool pass) override {
    calls.push_back("pass " + std::to_string(slot) + (pass ? " 1" : " 0"));
  }
  // Paints the canvas as the room view does, into a picture of the canvas's size.
  void RepaintOverlayNow(int64_t slot) override {
    calls.push_back("repaint " + std::to_string(slot));
    const auto& c = canvas[slot];
    auto pic = fw::Picture::New(c.width, c.height, 32);
    // The room draws in the canvas's own coordinates here. The pixels are then copied out, because
    // the picture is gone when this call returns and the tests read them later.
    room->PaintCompositionOverlay(*pic->Graphics(), slot);
    painted[slot].assign(pic->Pixels(), pic->Pixels() + c.width * c.height);
  }
  void RefreshOverlay(int64_t slot) override { calls.push_back("refresh " + std::to_string(slot)); }
  void ExecuteScriptView(int32_t, const std::string& s) override { scripts.push_back(s); }
  // Takes canvas coordinates, not room ones: a user at (150,100) over a canvas at (100,50) is read
  // at (50,50). The slot must have been repainted before, and the point must lie inside the
  // canvas, since rows are found by its width.
  uint32_t PaintedAt(int64_t slot, int64_t x, int64_t y) { return painted[slot][size_t(y * canvas[slot].width + x)]; }
};

// Puts the recording service under a real room. AddSpot and AddEmbed fill the room's door list,
// where a spot's position decides its depth among spots of one layer, so the order in which a test
// adds them matters.
class EmbedsTest : public PaintTest {
protected:
  std::shared_ptr<Canvases> views = std::make_shared<Canvases>();

  void SetUp() override {
    PaintTest::SetUp();
    // The prop cache, the decorations and the diagnostic time are shared by the whole process, so
    // they are cleared on both sides of a test to keep one test's pictures and timing out of the
    // next.
    PropM::ResetPropCache();
    TheRoom::LastOverlayDiagTicks() = 0;
    // The service holds a plain pointer to the room, so the base SetUp must have made the room
    // first. TearDown uninstalls the service before the base takes the fixture down.
    views->room = room.get();
    WebViewService::Install(views);
  }
  void TearDown() override {
    DecorationManager::ResetForTests();
    WebViewService::Install(nullptr);
    PropM::ResetPropCache();
    TheRoom::LastOverlayDiagTicks() = 0;
    PaintTest::TearDown();
  }

  // A rectangular spot at (left, top) of w x h; with a colour, a state picture filling it.
  std::shared_ptr<DoorInfo> AddSpot(int64_t layer, int64_t left, int64_t top, int64_t w, int64_t h,
                                    std::optional<fw::Color> colour = std::nullopt) {
    auto d = std::make_shared<DoorInfo>();
    // Ids follow the list position from 1, so the spot at index 0 has id 1. They are distinct only
    // as long as the list is not shortened in between.
    d->id = int64_t(room->door.size()) + 1;
    d->parentroom = room.get();
    d->x = left;
    d->y = top;
    // Index 0 is a filler. The corners follow as x,y pairs relative to the spot's location: (0,0),
    // (w,0), (w,h), (0,h).
    d->Points = {0, 0, 0, w, 0, w, h, 0, h};
    d->doorPrep();
    // Set after doorPrep, so that the edges are exactly the rectangle asked for, which the pixel
    // checks rely on.
    d->LeftEdge = left;
    d->TopEdge = top;
    d->RightEdge = left + w;
    d->BottomEdge = top + h;
    d->drawlayer = uint8_t(layer);
    if (colour) {
      auto rec = std::make_shared<PictureInfo>();
      // The state refers to the picture by this id. Adding 100 gives each listed spot its own
      // record: spot 3 uses picture 103.
      rec->id = 100 + d->id;
      rec->image = Solid(w, h, *colour);
      room->PICTURES.push_back(rec);
      d->picPosition = 1;
      d->stateInfos.push_back(std::make_shared<DoorStateInfo>(rec->id, 0, 0, false));
    }
    room->door.push_back(d);
    return d;
  }
  // A live embed on a spot, its slot's canvas lying over it.
  std::shared_ptr<DoorInfo> AddEmbed(int64_t layer, int64_t left, int64_t top, int64_t w, int64_t h, int32_t handle) {
    auto d = AddSpot(layer, left, top, w, h);
    d->webViewerActive = true;
    d->webViewHandle = handle;
    // The slot is one below the handle, so handle 1 owns slot 0. The canvas must match the spot's
    // rectangle, as the room composes the spot's area onto it. It starts hidden.
    auto& c = views->canvas[handle - 1];
    c.exists = true;
    c.left = left;
    c.top = top;
    c.width = w;
    c.height = h;
    return d;
  }
  // A stored decoration of one colour, drawn around the tags that wear its id.
  static int64_t Decoration(uint32_t argb) {
    DecorationManager::CacheInMemory(7, "", "plain", "",
                                     Solid(20, 10, fw::Color::FromARGB(argb))->ToData(fw::Picture::FormatPNG).ToString());
    return 7;
  }
  // One overlay pass, the 80 ms floor aside.
  void Pass() {
    // A last pass at time 0 looks long past, so the pass runs at once and a test can make several
    // in a row without waiting.
    room->mLastCompMicros = 0;
    room->RenderCompositionOverlay();
  }
};

// Checks the depth rule by itself: a spot is in front when its layer is higher than the embed's,
// or when the layers are equal and it comes later in the list. With the embed at index 2 on layer
// 0, s1 on layer 1 is in front although it comes earlier, while s0 on layer 0 is behind.
TEST_F(EmbedsTest, TheDepthTestPutsSpotsInFrontOfOrBehindAnEmbed) {
  Background(100, 100);
  auto s0 = AddSpot(0, 0, 0, 10, 10);
  auto s1 = AddSpot(1, 0, 0, 10, 10);
  auto embed = AddSpot(0, 0, 0, 10, 10);  // index 2
  auto s3 = AddSpot(3, 0, 0, 10, 10);
  auto s4 = AddSpot(0, 0, 0, 10, 10);
  auto s5 = AddSpot(9, 0, 0, 10, 10);
  struct Case {
    const char* what;
    // A value of -1 leaves the spot's own drawlayer in force. Any other value here replaces it:
    // with 2, s1 on layer 1 and s4 on layer 0 fall behind, and s3 on layer 3 stays in front.
    int8_t override_;
    int64_t embedIndex;
    bool nilAtEmbed;
    std::vector<bool> inFront;  // spots 0..5
  } cases[] = {
      {"no embed: every spot in front", -1, -1, false, {true, true, true, true, true, true}},
      {"past the end: none in front", -1, 6, false, {false, false, false, false, false, false}},
      {"nil at the index: the later spots", -1, 2, true, {false, false, false, true, true, true}},
      {"layer 0: higher layers and later layer-0 spots", -1, 2, false, {false, true, false, true, true, true}},
      {"override 2 over drawlayer 0: layer 1 behind, 3 in front", 2, 2, false, {false, false, false, true, false, true}},
      {"an override above 3 counts as 3: a later layer-3 spot in front", 7, 2, false, {false, false, false, true, false, true}},
  };
  for (const auto& c : cases) {
    embed->embedLayerOverride = c.override_;
    // Put back for each row, since an earlier row may have left a null entry here.
    room->door[2] = c.nilAtEmbed ? nullptr : embed;
    for (size_t i = 0; i < 6; ++i) {
      // In the row with the null entry there is no spot at index 2 to ask about.
      if (i != 2 || !c.nilAtEmbed) {
        EXPECT_EQ(room->DoorInFrontOfEmbed(room->door[i].get(), int64_t(i), c.embedIndex), c.inFront[i])
            << c.what << ", spot " << i;
      }
    }
  }
}

// The embed is at index 1 on layer 1. The spot at index 0 of the same layer therefore belongs to
// the side behind it, and the later layer-1 spots to the side in front. The two calls below differ
// only in the last argument, which picks the side.
TEST_F(EmbedsTest, OneLayerOfSpotsIsDrawnOnTheChosenSideWithShadowRotationAndLabel) {
  Background(300, 200);
  auto behind = AddSpot(1, 10, 10, 20, 20, fw::Color::RGB(0, 0, 255));
  auto embed = AddEmbed(1, 0, 0, 300, 200, 1);
  auto shadow = AddSpot(1, 50, 10, 20, 20, fw::Color::RGB(0, 0, 255));
  shadow->flags = DoorInfo::kShadow;
  auto nearly = AddSpot(1, 80, 10, 20, 20, fw::Color::RGB(0, 0, 255));
  nearly->getStateInfo()->opacity = 0.999f;
  auto turned = AddSpot(1, 120, 10, 40, 10, fw::Color::RGB(0, 0, 255));
  // The 40 x 10 spot turns about its centre (140,15) and then covers x 135 to 145 and y -5 to 35.
  // So (140,0) is filled only when turned, and (122,15) only when flat.
  turned->getStateInfo()->macAngle = 90;
  auto other = AddSpot(2, 200, 10, 20, 20, fw::Color::RGB(0, 0, 255));
  auto label = AddSpot(1, 0, 0, 4, 4);
  label->x = 100;
  label->y = 50;
  label->name = "Gate";
  label->flags = DoorInfo::kShowName;
  // The state is needed although its picture id matches nothing: a spot without a state gets no
  // label, as the end of this test checks.
  label->stateInfos.push_back(std::make_shared<DoorStateInfo>(999, 0, 0, false));  // a state with no picture
  (void)embed;
  (void)other;

  auto pic = fw::Picture::New(300, 200, 32);
  auto& g = *pic->Graphics();
  room->DrawDoorLayerInto(g, 1, 1, 1, true);
  EXPECT_EQ(Pixel(*pic, 15, 15), 0u) << "the spot before the embed lies behind it";
  EXPECT_EQ(Pixel(*pic, 55, 15) >> 24, 128u) << "a shadow spot at half strength";
  EXPECT_EQ(Pixel(*pic, 85, 15), 0xFF0000FFu) << "an opacity of 0.999 draws as it is";
  EXPECT_EQ(Pixel(*pic, 140, 0), 0xFF0000FFu) << "turned a quarter: it stands upright about its centre";
  EXPECT_EQ(Pixel(*pic, 122, 15), 0u) << "and no longer lies flat";
  EXPECT_EQ(Pixel(*pic, 205, 15), 0u) << "another layer is not drawn";

  // The label box is sized from the text, so the same font and size must be set before measuring.
  // That keeps the expected box right whatever the installed font's metrics are.
  g.SetTextFont("Arial");
  g.SetTextSize(11);
  const int64_t boxW = int64_t(g.TextWidth("Gate") + 5), boxH = int64_t(g.TextHeight() + 3);
  // The box is centred on the spot's x of 100 and starts one pixel above its y of 50.
  const int64_t bx = 100 - boxW / 2, by = 49;
  EXPECT_EQ(Pixel(*pic, bx + boxW / 2, by + 1) >> 24, 255u) << "the label box below the spot's location";
  EXPECT_EQ(Pixel(*pic, bx + 1, by + boxH / 2), 0xFFFFFFFFu) << "white at the box's left";
  EXPECT_EQ(Pixel(*pic, bx - 2, by + boxH / 2), 0u) << "nothing left of the box";
  EXPECT_EQ(Pixel(*pic, bx + 3, by + boxH + 1), 0u) << "nothing below the box";

  auto back = fw::Picture::New(300, 200, 32);
  room->DrawDoorLayerInto(*back->Graphics(), 1, 1, 1, false);
  EXPECT_EQ(Pixel(*back, 15, 15), 0xFF0000FFu) << "behind the embed";
  EXPECT_EQ(Pixel(*back, 85, 15), 0u);
  label->stateInfos.clear();
  auto none = fw::Picture::New(300, 200, 32);
  // Only the label's state list was emptied since the first drawing, so the missing box can have
  // no other cause.
  room->DrawDoorLayerInto(*none->Graphics(), 1, 1, 1, true);
  EXPECT_EQ(Pixel(*none, bx + 1, by + boxH / 2), 0u) << "a spot without a state gets no label";
}

TEST_F(EmbedsTest, RectanglesThatOnlyTouchDoNotOverlap) {
  struct Case {
    int64_t x, y, w, h;
    bool hit;
  } cases[] = {
      {0, 20, 10, 10, false},   // ends at the left edge
      {110, 20, 10, 10, false}, // starts at the right edge
      {50, 10, 10, 10, false},  // ends at the top edge
      {50, 70, 10, 10, false},  // starts at the bottom edge
      {1, 20, 10, 10, true},
      {50, 30, 0, 10, true},    // width 0 strictly inside
      {10, 30, 0, 10, false},   // width 0 on the left edge
      {0, 0, 200, 200, true},   // around the box
  };
  // The fixed box is given by its edges, 10,20 to 110,70, while each row gives a position and a
  // size. The first row ends at 0 + 10 = 10, exactly the left edge, and misses; starting at 1 it
  // ends at 11 and hits.
  for (const auto& c : cases)
    EXPECT_EQ(TheRoom::RectHit(c.x, c.y, c.w, c.h, 10, 20, 110, 70), c.hit) << c.x << "," << c.y << " " << c.w << "x" << c.h;
}

TEST_F(EmbedsTest, ContentOverAnEmbedIsFoundByLayerAndPlace) {
  Background(300, 200);
  auto embed = AddEmbed(1, 100, 50, 100, 100, 1);
  auto loose = Prop(3, 20, 20, fw::Color::RGB(0, 0, 255));
  // The room finds loose props through this shared cache by id, so prop 3 must be in it before the
  // rows place it.
  PropM::prop.insert(PropM::prop.begin(), loose);
  struct Case {
    const char* what;
    int8_t layer;
    int64_t looseX;  // -1: no loose prop
    int64_t userX;   // -1: no user
    bool hideUsers;
    int64_t frontSpotX;  // -1: none; a layer-3 picture of 20 x 20
    bool frontIsEmbed;
    bool has;
  } cases[] = {
      {"nothing", -1, -1, -1, false, -1, false, false},
      {"a loose prop over the box", -1, 150, -1, false, -1, false, true},
      {"a loose prop ending at the left edge", -1, 80, -1, false, -1, false, false},
      {"a loose prop starting at the right edge", -1, 200, -1, false, -1, false, false},
      {"a user over the box, hidden or not", -1, -1, 150, true, -1, false, true},
      {"a top-layer embed ignores props and users", 3, 150, 150, false, -1, false, false},
      {"a later layer-3 picture over a top-layer embed", 3, -1, -1, false, 150, false, true},
      {"another embed in front does not count", -1, -1, -1, false, 150, true, false},
  };
  for (const auto& c : cases) {
    embed->embedLayerOverride = c.layer;
    // The index 0 entry lies over the box in every row. The row named "nothing" therefore fails as
    // soon as that filler entry is counted as a prop.
    room->loosepropsid = {3, 3};  // index 0 holds no prop, even one that would overlap
    room->loosepropsx = {150, c.looseX};
    room->loosepropsy = {100, 100};
    // Only the id list is cut, which leaves the filler alone: the number of loose props follows
    // from the ids.
    if (c.looseX < 0) room->loosepropsid.resize(1);
    // Users are kept in two lists, and both must be emptied or the previous row's user would still
    // count as content.
    room->userLayered.clear();
    room->user.clear();
    if (c.userX >= 0) AddUser(7, "Ann", c.userX, 100, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
    room->hideUsers = c.hideUsers;
    while (room->door.size() > 1) room->door.pop_back();
    // The spot is added behind the embed in the list, so on layer 3 it is in front even of a
    // layer-3 embed.
    if (c.frontSpotX >= 0) {
      auto s = AddSpot(3, c.frontSpotX, 100, 20, 20, fw::Color::RGB(0, 0, 255));
      if (c.frontIsEmbed) {
        s->webViewerActive = true;
        s->webViewHandle = 2;
      }
    }
    EXPECT_EQ(room->CompEmbedHasContent(embed.get()), c.has) << c.what;
  }
  EXPECT_FALSE(room->CompEmbedHasContent(nullptr));
  room->hideUsers = false;
}

// Follows one canvas through its states. Content shows it, lets the pointer through and paints it.
// When the content leaves, one more repaint wipes the old picture while the canvas is still
// visible, and only the pass after that hides it. Further passes do nothing.
TEST_F(EmbedsTest, AnEmbedsCanvasShowsWhatComesOverItAndHidesAfterItLeaves) {
  Background(300, 200);
  auto embed = AddEmbed(0, 100, 50, 100, 100, 1);  // slot 0
  auto u = AddUser(7, "Ann", 20, 20, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  Pass();
  EXPECT_TRUE(views->calls.empty()) << "idle: nothing over the embed, the canvas stays hidden";

  // The embed covers (100,50) to (200,150), so this point is its middle and reads as (50,50) on
  // the canvas.
  u->x = 150;
  u->y = 100;
  Pass();
  EXPECT_EQ(views->calls, (std::vector<std::string> {"visible 0 1", "pass 0 1", "repaint 0"}));
  EXPECT_EQ(views->PaintedAt(0, 50, 50), 0xFF00C800u) << "the user shows on the canvas, at its place over the page";
  EXPECT_EQ(views->PaintedAt(0, 5, 5), 0u) << "the rest of the canvas is clear";

  views->calls.clear();
  u->x = 20;
  Pass();
  // There is no "visible" call here, as the canvas is already shown.
  EXPECT_EQ(views->calls, (std::vector<std::string> {"pass 0 1", "repaint 0"})) << "clearing: drawn once more";
  EXPECT_EQ(views->PaintedAt(0, 50, 50), 0u) << "the user is gone from the canvas";
  views->calls.clear();
  Pass();
  EXPECT_EQ(views->calls, std::vector<std::string> {"visible 0 0"}) << "then the canvas hides";
  views->calls.clear();
  Pass();
  EXPECT_TRUE(views->calls.empty());

  // A click-through embed keeps its canvas, which takes the clicks.
  views->canvas[0].enabled = true;
  u->x = 150;
  Pass();
  u->x = 20;
  Pass();
  views->calls.clear();
  // Without the click-through setting this would be the pass that hides the canvas.
  Pass();
  EXPECT_TRUE(views->calls.empty());
  EXPECT_TRUE(views->canvas[0].visible);

  // Where the canvas cannot let the pointer through, it stays hidden and the page keeps its clicks.
  views->canvas[0] = {true, false, false, 100, 50, 100, 100};
  // This makes the service report that the canvas would catch clicks. The user then stands over
  // the embed again, but showing the canvas would take the page's clicks away.
  views->blocks[0] = true;
  u->x = 150;
  Pass();
  EXPECT_FALSE(views->canvas[0].visible);
  (void)embed;
}

// Both embeds are drawn in one pass, so this checks that each slot keeps its own part. The user at
// (70,70) and the spot centred on (270,70) both fall on (50,50) of their canvas, once the canvas
// origins (20,20) and (220,20) are taken off.
TEST_F(EmbedsTest, TwoEmbedsEachShowOnlyWhatStandsOverThem) {
  Background(400, 200);
  AddEmbed(0, 20, 20, 100, 100, 1);
  AddEmbed(0, 220, 20, 100, 100, 2);
  AddUser(7, "Ann", 70, 70, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  auto front = AddSpot(3, 260, 60, 20, 20, fw::Color::RGB(0, 0, 255));
  (void)front;
  kc_test::ClearCrashRing();
  TheRoom::LastOverlayDiagTicks() = fw::Ticks() - 200;  // the last diagnostic over 3 s ago
  Pass();
  EXPECT_EQ(views->PaintedAt(0, 50, 50), 0xFF00C800u) << "the user over the first";
  EXPECT_EQ(views->PaintedAt(1, 50, 50), 0xFF0000FFu) << "the spot over the second";
  // A canvas painting again later shows its own embed still, not the one drawn last.
  views->RepaintOverlayNow(0);
  EXPECT_EQ(views->PaintedAt(0, 50, 50), 0xFF00C800u);
  EXPECT_EQ(views->PaintedAt(0, 0, 0) >> 24, 0u);
  // Inside a paint of the window the canvases are only asked to paint soon.
  views->calls.clear();
  // Set only around this one pass. With the flag on, each canvas gets a "refresh" in place of a
  // "repaint", and neither gets "visible", as both are already shown.
  room->inPaintEvent = true;
  Pass();
  room->inPaintEvent = false;
  EXPECT_EQ(views->calls, (std::vector<std::string> {"pass 0 1", "refresh 0", "pass 1 1", "refresh 1"}));

  auto ring = [] {
    std::string all;
    for (const auto& l : Globals::mCrashRing) all += l + "\n";
    return all;
  };
  const std::string first = ring();
  // The box is written as left, top, right, bottom, so a 100 x 100 embed at (20,20) ends at 120.
  EXPECT_NE(first.find("[OVL] emb h=1 idx=0 L=0 box=(20,20,120,120) transp=False"), std::string::npos) << first;
  EXPECT_NE(first.find("[OVL] usr Ann @(70,70) props=0/0 muted=False overEmb=[1]"), std::string::npos) << first;
  // The pass above has just written its diagnostic and so restarted the interval. With the ring
  // emptied, any "[OVL]" line found now would come from the second pass.
  kc_test::ClearCrashRing();
  Pass();
  EXPECT_EQ(ring().find("[OVL]"), std::string::npos) << "at most one diagnostic every 3 s";
}

// Sixteen embeds over a room of the largest background, a user over each: the room draws
// them all in one buffer, and each slot keeps only its embed's rectangle, so the overlays
// stay within the room's picture budget while each canvas still shows its own; once the
// embeds close, the room keeps none of it.
TEST_F(EmbedsTest, SixteenEmbedsKeepWithinTheRoomsBudgetAndLetGoWhenTheyClose) {
  Background(4096, 4096);
  // Taken before any embed exists, as the base for the growth limit below and for the exact
  // comparison at the end.
  const int64_t alone = room->RoomPixelsInUse(true);
  std::vector<std::shared_ptr<DoorInfo>> embeds;
  for (int32_t k = 0; k < 16; ++k) {
    // A grid of four by four, 240 apart with boxes 200 wide, so the embeds have gaps of 40 and
    // each user stands over one of them only. For k = 5, left and top are both 340.
    const int64_t left = 100 + 240 * (k % 4), top = 100 + 240 * (k / 4);
    embeds.push_back(AddEmbed(0, left, top, 200, 200, k + 1));
    AddUser(7 + k, "U" + std::to_string(k), left + 100, top + 100, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  }
  Pass();
  EXPECT_LE(room->RoomPixelsInUse(true), PictureProbe::kRoomPixels);
  // The limit is one buffer of the room's size plus a slice per embed, each side being 200 with a
  // margin of 2 at both ends. That is 16,777,216 + 665,856 pixels; a full-size buffer for each
  // slot would go far past it.
  EXPECT_LE(room->RoomPixelsInUse(true) - alone, 4096 * 4096 + 16 * 204 * 204);
  for (int32_t k = 0; k < 16; ++k) {
    views->RepaintOverlayNow(k);  // late, after every embed was drawn
    EXPECT_EQ(views->PaintedAt(k, 100, 100), 0xFF00C800u) << "slot " << k << " shows its own user";
  }
  // Closing is just this flag. The next pass has to notice it and drop the shared buffer and the
  // slices, bringing the use back to exactly the starting figure.
  for (auto& d : embeds) d->webViewerActive = false;
  Pass();
  EXPECT_EQ(room->RoomPixelsInUse(true), alone);
}

TEST_F(EmbedsTest, ThePassKeepsItsFloorAndStopsWithCompositionOff) {
  Background(300, 200);
  AddEmbed(0, 100, 50, 100, 100, 1);
  auto u = AddUser(7, "Ann", 150, 100, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  views->composition = false;
  Pass();
  EXPECT_TRUE(views->calls.empty());
  views->composition = true;
  room->PAINTROOM();  // the room paint ends with the pass
  // The three calls are show, pass-through and repaint, as for any canvas that gets its first
  // content.
  EXPECT_EQ(views->calls.size(), 3u);
  room->PAINTROOM();  // within 80 ms
  EXPECT_EQ(views->calls.size(), 3u) << "a second pass within 80 ms does nothing at once";
  // What that paint showed is not lost: the pass is made when the floor ends, once.
  ASSERT_TRUE(fw::RunLoopUntil([&] { return views->calls.size() > 3; }, 20000)) << "the skipped pass never came";
  const size_t afterTrailing = views->calls.size();
  // Runs the loop on after the trailing pass, so that one which kept rescheduling itself would
  // show up as extra calls.
  fw::DoEvents(200);
  EXPECT_EQ(views->calls.size(), afterTrailing) << "one trailing pass, no more";
  // Moves the time of the last pass back by 80,000 microseconds, the whole floor, instead of
  // waiting for it.
  room->mLastCompMicros -= 80000;
  room->PAINTROOM();
  // Two calls, not three: the canvas is already visible, so only pass-through and repaint follow.
  EXPECT_EQ(views->calls.size(), afterTrailing + 2) << "80 ms later the overlay is brought up to date";
  (void)u;
}

TEST_F(EmbedsTest, TheOverlayPictureFollowsTheEmbedsLayer) {
  Background(300, 200);
  auto embed = AddEmbed(0, 0, 0, 300, 200, 1);
  auto loose = Prop(3, 20, 20, fw::Color::RGB(0, 0, 255));
  PropM::prop.insert(PropM::prop.begin(), loose);
  // Index 0 is a filler again. The real prop covers (250,20) to (270,40), and the check reads
  // (255,25) inside it.
  room->loosepropsid = {0, 3};
  room->loosepropsx = {0, 250};
  room->loosepropsy = {0, 20};
  auto u = AddUser(7, "Ann", 100, 100, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  u->tag = Solid(30, 12, fw::Color::RGB(255, 255, 0));
  u->currentDecorationID = Decoration(kMagenta);
  // A point one pixel inside the name tag. The decoration is drawn around the tag, so 7 to the
  // left of this point lies on the decoration alone.
  const int64_t tx = u->NameXbounds(u->x) + 1, ty = u->NameYbounds(u->y) + 1;
  // The higher the embed's layer, the less is left to draw over it: on layer 0 everything, on
  // layer 1 only the tag and its decoration, on layers 2 and 3 none of these.
  struct Case {
    int8_t layer;
    bool loose, user, tag;
  } cases[] = {{0, true, true, true}, {1, false, false, true}, {2, false, false, false}, {3, false, false, false}};
  for (const auto& c : cases) {
    embed->embedLayerOverride = c.layer;
    views->canvas[0].visible = false;
    // Makes the pass believe the canvas had content last time, so it repaints even with nothing
    // over the embed. Otherwise PaintedAt would still show the previous layer's picture.
    room->mMacCompHadContent[0] = true;  // so every layer draws
    Pass();
    EXPECT_EQ(views->PaintedAt(0, 255, 25) == 0xFF0000FFu, c.loose) << "loose prop, layer " << int(c.layer);
    EXPECT_EQ(views->PaintedAt(0, 100, 100) == 0xFF00C800u, c.user) << "user, layer " << int(c.layer);
    EXPECT_EQ(views->PaintedAt(0, tx, ty) == 0xFFFFFF00u, c.tag) << "name tag, layer " << int(c.layer);
    EXPECT_EQ(views->PaintedAt(0, tx - 7, ty + 5) == kMagenta, c.tag) << "its decoration, layer " << int(c.layer);
  }
}

TEST_F(EmbedsTest, ABubbleOverAnEmbedShowsItsTailOnlyWhileNotFading) {
  Background(300, 200);
  AddEmbed(0, 0, 0, 300, 200, 1);
  auto u = AddUser(7, "Ann", 100, 100, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  // A plain white bubble gives the tail and the body one known colour that can be compared
  // exactly.
  Pref::customcolor = true;
  Pref::thecustomcolor = fw::Color::RGB(255, 255, 255);
  room->CHAT(u, "hello everybody", false, false);
  ASSERT_EQ(room->bubble.size(), 1u);
  auto b = room->bubble.front();
  ASSERT_GE(b->tailPoly.size(), 6u);
  // The fixed point (130,109) proves the tail only if the bubble starts to the right of it, so the
  // test stops here if the layout differs.
  ASSERT_EQ(b->x, 135);
  Pass();
  EXPECT_EQ(views->PaintedAt(0, 130, 109), 0xFFFFFFFFu) << "the tail between the bubble and its speaker";
  EXPECT_EQ(views->PaintedAt(0, b->x + b->width / 2, b->y + 2), 0xFFFFFFFFu) << "the body";
  // An opacity below 1 is what makes the bubble count as fading; its position and tail points stay
  // as they were.
  b->image->SetOpacity(0.5f);
  Pass();
  EXPECT_EQ(views->PaintedAt(0, 130, 109), 0u) << "a fading bubble comes without its tail";
  EXPECT_NE(views->PaintedAt(0, b->x + b->width / 2, b->y + 2), 0u) << "but with its body";
}

// The rectangle is scaled, widened by 2 pixels on each side and cut to the picture. At scale 1.5,
// edges 10 and 20 become 15 - 2 = 13 and 30 + 2 = 32. In the second row 99 + 2 = 101 is cut to
// 100.
TEST_F(EmbedsTest, AnEmbedsPixelRectangleIsWidenedAndKeptInThePicture) {
  auto d = std::make_shared<DoorInfo>();
  struct Case {
    int64_t l, t, r, b;
    double scale;
    int64_t want[4];
  } cases[] = {
      {10, 10, 20, 20, 1.5, {13, 13, 32, 32}},
      {0, 0, 99, 120, 1.0, {0, 0, 100, 100}},
      {200, 200, 300, 300, 1.0, {0, 0, 100, 100}},  // outside: the whole picture
  };
  for (const auto& c : cases) {
    d->LeftEdge = c.l;
    d->TopEdge = c.t;
    d->RightEdge = c.r;
    d->BottomEdge = c.b;
    int64_t got[4];
    TheRoom::EmbedPixelRect(*d, 100, 100, got[0], got[1], got[2], got[3], c.scale);
    EXPECT_EQ(std::vector<int64_t>(got, got + 4), std::vector<int64_t>(c.want, c.want + 4)) << c.l << "," << c.t;
  }
}

// ---------------------------------------------------------------- the page's room picture

std::shared_ptr<fw::Picture> DecodeDataURL(const std::string& url, std::string& kind) {
  // The kind is the text between "data:image/", which is 11 characters long, and ";base64,", which
  // is 8; the encoded bytes start right after that. A URL of another form, an empty one included,
  // gives null and leaves kind alone.
  const size_t comma = url.find(";base64,");
  if (url.rfind("data:image/", 0) != 0 || comma == std::string::npos) return nullptr;
  kind = url.substr(11, comma - 11);
  return fw::Picture::FromData(fw::Codec::DecodeBase64(url.substr(comma + 8)));
}

// Compares the three colour bytes and ignores alpha. Each may differ by up to 24, because JPEG
// does not keep colours exactly: for a channel of 200, anything from 176 to 224 passes.
bool Near(uint32_t a, uint32_t b) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > 24) return false;
  return true;
}

// The counterpart of the overlay test: here a higher embed layer means more in the picture. Users
// join at layer 1, tags with their decorations at layer 2, bubbles at layer 3.
TEST_F(EmbedsTest, ThePagesRoomPictureHoldsWhatLiesBelowTheEmbedsLayer) {
  Background(300, 200);
  AddSpot(0, 0, 0, 40, 40, fw::Color::RGB(0, 0, 255));  // behind every embed
  auto embed = AddEmbed(0, 0, 0, 300, 200, 1);
  auto later = AddSpot(0, 260, 160, 40, 40, fw::Color::RGB(255, 255, 255));  // in front of a layer-0 embed
  auto u = AddUser(7, "Ann", 150, 100, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  u->tag = Solid(30, 12, fw::Color::RGB(255, 255, 0));
  u->currentDecorationID = Decoration(kMagenta);
  const int64_t tx = u->NameXbounds(u->x) + 1, ty = u->NameYbounds(u->y) + 1;
  room->currentUserId = 9;
  room->CHAT(u, "hello everybody", false, false);
  ASSERT_EQ(room->bubble.size(), 1u);
  auto b = room->bubble.front();
  const int64_t bx = b->x + b->width / 2, by = b->y + 3;
  // The expected bubble colour is read from the bubble's own image rather than fixed. The check
  // below also requires it to differ from the background, or a bare room would pass as a bubble.
  const uint32_t bubbleAt = Pixel(*b->image->mNativePic, b->width / 2, 3);
  struct Case {
    int8_t layer;
    bool user, tag, bubble;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false}, {3, true, true, true}};
  for (const auto& c : cases) {
    embed->embedLayerOverride = c.layer;
    auto pic = room->RoomUnderEmbedPicture(embed.get());
    ASSERT_TRUE(pic);
    EXPECT_EQ(Pixel(*pic, 20, 20), 0xFF0000FFu) << "the spot before the embed, layer " << int(c.layer);
    // This spot comes after the embed on layer 0. Once the embed's layer is raised to 1 or more,
    // the spot is below it and enters the picture.
    EXPECT_EQ(Pixel(*pic, 280, 180), c.layer == 0 ? kBg : 0xFFFFFFFFu)
        << "the later layer-0 spot is in front of a layer-0 embed only, layer " << int(c.layer);
    EXPECT_EQ(Pixel(*pic, 150, 100) == 0xFF00C800u, c.user) << "user, layer " << int(c.layer);
    EXPECT_EQ(Pixel(*pic, tx, ty) == 0xFFFFFF00u, c.tag) << "tag, layer " << int(c.layer);
    EXPECT_EQ(Pixel(*pic, tx - 7, ty + 5) == kMagenta, c.tag) << "its decoration, layer " << int(c.layer);
    EXPECT_EQ(Pixel(*pic, bx, by) == bubbleAt && bubbleAt != kBg, c.bubble) << "bubble, layer " << int(c.layer);
  }
  (void)later;

  // A whisper the user reads in the room never goes into a page's picture.
  room->bubble.clear();
  room->CHAT(u, "just for you", true, false);
  ASSERT_EQ(room->bubble.size(), 1u);
  b = room->bubble.front();
  ASSERT_TRUE(b->whisper);
  room->PAINTROOM();
  // The control: the whisper must be visible in the room's own buffer at this point, or its
  // absence from the page's picture would prove nothing.
  const uint32_t inRoom = Pixel(*room->bufferDbl, b->x + b->width / 2, b->y + 3);
  EXPECT_NE(inRoom, kBg) << "the whisper shows in the room";
  // The embed still has layer 3 from the last row above, the layer at which ordinary bubbles are
  // included. The bubble is therefore left out for being a whisper, not because of its layer.
  auto pic = room->RoomUnderEmbedPicture(embed.get());
  EXPECT_EQ(Pixel(*pic, b->x + b->width / 2, b->y + 3), kBg) << "but not in the page's picture";
}

// The room dims a user a whisper leaves out (face, tag and decoration) and lights the one
// under the pointer; over a page and in the page's picture each shows as it is.
TEST_F(EmbedsTest, OverAndUnderAnEmbedUsersShowUndimmedAndUnlit) {
  Background(300, 200);
  auto embed = AddEmbed(0, 0, 0, 300, 200, 1);
  auto u = AddUser(7, "Ann", 150, 100, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  u->tag = Solid(30, 12, fw::Color::RGB(255, 255, 0));
  u->currentDecorationID = Decoration(kMagenta);
  room->currentUserId = 9;
  const int64_t tx = u->NameXbounds(u->x) + 1, ty = u->NameYbounds(u->y) + 1;
  struct Case {
    const char* what;
    bool whisperToAnother, hovered;
  } cases[] = {{"left out of a whisper", true, false}, {"under the pointer", false, true}};
  for (const auto& c : cases) {
    // Ann has id 7, so a whisper to 8 alone leaves her out. An empty list means no whisper is
    // being written.
    room->whisperIds = c.whisperToAnother ? std::vector<int64_t> {8} : std::vector<int64_t> {};
    room->mouseoveruserid = c.hovered ? 7 : 0;
    room->PAINTROOM();
    // Without this check the rows could pass with no dimming or lighting in effect at all.
    EXPECT_NE(Pixel(*room->bufferDbl, 150, 100), 0xFF00C800u) << "the room shades the face, " << c.what;
    if (c.whisperToAnother) {
      EXPECT_NE(Pixel(*room->bufferDbl, tx, ty), 0xFFFFFF00u) << "the room dims the tag";
      EXPECT_NE(Pixel(*room->bufferDbl, tx - 7, ty + 5), kMagenta) << "the room dims the decoration";
    }
    // Layer 0 is where the overlay draws face, tag and decoration alike. Layer 3, set further
    // down, puts all three in the page's picture, so each side is tested with everything it can
    // show.
    embed->embedLayerOverride = 0;
    views->canvas[0].visible = false;
    Pass();
    embed->embedLayerOverride = 3;
    auto below = room->RoomUnderEmbedPicture(embed.get());
    ASSERT_TRUE(below);
    const struct {
      const char* pass;
      std::function<uint32_t(int64_t, int64_t)> at;
    } passes[] = {{"over the page", [&](int64_t x, int64_t y) { return views->PaintedAt(0, x, y); }},
                  {"in the page's picture", [&](int64_t x, int64_t y) { return Pixel(*below, x, y); }}};
    for (const auto& p : passes) {
      EXPECT_EQ(p.at(150, 100), 0xFF00C800u) << "face " << p.pass << ", " << c.what;
      EXPECT_EQ(p.at(tx, ty), 0xFFFFFF00u) << "tag " << p.pass << ", " << c.what;
      EXPECT_EQ(p.at(tx - 7, ty + 5), kMagenta) << "decoration " << p.pass << ", " << c.what;
    }
  }
}

TEST_F(EmbedsTest, ThePagesPictureUsesTheCurrentBackgroundFrame) {
  Background(300, 200);
  auto embed = AddEmbed(0, 10, 10, 50, 50, 1);
  // Supplies the moving background by hand. Either frame may be null, and the room then falls back
  // to the next source: video first, then animation.
  struct Frames : PaintHooks {
    std::shared_ptr<fw::Picture> video, animation;
    std::shared_ptr<fw::Picture> BackgroundVideoFrame(TheRoom&) override { return video; }
    std::shared_ptr<fw::Picture> BackgroundAnimationFrame(TheRoom&) override { return animation; }
  };
  auto frames = std::make_shared<Frames>();
  PaintHooks::Install(frames);
  frames->animation = Solid(300, 200, fw::Color::RGB(0, 0, 255));
  EXPECT_EQ(Pixel(*room->RoomUnderEmbedPicture(embed.get()), 30, 30), 0xFF0000FFu) << "the animation's frame";
  frames->video = Solid(300, 200, fw::Color::RGB(0, 200, 0));
  EXPECT_EQ(Pixel(*room->RoomUnderEmbedPicture(embed.get()), 30, 30), 0xFF00C800u) << "the video's frame first";

  std::string kind;
  // The crop is the embed's own 50 x 50 area, so (25,25) is its middle. The comparison allows for
  // JPEG loss.
  auto crop = DecodeDataURL(embed->BuildRoomBgDataURL(false), kind);
  ASSERT_TRUE(crop);
  EXPECT_EQ(kind, "jpeg");
  EXPECT_TRUE(Near(Pixel(*crop, 25, 25), 0xFF00C800u));

  // A spot the room does not list gets the bare still background.
  auto stray = std::make_shared<DoorInfo>(*embed);
  // The copy has the same edges and parent room but is not in the door list, so it has no depth
  // there. The green video frame is still installed, which means that reading kBg shows the still
  // background was used.
  kc_test::ClearCrashRing();
  crop = DecodeDataURL(stray->BuildRoomBgDataURL(true), kind);
  ASSERT_TRUE(crop);
  EXPECT_TRUE(Near(Pixel(*crop, 25, 25), kBg));
  std::string all;
  for (const auto& l : Globals::mCrashRing) all += l + "\n";
  EXPECT_NE(all.find("[RoomBG] ok crop=50x50 src=bg 300x200 jpg="), std::string::npos) << all;
}

// The crop is the spot's rectangle cut to the 300 x 200 background. The second row loses 50 on
// both sides at the far corner. The third moves its left edge from -20 to 0 and keeps its width of
// 50, so it shows 0 to 50 rather than 0 to 30.
TEST_F(EmbedsTest, TheCropKeepsToTheBackground) {
  Background(300, 200);
  auto spot = AddEmbed(0, 0, 0, 10, 10, 1);
  struct Case {
    int64_t l, t, r, b;
    int64_t w, h;  // 0: no picture
    const char* line;
  } cases[] = {
      {20, 30, 120, 80, 100, 50, nullptr},
      {250, 150, 350, 250, 50, 50, nullptr},                       // cut at the edges
      {-20, 10, 30, 60, 50, 50, nullptr},                          // starts at 0, keeps its width
      {310, 10, 400, 60, 0, 0, "[RoomBG] clamped to zero src=300x200"},
      {40, 10, 40, 60, 0, 0, "[RoomBG] bad size w=0 h=50"},
  };
  for (const auto& c : cases) {
    spot->LeftEdge = c.l;
    spot->TopEdge = c.t;
    spot->RightEdge = c.r;
    spot->BottomEdge = c.b;
    // With the ring emptied for each row, the line a failed crop writes is found in entry 0, and
    // an empty entry 0 shows that a good crop wrote nothing.
    kc_test::ClearCrashRing();
    const std::string url = spot->BuildRoomBgDataURL(false);
    std::string kind;
    auto crop = DecodeDataURL(url, kind);
    if (c.w == 0) {
      EXPECT_TRUE(url.empty()) << c.l;
      EXPECT_EQ(Globals::mCrashRing[0].find(c.line) != std::string::npos, true) << Globals::mCrashRing[0];
      continue;
    }
    ASSERT_TRUE(crop) << c.l;
    EXPECT_EQ(crop->Width(), c.w) << c.l;
    EXPECT_EQ(crop->Height(), c.h) << c.l;
    EXPECT_TRUE(Globals::mCrashRing[0].empty()) << "success writes nothing unasked: " << Globals::mCrashRing[0];
  }
}

TEST_F(EmbedsTest, OnlyAJpegFrameWithOneComponentCountsAsGrey) {
  // SOI, an APP0 segment of 16 bytes, then a frame header with the component count.
  auto jpeg = [](uint8_t marker, uint8_t components) {
    std::vector<uint8_t> b {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    // The start marker takes 2 bytes, the segment's marker 2, and the length of 16 counts its own
    // two bytes. The frame marker therefore lands at offset 20, where a scan that skips the
    // segment by its length must arrive.
    b.resize(2 + 2 + 16, 0);
    for (uint8_t v : {uint8_t(0xFF), marker, uint8_t(0x00), uint8_t(0x0B), uint8_t(8), uint8_t(0), uint8_t(16),
                      uint8_t(0), uint8_t(16), components, uint8_t(1), uint8_t(0x11), uint8_t(0)})
      b.push_back(v);
    return b;
  };
  struct Case {
    std::vector<uint8_t> bytes;
    bool grey;
  } cases[] = {
      {jpeg(0xC0, 1), true},  {jpeg(0xC2, 1), true}, {jpeg(0xC0, 3), false},
      {jpeg(0xC4, 1), false},  // a table, not a frame: the scan runs out
      {{0xFF, 0xD8, 0x00, 0xC0, 0, 11, 8, 0, 16, 0, 16, 1}, false},  // no marker where one belongs
      {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0, 0, 0, 0, 0, 0}, false},  // a length below 2
  };
  for (const auto& c : cases) EXPECT_EQ(DoorInfo::JpegIsSingleChannel(c.bytes.data(), c.bytes.size()), c.grey);
  // What the encoder makes of a grey picture is read the same way.
  auto grey = Solid(40, 40, fw::Color::RGB(128, 128, 128));
  // Whether a grey picture is encoded with one component depends on the encoder, so the test asks
  // first. A one-component result must make the spot send PNG instead, and any other result JPEG.
  const auto bytes = grey->ToData(fw::Picture::FormatJPEG);
  const bool single = DoorInfo::JpegIsSingleChannel(bytes.Data(), size_t(bytes.Size()));
  auto spot = std::make_shared<DoorInfo>();
  Background(40, 40, fw::Color::RGB(128, 128, 128));
  spot->parentroom = room.get();
  spot->RightEdge = spot->BottomEdge = 40;
  EXPECT_EQ(spot->BuildRoomBgDataURL(false).rfind(single ? "data:image/png;base64," : "data:image/jpeg;base64,", 0), 0u);
}

TEST_F(EmbedsTest, ARoomPaintSendsASeeThroughPageItsRoomPicture) {
  Background(300, 200);
  auto embed = AddEmbed(1, 100, 50, 100, 100, 1);
  // No real page loads here, so the two flags say by hand that the page is see-through and its
  // document is ready to take a script.
  embed->webViewTransparent = true;
  embed->webEmbedDocLoaded = true;
  AddUser(7, "Ann", 150, 100, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  room->PAINTROOM();
  ASSERT_EQ(views->scripts.size(), 1u) << "the paint sent the page its picture";
  EXPECT_FALSE(embed->webRoomBgDirty);
  const std::string& url = embed->webRoomBgSent;
  // The spot remembers the URL it sent, and the script has to carry that same URL. The picture is
  // then decoded from it, where (50,50) is the user's place (150,100) less the embed's corner.
  ASSERT_NE(views->scripts[0].find(url), std::string::npos);
  std::string kind;
  auto pic = DecodeDataURL(url, kind);
  ASSERT_TRUE(pic);
  EXPECT_TRUE(Near(Pixel(*pic, 50, 50), 0xFF00C800u)) << "the user under the page (layer 1)";
  // The second paint comes too soon to send again, so it only marks the picture as out of date.
  // The flag must stay set, or a change made in this time would never reach the page.
  room->PAINTROOM();  // before the throttle allows another
  EXPECT_EQ(views->scripts.size(), 1u);
  EXPECT_TRUE(embed->webRoomBgDirty) << "left for the room view's poll";
}

}  // namespace
