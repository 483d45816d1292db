// The running program's script editor, driven as a person drives it: Ctrl+E opens it, a
// typed OUTCHAT handler saved with Ctrl+S lands in "Cyborg.txt" and takes effect at once
// (the reload notice in the chat archive, the next chat line changed at the server), and
// closing the main window with unsaved edits asks first; Cancel keeps the program going.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"
#include "wire/KeldarCrypt.h"

namespace {

using namespace kc_app_test;
namespace fs = std::filesystem;

bool ServerGotTalk(const std::string& received, const std::string& text) {
  for (const auto& m : kc_test::SplitMessages(received, false, 140))
    if (m.type == "xtlk" && kc_test::ChatText(m, false) == text) return true;
  return false;
}

class ProgramCyborgEditor : public LoggedOnProgram {
protected:
  ProgramCyborgEditor() : LoggedOnProgram("cyborgeditor") {
    serverFlags = 2;  // user scripts run on this server
    KeldarCrypt::InitializeEncryption();
  }
  fs::path CyborgFile() const { return run.profile / "data" / "KeldarChat" / "Cyborg.txt"; }

  // The editor once its file has loaded: the line-number column shows in its light grey.
  bool EditorLoaded(kc_test::XObserver::WindowId editor) {
    return WaitFor([&] {
      auto image = x.Grab(editor);
      if (!image || image->width < 40 || image->height < 300) return false;
      const uint32_t p = image->At(20, image->height / 2);
      return ((p >> 16) & 0xFF) > 0xE8 && ((p >> 8) & 0xFF) > 0xE8 && (p & 0xFF) > 0xE8 && ((p >> 16) & 0xFF) < 0xF8;
    }, 15000);
  }

  // Ctrl+E from the main window, the file loaded, the editor holding the keyboard.
  void OpenEditor(std::optional<kc_test::XObserver::WindowId>& editor) {
    ASSERT_TRUE(FocusMainWindow()) << "the main window did not keep the keyboard focus";
    ASSERT_TRUE(x.PressKey("e", true));
    ASSERT_TRUE(WaitFor([&] { return (editor = x.MappedWindowTitled(run.pid, "Cyborg.txt")).has_value(); }, 15000))
        << "Ctrl+E mapped no editor";
    ASSERT_TRUE(EditorLoaded(*editor)) << "the editor never showed its line numbers";
    ASSERT_TRUE(x.FocusSteadily(*editor));
  }
};

TEST_F(ProgramCyborgEditor, ASavedScriptChangesTheNextLineAndUnsavedEditsAreAskedAbout) {
  std::optional<kc_test::XObserver::WindowId> editor;
  ASSERT_NO_FATAL_FAILURE(OpenEditor(editor));
  const std::string script = "ON OUTCHAT { \"cyborg \" CHATSTR & CHATSTR = }";
  ASSERT_TRUE(x.TypeText(script));
  ASSERT_TRUE(x.PressKey("s", true));
  EXPECT_TRUE(WaitFor([&] { return ReadText(CyborgFile()) == script; }, 15000))
      << "Cyborg.txt holds \"" << ReadText(CyborgFile()) << "\"";
  EXPECT_TRUE(WaitFor([&] { return ArchiveHolds(run.profile, "Cyborg.txt script reloaded."); }, 15000))
      << "the reload notice is in no chat archive";

  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText("hello"));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return ServerGotTalk(server.Received(), "cyborg hello"); }, 15000))
      << "the saved script did not change the line at the server";

  // A new edit, then the main window's close: the question comes; Cancel keeps it all.
  ASSERT_TRUE(x.FocusSteadily(*editor));
  ASSERT_TRUE(x.TypeText(" "));
  ASSERT_TRUE(x.SendDelete(*window));
  std::optional<kc_test::XObserver::WindowId> question;
  ASSERT_TRUE(WaitFor([&] { return (question = x.MappedWindowTitled(run.pid, "Unsaved changes")).has_value(); }, 15000))
      << "closing with unsaved edits asked nothing";
  ASSERT_TRUE(x.FocusSteadily(*question));
  ASSERT_TRUE(x.PressKey("Escape"));
  EXPECT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Unsaved changes"); }, 15000));
  EXPECT_FALSE(run.WaitForExit(0)) << "the program ended after Cancel";
  EXPECT_TRUE(x.IsMapped(*window)) << "the main window went after Cancel";
  EXPECT_TRUE(x.IsMapped(*editor));
  EXPECT_EQ(ReadText(CyborgFile()), script) << "Cancel wrote nothing";
  // Still online: another line reaches the server, changed.
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText("again"));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return ServerGotTalk(server.Received(), "cyborg again"); }, 15000));
  run.Kill();
}

