// The real program's classic chat log marks the addresses in a line as links, drawn in the
// link colour, unless the user holds the cancel key (Escape) as the line comes in.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramRoomPlace.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

// The underlines in the log's last line, at the bottom of the view that follows the newest
// line: long runs of a strong blue, the links' colour as drawn (the blue text of some status
// lines makes none).
int LastLineUnderlines(const kc_test::XObserver::Image& img) {
  const auto blue = [](uint32_t px) { return (px & 0xFF) > 200 && (px >> 16 & 0xFF) < 100 && (px >> 8 & 0xFF) < 100; };
  return HorizontalBars(img, {0, img.height - 40, img.width, img.height}, blue, 60);
}

class ProgramClassicLinks : public LoggedOnProgram {
protected:
  ProgramClassicLinks() : LoggedOnProgram("classiclinks") {}
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::LoadSavePrefs(true);
      Pref::useNewChatLog = false;
      Pref::SetMenuChecked("OptionsChatLog", true);
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
  // The classic log's window (titled with the user's name), once the start-up is over and it
  // is up: the one window besides the main one.
  std::optional<kc_test::XObserver::WindowId> ClassicLog() {
    run.WaitForStartUpEnd(20000);
    std::optional<kc_test::XObserver::WindowId> log;
    WaitFor([&] {
      for (auto w : x.WindowsOf(run.pid))
        if (w != *window && x.IsMapped(w)) log = w;
      return log.has_value();
    }, 20000);
    return log;
  }
  void Talk(const std::string& text) { server.Send(Message(T("talk"), text + '\0', kVisitorId, false)); }
  const fs::path logs = run.profile / "home" / "KeldarChat" / "Chat Logs";
};

TEST_F(ProgramClassicLinks, AnAddressComingInWhileEscapeIsHeldStaysPlainText) {
  const auto log = ClassicLog();
  ASSERT_TRUE(log) << "the classic chat log window was not shown";
  // The start-up's last line, the update check's outcome, is in: the lines the test sends
  // come after it, at the end of the log.
  WaitFor([&] {
    return ReadText(run.SessionLog().parent_path() / "crashring.log").find("We could not check for updates this time") !=
           std::string::npos;
  }, 60000);
  ASSERT_TRUE(FocusMainWindow());
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  // A click on the room floor after a key: its walk reaching the server tells that the
  // program has read the key before it (the key and the line come by different ways).
  const auto keyRead = [&](RoomPoint at) {
    const size_t from = server.ReceivedSize();
    pointer.Click(*window, at.x, at.y);
    return WaitFor([&] { return !Locations(server.Received(), from).empty(); }, 15000);
  };
  pointer.HoldKey(XK_Escape, true);
  const bool read = keyRead(RoomPlace::kFirst);
  if (read) {
    Talk("held at http://held.example/page");
    const bool logged = WaitFor([&] { return ArchiveHolds(logs, "http://held.example/page"); }, 15000);
    const auto img = x.Grab(*log);
    const auto shown = img ? SteadyImage(x, *log, {0, 0, img->width, img->height}) : img;
    EXPECT_TRUE(logged) << "the line is in no chat archive";
    ASSERT_TRUE(shown);
    EXPECT_EQ(LastLineUnderlines(*shown), 0) << "the address was marked as a link with Escape held";
  }
  pointer.HoldKey(XK_Escape, false);
  ASSERT_TRUE(read) << "the click after the press sent no walk";
  // Let go, the next address is marked.
  ASSERT_TRUE(keyRead(RoomPlace::kSecond)) << "the click after the release sent no walk";
  Talk("free at http://free.example/page");
  EXPECT_TRUE(WaitFor([&] {
    const auto img = x.Grab(*log);
    return img && LastLineUnderlines(*img) > 0;
  }, 15000)) << "the address after the release was not marked";
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
