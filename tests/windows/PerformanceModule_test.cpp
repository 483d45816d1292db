// Switching room animations off and on in the real main window: the shown room's video
// timers stop and start at once, a background tab's are left to their own next step, and
// the setting is kept.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "graphics/VideoBGPlayer.h"
#include "room/media/RoomMediaHooks.h"
#include "room/media/RoomMediaInstall.h"
#include "room/media/RoomVideoPlayers.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/VideoFixture.h"
#include "windows/prefs/PerformanceModule.h"

namespace kc_test {
namespace {

class PerformanceSwitch : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallRoomMedia();
    RoomVideoPlayers::Install();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    RoomMediaHooks::Current() = RoomMediaHooks();
  }
  std::shared_ptr<VideoBGPlayer> PlayVideoIn(TheRoom& room, const std::string& name) {
    const auto path = FreshFolder("perfswitch") / name;
    EXPECT_TRUE(MakeTestVideo(path, VideoKind::WebM, 64, 48, 25, 100));
    EXPECT_TRUE(room.LoadBackgroundPic(nullptr, true, fw::FolderItem(path.string())));
    return RoomVideoPlayers::VideoOf(room.videoBGPlayer);
  }
};

TEST_F(PerformanceSwitch, OnlyTheShownRoomsTimersSwitchAtOnce) {
  auto hidden = AddTab("Hidden");
  auto hiddenVideo = PlayVideoIn(*hidden, "hidden.webm");
  auto shown = AddTab("Shown");
  ASSERT_EQ(w->currentroom, shown);
  auto shownVideo = PlayVideoIn(*shown, "shown.webm");
  ASSERT_TRUE(hiddenVideo && shownVideo);
  ASSERT_TRUE(hiddenVideo->Enabled() && shownVideo->Enabled());

  PerformanceModule::roomAnimDisabled_Action(true);
  EXPECT_TRUE(Pref::roomAnimDisabled);
  EXPECT_FALSE(shownVideo->Enabled());
  EXPECT_TRUE(hiddenVideo->Enabled()) << "a background tab's players are not touched";
  // The background tab's player stops itself at its next step.
  EXPECT_TRUE(RunLoopUntil([&] { return !hiddenVideo->Enabled(); }, 10000));

  PerformanceModule::roomAnimDisabled_Action(false);
  EXPECT_FALSE(Pref::roomAnimDisabled);
  EXPECT_TRUE(shownVideo->Enabled());
  EXPECT_FALSE(hiddenVideo->Enabled());
  const int64_t frame = shownVideo->CurrentFrame();
  EXPECT_TRUE(RunLoopUntil([&] { return shownVideo->CurrentFrame() != frame; }, 20000)) << "the shown video is still";
}

}  // namespace
}  // namespace kc_test
