// Every window the program opens, from its menu item or as the program opens it, lays its
// controls out cleanly in each step or page it shows, at the size it opens at and, when the
// user can size it, held at its minimum: none lies on another, none stands outside its
// space, no caption is cut, no list or text box is too low for a row or a line, and the
// toolkit writes no warning meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BagPanelSide.h"
#include "app/PropEditorAdvancedSide.h"
#include "app/PropImportSide.h"
#include "app/BookmarksSide.h"
#include "app/ClassicChatLogSide.h"
#include "app/LayoutHelperSide.h"
#include "app/LogonSide.h"
#include "app/PaintSide.h"
#include "app/ReportsSide.h"
#include "app/UpdateSide.h"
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
#include "windows/propeditor/PropEditorBrightnessContrast.h"
#include "windows/propeditor/PropEditorImageSize.h"
#include "windows/small/about.h"
#include "windows/small/sounds.h"
#include "windows/users/Users.h"
#include "windows/users/UsersRooms.h"
#include "net/TransferHooks.h"
#include "services/bookmarks/editbookmark.h"
#include "services/directory/LiveDirectory.h"
#include "services/logon/Connect.h"
#include "services/logon/OperatorDialog.h"
#include "services/logon/PasswordLists.h"
#include "services/mediasearch/GiphySearchDialog.h"
#include "services/reports/ReportBugDialog.h"
#include "services/update/SoftwareUpdate.h"
#include "services/whatsnew/WhatsNew.h"
#include "services/whatsnew/WhatsNewService.h"
#include "platform/data/JSONItem.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ToolkitWarnings.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/XObserver.h"
#include "windows/animedit/EmoticonPickerDialog.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/animedit/PropEditorBgRemove.h"
#include "windows/animedit/PropEditorColorAdjust.h"
#include "windows/animedit/PropEditorEditPanel.h"
#include "windows/animedit/PropEditorPaint.h"
#include "windows/animedit/PropEditorPanesInstall.h"
#include "windows/animedit/PropEditorShapeCrop.h"
#include "graphics/MyPicture.h"
#include "windows/bag/BagPanel.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "tests/support/WindowManagerRun.h"
#include "ui/ProgressDisplay.h"
#include "ui/chatlog/LogArchiveViewer.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "services/logon/HTTPAuthWindow.h"
#include "services/logon/authenticate.h"
#include "net/HTTPAuth.h"
#include "windows/small/prompt.h"
#include "windows/avatar/PropAuthWindow.h"
#include "windows/avatar/animavatarimport.h"
#include "windows/avatar/avatarimport.h"
#include "windows/layouthelper/DoorShapeWindow.h"
#include "windows/small/PreCacheProgressDialog.h"
#include "app/HtmlChatLogSide.h"
#include "ui/themedlist/ThemedListTest.h"
#include "ui/toolbar/CustomizeToolbarWin.h"
#include "windows/bag/BagTest.h"
#include "windows/bag/BagWindow.h"
#include "windows/propwindow/PropWindow.h"
#include "windows/layouthelper/LayoutHelper.h"
#include "windows/paint/paint.h"
#include "windows/small/EmojiPicker.h"
#include "windows/small/TranslatorComposer.h"
#include "windows/small/progresswindow.h"
#include "windows/small/smileys.h"

