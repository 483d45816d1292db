/*
 * Keeps rows as two parallel vectors, texts and tags, plus a selected number where -1 means none.
 * A release inside the box hands the control to Dropdown::Present, and a choice comes back through
 * ChooseIndex, which raises Change. The other ways to alter rows or selection raise no event.
 * Methods that add or remove rows must change both vectors together, or tags end up on the wrong
 * rows.
 */
#include "ui/ThemedPopupMenu.h"

#include <algorithm>

#include "platform/draw/Graphics.h"
#include "platform/gui/Mouse.h"
#include "ui/Theme.h"

namespace {
constexpr int64_t kTextLeft = 6;
constexpr int64_t kArrowStrip = 18;
constexpr int64_t kTextReserve = 26;
}  // namespace

void ThemedPopupMenu::AddRow(const std::string& text) {
  mItems.push_back(text);
  mTags.emplace_back();
  if (mSelectedIndex < 0) mSelectedIndex = 0;
}

void ThemedPopupMenu::AddRows(const std::vector<std::string>* texts) {
  if (texts)
    for (const std::string& t : *texts) {
      mItems.push_back(t);
      mTags.emplace_back();
    }
  // A null or empty list adds nothing, but a control that has rows and no selection still gets row
  // 0.
  if (mSelectedIndex < 0 && !mItems.empty()) mSelectedIndex = 0;
}

void ThemedPopupMenu::AddRowAt(int64_t index, const std::string& text) {
  // An index outside the rows is moved to the nearest end: with 3 rows, 9 becomes 3 and appends,
  // -4 becomes 0.
  index = std::clamp<int64_t>(index, 0, RowCount());
  mItems.insert(mItems.begin() + index, text);
  mTags.emplace(mTags.begin() + index);
  if (mSelectedIndex < 0) mSelectedIndex = 0;
}

void ThemedPopupMenu::DeleteAllRows() {
  mItems.clear();
  mTags.clear();
  mSelectedIndex = -1;
  Repaint();
}

void ThemedPopupMenu::RemoveRowAt(int64_t index) {
  if (!InRange(index)) return;
  mItems.erase(mItems.begin() + index);
  mTags.erase(mTags.begin() + index);
  // The selected number moves only when it falls past the end: with row 2 of 3 selected, removing
  // a row leaves 1, and removing a sole row leaves -1.
  if (mSelectedIndex > RowCount() - 1) mSelectedIndex = RowCount() - 1;
  Repaint();
}

std::string ThemedPopupMenu::RowValueAt(int64_t index) const { return InRange(index) ? mItems[size_t(index)] : ""; }

void ThemedPopupMenu::SetList(int64_t index, const std::string& text) {
  if (!InRange(index)) return;
  mItems[size_t(index)] = text;
  Repaint();
}

fw::Variant ThemedPopupMenu::RowTagAt(int64_t index) const {
  return InRange(index) ? mTags[size_t(index)] : fw::Variant();
}

void ThemedPopupMenu::SetRowTagAt(int64_t index, const fw::Variant& tag) {
  if (InRange(index)) mTags[size_t(index)] = tag;
}

// With no rows both bounds are -1, so the clamp stays valid and the result is "no selection".
int64_t ThemedPopupMenu::Clamped(int64_t index) const { return std::clamp<int64_t>(index, -1, RowCount() - 1); }

void ThemedPopupMenu::SetListIndex(int64_t index) { StoreAndRepaint(mSelectedIndex, Clamped(index)); }

void ThemedPopupMenu::SetBold(bool v) {
  mBold = v;
  Repaint();
}
void ThemedPopupMenu::SetCaptionFont(const std::string& v) {
  mCaptionFont = v;
  Repaint();
}
void ThemedPopupMenu::SetCaptionSize(int64_t v) {
  mCaptionSize = v;
  Repaint();
}

void ThemedPopupMenu::ChooseIndex(int64_t index) {
  index = Clamped(index);
  // Choosing the current row again still repaints, but it ends below without a Change.
  Repaint();
  if (index == mSelectedIndex) return;
  auto keep = KeepAlive();
  mSelectedIndex = index;
  Event_Change();
}

void ThemedPopupMenu::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  const double w = g.Width(), h = g.Height();
  const fw::Color border = Theme::GetColor("border");
  const fw::Color caption = Theme::GetColor(mEnabled ? "text_primary" : "text_secondary");
  g.SetForeColor(Theme::GetColor("bg_input"));
  g.FillRect(0, 0, w, h);
  g.SetForeColor(mHover && mEnabled ? Theme::GetColor("accent") : border);
  g.SetPenSize(1);
  g.DrawRect(0, 0, w, h);
  const std::string text = Text();
  g.SetForeColor(caption);
  g.SetBold(mBold);
  if (!mCaptionFont.empty()) g.SetTextFont(mCaptionFont);
  if (mCaptionSize >= 1) g.SetTextSize(double(mCaptionSize));
  // The text starts at 6 and may be w - 26 wide, so it ends at w - 20, two pixels before the arrow
  // strip.
  if (!text.empty())
    g.DrawString(text, kTextLeft, double(int64_t(g.TextAscent() + h) / 2 - 1), w - kTextReserve, true);
  // At a width of 120 the divider stands at 102 and the arrow's tip at 111, the middle of the
  // strip.
  const int64_t x0 = int64_t(w - kArrowStrip);
  g.SetForeColor(border);
  g.DrawLine(double(x0), 1, double(x0), h - 1);
  const int64_t cx = x0 + 9, cy = int64_t(h) / 2;
  g.SetForeColor(caption);
  g.DrawLine(double(cx - 4), double(cy - 2), double(cx), double(cy + 2));
  g.DrawLine(double(cx + 4), double(cy - 2), double(cx), double(cy + 2));
}

// The press changes nothing itself; the list opens on the release.
bool ThemedPopupMenu::Event_MouseDown(int64_t, int64_t) { return mEnabled; }

void ThemedPopupMenu::Event_MouseUp(int64_t x, int64_t y) {
  if (!mEnabled || !ReleaseInside(x, y)) return;
  // Mouse position less the local point gives the control's corner in the mouse's coordinates;
  // adding the height puts the list below. Mouse (500, 300), local (20, 10) and height 22 give
  // (480, 312).
  ShowDropdown(fw::Mouse::X() - x, fw::Mouse::Y() - y + Height());
}

void ThemedPopupMenu::ShowDropdown(int64_t left, int64_t top) {
  // Present is a hook that may be unset; without it, or without rows, a click opens nothing.
  if (mItems.empty() || !Dropdown::Present) return;
  auto self = KeepAlive();
  if (self) Dropdown::Present(self, left, top, Width());
}

void ThemedPopupMenu::Event_MouseEnter() {
  if (mHover) return;
  // Hover is recorded while disabled too and ignored by the paint, so enabling the control under
  // the pointer shows the accent border.
  mHover = true;
  Repaint();
}

void ThemedPopupMenu::Event_MouseExit() {
  if (!mHover) return;
  mHover = false;
  Repaint();
}
