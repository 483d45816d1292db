/*
 * Draws and runs a themed button that acts as a push button, a toggle or a menu opener. A plain
 * press starts in the mouse-down handler and ends in the mouse-up handler, which flips the value
 * of a toggle and raises the action event. With a menu, mouse-down instead rebuilds the rows and
 * hands the button to the dropdown presenter, and choosing a row by index raises the same action
 * event. Painting derives its colours from the enabled, pressed, hover and toggle state these
 * handlers work with.
 */
#include "ui/ThemedBevelButton.h"

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Mouse.h"
#include "ui/Theme.h"
#include "platform/gui/ControlSettings.h"

void ThemedBevelButton::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "HasMenu") SetHasMenu(fw::settings::Flag(value));
  else if (key == "MenuValue") SetMenuValue(fw::settings::Integer(value));
  else if (key == "ButtonType") SetButtonType(fw::settings::Integer(value));
  else if (key == "Value") SetValue(fw::settings::Flag(value));
  else ThemedClickable::ApplySetting(key, value);
}

namespace {
constexpr double kCornerArc = 6;
constexpr int64_t kMenuArrow = 14;
}  // namespace

void ThemedBevelButton::SetIcon(std::shared_ptr<fw::Picture> icon) {
  mIcon = std::move(icon);
  Repaint();
}

// Also resets the chosen row to 0, which is the first row's index too, so 0 does not tell whether
// anything was chosen. Event_MouseDown calls this before each build, so a choice does not outlast
// the next opening.
void ThemedBevelButton::RemoveAllRows() {
  mMenuRows.clear();
  mMenuValue = 0;
}

std::string ThemedBevelButton::List(int64_t index) const {
  return index >= 0 && index < int64_t(mMenuRows.size()) ? mMenuRows[size_t(index)] : "";
}

void ThemedBevelButton::ChooseIndex(int64_t index) {
  if (index < 0 || index >= int64_t(mMenuRows.size())) return;
  // A handler of Event_Action may drop the last outside reference to the button, so it is held
  // until the call returns.
  auto keep = KeepAlive();
  mMenuValue = index;
  Event_Action();
}

void ThemedBevelButton::PaintArrowSegment(fw::Graphics& g, int64_t w, int64_t h) {
  g.SetForeColor(Theme::GetColor("bg_input"));
  g.FillRect(0, 0, double(w), double(h));
  g.SetForeColor(Theme::GetColor("border"));
  // Top, right and bottom edges only; the left side stays open.
  g.DrawLine(0, 0, double(w), 0);
  g.DrawLine(double(w - 1), 0, double(w - 1), double(h));
  g.DrawLine(0, double(h - 1), double(w), double(h - 1));
  g.SetForeColor(Theme::GetColor(mEnabled && mHover ? "accent" : "text_secondary"));
  const int64_t cx = w / 2, cy = h / 2;
  g.DrawLine(double(cx - 4), double(cy - 2), double(cx), double(cy + 2));
  g.DrawLine(double(cx + 4), double(cy - 2), double(cx), double(cy + 2));
}

