/*
 * Checks how a drop point in the view becomes a place in the room, for a prop from the bag and for
 * a bare corner.
 */
#include "mainwindow/roomview/RoomDrop.h"

#include <gtest/gtest.h>

namespace {

TEST(RoomDropTest, ABagPropLandsCentredInItsCellOrAtTheRecordedPicture) {
  struct Case {
    const char* name;
    RoomDrop::BagDrop drop;
    int64_t x, y;
  };
  // Without a full recorded size, half of cell minus picture is added before the division by the
  // zoom. Cell 44 with 60 x 30 at zoom 1.5 gives (100 - 8) / 1.5 = 61 and (50 + 7) / 1.5 = 38.
  const Case cases[] = {
      {"recorded size, zoom 2", {200, 100, 2.0, 60, 30, false, 0, 0}, 100, 50},
      {"recorded size, zoom 1.5", {200, 100, 1.5, 60, 30, false, 60, 30}, 133, 66},
      {"cell 44, cached 60 x 30, zoom 1.5", {100, 50, 1.5, 0, 0, false, 60, 30}, 61, 38},
      {"cell 88, cached 60 x 30, zoom 2", {100, 50, 2.0, 0, 0, true, 60, 30}, 57, 39},
      {"cell 44, not cached", {100, 50, 1.0, 0, 0, false, 0, 0}, 100, 50},
      {"cell 88, not cached, zoom 2", {100, 50, 2.0, -1, -1, true, 0, 0}, 50, 25},
      {"one recorded side keeps the cell for the other", {100, 50, 1.0, 60, 0, false, 10, 10}, 92, 50},
      {"left of the canvas truncates toward zero", {-7, 0, 2.0, 60, 30, false, 0, 0}, -3, 0},
      {"a zoom of 0 counts as 1", {-7, 9, 0.0, 60, 30, false, 0, 0}, -7, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto at = RoomDrop::BagPlacement(c.drop);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
  }
  const auto corner = RoomDrop::CornerPlacement(-3, 301, 2.0);
  EXPECT_EQ(corner.x, -1);
  EXPECT_EQ(corner.y, 150);
}

}  // namespace
