/*
 * Runs work on other threads and checks which thread each step lands on: the body off the loop,
 * and answers, completions, errors and destruction on it. The test's own thread is the loop, so
 * nothing posted arrives until the test turns it with RunLoopUntil or DoEvents. The thread ids
 * noted along the way are compared afterwards. The last test blocks instead of turning the loop
 * and checks that the wait covers both kinds of background work.
 */
#include "platform/loop/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"
#include "tests/platform/FileTestHelpers.h"
#include "tests/support/TestEnv.h"

namespace {

// A resolver-like job: works on the worker, posts its answer, then completes.
class Worker : public fw::Thread {
public:
  explicit Worker(std::thread::id* destroyedOn = nullptr) : destroyedOn_(destroyedOn) {}
  // The object can be gone before the test looks, so the thread id goes to a variable of the
  // test's that outlives it.
  ~Worker() override {
    if (destroyedOn_) *destroyedOn_ = std::this_thread::get_id();
  }
  // Open by default; a test that needs the body to be still running closes it before Start.
  std::atomic<bool> release { true };
  std::atomic<int> runs { 0 };
  std::thread::id bodyThread, answerThread, completedThread;
  std::string answer;

protected:
  void Event_Run() override {
    bodyThread = std::this_thread::get_id();
    while (!release) std::this_thread::yield();
    ++runs;
    std::string result = "resolved";
    // The result is copied into the posted step, since the local ends with the body. The step must
    // run before the completion: the test reads the answer as soon as the completion is counted.
    PostToLoop([this, result] {
      answerThread = std::this_thread::get_id();
      answer = result;
    });
  }
  void Event_Completed() override { completedThread = std::this_thread::get_id(); }

private:
  std::thread::id* destroyedOn_;
};

}  // namespace

TEST(Thread, BodyRunsOffTheLoopAndResultsArriveOnIt) {
  const auto loop = std::this_thread::get_id();
  auto job = std::make_shared<Worker>();
  EXPECT_EQ(job->CurrentState(), fw::Thread::State::NotStarted);
  // Holding the body back makes the two checks after Start certain: it cannot finish before
  // IsRunning or the second Start.
  job->release = false;
  int completions = 0;
  job->Completed = [&](fw::Thread&) { ++completions; };
  job->Start();
  EXPECT_TRUE(job->IsRunning());
  job->Start();  // ignored while the body runs
  job->release = true;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return completions == 1; }, 20000));
  EXPECT_EQ(job->CurrentState(), fw::Thread::State::Finished);
  EXPECT_NE(job->bodyThread, loop);
  EXPECT_EQ(job->answerThread, loop);
  EXPECT_EQ(job->completedThread, loop);
  EXPECT_EQ(job->answer, "resolved");
  // Had the second Start been queued or run beside the first, this would be 2.
  EXPECT_EQ(job->runs, 1);

  job->Start();  // a finished thread runs again
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return completions == 2; }, 20000));
  EXPECT_EQ(job->runs, 2);
}

TEST(Thread, ADroppedThreadFinishesAndDiesOnTheLoop) {
  std::thread::id destroyedOn;
  int completions = 0;
  {
    auto job = std::make_shared<Worker>(&destroyedOn);
    job->Completed = [&](fw::Thread&) { ++completions; };
    // The block's end drops the test's only reference while the body may still run, so the run
    // itself has to keep the object alive.
    job->Start();
  }
  // A default id stands for no thread, so it serves as the mark that the destructor has not run
  // yet.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return destroyedOn != std::thread::id(); }, 20000));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

TEST(Thread, RunInBackgroundHandsTheResultToTheLoop) {
  const auto loop = std::this_thread::get_id();
  std::thread::id workThread, doneThread;
  // Zero means no result yet, which works because the work returns 6 * 7 = 42.
  int result = 0;
  fw::RunInBackground([&] { workThread = std::this_thread::get_id(); return 6 * 7; },
                      [&](int value) { doneThread = std::this_thread::get_id(); result = value; });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return result != 0; }, 20000));
  EXPECT_EQ(result, 42);
  EXPECT_NE(workThread, loop);
  EXPECT_EQ(doneThread, loop);

  bool voidDone = false;
  // Work that returns nothing has a done step without a parameter.
  fw::RunInBackground([] {}, [&] { voidDone = true; });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return voidDone; }, 20000));
}

