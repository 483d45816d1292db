// The end of a room sent again and again by a server, in the room the real main window
// shows with the program's room input installed, the display's pointer resting on an
// occupant: however many the read holds, the pointer passes over the room once when the
// read is done (the occupant under it rolled over) and the room paints one frame.
#include <functional>
#include <string>

#include "app/RoomInputSide.h"
#include "platform/draw/Picture.h"
#include "platform/files/AtomicSave.h"
#include "platform/gui/Mouse.h"
#include "room/media/MediaFolders.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DisplayClipboardLock.h"

namespace kc_test {
namespace {

constexpr int32_t kPorchOwnId = 5, kPorchAnnId = 31;

class RoomEndPointerSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InstallRoomInput();
    saved_ = RoomModelHooks::Current().triggerEvents;
    RoomModelHooks::Current().triggerEvents = [this](TheRoomModel& r, const std::string& event) {
      if (event == "ROLLOVERUSER") ++rollovers;
      if (saved_) saved_(r, event);
    };
  }
  void TearDown() override {
    Globals::mPaintBenchActive = false;
    Globals::mPaintBenchLastDumpMicros = 0;
    RoomModelHooks::Current().triggerEvents = saved_;
    UninstallRoomInput();
    MainWindowTest::TearDown();
  }
  size_t Pongs() const { return kc_app_test::Pongs(server.Received()); }
  // The bytes, then a ping in the same write; true once it is answered.
  bool SendAndPing(const std::string& bytes) {
    const size_t before = Pongs();
    server.Send(bytes + Message(T("ping"), "", 0, false));
    return RunLoopUntil([&] { return Pongs() > before; }, 60000);
  }

  ScriptedServer server;
  int rollovers = 0;
  std::function<void(TheRoomModel&, const std::string&)> saved_;
};

TEST_F(RoomEndPointerSideTest, RepeatedRoomEndsPassThePointerOnceAReadAndPaintOneFrame) {
  DisplayPointerLock pointerLock;  // no other test program moves the pointer meanwhile
  auto room = w->currentroom;
  LogOnShownTab(server, false);
  auto view = w->ChatEnvironment1();
  // The room's picture fills the canvas as it stands: the window is not resized for it.
  const int64_t width = view->bg->Width(), height = view->bg->Height();
  auto picture = fw::Picture::New(width, height, 32);
  auto g = picture->Graphics();
  g->SetForeColor(fw::Color::RGB(60, 110, 150));
  g->FillRect(0, 0, double(width), double(height));
  fw::SaveAtomically(MediaFolders::Sub(MediaFolders::Root(), "Pictures").Child("lobby.png"),
                     picture->ToData(fw::Picture::FormatPNG).ToString());
  const int64_t sx = w->Left() + view->bg->Left() + 120, sy = w->Top() + view->Top() + view->bg->Top() + 100;
  Globals::LayoutMouseX = Globals::LayoutMouseY = -1;
  fw::Mouse::MoveTo(sx, sy);
  ASSERT_TRUE(RunLoopUntil([&] { return fw::Mouse::X() == sx && fw::Mouse::Y() == sy; }, 20000));
  const int64_t px = w->BGmouseX(), py = w->BGmouseY();
  // The move has reached the room (its pass notes the point).
  ASSERT_TRUE(RunLoopUntil([&] { return Globals::LayoutMouseX == px && Globals::LayoutMouseY == py; }, 20000));
  ASSERT_TRUE(px >= 30 && px < width - 30 && py >= 30 && py < height - 30) << px << "," << py;

  ASSERT_TRUE(SendAndPing(kc_app_test::BareRoomMessage(3, "Porch") +
                          Message(T("nprs"), kc_app_test::Occupant(kPorchOwnId, 10, 10, "Me"), kPorchOwnId, false) +
                          Message(T("nprs"), kc_app_test::Occupant(kPorchAnnId, int(px), int(py), "Ann"), kPorchAnnId, false) +
                          Message(T("endr"), "", 0, false)));
  ASSERT_TRUE(RunLoopUntil([&] { return room->CurrentBG && room->getUser(kPorchAnnId) && room->PAINTrects.size() <= 1; }, 20000));
  ASSERT_EQ(room->mouseoveruserid, kPorchAnnId) << "the entry's pass";

  struct Case {
    const char* what;
    int ends;
  } cases[] = { { "a lone end of the room", 1 }, { "a thousand in one read", 1000 } };
  // The entry's snap of the window to the room's size has ended: a resize paints of its own.
  ASSERT_TRUE(RunLoopUntil([&] { return !w->mLinuxSplashResizeTimer; }, 20000));
  ASSERT_TRUE(RunLoopUntil([&] {
    const int64_t wBefore = w->Width(), hBefore = w->Height();
    fw::DoEvents(50);
    return w->Width() == wBefore && w->Height() == hBefore;
  }, 20000));
  for (const auto& c : cases) {
    ASSERT_TRUE(RunLoopUntil([&] { return room->PAINTrects.size() <= 1; }, 20000)) << c.what;
    std::string ends;
    for (int k = 0; k < c.ends; ++k) ends += Message(T("endr"), "", 0, false);
    rollovers = 0;
    Globals::mPaintBenchActive = true;
    Globals::mPaintBenchLastDumpMicros = 1e300;  // the window's once-a-second report starts no count again
    Globals::mPaintBenchPaintRoomCount = 0;
    ASSERT_TRUE(SendAndPing(ends)) << c.what;
    ASSERT_TRUE(RunLoopUntil([&] { return room->PAINTrects.size() <= 1; }, 20000)) << c.what << ": no flush came";
    // A motion the display reports meanwhile (a crossing after the entry) may pass it once more.
    EXPECT_GE(rollovers, 1) << c.what << ": the pointer's passes";
    EXPECT_LE(rollovers, 2) << c.what << ": the pointer's passes";
    EXPECT_EQ(room->mouseoveruserid, kPorchAnnId) << c.what;
    // A frame for a pass at most, however many ends the read held.
    EXPECT_GE(Globals::mPaintBenchPaintRoomCount, 1) << c.what << ": frames";
    EXPECT_LE(Globals::mPaintBenchPaintRoomCount, rollovers) << c.what << ": frames";
    Globals::mPaintBenchActive = false;
  }
}

}  // namespace
}  // namespace kc_test
