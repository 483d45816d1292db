#pragma once
// The box a running script shows a message in (ALERTBOX) or asks OK or Cancel with
// (CONFIRMBOX): a read-only text sized to the message and centred on the main window's
// screen. A new box for each question; Ask returns once it has closed, true only for OK.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/Window.h"

namespace fw {
class TextArea;
}
class ThemedButton;

class ScriptMessageBox : public fw::Window {
public:
  struct Frame {
    int64_t left = 0, top = 0, width = 0, height = 0;
  };
  struct Area {
    int64_t left = 0, top = 0, width = 0, height = 0;  // the screen's available area
  };
  // The box's frame for a text on a screen: measure gives a line's width in pixels, the
  // line height is the measuring font's.
  static Frame FitToText(std::string_view text, const Area& screen, double lineHeight,
                         const std::function<double(std::string_view line)>& measure);
  // Every line ending (CR, LF, CR LF) as LF.
  static std::string Normalised(std::string_view text);

  // Characters a word runs before the box may break its line (where no blank lets it).
  static constexpr int64_t kLongestUnbrokenRun = 32;

  ScriptMessageBox();
  bool Ask(const std::string& title, const std::string& message, bool showCancel);

  std::shared_ptr<fw::TextArea> txtMsg;
  std::shared_ptr<ThemedButton> btnOK, btnCancel;

  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

private:
  void fit(const std::string& text);
  bool mResult = false;
};
