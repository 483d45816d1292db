#pragma once
// A list of rows in columns, drawn by us so that the program can paint cells itself.
// Cell paint hooks get a Graphics whose origin is the cell's top-left corner. The
// compare hook sorts by a heading; rows can be edited in place, selected one or several
// at a time, and reordered by dragging.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

namespace fw {

class DragItem;
class Graphics;
class Picture;

class ListBox : public Control {
public:
  enum class Selection { Single, Multiple };
  enum class SortDirection { Ascending = 1, None = 0, Descending = -1 };

  ListBox();
  ~ListBox() override;
  const char* KindName() const override { return "ListBox"; }

  // ---- columns ----
  int64_t ColumnCount() const { return columnCount_; }
  void SetColumnCount(int64_t n);
  // "18,*,20%": pixels, shares of what is left, or per cent of the width.
  void SetColumnWidths(const std::string& widths);
  int64_t ColumnWidth(int64_t col) const;
  std::string Heading(int64_t col) const;
  void SetHeading(int64_t col, const std::string& text);
  bool HasHeading() const { return hasHeading_; }
  // The least width of the list at which every heading fits its column in the list's font
  // (its width now when it has no header, or when no width up to 1000 more fits them).
  int64_t HeadingsNeededWidth() const;
  // The narrowest list at which every heading fits its column (0 without a header).
  int64_t HeadingsLeastWidth() const;
  // The width a heading's text takes in its column as the list draws it, margins included.
  virtual int64_t HeadingNeededWidth(const std::string& text) const;
  void SetHasHeading(bool v);
  // The first row's cells, tab-separated (as a table gives them); sets the headings
  // when the list has a header.
  void SetInitialValue(const std::string& tabbed);

  // ---- rows ----
  int64_t RowCount() const { return int64_t(rows_.size()); }
  int64_t LastIndex() const { return RowCount() - 1; }
  void AddRow(const std::vector<std::string>& cells);
  void AddRow(const std::string& text) { AddRow(std::vector<std::string> { text }); }
  void AddRowAt(int64_t index, const std::vector<std::string>& cells);
  void RemoveRowAt(int64_t index);
  void RemoveAllRows();
  void DeleteAllRows() { RemoveAllRows(); }
  // Between these, rows change without the scroll bar and the drawing following each one;
  // the end brings both up to date once.
  void BeginUpdate() { ++batch_; }
  void EndUpdate();
  std::string CellValueAt(int64_t row, int64_t col) const;  // "" out of range
  void SetCellValueAt(int64_t row, int64_t col, const std::string& v);
  std::any CellTagAt(int64_t row, int64_t col) const;
  void SetCellTagAt(int64_t row, int64_t col, std::any tag);
  std::any RowTagAt(int64_t row) const;
  void SetRowTagAt(int64_t row, std::any tag);
  std::shared_ptr<Picture> RowPictureAt(int64_t row) const;
  void SetRowPictureAt(int64_t row, std::shared_ptr<Picture> pic);
  int64_t RowHeight() const { return rowHeight_; }
  void SetRowHeight(int64_t h);
  int64_t DefaultRowHeight() const { return rowHeight_; }
  // A column whose cell texts the list draws centred in the cell (left aligned by default).
  void SetColumnCentred(int64_t col, bool centred);
  bool ColumnCentred(int64_t col) const;
  // The header row's height; 0 (the default) makes it as high as a row.
  void SetHeaderHeight(int64_t h) { headerHeight_ = h; Refresh(); }
  int64_t HeadingHeight() const { return headerHeight_ > 0 ? headerHeight_ : rowHeight_; }
  // The list's height that shows that many whole rows under its header.
  int64_t HeightForRows(int64_t rows) const { return headerHeight() + rows * rowHeight_; }

  // ---- selection ----
  Selection SelectionType() const { return selection_; }
  void SetSelectionType(Selection s) { selection_ = s; }
  // A list that always keeps a row chosen: a press below its rows leaves the choice as it is.
  bool RequiresSelection() const { return requiresSelection_; }
  void SetRequiresSelection(bool v) { requiresSelection_ = v; }
  int64_t SelectedRowIndex() const;  // the first selected row, -1 for none
  int64_t ListIndex() const { return SelectedRowIndex(); }
  void SetSelectedRowIndex(int64_t row);  // selects only that row (-1: none)
  void SetListIndex(int64_t row) { SetSelectedRowIndex(row); }
  bool Selected(int64_t row) const;
  void SetSelected(int64_t row, bool on);
  int64_t SelectedRowCount() const;

