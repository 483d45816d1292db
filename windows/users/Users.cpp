// The classic users window's frame: its controls from one table, opening, closing, keys,
// tabs, refresh and the lists' text size.
#include "windows/users/Users.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedTabHeader.h"
#include "ui/controls/SuperListBox.h"
#include "ui/controls/ToolTip2.h"
#include "windows/users/UsersIcons.h"
#include "windows/users/UsersPanel.h"

namespace {

using fw::LockBottomEdge, fw::LockLeftEdge, fw::LockRightEdge, fw::LockTopEdge;

// Remembers the one window without keeping it alive: once its last owner lets go, the pointer
// locks to nothing.
std::weak_ptr<Users>& slot() {
  static std::weak_ptr<Users> w;
  return w;
}

// Wraps a hook written for one control class so that it fits the table's general hook type. The
// cast is unchecked, so C must be the class registered for the kind named in the same row.
template <class C>
std::function<void(fw::Control&)> as(std::function<void(C&)> set) {
  return [set](fw::Control& c) { set(static_cast<C&>(c)); };
}

fw::ControlSpec row(const char* name, const char* kind, int64_t l, int64_t t, int64_t w, int64_t h, unsigned locks,
                    std::vector<std::pair<std::string, std::string>> settings = {},
                    std::function<void(fw::Control&)> hook = nullptr) {
  fw::ControlSpec r;
  r.name = name;
  r.kind = kind;
  r.left = l, r.top = t, r.width = w, r.height = h;
  r.locks = locks;
  r.settings = std::move(settings);
  r.hook = std::move(hook);
  return r;
}

// Both lists: three columns with a header, rows of 18, the small system font.
std::vector<std::pair<std::string, std::string>> listSettings(const char* widths, bool rooms) {
  // The rooms flag turns on both selecting several rows and dragging them to a new place; the user
  // list starts with neither.
  return {{"ColumnCount", "3"},   {"ColumnWidths", widths},
          {"HasHeading", "true"}, {"RowHeight", "18"},
          {"FontName", "SmallSystem"}, {"MultiSelect", rooms ? "true" : "false"},
          {"AllowDragReorder", rooms ? "true" : "false"}};
}

// The controls in creation order; positions at the first size, 340 x 340. The lists sit on
// the pages of TabPanel1 (at window 26, 2 pixels below the panel's top).
const std::vector<fw::ControlSpec>& controlRows() {
  // Built once, at the first call, so the kinds are registered before the table is first applied.
  // The hooks stay functions in the rows: captions and headings are read from Strings when a hook
  // runs, not when the table is built.
  static const std::vector<fw::ControlSpec> rows = [] {
    fw::LayoutTable::RegisterKind("ThemedButton", [] { return std::make_shared<ThemedButton>(); });
    fw::LayoutTable::RegisterKind("ThemedCheckBox", [] { return std::make_shared<ThemedCheckBox>(); });
    fw::LayoutTable::RegisterKind("ThemedTabHeader", [] { return std::make_shared<ThemedTabHeader>(); });
    fw::LayoutTable::RegisterKind("SuperListBox", [] { return std::make_shared<SuperListBox>(); });
    std::vector<fw::ControlSpec> r{
        row("refreshButton", "ThemedButton", 10, 308, 72, 22, LockLeftEdge | LockBottomEdge,
            {{"Transparent", "true"}, {"AcceptFocus", "false"}, {"CaptionSize", "11"}},
            as<ThemedButton>([](ThemedButton& b) { b.SetCaption(Strings::refresh()); })),
        row("TabHeader", "ThemedTabHeader", -1, 0, 341, 24, LockLeftEdge | LockTopEdge | LockRightEdge,
            {{"Transparent", "true"}}, [](fw::Control& c) { c.SetTabStop(false); }),
        row("TabPanel1", "PagePanel", -1, 24, 341, 241, LockLeftEdge | LockTopEdge | LockRightEdge | LockBottomEdge,
            {}, as<fw::PagePanel>([](fw::PagePanel& p) {
              while (p.PageCount() < 2) p.AppendPage();
              // Both pages must exist before the list rows further down are placed on pages 0 and
              // 1, which is why the panel's row comes ahead of theirs.
              p.SetValue(0);
            })),
        row("userlist", "SuperListBox", 0, 2, 339, 239, LockLeftEdge | LockTopEdge | LockRightEdge | LockBottomEdge,
            listSettings("18,*,*", false), as<SuperListBox>([](SuperListBox& l) {
              l.SetHeading(0, "# ");
              l.SetHeading(1, Strings::username());
              l.SetHeading(2, Strings::rooms());
              l.lastOverRow = -1;
            })),
        row("roomlistbox", "SuperListBox", 0, 2, 339, 239,
            LockLeftEdge | LockTopEdge | LockRightEdge | LockBottomEdge, listSettings("18,*,20%", true),
            as<SuperListBox>([](SuperListBox& l) {
              l.SetHeading(0, "# ");
              l.SetHeading(1, Strings::roomname());
              l.SetHeading(2, Strings::users());
              l.lastOverRow = -1;
            })),
        row("filter", "TextField", 10, 276, 320, 22, LockLeftEdge | LockRightEdge | LockBottomEdge, {},
            as<fw::TextField>([](fw::TextField& f) {
              f.SetHint(Strings::searchfilter());
              f.SetHasBorder(false);
              f.SetBackColor(fw::Color::RGB(0xFF, 0xFF, 0xFF));
              f.SetTextColor(fw::Color::RGB(0, 0, 0));
            })),
        row("showhidden", "ThemedCheckBox", 212, 309, 120, 20, LockRightEdge | LockBottomEdge,
            {{"Transparent", "true"}, {"AcceptFocus", "false"}},
            as<ThemedCheckBox>([](ThemedCheckBox& b) { b.SetCaption(Strings::showhidden()); })),
    };
    // These indexes count the rows above: 3 is userlist, 4 is roomlistbox and 6 is showhidden. A
    // row inserted or moved up there shifts them, so they must be changed along with it. The
    // showhidden box starts invisible and is shown by SetShowHiddenVisible for operators.
    r[3].parent = r[4].parent = "TabPanel1";
    r[3].page = 0;
    r[4].page = 1;
    r[6].visible = false;
    return r;
  }();
  return rows;
}

}  // namespace

