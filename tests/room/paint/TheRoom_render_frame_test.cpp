// Frames of a real room, probed by pixel.
#include "graphics/MyPicture.h"
#include "props/PropCache.h"
#include "props/decorations/DecorationManager.h"
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

namespace {
// Pixels read as ARGB with alpha on top. kRed is RGB(200, 30, 30), the colour Background fills
// with when a test names none.
constexpr uint32_t kRed = 0xFFC81E1E, kGreen = 0xFF00C800, kBlue = 0xFF0000FF;
}

// Counts the two ways a room reaches its window apart: a request to refresh the canvas later, and
// a paint made at once.
struct RecordingCanvas : PaintHooks {
  int refreshes = 0, drawsNow = 0;
  void RefreshRoomCanvas(TheRoom&) override { ++refreshes; }
  void PaintRoomCanvasNow(TheRoom&) override { ++drawsNow; }
};

// Each gate alone must stop PAINTROOM before it creates bufferDbl, so the buffer's absence is the
// proof. No frame may be drawn before the loop, or the check would see an old buffer.
TEST_F(PaintTest, GatesKeepTheFrameUndrawn) {
  Background(100, 80);
  struct Case {
    const char* what;
    bool shown, loading, transferring;
  } cases[] = { { "not the shown room", false, false, false }, { "loading", true, true, false },
                { "transferring", true, false, true } };
  for (const auto& c : cases) {
    // The hook reads the case table on this test's stack, so it must not stay installed after the
    // test. The capture-free one set after the loop takes its place.
    RoomModelHooks::Current().IsShownRoom = [&](const TheRoomModel&) { return c.shown; };
    room->roomloading = c.loading;
    room->transfering = c.transferring;
    room->PAINTROOM();
    EXPECT_FALSE(room->bufferDbl) << c.what;
  }
  // The last case leaves transfering set, which would hold back the frame drawn next.
  room->roomloading = room->transfering = false;
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  auto canvas = std::make_shared<RecordingCanvas>();
  PaintHooks::Install(canvas);
  room->PAINTROOM();
  ASSERT_TRUE(room->bufferDbl);
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 40), kRed);
  EXPECT_EQ(canvas->refreshes, 1);
  EXPECT_TRUE(room->bufferFreshForPaint);
  EXPECT_GT(room->lastFullRebuildUs, 0);
  // Within a paint event the frame is still built, but asking for another refresh would only queue
  // one more paint of the same frame, so the count stays at 1.
  room->inPaintEvent = true;
  room->PAINTROOM();
  EXPECT_EQ(canvas->refreshes, 1) << "the running paint event shows the frame itself";
  room->inPaintEvent = false;
  // The forced repaint goes through PaintRoomCanvasNow, which is counted on its own.
  room->forceRoomRepaintNow();
  EXPECT_EQ(canvas->drawsNow, 1);
}

// A frame that cannot be drawn says why, in the dark red of a frame not drawn, and leaves
// the last frame in place.
TEST_F(PaintTest, AFrameWithNoBackgroundSaysWhyInDarkRed) {
  std::vector<std::pair<std::string, uint32_t>> lines;
  Globals::MainDebugEnabled = [] { return true; };
  // The logger keeps only graphics lines that begin with the early return text, so other debug
  // output cannot upset the count of one. The mask drops the top byte and leaves plain RGB to
  // compare.
  Globals::DebugConsoleLogCat = [&](int64_t cat, const std::string& text, fw::Color c) {
    if (cat == Globals::GFX && text.rfind("[PAINTmac] early return", 0) == 0)
      lines.push_back({text, uint32_t(c.ToInteger() & 0xFFFFFF)});
  };
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  room->CurrentBG.reset();
  room->PAINTROOM();
  // Both hooks are cleared before the ASSERT, which leaves the test when it fails: the logger
  // holds a reference to the local list and must not outlive it.
  Globals::DebugConsoleLogCat = nullptr;
  Globals::MainDebugEnabled = nullptr;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, "[PAINTmac] early return: CurrentBG is nil");
  EXPECT_EQ(lines[0].second, 0xAA0000u);
  EXPECT_FALSE(room->bufferDbl);
}

