// The frames the real program asks of the window manager for its dialogs: a title bar
// with a close box, no maximise box, and no minimise box unless the dialog offers one.
// Read from the windows' Motif hints, as a window manager reads them, so that no window
// manager need run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XFrameHints.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

class ProgramDialogFrames : public LoggedOnProgram {
protected:
  explicit ProgramDialogFrames(uint16_t status) : LoggedOnProgram("dialogframes") {
    ownStatus = status;
    serverFlags = 64;  // operators may author here
  }
  // F10, that many menus to the right and that many selectable rows down, then Return.
  void Choose(int right, int down) {
    ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
    x.PressKey("F10");
    ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
    for (int i = 0; i < right; ++i) x.PressKey("Right");
    for (int i = 0; i < down; ++i) x.PressKey("Down");
    x.PressKey("Return");
  }
  std::optional<WindowId> Comes(const std::string& title) {
    std::optional<WindowId> w;
    WaitFor([&] { return (w = x.MappedWindowTitled(run.pid, title)).has_value(); }, 20000);
    return w;
  }
  void ExpectDialogFrame(WindowId w, const std::string& what, bool minimise = false) {
    const auto frame = kc_test::FrameRequestOf(w);
    ASSERT_TRUE(frame) << what << " is gone";
    EXPECT_TRUE(frame->titleBar) << what << " has no title bar";
    EXPECT_TRUE(frame->close) << what << " has no close box";
    EXPECT_EQ(frame->minimise, minimise) << what << (minimise ? " has no minimise box" : " has a minimise box");
    EXPECT_FALSE(frame->maximise) << what << " has a maximise box";
    EXPECT_FALSE(frame->resize) << what << " can be resized";
  }
  // The first row with text on it (dark pixels), -1 when none.
  static int TextTop(const kc_test::XObserver::Image& image) {
    for (int y = 0; y < image.height; ++y)
      for (int px = 0; px < image.width; ++px) {
        const uint32_t c = image.At(px, y);
        if ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF) < 3 * 100) return y;
      }
    return -1;
  }
  // The window closed with a key, as a person at the keyboard closes it.
  void CloseWithKey(WindowId w, const std::string& key, const std::string& what) {
    ASSERT_TRUE(x.FocusSteadily(w));
    x.PressKey(key);
    EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(w); }, 20000)) << what << " does not close on " << key;
  }
};

class ProgramDialogFramesUser : public ProgramDialogFrames {
protected:
  ProgramDialogFramesUser() : ProgramDialogFrames(0) {}
};
class ProgramDialogFramesOperator : public ProgramDialogFrames {
protected:
  ProgramDialogFramesOperator() : ProgramDialogFrames(0x2001) {}
};

// Under a window manager (openbox, started for the test) as a person's desktop has one.
class ProgramDialogFramesManaged : public ProgramDialogFrames {
protected:
  ProgramDialogFramesManaged() : ProgramDialogFrames(0) {}
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    ProgramDialogFrames::SetUp();
  }
  kc_test::WindowManagerRun wm;
};

// The frame of a question is what the window manager gives it, read from the manager: a
// close box, no maximise and no resize. The manager offers to minimise every dialog,
// whatever the window asks; minimised, the question takes the main window with it, and
// both come straight back: the program never vanishes behind a question nobody can see.
TEST_F(ProgramDialogFramesManaged, AMinimisedQuestionComesBackWithTheMainWindow) {
  ASSERT_TRUE(FocusMainWindow());
  // File, from its end, to Cache Control, then its first item: Purge Prop Cache asks first.
  x.PressKey("F10");
  ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
  for (int i = 0; i < 6; ++i) x.PressKey("Up");
  x.PressKey("Right");
  x.PressKey("Return");
  std::optional<WindowId> question;
  ASSERT_TRUE(WaitFor([&] {
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w) && w != *window && x.Title(w) != "Chat Log" && x.FocusSteadily(w, 3000)) question = w;
    return question.has_value();
  }, 30000)) << "no question";
  std::optional<std::vector<std::string>> actions;
  ASSERT_TRUE(WaitFor([&] { return (actions = x.AllowedActions(*question)).has_value(); }, 20000))
      << "the window manager tells no actions for the question";
  auto allows = [&](const char* a) { return std::find(actions->begin(), actions->end(), a) != actions->end(); };
  EXPECT_TRUE(allows("CLOSE"));
  for (const char* a : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}) EXPECT_FALSE(allows(a)) << a;

  ASSERT_TRUE(x.WatchMapping(*question));
  ASSERT_TRUE(x.AskToMinimise(*question));
  EXPECT_TRUE(x.CameBackAfterUnmap(*question, 20000)) << "the minimised question stayed hidden";
  EXPECT_TRUE(WaitFor([&] { return x.IsMapped(*window); }, 20000)) << "the main window stayed hidden";
  ASSERT_TRUE(x.FocusSteadily(*question));
  x.PressKey("Escape");
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*question); }, 20000)) << "Escape did not answer the question";
  CloseAndExpectCleanEnd();
}

