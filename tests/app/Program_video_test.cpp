// The real program plays a room's video background: a room whose background is a video
// in the server's media folder shows the video's frames moving in the room view; the
// performance settings' switch stops it and starts it again.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramOptions.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Big32;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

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

// The program, logged on to a server whose lobby has a video background, in that room.
class VideoRoom {
public:
  explicit VideoRoom(const char* name) : run {name} {}
  bool Start() {
    const std::string port = std::to_string(server.Port());
    kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                           "{\"mtime\":1,\"entries\":{\"testbed.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
    const fs::path video = run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures" / "lobby.webm";
    fs::create_directories(video.parent_path());
    // Four seconds of a bouncing ball at 320 x 240.
    if (!kc_test::MakeTestVideo(video, kc_test::VideoKind::WebM, 320, 240, 25, 100)) return false;
    server.Send(kc_test::Opening(false));
    server.WaitForReceived(140);
    // The user's own arrival completes the log-on: without it the program gives the
    // connection up as timed out once the log-on deadline passes.
    server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
                Message(T("sinf"), Big32(0) + char(7) + "Testbed", 0, false) + RoomMessage("lobby.webm") +
                Message(T("nprs"), kc_app_test::Occupant(kOwnId, 300, 230, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false));
    if (!run.Start({"keldar://testbed.invalid:" + port + "/1"})) return false;
    return WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Lobby")).has_value(); }, 20000);
  }
  // The ball is white on black: the white pixels of the view's left columns, where the
  // video stands, with the room window raised first unless another window is kept clear
  // of those columns (a window just raised shows what covered it until it has repainted).
  std::vector<size_t> WhitePixels(bool raise = true) {
    std::vector<size_t> out;
    if (raise) x.Raise(*window);
    auto image = x.Grab(*window);
    if (!image) return out;
    for (size_t i = 0; i < image->pixels.size(); ++i)
      if (int(i % size_t(image->width)) < kVideoColumns && (image->pixels[i] & 0xFFFFFF) == 0xFFFFFF) out.push_back(i);
    return out;
  }
  // The window keeps its size (a room window snapped to the small video has no room for
  // the toolbar's Options button, and when it snaps depends on the machine's speed) and
  // no chat log window comes up over the others.
  void KeepTheWindowAlone() {
    kc_app_test::WithProfilePrefs(run, [] {
      Pref::SetMenuChecked("ViewSnapWindowtoRoomSize", false);
      Pref::SetMenuChecked("OptionsToolbar", true);
      Pref::SetMenuChecked("OptionsChatLog", false);
      Pref::LoadSavePrefs(false);
    });
  }
  static constexpr int kOwnId = 12;
  static constexpr int kVideoColumns = 400;
  kc_test::XObserver x;
  kc_test::ScriptedServer server;
  ProgramRun run;
  std::optional<kc_test::XObserver::WindowId> window;
};

TEST(ProgramVideo, AVideoBackgroundMovesInTheRoomView) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  VideoRoom room {"video"};
  ASSERT_TRUE(room.x.Ok()) << "no X display";
  ASSERT_TRUE(room.Start()) << ReadText(room.run.SessionLog());
  std::vector<size_t> first;
  ASSERT_TRUE(WaitFor([&] { return (first = room.WhitePixels()).size() > 50; }, 20000)) << "no video frame is drawn";
  EXPECT_TRUE(WaitFor([&] {
    auto now = room.WhitePixels();
    return now.size() > 50 && now != first;
  }, 15000)) << "the video does not move";
  ASSERT_TRUE(room.x.SendDelete(*room.window));
  EXPECT_TRUE(room.run.WaitForExit(15000));
}

// Some file of the profile holds the text (the room's chat log file among them).
bool ProfileHolds(const fs::path& profile, const std::string& text) {
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(profile, ec))
    if (e.is_regular_file() && e.path().filename() != "session.log" &&
        ReadText(e.path()).find(text) != std::string::npos)
      return true;
  return false;
}

