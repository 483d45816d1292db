// Options > Advanced > Reset All Options in the real main window with the program's installs:
// every menu tick the reset writes is what the running program then does, without waiting
// for a restart or another window's save.
#include "tests/mainwindow/MainWindowFixture.h"

#include <fstream>
#include <functional>
#include <optional>

#include <unistd.h>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/BagPanelSide.h"
#include "app/ClassicChatLogSide.h"
#include "app/HtmlChatLogSide.h"
#include "app/MainWindowSide.h"
#include "app/StartupServices.h"
#include "app/PrefsWindowSide.h"
#include "core/audiodeclares.h"
#include "host/audio/AudioInstall.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/state/MainStateTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropBagStore.h"
#include "graphics/MyPicture.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/PropSmileys.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/KeyHolder.h"
#include "tests/support/ControlPlace.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedButton.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "ui/toolbar/CustomizeToolbarWin.h"
#include "ui/ThemedCheckBox.h"
#include "windows/bag/BagPanel.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"
#include "windows/small/smileys.h"
#include "windows/users/UsersRooms.h"
#include "windows/users/UsersPanel.h"
#include "windows/small/sounds.h"
#include "windows/propeditor/PropEditor.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "ui/themedlist/ThemedList.h"
#include "tests/support/XObserver.h"
#include "tests/support/SpeechStandIn.h"
#include "tests/app/SmallWindowsInstalled.h"
#include "tests/app/BagPropInEditor.h"
#include "props/PropAnimHolds.h"
#include "platform/gui/MenuItem.h"
#include "core/TTSBridge.h"
#include "core/Strings.h"
#include "app/PropEditorSide.h"
#include "app/ChatCommandsSide.h"
#include "host/ScriptHostInstall.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "room/session/TheRoomConnection.h"
#include "windows/avatar/animavatarimport.h"
#include "windows/avatar/avatarimport.h"

namespace kc_test {
namespace {
namespace fs = std::filesystem;

// The fixture puts the application's own installs on top of the main window test, points the
// resource folder at a scratch one with two smiley sets, and takes the hooks and installs back in
// TearDown. They are process-wide, so one left behind would reach into the next test.
class ResetAllOptionsSide : public MainWindowTest {
protected:
  void SetUp() override {
    // Made before the window and dropped after it, because the menu handlers are registered on
    // this object and choose() falls back to it for items the window does not take.
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    RegisterAppMenuHandlers(*app);
    StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(std::make_shared<MainWindowSide>()));
    InstallAudio();
    // The chat log window and its opened-once flag outlive a test, so both are put back here as
    // well as in TearDown; a log left open would make the first ShowChatLog start from another
    // state.
    LogWindow::Discard();
    ChatLog::mLogEverOpened() = false;
    InstallClassicChatLogSide();
    graphics = FreshFolder("reset-graphics") / "Interface Graphics";
    // Kept so that TearDown can put the real folder back; the value is a global that the smiley
    // loading reads.
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::FolderItem(graphics.string());
    // The two sheets differ in colour, so a single pixel of a face tells which set is loaded.
    writeSheet(graphics / "Smiley Sets" / "defaultsmileys.png", 0xFF102030u);
    writeSheet(graphics / "Smiley Sets" / "other.png", 0xFFE0C0A0u);
    // The store is emptied before the disk bag is installed and initialised, so the bag starts
    // from this test's state and not from props an earlier one left.
    PropM::ResetBagStore();
    PropM::InstallDiskPropBag();
    PropM::PropBagInitialize();
    BagPanel::ResetForTests();
    InstallBagPanelSide();
    InstallPrefsWindowSide();
    fw::MessageBoxTestHook = [](const std::string&) { return true; };
  }
  void TearDown() override {
    fw::MessageBoxTestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    if (auto p = prefsIfOpen()) {
      // Set before Close, so that closing a leftover Options window here does not store its values
      // over the preferences.
      p->dontSave = true;
      p->Close();
    }
    // Open windows are closed while the services they call are still installed; the hooks and
    // installs are taken away only further down.
    if (auto customize = CustomizeToolbarWin::IfOpen()) customize->Close();
    BagPanel::CloseBag();
    ChatLogPrototypeReset();
    ChatLogPrototypeServices() = ChatLogPrototype::Services();
    LogWindow::Discard();
    ChatLog::mLogEverOpened() = false;
    fw::DoEvents(1);
    ChatLogHooks::Current() = ChatLogHooks {};
    LogWindowHooks::Current() = LogWindowHooks {};
    // Only these two members are cleared, unlike the hook sets around them which are replaced
    // whole: the other room model hooks stay as they are.
    RoomModelHooks::Current().LogWindowTitle = nullptr;
    RoomModelHooks::Current().SetLogWindowTitle = nullptr;
    Pref::PropBagOpen = nullptr;
    Pref::SetBagBackColor = nullptr;
    PropM::ResetBagStore();
    PropM::ResetPropCache();
    UninstallAudio();
    Globals::App.ResourceFiles = savedResources;
    AppMenuServices::Install(nullptr);
    StartupServices::ResetAll();
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    // Last, after the base class has taken the window down, so that the registered menu handlers
    // have their object until then.
    app.reset();
  }
  // Smiley sheets of one colour, in the folder the sets are looked for.
  static void writeSheet(const fs::path& file, uint32_t argb) {
    // The sheet is 585 by 720, which makes 421200 pixels, and the loop writes each of them, so no
    // part of the picture is left unset.
    auto p = fw::Picture::New(585, 720);
    uint32_t* px = p->PixelsForOverwrite();
    for (int64_t i = 0; i < 585 * 720; ++i) px[i] = argb;
    fs::create_directories(file.parent_path());
    auto data = p->ToData(fw::Picture::FormatPNG);
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the caller goes on to load it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.Data()), std::streamsize(data.Size()));
  }
  // The main menu's item chosen in the main window's bar: the window's own handler, else
  // the application's, as a click there dispatches it.
  void choose(const std::string& name) {
    // An unknown name fails here and ends choose() alone: a fatal assertion in a helper returns
    // from the helper, and the calling test runs on to its next line.
    auto item = MenuState::Item(name);
    ASSERT_TRUE(item) << name;
    if (!w->HandleMenu(*item)) {
      EXPECT_TRUE(app->HandleMenu(*item)) << name;
    }
  }
  // Options from its menu item, the Advanced pane, Reset All Options, answered OK.
  void resetAllOptions() {
    choose("OptionsPreferences");
    auto p = prefsIfOpen();
    ASSERT_TRUE(p);
    ASSERT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 30000));
    // Row 8 is the Advanced pane, the same number that the later tests pass to options() to open
    // it directly.
    p->sidebarList()->SetListIndex(8);
    auto adv = p->AdvancedControls();
    ASSERT_TRUE(adv);
    std::string asked;
    // The hook notes the question and returns the action button, which answers the dialog as a
    // press on OK would. The noted text also serves as the sign that the click arrived.
    fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
      asked = d.Message;
      return &d.ActionButton;
    };
    // The button clicked with the pointer once the window shows it where it stands.
    XObserver x;
    XPointer pointer;
    std::optional<XObserver::WindowId> id;
    ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "KeldarChat Options")).has_value(); }, 20000));
    auto button = adv->PushButton1();
    // Raised and given the focus first, so that the click lands on Options and not on a window
    // lying over it.
    x.Raise(*id);
    x.Focus(*id);
    ASSERT_TRUE(RunLoopUntil([&] { return x.HasFocus(*id) && button->OnScreen(); }, 20000));
    const auto [left, top] = PlaceInWindow(*button);
    const int cx = int(left + button->Width() / 2), cy = int(top + button->Height() / 2);
    // Waits for paint, not only for a mapped window: the pixel 8 inside the button's left edge
    // must differ from the one 8 outside it. With left 100 and width 120, cx is 160 and the
    // columns compared are 108 and 92. The width check keeps the reads inside the grabbed picture.
    ASSERT_TRUE(RunLoopUntil([&] {
      auto img = x.Grab(*id);
      return img && img->width > cx && img->At(cx - int(button->Width() / 2) + 8, cy) != img->At(int(left) - 8, cy);
    }, 20000)) << "the button was not drawn";
    ASSERT_TRUE(pointer.Click(*id, cx, cy));
    ASSERT_TRUE(RunLoopUntil([&] { return !asked.empty(); }, 10000)) << "the click asked nothing";
    EXPECT_EQ(asked, "This will reset all of your personal settings, this cannot be reverted.");
    // The reset ends by opening Options anew, so a different window is the sign that it has
    // finished. p still holds the old one, so the new window cannot have the same address and be
    // taken for it.
    ASSERT_TRUE(RunLoopUntil([&] { return prefsIfOpen() && prefsIfOpen() != p; }, 10000));
  }
  // True for either form of the bag, so a check that it is closed covers both.
  bool bagOpen() const { return BagPanel::NewWindow() || BagPanel::ClassicWindow(); }
  // The colour of a pixel of the bag's first face.
  static uint32_t facePixel() {
    // Reads the pixel at column 20, row 20 and drops the alpha byte. 0 also stands for a missing
    // face or picture, which is why the test first asserts that the default set does not give 0.
    auto face = PropM::GetSmiley(0, 0);
    auto pic = face ? face->RBPicture(true) : nullptr;
    return pic ? pic->Pixels()[size_t(20 * pic->Width() + 20)] & 0xFFFFFFu : 0;
  }

  std::unique_ptr<AppClass> app;
  fs::path graphics;
  // The resource folder as it was before SetUp, put back by TearDown.
  fw::FolderItem savedResources;
};

