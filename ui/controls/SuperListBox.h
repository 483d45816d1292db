#pragma once
// A list box with a column header in theme colours, hover-row events and type-ahead: keys
// typed within a second of each other select the first row whose text in keySearchColumn
// begins with them (letter case and accents aside).
//
// Edges: the window's handlers (KeyDown, Change, MouseMove, the row events) may close the
// window; the list keeps itself alive until each returns.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/ListBox.h"

class SuperListBox : public fw::ListBox {
public:
  static constexpr int64_t kTypeAheadTicks = 60;

  int64_t keySearchColumn { 0 };
  int64_t lastOverRow { -2 };

  void EraseSelections();
  void SelectRow(int64_t row) { SetSelected(row, true); }
  void UnselectRow(int64_t row) { SetSelected(row, false); }
  bool RowSelected(int64_t row) const { return Selected(row); }

  void Event_Change() override;
  void Event_GotFocus() override;
  void Event_LostFocus() override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_MouseExit() override;
  void Event_MouseMove(int64_t x, int64_t y) override;
  // The list's own row tracking is replaced by the one above.
  void Event_MouseEnterRow(int64_t) override {}
  void Event_MouseExitRow(int64_t) override {}
  bool Event_HeaderBackgroundPaint(fw::Graphics& g, int64_t column) override;
  bool Event_HeaderContentPaint(fw::Graphics& g, int64_t column) override;
  // A heading is drawn bold in the drawing default font, 6 pixels in from each side.
  int64_t HeadingNeededWidth(const std::string& text) const override;

  // The window's handlers of the events above (MouseEnterRow and MouseExitRow are new).
  std::function<void(SuperListBox&)> Change, GotFocus, LostFocus, MouseExit;
  std::function<bool(SuperListBox&, const std::string&)> KeyDown;
  std::function<void(SuperListBox&, int64_t)> MouseEnterRow, MouseExitRow;
  std::function<void(SuperListBox&, int64_t, int64_t)> MouseMove;

private:
  bool validRow(int64_t row) const { return row >= 0 && row < RowCount(); }
  int64_t keytime { 0 };
  std::string searchkeys;
};
