/*
 * Checks what the room model offers or announces without being asked: props put forward for
 * upload, worn props offered by the periodic tick, and the user's own decoration sent to others.
 * Offers arrive through `onWebRegister` and are collected in `posts`, one list per call, while
 * messages to the server are read from `room.sent`. An id offered once is held back until the
 * bookkeeping is reset.
 */
#include "tests/props/decorations/DecorationTestKit.h"
#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

namespace {
class KeepAliveTest : public RoomFixture {
protected:
  std::vector<std::vector<int64_t>> posts;
  void SetUp() override {
    RoomFixture::SetUp();
    room.onWebRegister = [this](const std::vector<int64_t>& w) { posts.push_back(w); };
  }
};
}  // namespace

TEST_F(KeepAliveTest, EachIdIsOfferedOncePerConnection) {
  room.SuggestPropUploads({ 5, 6, 7 });
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].back(), 7);  // recorded first, goes first
  EXPECT_EQ(room.quepids, (std::vector<int64_t> { 7, 6, 5 }));
  room.SuggestPropUploads({ 5, 6 });
  room.SuggestPropUploads({});
  room.SuggestPropUpload(7);
  EXPECT_EQ(posts.size(), 1u);
  // Forgets which ids were offered, so 7 goes out a second time, and leaves the timer running.
  room.ResetPropBookkeeping();
  EXPECT_TRUE(room.mPropKeepAlive->Enabled());
  EXPECT_EQ(room.mPropKeepAlive->Period(), 1800000);
  room.SuggestPropUpload(7);
  EXPECT_EQ(posts.size(), 2u);
}

TEST_F(KeepAliveTest, TheTickOffersWornExtendedPropsNotYetOffered) {
  // Only prop 1 carries the `kWebP` flag, so wearing prop 2 alone leads to no offer.
  for (int64_t id : { 2, 1 }) cache(std::make_shared<PropInfo>(id, 0, 0, 0, id == 1 ? PropInfo::kWebP : 0, nullptr));
  room.OwnPropIDs = { 2 };
  room.PropKeepAliveTick();
  EXPECT_TRUE(posts.empty());
  room.OwnPropIDs = { 1, 2 };
  // A tick while disconnected posts nothing and does not mark prop 1 as offered, since the tick
  // after reconnecting still posts it.
  room.connected = false;
  room.PropKeepAliveTick();
  EXPECT_TRUE(posts.empty());
  room.connected = true;
  room.PropKeepAliveTick();
  EXPECT_EQ(posts, (std::vector<std::vector<int64_t>> { { 1 } }));
}

TEST_F(KeepAliveTest, DecorationsGoToTheOthersInTheRoom) {
  room.ownId = 5;
  room.lastDecoID = 123;
  // 5 is the own id. It and the 0 are left out of the recipients, which leaves 7 and 9.
  for (int64_t id : { 5, 7, 0, 9 }) room.ReceiveNewUser(NewUserMessage({ id, 10, 10, 0, 0, "u" }, id));
  room.sent.clear();
  room.broadcastDecoToRoom();  // not the shown room
  EXPECT_TRUE(room.sent.empty());
  hooks.IsShownRoom = [](const TheRoomModel&) { return true; };
  room.broadcastDecoToRoom();
  ASSERT_EQ(room.sent.size(), 1u);
  // Each recipient takes four bytes in the connection's byte order: 7 is 0,0,0,7 here and 7,0,0,0
  // once `little` is set.
  EXPECT_EQ(room.sent[0], "blow 0 0 5 0,0,0,7,0,0,0,9, 1684366191 123");
  room.little = true;
  // A decoration id of -1 is sent as 0.
  room.lastDecoID = -1;
  room.sendDecoToUser(7);
  EXPECT_EQ(room.sent.back(), "blow 0 0 5 7,0,0,0, 1684366191 0");
  room.sent.clear();
  room.sendDecoToUser(0);
  room.sendDecoToUser(5);
  EXPECT_TRUE(room.sent.empty());
}

TEST_F(KeepAliveTest, ArrivalsSendTheOwnDecorationAndTakeItFromTheSettings) {
  decotest::Store store;
  decotest::FakeRoom shown;
  shown.Show();
  settings.currentDecorationID = 44;
  room.ReceiveNewUser(NewUserMessage({ 5, 10, 10, 0, 0, "Me" }, 5));
  EXPECT_EQ(room.lastDecoID, 44);
  EXPECT_EQ(room.currentUser->currentDecorationID, 44);
  ASSERT_TRUE(DecorationManager::mLastTouchTime) << "the own decoration is offered for upload";
  EXPECT_EQ(DecorationManager::mLastTouchTime->count(44), 1u);
  room.ReceiveNewUser(NewUserMessage({ 8, 10, 10, 0, 0, "Other" }, 8));
  // Goes to the newcomer alone, not to the whole room again.
  EXPECT_EQ(room.sent.back(), "blow 0 0 5 0,0,0,8, 1684366191 44");
}
