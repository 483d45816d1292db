/*
 * Checks how room descriptions are dispatched: "room" enters a room, "sRom" reloads the current
 * one and "endr" ends the sequence. A description has to be read in full before anything is
 * cleared, so a malformed one must cause no call. The last test works on the history list
 * directly, through its static method.
 */
#include "tests/room/DispatchCases.h"

using namespace dispatch_test;

namespace {

// The description as the server sends it under the given type.
fw::MemoryBlock AsMessage(const RoomDescription& d, const char (&type)[5], bool little) {
  auto m = fw::MemoryBlock::FromString(d.Write(little));
  // The byte order has to be set before the type is written, since the type goes in with whatever
  // order the block has at that moment.
  m.SetLittleEndian(little);
  m.SetInt32Value(0, TheRoomDispatch::Type(type));
  return m;
}

TEST(TheRoomDispatchRoom, EntryReadsTheWholeRoomThenClearsAndFills) {
  for (bool little : { false, true }) {
    Recorder r;
    TheRoomDispatch d(r);
    const auto m = AsMessage(Lobby(), "room", little);
    d.PacketReceivedImpl(m.Int32Value(0), m);
    EXPECT_EQ(r.joined(), "descin | hold | blowinfo | clear all | history 86 | roomdata 86 entering");
    RoomDescription expect = Lobby();
    // The byte order is part of the comparison, so the expected room must carry the order it was
    // sent in.
    expect.littleEndian = little;
    EXPECT_EQ(r.lastRoom, expect);
  }
}

TEST(TheRoomDispatchRoom, MalformedRoomLeavesThePreviousRoomAlone) {
  for (bool little : { false, true }) {
    auto m = AsMessage(Lobby(), "room", little);
    m.SetInt16Value(30, 40);  // forty spots that are not there
    Recorder r;
    TheRoomDispatch d(r);
    d.PacketReceivedImpl(m.Int32Value(0), m);
    EXPECT_EQ(r.joined(), "");  // nothing cleared, nothing announced
    // Cut off in the middle of the picture names.
    const auto whole = AsMessage(Lobby(), "sRom", little);
    // Thirty bytes fewer than the whole message, so the reader runs out of data although the
    // header and the early fields are intact.
    auto cut = fw::MemoryBlock::FromString(whole.ToString().substr(0, static_cast<size_t>(whole.Size()) - 30));
    cut.SetLittleEndian(little);
    d.PacketReceivedImpl(cut.Int32Value(0), cut);
    EXPECT_EQ(r.joined(), "");
  }
}

TEST(TheRoomDispatchRoom, EndAndReload) {
  for (bool little : { false, true }) {
    Recorder r;
    TheRoomDispatch d(r);
    const auto set = AsMessage(Lobby(), "sRom", little);
    d.PacketReceivedImpl(set.Int32Value(0), set);
    const auto end = Message("endr", 0, "", little);
    d.PacketReceivedImpl(end.Int32Value(0), end);
    // A reload reports the new data but, unlike an entry, neither clears the room nor adds to the
    // history.
    EXPECT_EQ(r.joined(), "roomset 86 | endr");
  }
}

TEST(TheRoomDispatchRoom, History) {
  // Index 0 holds an empty placeholder, and i is the index of the current room.
  std::vector<std::string> h { "" };
  int64_t i = 0;
  EXPECT_TRUE(TheRoomDispatch::SaveRoomHistory(h, i, "s:9998/1"));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(TheRoomDispatch::SaveRoomHistory(h, i, "s:9998/1"));  // the same room again
  TheRoomDispatch::SaveRoomHistory(h, i, "s:9998/2");
  TheRoomDispatch::SaveRoomHistory(h, i, "s:9998/3");
  i = 2;  // went back to room 2
  EXPECT_TRUE(TheRoomDispatch::SaveRoomHistory(h, i, "s:9998/4"));
  // Visiting a room after going back drops the entries ahead of the index: room 3 is cut off and
  // room 4 takes its place at index 3.
  EXPECT_EQ(h, (std::vector<std::string> { "", "s:9998/1", "s:9998/2", "s:9998/4" }));
  EXPECT_EQ(i, 3);
}

}  // namespace
