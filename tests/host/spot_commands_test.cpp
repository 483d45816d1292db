// The spot commands in a room entered from its description, run by the room's own scripts
// (the cached script and the spots' handlers) and by the user's script: temporary spots,
// handlers, outlines and hit tests, options, layers, deferred repaints, styles and text.
#include "tests/host/HostTestSupport.h"

#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "host/spots/SpotCommandFrame.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/RoomViewState.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/UserInfo.h"
#include "tests/room/SharedCornersRoom.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

class SpotCommands : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    ClearCrashRing();
    enter(lobby());
    room->SetBackground(fw::Picture::New(400, 300));
  }
  static std::string ring() { return Globals::DumpCrashLog(); }
  void TearDown() override {
    RoomViewState::Shared() = RoomViewState {};
    Globals::mPaintBenchActive = false;
    HostTest::TearDown();
  }
  // Spot 1 a 40 x 40 square at 100,100 that greets on SIGNAL; spot 2 a square at 0,0.
  static RoomDescription lobby() {
    RoomDescription d;
    d.id = 86;
    d.name = "Lobby";
    RoomDescription::Spot s;
    s.id = 1;
    s.x = 100;
    s.y = 100;
    s.Points = {0, 0, 0, 40, 0, 40, 40, 0, 40};
    s.script = "ON SIGNAL { \"spot one\" SAY } ON LEAVE { \"bye\" SAY }";
    RoomDescription::Spot t = s;
    t.id = 2;
    t.x = 0;
    t.y = 0;
    t.script = "";
    d.spots = {s, t};
    return d;
  }
  void enter(const RoomDescription& d) {
    room->clearroomForDispatch(true);
    room->roomdataForDispatch(d, true, nullptr, nullptr);
  }
  // Runs the code as the server's cached script (a room script): what the room said.
  std::string roomRun(const std::string& code) {
    cachedScript("ON SIGNAL { " + code + " }");
    room->sent.clear();
    hooks->lines.clear();
    kc().triggerCachedScript("SIGNAL");
    return Joined(room->sent);
  }
  std::string signal(int64_t spot) {
    room->sent.clear();
    kc().triggerHotspotEvent(spot, "SIGNAL");
    return Joined(room->sent);
  }
  std::vector<int64_t> ids() const {
    std::vector<int64_t> out;
    for (auto& d : room->door) out.push_back(d->id);
    return out;
  }
  DoorInfo& spot(int64_t id) { return *room->RETURNdoorINDEX(id); }
};

TEST_F(SpotCommands, AddSpotGivesTheLeastFreeIdFrom20000AndRemoveSpotFreesIt) {
  EXPECT_EQ(roomRun("[10 0 20 30] 100 50 ADDSPOT ITOA SAY [] 0 0 ADDSPOT ITOA SAY"), "talk 20000|talk 20001");
  DoorInfo& a = spot(20000);
  EXPECT_EQ((std::vector<int64_t> {a.LeftEdge, a.TopEdge, a.RightEdge, a.BottomEdge}),
            (std::vector<int64_t> {110, 50, 120, 80}));
  EXPECT_TRUE(a.temp);
  EXPECT_EQ(spot(20001).Points, std::vector<int64_t> {0}) << "an empty outline keeps only the placeholder";
  EXPECT_EQ(roomRun("20000 REMOVESPOT [\"15\" 0 1 1] 5 5 ADDSPOT ITOA SAY 1 REMOVESPOT"), "talk 20000");
  EXPECT_EQ(spot(20000).Points, (std::vector<int64_t> {0, 15, 0, 1, 1})) << "a text entry counts as its number";
  EXPECT_EQ(ids(), (std::vector<int64_t> {1, 2, 20001, 20000})) << "a spot of the description stays";
  EXPECT_TRUE(roomRun("[1 2 3] 0 0 ADDSPOT").empty());
  EXPECT_NE(errorText().find("ArrayToken has an odd number of entries"), std::string::npos);

  // The user's script may remove a script's spot, never add one.
  EXPECT_EQ(runScript("[0 0 1 1] 0 0 ADDSPOT ITOA SAY 20001 REMOVESPOT"), "talk -1");
  EXPECT_EQ(ids(), (std::vector<int64_t> {1, 2, 20000}));
  EXPECT_NE(ring().find("ADDSPOT blocked: only room scripts may create spots"), std::string::npos);
}

TEST_F(SpotCommands, ScriptSpotsAndOutlinesHaveLimits) {
  // One corner too many is refused before anything is made.
  std::string big = "[";
  for (int i = 0; i <= 4096; ++i) big += " 1 2";
  EXPECT_TRUE(roomRun(big + " ] 0 0 ADDSPOT").empty());
  EXPECT_NE(errorText().find("Too many points."), std::string::npos);
  for (int64_t i = 0; i < 4096; ++i) {
    auto d = std::make_shared<DoorInfo>();
    d->id = 30000 + i;
    d->temp = true;
    d->parentroom = room.get();
    room->door.push_back(d);
  }
  EXPECT_EQ(roomRun("[0 0 1 1] 0 0 ADDSPOT ITOA SAY"), "talk -1");
  // Places far out are held within the bound rather than wrap.
  room->door.resize(2);
  // (Literals are 32-bit: the far place is a product.)
  roomRun("65536 65536 * 65536 * 32767 * b = [b 0 1 1] b -10 ADDSPOT POP");
  EXPECT_EQ(spot(20000).RightEdge, 2 * SpotFrame::kMaxCoordinate);
  EXPECT_EQ(spot(20000).TopEdge, -10);
}

// A 24-pixel square whose edges are serrated 3 pixels deep by 4,096 corners, as a script's
// array, relative to its top-left corner.
std::string SerratedSquare(int corners = 4096) {
  constexpr int kSide = 24, kDepth = 3;
  std::string out = "[";
  for (int t = 0; t < corners; ++t) {
    const int p = (t % 1024) * kSide / 1024, o = (t % 2) * kDepth;
    const int corner[4][2] = { { p, -o }, { kSide + o, p }, { kSide - p, kSide + o }, { -o, kSide - p } };
    out += " " + std::to_string(corner[t / 1024][0]) + " " + std::to_string(corner[t / 1024][1]);
  }
  return out + " ]";
}

