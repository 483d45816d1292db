#pragma once
// What a prop grid knows apart from its canvas and the bag: the view (category indexes,
// newest first), the layout of square cells, the scroll offset and its own scroll bar, the
// selection with its anchor, cursor and ordered picks, the press and key rules, hover and
// the drop position. The grid control (PropGrid) inherits it and fills the view from the
// bag; everything here runs on plain numbers, so it is tested without a display.
//
// Two kinds of number: a view position (a cell, counted row by row from the top left) and
// a category index (a prop's place in its category, the value mView holds). Events, mSel
// and mPicks carry category indexes; cursor, anchor, hover and drop mark are positions.
//
// Edges: every operation may raise the events below synchronously; a handler may change
// the selection again but must not destroy the grid.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class PropGridState {
public:
  virtual ~PropGridState() = default;

  // --- events (category indexes, -1 for none); each may be left empty
  std::function<void()> SelectionChanged, DeleteRequested;
  std::function<void(int64_t index)> ItemAction, DragOut, HoverChanged;
  std::function<void(int64_t index, int64_t x, int64_t y)> ContextClick;

  // --- what the grid control supplies; the defaults serve the tests
  virtual int64_t GridWidth() const { return mW; }
  virtual int64_t GridHeight() const { return mH; }
  virtual void EnsureView() { mViewDirty = false; }
  virtual void RepaintAll() {}
  virtual void RepaintRect(int64_t x, int64_t y, int64_t w, int64_t h) { (void)x, (void)y, (void)w, (void)h; }
  virtual void StartRepeatTimer(int64_t periodMs) { mRepeatMs = periodMs; }
  virtual void StopRepeatTimer() { mRepeatMs = 0; }
  virtual bool RepeatTimerOn() const { return mRepeatMs > 0; }
  virtual void SetRepeatPeriod(int64_t periodMs) { mRepeatMs = periodMs; }
  virtual bool ButtonDown() const { return true; }
  virtual double NowUS() const { return mClockUS; }
  virtual void TakeFocus() {}
  virtual std::string TipFor(int64_t index) { (void)index; return {}; }
  virtual void SetTip(const std::string& tip) { mTip = tip; }

  // --- view and layout
  int64_t LastPos() const { return int64_t(mView.size()) - 1; }
  int64_t PosOfCat(int64_t index) const;
  int64_t CatIndexAt(int64_t pos);
  int64_t ItemCount();
  void Layout();
  int64_t ContentH();
  void SetCellSize(int64_t v);
  int64_t CellSize() const { return mCell; }
  // The view was rebuilt: props no longer shown leave the selection and picks, cursor and
  // anchor come back inside it.
  void PruneAfterRebuild();

  // --- scrolling and the scroll bar (14 pixels at the right edge while needed)
  static constexpr int64_t kBar = 14;
  int64_t MaxTop();
  bool NeedsBar();
  int64_t ArrowLen() const;
  int64_t ArrowAt(int64_t y) const;
  bool BarThumb(int64_t& top, int64_t& length);
  void ScrollTo(int64_t top);
  void ScrollToPos(int64_t pos);
  void ScrollToCat(int64_t index);
  void InvalidatePos(int64_t pos);
  void StartRepeat();
  void StopRepeat();
  void RepeatTick();

  // --- selection and picks
  void SelChanged();
  void SelectAll();
  void DeselectAll();
  void SelectOnlyCat(int64_t index);
  void SelectCats(const std::vector<int64_t>& indexes);
  int64_t SelectedCount() const { return int64_t(mSel.size()); }
  std::vector<int64_t> SelectedIndexes() const { return {mSel.rbegin(), mSel.rend()}; }
  void ClearPicks();
  std::vector<int64_t> PickedIndexes() const { return mPicks; }
  void SelectOnlyPos(int64_t pos);
  void SelectRangePos(int64_t a, int64_t b);
  void RangeTo(int64_t x, int64_t y);
  void TogglePick(int64_t pos);
  void ExtendPicksTo(int64_t pos);
  void SetOrderedPick(bool on);
  bool OrderedPick() const { return mOrdered; }

  // --- input; modifier states are read by the caller at the moment of the event
  struct Mods {
    bool shift = false, cmd = false, contextual = false;
  };
  int64_t CellAt(int64_t x, int64_t y);
  bool HandleKey(const std::string& key, Mods mods);
  void HandleMouseDown(int64_t x, int64_t y, Mods mods);
  void HandleMouseDrag(int64_t x, int64_t y);
  void HandleMouseUp();
  void UpdateHover(int64_t x, int64_t y);
  void HandleMouseExit();
  bool HandleWheel(int64_t x, int64_t y, int64_t dx, int64_t dy);

  // --- drops of dragged props
  int64_t DropViewPosAt(int64_t x, int64_t y);
  int64_t DropIndexForPos(int64_t pos);
  int64_t DropIndexAt(int64_t x, int64_t y) { return DropIndexForPos(DropViewPosAt(x, y)); }
  int64_t DropIndex() { return DropIndexForPos(mDropPos); }
  void ShowDropAt(int64_t x, int64_t y);
  void ClearDrop();
  bool AutoScrollForDrop(int64_t y);

  // --- state (names as the bag windows read them)
  int64_t mW = 0, mH = 0;  // the size the tests give; the control answers its own
  double mClockUS = 0;     // the tests' clock
  int64_t mRepeatMs = 0;   // the tests' repeat timer: its period while it runs
  std::string mTip;

  std::vector<int64_t> mView;
  bool mViewDirty = true;
  int64_t mCell = 66, mCols = 1, mLeft = 0, mTop = 0;
  std::set<int64_t> mSel;
  std::vector<int64_t> mPicks;
  bool mOrdered = false;
  int64_t mAnchor = -1, mCursor = -1, mLastRangePos = -1, mHover = -1;
  int64_t mDropPos = -1;
  double mDropScrollUS = 0;
  bool mFocused = false;
  // scroll bar
  int64_t mArrowHeld = 0, mArrowOver = 0, mTrackHeld = 0, mTrackY = 0, mBarGrab = 0;
  bool mBarDrag = false, mBarHover = false;
  // press and sweep
  // Where the pointer was when a press became a drag out.
  int64_t mDragOutX = 0, mDragOutY = 0;
  int64_t mPressX = 0, mPressY = 0, mDragFrom = -1, mToggleOnUp = -1, mCollapseOnUp = -1, mLastClickPos = -1;
  int64_t mDragX = 0, mDragY = 0, mAutoDir = 0;
  double mLastClickUS = 0;
  bool mDragArmed = false, mDragOutDone = false, mRangeDrag = false, mKeysToChat = false;

private:
  bool inBar(int64_t x) { return NeedsBar() && x >= GridWidth() - kBar; }
  bool picked(int64_t index) const;
};
