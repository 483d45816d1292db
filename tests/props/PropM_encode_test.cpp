/*
 * Encodes small pictures into the prop layouts and checks the bytes, then sends the data through
 * PropM::DecodePropData and compares every pixel. The narrow layouts lose precision, so the
 * expected values are worked out with the same rounding instead of being compared with the source.
 * The last test decodes the same bytes with and without the ghost flag, to tie opacity and mask
 * together.
 */
#include <gtest/gtest.h>

#include "tests/props/PropTestSupport.h"

using proptest::At;
using proptest::Bytes;
using proptest::Filled44;
using proptest::Repeat;

namespace {
struct Encode : proptest::PropFixture {
  void SetUp() override {
    PropFixture::SetUp();
    PropM::KeldarClutOpen();
  }
};
}  // namespace

TEST_F(Encode, EightBitRuns) {
  EXPECT_EQ(PropM::propencode8BIT(*Filled44(0)), Repeat(Bytes({0xF0, 0xF0, 0xE0}), 44));
  std::string white = PropM::propencode8BIT(*Filled44(0xFFFFFFFFu));
  // A fully opaque row needs three headers and 44 indices, 47 bytes, and 44 rows make 2068. A run
  // holds at most 15 pixels because its count has only four bits.
  EXPECT_EQ(white.size(), 2068u);
  EXPECT_EQ(white.substr(0, 47), Bytes({0x0F}) + std::string(15, '\0') + Bytes({0x0F}) + std::string(15, '\0') +
                                     Bytes({0x0E}) + std::string(14, '\0'));
  auto lone = Filled44(0);
  lone->mNativePic->PixelsForWriting()[43] = 0xFFFF0000u;
  // The 43 clear pixels before the red one are split 15 + 15 + 13, and the last run also carries
  // the opaque pixel: D1 means 13 clear, then 1 opaque with index 224.
  EXPECT_EQ(PropM::propencode8BIT(*lone).substr(0, 4), Bytes({0xF0, 0xF0, 0xD1, 224}));
  auto firstOnly = Filled44(0);
  firstOnly->mNativePic->PixelsForWriting()[0] = 0x01FFFFFFu;  // alpha 1 counts as opaque
  EXPECT_EQ(PropM::propencode8BIT(*firstOnly).substr(0, 2), Bytes({0x01, 0}));
}

// Opacity is rounded to the nearest of four steps, (a × 3 + 127) / 255 in whole numbers. For 42
// that is 253 / 255 = 0 and for 43 it is 256 / 255 = 1; the other pairs sit on either side of the
// next two steps.
TEST_F(Encode, TwentyBitAlphaThresholds) {
  struct Case {
    uint32_t alpha, twoBit;
  } cases[] = {{42, 0}, {43, 1}, {127, 1}, {128, 2}, {212, 2}, {213, 3}};
  for (const auto& c : cases) {
    auto p = Filled44(c.alpha << 24);
    std::string data = PropM::propencode20BIT(*p);
    // The first pixel's two opacity bits are in the middle of byte 2, the second's at the end of
    // byte 4, so both halves of the five-byte pair are checked.
    EXPECT_EQ((uint8_t(data[2]) >> 4) & 3, c.twoBit) << c.alpha;
    EXPECT_EQ(uint8_t(data[4]) & 3, c.twoBit) << c.alpha;
  }
  EXPECT_EQ(PropM::propencode20BIT(*Filled44(0xFFFFFFFFu)), std::string(4840, char(0xFF)));
  EXPECT_EQ(PropM::propencodeS20BIT(*Filled44(0xFFFFFFFFu)), std::string(4840, char(0xFF)));
  EXPECT_EQ(PropM::propencode32BIT(*Filled44(0x80FF0000u)), Repeat(Bytes({0xFF, 0, 0, 0x80}), 1936));
  // The 32-bit encoder follows the picture's own size: a single pixel gives four bytes, not 1936 ×
  // 4.
  EXPECT_EQ(PropM::propencode32BIT(*MyPicture::New(1, 1)).size(), 4u);
}