// Edit > Undo (Ctrl+Z) takes the editor's typing back: a run of typed letters at a time,
// and what Save then writes is the text as undone.
TEST_F(ProgramCyborgEditor, CtrlZTakesBackTheTypingThatSaveWouldWrite) {
  std::optional<kc_test::XObserver::WindowId> editor;
  ASSERT_NO_FATAL_FAILURE(OpenEditor(editor));
  ASSERT_TRUE(x.TypeText("ON SIGNON"));
  ASSERT_TRUE(x.PressKey("s", true));
  ASSERT_TRUE(WaitFor([&] { return ReadText(CyborgFile()) == "ON SIGNON"; }, 15000))
      << "Cyborg.txt holds \"" << ReadText(CyborgFile()) << "\"";
  for (const std::string saved : {"ON ", "ON", ""}) {
    ASSERT_TRUE(x.PressKey("z", true));
    ASSERT_TRUE(x.PressKey("s", true));
    EXPECT_TRUE(WaitFor([&] { return ReadText(CyborgFile()) == saved; }, 15000))
        << "after Ctrl+Z Cyborg.txt holds \"" << ReadText(CyborgFile()) << "\", not \"" << saved << "\"";
  }
  run.Kill();
}

// A script with empty lines under its first, for the caret to stand alone on one.
class ProgramCyborgEditorDark : public ProgramCyborgEditor {
protected:
  ProgramCyborgEditorDark() { WriteText(CyborgFile(), "ON OUTCHAT {\n" + std::string(12, '\n') + "}\n"); }
};

// Under the Dark theme the editor keeps its own light colours; the caret, placed by a click
// on an empty line, is drawn in the area's black text colour, where it was drawn in the
// theme's near-white on the white area and could not be seen.
TEST_F(ProgramCyborgEditorDark, TheCaretShowsInTheAreasTextColourUnderTheDarkTheme) {
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.TypeText("~theme dark"));
  ASSERT_TRUE(x.PressKey("Return"));
  // The dark theme's panel colour in the main window (its chat bar): the theme has come.
  ASSERT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    int64_t n = 0;
    for (int yy = 0; image && yy < image->height; ++yy)
      for (int xx = 0; xx < image->width; ++xx) n += (image->At(xx, yy) & 0xFFFFFF) == 0x252526;
    return n > 2000;
  }, 20000)) << "the main window did not take the dark theme";
  std::optional<kc_test::XObserver::WindowId> editor;
  ASSERT_NO_FATAL_FAILURE(OpenEditor(editor));
  // The area's top: the first row of the gutter's light grey, under the menu bar.
  const auto shown = x.Grab(*editor);
  ASSERT_TRUE(shown);
  int top = 0;
  while (top < shown->height && (shown->At(20, top) & 0xFFFFFF) != 0xF0F0F0) ++top;
  ASSERT_LT(top, 60) << "no gutter under the menu bar";
  ASSERT_TRUE(x.Click(*editor, 300, top + 90)) << "an empty line";
  // The tallest run of the text colour in one column of the empty lines' band.
  int tallest = 0;
  const bool seen = WaitFor([&] {
    const auto image = x.Grab(*editor);
    if (!image) return false;
    for (int cx = 40; cx < 90; ++cx) {
      int run = 0;
      for (int cy = top + 30; cy < top + 150; ++cy) {
        run = (image->At(cx, cy) & 0xFFFFFF) == 0x000000 ? run + 1 : 0;
        tallest = std::max(tallest, run);
      }
    }
    return tallest >= 8;
  }, 10000);
  EXPECT_TRUE(seen) << "no caret in the text colour: at most " << tallest << " pixels of it in a column";
  if (const char* dir = std::getenv("KC_SCREENSHOTS"); dir && !seen)
    if (const auto image = x.Grab(*editor)) image->WritePPM(std::string(dir) + "/cyborg-caret.ppm");
  run.Kill();
}

}  // namespace
