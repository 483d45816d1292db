#pragma once
// What the preferences window reaches of the application object and of windows that stand
// beside it: the start-up lock's dialogs and wait table (owned by the application), the
// saved-password windows and the translation cache. The program installs these at start-up
// (app/PrefsWindowSide); an entry left empty does nothing and answers the neutral value.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PrefsServices {
  // ---- the start-up lock
  std::function<bool(bool newCode)> AppLockChoosePassword;  // true: a new password was stored
  std::function<void(const std::string& code)> AppLockShowCode;
  std::function<std::vector<int64_t>()> AppLockWaitChoices;  // hours
  std::function<int64_t(int64_t hours)> AppLockWaitIndex;
  std::function<std::string(int64_t hours)> AppLockWaitText;
  std::function<int64_t(int64_t wrongAnswers)> AppLockDelayMs;  // the gate's back-off
  std::function<void(int64_t ms)> AppLockWait;                 // waits with the loop running

  // ---- saved passwords
  std::function<void()> ShowOperatorPasswords, ShowAuthPasswords;
  // An open log-on password window forgets its rows, so that closing it writes none back.
  std::function<void()> ForgetAuthPasswordRows;

  // ---- Reset All Options: the defaults just written put into the running program; it is
  // told the smiley set the faces were cut from
  std::function<void(const std::string& smileySetBefore)> ApplySettingsReset;

  // ---- translation
  std::function<int64_t()> TranslatorCacheEntryCount;
  std::function<void()> TranslatorCacheClear;
  std::function<std::vector<std::string>()> OpenAIModelList;

  static PrefsServices& Current() {
    static PrefsServices services;
    return services;
  }
};
