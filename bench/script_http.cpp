// Script web requests end to end: 100 HTTPGETs from ten spots of a room, each answer of a
// 1 KB page delivered to its spot's HTTPRECEIVED, beside a plain libsoup session fetching
// the same 100 pages from the same loopback server in the same iteration (the ratio is the
// figure to read, goal at most 1.5; goal for ours alone under 150 ms). Then the host check
// and the address policy, per address.
#include <benchmark/benchmark.h>

#include <libsoup/soup.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/LoopbackServer.h"
#include "core/Globals.h"
#include "core/ScriptHosts.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"

namespace {

constexpr int kSpots = 10;
constexpr int kPerSpot = 10;
constexpr int kRequests = kSpots * kPerSpot;

std::string Page() {
  const std::string body(1024, 'k');
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1024\r\n\r\n" + body;
}

// Counts the answers the spots' handlers pass on.
struct Heard : HostHooks {
  int answers { 0 };
  void StatusMsg(const std::string& text) override { answers += text.size() == 1024; }
};

struct ScriptRoom {
  // The room's chat server, on loopback, so that the script address rule admits the
  // loopback web server beside it. It takes the connection and never speaks.
  LoopbackServer chat { "" };
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
  TheRoom room;
  explicit ScriptRoom(const std::string& media) {
    InstallScriptHost();
    HostHooks::Install(heard);
    RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
    room.SetPort(chat.Port());
    room.ConnectResolved("127.0.0.1");
    // A new connection forgets the media address: it is announced once connected.
    fw::RunLoopUntil([&] { return room.IsConnected(); }, 10000);
    room.serverhttp = media;
    for (int s = 1; s <= kSpots; ++s) {
      auto d = std::make_shared<DoorInfo>();
      d->id = s;
      d->parentroom = &room;
      std::string asks;
      for (int i = 0; i < kPerSpot; ++i) asks += "\"p" + std::to_string(s) + "_" + std::to_string(i) + ".txt\" HTTPGET ";
      d->script = "ON SIGNAL { " + asks + "} ON HTTPRECEIVED { CONTENTS STATUSMSG }";
      room.door.push_back(d);
    }
  }
  ~ScriptRoom() {
    room.Destroy();
    RoomModelHooks::Current() = RoomModelHooks();
    HostHooks::Install(nullptr);
    UninstallScriptHost();
  }
  // The 100 requests, until every answer has reached its spot.
  bool fetch() {
    heard->answers = 0;
    KeldarController& kc = KeldarController::Of(room);
    for (int s = 1; s <= kSpots; ++s) kc.triggerHotspotEvent(s, "SIGNAL");
    return fw::RunLoopUntil([&] { return heard->answers >= kRequests; }, 20000);
  }
};

// The same pages through one libsoup session, all queued at once.
bool SoupFetch(SoupSession* session, const std::string& base) {
  struct Count {
    int done { 0 };
    int ok { 0 };
  } count;
  for (int s = 1; s <= kSpots; ++s)
    for (int i = 0; i < kPerSpot; ++i) {
      SoupMessage* msg = soup_message_new("GET", (base + "p" + std::to_string(s) + "_" + std::to_string(i) + ".txt").c_str());
      soup_session_send_and_read_async(
          session, msg, G_PRIORITY_DEFAULT, nullptr,
          [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* c = static_cast<Count*>(data);
            GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
            if (bytes && g_bytes_get_size(bytes) == 1024) ++c->ok;
            if (bytes) g_bytes_unref(bytes);
            ++c->done;
          },
          &count);
      g_object_unref(msg);
    }
  fw::RunLoopUntil([&] { return count.done >= kRequests; }, 20000);
  return count.ok == kRequests;
}

void BM_HttpGet100BesideLibsoup(benchmark::State& state) {
  LoopbackServer server(Page());
  const std::string media = server.URL("/media/");
  ScriptRoom scripts(media);
  SoupSession* session = soup_session_new();
  double ours = 0, soup = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (!SoupFetch(session, media)) state.SkipWithError("libsoup fetch failed");
    auto t1 = std::chrono::steady_clock::now();
    if (!scripts.fetch()) {
      fprintf(stderr, "%s\n", Globals::DumpCrashLog().c_str());
      state.SkipWithError("not every answer reached its spot");
      break;
    }
    auto t2 = std::chrono::steady_clock::now();
    soup += std::chrono::duration<double, std::milli>(t1 - t0).count();
    ours += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  g_object_unref(session);
  state.counters["ours_ms"] = ours / double(state.iterations());
  state.counters["libsoup_ms"] = soup / double(state.iterations());
  state.counters["ratio"] = soup > 0 ? ours / soup : 0;
}
BENCHMARK(BM_HttpGet100BesideLibsoup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

const std::vector<std::string>& Addresses() {
  static const std::vector<std::string> list = {
      "http://media.example.org/pics/a.png", "https://8.8.8.8/x",         "http://192.168.1.1/admin",
      "http://2130706433/",                  "http://[::1]:8080/",        "http://user@10.0.0.1/",
      "http://0x7f.1/",                      "http://printer.localhost/", "http://172.32.0.1/",
      "http://100.64.3.2:81/q?x=1",
  };
  return list;
}

void BM_HostCheck(benchmark::State& state) {
  const auto& list = Addresses();
  for (auto _ : state)
    for (const auto& a : list) benchmark::DoNotOptimize(Globals::IsAllowedScriptHost(a, "media.example.org"));
  state.counters["per_address"] = benchmark::Counter(double(state.iterations()) * double(list.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HostCheck);

void BM_AddressPolicy(benchmark::State& state) {
  const std::vector<std::string> list = {"93.184.216.34", "10.0.0.1", "127.0.0.1", "192.168.1.20", "::1",
                                         "fe80::1",       "2001:db8::5", "::ffff:10.1.2.3", "100.100.0.1", "224.0.0.1"};
  for (auto _ : state)
    for (const auto& a : list) benchmark::DoNotOptimize(Globals::ScriptAddressAllowed(a, "127.0.0.1"));
  state.counters["per_address"] = benchmark::Counter(double(state.iterations()) * double(list.size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddressPolicy);

}  // namespace
