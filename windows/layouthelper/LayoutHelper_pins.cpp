// The layout helper's pins: the chosen ones, the outline they give (refused with its
// reason when tiny or self-crossing), the measure between two, and the window's pin list
// and buttons.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "room/TheRoom.h"
#include "room/authoring/LayoutShared.h"
#include "room/model/DoorInfo.h"
#include "ui/Theme.h"
#include "ui/ThemedCheckBox.h"
#include "windows/layouthelper/LayoutHelper.h"
#include "windows/layouthelper/LayoutPins.h"

namespace LayoutPins {

// Selected rows limit the choice; with none selected every pin counts. Results are appended to xs
// and ys, which run in parallel and are expected to come in empty.
void ChosenPins(const std::vector<int64_t>& pinsX, const std::vector<int64_t>& pinsY,
                const std::vector<bool>& rowSelected, std::vector<int64_t>& xs, std::vector<int64_t>& ys) {
  const bool anySelected = std::find(rowSelected.begin(), rowSelected.end(), true) != rowSelected.end();
  const size_t n = std::min(pinsX.size(), pinsY.size());
  for (size_t k = 0; k < n; ++k) {
    // A pin beyond the end of rowSelected counts as not selected, so the list may lag behind the
    // pins.
    if (anySelected && !(k < rowSelected.size() && rowSelected[k])) continue;
    // A pin placed twice in a row would give an edge of no length. Only neighbours among the
    // chosen are compared, so a later return to the same point stays.
    if (!xs.empty() && xs.back() == pinsX[k] && ys.back() == pinsY[k]) continue;
    xs.push_back(pinsX[k]);
    ys.push_back(pinsY[k]);
  }
  // An outline closes by itself, so a last pin on the first is dropped: (0,0), (10,0), (10,10),
  // (0,0) becomes three corners.
  if (xs.size() >= 3 && xs.back() == xs.front() && ys.back() == ys.front()) {
    xs.pop_back();
    ys.pop_back();
  }
}

// Needs exactly two selected rows, or no selection and exactly two pins; anything else gives the
// hint text.
std::string Measure(const std::vector<int64_t>& pinsX, const std::vector<int64_t>& pinsY,
                    const std::vector<bool>& rowSelected) {
  const size_t n = std::min(pinsX.size(), pinsY.size());
  std::vector<size_t> chosen;
  for (size_t r = 0; r < rowSelected.size(); ++r)
    if (rowSelected[r]) chosen.push_back(r);
  if (chosen.empty() && n == 2) chosen = {0, 1};
  // The rows were gathered in ascending order, so testing the second against n covers the first
  // too.
  if (chosen.size() != 2 || chosen[1] >= n) return Strings::layoutMeasureHint();
  const size_t a = chosen[0], b = chosen[1];
  const int64_t dx = std::llabs(pinsX[b] - pinsX[a]), dy = std::llabs(pinsY[b] - pinsY[a]);
  // The straight distance, rounded to a whole number: dx 3 and dy 4 give 5. Multiplying as doubles
  // keeps large differences from overflowing.
  const int64_t distance = std::llround(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
  std::string text = Strings::layoutMeasure();
  const std::pair<const char*, int64_t> fills[] = {
      {"%1", int64_t(a) + 1}, {"%2", int64_t(b) + 1}, {"%3", dx}, {"%4", dy}, {"%5", distance}};
  for (auto [mark, value] : fills) text = fw::String::Replace(text, mark, std::to_string(value), true);
  return text;
}

// Returns either points as a flat x, y list with an empty message, or no points with the reason.
// The cheap size tests come first, the comparison of all edge pairs last.
Outline PinsOutline(const std::vector<int64_t>& xs, const std::vector<int64_t>& ys) {
  const size_t n = std::min(xs.size(), ys.size());
  if (n < 2 || n > 64) return {{}, Strings::layoutPinsFew()};
  const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.begin() + long(n));
  const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.begin() + long(n));
  if (*maxX - *minX < 4 || *maxY - *minY < 4) return {{}, Strings::layoutPinsSmall()};
  // Two pins are opposite corners of a box, in whichever order they were set: (30,40) and (10,20)
  // give 10,20, 30,20, 30,40, 10,40.
  if (n == 2) return {{*minX, *minY, *maxX, *minY, *maxX, *maxY, *minX, *maxY}, {}};
  // The shoelace sum gives twice the signed area; its sign depends only on the direction of the
  // pins, hence the fabs below.
  double twiceArea = 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t j = (k + 1) % n;
    twiceArea += double(xs[k]) * double(ys[j]) - double(xs[j]) * double(ys[k]);
  }
  // 32 stands for an area of 16, that of a 4 by 4 square. This catches pins on a slanted line,
  // such as (0,0), (10,10), (20,20), which pass the width and height test. A bow tie whose halves
  // cancel out also ends here, not at the crossing test.
  if (std::fabs(twiceArea) < 32) return {{}, Strings::layoutPinsSmall()};
  if (PinsCross(xs, ys)) return {{}, Strings::layoutPinsCross()};
  Outline out;
  for (size_t k = 0; k < n; ++k) {
    out.points.push_back(xs[k]);
    out.points.push_back(ys[k]);
  }
  return out;
}

