#pragma once
// The connection tab strip: an ordered list of tabs, one per connection, the selected one
// drawn last (on top), laid out with overlap, shrunk to share a crowded strip, painted in
// theme colours with an overflow button when tabs do not fit, and driven by the mouse.
// Its events are raised synchronously inside the operation that causes them; handlers
// may change the strip, so the strip holds its tabs by shared_ptr and looks again after
// each event.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "ui/ThemeAware.h"
#include "ui/tabs/CustomTab.h"
#include "ui/tabs/LittleMiscButton.h"

// The strip's tabs in strip order; indexing and walking give the tabs themselves.
class TabList {
public:
  using Store = std::vector<std::shared_ptr<CustomTab>>;
  struct iterator {
    Store::const_iterator it;
    CustomTab& operator*() const { return **it; }
    CustomTab* operator->() const { return it->get(); }
    iterator& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const iterator& o) const { return it != o.it; }
    bool operator==(const iterator& o) const { return it == o.it; }
  };
  CustomTab& operator[](size_t i) const { return *items[i]; }
  const std::shared_ptr<CustomTab>& at(size_t i) const { return items.at(i); }
  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  iterator begin() const { return {items.begin()}; }
  iterator end() const { return {items.end()}; }
  Store items;
};

class CustomTabPanelTabs : public fw::Canvas, public ThemeAware {
public:
  CustomTabPanelTabs();
  ~CustomTabPanelTabs() override;
  const char* KindName() const override { return "CustomTabPanelTabs"; }

  TabList tabs;
  // The status pictures ("tab-active.png" ...), loaded when the strip opens and at each
  // paint while missing; the main window gives them to tabs as icons.
  std::shared_ptr<fw::Picture> tab_active, tab_chat, tab_killed, tab_offline, tab_page, tab_whisper;

  // --- operations
  void appendTab(const std::string& caption);
  void appendTab(const std::string& caption, bool closeBox);
  void appendTab(const std::string& caption, const std::shared_ptr<fw::Picture>& icon);
  void appendTab(const std::string& caption, const std::shared_ptr<fw::Picture>& icon, bool closeBox);
  void removeTab(int64_t index);
  void clear();
  std::string caption(int64_t index) const;
  void caption(int64_t index, const std::string& text);
  bool closeBox(int64_t index) const;
  void closeBox(int64_t index, bool on);
  std::shared_ptr<fw::Picture> icon(int64_t index) const;
  void icon(int64_t index, const std::shared_ptr<fw::Picture>& picture);
  bool enabled(int64_t index) const;
  void enabled(int64_t index, bool on);
  int64_t tabCount() const { return int64_t(tabs.size()); }
  int64_t value() const;
  void value(int64_t v);
  void setValue(int64_t v) { value(v); }
  int64_t Facing() const { return tabFacing; }
  void Facing(int64_t f);
  void Repaint();
  void ApplyTheme() override;
  // Paints the strip on the screen now, without running other events (the slide).
  void PaintNow();

  // --- layout
  int64_t RightOutlineW() const;
  void fixLocations();
  void sizeChanged();
  bool tabFits(const CustomTab& tab) const;
  void fitSize();
  void animateTabsLeft(int64_t first, int64_t target);
  void animateTabsUp(int64_t first, int64_t target);
  int64_t tabIndexAtX(int64_t x) const;

  // --- painting
  void Event_Open() override;
  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  void Repaint(fw::Graphics& g);
  void EnsureIconsLoaded();
  void RetryPaint();
  int64_t hiddenTab() const { return hiddenIndex; }
  LittleMiscButton* overflowButton() const { return scrollRightIcn.get(); }
  int64_t paintRetries() const { return mPaintRetries; }
  int64_t repaints() const { return repaints_; }
  // The tabs in painting order, the selected one last.
  const std::vector<std::shared_ptr<CustomTab>>& paintOrder() const { return drawOrder; }

  // --- input
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseDrag(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;
  void Event_MouseMove(int64_t x, int64_t y) override;
  void Event_MouseExit() override;
  bool Event_MouseWheel(int64_t, int64_t, int64_t, int64_t) override { return false; }
  void doContextualMissingTabs();
  // The press test for a context menu; unset, the framework's.
  std::function<bool()> IsContextualPress;

  std::function<void(CustomTabPanelTabs&, int64_t)> OnTabChanged, OnTabRemoved;
  std::function<bool(CustomTabPanelTabs&, int64_t)> OnCancelRemoveTab;
  std::function<void(CustomTabPanelTabs&, int64_t, int64_t)> OnTabsReordered;
  // The user asks for a new connection tab (double click on empty space, "New Tab").
  std::function<void(CustomTabPanelTabs&)> OnNewTabRequested;
  std::function<void(CustomTabPanelTabs&)> OnStripOpen;

private:
  void appendTab(std::shared_ptr<CustomTab> tab);
  void doTabChange(int64_t index);
  void doTabRemove(int64_t index);
  void moveTabToFront(int64_t index);
  int64_t drawIndex(int64_t index) const;
  void ensureOverflowButton();
  void contextMenu(int64_t x, int64_t y);
  void newTabRequested();
  bool inRange(int64_t i) const { return i >= 0 && i < tabCount(); }
  void logPaintFailure(fw::Graphics& g, const char* message);

  std::shared_ptr<CustomTab> currentActionTab;
  int64_t mDragStartX { 0 };
  bool mReordering { false };
  int64_t mGrabOffset { 0 };
  std::shared_ptr<CustomTab> mDragActiveTab;
  std::vector<std::shared_ptr<CustomTab>> drawOrder;
  int64_t hiddenIndex { 0 };
  int64_t lastHeight { 0 }, lastWidth { 0 };
  std::shared_ptr<CustomTab> mPaintingTab;
  std::string mStripStep;
  int64_t mPaintRetries { 0 };
  int64_t nextLoc { 0 };
  std::unique_ptr<LittleMiscButton> scrollRightIcn;
  int64_t tabFacing { 0 };
  int64_t repaints_ { 0 };
  std::shared_ptr<bool> alive_ { std::make_shared<bool>(true) };
};
