#pragma once
// "Layout Helper": a floating tool window for operators laying out the spots of the room
// shown in the main window. It shows the mouse in room units, the spot under it and the
// spot selected for authoring with its box, script and pictures; edits, centres, copies,
// reshapes and undoes that box; lists the room's spots with a delete and an edit icon;
// sets the room's overlay (grid with snap, numbers, names); and turns pins dropped in the
// room into a new spot or the selected spot's outline.
//
// One at a time: Globals::LayoutHelperShow makes it or brings it forward, and
// Globals::LayoutHelperWin holds it while it is open. It keeps no room or selection of
// its own: a 150 ms poll reads the shown room afresh and rewrites only what changed,
// keyed by the m... fields. Spots are named by id everywhere, never by row, since a modal
// wait (a question, the shape menu, a message) lets the room change under it; the poll
// holds off while such a wait is open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "windows/layouthelper/LayoutBox.h"
#include "windows/layouthelper/LayoutOverlay.h"
#include "windows/layouthelper/LayoutUndo.h"

namespace fw {
class Graphics;
class Label;
class ListBox;
class TextField;
}  // namespace fw
class DoorInfo;
class TheRoom;
class ThemedButton;
class ThemedCheckBox;
class ThemedPopupMenu;

class LayoutHelper : public fw::Window {
public:
  LayoutHelper();
  ~LayoutHelper() override;

#define KC_LAYOUT_CONTROLS(X)                                                                                      \
  X(fw::Label, lblMouse) X(fw::Label, lblRoom) X(fw::Label, lblUnder) X(ThemedCheckBox, chkNumbers)                \
  X(ThemedCheckBox, chkNames) X(fw::Label, lblGrid) X(ThemedPopupMenu, popGrid) X(fw::Label, lblSelHead)           \
  X(fw::Label, lblSel) X(fw::Label, lblSelScript) X(fw::Label, lblSelPics) X(fw::Label, lblLeft)                   \
  X(fw::TextField, txtLeft) X(fw::Label, lblTop) X(fw::TextField, txtTop) X(fw::Label, lblWidth)                   \
  X(fw::TextField, txtWidth) X(fw::Label, lblHeight) X(fw::TextField, txtHeight) X(ThemedButton, btnApply)         \
  X(ThemedButton, btnCenterH) X(ThemedButton, btnCenterV) X(ThemedButton, btnCopy) X(ThemedButton, btnShape)       \
  X(ThemedButton, btnUndo) X(fw::Label, lblKeysHint) X(fw::Label, lblDoorsHead) X(fw::ListBox, lstDoors)           \
  X(ThemedButton, btnDoorDelete) X(fw::Label, lblPinsHead) X(ThemedCheckBox, chkPins) X(fw::ListBox, lstPins)      \
  X(ThemedButton, btnRemove) X(ThemedButton, btnClear) X(fw::Label, lblMeasure) X(ThemedButton, btnPinsNew)        \
  X(ThemedButton, btnPinsFit) X(fw::Label, lblHint)
#define KC_LAYOUT_DECLARE(type, name) std::shared_ptr<type> name() const;
  KC_LAYOUT_CONTROLS(KC_LAYOUT_DECLARE)
#undef KC_LAYOUT_DECLARE
  fw::Timer tmrPoll, tmrApply;

  bool mAuthorByUs { false };
  std::string mDoorsSig, mInfoKey, mLastBox, mOverlaySig;
  LayoutOverlay::SigInputs mOverlayInputs;  // what mOverlaySig was built from
  int64_t mLastSpotId { -1 };
  int64_t mPinCount { -1 };
  bool mSyncingDoors { false };
  LayoutUndo::Stack mUndo;
  // Modal waits of the window's own (a question, the shape menu, a message) now open.
  int64_t mWaits { 0 };

