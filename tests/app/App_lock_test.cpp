// The start-up lock's gate and dialogs, answered by the test: prompts through the session's
// dialog hooks (and once through the real modal prompt), the questions through the
// framework's message dialog, with a clock the test sets.
#include "tests/app/AppFixture.h"

#include <deque>

#include "app/AppDialogs.h"
#include "core/AppLockStore.h"
#include "core/Strings.h"

namespace kc_app_test {
namespace {

// Drives the start-up lock with scripted replies and checks what it leaves in the settings.
// ScriptedDialogs hands out queued answers to the password prompts and records the questions and
// message boxes. LockTest sends the framework's message dialogs to a queue of button letters,
// catches the prompt that shows a new code, and replaces the clock and the wait, so delays are
// recorded and not slept through. A test queues its answers, calls AppLockGate and compares the
// records with Pref. The last test swaps the scripted dialogs for the real ones and runs the whole
// start-up.
struct ScriptedDialogs : SessionHooks::Dialogs {
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> asked, told;
  std::optional<std::string> Prompt(const std::string& title, const std::string& question, bool password) override {
    EXPECT_EQ(title, "KeldarChat");
    EXPECT_TRUE(password);
    asked.push_back(question);
    // A script that runs short counts as Cancel, so a gate that asks more often than expected ends
    // instead of asking forever.
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  void MessageBox(const std::string& text) override { told.push_back(text); }
};

class LockTest : public AppTest {
public:
  void SetUp() override {
    AppTest::SetUp();
    dialogs = std::make_shared<ScriptedDialogs>();
    // The fixture keeps its own pointer to the same object, so a test can queue answers and read
    // the records while the hooks use it.
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>(dialogs));
    // The member is read at each call, so moving "now" in a test takes effect at once.
    app->Now = [this] { return now; };
    app->LockWait = [this](int64_t ms) { waits.push_back(ms); };
    fw::MessageDialog::TestHook = [this](fw::MessageDialog& d) -> fw::MessageDialogButton* {
      questions.push_back(d.Message);
      alternateShown.push_back(d.AlternateActionButton.Visible);
      // With no letter queued the action button is pressed, so a test that only enters wrong
      // passwords need not script the dialogs between them.
      const char which = buttons.empty() ? 'a' : buttons.front();
      if (!buttons.empty()) buttons.pop_front();
      return which == 'a' ? &d.ActionButton : which == 'l' ? &d.AlternateActionButton : &d.CancelButton;
    };
    // The outer optional says that the test answers the prompt, the inner one holds the text, or
    // nothing for Cancel. This hook accepts the new code as shown, and expects it unmasked because
    // the user has to be able to read it.
    fw::PromptTestHook = [this](const fw::PromptRequest& r) -> std::optional<std::optional<std::string>> {
      EXPECT_FALSE(r.Masked);
      shownCodes.push_back(r.DefaultText);
      return std::optional<std::string>(r.DefaultText);
    };
    Pref::AppLockSetPassword("pw");
    code = Pref::AppLockNewCode();
  }
  void Answer(std::initializer_list<std::optional<std::string>> a) { dialogs->answers.assign(a.begin(), a.end()); }