// Every spot of the room, its description's as its scripts', shares one budget of corners:
// past it ADDSPOT pushes -1 and SETSPOTPOINTS leaves the spot as it was; a spot reshaped
// gives its own corners for the new ones; a spot that goes, and the room left, give their
// corners back.
TEST_F(SpotCommands, AllTheRoomsOutlinesShareOneBudgetOfCorners) {
  const std::string outline = SerratedSquare();
  // The description's two squares hold 8: the 64th spot of 4,096 is one too many.
  EXPECT_EQ(roomRun(outline + " A = 0 K = { A K 5 * K ADDSPOT POP K ++ } { K 63 < } WHILE A 0 0 ADDSPOT ITOA SAY"),
            "talk -1");
  ASSERT_EQ(room->door.size(), 65u) << errorText();
  EXPECT_NE(ring().find("ADDSPOT refused: the room's outlines would pass 262144 corners"), std::string::npos);
  // 258,056 held: the described square 2 may take 4,092 corners for its 4, not 4,094.
  const std::vector<int64_t> described = spot(2).Points;
  roomRun("8188 ARRAY 7 7 2 SETSPOTPOINTS");
  EXPECT_EQ(spot(2).Points, described);
  EXPECT_EQ(spot(2).x, 0);
  EXPECT_NE(ring().find("SETSPOTPOINTS refused: the room's outlines would pass 262144 corners"), std::string::npos);
  roomRun("8184 ARRAY 7 7 2 SETSPOTPOINTS");
  EXPECT_EQ(spot(2).Points.size(), 8185u) << errorText();
  EXPECT_EQ(roomRun("[0 0 1 0 1 1] 0 0 ADDSPOT ITOA SAY"), "talk -1") << "all 262,144 held";

  roomRun(outline + " 9 9 20000 SETSPOTPOINTS");
  EXPECT_EQ(spot(20000).x, 9) << "reshaped within its own corners";
  EXPECT_EQ(roomRun("20062 REMOVESPOT [0 0 5 0 5 5] 7 7 1 SETSPOTPOINTS [0 0 1 0 1 1] 0 0 ADDSPOT ITOA SAY"),
            "talk 20062");
  EXPECT_EQ(spot(1).Points, (std::vector<int64_t> { 0, 0, 0, 5, 0, 5, 5 }));
  enter(lobby());
  EXPECT_EQ(roomRun(outline + " 0 0 ADDSPOT ITOA SAY"), "talk 20000") << "a new room";
}

// A 'room' message whose 240 spots name one list of 32,767 corners, as the dispatcher takes
// it: the first eight spots hold their corners (262,136), the rest come without and one line
// says so, where each would have had its "INVISIBLE DOOR" line; a last spot of two corners
// still fits, and has its line. The scripts then count every spot's corners against the
// room's.
TEST_F(SpotCommands, ADescriptionsSpotsHoldNoMoreCornersThanTheRoomMay) {
  std::string message = SharedCornersRoom("room", 7, 240, 32767);
  fw::MemoryBlock m = fw::MemoryBlock::FromString(message);
  m.SetLittleEndian(false);
  const int64_t table = RoomDescription::kVariableStart + m.Int16Value(32);
  m.SetInt16Value(table + RoomDescription::kSpotRecord * 239 + 24, 2);
  RoomViewState::Shared().authoring = RoomViewState::Shared().operatorOn = true;
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  room->currentUserStatus = 1;  // the operator, authoring, sees invisible spots named
  room->DispatchPacket(m.Int32Value(0), m);
  RoomViewState::Shared().authoring = false;
  ASSERT_EQ(room->door.size(), 240u);
  int64_t held = 0, withCorners = 0;
  for (const auto& d : room->door) {
    held += int64_t(d->Points.size() / 2);
    withCorners += d->Points.size() > 1;
  }
  EXPECT_EQ(held, 8 * 32767 + 2);
  EXPECT_EQ(withCorners, 9);
  EXPECT_EQ(spot(200).name, "Spot200") << "a spot without corners keeps its other fields";
  EXPECT_NE(ring().find("[ROOMDATA] 231 spots came without their 7569177 corners: a room's spots hold at most 262144"),
            std::string::npos);
  size_t invisible = 0;
  for (size_t at = ring().find("INVISIBLE DOOR"); at != std::string::npos; at = ring().find("INVISIBLE DOOR", at + 1))
    ++invisible;
  EXPECT_EQ(invisible, 1u) << "only the spot of two corners";

  // 262,138 held: 6 corners more may come, and a description's spot reshaped gives its own.
  EXPECT_EQ(roomRun("[0 0 1 0 1 1 0 1 1 1 0 2 2 2] 0 0 ADDSPOT ITOA SAY"), "talk -1");
  EXPECT_EQ(roomRun("[0 0 1 0 1 1 0 1 1 1 0 2] 0 0 ADDSPOT ITOA SAY"), "talk 20000");
  roomRun("[0 0 9 0 9 9] 5 5 1 SETSPOTPOINTS " + SerratedSquare() + " 5 5 100 SETSPOTPOINTS");
  EXPECT_EQ(spot(1).Points.size(), 7u);
  EXPECT_EQ(spot(100).Points.size(), 8193u) << "into the corners spot 1 gave back";
}

