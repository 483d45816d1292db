// The users-and-rooms window's frame: controls, tabs, filter, counts, waiting, operator
// controls, opening, closing and the pictures of its lists.
#include "windows/users/UsersRooms.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedTabHeader.h"
#include "ui/controls/ToolTip2.h"
#include "windows/users/UsersIcons.h"
#include "windows/users/UsersPanel.h"

using namespace UsersIcons;

// Only builds and wires the controls. Whatever needs a shared pointer to the window, such as its
// owner and its stored position, waits for Opening, because shared_from_this cannot be used in a
// constructor.
UsersRooms::UsersRooms() : fw::Window(Kind::Floating, Placement::ParentScreen, 340, 380) {
  SetTitle(Strings::usersrooms());
  SetMinimumSize(300, 220);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, false);

  mTabHeader = std::make_shared<ThemedTabHeader>();
  mTabHeader->SetBounds(-1, 0, 342, 26);
  mTabHeader->SetLocks(true, true, true, false);
  mTabHeader->SetTabStop(false);
  AddControl(mTabHeader, "TabHeader");
  mTabHeader->OnSelectionChanged = [this](ThemedTabHeader&, int64_t tab) { TabHeader_SelectionChanged(tab); };

  mFilter = std::make_shared<fw::TextField>();
  mFilter->SetBounds(8, 32, 296, 22);
  mFilter->SetLocks(true, true, true, false);
  mFilter->SetHint(Strings::searchfilter());
  mFilter->SetHasBorder(false);
  mFilter->SetBackColor(fw::Color::RGB(0xFF, 0xFF, 0xFF));
  mFilter->SetTextColor(fw::Color::RGB(0, 0, 0));
  AddControl(mFilter, "filter");
  mFilter->OnTextChange = [this](fw::TextField&) { filter_TextChange(); };
  mFilter->OnKeyDown = [this](fw::TextField&, const std::string& key) { return filter_KeyDown(key); };

  mClearFilter = std::make_shared<fw::Canvas>();
  mClearFilter->SetBounds(308, 32, 24, 22);
  mClearFilter->SetLocks(false, true, true, false);
  mClearFilter->SetTabStop(false);
  AddControl(mClearFilter, "clearFilter");
  mClearFilter->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    clearFilter_Paint(g);
  };
  mClearFilter->OnMouseDown = [this](fw::Canvas&, int64_t, int64_t) { return clearFilter_MouseDown(); };
  mClearFilter->OnMouseEnter = [this](fw::Canvas& c) {
    mClearHover = true;
    c.Invalidate(false);
  };
  mClearFilter->OnMouseExit = [this](fw::Canvas& c) {
    mClearHover = false;
    c.Invalidate(false);
  };

  // Both lists get the same bounds and locks, lying on top of each other; SelectTab shows one and
  // hides the other.
  auto makeList = [this](const std::string& name, bool visible) {
    auto l = std::make_shared<ThemedList>();
    l->SetBounds(0, 60, 340, 282);
    l->SetLocks(true, true, true, true);
    l->SetRowHeight(24);
    l->SetHeaderVisible(true);
    l->SetAcceptFocus(true);
    l->SetTransparent(true);
    l->SetVisible(visible);
    AddControl(l, name);
    return l;
  };
  mUserList = makeList("userList", true);
  mUserList->PaintCell = [this](ThemedList&, fw::Graphics& g, int64_t row, int64_t col, ThemedListRow& r, bool sel,
                                bool hov) { return userList_PaintCell(g, row, col, r, sel, hov); };
  mUserList->CompareRows = [this](ThemedList&, ThemedListRow& a, ThemedListRow& b, int64_t col, int64_t& res) {
    return userList_CompareRows(a, b, col, res);
  };
  mUserList->CellClick = [this](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t) {
    return userList_CellClick(row, col, x);
  };
  mUserList->RowAction = [this](ThemedList&, int64_t row) { userList_RowAction(row); };
  mUserList->ContextClick = [this](ThemedList&, int64_t row, int64_t, int64_t) { userList_ContextClick(row); };
  mUserList->MouseOverCell = [this](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t) {
    userList_MouseOverCell(row, col, x);
  };

  mRoomList = makeList("roomList", false);
  mRoomList->PaintCell = [this](ThemedList&, fw::Graphics& g, int64_t row, int64_t col, ThemedListRow& r, bool sel,
                                bool hov) { return roomList_PaintCell(g, row, col, r, sel, hov); };
  mRoomList->CompareRows = [this](ThemedList&, ThemedListRow& a, ThemedListRow& b, int64_t col, int64_t& res) {
    return roomList_CompareRows(a, b, col, res);
  };
  mRoomList->CellClick = [this](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t) {
    return roomList_CellClick(row, col, x);
  };
  mRoomList->RowAction = [this](ThemedList&, int64_t row) { roomList_RowAction(row); };
  mRoomList->ContextClick = [this](ThemedList&, int64_t row, int64_t, int64_t) { roomList_ContextClick(row); };
  mRoomList->DragReorder = [this](ThemedList&, const ThemedList::Rows& rows, int64_t index) {
    roomList_DragReorder(rows, index);
  };
  mRoomList->DragRefused = [this](ThemedList&, bool sorted) { roomList_DragRefused(sorted); };
  mRoomList->MouseOverCell = [this](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t) {
    roomList_MouseOverCell(row, col, x);
  };

  mRefresh = std::make_shared<ThemedButton>();
  mRefresh->SetBounds(8, 350, 80, 22);
  mRefresh->SetLocks(true, false, false, true);
  mRefresh->SetCaption(Strings::refresh());
  mRefresh->SetCaptionSize(11);
  AddControl(mRefresh, "refreshButton");
  mRefresh->OnAction = [this](ThemedButton&) { refreshButton_Action(); };

  mShowHidden = std::make_shared<ThemedCheckBox>();
  mShowHidden->SetBounds(212, 351, 120, 20);
  mShowHidden->SetLocks(false, false, true, true);
  mShowHidden->SetCaption(Strings::showhidden());
  // Stays hidden until SyncOperator finds operator rights.
  mShowHidden->SetVisible(false);
  AddControl(mShowHidden, "showhidden");
  mShowHidden->OnAction = [this](ThemedCheckBox&) { showhidden_Action(); };
  // A reset may change the setting while the window is open.
  mWatch = PrefWatch::Listen([this] { ShowHiddenSetting(); });
}

