// The pictures page's list: one row per state of the spot (name, transparency, offset),
// its edits, and the state a single selected row shows in the room at once.
#include <cmath>

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/author/AuthorEdit.h"
#include "windows/author/author.h"
#include "windows/small/prompt.h"

namespace AuthorEdit {

bool SameName(std::string_view a, std::string_view b) { return fw::String::Equals(a, b); }
// Built from the current language's text, so a name stored under another language isn't recognised
// by IsNoPicture(), which compares exactly.
std::string NoPictureName() { return "<" + Strings::none() + ">"; }
bool IsNoPicture(std::string_view name) { return name == NoPictureName(); }

// Nothing is returned for empty text or text that isn't wholly a finite number, and the caller
// keeps the old value. Fractions are cut toward zero and numbers outside -1 to 255 become -1:
// "12.9" gives 12, "300" gives -1, "12a" gives nothing.
std::optional<int64_t> TransparencyFrom(std::string_view text) {
  const std::string t = fw::String::Trim(std::string(text));
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  const double cut = std::trunc(v);
  // The range is tested on the double, since converting one too large for int64_t would be
  // undefined.
  return cut < -1 || cut > 255 ? -1 : int64_t(cut);
}

std::string PicTransText(int64_t value) { return value < 0 ? std::string() : std::to_string(value); }

}  // namespace AuthorEdit

namespace {
// A state's picture offset, which has no column in the list and travels in the row's Tag.
struct Offset {
  int64_t x, y;
};
// The prompt's text, or nothing when it was cancelled.
std::optional<std::string> ask(const std::string& title, const std::string& question, const std::string& text) {
  auto p = prompt::Ask(title, question, text, false);
  if (!p || p->canceled) return std::nullopt;
  return p->returnvalue;
}
}  // namespace

void author::SetupPicList() {
  auto list = picList();
  list->SetColumns({Strings::name(), Strings::transparency()}, {0, 104});
  // Sorting is off because a row's index is its state number.
  list->SetColumnSortable(0, false);
  list->SetColumnSortable(1, false);
  list->SetMultiSelect(true);
  list->SetAllowDragReorder(true);
  list->SetRowHeight(30);
  list->SetSearchColumn(0);
}

std::shared_ptr<ThemedListRow> author::PicAddRow(const std::string& name, int64_t transparency, int64_t x, int64_t y) {
  auto row = picList()->AddRow(name, AuthorEdit::PicTransText(transparency));
  // Number holds the real value; the cell is just its display and stays blank for -1, so read
  // Number, not the text.
  row->Number = transparency;
  row->Tag = fw::Variant::FromObject(std::make_shared<Offset>(Offset {x, y}));
  return row;
}

void author::PicRowXY(const ThemedListRow* row, int64_t& x, int64_t& y) const {
  // A null row, or one without an Offset in its Tag, reads as 0, 0.
  x = y = 0;
  if (!row) return;
  if (auto o = row->Tag.ObjectValue<Offset>()) x = o->x, y = o->y;
}

void author::PicSetTransparency(ThemedListRow& row, int64_t value) {
  row.Number = value;
  // A row may have fewer than two cells, and writing to index 1 would then run past the end.
  if (row.Cells.size() < 2) row.Cells.resize(2);
  row.Cells[1] = AuthorEdit::PicTransText(value);
  picList()->Refresh(false);
}

void author::PicEditTransparency(ThemedListRow& row) {
  // The shared pointer keeps the row alive while the prompt is open, even if the list is refilled
  // meanwhile.
  auto keep = picList()->RowAt(picList()->IndexOfRow(&row));
  // Room and spot are noted as plain pointers for StillOn() to compare after the prompt; they
  // aren't dereferenced here, as either may be gone by then.
  const TheRoom* room = parentroom.get();
  const DoorInfo* spot = doorspot.lock().get();
  auto text = ask(Strings::transparency(), Strings::transparency() + " (-1 ... 255):", std::to_string(row.Number));
  if (!text || !StillOn(room, spot) || !keep) return;
  if (auto v = AuthorEdit::TransparencyFrom(*text)) PicSetTransparency(*keep, *v);
}

void author::PicRename(ThemedListRow& row) {
  auto keep = picList()->RowAt(picList()->IndexOfRow(&row));
  const TheRoom* room = parentroom.get();
  const DoorInfo* spot = doorspot.lock().get();
  auto text = ask(Strings::rename(), Strings::name() + ":", row.Cell(0));
  if (!text || !StillOn(room, spot) || !keep) return;
  std::string name = fw::String::Trim(*text);
  if (name.empty()) name = AuthorEdit::NoPictureName();
  // Equal as the apply matches names to the room's pictures: a case change alone is none.
  if (AuthorEdit::SameName(name, keep->Cell(0))) return;
  keep->Cells[0] = name;
  picList()->Refresh(false);
  // The preview is redrawn too, since the name decides which picture the row stands for.
  picPreview()->Refresh(false);
}

void author::PicQuietSelect(const ThemedListRow* row) {
  // While this is set, picList_SelectionChanged() still updates the preview and the buttons but
  // leaves the spot's state in the room alone.
  picQuiet = true;
  auto list = picList();
  const int64_t at = row ? list->IndexOfRow(row) : -1;
  if (at >= 0) {
    list->SelectOnly(at);
    list->ScrollToRow(at);
  } else {
    list->DeselectAll();
  }
  picQuiet = false;
}

