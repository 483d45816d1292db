#include "platform/loop/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/loop/Loop.h"
#include "tests/support/TestEnv.h"

namespace {

// A resolver-like job: works on the worker, posts its answer, then completes.
class Worker : public fw::Thread {
public:
  explicit Worker(std::thread::id* destroyedOn = nullptr) : destroyedOn_(destroyedOn) {}
  ~Worker() override {
    if (destroyedOn_) *destroyedOn_ = std::this_thread::get_id();
  }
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
    job->Start();
  }
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return destroyedOn != std::thread::id(); }, 20000));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

TEST(Thread, RunInBackgroundHandsTheResultToTheLoop) {
  const auto loop = std::this_thread::get_id();
  std::thread::id workThread, doneThread;
  int result = 0;
  fw::RunInBackground([&] { workThread = std::this_thread::get_id(); return 6 * 7; },
                      [&](int value) { doneThread = std::this_thread::get_id(); result = value; });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return result != 0; }, 20000));
  EXPECT_EQ(result, 42);
  EXPECT_NE(workThread, loop);
  EXPECT_EQ(doneThread, loop);

  bool voidDone = false;
  fw::RunInBackground([] {}, [&] { voidDone = true; });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return voidDone; }, 20000));
}

TEST(Thread, AnExceptionOfTheWorkReachesTheHandlerOnTheLoop) {
  std::string caught;
  std::thread::id handlerThread;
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
  fw::DoEvents(50);
  EXPECT_FALSE(doneCalled);
  fw::SetUnhandledExceptionHandler(previous);  // the application's, for the tests after
}