// Paints one room three times, adding a chat bubble and then hiding the users. The probes sit
// where one item covers the background without another on top, so each colour names the item that
// was drawn.
TEST_F(PaintTest, AvatarsPropsTagsAndBubblesAreDrawnOverTheBackground) {
  Background(300, 200);
  auto face = Prop(1, 44, 44, fw::Color::RGB(0, 200, 0));
  auto u = AddUser(7, "Ann", 100, 100, face);
  // Offsets of worn props count from 21 left of and above the user: 21 - 5 puts the left edge 5
  // left of x 100, and 21 - 40 puts the top 40 above y 100. The square covers 95 to 104 by 60 to
  // 69, clear of the face, which starts near y 78.
  auto hat = Shown(std::make_shared<PropInfo>(2, 0u, int16_t(21 - 5), int16_t(21 - 40), 0, Solid(10, 10, fw::Color::RGB(0, 0, 255))));
  u->props = { hat };
  auto loose = Prop(3, 20, 20, fw::Color::RGB(0, 0, 255));
  // The prop cache is static and outlives the room, so it is emptied before use and again at the
  // end, lest a prop of this test turn up in another.
  PropM::ResetPropCache();
  PropM::prop.insert(PropM::prop.begin(), loose);  // the cache has the loose prop
  // The three lists run in parallel and start with a zero entry. The real prop is at index 1: id 3
  // with its top left corner at (250, 20), so (255, 25) lies inside it.
  room->loosepropsid = { 0, 3 };
  room->loosepropsx = { 0, 250 };
  room->loosepropsy = { 0, 20 };
  u->tag = Solid(30, 12, fw::Color::RGB(255, 255, 0));
  room->PAINTROOM();
  auto& f = *room->bufferDbl;
  EXPECT_EQ(Pixel(f, 5, 5), kRed) << "background";
  EXPECT_EQ(Pixel(f, 90, 110), kGreen) << "face prop centred on the user";
  EXPECT_EQ(Pixel(f, 100, 65), kBlue) << "worn prop over the face";
  EXPECT_EQ(Pixel(f, 255, 25), kBlue) << "loose prop at its place, no offsets";
  const int64_t tx = u->NameXbounds(u->x), ty = u->NameYbounds(u->y);
  EXPECT_EQ(Pixel(f, tx + 1, ty + 1), 0xFFFFFF00u) << "name tag";

  Pref::customcolor = true;
  // A fixed white bubble colour makes the body and tail pixels predictable.
  Pref::thecustomcolor = fw::Color::RGB(255, 255, 255);
  room->CHAT(u, "hello everybody", false, false);
  ASSERT_EQ(room->bubble.size(), 1u) << "the chat line made a bubble";
  auto b = room->bubble.front();
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, b->x + b->width / 2, b->y + 2), 0xFFFFFFFFu) << "bubble body";
  // The tail probes below use fixed columns. They hold only while the bubble starts at 135, right
  // of the speaker at 100: column 130 is then past the face, which ends near 121, and still short
  // of the body.
  ASSERT_EQ(b->x, 135);
  EXPECT_EQ(Pixel(*room->bufferDbl, 130, 109), 0xFFFFFFFFu) << "the tail between the bubble and its speaker";
  EXPECT_EQ(Pixel(*room->bufferDbl, 130, 90), kRed) << "beside the tail";

  room->hideUsers = true;
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 90, 110), kRed) << "hidden users";
  PropM::ResetPropCache();
}

// With a half opaque background, whatever the buffer held before would show through, so the frame
// has to start from a cleared surface. Blended over the old opaque user, the alpha at (50, 50)
// would stay 255 instead of 128.
TEST_F(PaintTest, MovingUserOverSeeThroughBackgroundLeavesNoTrail) {
  room->SetBackground(Solid(200, 100, fw::Color::WithOpacity(0, 0, 0, 128)));
  auto u = AddUser(7, "Ann", 50, 50, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 50), kGreen);
  u->x = 150;
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 50) >> 24, 128u) << "the old place shows the background only";
  EXPECT_EQ(Pixel(*room->bufferDbl, 150, 50), kGreen);
}

// All three users wear the same green, so a difference at a probe can come only from the dimming.
// User 1 is spared as the own user, user 2 as the target, and user 3 is neither.
TEST_F(PaintTest, WhisperDimsOthersButNotTargetsNorSelf) {
  Background(300, 100);
  room->currentUserId = 1;
  AddUser(1, "Me", 50, 50, Prop(1, 20, 20, fw::Color::RGB(0, 200, 0)));
  AddUser(2, "Target", 150, 50, Prop(2, 20, 20, fw::Color::RGB(0, 200, 0)));
  AddUser(3, "Other", 250, 50, Prop(3, 20, 20, fw::Color::RGB(0, 200, 0)));
  room->AddWhisperUser(2, "Target");
  ASSERT_TRUE(room->HasWhisperTargets());
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 50), kGreen);
  EXPECT_EQ(Pixel(*room->bufferDbl, 150, 50), kGreen);
  EXPECT_NE(Pixel(*room->bufferDbl, 250, 50), kGreen) << "not a target: dimmed";
}

