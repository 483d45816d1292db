// Animated GIF and WebP pictures: the GIF delay walk, the frame metadata load, the
// stepwise decode, frame selection and the frame-delay property.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Globals.h"
#include "graphics/AnimatedPictures.h"
#include "graphics/LinuxGdkPixbuf.h"
#include "graphics/MyPicture.h"
#include "graphics/PngBuild.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/WebP.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "tests/graphics/GifFixture.h"
#include "tests/graphics/PictureTestSupport.h"
#include "tests/support/TestEnv.h"

namespace {

using giftest::Frame;

class AnimatedPictureFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ::AnimatedPictures::Install();
    LinuxGdkPixbuf::FailConversionAt = -1;
    LinuxGdkPixbuf::ConversionCount = 0;
    dir = kc_test::FreshFolder("anim");
  }
  void TearDown() override {
    ::AnimatedPictures::Uninstall();
    LinuxGdkPixbuf::FailConversionAt = -1;
  }
  fw::FolderItem Gif(const std::string& name, const std::string& bytes) {
    return fw::FolderItem(giftest::Write(dir / name, bytes));
  }
  static bool DecodeDone(MyPicture& p) {
    return fw::RunLoopUntil([&] { return !p.IsAsyncDecoding() && p.mMacFramesLoaded; }, 20000);
  }
  std::filesystem::path dir;
};

TEST_F(AnimatedPictureFiles, GifDelayWalk) {
  std::string three = giftest::Bytes(4, 4, {{0, 0}, {1, 5}, {2, 200}}, false);
  std::string plain = giftest::Bytes(4, 4, {{0, 0, false}, {1, 0, false}, {2, 0, false}}, false);
  std::vector<Frame> many(600, Frame {1, 3});
  std::string head = giftest::Bytes(4, 4, {}, false);
  head.pop_back();  // no trailer
  std::string cut = three.substr(0, three.size() - 8);  // inside the last image's data
  std::string lateDelay = head + std::string("\x2C\0\0\0\0\4\0\4\0\0", 10) + giftest::ImageData(4, 4, 0) +
                          std::string("\x21\xF9\x04", 3);
  auto png = pictest::Made(2, 2, std::vector<uint32_t>(4, 0xFF000000u));
  png->SaveToFile(fw::FolderItem((dir / "png.gif").string()));
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int64_t> want;
  } cases[] = {
      {"three.gif", three, {10, 5, 200}},
      {"plain.gif", plain, {10, 10, 10}},
      {"many.gif", giftest::Bytes(2, 2, many, true), std::vector<int64_t>(500, 3)},
      {"cut.gif", cut, {10, 5, 200}},
      {"late.gif", lateDelay, {10}},
      {"short.gif", "GIF", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MyPicture::ParseGifFrameDelays(Gif(c.name, c.bytes)), c.want) << c.name;
  }
  EXPECT_TRUE(MyPicture::ParseGifFrameDelays(fw::FolderItem((dir / "png.gif").string())).empty());
  EXPECT_TRUE(MyPicture::ParseGifFrameDelays(fw::FolderItem((dir / "none.gif").string())).empty());
}

TEST_F(AnimatedPictureFiles, AnimatedGifLoadsThenDecodesStepwise) {
  auto file = Gif("anim.gif", giftest::Bytes(6, 5, {{0, 10}, {1, 20}, {2, 30}}));
  auto p = MyPicture::New(file, false);
  EXPECT_EQ(p->Width, 6);
  EXPECT_EQ(p->Height, 5);
  EXPECT_TRUE(p->isAnimated());
  EXPECT_EQ(p->mMacFrameDelays, (std::vector<int64_t> {10, 20, 30}));
  ASSERT_TRUE(p->mNativePic);
  EXPECT_EQ(pictest::At(*p->mNativePic, 0, 0), giftest::kColours[0]);
  EXPECT_EQ(p->GetMaxDecodedFrame(), -1);
  // A frame not built yet leaves the image in place.
  auto before = p->mNativePic;
  p->SelectFrame(2);
  EXPECT_EQ(p->ShownFrame, 2);
  EXPECT_TRUE(p->IsAsyncDecoding());  // the selection started the decode
  EXPECT_EQ(p->mNativePic, before);
  ASSERT_TRUE(DecodeDone(*p));
  EXPECT_EQ(p->GetMaxDecodedFrame(), 2);
  for (int i : {1, 2, 0}) {
    p->SelectFrame(i);
    EXPECT_EQ(p->mMacShownFrame, i);
    EXPECT_EQ(pictest::At(*p->mNativePic, 3, 2), giftest::kColours[i]) << i;
  }
  p->SelectFrame(-1);
  p->SelectFrame(3);
  EXPECT_EQ(p->mMacShownFrame, 0);
  EXPECT_EQ(p->ShownFrame, 3);
}

