// The start-up lock's dialogs and gate. The prompts go through the session's dialog hooks
// (the program installs a modal prompt), the questions with several buttons through the
// framework's message dialog. Every window here is modal and titled "KeldarChat".
#include <algorithm>
#include <cctype>
#include <ctime>

#include "app/App.h"
#include "core/AppLockStore.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/gui/MessageDialog.h"
#include "windows/small/prompt.h"
#include "room/session/SessionHooks.h"
#include "wire/KeldarCrypt.h"

namespace {

const char* kTitle = "KeldarChat";

// An empty optional means that no entry was given, which callers treat as backing out; an empty
// string is still an entry and gets checked.
std::optional<std::string> askMasked(const std::string& message) {
  return SessionHooks::Get<SessionHooks::Dialogs>().Prompt(kTitle, message, true);
}
void tell(const std::string& text) { SessionHooks::Get<SessionHooks::Dialogs>().MessageBox(text); }

// True for an empty string as well. The unsigned char parameter matters: isspace is undefined for
// negative values, which bytes of UTF-8 text can be where char is signed.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

// Counts below 3 cost nothing; 3 gives 1000 ms, 4 gives 2000, 7 gives 16000. From 8 on the shift
// stays at 5, so 32000 is cut to 30000 and a long run cannot overflow the shift.
int64_t App::AppLockDelayMs(int64_t wrong) {
  if (wrong < 3) return 0;
  const int64_t doublings = std::min<int64_t>(wrong - 3, 5);
  return std::min<int64_t>(int64_t(1000) << doublings, 30000);
}

// True lets the start-up go on. False, after a dismissed prompt or a newly started reset, makes
// the start-up step quit with AppLocked still set.
bool App::AppLockGate() {
  if (Pref::appLockResetAt > 0) {
    if (Now() >= Pref::appLockResetAt) {
      Pref::AppLockOff();
      tell(Strings::appLockResetDone());
      return true;
    }
    tell(Strings::Fill(Strings::appLockResetPending(), {AppLockWhen(Pref::appLockResetAt)}));
  }
  // Endless tries would let a script guess at full speed: after the third wrong entry in a
  // row each prompt waits longer, with the loop running.
  int64_t wrong = 0;
  for (;;) {
    if (const int64_t wait = AppLockDelayMs(wrong)) LockWait(wait);
    const auto entry = askMasked(Strings::appLockLocked());
    if (!entry) return false;
    if (Pref::AppLockCheck(*entry)) {
      AppLockResetCanceledByOwner();
      return true;
    }
    // A recovery code only opens the way to a new password, which also brings a new code. Backing
    // out of that choice returns to the locked prompt with the delay count cleared.
    if (Pref::AppLockCheckCode(*entry)) {
      AppLockResetCanceledByOwner();
      tell(Strings::appLockCodeUsed());
      if (AppLockChoosePassword(true)) return true;
      wrong = 0;
      continue;
    }
    ++wrong;
    fw::MessageDialog dialog;
    dialog.Title = kTitle;
    dialog.Message = Strings::appLockWrongHint();
    dialog.ActionButton.Caption = Strings::appLockTryAgain();
    dialog.AlternateActionButton.Caption = Strings::appLockLostBoth();
    // Hidden while a reset is pending, so asking again cannot move its moment.
    dialog.AlternateActionButton.Visible = Pref::appLockResetAt <= 0;
    dialog.CancelButton.Visible = false;
    if (dialog.ShowModal() == &dialog.AlternateActionButton && AppLockAskReset()) return false;
  }
}

// Nothing is stored until two entries match and are not blank; backing out of either prompt
// returns false with the old password still in force.
bool App::AppLockChoosePassword(bool newCode) {
  for (;;) {
    const auto first = askMasked(Strings::appLockNew());
    if (!first) return false;
    if (blank(*first)) {
      tell(Strings::appLockEmpty());
      continue;
    }
    const auto second = askMasked(Strings::nickpwAgain());
    if (!second) return false;
    if (*first != *second) {
      tell(Strings::nickpwMismatch());
      continue;
    }
    Pref::AppLockSetPassword(*first);
    if (newCode) AppLockShowCode(Pref::AppLockNewCode());
    return true;
  }
}

void App::AppLockShowCode(const std::string& code) {
  // Shown in a plain field so that it can be read and copied; never logged.
  prompt::Ask(kTitle, Strings::appLockCodeShow(), code, false);
}

bool App::AppLockAskReset() {
  // Taken once, before the question: the moment shown is the one saved. 72 hours add 259200
  // seconds.
  const double moment = Now() + double(Pref::appLockWaitHours) * 3600.0;
  fw::MessageDialog dialog;
  dialog.Title = kTitle;
  dialog.Message = Strings::Fill(Strings::appLockResetAsk(), {AppLockWhen(moment)});
  dialog.Explanation = Strings::Fill(Strings::appLockResetExplain(), {AppLockWaitText(Pref::appLockWaitHours)});
  dialog.ActionButton.Caption = Strings::appLockResetStart();
  dialog.CancelButton.Caption = Strings::cancel();
  dialog.CancelButton.Visible = true;
  if (dialog.ShowModal() != &dialog.ActionButton) return false;
  Pref::appLockResetAt = moment;
  // The gate runs before the start-up step that sets up encryption, and the start-up ends after
  // this, so the preferences are written here with both prepared first.
  KeldarCrypt::InitializeEncryption();
  // The window has not been maximized yet at this stage; the loaded value is put back so that the
  // write keeps it.
  Pref::Maximized = Pref::MaximizedFromFile;
  Pref::LoadSavePrefs(false);
  tell(Strings::Fill(Strings::appLockResetStarted(), {AppLockWhen(Pref::appLockResetAt)}));
  return true;
}

void App::AppLockResetCanceledByOwner() {
  // An ordinary unlock, with no reset pending, passes without a message.
  if (Pref::appLockResetAt <= 0) return;
  Pref::appLockResetAt = 0;
  tell(Strings::appLockResetCanceled());
}

std::vector<int64_t> App::AppLockWaitChoices() { return {12, 24, 72, 168, 360, 720}; }

int64_t App::AppLockWaitIndex(int64_t hours) {
  const auto choices = AppLockWaitChoices();
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == hours) return int64_t(i);
  // Index 2 is 72 hours, the same fallback AppLockWaitText uses for an unlisted value.
  return 2;
}

std::string App::AppLockWaitText(int64_t hours) {
  switch (hours) {
    case 12: return Strings::appLockWait12h();
    case 24: return Strings::appLockWait1d();
    case 168: return Strings::appLockWait7d();
    case 360: return Strings::appLockWait15d();
    case 720: return Strings::appLockWait30d();
    default: return Strings::appLockWait3d();
  }
}

std::string App::AppLockWhen(double moment) {
  const std::time_t t = std::time_t(moment);
  std::tm local {};
  localtime_r(&t, &local);
  char text[64] = {};
  std::strftime(text, sizeof text, "%x %H:%M", &local);
  return text;
}
