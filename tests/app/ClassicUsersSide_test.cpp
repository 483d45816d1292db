// The classic users window on the real main window, with the users panel installed as the
// program installs it, with a room logged on to a scripted server on loopback: fills
// from messages in both byte orders, the window's life, the pointer's zones and buttons,
// the operator's menu through a real right click, and room drags made with the real
// pointer against a server side that keeps a room order and applies what it is told.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <any>

#include "app/AppMenuServices.h"
#include "app/UsersPanelSide.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/PagePanel.h"
#include "tests/support/ControlPlace.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/windows/users/UsersWindowFixture.h"
#include "ui/ThemedTabHeader.h"
#include "ui/controls/SuperListBox.h"
#include "windows/users/Users.h"

namespace kc_test {
namespace {

using Classic = ::Users;

// The pointer form of any_cast gives null instead of throwing when the cell has no tag or its tag
// is of another type, so -99999 in a failed check means there was no int32_t there. The type must
// match exactly: a tag stored as int64_t would read as -99999 too.
int64_t tag(const fw::ListBox& l, int64_t row, int64_t col) {
  const std::any t = l.CellTagAt(row, col);
  const int32_t* v = std::any_cast<int32_t>(&t);
  return v ? *v : -99999;
}
// Reads the rows in the order the list holds them at this moment, so comparing the result checks
// filtering and sorting at once. An empty list gives an empty vector.
std::vector<std::string> column(const fw::ListBox& l, int64_t col) {
  std::vector<std::string> out;
  for (int64_t i = 0; i < l.RowCount(); ++i) out.push_back(l.CellValueAt(i, col));
  return out;
}

// Puts the classic window in use through the same InstallUsersPanel call for each test and undoes
// it afterwards. The window, the preferences and the hooks are shared by the whole process, so
// what a test leaves behind would reach the next one.
class ClassicUsersTest : public UsersWindowTest {
protected:
  void SetUp() override {
    UsersWindowTest::SetUp();
    Pref::classicUsersRooms = true;
    // Taken before InstallUsersPanel runs, so that TearDown can put back the menu services that
    // stood before this test.
    savedMenus_ = AppMenuServices::Slot();
    InstallUsersPanel();
  }
  void TearDown() override {
    // The hooks go first: the tests' lambdas capture their own local variables by reference, and
    // those are gone by now, while closing the window below may still run code that calls a hook.
    fw::MessageBoxTestHook = nullptr;
    Globals::AsyncControlKey = nullptr;
    RoomViewState::Shared().authoring = false;
    // IfOpen is asked, not Instance, which would open a window just to close it again.
    if (auto c = Classic::IfOpen()) c->Close();
    fw::DoEvents(20);
    AppMenuServices::Install(savedMenus_);
    UsersWindowTest::TearDown();
  }
  std::shared_ptr<AppMenuServices> savedMenus_;
  // Waits until the window is really on screen, as later steps read positions and pixels from it.
  // A timeout is recorded as a failure but the window is still returned, because the ASSERT macros
  // cannot be used in a function that returns a value.
  std::shared_ptr<Classic> OpenClassic() {
    auto c = Classic::Instance();
    EXPECT_TRUE(RunLoopUntil([&] { return c->OnScreen(); }, 10000));
    fw::DoEvents(30);
    return c;
  }
  // Text and colour must both match on the same line; the right words in another colour do not
  // count.
  bool Logged(const std::string& text, uint32_t colour) {
    for (auto& l : recorder_->lines)
      if (l.text == text && l.colour == colour) return true;
    return false;
  }
};

// ------------------------------------------------------------------ fills

TEST_F(ClassicUsersTest, RoomFillsHideCountAndTitleInBothByteOrders) {
  auto c = OpenClassic();
  // Both passes use the same window, so the second starts with lists and title left by the first.
  // That is why the title without any user fill is checked in the big-endian pass only.
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    std::vector<UsersLists::Entry> rooms;
    // Room 7 alone carries the hidden flag 0x20. The third field runs from -3 to 26, so the first
    // rows show that the number is read as signed in either byte order.
    for (int i = 0; i < 30; ++i) rooms.push_back({1000 + i, i == 7 ? 0x20 : 0, int16_t(i - 3), "Room" + std::to_string(i)});
    const auto msg = UsersLists::Build("rLst", rooms, little);
    Pref::showHiddenRooms = false;
    c->listrooms(msg);
    EXPECT_EQ(c->roomlistbox()->RowCount(), 29);
    if (!little) { EXPECT_EQ(c->Title(), "Users: 0    Rooms: 29 of 30") << "a room fill before any user fill"; }
    EXPECT_EQ(tag(*c->roomlistbox(), 0, 1), 1000);
    EXPECT_EQ(c->roomlistbox()->CellValueAt(0, 2), "-3");
    EXPECT_EQ(tag(*c->roomlistbox(), 0, 2), -3);
    // The same message is listed again with only the setting changed: 29 rows become 30, and the
    // title drops its "of 30" since nothing is held back any more.
    Pref::showHiddenRooms = true;
    c->listrooms(msg);
    EXPECT_EQ(c->roomlistbox()->RowCount(), 30);
    EXPECT_EQ(tag(*c->roomlistbox(), 7, 0), 0x20);
    EXPECT_TRUE(c->Title().ends_with("    Rooms: 30")) << c->Title();

    std::vector<UsersLists::Entry> users;
    // Users 0 to 27 carry the hidden flag 0x200, so 28 of the 40 are left out and 12 remain for
    // the title.
    for (int i = 0; i < 40; ++i) users.push_back({i + 1, i < 28 ? 0x200 : 0, 1000, "U" + std::to_string(i)});
    Pref::showHiddenUsers = false;
    c->listusers(UsersLists::Build("uLst", users, little), msg);
    EXPECT_EQ(c->Title(), "Users: 12 of 40    Rooms: 30");

    c->listrooms(UsersLists::Build("rLst", {}, little));
    EXPECT_EQ(c->roomlistbox()->RowCount(), 0) << "count 0 empties the list";
    // A count that promises more than the message holds stops at its last record.
    c->listrooms(UsersLists::Build("rLst", {{1, 0, 0, "abc"}, {2, 0, 0, "abcd"}, {3, 0, 0, ""}}, little, 99));
    EXPECT_EQ(column(*c->roomlistbox(), 1), (std::vector<std::string>{"abc", "abcd", ""}));
    EXPECT_EQ(c->Title(), "Users: 12 of 40    Rooms: 3 of 99");
  }
  EXPECT_TRUE(c->refreshButton()->Enabled());
}

TEST_F(ClassicUsersTest, TheFilterNarrowsOnlyItsOwnTabAndFollowsIt) {
  auto c = OpenClassic();
  // The names try the filter "ab" three ways: "Cabin" has it inside the word, "ABBEY" has it in
  // capitals, and in "A.B." the dot parts the letters, so that one must not match.
  room->RoomlistDATA = RoomsMsg({{1, 0, 0, "Cabin"}, {2, 0, 0, "ABBEY"}, {3, 0, 0, "A.B."}});
  room->UserlistDATA = UsersMsg({{7, 0, 1, "Abe"}, {8, 0, 2, "Zed"}});
  c->listrooms(*room->RoomlistDATA);
  c->listusers(room->UserlistDATA, room->RoomlistDATA);
  c->filter()->SetText("ab");  // on the users tab
  EXPECT_EQ(column(*c->userlist(), 1), std::vector<std::string>{"Abe"});
  c->listrooms(*room->RoomlistDATA);
  EXPECT_EQ(c->roomlistbox()->RowCount(), 3) << "the users tab's filter leaves the rooms alone";
  c->TabHeader()->SetSelectedTabIndex(1);
  // The test calls the handler itself after setting the index, so that the panel and the filter
  // text have been switched by the time the next lines read them.
  c->TabHeader_SelectionChanged(1);
  EXPECT_EQ(c->filter()->Text(), "") << "the rooms tab's own text";
  EXPECT_EQ(c->TabPanel1()->Value(), 1);
  c->filter()->SetText("ab");
  EXPECT_EQ(column(*c->roomlistbox(), 1), (std::vector<std::string>{"Cabin", "ABBEY"}));
  c->listusers(room->UserlistDATA, room->RoomlistDATA);
  EXPECT_EQ(c->userlist()->RowCount(), 2) << "and the rooms tab's leaves the users alone";
  // Emptied while the rooms tab is shown, so the "ab" found on the users tab below can only be the
  // text kept for that tab.
  c->filter()->SetText("");
  c->TabHeader()->SetSelectedTabIndex(0);
  c->TabHeader_SelectionChanged(0);
  EXPECT_EQ(c->filter()->Text(), "ab");
  EXPECT_EQ(column(*c->userlist(), 1), std::vector<std::string>{"Abe"});
}

TEST_F(ClassicUsersTest, UsersReadTheirRoomsNames) {
  auto c = OpenClassic();
  room->ROOMINFOname = "Lobby";  // the current room, id 1, left out of the room list
  // Id 7 is flagged hidden, id 9 comes twice, and ids 1 and 55 are missing. These are the cases a
  // user's room name has to be found for.
  const auto rooms = RoomsMsg({{7, 0x20, 1, "Secret"}, {9, 0, 1, "Attic"}, {9, 0, 0, "Attic again"}});
  Pref::showHiddenRooms = false;
  c->listusers(UsersMsg({{20, 0, 7, "InSecret"}, {21, 0, 1, "Here"}, {22, 0, 55, "Lost"}, {23, 0, 9, "Up"}}), rooms);
  EXPECT_EQ(column(*c->userlist(), 1), (std::vector<std::string>{"Here", "InSecret", "Lost", "Up"})) << "by name";
  // A hidden room's name is still read when the list has its record, even with hidden rooms not
  // shown. The "(hidden)" text is for an id with no record at all, here 55, and id 1 takes its
  // name from ROOMINFOname.
  EXPECT_EQ(column(*c->userlist(), 2), (std::vector<std::string>{"Lobby", "Secret", "(hidden)", "Attic"}));
  // The text says "(hidden)" but the cell's tag keeps the real room id, so the id can still be
  // read from the row.
  EXPECT_EQ(tag(*c->userlist(), 2, 2), 55);
  EXPECT_EQ(c->giveroomname(9, rooms, ""), "Attic") << "the first record of an id";
  c->listusers(std::nullopt, rooms);
  EXPECT_EQ(c->userlist()->RowCount(), 4) << "no user message changes nothing";
}

// The punishment badges stand right after the name as the shown list draws it, at the
// list's default size and at 20 points: the badge's first column lies past the name's last
// inked pixel, and close to it.
TEST_F(ClassicUsersTest, BadgesFollowTheNameInTheListsOwnFontSize) {
  auto c = OpenClassic();
  auto sheet = UsersPanel::PunishPic();
  ASSERT_TRUE(sheet);
  // The sheet is a single strip of cells 14 pixels wide, so this is the x offset of the gag's
  // cell: index 2, for example, would start at 28.
  const int64_t cell = 14 * UsersPanel::PunishIndex("paintgag");
  XObserver x;
  ASSERT_TRUE(x.Ok());
  for (const int64_t size : {0, 20}) {
    SCOPED_TRACE("list font size " + std::to_string(size));
    Pref::usersListFontSize = size;
    UsersPanel::ApplyListFontSize();
    // Set before the fill, so that the row is there with its punishment when it is first drawn.
    room->SetPunishGags(31, "paintgag");
    c->listusers(UsersMsg({{31, 0, 1, "Pinned"}}), std::nullopt);
    auto list = c->userlist();
    ASSERT_EQ(list->RowCount(), 1);
    const auto [left, top] = PlaceInWindow(*list);
    const int x0 = int(left + list->ColumnWidth(0)), x1 = x0 + int(list->ColumnWidth(1));
    // The heading is as high as a row, so the first row starts one row height below the top of the
    // list.
    const int y0 = int(top + list->RowHeight()), rh = int(list->RowHeight());
    // The badge: where the sheet's opaque pixels of its cell stand, all of them; the name:
    // the dark pixels of the row outside it.
    int badge = -1, ink = -1;
    // The window may not have been painted yet, so each turn grabs it anew and measures from
    // scratch. The result of the wait is not checked: after a timeout the last values remain, and
    // the checks below tell a missing badge from a misplaced one.
    RunLoopUntil([&] {
      const auto id = x.MappedWindowTitled(getpid(), c->Title());
      const auto img = id ? x.Grab(*id) : std::nullopt;
      if (!img) return false;
      badge = ink = -1;
      // The badge is centred in the row: with a row height of 18 it starts (18 - 14) / 2 = 2
      // pixels below the row's top.
      const int by = y0 + (rh - 14) / 2;
      // Tries each left edge at which a whole badge still fits in the column and stops at the
      // first match.
      for (int bx = x0; bx + 14 <= x1 && badge < 0; ++bx) {
        bool all = true;
        for (int py = 0; py < 14 && all; ++py)
          for (int px = 0; px < 14 && all; ++px) {
            const uint32_t p = sheet->Pixels()[size_t(py * sheet->Width() + cell + px)];
            // Only fully opaque pixels are compared, as the row's background shows through the
            // others. The mask drops the alpha byte, leaving the colour the screen should have.
            if (p >> 24 == 255) all = img->At(bx + px, by + py) == (p & 0xFFFFFF);
          }
        if (all) badge = bx;
      }
      for (int py = y0; py < y0 + rh; ++py)
        for (int px = x0; px < x1; ++px) {
          // The badge's own dark pixels must not count as ink of the name, or the name would seem
          // to reach into the badge.
          if (badge >= 0 && px >= badge && px < badge + 14 && py >= by && py < by + 14) continue;
          const uint32_t p = img->At(px, py);
          // A pixel is dark when its three channels add up to less than 300: 0x404040 gives 192
          // and counts, 0x808080 gives 384 and does not.
          if ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255) < 3 * 100) ink = std::max(ink, px);
        }
      return badge >= 0 && ink >= 0 && badge > ink;
    }, 10000);
    ASSERT_GE(badge, 0) << "no whole badge in the name's cell: the name drawn over it, or none";
    EXPECT_GT(badge, ink) << "the badge stands over the name";
    // Allows at most seven clear columns between the name's last dark pixel and the badge.
    EXPECT_LE(badge, ink + 8) << "the badge stands away from the name";
  }
  // The size is a shared preference, so the default is put back and applied before the next test.
  Pref::usersListFontSize = 0;
  UsersPanel::ApplyListFontSize();
}

