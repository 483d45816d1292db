/*
 * Checks how a MyPicture comes into being from a size, a byte buffer, a native picture or a file,
 * and how it leaves again as PNG bytes or a saved file. The checks reach into mNativePic and
 * mNativeMask because these carry the state: colour words with opacity in the top byte, and mask
 * levels that run the other way, with 255 for clear. Round trips start from known words, write
 * them out, read them back as a framework picture and compare word by word. Tests that touch the
 * disk ask for a folder under their own name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/base/Exceptions.h"
#include "platform/loop/Loop.h"
#include "tests/graphics/PictureTestSupport.h"
#include "tests/support/TestEnv.h"

using pictest::At;
using pictest::Level;

TEST(MyPictureConstruct, SizeConstructor) {
  struct Case {
    int64_t w, h;
    bool native;
    // A width of 0 reports no frames while a negative width still reports one, although neither
    // gets a native picture.
    int64_t frames;
  } cases[] = {{0, 10, false, 0}, {-5, 10, false, 1}, {3, 2, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    auto p = MyPicture::New(c.w, c.h);
    EXPECT_EQ(p->Width, c.w);
    EXPECT_EQ(p->Height, c.h);
    EXPECT_EQ(p->RBPicture() != nullptr, c.native);
    EXPECT_EQ(p->mNativeMask, nullptr);
    EXPECT_EQ(p->GetFrameCount(), c.frames);
    if (!c.native) {
      EXPECT_EQ(p->toPngData(), "");
    }
  }
  auto p = MyPicture::New(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(p->Pixel(x, y)->GetValue(), 0u);  // clear black
}

TEST(MyPictureConstruct, BufferConstructor) {
  struct Case {
    const char* name;
    int64_t w, h, stride;
    // Bytes come in the order blue, green, red, alpha, so 0x10, 0x20, 0x30, 0xFF reads as the word
    // 0xFF302010.
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> words;  // expected native words (opacity top byte)
    // One level per row, equal to 255 minus alpha: alpha 128 in the padded case gives 127.
    std::vector<uint32_t> levels;
  } cases[] = {
      {"opaque", 1, 1, 4, {0x10, 0x20, 0x30, 0xFF}, {0xFF302010u}, {0}},
      {"clear", 1, 1, 4, {0x10, 0x20, 0x30, 0x00}, {0x00302010u}, {255}},
      {"stride padding is skipped", 1, 2, 8, {1, 2, 3, 255, 9, 9, 9, 9, 4, 5, 6, 128}, {0xFF030201u, 0x80060504u},
       {0, 127}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::MemoryBlock data = fw::MemoryBlock::FromString(std::string(c.bytes.begin(), c.bytes.end()));
    auto p = MyPicture::New(c.w, c.h, c.stride, GdiPlus::Format32bppARGB, data, false);
    ASSERT_TRUE(p->mNativePic && p->mNativeMask);
    EXPECT_EQ(pictest::Words(*p->mNativePic), c.words);
    for (size_t i = 0; i < c.levels.size(); ++i) EXPECT_EQ(Level(*p->mNativeMask, 0, int64_t(i)), c.levels[i]);
  }
  // An empty block is not an error: the size is kept but no native picture is made.
  auto empty = MyPicture::New(8, 8, 32, GdiPlus::Format32bppARGB, fw::MemoryBlock(), false);
  EXPECT_EQ(empty->Width, 8);
  EXPECT_EQ(empty->RBPicture(), nullptr);
  // Too short for its size, or rows overlapping: refused before anything is made.
  EXPECT_THROW(MyPicture(2, 2, 8, GdiPlus::Format32bppARGB, fw::MemoryBlock(15), false), fw::InvalidArgumentException);
  // Two pixels of 4 bytes need 8 bytes a row, so a stride of 4 is refused even with 64 bytes to
  // read.
  EXPECT_THROW(MyPicture(2, 2, 4, GdiPlus::Format32bppARGB, fw::MemoryBlock(64), false), fw::InvalidArgumentException);
  // Two rows of 8 bytes make 16, the shortest buffer accepted for this size and stride.
  EXPECT_NO_THROW(MyPicture(2, 2, 8, GdiPlus::Format32bppARGB, fw::MemoryBlock(16), false));
}

TEST(MyPictureConstruct, PictureConstructorSharesAndDerivesItsMask) {
  auto native = pictest::Native(2, 1, {0x7F010203u, 0xFF000000u});  // transparency 128 and 0
  auto p = MyPicture::New(native, GdiPlus::Format32bppARGB);
  EXPECT_EQ(p->mNativePic, native);
  ASSERT_TRUE(p->mNativeMask);
  EXPECT_EQ(Level(*p->mNativeMask, 0, 0), 128u);
  EXPECT_EQ(Level(*p->mNativeMask, 1, 0), 0u);
  p->SetPixel(1, 0, MyColor(255, 9, 9, 9));
  EXPECT_EQ(At(*native, 1, 0), 0xFF090909u);  // written through to the caller's picture

  auto masked = pictest::Filled(2, 1, 0xFF000000u);
  auto ownMask = masked->Mask(true);
  // A framework picture that already has a mask passes on that same object, instead of having a
  // new one derived from its alpha.
  EXPECT_EQ(MyPicture::New(masked, GdiPlus::Format32bppARGB)->mNativeMask, ownMask);
  EXPECT_THROW(MyPicture(std::shared_ptr<fw::Picture>(), GdiPlus::Format32bppARGB), fw::NilObjectException);
}

TEST(MyPictureConstruct, MakeNativeWritableTakesTheMoreTransparentOfAlphaAndMask) {
  // Opacity 245 (transparency 10) and 105 (transparency 150); mask pixel (200, 100, 0) averages 100.
  auto native = pictest::Native(2, 1, {0xF5112233u, 0x69112233u});
  // The mask is attached before the MyPicture is built, so each pixel has two sources of
  // transparency: 10 against 100 for the first, 150 against 100 for the second. The larger value
  // wins, which leaves opacities of 155 and 105.
  auto mask = native->Mask(true);
  mask->PixelsForWriting()[0] = 0xFFC86400u;
  mask->PixelsForWriting()[1] = 0xFFC86400u;
  auto p = MyPicture::New(native, GdiPlus::Format32bppARGB);
  p->MakeNativeWritableMac();
  // The merged pixels go into a new picture, so from here on the MyPicture no longer shares the
  // caller's.
  EXPECT_NE(p->mNativePic, native);
  EXPECT_EQ(At(*p->mNativePic, 0, 0), uint32_t(255 - 100) << 24 | 0x112233u);
  EXPECT_EQ(At(*p->mNativePic, 1, 0), uint32_t(255 - 150) << 24 | 0x112233u);
}

TEST(MyPictureConstruct, GraphicsIsKeptUntilReplaced) {
  auto p = MyPicture::New(4, 4);
  auto g = p->Graphics();
  EXPECT_EQ(p->Graphics(), g);
  EXPECT_EQ(g->SourceHdc(), 0);
  EXPECT_EQ(g->NativeGraphics(), p->mNativePic->Graphics());
  p->SetGraphics(nullptr);
  // The local g still holds the old context, so a new one cannot land on the same address and
  // compare equal by chance.
  EXPECT_NE(p->Graphics(), g);
}

TEST(MyPictureConstruct, PngRoundTripIsExact) {
  std::vector<uint32_t> words;
  // Low opacities expose any detour through premultiplied colour: i = 1 gives 0x1514FE01, and
  // green 254 scaled by an opacity of 21 could not be restored exactly.
  for (uint32_t i = 0; i < 12; ++i) words.push_back((i * 21) << 24 | (i * 20) << 16 | (255 - i) << 8 | i);
  words[0] = 0xFF123456u;
  auto p = pictest::Made(4, 3, words);
  std::string png = p->toPngData();
  ASSERT_FALSE(png.empty());
  auto back = fw::Picture::FromData(png);
  // Where a pixel is fully clear its colour need not survive; everything else does.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] >> 24 == 0) continue;
    EXPECT_EQ(back->Pixels()[i], words[i]) << i;
  }
  auto nativeless = MyPicture::New(0, 0);
  // The size fields now claim 5 × 5 but no native picture stands behind them, so there is still
  // nothing to encode.
  nativeless->Width = 5, nativeless->Height = 5;
  EXPECT_EQ(nativeless->toPngData(), "");
}

TEST(MyPictureConstruct, SaveToFileReplacesAnExistingFile) {
  auto dir = kc_test::FreshFolder("save");
  auto path = dir / "avatar.png";
  { std::ofstream(path) << "old"; }
  auto p = pictest::Made(2, 2, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu});
  EXPECT_TRUE(p->SaveToFile(fw::FolderItem(path.string())));
  auto back = fw::Picture::Open(path.string());
  EXPECT_EQ(pictest::Words(*back), pictest::Words(*p->mNativePic));
  // A successful save must leave no temporary file beside the target.
  EXPECT_FALSE(std::filesystem::exists(dir / "avatar.png.tmp"));
  // A picture of width 0 writes nothing, not even an empty file; a folder that cannot be
  // written keeps the old one; both answer false.
  EXPECT_FALSE(MyPicture::New(0, 0)->SaveToFile(fw::FolderItem((dir / "empty.png").string())));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
  { std::ofstream(dir / "kept.png") << "old"; }
  EXPECT_FALSE(MyPicture::New(0, 0)->SaveToFile(fw::FolderItem((dir / "kept.png").string())));
  // Three bytes is the length of the old content, so the failed save did not truncate the file.
  EXPECT_EQ(std::filesystem::file_size(dir / "kept.png"), 3u);
  EXPECT_FALSE(p->SaveToFile(fw::FolderItem((dir / "missing" / "x.png").string())));
  EXPECT_FALSE(p->SaveToFile(fw::FolderItem()));
}

TEST(MyPictureConstruct, FileConstructor) {
  auto dir = kc_test::FreshFolder("open");
  auto missing = MyPictureFunctions::OpenAsMyPicture(fw::FolderItem((dir / "nothing.png").string()));
  // A missing file gives an object without a native picture, not a null pointer, so callers have
  // to ask RBPicture whether the open worked.
  EXPECT_EQ(missing->RBPicture(true), nullptr);
  EXPECT_EQ(missing->Width, 0);
  auto p = pictest::Made(3, 2, std::vector<uint32_t>(6, 0xFF102030u));
  for (const char* name : {"a.png", "photo.GIF"}) {
    // A PNG under a GIF name still opens: the native open runs after the frame metadata.
    p->SaveToFile(fw::FolderItem((dir / name).string()));
    auto opened = MyPictureFunctions::OpenAsMyPicture(fw::FolderItem((dir / name).string()));
    ASSERT_TRUE(opened->RBPicture(true)) << name;
    EXPECT_EQ(opened->Width, 3);
    EXPECT_EQ(opened->GetFrameCount(), 1);
  }
  // The delayed frame check runs on the loop and must not outlive the picture.
  { auto gone = MyPictureFunctions::OpenAsMyPicture(fw::FolderItem((dir / "a.png").string())); }
  // Runs the loop after the picture is destroyed, so that a check still in the queue gets its
  // chance to fire.
  fw::DoEvents(5);
}

TEST(MyPictureConstruct, GlobalsHookUnwraps) {
  MyPictureFunctions::InstallGlobalsHooks();
  auto dir = kc_test::FreshFolder("hooks");
  pictest::Made(1, 1, {0xFF000000u})->SaveToFile(fw::FolderItem((dir / "b.png").string()));
  auto p = MyPictureFunctions::OpenAsMyPicture(fw::FolderItem((dir / "b.png").string()));
  ASSERT_TRUE(p);
  EXPECT_EQ(Globals::MyPictureFramework(*p), p->mNativePic);
  // The hook is global state, so it is cleared for whatever runs later in the same process.
  Globals::MyPictureFramework = nullptr;
}
