// The application's menu handler table, chosen through the framework's dispatch on the
// real shared menu bar, with recorders standing in for the windows not built here.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/ScriptEditorSide.h"
#include "core/GlobalsHelpers.h"
#include "core/audiodeclares.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/controls/ToolTip2.h"
#include "windows/cyborg/CyborgEditor.h"
#include "wire/KeldarSocketHooks.h"
#include "mainwindow/Main.h"
#include "tests/support/CrashRing.h"
#include "mainwindow/MainAccessor.h"
#include "room/TheRoom.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/base/String.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Screen.h"
#include "room/model/RoomViewState.h"
#include "tests/app/AppFixture.h"
#include "tests/support/SpeechStandIn.h"
#include "core/TTSBridge.h"

namespace kc_app_test {
namespace {

struct RecMenus : AppMenuServices {
  Calls& c;
  bool editorOpen = false, confirm = false, reportShows = true, reportThrows = false;
  std::optional<bool> propEditor;
  std::vector<std::string> steps;
  explicit RecMenus(Calls& calls) : c(calls) {}
  void ShowAbout() override { c.push_back("about"); }
  std::optional<bool> PropEditorCommand(const std::string& command) override {
    c.push_back("pe:" + command);
    return propEditor;
  }
  bool ScriptEditorOpen() override { return editorOpen; }
  void ShowScriptEditor() override { c.push_back("editor.show"); }
  void CloseScriptEditor() override { c.push_back("editor.close"); }
  void ApplyScriptEditorHighlight() override { c.push_back("editor.highlight"); }
  void OpenURL(const std::string& url) override { c.push_back("url:" + url); }
  bool ShowBugReport() override {
    c.push_back("report");
    if (reportThrows) throw std::runtime_error("the window could not be built");
    return reportShows;
  }
  void ShowPreferences(int64_t page) override { c.push_back("prefs:" + std::to_string(page)); }
  void StopSounds() override { c.push_back("stop"); }
  void Speak(const std::string& text) override { c.push_back("speak:" + text); }
  bool CanSpeak() override { return true; }
  bool directoryOpen = false;
  bool LiveDirectoryOpen() override { return directoryOpen; }
  void ShowLiveDirectory() override { c.push_back("directory.show"); }
  void CloseLiveDirectories() override { c.push_back("directory.close"); }
  void ShowPaintTools() override { c.push_back("paint.show"); }
  void ClosePaintTools() override { c.push_back("paint.close"); }
  bool Confirm(const std::string&, const std::string&) override { return confirm; }
  void ProgressMaximum(int64_t m) override { c.push_back("max:" + std::to_string(m)); }
  void ProgressStep(const std::string& d) override { steps.push_back(d); }
  void ResetTranslationFailures() override { c.push_back("translate.reset"); }
  std::string TranslationTarget() override { return "de"; }
  std::optional<std::string> bundleFolder;
  std::optional<std::string> ChoosePropBundleFolder() override { return bundleFolder; }
  void ImportPropBundle(const std::string&) override { c.push_back("import"); }
};

class AppMenuTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    Record();
    menus = std::make_shared<RecMenus>(calls);
    AppMenuServices::Install(menus);
    RoomViewState::Shared() = RoomViewState {};
    MainWindowServices::Current() = MainWindowServices {};
    MainMenuBar::Menu() = MainMenuBar::Build();
    RegisterAppMenuHandlers(*app);
    calls.clear();
  }
  void TearDown() override {
    AppMenuServices::Install(nullptr);
    MainWindowServices::Current() = MainWindowServices {};
    RoomViewState::Shared() = RoomViewState {};
    MainMenuBar::Menu() = MainMenuBar::Build();
    AppTest::TearDown();
  }
  // Chooses the item of that name through the application's dispatch.
  bool choose(const std::string& name, int64_t index = -1) {
    auto item = index >= 0 ? bar()->Find(name, index) : bar()->Find(name);
    EXPECT_TRUE(item) << name;
    return item && app->HandleMenu(*item);
  }
  std::shared_ptr<fw::MenuItem> bar() { return MainMenuBar::Menu(); }
  std::shared_ptr<RecMenus> menus;
};