TEST_F(SpotCommands, SetSpotScriptTakesNamesOf2To30BytesAndWinsOverTheSpotsScript) {
  struct Case {
    std::string name;
    bool taken;
  } cases[] = {{"A", false}, {"AB", true}, {std::string(30, 'E'), true}, {std::string(31, 'E'), false}, {"\xC3\xA9", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    roomRun("{ } \"" + c.name + "\" 2 SETSPOTSCRIPT");
    EXPECT_EQ(errorText().find("Invalid event name.") == std::string::npos, c.taken);
  }
  roomRun("{ \"installed\" SAY } \"signal\" 1 SETSPOTSCRIPT { } \"LEAVE\" 1 SETSPOTSCRIPT");
  EXPECT_EQ(signal(1), "talk installed");
  EXPECT_FALSE(kc().triggerHotspotEvent(1, "LEAVE")) << "an empty list removes the spot script's handler";
  EXPECT_EQ(spot(1).scriptHandlers->count("LEAVE"), 1u);
  EXPECT_FALSE((*spot(1).scriptHandlers)["LEAVE"]);

  // The server sends the spot again with another script: the script's changes stay.
  RoomDescription again = lobby();
  again.spots[0].script = "ON SIGNAL { \"new\" SAY } ON LEAVE { \"new bye\" SAY } ON ENTER { \"in\" SAY }";
  room->roomsetForDispatch(again);
  EXPECT_EQ(signal(1), "talk installed");
  EXPECT_FALSE(kc().triggerHotspotEvent(1, "LEAVE"));
  room->sent.clear();
  kc().triggerHotspotEvent(1, "ENTER");
  EXPECT_EQ(Joined(room->sent), "talk in");

  // The user's script owns no spot.
  runScript("{ \"mine\" SAY } \"SIGNAL\" 1 SETSPOTSCRIPT");
  EXPECT_EQ(signal(1), "talk installed");
  EXPECT_NE(ring().find("SETSPOTSCRIPT event=SIGNAL spot=1 isRoomScript=False door.roomGenerated=True "
                                 "match=False"),
            std::string::npos);
}

// A spot keeps handlers for 64 names within a visit: past them a new name is not kept,
// while a name held is still replaced.
TEST_F(SpotCommands, SetSpotScriptKeeps64NamesASpot) {
  roomRun("0 I = { { } \"N\" I ITOA & 1 SETSPOTSCRIPT I ++ } { I 1000 < } WHILE { \"late\" SAY } \"signal\" 1 SETSPOTSCRIPT");
  EXPECT_EQ(spot(1).scriptHandlers->size(), 64u);
  EXPECT_EQ(spot(1).scriptHandlers->count("N999"), 0u);
  roomRun("{ \"installed\" SAY } \"N0\" 1 SETSPOTSCRIPT");
  EXPECT_EQ(spot(1).scriptHandlers->size(), 64u);
  room->sent.clear();
  EXPECT_TRUE(kc().triggerHotspotEvent(1, "N0"));
  EXPECT_EQ(Joined(room->sent), "talk installed");
}

// A handler replacing and removing what runs it: the walk holds copies (run under ASan).
TEST_F(SpotCommands, AHandlerMayReplaceItselfAndRemoveItsOwnSpot) {
  roomRun("[0 0 10 0 10 10] 0 0 ADDSPOT s = "
          "{ { \"second\" SAY } \"SIGNAL\" ME SETSPOTSCRIPT ME REMOVESPOT \"first\" SAY } \"SIGNAL\" s SETSPOTSCRIPT");
  ASSERT_NE(room->RETURNdoorINDEX(20000), nullptr);
  kc().CachedZirnEvents.reset();
  room->sent.clear();
  kc().triggerHotspotEvents("SIGNAL");
  EXPECT_EQ(Joined(room->sent), "talk spot one|talk first");
  EXPECT_EQ(room->RETURNdoorINDEX(20000), nullptr);
}

TEST_F(SpotCommands, OutlinesAndTheHitTest) {
  struct Case {
    int64_t x, y, inside;
  } cases[] = {{120, 120, 1}, {100, 120, 1}, {120, 100, 1}, {100, 100, 1}, {140, 120, 0},
               {120, 140, 0}, {140, 140, 0}, {99, 120, 0}};
  std::string code, want;
  for (const Case& c : cases) {
    code += std::to_string(c.x) + " " + std::to_string(c.y) + " 1 LOCINSPOT ITOA SAY ";
    want += std::string(want.empty() ? "" : "|") + "talk " + std::to_string(c.inside);
  }
  EXPECT_EQ(runScript(code + "5 5 99 LOCINSPOT ITOA SAY"), want + "|talk 0");

  // Any script reshapes any spot; read back, the outline goes in again unchanged.
  runScript("[0 0 \"12\" 0 12 12 \"x\" 12] 50 60 1 SETSPOTPOINTS");
  EXPECT_EQ(spot(1).Points, (std::vector<int64_t> {0, 0, 0, 12, 0, 12, 12, 0, 12}));
  EXPECT_EQ((std::vector<int64_t> {spot(1).LeftEdge, spot(1).TopEdge, spot(1).RightEdge, spot(1).BottomEdge}),
            (std::vector<int64_t> {50, 60, 62, 72}));
  EXPECT_EQ(runScript("1 GETSPOTPOINTS DUP LENGTH ITOA SAY 50 60 1 SETSPOTPOINTS 1 GETSPOTPOINTS 2 GET ITOA SAY "
                      "99 GETSPOTPOINTS LENGTH ITOA SAY"),
            "talk 8|talk 12|talk 0");
  EXPECT_EQ(spot(1).Points, (std::vector<int64_t> {0, 0, 0, 12, 0, 12, 12, 0, 12}));
  runScript("[1 2 3 4 5] 0 0 99 SETSPOTPOINTS");
  EXPECT_NE(errorText().find("ArrayToken has an odd number of entries"), std::string::npos);
  RoomViewState::Shared().authoring = true;
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  runScript("[0 0 1 1] 0 0 1 SETSPOTPOINTS");
  EXPECT_EQ(spot(1).x, 50) << "authoring keeps the outline";
}

// Places, outlines and paddings scripts give at the ends of the integers are held within a
// bound where they are taken, so the sums the drawing, the gradients and the hit test make of
// them stay integers (each would overflow otherwise).
TEST_F(SpotCommands, PlacesAndPaddingsAtTheEndsOfTheIntegersAreHeld) {
  // (Literals are 32-bit: the far values are products.)
  const std::string far = "65536 65536 * 65536 * 32767 * B = 0 B - M = ";
  struct Case {
    std::string script;
    std::vector<int64_t> points;
    int64_t x;
  } cases[] = {
      { "[0 0 B 0 B B] B B 1 SETSPOTPOINTS", { 0, 0, 0, 16777216, 0, 16777216, 16777216 }, 16777216 },
      { "[M M B M 0 B] M 5 1 SETSPOTPOINTS", { 0, -16777216, -16777216, 16777216, -16777216, 0, 16777216 }, -16777216 },
  };
  for (const auto& c : cases) {
    roomRun(far + c.script);
    EXPECT_EQ(spot(1).Points, c.points) << c.script << "\n" << errorText();
    EXPECT_EQ(spot(1).x, c.x) << c.script;
    // The hit test, both gradients, the padded name and a frame all take the outline.
    roomRun(far + "1 1 1 1 0 12 B 16711680 \"Sans\" 1 SETSPOTFONT 0 0 1 LOCINSPOT POP "
                  "255 16711680 0 1 SETSPOTGRADIENT 255 16711680 0 1 SETSPOTPATHGRADIENT 0 0 1 GETSPOTTEXTSIZE");
    EXPECT_EQ(errorText(), "") << c.script;
    EXPECT_EQ(spot(1).fontPad, 16777216);
    room->PAINTROOM();
  }
  roomRun(far + "1 1 1 1 0 12 M 16711680 \"Sans\" 1 SETSPOTFONT");
  EXPECT_EQ(spot(1).fontPad, -16777216);
  roomRun(far + "[0 0 4 0 4 4] B M ADDSPOT POP");
  EXPECT_EQ(room->door.back()->x, 16777216);
  EXPECT_EQ(room->door.back()->y, -16777216);
  // A turn of such an outline keeps its corners integers.
  spot(1).Points = { 0, 0, 0, int64_t(1) << 62, 0, int64_t(1) << 62, int64_t(1) << 62 };
  spot(1).Rotate(45);
  for (size_t k = 1; k < spot(1).Points.size(); ++k) EXPECT_LE(std::abs(spot(1).Points[k]), int64_t(1) << 62);
}

TEST_F(SpotCommands, OptionsAreSetByRoomScriptsAndReadByAll) {
  struct Case {
    int64_t layer, stored;
  } cases[] = {{257, 1}, {-1, 255}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    roomRun("72 " + std::to_string(c.layer) + " 2 1 SETSPOTOPTIONS");
    EXPECT_EQ(runScript("1 GETSPOTOPTIONS ITOA SAY ITOA SAY ITOA SAY"),
              "talk 2|talk " + std::to_string(c.stored) + "|talk 72");
  }
  ASSERT_TRUE(spot(1).copy) << "the server's copy is kept before the first change";
  runScript("0 0 0 1 SETSPOTOPTIONS");
  EXPECT_EQ(spot(1).flags, 72) << "the user's script changes no option";
  EXPECT_EQ(runScript("99 GETSPOTOPTIONS ITOA SAY ITOA SAY ITOA SAY"), "talk 0|talk 0|talk 0");
  room->ROOMINFOflags = int64_t(int32_t(0x80000010u));
  EXPECT_EQ(runScript("GETROOMOPTIONS ITOA SAY"), "talk -2147483632");
}

TEST_F(SpotCommands, PinsEmbedLayersAndAvatarLayering) {
  for (int64_t id : {3, 4}) {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->parentroom = room.get();
    room->door.push_back(d);
  }
  // Pins regroup stably: bottom pins, then the rest, then top pins, each in list order.
  struct Pins {
    const char* code;
    std::vector<int64_t> order;
  } pins[] = {
      {"2 MOVESPOTTOP", {1, 3, 4, 2}},
      {"2 MOVESPOTTOP 1 MOVESPOTTOP", {3, 4, 1, 2}},
      {"4 MOVESPOTBOTTOM 4 MOVESPOTBOTTOM", {4, 1, 2, 3}},
      {"3 MOVESPOTBOTTOM 4 MOVESPOTBOTTOM 3 MOVESPOTTOP", {4, 1, 2, 3}},
      {"2 MOVESPOTBOTTOM 3 MOVESPOTBOTTOM 2 MOVESPOTTOP", {3, 1, 4, 2}},
  };
  for (const Pins& p : pins) {
    SCOPED_TRACE(p.code);
    room->door.resize(4);
    std::sort(room->door.begin(), room->door.end(), [](auto& a, auto& b) { return a->id < b->id; });
    for (auto& d : room->door) d->pinLayer = 0;
    runScript(p.code);
    EXPECT_EQ(ids(), p.order);
  }
  EXPECT_NE(ring().find("MOVESPOTTOP spot=2 pinned TOP"), std::string::npos);
  roomRun("[0 0 1 1] 0 0 ADDSPOT POP");
  room->PAINTROOM();
  EXPECT_EQ(ids(), (std::vector<int64_t> {3, 1, 4, 20000, 2})) << "a new spot stays under the top pins";

  runScript("-5 1 EMBEDLAYER 9 2 EMBEDLAYER 1 99 EMBEDLAYER");
  EXPECT_EQ(spot(1).embedLayerOverride, 0);
  EXPECT_EQ(spot(2).embedLayerOverride, 3);
  EXPECT_NE(ring().find("EMBEDLAYER spot=2 layer=3 (compositionMode=True active=False)"), std::string::npos);
  EXPECT_NE(ring().find("EMBEDLAYER: no spot 99"), std::string::npos);

  int64_t n = 0;
  for (int64_t y : {200, 100, 200}) {
    auto u = std::make_shared<UserInfo>();
    u->userid = ++n;
    u->y = y;
    room->user.push_back(u);
    room->userLayered.push_back(u);
  }
  auto order = [&] {
    std::vector<int64_t> out;
    for (auto& u : room->userLayered) out.push_back(u->userid);
    return out;
  };
  runScript("-1 AUTOUSERLAYER");
  EXPECT_EQ(order(), (std::vector<int64_t> {2, 1, 3}));
  runScript("0 AUTOUSERLAYER");
  EXPECT_EQ(order(), (std::vector<int64_t> {1, 2, 3}));
}

// Each run begins a second after the last paint. A paint asked for less than a flush period
// after the one before waits for the flush (the screen shows no more often): a loop of
// changes cannot hold the loop with paints.
TEST_F(SpotCommands, UpdateLaterPaintsOnceAtTheEndOfTheRunAndUpdateNowAtOnce) {
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  double now = 0;
  RoomModelHooks::Current().Microseconds = [&now] { return now; };
  Globals::mPaintBenchActive = true;
  struct Case {
    const char* code;
    bool marked;  // an area waits before the run
    int64_t paints;
    bool waits;  // an area is left for the flush
  } cases[] = {
      {"UPDATELATER UPDATELATER", true, 1, false}, {"UPDATELATER", false, 0, false}, {"UPDATENOW", false, 0, false},
      {"UPDATENOW", true, 1, false},
      // The gradient marks its box; the end of the run would paint it, but a paint has just begun.
      {"UPDATELATER UPDATENOW 255 65280 0 2 SETSPOTGRADIENT", true, 1, true},
      {"UPDATENOW 255 65280 0 2 SETSPOTGRADIENT", true, 1, true},
      // Every pass of a loop reshapes a spot and asks for the paint.
      {"-1 2 0 1 SETSPOTSTYLE 0 I = { [ 0 0 9 0 9 9 0 9 ] I 0 1 SETSPOTPOINTS UPDATENOW I ++ } { I 50 < } WHILE",
       false, 1, true},
      {"0 I = { I 2 % AUTOUSERLAYER I ++ } { I 50 < } WHILE", false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    now += 1e6;
    room->ClearPaintRects();
    if (c.marked) room->paintrect(1, 1, 4, 4, false);
    Globals::mPaintBenchPaintRoomCount = 0;
    roomRun(c.code);
    EXPECT_EQ(Globals::mPaintBenchPaintRoomCount, c.paints);
    EXPECT_EQ(room->PAINTrects.size() > 1, c.waits);
    EXPECT_FALSE(room->updateLater);
  }
}

TEST_F(SpotCommands, StylesHonourTheScriptKindAndAuthoring) {
  roomRun("-1 0 0 1 SETSPOTSTYLE");
  EXPECT_EQ(spot(1).mMacBackgroundARGB, 0xFFFFFFFF);
  EXPECT_FALSE(spot(1).flags & DoorInfo::kDrawFrame);
  EXPECT_NE(ring().find("[SETSPOTSTYLE] spot=1 bgARGB=0xFFFFFFFF bordersize=0"), std::string::npos);
  roomRun("0 4278190335 3 1 SETSPOTSTYLE 125 1 SETSPOTCURVE 257 1 SETSPOTPICMODE 255 1 SETSPOTCLIP");
  EXPECT_EQ(spot(1).mMacBackgroundARGB, 0);
  EXPECT_FALSE(spot(1).brush);
  EXPECT_EQ(spot(1).borderColor, 0xFF0000FFu);
  EXPECT_TRUE(spot(1).flags & DoorInfo::kDrawFrame);
  EXPECT_FLOAT_EQ(spot(1).curve, 1.0f);
  EXPECT_EQ(spot(1).picPosition, 1);
  EXPECT_EQ(spot(1).Clip, -1);

  // The user's script: only the clip.
  runScript("255 0 1 2 SETSPOTSTYLE -125 2 SETSPOTCURVE 3 2 SETSPOTPICMODE 2 2 SETSPOTCLIP 1 2 2 1 SETSPOTGRADIENT");
  EXPECT_EQ(spot(2).mMacBackgroundARGB, 0);
  EXPECT_EQ(spot(2).curve, 0);
  EXPECT_EQ(spot(2).picPosition, 0);
  EXPECT_EQ(spot(2).Clip, 2);
  EXPECT_FALSE(spot(2).mMacGradientActive);

  // Authoring stops the style alone.
  RoomViewState::Shared().authoring = true;
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  roomRun("255 0 1 2 SETSPOTSTYLE -125 2 SETSPOTCURVE");
  EXPECT_EQ(spot(2).mMacBackgroundARGB, 0);
  EXPECT_FLOAT_EQ(spot(2).curve, -1.0f);

  // A style takes a gradient away.
  RoomViewState::Shared().authoring = false;
  roomRun("255 65280 0 2 SETSPOTGRADIENT");
  EXPECT_TRUE(spot(2).mMacGradientActive);
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return DoorInfo::GradientsPending() == 0; }));
  ASSERT_TRUE(spot(2).mMacGradientCache);
  roomRun("4278190335 0 1 2 SETSPOTSTYLE");
  EXPECT_FALSE(spot(2).mMacGradientActive);
  EXPECT_FALSE(spot(2).mMacGradientCache);
}

