// The strip's model: its tabs, the selection by recency (drawOrder, selected last), and
// the events raised inside its operations.
#include "ui/tabs/CustomTabPanelTabs.h"

#include <algorithm>

#include "ui/tabs/TabArt.h"

CustomTabPanelTabs::CustomTabPanelTabs() { SetAcceptFocus(false); }

// The delayed retry set up in logPaintFailure checks this flag before it touches the strip.
CustomTabPanelTabs::~CustomTabPanelTabs() { *alive_ = false; }

void CustomTabPanelTabs::appendTab(const std::string& caption) {
  appendTab(std::make_shared<CustomTab>(caption, nullptr, false, tabFacing));
}
void CustomTabPanelTabs::appendTab(const std::string& caption, bool closeBox) {
  appendTab(std::make_shared<CustomTab>(caption, nullptr, closeBox, tabFacing));
}
void CustomTabPanelTabs::appendTab(const std::string& caption, const std::shared_ptr<fw::Picture>& icon) {
  appendTab(std::make_shared<CustomTab>(caption, icon, false, tabFacing));
}
void CustomTabPanelTabs::appendTab(const std::string& caption, const std::shared_ptr<fw::Picture>& icon,
                                   bool closeBox) {
  appendTab(std::make_shared<CustomTab>(caption, icon, closeBox, tabFacing));
}

// nextLoc is where fixLocations left the end of the row or column, so the new tab starts there
// until sizeChanged lays out the whole strip again.
void CustomTabPanelTabs::appendTab(std::shared_ptr<CustomTab> tab) {
  switch (tabFacing) {
    case 0: tab->x(nextLoc), tab->y(0); break;
    case 1: tab->x(nextLoc), tab->y(TabArt::HeightOr("tabSeparatorS", 0)); break;
    case 2: tab->x(TabArt::WidthOr("tabSeparatorW", 0)), tab->y(nextLoc); break;
    default: tab->x(0), tab->y(nextLoc); break;
  }
  tabs.items.push_back(tab);
  // The back of drawOrder is the selection, so an appended tab is selected at once, without asking
  // whether it is enabled.
  drawOrder.push_back(tab);
  // Has to be set before value() is read below, which takes the number from the tab itself. With
  // three tabs already present the new one gets 3, and the event reports 3.
  tab->index(tabCount() - 1);
  sizeChanged();
  Repaint();
  doTabChange(value());
}

void CustomTabPanelTabs::doTabChange(int64_t index) {
  if (OnTabChanged) OnTabChanged(*this, index);
}

void CustomTabPanelTabs::doTabRemove(int64_t index) {
  sizeChanged();
  if (OnTabRemoved) OnTabRemoved(*this, index);
}

void CustomTabPanelTabs::removeTab(int64_t p) {
  // The handler is asked before the range check because it may itself change the strip; p is
  // tested against the list as it stands afterwards.
  if (OnCancelRemoveTab && OnCancelRemoveTab(*this, p)) return;
  if (!inRange(p)) return;
  auto removed = tabs.items[size_t(p)];
  tabs.items.erase(tabs.items.begin() + p);
  // If the selected tab goes, the one selected before it is now at the back and becomes the
  // selection without a tab-changed event from here.
  if (auto it = std::find(drawOrder.begin(), drawOrder.end(), removed); it != drawOrder.end()) drawOrder.erase(it);
  const bool row = tabFacing == 0 || tabFacing == 1;
  int64_t target = 0;
  if (p > 0) {
    const CustomTab& before = tabs[size_t(p - 1)];
    // The gap begins where the previous tab ends, less the overlap: a tab at x 100 and 80 wide
    // with an overlap of 6 gives 174. Without a previous tab the target stays 0.
    target = row ? before.x() + before.width() - RightOutlineW() : before.y() + before.height() - RightOutlineW();
  }
  if (row) animateTabsLeft(p, target);
  else animateTabsUp(p, target);
  // Comes after the slide, since its sizeChanged puts the tabs at their final places and renumbers
  // them. The handler therefore sees the new numbering, while p is the position the removed tab
  // had.
  doTabRemove(p);
}

