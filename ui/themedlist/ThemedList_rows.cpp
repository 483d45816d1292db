// The model, the view rebuild, the filter and the stable sort.
#include <charconv>

#include "platform/base/String.h"
#include "platform/base/StringSearch.h"
#include "ui/themedlist/ThemedList.h"

// The row joins the model at once but the view only at the next EnsureView, so adding many rows in
// a row costs one rebuild. The caller shares the returned row with the list.
ThemedList::RowPtr ThemedList::AddRow(const std::vector<std::string>& cells) {
  auto row = std::make_shared<ThemedListRow>();
  row->Cells = cells;
  // Taken before push_back, so it equals the new row's model index.
  row->Order = int64_t(mRows.size());
  mRows.push_back(row);
  Touch();
  mViewDirty = true;
  RepaintAll();
  return row;
}

// Clears the view along with the model, so the view is already right and needs no rebuild. mTop
// stays as it was until ClampTop corrects it at the next paint.
void ThemedList::RemoveAllRows() {
  mRows.clear();
  mView.clear();
  mViewDirty = false;
  Touch();
  // These are view positions, which would point at nothing now; -1 means none.
  mCursor = mAnchor = mHoverRow = mPressRow = mCollapseOnUp = mDropBefore = -1;
  mDragging = false;
  RepaintAll();
}

// For changes made to rows directly, which the list cannot notice. The filter and sort run later,
// when EnsureView is next called.
void ThemedList::Reload() {
  mViewDirty = true;
  RepaintAll();
}

// i counts rows as displayed, after filter and sort; ModelRowAt counts them in the order of mRows.
// Both return null when out of range.
ThemedList::RowPtr ThemedList::RowAt(int64_t i) {
  EnsureView();
  return ValidView(i) ? mRows[size_t(mView[size_t(i)])] : nullptr;
}

ThemedList::RowPtr ThemedList::ModelRowAt(int64_t i) const {
  return i >= 0 && i < int64_t(mRows.size()) ? mRows[size_t(i)] : nullptr;
}

// A linear search by identity, not by content. A row the filter hides gives -1, just like null.
int64_t ThemedList::IndexOfRow(const ThemedListRow* row) {
  EnsureView();
  if (!row) return -1;
  for (size_t i = 0; i < mView.size(); ++i)
    if (mRows[size_t(mView[i])].get() == row) return int64_t(i);
  return -1;
}

int64_t ThemedList::RowCount() {
  EnsureView();
  return int64_t(mView.size());
}

