#include <gtest/gtest.h>

#include "core/Globals.h"
#include "room/dispatch/RoomSaveBuilder.h"

namespace {

// A room whose save size is set by its script and paint.
struct Fixture {
  RoomDescription room;
  std::vector<std::string> chat;
  int deleteTemp = 0;
  RoomSaveBuilder::Room save;

  explicit Fixture(int64_t strokes, size_t strokeBytes = 10, size_t scriptBytes = 0, bool big = false) {
    room.id = 86;
    RoomDescription::Spot s;
    s.id = 1;
    s.script = std::string(scriptBytes, 'x');
    room.spots = { s };
    for (int64_t i = 0; i < strokes; ++i) room.strokes.push_back({ 1, std::string(strokeBytes, 'p') });
    room.strokes.push_back({ 1, "" });  // empty strokes are neither written nor counted
    save.id = room.id;
    save.bigRoomData = big;
    save.roomdataDeleteTemp = [this] { ++deleteTemp; };
    save.describe = [this] { return room; };
    save.logmsg = [this](const std::string& line) { chat.push_back(line); };
  }
  fw::MemoryBlock send(bool measureOnly = false) {
    auto m = fw::MemoryBlock::FromString(RoomSaveBuilder::roomdataSEND(save, measureOnly, true));
    m.SetLittleEndian(false);
    return m;
  }
};

TEST(RoomSaveBuilder, StrokeLimit) {
  Fixture ok(128);
  auto m = ok.send();
  EXPECT_EQ(m.Int16Value(38), 128);
  EXPECT_TRUE(ok.chat.empty());
  EXPECT_EQ(ok.deleteTemp, 1);

  Fixture over(129);
  m = over.send();
  ASSERT_GT(m.Size(), 0);
  EXPECT_EQ(m.Int16Value(38), 0);
  EXPECT_EQ(m.Int16Value(40), 0);
  ASSERT_EQ(over.chat.size(), 1u);
  EXPECT_EQ(over.chat[0], "Saved, but the paint was erased: it has 129 strokes, and a save can carry 128.");
}

TEST(RoomSaveBuilder, SizeLimitRetriesWithoutPaintThenRefuses) {
  // 100 strokes of 150 bytes: 16,000 bytes of paint on a small room.
  Fixture heavy(100, 150);
  auto m = heavy.send();
  ASSERT_GT(m.Size(), 0);
  EXPECT_EQ(m.Int16Value(38), 0);
  EXPECT_EQ(heavy.deleteTemp, 2);  // the retry is a whole save again
  ASSERT_EQ(heavy.chat.size(), 1u);
  EXPECT_NE(heavy.chat[0].find("with it this room would weigh 16,"), std::string::npos) << heavy.chat[0];
  EXPECT_NE(heavy.chat[0].find("the limit is 15,984."), std::string::npos);

  Fixture big(100, 150, 0, true);
  EXPECT_EQ(big.send().Int16Value(38), 100);

  Fixture huge(0, 0, 16000);
  EXPECT_EQ(huge.send().Size(), 0);
  ASSERT_EQ(huge.chat.size(), 1u);
  EXPECT_EQ(huge.chat[0].rfind("This room is too big to save: 16,", 0), 0u) << huge.chat[0];

  // Measuring applies no limit, carries no paint and takes nothing out of the room.
  EXPECT_GT(huge.send(true).Size(), 15984);
  EXPECT_EQ(huge.deleteTemp, 1);
}

TEST(RoomSaveBuilder, RefusedWithoutRoomAndPaintBytes) {
  Fixture none(3);
  none.save.id = 0;
  EXPECT_EQ(none.send().Size(), 0);
  EXPECT_EQ(none.deleteTemp, 0);
  EXPECT_NE(Globals::DumpCrashLog().find("roomdataSEND refused: room id is 0, nothing sent"), std::string::npos);
  EXPECT_EQ(RoomSaveBuilder::PaintBytesUsed(none.save), 0);

  Fixture some(3, 20);
  const int64_t plain = some.send(true).Size();
  // Empty strokes count 10 bytes here, though the save skips them.
  EXPECT_EQ(RoomSaveBuilder::PaintBytesUsed(some.save), plain + 3 * 30 + 10);
}

TEST(RoomSaveBuilder, Grouped) {
  const struct { int64_t v; const char* s; } cases[] = {
    { 0, "0" }, { 999, "999" }, { 1000, "1,000" }, { 15984, "15,984" }, { 1234567, "1,234,567" }, { -4000, "-4,000" },
  };
  for (const auto& c : cases) EXPECT_EQ(RoomSaveBuilder::Grouped(c.v), c.s);
}

}  // namespace
