/*
 * Sends room descriptions through a real TheRoom session, not a recorder, and looks at the model
 * that results. The path runs from RoomDescription::Write through DispatchPacket into the spots,
 * pictures, loose props and history, and in the save tests back out through roomdataSEND. A "room"
 * message fills the model anew, while "sRom" merges into what is there. The session outlives the
 * loops inside a test, so later passes start from the state the earlier ones left.
 */
#include <fstream>

#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"
#include "room/model/PictureInfo.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "tests/room/DispatchTestKit.h"
#include "tests/room/TheRoomFixture.h"

namespace {

using dispatch_test::Lobby;

class DispatchRoomdataTest : public kc_test::SessionTest {
protected:
  TheRoom session;
  void send(const RoomDescription& d, const char (&type)[5], bool little) {
    auto m = fw::MemoryBlock::FromString(d.Write(little));
    m.SetLittleEndian(little);
    m.SetInt32Value(0, TheRoomDispatch::Type(type));
    // The session keeps its own note of the server's byte order, which must agree with the
    // block's.
    session.servertype = little;
    session.DispatchPacket(m.Int32Value(0), m);
  }
};

TEST_F(DispatchRoomdataTest, EntryFillsTheRoomAndABrokenOneLeavesItAlone) {
  for (bool little : { false, true }) {
    send(Lobby(), "room", little);
    // The second pass enters the room on top of the first, so a count of one also shows that the
    // old spots were replaced.
    ASSERT_EQ(session.door.size(), 1u);
    EXPECT_EQ(session.door[0]->name, "Door");
    EXPECT_EQ(session.door[0]->parentroom, &session);
    ASSERT_TRUE(session.door[0]->lastPacket);
    EXPECT_EQ(session.PICTURES.size(), 1u);
    // Index 0 is a placeholder, so the one loose prop of the room stands at index 1.
    EXPECT_EQ(session.loosepropsid, (std::vector<int64_t> { 0, 100 }));
    EXPECT_EQ(session.ROOMINFOname, "Lobby");
    EXPECT_EQ(session.ROOMINFObgfullname, "http://media.example/a/../bg.png");
    EXPECT_EQ(session.customBGurl, "http://media.example/a/../bg.png");
    EXPECT_EQ(session.ROOMINFObgname, "bg.png");
    // The password stays as raw bytes: \xE4 alone is not valid UTF-8 and must not be converted.
    EXPECT_EQ(session.ROOMINFOpasswordBytes, "p\xE4ss");
    EXPECT_EQ(session.RoomHistory.back(), session.Kaddy + ":" + std::to_string(session.Kport) + "/86");

    RoomDescription broken = Lobby();
    // A different name would show if a part of the broken room were applied before the error was
    // found.
    broken.name = "Elsewhere";
    auto m = fw::MemoryBlock::FromString(broken.Write(little));
    m.SetLittleEndian(little);
    m.SetInt32Value(0, TheRoomDispatch::Type("room"));
    m.SetInt16Value(30, 300);  // spots that are not there
    session.DispatchPacket(m.Int32Value(0), m);
    EXPECT_EQ(session.ROOMINFOname, "Lobby");
    EXPECT_EQ(session.door.size(), 1u);
  }
}

TEST_F(DispatchRoomdataTest, ReloadKeepsSpotObjectsAndScriptSpots) {
  send(Lobby(), "room", false);
  // Holds the spot object itself, so that the check after the reload compares identity and not
  // just content.
  const auto kept = session.door[0];
  auto script = std::make_shared<DoorInfo>();
  script->id = 40;
  script->temp = true;
  script->parentroom = &session;
  session.door.push_back(script);
  kept->name = "renamed here";  // a local change the server did not make
  // The reload still says "Door", as the entry did, and differs in dest alone. So dest is taken
  // over, and the local name survives because the server's value for it has not changed.
  RoomDescription saved = Lobby();
  saved.spots[0].dest = 12;
  send(saved, "sRom", false);
  ASSERT_EQ(session.door.size(), 2u);
  EXPECT_EQ(session.door[0], kept);
  EXPECT_EQ(kept->dest, 12);
  EXPECT_EQ(kept->name, "renamed here");
  EXPECT_EQ(session.door[1], script);
  EXPECT_EQ(session.PICTURES.size(), 1u);
}

// Pins are this client's own: a saved room that comes back in the server's order keeps its
// pinned spots below and above the others, and a spot added later is painted between them.
TEST_F(DispatchRoomdataTest, PinnedSpotsKeepTheirPlaceThroughASaveAndEveryPaint) {
  RoomDescription d = Lobby();
  d.spots.resize(4, d.spots[0]);
  for (size_t i = 0; i < d.spots.size(); ++i) d.spots[i].id = int64_t(i) + 1;
  send(d, "room", false);
  EXPECT_FALSE(session.mHasPinnedDoors) << "a room from the server has no pins";
  auto order = [this] {
    std::vector<int64_t> ids;
    for (const auto& s : session.door) ids.push_back(s->id);
    return dispatch_test::Ids(ids);
  };
  // Spot 1 is pinned above and spots 3 and 4 below, leaving spot 2 between. Sorting by layer, with
  // the order inside a layer kept, turns 1,2,3,4 into 3,4,2,1.
  session.door[0]->pinLayer = 1;
  session.door[2]->pinLayer = -1;
  session.door[3]->pinLayer = -1;
  send(d, "sRom", false);
  EXPECT_EQ(order(), "3,4,2,1");
  EXPECT_TRUE(session.mHasPinnedDoors);
  auto added = std::make_shared<DoorInfo>();
  added->id = 9;
  session.door.push_back(added);
  // Spot 9 was appended behind the pinned spot 1. Painting sorts again and moves it into the
  // middle layer.
  session.PAINTROOM();
  EXPECT_EQ(order(), "3,4,2,9,1");
  // While the room is authored its order is the author's.
  RoomModelHooks::Current().IsShownRoom = [this](const TheRoomModel& r) { return &r == &session; };
  RoomViewState::Shared().authoring = true;
  // Puts the top spot first and a bottom spot last, an order that painting would undo if the room
  // were not being authored.
  std::swap(session.door[0], session.door[4]);
  session.PAINTROOM();
  EXPECT_EQ(order(), "1,4,2,9,3");
  RoomViewState::Shared().authoring = false;
  session.PAINTROOM();
  // Back under the pins, 4 comes before 3, because the sort keeps the order the author left inside
  // a layer.
  EXPECT_EQ(order(), "4,3,2,9,1");
  // The hook is shared and captures this fixture, so it must be gone before the fixture is.
  RoomModelHooks::Current().IsShownRoom = nullptr;
}

TEST_F(DispatchRoomdataTest, SaveSendsBackWhatWasReadWithoutScriptContent) {
  for (bool little : { false, true }) {
    send(Lobby(), "room", little);
    auto script = std::make_shared<DoorInfo>();
    script->id = 40;
    script->temp = true;
    session.door.push_back(script);
    // Saving has a side effect on the model: spots marked temp are removed from the door list.
    const std::string save = session.roomdataSEND(false, true);
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(session.door.size(), 1u);  // the script spot is gone
    auto m = fw::MemoryBlock::FromString(save);
    // The saved bytes are in the server's order but the string does not say so, and the reader has
    // to be told.
    m.SetLittleEndian(little);
    const RoomDescription back = RoomDescription::Read(m);
    EXPECT_EQ(back.password, "p\xE4ss");  // the very bytes, not a re-encoding
    ASSERT_EQ(back.spots.size(), 1u);
    EXPECT_EQ(back.spots[0], Lobby().spots[0]);
    EXPECT_EQ(back.pictures, Lobby().pictures);
    EXPECT_EQ(back.looseProps, Lobby().looseProps);
    // The byte count shown for the room must equal the size of what is really sent.
    EXPECT_EQ(session.PaintBytesUsed(), static_cast<int64_t>(save.size()));
  }
}

// Names come in the encoding the server announced and go back in it: a room read and
// saved is the same bytes, not characters turned into "?".
TEST_F(DispatchRoomdataTest, NamesAreReadAndSavedInTheServersEncoding) {
  // Must be set before the room arrives, because names are converted while the description is
  // applied.
  session.serverTextEncoding = "windows-1251";
  RoomDescription d = Lobby();
  d.name = "\xD1\xE0\xE4";                 // "Сад"
  d.spots[0].name = "\xC2\xF5\xEE\xE4";   // "Вход"
  send(d, "room", false);
  // Three letters of one byte each in windows-1251 become six bytes of UTF-8 in the model.
  EXPECT_EQ(session.ROOMINFOname, "\xD0\xA1\xD0\xB0\xD0\xB4");
  ASSERT_EQ(session.door.size(), 1u);
  EXPECT_EQ(session.door[0]->name, "\xD0\x92\xD1\x85\xD0\xBE\xD0\xB4");
  auto m = fw::MemoryBlock::FromString(session.roomdataSEND(false, true));
  m.SetLittleEndian(false);
  const RoomDescription back = RoomDescription::Read(m);
  EXPECT_EQ(back.name, d.name);
  ASSERT_EQ(back.spots.size(), 1u);
  EXPECT_EQ(back.spots[0].name, d.spots[0].name);
}

}  // namespace

