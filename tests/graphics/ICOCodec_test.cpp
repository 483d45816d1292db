// Icon files and the in-memory PNG builder, on icon files written by the test.
#include <gtest/gtest.h>

#include <fstream>

#include "graphics/ICOCodec.h"
#include "graphics/PngBuild.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "tests/graphics/PictureTestSupport.h"
#include "tests/support/TestEnv.h"

namespace {

// The low byte goes first and bits above 16 are dropped, so 0x1234 becomes 34 12. le32 builds on
// this by writing its low half before its high half.
void le16(std::string& s, uint32_t v) {
  s.push_back(char(v & 255));
  s.push_back(char(v >> 8 & 255));
}
void le32(std::string& s, uint32_t v) {
  le16(s, v & 0xFFFF);
  le16(s, v >> 16);
}

// A DIB entry: 40-byte header, optional palette, rows bottom-up, optional mask rows.
std::string Dib(int w, int storedH, int bpp, uint32_t used, const std::string& palette, const std::string& rows,
                const std::string& mask) {
  std::string d;
  le32(d, 40);
  le32(d, uint32_t(w));
  // The cast keeps a negative height as its two's complement, so -8 is stored as 0xFFFFFFF8. In an
  // icon the stored height counts the colour rows and the mask rows together, which is why Solid24
  // passes 2 * w.
  le32(d, uint32_t(storedH));
  le16(d, 1);
  le16(d, uint32_t(bpp));
  le32(d, 0);
  // Three zero fields bring the header to the 40 bytes its first field states: 4+4+4+2+2+4, then
  // 12 here, then 4+4.
  for (int i = 0; i < 3; ++i) le32(d, 0);
  le32(d, used);
  le32(d, 0);
  return d + palette + rows + mask;
}

// One directory entry with its image data. The width also serves as the height byte, so entries
// are square; badOffset makes Ico write an offset far past the end of the file.
struct Entry {
  int width;
  int bpp;
  std::string data;
  bool badOffset = false;
};
std::string Ico(const std::vector<Entry>& entries, uint16_t type = 1) {
  std::string s;
  le16(s, 0);
  le16(s, type);
  le16(s, uint32_t(entries.size()));
  // Image data starts after the 6-byte header and 16 bytes per directory entry, at 54 for three
  // entries. Each offset is taken before the entry's data is appended, so data.size() is then the
  // length of the images before it.
  uint32_t at = uint32_t(6 + 16 * entries.size());
  std::string data;
  for (const Entry& e : entries) {
    s.push_back(char(e.width & 255));
    s.push_back(char(e.width & 255));
    s.push_back(0);
    s.push_back(0);
    le16(s, 1);
    le16(s, uint32_t(e.bpp));
    le32(s, uint32_t(e.data.size()));
    le32(s, e.badOffset ? 0x7FFFFFF0u : at + uint32_t(data.size()));
    data += e.data;
  }
  return s + data;
}

// A solid 24-bit w × w entry of blue, green, red, with a mask marking pixel (0, top row).
std::string Solid24(int w, uint8_t b, uint8_t g, uint8_t r) {
  // Rows are padded to whole 32-bit words: for w = 16 a colour row takes 48 bytes and a mask row,
  // at one bit per pixel, takes 4.
  int R = (w * 24 + 31) / 32 * 4, M = (w + 31) / 32 * 4;
  std::string rows;
  for (int y = 0; y < w; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += {char(b), char(g), char(r)};
    row.resize(size_t(R), '\0');
    rows += row;
  }
  std::string mask(size_t(M * w), '\0');
  mask[size_t(M * (w - 1))] = char(0x80);  // stored last row = top row, pixel 0
  return Dib(w, 2 * w, 24, 0, "", rows, mask);
}

class Icons : public ::testing::Test {
protected:
  void SetUp() override { dir = kc_test::FreshFolder("ico"); }
  fw::FolderItem Write(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before a test opens it.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return fw::FolderItem((dir / name).string());
  }
  std::filesystem::path dir;
};

TEST_F(Icons, TheEntryNearestTheSizeIsChosen) {
  // An exact width wins, otherwise the smallest larger one, and only when no entry is large enough
  // the largest smaller one. The last case shows that the order in the directory does not matter.
  struct Case {
    std::vector<int> widths;
    int64_t size;
    int want;
  } cases[] = {{{16, 32, 48}, 16, 16}, {{32, 48}, 16, 32}, {{8, 12}, 16, 12}, {{48, 32}, 16, 32}};
  for (const Case& c : cases) {
    std::vector<Entry> entries;
    for (int w : c.widths) entries.push_back({w, 24, Solid24(w, 10, 20, 30)});
    auto pic = ICOCodec::Decode(Write("c.ico", Ico(entries)), c.size);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Width(), c.want);
  }
  // Equal widths go to more bits; an entry past the end of the file is skipped.
  auto pic = ICOCodec::Decode(
      Write("t.ico", Ico({{16, 8, Solid24(16, 1, 1, 1)}, {16, 24, Solid24(16, 200, 100, 50)}, {16, 32, "x", true}})),
      16);
  ASSERT_TRUE(pic);
  // The entry was stored as blue 200, green 100, red 50, which reads back as red 32, green 64,
  // blue C8 in hexadecimal.
  EXPECT_EQ(pictest::At(*pic, 5, 5), 0xFF3264C8u);
  EXPECT_EQ(pictest::At(*pic, 0, 0) >> 24, 0u);  // masked
}

