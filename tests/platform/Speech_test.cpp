/*
 * Puts a shell script in place of the command that fw::Speech runs, has it log its arguments, and
 * checks that a text full of shell syntax arrives as one untouched argument.
 */
#include "platform/media/Speech.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/support/TestEnv.h"
#include <gtest/gtest.h>

namespace {

TEST(Speech, TheTextIsOneArgumentNeverAnOption) {
  const auto dir = kc_test::FreshFolder("speech");
  const auto log = dir / "args.txt";
  const auto fake = dir / "say";
  // A stand-in for the speech command that writes down each argument on a line.
  std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log.string() << "'; done\n";
  chmod(fake.c_str(), 0755);
  const std::string saved = fw::Speech::Command;
  fw::Speech::Command = fake.string();
  EXPECT_TRUE(fw::Speech::Speak("-S; rm -rf / $(echo hi)", true));
  // The log fills in while the script runs, so the wait is for the tail of the text, its last
  // argument.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    std::ifstream f(log);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str().find("$(echo hi)") != std::string::npos;
  }, 10000));
  std::ifstream f(log);
  std::stringstream ss;
  ss << f.rdbuf();
  // The "--" ends the options, so the "-S" after it stays text.
  EXPECT_EQ(ss.str(), "-C\n--\n-S; rm -rf / $(echo hi)\n");
  fw::Speech::Command = "/nonexistent/speech";
  EXPECT_FALSE(fw::Speech::Speak("hello", false));
  fw::Speech::Command = saved;
}

}  // namespace
