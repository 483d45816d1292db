// The running program's what's-new window, shown after start-up from the maker's feed (a
// loopback fake, by the profile's kdns file), and its bookmarks editor from the Bookmarks
// menu, whose changes reach the bookmarks file.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "tests/app/ProgramLogon.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_app_test;

// The constructor body and the tests both need the loopback server already running. It is a
// member, so it is up before the constructor body runs, and it answers for as long as the test
// lasts.
class ProgramBookmarks : public LoggedOnProgram {
protected:
  ProgramBookmarks() : LoggedOnProgram("bookmarks") {
    const std::string to = "\":\"127.0.0.1:" + std::to_string(services.Port()) + "\"";
    kdnsExtra = ",\"whatsnew.keldarchat.example:80" + to + ",\"www.keldarchat.example:80" + to;
  }
  // The bookmarks have to be on disk before the base's SetUp brings the program up. Each line is a
  // name, a tab and an address.
  void SetUp() override {
    WriteText(run.profile / "data" / "KeldarChat" / "Keldar Bookmarks",
              "Lobby\tkeldar://lobby.example:9998\nGone\tkeldar://gone.example\n");
    LoggedOnProgram::SetUp();
  }
  // Keeps the order of the requests, so index 0 is the first report and index 1 the one after it.
  std::vector<std::string> tracked() {
    std::vector<std::string> out;
    for (const auto& r : services.Requests())
      if (r.path == "/support/whatsnew/track.php") out.push_back(r.body);
    return out;
  }

  // Declared ahead of services because its handler reads it: members are destroyed in reverse
  // order, so the flag outlives the server.
  std::atomic<bool> feedOn {true};
  kc_test::HttpTestServer services {[this](const kc_test::HttpRequest& r) {
    if (r.path == "/support/whatsnew/feed-en.json" && feedOn)
      return kc_test::HttpReply::Full(
          200, R"({"items":[{"version":"5.0.1.0","title":"News","cards":[{"title":"One"},{"title":"Two"}]},)"
               R"({"version":"5.0.2.0","cards":[{"title":"Three"}]}]})");
    if (r.path == "/support/whatsnew/track.php") return kc_test::HttpReply::Full(200, "ok");
    return kc_test::HttpReply::Full(404, "");
  }};
};

TEST_F(ProgramBookmarks, WhatsNewComesUpAfterStartAndNextPostsTheView) {
  std::optional<kc_test::XObserver::WindowId> news;
  ASSERT_TRUE(WaitFor([&] { return (news = x.MappedWindowTitled(run.pid, "What's New...")).has_value(); }, 30000))
      << "no what's-new window; requests: " << services.Requests().size() << "\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(WaitFor([&] { return tracked().size() >= 1; }, 30000)) << "the page reported nothing";
  EXPECT_NE(tracked()[0].find("\"event\":\"shown\""), std::string::npos) << tracked()[0];
  EXPECT_NE(tracked()[0].find("\"total\":3"), std::string::npos) << tracked()[0];
  // The Next button is the page's one blue button: click the middle of its blue.
  std::optional<std::pair<int, int>> next;
  // Averages the positions of the blue pixels in the bottom right quarter: a button spanning x 400
  // to 479 gives 439. Fewer than 50 such pixels counts as not drawn yet, which also keeps the
  // division from meeting zero.
  ASSERT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*news);
    if (!image) return false;
    int64_t sx = 0, sy = 0, n = 0;
    for (int y = image->height / 2; y < image->height; ++y)
      for (int xx = image->width / 2; xx < image->width; ++xx)
        if ((image->At(xx, y) & 0xFFFFFF) == 0x0066CC) sx += xx, sy += y, ++n;
    if (n < 50) return false;
    next = std::make_pair(int(sx / n), int(sy / n));
    return true;
  }, 20000)) << "no Next button drawn";
  ASSERT_TRUE(x.Click(*news, next->first, next->second));
  ASSERT_TRUE(WaitFor([&] { return tracked().size() >= 2; }, 20000)) << "the click posted nothing";
  const std::string view = tracked()[1];
  // Only the start of the body is compared, so whatever follows the platform is free to vary.
  EXPECT_EQ(view.rfind(R"({"event":"view","version":"5.0.1.0","tier":"beta","card":1,"total":3,"platform":"lin",)", 0), 0u)
      << view;
  ASSERT_TRUE(x.SendDelete(*news));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*news); }, 10000));
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramBookmarks, EditBookmarksShowsTheFileAndADeletedRowLeavesIt) {
  // Feed requests from here on get a 404. A what's-new window could otherwise be taken for the
  // delete question, which is found below by ruling out the known windows.
  feedOn = false;
  ASSERT_TRUE(FocusMainWindow());
  // Bookmarks is the menu bar's fifth menu; Edit Bookmarks its second item.
  ASSERT_TRUE(x.PressKey("F10"));
  // F10 lands on the first menu, so four steps right reach the fifth.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(x.PressKey("Right"));
  ASSERT_TRUE(x.PressKey("Down"));
  ASSERT_TRUE(x.PressKey("Down"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> editor;
  ASSERT_TRUE(WaitFor([&] { return (editor = x.MappedWindowTitled(run.pid, "Edit Bookmarks")).has_value(); }, 20000))
      << "no editor came up";
  std::optional<kc_test::XObserver::Image> image;
  ASSERT_TRUE(WaitFor([&] { return (image = x.Grab(*editor)) && image->width > 0; }, 10000));
  // The rows sit under the heading, 18 pixels each: the second is "Gone".
  const int top = image->height - 296;
  // Measured up from the bottom edge: at a height of 320, top is 24 and the click falls at y 75,
  // the middle of the second row.
  ASSERT_TRUE(x.Click(*editor, 60, top + 24 + 18 + 9));
  ASSERT_TRUE(x.Click(*editor, 107 + 37, top + 266 + 11)) << "Delete";
  // The question comes up with Yes as its default button.
  ASSERT_TRUE(WaitFor([&] {
    // A failed focus returns false, so the outer wait tries again.
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w) && w != *editor && w != *window && x.Title(w) != "Chat Log") return x.FocusSteadily(w, 5000, 200);
    return false;
  }, 20000)) << "no question";
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return x.FocusSteadily(*editor, 5000, 200); }, 20000));
  ASSERT_TRUE(x.SendDelete(*editor));
  const fs::path file = run.profile / "data" / "KeldarChat" / "Keldar Bookmarks";
  // Polled, since the file may be written after the editor closes; the remaining line must match
  // byte for byte.
  EXPECT_TRUE(WaitFor([&] { return ReadText(file) == "Lobby\tkeldar://lobby.example:9998\n"; }, 20000)) << ReadText(file);
  CloseAndExpectCleanEnd();
}

}  // namespace
