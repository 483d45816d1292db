/*
 * Drives one ThemedList from a demo window and echoes its events in a status label. The
 * constructor builds the controls and wires the list's callbacks to the List1_ handlers;
 * Event_Open then sets up columns and options and fills in the rows. Typing in the filter box goes
 * straight to the list, while drags and menu commands reorder its model through MoveRowsTo. The
 * handlers look rows up by view index at the time of the event, and each row's Tag carries its
 * number so that a selection can survive a refill.
 */
#include "ui/themedlist/ThemedListTest.h"

#include <algorithm>
#include <any>
#include <vector>

#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"
#include "platform/gui/PopUpItem.h"
#include "ui/Theme.h"
#include "ui/ThemedKinds.h"

namespace {

const char* const kNames[12] = {"Sorvelina", "Carlos", "Mika", "Zed", "luna", "Pixel",
                                "Guest", "Kiko", "Nova", "Amber", "Orjan", "Taro"};
const char* const kRooms[6] = {"Main Gate", "Lounge", "Rooftop with a very long name that does not fit",
                               "Pool", "Cafe", "Arcade"};

// The list is locked to all four edges and so takes up any change in window size; the filter box
// keeps its height at the top and the status line keeps its height at the bottom.
std::vector<fw::ControlSpec> controlRows() {
  using fw::LockBottomEdge, fw::LockLeftEdge, fw::LockRightEdge, fw::LockTopEdge;
  return {
      {.name = "filter", .kind = "TextField", .left = 10, .top = 8, .width = 400, .height = 22,
       .locks = LockLeftEdge | LockTopEdge | LockRightEdge, .settings = {{"Hint", "Filter by name"}}},
      {.name = "List1", .kind = "ThemedList", .left = 0, .top = 38, .width = 420, .height = 382,
       .locks = LockLeftEdge | LockTopEdge | LockRightEdge | LockBottomEdge,
       .settings = {{"AcceptFocus", "true"}, {"Transparent", "true"}}},
      {.name = "status", .kind = "Label", .left = 10, .top = 430, .width = 400, .height = 20,
       .locks = LockLeftEdge | LockRightEdge | LockBottomEdge},
  };
}

}  // namespace

ThemedListTest::ThemedListTest() : fw::Window(fw::Window::Kind::Document, Placement::WindowSystem, 420, 460) {
  SetTitle("ThemedList test");
  SetMinimumSize(260, 200);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);

  // The kinds must be installed before Apply, because the table names "ThemedList" as a kind. The
  // lookups by name below work only once Apply has made the controls.
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  mFilter = ControlAs<fw::TextField>("filter");
  mList = ControlAs<ThemedList>("List1");
  mStatus = ControlAs<fw::Label>("status");
  mFilter->OnTextChange = [this](fw::TextField& f) { filter_TextChange(f); };

  // The callbacks capture this without owning it, and drop the arguments that the handlers don't
  // need.
  mList->PaintCell = [this](ThemedList&, fw::Graphics& g, int64_t, int64_t col, ThemedListRow& r, bool sel,
                            bool hov) { return List1_PaintCell(g, col, r, sel, hov); };
  mList->CellClick = [this](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t) {
    return List1_CellClick(row, col, x);
  };
  mList->RowAction = [this](ThemedList&, int64_t row) { List1_RowAction(row); };
  mList->SelectionChanged = [this](ThemedList&) { List1_SelectionChanged(); };
  mList->ContextClick = [this](ThemedList&, int64_t, int64_t, int64_t) { List1_ContextClick(); };
  mList->DragReorder = [this](ThemedList&, const ThemedList::Rows& rows, int64_t index) {
    List1_DragReorder(rows, index);
  };
  mList->DragRefused = [this](ThemedList&, bool sorted) { List1_DragRefused(sorted); };
  mList->MouseOverCell = [this](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t) {
    List1_MouseOverCell(row, col, x);
  };

}

std::shared_ptr<ThemedListTest> ThemedListTest::OpenNew() {
  auto w = std::make_shared<ThemedListTest>();
  w->Show();  // the window list holds it from here until it closes
  return w;
}

