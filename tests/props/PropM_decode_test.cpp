/*
 * Feeds hand-built and encoded bytes to PropM::DecodePropData and checks the pixels, the size or
 * the kind of failure that comes back. The flags choose the layout, and failures come in two
 * forms: a raw layout with an unusable length or too few bytes gives the failed-prop picture,
 * while an unusable PNG-flagged payload, a decode nested too deep and an absorbed fault give a
 * null pointer. The nesting guard keeps state between calls, so its tests enter through the static
 * DuringDecode hook, move the fixture's tick to part one burst from the next, and count log lines.
 * Tests that set the hook clear it before they end.
 */
#include <gtest/gtest.h>

#include <new>

#include "platform/draw/WebP.h"
#include "props/PropInfo.h"
#include "tests/props/PropTestSupport.h"
#include "tests/support/ScreenGif.h"

using proptest::At;
using proptest::Bytes;
using proptest::Repeat;

namespace {
struct PropDecode : proptest::PropFixture {};
}  // namespace

TEST_F(PropDecode, FormatsAndPixels) {
  // An 8-bit row is a chain of runs. The high half of a header byte counts clear pixels and the
  // low half opaque ones, whose colour indices follow. F0 F0 E0 is 15 + 15 + 14 = 44 clear pixels,
  // one whole row in three bytes, so an empty picture takes 132 bytes.
  std::string transparent8 = Repeat(Bytes({0xF0, 0xF0, 0xE0}), 44);
  // The header 0F announces 15 opaque pixels, so 15 indices follow before F0 and E0 fill the
  // remaining 29 as clear.
  std::string row15 = Bytes({0x0F}) + std::string(15, char(224)) + Bytes({0xF0, 0xE0});  // 15 red, 29 clear
  struct Case {
    const char* name;
    int64_t flags;
    std::string data;
    int64_t x, y;
    // Narrow opacities are stretched to 0 to 255 by whole division: 1 of 3 gives 85 (0x55), and 16
    // of 31 gives 131 (0x83). The 16-bit layout has a single opacity bit, the lowest, so 0x0001 is
    // opaque black. A ghost scales opacity by 128/255, which turns 255 into 0x80.
    uint32_t expected;  // ARGB, opacity top
  } cases[] = {
      {"8-bit transparent rows", 0, transparent8, 20, 5, 0x00000000u},
      {"8-bit 15 indices", 0, row15 + Repeat(Bytes({0xF0, 0xF0, 0xE0}), 43), 14, 0, 0xFFFF0000u},
      {"8-bit past the run is clear", 0, row15 + Repeat(Bytes({0xF0, 0xF0, 0xE0}), 43), 15, 0, 0x00000000u},
      {"8-bit a header 00 covers nothing", 0, Bytes({0x00, 0x01, 0}) + Repeat(Bytes({0xF0, 0xF0, 0xD0}), 44), 0, 0,
       0xFFFFFFFFu},
      {"8-bit ghost", 0x0004, row15 + Repeat(Bytes({0xF0, 0xF0, 0xE0}), 43), 0, 0, 0x80FF0000u},
      {"8-bit index 230 is black", 0, Bytes({0x01, 230}) + Repeat(Bytes({0xF0, 0xF0, 0xE0}), 43), 0, 0, 0xFF000000u},
      {"20-bit FF", 0x0040, std::string(4840, char(0xFF)), 43, 43, 0xFFFFFFFFu},
      {"20-bit 00", 0x0040, std::string(4840, '\0'), 3, 3, 0x00000000u},
      {"20-bit opacity 01 is 85", 0x0040, Bytes({0, 0, 0x10, 0}) + std::string(4836, '\0'), 0, 0, 0x55000000u},
      {"20 and S20 bits: 20-bit", 0x0240, Bytes({0, 0, 0x10, 0}) + std::string(4836, '\0'), 0, 0, 0x55000000u},
      {"S20 FF", 0x0200, std::string(4840, char(0xFF)), 1, 0, 0xFFFFFFFFu},
      {"S20 opacity 16 is 131", 0x0200, Bytes({0, 0x01, 0, 0}) + std::string(4836, '\0'), 0, 0, 0x83000000u},
      {"32-bit red at 128", 0x0100, Repeat(Bytes({0xFF, 0, 0, 0x80}), 1936), 5, 5, 0x80FF0000u},
      {"16-bit 0x0001 opaque black", 0x0080, Repeat(Bytes({0x00, 0x01}), 1936), 7, 7, 0xFF000000u},
      {"16-bit 0xFFFE clear", 0x0080, Repeat(Bytes({0xFF, 0xFE}), 1936), 7, 7, 0x00FFFFFFu & 0u},
      {"16-bit white", 0x0080, Repeat(Bytes({0xFF, 0xFF}), 1936), 7, 7, 0xFFFFFFFFu},
      {"16-bit ghost is half", 0x0084, Repeat(Bytes({0xFF, 0xFF}), 1936), 7, 7, 0x80FFFFFFu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = PropM::DecodePropData(int64_t(c.data.size()), c.flags, c.data, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width, 44);
    uint32_t got = At(*p, c.x, c.y);
    // For a clear pixel only the opacity is compared, since its colour is not seen and differs
    // between the layouts.
    if ((c.expected >> 24) == 0) {
      EXPECT_EQ(got >> 24, 0u);
    } else {
      EXPECT_EQ(got, c.expected);
    }
  }
}

// Two pixels share five bytes. The opacity of the first is in bits 4 and 5 of byte 2, that of the
// second in the two lowest bits of byte 4, so 0x30, 0x02 and 0x10 give 3, 2 and 1. Stretched they
// are 255, 170 and 85, and scaled by 128/255 they become 128, 85 and 42.
TEST_F(PropDecode, GhostOpacities) {
  // 20-bit opacities 3, 2, 1, 0 in the first four pixels.
  std::string data = Bytes({0, 0, 0x30, 0, 0x02, 0, 0, 0x10, 0, 0}) + std::string(4830, '\0');
  auto p = PropM::DecodePropData(4840, 0x0044, data, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(At(*p, 0, 0) >> 24, 128u);
  EXPECT_EQ(At(*p, 1, 0) >> 24, 85u);
  EXPECT_EQ(At(*p, 2, 0) >> 24, 42u);
  EXPECT_EQ(At(*p, 3, 0) >> 24, 0u);
}

// A 20-bit prop has to declare exactly 4840 bytes. A declared length of 0 or of 3 MiB and more is
// refused in any case, whatever data comes with it.
TEST_F(PropDecode, LengthsAndTruncation) {
  struct Case {
    const char* name;
    int64_t length, flags;
    size_t bytes;
    bool placeholder;
  } cases[] = {
      {"20-bit 4839", 4839, 0x0040, 4839, true},
      {"20-bit 4841", 4841, 0x0040, 4841, true},
      {"length 0", 0, 0, 10, true},
      {"3 MiB", 3145728, 0, 3145728, true},
      {"just below 3 MiB", 3145727, 0, 3145727, false},
      {"more bytes than the length are fine", 4840, 0x0040, 5000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every byte is 0xF0, which as 8-bit data reads as runs of 15 clear pixels, so the case just
    // below 3 MiB has something valid to decode.
    std::string data(c.bytes, char(0xF0));
    auto p = PropM::DecodePropData(c.length, c.flags, data, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(proptest::IsFailedProp(p.get()), c.placeholder);
  }
  // In the cases above the data is at least as long as declared, so the refusals came from the
  // length itself and not from missing bytes.
  EXPECT_EQ(logged("[propdecode] truncated"), 0);
  // Here the declared length is right but only 4000 bytes arrive, which is the situation that gets
  // logged. The flag 0x0040 is printed in decimal, as 64.
  auto p = PropM::DecodePropData(4840, 0x0040, std::string(4000, '\0'), false);
  EXPECT_TRUE(proptest::IsFailedProp(p.get()));
  EXPECT_EQ(logged("[GFX] [propdecode] truncated prop: got 4000B expected 4840B flag=64"), 1);
}

// A cut in 8-bit data is not a failure: the rows read so far stay. Row ten promises 15 opaque
// pixels but has only five indices, so columns 0 to 4 are drawn and everything after them remains
// clear.
TEST_F(PropDecode, EightBitDataCutInRowTen) {
  std::string opaqueRow = Bytes({0x0F}) + std::string(15, '\0') + Bytes({0x0F}) + std::string(15, '\0') +
                          Bytes({0x0E}) + std::string(14, '\0');
  std::string data = Repeat(opaqueRow, 10) + Bytes({0x0F}) + std::string(5, '\0');
  auto p = PropM::DecodePropData(int64_t(data.size()), 0, data, false);
  EXPECT_EQ(At(*p, 43, 9), 0xFFFFFFFFu);
  EXPECT_EQ(At(*p, 4, 10), 0xFFFFFFFFu);
  EXPECT_EQ(At(*p, 5, 10) >> 24, 0u);
  EXPECT_EQ(At(*p, 0, 43) >> 24, 0u);
}

TEST_F(PropDecode, PngPayloads) {
  auto big = fw::Picture::New(1000, 300);
  std::fill_n(big->PixelsForWriting(), 1000 * 300, 0xFF336699u);
  std::string png = big->ToData(fw::Picture::FormatPNG).ToString();
  // The PNG layout keeps the picture's own size; it is not brought down to 44 × 44.
  auto p = PropM::DecodePropData(int64_t(png.size()), 0x0400, png, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width, 1000);
  EXPECT_EQ(p->Height, 300);
  auto ghost = PropM::DecodePropData(int64_t(png.size()), 0x0404, png, false);
  // A PNG ghost keeps more than the raw layouts do: 255 - 63 = 192, against 128 for an opaque
  // pixel there.
  EXPECT_EQ(At(*ghost, 10, 10) >> 24, 192u);  // transparency 0 fades to 63
  EXPECT_EQ(PropM::DecodePropData(20, 0x0400, std::string(20, 'x'), false), nullptr);
  // A header claiming a canvas past the budget is refused before decoding.
  std::string claim = png;
  // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, high byte first. Setting
  // bytes 18 and 22 to 0x30 and the others to 0 makes each 0x3000, or 12288.
  for (int i = 16; i < 24; ++i) claim[size_t(i)] = i % 4 == 2 ? char(0x30) : '\0';  // 12288 × 12288
  EXPECT_EQ(PropM::DecodePropData(int64_t(claim.size()), 0x0400, claim, false), nullptr);
}

// Flagged PNG, bytes of another format claiming a canvas past the cap are refused before
// they are decoded; ordinary ones, and one exactly at the cap, are decoded as ever.
TEST_F(PropDecode, PngFlaggedBytesOfAnyFormatAreHeldToTheCanvasCap) {
  auto filled = [](int64_t w, int64_t h) {
    auto p = fw::Picture::New(w, h);
    std::fill_n(p->PixelsForWriting(), w * h, 0xFF336699u);
    return p;
  };
  auto jpeg = [&](int64_t w, int64_t h) { return filled(w, h)->ToData(fw::Picture::FormatJPEG).ToString(); };
  auto webp = [&](int64_t w, int64_t h) { return fw::WebP::Encode(*filled(w, h), 10, false); };
  // The cap is on the area, 12,582,912 pixels, and not on either side. One row more, 4096 × 3073,
  // is already over it, while 4096 × 3072 is accepted.
  ASSERT_EQ(PropM::kMaxCanvasPixels, 4096 * 3072);
  struct Case {
    const char* name;
    std::string bytes;
    int64_t width, height;  // 0: refused
  } cases[] = {
      {"WebP past the cap", webp(4096, 3073), 0, 0},
      {"JPEG past the cap", jpeg(4096, 3073), 0, 0},
      {"GIF past the cap", kc_test::ScreenGif(4096, 3073), 0, 0},
      {"GIF of 30000 × 30000", kc_test::ScreenGif(30000, 30000), 0, 0},
      {"WebP", webp(300, 200), 300, 200},
      {"JPEG", jpeg(300, 200), 300, 200},
      {"GIF", kc_test::ScreenGif(300, 200), 300, 200},
      {"GIF at the cap", kc_test::ScreenGif(4096, 3072), 4096, 3072},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    // All the cases carry the PNG flag, so the limit has to be found from the bytes themselves and
    // not from the format that the flag names.
    auto p = PropM::DecodePropData(int64_t(c.bytes.size()), 0x0400, c.bytes, false);
    if (c.width == 0) {
      EXPECT_EQ(p, nullptr) << c.name;
      continue;
    }
    ASSERT_TRUE(p) << c.name;
    EXPECT_EQ(p->Width, c.width) << c.name;
    EXPECT_EQ(p->Height, c.height) << c.name;
  }
}

TEST_F(PropDecode, GuardBoundsNesting) {
  // Each decode starts the next one from inside itself until the wanted depth.
  std::string data = Repeat(Bytes({0xF0, 0xF0, 0xE0}), 44);
  int want = 0, entered = 0;
  std::vector<bool> gotPicture;
  // Each level that gets as far as the hook adds one to entered and starts the next. The ninth
  // call is dropped before it reaches the hook, so the chain ends there with entered at 8.
  PropM::DuringDecode = [&] {
    if (++entered >= want) return;
    auto inner = PropM::DecodePropData(int64_t(data.size()), 0, data, false);
    // A result is stored after the inner call returns, so the deepest level comes first in the
    // list.
    gotPicture.push_back(inner != nullptr);
  };
  want = 9;
  auto outer = PropM::DecodePropData(int64_t(data.size()), 0, data, false);
  EXPECT_TRUE(outer);
  // Levels 2..8 decoded (seven inner pictures); level 9 was dropped before decoding.
  ASSERT_EQ(gotPicture.size(), 8u);
  EXPECT_FALSE(gotPicture.front());  // the innermost call returns first: the ninth, dropped
  EXPECT_EQ(std::count(gotPicture.begin(), gotPicture.end(), true), 7);
  EXPECT_TRUE(PropM::decodeDropped);
  EXPECT_EQ(logged("prop decode past depth 8, dropping THIS prop"), 1);
  EXPECT_EQ(logged("NEW MAX prop-decode re-entry depth 3 "), 1);
  EXPECT_EQ(logged("NEW MAX prop-decode re-entry depth 9 "), 1);

  // The same burst: depth 3 again logs nothing new; a second later it does.
  auto nestTo = [&](int depth) {
    // The hook reads these through references, so each chain needs entered back at 0; otherwise it
    // would stop at its first level.
    entered = 0, want = depth, gotPicture.clear();
    PropM::DecodePropData(int64_t(data.size()), 0, data, false);
  };
  tick += 30;
  nestTo(3);
  // The maximum of 9 still stands 30 ticks later, so a chain of depth 3 sets no record and the
  // count from before is unchanged.
  EXPECT_EQ(logged("NEW MAX prop-decode re-entry depth 3 "), 1);
  // After 61 quiet ticks the maximum starts over, so depths 3 and 4 are new records again and each
  // is logged once.
  tick += 61;
  clearLog();
  nestTo(4);
  EXPECT_EQ(logged("NEW MAX prop-decode re-entry depth 3 "), 1);
  EXPECT_EQ(logged("NEW MAX prop-decode re-entry depth 4 "), 1);
  // The hook is static and refers to local variables of this test, so it must not outlive them.
  PropM::DuringDecode = nullptr;
}

// A fault the guard does not absorb (a failed allocation) goes on to the caller and still
// gives its level back: after more of them than the nesting bound, decodes go on as before.
TEST_F(PropDecode, FaultsPassedOnGiveTheirLevelBack) {
  std::string data = Repeat(Bytes({0xF0, 0xF0, 0xE0}), 44);
  PropM::DuringDecode = [] { throw std::bad_alloc(); };
  // Ten faults are more than the eight levels allowed. If each kept its level, the ninth call
  // would be dropped and return null instead of throwing.
  for (int i = 0; i < 10; ++i) EXPECT_THROW(PropM::DecodePropData(132, 0, data, false), std::bad_alloc);
  PropM::DuringDecode = [] { throw fw::IOException("disk"); };
  // The guard passes this exception on as well, and the level is given back in the same way.
  EXPECT_THROW(PropM::DecodePropData(132, 0, data, false), fw::IOException);
  PropM::DuringDecode = nullptr;
  EXPECT_TRUE(PropM::DecodePropData(132, 0, data, false));
  EXPECT_FALSE(PropM::decodeDropped);
  EXPECT_EQ(logged("past depth"), 0);
}

TEST_F(PropDecode, SimulatedFaultIsAbsorbedOnce) {
  std::string data = Repeat(Bytes({0xF0, 0xF0, 0xE0}), 44);
  // The flag works for one decode only: the guard clears it, absorbs the simulated fault and
  // returns null, and the next decode with the same data succeeds.
  PropM::simulatePropDecodeNOEOnNext = true;
  EXPECT_EQ(PropM::DecodePropData(132, 0, data, false), nullptr);
  EXPECT_TRUE(PropM::decodeDropped);
  EXPECT_FALSE(PropM::simulatePropDecodeNOEOnNext);
  EXPECT_EQ(logged("[PROP] decode failed, prop dropped: NilObjectException leng=132 flag=0 at "), 1);
  EXPECT_TRUE(PropM::DecodePropData(132, 0, data, false));
  // The depth went back down: a later burst starts from zero.
  tick += 100;
  EXPECT_TRUE(PropM::DecodePropData(132, 0, data, false));
  EXPECT_EQ(logged("NEW MAX"), 0);
}