TEST_F(AppMenuTest, SeventyTwoNamesAreBoundNoneOfThemTheMainWindows) {
  std::set<std::string> folded;
  for (const auto& row : AppMenus::Rows()) {
    EXPECT_TRUE(app->HasMenuHandler(row.name)) << row.name;
    folded.insert(fw::String::CaseFold(row.name));
  }
  EXPECT_EQ(AppMenus::Rows().size(), 72u);
  EXPECT_EQ(folded.size(), 72u);
  ASSERT_EQ(Main::BoundMenuNames().size(), 43u);
  for (const auto& name : Main::BoundMenuNames()) EXPECT_FALSE(app->HasMenuHandler(name)) << name;
  // The bindings spelled unlike their items still reach them.
  calls.clear();
  EXPECT_FALSE(choose("FileRevealpropfile"));
  EXPECT_FALSE(choose("OptionsForth"));  // no tab: no move
  EXPECT_EQ(app->MenuBar(), bar());
}

// Speech On through the program's own menu services and the desktop's speech command: its
// phrase waits for speech under way instead of cutting it off.
TEST_F(AppMenuTest, SpeechOnSaysItsPhraseWithoutCuttingOffSpeechUnderWay) {
  kc_test::SpeechStandIn speech;
  TTSBridge::Reset();
  AppMenuServices::Install(nullptr);
  bar()->Find("OptionsSpeechOn")->SetChecked(false);
  EXPECT_TRUE(choose("OptionsSpeechOn"));
  EXPECT_TRUE(bar()->Find("OptionsSpeechOn")->Checked());
  const std::string runs = speech.WaitRuns(1);
  EXPECT_NE(runs.find("--\nCan you hear me now?\n--end--\n"), std::string::npos) << runs;
  EXPECT_EQ(runs.find("-C\n"), std::string::npos) << "the phrase cut off the speech under way: " << runs;
  TTSBridge::Reset();
}

TEST_F(AppMenuTest, ChecksFlipAndTheWindowsTheyStandForFollow) {
  // Edit Cyborg: checked closes; unchecked but open (opened elsewhere) closes too; else shows.
  EXPECT_TRUE(choose("FileEditCyborg"));
  bar()->Find("FileEditCyborg")->SetChecked(true);
  EXPECT_TRUE(choose("FileEditCyborg"));
  EXPECT_FALSE(bar()->Find("FileEditCyborg")->Checked());
  menus->editorOpen = true;
  EXPECT_TRUE(choose("FileEditCyborg"));
  EXPECT_EQ(calls, (Calls {"editor.show", "editor.close", "editor.close"}));
  calls.clear();
  EXPECT_TRUE(choose("CyborgSyntaxColors"));
  EXPECT_TRUE(Pref::syntaxHighlight);
  EXPECT_TRUE(bar()->Find("CyborgSyntaxColors")->Checked());
  EXPECT_EQ(calls, (Calls {"editor.highlight"}));
  // Sound Volume: unchecking stops playback; checking does nothing more.
  bar()->Find("OptionsSoundVolume")->SetChecked(true);
  calls.clear();
  choose("OptionsSoundVolume");
  choose("OptionsSoundVolume");
  EXPECT_EQ(calls, (Calls {"stop"}));
  EXPECT_TRUE(bar()->Find("OptionsSoundVolume")->Checked());
  calls.clear();
  choose("OptionsSpeechOn");
  choose("OptionsSpeechOn");
  EXPECT_EQ(calls, (Calls {"speak:Can you hear me now?"}));
  // Paint tools: opening brings the main window forward first, so the tools open above it;
  // closing them shows the main window again.
  calls.clear();
  choose("OptionsDraw");
  bar()->Find("OptionsDraw")->SetChecked(true);
  choose("OptionsDraw");
  EXPECT_EQ(calls, (Calls {"Main.Show", "paint.show", "paint.close", "Main.Show"}));
  // The classic directory style: with the directory closed only the choice and its mark
  // change; an open one closes and comes up in the new style.
  calls.clear();
  choose("OptionsClassicDirectory");
  EXPECT_TRUE(Pref::classicDirectory);
  EXPECT_TRUE(bar()->Find("OptionsClassicDirectory")->Checked());
  EXPECT_EQ(calls, Calls {});
  menus->directoryOpen = true;
  choose("OptionsClassicDirectory");
  EXPECT_FALSE(Pref::classicDirectory);
  EXPECT_FALSE(bar()->Find("OptionsClassicDirectory")->Checked());
  EXPECT_EQ(calls, (Calls {"directory.close", "directory.show"}));
}

