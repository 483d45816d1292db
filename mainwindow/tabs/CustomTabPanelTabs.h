#pragma once
// The strip of connection tabs, as a model: its tabs in the order of the window's rooms,
// which tab is in front and the order in which tabs were fronted, each tab's icon,
// caption, close box, status and unread count. It draws nothing yet. TabChanged is
// raised inside appendTab and inside setting value, before they return, so the tab
// switch is done when they are.
//
// Edges:
// - After the front tab is removed the most recently fronted remaining tab is in front;
//   no TabChanged is raised for that (the removal handler switches).
// - removeTab asks CancelRemoveTab first and stops when it answers true.
// - moveTab takes the tab out at from, puts it in at to, raises TabsReordered and then
//   fronts it (a TabChanged when it was not in front, so the shown room stays the front
//   tab's); indexes outside the strip, or equal ones, change nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"

struct CustomTab {
  std::string caption;
  std::shared_ptr<fw::Picture> icon;
  bool closeBox { true };
  int64_t wtfstatus { 0 };     // the last status code the window applied
  int64_t pendingCount { 0 };  // unread lines counted
  int64_t pendingShown { 0 };  // the count the badge shows
};

class CustomTabPanelTabs : public fw::Canvas {
public:
  CustomTabPanelTabs();
  const char* KindName() const override { return "CustomTabPanelTabs"; }

  std::vector<CustomTab> tabs;
  int64_t Facing { 0 };
  // The status pictures, from the resource folder ("tab-active.png" ...); a missing file
  // gives a small picture of its own, so that every status still has its own icon.
  std::shared_ptr<fw::Picture> tab_active, tab_chat, tab_killed, tab_offline, tab_page, tab_whisper;

  int64_t tabCount() const { return int64_t(tabs.size()); }
  // The front tab, -1 while there is none.
  int64_t value() const { return value_; }
  // Another valid index comes to the front and TabChanged runs; an index outside the
  // list, or the front tab again, only repaints the strip.
  void setValue(int64_t index);
  // A new tab at the end, brought to the front.
  void appendTab(const std::string& caption);
  void appendTab(const std::string& caption, const std::shared_ptr<fw::Picture>& icon, bool closeBox);
  // Closes tab index unless CancelRemoveTab refuses; true when it was taken off.
  bool removeTab(int64_t index);
  // The drag's move: tab from goes to index to and comes to the front.
  void moveTab(int64_t from, int64_t to);
  std::shared_ptr<fw::Picture> icon(int64_t index) const;
  void icon(int64_t index, const std::shared_ptr<fw::Picture>& picture);  // outside: ignored
  std::string caption(int64_t index) const;
  void caption(int64_t index, const std::string& text);
  bool closeBox(int64_t index) const;
  void closeBox(int64_t index, bool shown);  // outside: ignored
  // The tab indexes, most recently fronted last.
  const std::vector<int64_t>& frontOrder() const { return fronted_; }
  void Repaint() { repaint(); }
  int64_t repaints() const { return repaints_; }

  std::function<void(CustomTabPanelTabs&, int64_t)> OnTabChanged, OnTabRemoved;
  std::function<bool(CustomTabPanelTabs&, int64_t)> OnCancelRemoveTab;
  std::function<void(CustomTabPanelTabs&, int64_t, int64_t)> OnTabsReordered;

private:
  void repaint();
  void front(int64_t index);
  int64_t value_ { -1 };
  int64_t repaints_ { 0 };
  std::vector<int64_t> fronted_;
};
