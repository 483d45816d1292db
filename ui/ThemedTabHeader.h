#pragma once
// A row of equally wide tabs with one selected, drawn in the current theme's colours. It
// holds only captions and the selection; a press on another tab selects it and raises
// SelectionChanged.
#include <functional>
#include <string>
#include <vector>

#include "ui/ThemedCanvas.h"

class ThemedTabHeader : public ThemedCanvas {
public:
  ThemedTabHeader() = default;

  int64_t SelectedTabIndex() const { return mSelectedTabIndex; }
  // Any value is stored, also one outside the tabs; no event.
  void SetSelectedTabIndex(int64_t v) { StoreAndRepaint(mSelectedTabIndex, v); }
  int64_t HoverTabIndex() const { return mHoverTabIndex; }
  const std::vector<std::string>& TabCaptions() const { return mTabCaptions; }
  // A copy of the captions (none for nullptr); a selection past the new last tab goes to
  // the first tab, without an event.
  virtual void SetTabCaptions(const std::vector<std::string>* captions);
  void SetTabCaptions(const std::vector<std::string>& captions) { SetTabCaptions(&captions); }

  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseMove(int64_t x, int64_t y) override;
  void Event_MouseExit() override;

  virtual void Event_SelectionChanged(int64_t index) { if (OnSelectionChanged) OnSelectionChanged(*this, index); }
  std::function<void(ThemedTabHeader&, int64_t)> OnSelectionChanged;

private:
  // The tab under x; -1 outside, with no tabs, or when the tabs are narrower than a pixel.
  int64_t TabIndexForX(int64_t x) const;

  std::vector<std::string> mTabCaptions;
  int64_t mSelectedTabIndex { 0 };
  int64_t mHoverTabIndex { -1 };
};
