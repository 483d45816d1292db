/*
 * Feeds blow messages to the dispatcher and compares the calls it makes on a recorder, written as
 * text, with the text expected. Each table row gives a message's type, sender id, body and
 * expected calls, with an optional function that sets up the recorder first. An empty expectation
 * means that the message must cause no call, and a bar separates two calls made for one message.
 */
#include "tests/room/DispatchCases.h"

using namespace dispatch_test;

namespace {

// With 7 as the own id, sender 3 is someone else and a row sent by 7 is the user's own message.
void Peer(Recorder& r) { r.myId = 7; }
void Absent(Recorder& r) { r.myId = 7; r.inRoom = false; }

TEST(TheRoomDispatchBlow, Messages) {
  // Decoration numbers arrive as text: spaces are dropped, 7.9 becomes 7 and -5 becomes 0, while
  // an offer that is no number is ignored. A capability byte under info is noted and answered
  // under infO, which is itself not answered, so two clients do not go on replying to each other.
  const Case cases[] = {
    { "chat encoding from the server", "blow", TheRoomDispatch::Type("OCNE"), [](Body& b) { b.raw("windows-1252"); },
      "encoding windows-1252" },
    { "version asked", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("verc")); },
      "blow to 4b vers me is on KeldarChat v5.0.3110 for Linux", Peer },
    { "version asked by id 0 is ignored", "blow", 0, [](Body& b) { b.i32(TheRoomDispatch::Type("verc")); }, "",
      Absent },
    { "version answer from someone gone", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("vers")).cstr("v1"); },
      "log v1", Absent },
    { "capability byte", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("info")).u8(5); },
      "blowflags 3 5 | blow to 4b infO \x02", Peer },
    { "own capability byte", "blow", 7, [](Body& b) { b.i32(TheRoomDispatch::Type("info")).u8(5); }, "", Peer },
    { "capability answer", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("infO")).u8(1); }, "blowflags 3 1",
      Peer },
    { "profile asked", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("prof")); }, "blow to 4b proF my profile",
      Peer },
    { "profile answer", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("proF")).cstr("about me"); },
      "profile 3 about me", Peer },
    { "decoration", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("deco")).cstr(" 12 "); }, "deco 3 12", Peer },
    { "decoration fraction", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("deco")).cstr("7.9"); }, "deco 3 7",
      Peer },
    { "negative decoration", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("deco")).cstr("-5"); }, "deco 3 0",
      Peer },
    { "decoration offer", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("offe")).cstr("44"); }, "offer 3 44",
      Peer },
    { "offer of nothing", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("offe")).cstr("abc"); }, "", Peer },
    { "sender not in the room", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("infO")).u8(1); }, "", Absent },
    { "file and unknown tags", "blow", 3, [](Body& b) { b.i32(TheRoomDispatch::Type("file")); }, "", Peer },
  };
  RunCases(cases, std::size(cases));
}

}  // namespace
