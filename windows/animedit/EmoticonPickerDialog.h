#pragma once
// The emoticon picker of the animated prop editor's add-emoticon button: the pickable
// emoticons as a fixed grid of 50-pixel cells (10 × 5, no scrolling), the cell under the
// pointer highlighted; a press on an emoticon ends the dialog with its list position in
// `selectedIndex`, Cancel or the close box with -1.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class Graphics;
}  // namespace fw
class MyPicture;
class ThemedButton;

class EmoticonPickerDialog : public fw::Window {
public:
  static std::shared_ptr<EmoticonPickerDialog> Instance();
  static std::shared_ptr<EmoticonPickerDialog> IfOpen();
  // One use as the editor makes it: no choice yet, shown modally, read, closed; -1 for none.
  static int64_t Pick();
  static constexpr int64_t kCell = 50, kColumns = 10, kRows = 5;
  // The cell index under a canvas point: row × 10 + column, each divided in floating
  // point and truncated toward zero.
  static int64_t CellAt(int64_t x, int64_t y);

  EmoticonPickerDialog();

  std::shared_ptr<fw::Canvas> canvasGrid() const;
  std::shared_ptr<ThemedButton> btnPickerCancel() const;

  void canvasGrid_Paint(fw::Graphics& g);
  bool canvasGrid_MouseDown(int64_t x, int64_t y);
  void canvasGrid_MouseMove(int64_t x, int64_t y);
  void btnPickerCancel_Action();
  void Event_Open() override;

  int64_t selectedIndex { -1 };
  int64_t HoverIndex() const { return hoverIndex; }

  // What the grid shows: the emoticon service's pickable list unless replaced.
  std::function<int64_t()> emoticonCount;
  std::function<std::shared_ptr<MyPicture>(int64_t)> emoticonImage;

private:
  bool onEmoticon(int64_t index) const { return index >= 0 && index < emoticonCount(); }
  int64_t hoverIndex { -1 };
};