void ThemedListTest::Event_Open() {
  Theme::Apply(this);
  // 30 is a fixed width, 0 takes what is left and -40 means 40 percent. At a content width of 400
  // that gives 30, 210 and 160.
  mList->SetColumns({"#", "Name", "Room"}, {30, 0, -40});
  // Has to follow SetColumns, which resets every alignment and ignores nothing set before it; an
  // index without a column is dropped.
  mList->SetColumnAlignment(0, 1);
  mList->SetMultiSelect(true);
  mList->SetAllowDragReorder(true);
  mList->SetSearchColumn(1);
  mList->SetFilterColumn(1);
  mList->SetEmptyText("Nobody matches the filter.");
  Fill(600);
  // The text must be set before the measuring below, which takes the label as it stands.
  SetStatus("600 rows. Drag to reorder (unsorted, no filter). Right click for the menu.");
  // Never narrower than shows that first status line whole in the label's font (the label is
  // the window's width less its margins).
  const int64_t beside = Width() - mStatus->Width();
  // With a window of 420 and a label of 400, beside is 20; a text needing 430 would make the
  // minimum width 450.
  SetMinimumSize(std::max<int64_t>(260, beside + fw::LabelNeededWidth(*mStatus)), 200);
  fw::Window::Event_Open();
}

void ThemedListTest::SetStatus(const std::string& text) { mStatus->SetText(text); }

fw::Color ThemedListTest::StatusColor(const std::string& code) {
  if (code == "0") return fw::Color::RGB(0xE0, 0x45, 0x3B);
  if (code == "1") return fw::Color::RGB(0xF0, 0xA0, 0x20);
  if (code == "2") return fw::Color::RGB(0x3B, 0xA5, 0x5C);
  return fw::Color::RGB(0x8A, 0x8F, 0x98);
}

// Replaces all rows with a fixed pattern: the same count gives the same texts, tags and colours in
// the same order, so a refill also undoes any reordering.
void ThemedListTest::Fill(int64_t count) {
  mList->RemoveAllRows();
  for (int64_t i = 0; i < count; ++i) {
    auto row = mList->AddRow(fw::String::Str((7 * i) % 4), std::string(kNames[i % 12]) + " " + fw::String::Str(i),
                             std::string(kRooms[(3 * i) % 6]));
    // The number identifies the row across refills, when the row object itself is replaced.
    row->Tag = fw::Variant(i);
    // Rows 0, 11, 22 and so on are dimmed and rows 0, 17, 34 and so on are coloured, so rows 0 and
    // 187 show both at once.
    row->Dimmed = i % 11 == 0;
    if (i % 17 == 0) {
      row->HasTextColor = true;
      row->TextColor = fw::Color::RGB(0x00, 0x66, 0xCC);
    }
  }
}

// Fill throws the row objects away, so the selection is remembered by Tag, not by pointer, and
// must be collected before the refill.
void ThemedListTest::ReloadKeepingSelection() {
  fw::Dictionary kept;
  for (const auto& row : mList->SelectedRows()) kept.SetValue(row->Tag, true);
  Fill(600);
  // Runs over the model rather than the view, so rows that the filter hides get their flag back
  // too.
  for (int64_t i = 0; i < mList->TotalRows(); ++i) {
    auto row = mList->ModelRowAt(i);
    row->Selected = kept.HasKey(row->Tag);
  }
  // The flags were written directly on the rows, so the list is told afterwards to bring itself up
  // to date.
  mList->Reload();
  SetStatus("Reloaded: " + fw::String::Str(kept.Count()) + " kept selected, scroll kept");
}

void ThemedListTest::filter_TextChange(fw::TextField& field) { mList->SetFilterText(field.Text()); }

// Returns true when the cell has been painted here and false to leave it to the list. Column 0 is
// always painted here, column 2 only under the pointer, where it gains a "Go" button.
bool ThemedListTest::List1_PaintCell(fw::Graphics& g, int64_t column, ThemedListRow& row, bool selected,
                                     bool hovered) {
  const int64_t W = int64_t(g.Width()), H = int64_t(g.Height());
  if (column == 0) {
    g.SetForeColor(StatusColor(row.Cell(0)));
    g.SetAntiAlias(true);
    g.FillOval(double((W - 10) / 2), double((H - 10) / 2), 10, 10);
    return true;
  }
  if (column != 2 || !hovered) return false;
  // The text stops 2 pixels short of the button. In a cell 160 wide the clip ends at 120 and the
  // button runs from 122 to 156, leaving 4 at the right edge.
  auto clip = g.Clip(0, 0, double(std::max<int64_t>(0, W - 34 - 6)), double(H));
  mList->DrawCellString(*clip, row.Cell(2), 6, 0, mList->DefaultTextColor(&row, selected), false);
  fw::Color fill = Theme::GetColor("accent");
  fw::Color text = Theme::ContrastOn(fill);
  // On a selected row the button swaps its fill and text colours.
  if (selected) std::swap(fill, text);
  g.SetAntiAlias(true);
  g.SetForeColor(fill);
  g.FillRoundRect(double(W - 38), 4, 34, double(H - 8), 8, 8);
  g.SetForeColor(text);
  const int64_t w = int64_t(g.TextWidth("Go"));
  // Centres the caption in the 34 pixel button: a text 16 wide starts 9 pixels in. The ascent is
  // added because the y given to DrawString is the baseline.
  g.DrawString("Go", double((W - 38) + (34 - w) / 2),
               g.TextAscent() + double((H - int64_t(g.TextHeight())) / 2));
  return true;
}

