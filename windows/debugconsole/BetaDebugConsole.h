#pragma once
// The beta debug console: a small floating window of coloured, time-stamped beta lines,
// at most 1,000 of them, with Pause, Save and Clear. It only shows; the beta log service
// writes its own file. Closing it ends beta debugging.
#include <memory>
#include <string>

#include "platform/base/Color.h"
#include "platform/gui/Window.h"

namespace fw {
class TextArea;
}
class ThemedButton;

class BetaDebugConsole : public fw::Window {
public:
  static constexpr int64_t kMaxLines = 1000;

  // The console open now, or a new one, shown at once.
  static std::shared_ptr<BetaDebugConsole> Instance();
  static std::shared_ptr<BetaDebugConsole> IfOpen();

  BetaDebugConsole();

  bool Paused { false };

  void Log(const std::string& text, fw::Color colour);

  std::shared_ptr<fw::TextArea> txtLog() const;
  std::shared_ptr<ThemedButton> btnPause() const;
  std::shared_ptr<ThemedButton> btnSave() const;
  std::shared_ptr<ThemedButton> btnClear() const;

  void btnPause_Action(ThemedButton& button);
  void btnSave_Action();
  void btnClear_Action();

protected:
  void Event_Open() override;
  void Event_Close() override;
};