// All the changes are made first, then one reset is run, then all the checks. The changes
// therefore pile up on one window and their order matters: the toolbar's small height, for one, is
// measured before a later case hides the toolbar.
TEST_F(ResetAllOptionsSide, TheRunningProgramFollowsEveryTickAndSettingTheResetWrites) {
  // The program starts on the defaults, then the user changes each thing as a user does.
  Pref::defaultsettings();
  // Chooses the classic log, so that ShowChatLog opens the LogWindow which the case about closing
  // it expects to find already visible.
  Pref::useNewChatLog = false;
  AppMenus::ShowChatLog(true);
  Pref::smilefile = "defaultsmileys.png";
  Pref::Cachesmileys(true);
  // Taken while the default set is loaded, as the value that the smiley case compares with before
  // and after the reset.
  const uint32_t defaultFace = facePixel();
  ASSERT_NE(defaultFace, 0u);
  std::shared_ptr<TheRoom> room = w->currentroom;
  ASSERT_TRUE(room);

  // The maximise case and the focus waits depend on a window manager answering, so the test stops
  // here if none could be started.
  WindowManagerRun wm;
  ASSERT_EQ(wm.Failure(), "");

  // The lambdas capture the test's locals by reference and run only within this test. A fatal
  // assertion in one ends that lambda alone, so the cases after it still run and report under
  // their own name.
  const struct Case {
    const char* what;
    std::function<void()> change;  // as the user makes it
    std::function<void()> after;   // checks after the reset
  } cases[] = {
      {"sound volume muted",
       [&] {
         choose("OptionsMuteSounds");
         // Asks the hook the room's sounds use, not the menu, so that a tick which moved without
         // the real volume following would show.
         ASSERT_EQ(RoomMediaHooks::Current().appVolume(), 0);
       },
       [&] {
         EXPECT_TRUE(MenuState::Checked("Soundvolume10"));
         EXPECT_EQ(RoomMediaHooks::Current().appVolume(), 10) << "the step the room's sounds play at";
       }},
      {"show names off",
       [&] {
         choose("ViewShowNames");
         ASSERT_FALSE(RoomViewState::Shared().showNames);
       },
       [&] {
         // The key-hold timer's next look, with no key held.
         Globals::AsyncControlKey = [] { return false; };
         Globals::AsyncKeyDown = [](int64_t) { return false; };
         // Called directly instead of waiting for the timer. The checks come after it, so they see
         // the value left once the timer has looked and not one that its look might replace.
         w->keyholding_Action();
         EXPECT_TRUE(MenuState::Checked("ViewShowNames"));
         EXPECT_TRUE(RoomViewState::Shared().showNames);
       }},
      {"small toolbar icons on",
       [&] {
         choose("ViewCustomizeToolbar");
         auto customize = CustomizeToolbarWin::IfOpen();
         ASSERT_TRUE(customize);
         // Press and release at the same point inside the box make a click, so the box's own
         // action runs and applies the size to the toolbar, 30 high here against 42 with the 32
         // pixel icons.
         customize->small->Event_MouseDown(3, 3);
         customize->small->Event_MouseUp(3, 3);
         ASSERT_TRUE(Pref::toolbarSmallIcons);
         ASSERT_EQ(w->MainToolbar1()->Height(), 30);
       },
       [&] {
         EXPECT_FALSE(Pref::toolbarSmallIcons);
         EXPECT_EQ(w->MainToolbar1()->Height(), 42);
         EXPECT_EQ(w->MainToolbar1()->iconSize, 32);
         auto customize = CustomizeToolbarWin::IfOpen();
         // The window opened by the change was left open on purpose: the reset has to reach its
         // box too, not only the stored setting.
         ASSERT_TRUE(customize);
         EXPECT_FALSE(customize->small->Value()) << "the open Customize Toolbar window's box";
       }},
      {"environment colour",
       [&] {
         // As a settings file of another colour leaves the toolbar at start-up.
         Pref::backgroundColor = fw::Color::RGB(10, 90, 30);
         // Storing the colour does not by itself paint the toolbar; this call hands it over, and
         // the next line confirms that the toolbar took a colour of its own.
         Pref::SetEnvoColor(Pref::backgroundColor);
         ASSERT_TRUE(w->MainToolbar1()->hasCustomColor);
       },
       [&] {
         // The mask keeps the three colour bytes and drops the top one, so only red, green and
         // blue are compared, each 0xD4 or 212.
         EXPECT_EQ(w->MainToolbar1()->customColor.ToInteger() & 0xFFFFFF, 0xD4D4D4) << "the toolbar's colour";
       }},
      {"toolbar hidden",
       [&] {
         choose("OptionsToolbar");
         ASSERT_FALSE(w->MainToolbar1()->Visible());
       },
       [&] {
         EXPECT_TRUE(MenuState::Checked("OptionsToolbar"));
         EXPECT_TRUE(w->MainToolbar1()->Visible());
         // Checked beside Visible, since a toolbar shown with no height would still not be seen.
         EXPECT_GT(w->MainToolbar1()->Height(), 0);
       }},
      {"classic chat log closed",
       [&] {
         auto log = LogWindow::IfOpen();
         // The log was opened at the start of the test. The pointer is held across the menu
         // choice, so the later line can ask the same window whether it is now hidden.
         ASSERT_TRUE(log && log->Visible());
         choose("OptionsChatLog");
         ASSERT_FALSE(MenuState::Checked("OptionsChatLog"));
         ASSERT_FALSE(log->Visible());
       },
       [&] {
         EXPECT_TRUE(MenuState::Checked("OptionsChatLog"));
         auto log = LogWindow::IfOpen();
         EXPECT_TRUE(log && log->Visible());
       }},
      {"prop bag open",
       [&] {
         choose("OptionsPropWindow");
         ASSERT_TRUE(RunLoopUntil([&] { return bagOpen() && BagPanel::NewWindow()->OnScreen(); }, 20000));
         ASSERT_TRUE(MenuState::Checked("OptionsPropWindow"));
         // Emptied so that a place found after the reset can only have been stored since then, by
         // the bag's closing.
         Pref::PropwinXY.clear();
       },
       [&] {
         EXPECT_FALSE(MenuState::Checked("OptionsPropWindow"));
         EXPECT_FALSE(bagOpen()) << "closed, so the next start agrees";
         EXPECT_GE(Pref::PropwinXY.size(), 2u) << "its place saved";
       }},
      {"main window maximised",
       [&] {
         w->Maximize();
         // Maximising goes through the window manager and comes back as an event, so both the
         // window's state and the stored flag are waited for.
         ASSERT_TRUE(RunLoopUntil([&] { return w->IsMaximized() && Pref::Maximized; }, 20000));
       },
       [&] {
         EXPECT_TRUE(w->IsMaximized());
         // The reset leaves the window maximised, so the flag has to stay true although the other
         // settings go back to their defaults; otherwise the next start would disagree with what
         // the user sees.
         EXPECT_TRUE(Pref::Maximized) << "the stored flag follows the window";
       }},
      {"room fitted to the window",
       [&] {
         Pref::roomFitWindow = 1;
         w->UpdateFitMinimums();
         // Without this the later check would prove nothing: the fit must first have moved the
         // minimum away from 150 by 200 for a return to it to mean something.
         ASSERT_NE(std::pair(w->MinimumWidth(), w->MinimumHeight()), std::pair(int64_t(150), int64_t(200)));
       },
       [&] {
         EXPECT_EQ(Pref::roomFitWindow, 0);
         EXPECT_EQ(std::pair(w->MinimumWidth(), w->MinimumHeight()), std::pair(int64_t(150), int64_t(200)))
             << "the window may be made as small as without the fit";
       }},
      {"unread tab badges off",
       [&] {
         Pref::showTabUnread = false;
         w->ApplyTabBadgePref();
         // Passes with no timer at all as well as with a stopped one. The check after the reset is
         // stricter and needs a timer that exists and runs.
         ASSERT_FALSE(w->mTabBadgeTimer && w->mTabBadgeTimer->Enabled());
       },
       [&] {
         EXPECT_TRUE(Pref::showTabUnread);
         EXPECT_TRUE(w->mTabBadgeTimer && w->mTabBadgeTimer->Enabled()) << "the tabs count again";
       }},
      {"another smiley set",
       [&] {
         Pref::smilefile = "other.png";
         smileys::TakeChosenSet();
         // Proves that the other sheet is really loaded; only then does an equal pixel after the
         // reset mean that the default set was read again.
         ASSERT_NE(facePixel(), defaultFace);
       },
       [&] {
         EXPECT_EQ(Pref::smilefile, "defaultsmileys.png");
         EXPECT_EQ(facePixel(), defaultFace) << "the faces are the default set's";
       }},
      {"reconnect countdown",
       [&] {
         Pref::autoReconnectMinutes = 1;
         // The attempt needs an address to go to. This one is the machine itself, and the test
         // clears it again at the end.
         room->Kaddy = "127.0.0.1";
         room->ScheduleAutoReconnect();
         ASSERT_TRUE(room->AutoReconnectPending());
       },
       [&] {
         EXPECT_EQ(Pref::autoReconnectMinutes, 0);
         EXPECT_FALSE(room->AutoReconnectPending()) << "no further attempt";
       }},
  };
  // Every change is made before the reset, so one run of it must put all of them right together,
  // as it would for a user who had changed many things.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
  }
  resetAllOptions();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.after();
  }
  room->Kaddy.clear();
  // Undoes the maximise case, which the reset leaves standing.
  w->Restore();
}

