// Where the tabs stand: one after the other with overlap, shrunk to share a crowded strip,
// and the slide of the following tabs into the gap of a removed one.
#include <cmath>

#include "ui/UiClock.h"
#include "ui/tabs/CustomTabPanelTabs.h"
#include "ui/tabs/TabArt.h"

int64_t CustomTabPanelTabs::RightOutlineW() const { return TabArt::WidthOr("rightTabOutline", 6); }

void CustomTabPanelTabs::fixLocations() {
  nextLoc = 0;
  const int64_t overlap = RightOutlineW();
  for (size_t i = 0; i < tabs.size(); ++i) {
    CustomTab& t = tabs[i];
    if (tabFacing == 0 || tabFacing == 1) {
      t.x(nextLoc);
      t.index(int64_t(i));
      nextLoc += t.width() - overlap;
    } else if (tabFacing == 2 || tabFacing == 3) {
      t.y(nextLoc);
      t.index(int64_t(i));
      nextLoc += t.height() - overlap;
    }
  }
}

void CustomTabPanelTabs::sizeChanged() {
  const int64_t last = tabCount() - 1;
  int64_t n = scrollRightIcn && scrollRightIcn->visible ? hiddenIndex - 1 : last;
  n = std::min(n, last);
  if (n >= 0) {
    const bool row = tabFacing == 0 || tabFacing == 1;
    const CustomTab& t = tabs[size_t(n)];
    const int64_t free = row ? Width() - (t.x() + t.width() + RightOutlineW())
                             : Height() - (t.y() + t.height() + RightOutlineW());
    const double share = double(free) / double(tabCount());
    const int64_t f = int64_t(std::round(share));
    if (f != 0)
      for (int64_t i = 0; i <= n; ++i) {
        CustomTab& tab = tabs[size_t(i)];
        if (row) tab.width(tab.width() + f);
        else tab.height(tab.height() + f);
      }
  }
  fixLocations();
}

bool CustomTabPanelTabs::tabFits(const CustomTab& tab) const {
  if (tabFacing == 0 || tabFacing == 1) return tab.x() + tab.width() <= Width();
  if (tabFacing == 2 || tabFacing == 3) return tab.y() + tab.height() <= Height();
  return false;
}

void CustomTabPanelTabs::fitSize() {
  if (tabFacing == 2 || tabFacing == 3)
    SetWidth(TabArt::HeightOr("tabBackground", 22) + TabArt::HeightOr("tabSeparator", 3));
}

// Seven steps a tick apart. The wait sleeps instead of spinning, and each step is drawn on
// the screen at once; no other event runs meanwhile, so the tabs cannot change under it.
void CustomTabPanelTabs::animateTabsLeft(int64_t first, int64_t target) {
  if (first > tabCount() - 1) {
    Repaint();
    return;
  }
  const int64_t step = (tabs[size_t(first)].x() - target) / 7;
  int64_t noted = 0;
  for (int k = 0; k < 7; ++k) {
    for (int64_t i = first; i < tabCount(); ++i) tabs[size_t(i)].x(tabs[size_t(i)].x() - step);
    if (k > 0) UiClock::SleepUntilTick(noted + 1);
    noted = UiClock::Ticks();
    PaintNow();
  }
  const int64_t rest = target - tabs[size_t(first)].x();
  if (rest != 0) {
    for (int64_t i = first; i < tabCount(); ++i) tabs[size_t(i)].x(tabs[size_t(i)].x() + rest);
    PaintNow();
  }
}

void CustomTabPanelTabs::animateTabsUp(int64_t first, int64_t target) {
  if (first > tabCount() - 1) {
    Repaint();
    return;
  }
  const int64_t step = (tabs[size_t(first)].y() - target) / 7;
  int64_t noted = 0;
  for (int k = 0; k < 7; ++k) {
    for (int64_t i = first; i < tabCount(); ++i) tabs[size_t(i)].y(tabs[size_t(i)].y() - step);
    if (k > 0) UiClock::SleepUntilTick(noted + 1);
    noted = UiClock::Ticks();
    PaintNow();
  }
}
