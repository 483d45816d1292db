/*
 * Drives the room's message dispatch with hand-built bodies for spots, pictures and files, and
 * compares the calls the recorder saw, joined by " | ", with one expected string per row. A row
 * gives a label, a four-character message code, a number, the body builder and the expected trace,
 * with an optional step that prepares the recorder first.
 */
#include "tests/room/DispatchCases.h"

using namespace dispatch_test;

namespace {

// Lock and unlock rows depend on this: a body naming room 86 changes the door's state, another
// room yields only the sound.
void InRoom86(Recorder& r) { r.roomId = 86; }

TEST(TheRoomDispatchSpots, Messages) {
  const Case cases[] = {
    { "spot state", "sSta", 0, [](Body& b) { b.i16(86).i16(5).i16(2); },
      "doorstate 86/5 2 keep | echo | note state 86/5 2" },
    { "spot move: y then x", "coLs", 0, [](Body& b) { b.i16(86).i16(5).i16(100).i16(200); },
      "spotmove 86/5 200,100 keep | note loc 86/5" },
    { "picture move", "pLoc", 0, [](Body& b) { b.i16(86).i16(5).i16(-3).i16(4); },
      "picloc 86/5 -1 4,-3 keep | note picloc 86/5" },
    { "lock here", "lock", 0, [](Body& b) { b.i16(86).i16(5); }, "LOCK | doorstate 86/5 1 keep | note state 86/5 1",
      InRoom86 },
    { "lock elsewhere", "lock", 0, [](Body& b) { b.i16(12).i16(5); }, "LOCK | sound DoorClose", InRoom86 },
    { "unlock here", "unlo", 0, [](Body& b) { b.i16(86).i16(5); },
      "UNLOCK | doorstate 86/5 0 keep | note state 86/5 0", InRoom86 },
    { "unlock elsewhere", "unlo", 0, [](Body& b) { b.i16(1).i16(5); }, "UNLOCK | sound DoorOpen", InRoom86 },
    { "paint", "draw", 0, [](Body& b) { b.i32(1); }, "draw 16" },
    { "file data", "sFil", 0, [](Body& b) { b.i32(1); }, "file 16" },
    { "file not found, path stripped", "fnfe", 0, [](Body& b) { b.pstr("../../x/evil.png"); }, "fnfe evil.png" },
    { "file not found, nothing usable", "fnfe", 0, [](Body& b) { b.pstr(".."); }, "" },
    { "room list", "rLst", 1, [](Body& b) { b.i32(86).i16(0).i16(3).pstr("Lob"); }, "rlist 24" },
  };
  RunCases(cases, std::size(cases));
}

}  // namespace
