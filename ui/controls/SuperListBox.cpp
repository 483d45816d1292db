/*
 * Extends a list box with selection by typing, row enter and exit events, and headings painted in
 * theme colours. Events go first or last to optional handler members, and those methods hold a
 * shared pointer to the list so that a handler may release it; the list must therefore be owned by
 * one. Typed keys gather in searchkeys until keytime is too old, and lastOverRow carries the row
 * under the pointer from one move to the next.
 */
#include "ui/controls/SuperListBox.h"

#include <cmath>

#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Keyboard.h"
#include "ui/Theme.h"
#include "ui/controls/ControlClock.h"

namespace {
bool BeginsWith(const std::string& text, const std::string& keys) { return fw::String::InStr(text, keys) == 1; }
constexpr int64_t kHeadingInset = 6;
}  // namespace

void SuperListBox::EraseSelections() {
  if (RowCount() <= 0) return;
  for (int64_t row = 0; row < RowCount(); ++row)
    if (RowSelected(row)) UnselectRow(row);
}

void SuperListBox::Event_Change() {
  auto keep = shared_from_this();
  if (Change) Change(*this);
}

void SuperListBox::Event_GotFocus() {
  auto keep = shared_from_this();
  if (GotFocus) GotFocus(*this);
}

void SuperListBox::Event_LostFocus() {
  auto keep = shared_from_this();
  if (LostFocus) LostFocus(*this);
}

bool SuperListBox::Event_KeyDown(const std::string& key) {
  auto keep = shared_from_this();
  // A handler that returns true ends the matter, and the key does not join the search.
  if (KeyDown && KeyDown(*this, key)) return true;
  if (ControlKeys::KeyDown(Globals::Keys[Globals::kDown]) || ControlKeys::KeyDown(Globals::Keys[Globals::kUp]))
    return false;
  if (fw::Keyboard::IsUntypedKey(key)) return false;
  const int64_t now = ControlClock::Ticks();
  // A pause longer than kTypeAheadTicks starts a new search; quicker keys extend the old one, so
  // "b" then "e" looks for "be".
  if (keytime + kTypeAheadTicks < now) searchkeys.clear();
  searchkeys += key;
  int64_t found = -1;
  for (int64_t row = 0; row < RowCount(); ++row) {
    const std::string text = CellValueAt(row, keySearchColumn);
    // The first matching row wins, by its own text or by what FilterAccents makes of it.
    if (BeginsWith(text, searchkeys) || BeginsWith(StringUtils::FilterAccents(text), searchkeys)) {
      found = row;
      break;
    }
  }
  if (found >= 0) {
    EraseSelections();
    SelectRow(found);
    SetScrollPosition(found);
  } else {
    // Without a match the selection stays and the keys are dropped, so the next key starts afresh.
    searchkeys.clear();
  }
  keytime = ControlClock::Ticks();
  return false;
}

void SuperListBox::Event_MouseMove(int64_t x, int64_t y) {
  auto keep = shared_from_this();
  const int64_t row = RowFromXY(x, y);
  if (row != lastOverRow) {
    // The old row's exit comes before the new row's enter; positions without a valid row raise
    // neither.
    if (validRow(lastOverRow) && MouseExitRow) MouseExitRow(*this, lastOverRow);
    lastOverRow = row;
    if (validRow(row) && MouseEnterRow) MouseEnterRow(*this, row);
  }
  if (MouseMove) MouseMove(*this, x, y);
}

void SuperListBox::Event_MouseExit() {
  auto keep = shared_from_this();
  if (validRow(lastOverRow) && MouseExitRow) MouseExitRow(*this, lastOverRow);
  // Forgetting the row lets a return to the same row raise its enter event again.
  lastOverRow = -1;
  if (MouseExit) MouseExit(*this);
}

bool SuperListBox::Event_HeaderBackgroundPaint(fw::Graphics& g, int64_t) {
  g.SetForeColor(Theme::GetColor("bg_panel"));
  g.FillRect(0, 0, g.Width(), g.Height());
  g.SetForeColor(Theme::GetColor("border"));
  g.DrawLine(0, g.Height() - 1, g.Width(), g.Height() - 1);
  return true;
}

bool SuperListBox::Event_HeaderContentPaint(fw::Graphics& g, int64_t column) {
  g.SetForeColor(Theme::GetColor("text_primary"));
  g.SetBold(true);
  const std::string caption = Heading(column);
  const int64_t baseline = int64_t(g.TextAscent() + g.Height()) / 2 - 1;
  g.DrawString(caption, kHeadingInset, double(baseline), g.Width() - 2 * kHeadingInset, true);
  return true;
}

int64_t SuperListBox::HeadingNeededWidth(const std::string& text) const {
  auto g = fw::Picture::New(1, 1, 32)->Graphics();
  // Headings are drawn bold, so they must be measured bold too. A text 40.2 wide needs 41 plus 6
  // on each side, 53 in all.
  g->SetBold(true);
  return int64_t(std::ceil(g->TextWidth(text))) + 2 * kHeadingInset;
}
