// Windows open while a setting they show changes elsewhere (a menu item, a "~" command, the
// toolbar's own menu, Reset All Options), in the real main window with the program's
// installs: each shows the new value, and the preferences' close keeps it.
#include "tests/mainwindow/MainWindowFixture.h"

#include <fstream>
#include <functional>
#include <optional>

#include <unistd.h>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/BagPanelSide.h"
#include "app/ChatCommandsSide.h"
#include "app/MainWindowSide.h"
#include "app/PrefsWindowSide.h"
#include "app/PropEditorSide.h"
#include "app/StartupServices.h"
#include "core/StringUtils.h"
#include "core/TTSBridge.h"
#include "host/audio/AudioInstall.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"
#include "props/PropSmileys.h"
#include "core/Strings.h"
#include "tests/app/SmallWindowsInstalled.h"
#include "tests/support/ControlPlace.h"
#include "tests/support/SpeechStandIn.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/toolbar/CustomizeToolbarWin.h"
#include "windows/bag/BagPanel.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorState.h"
#include "windows/small/smileys.h"
#include "windows/small/sounds.h"
#include "windows/users/UsersPanel.h"
#include "windows/users/UsersRooms.h"

namespace kc_test {
namespace {
namespace fs = std::filesystem;

// Runs a table of cases in which a window stays open while a setting it shows is changed by
// another route, then checks what the window shows, what the preferences hold, or both. SetUp puts
// the program's services around the main window fixture and points the resources at a folder of
// its own; TearDown undoes this and closes whatever is left open. The cases work through helpers
// that choose menu items, send chat lines, click and reset options. Preferences, menu ticks and
// open windows are global, so cases run in order on shared state, and those that need a starting
// value set or assert it first.
class OpenWindowsFollow : public MainWindowTest {
protected:
  void SetUp() override {
    // The application object exists before the main window is built and is the last thing TearDown
    // lets go, so it outlives the window.
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    RegisterAppMenuHandlers(*app);
    StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(std::make_shared<MainWindowSide>()));
    InstallAudio();
    small.emplace();
    InstallChatCommands();
    graphics = FreshFolder("follow-graphics") / "Interface Graphics";
    // Saved because ResourceFiles is global; TearDown puts it back so that later tests find their
    // own resources.
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::FolderItem(graphics.string());
    // Two sets are needed: the smiley case moves from the default to other.png, and the reset must
    // have defaultsmileys.png to return to.
    for (const char* set : {"defaultsmileys.png", "other.png"}) writeSheet(graphics / "Smiley Sets" / set);
    PropM::ResetBagStore();
    PropM::InstallDiskPropBag();
    PropM::PropBagInitialize();
    BagPanel::ResetForTests();
    InstallBagPanelSide();
    InstallPropEditor();
    InstallPrefsWindowSide();
    // Stands in for message boxes, so none waits for a person during an unattended run.
    fw::MessageBoxTestHook = [](const std::string&) { return true; };
  }
  void TearDown() override {
    fw::MessageBoxTestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    // A failed ASSERT leaves a case before its own Close, so windows may still be open here. The
    // preferences are told not to save, since closing them would otherwise write their values into
    // the shared settings.
    if (auto p = prefsIfOpen()) {
      p->dontSave = true;
      p->Close();
    }
    if (auto c = CustomizeToolbarWin::IfOpen()) c->Close();
    if (auto s = sounds::IfOpen()) s->Close();
    if (auto s = smileys::IfOpen()) s->Close();
    if (auto e = PropEditor::IfOpen()) e->Close();
    if (auto u = UsersPanel::NewWindow()) u->Close();
    // The editor's close is finished only when propEditorOpen drops, so the loop runs until then,
    // or until the limit passes, before the bag and its store are taken down below.
    RunLoopUntil([] { return !PropM::propEditorOpen; }, 2000);
    BagPanel::CloseBag();
    fw::DoEvents(1);
    // The accessibility case ticks this item, and menu ticks are global, so it is cleared for
    // whatever runs next.
    MenuState::SetChecked("OptionsSpeechOn", false);
    TTSBridge::Reset();
    PropM::ShowPropEditor = nullptr;
    Pref::PropBagOpen = nullptr;
    Pref::SetBagBackColor = nullptr;
    PropM::ResetBagStore();
    UninstallAudio();
    Globals::App.ResourceFiles = savedResources;
    small.reset();
    AppMenuServices::Install(nullptr);
    StartupServices::ResetAll();
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    app.reset();
  }
  // Writes a real PNG of 585 × 720 pixels, all of one value: the cases need a file that loads as a
  // sheet and never look at its pictures.
  static void writeSheet(const fs::path& file) {
    auto p = fw::Picture::New(585, 720);
    uint32_t* px = p->PixelsForOverwrite();
    for (int64_t i = 0; i < 585 * 720; ++i) px[i] = 0xFF808080u;
    // An ofstream creates the file but not its folders, so these have to exist first.
    fs::create_directories(file.parent_path());
    auto data = p->ToData(fw::Picture::FormatPNG);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.Data()), std::streamsize(data.Size()));
  }
  // The main menu's item chosen in the main window's bar, as a click there dispatches it.
  void choose(const std::string& name) {
    auto item = MenuState::Item(name);
    ASSERT_TRUE(item) << name;
    // The window gets the item first and the application only when the window declines it, so one
    // choice is never handled twice. An item that neither handles fails the test.
    if (!w->HandleMenu(*item)) {
      EXPECT_TRUE(app->HandleMenu(*item)) << name;
    }
  }
  // A line typed into the chat field and sent with Return.
  void say(const std::string& line) {
    auto field = w->TextField2();
    field->SetText(line);
    EXPECT_TRUE(w->TextField2_KeyDown(*field, "\r"));
  }
  // Opens the preferences on a page and waits until the window is on screen. A window that never
  // opens is recorded as a failure and comes back as null, so callers that use the result assert
  // it first.
  std::shared_ptr<class prefs> options(int64_t page) {
    AppMenuServices::Get().ShowPreferences(page);
    auto p = prefsIfOpen();
    EXPECT_TRUE(p && RunLoopUntil([&] { return p->OnScreen(); }, 30000));
    return p;
  }
  // Closes with saving left on, unlike TearDown: this save is what the cases test, because a
  // window still holding an old value would write it back here.
  void closeOptions() {
    if (auto p = prefsIfOpen()) p->Close();
    fw::DoEvents(1);
    EXPECT_FALSE(prefsIfOpen());
  }
  // Options > Advanced > Reset All Options, answered OK; the window it opens anew closed
  // again without a save.
  void resetAllOptions() {
    // Keeping this pointer holds the old window's object in memory, so the comparison below cannot
    // mistake a new window built at the same address for the old one.
    auto p = options(8);
    ASSERT_TRUE(p);
    // Answers the confirmation with its action button. If the wait below fails, the function
    // returns with the hook still set, and TearDown clears it.
    fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
    p->AdvancedControls()->PushButton1_Action();
    ASSERT_TRUE(RunLoopUntil([&] { return prefsIfOpen() && prefsIfOpen() != p; }, 10000));
    fw::MessageDialog::TestHook = nullptr;
    auto fresh = prefsIfOpen();
    // Without a save, the values the callers check afterwards come from the reset itself and not
    // from this new window's close.
    fresh->dontSave = true;
    fresh->Close();
    fw::DoEvents(1);
  }
  // A check box clicked with the pointer where the window shows it, until it is ticked: a
  // click that comes while the window just opened is still being sized and centred anew
  // can be lost; one that arrives is seen within the wait, so none counts twice.
  bool tick(const std::string& title, ThemedCheckBox& box) {
    // The box must start unticked, because a click on a ticked one would clear it. False comes
    // back when the window is not found, gets no focus, or the box stays unticked after four
    // clicks.
    std::optional<XObserver::WindowId> id;
    if (!RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), title)).has_value(); }, 20000)) return false;
    x.Raise(*id);
    x.Focus(*id);
    if (!RunLoopUntil([&] { return x.HasFocus(*id) && box.OnScreen(); }, 20000)) return false;
    // The click lands 8 pixels in from the box's left edge and halfway down: a box at (20, 100)
    // with height 20 is clicked at (28, 110).
    const auto [left, top] = PlaceInWindow(box);
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (!pointer.Click(*id, int(left + 8), int(top + box.Height() / 2))) return false;
      if (RunLoopUntil([&] { return box.Value(); }, 5000)) return true;
    }
    return false;
  }
  // A 44 × 44 prop in the bag, opened in the editor as a bag window opens it.
  std::shared_ptr<PropEditor> editProp() {
    std::vector<uint32_t> words(44 * 44, 0xFFFF0000u);
    auto pic = PropEditorState::FromWords(44, 44, words.data());
    const auto be = [](int64_t v) { return StringUtils::Short2Ascii(v, false); };
    // The record is the padded name, six shorts and then the encoded pixels, joined in that order
    // into one string.
    EXPECT_TRUE(PropM::PropBagWrite(StringUtils::PstringPADDING("hat", 32) + be(44) + be(44) + be(1) + be(2) + be(0) +
                                        be(0x40) + PropM::propencode20BIT(*pic),
                                    77, 77, 0));
    auto e = PropEditor::Instance();
    // openprop takes a place in the bag and not an id. The prop just written is taken to be the
    // last entry, so with three props in the bag this opens index 2.
    e->openprop(int64_t(PropM::PBid.size()) - 1, 0);
    EXPECT_TRUE(RunLoopUntil([&] { return e->OnScreen(); }, 10000));
    return e;
  }
  // A name the editor has no item for reads as not ticked instead of dereferencing null.
  bool ticked(const PropEditor& e, const char* item) {
    auto i = e.Item(item);
    return i && i->Checked();
  }

  std::unique_ptr<AppClass> app;
  // Optional so that the installs begin and end at chosen points in SetUp and TearDown, not with
  // the fixture object's own lifetime.
  std::optional<kc_app_test::SmallWindowsInstalled> small;
  fs::path graphics;
  fw::FolderItem savedResources;
  XObserver x;
  XPointer pointer;
};

