#pragma once
// The framework's pseudo-random generator. A new generator is seeded from the system's
// entropy unless given a seed; Shared() is the one the whole program draws from.
#include <cstdint>
#include <random>

namespace fw {

class Random {
public:
  Random();
  explicit Random(uint64_t seed);

  static Random& Shared();

  double Number();                           // 0 <= r < 1
  int64_t InRange(int64_t low, int64_t high);  // low..high inclusive (either order)
  double Gaussian(double mean = 0, double deviation = 1);
  void Seed(uint64_t seed) { engine_.seed(seed); }

private:
  std::mt19937_64 engine_;
};

}  // namespace fw
