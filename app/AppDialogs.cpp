#include "app/AppDialogs.h"

#include "platform/gui/MessageDialog.h"
#include "platform/gui/PromptDialog.h"

std::optional<std::string> AppDialogs::Prompt(const std::string& title, const std::string& question, bool password) {
  return fw::PromptText({title, question, {}, password});
}

void AppDialogs::MessageBox(const std::string& text) { fw::MessageBox(text); }