// The HTML chat log open on another font and size, as the Log pane's save leaves it: the
// page takes the default font at once.
TEST_F(ResetAllOptionsSide, TheOpenHtmlLogTakesTheDefaultLogFont) {
  // Installed by this test and not by the fixture; the fixture's TearDown resets the HTML log and
  // its services in any case.
  InstallHtmlChatLogSide();
  Pref::defaultsettings();
  Pref::useNewChatLog = true;
  AppMenus::ShowChatLog(true);
  ASSERT_TRUE(ChatLogPrototypeExists());
  auto html = ChatLogPrototypeInstance();
  // The page loads while the event loop runs. A script sent before that would not find the style
  // elements that the lambdas below look up by id.
  ASSERT_TRUE(RunLoopUntil([&] { return html->DocumentLoaded(); }, 30000));
  // Makes the viewer's callback look like a plain call: it turns the event loop until the answer
  // comes and returns it as JSON text, so a number arrives as "0" or "-1". After a timeout it
  // returns an empty string and has already failed the test.
  auto eval = [&](const std::string& script) {
    bool done = false;
    std::string json;
    html->viewer()->EvaluateJavaScript(script, [&](const std::string& j, const std::string&) {
      json = j;
      done = true;
    });
    EXPECT_TRUE(RunLoopUntil([&] { return done; }, 20000));
    return json;
  };
  // The rule must stand at the very start of the style text, index 0. For Courier the text has to
  // begin with .msg{font-family:"Courier", so a family named further along, as a fallback, does
  // not count.
  auto fontIs = [&](const std::string& family) {
    return eval("document.getElementById('fontNameOverride').textContent.indexOf('.msg{font-family:\"" + family + "\",')") == "0";
  };
  // The size may stand anywhere in the style text, so any index but -1 will do; sizeIs(21) looks
  // for font-size:21px.
  auto sizeIs = [&](int64_t px) {
    return eval("document.getElementById('fontOverride').textContent.indexOf('font-size:" + std::to_string(px) + "px')") != "-1";
  };
  Pref::logfontmenu = "Courier";
  Pref::logfontsizemenu = 21;
  // The preferences alone do not reach the page. These two calls apply them, and the assertions
  // after them make sure that the page really left the defaults before the reset is tried.
  html->ApplyFontSize(Pref::logfontsizemenu);
  html->ApplyFontName(Pref::logfontmenu);
  ASSERT_TRUE(fontIs("Courier"));
  ASSERT_TRUE(sizeIs(21));
  resetAllOptions();
  EXPECT_EQ(Pref::logfontmenu, "Arial");
  EXPECT_TRUE(fontIs("Arial")) << "the page's font";
  EXPECT_TRUE(sizeIs(13)) << "the page's size";
}

