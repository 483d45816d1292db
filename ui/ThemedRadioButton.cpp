/*
 * Draws the round button and keeps one selection per group name. Both routes to a selection,
 * SetValue and a click, set the button's own value first and then clear its siblings; only the
 * click raises events. Siblings are cleared through SilentlyDeselect, so a button that loses its
 * selection tells no handler.
 */
#include "ui/ThemedRadioButton.h"

#include "platform/draw/Graphics.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/Window.h"
#include "ui/Theme.h"
#include "platform/gui/ControlSettings.h"

void ThemedRadioButton::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Value") SetValue(fw::settings::Flag(value));
  else if (key == "GroupName") SetGroupName(value);
  else ThemedClickable::ApplySetting(key, value);
}

namespace {
constexpr int64_t kCircle = 14;
constexpr int64_t kDotInset = 4;
constexpr int64_t kCaptionLeft = kCircle + 6;
}  // namespace

int64_t ThemedRadioButton::CaptionNeededWidth() const { return CaptionWidthFrom(kCaptionLeft, mCaption); }

void ThemedRadioButton::SetValue(bool v) {
  if (mValue == v) return;
  mValue = v;
  // Setting false leaves the siblings alone, so a group may have no selection at all.
  if (v) DeselectSiblings();
  Repaint();
}

void ThemedRadioButton::SilentlyDeselect() {
  if (!mValue) return;
  mValue = false;
  Repaint();
}

void ThemedRadioButton::DeselectSiblings() {
  // A button without a group name stands alone and clears nobody.
  if (mGroupName.empty()) return;
  try {
    // The top-level window's own controls, then those of the container the button sits in.
    if (fw::Window* w = TrueWindow()) {
      const auto& list = w->Controls();
      for (size_t i = 0; i < list.size(); ++i) DeselectOne(list[i].get());
    }
    // A button listed in both places is visited twice, which does no harm: DeselectOne passes over
    // those already cleared.
    if (auto* box = dynamic_cast<fw::ContainerControl*>(Parent())) {
      const auto& list = box->Controls();
      for (size_t i = 0; i < list.size(); ++i) DeselectOne(list[i].get());
    }
  } catch (...) {
    // The button stays selected; its caller goes on.
  }
}

void ThemedRadioButton::DeselectOne(fw::Control* control) {
  auto* other = dynamic_cast<ThemedRadioButton*>(control);
  if (!other || other == this) return;
  // The group name is compared exactly, so names differing in case are different groups.
  if (other->mGroupName == mGroupName && other->mValue) other->SilentlyDeselect();
}

void ThemedRadioButton::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  const int64_t h = Height();
  const int64_t y0 = (h - kCircle) / 2;
  g.SetForeColor(Theme::GetColor(mEnabled ? "bg_input" : "bg_panel"));
  g.FillOval(0, double(y0), kCircle, kCircle);
  g.SetForeColor(Theme::GetColor(mHover && mEnabled ? "accent" : "border"));
  g.SetPenSize(1);
  g.DrawOval(0, double(y0), kCircle, kCircle);
  if (mValue) {
    g.SetForeColor(Theme::GetColor(mEnabled ? "accent" : "text_secondary"));
    // The dot is 14 - 2 * 4 = 6 pixels wide, centred in the circle.
    g.FillOval(kDotInset, double(y0 + kDotInset), kCircle - 2 * kDotInset, kCircle - 2 * kDotInset);
  }
  g.SetForeColor(Theme::GetColor(mEnabled ? "text_primary" : "text_secondary"));
  UseCaptionFont(g);
  g.DrawString(mCaption, kCaptionLeft, double(CaptionBaseline(g, h)));
}

void ThemedRadioButton::Event_MouseUp(int64_t x, int64_t y) {
  // EndPress must come first, as it clears the press flag even when the button is already selected
  // and the click then does nothing.
  if (!EndPress(x, y) || mValue) return;
  auto keep = KeepAlive();
  mValue = true;
  // Siblings are cleared before the events, so a handler reading the group finds the new choice.
  DeselectSiblings();
  Repaint();
  Event_ValueChanged(true);
  Event_Action();
}