// The whole text must be a number: "12", "-3.5", "+7", ".5" and "5." pass, while "1e5", "12 MB"
// and a text with a leading blank do not. A number too large for a double also returns false and
// sorts as text.
bool ThemedList::NumericKey(const std::string& text, double& value) {
  const char* p = text.data();
  const char* end = p + text.size();
  const char* start = p;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  size_t digits = 0;
  while (p < end && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  // The digit count turns away "", "+" and ".", which the scan above would let through.
  if (digits == 0 || p != end) return false;
  // from_chars takes no leading plus.
  if (*start == '+') ++start;
  return std::from_chars(start, end, value).ec == std::errc();
}

bool ThemedList::RowPassesFilter(const ThemedListRow& row, const std::string& filter) const {
  auto contains = [&](const std::string& cell) { return bool(fw::String::detail::Find(cell, filter, 0, false)); };
  // A negative mFilterCol searches all cells of the row, and one match is enough.
  if (mFilterCol >= 0) return contains(row.Cell(mFilterCol));
  for (const auto& cell : row.Cells)
    if (contains(cell)) return true;
  return false;
}

void ThemedList::EnsureView() {
  // While a sort runs, a handler that asks for a row or a count gets the old view instead of
  // starting a second sort inside the first.
  if (!mViewDirty || mInSort) return;
  // Cleared before the work begins, so that a change made by a comparison handler sets it again
  // and leads to another rebuild.
  mViewDirty = false;
  // Cursor and anchor are positions that the rebuild makes stale. The rows themselves are
  // remembered and looked up again at the end.
  const RowPtr current = ValidView(mCursor) ? mRows[size_t(mView[size_t(mCursor)])] : nullptr;
  const RowPtr anchor = ValidView(mAnchor) ? mRows[size_t(mView[size_t(mAnchor)])] : nullptr;

  std::vector<int64_t> view;
  view.reserve(mRows.size());
  const bool sorting = mSortCol >= 0;
  // Keys are indexed by model index, so there is one for each row, and those of filtered rows stay
  // blank.
  if (sorting) mSortKeys.assign(mRows.size(), SortKey {});
  for (size_t i = 0; i < mRows.size(); ++i) {
    ThemedListRow& row = *mRows[i];
    row.Order = int64_t(i);
    if (!mFilter.empty() && !RowPassesFilter(row, mFilter)) {
      // A hidden row loses its selection. This happens without a SelectionChanged call.
      row.Selected = false;
      continue;
    }
    view.push_back(int64_t(i));
    if (sorting) {
      // Folded once per rebuild, so a comparison costs no folding.
      SortKey& k = mSortKeys[i];
      const std::string text = row.Cell(mSortCol);
      k.numeric = NumericKey(text, k.number);
      k.folded = fw::String::CaseFold(text);
      // Packs the first 8 bytes with the first one highest, so comparing two integers orders like
      // comparing the bytes. "ab" becomes 0x6162000000000000 and sorts below "b" with
      // 0x6200000000000000. Equal heads decide nothing and need the full text.
      for (size_t b = 0; b < 8; ++b)
        k.head = k.head << 8 | (b < k.folded.size() ? static_cast<unsigned char>(k.folded[b]) : 0u);
    }
  }

  if (sorting && view.size() >= 2) {
    // A handler may change the list while the sort runs: the sort then reads rows it
    // holds itself.
    if (CompareRows) mSortHold = mRows;
    mSortRows.resize(mRows.size());
    for (size_t i = 0; i < mRows.size(); ++i) mSortRows[i] = mRows[i].get();
    const uint64_t serial = mSerial;
    std::vector<int64_t> scratch(view.size());
    struct SortScope {
      ThemedList& l;
      // Runs on each way out, also when a comparison handler throws, so mInSort cannot stay set
      // and block later rebuilds.
      ~SortScope() {
        l.mInSort = false;
        l.mSortKeys.clear();
        l.mSortRows.clear();
        l.mSortHold.clear();
      }
    } scope {*this};
    mInSort = true;
    MergeSort(view, scratch, 0, int64_t(view.size()) - 1);
    // The owner changed the rows from inside a comparison: its own change stands.
    if (serial != mSerial) return;
  }
  // Still needed when sorting is on but fewer than two rows passed the filter, as the scope above
  // was then not entered.
  mSortKeys.clear();

  mView = std::move(view);
  Touch();
  // A remembered row that the filter removed leaves its index at -1.
  mCursor = mAnchor = -1;
  if (current || anchor) {
    for (size_t i = 0; i < mView.size(); ++i) {
      const ThemedListRow* r = mRows[size_t(mView[i])].get();
      if (r == current.get()) mCursor = int64_t(i);
      if (r == anchor.get()) mAnchor = int64_t(i);
    }
  }
}

// a and b are model indexes. A handler that returns true has decided through result; otherwise the
// keys do, by number if both texts are numeric and by folded text if not.
int64_t ThemedList::CompareModel(int64_t a, int64_t b) {
  int64_t result = 0;
  bool decided = false;
  if (CompareRows) decided = CompareRows(*this, *mSortRows[size_t(a)], *mSortRows[size_t(b)], mSortCol, result);
  if (!decided) {
    const SortKey& ka = mSortKeys[size_t(a)];
    const SortKey& kb = mSortKeys[size_t(b)];
    if (ka.numeric && kb.numeric) result = ka.number < kb.number ? -1 : ka.number > kb.number ? 1 : 0;
    else {
      const int c = ka.folded.compare(kb.folded);
      result = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
  }
  // Reversed before the tie is broken, so equal rows keep their model order in descending sorts
  // too.
  if (!mSortAsc) result = -result;
  if (result != 0) return result;
  // Without a handler nothing can touch Order during the sort: it is the model index.
  const int64_t oa = CompareRows ? mSortRows[size_t(a)]->Order : a;
  const int64_t ob = CompareRows ? mSortRows[size_t(b)]->Order : b;
  return oa < ob ? -1 : oa > ob ? 1 : 0;
}

template <class Compare>
void ThemedList::MergeSortWith(std::vector<int64_t>& items, std::vector<int64_t>& scratch, int64_t lo, int64_t hi,
                               Compare& compare) {
  // lo and hi are both inclusive, so a single item or an empty range ends the recursion.
  if (lo >= hi) return;
  const int64_t mid = (lo + hi) / 2;
  MergeSortWith(items, scratch, lo, mid, compare);
  MergeSortWith(items, scratch, mid + 1, hi, compare);
  // Halves already in order need no merge, so a list that is sorted beforehand costs n - 1
  // comparisons.
  if (compare(items[size_t(mid)], items[size_t(mid + 1)]) <= 0) return;
  int64_t i = lo, j = mid + 1, k = lo;
  // Bounded by the two halves whatever a comparison answers, so the range stays a
  // permutation of itself.
  while (i <= mid && j <= hi) {
    // On a tie the left item goes first, which keeps the sort stable.
    if (compare(items[size_t(i)], items[size_t(j)]) <= 0) scratch[size_t(k++)] = items[size_t(i++)];
    else scratch[size_t(k++)] = items[size_t(j++)];
  }
  while (i <= mid) scratch[size_t(k++)] = items[size_t(i++)];
  while (j <= hi) scratch[size_t(k++)] = items[size_t(j++)];
  for (int64_t m = lo; m <= hi; ++m) items[size_t(m)] = scratch[size_t(m)];
}

void ThemedList::MergeSort(std::vector<int64_t>& items, std::vector<int64_t>& scratch, int64_t lo, int64_t hi) {
  if (CompareRows) {
    auto general = [this](int64_t a, int64_t b) { return CompareModel(a, b); };
    MergeSortWith(items, scratch, lo, hi, general);
    return;
  }
  // Without a handler the comparison is CompareModel's own rule, inlined over the folded
  // keys: the sort of a long list spends its time here.
  const SortKey* keys = mSortKeys.data();
  const bool ascending = mSortAsc;
  auto byKeys = [keys, ascending](int64_t a, int64_t b) -> int64_t {
    const SortKey& ka = keys[a];
    const SortKey& kb = keys[b];
    int64_t r;
    // Two numeric texts compare by value, which puts 9 before 10; as text 10 would come first.
    if (ka.numeric && kb.numeric) r = ka.number < kb.number ? -1 : ka.number > kb.number ? 1 : 0;
    else if (ka.head != kb.head) r = ka.head < kb.head ? -1 : 1;  // most pairs part in 8 bytes
    else {
      const int c = ka.folded.compare(kb.folded);
      r = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (!ascending) r = -r;
    // Like CompareModel, ties fall back to the model index in ascending order, whatever the sort
    // direction.
    return r != 0 ? r : a < b ? -1 : a > b ? 1 : 0;
  };
  MergeSortWith(items, scratch, lo, hi, byKeys);
}
