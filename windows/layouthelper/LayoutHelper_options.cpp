// The layout helper's overlay options and their signature; the window's handlers repaint
// nothing: the next poll sees the signature change.
#include <charconv>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "room/model/DoorInfo.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/layouthelper/LayoutHelper.h"
#include "windows/layouthelper/LayoutOverlay.h"

namespace LayoutOverlay {

// The longest int64_t takes 20 characters with its sign, so the 24-byte buffer holds every value
// and the result needs no error check. to_chars writes no terminator, which is why the digits are
// appended by pointer range.
void AppendNumber(std::string& s, int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

namespace {
const auto put = AppendNumber;
}  // namespace

// Builds the text whose change makes UpdateInfo repaint the room. Room 5 with numbers on, names
// off and a 25 px grid gives "5|1025"; the spots follow only when labels are shown.
std::string OverlaySig(int64_t roomId, const Options& o, const std::vector<std::shared_ptr<DoorInfo>>& spots) {
  std::string sig;
  put(sig, roomId);
  sig += '|';
  sig += o.numbers ? '1' : '0';
  sig += o.names ? '1' : '0';
  put(sig, o.gridStep);
  // With both labels off, neither the spots nor the selection enter the text, so moving or
  // renaming a spot leaves it unchanged.
  if (!o.numbers && !o.names) return sig;
  if (o.authoring) {
    sig += '|';
    put(sig, o.selectedSpot);
  }
  size_t size = sig.size();
  // Only an estimate, to spare regrowth: 8 characters per coordinate and 32 for id, place and
  // separators. Longer content still fits, as the string grows.
  for (const auto& d : spots)
    if (d) size += d->name.size() + 8 * d->Points.size() + 32;
  sig.reserve(size);
  for (const auto& d : spots) {
    if (!d) continue;
    sig += '|';
    put(sig, d->id);
    sig += '\t';
    sig += d->name;
    sig += '\t';
    put(sig, d->x);
    sig += ',';
    put(sig, d->y);
    // Coordinates are read from index 1 on; slot 0 of Points is never part of the outline.
    // DoorState in the undo code starts at 1 too.
    for (size_t i = 1; i < d->Points.size(); ++i) {
      sig += ',';
      put(sig, d->Points[i]);
    }
  }
  return sig;
}

namespace {
// The values in the signature's order: the head, then per spot its id, place and corners
// behind their count.
template <class Visit>
void walk(int64_t roomId, const Options& o, const std::vector<std::shared_ptr<DoorInfo>>& spots, Visit&& visit) {
  // Same and Take both go through this one sequence, so a value added here is stored and compared
  // alike. Anything OverlaySig reads must be visited as well, or its change would go unnoticed.
  visit.number(roomId), visit.number(o.numbers), visit.number(o.names), visit.number(o.gridStep);
  visit.number(o.authoring), visit.number(o.selectedSpot);
  for (const auto& d : spots) {
    if (!d) continue;
    visit.number(d->id), visit.name(d->name), visit.number(d->x), visit.number(d->y);
    visit.number(int64_t(d->Points.size()));
    for (size_t i = 1; i < d->Points.size(); ++i) visit.number(d->Points[i]);
  }
}
}  // namespace

// Compares the current values with the stored ones in place, without building a text or copying a
// name. False until Take has run once.
bool SigInputs::Same(int64_t roomId, const Options& o, const std::vector<std::shared_ptr<DoorInfo>>& spots) const {
  if (!valid_) return false;
  struct {
    const SigInputs& self;
    size_t n { 0 }, s { 0 };
    bool same { true };
    // After the first mismatch the short circuit stops both reading and counting, and the bound
    // test keeps a longer walk inside the stored vector.
    void number(int64_t v) { same = same && n < self.numbers_.size() && self.numbers_[n++] == v; }
    void name(const std::string& v) { same = same && s < self.names_.size() && self.names_[s++] == v; }
  } check {*this};
  walk(roomId, o, spots, check);
  // Both counts must reach the end: if the last spot was deleted, all visited values match but
  // stored ones are left over.
  return check.same && check.n == numbers_.size() && check.s == names_.size();
}

// Replaces the stored values with the current ones; UpdateInfo calls it just before building the
// signature from the same arguments.
void SigInputs::Take(int64_t roomId, const Options& o, const std::vector<std::shared_ptr<DoorInfo>>& spots) {
  numbers_.clear();
  names_.clear();
  struct {
    SigInputs& self;
    void number(int64_t v) { self.numbers_.push_back(v); }
    void name(const std::string& v) { self.names_.push_back(v); }
  } take {*this};
  walk(roomId, o, spots, take);
  valid_ = true;
}

// Row 0 is a real answer, step 0 for no grid, so a row outside the menu needs -1 to be told apart.
int64_t GridStepOfRow(int64_t row) {
  static constexpr int64_t kSteps[4] = {0, 10, 25, 50};
  return row >= 0 && row < 4 ? kSteps[row] : -1;
}

// The inverse of GridStepOfRow: 25 gives row 2. A step that is not in the menu falls back to row
// 0.
int64_t GridRowOfStep(int64_t step) { return step == 10 ? 1 : step == 25 ? 2 : step == 50 ? 3 : 0; }

// Packs the two flags into one number: numbers is 1, names is 2, both together 3.
int64_t LabelsPref(bool numbers, bool names) { return (names ? 2 : 0) + (numbers ? 1 : 0); }

}  // namespace LayoutOverlay

// ---- the window's options: none of them repaints; the next poll sees the signature change

void LayoutHelper::chkNumbers_Action() {
  // The global is set first because the preference is computed from both globals, this new value
  // and the other box's current one.
  Globals::LayoutShowNumbers = chkNumbers()->Value();
  Pref::layoutHelperLabels = LayoutOverlay::LabelsPref(Globals::LayoutShowNumbers, Globals::LayoutShowNames);
}

void LayoutHelper::chkNames_Action() {
  Globals::LayoutShowNames = chkNames()->Value();
  Pref::layoutHelperLabels = LayoutOverlay::LabelsPref(Globals::LayoutShowNumbers, Globals::LayoutShowNames);
}

void LayoutHelper::popGrid_Open() {
  auto menu = popGrid();
  menu->DeleteAllRows();
  // The rows must stay in the order of kSteps in GridStepOfRow, as a choice is read back by its
  // row number alone.
  for (const std::string& text : {Strings::layoutGridOff(), std::string("10 px"), std::string("25 px"), std::string("50 px")})
    menu->AddRow(text);
  menu->SetListIndex(LayoutOverlay::GridRowOfStep(Globals::LayoutGridStep));
}

void LayoutHelper::popGrid_Change() {
  const int64_t step = LayoutOverlay::GridStepOfRow(popGrid()->ListIndex());
  // A list index outside the four rows gives -1 and leaves the current step as it is.
  if (step >= 0) Globals::LayoutGridStep = step;
}
