// The passwords pane: the saved-password windows, Remove All, and the start-up lock (on and
// off, a new password, a new recovery code, the reset wait). Every lock change is saved at
// once; the window's own save leaves the lock alone.
#include "core/AppLockStore.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "room/session/SessionHooks.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "windows/prefs/PrefsServices.h"
#include "windows/prefs/prefs.h"

namespace {
PrefsServices& S() { return PrefsServices::Current(); }
std::vector<int64_t> waitChoices() {
  return S().AppLockWaitChoices ? S().AppLockWaitChoices() : std::vector<int64_t> {12, 24, 72, 168, 360, 720};
}
int64_t waitIndex(int64_t hours) {
  if (S().AppLockWaitIndex) return S().AppLockWaitIndex(hours);
  const auto choices = waitChoices();
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == hours) return int64_t(i);
  return 2;
}
void saveAll() { Pref::LoadSavePrefs(false); }
}  // namespace

void prefs::loadPasswords() {
  setLockBox(Pref::appLockOn && !Pref::appLockHash.empty());
  if (auto p = appLockWaitPop()) p->SetListIndex(waitIndex(Pref::appLockWaitHours));
  AppLockButtonsUpdate();
}

void prefs::setLockBox(bool ticked) {
  mAppLockSync = true;
  if (auto c = appLockChk()) c->SetValue(ticked);
  mAppLockSync = false;
}

void prefs::AppLockButtonsUpdate() {
  for (auto c : {std::static_pointer_cast<ThemedCanvas>(appLockChangeBtn()), std::static_pointer_cast<ThemedCanvas>(appLockCodeBtn()),
                 std::static_pointer_cast<ThemedCanvas>(appLockWaitPop())})
    if (c) c->SetEnabled(Pref::appLockOn);
}

// The current password (or, where allowed, the recovery code). A wrong answer says so; from
// the third wrong answer in this window on, the next question waits as the start-up gate does,
// so that the window is no faster way to guess.
prefs::LockAnswer prefs::askCurrentLockPassword(bool codeToo) {
  const int64_t wait = S().AppLockDelayMs ? S().AppLockDelayMs(mLockWrongAnswers) : 0;
  if (wait > 0 && S().AppLockWait) S().AppLockWait(wait);
  auto& dialogs = SessionHooks::Get<SessionHooks::Dialogs>();
  const auto typed = dialogs.Prompt("KeldarChat", Strings::appLockCurrent(), true);
  if (!typed) return LockAnswer::Cancelled;
  if (Pref::AppLockCheck(*typed) || (codeToo && Pref::AppLockCheckCode(*typed))) {
    mLockWrongAnswers = 0;
    return LockAnswer::Right;
  }
  ++mLockWrongAnswers;
  dialogs.MessageBox(Strings::appLockWrong());
  return LockAnswer::Wrong;
}

void prefs::appLockChk_Action() {
  if (mAppLockSync) return;
  auto box = appLockChk();
  if (!box) return;
  auto keep = std::static_pointer_cast<fw::Window>(shared_from_this());
  if (box->Value()) {
    if (S().AppLockChoosePassword && S().AppLockChoosePassword(true)) saveAll();
    else setLockBox(false);
  } else {
    if (askCurrentLockPassword(true) == LockAnswer::Right) {
      Pref::AppLockOff();
      saveAll();
    } else {
      setLockBox(true);
    }
  }
  AppLockButtonsUpdate();
}

void prefs::appLockChangeBtn_Action() {
  if (askCurrentLockPassword(false) != LockAnswer::Right) return;
  if (S().AppLockChoosePassword && S().AppLockChoosePassword(false)) saveAll();
}

void prefs::appLockCodeBtn_Action() {
  if (askCurrentLockPassword(false) != LockAnswer::Right) return;
  const std::string code = Pref::AppLockNewCode();
  if (S().AppLockShowCode) S().AppLockShowCode(code);
  saveAll();
}

void prefs::appLockWaitPop_Open() {
  auto p = appLockWaitPop();
  if (!p) return;
  for (int64_t hours : waitChoices()) p->AddRow(S().AppLockWaitText ? S().AppLockWaitText(hours) : std::to_string(hours));
  p->SetListIndex(-1);
}

// A step later, as the popup's own event has ended; the window may be gone by then.
void prefs::appLockWaitPop_Change() {
  std::weak_ptr<fw::Window> weak = std::static_pointer_cast<fw::Window>(shared_from_this());
  fw::CallLater(1, [weak] {
    auto w = std::dynamic_pointer_cast<prefs>(weak.lock());
    if (w && !w->IsClosed()) w->AppLockWaitApply();
  });
}

void prefs::AppLockWaitApply() {
  auto p = appLockWaitPop();
  if (!p || p->ListIndex() < 0) return;
  const auto choices = waitChoices();
  if (p->ListIndex() >= int64_t(choices.size())) return;
  const int64_t hours = choices[size_t(p->ListIndex())];
  if (hours == Pref::appLockWaitHours) return;
  // A shorter wait would let a stranger in sooner: it takes the current password or code.
  if (hours < Pref::appLockWaitHours && askCurrentLockPassword(true) != LockAnswer::Right) {
    if (!IsClosed()) p->SetListIndex(waitIndex(Pref::appLockWaitHours));
    return;
  }
  Pref::appLockWaitHours = hours;
  saveAll();
}

void prefs::operatorPasswordsBtn_Action() {
  if (S().ShowOperatorPasswords) S().ShowOperatorPasswords();
}

void prefs::authPasswordsBtnNew_Action() {
  if (S().ShowAuthPasswords) S().ShowAuthPasswords();
}

void prefs::removeAllAuthBtnNew_Action() {
  fw::MessageDialog d;
  d.Title = Strings::warning();
  d.Message = Strings::removeallauthconfirm();
  d.ActionButton.Caption = "OK";
  d.ActionButton.Visible = true;
  d.ActionButton.Default = true;
  d.AlternateActionButton.Caption = Strings::cancel();
  d.AlternateActionButton.Visible = true;
  d.Owner = this;
  if (d.ShowModal() != &d.ActionButton) return;
  Pref::autoauthlist.clear();
  Pref::autoauthlistPass.clear();
  // An open list would write its rows back when it closes: the passwords would return.
  if (S().ForgetAuthPasswordRows) S().ForgetAuthPasswordRows();
}
