// The application's events: activation, menu enabling on a real menu bar (the paste item
// follows a real clipboard), and the handler of errors that the event handlers let out.
#include "tests/app/AppFixture.h"

#include "app/MonitorFolder.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"

namespace kc_app_test {
namespace {

std::shared_ptr<fw::MenuItem> Menu(const std::string& name, std::initializer_list<std::string> items) {
  auto menu = fw::MenuItem::Create(name, name);
  for (const auto& item : items) menu->Append(fw::MenuItem::Create(item, item));
  return menu;
}

TEST_F(AppTest, ActivationOnlyNotesItselfUntilTheStartUpCompleted) {
  app->dockmsgcounter = 3;
  app->Event_Activate();
  EXPECT_TRUE(Globals::AppActive);
  app->Event_Deactivate();
  EXPECT_FALSE(Globals::AppActive);
  app->Event_Open();
  app->Event_Deactivate();
  app->Event_Activate();
  EXPECT_TRUE(Globals::AppActive);
  EXPECT_FALSE(app->Event_HandleAppleEvent("aevt", "odoc"));
  EXPECT_FALSE(app->XPorOLDER());
}

TEST_F(AppTest, MenuEnablingFollowsPreferencesHistoryAndClipboard) {
  Record();
  auto bar = fw::MenuItem::Create("MenuBar");
  bar->Append(Menu("EditMenu", {"EditUndo", "EditCut", "EditCopy", "EditSep", "EditPaste"}));
  bar->Append(Menu("ViewMenu", {"ViewChatBarClassic", "ViewChatBarCompact", "ViewChatBarPinBottom"}));
  bar->Append(Menu("OptionsMenu", {"OptionsTranslate", "OptionsBack", "OptionsForth", "OptionsSoundVolume"}));
  bar->Append(Menu("HistoryMenu", {"HistoryHome"}));
  app->SetMenuBar(bar);
  for (const char* name : {"OptionsBack", "OptionsForth", "HistoryHome"}) bar->Find(name)->SetEnabled(false);

  struct Case {
    bool compact, translate;
    std::string lang;
    int64_t index, last;
    std::string home;
    std::string caption;
    bool back, forth, homeOn;
  } cases[] = {
      {true, true, "de", 1, 3, "", "Translate (DE)", false, true, false},
      {false, true, "", 2, 2, "h:1", "Translate", true, false, true},
      {false, false, "fr", 3, 4, "", "Translate", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption + " " + std::to_string(c.index));
    for (const char* name : {"OptionsBack", "OptionsForth", "HistoryHome"}) bar->Find(name)->SetEnabled(false);
    Pref::chatBarCompact = c.compact;
    Pref::translateEnabled = c.translate;
    Pref::translateTargetLang = c.lang;
    Pref::homekeldar = c.home;
    main->historyIndex = c.index;
    main->history.assign(size_t(c.last + 1), "h:1/1");
    app->Event_EnableMenuItems();
    EXPECT_EQ(bar->Find("ViewChatBarCompact")->Checked(), c.compact);
    EXPECT_EQ(bar->Find("ViewChatBarClassic")->Checked(), !c.compact);
    EXPECT_EQ(bar->Find("OptionsTranslate")->Caption(), c.caption);
    EXPECT_EQ(bar->Find("OptionsTranslate")->Checked(), c.translate);
    EXPECT_EQ(bar->Find("OptionsBack")->Enabled(), c.back);
    EXPECT_EQ(bar->Find("OptionsForth")->Enabled(), c.forth);
    EXPECT_EQ(bar->Find("HistoryHome")->Enabled(), c.homeOn);
  }

  // A picture on the clipboard turns the fifth Edit item into the picture paste.
  auto picture = fw::Picture::New(8, 8);
  fw::Clipboard::PictureFlag();
  fw::Clipboard::SetPicture(picture);
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return fw::Clipboard::PictureFlag(); }, 10000));
  bar->RunEnabling();
  auto paste = bar->Find("EditMenu")->ItemAt(4);
  EXPECT_EQ(paste->Caption(), "Paste image");
  EXPECT_EQ(paste->Name(), "EditPasteAvatar");
  EXPECT_TRUE(paste->Enabled());
  fw::Clipboard::SetText("just text");
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return !fw::Clipboard::PictureFlag(); }, 10000));
  bar->RunEnabling();
  EXPECT_EQ(paste->Caption(), "Paste");
  EXPECT_EQ(paste->Name(), "EditPaste");

  // Once the main window closed while quitting, nothing changes.
  Globals::MainClosed = true;
  Pref::chatBarCompact = !Pref::chatBarCompact;
  app->Event_EnableMenuItems();
  EXPECT_EQ(bar->Find("ViewChatBarCompact")->Checked(), !Pref::chatBarCompact);
}