TEST_F(SpotCommands, SpotFontIsStoredAndTheTextMeasuredWithItsPadding) {
  runScript("1 -3 0 0 255 5000 3 16711680 \"Sans\" 1 SETSPOTFONT");
  DoorInfo& d = spot(1);
  EXPECT_TRUE(d.fontBold && d.fontStrikeout && !d.fontUnderline && !d.fontItalic);
  EXPECT_EQ(d.fontCenter, -1);
  EXPECT_EQ(d.fontSize, 1000) << "sizes are kept to what the text layout can take";
  EXPECT_EQ(d.fontColor, 0xFF0000);
  EXPECT_EQ(d.fontName, "Sans");

  // The same name measured with padding 0 and 3: grown by 1 and 2, then 3 and 5 more.
  d.name = "Hello";
  d.fontName.clear();
  d.fontPad = 0;
  const std::string four = "GETSPOTTEXTSIZE ITOA SAY ITOA SAY ITOA SAY ITOA SAY";
  const std::string plain = runScript("0 0 1 " + four);
  d.fontPad = 3;
  const std::string padded = runScript("0 99 1 " + four);
  auto nums = [](const std::string& s) {
    std::vector<int64_t> v;
    for (size_t at = s.find("talk "); at != std::string::npos; at = s.find("talk ", at + 1))
      v.push_back(std::stoll(s.substr(at + 5)));
    return v;  // height, width, top, left
  };
  auto a = nums(plain), b = nums(padded);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(b[0] - a[0], 3);
  EXPECT_EQ(b[1] - a[1], 3);
  EXPECT_EQ(a[2] - b[2], 2);
  EXPECT_EQ(a[3] - b[3], 2);
  EXPECT_EQ(a[3], 100 - 1 - 1 - (a[1] - 5 - 2) / 2) << "the name tag's rectangle less the padding";
  EXPECT_EQ(runScript("0 0 99 " + four), "talk 0|talk 0|talk 0|talk 0");
  d.fontPad = INT64_MAX;
  EXPECT_EQ(nums(runScript("0 0 1 " + four))[0], INT64_MAX) << "padding saturates";
}

}  // namespace

