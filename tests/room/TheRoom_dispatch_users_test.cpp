/*
 * Checks the messages about users: each row's body goes through dispatch and the recorded calls
 * must match the expected text. Arrival builds the fixed-size record that the single arrival and
 * the room list share.
 */
#include "tests/room/DispatchCases.h"

using namespace dispatch_test;

namespace {

// One 124-byte arrival record.
void Arrival(Body& b, int64_t id, int64_t x, int64_t y, std::vector<int64_t> props, int64_t face, int64_t color,
             const std::string& name, int64_t count = -1) {
  // Like the other positions on the wire, y goes before x.
  b.i32(id).i16(y).i16(x);
  // Nine slots of 8 bytes are written however many props are given, so the record keeps its size:
  // 8 + 72 + 12 + 32 = 124 bytes.
  for (size_t i = 0; i < 9; ++i) b.i32(i < props.size() ? props[i] : 0).i32(0);
  // A count of 0 or more replaces the true one, which lets a row claim 400 props.
  b.i16(0).i16(face).i16(color).i32(0).i16(count < 0 ? static_cast<int64_t>(props.size()) : count);
  // The name must be at most 31 bytes, as the padding is an unsigned difference.
  b.pstr(name).zeros(31 - name.size());
}

TEST(TheRoomDispatchUsers, Messages) {
  // A single arrival takes its id from the message's number (5, not the record's 0), a room list
  // from each record.
  const Case cases[] = {
    { "face", "usrF", 9, [](Body& b) { b.i16(300); }, "face 9 300" },
    { "colour", "usrC", 9, [](Body& b) { b.i16(-2); }, "color 9 -2" },
    { "props run to the end, not by the count", "usrP", 9, [](Body& b) { b.i32(5).i32(11).i32(0).i32(12).i32(0); },
      "props 9 11,12" },
    { "no props", "usrP", 9, [](Body& b) { b.i32(0); }, "props 9 " },
    { "dress", "usrD", 9, [](Body& b) { b.i16(1).i16(2).i32(1).i32(77).i32(0); }, "dress 9 1 2 77" },
    { "move: y then x", "uLoc", 9, [](Body& b) { b.i16(100).i16(200); }, "move 9 200,100" },
    { "leave", "eprs", 9, {}, "left 9" },
    { "name", "usrN", 9, [](Body& b) { b.pstr("Bob"); }, "name 9 Bob" },
    { "status", "uSta", 77, [](Body& b) { b.i16(0x2001); }, "id 77 | status 8193" },
    { "status without flags gives the id", "uSta", 77, {}, "id 77" },
    { "arrival", "nprs", 5, [](Body& b) { Arrival(b, 0, 10, 20, { 1, 2 }, 3, 4, "Ann"); },
      "arrived 5@10,20 f3 c4 [1,2] Ann" },
    { "arrival with too many props is held to nine", "nprs", 5,
      [](Body& b) { Arrival(b, 0, 1, 1, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 0, 0, "X", 400); },
      "arrived 5@1,1 f0 c0 [1,2,3,4,5,6,7,8,9] X" },
    { "room users", "rprs", 2,
      [](Body& b) { Arrival(b, 1, 1, 2, {}, 0, 0, "A"); Arrival(b, 2, 3, 4, { 8 }, 1, 1, "B"); },
      "users {1@1,2 f0 c0 [] A} {2@3,4 f1 c1 [8] B}" },
    { "a short room list replaces the users by the records it holds", "rprs", 3,
      [](Body& b) { Arrival(b, 1, 1, 2, {}, 0, 0, "A"); }, "users {1@1,2 f0 c0 [] A}" },
    { "sign-off", "bye ", 4, [](Body& b) { b.i32(30); }, "bye 4 30" },
    { "sign-off without count", "bye ", 4, {}, "bye 4 -1" },
    { "sign-on", "log ", 4, [](Body& b) { b.i32(31); }, "logon 4 31" },
    { "server user list", "uLst", 0, [](Body& b) { b.i32(1); }, "ulist 16" },
  };
  RunCases(cases, std::size(cases));
}

}  // namespace
