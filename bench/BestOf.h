#pragma once
// The best of five runs of a plain loop, in seconds: what a benchmark's own timing is
// set beside for its ratio.
#include <algorithm>
#include <chrono>
#include <functional>

namespace kc_bench {

inline double BestOf(const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace kc_bench
