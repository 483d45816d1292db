#pragma once
// An owner-drawn list in the current theme's colours: a header of column captions, rows of
// text cells, selection, hover, a drop marker and a scroll bar of its own. The rows are
// kept in the order of adding (the model); the list shows a view of them, the rows that
// pass the filter in the order of the sort column, rebuilt lazily at the first read after
// a change. Every row number in the interface is a view index, except ModelRowAt and
// TotalRows; -1 means no row and no column.
//
// The owner learns of changes only through the event members below (set = handled).
//
// Edges:
// - Events are raised from inside the list's own handlers, and a handler may close the
//   window, RemoveAllRows or Reload there: the list keeps itself alive across every raise
//   and finds its rows again by identity afterwards; a press or a drop whose rows vanished
//   goes no further.
// - The canvas handlers and the timer tick catch every std::exception, log the first one
//   of the list as a "[TLIST] " line and go on; what is not a std::exception (the
//   platform's unwinding of a program or thread end) passes through. Public operations
//   and properties catch nothing; an exception of a CompareRows handler leaves the old
//   view and reaches the operation that rebuilt it.
// - The timer is off whenever no job runs and never ticks after the list is gone.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "ui/ThemedCanvas.h"
#include "ui/themedlist/ThemedListPlatform.h"
#include "ui/themedlist/ThemedListRow.h"

namespace fw {
class Graphics;
}

class ThemedList : public ThemedCanvas {
public:
  using RowPtr = std::shared_ptr<ThemedListRow>;
  using Rows = std::vector<RowPtr>;

  explicit ThemedList(std::shared_ptr<ThemedListPlatform> platform = ThemedListPlatform::System());
  ~ThemedList() override;
  const char* KindName() const override { return "ThemedList"; }

  // ------------------------------------------------------------------ properties
  bool AllowDragReorder() const { return mAllowDrag; }
  void SetAllowDragReorder(bool v) { mAllowDrag = v; }
  const std::string& EmptyText() const { return mEmptyText; }
  void SetEmptyText(const std::string& v);
  int64_t FilterColumn() const { return mFilterCol; }
  void SetFilterColumn(int64_t v);
  const std::string& FilterText() const { return mFilter; }
  void SetFilterText(const std::string& v);
  const std::string& FontName() const { return mFontName; }
  void SetFontName(const std::string& v);
  int64_t FontSize() const { return mFontSize; }
  void SetFontSize(int64_t v);
  bool HeaderVisible() const { return mHeaderVisible; }
  void SetHeaderVisible(bool v);
  int64_t HoverRow() const { return mHoverRow; }
  int64_t HoverColumn() const { return mHoverCol; }
  bool MultiSelect() const { return mMulti; }
  void SetMultiSelect(bool v) { mMulti = v; }
  int64_t RowHeight() const { return mRowH; }
  void SetRowHeight(int64_t v);  // never below 12
  int64_t ScrollTop() const { return mTop; }
  void SetScrollTop(int64_t v) { ScrollTo(v); }
  int64_t SearchColumn() const { return mSearchCol; }
  void SetSearchColumn(int64_t v) { mSearchCol = v; }
  int64_t SelectedIndex();
  void SetSelectedIndex(int64_t v);
  bool SortAscending() const { return mSortAsc; }
  int64_t SortColumn() const { return mSortCol; }
  int64_t TotalRows() const { return int64_t(mRows.size()); }

  // ---------------------------------------------------------- public operations
  RowPtr AddRow(const std::vector<std::string>& cells);
  template <class... S>
  RowPtr AddRow(const S&... cells) { return AddRow(std::vector<std::string> {std::string(cells)...}); }
  virtual int64_t ColumnCount() const { return int64_t(mColSpec.size()); }
  virtual int64_t ColumnWidth(int64_t col);
  virtual fw::Color DefaultTextColor(const ThemedListRow* row, bool selected);
  virtual void DeselectAll();
  virtual void DrawCellString(fw::Graphics& g, const std::string& text, int64_t x, int64_t align, fw::Color colour,
                              bool bold);
  virtual int64_t IndexOfRow(const ThemedListRow* row);
  virtual void InvalidateRowAt(int64_t i);
  virtual RowPtr ModelRowAt(int64_t i) const;
  virtual void MoveRowsTo(const Rows& rows, int64_t index);
  virtual void Reload();
  virtual void RemoveAllRows();
  virtual RowPtr RowAt(int64_t i);
  virtual bool AutoScrollForDrop(int64_t y);
  virtual int64_t RowAtPoint(int64_t y);
  virtual int64_t RowCount();
  virtual void ScrollToRow(int64_t i);
  virtual void SelectAll();
  virtual int64_t SelectedCount();
  virtual Rows SelectedRows();
  virtual void SelectOnly(int64_t i);
  virtual void SetColumnAlignment(int64_t col, int64_t align);
  virtual void SetColumns(const std::vector<std::string>& captions, const std::vector<int64_t>& widths);
  virtual void SetColumnSortable(int64_t col, bool sortable);
  virtual void SortBy(int64_t col, bool ascending);

