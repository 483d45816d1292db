// What a spot whose ALARM re-arms itself and loops makes the program put out, each kind on
// its own: the rate of media bytes written (new files, and one file rewritten under its
// name, counted as the bytes the process wrote), chat log lines, web answers fetched, beeps,
// sounds started and the HTTPERRORs heard by a handler that asks again, per second of the
// benchmark's own time, beside the rate of firings. The budgets hold the outputs to their
// burst and then to their rate however fast the firings come.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/LoopbackServer.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/gui/Screen.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "script/engine/ZirnManager.h"

namespace {

namespace fs = std::filesystem;

struct Counted : HostHooks {
  int64_t answers { 0 }, errors { 0 };
  void StatusMsg(const std::string& text) override { ++(text == "error" ? errors : answers); }
  fw::FolderItem MediaFile(TheRoom& room, const std::string& name, const std::string& kind) override {
    return KeldarController::MediaFileFor(room, name, kind);
  }
};

struct CountedLog : ChatHooks {
  fs::path folder;
  int64_t lines { 0 }, sounds { 0 };
  fw::FolderItem ChatLogsFolder() override { return fw::FolderItem(folder.string()); }
  void AppendRealMessage(TheRoom&, const std::string&, fw::Color) override { ++lines; }
  void playsound(TheRoom&, const std::string&, bool, bool, bool) override { ++sounds; }
};

const std::string kMegabyteT = "T GLOBAL \"0123456789abcdef\" T = 0 K = { T T & T = K ++ } { K 16 < } WHILE ";

struct Kind {
  std::string setup;
  std::string loop;
  std::string handlers;  // more of the spot's handlers
};
const Kind kKinds[] = {
    {kMegabyteT, "N GLOBAL T GLOBAL 0 I = { \"m\" N ITOA & \".png\" & T IMAGETOMEDIA N ++ I ++ } { I 5 < } WHILE", ""},
    {"", "0 I = { \"line \" I ITOA & LOGMSG I ++ } { I 9000 < } WHILE", ""},
    {"", "0 I = { \"page\" HTTPGET I ++ } { I 300 < } WHILE", ""},
    {"", "0 I = { BEEP I ++ } { I 1000 < } WHILE", ""},
    {kMegabyteT, "T GLOBAL 0 I = { \"one.png\" T IMAGETOMEDIA I ++ } { I 5 < } WHILE", ""},
    {"", "0 I = { \"bell\" SOUND I ++ } { I 25 < } WHILE", ""},
    // The budget spent at entry, each HTTPERROR asks twice again: what the budget refills
    // goes out, the rest is refused again.
    {"0 I = { \"page\" HTTPGET I ++ } { I 121 < } WHILE", "",
     "ON HTTPERROR { \"error\" STATUSMSG \"page\" HTTPGET \"page\" HTTPGET }"},
};
const char* const kNames[] = {"media_bytes", "log_lines",   "web_answers", "beeps",
                              "rewritten_bytes", "sound_starts", "http_errors"};

// What this process has handed to write calls so far.
int64_t BytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

int64_t MediaBytes(const fs::path& folder) {
  int64_t n = 0;
  if (fs::exists(folder))
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) n += int64_t(e.file_size());
  return n;
}

void BM_ReArmingOutputs(benchmark::State& state) {
  const Kind& kind = kKinds[state.range(0)];
  const fs::path data = fs::temp_directory_path() / ("kc-bench-outputs-" + std::to_string(::getpid()));
  fs::create_directories(data);
  Globals::App.UserSupport = fw::FolderItem(data.string());
  LoopbackServer chat("");
  LoopbackServer web("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\npage");
  auto hooks = std::make_shared<Counted>();
  auto log = std::make_shared<CountedLog>();
  log->folder = data / "logs";
  InstallScriptHost();
  HostHooks::Install(hooks);
  ChatHooks::Install(log);
  Pref::logtofile = true;
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  const int64_t beepsBefore = fw::BeepCount();
  double firings = 0;
  {
    TheRoom room;
    room.SetPort(chat.Port());
    room.ConnectResolved("127.0.0.1");
    fw::RunLoopUntil([&] { return room.IsConnected(); }, 10000);
    room.serverhttp = web.URL("/media/");
    room.servername = room.serverMedia = "Bench";
    auto d = std::make_shared<DoorInfo>();
    d->id = 1;
    d->parentroom = &room;
    d->roomGenerated = true;
    d->script = "ON ENTER { " + kind.setup + " } ON ALARM { 0 1 SETALARM " + kind.loop +
                " } ON HTTPRECEIVED { 1 STATUSMSG } " + kind.handlers;
    room.door.push_back(d);
    KeldarController& kc = KeldarController::Of(room);
    kc.triggerHotspotEvent(1, "ENTER");
    const int64_t writtenBefore = BytesWritten();
    kc.triggerHotspotEvent(1, "ALARM");
    for (auto _ : state) {
      if (kc.scriptManager && kc.scriptManager->alarmExecuter) kc.scriptManager->alarmExecuter->Event_Action();
      fw::DoEvents(0);
      ++firings;
    }
    if (kc.scriptManager) kc.scriptManager->clearAlarms();
    fw::DoEvents(0);
    const int64_t outputs[] = {MediaBytes(data / "Media" / "Bench" / "Pictures"),
                               log->lines,
                               hooks->answers,
                               fw::BeepCount() - beepsBefore,
                               BytesWritten() - writtenBefore,
                               log->sounds,
                               hooks->errors};
    state.counters[kNames[state.range(0)]] = benchmark::Counter(double(outputs[state.range(0)]), benchmark::Counter::kIsRate);
    state.counters["firings"] = benchmark::Counter(firings, benchmark::Counter::kIsRate);
    room.Destroy();
  }
  RoomModelHooks::Current() = RoomModelHooks();
  ChatHooks::Install(nullptr);
  HostHooks::Install(nullptr);
  UninstallScriptHost();
  Globals::App.UserSupport = fw::FolderItem();
  fs::remove_all(data);
}
BENCHMARK(BM_ReArmingOutputs)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
