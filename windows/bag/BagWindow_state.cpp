// What the bag window shows: the category list, the category on show, the buttons, the
// title, the grid's empty text and the preview; and BagPanel's calls into the window.
#include <algorithm>

#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropInfo.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"
#include "windows/bag/PropPreview.h"

namespace {
// Keeps the bag window's controls in step with the store's current category index. Changes of
// category end in PickCategory, which points the grid at the new one and then refreshes the
// preview, empty text, title, buttons and hint; FillCats rebuilds the list and finishes there too.
// List rows run opposite to category indexes, so a row carries its category in Tag. BagPanel's
// calls build on these steps, and several hand platform exceptions to Guard. With no categories
// upper() is -1, so the range checks turn down all indexes.
int64_t upper() { return int64_t(PropM::PropCatagories.size()) - 1; }
// propCount() is the highest prop index, not a count: a category that reports 4 holds props 0 to 4
// and shows 5. An index out of range or an empty slot shows 0.
int64_t countOf(int64_t index) {
  if (index < 0 || index > upper() || !PropM::PropCatagories[size_t(index)]) return 0;
  return PropM::PropCatagories[size_t(index)]->propCount() + 1;
}
}  // namespace

// The pointer is borrowed, the store keeps ownership. It is null whenever CatValid fails.
PropM::PropCatagory* BagWindow::Current() const {
  return CatValid() ? PropM::PropCatagories[size_t(PropM::CurrentCatagoryIndex)].get() : nullptr;
}

// The range is tested before the slot is looked at, and an empty slot counts as invalid as well.
bool BagWindow::CatValid() const {
  return PropM::PropBagStream && PropM::CurrentCatagoryIndex >= 0 && PropM::CurrentCatagoryIndex <= upper() &&
         PropM::PropCatagories[size_t(PropM::CurrentCatagoryIndex)];
}

// Reads the index stored in the row's Tag by FillCats, so callers need not know the reversed
// order. No such row gives -1.
int64_t BagWindow::CategoryOfRow(int64_t row) const {
  auto r = cats()->RowAt(row);
  return r ? r->Tag.IntegerValue() : -1;
}

// Adds rows from the highest index down: with four categories, rows 0 to 3 hold 3, 2, 1, 0 and the
// Trash ends at the bottom.
void BagWindow::FillCats() {
  // Stays up through the rebuild and the selecting of a row, and is lowered before PickCategory
  // runs.
  mFilling = true;
  auto list = cats();
  list->RemoveAllRows();
  for (int64_t i = upper(); i >= 0; --i) {
    const auto& c = PropM::PropCatagories[size_t(i)];
    const std::string name = i == 0 ? Strings::trash() : (c ? c->name : std::string());
    auto r = list->AddRow(name, std::to_string(countOf(i)));
    r->Tag = fw::Variant(i);
  }
  // An index that no longer fits falls back to 1, to 0 when the Trash is alone, or to -1 when
  // there are no categories.
  if (PropM::CurrentCatagoryIndex < 0 || PropM::CurrentCatagoryIndex > upper())
    PropM::CurrentCatagoryIndex = std::min<int64_t>(1, upper());
  if (PropM::CurrentCatagoryIndex >= 0) {
    // The mirror of the fill order: with upper() at 3, category 1 sits in row 2.
    list->SetSelectedIndex(upper() - PropM::CurrentCatagoryIndex);
    list->ScrollToRow(upper() - PropM::CurrentCatagoryIndex);
  }
  mFilling = false;
  // Forced, because the grid may already be on this index although its category has changed. An
  // index of -1 is turned away there.
  PickCategory(PropM::CurrentCatagoryIndex, true);
}

// The index must be stored before FillCats, which selects whatever the store names as current.
void BagWindow::SelectCategory(int64_t index) {
  if (index < 0 || index > upper()) return;
  PropM::CurrentCatagoryIndex = index;
  FillCats();
}