bool ThemedListTest::List1_CellClick(int64_t row, int64_t column, int64_t x) {
  // The 38 must match the button's left edge in List1_PaintCell. Returning false lets the press go
  // on to select the row; returning true uses it up, so it neither selects nor counts towards a
  // double click.
  if (column != 2 || x < mList->ColumnWidth(2) - 38) return false;
  auto r = mList->RowAt(row);
  SetStatus("Go to: " + (r ? r->Cell(2) : std::string()));
  return true;
}

void ThemedListTest::List1_RowAction(int64_t row) {
  auto r = mList->RowAt(row);
  SetStatus("Action (double click or Enter): " + (r ? r->Cell(1) : std::string()));
}

void ThemedListTest::List1_SelectionChanged() { SetStatus(fw::String::Str(mList->SelectedCount()) + " selected"); }

void ThemedListTest::List1_ContextClick() {
  // The list has already selected the row under the pointer before raising this, so the count
  // includes it.
  const int64_t n = mList->SelectedCount();
  auto menu = fw::MenuItem::Create("ListContext");
  auto add = [&](const std::string& caption, const char* tag, bool enabled) {
    auto item = fw::PopUpItem::Create(caption, caption, enabled);
    // Captions without a command get no tag, which the check after the pop-up relies on.
    if (tag) item->SetTag(std::string(tag));
    menu->Append(item);
  };
  add(fw::String::Str(n) + " selected", nullptr, false);
  add("-", nullptr, true);
  add("Send to the top", "top", n > 0);
  add("Send to the bottom", "bottom", n > 0);
  add("-", nullptr, true);
  add("Select all", "all", true);
  add("Reload, keeping the selection", "reload", true);
  auto chosen = menu->PopUp();
  if (!chosen) return;
  // The pointer form of any_cast gives null for an empty or differently typed tag instead of
  // throwing.
  const auto* tag = std::any_cast<std::string>(&chosen->Tag());
  if (!tag) return;
  if (*tag == "top" || *tag == "bottom") {
    // MoveRowsTo silently does nothing while the list is sorted or filtered, so the case is caught
    // here to tell the user.
    if (mList->SortColumn() >= 0 || !mList->FilterText().empty()) {
      SetStatus("Here only unsorted and unfiltered; the users window will do it either way (server order).");
      return;
    }
    const auto rows = mList->SelectedRows();
    if (rows.empty()) return;
    // TotalRows is one past the last row, which MoveRowsTo takes as the end.
    mList->MoveRowsTo(rows, *tag == "top" ? 0 : mList->TotalRows());
    // The indexes have changed, so the first moved row is found again by identity.
    mList->ScrollToRow(mList->IndexOfRow(rows.front().get()));
    SetStatus("Sent " + fw::String::Str(int64_t(rows.size())) + " to the " + *tag);
  } else if (*tag == "all") {
    mList->SelectAll();
  } else if (*tag == "reload") {
    ReloadKeepingSelection();
  }
}

void ThemedListTest::List1_DragReorder(const ThemedList::Rows& rows, int64_t index) {
  mList->MoveRowsTo(rows, index);
  SetStatus("Dragged " + fw::String::Str(int64_t(rows.size())) + " to before row " + fw::String::Str(index));
}

void ThemedListTest::List1_DragRefused(bool sorted) {
  SetStatus(sorted ? "Sorted: click the header until its arrow goes away, then drag."
                   : "Filtered: clear the filter, then drag.");
}

// Leaving the cells arrives as row -1, which leaves the tip empty and so clears the old one. In
// column 2 just the button area has a tip.
void ThemedListTest::List1_MouseOverCell(int64_t row, int64_t column, int64_t x) {
  std::string tip;
  if (row >= 0) {
    auto r = mList->RowAt(row);
    if (r && column == 1) tip = r->Cell(1);
    else if (r && column == 2 && x >= mList->ColumnWidth(2) - 38) tip = "Go to " + r->Cell(2);
  }
  // Pointer moves inside one cell give the same text, and the tag is then left alone.
  if (tip != mList->HelpTag()) mList->SetHelpTag(tip);
}