// At the default size the lists are drawn in the desktop's small font, as "SmallSystem" at
// size 0 asks: on the shown window a name is narrower than it is at the system's 10 points.
TEST_F(ClassicUsersTest, AtTheDefaultSizeNamesAreDrawnInTheSmallFont) {
  Pref::usersListFontSize = 0;
  auto c = OpenClassic();
  UsersPanel::ApplyListFontSize();
  // Ten wide letters make the difference between the two font sizes many pixels, well above
  // rounding.
  const std::string name = "WWWWWWWWWW";
  c->listusers(UsersMsg({{31, 0, 1, name}}), std::nullopt);
  auto list = c->userlist();
  ASSERT_EQ(list->RowCount(), 1);
  auto probePic = fw::Picture::New(4, 4, 32);
  auto probe = probePic->Graphics();
  // 10 points at 96 pixels to the inch are 10 * 96 / 72, about 13.3 pixels.
  probe->SetTextSize(10.0 * 96 / 72);  // a drawing's size is in pixels, the list's in points
  const int system = int(std::ceil(probe->TextWidth(name)));
  XObserver x;
  ASSERT_TRUE(x.Ok());
  const auto [left, top] = PlaceInWindow(*list);
  const int x0 = int(left + list->ColumnWidth(0)), x1 = x0 + int(list->ColumnWidth(1));
  const int y0 = int(top + list->RowHeight()), y1 = y0 + int(list->RowHeight());
  // The ink of the first row's name: from its first dark pixel to its last.
  int ink = -1;
  EXPECT_TRUE(RunLoopUntil([&] {
    const auto id = x.MappedWindowTitled(getpid(), c->Title());
    const auto img = id ? x.Grab(*id) : std::nullopt;
    if (!img) return false;
    int from = -1, to = -1;
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) {
        const uint32_t p = img->At(px, py);
        if ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255) >= 3 * 100) continue;
        if (from < 0 || px < from) from = px;
        to = std::max(to, px);
      }
    // Both end columns belong to the name, hence the + 1: dark pixels from 40 to 139 are 100 wide.
    // With no dark pixel at all the width is -1, which fails the range below and leads to another
    // grab.
    ink = from < 0 ? -1 : to - from + 1;
    // The upper bound proves the smaller font; the lower one refuses a name painted only in part.
    // If the name measures 130 at 10 points, widths from 66 to 116 pass.
    return ink > system / 2 && ink < system * 9 / 10;
  }, 10000)) << "the name is " << ink << " pixels wide, " << system << " at 10 points";
}