namespace {

// Picture names from the server reach the media code as one safe file name each, and a
// path of the server's naming is never opened.
TEST_F(DispatchRoomdataTest, ServerPictureNamesBecomeOneSafeFileName) {
  // The file really exists, so an attempt to open the path would have something to find.
  const std::string local = (kc_test::FreshFolder("pics") / "here.png").string();
  { std::ofstream(local) << "x"; }
  // The expected text is the file name and the full address, joined by "|". Escapes are decoded
  // before the name is cut, so "..%2F..%2Fetc%2Fpasswd" gives "passwd". An empty text means no
  // picture is requested.
  struct Case {
    std::string source, asked;
  } cases[] = {
    { "../../secret.png", "secret.png|../../secret.png" },
    { "http://m.example/a/..%2F..%2Fetc%2Fpasswd", "passwd|http://m.example/a/..%2F..%2Fetc%2Fpasswd" },
    { "http://m.example/get.php?file=..%2F..%2Fx.png", "x.png|http://m.example/get.php?file=..%2F..%2Fx.png" },
    { "C:\\pics\\..\\" + local, "here.png|C:\\pics\\..\\" + local },  // looked for in the media folder, never opened
    { "..", "" },
  };
  std::vector<std::string> asked, opened;
  auto& h = RoomModelHooks::Current();
  // Both hooks just record: one the pictures requested from the media code, the other the files
  // that would be opened.
  h.RequestPicture = [&](TheRoomModel&, const std::string& n, bool, const std::string& a) { asked.push_back(n + "|" + a); };
  h.LoadDoorPic = [&](TheRoomModel&, const std::string& f, bool) { opened.push_back(f); };
  for (bool little : { false, true }) {
    for (const auto& c : cases) {
      asked.clear();
      opened.clear();
      RoomDescription d = Lobby();
      d.pictures = { { 3, c.source, 0 } };
      send(d, "room", little);
      EXPECT_TRUE(opened.empty()) << c.source;
      // Reading asked[0] is fine here, as the message is built only when the check fails, and then
      // the list is not empty.
      if (c.asked.empty()) EXPECT_TRUE(asked.empty()) << c.source << " " << asked[0];
      else EXPECT_EQ(asked, std::vector<std::string> { c.asked }) << c.source;
      // The names stored in the model must be bare as well, since other code reads them from
      // there.
      for (const auto& p : session.PICTURES) {
        EXPECT_EQ(p->name.find('/'), std::string::npos) << p->name;
        EXPECT_EQ(p->name.find('\\'), std::string::npos) << p->name;
        EXPECT_NE(p->name, "..");
      }
    }
  }
  // The hooks hold references to this test's local lists and must not outlive them.
  RoomModelHooks::Current() = {};
}

}  // namespace