TEST(ProgramVideo, ThePerformanceSwitchFreezesTheVideoBackgroundAndLetsItGoAgain) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  VideoRoom room {"videoswitch"};
  auto& x = room.x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  room.KeepTheWindowAlone();
  ASSERT_TRUE(room.Start()) << ReadText(room.run.SessionLog());
  std::vector<size_t> first;
  ASSERT_TRUE(WaitFor([&] { return (first = room.WhitePixels()).size() > 50; }, 20000)) << "no video frame is drawn";
  auto prefs = kc_app_test::clickOptions(x, room.run, room.window);
  ASSERT_TRUE(prefs) << "no preferences window came up";
  // 720 wide, and wider by what the pane list's names need; the pages move over by as much.
  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width >= 720; }, 10000));
  const int wider = shot->width - 720;
  // The preferences to the right of the video's columns (the display is 1280 wide): from
  // here on neither window is raised over the other, so each grab shows its own drawing.
  ASSERT_TRUE(x.Move(*prefs, 1280 - shot->width, 0));
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)).has_value(); }, 10000));
  const int top = shot->height - 638;
  // The "Performance" row, the tenth of the 28-pixel rows; the switch at 40, 90 of the pane
  // that stands at 155, 12.
  const int switchX = wider + 155 + 40 + 8, switchY = top + 12 + 90 + 10;
  // The row is chosen once it is drawn apart from the row above it, and the page is shown
  // once two grabs of it agree.
  auto pageShown = [&] {
    x.Raise(*prefs);
    shot = x.Grab(*prefs);
    if (!shot || shot->At(100, top + 9 * 28 + 2) == shot->At(100, top + 8 * 28 + 2)) return false;
    const auto again = x.Grab(*prefs);
    return again && again->Differences(*shot, 150 + wider, top, 570, 600) == 0;
  };
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*prefs, 50, top + 9 * 28 + 14);
    return WaitFor(pageShown, 3000);
  }, 20000)) << "the performance page did not show";
  // The tick of the switch's box crosses (5, 10) of it; (12, 12) stays the box's ground.
  auto ticked = [&] {
    x.Raise(*prefs);
    shot = x.Grab(*prefs);
    return shot && shot->At(wider + 195 + 5, top + 12 + 90 + 12) != shot->At(wider + 195 + 12, top + 12 + 90 + 12);
  };
  // What shows there before the page is drawn may look like a tick.
  ASSERT_TRUE(WaitFor([&] { return !ticked(); }, 10000));
  // A click that lands while the window is still taking its first events is lost: clicked
  // again while the box shows no tick.
  ASSERT_TRUE(WaitFor([&] {
    if (ticked()) return true;
    x.Click(*prefs, switchX, switchY);
    return WaitFor(ticked, 5000);
  }, 30000)) << "the switch did not take the click";
  EXPECT_TRUE(WaitFor([&] { return ProfileHolds(room.run.profile, "Disable backgrounds & doors animations: ON"); }, 15000))
      << "no line in the room's log file";
  // Frozen: two grabs a second apart show the ball in one place.
  EXPECT_TRUE(WaitFor([&] {
    const auto before = room.WhitePixels(false);
    kc_app_test::WaitFor([] { return false; }, 1000);
    const auto after = room.WhitePixels(false);
    return before.size() > 50 && before == after;
  }, 20000)) << "the video goes on moving";
  // Unticked: it moves again.
  x.Raise(*prefs);
  ASSERT_TRUE(WaitFor([&] {
    if (!ticked()) return true;
    x.Click(*prefs, switchX, switchY);
    return WaitFor([&] { return !ticked(); }, 5000);
  }, 30000)) << "the switch did not take the second click";
  const auto frozen = room.WhitePixels(false);
  EXPECT_TRUE(WaitFor([&] {
    auto now = room.WhitePixels(false);
    return now.size() > 50 && now != frozen;
  }, 15000)) << "the video stays still";
  // "Manage..." at 420, 540 of the widened pane shows the cache manager.
  std::optional<kc_test::XObserver::WindowId> manager;
  EXPECT_TRUE(WaitFor([&] {
    x.Raise(*prefs);
    x.Click(*prefs, wider + 155 + 420 + 60, top + 12 + 540 + 11);
    return WaitFor([&] { return (manager = x.MappedWindowTitled(room.run.pid, "Animation Cache Manager")).has_value(); },
                   3000);
  }, 20000)) << "no cache manager came up";
  room.run.Kill();
}

}  // namespace
