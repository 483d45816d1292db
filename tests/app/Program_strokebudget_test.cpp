// The real program in a room of a background near the largest size: the paint strokes the
// server sends are kept in room-size layers, one per depth, which count with the room's
// pictures, so a spot picture that would have fitted beside the background alone is
// refused when a state change shows it after both layers are drawn, with the budget that
// is left in its log line.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "room/media/PictureProbe.h"
#include "room/model/DrawInfo.h"
#include "tests/app/ProgramDecorationKit.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Big16;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::SolidPng;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int kRoomW = 4096, kRoomH = 4050, kSpotSide = 800;
constexpr uint32_t kBackground = 0x2A6F4D, kBackStroke = 0x00C000, kFrontStroke = 0x0000E0;

// A 'draw' message of an opaque filled rectangle across the room, rows top to bottom.
std::string Band(bool front, int top, int bottom, uint32_t rgb) {
  const uint16_t type = uint16_t(DrawInfo::kClosed | (front ? DrawInfo::kFront : 0));
  const std::string colour = Big16(uint16_t((rgb >> 16 & 255) << 8)) + Big16(uint16_t((rgb >> 8 & 255) << 8)) +
                             Big16(uint16_t((rgb & 255) << 8));
  // Pen size, corners after the first, colour, then the corners as steps (rows, then columns).
  std::string record = Big16(0) + Big16(3) + colour + Big16(uint16_t(top)) + Big16(0) + Big16(0) +
                       Big16(uint16_t(kRoomW)) + Big16(uint16_t(bottom - top)) + Big16(0) + Big16(0) +
                       Big16(uint16_t(-kRoomW));
  record += std::string(4, '\0');  // no pen: opacity 0
  record += char(255) + std::string { char(rgb >> 16), char(rgb >> 8), char(rgb) };
  return Message(T("draw"), std::string(4, '\0') + Big16(type) + std::string(4, '\0') + record, 0, false);
}

class ProgramStrokeBudget : public ::testing::Test {
protected:
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
  }
  void TearDown() override {
    if (run) run->Kill();
  }
  std::string Ring() const { return ReadText(run->SessionLog().parent_path() / "crashring.log"); }

  kc_test::XObserver x;
  std::map<std::string, std::string> media { { "vast.png", SolidPng(kRoomW, kRoomH, kBackground) },
                                             { "late.png", SolidPng(kSpotSide, kSpotSide, 0xC03030) } };
  kc_test::HttpTestServer http { [this](const kc_test::HttpRequest& r) {
    const auto it = r.path.rfind("/media/", 0) == 0 ? media.find(r.path.substr(7)) : media.end();
    if (it == media.end()) return kc_test::HttpReply::Full(404, "missing");
    return kc_test::HttpReply::Full(200, it->second, { "Content-Type: image/png" });
  } };
  kc_test::ScriptedServer server;
  std::unique_ptr<ProgramRun> run;
};

TEST_F(ProgramStrokeBudget, TheStrokeLayersLeaveNoRoomForASpotPictureThatFitBesideTheBackground) {
  constexpr int64_t kLeft = PictureProbe::kRoomPixels - 3 * int64_t(kRoomW) * kRoomH;
  static_assert(kSpotSide * kSpotSide > kLeft, "refused beside the background and both layers");
  static_assert(kSpotSide * kSpotSide <= PictureProbe::kRoomPixels - int64_t(kRoomW) * kRoomH,
                "kept beside the background alone");
  RoomDescription garden;
  garden.id = 4;
  garden.name = "Garden";
  garden.background = "vast.png";
  RoomDescription::Spot spot;
  spot.id = 2;
  spot.x = 300;
  spot.y = 200;
  spot.Points = { 0, -30, -30, -30, 30, 30, 30, 30, -30 };
  spot.stateInfos.push_back({ 0, 0, 0 });  // no picture until the state changes
  spot.stateInfos.push_back({ 1, 0, 0 });
  garden.spots.push_back(spot);
  garden.pictures.push_back({ 1, "late.png", -1 });

  run = std::make_unique<ProgramRun>("strokebudget");
  const std::string port = kc_app_test::ReadyGarden(server, run->ConfigFolder());
  server.Send(kc_app_test::Welcome(kOwnId, Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false) +
                                               kc_app_test::RoomMessage(garden) +
                                               Message(T("nprs"), Occupant(kOwnId, 450, 330, "Me"), kOwnId, false)));
  ASSERT_TRUE(run->Start({ "keldar://garden.invalid:" + port + "/4" }));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run->pid, "Testbed - Garden")).has_value(); }, 20000))
      << ReadText(run->SessionLog());
  auto shows = [&](std::initializer_list<uint32_t> colours) {
    auto image = x.Grab(*window);
    if (!image) return false;
    for (uint32_t c : colours)
      if (!kc_app_test::FindColour(*image, c)) return false;
    return true;
  };
  ASSERT_TRUE(WaitFor([&] { return shows({ kBackground }); }, 30000)) << "the background is not drawn\n" << Ring();

  // A band behind the occupants over the top of the room, one in front of them below it.
  server.Send(Band(false, 0, 300, kBackStroke) + Band(true, 150, kRoomH, kFrontStroke));
  ASSERT_TRUE(WaitFor([&] { return shows({ kBackStroke, kFrontStroke }); }, 30000))
      << "the strokes are not drawn\n" << Ring();

  server.Send(Message(T("sSta"), Big16(4) + Big16(2) + Big16(1), 0, false));  // the spot shows its picture
  const std::string refused = "refused as unreadable: late.png claims 800 x 800 pixels, past the budget of " +
                              std::to_string(kLeft);
  EXPECT_TRUE(WaitFor([&] { return Ring().find(refused) != std::string::npos; }, 30000))
      << "no refusal with the layers counted:\n" << Ring();
}

}  // namespace
