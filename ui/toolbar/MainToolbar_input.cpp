// The toolbar under the pointer: hover highlights that rise and fade a step every 8 ms,
// the hovered button's name as the tip, a click as press and release on the same
// enabled button, drags and drops reported per button, and the context menu.
#include "graphics/MyPicture.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/loop/Loop.h"
#include "ui/controls/ToolTip2.h"
#include "ui/toolbar/MainToolbar.h"

namespace {
// The right edge belongs to the next cell, so two neighbours cannot both hold the same x.
bool cellHolds(int64_t left, int64_t width, int64_t x) { return left <= x && x < left + width; }
}  // namespace

// Walks the entries with the same widths as reDraw. At height 40 and padding 4, a button, a
// separator and a button start at 0, 40 and 44, so x 41 gives null and x 44 the second button.
// Fillers give null; disabled buttons are returned, and callers that care check the flag.
std::shared_ptr<tBarItem> MainToolbar::ButtonMouse(int64_t x, int64_t y) const {
  const int64_t H = Height();
  int64_t left = 0;
  for (const auto& b : buttons) {
    if (b->name == "-") {
      left += padding;
    } else if (b->name == "~") {
      const int64_t w = CalculateFlexSpace(*b);
      if (w > 0) left += w;
    } else if (b->name == " ") {
      left += H;
    } else {
      if (cellHolds(left, H, x) && 0 <= y && y <= H) return b;
      left += H;
    }
  }
  return nullptr;
}

// A fade is unfinished while a hovered entry is below 100 or one no longer hovered is above 0.
bool MainToolbar::animating(const tBarItem& b) const {
  return (b.mouseOver && b.highLightOpacity < 100) || (!b.mouseOver && b.highLightOpacity > 0);
}

void MainToolbar::setHoverTimer(bool on) {
  hoverRunning = on;
  if (HoverTimer) HoverTimer->SetRunMode(on ? fw::Timer::Mode::Multiple : fw::Timer::Mode::Off);
}

void MainToolbar::MouseEnterButton() {
  if (!tip || !MouseOverButton) return;
  // Entering a button shows its name at once; the tip's own text setter alone would
  // not bring a hidden tip up.
  tip->SetText(MouseOverButton->name);
  tip->Show();
}

void MainToolbar::Event_MouseMove(int64_t x, int64_t) {
  const int64_t H = Height();
  auto previous = MouseOverButton;
  std::shared_ptr<tBarItem> hovered;
  int64_t left = 0;
  for (const auto& b : buttons) {
    if (b->name == "-") {
      left += padding;
    } else if (b->name == "~") {
      const int64_t w = CalculateFlexSpace(*b);
      if (w > 0) left += w;
    } else if (b->name == " ") {
      left += H;
    } else {
      // Hovering goes by column alone. The flag is written for each button, not just the one
      // found, so the button just left starts to fade.
      b->mouseOver = cellHolds(left, H, x);
      if (b->mouseOver) hovered = b;
      left += H;
    }
  }
  bool any = false;
  for (const auto& b : buttons) any = animating(*b) || any;
  if (any && !hoverRunning) setHoverTimer(true);
  MouseOverButton = hovered;
  // The tip is brought up only on a change of button, not on each movement within one.
  if (hovered && hovered != previous) MouseEnterButton();
  if (!hovered && tip) {
    tip->SetText("");
    tip->Hide();
  }
}

// A highlight rises through 35 and 70 to 100 in three ticks and fades by 10 a tick, so it appears
// in about 24 ms and takes some 80 ms to go. The icon's brightness climbs with it to 0.1 at most
// but drops to 0 at once.
void MainToolbar::HoverTimer_Action() {
  bool any = false;
  for (const auto& b : buttons) {
    if (b->enabled && b->mouseOver) {
      b->highLightOpacity += 35;
      if (b->icon) b->icon->SetBrightness(std::min(b->icon->Brightness() + 0.04f, 0.1f));
      if (b->highLightOpacity > 100) b->highLightOpacity = 100;
    } else if (b->enabled) {
      if (b->icon) b->icon->SetBrightness(0);
      if (b->highLightOpacity > 0) b->highLightOpacity = std::max(0.0f, b->highLightOpacity - 10);
    } else {
      b->highLightOpacity = 0;
    }
    any = animating(*b) || any;
  }
  reDraw();
  if (!any) {
    // The flags are cleared while a full highlight may still be showing. It stays at 100 with the
    // timer off until the next mouse move sets the flag again or the exit starts the fade.
    for (const auto& b : buttons) b->mouseOver = false;
    setHoverTimer(false);
  }
}

void MainToolbar::Event_MouseExit() {
  // The timer is started without asking whether anything is animating; if nothing is, its first
  // tick switches it off again.
  setHoverTimer(true);
  for (const auto& b : buttons) b->mouseOver = false;
  MouseOverButton.reset();
  if (tip) tip->Hide();
}

bool MainToolbar::Event_MouseDown(int64_t x, int64_t y) {
  const bool contextual = IsContextualPress ? IsContextualPress() : fw::Mouse::IsContextualClick();
  if (contextual) {
    contextMenu(x, y);
    return false;
  }
  ClickedButton = ButtonMouse(x, y);
  if (ClickedButton) reDraw();
  return true;
}

void MainToolbar::Event_MouseUp(int64_t x, int64_t y) {
  auto b = ButtonMouse(x, y);
  // The action runs before the pressed state is cleared. The local pointer keeps the entry and its
  // name alive even if the handler empties the list of buttons.
  if (b && b == ClickedButton && b->enabled && OnAction) OnAction(*this, b->name);
  ClickedButton.reset();
  reDraw();
}

void MainToolbar::contextMenu(int64_t x, int64_t y) {
  if (!OnConstructContextualMenu) return;
  auto base = fw::MenuItem::Create("toolbarmenu");
  OnConstructContextualMenu(*this, *base, x, y);
  // A handler that adds no items thereby suppresses the menu.
  if (base->Count() == 0) return;
  if (auto chosen = base->PopUp(); chosen && OnContextualMenuAction) OnContextualMenuAction(*this, *chosen);
}

bool MainToolbar::Event_DragOver(int64_t x, int64_t y, fw::DragItem&, int64_t) {
  dragX_ = x, dragY_ = y;
  auto b = ButtonMouse(x, y);
  if (b != MouseOverButton) {
    auto old = MouseOverButton;
    // Moving from one button straight to the next reports the new one entered before the old one
    // left, so a handler for leaving must not undo what entering just set up.
    if (b && OnDragEnterButton) OnDragEnterButton(*this, *b);
    if (old && OnDragExitButton) OnDragExitButton(*this, *old);
    MouseOverButton = b;
  }
  return false;
}

void MainToolbar::Event_DragExit(fw::DragItem&, int64_t) {
  if (MouseOverButton && OnDragExitButton) OnDragExitButton(*this, *MouseOverButton);
  MouseOverButton.reset();
}

void MainToolbar::Event_DropObject(fw::DragItem& obj, int64_t) {
  // The pointer at the drop is where the drag last moved over the toolbar.
  if (auto b = ButtonMouse(dragX_, dragY_); b && OnDropObjectButton) OnDropObjectButton(*this, *b, obj);
}
