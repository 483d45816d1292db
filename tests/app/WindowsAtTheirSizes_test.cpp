// Every resizable window, opened from its menu item as the program opens it, lays its
// controls out cleanly at the size it opens at and held at its minimum: none lies on
// another, none stands outside its space, no caption is cut.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/AvatarSide.h"
#include "app/MainWindowSide.h"
#include "app/PrefsWindowSide.h"
#include "app/StartupServices.h"
#include "app/DecorationsSide.h"
#include "app/ScriptEditorSide.h"
#include "app/UsersPanelSide.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "tests/app/ControlsLaidOut.h"
#include "tests/app/BagPropInEditor.h"
#include "tests/app/SmallWindowsInstalled.h"
#include "tests/app/SpotForDoorInfo.h"
#include "ui/ThemedBevelButton.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "windows/AnimCacheManagerDialog.h"
#include "windows/ScriptErrors.h"
#include "windows/browserwindow.h"
#include "windows/cyborg/ScriptMessageBox.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"
#include "windows/small/RestoreBackupDialog.h"
#include "windows/author/author.h"
#include "windows/avatar/macros.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/debugconsole/BetaDebugConsole.h"
#include "windows/debugconsole/DebugConsole.h"
#include "windows/decorations/DecorationEditor.h"
#include "windows/decorations/DecorationWindow.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/small/about.h"
#include "windows/small/sounds.h"
#include "windows/users/Users.h"

namespace kc_test {
namespace {

class WindowsAtTheirSizes : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    RegisterAppMenuHandlers(*app);
    small.emplace();
    InstallScriptEditorSide();
    InstallDecorations();
    InstallUsersPanel();
    InstallAvatarMacros();
    InstallPrefsWindowSide();
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  }
  void TearDown() override {
    Globals::App.ResourceFiles = savedResources;
    Pref::classicUsersRooms = false;
    StartupServices::ResetAll();
    small.reset();
    AppMenuServices::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    app.reset();
  }
  // The main menu's item chosen as a click on it does: the front window's handler, else the
  // application's (some of which open their window and let the choice go on).
  bool choose(const std::string& name) {
    auto item = w->MenuBar()->Find(name);
    if (!item) return false;
    if (!w->HandleMenu(*item)) app->HandleMenu(*item);
    return true;
  }
  std::unique_ptr<AppClass> app;
  std::optional<kc_app_test::SmallWindowsInstalled> small;
  fw::FolderItem savedResources;
};

// The window held at that content size, once its layout there has no fault; what was
// found last when it keeps one.
std::vector<std::string> faultsAt(fw::Window& win, int64_t width, int64_t height, const LaidOnPurpose& onPurpose,
                                  const std::set<std::string>& scrolled = {}) {
  win.Resize(width, height);
  std::vector<std::string> faults {"never came to " + std::to_string(width) + " x " + std::to_string(height)};
  RunLoopUntil([&] {
    if (win.Width() != width || win.Height() != height) return false;
    faults = LayoutFaults(win, onPurpose, scrolled);
    return faults.empty();
  }, 5000);
  return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += "\n  " + f;
  return out;
}

template <class W>
std::function<std::shared_ptr<fw::Window>()> IfOpen() {
  return [] { return std::shared_ptr<fw::Window>(W::IfOpen()); };
}

// The window, once on the screen, at the size it opened at and at its minimum.
void census(const std::function<std::shared_ptr<fw::Window>()>& window, const LaidOnPurpose& onPurpose) {
  std::shared_ptr<fw::Window> win;
  ASSERT_TRUE(RunLoopUntil([&] { return (win = window()) && win->OnScreen(); }, 30000)) << "it never showed";
  const int64_t openW = win->Width(), openH = win->Height();
  const auto atOpen = faultsAt(*win, openW, openH, onPurpose);
  EXPECT_TRUE(atOpen.empty()) << "at " << openW << " x " << openH << Lines(atOpen);
  const int64_t minW = win->MinimumWidth(), minH = win->MinimumHeight();
  const auto atMinimum = faultsAt(*win, minW, minH, onPurpose);
  EXPECT_TRUE(atMinimum.empty()) << "at its minimum " << minW << " x " << minH << Lines(atMinimum);
}

