// Pictures made into stored decorations: the size cap, the frame box, the routes of a file.
#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "graphics/PngBuild.h"
#include "props/decorations/DecorationManager.h"
#include "tests/props/decorations/DecorationTestKit.h"

namespace {

namespace DM = DecorationManager;
using decotest::Store;

// A PNG of exactly size bytes: a small picture with a private chunk that fills the rest.
std::string PngOfSize(size_t size) {
  const std::string png = decotest::Png(16, 8);
  // The closing IEND chunk has no data and is 12 bytes long: length, type and checksum. The filler
  // has to go in front of it, since a PNG ends there.
  const size_t iend = png.size() - 12;
  std::string out = png.substr(0, iend);
  // The new chunk costs 12 bytes of its own: a 100-byte picture needs 524176 bytes of filler to
  // reach 524288. The size asked for must be at least the picture's plus 12, or the unsigned
  // subtraction wraps. The lower-case first letter marks the chunk as optional, so decoders skip
  // it.
  PngBuild::WriteChunk(out, "zzXz", std::string(size - png.size() - 12, 'p'));
  return out + png.substr(iend);
}

// The limit is 512 × 1024 = 524288 bytes, itself included. The id comes from the bytes alone, so a
// second import under another name finds the same id.
TEST(DecorationImport, BytesUpTo512KiBAreStoredAndOneMoreIsRefused) {
  Store store;
  const std::string fits = PngOfSize(524288), over = PngOfSize(524289);
  ASSERT_EQ(fits.size(), 524288u);
  const int64_t id = DM::ImportPNG("fits", fits);
  ASSERT_EQ(id, DM::ComputeIDFromPNG(fits));
  EXPECT_EQ(store.Read(std::to_string(id) + ".png"), fits);
  auto d = DM::GetByID(id);
  EXPECT_TRUE(d->hasDiskFile && d->isLocal);
  EXPECT_EQ(d->Name, "fits");
  EXPECT_FALSE(store.Has(std::to_string(id) + ".dat")) << "an import writes no sidecar";
  EXPECT_EQ(DM::ImportPNG("over", over), 0);
  // A refused import leaves no entry behind, so the id of those bytes stays unknown.
  EXPECT_FALSE(DM::GetByID(DM::ComputeIDFromPNG(over)));
  EXPECT_EQ(DM::ImportPNG("again", fits), id) << "the same bytes, the same id";
}

TEST(DecorationImport, FramesShrinkIntoTheBoxAndAreNeverEnlarged) {
  // The smaller of the two ratios decides, and fractions are cut: 640 × 480 scales by 128/480 to
  // 170.67, so 170, and 513 × 128 by 512/513 to a height of 127. A side never falls below 1: 20000
  // × 10 would come to 0.256 high.
  struct Case {
    int64_t w, h, nw, nh;
  } cases[] = {{640, 480, 170, 128}, {20000, 10, 512, 1}, {1920, 1080, 227, 128}, {513, 128, 512, 127}, {300, 100, 300, 100}};
  for (const auto& c : cases) {
    // The second frame is 5 × 5 so that the test can tell a size taken from the first frame from
    // one worked out for each.
    std::vector<std::shared_ptr<MyPicture>> frames {MyPicture::New(c.w, c.h), MyPicture::New(int64_t(5), int64_t(5))};
    DM::ScaleFramesToFit(frames, 512, 128);
    const bool scaled = c.nw != c.w || c.nh != c.h;
    // Every frame takes the first one's new size; when the first fits nothing is scaled.
    for (auto& f : frames) {
      // The pointer comparison picks out the first frame, whose expected size is always the one in
      // the table.
      const auto want = scaled || f == frames[0] ? std::pair {c.nw, c.nh} : std::pair {int64_t(5), int64_t(5)};
      EXPECT_EQ((std::pair {f->Width, f->Height}), want) << c.w << "x" << c.h;
    }
  }
}

TEST(DecorationImport, AFileIsStoredByItsKind) {
  Store store;
  const std::string webp = decotest::AnimatedWebP(8, 8, {0xFF00FF00, 0xFF0000FF}, {50, 50});
  store.Write("in.gif", webp);  // content before names: a WebP called .gif
  const int64_t id = DM::ImportFromFile(fw::FolderItem((store.Folder() / "in.gif").string()), "anim");
  ASSERT_GT(id, 0);
  // The file is kept byte for byte, with the extension taken from its content.
  EXPECT_EQ(store.Read(std::to_string(id) + ".webp"), webp);
  EXPECT_TRUE(DM::GetByID(id)->isAnimated);
  store.Write("still.png", decotest::Png(30, 10));
  const int64_t still = DM::ImportFromFile(fw::FolderItem((store.Folder() / "still.png").string()), "still");
  ASSERT_GT(still, 0);
  // 30 × 10 already fits the box, so the still keeps its size.
  EXPECT_EQ(DM::GetByID(still)->PIC->Width, 30);
  EXPECT_EQ(DM::ImportFromFile(fw::FolderItem((store.Folder() / "missing.png").string()), "x"), 0);
}

TEST(DecorationImport, TheWornDecorationHeldInMemoryIsSavedWithItsSidecar) {
  Store store;
  // Runs before the preference names a decoration, so there is no id to save.
  EXPECT_FALSE(DM::SaveCurrentlyWornToDisk()) << "nothing worn";
  const std::string png = decotest::Png(20, 8);
  DM::CacheInMemory(88, "crc88", "Seen", "bob", png);
  Pref::currentDecorationID = 88;
  // Needs both the id in the preference and the bytes held in memory under it. Unlike an import,
  // this writes the .dat as well as the picture.
  EXPECT_TRUE(DM::SaveCurrentlyWornToDisk());
  EXPECT_EQ(store.Read("88.png"), png);
  EXPECT_TRUE(store.Has("88.dat"));
  // False also means that there was nothing left to do, so a caller cannot take it as a failed
  // write.
  EXPECT_FALSE(DM::SaveCurrentlyWornToDisk()) << "on disk already";
}

}  // namespace
