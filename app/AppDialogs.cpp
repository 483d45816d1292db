#include "app/AppDialogs.h"

#include "windows/avatar/PropAuthWindow.h"

#include "platform/gui/MessageDialog.h"
#include "services/logon/authenticate.h"
#include "windows/small/prompt.h"

std::optional<std::string> AppDialogs::Prompt(const std::string& title, const std::string& question, bool password) {
  auto asked = prompt::Ask(title, question, {}, password);
  if (asked->canceled) return std::nullopt;
  return asked->returnvalue;
}

void AppDialogs::MessageBox(const std::string& text) { fw::MessageBox(text); }

// A server's request for a user name and password: the log-on dialog, one server at a time.
void AppDialogs::ShowAuthenticate(TheRoom& room) { authenticate::Ask(room, false); }
void AppDialogs::ShowAuthenticateWithError(TheRoom& room) { authenticate::Ask(room, true); }
void AppDialogs::CloseAuthenticate() { authenticate::Forget(); }

// The room's request for prop approval: the prompt answers the room that asked.
std::shared_ptr<SessionHooks::OpenWindow> AppDialogs::OpenPropAuth(TheRoom& room, const std::vector<int64_t>& ids,
                                                                   int64_t minutes, bool open) {
  return OpenPropAuthWindow(room, ids, minutes, open);
}