TEST_F(AppMenuTest, TranslateAsksForALanguageFirstAndLogsEachSwitch) {
  auto item = bar()->Find("OptionsTranslate");
  choose("OptionsTranslate");
  EXPECT_FALSE(item->Checked());
  EXPECT_EQ(calls, (Calls {"prefs:6"}));
  ASSERT_EQ(main->lines.size(), 1u);
  EXPECT_EQ(main->lines[0].first, "Please select your language in Options first.");
  item->SetChecked(true);  // checked without a language still unchecks
  choose("OptionsTranslate");
  EXPECT_FALSE(item->Checked());
  EXPECT_FALSE(Pref::translateEnabled);
  EXPECT_EQ(main->lines.back().first, "Auto-translate OFF");
  Pref::translateTargetLang = "de";
  choose("OptionsTranslate");
  EXPECT_TRUE(Pref::translateEnabled);
  EXPECT_EQ(main->lines.back().first, "Auto-translate ON -> de");
}

TEST_F(AppMenuTest, HelpItemsOpenTheirPagesAndBetaNotifyChecksOnlyWhenTurnedOn) {
  menus->reportShows = false;
  choose("HelpReportbug");
  choose("KeldarHostingCorvane");
  EXPECT_EQ(calls, (Calls {"report", "url:" + AppMenus::supportURL, "url:" + AppMenus::hostingURL}));
  // A failure while the window is got or shown ends in the support page too.
  calls.clear();
  menus->reportThrows = true;
  EXPECT_NO_THROW(choose("HelpReportbug"));
  EXPECT_EQ(calls, (Calls {"report", "url:" + AppMenus::supportURL}));
  menus->reportThrows = false;
  EXPECT_NE(AppMenus::hostingURL.find(Pref::kMakerDomain), std::string::npos);
  EXPECT_TRUE(choose("HelpBetaNotify"));
  EXPECT_TRUE(Pref::betaNotify);
  EXPECT_TRUE(bar()->Find("HelpBetaNotify")->Checked());
  EXPECT_TRUE(choose("HelpBetaNotify"));
  EXPECT_FALSE(Pref::betaNotify);
  EXPECT_FALSE(bar()->Find("HelpBetaNotify")->Checked());
}

TEST_F(AppMenuTest, ShowCoordsOffPutsTheOperatorCaptionBack) {
  InstallMainWindowHooks();
  auto w = Main();
  ASSERT_TRUE(w->currentroom);
  TheRoom& room = *w->currentroom;
  // The opening sets the toolbar's authoring button by the shown room's rights; a second
  // finds the menu there and touches nothing.
  for (const bool op : {false, true}) {
    MainMenuBar::RemoveOperatorMenu(*bar());
    RoomViewState::Shared().operatorOn = op;
    room.serverflags = op ? 0x40 : 0;
    room.currentUserStatus = op ? 1 : 0;
    calls.clear();
    AppMenus::opmenuopen(*app);
    AppMenus::opmenuopen(*app);
    EXPECT_EQ(calls, (Calls {std::string("Main.SetAuthoringButtonEnabled(") + (op ? "true" : "false") + ")"})) << op;
  }
  auto oper = bar()->Child("oper");
  ASSERT_TRUE(oper);
  EXPECT_EQ(oper->Index(), bar()->Count() - 2);
  choose("OperatorShowCoords");
  oper->SetCaption("12, 34");
  choose("OperatorShowCoords");
  EXPECT_EQ(oper->Caption(), "Operator");
  // Closing empties the authoring spot tip and disables the authoring button, with the
  // Operator menu there and without it.
  auto tip = ToolTip2::ForWindowRect(nullptr, 0, 0, 0, 0);
  Globals::AuthorSpotTip = tip;
  for (const bool present : {true, false}) {
    tip->SetText("Door 3");
    calls.clear();
    app->opmenuclose();
    EXPECT_FALSE(bar()->Child("oper"));
    EXPECT_EQ(tip->Text(), "") << present;
    EXPECT_EQ(calls, (Calls {"Main.SetAuthoringButtonEnabled(false)", "Main.CloseRoomInfoWindow"})) << present;
  }
  Globals::AuthorSpotTip.reset();
  RoomViewState::Shared().operatorOn = false;
  w.reset();
  ForgetMainWindow();
  UninstallMainWindowHooks();
}

