#pragma once
// The one-line question: a message painted over a text field (masked for passwords) and
// OK and Cancel. Each question is a new window, asked modally through Ask, which returns
// once the window has closed; the caller reads canceled and returnvalue from it. Every way
// out other than OK (Cancel, Escape, the close box) leaves canceled true.
//
// Edges: the window grows with its message but never past the screen's free height; the
// lines that do not fit are left out and the last shown one ends in "...". The loop runs
// while the question is up, so a caller must check that what it asked for still exists.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"

namespace fw {
class TextField;
class Graphics;
}
class ThemedButton;

class prompt : public fw::Window {
public:
  static constexpr int64_t kLayoutHeight = 105, kTextLeft = 20, kTextTop = 14, kTextWidth = 329;

  // Makes the window, shows it modally and returns it closed.
  static std::shared_ptr<prompt> Ask(const std::string& title, const std::string& message,
                                     const std::string& defaultText, bool password);

  prompt(const std::string& title, const std::string& message, const std::string& defaultText, bool password);

  bool canceled { true };
  std::string question;
  std::string returnvalue;

  std::shared_ptr<fw::TextField> TextField1;
  std::shared_ptr<ThemedButton> PushButton1;  // Cancel
  std::shared_ptr<ThemedButton> PushButton2;  // OK

  void PushButton1_Action();
  void PushButton2_Action();
  bool TextField1_KeyDown(const std::string& key);
  bool Event_KeyDown(const std::string& key) override;
  void Event_Open() override;
  void Event_Close() override;
  void Event_Paint(fw::Graphics& g) override;

  // ---- layout, without a display
  using Measure = std::function<double(const std::string&)>;
  // The message broken into lines at line ends, then between words, a word wider than the
  // width between characters.
  static std::vector<std::string> WrapLines(const std::string& text, double width, const Measure& measure);
  // The window's height for a message this many lines of this height, capped at available
  // (no cap when it is 0 or less).
  static int64_t WindowHeight(size_t lines, double lineHeight, int64_t available);
  // The lines that fit in room pixels; when some are left out the last kept one is cut to
  // leave room for "..." and ends with it.
  static std::vector<std::string> FittingLines(const std::vector<std::string>& lines, double lineHeight, double room,
                                               double width, const Measure& measure);

private:
  std::vector<std::string> lines_;
  double lineHeight_ { 0 };
  bool password_ { false };
};
