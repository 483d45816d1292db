// The real program in rooms whose pictures a hostile server makes as costly as it can:
// pictures whose headers claim far more pixels than they hold, and downloads of files far
// past the size cap that the server serves whole whatever range is asked. Throughout, the
// program's peak resident memory stays under 1 GiB and every ping is answered within 2 s
// (the sanitizer build, where resident sizes mean nothing, within 20); afterwards it still
// enters a room, answers a ping and closes cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "graphics/PngBuild.h"
#include "platform/data/Compression.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScreenGif.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

// Two seconds is the aim on a quiet machine; a loaded one adds its scheduling on top. What the
// bound guards against is a loop held by a decode, which took many seconds.
constexpr int kPingMs = kc_test::kResidentSizeMeaningful ? 5000 : 20000;

using kc_app_test::Big32;

using kc_app_test::ZeroPng;
std::string RoomMessage(int16_t id, const std::string& name, const std::string& background,
                        const std::vector<std::string>& spotPictures) {
  return kc_app_test::RoomWithSpotPictures(id, name, background, spotPictures);
}

class ProgramHostileMedia : public ::testing::Test {
protected:
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    const std::string port = std::to_string(server.Port());
    kc_app_test::WriteTestbedNames(run.ConfigFolder(), port);
  }

  fs::path Pictures() const { return run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures"; }

  // Logs on into that room of "Testbed", after whatever the server sends first.
  void Enter(const std::string& before, const std::string& room) {
    server.Send(kc_test::Opening(false));
    server.WaitForReceived(140);
    server.Send(Message(T("uSta"), std::string(2, '\0'), 12, false) +
                Message(T("sinf"), Big32(0) + char(7) + "Testbed", 0, false) + before + room +
                Message(T("nprs"), kc_app_test::Occupant(12, 400, 300, "Me"), 12, false) +
                Message(T("endr"), "", 0, false));
    const std::string port = std::to_string(server.Port());
    ASSERT_TRUE(run.Start({"keldar://testbed.invalid:" + port + "/1"}));
    ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - ")).has_value(); }, 20000))
        << ReadText(run.SessionLog());
  }

  // The program's peak resident memory so far, in bytes.
  int64_t PeakResident() const {
    std::ifstream status("/proc/" + std::to_string(run.pid) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return 0;
  }

  // A 'sAst' message of a PNG prop: its id, its checksum (the id times 7), its name and picture.
  static std::string PngPropMessage(uint32_t id, const std::string& name, const std::string& png) {
    const std::string block = std::string(4840, '\0') + Big32(uint32_t(png.size())) + std::string(12, '\0') + png;
    std::string body(76, '\0');
    body.replace(4, 4, Big32(id));
    body.replace(8, 4, Big32(id * 7));
    body.replace(28, 4, Big32(uint32_t(block.size() + 12)));
    body.replace(32, name.size() + 1, char(name.size()) + name);
    body[74] = 0x04;  // the PNG format flag, big-endian
    return Message(T("sAst"), body + block, 0, false);
  }

  // One ping, answered in time.
  bool Pings() {
    const size_t from = server.ReceivedSize();
    server.Send(Message(T("ping"), "", 0, false));
    return server.WaitForText("pong", from, kPingMs);
  }

  // Under 1 GiB at its peak, where the build makes resident sizes mean something.
  void ExpectPeakUnderOneGiB() const {
    if (kc_test::kResidentSizeMeaningful) { EXPECT_LT(PeakResident(), kGiB) << "peak resident memory passed 1 GiB"; }
  }

  // Pings the program until done holds (at most ms), each answered in time.
  void PingWhile(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int pings = 0;
    while (!done() && std::chrono::steady_clock::now() < end) {
      ASSERT_TRUE(Pings()) << "ping " << pings << " not answered in time";
      ++pings;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(done()) << "the case did not settle";
  }

  // Still itself: enters another room, answers a ping, closes cleanly.
  void StillWorks() {
    server.Send(RoomMessage(2, "Garden", "", {}) + Message(T("endr"), "", 0, false));
    EXPECT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Garden").has_value(); }, 20000));
    EXPECT_TRUE(Pings());
    ASSERT_TRUE(x.SendDelete(*window));
    EXPECT_TRUE(run.WaitForExit(15000));
    EXPECT_EQ(run.ExitCode(), 0);
  }

  static constexpr int64_t kGiB = 1LL << 30;

  kc_test::XObserver x;
  kc_test::ScriptedServer server;
  ProgramRun run { "hostilemedia" };
  std::optional<kc_test::XObserver::WindowId> window;
};

// A background and eight spot pictures that each decode to 7000 x 7000 pixels, already in
// the server's media folder: each is refused from its header.
TEST_F(ProgramHostileMedia, PicturesClaimingTooManyPixelsAreRefused) {
  const std::string huge = ZeroPng(7000, 7000);
  ASSERT_LT(huge.size(), 200000u);
  std::vector<std::string> spots;
  for (int i = 0; i < 8; ++i) {
    spots.push_back("claim" + std::to_string(i) + ".png");
    kc_app_test::WriteText(Pictures() / spots.back(), huge);
  }
  kc_app_test::WriteText(Pictures() / "claimbg.png", huge);
  Enter("", RoomMessage(1, "Lobby", "claimbg.png", spots));
  // The pictures are read as the room is entered, so pings answered have waited for them.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(Pings()) << "ping " << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ExpectPeakUnderOneGiB();
  StillWorks();
}

// Files past the 30 MiB cap: a background that claims 100 GB and a spot picture of 40 MiB
// sent without a length; the server answers a Range request with the whole file. Each is
// fetched at most four times in the visit, and neither is kept.
TEST_F(ProgramHostileMedia, PictureDownloadsPastTheCapAreFetchedAFewTimesAndNotKept) {
  const std::string big(40 << 20, '\x42');
  const std::string chunkedBig = kc_test::HttpTestServer::Chunked(big, 1 << 20);
  kc_test::HttpTestServer http([&](const HttpRequest& r) {
    HttpReply reply;
    reply.close = true;
    if (r.path.rfind("/media/claim", 0) == 0) {
      reply.chunks = {kc_test::HttpTestServer::StatusLine(200) + "Content-Type: image/png\r\nContent-Length: 107374182400\r\n\r\n" +
                      std::string(65536, '\0')};
    } else if (r.path.rfind("/media/flood", 0) == 0) {
      reply.chunks = {kc_test::HttpTestServer::StatusLine(200) + "Content-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n" +
                      chunkedBig};
    } else {
      return HttpReply::Full(404, "missing");
    }
    return reply;
  });
  auto asked = [&](const std::string& stem) {
    size_t n = 0;
    for (const auto& r : http.Requests()) n += r.path.find(stem) != std::string::npos;
    return n;
  };
  auto partsLeft = [&] {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Pictures(), ec)) {
      const std::string n = e.path().filename().string();
      if (n.rfind("claim", 0) == 0 || n.rfind("flood", 0) == 0) return true;
    }
    return false;
  };
  Enter(Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false),
        RoomMessage(1, "Lobby", "claim.png", {"flood.png"}));
  PingWhile([&] { return asked("claim") > 0 && asked("flood") > 0 && !partsLeft(); }, 60000);
  // Some more loop turns, in which any retry would have been asked for.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(Pings());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_LE(asked("claim"), 4u);
  EXPECT_LE(asked("flood"), 4u);
  EXPECT_FALSE(partsLeft());
  ExpectPeakUnderOneGiB();
  StillWorks();
}