  // ---- view ----
  int64_t ScrollPosition() const { return scroll_; }  // the first row shown
  void SetScrollPosition(int64_t row);
  int64_t VisibleRowCount() const;
  int64_t RowFromXY(int64_t x, int64_t y) const;     // -1 when none
  int64_t ColumnFromXY(int64_t x, int64_t y) const;  // -1 when none
  // Where the pointer is now, in the list's pixels (outside it too); false when unknown.
  bool PointerPosition(int64_t& x, int64_t& y) const;
  void SetFont(const std::string& family, double size);
  // The font the cells are drawn in: the family (empty for the default) and the size in
  // points (10 when none was set; "SmallSystem" with no size is the desktop's smaller one).
  const std::string& FontFamily() const { return fontFamily_; }
  double FontSize() const { return fontSize_ > 0 ? fontSize_ : smallFont_ ? kSmallFontSize : 10; }
  static constexpr double kSmallFontSize = 10 / 1.2;
  // The user drags the edge between two headings to share their width anew.
  void SetColumnsResizable(bool v) { columnsResizable_ = v; }
  bool ColumnsResizable() const { return columnsResizable_; }
  // A thin dotted line under each row.
  void SetHorizontalGridDotted(bool v) { gridDotted_ = v; Refresh(); }
  bool HorizontalGridDotted() const { return gridDotted_; }
  // A thin dotted line down the right edge of each column but the last, within the rows.
  void SetVerticalGridDotted(bool v) { verticalGridDotted_ = v; Refresh(); }
  bool VerticalGridDotted() const { return verticalGridDotted_; }
  // The vertical scroll bar only while the rows do not all fit; by default it always shows.
  void SetScrollBarWhenNeeded(bool v);
  // A thin line round the whole list, its scroll bar included; none by default.
  void SetHasBorder(bool v);
  bool HasBorder() const { return border_; }
  void SetAllowDragReorder(bool v) { dragReorder_ = v; }
  bool AllowDragReorder() const { return dragReorder_; }
  void SetEmptyText(const std::string& t) { emptyText_ = t; Refresh(); }

  // ---- sorting ----
  int64_t SortedColumn() const { return sortColumn_; }
  void SetSortedColumn(int64_t col) { sortColumn_ = col; }
  SortDirection ColumnSortDirection() const { return sortDirection_; }
  void SetColumnSortDirection(SortDirection d) { sortDirection_ = d; }
  void Sort();

  // ---- editing ----
  void SetColumnEditable(int64_t col, bool v);
  // masked: the editor shows bullets for what is typed (a password cell).
  void EditCellAt(int64_t row, int64_t col, bool masked = false);
  // The row of the cell being edited in place; -1 when none is.
  int64_t EditingRow() const { return editRow_; }
  void ApplySetting(const std::string& key, const std::string& value) override;

  // ---- events ----
  virtual bool Event_CellBackgroundPaint(Graphics& g, int64_t row, int64_t col) {
    return OnCellBackgroundPaint ? OnCellBackgroundPaint(*this, g, row, col) : false;
  }
  virtual bool Event_CellTextPaint(Graphics& g, int64_t row, int64_t col, int64_t x, int64_t y) {
    return OnCellTextPaint ? OnCellTextPaint(*this, g, row, col, x, y) : false;
  }
  virtual bool Event_CompareRows(int64_t row1, int64_t row2, int64_t col, int64_t& result) {
    return OnCompareRows ? OnCompareRows(*this, row1, row2, col, result) : false;
  }
  // A column's header, on a Graphics covering it; true when the hook painted that part.
  virtual bool Event_HeaderBackgroundPaint(Graphics& g, int64_t col) {
    return OnHeaderBackgroundPaint ? OnHeaderBackgroundPaint(*this, g, col) : false;
  }
  virtual bool Event_HeaderContentPaint(Graphics& g, int64_t col) {
    return OnHeaderContentPaint ? OnHeaderContentPaint(*this, g, col) : false;
  }
  virtual void Event_MouseExit() { if (OnMouseExit) OnMouseExit(*this); }
  virtual bool Event_SortColumn(int64_t col) { return OnSortColumn ? OnSortColumn(*this, col) : false; }
  virtual bool Event_HeaderPressed(int64_t col) { return OnHeaderPressed ? OnHeaderPressed(*this, col) : false; }
  virtual bool Event_CellClick(int64_t row, int64_t col, int64_t x, int64_t y) {
    return OnCellClick ? OnCellClick(*this, row, col, x, y) : false;
  }
  virtual void Event_CellAction(int64_t row, int64_t col) { if (OnCellAction) OnCellAction(*this, row, col); }
  virtual void Event_Change() { if (OnChange) OnChange(*this); }
  virtual void Event_DoubleClick() { if (OnDoubleClick) OnDoubleClick(*this); }
  virtual bool Event_MouseDown(int64_t x, int64_t y) { return OnMouseDown ? OnMouseDown(*this, x, y) : false; }
  virtual void Event_MouseUp(int64_t x, int64_t y) { if (OnMouseUp) OnMouseUp(*this, x, y); }
  virtual void Event_MouseMove(int64_t x, int64_t y) { if (OnMouseMove) OnMouseMove(*this, x, y); }
  virtual void Event_MouseEnterRow(int64_t row) { if (OnMouseEnterRow) OnMouseEnterRow(*this, row); }
  virtual void Event_MouseExitRow(int64_t row) { if (OnMouseExitRow) OnMouseExitRow(*this, row); }
  virtual bool Event_DragReorderRows(int64_t newPosition, int64_t parentRow) {
    return OnDragReorderRows ? OnDragReorderRows(*this, newPosition, parentRow) : false;
  }
  virtual bool Event_KeyDown(const std::string& key) { return OnKeyDown ? OnKeyDown(*this, key) : false; }
  // Rows dragged out of the list (when they are not being reordered): fill the item and
  // answer true to start the drag. A reordering drag raises it once as it starts, with an
  // empty item, and DragOver at each move; their answers are not used.
  virtual bool Event_DragRow(DragItem& item, int64_t row) { return OnDragRow ? OnDragRow(*this, item, row) : false; }

