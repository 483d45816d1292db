#pragma once
// A room of the real client logged on to the tests' scripted chat server on 127.0.0.1, and
// the big-endian messages the benchmarks send it.
#include <cstdint>
#include <string>

#include "bench/BusyRoom.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace kc_bench {

inline std::string Big16(int64_t v) { return kc_test::Shorts(false, { v }); }
inline std::string Big32(uint32_t v) { return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; }
inline std::string Message(const char (&type)[5], const std::string& body, uint32_t reference = 0) {
  return kc_test::Message(KeldarSocket::Type(type), body, int32_t(reference), false);
}

// Connects the room to the server and logs it on as user 5 over a plain 640 x 480 room;
// false when the log-on did not come within 20 s.
inline bool LogOn(kc_test::ScriptedServer& server, TheRoom& room) {
  room.servername = "Bench";
  room.SetBackground(Solid(640, 480, fw::Color::RGB(90, 120, 150)));
  server.Send(Message("tiyr", ""));
  room.SetAddress("127.0.0.1");
  room.SetPort(server.Port());
  room.Connect();
  server.Send(Message("uSta", std::string(2, '\0'), 5) + Message("nprs", std::string(124, '\0'), 5));
  return fw::RunLoopUntil([&] { return room.fullyloggedin; }, 20000);
}

}  // namespace kc_bench
