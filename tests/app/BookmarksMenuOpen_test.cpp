// The live count refresh of the Bookmarks menu, started by the menu's own opening as the
// framework tells it, and by no other menu, pop-up or shortcut of the running application.
#include <atomic>
#include <filesystem>
#include <fstream>

#include "app/BookmarksSide.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "net/HTTP11Socket.h"
#include "net/TransferHooks.h"
#include "platform/gui/MenuItem.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "tests/app/AppFixture.h"
#include "tests/support/HttpTestServer.h"

namespace kc_app_test {
namespace {

TEST_F(AppTest, OnlyTheBookmarksMenusOwnOpeningRefreshesTheCounts) {
  Record();
  std::atomic<int> fetches {0};
  kc_test::HttpTestServer directory([&](const kc_test::HttpRequest&) {
    ++fetches;
    return kc_test::HttpReply::Full(200, "{\"directory\":[]}");
  });
  const std::string keptBase = TransferHooks::webServiceBase;
  TransferHooks::webServiceBase = directory.BaseURL() + "/";
  const auto keptBar = MainMenuBar::Menu();
  MainMenuBar::Menu() = MainMenuBar::Build();
  app->SetMenuBar(MainMenuBar::Menu());
  Bookmarks::AutoUpdateOn = [] { return MenuState::Checked("StringsbookmarksAutoUpdateBookmarks"); };
  fs::create_directories(root / "data");
  Globals::App.UserSupport = fw::FolderItem((root / "data").string());
  std::ofstream(root / "data" / "Keldar Bookmarks") << "Lobby\tkeldar://lobby.example:9998\nkeldar://bare.example\n";
  BookmarksSide::Bookmarksload();
  auto bookmarks = MenuState::Item("UntitledMenu9");
  ASSERT_EQ(bookmarks->Count(), 7);
  EXPECT_EQ(bookmarks->ItemAt(6)->Caption(), "keldar://bare.example") << "a line without a TAB is its own caption";
  MenuState::SetChecked("StringsbookmarksAutoUpdateBookmarks", true);
  const auto keptClock = BookmarksSide::TickClock;
  int64_t now = 100000;
  BookmarksSide::TickClock = [&] { return now; };
  BookmarksSide::lastCheckTicks = 0;
  auto settled = [&](int n) {
    return kc_test::RunLoopUntil([&] { return fetches == n && HTTP11Socket::HeldCount() == 0; }, 20000);
  };

  // Enabling for a shortcut or for another menu, and another menu's opening: no refresh.
  MainMenuBar::Menu()->RunEnabling();
  MainMenuBar::Menu()->ItemAt(0)->RunOpening();
  EXPECT_TRUE(settled(0));
  // The Bookmarks menu's opening: one refresh, and none again within ten minutes.
  bookmarks->RunOpening();
  now += 100;
  bookmarks->RunOpening();
  EXPECT_TRUE(settled(1));
  now += 36001;
  bookmarks->RunOpening();
  EXPECT_TRUE(settled(2));

  BookmarksSide::TickClock = keptClock;
  Bookmarks::AutoUpdateOn = nullptr;
  Bookmarks::bmStatusUpdater.reset();
  TransferHooks::webServiceBase = keptBase;
  app->SetMenuBar(nullptr);
  MainMenuBar::Menu() = keptBar;
}

}  // namespace
}  // namespace kc_app_test