namespace kc_test {
namespace {

struct Opened;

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
    InstallClassicChatLogSide();
    InstallHtmlChatLogSide();
    InstallLayoutHelperSide();
    InstallPaintTools();
    InstallBookmarks();
    InstallReports();
    InstallUpdate();
    InstallLogon();
    InstallBagPanelSide();
    // The directory asks a service on this machine that answers nothing.
    savedServiceBase = TransferHooks::webServiceBase;
    TransferHooks::webServiceBase = "http://127.0.0.1:9/";
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  }
  void TearDown() override {
    // The classic chat log stays made, hidden, once closed; the next test makes its own.
    LogWindow::Discard();
    ChatLogPrototypeReset();
    Pref::ChatlogXY = savedLogPlace;
    Globals::App.ResourceFiles = savedResources;
    TransferHooks::webServiceBase = savedServiceBase;
    Pref::classicUsersRooms = false;
    Pref::classicDirectory = savedClassicDirectory;
    Pref::classicPropBag = false;
    PropM::ResetBagStore();
    Pref::useNewChatLog = savedNewChatLog;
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
  std::vector<Opened> everyWindow();
  void checkEach();
  std::unique_ptr<AppClass> app;
  std::optional<kc_app_test::SmallWindowsInstalled> small;
  fw::FolderItem savedResources;
  std::string savedServiceBase;
  bool savedClassicDirectory = Pref::classicDirectory, savedNewChatLog = Pref::useNewChatLog;
  Pref::Place savedLogPlace = Pref::ChatlogXY;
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
template <class W>
std::function<std::shared_ptr<fw::Window>()> FirstOpen() {
  return [] { return std::shared_ptr<fw::Window>(fw::FirstOpenWindow<W>()); };
}


// A frame of an animation, as the animated editor shows one.
std::shared_ptr<MyPicture> AFrame() {
  auto frame = MyPicture::New(60, 40, GdiPlus::Format32bppARGB);
  uint32_t* px = frame->mNativePic->PixelsForWriting();
  std::fill(px, px + 60 * 40, 0xFF3366AAu);
  return frame;
}

// A step or page a window shows, brought up as its own control brings it up.
struct Step {
  std::string what;
  std::function<void(fw::Window&)> show;
};

// The window, once on the screen, in each of its steps: at the size it opened at and, when
// the user can size it, asked down to 1 x 1 and held at its minimum.
void census(const std::function<std::shared_ptr<fw::Window>()>& window, const LaidOnPurpose& onPurpose,
            const std::vector<Step>& steps = {{"", nullptr}}, const std::set<std::string>& pastTheEdge = {}) {
  std::shared_ptr<fw::Window> win;
  ASSERT_TRUE(RunLoopUntil([&] { return (win = window()) && win->OnScreen(); }, 30000)) << "it never showed";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.show) step.show(*win);
    const int64_t openW = win->Width(), openH = win->Height();
    const auto atOpen = faultsAt(*win, openW, openH, onPurpose, pastTheEdge);
    EXPECT_TRUE(atOpen.empty()) << "at " << openW << " x " << openH << Lines(atOpen);
    if (!win->Resizeable()) continue;
    const int64_t minW = win->MinimumWidth(), minH = win->MinimumHeight();
    // Once at its minimum, what is wrong there; what kept it from it when it never came.
    const auto heldAtMinimum = [&](const std::string& never) {
      std::vector<std::string> faults {never};
      RunLoopUntil([&] {
        if (win->Width() != minW || win->Height() != minH) return false;
        faults = LayoutFaults(*win, onPurpose, pastTheEdge);
        return faults.empty();
      }, 5000);
      return faults;
    };
    win->Resize(1, 1);
    const auto atMinimum = heldAtMinimum("asked 1 x 1, it never held at its minimum " + std::to_string(minW) + " x " +
                                         std::to_string(minH));
    EXPECT_TRUE(atMinimum.empty()) << "at its minimum " << win->Width() << " x " << win->Height() << Lines(atMinimum);
    // Sized from outside as small as the display allows, as a tool or a drag past the
    // window manager's hints sizes it: it comes back to its minimum.
    XObserver x;
    if (const auto id = x.MappedWindowTitled(getpid(), win->Title()); id && x.Resize(*id, 1, 1)) {
      const auto back = heldAtMinimum("sized to 1 x 1 from outside, it never came back to its minimum");
      EXPECT_TRUE(back.empty()) << "at " << win->Width() << " x " << win->Height() << Lines(back);
    }
    // Back to its size, for the next step.
    faultsAt(*win, openW, openH, onPurpose, pastTheEdge);
  }
}

