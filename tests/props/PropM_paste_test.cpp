// Pasted pictures as a grid of classic props or one advanced prop; frame lists as one
// animated prop under the bag's limit.
#include "props/PropPaste.h"

#include <gtest/gtest.h>

#include "core/Pref.h"
#include "tests/props/PropTestSupport.h"

using namespace proptest;

namespace {
int16_t be16(const std::string& s, size_t at) { return int16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1])); }

// Starts each test from format 0, import size 0 and the real encoders. TearDown resets the
// encoders again because a test may install one that refers to its own local variables.
struct Paste : PropFixture {
  void SetUp() override {
    PropFixture::SetUp();
    Pref::propformat = 0;
    Pref::importavatarsize = 0;
    PropM::ResetWebPEncoders();
  }
  void TearDown() override {
    Pref::propformat = 0;
    Pref::importavatarsize = 0;
    PropM::ResetWebPEncoders();
    PropFixture::TearDown();
  }
  static std::shared_ptr<MyPicture> picture(int64_t w, int64_t h) {
    auto p = MyPicture::New(w, h);
    uint32_t* px = p->mNativePic->PixelsForWriting();
    std::fill(px, px + w * h, 0xFF2080C0u);
    return p;
  }
  // Collects the offsets of the stored props in bag order, x from byte 36 and y from byte 38.
  std::vector<std::pair<int16_t, int16_t>> offsets() const {
    std::vector<std::pair<int16_t, int16_t>> out;
    for (const auto& e : bag->entries) out.push_back({ be16(e.record, 36), be16(e.record, 38) });
    return out;
  }
};
}  // namespace

// The first cell starts at minus half the import size and the next ones follow 44 apart: size 50
// gives -25, 19 and 63. Size 0 gives a single cell at 0.
TEST_F(Paste, ClassicGridsCentreThePictureOnTheFaceBottomRightFirst) {
  Pref::propformat = 2;
  struct Case {
    uint16_t importSize;
    std::vector<int16_t> steps;  // the offsets of the cells in each direction
  } cases[] = { { 0, { 0 } }, { 88, { -44, 0, 44 } }, { 50, { -25, 19, 63 } },
                { 200, { -100, -56, -12, 32, 76, 120 } } };
  for (const auto& c : cases) {
    bag->entries.clear();
    Pref::importavatarsize = c.importSize;
    PropM::makepasteprops(picture(300, 200), true, PropM::PropFlagAnimated);
    std::vector<std::pair<int16_t, int16_t>> want;
    // Both loops run backwards, so size 88 is expected to start at (44, 44) and end at (-44, -44).
    // The comparison covers this order too.
    for (auto y = c.steps.rbegin(); y != c.steps.rend(); ++y)
      for (auto x = c.steps.rbegin(); x != c.steps.rend(); ++x) want.push_back({ *x, *y });
    EXPECT_EQ(offsets(), want) << c.importSize;
    for (const auto& e : bag->entries)
      EXPECT_EQ(be16(e.record, 42), PropM::PropFormat20Bit | PropM::PropFlagHead | PropM::PropFlagAnimated);
  }
  EXPECT_GT(bag->refreshes, 0);
}

// The longer side is brought down to 220 and the other follows, cut to a whole number: 200 x 220 /
// 300 = 146. Smaller pictures are not enlarged. Offsets centre the result on the 44-pixel face:
// (44 - 220) / 2 = -88 and (44 - 146) / 2 = -51.
TEST_F(Paste, TheCustomFormatFitsIntoTheCapOfAtMost220) {
  struct Case {
    int64_t w, h;
    uint16_t importSize;
    int16_t wantW, wantH, wantX, wantY;
  } cases[] = { { 300, 200, 176, 220, 146, -88, -51 }, { 300, 200, 200, 220, 146, -88, -51 },
                { 30, 20, 176, 30, 20, 7, 12 }, { 300, 300, 176, 220, 220, -88, -88 } };  // a square stays square
  for (const auto& c : cases) {
    bag->entries.clear();
    Pref::importavatarsize = c.importSize;
    PropM::makepasteprops(picture(c.w, c.h), true, 0);
    ASSERT_EQ(bag->entries.size(), 1u);
    const std::string& r = bag->entries[0].record;
    EXPECT_EQ(be16(r, 42), PropM::PropFormatPNG | PropM::PropFlagHead);
    // The inner header of the advanced block: size and offsets of the large picture.
    EXPECT_EQ(be16(r, 44 + 4844), c.wantW);
    EXPECT_EQ(be16(r, 44 + 4846), c.wantH);
    EXPECT_EQ(be16(r, 44 + 4848), c.wantX);
    EXPECT_EQ(be16(r, 44 + 4850), c.wantY);
  }
}