// Edge i runs from pin i to the next, the last one back to pin 0. Each pair of edges is tested
// once; a triangle has only neighbouring edges and can never cross.
bool PinsCross(const std::vector<int64_t>& xs, const std::vector<int64_t>& ys) {
  const size_t n = std::min(xs.size(), ys.size());
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share a corner and would always be reported as meeting. The second half
      // catches the last edge against the first.
      if ((i + 1) % n == j || (j + 1) % n == i) continue;
      const size_t a = (i + 1) % n, b = (j + 1) % n;
      if (SegsMeet(xs[i], ys[i], xs[a], ys[a], xs[j], ys[j], xs[b], ys[b])) return true;
    }
  return false;
}

// True for touching as well as crossing segments. Orient tells on which side of one segment each
// end of the other lies.
bool SegsMeet(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4, int64_t y4) {
  const int64_t o1 = Orient(x1, y1, x2, y2, x3, y3), o2 = Orient(x1, y1, x2, y2, x4, y4);
  const int64_t o3 = Orient(x3, y3, x4, y4, x1, y1), o4 = Orient(x3, y3, x4, y4, x2, y2);
  // A true crossing: each segment has the other's ends on opposite sides. The products cannot
  // overflow, as Orient returns only -1, 0 or 1.
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  // A zero means that end lies on the other segment's line, which is a touch only if it also falls
  // between that segment's ends.
  return (o1 == 0 && OnSeg(x1, y1, x2, y2, x3, y3)) || (o2 == 0 && OnSeg(x1, y1, x2, y2, x4, y4)) ||
         (o3 == 0 && OnSeg(x3, y3, x4, y4, x1, y1)) || (o4 == 0 && OnSeg(x3, y3, x4, y4, x2, y2));
}

// Only a test against the segment's bounding box, so it is right just for a point already known to
// be on the line; SegsMeet asks after an Orient of 0.
bool OnSeg(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry) {
  return double(std::min(px, qx)) <= double(rx) && double(rx) <= double(std::max(px, qx)) &&
         double(std::min(py, qy)) <= double(ry) && double(ry) <= double(std::max(py, qy));
}

// The sign of the cross product of q - p and r - p, 0 when the three are in line. For (0,0),
// (10,0), (5,5) it is 10 * 5 - 0 * 5 = 50, so 1.
int64_t Orient(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rx, int64_t ry) {
  const double c = double(qx - px) * double(ry - py) - double(qy - py) * double(rx - px);
  return c > 0 ? 1 : c < 0 ? -1 : 0;
}

}  // namespace LayoutPins

// ---- the window's pins

void LayoutHelper::ChosenPins(std::vector<int64_t>& xs, std::vector<int64_t>& ys) const {
  auto room = RoomNow();
  // The vectors stay empty here, and PinsOutline then refuses them with its message about too few
  // pins.
  if (!room || !Globals::LayoutPinsIn(*room)) return;
  LayoutPins::ChosenPins(Globals::LayoutPinsX, Globals::LayoutPinsY, pinRowsSelected(), xs, ys);
}