  // Selection helpers of the keys and the mouse, public for owners that select ranges.
  void SelectRange(int64_t a, int64_t b);
  void SelChanged();
  bool HandleKey(const std::string& key);

  // Geometry in pixels, recomputed on every call (Content* rebuild the view when dirty).
  int64_t HeaderH() const { return mHeaderVisible ? mRowH : 0; }
  int64_t ViewH() const;
  int64_t ContentH();
  bool NeedsBar() { return ViewH() < ContentH(); }
  int64_t ContentW();
  int64_t MaxTop();
  int64_t PageRows() const;
  int64_t RowY(int64_t i) const { return HeaderH() + i * mRowH - mTop; }
  int64_t RowAtY(int64_t y);
  int64_t ArrowLen() const;
  int64_t ArrowAt(int64_t by) const;
  bool BarThumb(int64_t& top, int64_t& length);
  void ScrollTo(int64_t t);
  void ClampTop();
  int64_t ColumnAtX(int64_t x) const;
  void LayoutColumns();
  void CycleSort(int64_t col);
  // The colour f of the way from a to b, opaque.
  static fw::Color Blend(fw::Color a, fw::Color b, double f);
  fw::Color SelectionColor();
  void PaintAll(fw::Graphics& g, const std::vector<Area>& areas);

  // The failure line: "[TLIST] name failed in place: Type message | frames", the joined
  // frames cut to their first 1500 characters.
  static std::string FailLine(const std::string& name, const std::string& place, const std::string& typeName,
                              const std::string& message, const std::vector<std::string>& frames);
  // Logs the first failure of the list; called by the guarded handlers.
  void Fail(const std::exception& error, const std::string& place);
  bool Failed() const { return mFailed; }

  // One helper decides what sorts as a number: an optionally signed decimal with an
  // optional fraction ("-3", "+2.5", ".5", "7."); value is set when it is one.
  static bool NumericKey(const std::string& text, double& value);

  // ------------------------------------------------------------ canvas events
  void Event_GotFocus() override;
  void Event_LostFocus() override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseDrag(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;
  void Event_MouseMove(int64_t x, int64_t y) override;
  void Event_MouseExit() override;
  bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) override;
  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  void TimerTick();

  // ------------------------------------------------------------------ events
  std::function<bool(ThemedList&, int64_t row, int64_t col, int64_t x, int64_t y)> CellClick;
  std::function<bool(ThemedList&, ThemedListRow& a, ThemedListRow& b, int64_t col, int64_t& result)> CompareRows;
  std::function<void(ThemedList&, int64_t row, int64_t x, int64_t y)> ContextClick;
  std::function<void(ThemedList&, bool sorted)> DragRefused;
  std::function<void(ThemedList&, const Rows& rows, int64_t index)> DragReorder;
  std::function<bool(ThemedList&, int64_t col)> HeaderPressed;
  std::function<void(ThemedList&, int64_t row, int64_t col, int64_t x, int64_t y)> MouseOverCell;
  std::function<bool(ThemedList&, fw::Graphics& g, int64_t row, int64_t col, ThemedListRow& r, bool selected,
                     bool hovered)>
      PaintCell;
  std::function<void(ThemedList&, int64_t row)> RowAction;
  std::function<void(ThemedList&)> SelectionChanged;

  // Read-only views of the press, drag and timer state, for the owner's drag feedback.
  bool Dragging() const { return mDragging; }
  int64_t DropBefore() const { return mDropBefore; }
  int64_t TimerJob() const { return mTimerJob; }
  int64_t CursorRow() const { return mCursor; }
  int64_t AnchorRow() const { return mAnchor; }
  int64_t PressRow() const { return mPressRow; }
  bool TimerRunning() const { return mTimer && mTimer->Running(); }

protected:
  // Every repaint the list asks for goes through these two.
  virtual void RepaintAll() { Invalidate(false); }
  virtual void RepaintRect(int64_t x, int64_t y, int64_t w, int64_t h) { Invalidate(x, y, w, h, false); }

private:
  // The theme's colours of one paint, fetched once at its start.
  struct Colours {
    fw::Color window, header, primary, secondary, accent, border, selection, rowHover, headerHover;
  };
  Colours FetchColours();
  void PaintHeader(fw::Graphics& g, const Colours& k);
  void PaintBar(fw::Graphics& g, const Colours& k, int64_t cw);

