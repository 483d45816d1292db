#pragma once
// The avatar macros window: the 48 macro slots of the bag's "macro" file as a list, each
// row showing its saved outfit and its Alt key. Save stores the outfit the user wears in
// the selected slot, Wear (or a double click, or Return) puts the slot's outfit on, a drop
// of bag props fills the row under the pointer, Naked takes every prop off. Everything
// acts on the tab shown in the main window; the window keeps no connection of its own.
// One window, through Instance; the Window menu's "Avatar Macros" check follows it.
//
// Edges: with no shown room or no own user Save, Wear and Naked do nothing. A drop always
// uses up the drag's record, stored or not.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"

namespace fw {
class DragItem;
class Graphics;
}  // namespace fw
class SuperListBox;
class TheRoom;
class ThemedBevelButton;

class macros : public fw::Window {
public:
  static std::shared_ptr<macros> Instance();  // made and shown on first use
  static std::shared_ptr<macros> IfOpen();
  macros();

  // Column 1 of row r: "Alt+", "Alt+Shift+", "Alt+Ctrl+" or "Alt+Ctrl+Shift+" and the
  // digit for positions 0 to 9 of each group of 12; empty for the function-key-only slots.
  static std::string KeyText(int64_t row);

  std::shared_ptr<SuperListBox> ListBox1() const;
  std::shared_ptr<ThemedBevelButton> BevelButton2() const;
  std::shared_ptr<ThemedBevelButton> savebutton() const;
  std::shared_ptr<ThemedBevelButton> wearbutton() const;

  void ListBox1_Open();
  bool ListBox1_KeyDown(const std::string& key);
  bool ListBox1_CellClick(int64_t row, int64_t column);
  bool ListBox1_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool ListBox1_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column);
  // The drag item itself is not read: the props come from the drag's record.
  void ListBox1_DropObject();
  bool ListBox1_DragOver(int64_t x, int64_t y);
  void BevelButton2_Action();
  void savebutton_Action();
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

  void saveToMacro(int64_t slot, const std::vector<int64_t>& props, int8_t face, int8_t colour, int64_t decoration);
  void wear();

  int64_t rowval { 0 };  // the row of the last single click, for the double click
  // Where the pointer is in the list's pixels, false when unknown (tests set it; by default
  // the real pointer).
  std::function<bool(int64_t& x, int64_t& y)> mPointer;

private:
  static TheRoom* room();
};
