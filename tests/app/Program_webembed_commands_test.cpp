// The real program in a room whose spot scripts embed loopback pages and change them.
// Clicked with the display's pointer, the spot whose script let the clicks through its page
// hears the click in its own script and its page never gets it; the other page takes its
// click itself and its spot hears nothing. A loaded page made see-through, faded and muted
// reports that it got the room's picture behind it, its mute and its opacity. After a click
// into a page the keyboard goes back to the room as the window comes forward again, unless the
// page's spot asked to keep it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "platform/draw/Picture.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"
#include "wire/KeldarCrypt.h"

namespace {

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

// A spot over a box of the room whose script embeds a page of the loopback server.
struct Screen {
  Box box;
  std::string page;
  std::string enter;   // what the ENTER handler does after embedding it
  std::string script;  // the script's other handlers
};

// Room 4 "Garden" on a grey picture of the media server, with the screens as spots 2, 3, ...
std::string Garden(const std::string& base, const std::vector<Screen>& screens) {
  RoomDescription room;
  room.id = 4;
  room.name = "Garden";
  room.background = "yard.png";
  int id = 2;
  for (const Screen& s : screens) {
    RoomDescription::Spot spot;
    spot.id = id++;
    spot.name = "Screen";
    spot.type = DoorInfo::kNormal;
    spot.x = s.box.left;
    spot.y = s.box.top;
    const int w = s.box.right - s.box.left, h = s.box.bottom - s.box.top;
    spot.Points = {0, 0, 0, w, 0, w, h, 0, h};
    spot.script = "ON ENTER { \"" + base + s.page + "\" ME WEBEMBED " + s.enter + " }\n" + s.script;
    room.spots.push_back(spot);
  }
  return kc_app_test::RoomMessage(room);
}

// The program in the Garden, its pages and the room's picture served from loopback.
class ProgramWebEmbedCommands : public ::testing::Test {
protected:
  std::map<std::string, std::string> pages;
  kc_test::HttpTestServer web {[this](const kc_test::HttpRequest& r) {
    if (r.path == "/media/yard.png") return kc_test::HttpReply::Full(200, yard, {"Content-Type: image/png"});
    auto it = pages.find(r.path);
    if (it != pages.end()) return kc_test::HttpReply::Full(200, it->second, {"Content-Type: text/html"});
    return kc_test::HttpReply::Full(204, "");
  }};
  kc_test::ScriptedServer server;
  ProgramRun run {"webembed-commands"};
  kc_test::XObserver x;
  std::string yard;

  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    x.ParkPointer();
    auto picture = fw::Picture::New(512, 384, 32);
    std::fill_n(picture->PixelsForOverwrite(), 512 * 384, 0xFF808080u);
    yard = picture->ToData(fw::Picture::FormatPNG).ToString();
  }
  void TearDown() override { run.Kill(); }
  bool Start(const std::vector<Screen>& screens) {
    const std::string port = kc_app_test::ReadyGarden(server, run.ConfigFolder());
    server.Send(kc_app_test::Welcome(kOwnId,
                Message(T("HTTP"), web.BaseURL() + "/media/" + '\0', 0, false) + Garden(web.BaseURL(), screens) +
                Message(T("nprs"), Occupant(kOwnId, 480, 360, "Me"), kOwnId, false)));
    return run.Start({"keldar://garden.invalid:" + port + "/4"});
  }
  bool Said(const std::string& text, int ms) {
    return WaitFor([&] { return server.Received().find(text) != std::string::npos; }, ms);
  }
  bool Requested(const std::string& path) {
    for (const auto& r : web.Requests())
      if (r.path == path) return true;
    return false;
  }
  std::string CrashRing() { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  // Room pixels to window pixels, once the blue page over the box kOwn shows whole.
  std::optional<std::pair<int, int>> BluePageOffset(kc_test::XObserver::WindowId window) {
    std::optional<Box> own;
    if (!WaitFor([&] {
          auto image = x.Grab(window);
          own = image ? FindColour(*image, kBlue) : std::nullopt;
          return own && own->right - own->left == 160 && own->bottom - own->top == 120;
        }, 20000))
      return std::nullopt;
    return std::make_pair(own->left - kOwn.left, own->top - kOwn.top);
  }
};

TEST_F(ProgramWebEmbedCommands, ClicksThroughAPageReachTheRoomAndTheOtherPageKeepsItsOwn) {
  pages["/through.html"] = Page(kGreen, "through");
  pages["/own.html"] = Page(kBlue, "own");
  ASSERT_TRUE(Start({{kThrough, "/through.html", "1 ME WEBCLICKTHRU",
                      "ON SELECT { \"picked through\" SAY }\n"
                      "ON WEBDOCDONE { \"loaded through\" SAY }"},
                     {kOwn, "/own.html", "", "ON SELECT { \"picked own\" SAY }\nON WEBDOCDONE { \"loaded own\" SAY }"}}));
  ASSERT_TRUE(Said("loaded through", 40000) && Said("loaded own", 20000)) << ReadText(run.SessionLog());
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Garden")).has_value(); },
                      20000));
  // Room pixels to window pixels, from where the page that keeps its clicks shows.
  const auto offset = BluePageOffset(*window);
  ASSERT_TRUE(offset) << "the page without click-through did not show whole over its spot";
  const auto [dx, dy] = *offset;

  ASSERT_TRUE(x.Click(*window, 120 + dx, 100 + dy));
  EXPECT_TRUE(Said("picked through", 20000)) << "a click over the click-through page did not reach its spot\n"
                                             << CrashRing();
  ASSERT_TRUE(x.Click(*window, 360 + dx, 100 + dy));
  EXPECT_TRUE(WaitFor([&] { return Requested("/pressed?own"); }, 20000)) << "the other page did not get its click";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(Requested("/pressed?through")) << "the click-through page took a click";
  EXPECT_EQ(server.Received().find("picked own"), std::string::npos) << "a click on a page reached the room under it";
  // The pointer leaves the pages: a later program's page under it would take its hover.
  x.MoveTo(*window, 0, 0);
}

