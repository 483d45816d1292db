// The real program fetches a room's background it does not have: over the chat connection
// when the server names no HTTP media address ('qFil' answered by 'sFil' chunks), over HTTP
// from that address when it does; either way the picture lands in the server's media
// folder and is drawn in the room view. A picture named by a local path is the media
// folder's alone, and one at a host outside the chat server's range is not fetched.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw/Picture.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

constexpr uint32_t kStripeA = 0x5A7FA0, kStripeB = 0xD8C8A0;

using kc_app_test::Big32;

std::string StripedPng() {
  auto picture = fw::Picture::New(640, 400, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) px[y * 640 + x] = 0xFF000000u | ((x / 16) % 2 ? kStripeA : kStripeB);
  return picture->ToData(fw::Picture::FormatPNG).ToString();
}

// A solid square for a spot picture.
std::string SquarePng(uint32_t rgb) {
  auto picture = fw::Picture::New(40, 40, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  for (int i = 0; i < 1600; ++i) px[i] = 0xFF000000u | rgb;
  return picture->ToData(fw::Picture::FormatPNG).ToString();
}

constexpr uint32_t kBadge = 0xC03030;

// The media folder of the server's HTTP address: the striped background and the badge.
kc_test::HttpTestServer::Handler LobbyAndBadge() {
  return [png = StripedPng(), badge = SquarePng(kBadge)](const kc_test::HttpRequest& r) {
    if (r.path == "/media/lobby.png") return kc_test::HttpReply::Full(200, png, {"Content-Type: image/png"});
    if (r.path == "/media/badge.png") return kc_test::HttpReply::Full(200, badge, {"Content-Type: image/png"});
    return kc_test::HttpReply::Full(404, "missing");
  };
}

// withSpot: a spot showing the badge, or pictures: one spot for each picture named.
std::string RoomMessage(const std::string& background, bool withSpot = false, int64_t transparency = -1,
                        std::vector<std::string> pictures = {}) {
  RoomDescription room;
  room.id = 1;
  room.name = "Lobby";
  room.background = background;
  if (withSpot) pictures = {"badge.png"};
  for (size_t i = 0; i < pictures.size(); ++i) {
    RoomDescription::Spot spot;
    spot.id = int16_t(5 + i);
    spot.x = int16_t(200 + 100 * i);
    spot.y = 150;
    spot.Points = {0, -30, -30, -30, 30, 30, 30, 30, -30};
    spot.stateInfos.push_back({int16_t(1 + i), 0, 0});
    room.spots.push_back(spot);
    room.pictures.push_back({int16_t(1 + i), pictures[i], transparency});
  }
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

// One 'sFil' chunk of transaction 77.
std::string Chunk(const std::string& name, const std::string& data, uint16_t number, size_t total) {
  return kc_app_test::FileChunk(77, name, data, number, total);
}

class ProgramMedia : public ::testing::Test {
protected:
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    const std::string port = std::to_string(server.Port());
    kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                           "{\"mtime\":1,\"entries\":{\"testbed.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
  }

  // Logs on into "Lobby" of "Testbed", whose background the program lacks.
  void Enter(const std::string& before, bool withSpot = false, int64_t transparency = -1,
             const std::vector<std::string>& pictures = {}) {
    server.Send(kc_test::Opening(false));
    server.WaitForReceived(140);
    server.Send(Message(T("uSta"), std::string(2, '\0'), 12, false) +
                Message(T("sinf"), Big32(0) + char(7) + "Testbed", 0, false) + before +
                RoomMessage("lobby.png", withSpot, transparency, pictures) + Message(T("endr"), "", 0, false));
    const std::string port = std::to_string(server.Port());
    ASSERT_TRUE(run.Start({"keldar://testbed.invalid:" + port + "/1"}));
    ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Lobby")).has_value(); }, 20000))
        << ReadText(run.SessionLog());
  }

  // The room view shows the colour somewhere.
  bool Shows(uint32_t rgb) {
    auto image = x.Grab(*window);
    if (!image) return false;
    return std::find(image->pixels.begin(), image->pixels.end(), rgb) != image->pixels.end();
  }

  // The room view shows both stripes of the picture.
  bool ShowsStripes() {
    auto image = x.Grab(*window);
    if (!image) return false;
    bool a = false, b = false;
    const int y = 30 + 62 + 100;
    for (int px = 0; px < std::min(image->width, 600); ++px) {
      a = a || image->At(px, y) == kStripeA;
      b = b || image->At(px, y) == kStripeB;
    }
    return a && b;
  }

  fs::path Cached() const { return run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures" / "lobby.png"; }

  void Close() {
    ASSERT_TRUE(x.SendDelete(*window));
    EXPECT_TRUE(run.WaitForExit(15000));
  }

  kc_test::XObserver x;
  kc_test::ScriptedServer server;
  ProgramRun run { "media" };
  std::optional<kc_test::XObserver::WindowId> window;
};

TEST_F(ProgramMedia, FetchesTheBackgroundOverTheChatConnection) {
  Enter("");
  ASSERT_TRUE(WaitFor([&] {
    const std::string got = server.Received();
    const size_t ask = got.find("qFil", 140);
    return ask != std::string::npos && got.find("\x09lobby.png", ask) == ask + 12;
  }, 20000))
      << "the program asked the server for no file";
  const std::string png = StripedPng();
  const size_t half = png.size() / 2;
  server.Send(Chunk("lobby.png", png.substr(0, half), 0, png.size()) + Chunk("", png.substr(half), 1, png.size()));
  EXPECT_TRUE(WaitFor([&] { return ShowsStripes(); }, 20000)) << "the fetched background is not drawn";
  EXPECT_EQ(ReadText(Cached()), png) << "the file is kept under its own name in the server's media folder";
  EXPECT_FALSE(fs::exists(Cached().string() + ".tmp"));
  Close();
}

TEST_F(ProgramMedia, FetchesTheBackgroundAndSpotPicturesFromTheServersHttpAddress) {
  kc_test::HttpTestServer http(LobbyAndBadge());
  Enter(Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false), true);
  EXPECT_TRUE(WaitFor([&] { return ShowsStripes(); }, 20000)) << "the downloaded background is not drawn";
  EXPECT_TRUE(WaitFor([&] { return Shows(kBadge); }, 20000)) << "the spot's picture is not drawn";
  EXPECT_EQ(ReadText(Cached()), StripedPng());
  EXPECT_EQ(server.Received().find("qFil", 140), std::string::npos) << "nothing is asked over the chat connection";
  Close();
}

// A room's transparency for a picture makes no colour of it clear: the spot shows its
// whole picture, the colour of its bottom-left pixel too.
TEST_F(ProgramMedia, ASpotPictureShowsEveryColourWhateverTheRoomsTransparency) {
  kc_test::HttpTestServer http(LobbyAndBadge());
  Enter(Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false), true, 0);
  ASSERT_TRUE(WaitFor([&] { return ShowsStripes(); }, 20000)) << "the downloaded background is not drawn";
  EXPECT_TRUE(WaitFor([&] { return Shows(kBadge); }, 20000)) << "the spot's picture is not drawn";
  Close();
}