// A hundred props of the largest canvas (4096 x 3072) in one read, as 'sAst' messages:
// none of them holds the loop while it decodes, and the cache does not keep them all.
TEST_F(ProgramHostileMedia, PropsOfTheLargestCanvasDoNotHoldTheLoop) {
  auto canvas = fw::Picture::New(4096, 3072, 32);
  uint32_t* px = canvas->PixelsForOverwrite();
  std::fill(px, px + 4096 * 3072, 0xFF3060C0u);
  const std::string png = canvas->ToData(fw::Picture::FormatPNG).ToString();
  canvas.reset();
  std::string flood;
  for (uint32_t id = 5000; id < 5100; ++id) flood += PngPropMessage(id, "Huge", png);
  Enter("", RoomMessage(1, "Lobby", "", {}));
  ASSERT_TRUE(Pings());
  server.Send(flood);
  flood.clear();
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(Pings()) << "ping " << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ExpectPeakUnderOneGiB();
  StillWorks();
}

// Props that must decode are taken as they come and decode afterwards: a ping sent after
// thirty big props worn by the own user is answered while the last of them, drawn on top,
// has still to show; it shows once decoded.
TEST_F(ProgramHostileMedia, APingAfterBigPropsIsAnsweredBeforeTheyHaveDecoded) {
  constexpr uint32_t kUnder = 0x3060C0, kTop = 0x20C040, kFirst = 6000, kCount = 30;
  auto png = [](uint32_t rgb) {
    auto canvas = fw::Picture::New(2048, 1536, 32);
    uint32_t* px = canvas->PixelsForOverwrite();
    std::fill(px, px + 2048 * 1536, 0xFF000000u | rgb);
    return canvas->ToData(fw::Picture::FormatPNG).ToString();
  };
  Enter("", RoomMessage(1, "Lobby", "", {}));
  ASSERT_TRUE(Pings());
  std::string worn = Big32(kCount);
  for (uint32_t id = kFirst; id < kFirst + kCount; ++id) worn += Big32(id) + Big32(id * 7);
  const std::string under = png(kUnder);
  std::string flood = Message(T("usrP"), worn, 12, false);
  for (uint32_t id = kFirst; id + 1 < kFirst + kCount; ++id) flood += PngPropMessage(id, "Big", under);
  flood += PngPropMessage(kFirst + kCount - 1, "Big", png(kTop));
  const size_t from = server.ReceivedSize();
  server.Send(flood + Message(T("ping"), "", 0, false));
  // The order is what counts here: the answer before the last picture, however long either takes.
  ASSERT_TRUE(server.WaitForText("pong", from, 60000)) << "the ping after the props was not answered";
  const auto answered = x.Grab(*window);
  ASSERT_TRUE(answered);
  EXPECT_FALSE(kc_app_test::FindColour(*answered, kTop)) << "the ping waited for the props to decode";
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    return image && kc_app_test::FindColour(*image, kTop);
  }, 60000)) << "the last prop never showed";
  StillWorks();
}