TEST_F(AppMenuTest, SnapToRoomSizeLaysOutTheScrollBarsAndABagFileIsNoBundle) {
  // On: the window is laid out to the room, its scroll bars with it; off: nothing.
  choose("ViewSnapWindowtoRoomSize");
  choose("ViewSnapWindowtoRoomSize");
  EXPECT_EQ(main->resizes, (std::vector<std::array<bool, 3>> {{false, true, false}}));
  // A bundle import given the bag's own path as a plain file beeps; other files do nothing.
  const fs::path data = root / "data" / "bundle";
  fs::create_directories(data);
  app->UserSupport = fw::FolderItem(data.string());
  WriteText(data / "PropBag.bundle", "");
  WriteText(data / "other", "");
  for (const auto& [path, beeps] : {std::pair {data / "PropBag.bundle", 1}, std::pair {data / "other", 0}}) {
    menus->bundleFolder = path.string();
    const int64_t before = fw::BeepCount();
    calls.clear();
    choose("ImportPropFileKeldarChatPropsbundle");
    EXPECT_EQ(fw::BeepCount() - before, beeps) << path;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "import"), 0) << path;
  }
  menus->bundleFolder.reset();
}

TEST_F(AppMenuTest, ChatBarStylesApplyOnlyOnAChangeAndQuitWithoutATabIsHarmless) {
  Pref::chatBarCompact = true;
  choose("ViewChatBarCompact");  // compact already: nothing
  EXPECT_TRUE(calls.empty());
  choose("ViewChatBarClassic");
  EXPECT_FALSE(Pref::chatBarCompact);
  choose("ViewChatBarPinBottom");
  EXPECT_TRUE(Pref::chatBarPinned);
  EXPECT_EQ(calls, (Calls {"Main.ApplyChatBarStyle", "Main.ApplyChatBarStyle"}));
  EXPECT_FALSE(choose("FileQuit"));
}

TEST_F(AppMenuTest, ReloadingTheScriptSaysWhetherItWasFound) {
  const fs::path data = root / "data" / "support";
  fs::create_directories(data);
  app->UserSupport = fw::FolderItem(data.string());
  choose("FileReloadCyborg");
  WriteText(data / "Cyborg.txt", "ON SIGNON { \"hi\" SAY }");
  choose("FileReloadCyborg");
  ASSERT_EQ(main->lines.size(), 2u);
  EXPECT_EQ(main->lines[0].first, "Cyborg.txt not found!");
  EXPECT_EQ(main->lines[1].first, "Cyborg.txt script reloaded.");
  EXPECT_EQ(main->lines[1].second.ToInteger() & 0xFFFFFF, 0x0000FFu);
  // A file that is there but cannot be read: not found, and the reason in the log.
  fs::remove(data / "Cyborg.txt");
  fs::create_directory(data / "Cyborg.txt");
  kc_test::ClearCrashRing();
  choose("FileReloadCyborg");
  ASSERT_EQ(main->lines.size(), 3u);
  EXPECT_EQ(main->lines[2].first, "Cyborg.txt not found!");
  bool logged = false;
  for (const auto& line : Globals::mCrashRing) logged = logged || line.find("Cyborg.txt could not be read (") != std::string::npos;
  EXPECT_TRUE(logged) << "the reason it could not be read was not logged";
}

