// The twin that processor-time bounds are scaled by: the same fixed work timed beside them.
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestEnv.h"

namespace kc_test {

namespace {

double threadSeconds() {
  timespec t {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Sorting, searching and scanning a few megabytes: work that needs the caches and the
// memory as much as the program's own, so that what slows the one slows the other.
uint64_t fixedWork() {
  std::vector<uint32_t> numbers(1 << 19);
  uint32_t x = 12345;
  for (auto& n : numbers) n = x = x * 1664525u + 1013904223u;
  std::sort(numbers.begin(), numbers.end());
  uint64_t found = 0;
  for (uint32_t k = 0; k < (1u << 17); ++k) found += std::binary_search(numbers.begin(), numbers.end(), k * 2654435761u);
  std::string text(2 << 20, 'a');
  for (size_t i = 0; i < text.size(); i += 97) text[i] = char('b' + i % 20);
  found += text.find("abcabcabcz") == std::string::npos;
  return found;
}

// What the fixed work took, in processor seconds, on the machine the bounds were set on
// (15 cores of 2.45 GHz, idle).
constexpr double kReferenceSeconds = 0.052;

// The last measure, kept a second: a bound asked for in a loop of pings is not paid for
// by the loop's time.
struct Measure {
  double processor { 1 }, elapsed { 1 };
  std::chrono::steady_clock::time_point at {};
  bool made { false };
};

const Measure& measureNow() {
  static Measure last;
  const auto now = std::chrono::steady_clock::now();
  if (last.made && now - last.at < std::chrono::seconds(1)) return last;
  std::array<double, 3> processor {}, elapsed {};
  // On a thread of its own, so that a test timing its own thread's processor time around
  // the bound does not count the twin.
  std::thread([&] {
    for (size_t k = 0; k < processor.size(); ++k) {
      const double start = threadSeconds();
      const auto from = std::chrono::steady_clock::now();
      volatile uint64_t keep = fixedWork();
      (void)keep;
      processor[k] = threadSeconds() - start;
      elapsed[k] = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    }
  }).join();
  std::sort(processor.begin(), processor.end());
  std::sort(elapsed.begin(), elapsed.end());
  last.processor = std::max(1.0, processor[1] / kReferenceSeconds);
  last.elapsed = std::max(1.0, elapsed[1] / kReferenceSeconds);
  last.at = std::chrono::steady_clock::now();
  last.made = true;
  return last;
}

}  // namespace

double Slowdown() { return measureNow().processor; }
double ElapsedSlowdown() { return measureNow().elapsed; }

}  // namespace kc_test