namespace {

uint32_t At(const fw::Picture& p, int64_t x, int64_t y) {
  return const_cast<fw::Picture&>(p).Pixels()[size_t(y * p.Width() + x)];
}
int Red(uint32_t px) { return int((px >> 16) & 0xFF); }
int Green(uint32_t px) { return int((px >> 8) & 0xFF); }
int Blue(uint32_t px) { return int(px & 0xFF); }

// What the room draws after the commands: its composed picture.
class SpotPixels : public SpotCommands {
protected:
  void SetUp() override {
    SpotCommands::SetUp();
    auto bg = fw::Picture::New(400, 300, 32);
    auto g = bg->Graphics();
    g->SetForeColor(fw::Color::RGB(0, 0, 0));
    g->FillRect(0, 0, 400, 300);
    room->SetBackground(bg);
    RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  }
  const fw::Picture& drawn() {
    // Path gradients come back from their painting thread through the loop.
    EXPECT_TRUE(kc_test::RunLoopUntil([] { return DoorInfo::GradientsPending() == 0; }));
    room->PAINTROOM();
    return *room->bufferDbl;
  }
  static std::shared_ptr<fw::Picture> Black(int64_t width, int64_t height) {
    auto p = fw::Picture::New(width, height, 32);
    auto g = p->Graphics();
    g->SetForeColor(fw::Color::RGB(0, 0, 0));
    g->FillRect(0, 0, double(width), double(height));
    return p;
  }
  static std::vector<uint32_t> Pixels(const fw::Picture& p) {
    const uint32_t* px = const_cast<fw::Picture&>(p).Pixels();
    return std::vector<uint32_t>(px, px + p.Width() * p.Height());
  }
  // How many times the log said the line; the ring folds a line said again into a count.
  static int Said(const std::string& line) {
    const std::string r = ring();
    int n = 0;
    for (size_t at = r.find(line); at != std::string::npos; at = r.find(line, at + 1)) {
      const std::string rest = r.substr(at, r.find('\n', at) - at);
      const size_t times = rest.find(" (x");
      n += times == std::string::npos ? 1 : std::stoi(rest.substr(times + 3));
    }
    return n;
  }
  // Where the serrated squares of the outline tests lie: eight to a row from 200, 10.
  static void Place(int k, int64_t& x, int64_t& y) { x = 200 + 50 * (k % 8), y = 10 + 36 * (k / 8); }
  static constexpr const char* kPlaced = "K 8 % 50 * 200 + K 8 / 36 * 10 + ADDSPOT";
};

// A 100 x 50 spot at 100,100 from blue to red.
TEST_F(SpotPixels, LinearGradientsRunAlongTheirAngle) {
  ASSERT_EQ(roomRun("[0 0 100 0 100 50 0 50] 100 100 ADDSPOT ITOA SAY"), "talk 20000");
  struct Case {
    int angle;
    int64_t blueX, blueY, redX, redY;  // where each colour is strongest
  } cases[] = {{0, 101, 125, 198, 125}, {180, 198, 125, 101, 125}, {90, 150, 101, 150, 148}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    roomRun("255 16711680 " + std::to_string(c.angle) + " 20000 SETSPOTGRADIENT");
    const fw::Picture& f = drawn();
    const uint32_t blue = At(f, c.blueX, c.blueY), red = At(f, c.redX, c.redY);
    EXPECT_GT(Blue(blue), 240);
    EXPECT_LT(Red(blue), 15);
    EXPECT_GT(Red(red), 240);
    EXPECT_LT(Blue(red), 15);
    EXPECT_EQ(At(f, 150, 160), 0xFF000000u) << "nothing outside the spot";
  }
}

// A linear gradient, set or rebuilt over a new outline, is painted beside the loop: the
// command returns with the painting on its way, and the picture comes in place through the
// loop over the outline the spot has then.
TEST_F(SpotPixels, LinearGradientsArePaintedBesideTheLoop) {
  ASSERT_EQ(roomRun("[0 0 100 0 100 50 0 50] 100 100 ADDSPOT ITOA SAY"), "talk 20000");
  struct Case {
    const char* code;
    int64_t width;  // of the picture that comes
  } cases[] = {
    { "255 16711680 0 20000 SETSPOTGRADIENT", 100 },
    { "[0 0 60 0 60 50 0 50] 100 100 20000 SETSPOTPOINTS", 60 },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    roomRun(c.code);
    EXPECT_EQ(DoorInfo::GradientsPending(), 1) << "painted on the loop";
    const fw::Picture& f = drawn();
    ASSERT_TRUE(spot(20000).mMacGradientCache);
    EXPECT_EQ(spot(20000).mMacGradientCache->Width(), c.width);
    EXPECT_GT(Blue(At(f, 101, 125)), 240);
  }
}

// Five corners, three colours: the corners take red, green, blue, red, green.
TEST_F(SpotPixels, APathGradientGivesTheCornersTheListsColoursInTurn) {
  roomRun("[50 0 100 40 80 100 20 100 0 40] 100 100 ADDSPOT POP "
          "[4294901760 4278255360 4278190335] 4294967295 0 20000 SETSPOTPATHGRADIENT");
  const fw::Picture& f = drawn();
  const double cx = 50, cy = 56;  // the corners' mean
  const int64_t corners[5][2] = {{50, 0}, {100, 40}, {80, 100}, {20, 100}, {0, 40}};
  const char want[5] = {'r', 'g', 'b', 'r', 'g'};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const int64_t x = 100 + int64_t(corners[k][0] + (cx - corners[k][0]) * 0.08);
    const int64_t y = 100 + int64_t(corners[k][1] + (cy - corners[k][1]) * 0.08);
    const uint32_t px = At(f, x, y);
    const int r = Red(px), g = Green(px), b = Blue(px);
    const char strongest = r > g && r > b ? 'r' : g > b ? 'g' : 'b';
    EXPECT_EQ(strongest, want[k]) << std::hex << px;
  }
  const uint32_t middle = At(f, 150, 156);
  EXPECT_GT(Red(middle) + Green(middle) + Blue(middle), 3 * 200) << "white at the centre";
}