// The window opened, looked at and closed. A modal one is looked at from inside its own loop,
// and closed there in any case. False when it never came.
bool LookedAt(const std::function<void()>& open, const std::function<std::shared_ptr<fw::Window>()>& window, bool modal,
              const std::function<void()>& look) {
  bool looked = false;
  const auto lookAndClose = [&] {
    look();
    looked = true;
    if (auto win = window()) win->Close();
  };
  if (!modal) {
    open();
    lookAndClose();
    return looked;
  }
  // Asked again each loop turn until the window has come, from inside its loop.
  fw::CallLaterHandle later;
  std::function<void()> poll = [&] {
    if (auto win = window(); win && win->Visible()) lookAndClose();
    else later = fw::CallLater(0, poll);
  };
  later = fw::CallLater(0, poll);
  open();
  later.Cancel();
  return looked;
}

// Options' panes, each chosen in the pane list as a click on its row chooses it.
std::vector<Step> OptionsPanes() {
  std::vector<Step> panes;
  for (int64_t row = 0; row < 12; ++row)
    panes.push_back({"the pane of row " + std::to_string(row), [row](fw::Window& w) {
                       auto list = dynamic_cast<class prefs&>(w).sidebarList();
                       ASSERT_LT(row, list->RowCount());
                       list->SetListIndex(row);
                       RunLoopUntil([&] { return w.OnScreen(); }, 5000);
                     }});
  return panes;
}

// The bag's Combine button clicked on the shown window, as a person starts combining: the
// window's first step, while it stands at the size it opened at.
void CombineClicked(fw::Window& w) {
  auto& bag = dynamic_cast<BagWindow&>(w);
  XObserver x;
  const auto id = x.MappedWindowTitled(getpid(), w.Title());
  ASSERT_TRUE(id);
  ASSERT_TRUE(x.Raise(*id));
  ASSERT_TRUE(x.FocusSteadily(*id));
  auto combine = bag.button("btnCombine");
  // The window may still be taking the width its minimum asks for: the click waits until the
  // display shows the button drawn where it stands.
  const int bl = int(combine->Left()), bt = int(combine->Top()), bw = int(combine->Width()), bh = int(combine->Height());
  ASSERT_TRUE(RunLoopUntil([&] {
    const auto shot = x.Grab(*id);
    return shot && shot->width >= bl + bw && shot->height >= bt + bh && !shot->Uniform(bl, bt, bw, bh);
  }, 10000)) << "the button was never drawn where it stands";
  // The pointer comes onto the button before it is pressed, as a hand brings it there.
  ASSERT_TRUE(x.MoveTo(*id, bl + bw / 2, bt + bh / 2));
  ASSERT_TRUE(RunLoopUntil([&] { return combine->Hover(); }, 10000)) << "the pointer never came onto the button";
  ASSERT_TRUE(x.Button(true));
  ASSERT_TRUE(RunLoopUntil([&] { return combine->Pressed(); }, 10000)) << "the button never took the press";
  ASSERT_TRUE(x.Button(false));
  ASSERT_TRUE(RunLoopUntil([&] { return bag.combineMode && bag.hint()->Visible(); }, 10000)) << "combining did not start";
  // Off the windows, so that no window opened later comes up under it.
  x.ParkPointer();
}

struct Opened {
  const char* what;
  std::function<void()> open;  // as the program opens it
  std::function<std::shared_ptr<fw::Window>()> window;
  LaidOnPurpose onPurpose {};
  bool modal = false;  // its opening returns once it has closed
  std::vector<Step> steps {{"", nullptr}};
  // Controls that run past the window's edge by design.
  std::set<std::string> pastTheEdge {};
};

