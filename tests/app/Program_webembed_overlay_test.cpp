// The real program in a room with two loopback web pages over two spots: a user who walks
// onto one page shows over that page (read from the window's pixels) and not over the
// other, and when the user walks off, the page shows whole again and its overlay canvas
// goes away, so the page gets its clicks back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

namespace {

using kc_app_test::Big16;
using kc_app_test::Box;
using kc_app_test::FindColour;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12, kBobId = 20;
// Written as 0xRRGGBB, because the same number is the page's background in Page() and the value
// that window pixels are compared with.
constexpr uint32_t kGreen = 0x00C040, kBlue = 0x2040C0;

// Room pixels, as left, top, right, bottom. Each box is 160 x 120 (200 - 40 by 160 - 40), the size
// the test later waits for, so a changed box needs those numbers changed too.
constexpr Box kSpotA {40, 40, 200, 160}, kSpotB {280, 40, 440, 160};

std::string GreyPng() {
  auto picture = fw::Picture::New(512, 384, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  // Opaque grey matches neither page colour, so the room's background can't be taken for part of a
  // page.
  for (int i = 0; i < 512 * 384; ++i) px[i] = 0xFF808080u;
  return picture->ToData(fw::Picture::FormatPNG).ToString();
}

std::string Page(uint32_t rgb) {
  // Six hex digits and the terminator need seven bytes; 0x00C040 becomes "00C040", its leading
  // zeros kept by %06X.
  char colour[8];
  std::snprintf(colour, sizeof colour, "%06X", rgb);
  return std::string("<!doctype html><html><body style='margin:0;background:#") + colour + "'></body></html>";
}

std::string RoomWithTwoEmbeds(const std::string& base) {
  RoomDescription room;
  room.id = 4;
  room.name = "Garden";
  room.background = "yard.png";
  int id = 2;
  for (const auto& [box, page] : {std::pair {kSpotA, "/a.html"}, std::pair {kSpotB, "/b.html"}}) {
    RoomDescription::Spot spot;
    spot.id = id++;
    spot.name = "Screen";
    spot.type = DoorInfo::kNormal;
    spot.x = box.left;
    spot.y = box.top;
    const int w = box.right - box.left, h = box.bottom - box.top;
    // A leading 0, then the corners as x, y pairs relative to the spot's own x and y: for spot A
    // (0,0), (160,0), (160,120), (0,120).
    spot.Points = {0, 0, 0, w, 0, w, h, 0, h};
    spot.script = "ON ENTER { \"" + base + page + "\" ME WEBEMBED }";
    room.spots.push_back(spot);
  }
  return kc_app_test::RoomMessage(room);
}

// How many pixels of the rectangle are not the colour.
int Others(const kc_test::XObserver::Image& image, const Box& r, uint32_t rgb) {
  int n = 0;
  // Right and bottom are exclusive, so a box from 110 to 130 spans 20 pixels. The box isn't
  // clipped to the image; callers pass boxes that lie inside it.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += image.At(x, y) != rgb;
  return n;
}

TEST(ProgramWebEmbedOverlay, AUserOnAPageShowsOverItAndTheOtherPageStaysWhole) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  const std::string png = GreyPng();
  // The handler holds png by reference, so png is declared first and outlives the server.
  kc_test::HttpTestServer web([&](const kc_test::HttpRequest& r) {
    if (r.path == "/media/yard.png") return kc_test::HttpReply::Full(200, png, {"Content-Type: image/png"});
    if (r.path == "/a.html") return kc_test::HttpReply::Full(200, Page(kGreen), {"Content-Type: text/html"});
    if (r.path == "/b.html") return kc_test::HttpReply::Full(200, Page(kBlue), {"Content-Type: text/html"});
    return kc_test::HttpReply::Full(404, "missing");
  });
  kc_test::ScriptedServer server;
  ProgramRun run {"webembed-overlay"};
  // The media base goes out ahead of the room, whose background is only the bare name yard.png.
  // Both users start below y = 160, where the two spots end, so neither stands on a page at first.
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              Message(T("HTTP"), web.BaseURL() + "/media/" + '\0', 0, false) + RoomWithTwoEmbeds(web.BaseURL()) +
              Message(T("nprs"), Occupant(kOwnId, 480, 360, "Me"), kOwnId, false) +
              Message(T("nprs"), Occupant(kBobId, 300, 300, "Bob"), kBobId, false)));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Garden")).has_value(); },
                      20000))
      << ReadText(run.SessionLog());

  // Both pages show over their spots, whole.
  std::optional<Box> a, b;
  // Kept outside the waits so that the checks after a wait read the very frame that ended it.
  std::optional<kc_test::XObserver::Image> image;
  const auto whole = [&](const std::optional<Box>& r, int w, int h) {
    return r && r->right - r->left == w && r->bottom - r->top == h;
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        image = x.Grab(*window);
        if (!image) return false;
        a = FindColour(*image, kGreen);
        b = FindColour(*image, kBlue);
        return whole(a, 160, 120) && whole(b, 160, 120);
      },
      40000))
      << "the two pages did not show over their spots";
  // Room pixels to window pixels, from where page A lies.
  const int dx = a->left - kSpotA.left, dy = a->top - kSpotA.top;
  const auto around = [&](int rx, int ry, int half) { return Box {rx + dx - half, ry + dy - half, rx + dx + half, ry + dy + half}; };
  // The middle of spot A, 20 x 20 or 400 pixels; it must be all green before Bob moves, or the
  // count after the move would prove nothing.
  const Box onA = around(120, 100, 10);
  ASSERT_EQ(Others(*image, onA, kGreen), 0);

  const auto moveBob = [&](int rx, int ry) {
    // The message carries the vertical position before the horizontal one, the reverse of this
    // lambda's arguments.
    server.Send(Message(T("uLoc"), Big16(uint16_t(ry)) + Big16(uint16_t(rx)), kBobId, false));
  };
  moveBob(120, 100);
  EXPECT_TRUE(WaitFor(
      [&] {
        image = x.Grab(*window);
        // More than 40 of the 400 pixels must change, so a few stray ones don't pass for a user.
        return image && Others(*image, onA, kGreen) > 40;
      },
      15000))
      << "the user on page A does not show over it\n" << ReadText(run.SessionLog().parent_path() / "crashring.log");
  // The wait above may fail without ending the test, and its last grab may have given no image to
  // read below.
  ASSERT_TRUE(image);
  EXPECT_EQ(Others(*image, {b->left, b->top, b->right, b->bottom}, kBlue), 0)
      << "page B shows what stands over page A";

  moveBob(300, 300);
  EXPECT_TRUE(WaitFor(
      [&] {
        image = x.Grab(*window);
        // Counts the whole page, not just the patch in its middle, so anything left behind at its
        // edges fails too.
        return image && Others(*image, {a->left, a->top, a->right, a->bottom}, kGreen) == 0;
      },
      15000))
      << "page A does not show whole again after the user left it";
  // A second paint after the user left hides the canvas: the page has its clicks back.
  const auto crashRing = run.SessionLog().parent_path() / "crashring.log";
  EXPECT_TRUE(WaitFor(
      [&] {
        // Each try steps Bob 10 pixels aside and back, well away from both pages, to give the room
        // a reason to paint again; the pause keeps the two moves apart.
        moveBob(310, 300);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        moveBob(300, 300);
        return ReadText(crashRing).find("[MAC-OVL] Canvas slot=0 set Visible=False") != std::string::npos;
      },
      15000))
      << ReadText(crashRing);
  run.Kill();
}

}  // namespace