// An empty result means refused, and the user has already been told why. The dialog is modal and
// events run meanwhile, so callers must check room and spot again afterwards.
std::vector<int64_t> LayoutHelper::PinsOutline(const std::vector<int64_t>& xs, const std::vector<int64_t>& ys) {
  auto outline = LayoutPins::PinsOutline(xs, ys);
  if (outline.points.empty()) {
    Wait wait(*this);
    fw::MessageDialog d;
    d.Message = outline.message;
    d.IconKind = fw::MessageDialog::Caution;
    d.Owner = this;  // over the helper, which floats above the other windows
    d.ShowModal();
  }
  return outline.points;
}

bool LayoutHelper::lstPins_CellBackgroundPaint(fw::Graphics& g, int64_t row) {
  auto list = lstPins();
  // The row is checked against the row count before its selection is asked for; a row past the end
  // gets the plain panel colour.
  g.SetForeColor(Theme::GetColor(row < list->RowCount() && list->Selected(row) ? "accent" : "bg_panel"));
  g.FillRect(0, 0, g.Width(), g.Height());
  return true;
}

bool LayoutHelper::lstPins_CellTextPaint(fw::Graphics& g, int64_t row) {
  auto list = lstPins();
  g.SetForeColor(Theme::GetColor(row < list->RowCount() && list->Selected(row) ? "bg_window" : "text_primary"));
  return false;
}

void LayoutHelper::chkPins_Action() { Globals::LayoutPinMode = chkPins()->Value(); }

void LayoutHelper::btnRemove_Action() {
  auto list = lstPins();
  // From the last row down, so that the rows still to go keep their pin numbers.
  for (int64_t r = list->RowCount() - 1; r >= 0; --r)
    if (list->Selected(r)) Globals::LayoutRemovePin(r);
  // UpdateInfo rebuilds the list only when the pin count differs from mPinCount. -1 matches no
  // count and so forces the rebuild.
  mPinCount = -1;
  UpdateInfo();
}

void LayoutHelper::btnClear_Action() {
  Globals::LayoutClearPins();
  mPinCount = -1;
  UpdateInfo();
}

void LayoutHelper::btnPinsNew_Action() {
  auto room = RoomNow();
  if (!room) {
    fw::Beep();
    return;
  }
  std::vector<int64_t> xs, ys;
  ChosenPins(xs, ys);
  const auto outline = PinsOutline(xs, ys);
  // The message's wait may have closed the room's tab.
  if (outline.empty() || room != RoomNow()) return;
  room->AuthorNewSpotFromPins(outline);
}

void LayoutHelper::btnPinsFit_Action() {
  auto room = RoomNow();
  auto spot = SelectedSpot(room.get());
  if (!spot || spot->temp) {
    fw::Beep();
    return;
  }
  std::vector<int64_t> xs, ys;
  ChosenPins(xs, ys);
  // The id is kept because the spot may be replaced or gone once the message closes; the shared
  // pointer keeps only the room object itself alive.
  const int64_t id = spot->id;
  const auto outline = PinsOutline(xs, ys);
  if (outline.empty()) return;
  // After the message's wait the spot is found again by its id.
  const int64_t index = DoorIndexOf(room.get(), id);
  if (index < 0 || room != RoomNow()) {
    fw::Beep();
    return;
  }
  spot = room->door[size_t(index)];
  // The state has to be saved before the corners change. If LayoutSetCorners refuses, the state is
  // still the same and KeepUndoIfChanged takes the entry off again.
  PushUndo(room, *spot);
  if (!room->LayoutSetCorners(spot, outline)) fw::Beep();
  KeepUndoIfChanged(*room, id);
  // Emptying the key makes it differ from that of a spot with a box, so UpdateInfo writes the box
  // fields anew.
  mLastBox.clear();
  UpdateInfo();
}

void LayoutHelper::btnShape_Action() {
  auto room = RoomNow();
  auto spot = SelectedSpot(room.get());
  if (!spot) {
    fw::Beep();
    return;
  }
  // Pushed before the popup opens, since the change happens inside it. A popup closed without a
  // change, or one that leaves no spot with this id, has its entry removed below.
  PushUndo(room, *spot);
  const int64_t id = spot->id;
  {
    // The block ends the wait as soon as the popup returns, before the undo entry is settled and
    // the window refreshed.
    Wait wait(*this);
    room->DoorShapePopup(spot);
  }
  KeepUndoIfChanged(*room, id);
  mLastBox.clear();
  UpdateInfo();
}