// Every window the program opens, as it opens it.
std::vector<Opened> WindowsAtTheirSizes::everyWindow() {
  const auto item = [this](const char* name) { return [this, name] { ASSERT_TRUE(choose(name)) << name; }; };
  // Options opened from its menu item, then one of its buttons pressed.
  using Options = class prefs;
  const auto fromOptions = [this](void (Options::*button)()) {
    return [this, button] {
      ASSERT_TRUE(choose("OptionsPreferences"));
      ASSERT_TRUE(RunLoopUntil([] { return prefsIfOpen() && prefsIfOpen()->OnScreen(); }, 30000));
      (*prefsIfOpen().*button)();
    };
  };
  const auto classic = [this](const char* name) {
    return [this, name] {
      Pref::classicUsersRooms = true;
      ASSERT_TRUE(choose(name)) << name;
    };
  };
  return {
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
       fromOptions(&Options::btnRestoreBackup_Action),
       IfOpen<RestoreBackupDialog>(), {}, true},
      // As Options' Performance pane's Manage button and the script host's web page open them.
      {"the animation cache manager", [] { AnimCacheManagerDialog::Instance()->ShowModal(); },
       [] { return std::shared_ptr<fw::Window>(fw::FirstOpenWindow<AnimCacheManagerDialog>()); }, {}, true},
      {"the web page window", [] { browserwindow::Instance()->Show(); }, IfOpen<browserwindow>()},
      // Its default button lies below the window's bottom by design, never seen. The boxes of
      // the panes' section headings run on under the controls beside and below them, their
      // short texts well clear; each swatch's name box ends a pixel under its swatch.
      {"Options, on each of its panes", item("OptionsPreferences"), [] { return std::shared_ptr<fw::Window>(prefsIfOpen()); },
       {{"StaticText8", "Separator1"}, {"StaticText26", "RadioButton2"}, {"StaticText26", "customcolor"},
        {"StaticText28", "bevel"}, {"StaticText28", "nametagbg"}, {"StaticText29", "nametagcustomcolor"},
        {"StaticText29", "nametagdefaultcolor"}, {"StaticText33", "RadioButton12"}, {"StaticText33", "lockpropcreation"},
        {"StaticText34", "lblEditPropSaveMode"}, {"themeSwatchLabel", "themeSwatch"}},
       false, OptionsPanes(), {"PushButton1"}},
      {"the classic users window on its rooms page", classic("OptionsGotoRoom"), IfOpen<::Users>(), {}, false,
       {{"the rooms page", [](fw::Window& w) { dynamic_cast<::Users&>(w).ShowTab(1); }}}},
      {"the users and rooms window",
       [this] {
         Pref::classicUsersRooms = false;
         ASSERT_TRUE(choose("OptionsFindUsers"));
       },
       FirstOpen<UsersRooms>()},
      {"the chat log archive", item("WindowChatLogArchive"), IfOpen<LogArchiveViewer>()},
      // Over the profile's bag on disk, which combining needs.
      {"the prop bag",
       [this] {
         PropM::ResetBagStore();
         PropM::InstallDiskPropBag();
         PropM::PropBagInitialize();
         Pref::classicPropBag = false;
         ASSERT_TRUE(choose("OptionsPropWindow"));
       },
       FirstOpen<BagWindow>(), {}, false,
       {{"combining, its hint in place of the search row", CombineClicked},
        {"", [](fw::Window& w) { dynamic_cast<BagWindow&>(w).ExitCombine(); }}}},
      // Its back canvas lies under all its controls, to take the window's own presses.
      {"the classic prop bag", [this] { Pref::classicPropBag = true; ASSERT_TRUE(choose("OptionsPropWindow")); },
       IfOpen<PropWindow>(),
       {{"Back", "Canvas1"}, {"Back", "ScrollBar1"}, {"Back", "BevelButton1"}, {"Back", "BevelButton2"},
        {"Back", "BevelButton3"}, {"Back", "BevelButton4"}, {"Back", "BevelButton5"}, {"Back", "BevelButton6"},
        {"Back", "BevelButton7"}, {"Back", "BevelButton8"}, {"Back", "Listbox1"}, {"Back", "btnCombine"},
        {"Back", "chkIndicators"}, {"Back", "btnGiphySearch"}}},
      {"the operator passwords, from their button in Options",
       fromOptions(&Options::operatorPasswordsBtn_Action),
       IfOpen<OperatorPasswords>()},
      {"the log-on passwords, from their button in Options",
       fromOptions(&Options::authPasswordsBtnNew_Action),
       IfOpen<AuthPasswords>()},
      {"the classic live directory", [this] { Pref::classicDirectory = true; ASSERT_TRUE(choose("HelpKeldarDirectory")); },
       IfOpen<LiveDirectory>()},
      {"the bookmark editor", item("BookmarksEditBookmarks"), IfOpen<editbookmark>()},
      {"the new connection window", item("FileNewConnection"), IfOpen<Connect>()},
      // As the feed's answer to Help > What's New shows it: one card.
      {"What's New",
       [] {
         auto card = fw::JSONItem::Parse(R"({"version": "99.0.0.1", "title": "New in this version"})");
         WhatsNewService::ShowDialog({card});
       },
       IfOpen<WhatsNew>()},
      {"the bug report", item("HelpReportbug"), IfOpen<ReportBugDialog>(), {}, true},
      // The group's caption stands on its frame's top line.
      {"the operator window", [] { ChatBarServices::Current().ShowOperatorDialog(); }, IfOpen<OperatorDialog>(),
       {{"GroupBox1", "lblPassword"}}},
      {"the software update window", [] { SoftwareUpdate::Instance()->Show(); }, IfOpen<SoftwareUpdate>()},
      {"the sticker search", [] { GiphySearchDialog::Instance()->Show(); }, IfOpen<GiphySearchDialog>()},
      {"the emoji picker, from the chat bar", [] { ChatBarServices::Current().ShowEmojiPicker(200, 200); },
       IfOpen<EmojiPicker>()},
      {"the translator's composer, from the chat bar", [] { ChatBarServices::Current().ShowTranslatorComposer(200, 200); },
       IfOpen<TranslatorComposer>()},
      {"Smiley Faces", [] { ChatBarServices::Current().ShowSmileys(); }, IfOpen<smileys>(),
       {{"GroupBox1", "lblSmileySetCaption"}}},
      {"the progress window", [] { ProgressDisplay::Get().Message("Loading", "props"); }, IfOpen<progresswindow>()},
      // Its buttons lie on the grip strip along its top; the last of them runs past the
      // window's right edge, as its design has it.
      // Closed, it is only hidden: shown, it is open.
      {"the classic chat log", [this] { Pref::useNewChatLog = false; ASSERT_TRUE(choose("OptionsChatLog")); },
       [] {
         auto log = LogWindow::IfOpen();
         return log && log->Visible() ? std::shared_ptr<fw::Window>(log) : nullptr;
       },
       {{"grip", "btnClearLog"}, {"grip", "btnArchive"}, {"grip", "btnDarkMode"}, {"grip", "btnEmoticons"}},
       false, {{"", nullptr}}, {"btnEmoticons"}},
      // Like the classic log, hidden when closed.
      {"the HTML chat log", [this] { Pref::useNewChatLog = true; ASSERT_TRUE(choose("OptionsChatLog")); },
       [] {
         auto log = ChatLogPrototypeExists() ? ChatLogPrototypeInstance() : nullptr;
         return log && log->Visible() ? std::shared_ptr<fw::Window>(log) : nullptr;
       }},
      // As a room's server asks for a log-on (the room here has no connection, which the ask
      // waits for), and a web server for credentials.
      {"the log-on window", [this] { std::make_shared<authenticate>(w->currentroom)->Show(); }, FirstOpen<authenticate>()},
      {"the web log-in window",
       [] {
         HTTPAuth auth;
         auth.type = "Basic";
         auth.realm = "staff";
         AskHTTPCredentials("media.example.test", auth);
       },
       FirstOpen<HTTPAuthWindow>(), {}, true},
      // As a script's or the program's question opens it.
      {"the question window", [] { prompt::Ask("Question", "Your name for this room?", "", false); }, FirstOpen<prompt>(),
       {}, true},
      {"the prop permission window", [this] { PropAuthWindow::Open(w->currentroom, {1, 2}, 10, true); },
       FirstOpen<PropAuthWindow>()},
      // The animated editor's dialogs, as its installed openers run them on the frame shown.
      {"the animated editor's colour adjustment", [] { PropEditorColorAdjust::Run(AFrame()); },
       FirstOpen<PropEditorColorAdjust>(), {}, true},
      {"the animated editor's background removal", [] { PropEditorBgRemove::Run(AFrame()); },
       FirstOpen<PropEditorBgRemove>(), {}, true},
      {"the animated editor's shape crop", [] { PropEditorShapeCrop::Run(AFrame()); }, FirstOpen<PropEditorShapeCrop>(),
       {}, true},
      {"the animated editor's emoticon picker", [] { EmoticonPickerDialog::Pick(); }, FirstOpen<EmoticonPickerDialog>(),
       {}, true},
      // The import windows, as the program's import services open them on a picture file
      // and on an animation's frames.
      {"the picture import window", [] { ProgramImportServices().LoadImage(AFrame()); }, IfOpen<avatarimport>()},
      {"the picture import window for a new prop", [] { ProgramImportServices().LoadNewPropImage(AFrame()); },
       IfOpen<avatarimport>()},
      {"the animation import window",
       [] { ProgramImportServices().LoadAnimatedFrames({AFrame(), AFrame()}, {100, 100}, true); },
       IfOpen<animavatarimport>()},
      {"the door shape window, as the room's authoring asks for a shape",
       [] { std::make_shared<DoorShapeWindow>()->ShowModal(); }, FirstOpen<DoorShapeWindow>(), {}, true},
      {"the thumbnail pre-cache progress", [] { PreCacheProgressDialog::ShowForRun(); },
       IfOpen<PreCacheProgressDialog>(), {}, true},
      {"the customize toolbar window", item("ViewCustomizeToolbar"), IfOpen<CustomizeToolbarWin>()},
      {"the paint tools", item("OptionsDraw"), IfOpen<paint>()},
      {"the layout helper", item("OperatorLayoutHelper"), [] { return std::shared_ptr<fw::Window>(Globals::LayoutHelperWin); }},
      {"the themed list demo, as ~xt listtest opens it", [] { ThemedListTest::OpenNew(); }, FirstOpen<ThemedListTest>()},
      {"the bag demo, as ~xt bagtest opens it", [] { BagTest::OpenNew(); }, FirstOpen<BagTest>()},
  };
}

