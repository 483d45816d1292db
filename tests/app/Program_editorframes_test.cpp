// The title-bar boxes the real program's bag, editor, import and authoring windows ask of
// the window manager, each opened as a person opens it: read from the windows' Motif
// hints, as a window manager reads them, so that no window manager need run.
#include <gtest/gtest.h>

#include <functional>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "props/PropM.h"
#include "tests/app/ProgramAnimEditKit.h"
#include "tests/app/ProgramImportDrop.h"
#include "tests/app/ProgramMenus.h"
#include "tests/graphics/GifFixture.h"
#include "tests/support/XFrameHints.h"

namespace {

using namespace kc_app_test;

// What a window's frame offers besides its title bar.
struct Boxes {
  bool close, minimise, maximise, resize;
};
constexpr Boxes kAll {true, true, true, true};
constexpr Boxes kCloseBox {true, false, false, false}, kCloseMinimise {true, true, false, false};
constexpr Boxes kNone {false, false, false, false};

// The window's frame request once it asks for the boxes wanted; each one it does not.
void ExpectBoxes(Window w, const std::string& what, Boxes want) {
  std::optional<kc_test::FrameRequest> got;
  WaitFor([&] {
    got = kc_test::FrameRequestOf(w);
    return got && got->close == want.close && got->minimise == want.minimise && got->maximise == want.maximise &&
           got->resize == want.resize;
  }, 5000);
  ASSERT_TRUE(got) << what << " is gone";
  EXPECT_TRUE(got->titleBar) << what << " has no title bar";
  EXPECT_EQ(got->close, want.close) << what << ": close box";
  EXPECT_EQ(got->minimise, want.minimise) << what << ": minimise box";
  EXPECT_EQ(got->maximise, want.maximise) << what << ": maximise box";
  EXPECT_EQ(got->resize, want.resize) << what << ": resize frame";
}

// The window's close box.
void CloseWindow(kc_test::XObserver& x, Window w, const std::string& what) {
  ASSERT_TRUE(x.SendDelete(w));
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(w); }, 20000)) << what << " did not close";
}

// How a person opens a window, its title, and the boxes it should ask for.
struct Opening {
  const char* how;
  std::function<std::optional<Window>()> open;
  const char* title;
  Boxes want;
};

// The window opened, its boxes read, and closed again by its close box where it has one.
void OpenAndExpectBoxes(kc_test::XObserver& x, const Opening& o) {
  SCOPED_TRACE(o.how);
  const auto shown = o.open();
  ASSERT_TRUE(shown) << o.how << " opened no window titled \"" << o.title << "\"";
  ExpectBoxes(*shown, o.title, o.want);
  if (o.want.close) CloseWindow(x, *shown, o.title);
}

// The item chosen from the window's menu bar until the window titled so is up (a key typed
// while the program is still busy can be lost).
std::optional<Window> ChooseUntilUp(kc_test::XObserver& x, pid_t pid, Window from, int menu, int down, int sub,
                                    const std::string& title) {
  std::optional<Window> shown;
  WaitFor([&] {
    if (!ChooseFromMenuBar(x, from, menu, down, sub)) return false;
    return WaitFor([&] { return (shown = x.MappedWindowTitled(pid, title)).has_value(); }, 8000);
  }, 40000);
  return shown;
}

enum Bar { kTools = 5, kOperator = 6 };

// An operator in a room, the classic bag chosen in the preferences, its bag empty.
class ProgramEditorFrames : public BagEditingProgram {
protected:
  ProgramEditorFrames() : BagEditingProgram("editorframes") {
    ownStatus = 0x2001;
    serverFlags = 64;
    WithProfilePrefs(run, [] {
      Pref::classicPropBag = true;
      Pref::LoadSavePrefs(false);
    });
  }
  void Fill() override {}

  // The item of the main window's menu bar.
  std::function<std::optional<Window>()> Menu(int menu, int down) {
    return [this, menu, down] { return ChooseUntilUp(x, run.pid, *window, menu, down, 0, title); };
  }
  // The file dropped on the room, and a question that comes first answered with Return.
  std::function<std::optional<Window>()> Dropped(fs::path file, bool asked) {
    return [this, file, asked] { return DropForImport(x, run.pid, *window, file, asked); };
  }
  // The window the case waits for, once it is mapped.
  std::optional<Window> Up() { return x.MappedWindowTitled(run.pid, title); }
  std::string title;
};

