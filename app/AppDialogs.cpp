#include "app/AppDialogs.h"

#include "platform/gui/MessageDialog.h"
#include "windows/small/prompt.h"

std::optional<std::string> AppDialogs::Prompt(const std::string& title, const std::string& question, bool password) {
  auto asked = prompt::Ask(title, question, {}, password);
  if (asked->canceled) return std::nullopt;
  return asked->returnvalue;
}

void AppDialogs::MessageBox(const std::string& text) { fw::MessageBox(text); }
