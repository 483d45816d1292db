// The real program's HTML chat log at rest: once the log has been quiet for its quiet time
// (set short here through the program's environment), the page's web process ends and the
// window shows a still picture of the page, the same pixels as the live page; a line from
// the server brings the page back, with that line and those that came while it woke.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

// The web engine's page processes among pid's descendants.
std::vector<int> WebProcessesUnder(int pid) {
  std::vector<int> found;
  for (const kc_test::ChildProcess& c : kc_test::DescendantsOf(pid))
    if (c.name.rfind("WebKitWeb", 0) == 0) found.push_back(c.pid);
  return found;
}

// Rows of the box that hold anything but the background: lines of text drawn.
int InkedRows(const kc_test::XObserver::Image& img, const Box& box) {
  int rows = 0;
  for (int y = box.top; y < box.bottom; ++y) rows += img.Uniform(box.left, y, box.right - box.left, 1) ? 0 : 1;
  return rows;
}

class ProgramChatLogRest : public LoggedOnProgram {
protected:
  ProgramChatLogRest() : LoggedOnProgram("program-chatlog-rest") { setenv("KELDARCHAT_CHATLOG_REST_MS", "1500", 1); }
  ~ProgramChatLogRest() override { unsetenv("KELDARCHAT_CHATLOG_REST_MS"); }
  void SetUp() override {
    LoggedOnProgram::SetUp();
    unsetenv("KELDARCHAT_CHATLOG_REST_MS");  // the started program has it; later tests' do not
  }
  void Talk(const std::string& text) { server.Send(Message(T("talk"), text + '\0', kVisitorId, false)); }
  bool Pings() {
    const size_t from = server.ReceivedSize();
    server.Send(Message(T("ping"), "", 0, false));
    return server.WaitForText("pong", from, 20000);
  }
};

TEST_F(ProgramChatLogRest, AQuietLogEndsItsWebProcessAndALineFromTheServerBringsItBack) {
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  // The user at the main window, the pointer parked off the log: the log is quiet.
  ASSERT_TRUE(FocusMainWindow());
  x.ParkPointer();
  // The start-up's update check writes its outcome to the log some seconds in (later on a
  // loaded machine): a line that wakes a resting log as any line does. It is in before the
  // log is watched at rest.
  ASSERT_TRUE(WaitFor([&] {
    return ReadText(run.SessionLog().parent_path() / "crashring.log").find("We could not check for updates this time") !=
           std::string::npos;
  }, 60000)) << "the update check told nothing";
  Talk("the first line");
  Talk("the second line");
  ASSERT_TRUE(WaitFor([&] { return !WebProcessesUnder(run.pid).empty(); }, 20000)) << "the page has no web process";
  auto img = x.Grab(*log);
  ASSERT_TRUE(img);
  // The lines' area: under the tab bar, clear of the window's right edge.
  const Box lines { 0, 40, img->width - 30, img->height - 10 };
  EXPECT_TRUE(WaitFor([&] { return WebProcessesUnder(run.pid).empty(); }, 60000))
      << "the quiet log kept its web process";
  const auto firstRest = x.Grab(*log);
  ASSERT_TRUE(firstRest);
  const int restRows = InkedRows(*firstRest, lines);
  EXPECT_GT(restRows, 0) << "at rest the window shows no lines";
  ASSERT_TRUE(Pings());

  // A line wakes it; two more come while the page comes back.
  Talk("a line that wakes the log");
  Talk("a line while it wakes");
  Talk("and one after it");
  EXPECT_TRUE(WaitFor([&] { return !WebProcessesUnder(run.pid).empty(); }, 30000)) << "the line woke no page";
  EXPECT_TRUE(WaitFor([&] { return (img = x.Grab(*log)) && InkedRows(*img, lines) > restRows; }, 30000))
      << "the page that came back does not show the new lines";
  ASSERT_TRUE(Pings());
  // The page as it shows once settled (the ping's line in it too).
  const auto live = SteadyImage(x, *log, lines);
  ASSERT_TRUE(live);

  // Quiet again, it rests again: what stands then is the page as it showed.
  EXPECT_TRUE(WaitFor([&] { return WebProcessesUnder(run.pid).empty(); }, 60000))
      << "the woken log kept its web process";
  const auto still = x.Grab(*log);
  ASSERT_TRUE(still);
  if (const char* shots = std::getenv("KC_TEST_SHOTS")) {
    live->WritePPM(std::string(shots) + "/chatlog-live.ppm");
    still->WritePPM(std::string(shots) + "/chatlog-still.ppm");
  }
  EXPECT_EQ(still->Differences(*live, 0, 0, live->width, live->height), 0)
      << "the still picture is not the page as it showed";
  // Left alone it stays at rest (it is looked at once a second).
  EXPECT_FALSE(WaitFor([&] { return !WebProcessesUnder(run.pid).empty(); }, 3500)) << "the log woke by itself";
  // A person's click on the picture at rest is not lost: the options button, clicked there,
  // opens its menu (a white box at the right edge) in the page that comes back.
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  const int w = still->width;
  ASSERT_TRUE(pointer.Click(*log, w - 14, 12));
  const auto menuShows = [&] {
    const auto now = x.Grab(*log);
    if (!now) return false;
    for (int y = 30; y < now->height; ++y)
      if (now->At(w - 6, y) == 0xFFFFFF && still->At(w - 6, y) != 0xFFFFFF) return true;
    return false;
  };
  EXPECT_TRUE(WaitFor(menuShows, 30000)) << "the click on the resting log opened no menu";
  x.ParkPointer();
  ASSERT_TRUE(Pings());
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
