#pragma once
// The script errors window "Error": a log view that script reports are written to, an OK
// button that closes it and "Suppress further error messages". There is one; writers ask
// ScriptErrors::Instance for it line by line, which makes and shows it when none is open,
// and never raise or focus one that is open. A closed window comes back empty.
#include <memory>

#include "core/PrefWatch.h"
#include "platform/gui/Window.h"

class ChatLog;
class ThemedButton;
class ThemedCheckBox;

class ScriptErrors : public fw::Window {
public:
  // The open window, or a new one, shown at once.
  static std::shared_ptr<ScriptErrors> Instance();
  // The open window, without making one.
  static std::shared_ptr<ScriptErrors> IfOpen();

  ScriptErrors();

  std::shared_ptr<ChatLog> edtScriptErrorssLog;
  std::shared_ptr<ThemedButton> PushButton1;
  std::shared_ptr<ThemedCheckBox> CheckBox1;

  void PushButton1_Action();
  void CheckBox1_Action();
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

private:
  PrefWatch::Token watch_;
};
