// The spot tip drawn on the room canvas near where the pointer entered the spot, and the
// watch that takes it away once the pointer has left that spot (even off the window,
// which sends no pointer events: the watch follows the global pointer).
#include <cmath>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Mouse.h"
#include "room/TheRoom.h"
#include "room/input/RoomInputSupport.h"
#include "room/session/SessionHooks.h"

using namespace RoomInput;

void TheRoom::TipWatchTick() {
  if (!mTipDoor) {
    if (mTipPollTimer) mTipPollTimer->SetRunMode(fw::Timer::Mode::Off);
    return;
  }
  // A pointer on the tool tip window that another control's tip put up over the spot is on
  // that window, not on the spot: the spot tip goes whatever lies beneath.
  if (!Globals::HelpTagPointerIsOver()) {
    // The window's own reading of the pointer where there is one. The anchor's screen point
    // is read when the entering move is handled, which on a busy loop can be after the
    // pointer has gone on: anchored there, a pointer that stays where it went keeps the tip
    // forever.
    int64_t px = 0, py = 0;
    if (!Hooks().RoomPointer(px, py)) {
      const double z = zoom > 0 ? double(zoom) : 1.0;
      px = int64_t(double(mTipAnchorLX) + double(fw::Mouse::X() - mTipAnchorGX) / z);
      py = int64_t(double(mTipAnchorLY) + double(fw::Mouse::Y() - mTipAnchorGY) / z);
    }
    auto over = MouseOverDoorLayer(px, py);
    if (over && over->id == mTipDoor->id) return;
  }
  mTipDoor.reset();
  if (mTipPollTimer) mTipPollTimer->SetRunMode(fw::Timer::Mode::Off);
  // The shared tip is the shown room's: through it the tip goes at once, whatever it shows (a
  // script's text too). A room in the background, whose watch may still run after a tab
  // switch, takes away only its own drawing, never a tip the shown room has put up since.
  const bool shown = SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(*this);
  if (!shown || !Globals::HideHelpTagNow()) HideCanvasTip();
}

void TheRoom::ShowCanvasTip(const std::string& text) {
  if (mTipOn && mTipText == text) return;
  mTipText = text;
  mTipOn = !text.empty();
  RefreshTipCanvas();
}

void TheRoom::HideCanvasTip() {
  if (!mTipOn && mTipText.empty()) return;
  mTipOn = false;
  mTipText.clear();
  RefreshTipCanvas();
}

void TheRoom::RefreshTipCanvas() {
  if (inPaintEvent) return;  // a change made while painting never starts another paint
  Hooks().InvalidateCanvas();
}

std::vector<std::string> TheRoom::TipLines(fw::Graphics& g, double maxW) const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= mTipText.size()) {
    size_t end = mTipText.find('\n', start);
    if (end == std::string::npos) end = mTipText.size();
    const std::string para = mTipText.substr(start, end - start);
    if (g.TextWidth(para) <= maxW) {
      lines.push_back(para);
    } else {
      std::string current;
      size_t w = 0;
      while (w <= para.size()) {
        size_t blank = para.find(' ', w);
        if (blank == std::string::npos) blank = para.size();
        const std::string word = para.substr(w, blank - w);
        const std::string trial = current.empty() ? word : current + " " + word;
        if (g.TextWidth(trial) <= maxW) {
          current = trial;
        } else {
          if (!current.empty()) lines.push_back(current);
          current = word;
        }
        w = blank + 1;
      }
      if (!current.empty()) lines.push_back(current);
    }
    start = end + 1;
  }
  return lines;
}

void TheRoom::PaintCanvasTip(fw::Graphics& g, int64_t width, int64_t height) {
  if (!mTipOn || mTipText.empty() || width < 40 || height < 30) return;
  g.SetTextFont("System");
  g.SetTextSize(11);
  g.SetBold(false);
  g.SetItalic(false);
  const double maxW = std::max<double>(double(width - 24), 60.0);
  const auto lines = TipLines(g, maxW);
  if (lines.empty()) return;
  int64_t widest = 0;
  for (const auto& l : lines) widest = std::max(widest, int64_t(g.TextWidth(l)));
  const int64_t boxW = widest + 16, lh = int64_t(g.TextHeight() + 3), boxH = int64_t(lines.size()) * lh + 10;
  const double z = zoom > 0 ? double(zoom) : 1.0;
  const int64_t ax = int64_t(double(mTipAnchorLX) * z), ay = int64_t(double(mTipAnchorLY) * z);
  const int64_t candidates[4][2] = {
      {ax + 14, ay + 18}, {ax - boxW - 14, ay + 18}, {ax + 14, ay - boxH - 8}, {ax - boxW - 14, ay - boxH - 8}};
  bool taken = false;
  int64_t X = 0, Y = 0;
  if (boxW <= width - 4 && boxH <= height - 4) {
    for (const auto& c : candidates) {
      X = c[0];
      Y = c[1];
      if (X + boxW > width - 2) X = width - boxW - 2;
      X = std::max<int64_t>(X, 2);
      if (Y + boxH > height - 2) Y = height - boxH - 2;
      Y = std::max<int64_t>(Y, 2);
      if (!Hooks().RectHitsEmbed(X, Y, boxW, boxH)) {
        taken = true;
        break;
      }
    }
  }
  if (!taken) {
    X = ax + 14;
    if (X + boxW > width - 2) X = width - boxW - 2;
    Y = ay + 18;
    if (Y + boxH > height - 2) Y = ay - boxH - 8;
    X = std::max<int64_t>(X, 2);
    Y = std::max<int64_t>(Y, 2);
  }
  mTipBoxX = X;
  mTipBoxY = Y;
  g.SetForeColor(fw::Color::RGB(255, 255, 196));
  g.FillRect(double(X), double(Y), double(boxW), double(boxH));
  g.SetForeColor(fw::Color::RGB(154, 154, 120));
  g.SetPenSize(1);
  g.DrawRect(double(X), double(Y), double(boxW), double(boxH));
  g.SetForeColor(fw::Color::RGB(26, 26, 26));
  double baseline = double(Y + 5 + int64_t(g.TextAscent()));
  for (const auto& l : lines) {
    g.DrawString(l, double(X + 8), baseline);
    baseline += double(lh);
  }
}
