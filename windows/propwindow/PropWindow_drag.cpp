// Presses and sweeps on the grid, dragging the selection out of it, and drops into it at the
// insertion arrow. Holding the pointer beyond the grid while sweeping, or in a band at its
// top or bottom while dropping, scrolls it on a 1/60 s timer at the pace of the old loops:
// after 10 ticks, then every 20 − d (sweeping); after 30 ticks, then every yrel (dropping).
#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/MainAccessor.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Slider.h"
#include "props/BagEdits.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropInfo.h"
#include "room/TheRoom.h"
#include "room/model/PropDragRecord.h"
#include "windows/propwindow/PropWindow.h"

namespace {

// A press either arms a drag through Pdragi or starts a sweep; the first movement then leads to
// dragprop or to makeselection. dragprop describes the selection in a PropDragRecord and runs the
// drag in a loop of its own, during which the drag-over, exit and drop handlers act on that
// record. Scrolling at the edges is a small state machine in mBand: startBand sets the band and
// its deadline, BandTick steps or leaves it, and StopBandScroll ends it. Drops and scrolling ask
// mPointer for the pointer, in the grid's own coordinates.
TheRoom* shownRoom() {
  auto m = MainIfOpen();
  return m ? m->currentroom.get() : nullptr;
}


const fw::Color kDupeRed = fw::Color::RGB(198, 40, 40);

}  // namespace

// The category is compared with the one shown now, so switching categories during a drag makes it
// count as coming from elsewhere.
bool PropWindow::ownDrag(const PropDragRecord& r) const {
  return r.source == PropDragRecord::Source::Bag && r.sourceWindow == this && r.category == PropM::CurrentCatagoryIndex;
}

void PropWindow::Canvas1_MouseDown(int64_t x, int64_t y) {
  const int64_t index = GetClickedPropIndex(x, y);
  const bool contextual = fw::Mouse::IsContextualClick();
  // Only a press on a prop already selected arms a drag. Moving from an unselected one sweeps out
  // a selection instead.
  if (findSelectedProp(index) >= 0 && !contextual) {
    PdragX = x;
    Pdragy = y;
    Pdragi = index;
  } else {
    Pdragi = -1;
  }
  if (!contextual) {
    PropClick(index);
    return;
  }
  if (auto menu = GridMenu(x, y)) {
    auto chosen = menu->PopUp();
    if (chosen)
      if (const auto* tag = std::any_cast<std::string>(&chosen->Tag())) DoGridMenu(*tag);
  }
}

void PropWindow::Canvas1_MouseDrag(int64_t x, int64_t y) {
  // The pointer must have moved while still over the pressed prop. Pdragi is cleared before
  // dragprop runs its loop, so one press starts one drag.
  if (Pdragi >= 0 && GetClickedPropIndex(x, y) == Pdragi && (x != PdragX || y != Pdragy)) {
    const int64_t p = Pdragi;
    Pdragi = -1;
    dragprop(p);
    return;
  }
  const int64_t height = Canvas1()->Height();
  // Beyond the grid the row is held at its edge, so the sweep still reaches the props in the first
  // or last visible row.
  int64_t rowY = y;
  if (y < 0) {
    startBand(Band::SelectUp);
    rowY = 0;
  } else if (y > height) {
    startBand(Band::SelectDown);
    rowY = height - 1;
  } else if (mBand == Band::SelectUp || mBand == Band::SelectDown) {
    StopBandScroll();
  }
  const size_t before = SelectedProps.size();
  makeselection(GetClickedPropIndex(x, rowY), true);
  // The buttons depend on how many props are selected, so an unchanged count needs no new layout.
  if (SelectedProps.size() != before) SetControls(true);
}

void PropWindow::startBand(Band band) {
  // Pointer events call this repeatedly; setting the deadline each time would keep pushing the
  // first step away.
  if (mBand == band) return;
  const bool selecting = band == Band::SelectUp || band == Band::SelectDown;
  const bool carryOn = (mBand == Band::DropTop || mBand == Band::DropBottom) && !selecting;
  mBand = band;
  // The timer measures against the height as it was when the band began.
  mBandHeight = Canvas1()->Height();
  // The wait before the first step; a drop band left for the other keeps its deadline.
  if (!carryOn) mBandDeadline = mTicks() + (selecting ? 10 : 30);
  mBandTimer.SetRunMode(fw::Timer::Mode::Multiple);
}

void PropWindow::StopBandScroll() {
  mBand = Band::None;
  mBandTimer.SetRunMode(fw::Timer::Mode::Off);
}

