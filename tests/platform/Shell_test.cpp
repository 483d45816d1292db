/*
 * Runs real programs through Shell and checks what comes back: output, exit codes, time-outs and
 * events. The synchronous tests read the result as soon as Execute returns. The asynchronous ones
 * set their handlers first, then let either the event loop or calls to Poll deliver the output and
 * the completion. The last test ends a shell early, by Close or by destroying it within its own
 * handler.
 */
#include "platform/net/Shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "tests/support/TestEnv.h"

using fw::Shell;

namespace {
// Runs the test in a fresh folder, so that a file a command makes there would show.
class ShellTest : public ::testing::Test {
protected:
  // The working directory belongs to the whole process and is not put back. A failed assertion in
  // SetUp keeps the test body from running.
  void SetUp() override { ASSERT_EQ(::chdir(dir.NativePath().c_str()), 0); }
  fw::FolderItem dir { kc_test::FreshFolder("shell").string() };
};

// Gone, or a zombie that nobody collects in a container without an init.
bool processGone(const std::string& pid) {
  // Up to 200 looks 25 ms apart, so about 5 seconds in all.
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // The program name stands in parentheses and may itself contain spaces or a parenthesis, so
    // the last one is searched for. In "12 (sleep) Z 1" the state letter is two characters after
    // it.
    size_t close = content.rfind(')');
    if (!stat || close == std::string::npos || content.compare(close + 2, 1, "Z") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}
}  // namespace

TEST_F(ShellTest, ArgumentsReachTheProgramAsTheyAre) {
  Shell sh;
  sh.Execute({"echo", "a; touch x", "$(touch y)", "`touch z`"});
  EXPECT_EQ(sh.Result(), "a; touch x $(touch y) `touch z`\n");
  EXPECT_EQ(sh.ExitCode(), 0);
  for (const char* name : {"x", "y", "z"}) EXPECT_FALSE(dir.Child(name).Exists()) << name;
}

TEST_F(ShellTest, ExitCodesAndErrorOutput) {
  struct Case { std::vector<std::string> args; int64_t code; const char* output; };
  // Standard output and error end up in one result, in the order written. Death by a signal is
  // reported as 128 plus its number, so 137 for signal 9. A null output means that the text is not
  // checked.
  const Case cases[] = {
      {{"true"}, 0, ""},
      {{"false"}, 1, ""},
      {{"sh", "-c", "echo out; echo err >&2; exit 3"}, 3, "out\nerr\n"},
      {{"sh", "-c", "kill -9 $$"}, 128 + 9, ""},
      {{"/no/such/program"}, Shell::kCannotStart, nullptr},
  };
  for (const Case& c : cases) {
    Shell sh;
    sh.Execute(c.args);
    EXPECT_EQ(sh.ExitCode(), c.code) << c.args[0];
    if (c.output) {
      EXPECT_EQ(sh.Result(), c.output) << c.args[0];
    }
    EXPECT_FALSE(sh.IsRunning());
  }
  Shell sh;
  EXPECT_THROW(sh.Execute({}), fw::InvalidArgumentException);
  // The explicit length keeps the zero byte in the string. A program's argument ends at the first
  // zero, so it would receive only "a".
  EXPECT_THROW(sh.Execute({"echo", std::string("a\0b", 3)}), fw::InvalidArgumentException);
}

TEST_F(ShellTest, SynchronousTimeOutKillsTheProgramAndWhatItStarted) {
  Shell sh;
  sh.TimeOut = 300;
  auto start = std::chrono::steady_clock::now();
  // The shell prints the process id of its background sleep and then waits, so the time-out
  // strikes with both alive. The id is read from the output collected before the kill.
  sh.Execute({"sh", "-c", "sleep 10 & echo $!; wait"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  EXPECT_TRUE(sh.TimedOut());
  EXPECT_EQ(sh.ExitCode(), Shell::kTimedOut);
  std::string sleeper = sh.Result().substr(0, sh.Result().find('\n'));
  ASSERT_FALSE(sleeper.empty());
  EXPECT_TRUE(processGone(sleeper));

  // The same object is used again and its TimeOut still applies.
  sh.Execute({"sleep", "10"});
  EXPECT_TRUE(sh.TimedOut());
}

TEST_F(ShellTest, AsynchronousOutputAndCompletionArriveOnTheLoop) {
  Shell sh;
  sh.ExecuteMode = Shell::Mode::Asynchronous;
  std::string output;
  int completions = 0;
  bool outputAfterCompletion = false;
  auto loopThread = std::this_thread::get_id();
  sh.DataAvailable = [&](Shell& s) {
    EXPECT_EQ(std::this_thread::get_id(), loopThread);
    // Or-ing keeps the flag set once any output has come after a completion.
    outputAfterCompletion |= completions > 0;
    output += s.ReadAll();
  };
  sh.Completed = [&](Shell&) { ++completions; };
  sh.Execute({"sh", "-c", "echo one; sleep 0.2; echo two"});
  EXPECT_TRUE(sh.IsRunning());
  EXPECT_EQ(completions, 0);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return completions > 0; }, 20000));
  // ReadAll hands over only what is new since the last read, or the joined pieces would repeat
  // "one". Result keeps the whole output all the same.
  EXPECT_EQ(output, "one\ntwo\n");
  EXPECT_EQ(sh.Result(), "one\ntwo\n");
  EXPECT_FALSE(outputAfterCompletion);
  EXPECT_EQ(sh.ExitCode(), 0);
  EXPECT_FALSE(sh.IsRunning());
  // Gives the loop time to deliver a second completion, which would be wrong.
  fw::DoEvents(100);
  EXPECT_EQ(completions, 1);
}

