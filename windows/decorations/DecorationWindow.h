#pragma once
// The decoration picker "Decorations": the stored decorations as a two-column grid of
// previews around the user's own name tag, a scroll bar, and the buttons that import a
// picture or video, take the worn decoration off, keep a copy of the worn one, create one
// (with the editor) and close. A press on a cell wears it; resting on an animated one
// plays it; the context menu copies the id, edits or deletes.
//
// Edges:
// - One window, through Instance (made hidden; callers show it) and IfOpen.
// - The id list is fetched once per layout and kept: paint, hit test, press and menu all
//   read that list, so every painted cell can be hit.
// - At most one decoration is kept fully decoded for the preview; its frames go when the
//   pointer leaves it or the window closes, and the preview timer is off then.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefWatch.h"
#include "platform/gui/Window.h"
#include "windows/decorations/DecorationGrid.h"

namespace fw {
class Canvas;
class Graphics;
class MenuItem;
class ScrollBar;
class Timer;
}  // namespace fw
class ThemedBevelButton;
class ThemedCheckBox;

struct DecorationWindowState {
  int64_t mBagAnimFrame { 0 };
  double mBagAnimMicros { 0 };
  std::unique_ptr<fw::Timer> mBagTimer;
  int64_t mCellH { 0 };
  int64_t mCellW { 0 };
  int64_t mHoverDecoID { 0 };
  int64_t mTotalCells { 0 };
  std::vector<int64_t> mIDs;  // the cells' ids, newest first, from the last layout
};

class DecorationWindow : public fw::Window, public DecorationWindowState {
public:
  static std::shared_ptr<DecorationWindow> Instance();
  static std::shared_ptr<DecorationWindow> IfOpen();
  // The preview's microsecond clock (tests set a fake one).
  static std::function<double()> Clock;
  // How Create and Edit open the decoration editor (installed at start-up); while empty,
  // both are off.
  static std::function<void()> ShowEditor;
  static std::function<void(int64_t id)> EditDecoration;

  DecorationWindow();
  ~DecorationWindow() override;

  std::shared_ptr<fw::Canvas> Canvas1() const;
  std::shared_ptr<fw::ScrollBar> ScrollBar1() const;
  std::shared_ptr<ThemedBevelButton> btnImport() const;
  std::shared_ptr<ThemedCheckBox> chkShowNick() const;
  std::shared_ptr<ThemedBevelButton> btnNone() const;
  std::shared_ptr<ThemedBevelButton> btnSave() const;
  std::shared_ptr<ThemedBevelButton> btnClose() const;
  std::shared_ptr<ThemedBevelButton> btnCreate() const;

  void Canvas1_Paint(fw::Graphics& g);
  bool Canvas1_MouseDown(int64_t x, int64_t y);
  void Canvas1_MouseMove(int64_t x, int64_t y);
  void Canvas1_MouseExit();
  void Canvas1_DoubleClick(int64_t x, int64_t y);
  bool Canvas1_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy);
  bool Canvas1_ConstructContextualMenu(fw::MenuItem& base, int64_t x, int64_t y);
  bool Canvas1_ContextualMenuAction(fw::MenuItem& item);
  void ScrollBar1_ValueChanged();
  void btnImport_Action();
  void chkShowNick_Action();
  void btnNone_Action();
  void btnSave_Action();
  void btnClose_Action();
  void btnCreate_Action();

  void Event_Activate() override;
  void Event_Close() override;
  void Event_Open() override;
  void Event_Resized() override;
  void refreshList();

  void bagAnimTick();
  int64_t cellAt(int64_t x, int64_t y) const;
  void computeLayout();
  void paintCell(fw::Graphics& g, int64_t x, int64_t y, int64_t w, int64_t h, int64_t id, bool worn);
  void startBagTimer();
  void stopBagTimer();
  DecorationGrid::Layout Layout() const;

private:
  void repaintGrid();
  // The worn decoration the grid's outline was last drawn on; the grid is drawn again when
  // the worn decoration changes elsewhere while the window is open.
  int64_t mOutlinedDecoID { 0 };
  PrefWatch::Token mWornWatch;
  // The grid's width that holds the empty-state text on its line.
  static int64_t EmptyTextNeededWidth();
  void wear(int64_t id);
  void showContextMenu(int64_t x, int64_t y);
};
