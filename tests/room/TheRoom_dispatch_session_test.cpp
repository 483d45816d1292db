#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"
#include "room/paint/PaintHooks.h"
#include "tests/room/DispatchTestKit.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/support/CrashRing.h"

namespace {

using dispatch_test::Body;

class DispatchSessionTest : public kc_test::SessionTest {
protected:
  TheRoom session;
  void send(const char (&type)[5], int64_t reference, const std::string& body = {}, bool little = false) {
    const auto m = dispatch_test::Message(type, reference, body, little);
    session.servertype = little;  // as the handshake would have set it
    session.DispatchPacket(m.Int32Value(0), m);
  }
};

TEST_F(DispatchSessionTest, ServerInfoAndStatus) {
  for (bool little : { false, true }) {
    send("sinf", 0, Body(little).i32(0x18000).pstr("Caf\xE9 Srv. ").bytes(), little);
    EXPECT_EQ(session.serverflags, 0x1C000);
    EXPECT_TRUE(session.serverHasEntryPasswords);
    EXPECT_TRUE(session.serverHasPropRanks);
    EXPECT_FALSE(session.serverHasBigRoomData);
    EXPECT_EQ(session.servername, "Caf\xC3\xA9 Srv. ");
    EXPECT_EQ(session.serverMedia, "Caf\xC3\xA9 Srv");
    session.pwSent = true;
    send("uSta", 77, Body(little).i16(1).bytes(), little);
    EXPECT_EQ(session.currentUserId, 77);
    EXPECT_EQ(session.currentUserStatus, 1);
    EXPECT_FALSE(session.pwSent);
    send("uSta", 78, Body(little).i16(0).bytes(), little);  // no 0x2000, no request: status stays
    EXPECT_EQ(session.currentUserStatus, 1);
  }
}

// A field cut short ends the message where it is read: what came before it stays.
TEST_F(DispatchSessionTest, AServerInfoCutBeforeItsNameKeepsItsFlagsAndAStatusCutShortItsId) {
  send("sinf", 0, Body(false).i32(0).pstr("Testbed").bytes());
  send("sinf", 0, Body(false).i32(0x30000).bytes());
  EXPECT_EQ(session.serverflags, 0x30000);  // the rest of the message, 0x4000 with it, never ran
  EXPECT_TRUE(session.serverHasPropRanks);
  EXPECT_TRUE(session.serverHasBigRoomData);
  EXPECT_EQ(session.servername, "Testbed");
  session.currentUserStatus = 1;
  send("uSta", 4242);
  EXPECT_EQ(session.currentUserId, 4242);
  EXPECT_EQ(session.currentUserStatus, 1);
}

// A user who signed on and arrives within 15 seconds is heard once: by the dispatcher, or
// by the wait that sign-on sounds for any room began; later, nothing plays.
TEST_F(DispatchSessionTest, SignOnSoundPlaysOnceForAnArrivalSoonAfterTheSignOn) {
  session.currentUserId = 1;
  const std::string arrival = Body(false).i32(0).zeros(120).bytes();
  const struct {
    bool anyRoom;
    int64_t ticksAgo;
    std::vector<std::string> played;
  } cases[] = {
      {true, 0, {"SignOn"}},
      {false, 0, {"SignOn"}},
      {false, 600, {"SignOn"}},  // 10 seconds
      {false, 960, {}},          // 16 seconds
  };
  int64_t id = 5;
  for (const auto& c : cases) {
    Pref::signOnSoundAnyRoom = c.anyRoom;
    sounds->played.clear();
    send("log ", ++id, Body(false).i32(10).bytes());
    EXPECT_EQ(session.serverusercount, 10);
    session.LastLogOnTicks -= c.ticksAgo;
    send("nprs", id, arrival);
    EXPECT_EQ(sounds->played, c.played) << c.anyRoom << " " << c.ticksAgo;
    EXPECT_EQ(session.LastLogOnUserID, c.played.empty() ? id : 0) << c.ticksAgo;
  }
  Pref::signOnSoundAnyRoom = false;
}

// Sign-ons, sign-offs and arrivals each leave their line in the debug log, under no category.
TEST_F(DispatchSessionTest, SignOnSignOffAndArrivalWriteTheirDebugLines) {
  session.currentUserId = 1;
  const auto logged = [](const std::string& text) {
    const std::string ring = "\n" + Globals::DumpCrashLog() + "\n";
    return ring.find("] [LOG] " + text) != std::string::npos;
  };
  const struct {
    char type[5];
    int64_t id;
    std::string body, line;
  } cases[] = {
      {"log ", 6, Body(false).i32(12).bytes(), "MSG_USERLOG: userID=6 serverUsers=12\n"},
      {"bye ", 9, Body(false).i32(11).bytes(), "MSG_LOGOFF: userID=9\n"},
      {"nprs", 6, Body(false).i32(0).zeros(120).bytes(), "MSG_USERNEW: userID=6 LastLogOnID=6 ticksDiff="},
  };
  for (const auto& c : cases) {
    kc_test::ClearCrashRing();
    send(c.type, c.id, c.body);
    EXPECT_TRUE(logged(c.line)) << c.type << "\n" << Globals::DumpCrashLog();
  }
}

TEST_F(DispatchSessionTest, NavigationErrorAndEncoding) {
  session.navInProgress = true;
  send("sErr", 5);
  EXPECT_FALSE(session.navInProgress);
  EXPECT_TRUE(logged("The Server is full."));
  send("blow", TheRoomDispatch::Type("OCNE"), "macintosh");
  EXPECT_EQ(session.serverTextEncoding, "macintosh");
  send("blow", TheRoomDispatch::Type("OCNE"), "no such thing");
  EXPECT_EQ(session.serverTextEncoding, "UTF-8");
  send("HTTP", 0, Body(false).cstr("https://media.example/x").bytes());
  EXPECT_EQ(session.serverhttp, "https://media.example/x/");
}

TEST_F(DispatchSessionTest, DownReasons) {
  const struct { int64_t code; const char* text; const char* notice; } cases[] = {
    { 1, "", "You've logged off." },
    { 16, "", "" },
    { 42, "Bye \xE9", "Bye \xC3\xA9" },
    { 42, "", "You have been disconnected for a reason unknown.  REFNUMBER: 42" },
  };
  for (bool little : { false, true }) {
    for (const auto& c : cases) {
      room->lines.clear();
      const std::string body = c.text[0] ? Body(little).cstr(c.text).bytes() : std::string();
      send("down", c.code, body, little);
      ASSERT_FALSE(room->lines.empty()) << c.code;
      EXPECT_EQ(room->lines.front().text, c.notice) << c.code;
      EXPECT_EQ(room->lines.front().colour, 0x0000FFu);
    }
  }
  EXPECT_FALSE(dialogs->boxes.empty());
}

TEST_F(DispatchSessionTest, TheServersOwnReasonReachesTheMessageBox) {
  dialogs->boxes.clear();
  send("down", 16, Body(false).cstr("Back after maintenance").bytes());
  ASSERT_EQ(dialogs->boxes.size(), 1u);
  EXPECT_NE(dialogs->boxes[0].find("Back after maintenance"), std::string::npos) << dialogs->boxes[0];
}

// One 124-byte arrival record, wearing the props listed.
std::string Arrival(bool little, int64_t id, int64_t x, int64_t y, int64_t face, const std::string& name,
                    const std::vector<int64_t>& props = {}) {
  Body b(little);
  b.i32(id).i16(y).i16(x);
  for (int64_t p : props) b.i32(p).i32(0);
  b.zeros(72 - 8 * props.size()).i16(0).i16(face).i16(1).i32(0).i16(int64_t(props.size()));
  b.pstr(name).zeros(31 - name.size());
  return b.bytes();
}

// A room's user list that ends before its count still replaces the last room's users.
TEST_F(DispatchSessionTest, AUserListCutShortLeavesTheUsersItHolds) {
  send("rprs", 2, Arrival(false, 1, 10, 20, 3, "Ann") + Arrival(false, 2, 30, 40, 4, "Bob"));
  session.transfering = false;
  send("rprs", 3, Arrival(false, 3, 50, 60, 0, "Cy") + Arrival(false, 4, 70, 80, 0, "Di").substr(0, 100));
  ASSERT_EQ(session.user.size(), 1u);
  EXPECT_EQ(session.user[0]->name, "Cy");
  EXPECT_TRUE(session.transfering);
}

TEST_F(DispatchSessionTest, UsersAndLoosePropsReachTheRoomModel) {
  for (bool little : { false, true }) {
    send("rprs", 2, Arrival(little, 1, 10, 20, 3, "Ann") + Arrival(little, 2, 30, 40, 4, "Bob"), little);
    ASSERT_EQ(session.user.size(), 2u);
    ASSERT_TRUE(session.getUser(2));
    EXPECT_EQ(session.getUser(2)->name, "Bob");
    send("usrF", 2, Body(little).i16(9).bytes(), little);
    EXPECT_EQ(session.getUser(2)->face, 9);
    send("usrD", 2, Body(little).i16(300).i16(5).i32(0).bytes(), little);
    EXPECT_EQ(session.getUser(2)->face, 44);  // the low byte of 300
    EXPECT_EQ(session.getUser(2)->facecolor, 5);
    send("eprs", 1, {}, little);
    EXPECT_EQ(session.user.size(), 1u);
    send("nprs", 5, Arrival(little, 0, 1, 1, 0, "Cy"), little);
    EXPECT_EQ(session.user.size(), 2u);
    send("nPrp", 0, Body(little).i32(1000).i32(7).i16(20).i16(30).bytes(), little);
    send("nPrp", 0, Body(little).i32(1001).i32(8).i16(21).i16(31).bytes(), little);
    ASSERT_EQ(session.loosepropsid.size(), 3u);
    EXPECT_EQ(session.loosepropsid[1], 1001);  // the newest first
    send("dPrp", 0, Body(little).i32(-1).bytes(), little);
    EXPECT_EQ(session.loosepropsid.size(), 1u);
  }
}

TEST_F(DispatchSessionTest, EndOfRoomResetsRanksLoadingAndTheSelectedSpot) {
  session.roomPropDropRank = 2;
  session.transfering = true;
  RoomViewState::Shared().authoringSpot = 3;
  send("rPrk", 0, Body(false).i32(0).i16(3).i16(1).bytes());
  EXPECT_EQ(session.roomPropDropRank, 3);
  EXPECT_EQ(session.roomPropFreezeRank, 1);
  send("endr", 0);
  EXPECT_EQ(session.roomPropDropRank, 0);
  EXPECT_EQ(session.roomPropFreezeRank, 0);
  EXPECT_FALSE(session.transfering);
  EXPECT_EQ(RoomViewState::Shared().authoringSpot, -1) << "an index of the last room's spots";
}

// The drop rank comes before the freeze rank: a message that ends between them keeps it.
TEST_F(DispatchSessionTest, ARanksMessageCutBeforeItsFreezeRankStoresItsDropRank) {
  for (const std::string& tail : {std::string(), std::string(1, '\x01')}) {
    session.roomPropDropRank = 0;
    session.roomPropFreezeRank = 2;
    send("rPrk", 0, Body(false).i32(0).i16(3).bytes() + tail);  // 18 and 19 bytes
    EXPECT_EQ(session.roomPropDropRank, 3);
    EXPECT_EQ(session.roomPropFreezeRank, 2);
  }
}

// The echo of the user's own room line is shown, whether it comes while a whisper waits or
// before one was sent; either way it is used up, and the refusal after it is said.
TEST_F(DispatchSessionTest, OwnRoomTalkIsShownNotTakenForARefusalAndTheRefusalAfterItIsSaid) {
  session.currentUserId = 7;
  for (const bool echoBeforeTheWhisper : {false, true}) {
    SCOPED_TRACE(echoBeforeTheWhisper ? "the echo before the whisper" : "the echo after the whisper");
    room->lines.clear();
    session.mWhisperSentCount = 0;
    session.sendTalk(7, "hello room");  // not connected: nothing goes out, but the line is noted
    session.sendTalk(7, "'propranks");  // a server command is not echoed
    const auto whisper = [&] {
      session.mWhisperSentCount = 1;
      session.mWhisperSentTime = fw::Microseconds();
    };
    if (!echoBeforeTheWhisper) whisper();
    send("talk", 7, Body(false).cstr("hello room").bytes());
    if (echoBeforeTheWhisper) whisper();
    EXPECT_FALSE(logged("Whisper not delivered"));
    EXPECT_EQ(session.mWhisperSentCount, 1);
    send("talk", 7, Body(false).cstr("refused").bytes());
    EXPECT_TRUE(logged("Whisper not delivered"));
    EXPECT_EQ(session.mWhisperSentCount, 0);
  }
}

}  // namespace