// Windows open while a setting they show changes elsewhere (a menu item, a "~" command, the
// toolbar's own menu, Reset All Options): each shows the new value, and the preferences'
// close keeps it.
class OpenWindowsFollow : public ResetAllOptionsSide {
protected:
  void SetUp() override {
    ResetAllOptionsSide::SetUp();
    // Installed after the base fixture and removed before its TearDown, so the small windows have
    // the main window and the application's services for as long as they are there.
    small.emplace();
    InstallChatCommands();
    InstallPropEditor();
  }
  void TearDown() override {
    if (auto s = sounds::IfOpen()) s->Close();
    if (auto s = smileys::IfOpen()) s->Close();
    if (auto e = PropEditor::IfOpen()) e->Close();
    if (auto u = UsersPanel::NewWindow()) u->Close();
    // The editor's closing finishes in the event loop. The wait gives it up to two seconds before
    // ShowPropEditor is taken away, and its outcome is not checked because this is only cleanup.
    RunLoopUntil([] { return !PropM::propEditorOpen; }, 2000);
    PropM::ShowPropEditor = nullptr;
    MenuState::SetChecked("OptionsSpeechOn", false);
    TTSBridge::Reset();
    small.reset();
    ResetAllOptionsSide::TearDown();
  }
  // A line typed into the chat field and sent with Return.
  void say(const std::string& line) {
    // Goes through the field's own key handler, so the line takes the path of typed text and a "~"
    // command is recognised there. The handler must report the Return as taken.
    auto field = w->TextField2();
    field->SetText(line);
    EXPECT_TRUE(w->TextField2_KeyDown(*field, "\r"));
  }
  std::shared_ptr<class prefs> options(int64_t page) {
    // Returns null or a window not yet on screen if opening fails. That failure is only recorded
    // here, so a caller that uses the window asserts the pointer first.
    AppMenuServices::Get().ShowPreferences(page);
    auto p = prefsIfOpen();
    EXPECT_TRUE(p && RunLoopUntil([&] { return p->OnScreen(); }, 30000));
    return p;
  }
  void closeOptions() {
    // Closes without setting dontSave, so the window stores what it shows. That save is what these
    // tests are about: a stale value in the window would overwrite the change made elsewhere.
    if (auto p = prefsIfOpen()) p->Close();
    fw::DoEvents(1);
    EXPECT_FALSE(prefsIfOpen());
  }
  // A control clicked with the pointer where the window shows it (a box or a radio button on
  // its mark), until done() holds: a click that comes while the window just opened is still
  // being sized and centred anew can be lost; one that arrives is seen within the wait, so
  // none counts twice.
  bool clickUntil(const std::string& title, fw::Control& control, const std::function<bool()>& done) {
    XObserver x;
    XPointer pointer;
    std::optional<XObserver::WindowId> id;
    if (!RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), title)).has_value(); }, 20000)) return false;
    x.Raise(*id);
    x.Focus(*id);
    if (!RunLoopUntil([&] { return x.HasFocus(*id) && control.OnScreen(); }, 20000)) return false;
    // The point is 8 from the left edge and halfway down, on the mark of a box or radio button. A
    // control at 40, 100 that is 20 high is clicked at 48, 110.
    const auto [left, top] = PlaceInWindow(control);
    // At most four clicks with five seconds of waiting after each, so about twenty seconds before
    // giving up. A click that could not be sent at all ends the attempts at once.
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (!pointer.Click(*id, int(left + 8), int(top + control.Height() / 2))) return false;
      if (RunLoopUntil(done, 5000)) return true;
    }
    return false;
  }
  // Meant for a box that starts unticked: with one already ticked, the first click would clear it.
  bool tick(const std::string& title, ThemedCheckBox& box) {
    return clickUntil(title, box, [&] { return box.Value(); });
  }
  // Options > Advanced > Reset All Options through its handler, answered OK, while other
  // windows are open over the main window; the window it opens anew is closed unsaved.
  void resetAllOptions() {
    // Takes the place of the base class's method of the same name in the tests below. It calls the
    // button's handler directly, because a pointer click would need Options in front of the other
    // open windows.
    auto p = options(8);
    ASSERT_TRUE(p);
    fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
    p->AdvancedControls()->PushButton1_Action();
    ASSERT_TRUE(RunLoopUntil([&] { return prefsIfOpen() && prefsIfOpen() != p; }, 10000));
    fw::MessageDialog::TestHook = nullptr;
    auto fresh = prefsIfOpen();
    // The new window is closed without saving, so that what the cases then check is the reset's
    // work and not a second write by this close.
    fresh->dontSave = true;
    fresh->Close();
    fw::DoEvents(1);
  }
  static bool ticked(const PropEditor& e, const char* item) {
    // An item that the menu does not have counts as unticked.
    auto i = e.Item(item);
    return i && i->Checked();
  }
  // The names the connection sent since from, in order.
  static std::vector<std::string> sentNames(const ScriptedServer& server, size_t from) {
    std::vector<std::string> out;
    // A name message's body is one length byte followed by the name: a 4 and then Beta gives
    // substr(1, 4), "Beta". The cast to uint8_t keeps lengths above 127 from turning negative.
    // Messages with an empty body are skipped, since they have no length byte to read.
    for (const auto& m : SplitMessages(server.Received(), false, from))
      if (m.type == "usrN" && !m.body.empty()) out.push_back(m.body.substr(1, size_t(uint8_t(m.body[0]))));
    return out;
  }
  static std::shared_ptr<MyPicture> solid(int64_t width, int64_t height) {
    auto p = MyPicture::New(width, height);
    // The pixels are written straight into the picture, all opaque and of one colour; only the
    // picture's width and height matter to the import windows' preview.
    uint32_t* px = p->mNativePic->PixelsForWriting();
    std::fill(px, px + width * height, 0xFF2080C0u);
    return p;
  }

  std::optional<kc_app_test::SmallWindowsInstalled> small;
};

// The general pane shows the shown connection's name: it follows a switch to another tab
// and back, a connection started anew with another name and the connection's own rename,
// while a name the user typed there stays.
TEST_F(OpenWindowsFollow, TheGeneralPanesNameFollowsTheShownConnection) {
  // Two tabs with different names are set up before Options opens, so that the field's text tells
  // which connection it follows.
  auto first = w->currentroom;
  ASSERT_TRUE(first);
  first->sessionNick = "Alpha";
  w->ROOMappend(false);
  auto second = w->currentroom;
  // Makes sure that the appended tab is a new room and the shown one; with the same room twice,
  // the second name would simply overwrite the first.
  ASSERT_TRUE(second && second != first);
  second->sessionNick = "Zeta";
  w->GoToNextTab(false, false);
  ASSERT_EQ(w->currentroom, first);
  auto p = options(0);
  ASSERT_TRUE(p);
  // The field is fetched once and read after each step, so the window has to update this very
  // field while it stays open.
  auto field = p->nametext();
  ASSERT_EQ(field->Text(), "Alpha");
  // The steps build on one another. The second ends on the first tab again, and the last two act
  // on that connection while it is the shown one.
  const struct {
    const char* what;
    std::function<void()> act;
    const char* shown;
  } steps[] = {
      {"to the other tab", [&] { w->GoToNextTab(false, false); }, "Zeta"},
      {"and back", [&] { w->GoToNextTab(true, false); }, "Alpha"},
      {"a connection started anew with another name", [&] { TheRoomConnection(*first).ResetSession("Kappa"); }, "Kappa"},
      {"the connection's own rename", [&] { first->sendUserName("*Kappa", true); }, "*Kappa"},
  };
  for (const auto& st : steps) {
    st.act();
    EXPECT_EQ(field->Text(), st.shown) << st.what;
  }
  // A name the user typed is the user's.
  XObserver x;
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "KeldarChat Options")).has_value(); }, 20000));
  // The name goes in as real key presses and not through SetText, because the pane has to tell
  // text the user typed from text it filled in itself.
  p->selectnametext();
  ASSERT_TRUE(x.FocusSteadily(*id));
  ASSERT_TRUE(RunLoopUntil([&] { return field->HasFocus(); }, 10000));
  ASSERT_TRUE(x.TypeText("Omega"));
  ASSERT_TRUE(RunLoopUntil([&] { return field->Text() == "Omega"; }, 10000)) << field->Text();
  // Switches to the connection named Zeta, which would have replaced the text had the pane still
  // been following.
  w->GoToNextTab(false, false);
  EXPECT_EQ(field->Text(), "Omega") << "a switch took the typed name away";
  closeOptions();
}

