#pragma once
// A small window that puts one ThemedList through all its features: 600 made-up rows, a
// filter box, type-ahead, multiple selection, sortable columns, drag reorder, a context
// menu, a tooltip per cell, two custom-painted columns and a status line that reports
// every event. Each OpenNew makes another window; it keeps no state outside its controls.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"
#include "ui/themedlist/ThemedList.h"

namespace fw {
class Graphics;
class Label;
class TextField;
}  // namespace fw

class ThemedListTest : public fw::Window {
public:
  ThemedListTest();

  // The chat command's way in: a new window, shown.
  static std::shared_ptr<ThemedListTest> OpenNew();

  std::shared_ptr<fw::TextField> filter() const { return mFilter; }
  std::shared_ptr<ThemedList> List1() const { return mList; }
  std::shared_ptr<fw::Label> status() const { return mStatus; }

  void filter_TextChange(fw::TextField& field);
  bool List1_PaintCell(fw::Graphics& g, int64_t column, ThemedListRow& row, bool selected, bool hovered);
  bool List1_CellClick(int64_t row, int64_t column, int64_t x);
  void List1_RowAction(int64_t row);
  void List1_SelectionChanged();
  void List1_ContextClick();
  void List1_DragReorder(const ThemedList::Rows& rows, int64_t index);
  void List1_DragRefused(bool sorted);
  void List1_MouseOverCell(int64_t row, int64_t column, int64_t x);
  void Event_Open() override;

  void Fill(int64_t count);
  void ReloadKeepingSelection();

  // The dot colour of a status code ("0" red, "1" orange, "2" green, else grey).
  static fw::Color StatusColor(const std::string& code);

private:
  void SetStatus(const std::string& text);

  std::shared_ptr<fw::TextField> mFilter;
  std::shared_ptr<ThemedList> mList;
  std::shared_ptr<fw::Label> mStatus;
};
