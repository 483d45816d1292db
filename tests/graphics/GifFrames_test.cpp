// GIF files as frames for imports: their own delays, and no more frames than the budget
// of decoded bytes holds.
#include "graphics/GifFrames.h"

#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "tests/graphics/GifFixture.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(GifFrames, DelaysAndTheBudget) {
  const auto dir = kc_test::FreshFolder("gifframes");
  struct Case {
    int w, h;
    std::vector<giftest::Frame> frames;
    int64_t budget;
    std::vector<int64_t> delays;  // what the import gets
  } cases[] = {
      {30, 20, {{0, 10}, {1, 20}, {2, 0}, {3, 7}}, GifFrames::kExportBudgetBytes, {100, 200, 100, 70}},
      // 2000 × 2000: 48 MiB of frames hold three of them.
      {2000, 2000, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {0, 5}}, 48 << 20, {50, 50, 50}},
  };
  for (const auto& c : cases) {
    const auto path = dir / ("a" + std::to_string(c.w) + ".gif");
    giftest::Write(path, giftest::Bytes(c.w, c.h, c.frames));
    const fw::FolderItem file(path.string());
    EXPECT_TRUE(GifFrames::IsGifName(file));
    EXPECT_EQ(GifFrames::Count(file), int64_t(c.frames.size()));
    std::vector<int64_t> delays;
    const auto frames = GifFrames::Decode(file, delays, c.budget);
    EXPECT_EQ(delays, c.delays) << c.w;
    ASSERT_EQ(frames.size(), c.delays.size());
    EXPECT_EQ(frames[1]->Width, c.w);
    EXPECT_EQ(frames[1]->mNativePic->Pixels()[0], giftest::kColours[1]) << "each frame its own";
  }
  std::vector<int64_t> delays;
  EXPECT_TRUE(GifFrames::Decode(fw::FolderItem((dir / "none.gif").string()), delays).empty());
  EXPECT_FALSE(GifFrames::IsGifName(fw::FolderItem()));
}

}  // namespace