// Rewrites the count cells in place, so the rows themselves stay. This fits only while the rows
// still match the categories; RefreshBag checks the number first.
void BagWindow::UpdateCounts() {
  auto list = cats();
  for (int64_t p = 0; p < list->RowCount(); ++p) {
    auto r = list->RowAt(p);
    if (!r) continue;
    const int64_t n = countOf(r->Tag.IntegerValue());
    if (r->Cells.size() >= 2) r->Cells[1] = std::to_string(n);
  }
  list->Refresh(false);
}

void BagWindow::PickCategory(int64_t index, bool force) {
  if (index < 0 || index > upper()) return;
  // SetCategory clears the selection and scroll position, so picking the category already on show
  // must not reach it unless forced.
  if (!force && grid()->CategoryIndex() == index) return;
  PropM::CurrentCatagoryIndex = index;
  // The hovered index belongs to the old category and would make UpdatePreview show an unrelated
  // prop.
  mHoverCat = -1;
  // The grid switches first: the preview and the buttons below read its selection, which this call
  // empties.
  grid()->SetCategory(index);
  UpdatePreview();
  UpdateEmptyText();
  UpdateTitle();
  SetButtons();
  UpdateHint();
}

void BagWindow::SetButtons() {
  const int64_t n = grid()->SelectedCount();
  // Neither the editor nor combine mode holds the window. Wear ignores the editor lock, and
  // Combine stays enabled within combine mode.
  const bool free = !mEditorLock && !combineMode;
  button("btnNew")->SetEnabled(free);
  button("btnEdit")->SetEnabled(free && n == 1);
  button("btnCopy")->SetEnabled(free && n >= 1);
  button("btnMove")->SetEnabled(free && n >= 1);
  button("btnWear")->SetEnabled(!combineMode && n >= 1);
  button("btnCombine")->SetEnabled(!mEditorLock);
  button("btnAddCat")->SetEnabled(free);
  // Category 1 can never be deleted. For the Trash the same button stays enabled and its caption
  // changes to the emptying one.
  button("btnDelCat")->SetEnabled(free && PropM::CurrentCatagoryIndex != 1);
  const std::string caption = PropM::CurrentCatagoryIndex == 0 ? Strings::empty() : Strings::delete_();
  if (button("btnDelCat")->Caption() != caption) button("btnDelCat")->SetCaption(caption);
}

// A drop target takes precedence over the category on show. The Bag itself adds nothing, so its
// title is the bare window name.
void BagWindow::UpdateTitle(const std::string& dropTarget) {
  std::string title = Strings::propwindow();
  if (!dropTarget.empty()) {
    title += ": \u2192 " + dropTarget;
  } else if (CatValid()) {
    const int64_t i = PropM::CurrentCatagoryIndex;
    // Current() cannot be null here, as CatValid has just passed.
    const std::string part = i == 0 ? Strings::trash() : (i == 1 ? std::string() : Current()->name);
    if (!part.empty()) title += ": " + part;
  }
  if (Title() != title) SetTitle(title);
}

void BagWindow::UpdateEmptyText() {
  grid()->SetEmptyText(grid()->FilterText().empty() ? Strings::bagEmpty() : Strings::bagNoMatch());
}

void BagWindow::AwayTick() {
  try {
    const int64_t mx = fw::Mouse::X(), my = fw::Mouse::Y();
    const bool inside = mx >= Left() && mx < Left() + Width() && my >= Top() && my < Top() + Height();
    // The two flags differ while nothing has changed, for instance away and not inside. Only when
    // they agree has the pointer crossed the window's edge, so the preview is not redrawn at each
    // tick.
    if (mAway != inside) return;
    mAway = !inside;
    UpdatePreview();
  } catch (const fw::RuntimeException& e) {
    Note("away check failed: " + e.Message());
  }
}