TEST_F(WindowsAtTheirSizes, NoControlLiesOnAnotherOrOutsideOrCutAtTheOpenAndTheMinimumSize) {
  struct Opened {
    const char* what;
    std::function<void()> open;  // as the program opens it
    std::function<std::shared_ptr<fw::Window>()> window;
    LaidOnPurpose onPurpose {};
    bool modal = false;  // its opening returns once it has closed
  };
  const auto item = [this](const char* name) { return [this, name] { ASSERT_TRUE(choose(name)) << name; }; };
  const auto classic = [this](const char* name) {
    return [this, name] {
      Pref::classicUsersRooms = true;
      ASSERT_TRUE(choose(name)) << name;
    };
  };
  const Opened windows[] = {
      {"the script editor", item("FileEditCyborg"), IfOpen<CyborgEditor>()},
      {"the decoration picker", item("WindowDecorationBag"), IfOpen<DecorationWindow>()},
      {"the decoration editor, from the picker's Create...",
       [this] {
         ASSERT_TRUE(choose("WindowDecorationBag"));
         auto create = DecorationWindow::IfOpen()->btnCreate();
         create->OnAction(*create);
       },
       IfOpen<DecorationEditor>(),
       // The divider meets the rules above and below it; the rule's box (it slopes down to the
       // right) reaches the label's top, clear of the line drawn; the label's box ends in the
       // popup beside it, its text well before.
       {{"Line2", "Line3"}, {"Line3", "Line4"}, {"Line2", "DecoLabelLayers"}, {"popSpeed", "DecoLabelSpeed"}}},
      {"About", item("AppleAboutKeldarChat"), IfOpen<about>()},
      {"Sounds", item("OptionsSoundsWindow"), IfOpen<sounds>()},
      {"Avatar Macros", item("WindowAvatarMacros"), IfOpen<macros>()},
      {"the classic users window", classic("OptionsFindUsers"), IfOpen<::Users>()},
      {"the classic rooms window", classic("OptionsGotoRoom"), IfOpen<::Users>()},
      // Windows no menu item opens: the script errors window comes with the first error line
      // and the debug consoles with the first debug line, through these accessors.
      {"the script errors window", [] { ScriptErrors::Instance(); }, IfOpen<ScriptErrors>()},
      {"the debug console", [] { DebugConsole::Instance()->Show(); }, IfOpen<DebugConsole>(),
       // Each filter's label box runs on under the next check box; its short text ends before.
       {{"lblPersistent", "chkHotspots"}, {"lblPersistent", "lblHotspots"}, {"lblHotspots", "chkNetwork"},
        {"lblCommon", "chkGfx"}, {"lblCommon", "lblGfx"}, {"lblGfx", "chkWeb"}, {"lblWeb", "chkZirn"}}},
      {"the beta debug console", [] { BetaDebugConsole::Instance()->Show(); }, IfOpen<BetaDebugConsole>()},
      {"the script box, as a script's ALERTBOX opens it", [] { Globals::ScriptBox("Your Cyborg says:", "hello", true); },
       [] { return std::shared_ptr<fw::Window>(fw::FirstOpenWindow<ScriptMessageBox>()); }, {}, true},
      {"the backup restore dialog, from its button in Options",
       [this] {
         ASSERT_TRUE(choose("OptionsPreferences"));
         ASSERT_TRUE(RunLoopUntil([] { return prefsIfOpen() && prefsIfOpen()->OnScreen(); }, 30000));
         prefsIfOpen()->btnRestoreBackup_Action();
       },
       IfOpen<RestoreBackupDialog>(), {}, true},
      // As Options' Performance pane's Manage button and the script host's web page open them.
      {"the animation cache manager", [] { AnimCacheManagerDialog::Instance()->ShowModal(); },
       [] { return std::shared_ptr<fw::Window>(fw::FirstOpenWindow<AnimCacheManagerDialog>()); }, {}, true},
      {"the web page window", [] { browserwindow::Instance()->Show(); }, IfOpen<browserwindow>()},
  };
  for (const Opened& o : windows) {
    SCOPED_TRACE(o.what);
    // A modal window is looked at from inside its own loop, and closed there in any case.
    bool looked = false;
    const auto look = [&] {
      census(o.window, o.onPurpose);
      looked = true;
      if (auto win = o.window()) win->Close();
    };
    if (!o.modal) {
      o.open();
      look();
    } else {
      // Asked again each loop turn until the window has come, from inside its loop.
      fw::CallLaterHandle later;
      std::function<void()> poll = [&] {
        if (auto win = o.window(); win && win->Visible()) look();
        else later = fw::CallLater(0, poll);
      };
      later = fw::CallLater(0, poll);
      o.open();
      later.Cancel();
    }
    EXPECT_TRUE(looked);
    RunLoopUntil([&] { return !o.window(); }, 10000);
    if (auto p = prefsIfOpen()) p->Close();
    if (auto picker = DecorationWindow::IfOpen()) picker->Close();
  }
}