TEST_F(ClassicUsersTest, SortsKeepTiesInTheirOrderBothWays) {
  auto c = OpenClassic();
  room->currentUserStatus = 1;
  // The flags and numbers are chosen to give ties: P, R and S share the number 2, Q and T share 5.
  // Among the users, a and d have no flag, and b and c rank alike although their flags are 2 and
  // 0x1002.
  c->listrooms(RoomsMsg({{1, 0, 2, "P"}, {2, 8, 5, "Q"}, {3, 0x20, 2, "R"}, {4, 2, 2, "S"}, {5, 0, 5, "T"}}));
  c->listusers(UsersMsg({{1, 0, 1, "a"}, {2, 2, 1, "b"}, {3, 0x1002, 1, "c"}, {4, 0, 1, "d"}, {5, 0x100, 1, "e"}}),
               std::nullopt);
  auto r = c->roomlistbox();
  auto u = c->userlist();
  struct Case {
    fw::ListBox* list;
    int64_t column;
    fw::ListBox::SortDirection direction;
    std::vector<std::string> names;
  };
  using D = fw::ListBox::SortDirection;
  // In the number column Ascending puts the larger numbers first, so Q and T with 5 come before P,
  // R and S with 2. Descending turns the groups round but not the rows inside them: a descending
  // sort made by reversing the ascending one would give S, R, P and fail here.
  for (const Case& k : {Case{r.get(), 2, D::Ascending, {"Q", "T", "P", "R", "S"}},
                        Case{r.get(), 2, D::Descending, {"P", "R", "S", "Q", "T"}},
                        Case{r.get(), 0, D::Ascending, {"Q", "S", "R", "P", "T"}},
                        Case{u.get(), 0, D::Ascending, {"b", "c", "e", "a", "d"}},
                        Case{u.get(), 0, D::Descending, {"a", "d", "e", "b", "c"}}}) {
    SCOPED_TRACE(std::to_string(k.column) + (k.direction == D::Ascending ? " up" : " down"));
    // From the order of the names each time, so that ties show the order they came in.
    k.list->SetSortedColumn(1);
    // Direction and column are both set before Sort each time, as the list still has those of the
    // case before.
    k.list->SetColumnSortDirection(D::Ascending);
    k.list->Sort();
    k.list->SetSortedColumn(k.column);
    k.list->SetColumnSortDirection(k.direction);
    k.list->Sort();
    EXPECT_EQ(column(*k.list, 1), k.names);
  }
}