std::shared_ptr<Users> Users::Instance() {
  if (auto w = IfOpen()) return w;
  auto w = std::make_shared<Users>();
  // The slot holds only a weak pointer, so the local w keeps the new window alive until the caller
  // has it. Filling the slot before Show lets code that runs during the opening reach this window
  // too.
  slot() = w;
  w->Show();
  return w;
}

std::shared_ptr<Users> Users::IfOpen() {
  auto w = slot().lock();
  // A closed window may still be held by someone, so a live pointer alone is not enough: a closed
  // one counts as none, and Instance then makes a new one.
  return w && !w->IsClosed() ? w : nullptr;
}

Users::Users() : fw::Window(Kind::Floating, Placement::ParentScreen, 340, 340) {
  SetTitle(Strings::usersrooms());
  SetMinimumSize(340, 200);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, false);
  // Made in the constructor and not on opening, so that the handlers, the OnOpen ones among them,
  // are in place and Event_Open can use the accessors at once.
  CreateControls();
}

Users::~Users() {
  // Covers a window destroyed without Event_Close; after a normal close the timer is already gone,
  // hence the check.
  if (mRoomDragScroll) mRoomDragScroll->SetRunMode(fw::Timer::Mode::Off);
}

// Each accessor looks its control up by the name given in controlRows and casts it to that row's
// class. Renaming a row or changing its kind means changing the accessor as well.
std::shared_ptr<ThemedButton> Users::refreshButton() const { return ControlAs<ThemedButton>("refreshButton"); }
std::shared_ptr<ThemedTabHeader> Users::TabHeader() const { return ControlAs<ThemedTabHeader>("TabHeader"); }
std::shared_ptr<fw::PagePanel> Users::TabPanel1() const { return ControlAs<fw::PagePanel>("TabPanel1"); }
std::shared_ptr<SuperListBox> Users::userlist() const { return ControlAs<SuperListBox>("userlist"); }
std::shared_ptr<SuperListBox> Users::roomlistbox() const { return ControlAs<SuperListBox>("roomlistbox"); }
std::shared_ptr<fw::TextField> Users::filter() const { return ControlAs<fw::TextField>("filter"); }
std::shared_ptr<ThemedCheckBox> Users::showhidden() const { return ControlAs<ThemedCheckBox>("showhidden"); }

