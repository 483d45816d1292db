/*
 * Checks the picture cache that a spot state keeps for opacity, and what a clone takes along. A
 * lookup hits when the source is the same object and the value is nearly the same; comparing the
 * returned pointers tells a hit from a rebuild. The tests keep earlier results in variables, so a
 * new picture cannot reuse an old address and pass for a hit.
 */
#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

namespace {
class StateCacheTest : public RoomFixture {
protected:
  // An opaque source: the copy's opacity shows the factor it was built with.
  static std::shared_ptr<fw::Picture> opaque(int64_t side) {
    auto p = fw::Picture::New(side, side);
    auto* px = p->PixelsForOverwrite();
    for (int64_t i = 0; i < side * side; ++i) px[i] = 0xFF102030;
    return p;
  }
  static int opacity(const std::shared_ptr<fw::Picture>& p) { return int(p->Pixels()[0] >> 24); }
};
}  // namespace

TEST_F(StateCacheTest, OpacityCacheHitsOnTheSameSourceAndValue) {
  DoorStateInfo s(1, 0, 0, false);
  // Equal pixels in two objects: the cache goes by the object, not by its content.
  auto p = opaque(4), twin = opaque(4);
  auto a = s.MacOpacityPic(p, 1.7f);
  EXPECT_EQ(opacity(a), 255);  // clamped to 1
  EXPECT_EQ(s.MacOpacityPic(p, 1.0f), a);
  EXPECT_EQ(opacity(s.MacOpacityPic(p, -0.2f)), 0);
  auto half = s.MacOpacityPic(p, 0.5f);
  // A difference of 0.0004 still hits, while 0.002 builds a new picture.
  EXPECT_EQ(s.MacOpacityPic(p, 0.5004f), half);
  EXPECT_NE(s.MacOpacityPic(p, 0.502f), half);
  auto onTwin = s.MacOpacityPic(twin, 0.502f);
  EXPECT_NE(onTwin, half);
  EXPECT_EQ(s.MacOpacityPic(twin, 0.502f), onTwin);
  s.InvalidateMacOpacity();
  EXPECT_NE(s.MacOpacityPic(twin, 0.502f), onTwin);
  EXPECT_FALSE(s.MacOpacityPic(nullptr, 1));

  auto direct = fw::Picture::New(4, 4);
  // Stores a ready result for this source and value, so the next lookup returns it without
  // building one.
  s.SetMacOpacityDirect(p, direct, 0.3f);
  EXPECT_EQ(s.MacOpacityPic(p, 0.3f), direct);
  // A brightness this close to zero hands back the source itself.
  EXPECT_EQ(s.MacBrightnessPic(p, 0.003f), p);
}

TEST_F(StateCacheTest, ACloneKeepsTheValuesAndStartsEmpty) {
  DoorStateInfo s(7, 3, 4, true, 0.5f, 0.2f, 0.3f, 0.1f, 0.7f);
  s.hue = 9;
  s.macAngle = 45;
  auto p = opaque(2);
  auto mine = s.MacOpacityPic(p, 0.5f);
  auto c = s.Clone();
  EXPECT_EQ(c->picId, 7);
  EXPECT_EQ(c->picX, 3);
  EXPECT_TRUE(c->temp);
  EXPECT_EQ(c->hue, 9);
  EXPECT_EQ(c->macAngle, 45);
  EXPECT_FLOAT_EQ(c->blur, 0.7f);
  EXPECT_NE(c->MacOpacityPic(p, 0.5f), mine);  // the clone builds its own
}