TEST_F(ClassicUsersTest, ShowHiddenRefillsTheShownTabFromTheLastMessage) {
  room->currentUserStatus = 1;
  auto c = OpenClassic();
  EXPECT_TRUE(c->showhidden()->Visible()) << "an operator";
  // The two settings are made to differ, so that a check box showing the wrong tab's setting is
  // noticed. Ghost is hidden and listed; the hidden room is not.
  Pref::showHiddenUsers = true;
  Pref::showHiddenRooms = false;
  c->listrooms(RoomsMsg({{1, 0, 0, "Open"}, {2, 0x20, 0, "Hidden"}}));
  c->listusers(UsersMsg({{7, 0x200, 1, "Ghost"}}), std::nullopt);
  EXPECT_EQ(c->roomlistbox()->RowCount(), 1);
  EXPECT_EQ(c->userlist()->RowCount(), 1);
  c->TabHeader()->SetSelectedTabIndex(1);
  c->TabHeader_SelectionChanged(1);
  EXPECT_FALSE(c->showhidden()->Value()) << "the rooms' own setting";
  // Setting the value and calling the action together stand for a click on the box.
  c->showhidden()->SetValue(true);
  c->showhidden_Action();
  EXPECT_TRUE(Pref::showHiddenRooms);
  EXPECT_EQ(c->roomlistbox()->RowCount(), 2) << "refilled with no request";
  EXPECT_EQ(Requests(), "");
  // The users' setting is now off and the rooms' on. Closing with the rooms tab shown must leave
  // Pref::showHidden on.
  Pref::showHiddenUsers = false;
  c->Close();
  EXPECT_TRUE(Pref::showHidden);
}

TEST_F(ClassicUsersTest, TheListCommandsOpenSwitchAndCloseTheWindow) {
  auto& menus = AppMenuServices::Get();
  // With no window open the command opens one on the asked page and requests both lists, seen here
  // as "ru".
  EXPECT_TRUE(menus.ToggleListPage(1));
  auto c = Classic::IfOpen();
  ASSERT_TRUE(c);
  EXPECT_TRUE(Asked("ru"));
  EXPECT_EQ(c->TabHeader()->SelectedTabIndex(), 1);
  EXPECT_TRUE(menus.RoomListPageShowing());
  // The window is open on the other page, so the same command only switches the tab. The user list
  // is still empty, but the first answers are pending and nothing more is sent.
  EXPECT_TRUE(menus.ToggleListPage(0));
  EXPECT_EQ(c->TabHeader()->SelectedTabIndex(), 0);
  EXPECT_EQ(c->TabPanel1()->Value(), 0);
  // Gives a request sent by mistake the time to reach the server before the count is compared.
  fw::DoEvents(100);
  EXPECT_EQ(Requests(), "ru") << "the window still waits for its lists";
  EXPECT_TRUE(menus.ToggleListPage(0));
  EXPECT_FALSE(Classic::IfOpen()) << "the shown tab's command closes it";
  EXPECT_FALSE(menus.UserListsOpen());
}

// ------------------------------------------------------------------ life

TEST_F(ClassicUsersTest, OneWindowRefreshesOnceUntilTheAnswersRefillIt) {
  auto c = OpenClassic();
  EXPECT_EQ(Classic::Instance(), c);
  EXPECT_TRUE(UsersPanel::OpenMark());
  EXPECT_TRUE(UsersPanel::ClassicOpen());
  c->refreshButton()->Push();
  EXPECT_TRUE(Asked("ru"));
  EXPECT_FALSE(c->refreshButton()->Enabled());
  // The button is disabled from the first press until a list arrives, so this press must have no
  // effect.
  c->refreshButton()->Push();
  c->TabHeader()->SetSelectedTabIndex(0);
  c->TabHeader_SelectionChanged(0);  // an empty user list, but the answers are awaited
  fw::DoEvents(100);
  EXPECT_EQ(Requests(), "ru") << "a second press before the answers sends nothing";
  // The room list alone is enough to enable the button again; the user list is never answered and
  // stays empty, which the last step relies on.
  server.Send(RoomsMsg({{1, 0, 1, "Lobby"}}).ToString());
  ASSERT_TRUE(RunLoopUntil([&] { return c->refreshButton()->Enabled(); }, 10000));
  EXPECT_EQ(c->roomlistbox()->RowCount(), 1);
  // The users tab asks when its list is empty; the rooms tab does not.
  c->TabHeader()->SetSelectedTabIndex(1);
  c->TabHeader_SelectionChanged(1);
  c->roomlistbox()->RemoveAllRows();
  // Called a second time with the room list now emptied, to show that an empty list on this tab
  // sends no request.
  c->TabHeader_SelectionChanged(1);
  fw::DoEvents(100);
  EXPECT_EQ(Requests(), "ru");
  c->TabHeader()->SetSelectedTabIndex(0);
  c->TabHeader_SelectionChanged(0);
  // Requests pile up over the whole test, so one more refresh reads as "ruru".
  EXPECT_TRUE(Asked("ruru"));
}

TEST_F(ClassicUsersTest, FontSizesGiveRowHeights) {
  auto c = OpenClassic();
  // The positive sizes give a row eight pixels higher than the size: 12 gives 20, 30 gives 38.
  // Sizes 0 and -2 give 18, the same as size 10.
  for (auto [size, rowH] : std::vector<std::pair<int64_t, int64_t>>{{0, 18}, {12, 20}, {10, 18}, {30, 38}, {-2, 18}}) {
    Pref::usersListFontSize = size;
    UsersPanel::ApplyListFontSize();
    EXPECT_EQ(c->userlist()->RowHeight(), rowH) << size;
    EXPECT_EQ(c->roomlistbox()->RowHeight(), rowH) << size;
  }
}

TEST_F(ClassicUsersTest, ItsFrameIsTheTableAndItsPlaceIsKept) {
  auto c = OpenClassic();
  EXPECT_EQ(c->Title(), "Users & Rooms");
  EXPECT_FALSE(c->showhidden()->Visible()) << "no operator";
  EXPECT_EQ(c->TabHeader()->TabCaptions(), (std::vector<std::string>{"Users", "Rooms"}));
  c->Resize(340, 200);
  // The layout follows a moment after the resize, so the wait covers both the window's height and
  // the panel's before the rest is read.
  ASSERT_TRUE(RunLoopUntil([&] { return c->Height() == 200 && c->TabPanel1()->Height() == 101; }, 5000));
  EXPECT_EQ(c->userlist()->Height(), 99);
  EXPECT_EQ(c->filter()->Top(), 136);
  EXPECT_EQ(c->refreshButton()->Top(), 168);
  EXPECT_EQ(c->showhidden()->Top(), 169);
  // Only the width changes here. The filter grows with the window and the check box moves with its
  // right side, while the refresh button stays at 10.
  c->Resize(440, 200);
  ASSERT_TRUE(RunLoopUntil([&] { return c->TabHeader()->Width() == 441; }, 5000));
  EXPECT_EQ(c->filter()->Width(), 420);
  EXPECT_EQ(c->showhidden()->Left(), 312);
  EXPECT_EQ(c->refreshButton()->Left(), 10);
  c->ShowTab(1);
  EXPECT_TRUE(RunLoopUntil([&] {
    // The number column is a fifth of the three columns together, rounded: of 420 pixels it gets
    // 84.
    return c->roomlistbox()->ColumnWidth(2) == std::lround(0.2 * double(c->roomlistbox()->ColumnWidth(0) +
                                                                         c->roomlistbox()->ColumnWidth(1) +
                                                                         c->roomlistbox()->ColumnWidth(2)));
  }, 5000)) << "a fifth of the list's width";

  c->Move(200, 150);
  c->Resize(400, 300);
  ASSERT_TRUE(RunLoopUntil([&] { return c->Width() == 400 && c->Left() == 200; }, 5000));
  c->Close();
  EXPECT_FALSE(UsersPanel::OpenMark());
  // A stored place is top, left, height, width, so the move to 200, 150 and the size 400 by 300
  // are kept as 150, 200, 300, 400.
  EXPECT_EQ(Pref::usersXY[0], 150);
  EXPECT_EQ(Pref::usersXY[1], 200);
  EXPECT_EQ(Pref::usersXY[2], 300);
  EXPECT_EQ(Pref::usersXY[3], 400);
  fw::DoEvents(30);
  auto again = OpenClassic();
  // The old window is still held by c, so its address cannot have been used again and a different
  // pointer means a new window.
  EXPECT_NE(again, c);
  EXPECT_TRUE(RunLoopUntil([&] { return again->Left() == 200 && again->Top() == 150 && again->Width() == 400; }, 5000));
  again->Close();
  fw::DoEvents(30);
  // In the stored order the 5000 is the left edge, far outside the display, and the window must
  // come up within it.
  Pref::usersXY = Pref::Place{100, 5000, 300, 400};  // a screen no longer attached
  auto pulled = OpenClassic();
  EXPECT_TRUE(RunLoopUntil([&] { return pulled->Left() >= 0 && pulled->Left() < 1280; }, 5000)) << pulled->Left();
}

