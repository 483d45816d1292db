// Selection, the keyboard and type-ahead.
#include <algorithm>

#include "platform/base/String.h"
#include "platform/base/StringSearch.h"
#include "platform/gui/Keyboard.h"
#include "ui/themedlist/ThemedList.h"

void ThemedList::SelChanged() {
  RepaintAll();
  if (SelectionChanged) SelectionChanged(*this);
}

// Flags, cursor and anchor are settled before the one SelChanged call, so a handler sees the final
// state. An index outside the view clears the selection of the rows in view and leaves the cursor
// where it was.
void ThemedList::SelectOnly(int64_t i) {
  EnsureView();
  bool changed = false;
  for (size_t k = 0; k < mView.size(); ++k) {
    ThemedListRow& row = *ViewRow(int64_t(k));
    const bool want = int64_t(k) == i;
    if (row.Selected != want) {
      row.Selected = want;
      changed = true;
    }
  }
  if (ValidView(i)) mCursor = mAnchor = i;
  if (changed) SelChanged();
}

// The ends may come in either order. Cursor and anchor are left to the caller, which lets
// HandleKey grow or shrink a range around a fixed anchor.
void ThemedList::SelectRange(int64_t a, int64_t b) {
  const int64_t lo = std::min(a, b), hi = std::max(a, b);
  bool changed = false;
  for (size_t k = 0; k < mView.size(); ++k) {
    ThemedListRow& row = *ViewRow(int64_t(k));
    const bool want = int64_t(k) >= lo && int64_t(k) <= hi;
    if (row.Selected != want) {
      row.Selected = want;
      changed = true;
    }
  }
  if (changed) SelChanged();
}

void ThemedList::SelectAll() {
  EnsureView();
  bool changed = false;
  for (size_t k = 0; k < mView.size(); ++k) {
    ThemedListRow& row = *ViewRow(int64_t(k));
    if (!row.Selected) {
      row.Selected = true;
      changed = true;
    }
  }
  if (changed) SelChanged();
}

void ThemedList::DeselectAll() {
  bool changed = false;
  // Goes through the model and not the view, so rows not in the current view are cleared too.
  for (const auto& row : mRows) {
    if (row->Selected) {
      row->Selected = false;
      changed = true;
    }
  }
  if (changed) SelChanged();
}

int64_t ThemedList::SelectedCount() {
  EnsureView();
  int64_t n = 0;
  for (size_t k = 0; k < mView.size(); ++k) n += ViewRow(int64_t(k))->Selected;
  return n;
}

// Returned in view order. The shared pointers stay valid if the list is changed afterwards, unlike
// indexes.
ThemedList::Rows ThemedList::SelectedRows() {
  EnsureView();
  Rows out;
  for (int64_t m : mView)
    if (mRows[size_t(m)]->Selected) out.push_back(mRows[size_t(m)]);
  return out;
}

int64_t ThemedList::SelectedIndex() {
  EnsureView();
  for (size_t k = 0; k < mView.size(); ++k)
    if (ViewRow(int64_t(k))->Selected) return int64_t(k);
  return -1;
}

void ThemedList::SetSelectedIndex(int64_t v) {
  if (v < 0) {
    DeselectAll();
    return;
  }
  SelectOnly(v);
  ScrollToRow(v);
}

// Returns true when the key was used up. Codes 1 and 4 go to the first and last row, 11 and 12
// move by a page, 30 and 31 by one row, and 3 and 13 run RowAction on the cursor row.
bool ThemedList::HandleKey(const std::string& key) {
  if (key.empty()) return false;
  EnsureView();
  const int64_t c = static_cast<unsigned char>(key[0]);
  const int64_t n = int64_t(mView.size());
  if (CmdKey()) {
    if (mMulti && fw::String::Equals(key, "a")) {
      SelectAll();
      return true;
    }
    return false;
  }
  const int64_t k = mCursor;
  int64_t t = 0;
  switch (c) {
    case 1: t = 0; break;
    case 4: t = n - 1; break;
    case 11: t = std::max<int64_t>(0, k - PageRows()); break;
    // Without a cursor k is -1, and the page is counted from row 0.
    case 12: t = std::min(n - 1, std::max<int64_t>(0, k) + PageRows()); break;
    case 30: t = std::max<int64_t>(0, k - 1); break;
    case 31: t = k >= 0 ? std::min(n - 1, k + 1) : 0; break;
    case 3:
    case 13:
      if (k >= 0 && k < n) {
        if (RowAction) RowAction(*this, k);
        return true;
      }
      return false;
    default:
      if (c >= 32 && c != 127 && mSearchCol >= 0 && !fw::Keyboard::IsUntypedKey(key)) {
        TypeSearch(key);
        return true;
      }
      return false;
  }
  // An empty list still uses up the key. It must leave here, because the clamp below would get an
  // upper bound of -1.
  if (n == 0) return true;
  t = std::clamp<int64_t>(t, 0, n - 1);
  const RowPtr target = mRows[size_t(mView[size_t(t)])];
  const uint64_t serial = mSerial;
  if (mMulti && mPlatform->ShiftDown()) {
    // The first shifted move fixes the anchor at the old cursor. With the anchor at 3 and the
    // cursor at 5, one step up selects 3 to 4.
    if (mAnchor < 0) mAnchor = std::max<int64_t>(0, k);
    SelectRange(mAnchor, t);
  } else {
    SelectOnly(t);
    mAnchor = t;
  }
  // A SelectionChanged handler may have emptied or rebuilt the list: the target is found
  // again by identity, and a target that left the view moves nothing.
  if (mSerial != serial) {
    t = IndexOfRow(target.get());
    if (t < 0) return true;
  }
  mCursor = t;
  ScrollToRow(t);
  return true;
}

// Collects the typed characters and selects the first row in view order whose cell begins with
// them. A pause of more than a second starts a new word. Without a match the selection stays, and
// so does the text typed so far.
void ThemedList::TypeSearch(const std::string& key) {
  const double now = mPlatform->Microseconds();
  if (now - mSearchUS > 1000000) mSearchText.clear();
  mSearchUS = now;
  mSearchText += key;
  const int64_t m = fw::String::Len(mSearchText);
  for (size_t k = 0; k < mView.size(); ++k) {
    const std::string cell = ViewRow(int64_t(k))->Cell(mSearchCol);
    // Cut to as many characters as were typed, so that comparing for equality amounts to a test of
    // the beginning.
    const std::string_view head(cell.data(), fw::String::detail::CharOffset(cell, m));
    if (fw::String::Equals(head, mSearchText)) {
      const RowPtr found = mRows[size_t(mView[k])];
      SelectOnly(int64_t(k));
      // The handler called by SelectOnly may have reordered the list, so k may be stale. If the
      // row is gone, the lookup gives -1 and ScrollToRow does nothing.
      ScrollToRow(IndexOfRow(found.get()));
      return;
    }
  }
}
