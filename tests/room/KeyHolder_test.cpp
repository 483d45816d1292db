/*
 * Checks that held keys flip the name and outline switches for a while and that releasing them
 * restores the earlier values. Step returns true when something changed, and Period gives 1 while
 * keys are held and 225 otherwise.
 */
#include <gtest/gtest.h>

#include "room/model/KeyHolder.h"

namespace {
struct KeyHolderTest : ::testing::Test {
  KeyHolder k;
  RoomViewState& v = RoomViewState::Shared();
  void SetUp() override {
    // Assigns through the reference, so the shared view state itself starts fresh. The switches
    // have to be set before resetvalues, which takes them as the values to return to.
    v = RoomViewState();
    v.showNames = true;
    v.showDoors = false;
    k.resetvalues();
  }
  void TearDown() override { k.SetRunMode(fw::Timer::Mode::Off); }
};
}  // namespace

TEST_F(KeyHolderTest, HoldsFlipAndReleasesRestore) {
  EXPECT_TRUE(k.Step(true, false, true, true));  // Ctrl+Shift
  EXPECT_TRUE(v.showDoors);
  EXPECT_FALSE(k.Step(true, false, true, true));  // still held
  EXPECT_EQ(k.Period(), 1);
  EXPECT_TRUE(k.Step(false, false, true, true));
  EXPECT_FALSE(v.showDoors);
  EXPECT_EQ(k.Period(), 225);

  k.Step(true, true, true, true);  // both items
  EXPECT_FALSE(v.showNames);
  EXPECT_TRUE(v.showDoors);
  // The two switches are restored separately: names come back while outlines stay flipped.
  k.Step(true, false, true, true);  // Alt released
  EXPECT_TRUE(v.showNames);
  EXPECT_TRUE(v.showDoors);
}

TEST_F(KeyHolderTest, AMenuToggleStaysWithResetValues) {
  v.showNames = false;
  k.resetvalues();
  EXPECT_FALSE(k.Step(false, false, false, true));
  EXPECT_FALSE(v.showNames);
  k.Step(true, false, false, false);  // not the active application
  EXPECT_EQ(k.Period(), 225);
}
