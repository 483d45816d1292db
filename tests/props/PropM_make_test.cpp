/*
 * Checks how a picture becomes a stored prop record: its checksum, its id, the header fields and
 * flags, and the payload behind them. makepropdata builds the record and files it in the in-memory
 * bag, and the tests read the newest entry back byte by byte, partly by decoding it again.
 * editpropdata is tested as a second way in, with its own handling of names and flags. Ids depend
 * on the fixture's tick, the checksum and the ids already in the bag, so the tests set these
 * first.
 */
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "core/StringUtils.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Codec.h"
#include "platform/data/Compression.h"
#include "tests/props/PropTestSupport.h"

using proptest::Filled44;

namespace {
struct MakeProp : proptest::PropFixture {
  void SetUp() override {
    PropFixture::SetUp();
    PropM::KeldarClutOpen();
    // makepropdata falls back to this name when the one it is given holds nothing but spaces.
    Pref::propname = "My prop";
  }
  void TearDown() override {
    Pref::propname.clear();
    PropFixture::TearDown();
  }
  const MemoryPropBag::Entry& last() { return bag->entries.back(); }
  // Reads a signed 16-bit value, high byte first. The cast to int16_t brings back the sign, so FF
  // FC reads as -4.
  static int64_t be16(const std::string& r, size_t at) { return int16_t(uint8_t(r[at]) << 8 | uint8_t(r[at + 1])); }
};
std::string hex(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) out += {d[c >> 4], d[c & 15]};
  return out;
}
}  // namespace

TEST_F(MakeProp, Checksums) {
  struct Case {
    std::string data;
    uint32_t crc;
  } cases[] = {{"", 0xD9216290u}, {"a", 0xB242C540u}, {"abc", 0xC90B15A5u}};
  for (const auto& c : cases) EXPECT_EQ(PropM::GenerateCRC(c.data), c.crc) << c.data;
  // The checksum of classic data is over its zlib stream, which stock zlib makes thus.
  struct Golden {
    char fill;
    const char* deflated;
    uint32_t crc;
  } golden[] = {{'\0', "789CEDC1010D000000C2A0F74F6D0E37A000000000E0DF0012E80001", 0xA7D646F8u},
                {char(0xFF), "789CEDC1010D000000C2A0FEA96F0E37A000000000E0DF0053DAD627", 0xA7ACC5B2u}};
  // Both the packed bytes and their checksum are pinned, since a zlib stream that differs at all
  // would change the checksum too.
  for (const auto& g : golden) {
    std::string packed = fw::Compression::Compress(std::string(4840, g.fill), fw::Compression::Format::Zlib, -1);
    EXPECT_EQ(hex(packed), g.deflated);
    EXPECT_EQ(PropM::GenerateCRC(packed), g.crc);
  }
}

TEST_F(MakeProp, IdsSkipTheReservedRangeAndBagIds) {
  // crc XOR tick lands at the bottom of the reserved range: the attempt number walks on.
  tick = 0;
  // 0x80000000 XOR 0 is -2147483648 as a signed id. The walk ends 209 higher, at the first id past
  // the reserved range.
  EXPECT_EQ(PropM::createpropid(0x80000000u), -2147483648LL + 209);
  tick = 5;
  // 5 XOR 7 is 2. Ids 2 and 3 are taken here, so the next free one is 4.
  bag->entries.push_back({5 ^ 7, 1, "xxxxxxxxx"});
  bag->entries.push_back({(5 ^ 7) + 1, 1, "xxxxxxxxx"});
  EXPECT_EQ(PropM::createpropid(7), (5 ^ 7) + 2);
  tick = 0;
  EXPECT_EQ(PropM::createpropid(0xFFFFFFFFu), -1);  // bit 31 set: a negative id
}

// Sizes are the 44-byte header plus the pixel data of 44 x 44 = 1936 pixels: 20 bits each make
// 4840 bytes (4884 in all), 32 bits make 7744 (7788 in all). Where two format bits are given, one
// wins and the other is dropped from the stored flags.
TEST_F(MakeProp, RecordsAndStoredFlags) {
  struct Case {
    const char* name;
    int64_t flags, storedFlags;
    size_t recordSize;
  } cases[] = {
      {"20-bit", 0x0040, 0x0040, 4884},
      {"S20-bit", 0x0200, 0x0200, 4884},
      {"32-bit", 0x0100, 0x0100, 7788},
      {"20 and S20 bits make 20-bit data, stored as such", 0x0240 | 0x0002, 0x0040 | 0x0002, 4884},
      {"32 and S20 bits make 32-bit data", 0x0300, 0x0100, 7788},
      {"8-bit transparent", 0x0004, 0x0004, 44 + 132},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto made = PropM::makepropdata(Filled44(0), c.flags, 3, -4, false, nullptr, 0, 0, "", 100, "  ");
    ASSERT_TRUE(made.filed);
    const std::string& r = last().record;
    EXPECT_EQ(r.size(), c.recordSize);
    // The name is stored with its length in front: a byte 7, then seven characters.
    EXPECT_EQ(r.substr(0, 8), std::string("\x07My prop", 8));
    EXPECT_EQ(be16(r, 32), 44);
    EXPECT_EQ(be16(r, 36), 3);
    EXPECT_EQ(be16(r, 38), -4);
    EXPECT_EQ(be16(r, 42), c.storedFlags);
    EXPECT_EQ(made.storedFlags, c.storedFlags);
    EXPECT_EQ(last().id, made.id);
    // The stored record decodes under the stored flags.
    auto back = PropM::DecodePropData(int64_t(r.size() - 44), be16(r, 42), r.substr(44), false);
    EXPECT_FALSE(proptest::IsFailedProp(back.get()));
  }
  EXPECT_EQ(bag->category.size(), bag->entries.size());
}