TEST_F(PaintTest, PassOrderByOverlappingItems) {
  Background(200, 200);
  // Layer 0 spot filled blue under a user; layer 3 spot filled green over the user.
  auto spot = [&](int64_t layer, uint32_t argb, int64_t x) {
    auto d = std::make_shared<DoorInfo>();
    d->parentroom = room.get();
    d->x = x;
    d->y = 100;
    // The points are a leading 0 and then x, y pairs relative to the spot's own position. This
    // square reaches 30 to each side, so the spot at x 60 covers 30 to 90.
    d->Points = { 0, -30, -30, 30, -30, 30, 30, -30, 30 };
    d->drawlayer = uint8_t(layer);
    d->mMacBackgroundARGB = argb;
    room->door.push_back(d);
  };
  spot(0, 0xFF0000FF, 60);
  spot(3, 0xFF00C800, 140);
  // Each user stands in the middle of a spot and is smaller than it, 20 against 60 pixels. The
  // centre therefore shows which was drawn last, and (45, 80) shows the spot alone.
  AddUser(7, "Ann", 60, 100, Prop(1, 20, 20, fw::Color::RGB(255, 255, 0)));
  AddUser(8, "Bob", 140, 100, Prop(2, 20, 20, fw::Color::RGB(255, 255, 0)));
  room->PAINTROOM();
  auto& f = *room->bufferDbl;
  EXPECT_EQ(Pixel(f, 60, 100), 0xFFFFFF00u) << "the user over a layer-0 spot";
  EXPECT_EQ(Pixel(f, 45, 80), kBlue) << "the layer-0 spot around the user";
  EXPECT_EQ(Pixel(f, 140, 100), kGreen) << "a layer-3 spot over the user";
}

TEST_F(PaintTest, SpotPicturePlacementByPosition) {
  Background(300, 300);
  auto rec = std::make_shared<PictureInfo>();
  rec->id = 5;
  rec->image = Solid(100, 50, fw::Color::RGB(0, 0, 255));
  room->PICTURES.push_back(rec);
  auto d = std::make_shared<DoorInfo>();
  d->parentroom = room.get();
  d->x = 150;
  d->y = 150;
  d->Points = { 0, -30, -30, 30, -30, 30, 30, -30, 30 };
  // The points are set before doorPrep, which works from them.
  d->doorPrep();
  // The state's first value, 5, is the id of the picture record above, and that is how the spot
  // finds its image.
  d->stateInfos.push_back(std::make_shared<DoorStateInfo>(5, 0, 0, false));
  room->door.push_back(d);
  struct Case {
    uint8_t pos;
    int64_t px, py;
    bool blue;
  } cases[] = { { 0, 150 - 49, 150, true }, { 0, 150 - 51, 150, false }, { 1, 150 + 99, 150 + 49, true },
                { 4, 150, 150 - 30 + 15 + 2, true }, { 4, 150, 150 - 30 + 10, false } };
  for (const auto& c : cases) {
    // Position 0 centres the 100 by 50 picture on the spot, so it starts at x 100: 101 is blue and
    // 99 is not. Position 1 puts its top left corner there, making (249, 199) its last pixel.
    // Position 4 fits it into the 60 by 60 box as 60 by 30, starting 15 rows down at y 135: 137 is
    // blue and 130 is not.
    d->picPosition = c.pos;
    room->PAINTROOM();
    // Only blue or not blue is compared, so a probe beside the picture need not name what lies
    // there instead.
    EXPECT_EQ(Pixel(*room->bufferDbl, c.px, c.py) == kBlue, c.blue)
        << "position " << int(c.pos) << " at " << c.px << "," << c.py;
  }
}

// The first half paints the frame with the outlines off and on. The second half checks
// DoorShapePointsMac by itself, whose result is a flat list of x, y pairs in room coordinates.
TEST_F(PaintTest, SpotOutlinesShowWithShowDoorsAndHandlesWhenSelected) {
  Background(200, 200, fw::Color::RGB(0, 0, 0));
  auto d = std::make_shared<DoorInfo>();
  d->parentroom = room.get();
  d->type = DoorInfo::kPassage;
  d->x = 100;
  d->y = 100;
  d->Points = { 0, -50, -50, 50, -50, 50, 50, -50, 50 };
  room->door.push_back(d);
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 50), 0xFF000000u) << "Show Doors is off";
  // The setting lives in a shared view state, not in the room, so the same room and spot draw
  // differently in the next frame.
  RoomViewState::Shared().showDoors = true;
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 50), 0xFFFFFFFFu) << "the outline in the outline colour";
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 100), 0xFFFFFFFFu) << "the closing edge";
  // Four corners give eight numbers. The first corner is not repeated, although the painted
  // outline above does have its closing edge.
  EXPECT_EQ(room->DoorShapePointsMac(d.get()).size(), 8u) << "straight: not closed";
  d->curve = 0.5f;
  const auto curved = room->DoorShapePointsMac(d.get());
  // Four sides of 12 samples plus the first corner make 49 points, or 98 numbers, so the last
  // point sits at indices 96 and 97.
  EXPECT_EQ(curved.size(), 2u * 49) << "12 samples a side after the first corner";
  EXPECT_EQ(curved[96], curved[0]);
  EXPECT_EQ(curved[97], curved[1]) << "ends on the first corner";
  EXPECT_TRUE(room->DoorShapePointsMac(nullptr).empty());
  // A 100 square at (10, 20): samples in single precision, cut toward zero.
  d->x = 10;
  d->y = 20;
  d->Points = { 0, 0, 0, 100, 0, 100, 100, 0, 100 };
  d->curve = 0;
  // Without a curve the corners are just moved by the spot's position: (100, 100) becomes (110,
  // 120).
  EXPECT_EQ(room->DoorShapePointsMac(d.get()), (std::vector<int64_t> { 10, 20, 110, 20, 110, 120, 10, 120 }));
  d->curve = 0.5f;
  const auto square = room->DoorShapePointsMac(d.get());
  ASSERT_EQ(square.size(), 2u * 49);
  const std::vector<int64_t> start(square.begin(), square.begin() + 8);
  // Each side is a cubic whose slope at a corner is the curve value times the line between the two
  // neighbouring corners, here (50, -50) at the first. One twelfth along the top side gives about
  // (15.15, 16.18), and one sixth gives (22.04, 13.06), cut to (15, 16) and (22, 13).
  EXPECT_EQ(start, (std::vector<int64_t> { 10, 20, 15, 16, 22, 13, 30, 10 }));
  // Every twelfth point is a corner. Point 42 is halfway up the closing side, where the curve
  // bulges 12.5 to the left: 10 - 12.5 = -2.5, which cut toward zero is -2, while rounding down
  // would give -3.
  const std::pair<size_t, std::pair<int64_t, int64_t>> at[] = {
    { 12, { 110, 20 } }, { 24, { 110, 120 } }, { 36, { 10, 120 } }, { 42, { -2, 70 } }, { 48, { 10, 20 } }
  };
  for (const auto& [k, p] : at) EXPECT_EQ(std::make_pair(square[2 * k], square[2 * k + 1]), p) << "point " << k;
}

