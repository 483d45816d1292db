// The Bookmarks menu's entries read from the bookmarks file, and the address an entry opens.
#include "tests/mainwindow/MainWindowFixture.h"

#include <fstream>

#include "app/BookmarksSide.h"
#include "mainwindow/menus/MainMenuBar.h"

namespace kc_test {
namespace {

class BookmarksSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    MainMenuBar::Menu() = MainMenuBar::Build();
    w->SetMenuBar(MainMenuBar::Menu());
    MainWindowServices::Current().BookmarksLoad = [] { BookmarksSide::Bookmarksload(); };
  }
  void TearDown() override {
    MainWindowServices::Current().BookmarksLoad = nullptr;
    MainWindowTest::TearDown();
  }
  void write(const std::string& text) {
    std::ofstream(data_ / "Keldar Bookmarks", std::ios::binary) << text;
  }
  // The entries after the five fixed items: "caption=tag", "-" for a separator.
  std::vector<std::string> entries() {
    std::vector<std::string> out;
    auto menu = w->UntitledMenu9();
    for (int64_t i = 5; i < menu->Count(); ++i) {
      auto item = menu->ItemAt(i);
      const auto* tag = std::any_cast<std::string>(&item->Tag());
      out.push_back(item->IsSeparator() ? "-" : item->Caption() + "=" + (tag ? *tag : "?"));
    }
    return out;
  }
};

TEST_F(BookmarksSideTest, EachBookmarkLineBecomesAnEntryAfterTheFixedItems) {
  write("Moon\tkeldar://moon.example:9998\r-----\r\nno address here\nSun\tkeldar://sun.example/lobby\n");
  BookmarksSide::Bookmarksload();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Moon=moon.example:9998", "-", "Sun=sun.example/lobby"}));
  write("Star\tkeldar://star.example:1\n");
  BookmarksSide::Bookmarksload();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Star=star.example:1"})) << "the previous entries go";
  std::filesystem::remove(data_ / "Keldar Bookmarks");
  BookmarksSide::Bookmarksload();
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(w->UntitledMenu9()->Count(), 5);
}

TEST_F(BookmarksSideTest, AddingTheShownServerShowsItsEntryAtOnce) {
  auto room = w->currentroom;
  room->servername = "Moon";
  room->Kaddy = "moon.example";
  room->Kport = 9999;
  w->addcurrentkeldartobookmarks();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Moon=moon.example:9999"}));
  w->addcurrentkeldartobookmarks();  // now a duplicate: the menu shows it
  EXPECT_EQ(entries().size(), 1u);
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