  std::function<bool(ListBox&, Graphics&, int64_t, int64_t)> OnCellBackgroundPaint;
  std::function<bool(ListBox&, Graphics&, int64_t, int64_t, int64_t, int64_t)> OnCellTextPaint;
  std::function<bool(ListBox&, int64_t, int64_t, int64_t, int64_t&)> OnCompareRows;
  std::function<bool(ListBox&, int64_t)> OnSortColumn, OnHeaderPressed;
  std::function<bool(ListBox&, int64_t, int64_t, int64_t, int64_t)> OnCellClick;
  std::function<void(ListBox&, int64_t, int64_t)> OnCellAction;
  std::function<bool(ListBox&, Graphics&, int64_t)> OnHeaderBackgroundPaint, OnHeaderContentPaint;
  std::function<void(ListBox&)> OnChange, OnDoubleClick, OnMouseExit;
  std::function<bool(ListBox&, int64_t, int64_t)> OnMouseDown;
  std::function<void(ListBox&, int64_t, int64_t)> OnMouseUp, OnMouseMove;
  std::function<void(ListBox&, int64_t)> OnMouseEnterRow, OnMouseExitRow;
  std::function<bool(ListBox&, int64_t, int64_t)> OnDragReorderRows;
  std::function<bool(ListBox&, const std::string&)> OnKeyDown;
  std::function<bool(ListBox&, DragItem&, int64_t)> OnDragRow;

  struct Glue;

private:
  struct Cell {
    std::string text;
    std::any tag;
  };
  struct Row {
    std::vector<Cell> cells;
    std::any tag;
    std::shared_ptr<Picture> picture;
    bool selected = false;
  };
  Row* rowAt(int64_t r);
  const Row* rowAt(int64_t r) const;
public:
  // Paints the list as the screen shows it into a picture of its size (for tests and prints).
  std::shared_ptr<Picture> PaintToPicture();
private:
  std::vector<int64_t> columnLefts() const;  // ColumnCount + 1 edges
  // The same for a drawing area of that width; fits tells whether every heading got the
  // width it needs.
  std::vector<int64_t> columnLeftsAt(int64_t total, bool* fits = nullptr) const;
  // The list's width, scroll bar included, at the narrowest drawing area up to areaLimit at
  // which every heading fits; -1 when none does.
  int64_t headingsLeastWidth(int64_t areaLimit) const;
  int64_t headerHeight() const { return hasHeading_ ? HeadingHeight() : 0; }
  void updateScrollbar();
  void moveRows(int64_t to);
  // The edge between column b and b + 1 within reach of x in the heading, or -1; the
  // rightmost of edges that meet, so that a column of no width can be widened.
  int64_t edgeAt(int64_t x) const;
  // That edge moved to x: the two columns share their width anew, the others keep theirs.
  void moveEdge(int64_t edge, int64_t x);
  void endEdit(bool commit);

  int64_t columnCount_ { 1 };
  std::string widthSpec_;
  std::vector<std::string> headings_;
  std::vector<bool> editable_;
  bool hasHeading_ { false }, dragReorder_ { false }, columnsResizable_ { false }, gridDotted_ { false },
       verticalGridDotted_ { false }, scrollWhenNeeded_ { false }, requiresSelection_ { false },
       border_ { false }, smallFont_ { false };
  int64_t movingEdge_ { -1 };  // the heading edge being dragged
  std::vector<Row> rows_;
  int64_t rowHeight_ { 20 };
  int64_t headerHeight_ { 0 };  // 0: as high as a row
  std::vector<bool> centred_;
  Selection selection_ { Selection::Single };
  int64_t scroll_ { 0 };
  int64_t sortColumn_ { -1 };
  SortDirection sortDirection_ { SortDirection::Ascending };
  std::string fontFamily_, emptyText_;
  double fontSize_ { 0 };
  int64_t anchor_ { -1 }, overRow_ { -1 }, pressRow_ { -1 }, dropAt_ { -1 }, pressY_ { 0 };
  int64_t editRow_ { -1 }, editCol_ { -1 };
  bool dragging_ { false };
  int64_t batch_ { 0 };
  void* area_ { nullptr };
  void* scrollbar_ { nullptr };
  void* editor_ { nullptr };
};

}  // namespace fw