TEST_F(AppMenuTest, PropEditorCommandsGoToTheEditorWhileItIsVisible) {
  EXPECT_TRUE(choose("MacPEAdjustmentsInvert"));  // not visible: handled, nothing done
  menus->propEditor = false;
  EXPECT_FALSE(choose("MacPEImageCropToSelection"));
  EXPECT_EQ(calls, (Calls {"pe:AdjustmentsInvert", "pe:ImageCropToSelection"}));
}

TEST_F(AppMenuTest, VolumeStepsMarkOneItemAndSetThePlayer) {
  struct Case {
    int64_t step, marked;
  } cases[] = {{7, 7}, {0, 0}, {-3, 0}, {10, 10}};
  // The sounds read the marks through the hook the main window installs over this bar.
  Pref::GetMenuCheck = [](const std::string& name) -> std::optional<bool> {
    if (auto item = MenuState::Item(name)) return item->Checked();
    return std::nullopt;
  };
  for (const auto& c : cases) {
    AppMenus::setSoundVolume(c.step);
    EXPECT_EQ(AppMenus::getSoundVolume(), c.marked) << c.step;
    EXPECT_EQ(audiodeclares::appVolume(), c.marked) << c.step;  // the step the next sounds play at
    int marks = 0;
    for (int64_t i = 0; i <= 10; ++i) marks += bar()->Find("Soundvolume", i)->Checked();
    EXPECT_EQ(marks, 1) << c.step;
  }
  for (int64_t i = 0; i <= 10; ++i) bar()->Find("Soundvolume", i)->SetChecked(false);
  EXPECT_EQ(AppMenus::getSoundVolume(), 0);
  EXPECT_EQ(audiodeclares::appVolume(), 11) << "none ticked plays at full volume";
  Pref::GetMenuCheck = nullptr;
}

TEST_F(AppMenuTest, ViewTogglesKeepTheRoomStateAndTheItemsTogether) {
  for (const char* name : {"ViewShowNames", "ViewShowDoors"}) {
    for (int i = 0; i < 2; ++i) {
      choose(name);
      const auto& s = RoomViewState::Shared();
      EXPECT_EQ(bar()->Find(name)->Checked(), std::string(name) == "ViewShowNames" ? s.showNames : s.showDoors) << name;
    }
  }
  MenuState::SetChecked("OptionsOperator", true);
  EXPECT_TRUE(RoomViewState::Shared().operatorOn);
  EXPECT_TRUE(bar()->Find("OptionsOperator")->Checked());
}

TEST_F(AppMenuTest, SettingsKeptAsChecksSurviveASaveAndLoad) {
  InstallMainWindowHooks();
  const fw::FolderItem file((root / "prefs.dat").string()), temporary((root / "prefs.dat.tmp").string());
  AppMenus::setSoundVolume(7);
  MenuState::SetChecked("ViewShowNames", true);
  choose("ViewShowNames");
  bar()->Find("StringsbookmarksAutoUpdateBookmarks")->SetChecked(false);
  choose("StringsbookmarksAutoUpdateBookmarks");
  Pref::SaveSettings(temporary);
  MainMenuBar::Menu() = MainMenuBar::Build();  // every mark back at its built state
  MenuState::SetChecked("ViewShowNames", true);
  ASSERT_FALSE(Pref::LoadSettings(file));  // false: a record was read
  EXPECT_EQ(AppMenus::getSoundVolume(), 7);
  EXPECT_FALSE(bar()->Find("ViewShowNames")->Checked());
  EXPECT_FALSE(RoomViewState::Shared().showNames);
  EXPECT_TRUE(bar()->Find("StringsbookmarksAutoUpdateBookmarks")->Checked());
  UninstallMainWindowHooks();
}

}  // namespace
}  // namespace kc_app_test