namespace {
// Supplies the frames a playing background would. An empty pointer means that source has nothing
// to show, so a test moves down the order by resetting one.
struct Media : PaintHooks {
  std::shared_ptr<fw::Picture> video, animation;
  std::vector<std::string> calls;
  std::shared_ptr<fw::Picture> BackgroundVideoFrame(TheRoom&) override { return video; }
  std::shared_ptr<fw::Picture> BackgroundAnimationFrame(TheRoom&) override { return animation; }
  void RenderCompositionOverlay(TheRoom&) override { calls.push_back("overlay"); }
};
}  // namespace

// All three sources are present at first, each in its own colour, and are removed from the top, so
// each frame shows which of those left wins.
TEST_F(PaintTest, BackgroundIsTheVideoFrameThenTheAnimationFrameThenTheStill) {
  Background(100, 80);
  auto media = std::make_shared<Media>();
  PaintHooks::Install(media);
  media->video = Solid(100, 80, fw::Color::RGB(0, 0, 255));
  media->animation = Solid(100, 80, fw::Color::RGB(0, 200, 0));
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 5, 5), kBlue);
  media->video.reset();
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 5, 5), kGreen);
  media->animation.reset();
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 5, 5), kRed);
  // The overlay is asked for once a frame, whichever source gave the background.
  EXPECT_EQ(media->calls, (std::vector<std::string>{ "overlay", "overlay", "overlay" }));
}

// The store's decorations around the tags: the own tag takes the room's decoration, and a
// tag dimmed by a whisper dims its decoration to half.
TEST_F(PaintTest, OwnTagAdoptsTheRoomDecorationAndDimmedTagsDimTheirDecoration) {
  Background(300, 100);
  // The decoration store takes encoded file bytes, so the solid pictures are turned into PNG data
  // first.
  auto png = [](fw::Color c) { return Solid(20, 10, c)->ToData(fw::Picture::FormatPNG).ToString(); };
  DecorationManager::CacheInMemory(12, "", "blue", "", png(fw::Color::RGB(0, 0, 255)));
  DecorationManager::CacheInMemory(7, "", "green", "", png(fw::Color::RGB(0, 200, 0)));
  room->currentUserId = 1;
  // The own user starts without a decoration of its own. Painting copies the room's 12 into the
  // user record, which the check after the frame relies on.
  room->lastDecoID = 12;
  auto me = AddUser(1, "Me", 50, 50);
  me->tag = Solid(30, 12, fw::Color::RGB(255, 255, 0));
  auto other = AddUser(2, "Other", 150, 50);
  other->tag = Solid(30, 12, fw::Color::RGB(255, 255, 0));
  other->currentDecorationID = 7;
  AddUser(3, "Target", 250, 50);
  // With user 3 as the target, user 2 is neither target nor self, so its tag and decoration are
  // the dimmed ones.
  room->AddWhisperUser(3, "Target");
  room->PAINTROOM();
  // The store is static, so it is emptied as soon as the frame is drawn, before the checks.
  DecorationManager::ResetForTests();
  EXPECT_EQ(me->currentDecorationID, 12);
  // Beside each tag, inside the decoration's box (13 pixels wider a side).
  auto beside = [&](const std::shared_ptr<UserInfo>& u) {
    // Six pixels left of the tag is outside the tag but within the 13 the decoration adds, so the
    // probe reads the decoration and not the yellow of the tag.
    return Pixel(*room->bufferDbl, u->NameXbounds(u->x) - 6, u->NameYbounds(u->y) + 6);
  };
  EXPECT_EQ(beside(me), kBlue);
  const uint32_t dimmed = beside(other);
  // Half of the decoration's green 200 plus half of the background's 30 is 115. Red has nothing
  // from the decoration and half of the background's 200, which is 100.
  EXPECT_NEAR(int((dimmed >> 8) & 0xFF), 115, 3) << "not a whisper target: half the decoration over the background";
  EXPECT_NEAR(int((dimmed >> 16) & 0xFF), 100, 3) << "the background's red at half";
}