// Each tick first checks whether the button is up or the pointer has left the band, then waits for
// the deadline, and only then scrolls one row and sets the next deadline.
void PropWindow::BandTick() {
  if (mBand == Band::None) {
    StopBandScroll();
    return;
  }
  const auto [px, py] = mPointer();
  const int64_t h = mBandHeight, now = mTicks();
  const bool down = mButtonDown();
  switch (mBand) {
    case Band::SelectUp:
      if (!down || py > 0) return StopBandScroll();
      if (now < mBandDeadline) return;
      // py is 0 or negative here: 15 pixels above the grid waits 5 ticks, and from 20 up it steps
      // on each tick.
      mBandDeadline = now + 20 + py;
      scrollRows(-1);
      makeselection(GetClickedPropIndex(px, 0), true);
      SetControls(true);
      return;
    case Band::SelectDown:
      if (!down || py < h) return StopBandScroll();
      if (now < mBandDeadline) return;
      // The same below: 15 pixels past the bottom gives 20 - 15 = 5 ticks.
      mBandDeadline = now + 20 - (py - h);
      scrollRows(1);
      makeselection(GetClickedPropIndex(px, h - 1), true);
      SetControls(true);
      return;
    case Band::DropTop:
      if (!down || py > 11 || py < 0) {
        // Out of the top band: perhaps into the bottom one, whose loop came next.
        if (down && py >= h - 11 && py <= h) {
          // Set directly, not through startBand, so the running deadline carries over.
          mBand = Band::DropBottom;
          return;
        }
        return StopBandScroll();
      }
      if (now < mBandDeadline) return;
      // Nearer the edge is faster: 11 pixels in waits 11 ticks, the very edge none.
      mBandDeadline = now + py;
      scrollRows(-1);
      ForceArrowRepaint();
      return;
    case Band::DropBottom:
      if (!down || py < h - 11 || py > h) return StopBandScroll();
      if (now < mBandDeadline) return;
      mBandDeadline = now + (h - py);
      scrollRows(1);
      ForceArrowRepaint();
      return;
    case Band::None: return;
  }
}

// The index passed in is not used; the whole selection is dragged.
void PropWindow::dragprop(int64_t) {
  if (PropM::PropEditorInUse() || SelectedProps.empty()) return;
  auto* c = Current();
  if (!c) return;
  PropDragRecord record;
  record.source = PropDragRecord::Source::Bag;
  record.sourceWindow = this;
  record.category = PropM::CurrentCatagoryIndex;
  for (int64_t k : SelectedProps) {
    // Positions beyond the category's arrays are skipped, which keeps props and positions in step.
    if (k < 0 || k >= int64_t(c->catID.size())) continue;
    record.props.push_back({c->catID[size_t(k)], c->catCRC[size_t(k)]});
    record.positions.push_back(k);
  }
  if (record.props.empty()) return;
  auto canvas = Canvas1();
  const int64_t s = CellSize();
  const auto [px, py] = mPointer();
  // The place within the selection of the prop under the pointer, or 0 when none is there. The
  // outlines are laid out around it.
  const int64_t p = std::max<int64_t>(0, findSelectedProp(GetClickedPropIndex(px, py)));
  const int64_t columns = std::max<int64_t>(1, canvas->Width() / s);
  // Snaps to the corner of a cell: with 40-pixel cells, px 95 gives 80.
  int64_t x0 = (px / s) * s, y0 = (py / s) * s;
  if (x0 >= canvas->Width()) x0 -= s;

  // The dragged picture: the first selected prop, from the cache or, when that holds none
  // bigger than a cell, from the bag.
  const auto [id, crc] = record.props.front();
  std::shared_ptr<PropInfo> info = PropM::PROPfind(id, 0);
  if (!info || !info->PROP || (info->PROP->Width() <= s && info->PROP->Height() <= s)) {
    if (const int64_t b = PropM::FindBagProp(id, crc); b >= 0)
      if (auto fromBag = PropM::RetrieveBagProp(b, false)) info = fromBag;
  }
  std::shared_ptr<fw::Picture> pic = info ? info->PROP : nullptr;
  double zoom = 1;
  if (!Globals::MainClosed)
    if (TheRoom* room = shownRoom()) zoom = room->zoom > 0 ? room->zoom : 1;
  const bool hasPic = pic && pic->Width() > 0 && pic->Height() > 0;
  int64_t left = x0, top = y0, w = s, h = s;
  if (hasPic) {
    // Rounded to the nearest pixel and never 0: 45 wide at zoom 1.5 gives 68.
    w = std::max<int64_t>(1, int64_t(double(pic->Width()) * zoom + 0.5));
    h = std::max<int64_t>(1, int64_t(double(pic->Height()) * zoom + 0.5));
    left = px - w / 2;
    top = py - h / 2;
  }
  fw::DragItem drag(*canvas, left, top, w, h);
  drag.SetText("");
  if (hasPic) {
    auto my = std::make_shared<MyPicture>(pic, GdiPlus::Format32bppARGB);
    drag.DragPicture = Globals::DragPictureAtZoom(my.get(), zoom);
  }
  Globals::DragGrabSet = false;
  drag.Cursor = fw::MouseCursor::HandClosed();
  // The size before zoom, or 0 without a picture.
  Globals::mWinBagDragWidth = hasPic ? pic->Width() : 0;
  Globals::mWinBagDragHeight = hasPic ? pic->Height() : 0;
  int64_t x = x0, y = y0;
  // Later props are outlined to the right, wrapping down a row: with 4 columns of 40, x 120 is
  // followed by 0 on the next row. The loop after it runs the other way for earlier props,
  // wrapping up.
  for (size_t k = size_t(p) + 1; k < record.props.size(); ++k) {
    x += s;
    if (x >= columns * s) x = 0, y += s;
    drag.AddItem(x, y, s, s);
  }
  x = x0, y = y0;
  for (int64_t k = p - 1; k >= 0; --k) {
    if (x == 0)
      x = (columns - 1) * s, y -= s;
    else
      x -= s;
    drag.AddItem(x, y, s, s);
  }
  {
    // The inner braces end the scope as soon as Drag returns, before the clearing up below.
    PropDragScope scope(record);
    drag.Drag();
  }
  // The drag ran a loop of its own; whatever it left is cleared now.
  StopBandScroll();
  ClearDragArrow();
  clearDragHighlight();
}