TEST(Thread, AnExceptionOfTheWorkReachesTheHandlerOnTheLoop) {
  std::string caught;
  std::thread::id handlerThread;
  // The handler is shared by the whole program, so the one before it is kept to be put back at the
  // end.
  auto previous = fw::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    handlerThread = std::this_thread::get_id();
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      caught = ex.what();
    }
  });
  bool doneCalled = false;
  fw::RunInBackground([]() -> int { throw std::runtime_error("no answer"); }, [&](int) { doneCalled = true; });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !caught.empty(); }, 20000));
  EXPECT_EQ(caught, "no answer");
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  // Turns the loop a little longer, so that a done step wrongly posted after the error would show.
  fw::DoEvents(50);
  EXPECT_FALSE(doneCalled);
  fw::SetUnhandledExceptionHandler(previous);  // the application's, for the tests after
}

// The end of a program waits for the work still running off the loop, as long as its bound
// allows: a file such work is writing is whole and in place once the wait says none runs.
TEST(Thread, TheEndWaitsForTheWorkOffTheLoopWithinItsBound) {
  const std::filesystem::path dir = kc_test::FreshFolder("background-end");
  // 1 << 20 is 1048576 bytes, which the writer puts out in exactly 256 pieces of 4096.
  const std::string whole(1 << 20, 'k');
  // Written in pieces, then renamed into place, as the cache writers do.
  auto write = [&](const std::filesystem::path& file) {
    {
      // The inner block closes the stream, and so flushes it, before the rename; otherwise the
      // file could appear under its final name with its end missing.
      std::ofstream out(file.string() + ".tmp", std::ios::binary);
      for (size_t at = 0; at < whole.size(); at += 4096) out.write(whole.data() + at, 4096);
    }
    std::filesystem::rename(file.string() + ".tmp", file);
  };
  struct Case {
    const char* kind;
    std::function<void(std::atomic<bool>& release, const std::filesystem::path& file)> start;
  } cases[] = {
      {"RunInBackground",
       [&](std::atomic<bool>& release, const std::filesystem::path& file) {
         // The path is copied into the work, while the gate and the writer are references and must
         // outlive it.
         fw::RunInBackgroundThen([&release, file, &write] {
           while (!release) std::this_thread::yield();
           write(file);
         }, [] {});
       }},
      {"Thread", [&](std::atomic<bool>& release, const std::filesystem::path& file) {
         struct Writer : fw::Thread {
           std::function<void()> body;
           void Event_Run() override { body(); }
         };
         auto t = std::make_shared<Writer>();
         t->body = [&release, file, &write] {
           while (!release) std::this_thread::yield();
           write(file);
         };
         t->Start();  // dropped here: the run keeps it until its completion on the loop
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::filesystem::path file = dir / c.kind;
    std::atomic<bool> release {false};
    c.start(release, file);
    EXPECT_GE(fw::BackgroundWorkRunning(), 1);
    // The gate is still shut, so the work cannot end and the 50 ms must run out.
    EXPECT_FALSE(fw::WaitForBackgroundWork(50)) << "the bound holds while the work runs";
    release = true;
    ASSERT_TRUE(fw::WaitForBackgroundWork(30000));
    // Read before the loop turns again: the file has to be whole by the wait alone, without the
    // completion.
    EXPECT_EQ(kc_test::ReadFileBytes(fw::FolderItem(file.string())), whole);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    fw::DoEvents(1);  // the completion on the loop
  }
}