TEST_F(ShellTest, PollDeliversWithoutTheLoop) {
  Shell sh;
  sh.ExecuteMode = Shell::Mode::Asynchronous;
  std::vector<std::string> events;
  sh.DataAvailable = [&](Shell& s) { events.push_back("data " + s.ReadAll()); };
  sh.Completed = [&](Shell& s) { events.push_back("done " + std::to_string(s.ExitCode())); };
  sh.Execute({"sh", "-c", "echo hi; exit 4"});
  // Only Poll is called and the loop never runs; the limit is 400 rounds of 25 ms, about 10
  // seconds.
  for (int i = 0; i < 400 && sh.IsRunning(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    sh.Poll();
  }
  EXPECT_EQ(events, (std::vector<std::string> { "data hi\n", "done 4" }));
}

TEST_F(ShellTest, CloseAndDestructionInsideAHandlerEndEverything) {
  int completions = 0;
  {
    Shell sh;
    sh.ExecuteMode = Shell::Mode::Asynchronous;
    sh.Completed = [&](Shell&) { ++completions; };
    // With exec the sleep takes the place of the shell, and the printed word shows that the
    // program is running before Close is called.
    sh.Execute({"sh", "-c", "echo started; exec sleep 10"});
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !sh.Result().empty(); }, 20000));
    sh.Close();
    EXPECT_FALSE(sh.IsRunning());
  }
  auto owned = std::make_unique<Shell>();
  owned->ExecuteMode = Shell::Mode::Asynchronous;
  // The handler destroys the Shell that is calling it, and with it the stored function being run,
  // so Shell may not touch its own members once a handler returns.
  owned->DataAvailable = [&](Shell&) { owned.reset(); };
  owned->Execute({"echo", "bye"});
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return owned == nullptr; }, 20000));

  Shell missing;
  missing.ExecuteMode = Shell::Mode::Asynchronous;
  missing.Completed = [&](Shell&) { ++completions; };
  missing.Execute({"/no/such/program"});
  // The count is shared with the closed shell above, so zero here also shows that Close did not
  // report a completion.
  EXPECT_EQ(completions, 0);  // never inside Execute
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return completions == 1; }, 20000));
  EXPECT_EQ(missing.ExitCode(), Shell::kCannotStart);
  fw::DoEvents(200);
  EXPECT_EQ(completions, 1);
}