bool PropWindow::Canvas1_DragOver() {
  const auto [x, y] = mPointer();
  const int64_t h = Canvas1()->Height();
  // While a drop band is active the timer does the scrolling and redraws the arrow, so moves
  // within it change nothing here.
  if (mBand == Band::DropTop || mBand == Band::DropBottom) return false;
  if (y < 11 || y > h - 11) {
    startBand(y < 11 ? Band::DropTop : Band::DropBottom);
    return false;
  }
  // Repainted only when the arrow reaches another gap, not on each move.
  if (const int64_t k = ArrowIndex(x, y); k != DragIndex) {
    DragIndex = k;
    ForceArrowRepaint();
  }
  return false;
}

void PropWindow::Canvas1_DragExit() {
  StopBandScroll();
  DragIndex = -1;
  DrawBag(nullptr);
  Canvas1()->UpdateNow();
}

void PropWindow::Canvas1_DropObject(int64_t action) {
  StopBandScroll();
  if (PropM::PropEditorInUse()) return;
  DragIndex = -1;
  const auto& record = PropDragRecord::Current();
  auto* c = Current();
  if (record && !record->props.empty() && c && !mEditorLock) {
    const auto [x, y] = mPointer();
    // Worked out afresh from the pointer, because DragIndex has been reset by now. A place before
    // the first becomes 0.
    const int64_t k = std::max<int64_t>(0, ArrowIndex(x, y));
    const bool fromBag = record->source == PropDragRecord::Source::Bag;
    // Dropping the selection onto one of its own props does nothing.
    bool refused = findSelectedProp(k) >= 0 && ownDrag(*record);
    // From outside the bag, a single prop the category already holds refuses the whole group.
    if (!refused && !fromBag)
      for (const auto& [id, crc] : record->props)
        if (c->ContainsProp(id, crc)) {
          if (TheRoom* room = shownRoom()) room->logmsg(Strings::bag_chat_dupe_skipped(), kDupeRed);
          refused = true;
          break;
        }
    if (!refused) {
      // Each goes in at the same place, so the first dragged prop ends highest and the
      // group keeps its order on screen.
      const auto refs = record->Refs();
      if (ownDrag(*record) && !CopyAsked(action)) {
        PropM::MoveWithinCategory(*c, refs, k);
      } else {
        // Props no longer found in the bag are left out. The category is saved once, after the
        // last insert.
        for (const auto& r : refs)
          if (const int64_t b = PropM::FindBagProp(r.id, r.crc); b >= 0) c->InsertProp(k, r.id, r.crc, false);
        c->Resave();
      }
      SelectedProps.clear();
    }
  }
  PropDragRecord::Current().reset();
  PropM::updatepropwindow();
  DrawBag(nullptr);
}