// The PNG switch: the same frame, through PNG bytes, with the encode and decode times
// counted for the decode report.
TEST_F(AnimatedPictureFiles, ThePNGSwitchSendsEveryFrameThroughPNG) {
  auto anim = LinuxGdkPixbuf::LoadAnimation(Gif("png.gif", giftest::Bytes(6, 5, {{2, 2}, {1, 2}})).NativePath());
  ASSERT_TRUE(anim);
  auto iter = anim->IterAt(LinuxGdkPixbuf::GetWallClockMicros());
  ASSERT_TRUE(iter);
  LinuxGdkPixbuf::ForcePNG = true;
  LinuxGdkPixbuf::AccEncodeUs = LinuxGdkPixbuf::AccFromDataUs = 0;
  auto pic = LinuxGdkPixbuf::PixbufToPicture(*iter);
  const double encoded = LinuxGdkPixbuf::AccEncodeUs, decoded = LinuxGdkPixbuf::AccFromDataUs;
  LinuxGdkPixbuf::ForcePNG = false;
  ASSERT_TRUE(pic);
  EXPECT_GT(encoded, 0);
  EXPECT_GT(decoded, 0);
  EXPECT_EQ(pictest::At(*pic, 3, 2), giftest::kColours[2]);
}

TEST_F(AnimatedPictureFiles, FailingConversionLeavesOneSlotEmpty) {
  std::vector<Frame> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({i % 4, 2});
  auto p = MyPicture::New(Gif("ten.gif", giftest::Bytes(3, 3, ten)), false);
  LinuxGdkPixbuf::ConversionCount = 0;
  LinuxGdkPixbuf::FailConversionAt = 6;
  p->GetFrameCount();
  ASSERT_TRUE(DecodeDone(*p));
  int built = 0;
  for (auto& f : p->mMacFrames) built += f ? 1 : 0;
  EXPECT_EQ(built, 9);
  EXPECT_FALSE(p->mMacFrames[6]);
  EXPECT_EQ(p->GetMaxDecodedFrame(), 9);
  // The full decode fills what the steps left.
  LinuxGdkPixbuf::FailConversionAt = -1;
  p->EnsureAllFramesSync();
  EXPECT_TRUE(p->mMacFrames[6]);
}

TEST_F(AnimatedPictureFiles, StillPicturesAndFramelessFiles) {
  auto png = pictest::Made(3, 2, std::vector<uint32_t>(6, 0xFF102030u));
  png->SaveToFile(fw::FolderItem((dir / "still.png").string()));
  png->SaveToFile(fw::FolderItem((dir / "png.gif").string()));
  for (const char* name : {"still.png", "png.gif"}) {
    auto p = MyPicture::New(fw::FolderItem((dir / name).string()), false);
    EXPECT_EQ(p->Width, 3) << name;
    EXPECT_FALSE(p->isAnimated()) << name;
    EXPECT_EQ(p->GetFrameCount(), 1) << name;
    EXPECT_FALSE(p->IsAsyncDecoding()) << name;
  }
  // A GIF whose screen is past the size limit is never handed to gdk-pixbuf.
  std::string huge = giftest::Bytes(2, 2, {{0, 5}, {1, 5}});
  huge[6] = char(0xFF), huge[7] = char(0x7F);  // 32767 wide
  auto big = MyPicture::New(Gif("huge.gif", huge), false);
  EXPECT_FALSE(big->isAnimated());
  // Nor a PNG whose header claims more than 16383 a side.
  auto giant = Gif("giant.png", PngBuild::BuildPNG(std::string(30000 * 2 * 4, '\0'), 30000, 2));
  int64_t gw = 0, gh = 0;
  ASSERT_TRUE(fw::PixbufAnimation::ProbeSize(giant.NativePath(), gw, gh));  // the header alone
  EXPECT_EQ(gw, 30000);
  EXPECT_FALSE(LinuxGdkPixbuf::LoadAnimation(giant.NativePath()));
}

