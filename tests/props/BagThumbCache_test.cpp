// Thumbnails of bagged props on disk, decoding them from the bag's records, and the
// pre-cache that fills the cache a prop per tick.
#include "props/BagThumbCache.h"

#include "graphics/MyPicture.h"
#include "props/PropM.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/props/PropTestSupport.h"

using namespace bagtest;

namespace {
// The cache's state and hooks are globals that outlive a test, so they are reset on both sides of
// it. The tests' hooks capture locals by reference.
struct ThumbFixture : BagFixture {
  void SetUp() override {
    BagFixture::SetUp();
    BagThumbCache::Reset();
  }
  void TearDown() override {
    BagThumbCache::Reset();
    BagFixture::TearDown();
  }
  fs::path cache() const { return data / "BagThumbCache"; }
};
}  // namespace

TEST_F(ThumbFixture, CacheFilesAreNamedByIdAndChecksumInHexadecimal) {
  struct Case {
    int32_t id, crc;
    // Negative numbers are written as their unsigned 32-bit pattern, always eight digits: 1234 is
    // 000004D2, -1 is FFFFFFFF.
    const char* name;
  } cases[] = { { 1234, 0, "000004D2_00000000.png" }, { 0, 0, "00000000_00000000.png" }, { -1, -2, "FFFFFFFF_FFFFFFFE.png" } };
  for (const auto& c : cases) EXPECT_EQ(BagThumbCache::CacheFile(c.id, c.crc).Name(), c.name);
  // Nothing was saved here, yet the folder exists by the time file names have been asked for.
  EXPECT_TRUE(fs::is_directory(cache()));
}

TEST_F(ThumbFixture, ASavedThumbnailLoadsBackAndUnreadableFilesAreMisses) {
  auto picture = proptest::Filled44(0xFF123456u);
  BagThumbCache::Save(7, 8, picture);
  auto loaded = BagThumbCache::Load(7, 8);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Width, 44);
  EXPECT_FALSE(fs::exists(cache() / "00000007_00000008.png.tmp"));
  const fs::path f = cache() / "00000007_00000008.png";
  // The real PNG is kept so that the last two cases differ only in their zero padding: 4194304
  // bytes load, 4194305 do not.
  const std::string png = Bytes(f);
  struct Case {
    const char* what;
    std::string bytes;
    bool hit;
  } cases[] = {
      { "empty", "", false },
      { "not an image", "garbage", false },
      { "4 MiB of PNG and padding", png + std::string(4194304 - png.size(), '\0'), true },
      { "one byte over 4 MiB", png + std::string(4194305 - png.size(), '\0'), false },
  };
  // The order matters: the last case leaves its 4194305-byte file behind, and the size check after
  // the loop relies on it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put(f, c.bytes);
    EXPECT_EQ(bool(BagThumbCache::Load(7, 8)), c.hit);
    EXPECT_TRUE(fs::exists(f)) << "a miss leaves the file";
  }
  // A picture of height 0 gives no image to write, and the save must not replace or empty the
  // existing file.
  BagThumbCache::Save(7, 8, MyPicture::New(10, 0));
  EXPECT_EQ(fs::file_size(f), 4194305u) << "no picture to save: the file stays";
}

TEST_F(ThumbFixture, ThumbnailsDecodeFromTheBagAtFullOpacityAndWideOnesFitIn176) {
  PropM::PropBagInitialize();
  PropM::PropBagWrite(Record("ghost", 0x40 | 0x4, PropM::propencode20BIT(*proptest::Filled44(0xFF0000FFu))), 1, 1, 0);
  auto widePicture = MyPicture::New(300, 100);
  uint32_t* px = widePicture->mNativePic->PixelsForWriting();
  std::fill(px, px + 300 * 100, 0xFFFF8800u);
  const std::string wide = widePicture->toPngData();
  // After 4840 zero bytes come 16 bytes (the PNG's length, 300, 100, three zeros, 0x400) and then
  // the PNG itself.
  PropM::PropBagWrite(Record("wide", 0x400, std::string(4840, '\0')) + BE32(uint32_t(wide.size())) + BE16(300) +
                          BE16(100) + BE16(0) + BE16(0) + BE16(0) + BE16(0x400) + wide,
                      2, 2, 0);
  // The bag started empty, so the two records written above stand at index 0 and 1.
  auto ghost = BagThumbCache::DecodeFromBag(PropM::PBstart[0], int32_t(PropM::PBlen[0]), 0x44);
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->Width, 44);
  EXPECT_EQ(ghost->mNativePic->Pixels()[22 * 44 + 22] >> 24, 0xFFu) << "drawn at full opacity";
  auto fitted = BagThumbCache::DecodeFromBag(PropM::PBstart[1], int32_t(PropM::PBlen[1]), 0x400);
  ASSERT_TRUE(fitted);
  // The result is a 176 square although the source is 300 by 100, so its size does not tell the
  // picture's proportions.
  EXPECT_EQ(fitted->Width, 176);
  EXPECT_EQ(fitted->Height, 176);
  EXPECT_FALSE(BagThumbCache::DecodeFromBag(PropM::PBstart[0], 44, 0x40)) << "a head alone";
  EXPECT_FALSE(BagThumbCache::DecodeFromBag(-1, 100, 0x40));
  EXPECT_FALSE(BagThumbCache::DecodeFromBag(PropM::PBstart[0], 0, 0x40));
}