UsersRooms::~UsersRooms() = default;

// To be called once, after the window is held by a shared pointer and before it is shown. Columns,
// filter column and sort order are set before any rows are listed.
void UsersRooms::Opening() {
  Globals::MakeOwnedByMain(std::static_pointer_cast<fw::Window>(shared_from_this()));
  LoadIcons();
  ApplyFontSize();
  mUserList->SetColumns({"", Strings::username(), Strings::rooms()}, {28, 0, -40});
  mUserList->SetSearchColumn(1);
  mUserList->SetFilterColumn(1);
  mUserList->SortBy(1, true);
  mRoomList->SetColumns({"", Strings::roomname(), Strings::users()}, {28, 0, 64});
  mRoomList->SetColumnAlignment(2, 1);
  mRoomList->SetSearchColumn(1);
  mRoomList->SetFilterColumn(1);
  Pref::FrameworkWindow placed(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(placed, Pref::usersXY);
  // Set before any lists are asked for, because UsersPanel drops replies while the mark is off.
  UsersPanel::SetOpenMark(true);
  // A starting tab only; UsersPanel::ShowOn selects the wanted one after this returns.
  SelectTab(0);
  SyncOperator();
  try {
    Theme::Apply(this);
  } catch (const fw::RuntimeException&) {
    // A theme that cannot be applied leaves the window in its default colours.
  }
  mTipU = ToolTip2::ForControl(mUserList.get());
  mTipR = ToolTip2::ForControl(mRoomList.get());
  UsersPanel::StartClock();
  // Lists the room already holds are shown straight away, so the window need not stay empty until
  // the server answers.
  if (auto room = UsersPanel::CurrentRoomShared()) {
    if (room->RoomlistDATA) ListRooms(*room->RoomlistDATA);
    if (room->UserlistDATA) ListUsers(*room->UserlistDATA, room->RoomlistDATA);
  }
  UpdateCounts();
}

void UsersRooms::LoadIcons() {
  // A failed load is only logged. The window still opens, with the pictures that were loaded
  // before the failure.
  try {
    UsersIcons::Load(*this);
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLogCat(7, std::string("[USERSWIN] icons failed: ") + e.TypeName() + " " + e.Message(),
                         fw::Color::RGB(0, 0xFF, 0));
  }
}

// Any value but 0 and 1 becomes 0. The filter field and the checkbox are shared by both tabs, so
// they are refilled from the chosen list's own filter text and its own setting.
void UsersRooms::SelectTab(int64_t tab) {
  if (tab != 0 && tab != 1) tab = 0;
  mTab = tab;
  // While this is set, filter_TextChange and showhidden_Action return at once. Without it,
  // refilling the shared controls would pass for user input and filter or list the rows again.
  mSwapping = true;
  mTabHeader->SetSelectedTabIndex(tab);
  mUserList->SetVisible(tab == 0);
  mRoomList->SetVisible(tab == 1);
  mFilter->SetText(ShownList()->FilterText());
  mShowHidden->SetValue(tab == 1 ? Pref::showHiddenRooms : Pref::showHiddenUsers);
  mSwapping = false;
  mClearFilter->Invalidate(false);
  UpdateCounts();
}

void UsersRooms::TabHeader_SelectionChanged(int64_t tab) {
  SelectTab(tab);
  FocusList();
  // Asks the server only when this tab has no data yet and no request is under way, so switching
  // between filled tabs sends nothing.
  const bool empty = mTab == 0 ? !mUsersData : !mRoomsData;
  if (empty && !Waiting()) UsersPanel::RequestLists(false);
}

void UsersRooms::FocusList() { ShownList()->SetFocus(); }

std::string UsersRooms::CountText(int64_t shown, int64_t total) {
  // With 3 of 10 rows shown this gives "3/10"; with all shown, just "10".
  return shown < total ? std::to_string(shown) + "/" + std::to_string(total) : std::to_string(total);
}

// To be called after any change of rows, filter or data. A tab shows a count only once its data
// has arrived, so an unanswered request does not look like zero users.
void UsersRooms::UpdateCounts() {
  std::string users = Strings::users(), rooms = Strings::rooms();
  if (mUsersData) users += " (" + CountText(mUserList->RowCount(), mUserTotal) + ")";
  if (mRoomsData) rooms += " (" + CountText(mRoomList->RowCount(), mRoomTotal) + ")";
  mCaptions = {users, rooms};
  mTabHeader->SetTabCaptions(mCaptions);
  mTabHeader->SetSelectedTabIndex(mTab);
  TheRoom* room = UsersPanel::CurrentRoom();
  const bool gagged = room && room->IsListGagged();
  // The order of the tests matters: a list gag explains an empty list before missing data does,
  // and missing data before a filter without matches. `held` tells an empty answer from no answer.
  auto empty = [&](ThemedList& list, bool held, const std::string& noMatch) {
    if (gagged)
      list.SetEmptyText(Strings::listGagged());
    else if (!held)
      list.SetEmptyText(Strings::listWaiting());
    else if (!list.FilterText().empty())
      list.SetEmptyText(noMatch);
    else
      list.SetEmptyText("");
  };
  empty(*mUserList, mUsersData.has_value(), Strings::usersNoMatch());
  empty(*mRoomList, mRoomsData.has_value(), Strings::roomsNoMatch());
}

void UsersRooms::filter_TextChange() {
  if (mSwapping) return;
  ShownList()->SetFilterText(mFilter->Text());
  mClearFilter->Invalidate(false);
  UpdateCounts();
}

bool UsersRooms::filter_KeyDown(const std::string& key) {
  if (key.size() != 1) return false;
  // Escape empties the filter and is reported as handled.
  if (key[0] == 27) {
    mFilter->SetText("");
    return true;
  }
  // Character 31 moves the focus from the filter into the list. The first row is selected if none
  // was, so that the list has a starting point.
  if (key[0] == 31) {
    auto list = ShownList();
    list->SetFocus();
    if (list->SelectedIndex() < 0 && list->RowCount() > 0) list->SetSelectedIndex(0);
    return true;
  }
  return false;
}

// Mixes two colours channel by channel: t = 0 gives a, t = 1 gives b. Fractions are cut off, so
// going from 0 to 255 at 0.18 gives 45. The channels are widened to signed numbers first, since b
// may be the darker one.
fw::Color UsersRooms::Blend(fw::Color a, fw::Color b, double t) {
  auto ch = [t](int64_t x, int64_t y) { return uint8_t(int64_t(double(x) + double(y - x) * t)); };
  return fw::Color::RGB(ch(a.red, b.red), ch(a.green, b.green), ch(a.blue, b.blue));
}

void UsersRooms::clearFilter_Paint(fw::Graphics& g) {
  const fw::Color bg = Theme::GetColor("bg_window");
  g.SetForeColor(bg);
  g.FillRect(0, 0, g.Width(), g.Height());
  // The background is painted before this return, so a cross drawn earlier disappears once the
  // filter is empty.
  if (mFilter->Text().empty()) return;
  const int64_t w = int64_t(g.Width()), h = int64_t(g.Height());
  fw::Color cross = Theme::GetColor("text_secondary");
  g.SetAntiAlias(true);
  if (mClearHover) {
    g.SetForeColor(Blend(bg, Theme::GetColor("accent"), 0.18));
    g.FillOval(double((w - 18) / 2), double((h - 18) / 2), 18, 18);
    cross = Theme::GetColor("accent");
  }
  // At the starting size of 24 x 22 the centre is (12, 11), and the cross runs from 8 to 16 across
  // and from 7 to 15 down.
  const double cx = double(w / 2), cy = double(h / 2);
  g.SetForeColor(cross);
  g.SetPenSize(2);
  g.DrawLine(cx - 4, cy - 4, cx + 4, cy + 4);
  g.DrawLine(cx - 4, cy + 4, cx + 4, cy - 4);
}

bool UsersRooms::clearFilter_MouseDown() {
  if (!mFilter->Text().empty()) mFilter->SetText("");
  // The focus goes to the filter even when there was nothing to clear, so typing can go on there.
  mFilter->SetFocus();
  return true;
}

void UsersRooms::showhidden_Action() {
  if (mSwapping) return;
  if (mTab == 0) {
    Pref::showHiddenUsers = mShowHidden->Value();
    // The stored message is listed again under the new setting, so the change shows without asking
    // the server.
    if (mUsersData) ListUsers(*mUsersData, mUsersRooms);
  } else {
    Pref::showHiddenRooms = mShowHidden->Value();
    if (mRoomsData) ListRooms(*mRoomsData);
  }
}

void UsersRooms::ShowHiddenSetting() {
  const bool stored = mTab == 1 ? Pref::showHiddenRooms : Pref::showHiddenUsers;
  // Ends here when the box already agrees with the setting, as it does after a click on the box
  // itself. Otherwise the box follows the setting and the rows are listed again.
  if (mShowHidden->Value() == stored) return;
  mShowHidden->SetValue(stored);
  showhidden_Action();
}

void UsersRooms::refreshButton_Action() { UsersPanel::RequestLists(false); }

// The start time is what Waiting measures from, and the refresh button stays disabled until the
// wait is ended.
void UsersRooms::SetWaiting(bool on) {
  mWaiting = on;
  if (on) mWaitSinceUS = UsersPanel::Now();
  mRefresh->SetEnabled(!on);
}

// A wait counts for 10 seconds at most, so a lost answer does not block requests for ever. The
// flag itself stays set until CheckWaiting, called by the clock, clears it and enables the button
// again.
bool UsersRooms::Waiting() const { return mWaiting && UsersPanel::Now() - mWaitSinceUS < 10'000'000; }

void UsersRooms::CheckWaiting() {
  if (mWaiting && !Waiting()) SetWaiting(false);
}

// Without a current room the answer is no.
bool UsersRooms::IsOp() const {
  TheRoom* room = UsersPanel::CurrentRoom();
  return room && (room->currentUserStatus & 1) != 0;
}

void UsersRooms::SyncOperator() {
  const bool op = IsOp();
  mShowHidden->SetVisible(op);
  mRoomList->SetMultiSelect(op);
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  // Dragging rooms depends on authoring in the main window, not on operator rights, so it is set
  // separately from multiple selection.
  mRoomList->SetAllowDragReorder(m && m->isAuthoring());
  // When the rights are lost, a selection of several rooms is cut down to one, in line with the
  // single selection now in force.
  if (!op && mRoomList->SelectedCount() > 1) mRoomList->SelectOnly(mRoomList->SelectedIndex());
}

void UsersRooms::ApplyFontSize() {
  const int64_t size = Pref::usersListFontSize;
  // Rows grow with the font but never fall below 24 pixels: size 12 gives 24 and size 16 gives 28.
  // A setting of 0 or less passes 0 as the font size and keeps 24.
  const int64_t rowH = size <= 0 ? 24 : std::max<int64_t>(24, size + 12);
  for (auto* l : {mUserList.get(), mRoomList.get()}) {
    l->SetFontSize(std::max<int64_t>(size, 0));
    l->SetRowHeight(rowH);
  }
}

// Forgets the messages as well as the rows, so the hidden-rows checkbox cannot bring old rows back
// and a tab change asks the server again.
void UsersRooms::ClearLists() {
  mUsersData.reset();
  mUsersRooms.reset();
  mRoomsData.reset();
  mUsersOf.reset();
  mRoomsOf.reset();
  mAllRoomIds.clear();
  mRoomNames.clear();
  mUserList->RemoveAllRows();
  mRoomList->RemoveAllRows();
  mUserList->Reload();
  mRoomList->Reload();
  SetWaiting(false);
  // Has to come last: the captions and empty texts are worked out from the data dropped above.
  UpdateCounts();
}

void UsersRooms::SetProgress(const std::string& text) {
  SetTitle(text.empty() ? Strings::usersrooms() : Strings::usersrooms() + " - " + text);
}

void UsersRooms::Event_Activate() { UsersPanel::WindowActivated(); }

bool UsersRooms::Event_KeyDown(const std::string& key) {
  // A running queue gets Escape first, so the key stops the run and goes no further. Other keys
  // are handed to the main window while it is open.
  if (UsersPanel::QueueStopKey(key)) return true;
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  return m && m->KeyDown(key, false);
}

void UsersRooms::Event_Close() {
  // Given up first, so that a later change of settings no longer reaches a closed window.
  mWatch.reset();
  // The common setting is on when either tab shows hidden rows.
  Pref::showHidden = Pref::showHiddenRooms || Pref::showHiddenUsers;
  Pref::FrameworkWindow placed(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(placed, Pref::usersXY);
  // From here on UsersPanel drops arriving lists. WindowClosed then stops the clock and keeps the
  // tab for the next ToggleWindow.
  UsersPanel::SetOpenMark(false);
  UsersPanel::WindowClosed(mTab);
}