// The main window at its design size and held at its minimum (no narrower than its menu bar
// lets it be), with the chat bar in each style its View menu offers, as the program's own
// main window side applies them: the status row's labels, the chat field and its icons stay
// clear of one another and of the room picture, and none is squeezed to nothing.
TEST_F(WindowsAtTheirSizes, TheMainWindowLaysItsChatBarOutAtTheDesignAndTheMinimumSize) {
  ASSERT_TRUE(w->currentroom);
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(std::make_shared<MainWindowSide>()));
  // The room view's box is transparent: what shows of it is the room picture, which the chat
  // row follows and which scrolls within the view when larger; each scroll bar's skin is
  // drawn over it.
  LaidOnPurpose onPurpose {{"vBar", "vBarSkin"}, {"hBar", "hBarSkin"}};
  for (const char* row : {"population", "StaticText2", "btnMultiWhisper", "btnEmojiPicker", "btnTranslate",
                          "btnGroupPM", "btnWhisperPill", "TextField2", "hBar", "hBarSkin"})
    onPurpose.push_back({"ChatEnvironment1", row});
  const std::set<std::string> scrolled {"bg"};
  for (const char* style : {"ViewChatBarClassic", "ViewChatBarCompact"}) {
    SCOPED_TRACE(style);
    auto item = w->MenuBar()->Find(style);
    ASSERT_TRUE(item);
    app->HandleMenu(*item);
    const auto atDesign = faultsAt(*w, 900, 624, onPurpose, scrolled);
    EXPECT_TRUE(atDesign.empty()) << "at 900 x 624" << Lines(atDesign);
    const int64_t minW = w->MinimumWidth(), minH = w->MinimumHeight();
    w->Resize(minW, minH);
    std::vector<std::string> faults {"never came down to its minimum"};
    RunLoopUntil([&] {
      if (w->Width() < minW || w->Height() < minH || w->Width() >= 900 || w->Height() >= 624) return false;
      faults = LayoutFaults(*w, onPurpose, scrolled);
      return faults.empty();
    }, 5000);
    EXPECT_TRUE(faults.empty()) << "at its minimum, " << w->Width() << " x " << w->Height() << Lines(faults);
  }
}

// Spot Info, from the Operator menu on a spot of the shown room: the authoring window on its
// spot page.
TEST_F(WindowsAtTheirSizes, SpotInfoLaysItsControlsOutAtTheOpenAndTheMinimumSize) {
  ASSERT_TRUE(w->currentroom);
  kc_app_test::SpotForDoorInfo spot(w);
  ASSERT_TRUE(choose("OperatorDoorInfo"));
  census(IfOpen<author>(), {});
}

// The prop editor, on a prop of the bag on disk as the bag window opens one.
TEST_F(WindowsAtTheirSizes, ThePropEditorLaysItsControlsOutAtTheOpenAndTheMinimumSize) {
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  PropM::ResetBagStore();
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  EditNewBagProp();
  census(IfOpen<PropEditor>(), {});
  if (auto editor = PropEditor::IfOpen()) editor->Close();
  RunLoopUntil([] { return !PropM::propEditorOpen; }, 2000);
  PropM::ResetBagStore();
  fw::MessageBoxTestHook = nullptr;
}

}  // namespace
}  // namespace kc_test
