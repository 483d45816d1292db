// The layout helper's overlay signature and its options.
#include "windows/layouthelper/LayoutOverlay.h"

#include <gtest/gtest.h>

#include <functional>

#include "room/model/DoorInfo.h"

using namespace LayoutOverlay;

// Checks the two ways of telling whether an overlay still matches its room: OverlaySig writes
// room, options and spots into one text, and SigInputs remembers the values themselves through
// Take and compares them in Same. Both must notice a changed name, even in case alone. The small
// conversions between grid rows, grid steps and the stored label setting are checked here too.
TEST(LayoutOverlay, SignatureOfTheRoomAndItsSpots) {
  auto exit = std::make_shared<DoorInfo>();
  exit->id = 3;
  exit->name = "Exit";
  exit->x = 100, exit->y = 200;
  exit->Points = {0, -10, -5, 10, -5, 10, 5};
  // The null entry must be passed over: the expected texts below hold one spot.
  const std::vector<std::shared_ptr<DoorInfo>> spots {exit, nullptr};
  // The middle part joins two flags and the grid step, so 1, 1 and 25 read "1125". The selection
  // follows because the fourth option is on; with it off, as in the third case, that part is left
  // out. The spot's leading point entry, 0, does not appear.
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
  // A step that is not in the list falls back to row 0, unlike a missing row, which gives -1.
  EXPECT_EQ(GridRowOfStep(7), 0);
  // The second argument contributes 2 and the first adds 1, so both together give 3.
  EXPECT_EQ(LabelsPref(false, true), 2);
  EXPECT_EQ(LabelsPref(false, false), 0);
  EXPECT_EQ(LabelsPref(true, true), 3);
}

// What a signature was built from answers "the same" only while every value is.
TEST(LayoutOverlay, TheInputsOfASignatureSeeEveryChange) {
  auto spot = std::make_shared<DoorInfo>();
  spot->id = 3;
  spot->name = "Exit";
  spot->x = 100, spot->y = 200;
  spot->Points = {0, -10, -5, 10, -5, 10, 5};
  std::vector<std::shared_ptr<DoorInfo>> spots {spot};
  const Options shown {true, true, 25, true, -1};
  SigInputs inputs;
  EXPECT_FALSE(inputs.Same(12, shown, spots)) << "nothing taken yet";
  inputs.Take(12, shown, spots);
  EXPECT_TRUE(inputs.Same(12, shown, spots));
  const std::function<void(DoorInfo&, Options&, int64_t&)> changes[] = {
      [](DoorInfo& d, Options&, int64_t&) { d.Points[6] = 6; },
      [](DoorInfo& d, Options&, int64_t&) { d.Points.push_back(1); },
      [](DoorInfo& d, Options&, int64_t&) { d.name = "exit"; },
      [](DoorInfo& d, Options&, int64_t&) { d.y = 201; },
      [](DoorInfo&, Options& o, int64_t&) { o.gridStep = 50; },
      [](DoorInfo&, Options& o, int64_t&) { o.selectedSpot = 0; },
      [](DoorInfo&, Options&, int64_t& room) { room = 13; },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    // Each change works on fresh copies of the values given to Take, so one altered value alone
    // must make Same fail.
    DoorInfo changed = *spot;
    Options o = shown;
    int64_t room = 12;
    changes[i](changed, o, room);
    EXPECT_FALSE(inputs.Same(room, o, {std::make_shared<DoorInfo>(changed)})) << "change " << i;
  }
  EXPECT_FALSE(inputs.Same(12, shown, {spot, spot})) << "a spot more";
}