TEST_F(ClassicUsersTest, KeysGoToTheTabSwitchAndNeverToTheChatLine) {
  auto c = OpenClassic();
  auto field = w->TextField2();
  ASSERT_TRUE(field);
  field->SetText("");
  bool control = true;
  // Captures the variable by reference, so setting control to false below changes the answer
  // without a new hook. TearDown removes it.
  Globals::AsyncControlKey = [&] { return control; };
  EXPECT_TRUE(c->Event_KeyDown("\t")) << "Control+Tab";
  control = false;
  // False means the window did not take the key. Without Control that goes for Tab as well.
  for (const char* key : {"a", "\t", "Z"}) EXPECT_FALSE(c->Event_KeyDown(key)) << key;
  EXPECT_EQ(field->Text(), "");
}

// ------------------------------------------------------------------ pointer

TEST_F(ClassicUsersTest, ButtonZonesCursorsAndTips) {
  auto c = OpenClassic();
  c->listusers(UsersMsg({{31, 0, 1, "Ann"}, {32, 0, 1, "Bob"}}), std::nullopt);
  c->listrooms(RoomsMsg({{1, 0, 1, "Lobby"}}));
  auto u = c->userlist();
  auto r = c->roomlistbox();
  // The buttons sit at the right end of the name column, so the zones are measured back from the
  // sum of the first two column widths.
  const int64_t R = u->ColumnWidth(0) + u->ColumnWidth(1), RR = r->ColumnWidth(0) + r->ColumnWidth(1);
  struct Case {
    int64_t x;
    bool talk, go;
    const char* tip;
  };
  // The cases stand on both sides of each edge. Whisper runs from 36 to 20 pixels before the
  // column's end and Go To from 19 to 4, so the two touch without overlapping.
  for (const Case& k : {Case{R - 37, false, false, ""}, Case{R - 36, true, false, "Whisper"},
                        Case{R - 20, true, false, "Whisper"}, Case{R - 19, false, true, "Go To"},
                        Case{R - 4, false, true, "Go To"}, Case{R - 3, false, false, ""}}) {
    SCOPED_TRACE(k.x - R);
    EXPECT_EQ(c->InTalkZone(k.x), k.talk);
    EXPECT_EQ(c->InUserGoZone(k.x), k.go);
    c->userlist_MouseMove(k.x, 30);
    EXPECT_EQ(c->Tip->Text(), k.tip);
    // An empty tip starts with its closing zero character, so *k.tip is false exactly where no
    // button lies and the arrow is expected.
    EXPECT_EQ(u->Cursor(), *k.tip ? fw::MouseCursor::FingerPointer() : fw::MouseCursor::StandardArrow());
  }
  // The room list has only the Go To button, with the same edges: 19 to 4 pixels before the end of
  // its name column.
  for (auto [dx, in] : std::vector<std::pair<int64_t, bool>>{{-20, false}, {-19, true}, {-4, true}, {-3, false}}) {
    SCOPED_TRACE(dx);
    EXPECT_EQ(c->InRoomGoZone(RR + dx), in);
    c->roomlistbox_MouseMove(RR + dx);
    EXPECT_EQ(c->Tip2->Text(), in ? "Go To" : "");
    EXPECT_EQ(r->Cursor(), in ? fw::MouseCursor::FingerPointer() : fw::MouseCursor::StandardArrow());
  }
  // The row under the pointer shows both buttons at the right end of its name.
  auto shot = [&](int64_t over) {
    u->lastOverRow = over;
    return u->PaintToPicture();
  };
  // Both highlights are off, so the two pictures differ only by what the hovered row adds.
  c->talkLit = c->gotoLit = false;
  auto plain = shot(-1), hovered = shot(0);
  // Counts over the first row, which starts one row height down, and only across the strip the two
  // buttons take. The limit of 40 asks for real drawing and not a stray pixel.
  int64_t changed = 0;
  for (int64_t y = u->RowHeight(); y < 2 * u->RowHeight(); ++y)
    for (int64_t x = R - 37; x < R - 3; ++x)
      changed += (plain->Pixels()[y * plain->Width() + x] != hovered->Pixels()[y * plain->Width() + x]) ? 1 : 0;
  EXPECT_GT(changed, 40) << "no buttons drawn on the hovered row";
  // Pressed on Ann's talk button, let go over Bob's: Ann becomes the whisper target.
  const int64_t header = u->RowHeight(), rh = u->RowHeight();
  // The row is fixed by the press: the release happens one row lower, over Bob, and the whisper
  // still goes to Ann. A press that hits a button returns true.
  EXPECT_TRUE(c->userlist_MouseDown(R - 30, header + rh / 2));
  c->userlist_MouseUp(R - 30, header + rh + rh / 2);
  EXPECT_TRUE(room->IsWhisperTarget(31));
  EXPECT_FALSE(room->IsWhisperTarget(32));
  EXPECT_FALSE(c->userlist_MouseDown(R - 30, header + 5 * rh)) << "below the last row";
}

