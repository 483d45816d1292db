/*
 * Runs a modal grid from which one emoticon is picked by index. `Pick` clears the choice, shows
 * the dialog and reads `selectedIndex` once the modal call returns; the press and Cancel handlers
 * write that field before hiding the window. Painting and mouse handling share the row-major
 * numbering of `CellAt`, so the cell drawn at an index is the cell a press there selects. Pointer
 * moves only update `hoverIndex` and ask for a repaint, which then draws the highlight.
 */
#include "windows/animedit/EmoticonPickerDialog.h"

#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Screen.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/emoticons/Emoticons.h"
#include "windows/animedit/PropEditorPanes.h"

namespace {

using Slot = animpanes::Slot<EmoticonPickerDialog>;
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

// Built once, on the first call. The canvas is 500 × 250 to hold exactly 10 × 5 cells of 50
// pixels, so a change to `kCell`, `kColumns` or `kRows` needs a matching change here. The names
// must equal the strings looked up in `canvasGrid` and `btnPickerCancel`.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      {"canvasGrid", "Canvas", 5, 5, 500, 250, L | T | R, true, 0, -1, "", 0, {{"AcceptFocus", "true"}}},
      {"btnPickerCancel", "ThemedButton", 410, 262, 93, 22, R | B, true, 1, -1, "", 0,
       {{"Caption", "Cancel"}, {"Cancel", "true"}}},
  };
  return rows;
}

}  // namespace

std::shared_ptr<EmoticonPickerDialog> EmoticonPickerDialog::Instance() { return Slot::Instance(); }
std::shared_ptr<EmoticonPickerDialog> EmoticonPickerDialog::IfOpen() { return Slot::IfOpen(); }

int64_t EmoticonPickerDialog::Pick() {
  auto d = Instance();
  // The close box runs no handler here that writes the field, so this reset is what makes such an
  // ending return -1.
  d->selectedIndex = -1;
  d->ShowModal();
  const int64_t chosen = d->selectedIndex;
  d->Close();
  return chosen;
}

// For example, (120, 60) lies in column 2 of row 1 and gives 1 × 10 + 2 = 12. The result is not
// checked against the list; callers pass it through `onEmoticon` first.
int64_t EmoticonPickerDialog::CellAt(int64_t x, int64_t y) {
  const auto column = int64_t(double(x) / double(kCell)), row = int64_t(double(y) / double(kCell));
  return row * kColumns + column;
}

EmoticonPickerDialog::EmoticonPickerDialog() : fw::Window(Kind::MovableModal, Placement::ParentScreen, 510, 290) {
  animpanes::SetUpDialog(*this, "Choose Emoticon");
  SetTitleBarBoxes(true, false, false);
  animpanes::RegisterKinds();
  // The controls must exist before the handlers below are attached, since each lookup result is
  // dereferenced at once.
  fw::LayoutTable::Apply(*this, controlRows());
  emoticonCount = [] { return Emoticons::EmoticonCount(); };
  emoticonImage = [](int64_t i) { return Emoticons::EmoticonImage(i); };
  canvasGrid()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const auto&) { canvasGrid_Paint(g); };
  canvasGrid()->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return canvasGrid_MouseDown(x, y); };
  canvasGrid()->OnMouseMove = [this](fw::Canvas&, int64_t x, int64_t y) { canvasGrid_MouseMove(x, y); };
  btnPickerCancel()->OnAction = [this](ThemedButton&) { btnPickerCancel_Action(); };
}

std::shared_ptr<fw::Canvas> EmoticonPickerDialog::canvasGrid() const { return ControlAs<fw::Canvas>("canvasGrid"); }
std::shared_ptr<ThemedButton> EmoticonPickerDialog::btnPickerCancel() const {
  return ControlAs<ThemedButton>("btnPickerCancel");
}

// Cells up to the last emoticon; the first index past the list ends the drawing.
void EmoticonPickerDialog::canvasGrid_Paint(fw::Graphics& g) {
  const int64_t count = emoticonCount();
  for (int64_t row = 0; row < kRows; ++row)
    for (int64_t column = 0; column < kColumns; ++column) {
      const int64_t index = row * kColumns + column;
      // Indexes rise along the rows, so nothing after this cell can be on the list and both loops
      // can end.
      if (index >= count) return;
      const double x = double(column * kCell), y = double(row * kCell);
      // The highlight goes down first so that the border and the picture stay visible on top of
      // it.
      if (index == hoverIndex) {
        g.SetForeColor(fw::Color::RGB(221, 238, 255));
        g.FillRect(x, y, kCell, kCell);
      }
      g.SetForeColor(fw::Color::RGB(204, 204, 204));
      g.DrawRect(x, y, kCell, kCell);
      auto image = emoticonImage(index);
      // A missing image leaves an empty bordered cell that can still be picked. The picture is
      // scaled to 44 × 44, which leaves 3 pixels on each side of the 50-pixel cell.
      if (auto pic = image ? image->RBPicture(true) : nullptr)
        g.DrawPicture(*pic, x + 3, y + 3, 44, 44, 0, 0, double(pic->Width()), double(pic->Height()));
    }
}

bool EmoticonPickerDialog::canvasGrid_MouseDown(int64_t x, int64_t y) {
  const int64_t index = CellAt(x, y);
  if (onEmoticon(index)) {
    selectedIndex = index;
    Hide();
  }
  return true;
}

void EmoticonPickerDialog::canvasGrid_MouseMove(int64_t x, int64_t y) {
  const int64_t index = CellAt(x, y);
  if (onEmoticon(index)) {
    // Moves within one cell change nothing on screen, so a repaint is requested only when the
    // highlighted cell changes or the highlight goes away.
    if (index == hoverIndex) return;
    hoverIndex = index;
  } else {
    if (hoverIndex == -1) return;
    hoverIndex = -1;
  }
  canvasGrid()->Invalidate(true);
}

void EmoticonPickerDialog::btnPickerCancel_Action() {
  selectedIndex = -1;
  Hide();
}

void EmoticonPickerDialog::Event_Open() {
  animpanes::ThemeWithLabels(*this, {});
  fw::Window::Event_Open();
}