TEST_F(PaintTest, StrokesBehindAndInFrontOfTheUsers) {
  Background(200, 100, fw::Color::RGB(0, 0, 0));
  // The avatar covers x 80 to 119 and y 30 to 69, so both strokes cross it. Column 100 tells which
  // is on top, and column 40 shows the back stroke without the user.
  AddUser(7, "Ann", 100, 50, Prop(1, 40, 40, fw::Color::RGB(0, 200, 0)));
  auto stroke = [&](int16_t type, int64_t y, fw::Color c) {
    auto d = std::make_shared<DrawInfo>();
    d->type = type;
    d->pensize = 4;
    d->rgbcolor = c;
    d->pointsMac = { 20, y, 180, y };
    room->draw.push_back(d);
  };
  stroke(0, 40, fw::Color::RGB(255, 0, 0));
  stroke(int16_t(DrawInfo::kFront), 60, fw::Color::RGB(0, 0, 255));
  // With a pen size of 0, the yellow at (20, 88) can come only from the fill.
  auto filled = std::make_shared<DrawInfo>();
  filled->type = DrawInfo::kClosed;
  filled->pensize = 0;
  filled->colorfill = fw::Color::RGB(255, 255, 0);
  filled->pointsMac = { 10, 80, 30, 80, 30, 95, 10, 95 };
  room->draw.push_back(filled);
  room->PAINTROOM();
  auto& f = *room->bufferDbl;
  EXPECT_EQ(Pixel(f, 40, 41), 0xFFFF0000u) << "a back stroke beside the user";
  EXPECT_EQ(Pixel(f, 100, 41), kGreen) << "the user over a back stroke";
  EXPECT_EQ(Pixel(f, 100, 61), kBlue) << "a front stroke over the user";
  EXPECT_EQ(Pixel(f, 20, 88), 0xFFFFFF00u) << "a filled polygon";
}

// Strokes are kept drawn between frames: one added later shows, one taken away or a
// replaced list leaves no mark, and a new room size redraws them.
TEST_F(PaintTest, StrokesAddedOrRemovedBetweenFramesShowAsTheyStand) {
  Background(200, 100, fw::Color::RGB(0, 0, 0));
  auto line = [&](int64_t y, fw::Color c, int16_t type = 0) {
    auto d = std::make_shared<DrawInfo>();
    d->type = type;
    d->pensize = 4;
    d->rgbcolor = c;
    d->pointsMac = { 20, y, 180, y };
    return d;
  };
  const uint32_t black = 0xFF000000u;
  auto red = line(20, fw::Color::RGB(255, 0, 0));
  room->draw = { red };
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 21), 0xFFFF0000u);
  auto blue = line(60, fw::Color::RGB(0, 0, 255));
  // Adding to the end leaves the earlier strokes as they were, the case in which the kept layer
  // stays usable. Both strokes are probed, since the new one must show without costing the old
  // one.
  room->draw.push_back(blue);
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 21), 0xFFFF0000u) << "the earlier stroke stays";
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 61), 0xFF0000FFu) << "the added stroke shows";
  // The stroke that stays is the same object as before, but the one under it is gone. A layer that
  // was only ever added to would still show red at y 21.
  room->draw = { blue };
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 21), black) << "a removed stroke is gone";
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 61), 0xFF0000FFu);
  // Same length, another stroke at the front of the list: drawn anew, not appended.
  room->draw = { line(80, fw::Color::RGB(0, 255, 0)) };
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 61), black);
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 81), 0xFF00FF00u);
  // The front stroke is added together with the size change, so neither depth can be carried over
  // from the earlier frame.
  room->draw.push_back(line(10, fw::Color::RGB(255, 255, 0), int16_t(DrawInfo::kFront)));
  Background(300, 150, fw::Color::RGB(0, 0, 0));
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 81), 0xFF00FF00u) << "redrawn at the new size";
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 11), 0xFFFFFF00u) << "front strokes keep their own layer";
  // An empty list has to clear both depths, not leave their last pictures in place.
  room->draw.clear();
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 81), black);
  EXPECT_EQ(Pixel(*room->bufferDbl, 100, 11), black);
}