namespace {

TEST_F(DispatchRoomdataTest, TheRoomHistoryKeepsTheLastTwoHundredRooms) {
  for (bool little : { false, true }) {
    // Each byte order starts from the bare placeholder, or the second pass would begin with a full
    // list.
    session.RoomHistory = { "" };
    session.RoomHistoryINDEX = 0;
    for (int id = 1; id <= 250; ++id) {
      RoomDescription d = Lobby();
      d.id = id;
      send(d, "room", little);
    }
    const std::string prefix = session.Kaddy + ":" + std::to_string(session.Kport) + "/";
    // Of 250 rooms the first 50 fall out, leaving 51 to 250 at indexes 1 to 200. The placeholder
    // at index 0 is not dropped with them, and the current index ends on the last entry.
    ASSERT_EQ(session.RoomHistory.size(), 201u) << "the placeholder and the last 200 rooms";
    EXPECT_EQ(session.RoomHistory[0], "");
    EXPECT_EQ(session.RoomHistory[1], prefix + "51");
    EXPECT_EQ(session.RoomHistory.back(), prefix + "250");
    EXPECT_EQ(session.RoomHistoryINDEX, 200);
  }
}

}  // namespace

namespace {

// The history compares rooms without regard to letter case: the same room under a host
// written otherwise records nothing, so Go Back has a room to go to.
TEST_F(DispatchRoomdataTest, TheSameRoomUnderAHostInOtherLettersIsNoNewHistoryEntry) {
  // Each row visits room 86 on the first host, then secondId on the second. The first two rows
  // differ in letter case alone and leave one entry beside the placeholder. Another room or
  // another host adds a second.
  struct Case {
    const char* first;
    const char* second;
    int64_t secondId;
    size_t entries;  // the placeholder included
  } cases[] = {
      {"Moon.example", "moon.example", 86, 2},
      {"moon.example", "MOON.EXAMPLE", 86, 2},
      {"Moon.example", "moon.example", 87, 3},
      {"Moon.example", "sun.example", 86, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    // One session serves every row, so its history goes back to the placeholder each time.
    session.RoomHistory = {""};
    session.RoomHistoryINDEX = 0;
    session.DONTsaveroomID = false;
    // The host is part of the history entry, so it has to be set before the room is sent.
    session.Kaddy = c.first;
    send(Lobby(), "room", false);
    session.Kaddy = c.second;
    RoomDescription next = Lobby();
    next.id = c.secondId;
    send(next, "room", false);
    EXPECT_EQ(session.RoomHistory.size(), c.entries);
    EXPECT_EQ(session.RoomHistoryINDEX, int64_t(c.entries) - 1);
  }
}

}  // namespace