TEST_F(AnimatedPictureFiles, FrameDelayProperty) {
  auto p = MyPicture::New(Gif("d.gif", giftest::Bytes(2, 2, {{0, 7}, {1, 0}})), false);
  ASSERT_EQ(p->GetPropertyItemSize(0x5100), 20);
  EXPECT_EQ(p->GetPropertyItemSize(0x5101), 0);
  fw::MemoryBlock small(19), ok(20);
  struct Case {
    uint32_t id;
    fw::MemoryBlock* buffer;
    int32_t want;
  } cases[] = {{0x5100, nullptr, 2}, {0x5101, &ok, 19}, {0x5100, &small, 5}, {0x5100, &ok, 0}};
  for (const Case& c : cases) EXPECT_EQ(p->GetPropertyItem(c.id, 20, c.buffer), c.want) << c.want;
  ok.SetLittleEndian(true);
  EXPECT_EQ(ok.UInt32Value(0), 0x5100u);
  EXPECT_EQ(ok.UInt32Value(4), 8u);
  EXPECT_EQ(ok.UInt16Value(8), 4);
  EXPECT_EQ(ok.UInt32Value(12), 7u);
  EXPECT_EQ(ok.UInt32Value(16), 10u);
  auto still = MyPicture::New(3, 3);
  EXPECT_EQ(still->GetPropertyItem(0x5100, 16, &ok), 19);
}

TEST_F(AnimatedPictureFiles, AnimatedWebPFileHasItsFramesAtLoad) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (uint32_t c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) frames.push_back(pictest::Made(4, 4, std::vector<uint32_t>(16, c)));
  std::string bytes = WebPCodec::EncodeAnimated(frames, {105, 5, 0}, 100, 0);
  ASSERT_FALSE(bytes.empty());
  auto p = MyPicture::New(Gif("a.webp", bytes), false);
  ASSERT_EQ(p->mMacFrames.size(), 3u);
  EXPECT_TRUE(p->mMacFramesLoaded);
  EXPECT_FALSE(p->IsAsyncDecoding());
  EXPECT_EQ(p->Width, 4);
  // WebP delays in ms become hundredths: 105 → 10; the codec counts 5 and 0 as 100 ms.
  EXPECT_EQ(p->mMacFrameDelays[0], 10);
  p->SelectFrame(2);
  EXPECT_EQ(pictest::At(*p->mNativePic, 1, 1) & 0xFFFFFFu, 0x0000FFu);
}

