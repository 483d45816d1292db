#pragma once
// A modal one-line question: title, message, a text field with a default text that can
// mask its input, and the buttons OK and Cancel. The loop keeps running while it waits.
#include <functional>
#include <optional>
#include <string>

namespace fw {

struct PromptRequest {
  std::string Title;
  std::string Message;
  std::string DefaultText;
  bool Masked { false };
};

// The field's text when OK was pressed; no value for Cancel or a closed window.
std::optional<std::string> PromptText(const PromptRequest& request);

// Tests answer the prompt: asked every 10 ms while it is up; an outer value ends the wait
// with its inner one (no inner value: Cancel).
extern std::function<std::optional<std::optional<std::string>>(const PromptRequest&)> PromptTestHook;

}  // namespace fw
