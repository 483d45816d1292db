// What the menu and the buttons do to the selected props: move and copy them to a category,
// delete them from the shown category, duplicate one and rebuild one's thumbnail. A move
// takes out of the shown category only what the target holds afterwards, so a target that
// cannot take a prop never loses it for both.
#include <algorithm>

#include "platform/gui/Screen.h"
#include "platform/gui/Canvas.h"
#include "props/BagEdits.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "windows/propwindow/PropWindow.h"

namespace {

PropM::PropCatagory* category(int64_t index) {
  if (index < 0 || index >= int64_t(PropM::PropCatagories.size())) return nullptr;
  return PropM::PropCatagories[size_t(index)].get();
}

// The selection's entries in the order of their positions, lowest first.
std::vector<PropM::BagEntryRef> ascending(const PropM::PropCatagory& c, std::vector<int64_t> positions) {
  std::sort(positions.begin(), positions.end());
  return PropM::RefsAt(c, positions);
}

// The selection's entries from its last element to its first: a selection made by clicks
// lists the highest position first, so its props reach another category in their order.
std::vector<PropM::BagEntryRef> lastToFirst(const PropM::PropCatagory& c, std::vector<int64_t> positions) {
  std::reverse(positions.begin(), positions.end());
  return PropM::RefsAt(c, positions);
}

}  // namespace

void PropWindow::afterContentsChanged() {
  SetControls(true);
  updatepropcounts();
}

void PropWindow::contextMoveSelectedTo(int64_t t) {
  auto* source = Current();
  auto* target = category(t);
  if (!source || !target || SelectedProps.empty()) return;
  if (target == source) {
    PropM::MoveWithinCategory(*source, ascending(*source, SelectedProps), int64_t(source->catID.size()));
  } else if (const auto refs = lastToFirst(*source, SelectedProps);
             PropM::MoveToCategory(*source, refs, *target, false) < int64_t(refs.size()))  // a listed prop twice
    fw::Beep();  // the target could not take every one; those stay here
  SelectedProps.clear();
  afterContentsChanged();
}

void PropWindow::contextCopySelectedTo(int64_t t) {
  auto* source = Current();
  auto* target = category(t);
  if (!source || !target || SelectedProps.empty()) return;
  if (target != source) {
    PropM::CopyToCategory(lastToFirst(*source, SelectedProps), *target, false);
  } else {
    // Copies right after the highest selected entry, in the order of their originals.
    auto refs = ascending(*source, SelectedProps);
    if (refs.empty()) return;
    const int64_t at = refs.back().position + 1;
    std::reverse(refs.begin(), refs.end());
    for (const auto& r : refs) source->InsertProp(at, r.id, r.crc, false);
    source->Resave();
  }
  afterContentsChanged();
}

void PropWindow::contextDeleteSelectedDirect() {
  auto* c = Current();
  if (!c || SelectedProps.empty()) return;
  // Out of the shown category only, without a question: nothing goes to the Trash, and the
  // records stay in the bag until a purge finds no category that holds them.
  const auto refs = ascending(*c, SelectedProps);
  SelectedProps.clear();
  if (!refs.empty()) PropM::RemoveFromCategory(*c, refs);
  afterContentsChanged();
}

void PropWindow::contextDuplicateSingleProp(int64_t position) {
  auto* c = Current();
  if (!c || !PropM::PropBagStream || position < 0 || position >= int64_t(c->catID.size())) return;
  if (!BagPanel::ReportDuplicate(PropM::DuplicateEntry(*c, position))) return;
  afterContentsChanged();
  DrawBag(nullptr);
}

void PropWindow::contextRebuildSingleThumb(int64_t position) {
  auto* c = Current();
  if (!c || position < 0 || position >= int64_t(c->catID.size()) || position >= int64_t(c->catStart.size())) return;
  try {
    auto file = BagThumbCache::CacheFile(c->catID[size_t(position)], int32_t(c->catCRC[size_t(position)]));
    if (!file.IsNil() && file.Exists()) file.Delete();
  } catch (const fw::RuntimeException&) {
    // A cache file that cannot go is made again over itself.
  }
  mThumbCache.erase(c->catStart[size_t(position)]);
  DrawBag(nullptr);
}
