// The status line and the compact chat bar's status band of the real window, on a clock the
// test moves: display times, hints, whisper status, the one-shot style, the band's ink, and
// the band reaching the room painting through the hooks the program installs.
#include "mainwindow/chatbar/ChatBarInstall.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/gui/Label.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/UserInfo.h"
#include "tests/mainwindow/MainWindowFixture.h"

namespace kc_test {
namespace {

struct CountingRoom : TheRoom {
  int repaints { 0 };
  void RepaintWhole() override { ++repaints; }  // the band's expiry
  void PAINTROOMAtMostOncePerPeriod() override { ++repaints; }  // a band set, by a script or not
};

class StatusTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ChatBarServices::Current() = ChatBarServices {};
    ChatBarServices::Current().Microseconds = [this] { return now; };
    Pref::chatBarCompact = true;
    room = std::make_shared<CountingRoom>();
    w->roomarray.push_back(room);
    w->currentroom = room;
  }
  void TearDown() override {
    UninstallChatBar();
    ChatBarServices::Current() = ChatBarServices {};
    w->mBandExpiry.Cancel();
    room.reset();
    MainWindowTest::TearDown();
  }
  void At(double seconds) { now = 1e9 + seconds * 1e6; }
  void Say(const std::string& text, int64_t kind = 0) {
    w->StatusKind = kind;
    w->SetStatusMsg(text);
  }

  double now { 1e9 };
  std::shared_ptr<CountingRoom> room;
};

TEST_F(StatusTest, AnOrdinaryTextEndsAfterItsTimeAndTheSameTextRestartsItWithoutARepaint) {
  At(0);
  Say("Welcome");
  EXPECT_EQ(w->StatusBandText(), "Welcome");
  EXPECT_EQ(room->repaints, 1);
  At(4);
  Say("Welcome");
  EXPECT_EQ(room->repaints, 1) << "the same text repaints nothing";
  At(6.5);
  w->StatusBandExpire();  // an early call only waits on
  EXPECT_EQ(w->StatusBandText(), "Welcome");
  EXPECT_TRUE(w->mBandExpiry.Pending());
  At(10.1);
  w->StatusBandExpire();
  EXPECT_EQ(w->StatusBandText(), "");
  EXPECT_EQ(room->repaints, 2);
  // The same text with another kind is another message.
  Say("Door to Garden", 1);
  Say("Door to Garden", 0);
  EXPECT_EQ(room->repaints, 4);
}

TEST_F(StatusTest, AHintStaysAndAWhisperStatusClearsOnlyAHint) {
  At(0);
  Say("Door to Garden", 1);
  At(100);
  w->StatusBandExpire();
  EXPECT_EQ(w->StatusBandText(), "Door to Garden") << "a hint has no display time";
  Say("Whispering to: Ann", 2);
  EXPECT_EQ(w->StatusBandText(), "");
  EXPECT_EQ(w->mBandKind, 2);
  EXPECT_EQ(room->repaints, 2);
  Say("Welcome");
  Say("Whispering to: Bob", 2);
  EXPECT_EQ(w->StatusBandText(), "Welcome") << "a whisper status leaves an ordinary text";
  EXPECT_EQ(room->repaints, 3);
  EXPECT_EQ(w->StatusMsg(), "Whispering to: Bob") << "the label always shows the last text";
  // The classic style shows no band and leaves its state alone.
  Pref::chatBarCompact = false;
  Say("Classic");
  EXPECT_EQ(w->StatusBandText(), "");
  EXPECT_EQ(w->mBandText, "Welcome");
}

TEST_F(StatusTest, TheOneShotStyleIsCorrectedAndTheInkReadsOnTheBand) {
  struct Case {
    int64_t seconds, opacity;
    double wantSeconds;
    int64_t wantAlpha;
  } cases[] = {{0, -5, 6, 0}, {61, 300, 6, 255}, {60, 128, 60, 128}, {1, 235, 1, 235}};
  int n = 0;
  for (const auto& c : cases) {
    At(0);
    w->ShowColoredStatus("styled " + std::to_string(++n), fw::Color::RGB(10, 20, 30), true, c.seconds, c.opacity);
    EXPECT_DOUBLE_EQ(w->mBandUntilUs - now, c.wantSeconds * 1e6) << c.seconds;
    EXPECT_EQ(w->StatusBandAlpha(), c.wantAlpha) << c.opacity;
    EXPECT_EQ(w->mNextBandAlpha, 235) << "the style lasts one message";
  }
  EXPECT_TRUE(w->mStatusColored);
  EXPECT_EQ(w->StaticText2()->TextColor(), fw::Color::RGB(10, 20, 30));

  struct Ink {
    fw::Color band;
    bool hasColor;
    fw::Color ink;
  } inks[] = {{fw::Color::RGB(255, 255, 0), true, fw::Color::RGB(20, 20, 20)},
              {fw::Color::RGB(0, 0, 255), true, fw::Color::RGB(255, 255, 255)},
              {fw::Color::RGB(160, 160, 160), true, fw::Color::RGB(255, 255, 255)},
              {fw::Color::RGB(255, 255, 0), false, fw::Color::RGB(255, 255, 255)}};
  for (const auto& i : inks) {
    w->ShowColoredStatus("ink " + std::to_string(++n), i.band, i.hasColor, 6, 235);
    EXPECT_EQ(w->StatusBandInk(), i.ink);
    fw::Color out = fw::Color::RGB(1, 2, 3);
    EXPECT_EQ(w->StatusBandColor(out), i.hasColor);
    EXPECT_EQ(out, i.hasColor ? i.band : fw::Color::RGB(1, 2, 3));
  }
  EXPECT_FALSE(w->mStatusColored) << "a message without a colour gives the label its theme colour back";
}

