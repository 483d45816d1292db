/*
 * Checks the parts of Globals that deal with windows: which button a key presses in a dialog, what
 * the standard alert shows and returns, and which windows become owned by the main window. The
 * tests steer Globals through its hooks, for the modifier keys, the main window and tooltips, and
 * answer alerts through the message dialog's test hook. The fixture starts the application before
 * each test and puts the hooks back afterwards, because they are process-wide and several capture
 * locals of a test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/Globals.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/loop/Loop.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Window.h"

namespace {

// A button as the themed push button presents itself to the dialog key rule.
class KeyButton : public fw::Canvas, public Globals::DialogButton {
public:
  KeyButton(bool isDefault, bool isCancel) : default_(isDefault), cancel_(isCancel) {}
  bool IsDefaultButton() const override { return default_; }
  bool IsCancelButton() const override { return cancel_; }
  // Counts the presses instead of acting, so a test can tell one press from two.
  void PushButton() override { ++pushed; }
  int pushed = 0;

private:
  bool default_, cancel_;
};

class GlobalsWindows : public testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    savedControl = Globals::AsyncControlKey;
    savedCommand = Globals::AsyncCommandKey;
    // Reads the fixture's field at each call, so a test can change the held key between calls
    // without setting the hook again.
    Globals::AsyncControlKey = [this] { return control; };
    Globals::AsyncCommandKey = [] { return false; };
  }
  void TearDown() override {
    Globals::AsyncControlKey = savedControl;
    Globals::AsyncCommandKey = savedCommand;
    // These hooks may refer to locals of the test that has just ended, so none may stay set.
    Globals::MainWindow = nullptr;
    Globals::IsTooltipWindow = nullptr;
    fw::MessageDialog::TestHook = nullptr;
  }
  bool control = false;
  std::function<bool()> savedControl, savedCommand;
};

}  // namespace

// Return and keypad enter look for a default button, escape for a cancel button. A key presses
// something only if exactly one visible, enabled button qualifies and control is not held. With
// two defaults nothing is pressed, but if one of them is hidden the other is the only candidate
// and gets the press.
TEST_F(GlobalsWindows, DialogKeyPressesTheOneQualifyingButton) {
  struct Spec {
    bool isDefault, isCancel, visible, enabled;
  };
  struct Case {
    const char* name;
    std::vector<Spec> buttons;
    std::string key;
    bool control;
    int pressed;  // index of the button pressed, -1 none
  } cases[] = {
      {"return presses default", {{true, false, true, true}, {false, true, true, true}}, "\r", false, 0},
      {"keypad enter too", {{true, false, true, true}}, "\x03", false, 0},
      {"escape presses cancel", {{true, false, true, true}, {false, true, true, true}}, "\x1B", false, 1},
      {"two defaults: neither", {{true, false, true, true}, {true, false, true, true}}, "\r", false, -1},
      {"escape with only default", {{true, false, true, true}}, "\x1B", false, -1},
      {"return with only cancel", {{false, true, true, true}}, "\r", false, -1},
      {"default and cancel by return", {{true, true, true, true}}, "\r", false, 0},
      {"default and cancel by escape", {{true, true, true, true}}, "\x1B", false, 0},
      {"hidden default not counted", {{true, false, false, true}, {true, false, true, true}}, "\r", false, 1},
      {"disabled default not counted", {{true, false, true, false}}, "\r", false, -1},
      {"control held", {{true, false, true, true}}, "\r", true, -1},
      {"another key", {{true, false, true, true}}, "a", false, -1},
      {"empty key", {{true, false, true, true}}, "", false, -1},
  };
  for (const Case& c : cases) {
    // A new window for each row keeps buttons of earlier rows from being counted as candidates.
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
    w->AddControl(std::make_shared<fw::PushButton>(), "plain");  // not a themed button
    std::vector<std::shared_ptr<KeyButton>> buttons;
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      auto b = std::make_shared<KeyButton>(c.buttons[i].isDefault, c.buttons[i].isCancel);
      b->SetVisible(c.buttons[i].visible);
      b->SetEnabled(c.buttons[i].enabled);
      w->AddControl(b, "b" + std::to_string(i));
      buttons.push_back(b);
    }
    // Must be set before DialogKey runs, since the control hook reads it during the call.
    control = c.control;
    // The return value tells whether a button was pressed, so it has to agree with the counters
    // checked below.
    EXPECT_EQ(Globals::DialogKey(w.get(), c.key), c.pressed >= 0) << c.name;
    for (size_t i = 0; i < buttons.size(); ++i)
      EXPECT_EQ(buttons[i]->pushed, static_cast<int>(i) == c.pressed ? 1 : 0) << c.name << " button " << i;
    w->Close();
  }
  EXPECT_FALSE(Globals::DialogKey(nullptr, "\r"));
}

TEST_F(GlobalsWindows, StandardAlertAnswersWithTheButtonChosen) {
  struct Case {
    std::string cancel, alternate;
    // The result is this number plus one: pressing cancel, 1, makes the alert return 2.
    int press;  // 0 action, 1 cancel, 2 alternate
    int64_t result;
  } cases[] = {{"", "", 0, 1}, {"Exit", "", 1, 2}, {"Exit", "Other", 2, 3}, {"Exit", "", 0, 1}};
  for (const Case& c : cases) {
    bool cancelShown = false, alternateShown = false;
    std::string message, explanation, action;
    // Runs in place of the user: it copies what the dialog would show and returns the button to be
    // taken as pressed. The copies are needed because the dialog is only reachable here.
    fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
      cancelShown = d.CancelButton.Visible;
      alternateShown = d.AlternateActionButton.Visible;
      message = d.Message;
      explanation = d.Explanation;
      action = d.ActionButton.Caption;
      // The order must match the meaning of press, which is the index into this array.
      fw::MessageDialogButton* buttons[] = {&d.ActionButton, &d.CancelButton, &d.AlternateActionButton};
      return buttons[c.press];
    };
    // Background clicks are suppressed until a quarter of a second, 250000 microseconds, after
    // some moment within the call. That moment is not known exactly, so the value is held between
    // the times read before and after the call.
    double before = fw::Microseconds();
    EXPECT_EQ(Globals::ShowStandardAlert(nullptr, 1, "Delete it?", "It cannot be undone.", "Continue", c.cancel,
                                         c.alternate),
              c.result);
    // An empty caption means the button is not shown at all.
    EXPECT_EQ(cancelShown, !c.cancel.empty());
    EXPECT_EQ(alternateShown, !c.alternate.empty());
    EXPECT_EQ(message, "Delete it?");
    EXPECT_EQ(explanation, "It cannot be undone.");
    EXPECT_EQ(action, "Continue");
    EXPECT_GE(Globals::suppressBgClickUntil, before + 250000);
    EXPECT_LE(Globals::suppressBgClickUntil, fw::Microseconds() + 250000);
  }
}

TEST_F(GlobalsWindows, StandardAlertIsShownOverTheOwnerGiven) {
  auto owner = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  // The cast gives both list entries the same type; a bare nullptr beside a window pointer would
  // not compile here.
  for (fw::Window* given : {owner.get(), static_cast<fw::Window*>(nullptr)}) {
    // Tells a hook that never ran, no value, from one that saw a null owner, which is a valid
    // answer in the second round.
    std::optional<fw::Window*> seen;
    fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
      seen = d.Owner;
      return &d.ActionButton;
    };
    EXPECT_EQ(Globals::ShowStandardAlert(given, 1, "Purge?", "", "OK", "Cancel", ""), 1);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, given);
  }
  owner->Close();
}

// Follows one set of windows through repeated passes. A visible window gets one entry in
// mOwnedHandles; the main window, tooltips, hidden windows and windows with another owner get
// none.
TEST_F(GlobalsWindows, OwnedByMainOncePerWindow) {
  auto main = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  auto child = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 100, 100);
  auto hidden = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 100, 100);
  auto tip = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 50, 20);
  Globals::MakeOwnedByMain(child);
  EXPECT_TRUE(Globals::mOwnedHandles.empty()) << "nothing without a main window";

  Globals::MainWindow = [&] { return main; };
  Globals::IsTooltipWindow = [&](const fw::Window& w) { return &w == tip.get(); };
  main->Show();
  child->Show();
  tip->Show();
  hidden->Show();
  // Shown and hidden again, so the first pass meets a window that exists but is not visible.
  hidden->Hide();
  Globals::RaiseAllChildrenAboveMain();
  // Entries are keyed by the native handle's address as an integer, so the tests have to convert
  // it in the same way.
  auto handle = [](const std::shared_ptr<fw::Window>& w) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(w->Handle())); };
  EXPECT_EQ(Globals::mOwnedHandles.size(), 1u);
  EXPECT_TRUE(Globals::mOwnedHandles.count(handle(child)));
  EXPECT_EQ(child->WindowTypeHint(), fw::Window::TypeHint::Normal) << "no longer a floating one";
  EXPECT_EQ(tip->WindowTypeHint(), fw::Window::TypeHint::Utility) << "tooltips are left alone";
  // A second call for the same window must find its entry and not add another.
  Globals::MakeOwnedByMain(child);
  EXPECT_EQ(Globals::mOwnedHandles.size(), 1u);
  hidden->Show();
  Globals::RaiseAllChildrenAboveMain();
  EXPECT_TRUE(Globals::mOwnedHandles.count(handle(hidden))) << "handled once it is visible";
  EXPECT_FALSE(Globals::mOwnedHandles.count(handle(main)));
  EXPECT_FALSE(Globals::mOwnedHandles.count(handle(tip)));

  // A native window at the address a closed window held is a window of its own: the entry
  // that window left does not count for it.
  auto reused = std::make_shared<fw::Window>(fw::Window::Kind::Document, 100, 100);
  {
    auto closed = std::make_shared<fw::Window>(fw::Window::Kind::Document, 100, 100);
    // The entry holds a weak reference. Once the inner block ends, the closed window is gone and
    // lock() gives null, while the key still equals the handle of reused.
    Globals::mOwnedHandles[handle(reused)] = closed;
  }
  reused->Show();
  Globals::RaiseAllChildrenAboveMain();
  // Had the stale entry counted, the window would have been skipped and left without an owner.
  EXPECT_EQ(reused->Owner(), main.get());
  EXPECT_EQ(Globals::mOwnedHandles[handle(reused)].lock(), reused);

  // A dialog that belongs to another window stays above that one.
  auto dialog = std::make_shared<fw::Window>(fw::Window::Kind::MovableModal, 100, 100);
  // The owner is set before the pass, which must then neither replace it nor record the dialog.
  dialog->SetOwner(child.get());
  dialog->Show();
  Globals::RaiseAllChildrenAboveMain();
  EXPECT_EQ(dialog->Owner(), child.get());
  EXPECT_FALSE(Globals::mOwnedHandles.count(handle(dialog)));
  // Owned windows are closed before their owners: the dialog before child, and main last.
  for (auto& w : {dialog, reused, child, hidden, tip, main}) w->Close();
}
