// The log views and the script editor's text areas sit flush in their windows, opened as
// the program opens them: no sunken frame line round the about box's credits, the script
// error window's log, the script editor or its line numbers. The hidden profile text of the
// options has none either.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/PrefsWindowSide.h"
#include "app/ScriptEditorSide.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "wire/KeldarSocketHooks.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextArea.h"
#include "tests/app/MenuOpenedWindows.h"
#include "tests/support/XObserver.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/controls/SuperTextArea.h"
#include "windows/ScriptErrors.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"
#include "windows/small/about.h"

namespace kc_app_test {
namespace {

class FrameLines : public MenuOpenedWindows {};

// How a window is opened, and the text areas of it to look at.
struct Opening {
  const char* what;
  std::function<void(FrameLines&)> open;
  std::function<std::vector<std::shared_ptr<fw::TextArea>>()> areas;
};

TEST_F(FrameLines, TheLogViewsAndTheScriptEditorShowNoFrameLine) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  const Opening openings[] = {
      {"the about box", [](FrameLines& t) { t.choose("AppleAboutKeldarChat"); },
       [] { auto w = about::IfOpen(); return w ? std::vector<std::shared_ptr<fw::TextArea>> {w->ChatLog1} : std::vector<std::shared_ptr<fw::TextArea>> {}; }},
      {"the script error window", [](FrameLines&) { KeldarSocketHooks::PacketLog("Sent", fw::Color::RGB(0, 0, 0xAA), "ping"); },
       [] {
         auto w = ScriptErrors::IfOpen();
         return w ? std::vector<std::shared_ptr<fw::TextArea>> {w->edtScriptErrorssLog} : std::vector<std::shared_ptr<fw::TextArea>> {};
       }},
      {"the script editor", [](FrameLines& t) { t.choose("FileEditCyborg"); },
       [] {
         auto w = CyborgEditor::IfOpen();
         return w ? std::vector<std::shared_ptr<fw::TextArea>> {w->gutterArea, w->CustomEditField1}
                  : std::vector<std::shared_ptr<fw::TextArea>> {};
       }},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.what);
    o.open(*this);
    std::vector<std::shared_ptr<fw::TextArea>> areas;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      areas = o.areas();
      return !areas.empty() && std::all_of(areas.begin(), areas.end(), [](auto& a) { return a && a->OnScreen(); });
    }, 20000)) << "not shown";
    fw::Window& win = *areas.front()->TrueWindow();
    std::optional<kc_test::XObserver::WindowId> id;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), win.Title())).has_value(); }, 10000));
    for (auto& a : areas) {
      SCOPED_TRACE(a->Name());
      EXPECT_FALSE(a->HasBorder());
      ASSERT_TRUE(a->BackColor());
      const fw::Color back = *a->BackColor();
      const uint32_t want = uint32_t(back.red) << 16 | uint32_t(back.green) << 8 | back.blue;
      // The area's top row and its left column, as far as its middle, in its own colour
      // once drawn (a frame line is one pixel of the desktop's border colour there).
      std::optional<kc_test::XObserver::Image> img;
      int offset = 0, framed = 0;
      const bool clean = kc_test::RunLoopUntil([&] {
        img = x.Grab(*id);
        if (!img) return false;
        offset = img->height - int(win.Height());  // a menu bar above the controls
        const int left = int(a->Left()), top = int(a->Top()) + offset;
        framed = 0;
        for (int i = 0; i < int(a->Width()) / 2; ++i) framed += img->At(left + i, top) != want;
        for (int i = 0; i < int(a->Height()) / 2; ++i) framed += img->At(left, top + i) != want;
        return framed == 0;
      }, 5000);
      EXPECT_TRUE(clean) << framed << " pixels of the top row and left column are not the area's colour";
    }
    // Closed again: a modal one left up would stay in front of the next, over its areas.
    win.Close();
  }
}

// Never shown, so told by its setting.
TEST_F(FrameLines, TheOptionsHiddenProfileTextHasNoFrame) {
  InstallPrefsWindowSide();
  choose("OptionsPreferences");
  auto p = prefsIfOpen();
  ASSERT_TRUE(p);
  auto profile = std::dynamic_pointer_cast<fw::TextArea>(p->ControlByName("profile"));
  ASSERT_TRUE(profile);
  EXPECT_FALSE(profile->Visible());
  EXPECT_FALSE(profile->HasBorder());
}

}  // namespace
}  // namespace kc_app_test