namespace kc_app_test {
namespace {

TEST_F(AppMenuTest, MediaPurgeEmptiesServerFoldersOnlyAndNeverFollowsALink) {
  const fs::path data = root / "data" / "support", media = data / "Media";
  app->UserSupport = fw::FolderItem(data.string());
  for (const char* f : {"A/Pictures/p1", "A/Pictures/p2", "A/Pictures/p3", "A/Sounds/s1", "A/Sounds/s2", "top.txt",
                        "Pictures/keep.png", "Sounds/keep.wav"})
    WriteText(media / f, "x");
  menus->confirm = false;
  choose("PurgeMedia");
  EXPECT_TRUE(fs::exists(media / "A/Pictures/p1")) << "Cancel deletes nothing";
  menus->confirm = true;
  choose("PurgeMedia");
  EXPECT_EQ(calls, (Calls {"max:5"}));
  EXPECT_EQ(menus->steps, (std::vector<std::string> {"Deleting p3", "Deleting p2", "Deleting p1", "Deleting s2",
                                                     "Deleting s1"}));
  EXPECT_FALSE(fs::exists(media / "A"));
  for (const char* kept : {"top.txt", "Pictures/keep.png", "Sounds/keep.wav"}) EXPECT_TRUE(fs::exists(media / kept)) << kept;

  // A server folder whose "Pictures" is a link to a folder elsewhere: the link goes, the
  // folder it points to keeps its files.
  const fs::path elsewhere = root / "elsewhere";
  WriteText(elsewhere / "precious.jpg", "x");
  fs::create_directories(media / "B");
  fs::create_directory_symlink(elsewhere, media / "B" / "Pictures");
  WriteText(media / "B/Sounds/s", "x");
  calls.clear();
  choose("PurgeMedia");
  EXPECT_EQ(calls, (Calls {"max:1"}));
  EXPECT_TRUE(fs::exists(elsewhere / "precious.jpg"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(media / "B" / "Pictures")));
  EXPECT_FALSE(fs::exists(media / "B"));
  // A linked server folder is left whole as well.
  fs::create_directory_symlink(elsewhere, media / "C");
  fs::create_directories(elsewhere / "Pictures");
  WriteText(elsewhere / "Pictures/q", "x");
  choose("PurgeMedia");
  EXPECT_TRUE(fs::exists(elsewhere / "Pictures/q"));
}

// The program's own installs: the quit asks the script editor first, and Cancel leaves every
// tab as it was, none of them marked broken (they would act offline after the Cancel).
TEST_F(AppMenuTest, QuitAnsweredCancelForUnsavedScriptEditsLeavesEveryTabOnline) {
  const fs::path data = root / "data" / "support";
  fs::create_directories(data);
  app->UserSupport = fw::FolderItem(data.string());
  Globals::App.UserSupport = app->UserSupport;
  InstallMainWindowHooks();
  InstallScriptEditorSide();
  auto w = Main();
  ASSERT_FALSE(w->roomarray.empty());
  for (const auto& room : w->roomarray) room->error = false;  // as online tabs are
  auto editor = CyborgEditor::Instance();
  ASSERT_TRUE(fw::RunLoopUntil([&] { return editor->Loaded(); }, 10000));
  editor->CustomEditField1->SetSelectedText("ON SIGNON { }");
  int asked = 0;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    ++asked;
    return &d.CancelButton;
  };
  EXPECT_FALSE(choose("FileQuit"));
  EXPECT_EQ(asked, 1);
  for (const auto& room : w->roomarray) EXPECT_FALSE(room && room->error) << "a tab was marked broken";
  EXPECT_FALSE(w->IsClosed());
  EXPECT_FALSE(editor->IsClosed());
  // Ctrl+E on an editor that keeps its edits: it stays, and so does its mark.
  EXPECT_TRUE(choose("FileEditCyborg"));
  EXPECT_FALSE(editor->IsClosed());
  EXPECT_TRUE(bar()->Find("FileEditCyborg")->Checked());

  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.AlternateActionButton; };
  EXPECT_TRUE(choose("FileEditCyborg"));
  EXPECT_TRUE(editor->IsClosed());
  EXPECT_FALSE(bar()->Find("FileEditCyborg")->Checked());
  fw::MessageDialog::TestHook = nullptr;
  KeldarSocketHooks::PacketLog = nullptr;
  Globals::ScriptMessageBoxAsk = nullptr;
  w.reset();
  ForgetMainWindow();
  UninstallMainWindowHooks();
  Globals::App.UserSupport = {};
}

}  // namespace
}  // namespace kc_app_test