// The windows reached from the main window's menus, a chat command, the server and drops on
// the room: the bag, the macros, the grid test and the authoring window with every box and
// resized; the layout helper, the door shape window and the approval prompt with a close
// box alone; the still picture import may be minimised too, the animated one not.
TEST_F(ProgramEditorFrames, EachWindowAsksForItsOwnTitleBarBoxes) {
  ASSERT_TRUE(FocusMainWindow());
  const auto still = run.profile / "dropped.png";
  {
    auto picture = fw::Picture::New(80, 50);
    uint32_t* px = picture->PixelsForWriting();
    std::fill(px, px + 80 * 50, 0xFFB04020u);
    ASSERT_TRUE(MyPicture::New(picture, GdiPlus::Format32bppARGB)->SaveToFile(fw::FolderItem(still.string())));
  }
  const auto animated = run.profile / "dropped.gif";
  giftest::Write(animated, giftest::Bytes(40, 30, {{0, 10}, {1, 20}, {2, 30}}));
  const Opening cases[] = {
      {"Window > Props, the classic bag", Menu(kTools, 7), "Prop Bag", kAll},
      {"Window > Avatar Macros", Menu(kTools, 11), "Avatar Macros", kAll},
      {"Operator > Room Info", Menu(kOperator, 2), "Author", kAll},
      {"Operator > New Door with Shape", Menu(kOperator, 4), "New Door with Shape", kCloseBox},
      {"Operator > Layout Helper", Menu(kOperator, -1), "Layout Helper", kCloseBox},
      {"the command ~xt bagtest",
       [this] {
         if (x.FocusSteadily(*window) && x.TypeText("~xt bagtest")) x.PressKey("Return");
         WaitFor([&] { return Up().has_value(); }, 15000);
         return Up();
       },
       "PropGrid test (read only)", kAll},
      {"the server asking to approve a prop",
       [this] {
         server.Send(Message(T("json"), R"({"name":"propauth","body":{"ids":[404],"open":1}})", 0, false));
         WaitFor([&] { return Up().has_value(); }, 20000);
         return Up();
       },
       "Props waiting for your approval", kCloseBox},
      {"a picture file dropped on the room", Dropped(still, false), "Import as Avatar", kCloseMinimise},
      {"a GIF dropped on the room, imported by hand", Dropped(animated, true), "Import as Avatar", kCloseBox},
  };
  for (const auto& c : cases) {
    title = c.title;
    OpenAndExpectBoxes(x, c);
    if (HasFatalFailure()) return;
  }
  run.Kill();
}

// A prop of two colours in the bag, opened in the prop editor from the default bag window.
class ProgramEditorFramesStill : public BagEditingProgram {
protected:
  ProgramEditorFramesStill() : BagEditingProgram("editorframes-still") {}
  void Fill() override {
    auto pic = MyPicture::New(44, 44, GdiPlus::Format32bppARGB);
    uint32_t* px = pic->mNativePic->PixelsForWriting();
    for (int i = 0; i < 44 * 44; ++i) px[i] = i % 44 < 22 ? 0xFFC81E1Eu : 0xFF1E8C8Cu;
    PropM::KeldarClutOpen();
    ASSERT_TRUE(PropM::editpropdata("Sun", pic, 0x400, 0, 0, 0).filed);
  }
};

// The prop editor and its two dialogs may be minimised but not maximised; the editor is
// resized, its dialogs are not.
TEST_F(ProgramEditorFramesStill, TheBagThePropEditorAndItsDialogsAskForTheirBoxes) {
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  ExpectBoxes(*bag, "the bag window", kAll);
  auto editor = EditFirstProp(*bag, "Prop Editor", [](const kc_test::XObserver::Image& img) {
    return !img.Uniform(243, 60, 304, 250);
  });
  ASSERT_TRUE(editor) << "Edit did not open the prop editor";
  ExpectBoxes(*editor, "the prop editor", {true, true, false, true});
  const Opening dialogs[] = {
      {"Image > Adjustments > Brightness/Contrast",
       [&] { return ChooseUntilUp(x, run.pid, *editor, 2, 1, 1, "Brightness/Contrast"); }, "Brightness/Contrast",
       kCloseMinimise},
      {"Image > Image Size", [&] { return ChooseUntilUp(x, run.pid, *editor, 2, 2, 0, "Image Size"); }, "Image Size",
       kCloseMinimise},
  };
  for (const auto& d : dialogs) {
    OpenAndExpectBoxes(x, d);
    if (HasFatalFailure()) return;
  }
  run.Kill();
}

class ProgramEditorFramesAnimated : public ProgramAnimPaneOpening {};

// The animated editor and every pane and dialog it opens: a close box alone, none resized;
// the 2x edit panel, which goes with its editor, has no box at all.
TEST_F(ProgramEditorFramesAnimated, TheAnimatedEditorAndItsPanesAskForTheirBoxes) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor");
  ASSERT_TRUE(editor) << "Edit did not open the animated editor";
  ExpectBoxes(*editor, "the animated editor", kCloseBox);
  const Opening cases[] = {
      {"Draw", [&] { return ClickUntil(*editor, 502 + 30, 32 + 11, "Paint Tools"); }, "Paint Tools", kCloseBox},
      {"+ Emoticon", [&] { return ClickUntil(*editor, 240 + 42, 32 + 11, "Choose Emoticon"); }, "Choose Emoticon", kCloseBox},
      {"Adjust colors...", [&] { return ChooseFromPreviewMenu(*editor, 2, "Adjust Colors"); }, "Adjust Colors", kCloseBox},
      {"Remove background color...", [&] { return ChooseFromPreviewMenu(*editor, 3, "Remove Background"); },
       "Remove Background", kCloseBox},
      {"Shape crop...", [&] { return ChooseFromPreviewMenu(*editor, 13, "Shape Crop"); }, "Shape Crop", kCloseBox},
      {"Open 2x edit panel...", [&] { return ChooseFromPreviewMenu(*editor, 16, "Edit (2x)"); }, "Edit (2x)", kNone},
  };
  // The panel, last, stays with its editor.
  for (const auto& c : cases) {
    OpenAndExpectBoxes(x, c);
    if (HasFatalFailure()) return;
  }
  run.Kill();
}

}  // namespace
