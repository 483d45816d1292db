/*
 * Puts a room into a chosen state by assigning its fields, then checks navigation, history
 * buttons, presence text, the room info page and avatar export. Results are read from three
 * places: room.sent for messages to the server, events for script events, and the hooks a test
 * installs for what would reach the interface. Navigation is tested by the order of calls, since
 * an earlier request decides whether the next one is sent.
 */
#include <filesystem>
#include <fstream>

#include "platform/draw/Graphics.h"
#include "platform/draw/RGBSurface.h"
#include "room/model/RoomInfoPage.h"
#include "tests/room/RoomModelTestSupport.h"
#include "tests/support/TestEnv.h"

using namespace roomtest;

namespace {
class NavigationTest : public RoomFixture {};
}  // namespace

TEST_F(NavigationTest, RoomChangesFireLeaveAndSendOnce) {
  room.ROOMINFOid = 3;
  room.gotoroom(3, false);
  EXPECT_TRUE(room.sent.empty());
  // Passing true sends the request although room 3 is already the current room; the same call with
  // false sent nothing.
  room.gotoroom(3, true);
  EXPECT_EQ(room.sent, (std::vector<std::string> { "navR 3" }));
  room.gotoroom(4, false);
  // Two unforced requests follow each other and the second is dropped, so the list ends at "navR
  // 4" with 2 entries, counting the forced one.
  room.gotoroom(5, false);
  EXPECT_EQ(room.sent.back(), "navR 4");
  EXPECT_EQ(room.sent.size(), 2u);
  EXPECT_EQ(events[0].name, "LEAVE");
  EXPECT_EQ(events[1].name, "cyborg LEAVE");
}

TEST_F(NavigationTest, HistoryButtonsAndPresence) {
  std::vector<std::string> buttons;
  hooks.ToolbarButtonEnabled = [&](const std::string& c, bool on) { buttons.push_back(c + (on ? "+" : "-")); };
  room.RoomHistory = { "", "a", "b" };
  // Index 0 holds an empty entry, so index 1 is the oldest real room: back is disabled, while "b"
  // at index 2 keeps forward enabled.
  room.RoomHistoryINDEX = 1;
  room.backforthbuttonenabler();
  EXPECT_EQ(buttons, (std::vector<std::string> { "Go Back-", "Go Forward+" }));

  std::vector<std::string> presence;
  hooks.DiscordSetActivity = [&](const std::string& d, const std::string& s) { presence = { d, s }; };
  hooks.IsShownRoom = [](const TheRoomModel&) { return true; };
  settings.discordActivityEnabled = true;
  room.servername = "Hub";
  room.serverusercount = 40;
  room.UpdateDiscordPresence();
  EXPECT_EQ(presence, (std::vector<std::string> { "In Hub", "0 in the room / 40 in the keldar" }));
  // With this setting off both texts are sent as empty strings, which replaces the earlier
  // presence instead of leaving it standing.
  settings.discordShowKeldar = false;
  room.UpdateDiscordPresence();
  EXPECT_EQ(presence, (std::vector<std::string> { "", "" }));
}

TEST_F(NavigationTest, RoomInfoPageTakesRanksAndFlags) {
  RoomInfoPage page;
  hooks.ShowRoomInfo = [&](TheRoomModel&, const RoomInfoPage& p) { page = p; };
  room.ROOMINFOid = 12;
  room.ROOMINFOflags = 0x0001 | 0x0200;
  room.roomPropDropRank = 7;
  room.roomPropFreezeRank = 5;
  room.DisplayRoomInfo();
  EXPECT_EQ(page.roomid, "12");
  // Rows are not ranks: rank 7 selects row 0 and rank 5 selects row 3.
  EXPECT_EQ(page.dropRankRow, 0);
  EXPECT_FALSE(page.frozen);
  EXPECT_EQ(page.freezeRankRow, 3);
  EXPECT_TRUE(page.checks[7]);
  EXPECT_TRUE(page.dropRankEnabled);
  EXPECT_FALSE(page.lock);  // no password
  EXPECT_TRUE(room.sent.empty());
  room.serverHasPropRanks = true;
  room.ROOMINFOpassword = "x";
  room.DisplayRoomInfo();
  EXPECT_TRUE(page.lock);
  EXPECT_TRUE(page.rankRowVisible);
}

TEST_F(NavigationTest, TheAvatarExportIsCroppedToTheProps) {
  room.ReceiveNewUser(NewUserMessage({ 5, 10, 10, 0, 0, "Me" }, 5));
  auto pic = fw::Picture::New(7, 5);
  pic->Graphics()->FillRect(0, 0, 7, 5);
  room.currentUser->props = { std::make_shared<PropInfo>(1, 0, -30, 40, 0, pic) };
  auto path = kc_test::FreshFolder("export") / "me.png";
  std::string proposed;
  hooks.SavePngDialog = [&](const std::string& name) {
    proposed = name;
    return path.string();
  };
  EXPECT_TRUE(room.exportavatar());
  EXPECT_EQ(proposed, "untitled.png");
  auto saved = fw::Picture::Open(path.string());
  EXPECT_EQ(saved->Width(), 7);
  EXPECT_EQ(saved->Height(), 5);
  // An empty name from the dialog makes the export return false. The earlier file is removed
  // first, so that the existence check can show that nothing was written.
  hooks.SavePngDialog = [](const std::string&) { return std::string(); };
  std::filesystem::remove(path);
  EXPECT_FALSE(room.exportavatar());
  EXPECT_FALSE(std::filesystem::exists(path));
  // A place that cannot be written: nothing is written and nothing raised to the user.
  const auto plain = path.parent_path() / "plain";
  // A regular file stands where the path needs a folder, so opening "plain/me.png" must fail.
  std::ofstream(plain) << "a file, not a folder";
  hooks.SavePngDialog = [&](const std::string&) { return (plain / "me.png").string(); };
  EXPECT_NO_THROW(EXPECT_FALSE(room.exportavatar()));
}
