// Loading the bag's prop names in steps, and completing them for a lookup.
#include "props/PropNameLoader.h"

#include <gtest/gtest.h>

#include "core/Pref.h"
#include "tests/props/PropTestSupport.h"

namespace {
struct Names : proptest::PropFixture {
  void SetUp() override {
    PropFixture::SetUp();
    Pref::disableZirnPropNames = false;
    PropM::StopPropNameLoader();
    PropM::PBCachePropNames.clear();
  }
  void TearDown() override {
    PropM::StopPropNameLoader();
    PropM::PBCachePropNames.clear();
    Pref::disableZirnPropNames = false;
    PropFixture::TearDown();
  }
  void file(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      std::string name = "p" + std::to_string(bag->entries.size());
      bag->entries.push_back({ int64_t(bag->entries.size()), 1, std::string(1, char(name.size())) + name + "........" });
    }
  }
};
}  // namespace

TEST_F(Names, StepsLoadEveryRecordAndFilingsMeanwhileAreIncluded) {
  file(700);
  PropM::StartPropNameLoader();
  auto loader = PropM::PropNameThread;
  ASSERT_TRUE(loader);
  loader->Step();
  EXPECT_EQ(PropM::PBCachePropNames.size(), size_t(PropM::LoadPropNames::kNamesPerStep));
  // A record filed while the loader runs comes through the loader, not twice.
  bag->PropBagWrite(std::string("\x03new") + std::string(20, '.'), 900, 1, 0);
  loader->Step();
  loader->Step();
  EXPECT_FALSE(PropM::PropNameThread);
  ASSERT_EQ(PropM::PBCachePropNames.size(), 701u);
  EXPECT_EQ(PropM::PBCachePropNames[699], "p699");
  EXPECT_EQ(PropM::PBCachePropNames[700], "new");
  // After loading, a filed record appends its own name.
  bag->PropBagWrite(std::string("\x04last") + std::string(20, '.'), 901, 1, 0);
  EXPECT_EQ(PropM::FindPropName("last"), 701);
  EXPECT_EQ(PropM::FindPropName("nothing"), -1);
}

TEST_F(Names, ALookupHalfwayRebuildsTheWholeListAndAnEmptyBagEndsAtOnce) {
  file(400);
  PropM::StartPropNameLoader();
  PropM::PropNameThread->Step();
  EXPECT_EQ(PropM::FindPropName("p350"), 350);
  EXPECT_FALSE(PropM::PropNameThread);
  EXPECT_EQ(PropM::PBCachePropNames.size(), 400u);

  bag->entries.clear();
  PropM::StartPropNameLoader();
  PropM::PropNameThread->Step();
  EXPECT_FALSE(PropM::PropNameThread);
  EXPECT_TRUE(PropM::PBCachePropNames.empty());

  // Names off: no loader, no list, every lookup −1.
  Pref::disableZirnPropNames = true;
  file(3);
  PropM::StartPropNameLoader();
  EXPECT_FALSE(PropM::PropNameThread);
  EXPECT_EQ(PropM::FindPropName("p1"), -1);
}