  struct SortKey {
    uint64_t head = 0;  // the first 8 bytes of folded, big-endian, zero-padded
    std::string folded;
    double number = 0;
    bool numeric = false;
  };

  // Rows, view, sort
  void EnsureView();
  bool RowPassesFilter(const ThemedListRow& row, const std::string& filter) const;
  int64_t CompareModel(int64_t a, int64_t b);
  void MergeSort(std::vector<int64_t>& items, std::vector<int64_t>& scratch, int64_t lo, int64_t hi);
  template <class Compare>
  static void MergeSortWith(std::vector<int64_t>& items, std::vector<int64_t>& scratch, int64_t lo, int64_t hi,
                            Compare& compare);
  bool ValidView(int64_t i) const { return i >= 0 && i < int64_t(mView.size()); }
  ThemedListRow* ViewRow(int64_t i) const { return mRows[size_t(mView[size_t(i)])].get(); }
  // Keys, mouse, drag
  void TypeSearch(const std::string& key);
  bool CmdKey() { return mPlatform->ControlDown(); }
  bool HandleMouseDown(int64_t x, int64_t y);
  void HandleMouseDrag(int64_t x, int64_t y);
  void HandleMouseUp(int64_t x, int64_t y);
  void UpdateHover(int64_t x, int64_t y);
  void DragRows(int64_t x, int64_t y);
  void Drop();
  int64_t DropIndexAtY(int64_t y) const;
  void StartTimer(int64_t job);
  void StopTimer();
  void TimerStep();
  // Runs a canvas handler's work; a std::exception goes to Fail and the result is false.
  template <class F>
  bool Guarded(const char* place, F&& work);
  std::shared_ptr<fw::Control> Hold() { return weak_from_this().lock(); }
  void Touch() { ++mSerial; }

  std::shared_ptr<ThemedListPlatform> mPlatform;

  bool mAllowDrag { false };
  int64_t mAnchor { -1 };
  int64_t mArrowHeld { 0 };
  int64_t mArrowOver { 0 };
  bool mBarDrag { false };
  int64_t mBarGrab { 0 };
  bool mBarHover { false };
  std::vector<int64_t> mColAlign;
  std::vector<std::string> mColCaption;
  std::vector<bool> mColSortable;
  std::vector<int64_t> mColSpec;
  std::vector<int64_t> mColW;
  std::vector<int64_t> mColX;
  int64_t mCollapseOnUp { -1 };
  int64_t mCursor { -1 };
  int64_t mDownX { 0 };
  int64_t mDownY { 0 };
  bool mDragging { false };
  bool mDragRefusedSaid { false };
  int64_t mDragY { 0 };
  int64_t mDropBefore { -1 };
  double mDropScrollUS { 0 };
  std::string mEmptyText;
  bool mFailed { false };
  std::string mFilter;
  int64_t mFilterCol { -1 };
  bool mFocused { false };
  std::string mFontName { "System" };
  int64_t mFontSize { 0 };
  int64_t mHeaderHover { -1 };
  bool mHeaderVisible { true };
  int64_t mHoverCol { -1 };
  int64_t mHoverRow { -1 };
  int64_t mLastClickRow { -1 };
  double mLastClickUS { 0 };
  int64_t mLastClickX { 0 };
  int64_t mLastClickY { 0 };
  bool mMouseIn { false };
  bool mMulti { false };
  bool mOverCellSaid { false };
  int64_t mPressRow { -1 };
  int64_t mRowH { 24 };
  Rows mRows;
  int64_t mSearchCol { 0 };
  std::string mSearchText;
  double mSearchUS { 0 };
  bool mSortAsc { true };
  int64_t mSortCol { -1 };
  std::unique_ptr<ThemedListPlatform::RepeatTimer> mTimer;
  int64_t mTimerJob { 0 };
  int64_t mTop { 0 };
  int64_t mTrackHeld { 0 };
  int64_t mTrackY { 0 };
  std::vector<int64_t> mView;
  bool mViewDirty { false };

  // Counts every change of the model or the view, so that code that raised an event can
  // tell whether the owner changed the rows meanwhile.
  uint64_t mSerial { 0 };
  // The sort column's keys by model index, folded once per rebuild; empty outside a sort.
  std::vector<SortKey> mSortKeys;
  std::vector<ThemedListRow*> mSortRows;  // the rows the running sort reads, by model index
  Rows mSortHold;  // with a CompareRows handler: the same rows, held against its changes
  bool mInSort { false };
  const Colours* mPaintColours { nullptr };  // set while a paint runs  // a read of the view from a comparison gets the old view
};