void Users::CreateControls() {
  // The controls must exist before the accessors below can find them. The handlers capture this as
  // a bare pointer, so they are valid only as long as the window is.
  fw::LayoutTable::Apply(*this, controlRows());
  refreshButton()->OnAction = [this](ThemedButton&) { refreshButton_Action(); };
  TabHeader()->OnSelectionChanged = [this](ThemedTabHeader&, int64_t i) { TabHeader_SelectionChanged(i); };

  auto u = userlist();
  u->OnCellTextPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t r, int64_t c, int64_t x, int64_t y) {
    return userlist_CellTextPaint(g, r, c, x, y);
  };
  u->OnCompareRows = [this](fw::ListBox&, int64_t a, int64_t b, int64_t c, int64_t& res) {
    return userlist_CompareRows(a, b, c, res);
  };
  u->OnCellBackgroundPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t r, int64_t c) {
    return userlist_CellBackgroundPaint(g, r, c);
  };
  u->OnCellClick = [this](fw::ListBox&, int64_t r, int64_t c, int64_t, int64_t) { return userlist_CellClick(r, c); };
  // The first order is by name, column 1, ascending, and typed letters search the same column. The
  // tooltip is fetched here too, once the list has opened.
  u->OnOpen = [this](fw::Control&) {
    auto l = userlist();
    l->keySearchColumn = 1;
    l->SetSortedColumn(1);
    l->SetColumnSortDirection(fw::ListBox::SortDirection::Ascending);
    l->Sort();
    Tip = ToolTip2::ForControl(l.get());
  };
  u->OnDoubleClick = [this](fw::ListBox&) { gotoUser(); };
  u->MouseEnterRow = u->MouseExitRow = [](SuperListBox& l, int64_t) { l.Refresh(false); };
  u->MouseMove = [this](SuperListBox&, int64_t x, int64_t y) { userlist_MouseMove(x, y); };
  u->OnMouseDown = [this](fw::ListBox&, int64_t x, int64_t y) { return userlist_MouseDown(x, y); };
  u->OnMouseUp = [this](fw::ListBox&, int64_t x, int64_t y) { userlist_MouseUp(x, y); };

  auto r = roomlistbox();
  r->OnCompareRows = [this](fw::ListBox&, int64_t a, int64_t b, int64_t c, int64_t& res) {
    return roomlistbox_CompareRows(a, b, c, res);
  };
  // Only records that a column sort was asked for; no rows are moved here.
  r->OnSortColumn = [this](fw::ListBox&, int64_t) {
    roomlistsorted = true;
    return false;
  };
  r->OnCellTextPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t c, int64_t, int64_t) {
    return roomlistbox_CellTextPaint(g, row, c);
  };
  r->OnCellBackgroundPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t c) {
    return roomlistbox_CellBackgroundPaint(g, row, c);
  };
  r->OnDoubleClick = [this](fw::ListBox&) { gotoRoom(); };
  r->OnOpen = [this](fw::Control&) {
    auto l = roomlistbox();
    l->keySearchColumn = 1;
    Tip2 = ToolTip2::ForControl(l.get());
  };
  r->OnDragReorderRows = [this](fw::ListBox& l, int64_t gap, int64_t) {
    // The list reports the gap the rows go into; the rows before it that move do not count.
    int64_t before = 0;
    // Turns the gap into the index wanted by roomlistbox_DragReorderRows. With rows 1 and 3
    // selected and gap 5, two moving rows lie before the gap, so the result is 3: rows 0, 2 and 4
    // stay ahead of the dragged ones. The second bound keeps a gap past the end from reading rows
    // that do not exist.
    for (int64_t i = 0; i < gap && i < l.RowCount(); ++i) before += l.Selected(i) ? 1 : 0;
    return roomlistbox_DragReorderRows(gap - before);
  };
  r->OnCellClick = [this](fw::ListBox&, int64_t row, int64_t c, int64_t, int64_t) {
    return roomlistbox_CellClick(row, c);
  };
  r->OnDragRow = [this](fw::ListBox&, fw::DragItem&, int64_t) {
    roomlistbox_DragRow();
    return false;
  };
  r->OnDragOver = [this](fw::Control&, int64_t, int64_t, fw::DragItem&, int64_t) {
    if (roomlistbox()->AllowDragReorder()) RoomDragScrollStep();
    return false;
  };
  r->MouseEnterRow = r->MouseExitRow = [](SuperListBox& l, int64_t) { l.Refresh(false); };
  r->MouseMove = [this](SuperListBox&, int64_t x, int64_t) { roomlistbox_MouseMove(x); };
  r->OnMouseDown = [this](fw::ListBox&, int64_t x, int64_t y) { return roomlistbox_MouseDown(x, y); };
  r->OnMouseUp = [this](fw::ListBox&, int64_t, int64_t) { roomlistbox_MouseUp(); };

  auto f = filter();
  f->OnTextChange = [this](fw::TextField&) { filter_TextChange(); };
  f->OnOpen = [this](fw::Control&) { Tip3 = ToolTip2::ForControl(filter().get()); };
  // Tip3 is set when the field opens, so both mouse handlers check it first. Clearing the text on
  // exit keeps the hint from lingering after the pointer has left.
  f->OnMouseEnter = [this](fw::TextField&) {
    if (Tip3) Tip3->SetText(Strings::searchfilter());
  };
  f->OnMouseExit = [this](fw::TextField&) {
    if (Tip3) Tip3->SetText("");
  };
  showhidden()->OnAction = [this](ThemedCheckBox&) { showhidden_Action(); };
}

