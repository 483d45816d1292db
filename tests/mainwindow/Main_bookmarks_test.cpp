/*
 * Tests bookmarking the room shown in the main window through `addcurrentkeldartobookmarks`. Each
 * test starts with room Moon at moon.example, port 9998, then reads the results in three places:
 * the lines recorded for the user, the bytes of the bookmarks file and the count of reloads asked
 * for. Duplicates are looked up in the menu's items, not in the file, so a test that wants one
 * must put it in the menu itself.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include <sys/stat.h>

namespace kc_test {
namespace {

class BookmarksTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    file = data_ / "Keldar Bookmarks";
    // With the reload replaced by a counter, a save leaves the menu exactly as the test built it.
    MainWindowServices::Current().BookmarksLoad = [this] { ++reloads; };
    room = w->currentroom;
    room->servername = "Moon";
    room->Kaddy = "moon.example";
    room->Kport = 9998;
  }
  // A bookmark item of the menu, as the bookmarks reader adds them after the fixed five.
  void menuHas(const std::string& tag) {
    auto item = fw::MenuItem::Create("BookmarkItem", tag);
    item->SetTag(tag);
    w->UntitledMenu9()->Append(item);
  }
  std::vector<std::string> said() const {
    std::vector<std::string> texts;
    for (const auto& l : recorder_->lines) texts.push_back(l.text);
    return texts;
  }
  std::filesystem::path file;
  std::shared_ptr<TheRoom> room;
  int reloads = 0;
};

TEST_F(BookmarksTest, DuplicatesAreRecognisedByAddressAndForTheDefaultPortByHost) {
  struct Case {
    const char* what;
    const char* tag;
    int64_t port;
    bool duplicate;
  };
  const Case cases[] = {
      {"host alone, port 9998", "moon.example", 9998, true},
      {"host alone, port 9999", "moon.example", 9999, false},
      {"capital host with the port", "MOON.EXAMPLE:9998", 9998, true},
      {"with a room path", "moon.example:9998/lobby", 9998, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The saved cases compare the whole file, so the line written for port 9999 must be gone
    // before the last case.
    std::filesystem::remove(file);
    // A fresh menu drops the previous case's item; otherwise MOON.EXAMPLE:9998 would make the last
    // case a duplicate.
    MainMenuBar::Menu() = MainMenuBar::Build();
    w->SetMenuBar(MainMenuBar::Menu());
    recorder_->lines.clear();
    room->Kport = c.port;
    menuHas(c.tag);
    w->addcurrentkeldartobookmarks();
    if (c.duplicate) {
      EXPECT_EQ(said(), std::vector<std::string> {"Moon has already been bookmarked."});
      EXPECT_EQ(recorder_->lines[0].colour, 0x0000FFu);
      EXPECT_FALSE(std::filesystem::exists(file));
    } else {
      EXPECT_EQ(said(), std::vector<std::string> {"Moon has been bookmarked."});
      EXPECT_EQ(ReadFile(file), "Moon\tkeldar://moon.example:" + std::to_string(c.port) + "\r");
    }
  }
}

TEST_F(BookmarksTest, LinesAreAppendedEachEndedByACarriageReturn) {
  ReadFile(file);
  { std::ofstream(file, std::ios::binary) << "Old\tkeldar://old.example"; }  // no line ending
  w->addcurrentkeldartobookmarks();
  room->servername = "Sun\tEvil\rInjected\tkeldar://evil";
  room->Kaddy = "sun.example";
  room->Kport = 9000;
  w->addcurrentkeldartobookmarks();
  EXPECT_EQ(ReadFile(file),
            "Old\tkeldar://old.example\rMoon\tkeldar://moon.example:9998\r"
            "SunEvilInjectedevil\tkeldar://sun.example:9000\r");
  EXPECT_EQ(reloads, 2);
}

TEST_F(BookmarksTest, AnUnwritableFileIsReportedAndTheMenuStillRebuilt) {
  std::filesystem::create_directory(file);  // a folder where the file should be
  w->addcurrentkeldartobookmarks();
  EXPECT_EQ(said(), std::vector<std::string> {"Could not save bookmark, please try again"});
  EXPECT_EQ(recorder_->lines[0].colour, 0xFF0000u);
  EXPECT_EQ(RingLines("[BOOKMARKS] addcurrentkeldartobookmarks failed: errno=").size(), 1u);
  // The reload is asked for after a failed write too.
  EXPECT_EQ(reloads, 1);
}

}  // namespace
}  // namespace kc_test