TEST_F(Encode, RoundTripThroughTheDecoder) {
  // A picture of table colours and graded opacity.
  auto p = MyPicture::New(44, 44);
  uint32_t* w = p->mNativePic->PixelsForWriting();
  for (int i = 0; i < 1936; ++i) {
    // Taking the colours from the table lets the 8-bit layout return them exactly, since no
    // nearest match has to be chosen.
    uint32_t colour = PropM::PaletteColour(i % 230);
    uint32_t alpha = i % 7 == 0 ? 0 : uint32_t((i * 37) % 256);
    w[i] = alpha << 24 | colour;
  }
  struct Case {
    const char* name;
    int64_t flags;
    std::function<std::string(MyPicture&)> encode;
    int colourBits, alphaBits;  // 0: exact
  } cases[] = {
      {"32-bit", 0x0100, PropM::propencode32BIT, 0, 0},
      {"20-bit", 0x0040, PropM::propencode20BIT, 6, 2},
      {"S20-bit", 0x0200, PropM::propencodeS20BIT, 5, 5},
      {"8-bit", 0, PropM::propencode8BIT, 8, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string data = c.encode(*p);
    auto back = PropM::DecodePropData(int64_t(data.size()), c.flags, data, false);
    ASSERT_TRUE(back);
    for (int i = 0; i < 1936; ++i) {
      uint32_t in = w[i], out = At(*back, i % 44, i / 44);
      uint32_t a = in >> 24;
      if (c.alphaBits == 0) {
        // The 32-bit layout keeps even the colour of fully clear pixels, so whole words can be
        // compared.
        ASSERT_EQ(out, in) << i;
        continue;
      }
      // With one opacity bit any value above 0 becomes 255. Otherwise the value is rounded to the
      // narrow range and stretched back: in five bits 128 becomes (128 × 31 + 127) / 255 = 16, and
      // 16 × 255 / 31 = 131.
      uint32_t wantAlpha = c.alphaBits == 1 ? (a ? 255 : 0)
                                            : ((a * ((1u << c.alphaBits) - 1) + 127) / 255) * 255 /
                                                  ((1u << c.alphaBits) - 1);
      ASSERT_EQ(out >> 24, wantAlpha) << i;
      if (wantAlpha == 0 && c.alphaBits == 1) continue;  // 8-bit: clear pixels keep no colour
      for (int shift : {16, 8, 0}) {
        uint32_t v = in >> shift & 255, max = (1u << c.colourBits) - 1;
        // Colours take the same way there and back; in six bits 200 becomes 49 and returns as 198.
        // The 20-bit layouts are held to this for clear pixels too.
        uint32_t want = c.colourBits == 8 ? v : ((v * max + 127) / 255) * 255 / max;
        ASSERT_EQ(out >> shift & 255, want) << i;
      }
    }
  }
}

// A ghost prop is the plain one at about half its opacity; every decoded prop carries the
// mask of its opacity (black opaque, white clear).
TEST_F(Encode, TwentyBitGhostsAndMasksFollowTheOpacity) {
  auto p = MyPicture::New(44, 44);
  uint32_t* w = p->mNativePic->PixelsForWriting();
  // Because 53 is odd, the opacity runs through all 256 values within the first 256 pixels, while
  // the unsigned multiplication wraps and scatters the colours.
  for (int i = 0; i < 1936; ++i) w[i] = uint32_t((i * 53) % 256) << 24 | uint32_t(i * 2654435761u) >> 8;
  using Encoder = std::string (*)(MyPicture&);
  for (auto [flags, encode] : {std::pair<int64_t, Encoder> {0x0040, PropM::propencode20BIT},
                               std::pair<int64_t, Encoder> {0x0200, PropM::propencodeS20BIT}}) {
    SCOPED_TRACE(flags);
    const std::string data = encode(*p);
    auto plain = PropM::DecodePropData(4840, flags, data, false);
    auto ghost = PropM::DecodePropData(4840, flags | PropM::PropFlagGhost, data, false);
    ASSERT_TRUE(plain && ghost && plain->mNativeMask && ghost->mNativeMask);
    for (int i = 0; i < 1936; ++i) {
      const uint32_t a = At(*plain, i % 44, i / 44), g = At(*ghost, i % 44, i / 44);
      ASSERT_EQ(g & 0xFFFFFF, a & 0xFFFFFF) << i;
      // The ghost is scaled from the opacity already stretched to 0 to 255, and rounded down: 255
      // gives 128, 170 gives 85.
      ASSERT_EQ(g >> 24, (a >> 24) * 128 / 255) << i;
      for (auto [pic, alpha] : {std::pair {plain, a >> 24}, std::pair {ghost, g >> 24}}) {
        // The mask must follow the final opacity, so a ghost needs one of its own: at opacity 128
        // its grey level is 127, where the plain prop has 0.
        const uint32_t level = 255 - alpha;
        ASSERT_EQ(pic->mNativeMask->Pixels()[i], 0xFF000000u | level << 16 | level << 8 | level) << i;
      }
    }
  }
}