void BagWindow::UpdatePreview() {
  try {
    auto p = preview();
    if (!p->Visible()) return;
    if (mAway) {
      p->Clear();
      return;
    }
    // A hovered prop goes before the selection; without one the first selected index is shown, and
    // with neither the preview is cleared.
    int64_t k = mHoverCat;
    if (k < 0) {
      const auto selected = grid()->SelectedIndexes();
      if (!selected.empty()) k = selected.front();
    }
    if (k < 0 || !CatValid())
      p->Clear();
    else
      p->ShowProp(PropM::CurrentCatagoryIndex, k);
  } catch (const fw::RuntimeException& e) {
    // Only noted: a preview that cannot be shown is no reason to alarm the user.
    Note(std::string("preview failed: ") + e.TypeName() + " " + e.Message());
  }
}

// The result tells whether the cell's text was drawn here. The count column always is, the name
// column only in the row under a drag.
bool BagWindow::PaintCatCell(fw::Graphics& g, int64_t row, int64_t column, ThemedListRow& r, bool selected) {
  const auto W = double(g.Width()), H = double(g.Height());
  const fw::Color panel = Theme::GetColor("bg_panel");
  // The tint goes down first so that the count pill and the name are drawn over it.
  if (row == mDropCatRow) {
    g.SetForeColor(PropGrid::Blend(panel, Theme::GetColor("accent"), 0.35));
    g.FillRect(0, 0, W, H);
  }
  if (column == 1) {
    const std::string text = r.Cell(1);
    g.SetTextSize(std::max<double>(0, double(cats()->FontSize()) - 1));
    // Leaves 3 pixels above and below, up to a height of 16: a 20 pixel row gets a 14 pixel pill
    // starting at y 3.
    const auto h = int64_t(std::min(H - 6, 16.0));
    const auto w = int64_t(g.TextWidth(text) + 12);
    const auto x = std::max<int64_t>(0, int64_t(W) - w - 6);
    const int64_t y = (int64_t(H) - h) / 2;
    g.SetForeColor(selected ? Theme::GetColor("bg_window") : PropGrid::Blend(panel, Theme::GetColor("text_secondary"), 0.16));
    g.FillRoundRect(double(x), double(y), double(w), double(h), double(h), double(h));
    g.SetForeColor(selected ? Theme::GetColor("accent") : Theme::GetColor("text_secondary"));
    g.DrawString(text, double(x + 6), double(y + int64_t(g.TextAscent() + double(h)) / 2 - 1));
    return true;
  }
  if (row == mDropCatRow) {
    cats()->DrawCellString(g, r.Cell(0), 6, 0, cats()->DefaultTextColor(&r, selected), r.Bold);
    return true;
  }
  return false;
}

// --- BagPanel's calls

void BagWindow::RefreshBag(bool dropSelection) {
  try {
    // An equal number of rows means the list can be kept and only its counts renewed.
    if (cats()->RowCount() == upper() + 1)
      UpdateCounts();
    else
      FillCats();
    // Reload can drop the selection even when asked to keep it, so the buttons and preview are
    // refreshed after it.
    grid()->Reload(!dropSelection);
    SetButtons();
    UpdatePreview();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "RefreshBag");
  }
}

void BagWindow::SetEditorLock(bool locked) {
  try {
    // Stored before anything else, since SetButtons reads it.
    mEditorLock = locked;
    if (locked && combineMode) ExitCombine();
    // btnWear is not among these: it stays visible under the lock, and SetButtons leaves it
    // usable.
    for (const char* name : {"search", "btnSize", "btnNew", "btnEdit", "btnCopy", "btnMove", "btnNaked", "btnTags",
                             "btnCombine", "btnAddCat", "btnDelCat", "btnGiphy"})
      if (auto c = ControlAs<fw::Control>(name)) c->SetVisible(!locked);
    cats()->SetEnabled(!locked);
    SetButtons();
  } catch (const fw::RuntimeException& e) {
    Guard(e, "SetEditorLock");
  }
}