TEST_F(ThumbFixture, ThePreCacheFillsTheCacheAPropATickAndEstimatesTheTimeLeft) {
  PropM::PropBagInitialize();
  for (int i = 1; i <= 3; ++i) {
    PropM::PropBagWrite(Record("p", 0x40, PropM::propencode20BIT(*proptest::Filled44(0xFF00FF00u))), i, uint32_t(i), 0);
    // The run takes its work from the categories' lists, so a prop must be filed as well as
    // written to the bag.
    PropM::PropCatagories[1]->SaveProp(i, uint32_t(i), true);
  }
  BagThumbCache::Save(2, 2, proptest::Filled44(0xFF000000u));  // cached already
  int dialogs = 0;
  BagThumbCache::ShowPreCacheDialog = [&] { ++dialogs; };
  BagThumbCache::PreCacheStart();
  EXPECT_EQ(dialogs, 1);
  // Three props are filed and prop 2 has its file already, which leaves 2 to make.
  EXPECT_EQ(BagThumbCache::PreCacheTotal(), 2);
  while (BagThumbCache::PreCacheIsRunning()) BagThumbCache::PreCacheTick();
  EXPECT_EQ(BagThumbCache::PreCacheDone(), 2);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(BagThumbCache::HasOnDisk(i, i)) << i;

  double clock = 0;
  BagThumbCache::Microseconds = [&] { return clock; };
  bool rebuilt = false;
  BagThumbCache::ThumbsRebuilt = [&] { rebuilt = true; };
  BagThumbCache::PreCacheStartRebuild();
  EXPECT_TRUE(rebuilt);
  EXPECT_EQ(BagThumbCache::PreCacheTotal(), 3) << "a rebuild makes every thumbnail again";
  // The old file is gone before the first tick, so the rebuild deletes at its start and not prop
  // by prop.
  EXPECT_FALSE(BagThumbCache::HasOnDisk(2, 2));
  EXPECT_EQ(BagThumbCache::PreCacheProgressLabel(), "0 / 3");
  BagThumbCache::PreCacheCancel();
  EXPECT_FALSE(BagThumbCache::PreCacheIsRunning());
}

TEST_F(ThumbFixture, TheTimeLeftIsShownInMinutesAndSeconds) {
  EXPECT_EQ(BagThumbCache::PreCacheProgressLabel(), "") << "no run yet";
  auto cat = std::make_shared<PropM::PropCatagory>();
  // The four lists are parallel, one element per entry in each, so they must grow together. No
  // records are written for these ids.
  for (int32_t i = 1; i <= 5000; ++i) {
    cat->catID.push_back(i);
    cat->catCRC.push_back(1);
    cat->catStart.push_back(0);
    cat->catLen.push_back(100);
  }
  PropM::PropCatagories = { cat };
  double clock = 0;
  BagThumbCache::Microseconds = [&] { return clock; };
  BagThumbCache::PreCacheStart();
  // Each tick counts one entry as done, even though these have no record to decode.
  for (int n = 0; n < 1200; ++n) BagThumbCache::PreCacheTick();
  // Time left is elapsed / done * remaining, fractions dropped. With 1200 done and 3800 to go, 30
  // s gives 95 s, or 1m 35s; 100 s gives 316.67 s, or 5m 16s; 6 s gives 19 s, shown without
  // minutes. After only 0.4 s no estimate is shown.
  struct Case {
    double seconds;
    const char* label;
  } cases[] = { { 0.4, "1200 / 5000" }, { 30, "1200 / 5000  (~1m 35s left)" }, { 100, "1200 / 5000  (~5m 16s left)" },
                { 6, "1200 / 5000  (~19s left)" } };
  for (const auto& c : cases) {
    clock = c.seconds * 1e6;
    EXPECT_EQ(BagThumbCache::PreCacheProgressLabel(), c.label) << c.seconds;
  }
  EXPECT_DOUBLE_EQ(BagThumbCache::PreCacheProgressFraction(), 0.24);
  BagThumbCache::PreCacheCancel();
  // The category list is global too, so the handmade category is taken out before the bag fixture
  // is torn down.
  PropM::PropCatagories.clear();
}
