// The tests' forked child: whatever ends it, the parent's test hears of it and the child
// never runs on into the rest of the test program (whose clean-up would delete the shared
// test folder under the parent).
#include "tests/support/ForkedChild.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/TestEnv.h"

namespace {

TEST(ForkedChild, WhatEndsTheChildReachesTheParentsTest) {
  // Each case's child, and the text the parent's failure must hold.
  EXPECT_NONFATAL_FAILURE(
      { kc_test::ForkedChild([] { throw std::runtime_error("the bag could not be opened"); }).Wait(); },
      "exception in the forked child: the bag could not be opened");
  EXPECT_NONFATAL_FAILURE({ kc_test::ForkedChild([] { EXPECT_EQ(2 + 2, 5) << "sum"; }).Wait(); }, "sum");
  EXPECT_NONFATAL_FAILURE({ kc_test::ForkedChild([] { ASSERT_TRUE(false) << "stopped here"; }).Wait(); },
                          "stopped here");
  EXPECT_NONFATAL_FAILURE({ kc_test::ForkedChild([] { ::_exit(3); }).Wait(); }, "ended with status 3");
  EXPECT_NONFATAL_FAILURE({ kc_test::ForkedChild([] { ::kill(::getpid(), SIGKILL); }).Wait(); },
                          "ended by signal 9");
  // The shared folder is still there: no child ran the program's own end.
  EXPECT_TRUE(std::filesystem::is_directory(kc_test::TestRoot()));
}

TEST(ForkedChild, AChildThatEndsWellOrIsKilledIsNoFailure) {
  EXPECT_TRUE(kc_test::ForkedChild([] {}).Wait());
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  kc_test::ForkedChild waiting([&] {
    char c;
    (void)!::read(fds[0], &c, 1);  // never comes: the parent kills it first
  });
  ::close(fds[0]);
  waiting.Kill();
  EXPECT_TRUE(waiting.Wait());
  ::close(fds[1]);
}

}  // namespace