// Spot pictures the room names by a path of its own machine are the media folder's: the one
// there is drawn, one missing is asked of neither the media host nor the chat connection,
// though both hold a file of that name.
TEST_F(ProgramMedia, PicturesNamedByALocalPathAreTakenFromTheMediaFolderAndAskedOfNoOne) {
  kc_test::HttpTestServer http([served = LobbyAndBadge()](const kc_test::HttpRequest& r) {
    kc_test::HttpRequest as = r;  // the door is the badge's picture too
    if (as.path == "/media/door.png") as.path = "/media/badge.png";
    return served(as);
  });
  kc_app_test::WriteText(Cached().parent_path() / "badge.png", SquarePng(kBadge));
  Enter(Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false), false, -1,
        {"C:\\pics\\door.png", "D:\\art\\badge.png"});
  EXPECT_TRUE(WaitFor([&] { return Shows(kBadge); }, 20000)) << "the media folder's picture is not drawn";
  // The background the room names plainly is fetched meanwhile, and so would the door have been.
  ASSERT_TRUE(WaitFor([&] { return ShowsStripes(); }, 20000)) << "the downloaded background is not drawn";
  for (const auto& r : http.Requests()) EXPECT_TRUE(r.path != "/media/door.png" && r.path != "/media/badge.png") << r.path;
  EXPECT_EQ(server.Received().find("qFil", 140), std::string::npos) << "a file was asked over the chat connection";
  EXPECT_FALSE(fs::exists(Cached().parent_path() / "door.png"));
  Close();
}