// A prop still fading in shows at fadein / 10 of its strength, worn or loose, and a
// dimmed wearer halves that again; a record the fader never stepped (step 0) shows whole.
TEST_F(PaintTest, PropsFadingInShowAtTheirStep) {
  Background(200, 100, fw::Color::RGB(0, 0, 0));
  auto face = Prop(1, 20, 20, fw::Color::RGB(0, 200, 0));
  auto u = AddUser(7, "Ann", 50, 50, face);
  auto loose = Prop(3, 20, 20, fw::Color::RGB(0, 0, 200));
  PropM::ResetPropCache();
  PropM::prop.insert(PropM::prop.begin(), loose);
  room->loosepropsid = { 0, 3 };
  room->loosepropsx = { 0, 140 };
  room->loosepropsy = { 0, 40 };
  struct Case {
    uint8_t step;
    int faceGreen, looseBlue;
  } cases[] = { { 10, 200, 200 }, { 5, 100, 100 }, { 1, 20, 20 }, { 0, 200, 200 } };
  // The strength is a tenth for each step: 5 gives 200 * 5 / 10 = 100 and 1 gives 20. Step 0 is
  // the exception and shows the full 200, not nothing. The probes are the centres of the two
  // props, the loose one running from (140, 40).
  for (const auto& c : cases) {
    face->fadein = c.step;
    loose->fadein = c.step;
    room->PAINTROOM();
    EXPECT_NEAR(int(Pixel(*room->bufferDbl, 50, 50) >> 8 & 255), c.faceGreen, 2) << int(c.step);
    EXPECT_NEAR(int(Pixel(*room->bufferDbl, 150, 50) & 255), c.looseBlue, 2) << int(c.step);
  }
  // The two reductions multiply: 200 * 0.5 for the step and 0.5 again for the dimming give 50.
  face->fadein = 5;
  AddUser(1, "Other", 10, 10);
  room->AddWhisperUser(1, "Me");
  // Ann has id 7, so she is neither the own user nor the whisper target, and is dimmed.
  room->currentUserId = 2;
  room->PAINTROOM();
  EXPECT_NEAR(int(Pixel(*room->bufferDbl, 50, 50) >> 8 & 255), 50, 2) << "dimmed and fading";
  PropM::ResetPropCache();
}

TEST_F(PaintTest, HoveredUserIsBrightenedButNeverTheOwn) {
  Background(200, 100, fw::Color::RGB(0, 0, 0));
  room->currentUserId = 1;
  AddUser(1, "Me", 50, 50, Prop(1, 20, 20, fw::Color::RGB(100, 100, 100)));
  AddUser(2, "You", 150, 50, Prop(2, 20, 20, fw::Color::RGB(100, 100, 100)));
  room->PAINTROOM();
  // Both avatars wear the same grey over the same black, so this one value also serves as the
  // expected pixel of the own avatar below.
  const uint32_t plain = Pixel(*room->bufferDbl, 150, 50);
  room->mouseoveruserid = 2;
  room->PAINTROOM();
  EXPECT_GT(Pixel(*room->bufferDbl, 150, 50) & 0xFF, plain & 0xFF) << "hovered: brighter";
  room->mouseoveruserid = 1;
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 50), plain) << "the own avatar is never highlighted";
  // With the preference set, hovering the other user has to give the plain pixel again, though the
  // same hover brightened it before.
  Pref::dontHighlightAvatars = true;
  room->mouseoveruserid = 2;
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, 150, 50), plain);
}

// A dimmed user and a hovered one are drawn from their records' shaded copies, made once
// and kept while the picture stays, with the pixels that halving the prop's strength at
// draw time (within 1 a channel: the half-alpha copy rounds differently) and brightening
// a copy of it give; a picture swapped in without updateProp gets a copy of its own.
TEST_F(PaintTest, DimmedAndHoveredUsersAreDrawnFromTheirRecordsShadedCopies) {
  const fw::Color ground = fw::Color::RGB(40, 80, 120), colour = fw::Color::RGB(200, 100, 20);
  Background(300, 100, ground);
  room->currentUserId = 1;
  auto dim = Prop(2, 20, 20, colour), lit = Prop(3, 20, 20, colour);
  AddUser(1, "Me", 50, 50, Prop(1, 20, 20, colour));
  AddUser(2, "Other", 150, 50, dim);
  AddUser(3, "Target", 250, 50, lit);
  room->AddWhisperUser(3, "Target");
  // The hovered user is also the whisper target, so it is brightened without being dimmed, while
  // user 2 is dimmed without being hovered. Each copy is thus tested alone.
  room->mouseoveruserid = 3;
  room->PAINTROOM();

  // The painter's former pixels: the prop over the ground at half strength, and a
  // brightened copy of the prop drawn whole.
  auto before = Solid(20, 20, ground);
  before->Graphics()->SetTransparency(50);
  before->Graphics()->DrawPicture(*dim->PROP, 0, 0);
  const uint32_t half = Pixel(*before, 10, 10);
  const uint32_t bright = Pixel(*MyPicture::New(lit->PROP, GdiPlus::Format32bppPARGB)->MakeBrightPic(0.25f), 10, 10);
  // A quarter of the range is 63 a channel: 200 + 63 passes 255 and stops there, 100 becomes 163
  // (A3) and 20 becomes 83 (53).
  EXPECT_EQ(bright, 0xFFFFA353u) << "each channel raised by 63";
  const uint32_t dimmed = Pixel(*room->bufferDbl, 150, 50);
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(int(dimmed >> shift & 255), int(half >> shift & 255), 1) << "dimmed, channel at bit " << shift;
  EXPECT_EQ(Pixel(*room->bufferDbl, 250, 50), bright) << "hovered";
  EXPECT_EQ(Pixel(*room->bufferDbl, 50, 50), 0xFFC86414u) << "the own user is neither";

  // Marked, the kept copies show their marks: the frame is drawn from them.
  const auto dimCopy = dim->DimmedNativePic(), litCopy = lit->BrightenedNativePic();
  // The kept copies are painted blue in place. A painter that shaded the props afresh would show
  // the old colours, so blue in the next frame proves that it draws from these very pictures.
  for (const auto& copy : {dimCopy, litCopy}) {
    copy->Graphics()->SetForeColor(fw::Color::RGB(0, 0, 255));
    copy->Graphics()->FillRect(0, 0, 20, 20);
  }
  // The marks change pixels without any change to the room or its users, so the whole frame is
  // asked for again.
  room->RepaintWhole();
  room->PAINTROOM();
  EXPECT_EQ(dim->DimmedNativePic(), dimCopy) << "made once";
  EXPECT_EQ(lit->BrightenedNativePic(), litCopy);
  EXPECT_EQ(Pixel(*room->bufferDbl, 150, 50), 0xFF0000FFu);
  EXPECT_EQ(Pixel(*room->bufferDbl, 250, 50), 0xFF0000FFu);

  // Each new picture of the hovered prop shows brightened, from a copy of that picture.
  for (uint8_t red : {100, 20, 150}) {
    // The picture is replaced directly, with no updateProp call, so a copy made from the previous
    // picture must be told apart by the picture itself. The reds stay below the limit: 100 becomes
    // 163, 20 becomes 83 and 150 becomes 213.
    lit->PROP = Solid(20, 20, fw::Color::RGB(red, 100, 20));
    room->RepaintWhole();
    room->PAINTROOM();
    EXPECT_EQ(Pixel(*room->bufferDbl, 250, 50), 0xFF00A353u | uint32_t(red + 63) << 16) << int(red);
  }
  lit->updateProp();
  EXPECT_NE(lit->BrightenedNativePic(), litCopy);
}

