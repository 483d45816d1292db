// The chat log archive in the running program, opened from Tools > Chat Log Archive: after a
// click on a heading sorts the date list, the row a person clicks is the log Delete removes,
// by the button or by the row's own menu. A dead key then Down moves the list's selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;
using WindowId = kc_test::XObserver::WindowId;

class ProgramLogArchive : public LoggedOnProgram {
protected:
  ProgramLogArchive() : LoggedOnProgram("logarchive") {}
  void SetUp() override {
    // The program keeps its chat logs in its folder of the user's home (there is no
    // documents folder here).
    logs = run.profile / "home" / "KeldarChat" / "Chat Logs";
    fs::create_directories(logs);
    for (const char* n : {"Zed - 3-9-2024.html", "Mid - 3-8-2024.html", "Abe - 3-7-2024.html"})
      std::ofstream(logs / n) << "<html><body>" << n << "</body></html>";
    LoggedOnProgram::SetUp();
  }
  // Tools > Chat Log Archive, from the keys: the archive's window once it shows.
  std::optional<WindowId> openArchive() {
    WaitForStartUpToSettle();
    // Tools, the bar's sixth menu; Chat Log Archive, its fourteenth item.
    // F10 typed before the program reads keys is lost: given again, as a person would.
    bool menu = false;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
      x.PressKey("Escape");
      if (!x.FocusSteadily(*window, 15000, 150) || !x.PressKey("F10")) return std::nullopt;
      menu = WaitFor([&] { return !x.MappedMenus().empty(); }, 10000);
    }
    if (!menu) return std::nullopt;
    for (int i = 0; i < 5; ++i) x.PressKey("Right");
    for (int i = 0; i < 14; ++i) x.PressKey("Down");
    x.PressKey("Return");
    std::optional<WindowId> archive;
    WaitFor([&] { return (archive = x.MappedWindowTitled(run.pid, "Chat Log Archive")).has_value(); }, 30000);
    return archive;
  }
  // A click on the date list's first heading sorts it by server name.
  bool sortByServerName(WindowId archive) {
    const auto before = SteadyImage(x, archive, {153, 48, 663, 164});
    if (!before || !x.Click(archive, 153 + 30, 48 + 10)) return false;
    return WaitFor([&] {
      auto now = x.Grab(archive);
      return now && now->Differences(*before, 153, 68, 300, 60) > 0;
    }, 20000);
  }
  // A question the program asks over its windows has the keyboard.
  bool questionUp(WindowId archive) {
    return WaitFor([&] {
      for (auto w : x.WindowsOf(run.pid))
        if (x.IsMapped(w) && w != *window && w != archive && x.Title(w) != "Chat Log" && x.FocusSteadily(w, 3000))
          return true;
      return false;
    }, 30000);
  }
  fs::path logs;
};

TEST_F(ProgramLogArchive, DeleteAfterASortByServerNameRemovesTheClickedRowsLog) {
  if (IsSkipped() || HasFatalFailure()) return;
  const auto archive = openArchive();
  ASSERT_TRUE(archive) << "the archive did not open";
  // The date list lies under the 48-pixel button strip, right of the 153-pixel server list;
  // its heading and rows are 20 pixels high. Newest first it holds the room's own log of
  // today (when written yet), Zed, Mid, Abe; by server name Abe comes first.
  ASSERT_TRUE(sortByServerName(*archive)) << "the heading's click did not sort the list";
  ASSERT_TRUE(x.Click(*archive, 153 + 30, 68 + 10));
  ASSERT_TRUE(x.Click(*archive, 240 + 45, 10 + 14));
  // The question: Return answers its default, Delete.
  ASSERT_TRUE(questionUp(*archive)) << "Delete asked nothing";
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(logs / "Abe - 3-7-2024.html"); }, 20000)) << "the clicked row's log stays";
  EXPECT_TRUE(fs::exists(logs / "Zed - 3-9-2024.html"));
  EXPECT_TRUE(fs::exists(logs / "Mid - 3-8-2024.html"));
  CloseAndExpectCleanEnd();
}

// A saved log's own menu, raised by a right-click on its row: Delete, its last item, chosen
// by the keys, removes that log once confirmed.
TEST_F(ProgramLogArchive, DeleteFromARowsMenuRemovesItsLog) {
  if (IsSkipped() || HasFatalFailure()) return;
  const auto archive = openArchive();
  ASSERT_TRUE(archive) << "the archive did not open";
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  // By server name Abe's log is the first row.
  ASSERT_TRUE(sortByServerName(*archive)) << "the heading's click did not sort the list";
  ASSERT_TRUE(x.Click(*archive, 153 + 30, 68 + 10));
  ASSERT_TRUE(RightClickMenu(x, pointer, *archive, 153 + 30, 68 + 10)) << "a right-click on the row opened no menu";
  // View in Browser, Export, Delete: the separators take no key.
  for (int i = 0; i < 3; ++i) pointer.TypeKey(0xff54);  // Down
  pointer.TypeKey(0xff0d);                              // Return
  ASSERT_TRUE(questionUp(*archive)) << "Delete from the row's menu asked nothing";
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(logs / "Abe - 3-7-2024.html"); }, 20000)) << "the row's log stays";
  EXPECT_TRUE(fs::exists(logs / "Zed - 3-9-2024.html"));
  EXPECT_TRUE(fs::exists(logs / "Mid - 3-8-2024.html"));
  CloseAndExpectCleanEnd();
}

// A dead key then Down on the date list composes nothing: Down moves the selection from the
// clicked row to the next, as it would alone.
TEST_F(ProgramLogArchive, ADeadKeyThenDownMovesTheListsSelection) {
  if (IsSkipped() || HasFatalFailure()) return;
  const auto archive = openArchive();
  ASSERT_TRUE(archive) << "the archive did not open";
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  constexpr unsigned long kDeadAcute = 0xfe51, kDown = 0xff54;
  ASSERT_TRUE(pointer.BindKey(kDeadAcute)) << "no free key code for the dead key";
  ASSERT_TRUE(sortByServerName(*archive)) << "the heading's click did not sort the list";
  // The first row clicked, then seen selected and steady.
  const auto unselected = SteadyImage(x, *archive, {153, 68, 663, 108});
  ASSERT_TRUE(unselected);
  ASSERT_TRUE(x.Click(*archive, 153 + 30, 68 + 10));
  ASSERT_TRUE(WaitFor([&] {
    auto now = x.Grab(*archive);
    return now && now->Differences(*unselected, 153, 68, 300, 20) > 0;
  }, 20000)) << "the clicked row shows no selection";
  const auto clicked = SteadyImage(x, *archive, {153, 68, 663, 108});
  ASSERT_TRUE(clicked);
  pointer.TypeKey(kDeadAcute);
  pointer.TypeKey(kDown);
  EXPECT_TRUE(WaitFor([&] {
    auto now = x.Grab(*archive);
    return now && now->Differences(*clicked, 153, 68, 300, 20) > 0 && now->Differences(*clicked, 153, 88, 300, 20) > 0;
  }, 20000)) << "the selection did not move to the second row";
  CloseAndExpectCleanEnd();
}

}  // namespace
