/*
 * Draws the button from its flags and the theme, and turns a release inside or a Push into Action.
 * A press goes through the base class, which sets mPressed; the release ends it in EndPress before
 * Action is raised, so a handler already finds the button up. Push leaves the press state alone.
 */
#include "ui/ThemedButton.h"

#include "platform/draw/Graphics.h"
#include "ui/Theme.h"
#include "platform/gui/ControlSettings.h"

void ThemedButton::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Default") SetDefault(fw::settings::Flag(value));
  else if (key == "Cancel") SetCancel(fw::settings::Flag(value));
  else ThemedClickable::ApplySetting(key, value);
}

namespace {
constexpr double kCornerArc = 8;
}

void ThemedButton::Push() {
  if (!mEnabled) return;
  auto keep = KeepAlive();
  Event_Action();
}

void ThemedButton::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  const int64_t w = Width(), h = Height();
  // The first match wins, so a pressed default button shows accent_pressed, while a default button
  // merely under the pointer keeps accent.
  const char* fillSlot = !mEnabled                ? "bg_panel"
                         : (mPressed && mHover)   ? "accent_pressed"
                         : mDefault               ? "accent"
                         : mHover                 ? "accent_hover"
                                                  : "bg_input";
  const fw::Color fill = Theme::GetColor(fillSlot);
  g.SetForeColor(fill);
  g.FillRoundRect(0, 0, double(w), double(h), kCornerArc, kCornerArc);
  g.SetForeColor(Theme::GetColor(mEnabled && (mDefault || mHover) ? "accent" : "border"));
  g.SetPenSize(1);
  g.DrawRoundRect(0, 0, double(w), double(h), kCornerArc, kCornerArc);
  g.SetForeColor(!mEnabled ? Theme::GetColor("text_secondary")
                 : mDefault ? Theme::ContrastOn(fill)
                            : Theme::GetColor("text_primary"));
  UseCaptionFont(g);
  // The free space is cut to a whole number before halving: width 80 and text 33.5 give 46, so x
  // is 23.
  const int64_t x = int64_t(double(w) - g.TextWidth(mCaption)) / 2;
  g.DrawString(mCaption, double(x), double(CaptionBaseline(g, h)));
}

bool ThemedButton::Event_MouseDown(int64_t x, int64_t y) {
  if (!ThemedClickable::Event_MouseDown(x, y)) return false;
  Repaint();
  return true;
}

void ThemedButton::Event_MouseUp(int64_t x, int64_t y) {
  // EndPress returns false both without a press and for a release outside; testing here first
  // leaves the repaint to real presses, which need it to drop the pressed colour.
  if (!mPressed) return;
  const bool click = EndPress(x, y);
  Repaint();
  if (click) {
    auto keep = KeepAlive();
    Event_Action();
  }
}
