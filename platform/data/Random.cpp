/*
 * Draws uniform and normal numbers from the generator's own Mersenne Twister engine, so the kinds
 * of draw share one sequence.
 */
#include "platform/data/Random.h"

#include <utility>

namespace fw {

Random::Random() {
  std::random_device device;
  std::seed_seq seeds{device(), device(), device(), device()};
  engine_.seed(seeds);
}

Random::Random(uint64_t seed) : engine_(seed) {}

Random& Random::Shared() {
  static Random shared;
  return shared;
}

double Random::Number() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

int64_t Random::InRange(int64_t low, int64_t high) {
  if (low > high) std::swap(low, high);
  return std::uniform_int_distribution<int64_t>(low, high)(engine_);
}

// The distribution is made anew at each call, so no spare value is carried over and Seed restarts
// the sequence completely.
double Random::Gaussian(double mean, double deviation) {
  return std::normal_distribution<double>(mean, deviation)(engine_);
}

}  // namespace fw
