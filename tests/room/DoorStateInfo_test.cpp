#include "tests/room/RoomModelTestSupport.h"

using namespace roomtest;

namespace {
class StateCacheTest : public RoomFixture {
protected:
  std::vector<float> built;
  void SetUp() override {
    RoomFixture::SetUp();
    hooks.BuildDimmedPicture = [this](const std::shared_ptr<fw::Picture>& p, float f) {
      built.push_back(f);
      return p->Copy();
    };
    hooks.BuildBrightenedPicture = [](const std::shared_ptr<fw::Picture>& p, float a) {
      return int64_t(a * 255.0f) == 0 ? p : p->Copy();
    };
  }
};
}  // namespace

TEST_F(StateCacheTest, OpacityCacheHitsOnTheSameSourceAndValue) {
  DoorStateInfo s(1, 0, 0, false);
  auto p = fw::Picture::New(4, 4), twin = fw::Picture::New(4, 4);
  auto a = s.MacOpacityPic(p, 1.7f);
  EXPECT_EQ(built, (std::vector<float> { 1.0f }));
  EXPECT_EQ(s.MacOpacityPic(p, 1.0f), a);
  s.MacOpacityPic(p, -0.2f);
  EXPECT_EQ(built.back(), 0.0f);
  auto half = s.MacOpacityPic(p, 0.5f);
  EXPECT_EQ(s.MacOpacityPic(p, 0.5004f), half);
  EXPECT_NE(s.MacOpacityPic(p, 0.502f), half);
  size_t n = built.size();
  s.MacOpacityPic(twin, 0.502f);
  EXPECT_EQ(built.size(), n + 1);
  s.InvalidateMacOpacity();
  s.MacOpacityPic(twin, 0.502f);
  EXPECT_EQ(built.size(), n + 2);
  EXPECT_FALSE(s.MacOpacityPic(nullptr, 1));

  auto direct = fw::Picture::New(4, 4);
  s.SetMacOpacityDirect(p, direct, 0.3f);
  EXPECT_EQ(s.MacOpacityPic(p, 0.3f), direct);
  EXPECT_EQ(s.MacBrightnessPic(p, 0.003f), p);
}

TEST_F(StateCacheTest, ACloneKeepsTheValuesAndStartsEmpty) {
  DoorStateInfo s(7, 3, 4, true, 0.5f, 0.2f, 0.3f, 0.1f, 0.7f);
  s.hue = 9;
  s.macAngle = 45;
  auto p = fw::Picture::New(2, 2);
  s.MacOpacityPic(p, 0.5f);
  auto c = s.Clone();
  EXPECT_EQ(c->picId, 7);
  EXPECT_EQ(c->picX, 3);
  EXPECT_TRUE(c->temp);
  EXPECT_EQ(c->hue, 9);
  EXPECT_EQ(c->macAngle, 45);
  EXPECT_FLOAT_EQ(c->blur, 0.7f);
  size_t n = built.size();
  c->MacOpacityPic(p, 0.5f);
  EXPECT_EQ(built.size(), n + 1);
}
