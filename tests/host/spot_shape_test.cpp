// The outline a spot keeps for drawing is made again after every kind of edit of its corners
// or its place, in a logged-on session with the script host in place: a corner dragged in
// authoring, SETSPOTPOINTS, the server's room set, an authoring save that could not be sent
// and was taken back, and a turn in authoring.
#include "tests/room/RoomInputTestSupport.h"

#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/draw/GraphicsPath.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"

using namespace kc_test;

namespace {

class SpotShapeEdits : public RoomInputTest {
protected:
  void SetUp() override {
    RoomInputTest::SetUp();
    HostHooks::Install(std::make_shared<HostHooks>());
    InstallScriptHost();
  }
  void TearDown() override {
    RoomInputTest::TearDown();
    UninstallScriptHost();
    HostHooks::Install(nullptr);
  }
  // Where the kept path starts: the spot's first corner in the room.
  static std::pair<double, double> Start(const DoorInfo& d) {
    const auto path = d.MacShapePath();
    if (!path) return {-1, -1};
    return {path->Segments()[0].x1, path->Segments()[0].y1};
  }
};

TEST_F(SpotShapeEdits, TheKeptOutlineFollowsEveryKindOfEdit) {
  auto d = addSpot(9, 200, 200, 40);
  view.authoringSpot = 0;
  struct Edit {
    const char* what;
    std::function<void()> make;
    std::pair<double, double> start;  // where the path starts afterwards; -1: not known here
  } edits[] = {
      {"a corner dragged",
       [&] {
         view.authoring = view.operatorOn = true;
         clock += 1000000;
         ASSERT_TRUE(session->bgmousedown(163, 160));
         ASSERT_EQ(session->MouseDownDoorXY[2], 1) << "the first corner taken";
         session->bgmousedrag(150, 140);
         view.authoring = view.operatorOn = false;
       },
       {150, 140}},
      {"SETSPOTPOINTS",
       [&] { KeldarController::Of(*session).executeScript("[ 5 6 50 6 50 50 ] 100 100 9 SETSPOTPOINTS", false); },
       {105, 106}},
      {"the server's room set",
       [&] {
         RoomDescription room;
         room.id = 1;
         room.name = "Lobby";
         RoomDescription::Spot s;
         s.id = 9;
         s.x = 300;
         s.y = 250;
         s.Points = {0, -7, -8, 20, 0, 0, 20};
         room.spots = {s};
         fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
         m.SetLittleEndian(false);
         server.Send(m.ToString());
         ASSERT_TRUE(RunLoopUntil([&] { return d->x == 300; }, 20000)) << "the room set came in";
         ASSERT_EQ(session->door.at(0), d) << "the spot kept its object";
       },
       {293, 242}},
      {"an authoring save taken back",
       [&] {
         session->ROOMINFOid = 0;  // nothing to save the room under
         const std::pair<double, double> before = Start(*d);
         ASSERT_FALSE(session->SaveDoorShape(*d, {1, 1, 30, 1, 30, 30}, 60, 60));
         ASSERT_EQ(d->x, 300) << "the spot as it was";
         ASSERT_EQ(Start(*d), before);
       },
       {293, 242}},
      {"a turn in authoring",
       [&] {
         view.authoring = view.operatorOn = true;
         session->AuthorDoorRotateRight();
         view.authoring = view.operatorOn = false;
         ASSERT_NE(d->Points[1], -7) << "turned";
       },
       {-1, -1}},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.what);
    const auto kept = d->MacShapePath();
    ASSERT_TRUE(kept);
    const auto keptStart = Start(*d);
    e.make();
    if (HasFatalFailure()) return;
    EXPECT_NE(d->MacShapePath(), kept) << "a new path";
    EXPECT_EQ(Start(*d), std::pair(double(d->x + d->Points[1]), double(d->y + d->Points[2]))) << "of the corners";
    if (e.start.first >= 0) {
      EXPECT_EQ(Start(*d), e.start);
    }
    EXPECT_EQ(std::pair(kept->Segments()[0].x1, kept->Segments()[0].y1), keptStart) << "the path handed out before";
  }
}

}  // namespace
