// Text areas of the running program that show their selection only while they have the
// focus: text selected with the pointer is lit, and once the keyboard focus has gone to the
// main window the area looks as it did before anything was selected.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/TestFiles.h"
#include "tests/support/SelectionPixels.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

enum Bar { kTools = 5, kHelp = 6 };  // on the menu bar of a user who is no operator

class ProgramHiddenSelection : public LoggedOnProgram {
protected:
  ProgramHiddenSelection() : LoggedOnProgram("hiddenselection") {
    serverFlags = 2;
    // A script of a few lines, so that the editor's gutter shows their numbers.
    WriteText(run.profile / "data" / "KeldarChat" / "Cyborg.txt", "ON OUTCHAT {\n\n\n\n}\n");
  }

  // The item chosen from the main window's menu bar until the window titled so is up.
  std::optional<WindowId> Choose(int menu, int down, int sub, const std::string& title) {
    std::optional<WindowId> shown;
    WaitFor([&] {
      if (!ChooseFromMenuBar(x, *window, menu, down, sub)) return false;
      return WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, title)).has_value(); }, 8000);
    }, 40000);
    return shown;
  }
  // The line typed into the chat field until a window whose title begins so is up.
  std::optional<WindowId> Typed(const std::string& line, const std::string& title) {
    std::optional<WindowId> shown;
    WaitFor([&] {
      if (!x.FocusSteadily(*window) || !x.TypeText(line) || !x.PressKey("Return")) return false;
      return WaitFor([&] { return (shown = x.MappedWindowTitleStarting(run.pid, title)).has_value(); }, 8000);
    }, 40000);
    return shown;
  }

  kc_test::XPointer pointer;
};

// Each window opened as a person opens it, and the stretch of its area dragged over (in
// the window's pixels): seven lines of the about box's credits, from the middle of the
// first to the middle of the last, the message of a "/" line's ALERTBOX, the gutter's first
// line numbers, the error report. The two that block the main window are closed again; the
// others stay open, under the next one. The hidden selection stays the primary selection.
TEST_F(ProgramHiddenSelection, EachAreaHidesItsSelectionOnceTheFocusLeaves) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  const struct {
    const char* what;
    std::function<std::optional<WindowId>()> open;
    kc_test::SelectionDrag drag;
    bool modal;  // closed again, to give the main window's menus back
  } cases[] = {
      {"Help > About KeldarChat: the credits",
       [&] { return Choose(kHelp, 1, 0, "About KeldarChat"); }, {{20, 144, 373, 371}, 100, 170, 200, 278}, true},
      {"a \"/\" line's ALERTBOX: its message",
       [&] { return Typed("/\"hello from a slash line\" ALERTBOX", "Your Cyborg says"); },
       {{16, 14, 200, 60}, 22, 24, 190, 24}, true},
      {"Tools > Cyborg > Edit Cyborg: the line-number gutter",
       [&] { return Choose(kTools, 8, 1, "Cyborg.txt"); }, {{0, 0, 46, 150}, 4, 30, 42, 70}, false},
      {"a failing \"/\" line: the error report",
       [&] { return Typed("/POP", "Error"); }, {{0, 0, 395, 128}, 6, 8, 300, 40}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown = c.open();
    ASSERT_TRUE(shown) << "it opened no window";
    kc_test::ExpectSelectionHiddenWithoutFocus(
        x, pointer, *shown, *window, c.drag, [](const std::function<bool()>& f, int ms) { return WaitFor(f, ms); }, true);
    if (HasFatalFailure()) return;
    if (c.modal) {
      // Escape, else its default button, else its close box.
      for (const char* key : {"Escape", "Return"})
        if (x.FocusSteadily(*shown, 5000, 100) && x.PressKey(key) && WaitFor([&] { return !x.IsMapped(*shown); }, 3000))
          break;
      if (x.IsMapped(*shown)) x.SendDelete(*shown);
      ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*shown); }, 20000)) << "it did not close";
    }
  }
  run.Kill();
}

}  // namespace
}  // namespace kc_app_test
