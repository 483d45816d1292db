// The server's favicon through the real window's transfer queue: a server repeating its
// media address has the favicon asked for once per address, and a connection asks for it
// of a few addresses only.
#include "tests/mainwindow/MainWindowFixture.h"

#include "mainwindow/MainDownloads.h"
#include "net/HTTPFileManager.h"
#include "platform/draw/Picture.h"
#include "room/media/MediaPreload.h"
#include "room/media/RoomMediaHooks.h"
#include "tests/support/HttpTestServer.h"

namespace kc_test {
namespace {

class FaviconAsks : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallMainDownloads();
    auto png = fw::Picture::New(16, 16, 32);
    std::fill(png->PixelsForOverwrite(), png->PixelsForOverwrite() + 256, 0xFF2040A0u);
    icon = png->ToData(fw::Picture::FormatPNG).ToString();
    http = std::make_unique<HttpTestServer>(
        [this](const HttpRequest&) { return HttpReply::Full(200, icon, {"Content-Type: image/x-icon"}); });
    room = w->currentroom;
    DialShownTab(server, false);
    const std::string flags = {0, 0, 0, 0};
    server.Send(Message(T("sinf"), flags + std::string(1, char(4)) + "Fav1", 0, false));
    server.Send(Message(T("uSta"), std::string(2, '\0'), 5, false) + Message(T("nprs"), UserRecord(5, "Me"), 5, false));
    ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin; }, 20000));
  }
  void TearDown() override {
    if (auto q = w->FileDownloader()) q->Shutdown();
    RoomMediaHooks::Current() = RoomMediaHooks();
    MediaPreload::Reset();
    room.reset();
    http.reset();
    MainWindowTest::TearDown();
  }
  static std::string UserRecord(int32_t id, const std::string& name) {
    std::string r(124, '\0');
    r[0] = char(id >> 24), r[1] = char(id >> 16), r[2] = char(id >> 8), r[3] = char(id);
    r[92] = char(name.size());
    r.replace(93, name.size(), name);
    return r;
  }
  // The media address messages, then a ping: once its pong is back, all were handled.
  void announce(const std::vector<std::string>& addresses) {
    std::string bytes;
    for (const auto& a : addresses) bytes += Message(T("HTTP"), a + '\0', 0, false);
    const size_t pongs = Pongs();
    server.Send(bytes + Message(T("ping"), "", 0, false));
    ASSERT_TRUE(RunLoopUntil([&] { return Pongs() == pongs + 1; }, 20000));
  }
  size_t Pongs() const {
    size_t n = 0;
    for (const auto& m : SplitMessages(server.Received(), false, 140)) n += m.type == "pong";
    return n;
  }
  int64_t FaviconAsked() const {
    int64_t n = 0;
    for (const auto& r : http->Requests()) n += r.path.find("/favicon.ico") != std::string::npos;
    return n;
  }
  std::string address(int n) const { return http->BaseURL() + "/m" + std::to_string(n) + "/"; }

  ScriptedServer server;
  std::shared_ptr<TheRoom> room;
  std::string icon;
  std::unique_ptr<HttpTestServer> http;
};

TEST_F(FaviconAsks, ARepeatedMediaAddressAsksForTheFaviconOnce) {
  announce(std::vector<std::string>(30, address(1)));
  ASSERT_TRUE(RunLoopUntil([&] { return room->servericon != nullptr; }, 20000));
  RunPendingCalls();
  EXPECT_EQ(FaviconAsked(), 1);
  EXPECT_EQ(room->serverhttp, address(1));
}

// A server naming ever new addresses has the favicon asked of the first few only: each new
// address asks for it or refreshes the stored one (one download of it running and one
// waiting at most), and past them nothing is asked.
TEST_F(FaviconAsks, AConnectionAsksOfAFewAddressesOnly) {
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) many.push_back(address(i));
  announce(many);
  ASSERT_TRUE(RunLoopUntil([&] { return room->servericon && w->FileDownloader()->FileJobs().empty(); }, 20000))
      << "the icon did not arrive, or a download of it was left waiting";
  const int64_t asked = FaviconAsked();
  EXPECT_GE(asked, 1);
  EXPECT_LE(asked, int64_t(TheRoom::kFaviconAddresses));
  announce({address(1), address(99)});
  RunPendingCalls();
  EXPECT_EQ(FaviconAsked(), asked);
  EXPECT_EQ(room->serverhttp, address(99)) << "the address itself is taken";
}

}  // namespace
}  // namespace kc_test