TEST_F(StatusTest, AScriptSettingTheStatusInALoopLeavesOnePendingExpiry) {
  At(0);
  for (int i = 0; i < 1000; ++i) w->ShowColoredStatus("tick " + std::to_string(i), {}, false, 1, 235);
  EXPECT_TRUE(w->mBandExpiry.Pending());
  // Real time passes: the one expiry ends the last text, with the deadline passed.
  At(2);
  EXPECT_TRUE(RunLoopUntil([&] { return w->StatusBandText().empty(); }, 20000));
  EXPECT_FALSE(w->mBandExpiry.Pending());
}

TEST_F(StatusTest, TheRoomsStatusTextAndWhisperStatusReachTheLabelAndTheBandTheRoomDraws) {
  InstallChatBar();
  auto& hook = RoomModelHooks::Current().SetStatusText;
  ASSERT_TRUE(hook);
  hook(*room, "From the room script");
  EXPECT_EQ(w->StatusMsg(), "From the room script");
  TheRoom other;
  hook(other, "Not shown");
  EXPECT_EQ(w->StatusMsg(), "From the room script") << "a tab not shown keeps its status to itself";
  RoomModelHooks::Current().SetStatusHint(*room, "Door to Garden");
  EXPECT_EQ(w->mBandKind, 1);
  RoomModelHooks::Current().SetColoredStatusText(*room, "Tinted", fw::Color::RGB(255, 255, 0), true, 61, 300);
  EXPECT_EQ(w->StatusBandInk(), fw::Color::RGB(20, 20, 20));
  EXPECT_EQ(w->StatusBandAlpha(), 255);
  EXPECT_TRUE(w->mStatusColored);
  hook(*room, "From the room script");
  EXPECT_FALSE(w->mStatusColored) << "a plain script status gives the label its colour back";
  // The room's painting asks the window for the band through its hooks.
  room->CurrentBGWidth = 640;
  room->CurrentBGHeight = 400;
  if (auto view = w->ChatEnvironment1()) view->bg->SetBounds(0, 0, 640, 400);
  double l = 0, t = 0, width = 0, h = 0, size = 0;
  EXPECT_EQ(room->StatusBandRect(l, t, width, h, size), "From the room script");
  room->AddWhisperUser(31, "Ann");
  EXPECT_EQ(w->StatusMsg(), "Whispering to: Ann") << "the whisper status reaches the label";
  EXPECT_TRUE(w->StaticText2()->Italic());
  room->CancelWhisper();
  EXPECT_FALSE(w->StaticText2()->Italic());
  EXPECT_EQ(w->StatusMsg(), "");
}

// A whisper status change while the mouse rests on a user: the roll-over runs again there,
// so the user's scripts see it and the status line keeps showing that user.
TEST_F(StatusTest, AWhisperStatusChangeOverAUserRunsTheRollOverAgain) {
  InstallChatBar();
  auto ann = std::make_shared<UserInfo>();
  ann->userid = 31;
  ann->name = "Ann";
  ann->parentroom = room.get();
  // Wherever the pointer rests, Ann stands under it.
  ann->x = w->BGmouseX();
  ann->y = w->BGmouseY();
  room->user.push_back(ann);
  std::vector<std::string> events;
  RoomModelHooks::Current().triggerEvents = [&](TheRoomModel&, const std::string& e) { events.push_back(e); };
  room->mouseoveruserid = 31;
  room->setWhisperStatus();
  RoomModelHooks::Current().triggerEvents = nullptr;
  EXPECT_EQ(room->mouseoveruserid, 31);
  EXPECT_EQ(events, std::vector<std::string> {"ROLLOVERUSER"});
}

}  // namespace
}  // namespace kc_test
