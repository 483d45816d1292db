// The application's events: activation, menu enabling on a real menu bar (the paste item
// follows a real clipboard), and the handler of errors that the event handlers let out.
#include "tests/app/AppFixture.h"

#include "app/MonitorFolder.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"

namespace kc_app_test {
namespace {

// Name and caption start out the same, so an item can be found by the text given here, and a
// caption changed later stands out.
std::shared_ptr<fw::MenuItem> Menu(const std::string& name, std::initializer_list<std::string> items) {
  auto menu = fw::MenuItem::Create(name, name);
  for (const auto& item : items) menu->Append(fw::MenuItem::Create(item, item));
  return menu;
}

// Activation is tried on both sides of Event_Open, since it can arrive before the start-up has
// run; AppActive has to follow either way.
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
  // The order inside EditMenu matters: the separator counts as an item, which puts EditPaste at
  // index 4, the place checked further down.
  auto bar = fw::MenuItem::Create("MenuBar");
  bar->Append(Menu("EditMenu", {"EditUndo", "EditCut", "EditCopy", "EditSep", "EditPaste"}));
  bar->Append(Menu("ViewMenu", {"ViewChatBarClassic", "ViewChatBarCompact", "ViewChatBarPinBottom"}));
  bar->Append(Menu("OptionsMenu", {"OptionsTranslate", "OptionsBack", "OptionsForth", "OptionsSoundVolume"}));
  bar->Append(Menu("HistoryMenu", {"HistoryHome"}));
  app->SetMenuBar(bar);
  for (const char* name : {"OptionsBack", "OptionsForth", "HistoryHome"}) bar->Find(name)->SetEnabled(false);

  // last is the index of the newest history entry, not the number of entries.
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
    // Disabled again for each row, so an item enabled by the row before cannot pass for this row's
    // result.
    for (const char* name : {"OptionsBack", "OptionsForth", "HistoryHome"}) bar->Find(name)->SetEnabled(false);
    Pref::chatBarCompact = c.compact;
    Pref::translateEnabled = c.translate;
    Pref::translateTargetLang = c.lang;
    Pref::homekeldar = c.home;
    main->historyIndex = c.index;
    // last + 1 entries make last the final index. In the first row index 1 of 0..3 allows forward
    // but not back; in the second, index 2 of 0..2 allows back but not forward; in the third,
    // index 3 of 0..4 allows both. Back therefore needs more than index 1.
    main->history.assign(size_t(c.last + 1), "h:1/1");
    app->Event_EnableMenuItems();
    EXPECT_EQ(bar->Find("ViewChatBarCompact")->Checked(), c.compact);
    EXPECT_EQ(bar->Find("ViewChatBarClassic")->Checked(), !c.compact);
    // The language is shown in capitals, and only while translation is on: "de" gives "Translate
    // (DE)", but the third row has "fr" with translation off and expects the plain caption. An
    // empty language gives the plain caption too.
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
  // The flag follows the clipboard only after the loop has run, so the test waits for it before
  // enabling the menus.
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return fw::Clipboard::PictureFlag(); }, 10000));
  bar->RunEnabling();
  // Taken by position because the item's name changes along with its caption. The same item is
  // checked again after the text is copied, which shows that it was changed back and not replaced.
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
  // The preference is turned over but the tick must stay as the last row left it, so it now equals
  // the opposite of the preference.
  Pref::chatBarCompact = !Pref::chatBarCompact;
  app->Event_EnableMenuItems();
  EXPECT_EQ(bar->Find("ViewChatBarCompact")->Checked(), !Pref::chatBarCompact);
}