  std::shared_ptr<ScriptedDialogs> dialogs;
  double now = 1'800'000'000;
  std::vector<int64_t> waits;
  std::deque<char> buttons;  // 'a' action, 'l' alternate (lost both), 'c' cancel
  std::vector<std::string> questions, shownCodes;
  std::vector<bool> alternateShown;
  std::string code;
};

TEST_F(LockTest, CancelQuitsAndChangesNothing) {
  const std::string hash = Pref::appLockHash;
  Answer({std::nullopt});
  EXPECT_FALSE(app->AppLockGate());
  EXPECT_EQ(Pref::appLockHash, hash);
  EXPECT_TRUE(Pref::appLockOn);
}

TEST_F(LockTest, PasswordOrCodeOpenTheLock) {
  struct Case {
    const char* name;
    double resetAt;
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> told;  // message boxes, in order
    bool passed;
  };
  const std::string pending = "pending";  // placeholder for the pending notice
  // In the last row the code opens the choice, the blank entry brings the empty notice, "a"
  // against "A" differs in case and brings the mismatch notice, and "b" twice is accepted: six
  // answers, three message boxes.
  const Case cases[] = {
      {"the password", 0, {"pw"}, {}, true},
      {"the password while a removal is pending cancels it", now + 100, {"pw"},
       {pending, Strings::appLockResetCanceled()}, true},
      {"the code: a new password and code are chosen", 0, {"CODE", "new", "new"}, {Strings::appLockCodeUsed()}, true},
      {"the code, choice cancelled: back to the lock, old password still good", 0, {"CODE", std::nullopt, "pw"},
       {Strings::appLockCodeUsed()}, true},
      {"blank and mismatched choices are asked again", 0, {"CODE", "  ", "a", "A", "b", "b"},
       {Strings::appLockCodeUsed(), Strings::appLockEmpty(), Strings::nickpwMismatch()}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Pref::appLockResetAt = c.resetAt;
    dialogs->answers.clear();
    // "CODE" stands for the code that this row's SetUp has just made, which did not exist when the
    // table was built.
    for (auto a : c.answers) dialogs->answers.push_back(a && *a == "CODE" ? std::optional<std::string>(code) : a);
    const std::string oldCode = code;
    EXPECT_EQ(app->AppLockGate(), c.passed);
    ASSERT_EQ(dialogs->told.size(), c.told.size());
    // The pending notice is checked only through the number of boxes; the others are compared at
    // their own place in the order.
    for (size_t i = 0; i < c.told.size(); ++i)
      if (c.told[i] != pending) { EXPECT_EQ(dialogs->told[i], c.told[i]); }
    // Getting through the lock, by password or by code, always ends a pending removal.
    EXPECT_EQ(Pref::appLockResetAt, 0);
    // The row is picked by the word "chosen" in its name, so rewording that name would silently
    // drop these checks.
    if (std::string(c.name).find("chosen") != std::string::npos) {
      EXPECT_TRUE(Pref::AppLockCheck("new"));
      ASSERT_EQ(shownCodes.size(), 1u);
      EXPECT_TRUE(Pref::AppLockCheckCode(shownCodes[0]));
      // Choosing a new password also replaces the code, and the one just used must stop working.
      EXPECT_FALSE(Pref::AppLockCheckCode(oldCode));
    }
  }
}

TEST_F(LockTest, ADueRemovalTakesTheLockOffWithoutAsking) {
  // A removal time equal to the present already counts as due.
  Pref::appLockResetAt = now;
  EXPECT_TRUE(app->AppLockGate());
  EXPECT_FALSE(Pref::appLockOn);
  EXPECT_TRUE(dialogs->asked.empty());
  EXPECT_EQ(dialogs->told, (std::vector<std::string>{Strings::appLockResetDone()}));
}

TEST_F(LockTest, WrongEntriesAskAgainAndWaitLongerAfterTheThird) {
  // Five wrong entries, the empty one among them, come before the right one. The first two cost no
  // wait, the third to fifth 1000, 2000 and 4000 ms.
  Answer({"x", "", "y", "z", "w", "pw"});
  EXPECT_TRUE(app->AppLockGate());
  EXPECT_EQ(questions.size(), 5u);
  EXPECT_EQ(questions.front(), Strings::appLockWrongHint());
  EXPECT_EQ(waits, (std::vector<int64_t>{1000, 2000, 4000}));
  EXPECT_EQ(alternateShown, std::vector<bool>(5, true));
  struct Case {
    int64_t wrong, ms;
  } delays[] = {{0, 0}, {2, 0}, {3, 1000}, {4, 2000}, {5, 4000}, {7, 16000}, {8, 30000}, {40, 30000}};
  // The delay doubles from the third wrong entry on, so the seventh gives 16000. The eighth would
  // give 32000 and is held at 30000, and a count as high as 40 must stay there too.
  for (auto d : delays) EXPECT_EQ(AppClass::AppLockDelayMs(d.wrong), d.ms) << d.wrong;
}

TEST_F(LockTest, LostBothStartsTheWaitAndQuits) {
  Pref::appLockWaitHours = 24;
  Answer({"wrong"});
  buttons = {'l', 'a'};  // lost both, then "Start the wait"
  EXPECT_FALSE(app->AppLockGate());
  EXPECT_EQ(Pref::appLockResetAt, now + 24 * 3600);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1], Strings::Fill(Strings::appLockResetAsk(), {app->AppLockWhen(now + 24 * 3600)}));
  EXPECT_EQ(dialogs->told.back(), Strings::Fill(Strings::appLockResetStarted(), {app->AppLockWhen(now + 24 * 3600)}));
  // The request is on disk before the quit.
  Pref::ResetToInitialValues();
  // The values in memory were wiped just before, so what is checked next can only come from the
  // saved file. The password still works, since asking for the removal does not yet take the lock
  // off.
  Pref::LoadSavePrefs(true);
  EXPECT_EQ(Pref::appLockResetAt, now + 24 * 3600);
  EXPECT_TRUE(Pref::AppLockCheck("pw"));
}

TEST_F(LockTest, CancellingTheRemovalReturnsToTheLockAndPendingHidesLostBoth) {
  Answer({"wrong", "pw"});
  // The first letter chooses "lost both", the second cancels the question about starting the wait,
  // and the gate then asks again and takes "pw".
  buttons = {'l', 'c'};
  EXPECT_TRUE(app->AppLockGate());
  EXPECT_EQ(Pref::appLockResetAt, 0);

  Pref::appLockResetAt = now + 10;
  alternateShown.clear();
  // A wrong entry followed by Cancel leaves the pending removal as it was; only opening the lock
  // would end it.
  Answer({"wrong", std::nullopt});
  buttons = {'a'};
  EXPECT_FALSE(app->AppLockGate());
  EXPECT_EQ(alternateShown, std::vector<bool>{false});
  EXPECT_EQ(Pref::appLockResetAt, now + 10);
}

TEST_F(LockTest, WaitChoicesAndTexts) {
  EXPECT_EQ(app->AppLockWaitChoices(), (std::vector<int64_t>{12, 24, 72, 168, 360, 720}));
  // The last row is a number of hours that is not on offer: it falls back to index 2, and the text
  // follows the fallback, "3 days" and not "5 hours".
  struct Case {
    int64_t hours, index;
    std::string text;
  } cases[] = {{12, 0, "12 hours"}, {24, 1, "1 day"}, {72, 2, "3 days"}, {168, 3, "7 days"},
               {360, 4, "15 days"}, {720, 5, "30 days"}, {5, 2, "3 days"}};
  for (const auto& c : cases) {
    EXPECT_EQ(app->AppLockWaitIndex(c.hours), c.index) << c.hours;
    EXPECT_EQ(app->AppLockWaitText(c.hours), c.text) << c.hours;
  }
}

// The start-up with the lock on, through the program's own modal prompt.
TEST_F(LockTest, TheStartUpAsksThroughTheRealPromptAndStopsWhenRefused) {
  struct Case {
    std::optional<std::string> answer;
    bool passed;
  } cases[] = {{std::nullopt, false}, {std::string("open sesame"), true}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    StorePrefs([] { Pref::AppLockSetPassword("open sesame"); });
    SessionHooks::Install(std::shared_ptr<SessionHooks::Dialogs>(std::make_shared<AppDialogs>()));
    Record();
    std::vector<fw::PromptRequest> seen;
    // This replaces the hook from SetUp, which expects an unmasked prompt and would fail on the
    // password prompt.
    fw::PromptTestHook = [&](const fw::PromptRequest& r) -> std::optional<std::optional<std::string>> {
      seen.push_back(r);
      EXPECT_TRUE(Globals::App.AppLocked);
      return std::optional<std::optional<std::string>>(c.answer);  // answered: OK with the text, or Cancel
    };
    app->Event_Open();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Message, Strings::appLockLocked());
    EXPECT_TRUE(seen[0].Masked);
    EXPECT_EQ(app->AppOpenComplete, c.passed);
    EXPECT_EQ(Globals::App.AppLocked, !c.passed);
    if (!c.passed) {
      // The lock being the last step recorded shows that no later start-up step ran after the
      // refusal.
      EXPECT_EQ(app->mStepsRun.back(), "start-up lock");
      EXPECT_EQ(quitRequests, 1);
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "PropBag.PropBagInitialize"), 0);
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "Main.Show"), 0);
      // Nothing goes out on the network while the program stays locked.
      for (const char* lookUp : {"Translation.Init", "MediaSearch.FetchGiphyKey", "MediaSearch.FetchPixabayKey"})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), lookUp), 0) << lookUp;
      // Closing after a refused start must not log a clean shutdown.
      app->CloseWork();
      EXPECT_EQ(SessionLog().find("== clean shutdown "), std::string::npos);
    } else {
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "Main.LinuxSplashResizeAgain"), 1);
    }
  }
}

}  // namespace
}  // namespace kc_app_test
