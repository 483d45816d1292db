#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "tests/room/SharedCornersRoom.h"

namespace {

RoomDescription SampleRoom() {
  RoomDescription d;
  d.flags = 0x12345;
  d.id = 86;
  d.name = "Lob";  // odd length: the next offset is odd
  d.background = "http://media.example/bg.png";
  d.artist = "Art\xE9";             // Latin-1 byte kept as it is
  d.password = "p\xE4ss\xFF";       // non-ASCII password bytes survive
  d.userCount = 3;
  RoomDescription::Spot door;
  door.flags = 0x45;
  door.drawlayer = RoomDescription::LayerFromFlags(door.flags);
  door.refCon = -7;
  door.x = 100;
  door.y = -20;
  door.id = 5;
  door.dest = 12;
  door.type = 1;
  door.state = 1;
  door.Points = { 0, 10, 20, 30, 40, 50, 60 };
  door.stateInfos = { { 1, 2, 3 }, { 4, -5, 6 } };
  door.name = "Door";
  door.script = "ON SELECT {\r\n}";
  RoomDescription::Spot bare;  // no outline, no state, empty script
  bare.id = 6;
  d.spots = { door, bare };
  d.pictures = { { 1, "a.png", 0 }, { 4, "http://x/y.gif", 255 } };
  d.looseProps = { { 1000, 0xFFFFFFF0u, 5, 6 }, { 1001, 7, 8, 9 }, { 1002, 10, 11, 12 } };
  d.strokes = { { 0x0101, std::string("\x00\x01\x02\x03", 4) }, { 2, "abcdefgh" } };
  return d;
}

fw::MemoryBlock Block(const std::string& bytes, bool little) {
  auto m = fw::MemoryBlock::FromString(bytes);
  m.SetLittleEndian(little);
  return m;
}

TEST(RoomDescription, WriteThenReadGivesTheSameRoomInBothByteOrders) {
  for (bool little : { false, true }) {
    SCOPED_TRACE(little);
    RoomDescription d = SampleRoom();
    d.littleEndian = little;
    const std::string bytes = d.Write(little);
    auto m = Block(bytes, little);
    EXPECT_EQ(m.Int32Value(0), 0x73526F6D);
    EXPECT_EQ(m.Int32Value(4), static_cast<int32_t>(bytes.size()) - 12);
    EXPECT_EQ(m.Int16Value(50), static_cast<int16_t>(bytes.size()) - 52);
    RoomDescription back = RoomDescription::Read(m);
    back.userCount = d.userCount;  // travels only outward
    EXPECT_EQ(back, d);
    EXPECT_EQ(back.Write(little), bytes);
  }
}

TEST(RoomDescription, EmptyRoomLayout) {
  RoomDescription d;
  d.id = 1;
  auto m = Block(d.Write(false), false);
  EXPECT_EQ(m.Size(), 52 + 4);
  EXPECT_EQ(m.Int16Value(24), 1);  // background after the empty name
  EXPECT_EQ(m.Int16Value(46), 4);  // loose props at the end of the (absent) picture names
  EXPECT_EQ(m.Int16Value(40), 0);
  EXPECT_EQ(RoomDescription::Read(m).spots.size(), 0u);
}

TEST(RoomDescription, WriterLayoutDetails) {
  RoomDescription d = SampleRoom();
  d.name = std::string(300, 'n');
  auto m = Block(d.Write(true), true);
  EXPECT_EQ(m.UInt8Value(52), 255);      // cut at 255
  EXPECT_EQ(m.Int16Value(24), 256);
  // A long UTF-8 name is cut between characters: 127 two-byte letters, not 127 and a half.
  RoomDescription wide = SampleRoom();
  std::string letters;
  for (int i = 0; i < 200; ++i) letters += "\xC3\xA9";
  wide.name = letters;
  auto w = Block(wide.Write(true), true);
  EXPECT_EQ(w.UInt8Value(52), 254);
  EXPECT_EQ(RoomDescription::Read(w).name, letters.substr(0, 254));
  // The loose-prop chain: 1 -> 2 -> 3 -> the byte after the third.
  const int64_t first = m.Int16Value(46);
  EXPECT_EQ(m.Int16Value(52 + first), first + 24);
  EXPECT_EQ(m.Int16Value(52 + first + 24), first + 48);
  EXPECT_EQ(m.Int16Value(52 + first + 48), first + 72);
  // The bare spot: point count 0, point list where its state list is, script one NUL.
  const int64_t spot = 52 + m.Int16Value(32) + 48;
  EXPECT_EQ(m.Int16Value(spot + 24), 0);
  EXPECT_EQ(m.Int16Value(spot + 26), m.Int16Value(spot + 40));
  EXPECT_EQ(m.UInt8Value(52 + m.Int16Value(spot + 44)), 0);
  // Without paint: no stroke count, no stroke offset.
  auto plain = Block(d.Write(true, false), true);
  EXPECT_EQ(plain.Int16Value(38), 0);
  EXPECT_EQ(plain.Int16Value(40), 0);
}

TEST(RoomDescription, LayerFromFlags) {
  const struct { int64_t flags; uint8_t layer; } cases[] = {
    { 0x45, 1 }, { 0x41, 2 }, { 0x01, 3 }, { 0x00, 0 }, { 0x44, 1 },
  };
  for (const auto& c : cases) EXPECT_EQ(RoomDescription::LayerFromFlags(c.flags), c.layer) << c.flags;
}

TEST(RoomDescription, LoosePropChainIsFollowedCountTimes) {
  RoomDescription d = SampleRoom();
  auto m = Block(d.Write(false), false);
  // A next offset of 0 sends the following read to the room name.
  const int64_t first = m.Int16Value(46);
  m.SetInt16Value(52 + first, 0);
  m.SetInt16Value(44, 2);
  const RoomDescription r = RoomDescription::Read(m);
  ASSERT_EQ(r.looseProps.size(), 2u);
  EXPECT_EQ(r.looseProps[0].id, 1000);
  EXPECT_EQ(r.looseProps[1].y, m.Int16Value(52 + 20));
}

TEST(RoomDescription, BrokenMessagesRaiseOutOfBounds) {
  const std::string good = SampleRoom().Write(false);
  struct Case { const char* what; int64_t offset; int16_t value; };
  const Case cases[] = {
    { "spot count past the end", 30, 2000 },
    { "picture table past the end", 36, 32000 },
    { "negative name offset", 22, -200 },
    { "stroke count past the chain", 38, 30000 },
    { "loose prop count too high", 44, 32767 },
  };
  for (const auto& c : cases) {
    auto m = Block(good, false);
    m.SetInt16Value(c.offset, c.value);
    EXPECT_THROW(RoomDescription::Read(m), fw::OutOfBoundsException) << c.what;
  }
  for (size_t cut : { size_t(0), size_t(11), size_t(40), good.size() - 1 }) {
    EXPECT_THROW(RoomDescription::Read(Block(good.substr(0, cut), false)), fw::OutOfBoundsException) << cut;
  }
}

// Spots that name one list count its corners each: those that come once the room's spots
// hold all the corners they may are read without theirs, the rest of them as it stands.
TEST(RoomDescription, SpotsPastTheRoomsCornersComeWithoutThem) {
  const struct {
    int64_t spots, corners, withCorners;
  } cases[] = {
      {240, 32767, 8},  // 8 lists make 262,136 corners
      {64, 4096, 64},   // exactly what a room may hold
      {65, 4096, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.spots) + " x " + std::to_string(c.corners));
    const RoomDescription d = RoomDescription::Read(Block(kc_test::SharedCornersRoom("room", 7, c.spots, c.corners), false));
    ASSERT_EQ(int64_t(d.spots.size()), c.spots);
    int64_t held = 0, withCorners = 0;
    for (const auto& s : d.spots) {
      const int64_t corners = int64_t(s.Points.size() - 1) / 2;
      held += corners;
      withCorners += corners > 0;
      EXPECT_EQ(s.cornersLeftOut, corners > 0 ? 0 : c.corners) << s.id;
    }
    EXPECT_EQ(withCorners, c.withCorners);
    EXPECT_LE(held, DoorInfo::kMaxRoomCorners);
    const RoomDescription::Spot& last = d.spots.back();
    EXPECT_EQ(last.id, c.spots) << "the other fields as they are";
    EXPECT_EQ(last.x, 20 + 2 * c.spots);
    EXPECT_EQ(last.name, "Spot" + std::to_string(c.spots));
  }
}

TEST(RoomDescription, SelfLinkedChainsCannotBlowUpASmallMessage) {
  // Every stroke record points back at itself with the largest data it can name.
  std::string bytes = RoomDescription().Write(false);
  auto m = fw::MemoryBlock(52 + 70000);
  m.SetLittleEndian(false);
  m.SetStringValue(0, bytes);
  m.SetInt16Value(38, 32767);
  m.SetInt16Value(40, 100);
  m.SetInt16Value(52 + 100, 100);
  m.SetUInt16Value(52 + 106, 65535);
  m.SetInt16Value(52 + 108, 0);
  EXPECT_THROW(RoomDescription::Read(m), fw::OutOfBoundsException);
}

}  // namespace