// Each of 64 script spots of 4,096 corners is filled and framed 3 wide: the frame's budget of
// outline drawing is spent on the first in room order, and the rest are drawn without fill
// and frame but with their names, alike in every frame, with one log line in each room. Spots
// outside the room spend none of it. The record the frame compares holds no corners, and
// small spots are drawn as the surface draws their paths.
TEST_F(SpotPixels, OutlinesPastTheFramesDrawingBudgetAreDrawnWithoutFillAndFrame) {
  auto black = [] { return Black(640, 480); };
  room->SetBackground(black());
  // 64 squares of 4,094 beside the description's 8 corners fill the room's budget of corners.
  const std::string outline = SerratedSquare(4094) + " A = ";
  const std::string style = " D = -65536 -16711936 3 D SETSPOTSTYLE ";
  auto named = [&] {
    for (auto& d : room->door)
      if (d->temp) d->name = "n", d->flags |= DoorInfo::kShowName;
  };
  // Which of the on-screen spots show their fill, their frame, their name.
  struct Look {
    std::vector<bool> filled, framed, labelled;
  };
  auto look = [&](const fw::Picture& f, int count) {
    Look l;
    for (int k = 0; k < count; ++k) {
      int64_t x, y;
      Place(k, x, y);
      const uint32_t in = At(f, x + 12, y + 12), edge = At(f, x, y + 18);
      l.filled.push_back(Red(in) > 200 && Green(in) < 60);
      l.framed.push_back(Green(edge) > 200 && Red(edge) < 60);
      int white = 0;
      for (int64_t ly = y; ly < y + 13; ++ly)
        for (int64_t lx = x - 5; lx <= x + 5; ++lx) white += At(f, lx, ly) == 0xFFFFFFFFu;
      l.labelled.push_back(white > 0);
    }
    return l;
  };
  auto lines = [] { return Said("spots drawn without fill and frame"); };

  spot(2).x = spot(2).y = 20;  // its curve wholly in the room
  spot(2).doorPrep();
  roomRun("-65536 -16711936 3 1 SETSPOTSTYLE -16776961 -1 1 2 SETSPOTSTYLE 125 2 SETSPOTCURVE " + outline + "0 K = { A " +
          kPlaced + style + "K ++ } { K 64 < } WHILE");
  ASSERT_EQ(room->door.size(), 66u) << errorText();
  named();
  const fw::Picture& f = drawn();
  const std::vector<uint32_t> first = Pixels(f);
  const Look l = look(f, 64);
  const int spent = int(std::count(l.filled.begin(), l.filled.end(), true));
  ASSERT_GT(spent, 0);
  ASSERT_LT(spent, 32);
  for (int k = 0; k < 64; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(l.filled[k], k < spent);
    EXPECT_EQ(l.framed[k], k < spent);
    EXPECT_TRUE(l.labelled[k]);
  }
  const fw::Picture& again = drawn();
  EXPECT_TRUE(Pixels(again) == first) << "another frame draws the same";
  EXPECT_EQ(lines(), 1);
  EXPECT_LT(room->mBackRecord.size(), size_t(64) << 10) << "the record the next frame compares";

  // The two small spots of the description as the surface draws their paths: a square
  // filled and framed, and one curved through its corners.
  auto reference = black();
  auto g = reference->Graphics();
  g->SetAntiAlias(true);
  fw::GraphicsPath square, curved;
  const double corners[4][2] = { { 0, 0 }, { 40, 0 }, { 40, 40 }, { 0, 40 } };
  square.MoveTo(100, 100);
  for (int k = 1; k <= 4; ++k) square.LineTo(100 + corners[k % 4][0], 100 + corners[k % 4][1]);
  curved.MoveTo(20, 20);
  auto c = [&](int k, int axis) { return 20 + corners[(k + 4) % 4][axis]; };
  for (int k = 0; k < 4; ++k)
    curved.CurveTo(c(k, 0) + 0.3 * (c(k + 1, 0) - c(k - 1, 0)), c(k, 1) + 0.3 * (c(k + 1, 1) - c(k - 1, 1)),
                   c(k + 1, 0) - 0.3 * (c(k + 2, 0) - c(k, 0)), c(k + 1, 1) - 0.3 * (c(k + 2, 1) - c(k, 1)), c(k + 1, 0),
                   c(k + 1, 1));
  const struct {
    const fw::GraphicsPath& path;
    uint32_t fill, frame;
    double pen;
  } small[] = { { square, 0xFFFF0000u, 0xFF00FF00u, 3 }, { curved, 0xFF0000FFu, 0xFFFFFFFFu, 1 } };
  for (const auto& s : small) {
    g->SetForeColor(fw::Color::FromARGB(s.fill));
    g->FillPath(s.path);
    g->SetForeColor(fw::Color::FromARGB(s.frame));
    g->SetPenSize(s.pen);
    g->DrawPath(s.path);
  }
  for (int64_t y = 0; y < 160; ++y)
    for (int64_t x = 0; x < 160; ++x)
      ASSERT_EQ(At(again, x, y), At(*reference, x, y)) << x << "," << y;

  // In another room, 32 such spots beyond the room's left edge come first: the 32 on the
  // screen after them show as many fills and frames as before.
  enter(lobby());
  room->SetBackground(black());
  // The description's spots as in the first room, so they spend as much of the budget.
  spot(2).x = spot(2).y = 20;
  spot(2).doorPrep();
  const std::string described = "-65536 -16711936 3 1 SETSPOTSTYLE -16776961 -1 1 2 SETSPOTSTYLE 125 2 SETSPOTCURVE ";
  roomRun(described + outline + "0 K = { A -3000 K 8 * + 10 ADDSPOT" + style + "K ++ } { K 32 < } WHILE " +
          "0 K = { A " + kPlaced + style + "K ++ } { K 32 < } WHILE");
  ASSERT_EQ(room->door.size(), 66u) << errorText();
  named();
  const Look after = look(drawn(), 32);
  EXPECT_EQ(after.filled, std::vector<bool>(l.filled.begin(), l.filled.begin() + 32));
  EXPECT_EQ(after.framed, std::vector<bool>(l.framed.begin(), l.framed.begin() + 32));
  EXPECT_EQ(lines(), 2) << "once in each room";
}

