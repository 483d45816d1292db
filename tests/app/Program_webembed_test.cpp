// The real program in a room whose spot script puts a loopback web page over the spot:
// the page loads in a web view of the room view at the spot's size, and the spot's script
// hears the page's title and its completed load; a page's confirm() is answered no. The page and the script report back to
// the loopback servers. A page on a spot the script made goes when authoring starts.
#include <gtest/gtest.h>

#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;

std::string RoomWithEmbed(const std::string& pageUrl) {
  RoomDescription room;
  room.id = 4;
  room.name = "Garden";
  RoomDescription::Spot spot;
  spot.id = 2;
  spot.name = "Screen";
  spot.type = DoorInfo::kNormal;
  spot.x = 100;
  spot.y = 80;
  spot.Points = {0, 0, 0, 200, 0, 200, 150, 0, 150};
  spot.script = "ON ENTER { \"" + pageUrl + "\" ME WEBEMBED }\n"
                "ON WEBTITLE { \"title \" NEWTITLE & SAY }\n"
                "ON WEBDOCDONE { \"loaded \" DOCURL & SAY }";
  room.spots = {spot};
  return kc_app_test::RoomMessage(room);
}

constexpr const char* kPage =
    "<!doctype html><html><head><title>Embedded Garden</title></head>"
    "<body style='margin:0;background:#00c040'><script>"
    "addEventListener('load',function(){new Image().src='/seen?w='+innerWidth+'&h='+innerHeight;});"
    // Once the program has laid its dialog override, the page asks a question.
    "var t=setInterval(function(){if(!window.__kcConfirmOverridden)return;clearInterval(t);"
    "new Image().src='/confirm?'+confirm('Sure?');},50);"
    "</script></body></html>";

TEST(ProgramWebEmbed, ARoomScriptsPageShowsOverItsSpotAndTheScriptHearsItLoad) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::HttpTestServer web([](const kc_test::HttpRequest& r) {
    if (r.path.rfind("/embed.html", 0) == 0)
      return kc_test::HttpReply::Full(200, kPage, {"Content-Type: text/html"});
    return kc_test::HttpReply::Full(204, "");
  });
  const std::string pageUrl = web.BaseURL() + "/embed.html";
  kc_test::ScriptedServer server;
  ProgramRun run {"webembed"};
  // The page comes from the server's own media host, the one private host a room's page
  // may come from.
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              Message(T("HTTP"), web.BaseURL() + "/media/" + '\0', 0, false) + RoomWithEmbed(pageUrl) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  const auto said = [&](const std::string& text) {
    return WaitFor([&] { return server.Received().find(text) != std::string::npos; }, 40000);
  };
  const std::string loaded = "loaded " + pageUrl;
  ASSERT_TRUE(said(loaded)) << "the spot's script never heard the page load\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(said("title Embedded Garden"));
  const std::string got = server.Received();
  EXPECT_LT(got.find("title Embedded Garden"), got.find(loaded)) << "the title comes before the completed load";
  // The page itself measured its view: the spot's size at the room's zoom of 1.
  EXPECT_TRUE(WaitFor(
      [&] {
        for (const auto& r : web.Requests())
          if (r.path == "/seen?w=200&h=150") return true;
        return false;
      },
      20000))
      << "the page did not report a 200 x 150 view";
  EXPECT_TRUE(WaitFor(
      [&] {
        for (const auto& r : web.Requests())
          if (r.path.rfind("/confirm?", 0) == 0) return r.path == "/confirm?false";
        return false;
      },
      20000))
      << "a page's question is not answered yes for the user";
  // The load's times reach the performance log.
  EXPECT_TRUE(WaitFor([&] { return ReadText(run.PerfLog()).find(" slot 0 " + pageUrl) != std::string::npos; }, 20000))
      << "no embed line in the performance log\n" << ReadText(run.PerfLog());
  run.Kill();
}

// A page a room script opened on a spot it made itself goes when authoring starts: the
// room is then shown as the server stores it, and the made spot, page and all, leaves it.
TEST(ProgramWebEmbed, AScriptMadeSpotsPageGoesWhenAuthoringStarts) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  constexpr uint32_t kGreen = 0x00C040;
  kc_test::HttpTestServer web([](const kc_test::HttpRequest& r) {
    if (r.path == "/made.html")
      return kc_test::HttpReply::Full(200, "<!doctype html><html><body style='margin:0;background:#00c040'></body></html>",
                                      {"Content-Type: text/html"});
    return kc_test::HttpReply::Full(204, "");
  });
  kc_test::ScriptedServer server;
  ProgramRun run {"webembedmadespot"};
  const std::string port = kc_app_test::ReadyGarden(server, run.ConfigFolder());
  // Status 0x2001: an operator; server flag 64: operators may author here.
  server.Send(Message(T("uSta"), kc_app_test::Big16(0x2001), kOwnId, false) +
              Message(T("sinf"), kc_app_test::Big32(64) + static_cast<char>(7) + "Testbed", 0, false) +
              Message(T("HTTP"), web.BaseURL() + "/media/" + '\0', 0, false) +
              kc_app_test::GardenWithSpot("Gate", "ON ENTER { \"" + web.BaseURL() +
                                                      "/made.html\" [0 0 160 0 160 120 0 120] 300 60 ADDSPOT WEBEMBED }") +
              Message(T("nprs"), Occupant(kOwnId, 120, 300, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://garden.invalid:" + port + "/4"}));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Garden")).has_value(); }, 20000))
      << "the room's window did not show\n" << ReadText(run.SessionLog());
  const auto pageShows = [&] {
    const auto image = x.Grab(*window);
    return image && kc_app_test::FindColour(*image, kGreen).has_value();
  };
  ASSERT_TRUE(WaitFor(pageShows, 40000)) << "the made spot's page never showed\n" << ReadText(run.SessionLog());
  run.WaitForStartUpEnd(20000);
  WaitFor([&] { return x.MappedWindowTitled(run.pid, "Chat Log").has_value(); }, 20000);
  // Keys given again until authoring is on: one typed before the window reads keys is lost.
  bool gone = false;
  for (int attempt = 0; attempt < 3 && !gone; ++attempt) {
    ASSERT_TRUE(x.FocusSteadily(*window));
    pointer.TypeChord({0xffe3, 0xffe1, 0x61});  // Ctrl+Shift+A: authoring on
    gone = WaitFor([&] { return !pageShows(); }, 10000);
  }
  EXPECT_TRUE(gone) << "the page of the script's spot still shows while authoring";
  run.Kill();
}

}  // namespace