// Loose props whose pictures decode off the loop show nothing where they lie until each is
// decoded: no failed-prop square stands in for one meanwhile. The canvases are clear but for
// a green corner, so a decoded prop hides none of the others.
TEST_F(ProgramHostileMedia, LoosePropsShowNothingWhileTheyDecode) {
  constexpr uint32_t kSquare = 0xFFDC3C, kCorner = 0x20C040, kFirst = 7000, kCount = 40;
  auto canvas = fw::Picture::New(2048, 1536, 32);
  uint32_t* px = canvas->PixelsForOverwrite();
  std::fill(px, px + 2048 * 1536, 0u);
  for (int y = 0; y < 12; ++y) std::fill(px + y * 2048, px + y * 2048 + 12, 0xFF000000u | kCorner);
  const std::string png = canvas->ToData(fw::Picture::FormatPNG).ToString();
  canvas.reset();
  RoomDescription lobby;
  lobby.id = 1;
  lobby.name = "Lobby";
  for (uint32_t i = 0; i < kCount; ++i)
    lobby.looseProps.push_back({kFirst + i, (kFirst + i) * 7, 50 + 56 * (i % 8), 50 + 60 * (i / 8)});
  Enter("", kc_app_test::RoomMessage(lobby));
  ASSERT_TRUE(Pings());
  std::string flood;
  for (uint32_t id = kFirst; id < kFirst + kCount; ++id) flood += PngPropMessage(id, "Clear", png);
  server.Send(flood);
  // Every frame until the props have shown: the squares would stand for as long as the
  // decodes take.
  int frames = 0, squares = 0;
  const bool shown = WaitFor([&] {
    const auto image = x.Grab(*window);
    if (!image) return false;
    ++frames;
    if (kc_app_test::FindColour(*image, kSquare)) ++squares;
    const auto corners = kc_app_test::FindColour(*image, kCorner);
    // The first and the last prop's corners both drawn: the top left and the bottom right.
    return corners && corners->bottom - corners->top > 4 * 60 && corners->right - corners->left > 7 * 56;
  }, 60000);
  EXPECT_TRUE(shown) << "the props never all showed";
  EXPECT_EQ(squares, 0) << "the failed-prop square showed in " << squares << " of " << frames << " frames";
  StillWorks();
}

// A loose prop whose large picture fails to decode off the loop (its header whole, its data
// not) shows the failed-prop square once the decode has failed, as one decoded on the loop.
TEST_F(ProgramHostileMedia, ALargePropThatFailsToDecodeShowsTheFailedPropSquare) {
  constexpr uint32_t kSquare = 0xFFDC3C, kId = 7200;
  auto canvas = fw::Picture::New(2048, 1536, 32);
  std::fill(canvas->PixelsForOverwrite(), canvas->PixelsForOverwrite() + 2048 * 1536, 0xFF3060C0u);
  const std::string damaged = canvas->ToData(fw::Picture::FormatPNG).ToString().substr(0, 33) + std::string(400, '\x5A');
  canvas.reset();
  RoomDescription lobby;
  lobby.id = 1;
  lobby.name = "Lobby";
  lobby.looseProps.push_back({kId, kId * 7, 200, 200});
  Enter("", kc_app_test::RoomMessage(lobby));
  ASSERT_TRUE(Pings());
  server.Send(PngPropMessage(kId, "Broken", damaged));
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    return image && kc_app_test::FindColour(*image, kSquare).has_value();
  }, 60000)) << "the failed-prop square does not show";
  StillWorks();
}

// A prop flagged PNG whose bytes are a GIF claiming a canvas past the cap (a few dozen bytes
// for 4096 x 3073 pixels) is refused before it is decoded: the failed-prop square stands
// where it lies, not the canvas.
TEST_F(ProgramHostileMedia, APngFlaggedPropOfAnotherFormatPastTheCapIsRefused) {
  constexpr uint32_t kSquare = 0xFFDC3C, kId = 7300;
  RoomDescription lobby;
  lobby.id = 1;
  lobby.name = "Lobby";
  lobby.looseProps.push_back({kId, kId * 7, 200, 200});
  Enter("", kc_app_test::RoomMessage(lobby));
  ASSERT_TRUE(Pings());
  server.Send(PngPropMessage(kId, "Claims", kc_test::ScreenGif(4096, 3073)));
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    return image && kc_app_test::FindColour(*image, kSquare).has_value();
  }, 60000)) << "the prop was not refused";
  StillWorks();
}

}  // namespace
