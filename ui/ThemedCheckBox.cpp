/*
 * Draws a square box with its caption and flips the value when a press ends inside. The press flag
 * has no look here, so a release outside needs no repaint.
 */
#include "ui/ThemedCheckBox.h"

#include "platform/draw/Graphics.h"
#include "ui/Theme.h"
#include "platform/gui/ControlSettings.h"

void ThemedCheckBox::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Value") SetValue(fw::settings::Flag(value));
  else ThemedClickable::ApplySetting(key, value);
}

namespace {
constexpr int64_t kBox = 16;
// The caption starts at 22, six pixels past the box; painting and CaptionNeededWidth share this
// number and must stay in step.
constexpr int64_t kCaptionLeft = kBox + 6;
}  // namespace

int64_t ThemedCheckBox::CaptionNeededWidth() const { return CaptionWidthFrom(kCaptionLeft, mCaption); }

void ThemedCheckBox::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  const int64_t h = Height();
  const int64_t y0 = (h - kBox) / 2;
  g.SetForeColor(Theme::GetColor(mEnabled ? "bg_input" : "bg_panel"));
  g.FillRect(0, double(y0), kBox, kBox);
  g.SetForeColor(Theme::GetColor(mHover && mEnabled ? "accent" : "border"));
  g.SetPenSize(1);
  g.DrawRect(0, double(y0), kBox, kBox);
  if (mValue) {
    g.SetForeColor(Theme::GetColor(mEnabled ? "accent" : "text_secondary"));
    g.SetPenSize(2);
    // The tick runs down from (3, 8) to (7, 12) and up to (13, 4), measured from the box's top
    // left corner.
    g.DrawLine(3, double(y0 + 8), 7, double(y0 + 12));
    g.DrawLine(7, double(y0 + 12), 13, double(y0 + 4));
    g.SetPenSize(1);
  }
  g.SetForeColor(Theme::GetColor(mEnabled ? "text_primary" : "text_secondary"));
  UseCaptionFont(g);
  g.DrawString(mCaption, kCaptionLeft, double(CaptionBaseline(g, h)));
}

void ThemedCheckBox::Event_MouseUp(int64_t x, int64_t y) {
  if (!EndPress(x, y)) return;
  auto keep = KeepAlive();
  // The value changes before the events, so handlers of both read the new state.
  mValue = !mValue;
  Repaint();
  Event_ValueChanged(mValue);
  Event_Action();
}
