#pragma once
// The progress window of long operations that run on the loop: a bold headline, a detail
// line and a bar, no buttons. Its callers feed it while they work; each step shows at once
// and, at most once every 300 ticks, lets one pass of pending events in. One window,
// through Instance (shown on first use); a closed one comes back with empty texts, the
// bar at 0 of 100.
//
// Edges: the event pass runs menu commands and timers inside the caller's loop; what must
// not start or end under it waits on ProgressGuard. Painting is done only when a text or
// the bar's drawn width changed, so a step per prop over thousands of props stays cheap.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class Graphics;
}

class progresswindow : public fw::Window {
public:
  static constexpr int64_t kBarLeft = 33, kBarTop = 74, kBarWidth = 234, kBarHeight = 20;

  static std::shared_ptr<progresswindow> Instance();
  static std::shared_ptr<progresswindow> IfOpen();

  progresswindow();

  int64_t time { 0 };  // ticks at the last event pass (or the opening)
  std::string headline, detail;
  int64_t maximum { 100 }, value { 0 };

  void SetMsg(const std::string& headline, const std::string& detail);
  void SetMaximum(int64_t maximum);
  void SetProgress(int64_t value);
  void Event_Open() override;

  // The bar's filled width for a value (clamped to the bar).
  static int64_t FilledWidth(int64_t value, int64_t maximum);
  // Tests count the repaints and the event passes.
  int64_t paints { 0 }, passes { 0 };
  static std::function<int64_t()> TicksForTests;

private:
  void paint(fw::Graphics& g);
  void repaint();
  std::shared_ptr<fw::Canvas> canvas_;
  int64_t drawnWidth_ { -1 };
};
