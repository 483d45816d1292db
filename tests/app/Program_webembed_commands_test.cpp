// The real program in a room with two loopback pages over two spots, clicked with the
// display's pointer: the spot whose script let the clicks through its page hears the click
// in its own script and its page never gets it; the other page takes its click itself and
// its spot hears nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Big32;
using kc_app_test::Box;
using kc_app_test::FindColour;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr uint32_t kGreen = 0x00C040, kBlue = 0x2040C0;

constexpr Box kThrough {40, 40, 200, 160}, kOwn {280, 40, 440, 160};

// A page of one colour that tells the server of every press it gets.
std::string Page(uint32_t rgb, const char* name) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "%06X", rgb);
  return std::string("<!doctype html><html><body style='margin:0;height:100vh;background:#") + colour +
         "' onmousedown=\"new Image().src='/pressed?" + name + "'\"></body></html>";
}

std::string RoomWithTwoPages(const std::string& base) {
  RoomDescription room;
  room.id = 4;
  room.name = "Garden";
  struct Row {
    Box box;
    const char* page;
    const char* setting;
    const char* name;
  } rows[] = {{kThrough, "/through.html", " 1 ME WEBCLICKTHRU", "through"}, {kOwn, "/own.html", "", "own"}};
  int id = 2;
  for (const Row& r : rows) {
    RoomDescription::Spot spot;
    spot.id = id++;
    spot.name = "Screen";
    spot.type = DoorInfo::kNormal;
    spot.x = r.box.left;
    spot.y = r.box.top;
    const int w = r.box.right - r.box.left, h = r.box.bottom - r.box.top;
    spot.Points = {0, 0, 0, w, 0, w, h, 0, h};
    spot.script = std::string("ON ENTER { \"") + base + r.page + "\" ME WEBEMBED" + r.setting + " }\n" +
                  "ON SELECT { \"picked " + r.name + "\" SAY }\n" + "ON WEBDOCDONE { \"loaded " + r.name + "\" SAY }";
    room.spots.push_back(spot);
  }
  return kc_app_test::RoomMessage(room);
}

TEST(ProgramWebEmbedCommands, ClicksThroughAPageReachTheRoomAndTheOtherPageKeepsItsOwn) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  kc_test::HttpTestServer web([](const kc_test::HttpRequest& r) {
    if (r.path == "/through.html") return kc_test::HttpReply::Full(200, Page(kGreen, "through"), {"Content-Type: text/html"});
    if (r.path == "/own.html") return kc_test::HttpReply::Full(200, Page(kBlue, "own"), {"Content-Type: text/html"});
    return kc_test::HttpReply::Full(204, "");
  });
  kc_test::ScriptedServer server;
  ProgramRun run {"webembed-commands"};
  const std::string port = std::to_string(server.Port());
  kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                         "{\"mtime\":1,\"entries\":{\"garden.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
              Message(T("sinf"), Big32(0) + static_cast<char>(7) + "Testbed", 0, false) +
              RoomWithTwoPages(web.BaseURL()) + Message(T("nprs"), Occupant(kOwnId, 480, 360, "Me"), kOwnId, false) +
              Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://garden.invalid:" + port + "/4"}));
  const auto said = [&](const std::string& text, int ms) {
    return WaitFor([&] { return server.Received().find(text) != std::string::npos; }, ms);
  };
  ASSERT_TRUE(said("loaded through", 40000) && said("loaded own", 20000)) << ReadText(run.SessionLog());
  std::optional<kc_test::XObserver::WindowId> window = x.MappedWindowTitleStarting(run.pid, "Testbed - Garden");
  ASSERT_TRUE(window);
  // Room pixels to window pixels, from where the page that keeps its clicks shows.
  std::optional<Box> own;
  ASSERT_TRUE(WaitFor(
      [&] {
        auto image = x.Grab(*window);
        own = image ? FindColour(*image, kBlue) : std::nullopt;
        return own && own->right - own->left == 160 && own->bottom - own->top == 120;
      },
      20000))
      << "the page without click-through did not show whole over its spot";
  const int dx = own->left - kOwn.left, dy = own->top - kOwn.top;
  const auto pressed = [&](const std::string& name) {
    for (const auto& r : web.Requests())
      if (r.path == "/pressed?" + name) return true;
    return false;
  };
  const auto crashRing = run.SessionLog().parent_path() / "crashring.log";

  ASSERT_TRUE(x.Click(*window, 120 + dx, 100 + dy));
  EXPECT_TRUE(said("picked through", 10000)) << "a click over the click-through page did not reach its spot\n"
                                             << ReadText(crashRing);
  ASSERT_TRUE(x.Click(*window, 360 + dx, 100 + dy));
  EXPECT_TRUE(WaitFor([&] { return pressed("own"); }, 10000)) << "the other page did not get its click";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(pressed("through")) << "the click-through page took a click";
  EXPECT_EQ(server.Received().find("picked own"), std::string::npos) << "a click on a page reached the room under it";
  run.Kill();
}

}  // namespace