// Each case opens a window, changes a setting from outside it, and checks that the window shows
// the new value, that its close does not put the old one back, or both. The cases share one main
// window and run in order, so several of them undo what a later one would trip over.
TEST_F(OpenWindowsFollow, AnOpenWindowShowsASettingChangedElsewhereAndItsCloseKeepsIt) {
  Pref::defaultsettings();
  Pref::smilefile = "defaultsmileys.png";
  Pref::Cachesmileys(true);
  std::shared_ptr<TheRoom> room = w->currentroom;
  ASSERT_TRUE(room);
  SpeechStandIn speech;
  TTSBridge::Reset();
  WindowManagerRun wm;
  ASSERT_EQ(wm.Failure(), "");

  const struct Case {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"Options on the translator pane, then Tools > Translate",
       [&] {
         Pref::translateTargetLang = "es";
         Pref::translateEnabled = false;
         MenuState::SetChecked("OptionsTranslate", false);
         // Options opens while translation is off. If it kept that reading and stored it on
         // closing, the menu's choice would be lost, which the checks after closeOptions() would
         // show.
         options(6);
         choose("OptionsTranslate");
         ASSERT_TRUE(Pref::translateEnabled);
         closeOptions();
         EXPECT_TRUE(Pref::translateEnabled);
         EXPECT_TRUE(MenuState::Checked("OptionsTranslate"));
       }},
      {"Options on the log pane, its time stamp box clicked, then Make Text Bigger",
       [&] {
         Pref::logfontsizemenu = 13;
         Pref::timestamp = false;
         auto p = options(3);
         ASSERT_TRUE(p);
         auto box = p->timestamp();
         // The user's own change is pending when the menu changes another setting on the same
         // pane. The close has to keep both: the box ticked here and the size moved from 13 to 14.
         ASSERT_TRUE(tick("KeldarChat Options", *box)) << "the click did not tick the box";
         choose("ViewMakeTextBigger");
         ASSERT_EQ(Pref::logfontsizemenu, 14);
         closeOptions();
         EXPECT_EQ(Pref::logfontsizemenu, 14) << "the size the menu gave";
         EXPECT_TRUE(Pref::timestamp) << "the box the user ticked";
       }},
      {"Options on the general pane, then ~discord on",
       [&] {
         Pref::discordActivityEnabled = false;
         options(0);
         say("~discord on");
         ASSERT_TRUE(Pref::discordActivityEnabled);
         closeOptions();
         EXPECT_TRUE(Pref::discordActivityEnabled);
       }},
      {"Options on the accessibility pane, then ~inputsize 20 and Speech On",
       [&] {
         Pref::chatInputFontSize = 14;
         options(5);
         // Two changes of different kinds while one pane is open: a stored number, and speech,
         // whose state is read from the menu tick. The close must leave both alone.
         say("~inputsize 20");
         ASSERT_EQ(Pref::chatInputFontSize, 20);
         choose("OptionsSpeechOn");
         ASSERT_TRUE(MenuState::Checked("OptionsSpeechOn"));
         closeOptions();
         EXPECT_EQ(Pref::chatInputFontSize, 20);
         EXPECT_TRUE(MenuState::Checked("OptionsSpeechOn"));
       }},
      {"room fit turned off in the advanced pane",
       [&] {
         Pref::roomFitWindow = 1;
         w->UpdateFitMinimums();
         ASSERT_NE(std::pair(w->MinimumWidth(), w->MinimumHeight()), std::pair(int64_t(150), int64_t(200)));
         auto p = options(8);
         ASSERT_TRUE(p);
         // Only a choice in the popup, with nothing else called for the window's minimum; closing
         // Options has to bring that back to 150 by 200 itself.
         p->AdvancedControls()->roomFitWindow()->ChooseIndex(0);
         closeOptions();
         EXPECT_EQ(Pref::roomFitWindow, 0);
         EXPECT_EQ(std::pair(w->MinimumWidth(), w->MinimumHeight()), std::pair(int64_t(150), int64_t(200)))
             << "the window may be made as small as without the fit at once";
       }},
      {"Customize Toolbar open, then Use Small Icons from the toolbar's menu",
       [&] {
         Pref::toolbarSmallIcons = false;
         choose("ViewCustomizeToolbar");
         auto customize = CustomizeToolbarWin::IfOpen();
         ASSERT_TRUE(customize);
         ASSERT_FALSE(customize->small->Value());
         auto bar = w->MainToolbar1();
         auto base = fw::MenuItem::Create("toolbarmenu");
         // The toolbar fills its context menu when asked, so the item is found by caption in a
         // menu built here and then passed to the same handler that a real choice would reach.
         bar->OnConstructContextualMenu(*bar, *base, 10, 10);
         std::shared_ptr<fw::MenuItem> item;
         for (int64_t i = 0; i < base->Count(); ++i)
           if (base->ItemAt(i)->Caption() == Strings::usesmallicons()) item = base->ItemAt(i);
         ASSERT_TRUE(item);
         bar->OnContextualMenuAction(*bar, *item);
         ASSERT_TRUE(Pref::toolbarSmallIcons);
         EXPECT_TRUE(customize->small->Value()) << "the window's box";
         customize->Close();
       }},
      {"the Sounds window at step 7, then Sound Volume > 2, mute and Reset All Options",
       [&] {
         // The step whose volume item is ticked.
         const auto step = [] {
           // Returns the first ticked step from 0 to 10, or -1 if none is ticked, which matches no
           // expected step and so fails the comparison.
           for (int64_t i = 0; i <= 10; ++i)
             if (MenuState::Checked("Soundvolume" + std::to_string(i))) return i;
           return int64_t(-1);
         };
         choose("Soundvolume7");
         choose("OptionsSoundsWindow");
         auto s = sounds::IfOpen();
         ASSERT_TRUE(s);
         ASSERT_EQ(s->Slider1->Value(), 7);
         // Each row names the step expected in the menu, the slider and the label at once. The
         // label is the step times ten, so 2 reads "Volume 20%", mute reads "Volume 0%" and the
         // reset reads "Volume 100%".
         const struct {
           std::function<void()> change;
           int64_t step;
         } steps[] = {{[&] { choose("Soundvolume2"); }, 2},
                      {[&] { choose("OptionsMuteSounds"); }, 0},
                      {[&] { resetAllOptions(); }, 10}};
         for (const auto& st : steps) {
           st.change();
           ASSERT_EQ(step(), st.step);
           EXPECT_EQ(s->Slider1->Value(), st.step);
           EXPECT_EQ(s->volumelabel->Text(), "Volume " + std::to_string(st.step * 10) + "%");
         }
         s->Close();
       }},
      {"the smiley window on another set, then Reset All Options",
       [&] {
         choose("WindowSmiley");
         auto s = smileys::IfOpen();
         ASSERT_TRUE(s);
         // Stays -1 if the popup does not offer the file, and the assertion then stops the case
         // before an invalid row is chosen. The fixture wrote other.png into the folder, so the
         // row is expected.
         int64_t other = -1;
         for (int64_t r = 0; r < s->PopupMenu1->RowCount(); ++r)
           if (s->PopupMenu1->RowValueAt(r) == "other.png") other = r;
         ASSERT_GE(other, 0);
         s->PopupMenu1->ChooseIndex(other);
         ASSERT_EQ(Pref::smilefile, "other.png");
         resetAllOptions();
         ASSERT_EQ(Pref::smilefile, "defaultsmileys.png");
         EXPECT_EQ(s->PopupMenu1->Text(), "defaultsmileys.png") << "the window's set popup";
         s->Close();
       }},
      {"a prop editor on the checkerboard and the 32-bit picker, then Reset All Options",
       [&] {
         auto e = EditNewBagProp();
         ASSERT_TRUE(e->HandleMenu(*e->Item("ViewCheckerBoard")));
         ASSERT_TRUE(e->HandleMenu(*e->Item("ColorPicker32bit")));
         ASSERT_TRUE(Pref::editcheckerboard);
         resetAllOptions();
         ASSERT_FALSE(Pref::editcheckerboard);
         EXPECT_FALSE(ticked(*e, "ViewCheckerBoard"));
         EXPECT_TRUE(ticked(*e, "BackgroundSolidColor"));
         EXPECT_TRUE(ticked(*e, "ColorPickerAuto"));
         EXPECT_FALSE(ticked(*e, "ColorPicker32bit"));
         e->Close();
         // The editor's close finishes later in the event loop, so the background is checked only
         // after that; read earlier, it could miss a write made by the closing itself.
         ASSERT_TRUE(RunLoopUntil([] { return !PropM::propEditorOpen; }, 5000));
         EXPECT_FALSE(Pref::editcheckerboard) << "the editor's close wrote the old background back";
       }},
      {"the Users & Rooms window for an operator, hidden users off, then Reset All Options",
       [&] {
         Pref::classicUsersRooms = false;
         // Sets the operator bit and leaves the others alone. The case clears the same bit at its
         // end, because the room goes on to serve the later cases.
         room->currentUserStatus |= 1;
         UsersPanel::ShowOn(0);
         auto u = UsersPanel::NewWindow();
         ASSERT_TRUE(u);
         ASSERT_TRUE(RunLoopUntil([&] { return u->OnScreen(); }, 10000));
         auto box = u->ControlAs<ThemedCheckBox>("showhidden");
         ASSERT_TRUE(box);
         // The box must start ticked, so that the click below clears it and the reset has
         // something to bring back.
         ASSERT_TRUE(box->Value());
         box->Event_MouseDown(3, 3);
         box->Event_MouseUp(3, 3);
         ASSERT_FALSE(Pref::showHiddenUsers);
         resetAllOptions();
         ASSERT_TRUE(Pref::showHiddenUsers);
         EXPECT_TRUE(box->Value()) << "the window's box";
         u->Close();
         room->currentUserStatus &= ~int64_t(1);
       }},
      {"Options on the themes pane, then ~theme and ~darkmode",
       [&] {
         // A theme of the user's own is needed beside the built-in ones, as only that kind can be
         // saved or deleted. An empty name means that it could not be created.
         const std::string mine = Theme::CreateNewTheme("Mine", "classic");
         ASSERT_FALSE(mine.empty());
         Theme::SetTheme(mine);
         auto p = options(11);
         ASSERT_TRUE(p);
         auto popup = p->themePopup();
         ASSERT_EQ(popup->Text(), Theme::DisplayThemeName(mine));
         // The steps move between built-in themes and the user's own, so Save, Delete and the
         // read-only note have to change in both directions and not just once.
         const struct {
           std::string line, theme;
           bool builtin;
         } steps[] = {{"~theme dark", "dark", true}, {"~darkmode off", "light", true}, {"~theme " + mine, mine, false},
                      {"~darkmode on", "dark", true}};
         for (const auto& st : steps) {
           SCOPED_TRACE(st.line);
           say(st.line);
           ASSERT_EQ(Theme::Current(), st.theme);
           EXPECT_EQ(popup->Text(), Theme::DisplayThemeName(st.theme)) << "the theme popup";
           // The text is the display name and the tag is the theme's own name. Both are checked,
           // since the selected row has to carry the right theme as well as look right.
           EXPECT_EQ(popup->RowTagAt(popup->ListIndex()).StringValue(), st.theme);
           EXPECT_EQ(p->btnSaveTheme()->Enabled(), !st.builtin) << "Save";
           EXPECT_EQ(p->btnDeleteTheme()->Enabled(), !st.builtin) << "Delete";
           EXPECT_EQ(p->lblBuiltinReadonly()->Visible(), st.builtin) << "the read-only note";
         }
         closeOptions();
         EXPECT_EQ(Theme::Current(), "dark") << "the close kept the theme";
         // The classic theme is put back before the user's theme is deleted, and the later chat
         // log case relies on starting from a theme that is not dark.
         Theme::SetTheme("classic");
         Theme::DeleteTheme(mine);
       }},
      {"both import windows open, then Options' props pane sets another format and size",
       [&] {
         Pref::lockpropcreation = true;  // the pane's format and size are on
         Pref::propformat = 0;
         Pref::importavatarsize = 10;
         auto still = avatarimport::Instance();
         still->loadimage(solid(300, 200));
         auto moving = animavatarimport::Instance();
         moving->loadAnimatedFrames({solid(300, 200), solid(300, 200)}, {100, 100}, false, true, false);
         moving->Show();
         ASSERT_TRUE(RunLoopUntil([&] { return still->OnScreen() && moving->OnScreen(); }, 20000));
         // The numbers fit a longer side of 44 plus the slider's value, with the other side in
         // proportion. At 10 that is 54 by 36 for a 300 by 200 picture; at 60 it is 104 by 69,
         // where 69.3 has lost its fraction.
         ASSERT_EQ(still->StaticText1()->Text(), "54x36");
         auto p = options(4);
         ASSERT_TRUE(p);
         p->propformat()->ChooseIndex(2);
         p->importavatarsize()->SetValue(60);
         closeOptions();
         ASSERT_EQ(Pref::propformat, 2);
         ASSERT_EQ(Pref::importavatarsize, 60);
         EXPECT_EQ(still->PopupMenu2()->SelectedRowIndex(), 2) << "the still window's format";
         EXPECT_EQ(still->Slider1()->Value(), 60) << "the still window's size";
         EXPECT_EQ(still->StaticText1()->Text(), "104x69") << "the still window's preview";
         EXPECT_EQ(moving->sldSize()->Value(), 60) << "the animated window's size";
         EXPECT_EQ(moving->lblSize()->Text(), "104x69") << "the animated window's preview";
         // The import windows moved their own sliders to follow. That must not count as the user's
         // choice and store a size again.
         EXPECT_EQ(Pref::importavatarsize, 60) << "following wrote a size";
         // A format chosen in the window keeps the size the user did not change there.
         for (const int64_t row : {int64_t(1), int64_t(0)}) {
           // Row 1 and then row 0, so the format changes both times and the preference ends on 0,
           // the value the case started from.
           still->PopupMenu2()->ChooseIndex(row);
           EXPECT_EQ(Pref::propformat, row);
           EXPECT_EQ(Pref::importavatarsize, 60) << "the format's choice wrote an old size back";
         }
         still->Close();
         moving->btnCancel_Action();
         fw::DoEvents(1);
         Pref::lockpropcreation = false;
       }},
      {"the classic chat log shown, then ~darkmode and ~theme",
       [&] {
         Pref::useNewChatLog = false;
         AppMenus::ShowChatLog(true);
         auto log = LogWindow::IfOpen();
         ASSERT_TRUE(log);
         ASSERT_TRUE(RunLoopUntil([&] { return log->OnScreen() && log->ActiveChatLog(); }, 20000));
         ASSERT_FALSE(log->btnDarkMode->Value());
         // The expected state flips at every step, so a button that stayed as it was would fail at
         // the first line and could not pass by chance later.
         const struct {
           const char* line;
           bool dark;
         } steps[] = {{"~darkmode on", true}, {"~theme classic", false}, {"~theme dark", true}, {"~darkmode off", false}};
         for (const auto& st : steps) {
           SCOPED_TRACE(st.line);
           say(st.line);
           ASSERT_EQ(log->ActiveChatLog()->IsDark(), st.dark) << "the log's colours";
           EXPECT_EQ(log->btnDarkMode->Value(), st.dark) << "the Dark Mode button";
         }
         Theme::SetTheme("classic");
         AppMenus::ShowChatLog(false);
       }},
      // Last: the tab stays logged on.
      {"Options on the general pane, the connection renamed elsewhere, then Return in Options",
       [&] {
         ScriptedServer server;
         LogOnShownTab(server, false);
         // A fatal assertion inside LogOnShownTab ends only that helper, so the case has to ask
         // for itself whether the logon failed.
         ASSERT_FALSE(HasFatalFailure());
         room->serverflags |= 2;  // the server lets the user's scripts run
         // The destructor removes the script host however the lambda ends, also when an assertion
         // returns early in the middle of a row.
         struct ScriptHost {
           ScriptHost() { InstallScriptHost(); }
           ~ScriptHost() { UninstallScriptHost(); }
         } host;
         // "renamed" is the name sent at the command, "shown" the one left in the field and sent
         // again by the close. In the last row the server hears Epsilon and then Gamma, because a
         // typed name outranks the rename.
         const struct {
           const char* what;
           std::string typed;  // into the name field, with the keys
           std::string line;   // into the chat field
           std::string renamed, shown;
         } rows[] = {
             {"~name, the field left alone", "", "~name Beta", "Beta", "Beta"},
             {"a script's SETUSERNAME, the field left alone", "", "/\"Delta\" SETUSERNAME", "Delta", "Delta"},
             {"~name after the user typed a name", "Gamma", "~name Epsilon", "Epsilon", "Gamma"},
         };
         XObserver x;
         for (const auto& r : rows) {
           SCOPED_TRACE(r.what);
           // Marks where this row's traffic begins, so names sent in earlier rows are not counted
           // and the waits for one and then two names hold for each row.
           const size_t from = server.ReceivedSize();
           auto p = options(0);
           ASSERT_TRUE(p);
           p->selectnametext();
           std::optional<XObserver::WindowId> id;
           ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "KeldarChat Options")).has_value(); }, 20000));
           ASSERT_TRUE(x.FocusSteadily(*id));
           auto field = p->nametext();
           if (!r.typed.empty()) {
             ASSERT_TRUE(RunLoopUntil([&] { return field->HasFocus(); }, 10000));
             ASSERT_TRUE(x.TypeText(r.typed));
             ASSERT_TRUE(RunLoopUntil([&] { return field->Text() == r.typed; }, 10000)) << field->Text();
           }
           say(r.line);
           ASSERT_TRUE(RunLoopUntil([&] { return sentNames(server, from).size() == 1; }, 20000));
           ASSERT_EQ(sentNames(server, from), std::vector<std::string> {r.renamed});
           EXPECT_EQ(field->Text(), r.shown) << "the pane's name field";
           // The focus is taken again because sending the line may have moved it, and Return must
           // reach Options as a real key press.
           ASSERT_TRUE(x.FocusSteadily(*id));
           ASSERT_TRUE(x.PressKey("Return"));
           ASSERT_TRUE(RunLoopUntil([&] { return !prefsIfOpen(); }, 20000)) << "Return did not close Options";
           ASSERT_TRUE(RunLoopUntil([&] { return sentNames(server, from).size() == 2; }, 20000)) << "the close sent no name";
           EXPECT_EQ(sentNames(server, from), (std::vector<std::string> {r.renamed, r.shown})) << "what the server heard";
           EXPECT_EQ(room->sessionNick, r.shown);
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
    // Lets the closing of a case's windows finish before the next case opens its own.
    fw::DoEvents(1);
  }
}