TEST_F(Icons, RefusalsAndLimits) {
  std::string good = Ico({{16, 24, Solid24(16, 1, 2, 3)}});
  EXPECT_TRUE(ICOCodec::IsICOFile(Write("g.ico", good)));
  EXPECT_FALSE(ICOCodec::IsICOFile(Write("cur.ico", Ico({{16, 24, Solid24(16, 1, 2, 3)}}, 2))));
  // 22 bytes are the header and one directory entry. That is enough for the file to count as an
  // icon, but Decode still fails because the image data is cut off.
  EXPECT_FALSE(ICOCodec::IsICOFile(Write("short.ico", good.substr(0, 21))));
  EXPECT_TRUE(ICOCodec::IsICOFile(Write("22.ico", good.substr(0, 22))));
  EXPECT_FALSE(ICOCodec::Decode(Write("22b.ico", good.substr(0, 22)), 16));
  std::string edge = good;
  // The size limit is inclusive: padding up to it still decodes, and one more byte is refused.
  edge.resize(ICOCodec::kMaxFileBytes, '\0');
  EXPECT_TRUE(ICOCodec::Decode(Write("edge.ico", edge), 16));
  edge.push_back(0);
  EXPECT_FALSE(ICOCodec::Decode(Write("over.ico", edge), 16));
  // 512 wide is accepted, 513 refused; so is a top-down (negative height) bitmap.
  for (int w : {512, 513}) {
    int R = (w * 24 + 31) / 32 * 4;
    // A stored height of 2 means one colour row, and the buffer holds exactly that row, so only
    // the width separates the two cases.
    std::string d = Dib(w, 2, 24, 0, "", std::string(size_t(R), '\x7f'), "");
    EXPECT_EQ(bool(ICOCodec::DecodeEntry(d, 0, int64_t(d.size()))), w == 512) << w;
  }
  // Four colour rows of 12 bytes and four mask rows of 4 make 64, so the refusal comes from the
  // negative height and not from missing data.
  std::string down = Dib(4, -8, 24, 0, "", std::string(64, '\0'), "");
  EXPECT_FALSE(ICOCodec::DecodeEntry(down, 0, int64_t(down.size())));
}

TEST_F(Icons, PaletteIndexPastThePaletteReadsOnWithinTheFile) {
  // 16 palette entries; pixel 1 points at entry 16 (the row's own bytes), pixel 2 at
  // entry 200 (past the file's bytes: black).
  std::string palette;
  for (int i = 0; i < 16; ++i) palette += {char(i * 10), char(i * 10), char(i * 10), 0};
  std::string row = {char(3), char(16), char(200), 0};
  // The palette starts at byte 40, so entry 16 lies at 40 + 64 = 104, where the row begins. Its
  // bytes 3, 16, 200 are read as blue, green, red. Entry 200 would lie at 840, beyond the 108
  // bytes.
  std::string d = Dib(3, 2, 8, 16, palette, row, "");
  auto pic = ICOCodec::DecodeEntry(d, 0, int64_t(d.size()));
  ASSERT_TRUE(pic);
  EXPECT_EQ(pictest::At(*pic, 0, 0), 0xFF1E1E1Eu);
  EXPECT_EQ(pictest::At(*pic, 1, 0), 0xFFC81003u);
  EXPECT_EQ(pictest::At(*pic, 2, 0), 0xFF000000u);
}

TEST(PngBuild, SizesAndDecoding) {
  // Pixel rows take one filter byte plus four bytes per pixel, in stored blocks of at most 65535
  // bytes with 5 bytes of header each. For 512 × 512 that is 1049088 bytes of rows in 17 blocks,
  // plus 63 bytes of fixed parts.
  struct Case {
    int64_t w, h, bytes;
  } cases[] = {{1, 1, 73}, {512, 512, 1049236}};
  for (const Case& c : cases) {
    std::string px(size_t(c.w * c.h * 4), '\x40');
    std::string png = PngBuild::BuildPNG(px, c.w, c.h);
    EXPECT_EQ(int64_t(png.size()), c.bytes);
    auto pic = fw::Picture::FromData(png);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Width(), c.w);
  }
  // 64 × 255 fits one stored block.
  std::string png = PngBuild::BuildPNG(std::string(64 * 255 * 4, '\0'), 64, 255);
  // 255 rows of 257 bytes are exactly 65535, the most one stored block can hold, so a single
  // 5-byte block header is counted.
  EXPECT_EQ(png.size(), size_t(8 + 25 + 12 + 2 + 5 + 255 * 257 + 4 + 12));
  EXPECT_TRUE(PngBuild::BuildPNG("abc", 1, 1).empty());
}

}  // namespace