// The profile's names: the chat server at loopback, and "elsewhere.invalid" at the web port
// at 0.0.0.0, another spelling of this machine.
void MapElsewhere(const fs::path& config, int chat, int web) {
  const std::string port = std::to_string(chat), other = std::to_string(web);
  kc_app_test::WriteText(config / "kdns", "{\"mtime\":1,\"entries\":{\"testbed.invalid:" + port + "\":\"127.0.0.1:" +
                                              port + "\",\"elsewhere.invalid:" + other + "\":\"0.0.0.0:" + other + "\"}}");
}

// What the range rule takes the loopback chat server for: a server out on the network.
const std::string kSeenAsPublic = "KC_CHAT_SERVER_SEEN_AS=203.0.113.5";

// A server on this machine whose media address is another local address of it (as one at
// home may name its LAN address): the room's background and spot picture come from there.
TEST_F(ProgramMedia, AMediaAddressOnAnotherLocalAddressOfAServerAtHomeIsFetched) {
  kc_test::HttpTestServer http(LobbyAndBadge());
  MapElsewhere(run.ConfigFolder(), server.Port(), http.Port());
  Enter(Message(T("HTTP"), "http://elsewhere.invalid:" + std::to_string(http.Port()) + "/media/" + '\0', 0, false),
        true);
  EXPECT_TRUE(WaitFor([&] { return ShowsStripes(); }, 20000)) << "the downloaded background is not drawn";
  EXPECT_TRUE(WaitFor([&] { return Shows(kBadge); }, 20000)) << "the spot's picture is not drawn";
  EXPECT_EQ(ReadText(Cached()), StripedPng());
  EXPECT_EQ(ReadText(run.SessionLog().parent_path() / "crashring.log").find("Refused in this room"), std::string::npos);
  Close();
}

// Beside a chat server out on the network, spot pictures the server's room data names on
// this machine open no connection and are said once; the room's own background is still
// asked for, over the chat connection.
TEST_F(ProgramMedia, RoomDataPicturesOnThisMachineBesideAPublicChatServerAreNotFetched) {
  run.extraEnv.push_back(kSeenAsPublic);
  kc_test::HttpTestServer http([served = LobbyAndBadge()](const kc_test::HttpRequest& r) {
    kc_test::HttpRequest as = r;  // the pictures there are the badge
    if (as.path.rfind("/away/", 0) == 0) as.path = "/media/badge.png";
    return served(as);
  });
  const std::string web = std::to_string(http.Port());
  MapElsewhere(run.ConfigFolder(), server.Port(), http.Port());
  Enter("", false, -1, {"http://elsewhere.invalid:" + web + "/away/badge.png", http.BaseURL() + "/away/door.png"});
  ASSERT_TRUE(WaitFor([&] { return server.Received().find("\x09lobby.png", 140) != std::string::npos; }, 20000))
      << "the room's background was not asked for";
  const fs::path ring = run.SessionLog().parent_path() / "crashring.log";
  const std::string refusal = "[ROOM] Refused in this room: media from a host on this machine or a private network.";
  EXPECT_TRUE(WaitFor([&] { return ReadText(ring).find(refusal) != std::string::npos; }, 20000));
  EXPECT_EQ(ReadText(ring).find(refusal + " (x2"), std::string::npos) << "said more than once a visit";
  for (const auto& r : http.Requests()) ADD_FAILURE() << "asked " << r.path;
  EXPECT_FALSE(Shows(kBadge));
  Close();
}

// Beside a chat server out on the network, a media address on this machine is asked nothing:
// neither the room's pictures nor its default script, and the refusal is said once.
TEST_F(ProgramMedia, AMediaAddressOnThisMachineBesideAPublicChatServerIsAskedNothing) {
  run.extraEnv.push_back(kSeenAsPublic);
  kc_test::HttpTestServer http(LobbyAndBadge());
  MapElsewhere(run.ConfigFolder(), server.Port(), http.Port());
  Enter(Message(T("HTTP"), "http://elsewhere.invalid:" + std::to_string(http.Port()) + "/media/" + '\0', 0, false),
        true);
  const fs::path ring = run.SessionLog().parent_path() / "crashring.log";
  const std::string refusal = "[ROOM] Refused in this room: media from a host on this machine or a private network.";
  for (const std::string& line : {refusal, std::string("[SEC] script HTTP blocked private address: elsewhere.invalid")})
    EXPECT_TRUE(WaitFor([&] { return ReadText(ring).find(line) != std::string::npos; }, 20000)) << line;
  EXPECT_EQ(ReadText(ring).find(refusal + " (x2"), std::string::npos) << "said more than once a visit";
  for (const auto& r : http.Requests()) ADD_FAILURE() << "asked " << r.path;
  Close();
}

}  // namespace