// A pane refilled after a change made elsewhere keeps the user's own changes and stands as
// its rules say for what it shows: the boxes, popups and fields ruled by another control are
// usable and look so exactly when that control allows, and the prop size slider's range is
// that of the format shown; the close stores what is shown.
TEST_F(OpenWindowsFollow, APaneRefilledAfterAChangeElsewhereKeepsItsRulesOnWhatItShows) {
  Pref::defaultsettings();
  Pref::smilefile = "defaultsmileys.png";
  // A box or radio button clicked on the shown window until it shows the other value.
  auto click = [&](auto& c) {
    // The value before the click is remembered and the click repeated until it differs. A radio
    // button must therefore be off beforehand: one already chosen does not change when clicked,
    // and the attempts would run out.
    const bool was = c.Value();
    ASSERT_TRUE(clickUntil("KeldarChat Options", c, [&] { return c.Value() != was; })) << c.Name();
  };
  auto enabledLook = [](const std::shared_ptr<fw::Label>& l) {
    // Both the state and the colour are asked for, since a label can be enabled and still be drawn
    // in the dimmed colour. A missing label gives false.
    return l && l->Enabled() && l->TextColor() == Theme::GetColor("text_primary");
  };
  auto disabledLook = [](const std::shared_ptr<fw::Label>& l) {
    return l && l->TextColor() == Theme::GetColor("text_secondary");
  };
  // The functions run in the order declared: preferences set before the window opens, the user's
  // change in it, a change from outside, the checks on the still open window, and the checks on
  // the preferences after its close.
  const struct Case {
    const char* what;
    int64_t pane;
    std::function<void()> stored;
    std::function<void(class prefs&)> user;
    std::function<void()> elsewhere;
    std::function<void(class prefs&)> shown;
    std::function<void()> saved;
  } cases[] = {
      {"Props: Always ask stored, Use these settings and a legacy format chosen", 4,
       [] {
         Pref::lockpropcreation = false;
         Pref::propformat = 0;
         Pref::importavatarsize = 20;
       },
       [&](class prefs& p) {
         // Turning this on is what makes the format and size usable, so the refill must neither
         // untick it nor disable the two again from the stored value, which is still off.
         click(*p.lockpropcreation());
         p.propformat()->ChooseIndex(1);
       },
       [&] { choose("ViewMakeTextBigger"); },
       [&](class prefs& p) {
         EXPECT_TRUE(p.lockpropcreation()->Value());
         EXPECT_EQ(p.propformat()->ListIndex(), 1);
         EXPECT_TRUE(p.propformat()->Enabled());
         EXPECT_TRUE(p.importavatarsize()->Enabled());
         EXPECT_TRUE(enabledLook(p.StaticText24()));
         EXPECT_EQ(p.importavatarsize()->Maximum(), 88);
         // Always ask and Use these settings again: still the legacy range.
         click(*p.RadioButton12());
         click(*p.lockpropcreation());
         // Asks for more than the legacy format allows. The slider's maximum is 88, so 176 is cut
         // to 88, and 44 more makes the 132x132 shown.
         p.importavatarsize()->SetValue(176);
         EXPECT_EQ(p.importavatarsize()->Value(), 88);
         EXPECT_EQ(p.StaticText24()->Text(), "132x132");
       },
       [] {
         EXPECT_TRUE(Pref::lockpropcreation);
         EXPECT_EQ(Pref::propformat, 1);
         EXPECT_EQ(Pref::importavatarsize, 88);
       }},
      {"Props: a legacy format stored, Custom and a larger size chosen", 4,
       [] {
         Pref::lockpropcreation = true;
         Pref::propformat = 2;
         Pref::importavatarsize = 80;
       },
       [&](class prefs& p) {
         p.propformat()->ChooseIndex(0);
         // 150 lies above the legacy limit of 88 and below Custom's 176. A refill that took the
         // range from the stored format 2 would cut the user's size to 88.
         p.importavatarsize()->SetValue(150);
       },
       [&] { choose("ViewMakeTextBigger"); },
       [&](class prefs& p) {
         EXPECT_EQ(p.importavatarsize()->Maximum(), 176);
         EXPECT_EQ(p.importavatarsize()->Value(), 150) << "the user's size";
         EXPECT_EQ(p.StaticText24()->Text(), "194x194");
       },
       [] {
         EXPECT_EQ(Pref::propformat, 0);
         EXPECT_EQ(Pref::importavatarsize, 150);
       }},
      {"General: the tabs box ticked, then ~discord on", 0,
       [] {
         Pref::rememberTabs = false;
         Pref::discordActivityEnabled = false;
         Pref::discordShowKeldar = true;
       },
       [&](class prefs& p) { click(*p.chkRememberTabs()); },
       [&] { say("~discord on"); },
       [&](class prefs& p) {
         // The box the user ticked and the one the command turned on have to stand side by side,
         // each with the controls it rules made usable.
         EXPECT_TRUE(p.chkRememberTabs()->Value());
         EXPECT_TRUE(p.chkDiscordActivity()->Value()) << "the command's choice";
         EXPECT_TRUE(p.chkAutoConnectTabs()->Enabled());
         EXPECT_TRUE(p.chkDiscordKeldar()->Enabled());
         EXPECT_TRUE(p.chkDiscordRoomUsers()->Enabled());
         EXPECT_TRUE(p.chkDiscordServerUsers()->Enabled());
       },
       [] {
         EXPECT_TRUE(Pref::rememberTabs);
         EXPECT_TRUE(Pref::discordActivityEnabled);
       }},
      {"General: the Discord box ticked", 0,
       [] {
         Pref::discordActivityEnabled = false;
         // Stored off so that the next level stays off: ticking the Discord box frees the box
         // beneath it, while the room users box waits on that one and must remain disabled.
         Pref::discordShowKeldar = false;
       },
       [&](class prefs& p) { click(*p.chkDiscordActivity()); },
       [&] { choose("ViewMakeTextBigger"); },
       [&](class prefs& p) {
         EXPECT_TRUE(p.chkDiscordKeldar()->Enabled());
         EXPECT_FALSE(p.chkDiscordRoomUsers()->Enabled());
       },
       [] { EXPECT_TRUE(Pref::discordActivityEnabled); }},
      {"Names: Custom chosen", 2, [] { Pref::nametagcustomcolor = false; },
       [&](class prefs& p) { click(*p.nametagcustomcolor()); },
       [&] { choose("ViewMakeTextBigger"); },
       [&](class prefs& p) {
         EXPECT_TRUE(enabledLook(p.StaticText11()));
         EXPECT_TRUE(enabledLook(p.StaticText12()));
       },
       [] { EXPECT_TRUE(Pref::nametagcustomcolor); }},
      {"Names: Default chosen", 2, [] { Pref::nametagcustomcolor = true; },
       [&](class prefs& p) { click(*p.nametagdefaultcolor()); },
       [&] { choose("ViewMakeTextBigger"); },
       [&](class prefs& p) {
         EXPECT_TRUE(disabledLook(p.StaticText11()));
         EXPECT_TRUE(disabledLook(p.StaticText12()));
       },
       [] { EXPECT_FALSE(Pref::nametagcustomcolor); }},
      {"Translator: OpenAI chosen", 6, [] { Pref::translateCustomProvider.clear(); },
       [&](class prefs& p) { p.translateByoProviderPopup()->ChooseIndex(2); },
       [&] { choose("ViewMakeTextBigger"); },
       [&](class prefs& p) {
         // All three come with the chosen provider, while the stored one is still empty; a refill
         // that went by the preference would hide them.
         EXPECT_TRUE(p.translateByoOpenAIModelPopup()->Visible());
         EXPECT_TRUE(p.translateByoOpenAIModelLabel()->Visible());
         EXPECT_TRUE(p.translateByoCustomModelField()->Visible());
       },
       [] { EXPECT_EQ(Pref::translateCustomProvider, "openai"); }},
      {"Operator: the any-room sign-on box ticked", 7,
       [] {
         Pref::signOnSoundAnyRoom = false;
         // Stored on, so that ticking the any-room box is enough to make both the only-chosen box
         // and the list usable.
         Pref::signOnSoundOnlyChosen = true;
       },
       [&](class prefs& p) { click(*p.signOnSoundAnyRoomChk()); },
       [&] { choose("ViewMakeTextBigger"); },
       [&](class prefs& p) {
         EXPECT_TRUE(p.signOnOnlyChosenChk()->Enabled());
         EXPECT_TRUE(p.signOnKeldarList()->Enabled());
       },
       [] { EXPECT_TRUE(Pref::signOnSoundAnyRoom); }},
      {"Advanced: auto-clean unticked", 8, [] { Pref::webCacheAutoClean = true; },
       [&](class prefs& p) { click(*p.AdvancedControls()->webCacheAutoClean()); },
       [&] { choose("ViewMakeTextBigger"); },
       [&](class prefs& p) {
         auto pane = p.AdvancedControls();
         // Here the ruling box is turned off, so the threshold field must be disabled and its
         // label dimmed, although the stored value still says on until the close.
         EXPECT_FALSE(pane->webCacheAutoClean()->Value());
         EXPECT_FALSE(pane->webCacheThresholdField()->Enabled());
         EXPECT_TRUE(disabledLook(pane->webCacheMBLabel()));
       },
       [] { EXPECT_FALSE(Pref::webCacheAutoClean); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before options(), as the pane takes its first values from the preferences when
    // it opens.
    c.stored();
    auto p = options(c.pane);
    ASSERT_TRUE(p);
    c.user(*p);
    // Both values are noted for each case, because the text size is not put back between cases and
    // keeps the value the last one left.
    const int64_t logSize = Pref::logfontsizemenu;
    const bool discord = Pref::discordActivityEnabled;
    c.elsewhere();
    // The refill is brought about by a setting changing. If the command or menu item did nothing,
    // the checks below would pass without having tested a refill, so one of the two values must
    // have moved.
    ASSERT_TRUE(Pref::logfontsizemenu != logSize || Pref::discordActivityEnabled != discord) << "nothing changed elsewhere";
    c.shown(*p);
    // Closed only after the checks on the open pane, so that the ones following it tell whether
    // what was shown is also what was stored.
    closeOptions();
    c.saved();
  }
}

}  // namespace
}  // namespace kc_test