#include "app/SmallWindowsSide.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "core/Globals.h"
#include "core/ProgressGuard.h"
#include "platform/loop/Loop.h"
#include "props/PropBagStore.h"
#include "ui/ProgressDisplay.h"
#include "ui/emoticons/SeasonalEmojis.h"
#include "windows/small/progresswindow.h"
#include "tests/app/SmallWindowsInstalled.h"

namespace kc_app_test {
namespace {

// A media purge chosen while the bag's backup lets events in through the progress window
// is refused, and the menu shows the long operations disabled until the backup is done.
TEST_F(AppMenuTest, NoSecondLongOperationStartsInsideTheFirstsEventPass) {
  const fs::path data = root / "data" / "support", media = data / "Media";
  app->UserSupport = fw::FolderItem(data.string());
  Globals::App.UserSupport = app->UserSupport;
  WriteText(media / "A/Pictures/p1", "x");
  const fs::path bag = data / "PropBag.bundle";
  WriteText(bag / (Globals::PackageName() + ".props"), std::string(3 << 20, 'p'));
  InstallSmallWindows();
  AppMenuServices::Install(menus);  // the recorder answers the menus; the bag's progress stays the window's
  int64_t clock = 0;
  progresswindow::TicksForTests = [&] { return clock += 400; };  // every step may let events in
  menus->confirm = true;
  bool enabledDuring = true, purgeTried = false;
  fw::CallLater(0, [&] {
    purgeTried = true;
    choose("PurgeMedia");
    app->SetMenuBar(bar());
    app->Event_EnableMenuItems();
    enabledDuring = bar()->Find("PurgeMedia")->Enabled();
  });
  EXPECT_TRUE(PropM::BackupPropBag(fw::FolderItem(bag.string())));
  EXPECT_TRUE(purgeTried) << "the backup let no events in";
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(fs::exists(media / "A/Pictures/p1")) << "the purge ran inside the backup";
  EXPECT_EQ(calls, Calls {});
  EXPECT_FALSE(ProgressGuard::Busy());
  app->Event_EnableMenuItems();
  EXPECT_TRUE(bar()->Find("PurgeMedia")->Enabled());
  choose("PurgeMedia");
  EXPECT_FALSE(fs::exists(media / "A")) << "once the backup is over the purge runs";
  progresswindow::TicksForTests = nullptr;
  if (auto w = progresswindow::IfOpen()) w->Close();
  auto& store = PropM::StoreHooks();
  store.ProgressMessage = nullptr, store.ProgressMaximum = nullptr, store.ProgressValue = nullptr;
  store.ProgressStep = nullptr, store.ProgressClose = nullptr;
  ChatBarServices::Current() = ChatBarServices {};
  SeasonalEmojis::RefreshPicker = nullptr;
  ProgressDisplay::Install(nullptr);
  app->SetMenuBar(nullptr);
  Globals::App.UserSupport = {};
}

// A backup of a 3 MiB bag file in the real progress window: the bar counts thousandths, and
// after the first 1 MiB chunk the window shows a third and the loop has had its turn.
TEST_F(AppMenuTest, TheBagBackupFillsTheProgressBarByThousandthsAndServesTheLoopEachChunk) {
  const fs::path data = root / "data" / "support";
  app->UserSupport = fw::FolderItem(data.string());
  Globals::App.UserSupport = app->UserSupport;
  const fs::path bag = data / "PropBag.bundle";
  WriteText(bag / (Globals::PackageName() + ".props"), std::string(3 << 20, 'p'));
  SmallWindowsInstalled installed;
  struct Seen {
    int64_t value = -1, maximum = -1;
  } seen;
  fw::CallLater(0, [&] {
    if (auto w = progresswindow::IfOpen()) seen = {w->value, w->maximum};
  });
  EXPECT_TRUE(PropM::BackupPropBag(fw::FolderItem(bag.string())));
  EXPECT_EQ(seen.maximum, 1000) << "the loop had no turn during the copy, or the bar kept its end of 100";
  EXPECT_EQ(seen.value, 333);
  Globals::App.UserSupport = {};
}

}  // namespace
}  // namespace kc_app_test
