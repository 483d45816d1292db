// Columns: their width rules, the layout and the header's sort cycle.
#include <algorithm>

#include "ui/themedlist/ThemedList.h"

// Replaces the whole column set: alignments return to 0 and every column becomes sortable, so
// those settings must be made afterwards. A column without a width is flexible, and a sort on a
// column that no longer exists is dropped.
void ThemedList::SetColumns(const std::vector<std::string>& captions, const std::vector<int64_t>& widths) {
  mColCaption.clear();
  mColSpec.clear();
  mColAlign.clear();
  mColSortable.clear();
  for (size_t i = 0; i < captions.size(); ++i) {
    mColCaption.push_back(captions[i]);
    mColSpec.push_back(i < widths.size() ? widths[i] : 0);
    mColAlign.push_back(0);
    mColSortable.push_back(true);
  }
  if (mSortCol > int64_t(mColSpec.size()) - 1) mSortCol = -1;
  mViewDirty = true;
  RepaintAll();
}

void ThemedList::SetColumnAlignment(int64_t col, int64_t align) {
  if (col < 0 || col >= ColumnCount()) return;
  mColAlign[size_t(col)] = align;
  RepaintAll();
}

void ThemedList::SetColumnSortable(int64_t col, bool sortable) {
  if (col < 0 || col >= ColumnCount()) return;
  mColSortable[size_t(col)] = sortable;
  RepaintAll();
}

int64_t ThemedList::ColumnWidth(int64_t col) {
  LayoutColumns();
  return col >= 0 && col < int64_t(mColW.size()) ? mColW[size_t(col)] : 0;
}

// Reads the positions left by the last LayoutColumns, so callers lay out first. The right edge
// belongs to the next column, and a column of zero width is never hit.
int64_t ThemedList::ColumnAtX(int64_t x) const {
  for (size_t i = 0; i < mColW.size() && i < mColX.size(); ++i)
    if (mColX[i] <= x && x < mColX[i] + mColW[i]) return int64_t(i);
  return -1;
}

// Fixed and percentage widths come first and flexible columns split the rest. For specs 30, 0, 0,
// -25 and a content width of 401 the result is 30, 135, 136, 100.
void ThemedList::LayoutColumns() {
  const size_t n = mColSpec.size();
  mColX.assign(n, 0);
  mColW.assign(n, 0);
  if (n == 0) return;
  const int64_t W = ContentW();
  int64_t sum = 0, flexible = 0;
  for (size_t i = 0; i < n; ++i) {
    // Above 0 a fixed width, below 0 a percentage of the content width, 0 flexible.
    const int64_t wanted = mColSpec[i];
    if (wanted > 0) mColW[i] = wanted;
    else if (wanted < 0) mColW[i] = W * std::min<int64_t>(100, -wanted) / 100;  // multiply first
    else ++flexible;
    sum += mColW[i];
  }
  // When the other columns already overfill the content, flexible columns get 0 rather than a
  // negative width.
  const int64_t A = std::max<int64_t>(0, W - sum);
  if (flexible > 0) {
    const int64_t share = A / flexible;
    int64_t given = 0, seen = 0;
    for (size_t i = 0; i < n; ++i) {
      if (mColSpec[i] != 0) continue;
      // The last flexible column takes the division's remainder, so no pixel is left over.
      mColW[i] = ++seen == flexible ? A - given : share;
      given += mColW[i];
    }
  }
  int64_t x = 0;
  for (size_t i = 0; i < n; ++i) {
    mColX[i] = x;
    x += mColW[i];
  }
  // Without a flexible column, the last one stretches to the content's right edge.
  if (flexible == 0 && x < W) mColW[n - 1] += W - x;
}

void ThemedList::SortBy(int64_t col, bool ascending) {
  mSortCol = col > ColumnCount() - 1 ? -1 : col;
  mSortAsc = ascending;
  mViewDirty = true;
  // The cursor is a view index, so the view is rebuilt before scrolling to it.
  EnsureView();
  if (mCursor >= 0) ScrollToRow(mCursor);
  RepaintAll();
}

// Repeated clicks on one header go from ascending to descending to unsorted; another column starts
// at ascending.
void ThemedList::CycleSort(int64_t col) {
  if (col < 0 || col >= int64_t(mColSortable.size()) || !mColSortable[size_t(col)]) return;
  if (col != mSortCol) SortBy(col, true);
  else if (mSortAsc) SortBy(col, false);
  else SortBy(-1, true);
}