// 64 passages of 4,096 corners each outlined by Show Doors, and then in authoring mode with
// the shade: the outline pass spends a budget of its own on the first in room order and
// draws the rest without their outlines, alike in every frame, with one log line in each
// room. Spots off the room spend none of it. The small spots of the description are
// outlined, shaded and given their handles as the surface draws them.
TEST_F(SpotPixels, OutlinesPastTheOutlinePassBudgetAreLeftOutOfShowDoorsAndAuthoring) {
  room->SetBackground(Black(640, 480));
  Pref::dooroutlinecolor = fw::Color::RGB(255, 255, 0);
  RoomViewState& view = RoomViewState::Shared();
  view.showDoors = true;
  // 64 squares of 4,094 beside the description's 8 corners fill the room's budget of corners.
  const std::string passages = SerratedSquare(4094) + " A = 0 K = { A " + kPlaced + " D = 0 0 1 D SETSPOTOPTIONS K ++ } ";
  // Which of the serrated squares show anything.
  auto outlined = [&](const fw::Picture& f, int count) {
    std::vector<bool> shown;
    for (int k = 0; k < count; ++k) {
      int64_t x, y;
      Place(k, x, y);
      bool any = false;
      for (int64_t py = y - 4; py <= y + 28; ++py)
        for (int64_t px = x - 4; px <= x + 28; ++px) any = any || At(f, px, py) != 0xFF000000u;
      shown.push_back(any);
    }
    return shown;
  };
  auto spentOn = [](const std::vector<bool>& shown) {
    const int spent = int(std::count(shown.begin(), shown.end(), true));
    for (int k = 0; k < int(shown.size()); ++k) EXPECT_EQ(shown[size_t(k)], k < spent) << "spot " << k;
    return spent;
  };
  auto lines = [] { return Said("spots drawn without their outline"); };
  // Where the frame differs from the reference within the box.
  auto differs = [&](const fw::Picture& reference, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const fw::Picture& f = *room->bufferDbl;
    for (int64_t y = top; y < bottom; ++y)
      for (int64_t x = left; x < right; ++x)
        if (At(f, x, y) != At(reference, x, y)) return std::to_string(x) + "," + std::to_string(y);
    return std::string();
  };

  spot(1).type = spot(2).type = DoorInfo::kPassage;
  spot(2).x = spot(2).y = 20;  // its curve wholly in the room
  spot(2).curve = 1;
  spot(2).doorPrep();
  roomRun(passages + "{ K 64 < } WHILE");
  ASSERT_EQ(room->door.size(), 66u) << errorText();
  const std::vector<uint32_t> first = Pixels(drawn());
  const std::vector<bool> shown = outlined(*room->bufferDbl, 64);
  const int spent = spentOn(shown);
  ASSERT_GT(spent, 0);
  ASSERT_LT(spent, 32);
  EXPECT_TRUE(Pixels(drawn()) == first) << "another frame draws the same";
  EXPECT_EQ(lines(), 1);

  // The square and the curved spot as the surface draws their lines, in the outline colour.
  auto reference = Black(640, 480);
  auto g = reference->Graphics();
  auto polyline = [&](const std::vector<int64_t>& p, bool closed) {
    const size_t n = p.size() / 2;
    for (size_t k = 1; k <= (closed ? n : n - 1); ++k)
      g->DrawLine(double(p[2 * k - 2]), double(p[2 * k - 1]), double(p[2 * (k % n)]), double(p[2 * (k % n) + 1]));
  };
  const std::vector<int64_t> square { 100, 100, 140, 100, 140, 140, 100, 140 };
  g->SetForeColor(fw::Color::RGB(255, 255, 0));
  polyline(square, true);
  polyline(room->DoorShapePointsMac(&spot(2)), false);
  EXPECT_EQ(differs(*reference, 0, 0, 160, 160), "");

  // In authoring mode every spot is outlined in white over the shade, which costs more of
  // the budget, and the selected square gets its handles.
  view.showDoors = false;
  view.operatorOn = view.authoring = true;
  view.authoringSpot = 0;
  drawn();
  const int spentAuthoring = spentOn(outlined(*room->bufferDbl, 64));
  EXPECT_GT(spentAuthoring, 0);
  EXPECT_LT(spentAuthoring, spent);
  EXPECT_EQ(lines(), 1) << "the room had spots past the budget already";
  reference = Black(640, 480);
  g = reference->Graphics();
  g->SetForeColor(fw::Color::RGB(100, 100, 100, 180));
  g->FillRect(100, 100, 40, 40);
  g->SetForeColor(fw::Color::RGB(255, 255, 255));
  g->SetTransparency(0);
  polyline(square, true);
  auto handle = [&](double x, double y) {
    g->SetForeColor(fw::Color::RGB(255, 255, 255));
    g->FillOval(x - 3, y - 3, 6, 6);
    g->SetForeColor(fw::Color::RGB(32, 32, 32));
    g->DrawOval(x - 3, y - 3, 6, 6);
  };
  for (size_t k = 0; k < 4; ++k) handle(double(square[2 * k]), double(square[2 * k + 1]));
  g->DrawLine(94, 100, 106, 100);
  g->DrawLine(100, 94, 100, 106);
  handle(100, 100);
  EXPECT_EQ(differs(*reference, 90, 90, 150, 150), "");

  // In another room, 32 such passages beyond the room's left edge come first: the 32 on the
  // screen after them are outlined as the first 32 were.
  view = RoomViewState {};
  view.showDoors = true;
  enter(lobby());
  room->SetBackground(Black(640, 480));
  roomRun(SerratedSquare() + " A = 0 K = { A -3000 K 8 * + 10 ADDSPOT D = 0 0 1 D SETSPOTOPTIONS K ++ } { K 32 < } WHILE " +
          passages + "{ K 32 < } WHILE");
  ASSERT_EQ(room->door.size(), 66u) << errorText();
  EXPECT_EQ(outlined(drawn(), 32), std::vector<bool>(shown.begin(), shown.begin() + 32));
  EXPECT_EQ(lines(), 2) << "once in each room";
}

