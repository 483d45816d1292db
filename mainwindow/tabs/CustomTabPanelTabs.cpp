/*
 * Holds the tab strip's state and reports changes to it through callbacks. Every tab is known by
 * its position, so removing or moving one renumbers both the front index and the fronting history
 * to keep them pointing at the same tabs. Switching, appending and dragging all end in setValue,
 * which updates that state before it calls out, so a handler already sees the new front tab. Edits
 * to a tab's icon, caption or close box only store the value and repaint.
 */
#include "mainwindow/tabs/CustomTabPanelTabs.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "platform/draw/Graphics.h"
#include "platform/files/FolderItem.h"

namespace {
// A missing file, a picture that does not open or an exception all fall through to a 16 by 16
// square of the fill colour, so the result does not depend on the resource folder being there.
std::shared_ptr<fw::Picture> statusPicture(const std::string& file, fw::Color fill) {
  try {
    const fw::FolderItem& folder = Globals::App.ResourceFiles;
    fw::FolderItem f = folder ? folder.Child(file) : fw::FolderItem();
    if (f && f.Exists()) {
      if (auto p = fw::Picture::Open(f.NativePath())) return p;
    }
  } catch (...) {
  }
  auto p = fw::Picture::New(16, 16);
  auto g = p->Graphics();
  g->SetForeColor(fill);
  g->FillRect(0, 0, 16, 16);
  return p;
}
}  // namespace

CustomTabPanelTabs::CustomTabPanelTabs()
    : tab_active(statusPicture("tab-active.png", fw::Color::RGB(0, 160, 0))),
      tab_chat(statusPicture("tab-chat.png", fw::Color::RGB(0, 120, 255))),
      tab_killed(statusPicture("tab-killed.png", fw::Color::RGB(200, 0, 0))),
      tab_offline(statusPicture("tab-offline.png", fw::Color::RGB(128, 128, 128))),
      tab_page(statusPicture("tab-page.png", fw::Color::RGB(255, 160, 0))),
      tab_whisper(statusPicture("tab-whisper.png", fw::Color::RGB(160, 0, 200))) {}

void CustomTabPanelTabs::repaint() {
  ++repaints_;
  Invalidate(false);
}

// Erasing the index before appending it keeps it in the history once, with the front tab last.
void CustomTabPanelTabs::front(int64_t index) {
  fronted_.erase(std::remove(fronted_.begin(), fronted_.end(), index), fronted_.end());
  fronted_.push_back(index);
  value_ = index;
}

void CustomTabPanelTabs::setValue(int64_t index) {
  if (index < 0 || index >= tabCount() || index == value_) {
    repaint();
    return;
  }
  front(index);
  repaint();
  if (OnTabChanged) OnTabChanged(*this, index);
}

void CustomTabPanelTabs::appendTab(const std::string& text) { appendTab(text, nullptr, true); }

void CustomTabPanelTabs::appendTab(const std::string& text, const std::shared_ptr<fw::Picture>& picture,
                                   bool withCloseBox) {
  CustomTab t;
  t.caption = text;
  t.icon = picture;
  t.closeBox = withCloseBox;
  tabs.push_back(std::move(t));
  // The new index lies past the old tabs, so setValue takes it as a change and raises
  // OnTabChanged.
  setValue(tabCount() - 1);
}

bool CustomTabPanelTabs::removeTab(int64_t index) {
  if (index < 0 || index >= tabCount()) return false;
  if (OnCancelRemoveTab && OnCancelRemoveTab(*this, index)) return false;
  tabs.erase(tabs.begin() + index);
  // The fronting order follows the shifted indexes; the latest fronted tab left leads.
  std::vector<int64_t> order;
  // With history 0, 2, 1, removing tab 1 leaves 0, 1: the old tab 2 has slid down to 1 and becomes
  // the front.
  for (int64_t i : fronted_)
    if (i != index) order.push_back(i > index ? i - 1 : i);
  fronted_ = std::move(order);
  // With no history left the first tab leads, or -1 when the strip is empty.
  value_ = fronted_.empty() ? (tabCount() > 0 ? 0 : -1) : fronted_.back();
  if (value_ >= 0 && fronted_.empty()) fronted_.push_back(value_);
  repaint();
  // The handler gets the index the tab had; by now that position may hold its right-hand
  // neighbour.
  if (OnTabRemoved) OnTabRemoved(*this, index);
  return true;
}

void CustomTabPanelTabs::moveTab(int64_t from, int64_t to) {
  if (from < 0 || from >= tabCount() || to < 0 || to >= tabCount() || from == to) return;
  CustomTab moved = std::move(tabs[size_t(from)]);
  tabs.erase(tabs.begin() + from);
  tabs.insert(tabs.begin() + to, std::move(moved));
  // Where each old index now stands.
  auto shifted = [from, to](int64_t i) {
    // Moving 0 to 2 sends old 0 to 2, old 1 to 0 and old 2 to 1; tabs outside the span stay put.
    if (i == from) return to;
    if (from < to && i > from && i <= to) return i - 1;
    if (to < from && i >= to && i < from) return i + 1;
    return i;
  };
  for (int64_t& i : fronted_) i = shifted(i);
  if (value_ >= 0) value_ = shifted(value_);
  repaint();
  if (OnTabsReordered) OnTabsReordered(*this, from, to);
  // The dragged tab comes to the front; a tab that was not in front is then switched to.
  setValue(to);
}

bool CustomTabPanelTabs::closeBox(int64_t index) const {
  return index >= 0 && index < tabCount() && tabs[size_t(index)].closeBox;
}

void CustomTabPanelTabs::closeBox(int64_t index, bool shown) {
  if (index < 0 || index >= tabCount()) return;
  tabs[size_t(index)].closeBox = shown;
  repaint();
}

std::shared_ptr<fw::Picture> CustomTabPanelTabs::icon(int64_t index) const {
  return index >= 0 && index < tabCount() ? tabs[size_t(index)].icon : nullptr;
}

void CustomTabPanelTabs::icon(int64_t index, const std::shared_ptr<fw::Picture>& picture) {
  if (index < 0 || index >= tabCount()) return;
  tabs[size_t(index)].icon = picture;
  repaint();
}

std::string CustomTabPanelTabs::caption(int64_t index) const {
  return index >= 0 && index < tabCount() ? tabs[size_t(index)].caption : std::string();
}

void CustomTabPanelTabs::caption(int64_t index, const std::string& text) {
  if (index < 0 || index >= tabCount()) return;
  tabs[size_t(index)].caption = text;
  repaint();
}
