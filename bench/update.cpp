// Verifying a downloaded update against its published SHA-256 sum: a 150 MiB file, the size
// of a release, checked by the update's own check and by sha256sum (run as a process) in
// turn within each iteration, so that a busy machine slows both alike. Goals: under 1 s,
// ratio at most 1.3.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "net/UpdateChecksum.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "platform/files/FolderItem.h"
#include "platform/net/Shell.h"

namespace {

constexpr size_t kSize = 150u << 20;

struct Download {
  std::string path;
  std::string sum;
  Download() {
    path = "/tmp/kc-bench-update-" + std::to_string(getpid()) + ".AppImage";
    std::string bytes(kSize, '\0');
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < kSize; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      bytes[i] = char(x);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    sum = fw::Codec::EncodeHex(fw::Digest::SHA256(bytes), true) + "  KeldarChat.AppImage\n";
  }
  ~Download() { std::remove(path.c_str()); }
};

const Download& download() {
  static Download d;
  return d;
}

void BM_VerifyBesideSha256sum(benchmark::State& state) {
  const Download& d = download();
  const fw::FolderItem file(d.path);
  double ours = 0, tool = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = UpdateChecksum::Matches(file, d.sum);
    const auto t1 = std::chrono::steady_clock::now();
    fw::Shell sh;
    sh.Execute({"sha256sum", d.path});
    const auto t2 = std::chrono::steady_clock::now();
    if (!ok || sh.Result().substr(0, 64) != d.sum.substr(0, 64)) state.SkipWithError("the sums differ");
    ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
    tool += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
  state.counters["ours_ms"] = ours / double(state.iterations());
  state.counters["sha256sum_ms"] = tool / double(state.iterations());
  state.counters["ratio"] = tool > 0 ? ours / tool : 0;
}
BENCHMARK(BM_VerifyBesideSha256sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
