// The real program shows the shown room's background download as a bar across the foot of
// the room view while the picture comes over HTTP, and takes the bar away once it is there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/draw/Picture.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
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

constexpr uint32_t kGreen = 0x30A050;
constexpr uint32_t kTrack = 0x14141E;  // the bar's track, painted opaque on the canvas

std::string GreenPng() {
  auto picture = fw::Picture::New(640, 400, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  // Noise in the low bits keeps the file large enough to come in two parts.
  for (int i = 0; i < 640 * 400; ++i) px[i] = 0xFF000000u | kGreen | ((i * 2654435761u) >> 29);
  px[0] = 0xFF000000u | kGreen;
  return picture->ToData(fw::Picture::FormatPNG).ToString();
}

TEST(ProgramDownloadBar, TheBackgroundsDownloadShowsAsABarUntilThePictureIsThere) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  kc_test::ScriptedServer server;
  ProgramRun run {"downloadbar"};
  const std::string png = GreenPng();
  ASSERT_GT(png.size(), 4000u);
  std::atomic<bool> release {false};
  kc_test::HttpTestServer http([&](const kc_test::HttpRequest& r) {
    if (r.path != "/media/lobby.png") return kc_test::HttpReply::Full(404, "missing");
    kc_test::HttpReply whole = kc_test::HttpReply::Full(200, png, {"Content-Type: image/png"});
    const std::string bytes = whole.chunks.front();
    const size_t half = bytes.size() - png.size() / 2;
    kc_test::HttpReply reply;
    reply.chunks = {bytes.substr(0, half), bytes.substr(half)};
    // The second half waits until the test has seen the bar.
    reply.beforeChunk = [&](size_t) {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    return reply;
  });
  // Let the server's thread go even when the test stops early.
  struct Releaser {
    std::atomic<bool>& flag;
    ~Releaser() { flag = true; }
  } releaser {release};

  const std::string port = kc_app_test::ReadyGarden(server, run.ConfigFolder());
  RoomDescription lobby;
  lobby.id = 1;
  lobby.name = "Lobby";
  lobby.background = "lobby.png";
  server.Send(Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false) +
              kc_app_test::Welcome(12, kc_app_test::RoomMessage(lobby)));
  ASSERT_TRUE(run.Start({"keldar://garden.invalid:" + port + "/1"}));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Lobby")).has_value(); },
                      20000))
      << ReadText(run.SessionLog());

  std::optional<kc_app_test::Box> bar;
  EXPECT_TRUE(WaitFor([&] {
    auto image = x.Grab(*window);
    if (image) bar = kc_app_test::FindColour(*image, kTrack);
    return bar.has_value();
  }, 20000))
      << "no download bar while the background comes";
  if (bar) {
    EXPECT_EQ(bar->bottom - bar->top, 29) << "the track under its one-pixel highlight";
    EXPECT_GT(bar->right - bar->left, 100);
  }
  release = true;
  EXPECT_TRUE(WaitFor([&] {
    auto image = x.Grab(*window);
    return image && kc_app_test::FindColour(*image, kGreen) && !kc_app_test::FindColour(*image, kTrack);
  }, 20000))
      << "the picture arrived but the bar stayed";
  ASSERT_TRUE(x.SendDelete(*window));
  EXPECT_TRUE(run.WaitForExit(15000));
}

}  // namespace
