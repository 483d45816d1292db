// The operator pane's sign-on sound list: the stored servers and those the user is a wizard
// on, a box per row to choose them, enabled while the two sign-on boxes say so.
#include "core/Globals.h"
#include "core/Pref.h"
#include "core/SignOnKey.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedCheckBox.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/prefs/SignOnKeldars.h"
#include "windows/prefs/prefs.h"

// Builds the rows of a server list from the stored setting and the live connections, then turns
// them back into the setting on save. Between load and save the rows themselves hold the state:
// Tag carries the server key and Flags is 1 for a chosen row. Clicks flip Flags and the painter
// draws the box from it, so nothing reaches Pref until SaveSignOnKeldars runs.
std::string prefs::SignOnKeldarKey(const TheRoom& room) {
  return SignOnKey::Of(room.Kaddy, room.Kport);
}

void prefs::LoadSignOnKeldars() {
  std::vector<std::pair<std::string, std::string>> offered;
  auto main = Globals::MainClosed ? nullptr : MainIfOpen();
  // With the main window gone nothing is offered, and the rows come from the stored setting alone.
  if (main)
    for (const auto& room : main->roomarray)
      if (room && room->IsConnected() && room->fullyloggedin && (room->currentUserStatus & 1) != 0)
        offered.emplace_back(SignOnKeldarKey(*room), room->servername);
  auto list = signOnKeldarList();
  if (!list) return;
  list->SetColumns({"", "", ""}, {24, 0, 110});
  for (int64_t c = 0; c < 3; ++c) list->SetColumnSortable(c, false);
  list->SetHeaderVisible(false);
  list->SetEmptyText(Strings::signOnKeldarsEmpty());
  list->RemoveAllRows();
  for (const auto& e : SignOnKeldars::Rows(Pref::signOnSoundKeldars, offered)) {
    auto row = list->AddRow(std::string(), e.Label(), e.key);
    row->Tag = fw::Variant(e.key);
    row->Flags = e.chosen ? 1 : 0;
  }
  UpdateSignOnEnabled();
}

// Without the list control the stored setting stays as it was.
void prefs::SaveSignOnKeldars() {
  auto list = signOnKeldarList();
  if (!list) return;
  std::vector<SignOnKeldars::Entry> rows;
  for (int64_t i = 0; i < list->RowCount(); ++i)
    if (auto r = list->RowAt(i)) rows.push_back({r->Tag.StringValue(), r->Cell(1), r->Flags == 1});
  Pref::signOnSoundKeldars = SignOnKeldars::Write(rows);
}

// A missing box counts as unticked. Only the enabled state changes here: the rows keep their
// Flags, so choices made earlier are still saved while the list is off.
void prefs::UpdateSignOnEnabled() {
  auto any = signOnSoundAnyRoomChk();
  auto only = signOnOnlyChosenChk();
  const bool anyOn = any && any->Value(), onlyOn = only && only->Value();
  if (only) only->SetEnabled(anyOn);
  if (auto list = signOnKeldarList()) {
    list->SetEnabled(anyOn && onlyOn);
    // The painter picks its colours by the enabled state, so the cells are drawn again.
    list->Refresh();
  }
}

void prefs::signOnSoundAnyRoomChk_Action() { UpdateSignOnEnabled(); }
void prefs::signOnOnlyChosenChk_Action() { UpdateSignOnEnabled(); }

bool prefs::signOnKeldarList_PaintCell(fw::Graphics& g, int64_t column, ThemedListRow& row) {
  auto list = signOnKeldarList();
  const bool enabled = list && list->Enabled();
  const int64_t w = int64_t(g.Width()), h = int64_t(g.Height());
  if (column == 0) {
    // Centres the 14-pixel box: a cell 24 wide gives x = 5.
    const int64_t x = (w - 14) / 2, y = (h - 14) / 2;
    g.SetForeColor(Theme::GetColor(enabled ? "bg_input" : "bg_panel"));
    g.FillRect(x, y, 14, 14);
    g.SetForeColor(Theme::GetColor("border"));
    g.DrawRect(x, y, 14, 14);
    if (row.Flags == 1) {
      g.SetForeColor(Theme::GetColor(enabled ? "accent" : "text_secondary"));
      g.SetPenSize(2);
      g.DrawLine(x + 3, y + 7, x + 6, y + 10);
      g.DrawLine(x + 6, y + 10, x + 11, y + 3);
      g.SetPenSize(1);
    }
    return true;
  }
  if (column == 2 || (column == 1 && !enabled)) {
    g.SetForeColor(Theme::GetColor("text_secondary"));
    // The sum is cut to a whole number before halving: ascent 11.6 and height 20 give 31, then 15,
    // so the baseline is 14.
    g.DrawString(row.Cell(column), 4, double(int64_t(g.TextAscent() + double(h)) / 2 - 1), double(w - 6), true);
    return true;
  }
  return false;
}

// A click anywhere on a row of the enabled list chooses or unchooses its server.
bool prefs::signOnKeldarList_CellClick(int64_t row) {
  auto list = signOnKeldarList();
  if (!list || !list->Enabled()) return true;
  auto r = list->RowAt(row);
  if (!r) return true;
  // Any value other than 1 counts as not chosen and becomes 1.
  r->Flags = r->Flags == 1 ? 0 : 1;
  list->InvalidateRowAt(row);
  return true;
}
