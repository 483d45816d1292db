// The HTTP client against a loopback server: one large body, and many small requests one
// after another, each beside curl (run as a process) on the same server in the same run.
// The server is a plain blocking thread with its answer ready in memory, so what is
// measured is the client's side: connecting, composing, parsing and storing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/LoopbackServer.h"
#include "net/HTTP11Socket.h"
#include "platform/loop/Loop.h"

namespace {

std::string Reply(size_t bodySize) {
  std::string body(bodySize, 'k');
  return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(bodySize) +
         "\r\n\r\n" + body;
}

struct Fetch : HTTP11Socket {
  size_t got { 0 };
  bool done { false };
  void Event_PageReceived(const std::string&, int64_t, const HTTPHeaders&, const std::string& content) override {
    got = content.size();
    done = true;
  }
  void Event_HTTPError(int64_t) override { done = true; }
};

// A plain GET goes over the raw socket; arg 1 sends a POST, which goes over the socket's
// own connection.
constexpr size_t kLargeBody = 100 * 1024 * 1024;

void BM_LargeBody(benchmark::State& state) {
  const size_t size = kLargeBody;
  LoopbackServer server(Reply(size));
  HTTP11Socket::sMaxPageBytes = int64_t(2 * size);  // this page is wanted in memory
  for (auto _ : state) {
    auto sock = std::make_shared<Fetch>();
    if (state.range(0) == 0) sock->Get(server.URL("/large"));
    else sock->Post(server.URL("/large"));
    fw::RunLoopUntil([&] { return sock->done; }, 60000);
    if (sock->got != size) state.SkipWithError("body incomplete");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_LargeBody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// curl fetching the same body into nothing, as the yardstick of the same machine and run.
void BM_CurlLargeBody(benchmark::State& state) {
  LoopbackServer server(Reply(kLargeBody));
  const std::string command = "curl -s -o /dev/null " + server.URL("/large");
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed (is it installed?)");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeBody));
}
BENCHMARK(BM_CurlLargeBody)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two in turn within each iteration, so that a machine busy with other work slows both
// alike: the ratio is the figure to read (goal: at most 1.5).
void BM_LargeBodyBesideCurl(benchmark::State& state) {
  LoopbackServer server(Reply(kLargeBody));
  HTTP11Socket::sMaxPageBytes = int64_t(2 * kLargeBody);
  const std::string command = "curl -s -o /dev/null " + server.URL("/large");
  double ours = 0, curl = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed (is it installed?)");
    auto t1 = std::chrono::steady_clock::now();
    auto sock = std::make_shared<Fetch>();
    sock->Get(server.URL("/large"));
    fw::RunLoopUntil([&] { return sock->done; }, 60000);
    if (sock->got != kLargeBody) state.SkipWithError("body incomplete");
    sock.reset();  // the body is given back too
    auto t2 = std::chrono::steady_clock::now();
    curl += std::chrono::duration<double, std::milli>(t1 - t0).count();
    ours += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  state.counters["ours_ms"] = ours / double(state.iterations());
  state.counters["curl_ms"] = curl / double(state.iterations());
  state.counters["ratio"] = curl > 0 ? ours / curl : 0;
}
BENCHMARK(BM_LargeBodyBesideCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SmallRequests(benchmark::State& state) {
  const int kRequests = 1000;
  LoopbackServer server(Reply(512));
  auto sock = std::make_shared<Fetch>();
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      sock->done = false;
      sock->Get(server.URL("/small?i=" + std::to_string(i)));
      fw::RunLoopUntil([&] { return sock->done; }, 10000);
    }
  }
  state.counters["per_request"] = benchmark::Counter(double(state.iterations()) * kRequests,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SmallRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same thousand requests from one curl process, one connection each.
void BM_CurlSmallRequests(benchmark::State& state) {
  const int kRequests = 1000;
  LoopbackServer server(Reply(512));
  std::string command = "curl -s";
  for (int i = 0; i < kRequests; ++i) command += " " + server.URL("/small?i=" + std::to_string(i));
  command += " > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed (is it installed?)");
  state.counters["per_request"] = benchmark::Counter(double(state.iterations()) * kRequests,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CurlSmallRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