namespace {

TEST_F(DispatchSessionTest, OneMessageDressesAUserInAtMostTheWornPropCap) {
  for (bool little : { false, true }) {
    send("rprs", 1, Arrival(little, 2, 30, 40, 4, "Bob"), little);
    ASSERT_TRUE(session.getUser(2));
    Body many(little);
    many.i32(100000);
    for (int i = 0; i < 100000; ++i) many.i32(5000 + i).i32(0);
    send("usrP", 2, many.bytes(), little);
    EXPECT_EQ(session.getUser(2)->props.size(), size_t(TheRoomModel::kMaxWornProps));
    Body dress(little);
    dress.i16(3).i16(4).i32(3000);
    for (int i = 0; i < 3000; ++i) dress.i32(9000 + i).i32(0);
    send("usrD", 2, dress.bytes(), little);
    ASSERT_EQ(session.getUser(2)->props.size(), size_t(TheRoomModel::kMaxWornProps));
    EXPECT_EQ(session.getUser(2)->props.front()->ID, 9000) << "the first entries are kept";
  }
}

}  // namespace

namespace {

std::shared_ptr<fw::Picture> Solid(int64_t w, int64_t h, fw::Color c) {
  auto p = fw::Picture::New(w, h, 32);
  p->Graphics()->SetForeColor(c);
  p->Graphics()->FillRect(0, 0, double(w), double(h));
  return p;
}

// The room shown on a background of one colour, its frames counted as the room view is
// handed them, every face a smiley of one colour, and one prop in the cache.
class DispatchArrivalPaintTest : public DispatchSessionTest {
protected:
  struct CountedFrames : PaintHooks {
    int frames = 0;
    void RefreshRoomCanvas(TheRoom&) override { ++frames; }
  };
  static constexpr uint32_t kBackground = 0xFFC81E1E, kFace = 0xFF00C800, kProp = 0xFF0000FF;
  static constexpr int64_t kPropId = 9100;
  std::shared_ptr<CountedFrames> paint = std::make_shared<CountedFrames>();
  std::shared_ptr<kc_test::ShownTabs> shownTabs = std::make_shared<kc_test::ShownTabs>();
  RoomModelHooks savedModelHooks;

