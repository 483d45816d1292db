// The real program plays a room's video background: a room whose background is a video
// in the server's media folder shows the video's frames moving in the room view.
#include <gtest/gtest.h>

#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string RoomMessage(const std::string& background) {
  RoomDescription room;
  room.id = 1;
  room.name = "Lobby";
  room.background = background;
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

TEST(ProgramVideo, AVideoBackgroundMovesInTheRoomView) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  kc_test::ScriptedServer server;
  ProgramRun run{"video"};
  const std::string port = std::to_string(server.Port());
  kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                         "{\"mtime\":1,\"entries\":{\"testbed.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
  const fs::path video = run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures" / "lobby.webm";
  fs::create_directories(video.parent_path());
  // Four seconds of a bouncing ball at 320 x 240.
  ASSERT_TRUE(kc_test::MakeTestVideo(video, kc_test::VideoKind::WebM, 320, 240, 25, 100));

  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  server.Send(Message(T("uSta"), std::string(2, '\0'), 12, false) +
              Message(T("sinf"), Big32(0) + char(7) + "Testbed", 0, false) + RoomMessage("lobby.webm") +
              Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://testbed.invalid:" + port + "/1"}));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Lobby")).has_value(); },
                      20000))
      << ReadText(run.SessionLog());
  // The ball is white on black: the white pixels of the view move from grab to grab.
  auto whitePixels = [&]() -> std::vector<size_t> {
    std::vector<size_t> out;
    auto image = x.Grab(*window);
    if (!image) return out;
    for (size_t i = 0; i < image->pixels.size(); ++i)
      if ((image->pixels[i] & 0xFFFFFF) == 0xFFFFFF) out.push_back(i);
    return out;
  };
  std::vector<size_t> first;
  ASSERT_TRUE(WaitFor([&] { return (first = whitePixels()).size() > 50; }, 20000)) << "no video frame is drawn";
  EXPECT_TRUE(WaitFor([&] {
    auto now = whitePixels();
    return now.size() > 50 && now != first;
  }, 15000)) << "the video does not move";
  ASSERT_TRUE(x.SendDelete(*window));
  EXPECT_TRUE(run.WaitForExit(15000));
}

}  // namespace