TEST_F(ClassicUsersTest, GoingToAUserInAHiddenRoomNeedsOperatorRights) {
  auto c = OpenClassic();
  // Room 40 is not in the room list, so Ann's row reads "(hidden)" while her room id is still
  // known.
  c->listusers(UsersMsg({{31, 0, 40, "Ann"}}), RoomsMsg({{1, 0, 1, "Lobby"}}));
  ASSERT_EQ(c->userlist()->CellValueAt(0, 2), "(hidden)");
  c->userlist()->SetSelectedRowIndex(0);
  c->userlist()->Event_DoubleClick();
  EXPECT_TRUE(Logged("Sorry that room is hidden.", 0x0000FF));
  // Gives a navigation sent by mistake the time to arrive, so that the empty result below means
  // something.
  fw::DoEvents(100);
  auto navs = [&] {
    std::vector<std::string> out;
    for (auto& t : Trace())
      if (t.rfind("navR", 0) == 0) out.push_back(t);
    return out;
  };
  EXPECT_TRUE(navs().empty());
  room->currentUserStatus = 1;
  // The same row and the same double click; only the status has changed, and now the room's id 40
  // goes to the server.
  c->userlist()->Event_DoubleClick();
  EXPECT_TRUE(RunLoopUntil([&] { return navs() == std::vector<std::string>{"navR 40"}; }, 10000));
}

// A real right click on a row of the room list, with the menu answered by the hook.
class ClassicPointerTest : public ClassicUsersTest {
protected:
  void SetUp() override {
    ClassicUsersTest::SetUp();
    // GTEST_SKIP leaves only this function. The test body is then not run, but TearDown still is,
    // so it must work without a usable pointer.
    if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  }
  // The pointer is left where no later test's window looks for hover colours.
  void TearDown() override {
    x.ParkPointer();
    ClassicUsersTest::TearDown();
  }
  // The window's X id and where the room list sits in it, read back from the pointer.
  bool Find(Classic& c) {
    // The window is looked up by the start of its title, since "Users & Rooms" turns into counts
    // such as "Users: 0" once a list is filled.
    if (!RunLoopUntil([&] { return (xid = x.MappedWindowTitleStarting(getpid(), "Users")).has_value(); }, 10000))
      return false;
    // Goes to a known point of the window. The list then tells where that point is in its own
    // pixels, and the difference is the list's corner: a reading of 95, 60 puts it at 5, 40.
    // Callers show the rooms tab first.
    if (!pointer.MoveTo(*xid, 100, 100)) return false;
    int64_t px = 0, py = 0;
    return RunLoopUntil([&] {
      if (!c.roomlistbox()->PointerPosition(px, py)) return false;
      listLeft = 100 - int(px);
      listTop = 100 - int(py);
      // A reading taken before the move has arrived gives a corner outside these limits, and the
      // loop reads again.
      return listLeft >= -2 && listLeft < 20 && listTop >= 24 && listTop < 80;
    }, 5000);
  }
  // A point of the room list, in the window's pixels.
  int ListX(Classic&, int x0) { return listLeft + x0; }
  int ListY(Classic&, int y0) { return listTop + y0; }
  // The middle of a row, counting the heading as one row: with a height of 18, row 2 is at 18 + 36
  // + 9 = 63 below the list's top. It holds only while the list is not scrolled.
  int RowY(Classic& c, int64_t row) {
    const int64_t rh = c.roomlistbox()->RowHeight();
    return ListY(c, int(rh + rh * row + rh / 2));
  }
  // Drags from a row to the gap before row `gap`, as a person does.
  void DragRowToGap(Classic& c, int64_t row, int64_t gap) {
    const int64_t rh = c.roomlistbox()->RowHeight();
    // Lets go three pixels into row `gap`, in its upper half, which means before that row. The
    // ASSERT leaves only this helper, so a failed drag does not stop the calling test.
    ASSERT_TRUE(pointer.Drag(*xid, ListX(c, 60), RowY(c, row), ListX(c, 60), ListY(c, int(rh + rh * gap + 3)), 1, 10));
  }
  // Declared before the display objects below, so the lock is taken before they are made and
  // released after they are gone.
  DisplayLock lock { "pointer" };
  XObserver x;
  XPointer pointer;
  std::optional<XObserver::WindowId> xid;
  int listLeft = 0, listTop = 0;
};

TEST_F(ClassicPointerTest, TheOperatorMenuCopiesDuplicatesAndDeletesWithoutAQuestion) {
  // The test compares the clipboard's text, so it holds that lock as well, taken after the
  // pointer's.
  DisplayLock clip("clipboard");
  room->currentUserStatus = 1;
  RoomViewState::Shared().authoring = true;  // several rows at once
  auto c = OpenClassic();
  c->listrooms(RoomsMsg({{11, 0, 0, "A"}, {12, 0, 0, "B"}, {13, 0, 0, "C"}, {14, 0, 0, "D"}}));
  c->ShowTab(1);
  ASSERT_TRUE(Find(*c));
  std::string pick;
  std::vector<std::string> captions;
  // Answers the menu in place of a person: notes all captions, then returns the first item whose
  // caption starts with `pick`. A prefix is enough because the first item also carries the room's
  // id. Null means nothing was chosen.
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& menu) -> std::shared_ptr<fw::MenuItem> {
    captions.clear();
    for (int64_t i = 0; i < menu.Count(); ++i) captions.push_back(menu.ItemAt(i)->Caption());
    for (int64_t i = 0; i < menu.Count(); ++i)
      if (menu.ItemAt(i)->Caption().rfind(pick, 0) == 0) return menu.ItemAt(i);
    return nullptr;
  };
  auto rightClick = [&](int64_t row) {
    // Emptied before the click, so that the wait ends with this click's menu and not the last
    // one's.
    captions.clear();
    ASSERT_TRUE(pointer.Click(*xid, ListX(*c, 60), RowY(*c, row), 3));
    ASSERT_TRUE(RunLoopUntil([&] { return !captions.empty(); }, 10000)) << "no menu";
    fw::DoEvents(50);
  };
  pick = "Room ID";
  rightClick(2);
  EXPECT_EQ(captions, (std::vector<std::string>{"Room ID: 13", "-", "`duplicate", "-", "`delete"}));
  EXPECT_TRUE(RunLoopUntil([&] { return fw::Clipboard::Text() == "13"; }, 5000)) << fw::Clipboard::Text();
  EXPECT_TRUE(Logged("📋  The room ID 13 for the room C was copied to your clipboard.", 0x2E7D32));

  auto list = c->roomlistbox();
  for (int64_t i : {0, 1, 3}) list->SelectRow(i);
  // Row 2 was the target of the click before and must not be part of this selection.
  list->UnselectRow(2);
  pick = "`duplicate";
  // The trace holds the whole session; only what comes after this point belongs to the command.
  const size_t start = Trace().size();
  rightClick(1);  // a selected row: all three stay selected
  auto since = [&] {
    auto t = Trace();
    return std::vector<std::string>(t.begin() + int64_t(start), t.end());
  };
  EXPECT_TRUE(RunLoopUntil([&] { return since().size() >= 8; }, 10000));
  // The duplicate line carries no id and acts on the room the user is in, so each one follows a
  // navigation: three rooms make six lines, and the two list requests make eight.
  EXPECT_EQ(since(), (std::vector<std::string>{"navR 11", "xtlk `duplicate", "navR 12", "xtlk `duplicate", "navR 14",
                                               "xtlk `duplicate", "rLst", "uLst"}));
  EXPECT_FALSE(c->refreshButton()->Enabled());

  pick = "`delete";
  std::string asked;
  // Would answer a question with Cancel. If one were asked, its text would show in `asked` and the
  // delete lines would be missing.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    asked = d.Message;
    return &d.CancelButton;
  };
  const size_t before = Trace().size();
  rightClick(0);  // no question is asked: the lines go at once
  EXPECT_TRUE(RunLoopUntil([&] { return Trace().size() >= before + 5; }, 10000));
  EXPECT_EQ(asked, "");
  const auto t = Trace();
  // The delete line names its room, so no navigation is needed: three lines and the two list
  // requests.
  EXPECT_EQ(std::vector<std::string>(t.begin() + int64_t(before), t.end()),
            (std::vector<std::string>{"xtlk `delete 11", "xtlk `delete 12", "xtlk `delete 14", "rLst", "uLst"}));
}

