// The Bookmarks menu's entries read from the bookmarks file, the address an entry opens,
// and the server favicons a connection stores for its entries.
#include "tests/mainwindow/MainWindowFixture.h"

#include "app/App.h"

#include <any>
#include <filesystem>
#include <fstream>

#include "app/BookmarksSide.h"
#include "core/GlobalsHelpers.h"
#include "platform/draw/Picture.h"
#include "room/media/RoomMediaHooks.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/MenuItem.h"
#include "tests/support/TestEnv.h"

namespace kc_test {
namespace {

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
  void write(const std::string& text) { std::ofstream(data_ / "Keldar Bookmarks", std::ios::binary) << text; }
  // The entries after the five fixed items: "caption=tag", "-" for a separator.
  static std::vector<std::string> entries() {
    std::vector<std::string> out;
    auto menu = MenuState::Item("UntitledMenu9");
    for (int64_t i = 5; menu && i < menu->Count(); ++i) {
      auto item = menu->ItemAt(i);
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
  write("Moon\tkeldar://moon.example:9998\r-----\r\nno address here\nSun\tkeldar://sun.example/lobby\n");
  BookmarksSide::Bookmarksload();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Moon=moon.example:9998", "-", "Sun=sun.example/lobby"}));
  write("Star\tkeldar://star.example:1\n");
  BookmarksSide::Bookmarksload();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Star=star.example:1"})) << "the previous entries go";
  std::filesystem::remove(data_ / "Keldar Bookmarks");
  BookmarksSide::Bookmarksload();
  EXPECT_TRUE(entries().empty());
}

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
    MainWindowTest::SetUp();
    InstallBookmarks();
    std::ofstream(data_ / "Keldar Bookmarks", std::ios::binary)
        << "A\tkeldar://myhost:9999\nB\tkeldar://MYHOST:9999/lobby\nC\tkeldar://myhost:9998\n"
           "D\tkeldar://myhost\nE\tkeldar://other:9999\n-\n";
    BookmarksSide::Bookmarksload();
    auto png = fw::Picture::New(32, 32, 32);
    uint32_t* px = png->PixelsForOverwrite();
    for (int i = 0; i < 32 * 32; ++i) px[i] = 0xFFCC2200u;
    icon_ = png->ToData(fw::Picture::FormatPNG).ToString();
    std::ofstream(data_ / "favicon.ico", std::ios::binary) << icon_;
  }
  void TearDown() override {
    RoomMediaHooks::Current() = RoomMediaHooks();
    MainWindowTest::TearDown();
    app.reset();
  }
  std::unique_ptr<AppClass> app;
  // The captions of the entries that have a picture.
  static std::string withIcons() {
    std::string out;
    auto menu = MenuState::Item("UntitledMenu9");
    for (int64_t i = 5; menu && i < menu->Count(); ++i)
      if (menu->ItemAt(i)->Icon()) out += menu->ItemAt(i)->Caption();
    return out;
  }
  fw::FolderItem favicon() const { return fw::FolderItem((data_ / "favicon.ico").string()); }
  std::string icon_;
};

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
    room->Kaddy = c.host;
    room->Kport = c.port;
    room->LoadFavIcon(favicon());
    ASSERT_TRUE(room->servericon) << "the tab has the icon";
    EXPECT_EQ(ReadFile(data_ / "BookmarkIcons" / c.file), icon_);
    EXPECT_EQ(withIcons(), c.entries);
    BookmarksSide::Bookmarksload();
    EXPECT_EQ(withIcons(), c.entries) << "the next load finds the cached file";
    std::filesystem::remove(data_ / "BookmarkIcons" / c.file);
  }
}

TEST_F(BookmarkFaviconTest, WhatCannotBeCachedOrShownChangesNoEntry) {
  auto& cache = RoomMediaHooks::Current().CacheBookmarkFavicon;
  ASSERT_TRUE(cache);
  std::filesystem::remove_all(data_ / "BookmarkIcons");  // the menu load made it
  cache(fw::FolderItem((data_ / "missing.ico").string()), "myhost", 9999);
  cache(favicon(), "", 9999);
  EXPECT_FALSE(std::filesystem::exists(data_ / "BookmarkIcons")) << "no folder made for nothing";
  EXPECT_EQ(withIcons(), "");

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
