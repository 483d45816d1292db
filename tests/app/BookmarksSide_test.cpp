// The Bookmarks menu's entries read from the bookmarks file, and the address an entry opens.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>

#include "app/BookmarksSide.h"
#include "core/GlobalsHelpers.h"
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

}  // namespace
}  // namespace kc_test