// An advanced record is the header, the 4840-byte fallback at 44, an inner header at 4884 and the
// payload at 4900. The inner header holds payload length, width, height, offsets, speed and flags,
// high byte first.
TEST_F(MakeProp, AdvancedBlocks) {
  auto large = MyPicture::New(90, 60);
  // The length is given because the text contains zero bytes that would otherwise end it early.
  std::string webp("RIFF\x04\0\0\0WEBPfake", 16);
  auto made = PropM::makepropdata(Filled44(0xFFFFFFFFu), 0x0C00, 0, 0, false, large, 5, 6, webp, 150, "Web");
  const std::string& r = last().record;
  EXPECT_EQ(r.size(), 4900 + webp.size());
  EXPECT_EQ(r.substr(4900), webp);
  EXPECT_EQ(StringUtils::Ascii2Long(r.substr(4884, 4), false), int64_t(webp.size()));
  EXPECT_EQ(be16(r, 4888), 90);
  EXPECT_EQ(be16(r, 4892), 5);
  EXPECT_EQ(be16(r, 4896), 150);
  EXPECT_EQ(be16(r, 4898), 0x0800);
  std::string fallback = r.substr(44, 4840);
  // The checksum covers the compressed fallback picture, not the WebP payload.
  EXPECT_EQ(made.crc, PropM::GenerateCRC(fw::Compression::Compress(fallback, fw::Compression::Format::Zlib, -1)));
  EXPECT_EQ(logged("[webp] encoded advanced prop id=" + std::to_string(made.id) + " webp=16B dims=90x60 speed=150%"), 1);

  PropM::makepropdata(Filled44(0), 0x0800, 0, 0, false, large, 0, 0, "", 100, "x");
  EXPECT_EQ(last().record.size(), 4900u);

  auto png = PropM::makepropdata(Filled44(0), 0x0400, 0, 0, false, large, 0, 0, "", 100, "p");
  const std::string& pr = last().record;
  // A PNG prop stores speed 0 although 100 was passed.
  EXPECT_EQ(be16(pr, 4896), 0);
  auto decoded = PropM::DecodePropData(int64_t(pr.size() - 4900), png.storedFlags, pr.substr(4900), false);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width, 90);
  EXPECT_THROW(PropM::makepropdata(Filled44(0), 0x0400, 0, 0, false, nullptr, 0, 0, "", 100, "p"),
               fw::NilObjectException);
}

TEST_F(MakeProp, EditedPropsAndNames) {
  // Unlike makepropdata, an edit keeps an empty name and does not take the preferred one.
  auto edited = PropM::editpropdata("", Filled44(0xFFFFFFFFu), 0x0080, 0, 0, 3);
  EXPECT_EQ(edited.storedFlags, 0x0040);  // 20-bit data under the 20-bit bit
  EXPECT_EQ(last().record[0], '\0');      // a blank name stays blank
  EXPECT_EQ(bag->refreshes, 1);
  auto web = PropM::editpropdata("e", Filled44(0xFF00FF00u), 0x0810, 2, 2, 0);
  EXPECT_EQ(web.storedFlags, 0x0410);  // a still PNG advanced prop
  const std::string& r = last().record;
  auto decoded = PropM::DecodePropData(int64_t(r.size() - 4900), web.storedFlags, r.substr(4900), false);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(proptest::At(*decoded, 10, 10), 0xFF00FF00u);

  // A name over 31 bytes is cut at a character boundary.
  std::string name = std::string(30, 'n') + "\xC3\xA9" + "tail";
  PropM::makepropdata(Filled44(0), 0, 0, 0, false, nullptr, 0, 0, "", 100, name);
  EXPECT_EQ(uint8_t(last().record[0]), 30u);
  EXPECT_EQ(last().record.substr(1, 31), std::string(30, 'n') + '\0');
  PropM::makepropdata(Filled44(0), 0, 0, 0, false, nullptr, 0, 0, "", 100, " spaced ");
  EXPECT_EQ(last().record.substr(0, 9), "\x08 spaced ");

  // A refused record is not filed in the categories.
  bag->full = true;
  size_t filed = bag->category.size();
  auto refused = PropM::makepropdata(Filled44(0), 0x0040, 0, 0, false, nullptr, 0, 0, "", 100, "r");
  EXPECT_FALSE(refused.filed);
  EXPECT_EQ(bag->category.size(), filed);
}