bool author::picList_CellClick(int64_t row, int64_t column, int64_t x, int64_t) {
  // Column and time are kept for picList_RowAction(), which isn't told where the click was.
  picClickCol = column;
  picClickUS = fw::Microseconds();
  // A click at x 4 to 25 in the transparency column is a switch: a negative value becomes 0,
  // another -1. From 128 it goes to -1 and then to 0; the 128 isn't remembered.
  if (column == 1 && x >= 4 && x < 26) {
    if (auto r = picList()->RowAt(row)) PicSetTransparency(*r, r->Number < 0 ? 0 : -1);
    return true;
  }
  return false;
}

void author::picList_RowAction(int64_t row) {
  auto r = picList()->RowAt(row);
  if (!r) return;
  // The clicked column counts for 0.7 seconds. Without the limit, an old click in the transparency
  // column would decide what a later action edits.
  if (picClickCol == 1 && fw::Microseconds() - picClickUS < 700000) PicEditTransparency(*r);
  else PicRename(*r);
}

void author::picList_SelectionChanged() {
  picPreview()->Refresh(false);
  auto list = picList();
  const int64_t count = list->SelectedCount();
  BevelButton81()->SetEnabled(count == 1);
  BevelButton8()->SetEnabled(count >= 1);
  // Past this point the room changes, so it takes one row selected by the user, not by
  // PicQuietSelect().
  if (picQuiet || count != 1) return;
  auto rows = list->SelectedRows();
  const int64_t n = rows.empty() ? -1 : list->IndexOfRow(rows.front().get());
  auto spot = EditedSpot();
  if (n < 0 || !spot) return;
  // Shown at once, without the spot's own STATECHANGE handler.
  parentroom->setdoorstate(parentroom->ROOMINFOid, spot->id, n, true, false);
  state()->SetText(std::to_string(n));
}

void author::BevelButton7_BuildMenu() {
  auto b = BevelButton7();
  b->RemoveAllRows();
  b->AddRow(Strings::addmanually());
  // The separator takes index 1, so the entries below it are 2 and 3, the values
  // BevelButton7_Action() tests. Adding or moving a row here means changing those numbers.
  b->AddSeparator();
  b->AddRow(Strings::addapicture());
  b->AddRow(Strings::addafolderofpictures());
}

void author::BevelButton7_Action() {
  const TheRoom* room = parentroom.get();
  const DoorInfo* spot = doorspot.lock().get();
  const int64_t chosen = BevelButton7()->MenuValue();
  std::string title = Strings::addmanually(), name;
  if (chosen == 2) {
    const std::string file = fw::GetOpenFile(FileTypes::GDIplusImages(), Strings::selectpicturefile(), this);
    if (file.empty() || !StillOn(room, spot) || !fw::FolderItem(file).Exists()) return;
    title = Strings::addapicture();
    name = fw::FolderItem(file).Name();
  } else if (chosen == 3) {
    const std::string folder = fw::SelectFolder({}, this);
    if (folder.empty() || !StillOn(room, spot) || !fw::FolderItem(folder).Exists()) return;
    picQuiet = true;
    picList()->DeselectAll();
    picQuiet = false;
    auto entries = fw::FolderItem(folder).Children();
    // Entries are added from last to first, so a, b, c come in as c, b, a; names starting with a
    // dot are left out.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
      if (!e->Name().empty() && e->Name()[0] != '.') PicAddRow(e->Name(), -1, 0, 0);
    savebutton()->SetEnabled(true);
    return;
  }
  // Reached by hand entry, with an empty name, and by a chosen file, whose name is filled in for
  // changing.
  auto text = ask(title, Strings::name() + ":", name);
  if (!text || !StillOn(room, spot)) return;
  std::string added = fw::String::Trim(*text);
  if (added.empty()) added = AuthorEdit::NoPictureName();
  PicQuietSelect(PicAddRow(added, -1, 0, 0).get());
  picList()->SetFocus();
  savebutton()->SetEnabled(true);
}

void author::BevelButton8_Action() {
  auto list = picList();
  auto selected = list->SelectedRows();
  if (selected.empty()) return;
  const int64_t p = list->IndexOfRow(selected.front().get());
  // The list is emptied and refilled from copies of the unselected rows, so row pointers taken
  // before this no longer belong to it.
  std::vector<std::tuple<std::string, int64_t, int64_t, int64_t>> kept;
  for (int64_t i = 0; i < list->RowCount(); ++i)
    if (auto r = list->RowAt(i); r && !r->Selected) {
      int64_t x, y;
      PicRowXY(r.get(), x, y);
      kept.emplace_back(r->Cell(0), r->Number, x, y);
    }
  list->RemoveAllRows();
  std::vector<std::shared_ptr<ThemedListRow>> rows;
  for (auto& [name, t, x, y] : kept) rows.push_back(PicAddRow(name, t, x, y));
  if (rows.empty()) {
    BevelButton81()->SetEnabled(false);
    BevelButton8()->SetEnabled(false);
  } else {
    // Selects the row that moved up into the first deleted place, or the last one left: with rows
    // 3 and 4 of five deleted, p is 3, three rows remain and row 2 is selected.
    PicQuietSelect(rows[size_t(std::min<int64_t>(std::max<int64_t>(p, 0), int64_t(rows.size()) - 1))].get());
  }
  savebutton()->SetEnabled(true);
}

void author::BevelButton81_Action() {
  auto selected = picList()->SelectedRows();
  if (!selected.empty()) PicRename(*selected.front());
}