// Each window of the table, in each of its steps.
void WindowsAtTheirSizes::checkEach() {
  const std::vector<Opened> rows = everyWindow();
  // A window's own message (the bookmark editor's about its file) is taken as read.
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  {
    for (const Opened& o : rows) {
      SCOPED_TRACE(o.what);
      // The toolkit writes no warning while the window opens, is laid out, sized and closed.
      ToolkitWarnings warnings;
      EXPECT_TRUE(LookedAt(o.open, o.window, o.modal, [&] { census(o.window, o.onPurpose, o.steps, o.pastTheEdge); }));
      RunLoopUntil([&] { return !o.window(); }, 10000);
      if (auto p = prefsIfOpen()) p->Close();
      if (auto picker = DecorationWindow::IfOpen()) picker->Close();
      const auto written = warnings.Take();
      EXPECT_TRUE(written.empty()) << "the toolkit wrote" << Lines(written);
    }
  }
  fw::MessageBoxTestHook = nullptr;
}

TEST_F(WindowsAtTheirSizes, NoControlLiesOnAnotherOrOutsideOrCutAtTheOpenAndTheMinimumSize) { checkEach(); }

// The same as a window manager sizes and places them.
TEST_F(WindowsAtTheirSizes, NoControlLiesOnAnotherOrOutsideOrCutUnderAWindowManager) {
  WindowManagerRun wm;
  ASSERT_EQ(wm.Failure(), "");
  checkEach();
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
  ToolkitWarnings warnings;
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  PropM::ResetBagStore();
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  EditNewBagProp();
  census(IfOpen<PropEditor>(), {});
  // Its two dialogs, from its Image menu.
  struct Dialog {
    const char* item;
    std::function<std::shared_ptr<fw::Window>()> window;
  };
  for (const Dialog& d : {Dialog {"ImageAdjustmentsBrightnessContrast", IfOpen<PropEditorBrightnessContrast>()},
                          Dialog {"ImageImageSize", IfOpen<PropEditorImageSize>()}}) {
    SCOPED_TRACE(d.item);
    ASSERT_TRUE(PropEditor::IfOpen()->MacMenuInvoke(d.item));
    census(d.window, {});
    if (auto dialog = d.window()) dialog->Close();
    RunLoopUntil([&] { return !d.window(); }, 5000);
  }
  if (auto editor = PropEditor::IfOpen()) editor->Close();
  RunLoopUntil([] { return !PropM::propEditorOpen; }, 2000);
  PropM::ResetBagStore();
  fw::MessageBoxTestHook = nullptr;
  const auto written = warnings.Take();
  EXPECT_TRUE(written.empty()) << "the toolkit wrote" << Lines(written);
}