// The server side of the drags: a room order that follows the move lines said in each room.
struct OrderKeeper {
  // Room ids from top to bottom; an id is also the index of its name below, which is why that list
  // starts with an empty entry.
  std::vector<int64_t> order;
  int64_t here = 1;
  // How many of the messages sent so far have been handled, so that each is answered once.
  size_t seen = 0;
  std::vector<std::string> names = {"", "A", "B", "C", "D", "E", "F"};
  std::string Message() const {
    std::vector<UsersLists::Entry> e;
    for (int64_t id : order) e.push_back({id, 0, 0, names[size_t(id)]});
    return RoomsMsg(e).ToString();
  }
  std::string Letters() const {
    std::string s;
    for (int64_t id : order) s += names[size_t(id)];
    return s;
  }
};

class ClassicDragTest : public ClassicPointerTest {
protected:
  // Runs the queue on the test's clock, answering as the server: navigations enter the
  // room, move lines move the room the user is in, a room-list request gets the order.
  void Serve(OrderKeeper& k) {
    // Every drop ends with a room-list request, after the run when there is one.
    bool listed = false;
    // Ends when the queue is idle and a list request has come after it. The limit of 600 turns
    // keeps a stuck run from hanging the test, and the checks after the loop then fail.
    for (int i = 0; i < 600 && (!listed || UsersPanel::QueueBusy()); ++i) {
      if (UsersPanel::QueueBusy()) UsersPanel::Queue()->Tick();
      // A navigation or the closing requests reach the server a moment later; the clock
      // waits for them, as a room entry takes no time of its own.
      const bool awaited = !UsersPanel::QueueBusy() || UsersPanel::Queue()->Phase() == 1;
      if (awaited)
        RunLoopUntil([&] { return Sent().size() > k.seen; }, 10000);
      else
        fw::DoEvents(0);
      const auto sent = Sent();
      for (; k.seen < sent.size(); ++k.seen) {
        const Framed& m = sent[k.seen];
        if (m.type == "navR" && m.body.size() >= 2) {
          // The room id comes as two bytes, high byte first: 1 and 2 make 258.
          k.here = int16_t(uint8_t(m.body[0]) << 8 | uint8_t(m.body[1]));
          server.Send(RoomMessage(k.here, k.names[size_t(k.here)]));
          const int64_t id = k.here;
          // The client must have taken in the room before the queue ticks again, since its next
          // line is meant for that room.
          ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == id; }, 10000));
        } else if (m.type == "xtlk") {
          const std::string line = ChatText(m, false);
          auto at = std::find(k.order.begin(), k.order.end(), k.here);
          ASSERT_NE(at, k.order.end());
          int64_t from = at - k.order.begin(), to = from;
          // The line gives only a distance; the room moved is the one the user is in. From index
          // 4, "`uplist 3" goes to 1, and a distance past the top stops at 0.
          if (line.rfind("`uplist ", 0) == 0) to = std::max<int64_t>(0, from - std::stoll(line.substr(8)));
          if (line.rfind("`downlist ", 0) == 0)
            to = std::min<int64_t>(int64_t(k.order.size()) - 1, from + std::stoll(line.substr(10)));
          k.order.erase(k.order.begin() + from);
          // The room is taken out first, so `to` is its final index whichever way it moves. In
          // ABCDEF, D up 2 goes from 3 to 1 and gives ADBCEF; B down 2 goes from 1 to 3 and gives
          // ACDBEF.
          k.order.insert(k.order.begin() + to, k.here);
        } else if (m.type == "rLst") {
          server.Send(k.Message());
          // A request that comes while the queue is still busy is answered but does not count as
          // the closing one.
          listed = !UsersPanel::QueueBusy();
        }
      }
      // The clock counts microseconds, so this is 0.2 seconds. It stands still while an answer is
      // awaited, so waiting for the server cannot run into the queue's own time limits.
      if (!awaited) now += 200'000;
    }
    ASSERT_FALSE(UsersPanel::QueueBusy());
    ASSERT_TRUE(listed);
  }
};