void BagWindow::SetBackColor(fw::Color colour) { fw::Window::SetBackColor(colour); }

// Finds the category holding the most of the given props, or -1 when none holds any. With category
// 3 of 0 to 4 on show, the order tried is 3, 1, 4, 2, 0.
int64_t BagWindow::BestCategoryFor(const std::vector<std::shared_ptr<PropInfo>>& props) {
  const int64_t shown = PropM::CurrentCatagoryIndex, top = upper();
  // The shown category, the Bag, the user ones newest first, the Trash last.
  std::vector<int64_t> order;
  if (shown >= 0 && shown <= top) order.push_back(shown);
  if (top >= 1 && shown != 1) order.push_back(1);
  for (int64_t i = top; i >= 2; --i)
    if (i != shown) order.push_back(i);
  if (top >= 0 && shown != 0) order.push_back(0);
  int64_t best = -1, bestCount = 0;
  for (int64_t c : order) {
    const auto& cat = PropM::PropCatagories[size_t(c)];
    if (!cat) continue;
    int64_t count = 0;
    for (const auto& p : props)
      if (p && cat->FindProp(int32_t(p->ID)) >= 0) ++count;
    // Only a larger count wins: on a tie the earlier candidate stays.
    if (count > bestCount) best = c, bestCount = count;
  }
  return best;
}

void BagWindow::LocateProps(const std::vector<std::shared_ptr<PropInfo>>& props) {
  try {
    const int64_t best = BestCategoryFor(props);
    if (best < 0) {
      fw::MessageBox(Strings::currentlywornpropsnotfound());
      return;
    }
    if (combineMode) ExitCombine();
    // SelectCats skips props that the filtered view does not hold, so the search is emptied before
    // selecting.
    if (!search()->Text().empty()) search()->SetText("");
    // Both are compared because the store's index can change without the grid having followed.
    if (best != PropM::CurrentCatagoryIndex || grid()->CategoryIndex() != best) {
      PropM::CurrentCatagoryIndex = best;
      FillCats();
    }
    // BestCategoryFor passes over empty slots, so this one is filled.
    const auto& cat = *PropM::PropCatagories[size_t(best)];
    std::vector<int64_t> found;
    for (const auto& p : props)
      if (p)
        if (const int64_t at = cat.FindProp(int32_t(p->ID)); at >= 0) found.push_back(at);
    grid()->SelectCats(found);
  } catch (const fw::RuntimeException& e) {
    Guard(e, "LocateProps");
  }
}

void BagWindow::ForgetThumbs() { grid()->ForgetAllThumbs(); }

void BagWindow::UploadStart() {
  // Stops a hide still pending from the last UploadDoneSoon, which would otherwise fire during
  // this upload.
  progTimer.SetRunMode(fw::Timer::Mode::Off);
  progress()->SetValue(10);
  progress()->SetVisible(true);
}

void BagWindow::UploadValue(int64_t value, bool show) {
  // This call can bring the bar up but never takes it down; a false value leaves it as it is.
  if (show && !progress()->Visible()) progress()->SetVisible(true);
  // A full bar stays full until the next upload starts.
  if (progress()->Value() < progress()->Maximum()) progress()->SetValue(std::clamp<int64_t>(value, 0, 100));
}

void BagWindow::UploadDoneSoon() {
  progTimer.SetRunMode(fw::Timer::Mode::Single);
}

void BagWindow::UploadHide() {
  progress()->SetVisible(false);
}

void BagWindow::ThemeChanged() {
  // The hint takes the new accent colour.
  UpdateHint();
  grid()->Invalidate(false);
  // PaintCatCell asks Theme for its colours at each paint, so a refresh is enough.
  cats()->Refresh(false);
  if (auto giphy = ControlAs<fw::Canvas>("btnGiphy")) giphy->Invalidate(false);
  preview()->Invalidate(false);
}
