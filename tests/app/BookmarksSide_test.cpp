// The Bookmarks menu's entries read from the bookmarks file, the address an entry opens,
// and the server favicons a connection stores for its entries.
#include "tests/mainwindow/MainWindowFixture.h"

#include "app/App.h"

#include <any>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/BookmarksSide.h"
#include "platform/gui/MessageDialog.h"
#include "services/bookmarks/editbookmark.h"
#include "ui/controls/SuperListBox.h"
#include "core/GlobalsHelpers.h"
#include "platform/draw/Picture.h"
#include "room/media/RoomMediaHooks.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"
#include "net/HTTP11Socket.h"
#include "net/TransferHooks.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/TestEnv.h"

namespace kc_test {
namespace {

// Runs the menu code against a fresh support folder and a freshly built menu bar, so entries that
// earlier tests loaded cannot show up in the counts. Both replaced values are program-wide, hence
// the kept copies that TearDown puts back.
class BookmarksSideTest : public testing::Test {
protected:
  void SetUp() override {
    data_ = FreshFolder("bookmarks");
    keptFolder_ = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(data_.string());
    keptBar_ = MainMenuBar::Menu();
    MainMenuBar::Menu() = MainMenuBar::Build();
  }
  void TearDown() override {
    MainMenuBar::Menu() = keptBar_;
    Globals::App.UserSupport = keptFolder_;
  }
  // Binary mode keeps the bytes as given. In text mode Windows would write each \n as \r\n, and
  // the test of mixed line ends would no longer test what it spells out.
  void write(const std::string& text) { std::ofstream(data_ / "Keldar Bookmarks", std::ios::binary) << text; }
  // The entries after the five fixed items: "caption=tag", "-" for a separator.
  static std::vector<std::string> entries() {
    std::vector<std::string> out;
    auto menu = MenuState::Item("UntitledMenu9");
    // Index 5 is the first place after the fixed items. A menu that is not found gives an empty
    // list instead of a crash.
    for (int64_t i = 5; menu && i < menu->Count(); ++i) {
      auto item = menu->ItemAt(i);
      // The pointer form of any_cast gives null for a tag that holds no string, where the
      // reference form would throw. Such an entry, one without an address, is listed with "?".
      const auto* tag = std::any_cast<std::string>(&item->Tag());
      out.push_back(item->IsSeparator() ? "-" : item->Caption() + "=" + (tag ? *tag : "?"));
    }
    return out;
  }
  std::filesystem::path data_;
  fw::FolderItem keptFolder_;
  std::shared_ptr<fw::MenuItem> keptBar_;
};

TEST_F(BookmarksSideTest, EachBookmarkLineBecomesAnEntryAfterTheFixedItems) {
  ASSERT_TRUE(MenuState::Item("UntitledMenu9"));
  ASSERT_EQ(MenuState::Item("UntitledMenu9")->Count(), 5);
  // The text mixes the three line ends \r, \r\n and \n. The dashed line becomes a separator, the
  // empty line gives no entry, and the scheme is cut off whatever its letter case, so six pieces
  // of text end as four entries.
  write("Moon\tkeldar://moon.example:9998\r-- old --\r\nno address here\n\nSun\tKELDAR://sun.example/lobby\n");
  BookmarksSide::Bookmarksload();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Moon=moon.example:9998", "-", "no address here=?", "Sun=sun.example/lobby"}));
  BookmarksSide::Bookmarksload();
  EXPECT_EQ(entries().size(), 4u) << "a second load gives the same entries";
  write("Star\tkeldar://star.example:1\n");
  BookmarksSide::Bookmarksload();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Star=star.example:1"})) << "the previous entries go";
  // A missing file counts as an empty list: the load takes the old entries away and leaves the
  // fixed items alone.
  std::filesystem::remove(data_ / "Keldar Bookmarks");
  BookmarksSide::Bookmarksload();
  EXPECT_TRUE(entries().empty());
}

TEST_F(BookmarksSideTest, AnEntryShowsTheCachedFaviconElseTheRoomsElseTheSharedPicture) {
  const auto keptPicture = Globals::bookmark;
  // A picture made for this test lets the checks below compare by identity: an entry whose icon is
  // this very object has no favicon of its own.
  Globals::bookmark = fw::Picture::New(16, 16, 32);
  // Twice the menu's icon size, so the width of 16 checked below proves that the favicon was
  // scaled down.
  auto png = fw::Picture::New(32, 32, 32);
  const std::string good = png->ToData(fw::Picture::FormatPNG).ToString();
  // The folder lacks the final dot of the caption "Room One.", so the favicon is found only if the
  // caption is first turned into its media name.
  std::filesystem::create_directories(data_ / "Media" / "Room One" / "Pictures");
  std::ofstream(data_ / "Media" / "Room One" / "Pictures" / "favicon.ico", std::ios::binary) << good;
  std::filesystem::create_directories(data_ / "BookmarkIcons");
  // Cached favicons are named host_port.ico. The bookmark gives no port, so the default 9998
  // stands in the name.
  std::ofstream(data_ / "BookmarkIcons" / "broken.example_9998.ico", std::ios::binary) << "no picture";
  write("Room One.\tkeldar://one.example\nBroken\tkeldar://broken.example\nPlain\tkeldar://plain.example\n");
  // Emptied first, so the loop at the end sees just what this load logged: a favicon that cannot
  // be read must leave no BOOKMARKS line behind.
  kc_test::ClearCrashRing();
  BookmarksSide::Bookmarksload();
  auto menu = MenuState::Item("UntitledMenu9");
  // Five fixed items and three bookmarks; the entries stand at 5, 6 and 7 in file order.
  ASSERT_EQ(menu->Count(), 8);
  EXPECT_NE(menu->ItemAt(5)->Icon(), Globals::bookmark) << "the room pictures' favicon, by media name";
  EXPECT_EQ(menu->ItemAt(5)->Icon()->Width(), 16);
  EXPECT_EQ(menu->ItemAt(6)->Icon(), Globals::bookmark) << "an unreadable cached favicon";
  EXPECT_EQ(menu->ItemAt(7)->Icon(), Globals::bookmark);
  for (const std::string& line : Globals::mCrashRing) EXPECT_EQ(line.find("BOOKMARKS"), std::string::npos) << line;
  Globals::bookmark = keptPicture;
}

TEST_F(BookmarksSideTest, OpeningTheMenuRefreshesTheCountsAtMostEveryTenMinutes) {
  std::atomic<int> fetches {0};
  kc_test::HttpTestServer server([&](const kc_test::HttpRequest&) {
    ++fetches;
    return kc_test::HttpReply::Full(200, "{\"directory\":[]}");
  });
  const std::string keptBase = TransferHooks::webServiceBase;
  TransferHooks::webServiceBase = server.BaseURL() + "/";
  // The refresh asks this hook whether it may run. Here it reads the menu item's check mark, which
  // the test sets further down.
  Bookmarks::AutoUpdateOn = [] { return MenuState::Checked("StringsbookmarksAutoUpdateBookmarks"); };
  int64_t now = 100000;
  const auto keptClock = BookmarksSide::TickClock;
  // The clock reads the local variable by reference, so the test moves time by assigning to it. It
  // must be put back before the function returns, or it would refer to a dead variable.
  BookmarksSide::TickClock = [&] { return now; };
  // With the last check at 0 and the clock at 100000, more than 36,000 ticks have passed and the
  // first permitted opening may fetch.
  BookmarksSide::lastCheckTicks = 0;
  // Waits for the exact count and for no socket still held, so a request under way is not
  // overlooked when the count already matches.
  auto waitFetches = [&](int n) {
    return kc_test::RunLoopUntil([&] { return fetches == n && HTTP11Socket::HeldCount() == 0; }, 20000);
  };
  // This opening must not start the ten-minute interval either: the next one comes at the same
  // tick, 100000, and is expected to fetch.
  BookmarksSide::BookmarksMenuWillShow();
  ASSERT_TRUE(waitFetches(0)) << "not with Auto-update off";
  MenuState::SetChecked("StringsbookmarksAutoUpdateBookmarks", true);
  // The opening at 100000 fetches. The others come 1 and 36,000 ticks later, and neither is
  // enough, as the gap must be greater than 36,000.
  for (int64_t t : {100000, 100001, 136000}) {  // twice within 36,000 ticks, then at exactly 36,000
    now = t;
    BookmarksSide::BookmarksMenuWillShow();
  }
  ASSERT_TRUE(waitFetches(1));
  // 136001 - 100000 = 36,001, the first gap that is long enough.
  now = 136001;
  BookmarksSide::BookmarksMenuWillShow();
  ASSERT_TRUE(waitFetches(2));
  BookmarksSide::TickClock = keptClock;
  Bookmarks::AutoUpdateOn = nullptr;
  // Dropped while the local server still stands and the web address still points to it.
  Bookmarks::bmStatusUpdater.reset();
  TransferHooks::webServiceBase = keptBase;
}

// A port that is missing, zero, negative or not a number becomes 9998, and the room part after it
// is kept: "moon.example:-5/86" gives "moon.example:9998/86" behind the scheme. Blanks around the
// tag are trimmed. Without a host there is no address at all, even if a port is given.
TEST(BookmarksAddress, TheTagNamesHostPortAndRoom) {
  struct Case {
    const char* tag;
    const char* address;
  } cases[] = {
      {"moon.example:9999", "keldar://moon.example:9999"},
      {"moon.example", "keldar://moon.example:9998"},
      {"moon.example:0", "keldar://moon.example:9998"},
      {"moon.example:-5/86", "keldar://moon.example:9998/86"},
      {"moon.example:abc", "keldar://moon.example:9998"},
      {" moon.example:9999/lobby ", "keldar://moon.example:9999/lobby"},
      {":9999", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BookmarksSide::AddressOf(c.tag), c.address) << c.tag;
}

// A favicon that arrives on a tab of the real main window is cached for its server and
// becomes the picture of that server's entries, now and at the next menu load.
class BookmarkFaviconTest : public MainWindowTest {
protected:
  void SetUp() override {
    // The program's own application object, current for this test and gone with it.
    app = std::make_unique<AppClass>();
    // Comes after the application object, which the window needs, and before the lines below,
    // which use the data folder. TearDown goes the opposite way.
    MainWindowTest::SetUp();
    InstallBookmarks();
    // A and B differ in letter case and room part but name one server. C and D are the same server
    // through the default port. E shares just the port with A and must never take the icon.
    std::ofstream(data_ / "Keldar Bookmarks", std::ios::binary)
        << "A\tkeldar://myhost:9999\nB\tkeldar://MYHOST:9999/lobby\nC\tkeldar://myhost:9998\n"
           "D\tkeldar://myhost\nE\tkeldar://other:9999\n-\n";
    BookmarksSide::Bookmarksload();
    auto png = fw::Picture::New(32, 32, 32);
    uint32_t* px = png->PixelsForOverwrite();
    for (int i = 0; i < 32 * 32; ++i) px[i] = 0xFFCC2200u;
    // The encoded bytes are kept so that the cached file can be compared with them byte for byte.
    icon_ = png->ToData(fw::Picture::FormatPNG).ToString();
    std::ofstream(data_ / "favicon.ico", std::ios::binary) << icon_;
  }
  void TearDown() override {
    // Takes out the hooks installed for this test, so later tests do not cache favicons into its
    // folder.
    RoomMediaHooks::Current() = RoomMediaHooks();
    MainWindowTest::TearDown();
    app.reset();
  }
  std::unique_ptr<AppClass> app;
  // The captions of the entries that show a favicon of their own.
  static std::string withIcons() {
    std::string out;
    auto menu = MenuState::Item("UntitledMenu9");
    for (int64_t i = 5; menu && i < menu->Count(); ++i) {
      const auto& icon = menu->ItemAt(i)->Icon();
      // The shared bookmark picture does not count as a favicon. The captions are single letters,
      // so the result reads as a list: "AB" means entries A and B.
      if (icon && icon != Globals::bookmark) out += menu->ItemAt(i)->Caption();
    }
    return out;
  }
  fw::FolderItem favicon() const { return fw::FolderItem((data_ / "favicon.ico").string()); }
  std::string icon_;
};

// Each round starts with no cached file, lets the tab load a favicon, and checks the file, the
// menu as it stands, and the menu after a reload. "MyHost" with port 9999 is stored as
// myhost_9999.ico and reaches A and B.
TEST_F(BookmarkFaviconTest, TheServersEntriesTakeItsFaviconAndKeepItAcrossLoads) {
  struct Case {
    const char* host;
    int64_t port;
    const char* file;
    const char* entries;
  } cases[] = {
      {"MyHost", 9999, "myhost_9999.ico", "AB"},  // letter case ignored, the room part too
      {"myhost", 0, "myhost_9998.ico", "CD"},     // no port is 9998, on both sides
  };
  for (const auto& c : cases) {
    BookmarksSide::Bookmarksload();
    ASSERT_EQ(withIcons(), "") << "no favicon cached yet for " << c.file;
    auto room = w->currentroom;
    // Host and port must be set before the favicon is loaded, since the cache name and the
    // matching entries follow from them.
    room->Kaddy = c.host;
    room->Kport = c.port;
    room->LoadFavIcon(favicon());
    ASSERT_TRUE(room->servericon) << "the tab has the icon";
    EXPECT_EQ(ReadFile(data_ / "BookmarkIcons" / c.file), icon_);
    // Checked before the reload, to prove that the existing entries change at once and do not wait
    // for the next load.
    EXPECT_EQ(withIcons(), c.entries);
    BookmarksSide::Bookmarksload();
    EXPECT_EQ(withIcons(), c.entries) << "the next load finds the cached file";
    // Without this the reload at the start of the next round would find the file again and A and B
    // would keep their icons.
    std::filesystem::remove(data_ / "BookmarkIcons" / c.file);
  }
}

TEST_F(BookmarkFaviconTest, WhatCannotBeCachedOrShownChangesNoEntry) {
  auto& cache = RoomMediaHooks::Current().CacheBookmarkFavicon;
  ASSERT_TRUE(cache);
  std::filesystem::remove_all(data_ / "BookmarkIcons");  // the menu load made it
  // A source file that does not exist, then a server without a name: both are refused before the
  // cache folder is created.
  cache(fw::FolderItem((data_ / "missing.ico").string()), "myhost", 9999);
  cache(favicon(), "", 9999);
  EXPECT_FALSE(std::filesystem::exists(data_ / "BookmarkIcons")) << "no folder made for nothing";
  EXPECT_EQ(withIcons(), "");

  // The bytes are copied without being decoded first, so a file that is no picture still lands in
  // the cache; the entries simply keep the shared picture.
  std::ofstream(data_ / "favicon.ico", std::ios::binary | std::ios::trunc) << "not a picture";
  cache(favicon(), "myhost", 9999);
  EXPECT_EQ(ReadFile(data_ / "BookmarkIcons" / "myhost_9999.ico"), "not a picture") << "still cached";
  EXPECT_EQ(withIcons(), "");

  // A second download replaces the first.
  std::ofstream(data_ / "favicon.ico", std::ios::binary | std::ios::trunc) << icon_;
  cache(favicon(), "myhost", 9999);
  EXPECT_EQ(ReadFile(data_ / "BookmarkIcons" / "myhost_9999.ico"), icon_);
  EXPECT_EQ(withIcons(), "AB");
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {

// The editor and the live counts as the program's own menu handlers reach them.
class BookmarkMenuItemsTest : public BookmarkFaviconTest {
protected:
  void SetUp() override {
    BookmarkFaviconTest::SetUp();
    // Connects the menu items to the application object, so that choose() runs the program's own
    // handlers.
    RegisterAppMenuHandlers(*app);
    keptBase_ = TransferHooks::webServiceBase;
  }
  void TearDown() override {
    // An open editor is closed first, because its close rebuilds the menu and still needs the
    // window, the menu bar and the data folder.
    if (auto e = editbookmark::IfOpen()) e->Close();
    fw::MessageDialog::TestHook = nullptr;
    TransferHooks::webServiceBase = keptBase_;
    Bookmarks::bmStatusUpdater.reset();
    AppMenuServices::Install(nullptr);
    BookmarkFaviconTest::TearDown();
  }
  // False both when no item has this name and when no handler takes it, so one assertion covers
  // the two failures.
  bool choose(const std::string& name) {
    auto item = MainMenuBar::Menu()->Find(name);
    return item && app->HandleMenu(*item);
  }
  static std::vector<std::string> captions() {
    std::vector<std::string> out;
    auto menu = MenuState::Item("UntitledMenu9");
    for (int64_t i = 5; menu && i < menu->Count(); ++i) out.push_back(menu->ItemAt(i)->Caption());
    return out;
  }
  std::string keptBase_;
};

TEST_F(BookmarkMenuItemsTest, EditBookmarksDeletesFromFileAndMenuAndAutoUpdateShowsTheCounts) {
  // Replaces the bookmarks the base fixture wrote; the reload after it is needed for the menu to
  // follow.
  std::ofstream(data_ / "Keldar Bookmarks", std::ios::binary | std::ios::trunc)
      << "Lobby\tkeldar://lobby.example:9998\nGone\tkeldar://gone.example\n";
  BookmarksSide::Bookmarksload();
  ASSERT_TRUE(choose("BookmarksEditBookmarks"));
  auto editor = editbookmark::IfOpen();
  ASSERT_TRUE(editor) << "Edit Bookmarks opens the editor";
  EXPECT_TRUE(MenuState::Checked("BookmarksEditBookmarks"));
  ASSERT_EQ(editor->book->RowCount(), 2);
  // Answers a message dialog with its action button, so the delete goes through without a user.
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
  // Rows count from 0, so this is "Gone".
  editor->book->SetSelectedRowIndex(1);
  editor->BevelButton2_Action();
  editor->Close();
  EXPECT_FALSE(MenuState::Checked("BookmarksEditBookmarks"));
  EXPECT_EQ(ReadFile(data_ / "Keldar Bookmarks"), "Lobby\tkeldar://lobby.example:9998\n");
  EXPECT_EQ(captions(), std::vector<std::string>{"Lobby"}) << "the menu is rebuilt from the file";

  kc_test::HttpTestServer directory([](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(
        200, R"({"directory":[{"address":"keldar://lobby.example:9998","name":"Lobby","population":12}]})");
  });
  // Set before the item is chosen, because switching the updates on starts a fetch without waiting
  // for the menu to open.
  TransferHooks::webServiceBase = directory.BaseURL() + "/";
  ASSERT_TRUE(choose("StringsbookmarksAutoUpdateBookmarks"));
  EXPECT_TRUE(MenuState::Checked("StringsbookmarksAutoUpdateBookmarks"));
  // The reply arrives through the run loop. The directory's entry is matched to the bookmark by
  // address, and its population follows the caption after a TAB.
  EXPECT_TRUE(kc_test::RunLoopUntil([] { return captions() == std::vector<std::string>{"Lobby\t12 Users"}; }, 20000));
  ASSERT_TRUE(choose("StringsbookmarksAutoUpdateBookmarks"));
  EXPECT_EQ(captions(), std::vector<std::string>{"Lobby\t12 Users"}) << "switching off keeps the captions";
}

// While the editor is open, Add to Bookmarks looks in its list, not in the menu it rebuilds
// only at its close: a second add finds the first, and a row deleted there may be added again.
TEST_F(BookmarkMenuItemsTest, AddToBookmarksWhileTheEditorIsOpenLooksInItsList) {
  std::ofstream(data_ / "Keldar Bookmarks", std::ios::binary | std::ios::trunc) << "Lobby\tkeldar://lobby.example:9998\n";
  BookmarksSide::Bookmarksload();
  auto room = w->currentroom;
  // The server name becomes the bookmark's caption; host and port become its address,
  // moon.example:9998.
  room->servername = "Moon";
  room->Kaddy = "moon.example";
  room->Kport = 9998;
  ASSERT_TRUE(choose("BookmarksEditBookmarks"));
  auto editor = editbookmark::IfOpen();
  ASSERT_TRUE(editor);
  // Returns the texts logged since the last call and empties the log, so each check sees just its
  // own messages. The bare call below discards what the setup logged.
  const auto said = [&] {
    std::vector<std::string> texts;
    for (const auto& l : recorder_->lines) texts.push_back(l.text);
    recorder_->lines.clear();
    return texts;
  };
  said();
  // Bookmarks > Add to Bookmarks, as the main window's menu hands it on.
  const auto add = [&] {
    auto item = MainMenuBar::Menu()->Find("BookMarksAddtoBookmarks");
    return item && w->HandleMenu(*item);
  };
  ASSERT_TRUE(add());
  ASSERT_TRUE(add());
  EXPECT_EQ(said(), (std::vector<std::string> {"Moon has been bookmarked.", "Moon has already been bookmarked."}));
  // The new row is in the editor's list at once, though the menu still lacks it. Moon is therefore
  // row 1 for the delete.
  ASSERT_EQ(editor->Addresses(), (std::vector<std::string> {"lobby.example:9998", "moon.example:9998"}));
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
  editor->book->SetSelectedRowIndex(1);
  editor->BevelButton2_Action();  // the editor's delete button
  ASSERT_EQ(editor->Addresses(), std::vector<std::string> {"lobby.example:9998"});
  ASSERT_TRUE(add());
  EXPECT_EQ(said(), std::vector<std::string> {"Moon has been bookmarked."}) << "a deleted row is no bookmark";
  editor->Close();
  // Moon was added, refused, deleted and added again, and must stand in the file exactly once.
  EXPECT_EQ(ReadFile(data_ / "Keldar Bookmarks"), "Lobby\tkeldar://lobby.example:9998\nMoon\tkeldar://moon.example:9998\n");
}

// A caption's "&" shows as typed, in a caption of the file and in a name the live directory
// gives a bookmark, as the toolkit's menu item draws it; the entry still connects to its own
// address when the menu item is activated.
TEST_F(BookmarkMenuItemsTest, AnAmpersandInACaptionShowsAsTypedAndTheEntryStillConnects) {
  // One entry has a port and a room, one has no address, and one has an address that the directory
  // below knows under another name.
  std::ofstream(data_ / "Keldar Bookmarks", std::ios::binary | std::ios::trunc)
      << "Tom&Jerry\tkeldar://tom.example:9999/7\nR&D\nOld\tkeldar://lobby.example:9998\n";
  BookmarksSide::Bookmarksload();
  kc_test::HttpTestServer directory([](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(
        200, R"({"directory":[{"address":"keldar://lobby.example:9998","name":"Salt&Pepper","population":3}]})");
  });
  TransferHooks::webServiceBase = directory.BaseURL() + "/";
  ASSERT_TRUE(choose("StringsbookmarksAutoUpdateBookmarks"));
  // The size is tested before the third caption is read, since indexing a shorter list would be
  // undefined. The count "3" shows that the reply has reached the menu.
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return captions().size() == 3 && captions()[2].find("\t3 ") != std::string::npos; }, 20000));
  auto menu = MenuState::Item("UntitledMenu9");
  // The toolkit's own items are needed here, so the bar goes on the window; shown() then waits
  // until the item has its native counterpart.
  w->SetMenuBar(MainMenuBar::Menu());
  auto shown = [&](int64_t i) {
    auto item = menu->ItemAt(i);
    kc_test::RunLoopUntil([&] { return item->NativeItem() != nullptr; }, 10000);
    return kc_test::ShownLabel(*item);
  };
  struct Case {
    int64_t at;
    const char* shown;
  };
  // Places 5 to 7 follow the five fixed items. Tom's server is not in the directory and shows a
  // dash for its count, R&D has no address and so gets no count column, and "Old" takes the
  // directory's name.
  const Case cases[] = {{5, "Tom&Jerry\t\u2014"}, {6, "R&D"}, {7, "Salt&Pepper\t3 Users"}};
  for (const Case& c : cases) EXPECT_EQ(shown(c.at), c.shown);
  // Goes through the native item, as a click would. The tag tom.example:9999/7 must then arrive in
  // the tab as host, port and room.
  ASSERT_TRUE(kc_test::ActivateNative(*menu->ItemAt(5)));
  EXPECT_EQ(w->currentroom->Kaddy, "tom.example") << "the entry's address";
  EXPECT_EQ(w->currentroom->Kport, 9999);
  EXPECT_EQ(w->currentroom->userroomid, 7);
  // Switches the live counts off again while the local directory server still exists.
  ASSERT_TRUE(choose("StringsbookmarksAutoUpdateBookmarks"));
}

}  // namespace
}  // namespace kc_test
