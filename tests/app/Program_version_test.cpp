// The version the running program writes as it starts is the one its About box and its
// user agent give: the stage number straight after the bug number.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"

namespace {
using kc_app_test::ProgramRun;
using kc_app_test::WaitFor;

TEST(ProgramVersion, TheStartLineGivesTheVersionAsTheUserAgentDoes) {
  ProgramRun run("version");
  run.stdoutFile = run.profile / "stdout.txt";
  ASSERT_TRUE(run.Start({}));
  std::string out;
  ASSERT_TRUE(WaitFor([&] {
    out = kc_app_test::ReadText(run.stdoutFile);
    return out.find('\n') != std::string::npos;
  }, 30000));
  EXPECT_EQ(out.substr(0, out.find('\n')), "KeldarChat 5.0.3114 (KeldarChat/5.0.3114 (Linux) gzip)");
  run.Kill();
}

}  // namespace