TEST_F(AppTest, UnhandledErrorsAskOnceAndSwallowReentrantOnes) {
  Record();
  Globals::SetDataFolder(fw::FolderItem((root / "data").string()));
  fs::create_directories(root / "data");
  struct Case {
    bool reporting;
    std::optional<bool> dialog;  // the report dialog's answer; none: no such dialog
    const char* alertButton;     // "Continue", "Exit" or none
    bool goesOn;
  } cases[] = {
      {true, true, nullptr, true},
      {true, false, nullptr, false},
      {true, std::nullopt, "Continue", true},
      {false, true, "Exit", false},
  };
  for (const auto& c : cases) {
    calls.clear();
    quitRequests = 0;
    Pref::crashReportingEnabled = c.reporting;
    reports->dialogAnswer = c.dialog;
    std::vector<std::string> alerts;
    fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
      alerts.push_back(d.Message);
      return c.alertButton && std::string(c.alertButton) == "Exit" ? &d.AlternateActionButton : &d.ActionButton;
    };
    const bool goesOn = app->Event_UnhandledException(std::make_exception_ptr(fw::IOException("disk gone", 112)));
    EXPECT_EQ(goesOn, c.goesOn);
    EXPECT_EQ(quitRequests, c.goesOn ? 0 : 1);
    EXPECT_EQ(alerts.size(), c.alertButton ? 1u : 0u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BugReports.ShowReportBugDialog"), c.reporting ? 1 : 0);
    EXPECT_NE(Globals::pendingCrashSummary.find("IOException (112): disk gone"), std::string::npos);
    EXPECT_FALSE(app->mInUnhandledException);
  }

  // "~xt reentry": the second error arrives while the first is being handled.
  struct Slow : StartupServices::BugReports {
    std::optional<bool> ShowReportBugDialog() override {
      fw::DoEvents(1000);  // the dialog is up; the loop runs
      return true;
    }
  };
  StartupServices::Install(std::shared_ptr<StartupServices::BugReports>(std::make_shared<Slow>()));
  Pref::crashReportingEnabled = true;
  try {
    app->SimulateReentrantCrash();
  } catch (...) {
    EXPECT_TRUE(app->Event_UnhandledException(std::current_exception()));
  }
  Globals::CrashRingFlush();
  const std::string ring = ReadText(root / "data" / "logs" / "crashring.log");
  EXPECT_NE(ring.find("[ERR] Re-entrant unhandled exception swallowed: IOException Synthetic IO 112 from ~xt reentry "
                      "(2nd / re-entrant)"),
            std::string::npos);
}

}  // namespace
}  // namespace kc_app_test

namespace kc_app_test {
namespace {

TEST_F(AppTest, FoldersAreNeverWatchedHere) {
  const fs::path folder = root / "watched";
  fs::create_directories(folder);
  const fw::FolderItem item(folder.string());
  WriteText(folder / "changed.txt", "x");
  EXPECT_FALSE(MonitorFolder::HasChangedWFS(item));
  MonitorFolder::StopWatchingForChangesWFS(item);
}

}  // namespace
}  // namespace kc_app_test
