// Large props from the server decode off the loop, and the cache holds no more picture
// bytes than its budget for props no room shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "props/PropInfo.h"
#include "props/PropM.h"
#include "tests/props/PropCacheSupport.h"

namespace {

using proptest::CacheFixture;

std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// An advanced block as the server sends it: the fallback picture, the payload's length and
// the inner header, then a PNG of that size (damaged: its header whole, its data not).
std::string AdvancedBlock(int64_t w, int64_t h, bool damaged = false) {
  auto picture = fw::Picture::New(w, h, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  std::fill(px, px + w * h, 0xFF20A040u);
  std::string png = picture->ToData(fw::Picture::FormatPNG).ToString();
  if (damaged) png = png.substr(0, 33) + std::string(400, '\x5A');
  return std::string(4840, '\0') + Be32(uint32_t(png.size())) + std::string(12, '\0') + png;
}

struct PropOffLoop : CacheFixture {
  void TearDown() override {
    fw::RunLoopUntil([] { return PropM::DecodesPending() == 0; }, 20000);
    CacheFixture::TearDown();
  }
};

TEST_F(PropOffLoop, ALargeCanvasShowsOnceDecodedAndASmallOneAtOnce) {
  struct Case {
    int64_t w, h;
    bool later, damaged;
  };
  for (const Case c : {Case {1200, 1000, true, false}, Case {100, 90, false, false}, Case {1200, 1000, true, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (c.damaged ? " damaged" : ""));
    PropM::ResetPropCache();
    const int64_t id = 700 + c.w + c.damaged;
    const auto m = proptest::SAst(false, id, 9, 0, 0, int16_t(PropM::PropFormatPNG), AdvancedBlock(c.w, c.h, c.damaged));
    auto p = PropM::CacheProp(true, -1, &m, true);
    ASSERT_TRUE(p);
    EXPECT_GE(bag->FindBagProp(id, 9), 0) << "filed in the bag as it arrives";
    EXPECT_EQ(p->isPlaceholder, c.later);
    EXPECT_EQ(PropM::DecodesPending() > 0, c.later);
    if (c.later) { EXPECT_EQ(p->fadein, 0) << "its fade waits for the decoded picture"; }
    if (c.later) {
      // What a room draws for it meanwhile, at any step of its fade: nothing at all.
      ASSERT_TRUE(p->PROP);
      const uint32_t* px = p->PROP->Pixels();
      const int64_t n = p->PROP->Width() * p->PROP->Height();
      EXPECT_EQ(std::count_if(px, px + n, [](uint32_t v) { return (v >> 24) != 0; }), 0) << "the square shows";
    }
    ASSERT_TRUE(fw::RunLoopUntil([] { return PropM::DecodesPending() == 0; }, 20000));
    ASSERT_TRUE(p->PROP);
    if (c.damaged) {
      // What a room draws for it now: the failed-prop picture, as when decoded on the loop.
      const auto failed = PropInfo::FailedProp()->RBPicture(true);
      ASSERT_EQ(p->PROP->Width(), failed->Width());
      ASSERT_EQ(p->PROP->Height(), failed->Height());
      EXPECT_TRUE(std::equal(failed->Pixels(), failed->Pixels() + failed->Width() * failed->Height(), p->PROP->Pixels()))
          << "the failed-prop picture is not drawn";
      EXPECT_TRUE(p->isPlaceholder);
      continue;
    }
    EXPECT_EQ(p->PROP->Width(), c.w);
    EXPECT_EQ(p->PROP->Height(), c.h);
    EXPECT_FALSE(p->isPlaceholder);
  }
}

TEST_F(PropOffLoop, ARecordPrunedWhileItDecodesIsLeftAlone) {
  const auto m = proptest::SAst(false, 801, 9, 0, 0, int16_t(PropM::PropFormatPNG), AdvancedBlock(1100, 1000));
  std::weak_ptr<PropInfo> weak = PropM::CacheProp(true, -1, &m, true);
  PropM::CacheRemoveProp(true, false);
  ASSERT_TRUE(fw::RunLoopUntil([] { return PropM::DecodesPending() == 0; }, 20000));
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(PropM::prop.empty());
}

// Six canvases of 48 MiB that no room shows pass the byte budget: a prune drops them,
// though their count alone would keep them; the one a user wears stays.
TEST_F(PropOffLoop, ThePruneHoldsTheCacheToItsByteBudget) {
  for (int64_t id = 1; id <= 6; ++id) cached(std::make_shared<PropInfo>(id, 1, 21, 21, 0, fw::Picture::New(4096, 3072)));
  a.users.resize(1);
  a.users[0].props.push_back(PropM::prop.back());
  ASSERT_GT(PropM::CacheBytes(), PropM::kCacheBytes);
  PropM::CacheRemoveProp(false, false);
  ASSERT_EQ(PropM::prop.size(), 1u);
  EXPECT_EQ(PropM::prop[0]->ID, 1);
  EXPECT_LE(PropM::CacheBytes(), PropM::kCacheBytes);
}

}  // namespace