// The Prop Bag and the Chat Log, hidden while a minimised question keeps the program
// minimised, come back where they stood once it is answered, not where the window manager
// would put a new window.
TEST_F(ProgramDialogFramesManaged, WindowsHiddenByAMinimisedQuestionComeBackWhereTheyStood) {
  ASSERT_TRUE(FocusMainWindow());
  x.PressKey("p", true);  // Window > Prop Bag
  struct Shown {
    const char* title;
    std::optional<WindowId> id {};
    int x = 0, y = 0, w = 0, h = 0;
  };
  Shown shown[] = {{"Prop Bag"}, {"Chat Log"}};
  for (Shown& s : shown) {
    s.id = Comes(s.title);
    ASSERT_TRUE(s.id) << s.title << " is not shown";
    // Where it stays: the same place at several looks in a row.
    int same = 0, px = 0, py = 0;
    ASSERT_TRUE(WaitFor([&] {
      if (!x.ScreenRect(*s.id, s.x, s.y, s.w, s.h)) return false;
      same = (s.x == px && s.y == py) ? same + 1 : 0;
      px = s.x, py = s.y;
      return same >= 5;
    }, 20000)) << s.title << " does not hold still";
  }
  ASSERT_TRUE(FocusMainWindow());
  x.PressKey("F10");
  ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
  for (int i = 0; i < 6; ++i) x.PressKey("Up");
  x.PressKey("Right");
  x.PressKey("Return");  // File > Cache Control > Purge Prop Cache
  std::optional<WindowId> question;
  ASSERT_TRUE(WaitFor([&] {
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w) && w != *window && w != *shown[0].id && w != *shown[1].id && x.FocusSteadily(w, 3000))
        question = w;
    return question.has_value();
  }, 30000)) << "no question";
  ASSERT_TRUE(x.AskToMinimise(*question));
  for (const Shown& s : shown)
    EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*s.id); }, 20000)) << s.title << " stayed on the screen";
  ASSERT_TRUE(WaitFor([&] { return x.IsMapped(*question); }, 20000)) << "the minimised question stayed hidden";
  ASSERT_TRUE(x.FocusSteadily(*question));
  x.PressKey("Escape");
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*question); }, 20000)) << "Escape did not answer the question";
  ASSERT_TRUE(FocusMainWindow());
  for (const Shown& s : shown) {
    int nx = 0, ny = 0, nw = 0, nh = 0;
    EXPECT_TRUE(WaitFor([&] { return x.IsMapped(*s.id) && x.ScreenRect(*s.id, nx, ny, nw, nh) && nx == s.x && ny == s.y; },
                        20000))
        << s.title << " came back at " << nx << "," << ny << ", it stood at " << s.x << "," << s.y;
    EXPECT_EQ(nw, s.w);
    EXPECT_EQ(nh, s.h);
  }
  CloseAndExpectCleanEnd();
}

// Tools > Operator asks for the password in a dialog, which may be minimised; a password
// too long for the server is answered by an alert, framed with a close box alone.
TEST_F(ProgramDialogFramesUser, TheOperatorPromptAndItsAlertAreFramedAsDialogs) {
  ASSERT_TRUE(FocusMainWindow());
  Choose(5, 15);
  const auto prompt = Comes("Operator");
  ASSERT_TRUE(prompt) << "Tools > Operator did not open the password prompt";
  ExpectDialogFrame(*prompt, "the operator prompt", true);
  ASSERT_TRUE(x.FocusSteadily(*prompt));
  ASSERT_TRUE(x.TypeText(std::string(300, 'a')) && x.PressKey("Return"));
  const auto alert = Comes("KeldarChat");
  ASSERT_TRUE(alert) << "a password of 300 bytes brought no alert";
  ExpectDialogFrame(*alert, "the alert");
  // Its text stands clear of the frame's top edge once the alert is laid out and drawn: a
  // grab taken before then, even two alike, can catch its text where it does not stay.
  int top = -1;
  EXPECT_TRUE(WaitFor([&] {
    const auto shot = x.Grab(*alert);
    top = shot ? TextTop(*shot) : -1;
    return top >= 14;
  }, 20000)) << "the alert's text is crammed against its top edge (its first row of text at " << top << ")";
  CloseWithKey(*alert, "Return", "the alert");
}

// Operator > New Door with Shape... opens its window with a title bar.
TEST_F(ProgramDialogFramesOperator, TheDoorShapeWindowHasATitleBar) {
  ASSERT_TRUE(FocusMainWindow());
  Choose(6, 4);
  const auto shape = Comes("New Door with Shape");
  ASSERT_TRUE(shape) << "Operator > New Door with Shape... did not open its window";
  ExpectDialogFrame(*shape, "the door shape window");
  CloseWithKey(*shape, "Escape", "the door shape window");
}

}  // namespace
}  // namespace kc_app_test