// A clip spot cuts its outline out of another spot's picture.
TEST_F(SpotPixels, AClipSpotCutsAHoleInTheOthersPicture) {
  auto rec = std::make_shared<PictureInfo>();
  rec->id = 9;
  auto blue = fw::Picture::New(60, 60, 32);
  auto g = blue->Graphics();
  g->SetForeColor(fw::Color::RGB(0, 0, 255));
  g->FillRect(0, 0, 60, 60);
  rec->image = blue;
  room->PICTURES.push_back(rec);
  DoorInfo& pictured = spot(2);  // a 40 x 40 square at 0,0; its picture covers 10,10 to 70,70
  pictured.stateInfos = {std::make_shared<DoorStateInfo>(9, 40, 40, false)};
  pictured.state = 0;
  roomRun("[0 0 10 0 10 10 0 10] 30 30 ADDSPOT POP");
  EXPECT_EQ(At(drawn(), 35, 35), 0xFF0000FFu);
  runScript("2 20000 SETSPOTCLIP");  // any script may
  // The frame just drawn holds the command's repaint back to the flush.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room->PAINTrects.size() <= 1; })) << "no flush came";
  const fw::Picture& f = *room->bufferDbl;
  EXPECT_EQ(At(f, 35, 35), 0xFF000000u) << "the hole";
  EXPECT_EQ(At(f, 25, 35), 0xFF0000FFu);
  EXPECT_EQ(At(f, 45, 35), 0xFF0000FFu);
}

}  // namespace
