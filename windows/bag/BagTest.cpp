/*
 * Shows a PropGrid in a trial window where its sizes, filter, tags and selection can be tried
 * without changing the bag. A static table describes the controls; the constructor applies it and
 * connects their events, and opening the window fills the category list from PropM. Choosing a
 * category row passes its index to the grid, while the search field and the buttons adjust what
 * the grid shows. The wear and delete handlers only write in the status line what they would do.
 */
#include "windows/bag/BagTest.h"

#include <algorithm>

#include "platform/base/String.h"
#include "platform/gui/FieldMeasure.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/TextField.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/bag/PropGrid.h"

namespace {

constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

template <typename C>
std::function<void(fw::Control&)> as(std::function<void(C&)> set) {
  // The cast is unchecked, so the type given to as<> must match the kind named in the same row; a
  // mismatch would be undefined behaviour.
  return [set](fw::Control& c) { set(static_cast<C&>(c)); };
}

// The hook keeps the caption's pointer, not a copy, and lives as long as the static table. Pass
// string literals, as the rows below do.
std::function<void(fw::Control&)> sizeButton(const char* caption) {
  return as<ThemedButton>([caption](ThemedButton& b) {
    b.SetCaption(caption);
    b.SetCaptionSize(11);
    b.SetAcceptFocus(false);
  });
}

// The window's controls in creation (and focus) order, at the design size 380 × 520.
const std::vector<fw::ControlSpec>& controlRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    // Kinds are registered while the table is first built, so their names are known before
    // LayoutTable::Apply gets the rows. The static initialiser runs once, however many windows are
    // opened.
    fw::LayoutTable::RegisterKind("ThemedButton", [] { return std::make_shared<ThemedButton>(); });
    fw::LayoutTable::RegisterKind("ThemedCheckBox", [] { return std::make_shared<ThemedCheckBox>(); });
    fw::LayoutTable::RegisterKind("ThemedList", [] { return std::make_shared<ThemedList>(); });
    fw::LayoutTable::RegisterKind("PropGrid", [] { return std::make_shared<PropGrid>(); });
    auto row = [](const char* name, const char* kind, int64_t l, int64_t t, int64_t w, int64_t h, unsigned locks,
                  std::function<void(fw::Control&)> hook) {
      fw::ControlSpec r;
      r.name = name;
      r.kind = kind;
      r.left = l, r.top = t, r.width = w, r.height = h;
      r.locks = locks;
      r.hook = std::move(hook);
      return r;
    };
    return std::vector<fw::ControlSpec> {
        row("search", "TextField", 8, 8, 178, 22, L | T | R, as<fw::TextField>([](fw::TextField& f) {
              f.SetHint("Search names");
            })),
        row("sizeS", "ThemedButton", 192, 8, 28, 22, T | R, sizeButton("S")),
        row("sizeM", "ThemedButton", 222, 8, 28, 22, T | R, sizeButton("M")),
        row("sizeL", "ThemedButton", 252, 8, 28, 22, T | R, sizeButton("L")),
        row("tagsBox", "ThemedCheckBox", 290, 9, 82, 20, T | R, as<ThemedCheckBox>([](ThemedCheckBox& c) {
              c.SetCaption("Tags");
              c.SetAcceptFocus(false);
            })),
        row("grid", "PropGrid", 0, 38, 380, 324, L | T | R | B, as<PropGrid>([](PropGrid& g) { g.SetCellSize(66); })),
        row("cats", "ThemedList", 0, 366, 380, 124, L | R | B, as<ThemedList>([](ThemedList& l) {
              l.SetHeaderVisible(true);
              l.SetRowHeight(24);
              l.SetSearchColumn(0);
              l.SetFilterColumn(-1);
              l.SetAcceptFocus(true);
            })),
        row("status", "Label", 8, 494, 364, 20, L | R | B, nullptr),
    };
  }();
  return rows;
}

}  // namespace

BagTest::BagTest() : fw::Window(fw::Window::Kind::Document, Placement::OverParent, 380, 520) {
  SetTitle("PropGrid test (read only)");
  SetMinimumSize(260, 300);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  // Must come before the lines below: the accessors find controls by name, and none exist until
  // the table is applied.
  fw::LayoutTable::Apply(*this, controlRows());
  search()->OnTextChange = [this](fw::TextField&) { search_TextChange(); };
  sizeS()->OnAction = [this](ThemedButton&) { size_Action(44); };
  // The same cell size that the grid's row and Event_Open set, so the window starts out as if M
  // had been pressed.
  sizeM()->OnAction = [this](ThemedButton&) { size_Action(66); };
  sizeL()->OnAction = [this](ThemedButton&) { size_Action(88); };
  tagsBox()->OnAction = [this](ThemedCheckBox&) { tagsBox_Action(); };
  auto g = grid();
  g->ItemAction = [this](int64_t k) { grid_ItemAction(k); };
  g->DeleteRequested = [this] { grid_DeleteRequested(); };
  g->ContextClick = [this](int64_t k, int64_t, int64_t) { grid_ContextClick(k); };
  g->SelectionChanged = [this] { grid_SelectionChanged(); };
  cats()->SelectionChanged = [this](ThemedList&) { cats_SelectionChanged(); };
}