// The room's picture count holds the layers the strokes are kept in.
TEST_F(PaintTest, StrokeLayersCountAsRoomPictures) {
  Background(200, 100, fw::Color::RGB(0, 0, 0));
  // Painting once before the count means that the frame's own pictures already exist, so the later
  // rise is the stroke layer alone.
  room->PAINTROOM();
  const int64_t before = room->RoomPixelsInUse(false);
  auto d = std::make_shared<DrawInfo>();
  d->pensize = 4;
  d->rgbcolor = fw::Color::RGB(255, 0, 0);
  d->pointsMac = { 20, 40, 180, 40 };
  room->draw.push_back(d);
  room->PAINTROOM();
  // One layer at the size of the frame buffer is 200 * 100 = 20000 pixels.
  const int64_t layer = int64_t(room->bufferDbl->Width()) * int64_t(room->bufferDbl->Height());
  EXPECT_EQ(room->RoomPixelsInUse(false), before + layer) << "one depth of strokes, one room-size layer";
}

TEST_F(PaintTest, FacesAndWornPropsByTheUsersFlags) {
  Background(200, 100, fw::Color::RGB(0, 0, 0));
  auto u = AddUser(7, "Ann", 100, 50, Prop(1, 40, 40, fw::Color::RGB(0, 200, 0)));
  // The frames are 10 pixels square and centred on the user, covering x 95 to 104, while the face
  // reaches from 80 to 119. Column 85 therefore sees the face and never a frame.
  auto frame = [](int64_t id, fw::Color c) {
    return Shown(std::make_shared<PropInfo>(id, 0u, int16_t(21 - 5), int16_t(21 - 5), PropInfo::kAnimated, Solid(10, 10, c)));
  };
  u->props = { frame(2, fw::Color::RGB(255, 0, 0)), frame(3, fw::Color::RGB(0, 0, 255)) };
  struct Case {
    const char* what;
    bool animating, headprop, propmuted, hideSmileys;
    int64_t index;
    uint32_t centre, face;  // at the centre (a prop frame) and at (85, 50) (the face)
  } cases[] = {
    { "still: the first frame", false, false, false, false, 1, 0xFFFF0000, kGreen },
    { "playing: the current frame", true, false, false, false, 1, kBlue, kGreen },
    { "a head prop hides the face", false, true, false, false, 0, 0xFFFF0000, 0xFF000000 },
    { "muted props show the face only", false, true, true, false, 0, kGreen, kGreen },
    { "hidden smileys", false, false, false, true, 0, 0xFFFF0000, 0xFF000000 },
  };
  // With the general animation setting off, the user's own timer alone decides whether the frames
  // play. The first two cases share index 1: stopped, the first frame shows in red, and running,
  // the current one in blue.
  Pref::animation = false;
  for (const auto& c : cases) {
    u->SetPeriod(1000);
    u->SetRunMode(c.animating ? fw::Timer::Mode::Multiple : fw::Timer::Mode::Off);
    u->headprop = c.headprop;
    u->propmuted = c.propmuted;
    room->hideSmileys = c.hideSmileys;
    // The index is set by hand for each case, and the period of 1000 set above leaves time to
    // paint before a tick would move it on.
    u->Currentindex = c.index;
    room->PAINTROOM();
    EXPECT_EQ(Pixel(*room->bufferDbl, 100, 50), c.centre) << c.what;
    EXPECT_EQ(Pixel(*room->bufferDbl, 85, 50), c.face) << c.what;
  }
  // The timer is stopped so that it does not go on ticking for this user after the test.
  u->SetRunMode(fw::Timer::Mode::Off);
}