TEST(PasteRules, QualityFollowsTheFrameCountAndDroppingKeepsTheEnds) {
  struct Q {
    int64_t n;
    float q;
  } qs[] = { { 30, 85 }, { 31, 75 }, { 75, 75 }, { 76, 70 }, { 150, 70 }, { 151, 65 } };
  for (const auto& q : qs) EXPECT_EQ(PropM::AnimatedQuality(q.n), q.q) << q.n;
  // Six of nine frames are kept at even spacing: steps of 8 / 5 = 1.6 give 0, 1.6, 3.2, 4.8, 6.4
  // and 8, rounded to 0, 2, 3, 5, 6, 8. The first and last frames stay.
  EXPECT_EQ(PropM::KeptFrames(9, 4194304), (std::vector<int64_t> { 0, 2, 3, 5, 6, 8 }));
  EXPECT_EQ(PropM::KeptFrames(5, 3670016), (std::vector<int64_t> { 0, 1, 3, 4 }));
}

TEST_F(Paste, AnAnimatedSaveDropsFramesUntilItFitsAndSaysWhenTheBagRefusedIt) {
  // A fake encoder whose output grows with the frames: 4 MiB for 9 frames.
  std::vector<std::pair<size_t, float>> encodes;
  std::vector<std::vector<int64_t>> delaysSeen;
  // The division rounds down, so 1 is added: 9 x 466034 = 4194306 bytes, just over 4 MiB.
  int64_t bytesPerFrame = 4194304 / 9 + 1;
  // The encoder captures locals by reference, so later changes to bytesPerFrame take effect at the
  // next save without installing it again.
  PropM::EncodeAnimatedWebP = [&](const std::vector<std::shared_ptr<MyPicture>>& f, const std::vector<int64_t>& d,
                                  float q, int64_t) {
    encodes.push_back({ f.size(), q });
    delaysSeen.push_back(d);
    std::string data = "RIFF....WEBP";
    data.resize(size_t(bytesPerFrame) * f.size(), 'w');
    return data;
  };
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (int i = 0; i < 9; ++i) frames.push_back(picture(300, 200 + i));  // sizes differ: all become the first's
  const std::vector<int64_t> delays { 10, 20, 30, 40, 50, 60, 70 };  // two short
  Pref::importavatarsize = 176;
  bytesPerFrame = 300000;  // 9 frames: 2.7 MB, fits at once
  EXPECT_TRUE(PropM::SaveAnimatedPropSilent(frames, delays, false, true, false));
  // Frames without a delay of their own get 100 ms.
  EXPECT_EQ(delaysSeen.back(), (std::vector<int64_t> { 10, 20, 30, 40, 50, 60, 70, 100, 100 }));
  ASSERT_EQ(bag->entries.size(), 1u);
  const std::string& r = bag->entries[0].record;
  EXPECT_EQ(be16(r, 42), PropM::PropFormatWebP | PropM::PropFlagHead);
  EXPECT_EQ(be16(r, 44 + 4844), 220);
  EXPECT_EQ(be16(r, 44 + 4846), 146);

  // 9 frames of 4 MiB: one pass keeps frames 0, 2, 3, 5, 6 and 8 with their own delays.
  encodes.clear();
  delaysSeen.clear();
  bytesPerFrame = 4194304 / 9 + 1;
  EXPECT_TRUE(PropM::SaveAnimatedPropSilent(frames, delays, false, true, false));
  // The second encode has 6 x 466034 = 2796204 bytes, which fits, so no third pass follows.
  ASSERT_EQ(encodes.size(), 2u);
  EXPECT_EQ(encodes[1].first, 6u);
  EXPECT_EQ(delaysSeen[1], (std::vector<int64_t> { 10, 30, 40, 60, 70, 100 }));
  for (const auto& e : encodes) EXPECT_EQ(e.second, 85);  // chosen once, for 9 frames

  // Two frames over the limit are not dropped, nor handed to the bag: false.
  encodes.clear();
  bag->entries.clear();
  // Two frames make 4,000,000 bytes, over the limit. Dropping keeps both ends, so nothing is left
  // to drop and there is no second encode.
  bytesPerFrame = 2000000;
  EXPECT_FALSE(PropM::SaveAnimatedPropSilent({ frames[0], frames[1] }, {}, false, true, false));
  EXPECT_EQ(encodes.size(), 1u);
  EXPECT_TRUE(bag->entries.empty());
  // An encoder that returns no data makes the save fail, as does an empty frame list below.
  PropM::EncodeAnimatedWebP = [](auto&, auto&, float, int64_t) { return std::string(); };
  EXPECT_FALSE(PropM::SaveAnimatedPropSilent(frames, delays, false, true, false));
  EXPECT_FALSE(PropM::SaveAnimatedPropSilent({}, {}, false, true, false));
}

TEST_F(Paste, OneFrameIsALosslessWebPPropFromTheRealEncoder) {
  // SetUp has put the real encoder back. The last two arguments are the head and ghost flags, and
  // ghost alone is expected in the stored flags.
  EXPECT_TRUE(PropM::SaveAnimatedPropSilent({ picture(50, 40) }, {}, false, false, true));
  ASSERT_EQ(bag->entries.size(), 1u);
  const std::string& r = bag->entries[0].record;
  EXPECT_EQ(be16(r, 42), PropM::PropFormatWebP | PropM::PropFlagGhost);
  EXPECT_EQ(r.substr(44 + 4856, 4), "RIFF");
}