TEST_F(OpenWindowsFollow, AnOpenWindowShowsASettingChangedElsewhereAndItsCloseKeepsIt) {
  Pref::defaultsettings();
  Pref::Cachesmileys(true);
  std::shared_ptr<TheRoom> room = w->currentroom;
  ASSERT_TRUE(room);
  SpeechStandIn speech;
  TTSBridge::Reset();
  WindowManagerRun wm;
  // A non-empty text means the window manager did not come up, and the test ends before any case
  // runs.
  ASSERT_EQ(wm.Failure(), "");

  // The text names the case in failure messages. The functions capture this test's locals by
  // reference, which holds because they run before it returns.
  const struct Case {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"Options on the translator pane, then Tools > Translate",
       [&] {
         // Both the preference and the menu tick start off, so choosing the item has to turn
         // translation on. If the open pane kept its old unticked box, closing it would store
         // false again.
         Pref::translateTargetLang = "es";
         Pref::translateEnabled = false;
         MenuState::SetChecked("OptionsTranslate", false);
         options(6);
         choose("OptionsTranslate");
         ASSERT_TRUE(Pref::translateEnabled);
         closeOptions();
         EXPECT_TRUE(Pref::translateEnabled);
         EXPECT_TRUE(MenuState::Checked("OptionsTranslate"));
       }},
      {"Options on the log pane, its time stamp box clicked, then Make Text Bigger",
       [&] {
         // Two changes meet in one save: the tick was made in the window and the size outside it.
         // The close must store the first without putting 13 back over the menu's 14.
         Pref::logfontsizemenu = 13;
         Pref::timestamp = false;
         auto p = options(3);
         ASSERT_TRUE(p);
         auto box = p->timestamp();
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
         // The window opens showing 14, and the chat command then makes it 20; a field that did
         // not follow would save 14 at the close.
         Pref::chatInputFontSize = 14;
         options(5);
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
         // Makes sure the fit really raises or alters the minimum size first; otherwise the 150 ×
         // 200 expected after the close would prove nothing.
         ASSERT_NE(std::pair(w->MinimumWidth(), w->MinimumHeight()), std::pair(int64_t(150), int64_t(200)));
         auto p = options(8);
         ASSERT_TRUE(p);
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
         // The toolbar fills the empty base item with its menu. The entry is then found by
         // caption, so the test doesn't depend on its position.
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
           // Gives the first ticked step from 0 to 10, or -1 when none is ticked, which matches no
           // expected step.
           for (int64_t i = 0; i <= 10; ++i)
             if (MenuState::Checked("Soundvolume" + std::to_string(i))) return i;
           return int64_t(-1);
         };
         choose("Soundvolume7");
         choose("OptionsSoundsWindow");
         auto s = sounds::IfOpen();
         ASSERT_TRUE(s);
         ASSERT_EQ(s->Slider1->Value(), 7);
         const struct {
           std::function<void()> change;
           int64_t step;
         } steps[] = {{[&] { choose("Soundvolume2"); }, 2},
                      {[&] { choose("OptionsMuteSounds"); }, 0},
                      {[&] { resetAllOptions(); }, 10}};
         // The changes build on each other with the window left open: 7 goes to 2, muting takes it
         // to 0, and the reset to 10. The menu is checked before the slider, and the label follows
         // as step times ten, so step 2 reads "Volume 20%".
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
         // The row is looked up by its text, as the order of the sets in the popup is not assumed;
         // -1 means other.png was not listed.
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
         auto e = editProp();
         ASSERT_TRUE(e->HandleMenu(*e->Item("ViewCheckerBoard")));
         ASSERT_TRUE(e->HandleMenu(*e->Item("ColorPicker32bit")));
         // Shows that the choice had reached the preference, so the false expected after the reset
         // is a real change.
         ASSERT_TRUE(Pref::editcheckerboard);
         resetAllOptions();
         ASSERT_FALSE(Pref::editcheckerboard);
         EXPECT_FALSE(ticked(*e, "ViewCheckerBoard"));
         EXPECT_TRUE(ticked(*e, "BackgroundSolidColor"));
         EXPECT_TRUE(ticked(*e, "ColorPickerAuto"));
         EXPECT_FALSE(ticked(*e, "ColorPicker32bit"));
         e->Close();
         // The last check needs a finished close, since the point is whether closing the editor
         // stores its earlier background over the reset value.
         ASSERT_TRUE(RunLoopUntil([] { return !PropM::propEditorOpen; }, 5000));
         EXPECT_FALSE(Pref::editcheckerboard) << "the editor's close wrote the old background back";
       }},
      {"the Users & Rooms window for an operator, hidden users off, then Reset All Options",
       [&] {
         Pref::classicUsersRooms = false;
         // The bit is set on the main window's own room before the Users window opens, and cleared
         // at the end because that room outlives the case.
         room->currentUserStatus |= 1;
         UsersPanel::ShowOn(0);
         auto u = UsersPanel::NewWindow();
         ASSERT_TRUE(u);
         ASSERT_TRUE(RunLoopUntil([&] { return u->OnScreen(); }, 10000));
         auto box = u->ControlAs<ThemedCheckBox>("showhidden");
         ASSERT_TRUE(box);
         // The box has to start ticked so that the click turns it off; the case relies on the
         // defaults or an earlier reset for that.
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
  };
  // A failed ASSERT returns from its own function only, so the remaining cases still run. Pending
  // events are handled between cases so that one window's close does not spill into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
    fw::DoEvents(1);
  }
}

}  // namespace
}  // namespace kc_test