  // ---- room link (LayoutHelper_life.cpp)
  // The shown tab's room while it has no error; nullptr otherwise.
  static std::shared_ptr<TheRoom> RoomNow();
  // The spot selected for authoring in the room; nullptr while authoring is off.
  static std::shared_ptr<DoorInfo> SelectedSpot(const TheRoom* room);
  // The topmost spot whose outline holds the point: the highest drawing layer, then the
  // latest in the list.
  static std::shared_ptr<DoorInfo> SpotAt(const TheRoom* room, int64_t x, int64_t y);
  static int64_t DoorIndexOf(const TheRoom* room, int64_t spotId);
  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;

  // ---- refresh (LayoutHelper_poll.cpp)
  void UpdateInfo();
  void tmrPoll_Action();
  static void SetText(fw::Label& label, const std::string& text);
  static void SetEnabled(ThemedButton& button, bool enabled);

  // ---- overlay options (LayoutHelper_options.cpp)
  void chkNumbers_Action();
  void chkNames_Action();
  void popGrid_Open();
  void popGrid_Change();

  // ---- box (LayoutHelper_box.cpp)
  using Box = LayoutBox::Box;
  // The four fields as numbers; a beep and the focus on the first bad one otherwise.
  bool FieldsBox(Box& box);
  bool FieldArrow(fw::TextField& field, const std::string& key);
  void ApplyBox(const Box& box);
  void btnApply_Action();
  void tmrApply_Action();
  // The box centred across (or down) the room's picture, written into its field and applied.
  void CenterBox(bool across);
  void btnCenterH_Action();
  void btnCenterV_Action();
  void btnCopy_Action();

  // ---- undo (LayoutHelper_undo.cpp)
  void PushUndo(const std::shared_ptr<TheRoom>& room, const DoorInfo& spot);
  void KeepUndoIfChanged(const TheRoom& room, int64_t spotId);
  bool UndoReady(const TheRoom* room) const;
  void btnUndo_Action();

  // ---- spot list (LayoutHelper_doors.cpp)
  // The index of the shown room's spot while authoring; -1, with a beep, otherwise.
  int64_t AuthoringIndexOf(const TheRoom* room, int64_t spotId) const;
  void EditDoor(int64_t spotId);
  void DeleteDoor(int64_t spotId);
  static void DrawRowIcon(fw::Graphics& g, int64_t kind, uint32_t colour);
  bool lstDoors_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool lstDoors_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool lstDoors_CellClick(int64_t row, int64_t column);
  bool lstDoors_KeyDown(const std::string& key);
  void lstDoors_MouseMove(int64_t x, int64_t y);
  void lstDoors_MouseExit();
  void lstDoors_Change();
  void btnDoorDelete_Action();

  // ---- pins (LayoutHelper_pins.cpp)
  void ChosenPins(std::vector<int64_t>& xs, std::vector<int64_t>& ys) const;
  // The outline of the pins, or empty once the reason has been shown.
  std::vector<int64_t> PinsOutline(const std::vector<int64_t>& xs, const std::vector<int64_t>& ys);
  bool lstPins_CellBackgroundPaint(fw::Graphics& g, int64_t row);
  bool lstPins_CellTextPaint(fw::Graphics& g, int64_t row);
  void chkPins_Action();
  void btnRemove_Action();
  void btnClear_Action();
  void btnPinsNew_Action();
  void btnPinsFit_Action();
  void btnShape_Action();

private:
  // Marks a modal wait of the window's own for as long as it lives.
  struct Wait {
    explicit Wait(LayoutHelper& w) : w(w) { ++w.mWaits; }
    ~Wait() { --w.mWaits; }
    LayoutHelper& w;
  };
  std::vector<bool> pinRowsSelected() const;
  void bindHandlers();
};

namespace Globals {
// The helper brought forward, or made and opened when none is.
void LayoutHelperShow();
// The window kept above the open helper (made transient for it); nothing for the helper
// itself, with no helper open or the main window closed.
void LayoutHelperHold(fw::Window* window);
// The windows kept above the helper handed back to the main window (to none once the main
// window has closed).
void LayoutHelperRelease(fw::Window* helper);
}  // namespace Globals