// The animated prop editor as the file import's "Manual" choice opens it on a video, in its
// segment step, and on a blank animation of the bag, in its edit step.
TEST_F(WindowsAtTheirSizes, TheAnimatedEditorLaysOutItsSegmentAndItsEditStep) {
  ToolkitWarnings warnings;
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.AlternateActionButton; };  // "Manual Trim"
  PropM::ResetBagStore();
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  InstallBagPanelSide();
  InstallPropEditorAdvanced();
  InstallPropImport();
  const auto folder = FreshFolder("windowsattheirsizes-video");
  ASSERT_TRUE(MakeTestVideo(folder / "clip.webm", VideoKind::WebM, 64, 48, 5, 25));
  PropM::CreateAvatarFromFile(true, fw::FolderItem((folder / "clip.webm").string()), false, false);
  census(IfOpen<PropEditorAdvanced>(), {}, {{"the segment step", [](fw::Window& w) {
                                               ASSERT_TRUE(dynamic_cast<PropEditorAdvanced&>(w).videoMode);
                                             }}});
  if (auto editor = PropEditorAdvanced::IfOpen()) editor->Close();
  RunLoopUntil([] { return !PropM::propEditorOpen; }, 5000);
  ASSERT_TRUE(BagPanel::Editors().Blank);
  BagPanel::Editors().Blank(1);
  // The overlay sliders' boxes stand at a pitch of 18 and overlap by 2, their tracks well
  // apart; the emoticon count's box ends under "+ Text", its short text well before; Ping
  // Pong's box meets OK's top edge with its last pixel row, its mark well above.
  const LaidOnPurpose onPurpose {{"sldOvScale", "sldOvRotation"}, {"sldOvRotation", "sldOvOpacity"},
                                 {"lblEmoCount", "btnAddText"}, {"chkBounce", "btnOK"}};
  census(IfOpen<PropEditorAdvanced>(), onPurpose, {{"the edit step", [](fw::Window& w) {
                                               ASSERT_FALSE(dynamic_cast<PropEditorAdvanced&>(w).videoMode);
                                             }}});
  // Its edit panel and paint tools, as its installed openers show them beside it.
  InstallAnimEditorPanes();
  EXPECT_TRUE(LookedAt([] { PropEditorEditPanel::OpenForEditor(); }, FirstOpen<PropEditorEditPanel>(), false,
                       [] { census(FirstOpen<PropEditorEditPanel>(), {}); }))
      << "the edit panel";
  EXPECT_TRUE(LookedAt([] { PropEditorPaint::ShowModalForEditor(); }, FirstOpen<PropEditorPaint>(), true,
                       [] { census(FirstOpen<PropEditorPaint>(), {}); }))
      << "the paint tools";
  PropEditorAdvanced::PaneOpeners() = {};
  if (auto editor = PropEditorAdvanced::IfOpen()) editor->Close();
  RunLoopUntil([] { return !PropM::propEditorOpen; }, 5000);
  fw::MessageDialog::TestHook = nullptr;
  fw::MessageBoxTestHook = nullptr;
  PropM::SetImportServices(nullptr);
  PropM::ResetBagStore();
  const auto written = warnings.Take();
  EXPECT_TRUE(written.empty()) << "the toolkit wrote" << Lines(written);
}

}  // namespace
}  // namespace kc_test