TEST_F(ClassicDragTest, DropsEndInTheServersOrderOrTheListsAndRefuseWhenSortedOrFiltered) {
  room->currentUserStatus = 1;
  RoomViewState::Shared().authoring = true;
  auto c = OpenClassic();
  c->ShowTab(1);
  ASSERT_TRUE(Find(*c));
  auto list = c->roomlistbox();
  struct Case {
    std::vector<int64_t> rows;
    int64_t gap;  // where the pointer lets go: before this row of the list before the drop
    const char* order;
  };
  // The first four as the worked examples (P = 1, 3, 1, 2), then rows 0 and 3 dropped at 1.
  const Case cases[] = {{{3, 4}, 1, "ADEBCF"}, {{1, 2}, 5, "ADEBCF"}, {{4}, 1, "AEBCDF"}, {{2}, 2, "ABCDEF"},
                        {{0, 3}, 2, "BADCEF"}};
  // The gap counts rows of the list before the drop. In the last case A and D go before C; A
  // itself stood above C, so once it is taken out they land at index 1, after B. The fourth case
  // drops C where it already is and must change nothing.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.order);
    OrderKeeper server_side;
    server_side.order = {1, 2, 3, 4, 5, 6};
    // Skips what earlier cases sent, so that their messages do not move rooms in this fresh order.
    server_side.seen = Sent().size();
    c->refreshButton()->SetEnabled(false);  // the next fill, of this order, enables it
    server.Send(server_side.Message());
    ASSERT_TRUE(RunLoopUntil([&] { return list->RowCount() == 6 && c->refreshButton()->Enabled(); }, 10000));
    for (int64_t i = 0; i < 6; ++i) list->SetSelected(i, std::find(k.rows.begin(), k.rows.end(), i) != k.rows.end());
    DragRowToGap(*c, k.rows[0], k.gap);
    // The drop disables the button when it asks for the list, which makes it the sign that the
    // drag was taken as a drop.
    ASSERT_TRUE(RunLoopUntil([&] { return !c->refreshButton()->Enabled(); }, 10000)) << "no drop";
    Serve(server_side);
    std::string said;
    for (const auto& t : Trace()) said += " [" + t + "]";
    EXPECT_EQ(server_side.Letters(), k.order) << "the client sent:" << said;
    ASSERT_TRUE(RunLoopUntil([&] { return c->refreshButton()->Enabled(); }, 10000));
    std::string shown;
    for (const auto& name : column(*list, 1)) shown += name;
    // Checked apart from the server's order: the list shown must come from the refill and agree
    // with it.
    EXPECT_EQ(shown, k.order) << "the refreshed list";
  }

  std::string told;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    told = text;
    return true;
  };
  // A single space is already filter text, so even a filter that looks empty stops a reorder.
  c->filter()->SetText(" ");
  c->TabHeader()->SetSelectedTabIndex(1);
  list->SetSelected(1, true);
  const size_t sent = Sent().size();
  EXPECT_TRUE(c->roomlistbox_DragReorderRows(3));
  EXPECT_EQ(told, "Cannot reorder list while filtering it, please clear the filter text first.");
  c->filter()->SetText("");
  ASSERT_TRUE(pointer.Click(*xid, ListX(*c, 100), ListY(*c, int(list->RowHeight() / 2)), 1));  // a heading
  ASSERT_TRUE(RunLoopUntil([&] { return c->roomlistsorted; }, 10000));
  // Now the list is both sorted and filtered, and the message about sorting is the one given.
  c->filter()->SetText("x");
  EXPECT_TRUE(c->roomlistbox_DragReorderRows(3));
  EXPECT_EQ(told, "Cannot reorder list after it has been sorted, please close the window and try again.");
  fw::DoEvents(100);
  // A list request of the last run may still come in late; a refused drop moves no room.
  std::string moved;
  const auto after = Sent();
  for (size_t i = sent; i < after.size(); ++i)
    if (after[i].type == "navR" || after[i].type == "xtlk") moved += " [" + after[i].type + "]";
  EXPECT_EQ(moved, "") << "refused drops send nothing";
}

TEST_F(ClassicDragTest, ADropWithNothingCollectedOrWhileARunIsActiveDoesNothing) {
  room->currentUserStatus = 1;
  RoomViewState::Shared().authoring = true;
  auto c = OpenClassic();
  c->listrooms(RoomsMsg({{1, 0, 0, "A"}, {2, 0, 0, "B"}, {3, 0, 0, "C"}}));
  auto list = c->roomlistbox();
  EXPECT_EQ(list->SelectionType(), fw::ListBox::Selection::Multiple);
  EXPECT_TRUE(list->AllowDragReorder());
  // Collects the selected rows for the drop that follows; here there are none, so the drop has
  // nothing to move.
  c->roomlistbox_DragRow();  // nothing selected
  const size_t sent = Sent().size();
  EXPECT_TRUE(c->roomlistbox_DragReorderRows(0));
  list->SetSelected(2, true);
  // This time a row is collected, so only the run started below can be what stops the drop.
  c->roomlistbox_DragRow();
  UsersPanel::RunQueue(room, {9}, {"`uplist 1"}, {}, false, "");
  EXPECT_TRUE(c->roomlistbox_DragReorderRows(0));
  EXPECT_TRUE(Logged("Rooms are still being changed. Wait until it finishes.", 0x0000FF));
  // Ends the run at once, as no server answers it here and it would still be active when the test
  // closes.
  UsersPanel::Queue()->StopNow();
  fw::DoEvents(100);
  EXPECT_EQ(column(*list, 1), (std::vector<std::string>{"A", "B", "C"}));
  RoomViewState::Shared().authoring = false;
  // Changing the flag does not reach an open list by itself; this call carries it over.
  UsersPanel::SyncAuthoring();
  EXPECT_EQ(list->SelectionType(), fw::ListBox::Selection::Single);
  EXPECT_FALSE(list->AllowDragReorder());
  (void)sent;
}

TEST_F(ClassicPointerTest, AutoScrollStepsFollowThePointer) {
  struct Case {
    int64_t x, y, W, H, R, step;
  };
  // The pointer may stray 40 pixels to the side and still scroll, but not 41. With a 0 in the
  // fifth place, the list 200 high scrolls up from y 39 and down from 183, one row at a time;
  // outside the list the step is three rows, until y 281 is too far.
  for (const Case& k : {Case{10, -10, 300, 200, 18, -3}, Case{-41, -10, 300, 200, 18, 0}, Case{-40, -10, 300, 200, 18, -3},
                        Case{10, 39, 300, 200, 0, -1}, Case{10, 40, 300, 200, 0, 0}, Case{10, 183, 300, 200, 0, 1},
                        Case{10, 182, 300, 200, 0, 0}, Case{10, 201, 300, 200, 18, 3}, Case{10, 281, 300, 200, 18, 0}}) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y) + " R" + std::to_string(k.R));
    EXPECT_EQ(Classic::DragScrollDelta(k.x, k.y, k.W, k.H, k.R), k.step);
  }
  auto c = OpenClassic();
  std::vector<UsersLists::Entry> rooms;
  for (int i = 0; i < 40; ++i) rooms.push_back({i + 1, 0, 0, "R" + std::to_string(i)});
  c->listrooms(RoomsMsg(rooms));
  c->ShowTab(1);
  ASSERT_TRUE(Find(*c));
  auto list = c->roomlistbox();
  list->SetScrollPosition(10);
  // Ten pixels above the list, which is the first case of the table: a step of three rows up.
  ASSERT_TRUE(pointer.MoveTo(*xid, ListX(*c, 60), ListY(*c, -10)));
  ASSERT_TRUE(RunLoopUntil([&] {
    int64_t px, py;
    return list->PointerPosition(px, py) && py == -10;
  }, 5000));
  c->RoomDragScrollStep();
  EXPECT_EQ(list->ScrollPosition(), 7);
  // The test's clock has not moved since the last step, so this call must do nothing.
  c->RoomDragScrollStep();
  EXPECT_EQ(list->ScrollPosition(), 7) << "at most once per 60 ms";
  // Exactly 60 ms later, in microseconds, a step is due again: 10 became 7, and 7 becomes 4.
  now += 60'000;
  c->RoomDragScrollStep();
  EXPECT_EQ(list->ScrollPosition(), 4);
}

}  // namespace
}  // namespace kc_test