void Users::Event_Open() {
  // shared_from_this needs a window already owned by a shared_ptr, as Instance provides; that is
  // also why this work is not done in the constructor.
  Globals::MakeOwnedByMain(std::static_pointer_cast<fw::Window>(shared_from_this()));
  ApplyFontSize();
  try {
    if (auto t = TabHeader()) {
      t->SetTabCaptions(std::vector<std::string>{Strings::users(), Strings::rooms()});
      t->SetSelectedTabIndex(0);
      if (auto p = TabPanel1()) p->SetValue(0);
    }
  } catch (const fw::RuntimeException&) {
    // The window opens on the users tab whatever the captions did.
  }
  UsersIcons::Load(*this);
  Pref::FrameworkWindow placed(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(placed, Pref::usersXY);
  UsersPanel::SetOpenMark(true);
  // One box stands for two settings: the shown tab decides whether it reflects the one for hidden
  // rooms or the one for hidden users.
  showhidden()->SetValue(TabHeader()->SelectedTabIndex() != 0 ? Pref::showHiddenRooms : Pref::showHiddenUsers);
  SetShowHiddenVisible();
  // A reset may change the setting while the window is open.
  watch_ = PrefWatch::Listen([this] { ShowHiddenSetting(); });
  try {
    Theme::Apply(this);
  } catch (const fw::RuntimeException&) {
    // A theme that cannot be applied leaves the window in its default colours.
  }
  Theme::AttachScrollSkin(userlist().get(), true, false);
  Theme::AttachScrollSkin(roomlistbox().get(), true, false);
}

void Users::Event_Close() {
  // Listening ends first, so that no setting change during the rest of the closing calls back into
  // this window.
  watch_.reset();
  // The combined setting is true when either tab shows hidden entries, and false only when neither
  // does.
  Pref::showHidden = Pref::showHiddenRooms || Pref::showHiddenUsers;
  Pref::FrameworkWindow placed(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(placed, Pref::usersXY);
  UsersPanel::SetOpenMark(false);
  // The timer is stopped and loses its action before it is freed, so no further scroll tick works
  // on a closed window.
  if (mRoomDragScroll) {
    mRoomDragScroll->SetRunMode(fw::Timer::Mode::Off);
    mRoomDragScroll->Action = nullptr;
    mRoomDragScroll.reset();
  }
}

bool Users::Event_KeyDown(const std::string& key) {
  // A key that stops a running command queue is used up here and goes no further. Others are
  // passed to the main window if it is there, so its keys work from this window too.
  if (UsersPanel::QueueStopKey(key)) return true;
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  return m && m->KeyDown(key, false);
}

// Tests the lowest bit of the user's status in the current room: 5 (binary 101) counts as
// operator, 4 (binary 100) does not. Without a current room the answer is false.
bool Users::IsOperator() const {
  TheRoom* room = UsersPanel::CurrentRoom();
  return room && (room->currentUserStatus & 1) != 0;
}

void Users::SetShowHiddenVisible() { showhidden()->SetVisible(IsOperator()); }

// Asks for both lists whichever tab is shown, then disables the button so that it cannot be
// pressed again at once. Without a room it returns before that, leaving the button usable.
void Users::refreshButton_Action() {
  TheRoom* room = UsersPanel::CurrentRoom();
  if (!room) return;
  room->sendRoomListRequest();
  room->sendUserListRequest();
  refreshButton()->SetEnabled(false);
}

// The header and the page are separate controls and must be given the same index. Tab 1 puts the
// focus in the room list, any other value in the user list.
void Users::ShowTab(int64_t tab) {
  TabHeader()->SetSelectedTabIndex(tab);
  TabPanel1()->SetValue(tab);
  (tab == 1 ? roomlistbox() : userlist())->SetFocus();
}

void Users::TabHeader_SelectionChanged(int64_t index) {
  if (auto p = TabPanel1()) p->SetValue(index);
  // An empty user list is fetched by pushing the Refresh button, which runs the same requests as a
  // click. The rooms tab has no such step here.
  if (index == 0 && userlist()->RowCount() == 0) refreshButton()->Push();
  auto f = filter();
  // Each tab keeps its own filter text. The field is written only when the text differs, so
  // switching between tabs with equal filters leaves it alone.
  const std::string& saved = index != 0 ? searchrooms : searchusers;
  if (f->Text() != saved) f->SetText(saved);
  showhidden()->SetValue(index != 0 ? Pref::showHiddenRooms : Pref::showHiddenUsers);
}

void Users::ApplyFontSize() {
  const int64_t size = Pref::usersListFontSize;
  // Rows are never lower than 18 pixels and otherwise leave 8 pixels beyond the font size: size 10
  // gives 18, size 14 gives 22. A size of zero or less gives 18 and is passed to the lists as 0.
  const int64_t rowHeight = size <= 0 ? 18 : std::max<int64_t>(18, size + 8);
  for (auto l : {userlist(), roomlistbox()}) l->SetFont("SmallSystem", double(std::max<int64_t>(size, 0)));
  for (auto l : {userlist(), roomlistbox()}) l->SetRowHeight(rowHeight);
}

// Each slot looks the window up again through IfOpen when it is called, so filling the slots once
// is enough, even before any window exists. With none open, the actions do nothing and the two
// questions answer false; no slot ever opens a window.
void InstallClassicUsers() {
  auto& c = UsersPanel::Classic();
  c.IsOpen = [] { return Users::IfOpen() != nullptr; };
  c.ClearLists = [] {
    if (auto w = Users::IfOpen()) w->ClearLists();
  };
  c.listusers = [](const fw::MemoryBlock& users, const std::optional<fw::MemoryBlock>& rooms) {
    if (auto w = Users::IfOpen()) w->listusers(users, rooms);
  };
  c.listrooms = [](const fw::MemoryBlock& rooms) {
    if (auto w = Users::IfOpen()) w->listrooms(rooms);
  };
  // The flag handed over is ignored: the window reads the operator bit of the current room itself.
  c.SetShowHiddenVisible = [](bool) {
    if (auto w = Users::IfOpen()) w->SetShowHiddenVisible();
  };
  c.setDraggableRooms = [] {
    if (auto w = Users::IfOpen()) w->setDraggableRooms();
  };
  c.ApplyFontSize = [] {
    if (auto w = Users::IfOpen()) w->ApplyFontSize();
  };
  c.RepaintUsers = [] {
    if (auto w = Users::IfOpen()) w->userlist()->Refresh(false);
  };
  c.Close = [] {
    if (auto w = Users::IfOpen()) w->Close();
  };
  c.RoomTabShowing = [] {
    auto w = Users::IfOpen();
    return w && w->TabHeader()->SelectedTabIndex() == 1;
  };
}
