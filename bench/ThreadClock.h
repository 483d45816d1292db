#pragma once
// The processor time of the calling thread, for ratios that a loaded machine must not
// turn into noise (the wall clock also counts other programs' turns), and the median of
// such timings.
#include <algorithm>
#include <ctime>
#include <vector>

namespace bench_clock {

inline double threadNs() {
  timespec t {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace bench_clock