std::shared_ptr<BagTest> BagTest::OpenNew() {
  auto w = std::make_shared<BagTest>();
  w->Show();  // the window list holds it until it closes
  return w;
}

// Each accessor looks its control up by name on every call. The names must match those in
// controlRows, because callers use the result without testing it for null.
std::shared_ptr<fw::TextField> BagTest::search() const { return ControlAs<fw::TextField>("search"); }
std::shared_ptr<ThemedButton> BagTest::sizeS() const { return ControlAs<ThemedButton>("sizeS"); }
std::shared_ptr<ThemedButton> BagTest::sizeM() const { return ControlAs<ThemedButton>("sizeM"); }
std::shared_ptr<ThemedButton> BagTest::sizeL() const { return ControlAs<ThemedButton>("sizeL"); }
std::shared_ptr<ThemedCheckBox> BagTest::tagsBox() const { return ControlAs<ThemedCheckBox>("tagsBox"); }
std::shared_ptr<PropGrid> BagTest::grid() const { return ControlAs<PropGrid>("grid"); }
std::shared_ptr<ThemedList> BagTest::cats() const { return ControlAs<ThemedList>("cats"); }
std::shared_ptr<fw::Label> BagTest::status() const { return ControlAs<fw::Label>("status"); }

// What it says names props and categories: shown as written.
void BagTest::Say(const std::string& text) { status()->SetText(fw::Label::LiteralText(text)); }

void BagTest::search_TextChange() {
  grid()->SetFilterText(search()->Text());
  // Counted after the filter is set, so the number is that of the matching props.
  Say(fw::String::Str(grid()->ItemCount()) + " shown");
}

void BagTest::size_Action(int64_t cell) { grid()->SetCellSize(cell); }

void BagTest::tagsBox_Action() { grid()->SetShowTags(tagsBox()->Value()); }

void BagTest::grid_ItemAction(int64_t index) { Say("Enter / double click: would wear " + grid()->PropName(index)); }

void BagTest::grid_DeleteRequested() {
  Say("Delete: would send " + fw::String::Str(grid()->SelectedCount()) + " to the Trash");
}

void BagTest::grid_ContextClick(int64_t index) {
  // A negative index means the click hit no prop, so there is no name to look up.
  if (index < 0) {
    Say("Right click on empty space");
    return;
  }
  Say("Right click: " + grid()->PropName(index) + " (" + fw::String::Str(grid()->SelectedCount()) + " selected)");
}

void BagTest::grid_SelectionChanged() {
  Say(fw::String::Str(grid()->SelectedCount()) + " selected of " + fw::String::Str(grid()->ItemCount()));
}

void BagTest::cats_SelectionChanged() {
  auto row = cats()->RowAt(cats()->SelectedIndex());
  if (!row) return;
  // The tag holds the category's index, which differs from the row number because the list runs
  // from the highest category down. With five categories, row 0 carries tag 4 and row 3 carries
  // tag 1, the Bag.
  grid()->SetCategory(row->Tag.IntegerValue());
  Say(row->Cell(0) + ": " + fw::String::Str(grid()->ItemCount()) + " props");
}

void BagTest::Event_Open() {
  Theme::Apply(this);
  // Never narrower than shows the search field's hint whole in its font (the field is the
  // window's width less the size buttons and the check box beside it).
  const int64_t beside = Width() - search()->Width();
  SetMinimumSize(std::max<int64_t>(260, beside + fw::HintNeededWidth(*search())), 300);
  auto list = cats();
  list->SetColumns({"Category", "Props"}, {0, 64});
  list->SetColumnAlignment(1, 1);
  // With sorting off in both columns, the rows stay in the order they are added, highest category
  // first.
  list->SetColumnSortable(0, false);
  list->SetColumnSortable(1, false);
  grid()->SetCellSize(66);
  grid()->SetEmptyText("No props here.");
  // The size is made signed before one is taken off. With no categories this gives -1 and the loop
  // does not run, where an unsigned size would wrap round to a huge index.
  const int64_t last = int64_t(PropM::PropCatagories.size()) - 1;
  int64_t mainRow = -1;
  for (int64_t n = last; n >= 0; --n) {
    const auto& c = PropM::PropCatagories[size_t(n)];
    // A null or unnamed category still gets a row with a placeholder name. Indexes 0 and 1 get
    // fixed names whatever is stored.
    std::string name = c && !c->name.empty() ? c->name : "(category " + fw::String::Str(n) + ")";
    if (n == 0) name = "Trash";
    if (n == 1) name = "Bag";
    // The number shown is propCount() plus one, so 11 there reads as 12 props; a null category
    // shows 0.
    const int64_t count = c ? c->propCount() + 1 : 0;
    auto r = list->AddRow(name, fw::String::Str(count));
    r->Tag = fw::Variant(n);
    // Rows are added from index last downwards, so category n stands at row last - n. With last =
    // 4 the Bag is row 3. With fewer than two categories mainRow stays -1 and no row is selected.
    if (n == 1) mainRow = last - 1;
  }
  if (mainRow >= 0) list->SetSelectedIndex(mainRow);
  fw::Window::Event_Open();
}
