#pragma once
// The real program logged on by the scripted server and taken into rooms whose spots carry
// hostile scripts: the rooms, what the program said in them, whether a ping behind them is
// answered in time, and the program's resident memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "room/model/DrawInfo.h"
#include "tests/app/ProgramLogon.h"
#include "wire/KeldarCrypt.h"

namespace kc_app_test {

// The 'room' message of a room whose spots, ids from 2 on, carry these scripts.
inline std::string RoomWithSpots(int16_t id, const std::string& name, const std::vector<std::string>& scripts) {
  RoomDescription room;
  room.id = id;
  room.name = name;
  room.background = "lobby.png";
  for (size_t i = 0; i < scripts.size(); ++i) {
    RoomDescription::Spot spot;
    spot.id = int16_t(2 + i);
    spot.name = "Spot" + std::to_string(i);
    spot.Points = {0, 0, 0, 50, 0, 50, 50, 0, 50};
    spot.script = scripts[i];
    room.spots.push_back(spot);
  }
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

// The record of a filled polygon of no pen: its first corner, then the steps (rows, columns)
// to each next one; and the 'draw' message of it.
inline std::string FilledRecord(int16_t firstY, int16_t firstX, const std::vector<std::pair<int16_t, int16_t>>& steps,
                                uint32_t rgb) {
  std::string record = Big16(0) + Big16(uint16_t(steps.size())) + std::string(6, '\0') + Big16(uint16_t(firstY)) +
                       Big16(uint16_t(firstX));
  for (const auto& [dy, dx] : steps) record += Big16(uint16_t(dy)) + Big16(uint16_t(dx));
  record += std::string(4, '\0');  // no pen: opacity 0
  record += char(255) + std::string { char(rgb >> 16), char(rgb >> 8), char(rgb) };
  return record;
}
inline std::string FilledStroke(int16_t firstY, int16_t firstX, const std::vector<std::pair<int16_t, int16_t>>& steps,
                                uint32_t rgb) {
  return Message(T("draw"),
                 std::string(4, '\0') + Big16(uint16_t(DrawInfo::kClosed)) + std::string(4, '\0') +
                     FilledRecord(firstY, firstX, steps, rgb),
                 0, false);
}

// A 'draw' message of a text stroke: the text at (x, y) in that font, size and colour.
inline std::string TextStroke(int16_t x, int16_t y, int16_t size, const std::string& font, const std::string& text,
                              uint32_t rgb) {
  const std::string colour = char(255) + std::string { char(rgb >> 16), char(rgb >> 8), char(rgb) };
  const std::string record = Big16(uint16_t(size)) + std::string(8, '\0') + Big16(uint16_t(x)) + Big16(uint16_t(y)) +
                             std::string(5, '\0') + char(font.size()) + font + text + '\0' + colour + colour;
  return Message(T("draw"), std::string(4, '\0') + Big16(uint16_t(DrawInfo::kText)) + std::string(4, '\0') + record, 0,
                 false);
}

// The texts the program said in the room, plain or enciphered.
inline std::vector<std::string> Said(const std::string& received) {
  std::vector<std::string> out;
  for (const auto& m : kc_test::SplitMessages(received, false, 140)) {
    if (m.type == "talk") out.push_back(m.body.substr(0, m.body.find('\0')));
    if (m.type == "xtlk") out.push_back(kc_test::ChatText(m, false));
  }
  return out;
}

inline size_t Pongs(const std::string& received) {
  size_t n = 0;
  for (const auto& m : kc_test::SplitMessages(received, false, 140)) n += m.type == "pong";
  return n;
}

// The process's resident memory in KiB: its peak (VmHWM) or what it holds now (VmRSS).
inline int64_t ResidentKiB(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string key = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()));
  return -1;
}
inline int64_t PeakResidentKiB(pid_t pid) { return ResidentKiB(pid, "VmHWM"); }

// The processor time the program has used, all its threads (or, with thread, the one of that
// id): what a script's run costs it, however loaded the machine.
inline double ProcessorSeconds(pid_t pid, pid_t thread = 0) {
  std::ifstream stat("/proc/" + std::to_string(pid) + (thread ? "/task/" + std::to_string(thread) : "") + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream rest(text.substr(text.rfind(')') + 2));  // past the name, which may hold spaces
  std::string field;
  for (int k = 3; k < 14; ++k) rest >> field;  // state, then on to utime and stime
  long long user = 0, system = 0;
  rest >> user >> system;
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// How much of the program's processor time a ping may wait behind. The sanitizer build, where
// resident sizes mean nothing either, runs the 500,000 steps a script may take many times
// slower, so it is given ten times as much.
constexpr double kHostilePingSeconds = kc_test::kResidentSizeMeaningful ? 2.0 : 20.0;
// The half second a ping may wait behind what a room forces, in the program's processor time.
constexpr double kHalfSecondPing = 0.5 * kc_test::kProcessorTimeFactor;

class HostileRoomProgram : public LoggedOnProgram {
protected:
  explicit HostileRoomProgram(const std::string& name) : LoggedOnProgram(name) { KeldarCrypt::InitializeEncryption(); }

  void EnterRoom(int16_t id, const std::string& name, const std::vector<std::string>& scripts) {
    server.Send(RoomWithSpots(id, name, scripts) + Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false));
  }
  // A ping, answered in time.
  // Counted in the program's processor time, not the clock's, so that a loaded machine,
  // which makes every wait longer, cannot fail it; a held loop burns that time all the same.
  // The seconds are those of the machine the bounds were set on, scaled by the slowdown of a
  // twin timed beside the ping.
  bool PingAnswered(double seconds = kHostilePingSeconds) {
    seconds *= kc_test::Slowdown();
    const size_t before = Pongs(server.Received());
    const double spent = ProcessorSeconds(run.pid);
    server.Send(Message(T("ping"), "", 0, false));
    const bool answered = WaitFor([&] {
      return Pongs(server.Received()) > before || ProcessorSeconds(run.pid) - spent > seconds;
    }, 120000);
    return answered && Pongs(server.Received()) > before && ProcessorSeconds(run.pid) - spent <= seconds;
  }
  // The user asks for that room as a person would, typing "~goto" in the main window's chat
  // field (open to the user while serverFlags has 2); true once the server has the request.
  bool TypedGoTo(int16_t id) {
    if (!FocusMainWindow() || !x.TypeText("~goto " + std::to_string(id)) || !x.PressKey("Return")) return false;
    return WaitFor([&] {
      for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
        if (m.type == "navR" && m.body.substr(0, 2) == Big16(uint16_t(id))) return true;
      return false;
    }, 20000);
  }
  bool SaidLine(const std::string& text, int ms = 20000) {
    return WaitFor([&] {
      const auto said = Said(server.Received());
      return std::find(said.begin(), said.end(), text) != said.end();
    }, ms);
  }
};

}  // namespace kc_app_test