TEST_F(PaintTest, FadedBubblesUseOneDimmedCopyAndInvisibleOnesAreSkipped) {
  Background(300, 200, fw::Color::RGB(0, 0, 0));
  Pref::customcolor = true;
  Pref::thecustomcolor = fw::Color::RGB(255, 255, 255);
  auto u = AddUser(7, "Ann", 100, 100);
  // A persistent bubble is used so that it does not run out between the three frames.
  room->BUBBLEcreate(false, "fading away", u, 0, 0, Bubbles::kPersistent, 0);
  auto b = room->bubble.back();
  // The probe is near the top edge of the body at its middle column and is read again in each
  // frame, so only the opacity changes what it shows.
  const int64_t px = b->x + b->width / 2, py = b->y + 3;
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, px, py), 0xFFFFFFFFu);
  b->image->SetOpacity(0.5f);
  room->PAINTROOM();
  // White at half strength over black gives 255 * 0.5, about 128. The black background leaves the
  // bubble as the only source of light.
  EXPECT_NEAR(double(Pixel(*room->bufferDbl, px, py) & 0xFF), 128, 2) << "drawn at half strength";
  b->image->SetOpacity(0);
  room->PAINTROOM();
  EXPECT_EQ(Pixel(*room->bufferDbl, px, py), 0xFF000000u) << "opacity 0 is not drawn";
}

// A bubble's tail: a stem 20 wide (width - 10 when narrower, none at 10 or less) reaching
// right of x0, or left of it for a left bubble, inside the body's rows; then the triangle row
// by row, a horizontal edge spanning its ends; all in the bubble colour, unfaded.
TEST_F(PaintTest, BubbleTailStemsAndTriangleRows) {
  // The stem is the smaller of 20 and width - 10: width 25 leaves 15, columns 100 to 114. A left
  // bubble has it on the other side, 80 to 99. For no stem, the range 0 to -1 holds no column, so
  // the loop below expects green nowhere.
  struct Case {
    const char* what;
    int64_t width;
    bool left;
    int64_t stemFrom, stemTo;  // columns filled on a body row (inclusive), or none
  } cases[] = {
    { "wide", 60, false, 100, 119 },
    { "width 25", 25, false, 100, 114 },
    { "left", 60, true, 80, 99 },
    { "width 10: no stem", 10, false, 0, -1 },
  };
  for (const auto& c : cases) {
    Background(300, 200, fw::Color::RGB(0, 0, 0));
    auto b = std::make_shared<Bubbles>();
    b->x = 20, b->y = 20, b->width = c.width, b->height = 60;
    b->left = c.left;
    b->bcolor = fw::Color::RGB(0, 255, 0);
    // A 1 by 1 picture keeps the body from covering the probed pixels. Its half opacity must not
    // reach the tail, which is why the checks ask for full green.
    b->image = MyPicture::New(1, 1, GdiPlus::Format32bppPARGB);
    b->image->SetOpacity(0.5f);
    // Stem rows 10..40 cut to the body (20..75); the triangle's top edge is horizontal.
    b->tailPoly = { 100, 10, 130, 40, 160, 40 };
    // The bubble is put in the list directly, so the painter works from exactly the size and tail
    // set here.
    room->bubble = { b };
    room->PAINTROOM();
    const auto& f = *room->bufferDbl;
    const uint32_t green = 0xFF00FF00u;
    // Row 30: the triangle spans 120 to 140 there; left of it only the stem shows.
    for (int64_t x = 60; x < 120; ++x)
      EXPECT_EQ(Pixel(f, x, 30) == green, x >= c.stemFrom && x <= c.stemTo) << c.what << " x " << x;
    // Row 15 is within the stem's 10 to 40 but above the body's top at 20. The triangle covers
    // about 105 to 110 there, so column 100 could be green only from a stem that was not cut.
    EXPECT_NE(Pixel(f, 100, 15), green) << c.what << ": no stem above the body";
    EXPECT_EQ(Pixel(f, 145, 40), green) << c.what << ": the horizontal edge's row";
    EXPECT_EQ(Pixel(f, 125, 30), green) << c.what << ": the triangle's row, unfaded";
    // On row 30 the sides are two thirds of the way down: 100 + 30 * 2 / 3 = 120 and 100 + 60 * 2
    // / 3 = 140. Column 139 is just inside and 150 is outside.
    EXPECT_EQ(Pixel(f, 139, 30), green) << c.what;
    EXPECT_NE(Pixel(f, 150, 30), green) << c.what << ": outside the triangle";
    room->bubble.clear();
  }
}