void ThemedBevelButton::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  const int64_t w = Width(), h = Height();
  g.SetPenSize(1);
  // A menu button with neither caption nor icon is drawn as an arrow segment over its full size.
  if (mHasMenu && mCaption.empty() && !mIcon) {
    PaintArrowSegment(g, w, h);
    return;
  }
  // The first match wins: disabled beats everything, a press shows only while the pointer is over
  // the button, and a toggle that is on hides the hover colour.
  const char* body = !mEnabled               ? "bg_panel"
                     : (mPressed && mHover)  ? "accent_pressed"
                     : ToggleOn()            ? "accent"
                     : mHover                ? "accent_hover"
                                             : "bg_input";
  g.SetForeColor(Theme::GetColor(body));
  g.FillRoundRect(0, 0, double(w), double(h), kCornerArc, kCornerArc);
  g.SetForeColor(Theme::GetColor(ToggleOn() || (mHover && mEnabled) ? "accent" : "border"));
  g.DrawRoundRect(0, 0, double(w), double(h), kCornerArc, kCornerArc);

  int64_t contentWidth = w;
  if (mHasMenu) {
    contentWidth = w - kMenuArrow;
    g.SetForeColor(Theme::GetColor("border"));
    g.DrawLine(double(w - kMenuArrow), 3, double(w - kMenuArrow), double(h - 3));
    // Three shrinking lines make a small filled triangle in the middle of the arrow strip. At
    // width 100 the strip starts at 86 and ax is 93, with lines from 91 to 96, 92 to 95 and 93 to
    // 94.
    const int64_t ax = w - 7, cy = h / 2;
    g.SetForeColor(Theme::GetColor("text_secondary"));
    g.DrawLine(double(ax - 2), double(cy - 1), double(ax + 3), double(cy - 1));
    g.DrawLine(double(ax - 1), double(cy), double(ax + 2), double(cy));
    g.DrawLine(double(ax), double(cy + 1), double(ax + 1), double(cy + 1));
  }
  int64_t iconWidth = 0;
  if (mIcon) {
    iconWidth = mIcon->Width();
    const int64_t ih = mIcon->Height();
    // An icon alone is centred in the space left of the arrow strip; beside a caption it sits 4
    // from the left edge.
    const int64_t ix = mCaption.empty() ? mIconDX + (contentWidth - iconWidth) / 2 : mIconDX + 4;
    g.DrawPicture(*mIcon, double(ix), double((h - ih) / 2 + mIconDY));
  }
  if (mCaption.empty()) return;
  g.SetForeColor(!mEnabled   ? Theme::GetColor("text_secondary")
                 : ToggleOn() ? Theme::ContrastOn(Theme::GetColor("accent"))
                              : Theme::GetColor("text_primary"));
  UseCaptionFont(g);
  const int64_t tw = int64_t(g.TextWidth(mCaption));
  // Beside an icon 16 wide the caption starts at 26, which leaves 6 after an unshifted icon.
  // Without one it is centred: content width 86 and text width 40 give 23.
  const int64_t x = mIcon && iconWidth > 0 ? iconWidth + 10 : (contentWidth - tw) / 2;
  g.DrawString(mCaption, double(x), double(CaptionBaseline(g, h)));
}

bool ThemedBevelButton::Event_MouseDown(int64_t x, int64_t y) {
  if (!mEnabled) return false;
  if (!mHasMenu) {
    ThemedClickable::Event_MouseDown(x, y);
    Repaint();
    return true;
  }
  auto keep = KeepAlive();
  RemoveAllRows();
  Event_BuildMenu();
  if (mMenuRows.empty()) return false;
  // The pointer position less the click's place inside the button gives the button's corner, and
  // adding the height puts the menu just below. A pointer at 500, 300 with a click at 10, 8 on a
  // button 24 high gives 490, 316.
  const int64_t left = fw::Mouse::X() - x, top = fw::Mouse::Y() - y + Height();
  if (keep && Dropdown::Present) Dropdown::Present(keep, left, top, Width());
  return true;
}

// When EndPress reports false, only the look is restored and no event is raised. Otherwise a
// button of type 1 has its value flipped before Event_ValueChanged and Event_Action, so both
// handlers see the new value.
void ThemedBevelButton::Event_MouseUp(int64_t x, int64_t y) {
  if (!mPressed) return;
  if (!EndPress(x, y)) {
    Repaint();
    return;
  }
  auto keep = KeepAlive();
  if (mButtonType == 1) {
    mValue = !mValue;
    Event_ValueChanged(mValue);
  }
  Repaint();
  Event_Action();
}

void ThemedBevelButton::Event_MouseEnter() {
  ThemedClickable::Event_MouseEnter();
  fw::Canvas::Event_MouseEnter();
}

void ThemedBevelButton::Event_MouseExit() {
  ThemedClickable::Event_MouseExit();
  fw::Canvas::Event_MouseExit();
}