  void SetUp() override {
    DispatchSessionTest::SetUp();
    savedModelHooks = RoomModelHooks::Current();
    RoomModelHooks::Current().BuildSmileyFromSet = [](int64_t, int64_t) {
      return Solid(44, 44, fw::Color::FromARGB(kFace));
    };
    PaintHooks::Install(paint);
    shownTabs->shown = &session;
    SessionHooks::Install(shownTabs);
    PropM::ResetPropCache();
    // 30 pixels square, its left edge 40 pixels right of its wearer's place.
    auto worn = std::make_shared<PropInfo>(kPropId, 0u, 61, 21, 0, Solid(30, 30, fw::Color::FromARGB(kProp)));
    worn->fadein = 10;
    PropM::prop.insert(PropM::prop.begin(), worn);
    session.SetBackground(Solid(400, 300, fw::Color::FromARGB(kBackground)));
  }
  void TearDown() override {
    session.Destroy();
    PaintHooks::Install(nullptr);
    RoomModelHooks::Current() = savedModelHooks;
    PropM::ResetPropCache();
    DispatchSessionTest::TearDown();
  }
  uint32_t pixel(int64_t x, int64_t y) const {
    auto& frame = *session.bufferDbl;
    return const_cast<fw::Picture&>(frame).Pixels()[size_t(y * frame.Width() + x)];
  }
  // Waits, the loop running, for a frame after the first given.
  bool framePainted(int after) {
    return kc_test::RunLoopUntil([&] { return paint->frames > after && session.bufferDbl; }, 20000);
  }
};

// A user who walks in after the room was entered is drawn at once: its face, and the prop
// it wears from the cache, where it stands.
TEST_F(DispatchArrivalPaintTest, ALaterArrivalIsDrawnAtOnce) {
  const struct {
    const char* what;
    std::vector<int64_t> props;
    int64_t dx, dy;  // the pixel looked at, from the newcomer's place
    uint32_t colour;
  } cases[] = {
      {"a user with no props", {}, 0, 0, kFace},
      {"a user wearing a cached prop", {kPropId}, 55, 15, kProp},
  };
  send("endr", 0);  // the room entered
  ASSERT_TRUE(framePainted(0));
  int64_t id = 40, x = 60;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(pixel(x + c.dx, 100 + c.dy), kBackground);
    const int before = paint->frames;
    send("nprs", ++id, Arrival(false, 0, x, 100, 0, "Newcomer", c.props));
    ASSERT_TRUE(framePainted(before));
    EXPECT_EQ(pixel(x + c.dx, 100 + c.dy), c.colour);
    x += 150;
  }
}

// The users arriving with the room are drawn by the room's end, not one frame each before.
TEST_F(DispatchArrivalPaintTest, AnArrivalDuringTheEntryWaitsForTheEndOfTheRoom) {
  RoomDescription hall;
  hall.id = 12;
  hall.name = "Hall";
  auto m = fw::MemoryBlock::FromString(hall.Write(false));
  m.SetInt32Value(0, TheRoomDispatch::Type("room"));
  session.DispatchPacket(m.Int32Value(0), m);
  send("rprs", 1, Arrival(false, 2, 300, 200, 0, "Already"));
  const int before = paint->frames;
  send("nprs", 3, Arrival(false, 0, 60, 100, 0, "Newcomer", {kPropId}));
  EXPECT_EQ(paint->frames, before) << "a frame in the middle of the entry";
  send("endr", 0);
  ASSERT_TRUE(framePainted(before));
  EXPECT_EQ(pixel(60, 100), kFace);
  EXPECT_EQ(pixel(115, 115), kProp);
  EXPECT_EQ(pixel(300, 200), kFace);
}

}  // namespace
