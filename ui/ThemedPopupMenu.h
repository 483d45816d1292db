#pragma once
// The program's drop-down choice: a box with the selected row's text and an arrow, drawn in
// the current theme's colours. A click opens the shared dropdown list under it; choosing a
// row there selects it and raises Change. Every row has a text and a tag.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Variant.h"
#include "ui/DropdownOwner.h"
#include "ui/ThemedCanvas.h"

class ThemedPopupMenu : public ThemedCanvas, public DropdownOwner {
public:
  ThemedPopupMenu() = default;
  const char* KindName() const override { return "ThemedPopupMenu"; }

  // Rows. Adding keeps the selection's number (and selects row 0 of a control without a
  // selection); nothing here raises Change.
  virtual void AddRow(const std::string& text);
  virtual void AddRows(const std::vector<std::string>* texts);
  void AddRows(const std::vector<std::string>& texts) { AddRows(&texts); }
  virtual void AddRowAt(int64_t index, const std::string& text);
  virtual void DeleteAllRows();
  virtual void RemoveAllRows() { DeleteAllRows(); }
  virtual void RemoveRowAt(int64_t index);
  virtual int64_t RowCount() const { return int64_t(mItems.size()); }
  int64_t ListCount() const { return RowCount(); }
  virtual std::string RowValueAt(int64_t index) const;
  std::string List(int64_t index) const { return RowValueAt(index); }
  virtual void SetList(int64_t index, const std::string& text);
  virtual fw::Variant RowTagAt(int64_t index) const;
  virtual void SetRowTagAt(int64_t index, const fw::Variant& tag);

  int64_t ListIndex() const { return mSelectedIndex; }
  // Held within -1 .. the last row; no event.
  void SetListIndex(int64_t index);
  int64_t SelectedRowIndex() const { return ListIndex(); }
  void SetSelectedRowIndex(int64_t index) { SetListIndex(index); }
  std::string Text() const { return RowValueAt(mSelectedIndex); }
  bool Hover() const { return mHover; }

  // These three repaint on every assignment.
  void SetBold(bool v) override;
  void SetCaptionFont(const std::string& v) override;
  void SetCaptionSize(int64_t v) override;

  std::vector<std::string> ItemsSnapshot() const override { return mItems; }
  // The row chosen in the open list, held within -1 .. the last row; Change when it differs.
  void ChooseIndex(int64_t index) override;
  int64_t HighlightedRow() const override { return mSelectedIndex; }

  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;

  virtual void Event_Change() { if (OnChange) OnChange(*this); }
  std::function<void(ThemedPopupMenu&)> OnChange;

private:
  void ShowDropdown(int64_t left, int64_t top);
  int64_t Clamped(int64_t index) const;
  bool InRange(int64_t index) const { return index >= 0 && index < RowCount(); }

  std::vector<std::string> mItems;
  std::vector<fw::Variant> mTags;
  int64_t mSelectedIndex { -1 };
  bool mHover { false };
};
