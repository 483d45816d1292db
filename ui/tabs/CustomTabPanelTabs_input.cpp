// The strip under the mouse: a release selects, the close box closes, a sideways drag
// reorders, a double click on empty space asks for a new tab, and the two menus. Menus
// wait for their choice inside the press; the tabs may change meanwhile (a connection
// closing), so the chosen tab is found again by object when the choice comes back.
#include <algorithm>
#include <cstdlib>

#include "core/Strings.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/PopUpItem.h"
#include "platform/gui/Window.h"
#include "ui/Declares.h"
#include "ui/tabs/CustomTabPanelTabs.h"

namespace {
int64_t positionOf(const TabList& tabs, const std::shared_ptr<CustomTab>& tab) {
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs.at(i) == tab) return int64_t(i);
  return -1;
}
}  // namespace

void CustomTabPanelTabs::newTabRequested() {
  if (OnNewTabRequested) OnNewTabRequested(*this);
}

bool CustomTabPanelTabs::Event_MouseDown(int64_t x, int64_t y) {
  if (!Enabled()) return false;
  const bool contextual = IsContextualPress ? IsContextualPress() : fw::Mouse::IsContextualClick();
  if (contextual) {
    contextMenu(x, y);
    return false;
  }
  currentActionTab.reset();
  ensureOverflowButton();
  if (scrollRightIcn->mouseDown(x, y)) {
    Repaint();
    doContextualMissingTabs();
    return true;
  }
  for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it)
    if ((*it)->mouseDown(x, y)) {
      currentActionTab = *it;
      break;
    }
  mReordering = false;
  if (currentActionTab) {
    mDragStartX = x;
    mGrabOffset = x - currentActionTab->x();
  }
  if (!drawOrder.empty()) mDragActiveTab = drawOrder.back();
  if (!currentActionTab && Declares::DoubleClicked()) newTabRequested();
  Repaint();
  return bool(currentActionTab);
}

void CustomTabPanelTabs::contextMenu(int64_t x, int64_t y) {
  auto menu = fw::MenuItem::Create("tabmenu");
  menu->Append(fw::PopUpItem::Create("newtab", Strings::newtab()));
  std::shared_ptr<CustomTab> under;
  if (tabCount() > 1) {
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it)
      if ((*it)->mouseDown(x, y)) {
        under = *it;
        break;
      }
  }
  if (under) {
    menu->Append(fw::MenuItem::Create("sep", "-"));
    auto close = fw::PopUpItem::Create("closetab", Strings::closetab());
    auto others = fw::PopUpItem::Create("closeothertabs", Strings::closeothertabs());
    close->SetTag(under->index());
    others->SetTag(under->index());
    menu->Append(close);
    menu->Append(others);
  }
  auto chosen = menu->PopUp();
  if (!chosen) return;
  const std::string text = chosen->Caption();
  if (text == Strings::newtab()) {
    newTabRequested();
  } else if (under && text == Strings::closetab()) {
    // The tab may have moved or gone while the menu was open.
    const int64_t at = positionOf(tabs, under);
    if (at >= 0) removeTab(at);
  } else if (under && text == Strings::closeothertabs()) {
    // Highest first, each tab by object: a removal runs the window's handler, which may
    // close or move others, so every position is looked up again just before its removal.
    const auto snapshot = tabs.items;
    for (auto r = snapshot.rbegin(); r != snapshot.rend(); ++r) {
      if (*r == under) continue;
      const int64_t at = positionOf(tabs, *r);
      if (at >= 0) removeTab(at);
    }
  }
}

void CustomTabPanelTabs::Event_MouseDrag(int64_t x, int64_t y) {
  if (!currentActionTab) return;
  const bool canMove = (tabFacing == 0 || tabFacing == 1) && !currentActionTab->isClosing();
  if (canMove && !mReordering && std::llabs(x - mDragStartX) > 8) mReordering = true;
  if (!mReordering || !canMove) {
    if (currentActionTab->mouseDrag(x, y)) Repaint();
    return;
  }
  const int64_t f = positionOf(tabs, currentActionTab), g = tabIndexAtX(x);
  if (f >= 0 && g >= 0 && g < tabCount() && g != f) {
    auto moving = tabs.items[size_t(f)];
    tabs.items.erase(tabs.items.begin() + f);
    tabs.items.insert(tabs.items.begin() + g, moving);
    fixLocations();
    moveTabToFront(g);
    if (OnTabsReordered) OnTabsReordered(*this, f, g);
  }
  if (currentActionTab) currentActionTab->x(x - mGrabOffset);
  Repaint();
}

void CustomTabPanelTabs::Event_MouseUp(int64_t x, int64_t y) {
  if (!currentActionTab) {
    ensureOverflowButton();
    scrollRightIcn->mouseUp(x, y);
    Repaint();
    return;
  }
  auto tab = currentActionTab;
  if (mReordering) {
    mReordering = false;
    tab->mouseUp(x, y);
    fixLocations();
    if (mDragActiveTab) {
      const int64_t at = positionOf(tabs, mDragActiveTab);
      if (at >= 0) moveTabToFront(at);
    }
    Repaint();
    return;
  }
  const bool closing = tab->isClosing();
  const bool released = tab->mouseUp(x, y);
  const int64_t at = positionOf(tabs, tab);
  if (at >= 0 && released) {
    if (closing) removeTab(at);
    else value(at);
  }
  Repaint();
}

void CustomTabPanelTabs::Event_MouseMove(int64_t x, int64_t y) {
  bool changed = false;
  for (CustomTab& t : tabs) changed = t.mouseMove(x, y) || changed;
  ensureOverflowButton();
  if (!changed) changed = scrollRightIcn->mouseMove(x, y);
  if (changed) Repaint();
}

void CustomTabPanelTabs::Event_MouseExit() {
  ensureOverflowButton();
  if (scrollRightIcn->mouseMove(-1, -1)) Repaint();
}

void CustomTabPanelTabs::doContextualMissingTabs() {
  auto menu = fw::MenuItem::Create("moretabs");
  std::vector<std::shared_ptr<CustomTab>> listed;
  for (int64_t i = std::max<int64_t>(0, hiddenIndex); i < tabCount(); ++i) {
    auto item = fw::PopUpItem::Create("tab", fw::MenuItem::LiteralCaption(caption(i)));
    item->SetTag(i);
    item->SetChecked(i == value());
    menu->Append(item);
    listed.push_back(tabs.at(size_t(i)));
  }
  // The menu opens at the strip's right end, level with the overflow button's top: the
  // strip's place in its containers and window, on the screen.
  int64_t x0 = Left() + Width(), y0 = Top() + scrollRightIcn->y;
  for (const fw::Control* p = Parent(); p; p = p->Parent()) {
    x0 += p->Left();
    y0 += p->Top();
  }
  if (const fw::Window* w = TrueWindow()) {
    x0 += w->Left();
    y0 += w->Top();
  }
  auto chosen = menu->PopUp(x0, y0);
  if (!chosen) return;
  const int64_t k = chosen->Index();
  if (k < 0 || k >= int64_t(listed.size())) return;
  const int64_t at = positionOf(tabs, listed[size_t(k)]);
  if (at >= 0) value(at);
}
