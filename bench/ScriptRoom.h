#pragma once
// A real room with the script host's controller, logged on as user 5 to the tests' scripted
// chat server on 127.0.0.1 into a room of two spots (spot 1 with the script given) and
// `others` other users, for the benchmarks that run a room's scripts.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace kc_bench {

inline std::string UserRecord(int32_t id) {
  fw::MemoryBlock b(124);
  b.SetLittleEndian(false);
  b.SetInt32Value(0, id);
  b.SetInt16Value(86, 1);
  b.SetPString(92, "user" + std::to_string(id));
  return b.ToString();
}

inline std::string RoomMessage(const std::string& script) {
  RoomDescription d;
  d.id = 86;
  d.name = "Bench";
  for (int64_t id : {1, 2}) {
    RoomDescription::Spot s;
    s.id = id;
    s.type = DoorInfo::kNormal;
    s.Points = {0, 0, 0, 40, 0, 40, 40, 0, 40};
    s.script = id == 1 ? script : "";
    d.spots.push_back(s);
  }
  auto m = fw::MemoryBlock::FromString(d.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, kc_test::T("room"));
  return m.ToString();
}

struct ScriptRoom {
  kc_test::ScriptedServer server;
  TheRoom room;

  // False when the log-on did not come within 20 s.
  bool enter(const std::string& script, int others) {
    using kc_test::Message;
    using kc_test::T;
    RoomModelHooks::Current().IsShownRoom = [this](const TheRoomModel& m) { return &m == &room; };
    server.Send(Message(T("tiyr"), "", 0, false));
    room.SetAddress("127.0.0.1");
    room.SetPort(server.Port());
    room.Connect();
    std::string list;
    for (int i = 0; i < others; ++i) list += UserRecord(100 + i);
    server.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) + RoomMessage(script) +
                Message(T("rprs"), list, others, false) + Message(T("nprs"), UserRecord(5), 5, false) +
                Message(T("endr"), "", 0, false));
    return fw::RunLoopUntil([&] { return room.fullyloggedin && room.door.size() == 2 && room.currentUser; }, 20000);
  }
  // Whether the server has had a message of the type.
  bool receivedType(const char* type) const {
    for (const auto& m : kc_test::SplitMessages(server.Received(), false))
      if (m.type == type) return true;
    return false;
  }
  // The messages the server has once a ping sent now has come in after them.
  std::vector<kc_test::Framed> received() {
    auto pings = [&] {
      int n = 0;
      for (const auto& m : kc_test::SplitMessages(server.Received(), false)) n += m.type == "ping";
      return n;
    };
    const int before = pings();
    room.sendPing();
    fw::RunLoopUntil([&] { return pings() > before; }, 20000);
    return kc_test::SplitMessages(server.Received(), false);
  }
  ~ScriptRoom() {
    room.Destroy();
    RoomModelHooks::Current().IsShownRoom = nullptr;
  }
};

}  // namespace kc_bench
