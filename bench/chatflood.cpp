// A chat flood through the real chain: 10,000 room lines a second for 10 s from eight
// speakers, framed and dispatched by a room as its socket reads deliver them (at most
// 1 MiB a read, as the socket takes in one event), with bubbles measured and painted and
// the classic or the HTML chat log open. A timer on the running loop hands the room what
// has come due since its last firing. Reported: the loop's longest turn (from one read to
// the next, the read included) and how far it ever fell behind the flood. Goal: never more
// than 1 s behind, with either log. Run under Xvfb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/EmoticonsInstall.h"
#include "bench/BusyRoom.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/ClassicLogInstall.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/htmllog/HtmlLogInstall.h"

namespace {

constexpr int64_t kLinesPerSecond = 10000, kSeconds = 10, kReadBytes = 1 << 20, kSpeakers = 8;

std::string Big32(uint32_t v) { return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; }

std::string Talk(int64_t i) {
  std::string text = "line " + std::to_string(i) + " of the flood :) see https://example.com/" + std::to_string(i % 97);
  text.push_back('\0');
  return "talk" + Big32(uint32_t(text.size())) + Big32(uint32_t(1 + i % kSpeakers)) + text;
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// state.range(0): 0 the classic chat log window, 1 the HTML chat log with its page loaded,
// 2 no chat log (the bubbles alone).
void BM_ChatFloodLoopBehind(benchmark::State& state) {
  fw::Application::StartForTests();
  ChatHooks::Install(nullptr);
  InstallEmoticons();
  const bool html = state.range(0) == 1;
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("kc-bench-flood-" + std::to_string(::getpid()))).string();
  if (html) {
    InstallHtmlChatLog();
    ChatLogPrototypeServices().PrivateFolder = [folder] { return folder; };
  } else if (state.range(0) == 0) {
    InstallClassicChatLog();
  }
  {
    TheRoom room;
    room.servername = "Bench";
    room.SetBackground(kc_bench::Solid(640, 480, fw::Color::RGB(90, 120, 150)));
    for (int64_t s = 1; s <= kSpeakers; ++s)
      room.AppendRoomuser("speaker" + std::to_string(s), s, 60 + 70 * s, 80 + 40 * s, 4, 0, fw::MemoryBlock(), false);
    room.ryit = true;
    room.servertype = false;
    bool ready = true;
    if (html) {
      auto log = ChatLogPrototypeInstance();
      log->ShowAndReplay(&room);
      for (int i = 0; i < 1000 && !log->DocumentLoaded(); ++i) fw::DoEvents(10);
      ready = log->DocumentLoaded();
    } else if (state.range(0) == 0) {
      LogWindow::Instance()->Show();
      LogWindow::Instance()->CurrentLogSet(&room);
      ChatLog::mLogEverOpened() = true;
      fw::DoEvents(200);
    }
    if (!ready) state.SkipWithError("the HTML log's page did not load");
    for (auto _ : state) {
      if (!ready) break;
      // The flood comes from a timer on the running loop, as reads come from the socket:
      // what else the loop has to do (painting, the log's layout) runs between its firings.
      double longestTurn = 0, behind = 0, last = 0;
      int64_t sent = 0;
      const int64_t total = kLinesPerSecond * kSeconds;
      const double start = Now();
      fw::Timer feed;
      feed.Action = [&](fw::Timer&) {
        const double turn = Now();
        if (last > 0) longestTurn = std::max(longestTurn, turn - last);
        last = turn;
        // The oldest line not yet handed over came due at start + sent / rate.
        behind = std::max(behind, turn - (start + double(sent) / double(kLinesPerSecond)));
        const int64_t due = std::min<int64_t>(total, int64_t((turn - start) * double(kLinesPerSecond)));
        std::string read;
        while (sent < due && int64_t(read.size()) < kReadBytes) read += Talk(sent++);
        if (!read.empty()) room.ReceiveBytes(read);
        if (sent >= total) fw::QuitLoop();
      };
      feed.SetPeriod(1);
      feed.SetRunMode(fw::Timer::Mode::Multiple);
      fw::RunLoop();
      feed.SetRunMode(fw::Timer::Mode::Off);
      state.counters["longest_turn_ms"] = longestTurn * 1000;
      state.counters["max_behind_ms"] = std::max(0.0, behind) * 1000;
      state.counters["bubbles"] = double(room.bubble.size());
    }
    room.Destroy();
  }
  if (html) {
    ChatLogPrototypeReset();
    ChatLogPrototypeServices() = ChatLogPrototype::Services();
  } else {
    LogWindow::Discard();
  }
  ChatHooks::Install(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ChatFloodLoopBehind)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
