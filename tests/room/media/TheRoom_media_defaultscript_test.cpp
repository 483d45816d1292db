// The server's default room scripts: the general one is asked for when the server names
// its HTTP media address, a room's own only when the server listed it, and an answer is
// tagged once per request that goes out.
#include <gtest/gtest.h>

#include "net/HTTPFileManager.h"
#include "room/TheRoom.h"
#include "tests/room/media/MediaTestKit.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_test;

TEST(MediaDefaultScriptTest, TheGeneralScriptAlwaysAndARoomsOwnOnlyWhenListed) {
  MediaFolderScope media("media-defaultscript");
  HttpTestServer http([](const HttpRequest&) { return HttpReply::Full(200, "; nothing", {}); });
  std::shared_ptr<HTTPFileManager> loader = std::make_shared<HTTPFileManager>();
  std::vector<int64_t> tags;
  auto& h = RoomMediaHooks::Current();
  h.MakeDefaultScriptLoader = [&](TheRoom&) { return loader; };
  h.QueueDefaultScript = [&](TheRoom&, HTTPFileManager&, int64_t spot, int64_t visit) {
    EXPECT_EQ(spot, -999999999);
    tags.push_back(visit);
  };
  TheRoom room;
  room.roomVisit = 4;
  room.requestDefaultRoomScript("12");
  EXPECT_TRUE(tags.empty()) << "no room is listed before the first answer";
  room.MediaAddressArrived(http.BaseURL() + "/m/");
  room.requestDefaultRoomScript("");  // still waiting: not asked or tagged again
  room.roomids = {" 12", "13"};
  room.requestDefaultRoomScript("12");
  room.requestDefaultRoomScript("13");
  EXPECT_EQ(tags, (std::vector<int64_t>{-1, 4}));
  ASSERT_TRUE(http.WaitForRequests(2, 10000));
  std::vector<std::string> paths;
  for (const auto& r : http.Requests()) paths.push_back(r.path);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"/m/defaultscript.php", "/m/defaultscript13.php"}));
  loader->Shutdown();
  room.Destroy();
}

}  // namespace
