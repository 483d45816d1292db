// The layout helper's refresh: every readout brought into line with the shown room, each
// part behind a key of what it showed last, so that an idle tick writes nothing.
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "graphics/PicturePlus.h"
#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/authoring/LayoutShared.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomViewState.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "windows/layouthelper/LayoutHelper.h"
#include "windows/layouthelper/LayoutOverlay.h"
#include "windows/layouthelper/LayoutPins.h"
#include "windows/layouthelper/LayoutText.h"

namespace {
std::string n(int64_t v) { return std::to_string(v); }
}  // namespace

// The label's own text serves as the key here, so these lines need no member to remember what was
// shown.
void LayoutHelper::SetText(fw::Label& label, const std::string& text) {
  if (label.Text() != text) label.SetText(text);
}

void LayoutHelper::SetEnabled(ThemedButton& button, bool enabled) {
  if (button.Enabled() != enabled) button.SetEnabled(enabled);
}

void LayoutHelper::tmrPoll_Action() {
  // A question, menu or message of the window's own is open: its handler goes on from it.
  if (mWaits > 0) return;
  UpdateInfo();
}

// Runs from the poll timer and directly after the window's own actions. The selected spot is
// looked up once and then drives the box fields, the script lines, the list row and the buttons. A
// handler that needs a part rewritten clears that part's key first.
void LayoutHelper::UpdateInfo() {
  auto room = RoomNow();
  if (!room) {
    SetText(*lblMouse(), Strings::layoutMouse() + ": -");
    SetText(*lblRoom(), Strings::layoutRoom() + ": -");
    SetText(*lblUnder(), Strings::layoutUnder() + ": -");
    SetText(*lblSel(), Strings::layoutNoSel());
    SetText(*lblSelScript(), "");
    SetText(*lblSelPics(), "");
    return;
  }
  const int64_t x = Globals::LayoutMouseX, y = Globals::LayoutMouseY;
  SetText(*lblMouse(), Strings::layoutMouse() + ": " + n(x) + ", " + n(y));
  if (room->CurrentBG) SetText(*lblRoom(), Strings::layoutRoom() + ": " + n(room->CurrentBG->Width()) + " x " +
                                               n(room->CurrentBG->Height()));
  const auto under = SpotAt(room.get(), x, y);
  SetText(*lblUnder(), Strings::layoutUnder() + ": " +
                           (under ? fw::Label::LiteralText(LayoutText::SpotLabel(*under)) : Strings::layoutNone()));

  // The selection line and the box fields, unless the user is typing in the fields of
  // the spot they show.
  const auto sel = SelectedSpot(room.get());
  const auto box = sel ? LayoutBox::BoxOf(sel.get()) : std::nullopt;
  // Id and box in one text, such as "7,10,20,30,40". With the id in it, choosing another spot with
  // the same box still counts as a change.
  const std::string boxKey =
      box ? n(sel->id) + "," + n(box->left) + "," + n(box->top) + "," + n(box->width) + "," + n(box->height) : "";
  if (boxKey != mLastBox) {
    // Typing only while the helper is the active window: its first field keeps the window's
    // focus from its opening, and a box held there while the spot is moved from the room
    // would be written back over the move by Return or an arrow.
    const bool typing =
        txtLeft()->HasFocus() || txtTop()->HasFocus() || txtWidth()->HasFocus() || txtHeight()->HasFocus();
    // Fields being edited are left alone only while the selection is still the spot they show.
    // mLastBox then keeps its old value, so later ticks try again and the fields catch up once the
    // focus leaves them. A different spot, or none, is shown at once.
    if (!(typing && sel && sel->id == mLastSpotId)) {
      mLastBox = boxKey;
      if (!sel) {
        lblSel()->SetText(Strings::layoutNoSel());
        mLastSpotId = -1;
      } else {
        lblSel()->SetText(fw::Label::LiteralText(LayoutText::SpotLabel(*sel)));
        // Remembers whose box the fields hold, which the typing test above compares with the next
        // selection; -1 means none.
        mLastSpotId = sel->id;
        // A spot without a box shows a default one instead of leaving the previous spot's numbers
        // in the fields.
        const LayoutBox::Box b = box.value_or(LayoutBox::Box {});
        txtLeft()->SetText(n(b.left));
        txtTop()->SetText(n(b.top));
        txtWidth()->SetText(n(b.width));
        txtHeight()->SetText(n(b.height));
      }
      for (auto b : {btnApply(), btnCenterH(), btnCenterV(), btnCopy(), btnShape()}) b->SetEnabled(sel != nullptr);
    }
  }

  // Id, script length, number of states and number of room pictures, such as "7|120|2|15". The
  // script is split into lines and words only when one of these changes.
  const std::string infoKey = sel ? n(sel->id) + "|" + n(int64_t(fw::String::Len(sel->script))) + "|" +
                                        n(int64_t(sel->stateInfos.size())) + "|" + n(int64_t(room->PICTURES.size()))
                                  : "";
  if (infoKey != mInfoKey) {
    mInfoKey = infoKey;
    if (sel) {
      lblSelScript()->SetText(fw::Label::LiteralText(LayoutText::ScriptInfo(sel->script)));
      const int64_t pics = sel->NbrPics();
      lblSelPics()->SetText(pics ? fw::String::Replace(Strings::layoutPics(), "%1", n(pics), true) : Strings::layoutPicsNone());
    } else {
      lblSelScript()->SetText("");
      lblSelPics()->SetText("");
    }
  }

  auto doors = lstDoors();
  std::string doorsSig;
  doorsSig.reserve(mDoorsSig.size() + 16);
  // The room's id leads the text, so a change of room rebuilds the list even if both rooms hold
  // the same spots.
  LayoutOverlay::AppendNumber(doorsSig, room->ROOMINFOid);
  for (const auto& d : room->door) {
    if (!d) continue;
    doorsSig += '\n';
    LayoutOverlay::AppendNumber(doorsSig, d->id);
    doorsSig += '\t';
    doorsSig += d->name;
    // The star marks a temp spot, because its row carries an extra word: a spot that turns temp
    // under the same id and name must be listed anew.
    if (d->temp) doorsSig += '*';
  }
  if (doorsSig != mDoorsSig) {
    mDoorsSig = doorsSig;
    // The flag is up just while this method changes the list itself, here and at the row selection
    // below, so that such a change can be told from the user's click.
    mSyncingDoors = true;
    doors->RemoveAllRows();
    for (const auto& d : room->door) {
      if (!d) continue;
      doors->AddRow({"", "", n(d->id), d->temp ? d->name + " (" + Strings::layoutScript() + ")" : d->name});
      // Null entries are skipped, so a row number need not match the index in room->door. The id
      // in the tag links the two.
      doors->SetRowTagAt(doors->RowCount() - 1, d->id);
    }
    mSyncingDoors = false;
  }
  // -1 stands for no selected row, and stays if nothing is selected in the room or no row carries
  // the spot's id.
  int64_t wanted = -1;
  if (sel)
    for (int64_t r = 0; r < doors->RowCount(); ++r) {
      const auto tag = doors->RowTagAt(r);
      // The pointer form of any_cast gives null for a tag of another type, where the value form
      // would throw.
      if (const auto* id = std::any_cast<int64_t>(&tag); id && *id == sel->id) {
        wanted = r;
        break;
      }
    }
  // Runs on each refresh, not only after a rebuild, so the list follows a selection made in the
  // room.
  if (doors->SelectedRowIndex() != wanted) {
    mSyncingDoors = true;
    doors->SetSelectedRowIndex(wanted);
    mSyncingDoors = false;
  }

  const bool pinsHere = Globals::LayoutPinsIn(*room);
  const int64_t pinCount = pinsHere ? int64_t(Globals::LayoutPinsX.size()) : 0;
  auto pins = lstPins();
  // Only the count is compared. An action that changes the pins itself sets mPinCount to -1 to be
  // sure of a rebuild.
  if (pinCount != mPinCount) {
    mPinCount = pinCount;
    pins->RemoveAllRows();
    for (int64_t k = 0; k < pinCount; ++k)
      pins->AddRow(n(k + 1) + "    " + n(Globals::LayoutPinsX[size_t(k)]) + ", " + n(Globals::LayoutPinsY[size_t(k)]));
  }
  if (chkPins()->Value() != Globals::LayoutPinMode) chkPins()->SetValue(Globals::LayoutPinMode);
  // Comes after the list was rebuilt, so that the selected rows read here belong to the pins being
  // measured.
  SetText(*lblMeasure(), pinsHere ? LayoutPins::Measure(Globals::LayoutPinsX, Globals::LayoutPinsY, pinRowsSelected())
                                  : Strings::layoutMeasureHint());

  SetEnabled(*btnPinsNew(), pinCount >= 2);
  // The same conditions on the spot as in btnPinsFit_Action, which still checks them, as the state
  // may change between two refreshes.
  SetEnabled(*btnPinsFit(), pinCount >= 2 && sel && !sel->temp);
  SetEnabled(*btnUndo(), UndoReady(room.get()));
  SetEnabled(*btnDoorDelete(), sel != nullptr);

  const auto& view = RoomViewState::Shared();
  LayoutOverlay::Options o;
  o.numbers = Globals::LayoutShowNumbers;
  o.names = Globals::LayoutShowNames;
  o.gridStep = Globals::LayoutGridStep;
  o.authoring = view.authoring;
  o.selectedSpot = view.authoringSpot;
  // Built anew only when what it is built from changed; then compared as text.
  if (mOverlaySig.empty() || !mOverlayInputs.Same(room->ROOMINFOid, o, room->door)) {
    mOverlayInputs.Take(room->ROOMINFOid, o, room->door);
    std::string overlaySig = LayoutOverlay::OverlaySig(room->ROOMINFOid, o, room->door);
    // Inputs can differ while the text does not: with both labels off, a moved spot changes the
    // inputs, but OverlaySig leaves spots out and the room is not repainted.
    if (overlaySig != mOverlaySig) {
      mOverlaySig = std::move(overlaySig);
      room->LayoutRepaintAll();
    }
  }
}

// One flag per list row. Row k shows pin k, so the flags can be used directly as pin indexes by
// ChosenPins and Measure.
std::vector<bool> LayoutHelper::pinRowsSelected() const {
  auto pins = lstPins();
  std::vector<bool> selected(size_t(pins->RowCount()));
  for (int64_t r = 0; r < pins->RowCount(); ++r) selected[size_t(r)] = pins->Selected(r);
  return selected;
}
