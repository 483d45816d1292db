#include "room/model/DoorInfo.h"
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
    session.servertype = little;
    session.DispatchPacket(m.Int32Value(0), m);
  }
};

TEST_F(DispatchRoomdataTest, EntryFillsTheRoomAndABrokenOneLeavesItAlone) {
  for (bool little : { false, true }) {
    send(Lobby(), "room", little);
    ASSERT_EQ(session.door.size(), 1u);
    EXPECT_EQ(session.door[0]->name, "Door");
    EXPECT_EQ(session.door[0]->parentroom, &session);
    ASSERT_TRUE(session.door[0]->lastPacket);
    EXPECT_EQ(session.PICTURES.size(), 1u);
    EXPECT_EQ(session.loosepropsid, (std::vector<int64_t> { 0, 100 }));
    EXPECT_EQ(session.ROOMINFOname, "Lobby");
    EXPECT_EQ(session.ROOMINFObgfullname, "http://media.example/a/../bg.png");
    EXPECT_EQ(session.customBGurl, "http://media.example/a/../bg.png");
    EXPECT_EQ(session.ROOMINFObgname, "bg.png");
    EXPECT_EQ(session.ROOMINFOpasswordBytes, "p\xE4ss");
    EXPECT_EQ(session.RoomHistory.back(), session.Kaddy + ":" + std::to_string(session.Kport) + "/86");

    RoomDescription broken = Lobby();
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
  const auto kept = session.door[0];
  auto script = std::make_shared<DoorInfo>();
  script->id = 40;
  script->temp = true;
  script->parentroom = &session;
  session.door.push_back(script);
  kept->name = "renamed here";  // a local change the server did not make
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

TEST_F(DispatchRoomdataTest, SaveSendsBackWhatWasReadWithoutScriptContent) {
  for (bool little : { false, true }) {
    send(Lobby(), "room", little);
    auto script = std::make_shared<DoorInfo>();
    script->id = 40;
    script->temp = true;
    session.door.push_back(script);
    const std::string save = session.roomdataSEND(false, true);
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(session.door.size(), 1u);  // the script spot is gone
    auto m = fw::MemoryBlock::FromString(save);
    m.SetLittleEndian(little);
    const RoomDescription back = RoomDescription::Read(m);
    EXPECT_EQ(back.password, "p\xE4ss");  // the very bytes, not a re-encoding
    ASSERT_EQ(back.spots.size(), 1u);
    EXPECT_EQ(back.spots[0], Lobby().spots[0]);
    EXPECT_EQ(back.pictures, Lobby().pictures);
    EXPECT_EQ(back.looseProps, Lobby().looseProps);
    EXPECT_EQ(session.PaintBytesUsed(), static_cast<int64_t>(save.size()));
  }
}

}  // namespace
