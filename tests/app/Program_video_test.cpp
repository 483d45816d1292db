// The real program plays a room's video background: a room whose background is a video
// in the server's media folder shows the video's frames moving in the room view; the
// performance settings' switch stops it and starts it again.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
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

std::string RoomMessage(const std::string& background, const std::vector<RoomDescription::Spot>& spots = {},
                        const std::vector<RoomDescription::Picture>& pictures = {}) {
  RoomDescription room;
  room.id = 1;
  room.name = "Lobby";
  room.background = background;
  room.spots = spots;
  room.pictures = pictures;
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

// The program, logged on to a server whose lobby has a video background, in that room.
class VideoRoom {
public:
  explicit VideoRoom(const char* name) : run {name} {}
  // The room's description; the default has the video as its background.
  std::string description = RoomMessage("lobby.webm");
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
                Message(T("sinf"), Big32(0) + char(7) + "Testbed", 0, false) + description +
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

// A room script that asks the spot's video to play at every tick of the script clock,
// more often than the video's frame period: the video goes on moving in the room view.
TEST(ProgramVideo, ASpotVideoAskedToPlayAtEveryTickKeepsMoving) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  VideoRoom room {"spotvideo"};
  ASSERT_TRUE(room.x.Ok()) << "no X display";
  room.x.ParkPointer();
  room.KeepTheWindowAlone();
  RoomDescription::Spot spot;
  spot.id = 1;
  spot.name = "screen";
  spot.type = DoorInfo::kNormal;
  spot.x = 200;
  spot.y = 150;
  spot.Points = {0, -160, -120, 160, -120, 160, 120, -160, 120};
  spot.stateInfos = {RoomDescription::State {1, 0, 0}};
  spot.script = "ON ENTER { 1 1 SETSPOTVIDEOAUDIO 1 ME SETALARM }\nON ALARM { 1 SPOTPLAY 1 ME SETALARM }";
  // The video on the striped picture, which has no white of its own.
  kc_app_test::WriteLobbyPicture(room.run.profile / "data");
  room.description = RoomMessage("lobby.png", {spot}, {RoomDescription::Picture {1, "lobby.webm", 0}});
  ASSERT_TRUE(room.Start()) << ReadText(room.run.SessionLog());
  std::vector<size_t> first;
  ASSERT_TRUE(WaitFor([&] { return (first = room.WhitePixels()).size() > 50; }, 20000)) << "no video frame is drawn";
  // The frames move on while the script goes on asking: three different pictures in a row.
  std::vector<size_t> last = first;
  int changes = 0;
  EXPECT_TRUE(WaitFor([&] {
    auto now = room.WhitePixels();
    if (now.size() > 50 && now != last) {
      ++changes;
      last = now;
    }
    return changes >= 3;
  }, 20000)) << "the spot's video stands still while its script asks it to play";
  // Its sound track, asked for on entering, is extracted into the server's cache.
  const fs::path video = room.run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures" / "lobby.webm";
  const std::string extracting =
      "[VideoAudio] extracting: lobby.webm -> lobby.webm_" + std::to_string(fs::file_size(video)) + ".m4a";
  const fs::path ring = room.run.SessionLog().parent_path() / "crashring.log";
  EXPECT_TRUE(WaitFor([&] { return ReadText(ring).find(extracting) != std::string::npos; }, 20000)) << ReadText(ring);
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
