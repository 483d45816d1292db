// Paint strokes at speed through the real client: a room connected to the scripted chat
// server on 127.0.0.1 is painted on with 200,000 small strokes (range 0) or 4,096 strokes of
// 32,000 corners (range 1), a ping after every 100 strokes. The server streams without
// waiting for the answers; a watcher thread notes when each ping has gone out and when its
// pong came back. Reported: the slowest and the median answer, and what the room holds at
// the end. Goal: every ping answered within 0.5 s. Run under Xvfb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/BusyRoom.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "bench/ScriptedSession.h"
#include "tests/support/ScriptedServer.h"

namespace {

constexpr int64_t kPingEvery = 100;

using kc_bench::Big16;
using kc_bench::Big32;
using kc_bench::Message;
// A 'draw' line of pen 2 from (x, y) through that many corners, each a step down and right.
std::string Stroke(int64_t x, int64_t y, int64_t corners) {
  std::string record = Big16(2) + Big16(corners - 1) + std::string(6, '\0') + Big16(y) + Big16(x);
  for (int64_t k = 1; k < corners; ++k) record += Big16(1) + Big16(1);
  return Message("draw", std::string(4, '\0') + Big16(0) + std::string(4, '\0') + record);
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

size_t Pongs(const std::string& received) {
  size_t n = 0;
  for (size_t at = received.find("pong"); at != std::string::npos; at = received.find("pong", at + 4)) ++n;
  return n;
}

void BM_StrokeFloodPingAnswers(benchmark::State& state) {
  fw::Application::StartForTests();
  ChatHooks::Install(nullptr);
  const bool large = state.range(0) == 1;
  const int64_t strokes = large ? 4096 : 200000, corners = large ? 32000 : 2;
  // The large strokes are alike; each small one has a place of its own, so its repaint area
  // is apart from the others'.
  const std::string largeStroke = large ? Stroke(10, 10, corners) : std::string();
  auto batch = [&](int64_t first) {
    std::string bytes;
    for (int64_t i = first; i < std::min(strokes, first + kPingEvery); ++i)
      bytes += large ? largeStroke : Stroke(i * 37 % 620, i / 620 * 7 % 460, corners);
    return bytes + Message("ping", "");
  };
  for (auto _ : state) {
    kc_test::ScriptedServer server;
    TheRoom room;
    if (!kc_bench::LogOn(server, room)) {
      state.SkipWithError("the room did not log on");
      break;
    }
    const size_t pongsBefore = Pongs(server.Received());
    const int64_t pings = (strokes + kPingEvery - 1) / kPingEvery;
    std::vector<double> sentAt(size_t(pings), 0), answeredAt(size_t(pings), 0);
    std::atomic<bool> finished { false };
    // The watcher touches only the server, which may be asked from any thread.
    std::thread watcher([&] {
      size_t answered = 0, seenBytes = 0;
      auto takeAnswers = [&] {
        if (server.ReceivedSize() == seenBytes) return;
        const std::string received = server.Received();
        seenBytes = received.size();
        const size_t now = std::min(size_t(pings), Pongs(received) - pongsBefore);
        for (; answered < now; ++answered) answeredAt[answered] = Now();
      };
      for (int64_t p = 0; p < pings; ++p) {
        server.Send(batch(p * kPingEvery));
        while (!server.ScriptDone()) {
          takeAnswers();
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        sentAt[size_t(p)] = Now();
      }
      for (const double end = Now() + 120; answered < size_t(pings) && Now() < end;) {
        takeAnswers();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      finished = true;
    });
    fw::RunLoopUntil([&] { return finished.load(); }, 600000);
    watcher.join();
    std::vector<double> waits;
    for (int64_t p = 0; p < pings; ++p)
      if (answeredAt[size_t(p)] > 0) waits.push_back(std::max(0.0, answeredAt[size_t(p)] - sentAt[size_t(p)]));
    if (int64_t(waits.size()) < pings) state.SkipWithError("a ping was not answered");
    std::vector<double> sorted = waits;
    std::sort(sorted.begin(), sorted.end());
    state.counters["slowest_ping_ms"] = sorted.empty() ? 0 : sorted.back() * 1000;
    state.counters["median_ping_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2] * 1000;
    state.counters["pings"] = double(waits.size());
    state.counters["strokes_held"] = double(room.draw.size());
    state.counters["held_MiB"] = double(room.draw.Bytes()) / double(1 << 20);
    room.Close();
    room.Destroy();
  }
}
BENCHMARK(BM_StrokeFloodPingAnswers)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
