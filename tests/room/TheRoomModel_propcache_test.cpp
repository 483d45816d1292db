// The room as the prop cache sees it: asking again for a prop whose download failed.
#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

TEST_F(RoomFixture, AFailedWebPropIsAskedForAgainAt3000MsTimesTheRequestCount) {
  std::vector<int64_t> delays;
  room.onWebRequest = [&](int64_t id, int64_t ms) {
    if (id == 42) delays.push_back(ms);
  };
  std::vector<int64_t> ids { 42 };
  room.RequestProp(&ids);  // the first miss
  room.quepids = { 7, 42, 42 };
  room.PropRequestAgain(42);
  room.PropRequestAgain(42);
  EXPECT_EQ(delays, (std::vector<int64_t> { 50, 6000, 9000 }));
  EXPECT_EQ(room.quepids, (std::vector<int64_t> { 7 }));
  for (int i = 0; i < 10; ++i) room.PropRequestAgain(42);
  EXPECT_EQ(delays.size(), 10u);  // ten requests per prop and room at most
}
