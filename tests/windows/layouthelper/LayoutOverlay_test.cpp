// The layout helper's overlay signature and its options.
#include "windows/layouthelper/LayoutOverlay.h"

#include <gtest/gtest.h>

#include "room/model/DoorInfo.h"

using namespace LayoutOverlay;

TEST(LayoutOverlay, SignatureOfTheRoomAndItsSpots) {
  auto exit = std::make_shared<DoorInfo>();
  exit->id = 3;
  exit->name = "Exit";
  exit->x = 100, exit->y = 200;
  exit->Points = {0, -10, -5, 10, -5, 10, 5};
  const std::vector<std::shared_ptr<DoorInfo>> spots {exit, nullptr};
  EXPECT_EQ(OverlaySig(12, {true, true, 25, true, -1}, spots), "12|1125|-1|3\tExit\t100,200,-10,-5,10,-5,10,5");
  EXPECT_EQ(OverlaySig(12, {false, false, 0, true, 2}, spots), "12|000") << "labels off: no spot, no selection";
  EXPECT_EQ(OverlaySig(12, {false, true, 0, false, 0}, spots), "12|010|3\tExit\t100,200,-10,-5,10,-5,10,5");
  EXPECT_NE(OverlaySig(12, {true, true, 0, false, 0}, spots),
            OverlaySig(12, {true, true, 0, false, 0}, {[&] {
                         auto other = std::make_shared<DoorInfo>(*exit);
                         other->name = "exit";
                         return other;
                       }()}))
      << "a name differing only in case";
}

TEST(LayoutOverlay, GridRowsAndStoredLabels) {
  EXPECT_EQ(GridStepOfRow(2), 25);
  EXPECT_EQ(GridStepOfRow(-1), -1) << "no row changes nothing";
  EXPECT_EQ(GridRowOfStep(50), 3);
  EXPECT_EQ(GridRowOfStep(7), 0);
  EXPECT_EQ(LabelsPref(false, true), 2);
  EXPECT_EQ(LabelsPref(false, false), 0);
  EXPECT_EQ(LabelsPref(true, true), 3);
}