// With crash reporting on, the crash dialog asks; "Send report" sends the crash with its
// stack and the log, "Send with a note…" opens the report window over the pending crash,
// "Don't send" sends nothing. Off, the standard alert asks whether to go on: only Continue
// goes on; Exit, or the alert ended without a button, ends the program.
TEST_F(AppTest, UnhandledErrorsAskOnceAndSwallowReentrantOnes) {
  Record();
  Globals::SetDataFolder(fw::FolderItem((root / "data").string()));
  fs::create_directories(root / "data");
  const std::string text = "IOException (112): disk gone";
  struct Case {
    bool reporting;
    const char* button;          // "send", "note", "dont", "Continue", "Exit", "closed"
    std::optional<bool> dialog;  // the report window's answer
    bool goesOn, sends, opensWindow;
  } cases[] = {
      {true, "send", std::nullopt, true, true, false},
      {true, "note", true, true, false, true},
      {true, "note", false, false, false, true},
      {true, "dont", std::nullopt, true, false, false},
      {false, "Continue", std::nullopt, true, false, false},
      {false, "Exit", std::nullopt, false, false, false},
      {false, "closed", std::nullopt, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    calls.clear();
    reports->sent.clear();
    quitRequests = 0;
    // The rows that open the report window leave a pending crash behind; without clearing, the
    // next row would find it.
    Globals::pendingCrashSummary.clear();
    Globals::pendingCrashStack.clear();
    Globals::pendingCrashException.clear();
    Pref::crashReportingEnabled = c.reporting;
    reports->dialogAnswer = c.dialog;
    // Copies, since the dialog itself is gone by the time its texts are checked. Their number also
    // shows that each error asks exactly once.
    std::vector<fw::MessageDialog> asked;
    // Its address matches no button of the dialog, which is how a closed alert is told apart from
    // Exit.
    fw::MessageDialogButton closed;  // none of the dialog's own: ended without a button
    // The answer is a pointer to a button of the dialog passed in, not of a copy. In the standard
    // alert Continue is the action button and Exit the cancel button, while in the crash dialog
    // cancel means "Don't send". The hook refers to this row's variables, so it is set anew for
    // each row.
    fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
      asked.push_back(d);
      const std::string b = c.button;
      if (b == "send") return &d.ActionButton;
      if (b == "note") return &d.AlternateActionButton;
      if (b == "dont") return &d.CancelButton;
      if (b == "closed") return &closed;
      return b == "Exit" ? &d.CancelButton : &d.ActionButton;
    };
    bool goesOn = false;
    try {
      // Really thrown, so that the error carries the stack the report needs. Message and code
      // together give the expected text "IOException (112): disk gone".
      throw fw::IOException("disk gone", 112);
    } catch (...) {
      goesOn = app->Event_UnhandledException(std::current_exception());
    }
    EXPECT_EQ(goesOn, c.goesOn);
    // Going on and asking to quit exclude each other: a false result comes with exactly one quit
    // request.
    EXPECT_EQ(quitRequests, c.goesOn ? 0 : 1);
    // Must stop the test on failure, because asked[0] is read next.
    ASSERT_EQ(asked.size(), 1u);
    const auto& d = asked[0];
    if (c.reporting) {
      EXPECT_EQ(d.Title, "KeldarChat hit an unexpected error");
      EXPECT_EQ(d.Message, "KeldarChat hit an unexpected error");
      EXPECT_EQ(d.Explanation, "Sending us a short report helps us fix the bug. Nothing personal is sent.\n\n" +
                                   Strings::reportbug_beta_hint());
      EXPECT_EQ(d.ActionButton.Caption, "Send report");
      EXPECT_TRUE(d.ActionButton.Default);
      EXPECT_EQ(d.AlternateActionButton.Caption, "Send with a note\u2026");
      EXPECT_EQ(d.CancelButton.Caption, "Don't send");
      EXPECT_TRUE(d.AlternateActionButton.Visible && d.CancelButton.Visible);
    } else {
      EXPECT_EQ(d.Message, "An unexpected error occurred: " + text);
      EXPECT_EQ(d.IconKind, fw::MessageDialog::Caution);
      EXPECT_EQ(d.ActionButton.Caption, "Continue");
      EXPECT_EQ(d.CancelButton.Caption, "Exit");
      EXPECT_TRUE(d.CancelButton.Visible);
      EXPECT_FALSE(d.AlternateActionButton.Visible);
    }
    ASSERT_EQ(reports->sent.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      const auto& r = reports->sent[0];
      EXPECT_EQ(r.kind, "crash");
      EXPECT_EQ(r.summary, text);
      EXPECT_EQ(r.exception, text);
      EXPECT_TRUE(r.flag) << "the log goes with it";
      EXPECT_TRUE(r.steps.empty() && r.email.empty() && r.log.empty());
      EXPECT_FALSE(r.stack.empty()) << "the frames where it was raised";
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BugReports.ShowReportBugDialog"), c.opensWindow ? 1 : 0);
    // The report window takes the crash from these globals, so they must still be filled after it
    // was shown. On the other paths they stay empty.
    if (c.opensWindow) {
      EXPECT_EQ(Globals::pendingCrashSummary, text);
      EXPECT_EQ(Globals::pendingCrashException, text);
      EXPECT_FALSE(Globals::pendingCrashStack.empty());
    } else {
      EXPECT_TRUE(Globals::pendingCrashSummary.empty() && Globals::pendingCrashStack.empty());
    }
    // The mark has to be down again after each error, or the next one would be swallowed as
    // re-entrant.
    EXPECT_FALSE(app->mInUnhandledException);
  }

  // "~xt reentry": the second error arrives while the first one's dialog is up.
  Pref::crashReportingEnabled = true;
  // Called repeatedly while the dialog is up. It returns null until the crash ring holds the line
  // about the swallowed error, then presses "Don't send". Answering at once would close the dialog
  // before the second error could arrive.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    for (const std::string& line : Globals::mCrashRing)
      if (line.find("Re-entrant unhandled exception swallowed") != std::string::npos) return &d.CancelButton;
    return nullptr;  // the dialog stays up, the loop runs
  };
  try {
    app->SimulateReentrantCrash();
  } catch (...) {
    // True because "Don't send" lets the program go on, as in the table above.
    EXPECT_TRUE(app->Event_UnhandledException(std::current_exception()));
  }
  // The ring is kept in memory, so it is written out before the file is read.
  Globals::CrashRingFlush();
  const std::string ring = ReadText(root / "data" / "logs" / "crashring.log");
  EXPECT_NE(ring.find("[ERR] Re-entrant unhandled exception swallowed: IOException Synthetic IO 112 from ~xt reentry "
                      "(2nd / re-entrant)"),
            std::string::npos);
  fw::MessageDialog::TestHook = nullptr;
}

}  // namespace
}  // namespace kc_app_test

namespace kc_app_test {
namespace {

TEST_F(AppTest, FoldersAreNeverWatchedHere) {
  const fs::path folder = root / "watched";
  fs::create_directories(folder);
  const fw::FolderItem item(folder.string());
  // The folder really changes, so the false answer below does not come from there being nothing to
  // report.
  WriteText(folder / "changed.txt", "x");
  EXPECT_FALSE(MonitorFolder::HasChangedWFS(item));
  // Stopping must be harmless even though no watch was ever started.
  MonitorFolder::StopWatchingForChangesWFS(item);
}

}  // namespace
}  // namespace kc_app_test
