/*
 * Samples fw::Random with a fixed seed to check ranges and distribution, then compares generators
 * with equal seeds and with none.
 */
#include "platform/data/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

TEST(Random, RangesAndDistributions) {
  fw::Random r(12345);
  double sum = 0, sumSq = 0, minimum = 1, maximum = 0;
  std::set<int64_t> seen;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    double x = r.Number();
    minimum = std::min(minimum, x), maximum = std::max(maximum, x);
    // The larger bound is passed first, yet results must still span -2 to 3, six values in all.
    int64_t k = r.InRange(3, -2);
    ASSERT_GE(k, -2);
    ASSERT_LE(k, 3);
    seen.insert(k);
    double g = r.Gaussian();
    sum += g, sumSq += g * g;
  }
  EXPECT_GE(minimum, 0.0);
  EXPECT_LT(maximum, 1.0);
  EXPECT_GT(maximum - minimum, 0.99);
  EXPECT_EQ(seen.size(), 6u);  // every value of the range turns up, the ends too
  // The mean of 20000 samples has a standard error near 0.007, so 0.05 is a wide margin.
  EXPECT_NEAR(sum / n, 0.0, 0.05);
  EXPECT_NEAR(std::sqrt(sumSq / n), 1.0, 0.05);
  EXPECT_EQ(r.InRange(7, 7), 7);
}

TEST(Random, SeedsRepeatAndFreshGeneratorsDiffer) {
  fw::Random a(99), b(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Number(), b.Number());
  fw::Random c, d;
  EXPECT_NE(c.Gaussian(), d.Gaussian());
  EXPECT_EQ(&fw::Random::Shared(), &fw::Random::Shared());
}