// Reports what the program laid on it: the room picture behind the page, its video's mute
// and opacity.
constexpr const char* kLookPage =
    "<!doctype html><html><body style='margin:0'><video id=v style='width:20px;height:20px'></video><script>"
    "var last='';setInterval(function(){var v=document.getElementById('v');"
    "var s='/look?room='+(document.documentElement.style.backgroundImage.indexOf('data:image')>=0?1:0)+"
    "'&muted='+(v.muted?1:0)+'&opacity='+v.style.opacity;if(s!=last){last=s;new Image().src=s;}},100);"
    "</script></body></html>";

TEST_F(ProgramWebEmbedCommands, ALoadedPageTurnsSeeThroughFadedAndMuted) {
  pages["/look.html"] = kLookPage;
  ASSERT_TRUE(Start({{kThrough, "/look.html", "",
                      "ON WEBDOCDONE { 1 ME WEBTRANSPARENT 40 ME SETEMBEDOPACITY ME WEBMUTE "
                      "\"opacity \" ME GETEMBEDOPACITY ITOA & SAY }"}}));
  ASSERT_TRUE(Said("opacity 40", 40000)) << ReadText(run.SessionLog());
  EXPECT_TRUE(WaitFor([&] { return Requested("/look?room=1&muted=1&opacity=0.4"); }, 20000))
      << "the page did not get the room behind it, its mute and its opacity\n" << CrashRing();
}

// A page of the room left goes with it: entering the next room unloads it.
TEST_F(ProgramWebEmbedCommands, TheNextRoomClosesTheLastRoomsPages) {
  pages["/left.html"] = "<!doctype html><html><body style='margin:0;height:100vh;background:#00C040'><script>"
                        "addEventListener('pagehide',function(){navigator.sendBeacon('/gone')});</script></body></html>";
  ASSERT_TRUE(Start({{kOwn, "/left.html", "", "ON WEBDOCDONE { \"loaded\" SAY }"}}));
  ASSERT_TRUE(Said("loaded", 40000)) << ReadText(run.SessionLog());
  RoomDescription pond;
  pond.id = 5;
  pond.name = "Pond";
  server.Send(kc_app_test::RoomMessage(pond) + Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) +
              Message(T("endr"), "", 0, false));
  EXPECT_TRUE(WaitFor([&] { return Requested("/gone"); }, 20000)) << "the page of the room left stayed loaded";
}

// A page of one colour that tells the server of every press and key it gets.
std::string KeyedPage(uint32_t rgb, const char* name) {
  std::string page = Page(rgb, name);
  const std::string at = " onmousedown=";
  page.insert(page.find(at), std::string(" onkeydown=\"new Image().src='/key?") + name + "'\"");
  return page;
}

// The keyboard goes back to the room when the window comes to the front again after a click
// into a page, unless the page's spot asked to keep it (WEBFOCUS).
TEST_F(ProgramWebEmbedCommands, AfterAClickIntoAPageTheKeysGoBackToTheRoomUnlessItsSpotKeepsThem) {
  KeldarCrypt::InitializeEncryption();  // typed lines go out enciphered
  pages["/through.html"] = KeyedPage(kGreen, "plain");
  pages["/own.html"] = KeyedPage(kBlue, "kept");
  ASSERT_TRUE(Start({{kThrough, "/through.html", "", "ON WEBDOCDONE { \"loaded plain\" SAY }"},
                     {kOwn, "/own.html", "1 ME WEBFOCUS", "ON WEBDOCDONE { \"loaded kept\" SAY }"}}));
  ASSERT_TRUE(Said("loaded plain", 40000) && Said("loaded kept", 20000)) << ReadText(run.SessionLog());
  std::optional<kc_test::XObserver::WindowId> window, log;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Garden")).has_value(); },
                      20000));
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  const auto offset = BluePageOffset(*window);
  ASSERT_TRUE(offset) << "the kept page did not show whole over its spot";
  const auto [dx, dy] = *offset;
  const struct {
    int x;
    const char* name;
    bool kept;
  } cases[] = {{120, "plain", false}, {360, "kept", true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(x.FocusSteadily(*window)) << c.name;
    ASSERT_TRUE(x.Click(*window, c.x + dx, 100 + dy));
    ASSERT_TRUE(WaitFor([&] { return Requested(std::string("/pressed?") + c.name); }, 20000)) << c.name;
    // Away to the chat log and back: the main window is activated again.
    ASSERT_TRUE(x.FocusSteadily(*log)) << c.name;
    ASSERT_TRUE(x.FocusSteadily(*window)) << c.name;
    const std::string line = std::string("typed ") + c.name;
    ASSERT_TRUE(x.TypeText(line) && x.PressKey("Return"));
    if (c.kept)
      EXPECT_TRUE(WaitFor([&] { return Requested("/key?kept"); }, 20000)) << "the kept page lost the keys";
    else
      EXPECT_TRUE(WaitFor([&] {
        for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
          if (m.type == "xtlk" && kc_test::ChatText(m, false) == line) return true;
        return false;
      }, 20000)) << "the keys stayed in the page\n" << CrashRing();
  }
  EXPECT_FALSE(Requested("/key?plain")) << "the page not kept took a key";
  x.MoveTo(*window, 0, 0);
}

}  // namespace
