#pragma once
// The session's dialogs the application gives: the program's text prompt window and a
// modal message box.
#include "room/session/SessionHooks.h"

class AppDialogs : public SessionHooks::Dialogs {
public:
  std::optional<std::string> Prompt(const std::string& title, const std::string& question, bool password) override;
  void MessageBox(const std::string& text) override;
  void ShowAuthenticate(TheRoom& room) override;
  void ShowAuthenticateWithError(TheRoom& room) override;
  void CloseAuthenticate() override;
  std::shared_ptr<SessionHooks::OpenWindow> OpenPropAuth(TheRoom& room, const std::vector<int64_t>& ids,
                                                         int64_t minutes, bool open) override;
};
