#pragma once
// Modal message boxes and dialogs. Both wait for an answer while the loop keeps
// running. Tests answer them through the test hooks, which are asked every 10 ms while
// the dialog is up and answer by returning a value.
#include <cstdint>
#include <functional>
#include <string>

namespace fw {

class Window;

// A plain message with an OK button.
void MessageBox(const std::string& text);
// Asked with the text; true closes the box.
extern std::function<bool(const std::string& text)> MessageBoxTestHook;

struct MessageDialogButton {
  std::string Caption;
  bool Visible = false;
  bool Default = false;
  bool Cancel = false;
};

class MessageDialog {
public:
  enum Icon { NoIcon = -1, Note = 0, Caution = 1, Stop = 2, Question = 3 };

  MessageDialog();
  std::string Title;
  std::string Message;      // the main line
  std::string Explanation;  // smaller text below it
  Icon IconKind { Note };
  MessageDialogButton ActionButton, AlternateActionButton, CancelButton;
  // The window the dialog sits above, centred on it; without one it goes above the
  // front window. Not owned: it only has to outlive ShowModal.
  Window* Owner { nullptr };

  // The button pressed (one of the three), or nullptr when the dialog was dismissed.
  MessageDialogButton* ShowModal();
  // Gets the dialog; returns the button to press, or nullptr to keep waiting.
  static std::function<MessageDialogButton*(MessageDialog&)> TestHook;
};

}  // namespace fw