// The size probe reads the container: the canvas of an animation; a missing or damaged
// file leaves the sizes as they were.
TEST_F(AnimatedPictureFiles, TheAnimatedSizeProbeReadsTheCanvas) {
  std::vector<std::shared_ptr<MyPicture>> frames(2, pictest::Made(7, 5, std::vector<uint32_t>(35, 0xFF00FF00u)));
  auto file = Gif("size.webp", WebPCodec::EncodeAnimated(frames, {50, 50}, 80, 0));
  int64_t w = -1, h = -1;
  ASSERT_TRUE(WebPCodec::GetAnimatedSize(file, w, h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  w = h = -1;
  EXPECT_FALSE(WebPCodec::GetAnimatedSize(fw::FolderItem((dir / "none.webp").string()), w, h));
  EXPECT_FALSE(WebPCodec::GetAnimatedSize(Gif("bad.webp", "RIFF\x10\0\0\0WEBPVP8X garbage"), w, h));
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
}

// The first frame sets the canvas: a larger later frame is cut to its top-left area, delays
// below 10 ms (none, zero or negative) are written as 10, and a nil frame fails the whole.
TEST_F(AnimatedPictureFiles, AnAnimatedEncodeCutsLargerFramesAndFloorsTheDelays) {
  std::vector<uint32_t> big(8 * 8, 0xFF00FF00u);
  for (int y = 0; y < 4; ++y) std::fill_n(big.begin() + y * 8, 4, 0xFFFF0000u);
  std::vector<std::shared_ptr<MyPicture>> frames {pictest::Made(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu)),
                                                  pictest::Made(8, 8, big),
                                                  pictest::Made(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu))};
  const std::string bytes = WebPCodec::EncodeAnimated(frames, {40, -5}, 92.5f, 0);
  ASSERT_FALSE(bytes.empty()) << "a larger later frame failed the export";
  auto anim = fw::WebP::DecodeAnimated(bytes, 10);
  ASSERT_EQ(anim.frames.size(), 3u);
  EXPECT_EQ(anim.frames[1]->Width(), 4);
  EXPECT_EQ(anim.endTimes, (std::vector<int64_t> {40, 50, 150}));
  // Lossy: the colours come back near, not exact.
  auto near = [](uint32_t got, uint32_t want) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(got >> shift & 255) - int(want >> shift & 255)) > 60) return false;
    return true;
  };
  EXPECT_TRUE(near(pictest::At(*anim.frames[1], 1, 1), 0xFF0000u)) << "not the frame's top-left area";

  frames.push_back(nullptr);
  EXPECT_TRUE(WebPCodec::EncodeAnimated(frames, {}, 80, 0).empty());
  EXPECT_TRUE(WebPCodec::EncodeAnimated({MyPicture::New(0, 10)}, {}, 80, 0).empty());
}

}  // namespace