void CustomTabPanelTabs::clear() {
  tabs.items.clear();
  drawOrder.clear();
  Repaint();
}

std::string CustomTabPanelTabs::caption(int64_t i) const { return inRange(i) ? tabs[size_t(i)].caption() : ""; }

void CustomTabPanelTabs::caption(int64_t i, const std::string& text) {
  if (!inRange(i)) return;
  tabs[size_t(i)].caption(text);
  sizeChanged();
  Repaint();
}

bool CustomTabPanelTabs::closeBox(int64_t i) const { return inRange(i) && tabs[size_t(i)].closeBox(); }

void CustomTabPanelTabs::closeBox(int64_t i, bool on) {
  if (!inRange(i)) return;
  tabs[size_t(i)].closeBox(on);
  sizeChanged();
  Repaint();
}

std::shared_ptr<fw::Picture> CustomTabPanelTabs::icon(int64_t i) const {
  return inRange(i) ? tabs[size_t(i)].icon() : nullptr;
}

void CustomTabPanelTabs::icon(int64_t i, const std::shared_ptr<fw::Picture>& picture) {
  if (!inRange(i)) return;
  tabs[size_t(i)].icon(picture);
  sizeChanged();
  Repaint();
}

bool CustomTabPanelTabs::enabled(int64_t i) const { return inRange(i) && tabs[size_t(i)].enabled; }

void CustomTabPanelTabs::enabled(int64_t i, bool on) {
  if (!inRange(i)) return;
  tabs[size_t(i)].enabled = on;
  Repaint();
}

int64_t CustomTabPanelTabs::value() const { return tabs.empty() || drawOrder.empty() ? -1 : drawOrder.back()->index(); }

// Numbers outside the strip wrap round: with four tabs, 4 selects tab 0 and -1 selects tab 3.
// Asking for the selected tab by its own number returns without an event or a repaint. A disabled
// target leaves the selection where it is; no other tab is tried. On an empty strip enabled() is
// false for every index, so nothing is selected.
void CustomTabPanelTabs::value(int64_t v) {
  const int64_t last = tabCount() - 1, current = value();
  int64_t target;
  if (v >= 0 && v <= last && v != current) target = v;
  else if (v > last) target = 0;
  else if (v < 0 && v != current) target = last;
  else return;
  if (enabled(target)) {
    moveTabToFront(target);
    doTabChange(target);
  }
  Repaint();
}

void CustomTabPanelTabs::Facing(int64_t f) {
  if (f == tabFacing) return;
  tabFacing = f;
  fitSize();
}

// The entry is found by the tab's own index(), so after tabs have been reordered fixLocations must
// renumber them before this is called, as the drag does.
void CustomTabPanelTabs::moveTabToFront(int64_t p) {
  if (tabs.empty() || !inRange(p)) return;
  drawOrder.erase(drawOrder.begin() + drawIndex(p));
  drawOrder.push_back(tabs.items[size_t(p)]);
}

int64_t CustomTabPanelTabs::drawIndex(int64_t p) const {
  for (size_t i = 0; i < drawOrder.size(); ++i)
    if (drawOrder[i]->index() == p) return int64_t(i);
  return 0;
}

// Adds up widths instead of reading x(), because a dragged tab's x follows the mouse. The border
// lies in the middle of each tab: with two tabs that each advance 100, x below 50 gives 0 and
// everything from there on gives 1. An empty strip gives -1.
int64_t CustomTabPanelTabs::tabIndexAtX(int64_t x) const {
  int64_t s = 0;
  for (size_t i = 0; i < tabs.size(); ++i) {
    const int64_t w = tabs[i].width() - RightOutlineW();
    if (x < s + w / 2) return int64_t(i);
    s += w;
  }
  return tabCount() - 1;
}

void CustomTabPanelTabs::Repaint() {
  ++repaints_;
  Invalidate(0, 0, Width(), Height(), false);
}

void CustomTabPanelTabs::ApplyTheme() {
  for (CustomTab& t : tabs) t.ApplyTheme();
  Invalidate(true);
}
