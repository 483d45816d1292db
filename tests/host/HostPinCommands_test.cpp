// MOVESPOTTOP and MOVESPOTBOTTOM from a script: the spot is pinned and the room regroups,
// except while the room is being authored.
#include "tests/host/HostTestSupport.h"

#include "room/model/RoomViewState.h"

using namespace kc_test;

namespace {

// Three scriptless spots start in list order 1, 2, 3; a typed script pins them and ids() reads the
// order back from the room's door list. The authoring flag sits in shared state that HostTest does
// not reset, so TearDown puts it back for later tests.
class HostPinCommands : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // Must follow HostTest::SetUp, which replaces these hooks with fresh ones.
    RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
    for (int64_t id : {1, 2, 3}) addSpot(id, "");
  }
  void TearDown() override {
    RoomViewState::Shared() = RoomViewState {};
    HostTest::TearDown();
  }
  std::vector<int64_t> ids() const {
    std::vector<int64_t> out;
    for (auto& d : room->door) out.push_back(d->id);
    return out;
  }
};

TEST_F(HostPinCommands, PinsRegroupTheSpotsOutsideAuthoringOnly) {
  kc().executeScript("1 MOVESPOTTOP 3 MOVESPOTBOTTOM", false);
  // Bottom-pinned spots come first, then unpinned, then top-pinned: layers -1, 0, 1.
  EXPECT_EQ(ids(), (std::vector<int64_t> {3, 2, 1}));
  EXPECT_EQ(room->RETURNdoorINDEX(1)->pinLayer, 1);
  EXPECT_EQ(room->RETURNdoorINDEX(3)->pinLayer, -1);
  EXPECT_TRUE(room->mHasPinnedDoors);

  RoomViewState::Shared().authoring = true;
  kc().executeScript("2 MOVESPOTTOP 99 MOVESPOTBOTTOM", false);
  EXPECT_EQ(room->RETURNdoorINDEX(2)->pinLayer, 0) << "not remembered for later";
  EXPECT_EQ(ids(), (std::vector<int64_t> {3, 2, 1}));
}

}  // namespace
