#pragma once
// What the scripted server sends the real program to put it in a room: big-endian fields,
// an occupant's record and a room of one passage spot that carries a script.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "platform/base/MemoryBlock.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace kc_app_test {

// The 'room' message that describes the room.
inline std::string RoomMessage(const RoomDescription& room) {
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, kc_test::T("room"));
  return m.ToString();
}

// The 'room' message of room 4 "Garden" with spot 2 (a passage to room 9) running the script.
inline std::string GardenWithSpot(const std::string& spotName, const std::string& script) {
  RoomDescription garden;
  garden.id = 4;
  garden.name = "Garden";
  RoomDescription::Spot spot;
  spot.id = 2;
  spot.name = spotName;
  spot.type = DoorInfo::kPassage;
  spot.dest = 9;
  spot.Points = {0, 0, 0, 50, 0, 50, 50, 0, 50};
  spot.script = script;
  garden.spots = {spot};
  return RoomMessage(garden);
}

// The profile's name map, taking "garden.invalid" at the port to the loopback server there.
inline void WriteGardenNames(const std::filesystem::path& configFolder, const std::string& port) {
  WriteText(configFolder / "kdns",
            "{\"mtime\":1,\"entries\":{\"garden.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
}

// The garden named at the server's port in the profile's name map, and the server set to
// open and to take the program's log-on; the port, for the address the program is given.
inline std::string ReadyGarden(kc_test::ScriptedServer& server, const std::filesystem::path& configFolder) {
  const std::string port = std::to_string(server.Port());
  WriteGardenNames(configFolder, port);
  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  return port;
}

// What the server answers a log-on with: the user's id, the server "Testbed", then the
// room's messages (its description, its people and whatever else), then the room's end.
inline std::string Welcome(int32_t ownId, const std::string& roomMessages, const std::string& serverName = "Testbed") {
  using kc_test::Message;
  using kc_test::T;
  return Message(T("uSta"), std::string(2, '\0'), ownId, false) +
         Message(T("sinf"), Big32(0) + static_cast<char>(serverName.size()) + serverName, 0, false) + roomMessages +
         Message(T("endr"), "", 0, false);
}

// The program started at the garden of a server made ready (ReadyGarden) that answers the
// log-on with Welcome(ownId, roomMessages); false when the program did not start.
inline bool StartInGarden(kc_test::ScriptedServer& server, ProgramRun& run, int32_t ownId,
                          const std::string& roomMessages) {
  const std::string port = ReadyGarden(server, run.ConfigFolder());
  server.Send(Welcome(ownId, roomMessages));
  return run.Start({"keldar://garden.invalid:" + port + "/4"});
}

// The program's saved tabs on these servers, tab<n>.invalid in turn, each of which the
// program logs on to when it starts; each server made ready for the log-on.
inline void SaveTabsOn(ProgramRun& run, const std::vector<kc_test::ScriptedServer*>& servers) {
  const auto host = [](size_t n) { return "tab" + std::to_string(n) + ".invalid"; };
  WithProfilePrefs(run, [&] {
    Pref::rememberTabs = true;
    Pref::autoConnectTabs = true;
    Pref::savedTabs.clear();
    for (size_t n = 0; n < servers.size(); ++n)
      Pref::savedTabs.push_back("Testbed\tkeldar://" + host(n) + ":" + std::to_string(servers[n]->Port()) +
                                "/4\tMe\t\t0\t0");
    Pref::LoadSavePrefs(false);
  });
  std::string entries;
  for (size_t n = 0; n < servers.size(); ++n) {
    const std::string p = std::to_string(servers[n]->Port());
    entries += (n ? "," : "") + ("\"" + host(n) + ":" + p + "\":\"127.0.0.1:" + p + "\"");
  }
  WriteText(run.ConfigFolder() / "kdns", "{\"mtime\":1,\"entries\":{" + entries + "}}");
  for (kc_test::ScriptedServer* server : servers) {
    server->Send(kc_test::Opening(false));
    server->WaitForReceived(140);
  }
}

// The program with two saved tabs on two servers of one name, so of one media folder; the
// tests send each its welcome.
struct TwoTabs {
  kc_test::ScriptedServer first, second;
  ProgramRun run;
  explicit TwoTabs(const std::string& name) : run(name) { SaveTabsOn(run, { &first, &second }); }
};

// The same with n tabs.
struct ManyTabs {
  std::vector<std::unique_ptr<kc_test::ScriptedServer>> servers;
  ProgramRun run;
  ManyTabs(const std::string& name, size_t n) : run(name) {
    std::vector<kc_test::ScriptedServer*> all;
    for (size_t i = 0; i < n; ++i) all.push_back(servers.emplace_back(std::make_unique<kc_test::ScriptedServer>()).get());
    SaveTabsOn(run, all);
  }
  kc_test::ScriptedServer& operator[](size_t i) { return *servers[i]; }
};

}  // namespace kc_app_test