namespace {

// The preview of an animation is its fullest canvas: the most of every fourth pixel with an
// alpha above 16, the earliest of equals, among at most its first 301 frames.
TEST_F(AnimatedPictureFiles, ThePreviewIsTheFullestOfTheFirstFramesBySampledAlpha) {
  // 4 × 4 canvases: pixels 0, 4, 8 and 12 are sampled.
  auto canvas = [](std::vector<uint32_t> alphaOfSampled, uint32_t rgb) {
    std::vector<uint32_t> px(16, 0xFF000000u | rgb);  // the pixels between the samples are opaque
    for (size_t k = 0; k < 4; ++k) px[4 * k] = (alphaOfSampled[k] << 24) | rgb;
    return pictest::Made(4, 4, px);
  };
  std::vector<std::string> lines;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLogCat = [&](int64_t, const std::string& text, fw::Color) {
    if (text.rfind("[webp] DecodeAnimatedPreviewFrame", 0) == 0) lines.push_back(text);
  };
  struct Restore {
    ~Restore() {
      Globals::DebugConsoleLogCat = nullptr;
      Globals::MainDebugEnabled = nullptr;
    }
  } restore;
  struct Case {
    std::vector<std::shared_ptr<MyPicture>> frames;
    const char* line;
    uint32_t rgb;  // of the canvas chosen
  } cases[] = {
      {{canvas({17, 16, 0, 0}, 0xFF0000), canvas({255, 255, 17, 0}, 0x00FF00), canvas({255, 255, 255, 0}, 0x0000FF)},
       "[webp] DecodeAnimatedPreviewFrame: 4x4 fullest=frame[1]/3 opaque=3", 0x00FF00},
      {{canvas({0, 0, 0, 0}, 0xFF0000), canvas({0, 0, 0, 0}, 0x0000FF)},
       "[webp] DecodeAnimatedPreviewFrame: 4x4 fullest=frame[0]/2 opaque=0", 0xFF0000},
  };
  for (const auto& c : cases) {
    lines.clear();
    auto preview = WebPCodec::DecodeAnimatedPreviewFrame(WebPCodec::EncodeAnimated(c.frames, {}, 100, 0));
    ASSERT_TRUE(preview) << c.line;
    EXPECT_EQ(lines, std::vector<std::string> {c.line});
    // Lossy: the colour comes back near; its strong channel tells the frame.
    const uint32_t got = pictest::At(*preview->mNativePic, 1, 0);
    for (int shift : {0, 8, 16})
      EXPECT_EQ((got >> shift & 255) > 128, (c.rgb >> shift & 255) > 128) << c.line << " " << std::hex << got;
  }
  // 302 frames, the last the fullest: only the first 301 are looked at.
  std::vector<std::shared_ptr<MyPicture>> many;
  for (int i = 0; i < 301; ++i) many.push_back(canvas({0, 0, 0, 0}, i % 2 ? 0x00FF00u : 0xFF0000u));
  many.push_back(canvas({255, 255, 255, 255}, 0x0000FF));
  lines.clear();
  ASSERT_TRUE(WebPCodec::DecodeAnimatedPreviewFrame(WebPCodec::EncodeAnimated(many, {}, 100, 0)));
  EXPECT_EQ(lines, std::vector<std::string> {"[webp] DecodeAnimatedPreviewFrame: 4x4 fullest=frame[0]/301 opaque=0"});
}

TEST_F(AnimatedPictureFiles, LargeGifsStreamAndKeepAfterTwoPasses) {
  // The performance log's lines, as the debug console shows them.
  std::vector<std::string> perf;
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugConsoleLog = [&](const std::string& text, fw::Color) {
    if (text.rfind("[PERF] gif ", 0) == 0) perf.push_back(text.substr(0, text.find(" | ")));
  };
  struct Restore {
    ~Restore() {
      Globals::DebugConsoleLog = nullptr;
      Globals::MainDebugEnabled = nullptr;
    }
  } restore;
  // Four frames of 1449 × 1449 take 32 MiB or more together: the frames are built as shown.
  auto p = MyPicture::New(Gif("big.gif", giftest::Bytes(1449, 1449, {{0, 5}, {1, 5}, {2, 5}, {3, 5}})), false);
  ASSERT_EQ(perf.size(), 1u);
  EXPECT_EQ(perf[0].rfind("[PERF] gif load big.gif 1449x1449 4 frames ", 0), 0u) << perf[0];
  EXPECT_NE(perf[0].find(" frames built as shown"), std::string::npos) << perf[0];
  ASSERT_TRUE(p->mLinuxStreamOn);
  ASSERT_TRUE(p->mLinuxStream);
  p->EnsureMacFramesLoaded();
  EXPECT_FALSE(p->IsAsyncDecoding());
  EXPECT_EQ(p->mLinuxShownIdx, 0);
  int64_t seq[] = {0, 1, 2, 3, 0, 1, 2, 3};
  for (int64_t i : seq) {
    p->SelectFrame(i);
    EXPECT_EQ(pictest::At(*p->mNativePic, 700, 700), giftest::kColours[i]) << i;
  }
  EXPECT_FALSE(p->mLinuxKeep);
  EXPECT_EQ(p->GetMaxDecodedFrame(), -1);
  p->SelectFrame(0);  // the second wrap of a run from frame 0
  EXPECT_TRUE(p->mLinuxKeep);
  for (int64_t i : {1, 2, 3}) p->SelectFrame(i);
  EXPECT_EQ(p->mLinuxKeptN, 4);
  EXPECT_TRUE(p->mLinuxKeepDone);
  EXPECT_FALSE(p->mLinuxStream);  // every frame kept: the stream is let go
  ASSERT_EQ(perf.size(), 2u);
  EXPECT_EQ(perf[1], "[PERF] gif kept big.gif 1449x1449 4 of 4 frames after 2 loops, 32 MB");
  p->SelectFrame(2);
  EXPECT_EQ(pictest::At(*p->mNativePic, 0, 0), giftest::kColours[2]);
  // Out of sight, the kept frames go; the stream reopens for the next build.
  p->DropKeptFramesLinux();
  EXPECT_EQ(p->GetMaxDecodedFrame(), -1);
  EXPECT_EQ(p->mLinuxKeptN, 0);
  p->SelectFrame(3);
  EXPECT_TRUE(p->mLinuxStream);
  EXPECT_EQ(pictest::At(*p->mNativePic, 0, 0), giftest::kColours[3]);
}

}  // namespace
