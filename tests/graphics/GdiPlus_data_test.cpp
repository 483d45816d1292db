// The plain data of the GDI+ binding, which works without GDI+: the colour value, the
// colour matrix, encoder parameter lists, the structures and their raw bytes, the
// metafile header, character ranges, effect identifiers and the packed lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "tests/graphics/PictureTestSupport.h"

namespace {

// Gives two lower-case digits for each byte, so zero bytes stay visible in a failure message. The
// loop variable has to be unsigned: a signed char of 0x80 or more would be negative and index
// before the table.
std::string Hex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {d[c >> 4], d[c & 15]};
  return out;
}
// Appends one char per int, so zero bytes in the middle of a record are kept, where a plain string
// literal would end at the first of them.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += char(v);
  return s;
}

TEST(GdiPlusColor, ValueFieldsAndFrameworkColours) {
  GdiPlusColor none;
  EXPECT_EQ(none.GetValue(), 0u);
  EXPECT_EQ(none.Alpha + none.Red + none.Green + none.Blue, 0);
  EXPECT_EQ(GdiPlusColor::MakeARGB(255, 255, 255, 255), 0xFFFFFFFFu);
  // The framework colour's fourth component does not cross over in either direction: 0x80 goes in
  // and the value still has alpha 0xFF, and the colour handed back has 0 there.
  GdiPlusColor fromFramework(fw::Color::RGB(0x12, 0x34, 0x56, 0x80));
  EXPECT_EQ(fromFramework.GetValue(), 0xFF123456u);
  EXPECT_EQ(fromFramework.GetToColor(), fw::Color::RGB(0x12, 0x34, 0x56, 0));
  GdiPlusColor half(0x80, 1, 2, 3);
  EXPECT_EQ(half.GetAlpha(), 0x80);
  EXPECT_EQ(half.GetToColor(), fw::Color::RGB(1, 2, 3, 0));
  GdiPlusColor clear(0, 9, 9, 9);
  EXPECT_EQ(GdiPlusColor(clear).GetAlpha(), 0) << "the copy keeps alpha 0";
  // GetRed reads the packed value, 0x11223344, and so gives 0x22, while the Red field keeps the 1
  // from the constructor.
  half.SetVal(0x11223344u);
  EXPECT_EQ(half.GetRed(), 0x22);
  EXPECT_EQ(half.Red, 1) << "SetVal leaves the fields";
  // Blue stays at the constructor's 3 although the colour brings 9; it takes SetValue, below, to
  // bring the fields into line with the value.
  half.SetFromColor(fw::Color::RGB(7, 8, 9, 0));
  EXPECT_EQ(half.Blue, 3);
  half.SetValue(0xFF070809u);
  EXPECT_EQ(half.Blue, 9);
}

TEST(GdiPlusColorMatrix, CellsLieWhereGdiPlusReadsThem) {
  GdiPlusColorMatrix m;
  for (int k = 0; k < 25; ++k) EXPECT_EQ(m.mArray(k), 0.0f);
  // The first index moves by 4 bytes and the second by 20, so (1, 0) lies at byte 4 and (0, 1) at
  // byte 20. By the same sum (5, 0) is byte 20 again, and (2, 3) is 8 + 60 = 68, which is element
  // 17.
  m.m(1, 0) = 2.5f;
  fw::MemoryBlock block = m.Operator_Convert();
  EXPECT_EQ(block.Size(), 100);
  EXPECT_EQ(block.SingleValue(4), 2.5f);
  m.m(0, 1) = -1.0f;
  EXPECT_EQ(block.SingleValue(20), -1.0f) << "a block taken before sees later writes";
  EXPECT_EQ(m.m(5, 0), -1.0f) << "only the byte offset counts";
  m.mArray(17) = 0.25f;
  EXPECT_EQ(m.m(2, 3), 0.25f);
  block.SetSingleValue(96, 7.0f);
  EXPECT_EQ(m.m(4, 4), 7.0f);
  EXPECT_EQ(m.Operator_Convert().Data(), block.Data());
  // Only an offset outside the 100 bytes raises: (0, 5) gives 100, the first byte past the end,
  // and (-1, 0) gives -4.
  EXPECT_THROW(m.m(0, 5), fw::OutOfBoundsException);
  EXPECT_THROW(m.m(-1, 0), fw::OutOfBoundsException);
}

// The matrix a picture keeps for its adjustments, applied as GDI+ applies it (the row
// vector (r, g, b, a, 1) times the matrix, offsets in units of 255), gives the pixels
// of the baked adjustment.
TEST(GdiPlusColorMatrix, PictureAdjustmentMatrixMatchesTheBakedPixels) {
  auto p = MyPicture::New(1, 1);
  p->SetBrightness(0.1f);
  p->SetContrast(1.3f);
  p->SetSaturation(0.4f);
  ASSERT_TRUE(p->colormatrix);
  const GdiPlusColorMatrix& m = *p->colormatrix;
  // Works out one pixel by hand. The cell for input row and output column is m(col, row), as the
  // first index is the one with the 4-byte step. The transposed form swaps just the upper three by
  // three cells, so the offsets in the last row stay the same and a difference can come from the
  // colour mixing alone.
  auto apply = [&](uint32_t argb, bool transposed) {
    const double in[5] = {double((argb >> 16) & 255), double((argb >> 8) & 255), double(argb & 255), 255, 255};
    uint32_t out = argb & 0xFF000000u;
    for (int col = 0; col < 3; ++col) {
      double sum = 0;
      for (int row = 0; row < 5; ++row) sum += in[row] * (transposed && row < 3 ? m.m(row, col) : m.m(col, row));
      // Rounds before clamping to a byte, then places column 0 at bit 16, column 1 at bit 8 and
      // column 2 at bit 0, which is red, green and blue.
      out |= uint32_t(std::clamp<int64_t>(std::llround(sum), 0, 255)) << (16 - 8 * col);
    }
    return out;
  };
  const uint32_t colours[] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                              0xFF6496C8u, 0xFF123456u, 0xFFC08040u, 0xFF7F7F7Fu, 0xFF20E0A0u};
  int transposedOff = 0;
  for (uint32_t c : colours) {
    SCOPED_TRACE(testing::Message() << std::hex << c);
    // The three factors must equal those given to the setters above, since the matrix comes from
    // the setters and the baked pixel from these arguments.
    auto baked = MyPictureFunctions::BakeColorAdjustMac(pictest::Made(1, 1, {c}), 0.1f, 1.3f, 0.4f, 0);
    ASSERT_TRUE(baked && baked->mNativePic);
    const uint32_t want = pictest::At(*baked->mNativePic, 0, 0);
    const uint32_t got = apply(c, false);
    for (int shift : {16, 8, 0}) EXPECT_LE(std::abs(int((want >> shift) & 255) - int((got >> shift) & 255)), 1);
    const uint32_t wrong = apply(c, true);
    // Counts the channels that the swapped matrix gets wrong by more than the tolerance of 1.
    // Black cannot add to it, as its three colour inputs are 0 and the swapped cells drop out, so
    // the list needs real colours as well.
    for (int shift : {16, 8, 0}) transposedOff += std::abs(int((want >> shift) & 255) - int((wrong >> shift) & 255)) > 1;
  }
  EXPECT_GT(transposedOff, 0) << "the transposed matrix would give the same pixels: the test shows nothing";
}

TEST(GdiPlusEncoderParameters, CountAndRecordsInOneBlock) {
  GdiPlusEncoderParameters none(0);
  EXPECT_EQ(none.Operator_Convert().Size(), 4);
  EXPECT_EQ(none.Count(), 0u);
  // The count is cut to 32 bits before the block is sized: 2^32 + 3 becomes 3, and 4 bytes of
  // count plus three records of 32 bytes make 100.
  GdiPlusEncoderParameters wide(int64_t(1) << 32 | 3);
  EXPECT_EQ(wide.Count(), 3u);
  EXPECT_EQ(wide.Operator_Convert().Size(), 100);
  GdiPlusEncoderParameters two(2);
  GdiPlus::EncoderParameter p;
  std::string bytes;
  // The bytes run from 1 to 32 with no zero among them, so the check for an all-zero record after
  // SetCount cannot pass by accident.
  for (int i = 0; i < 32; ++i) bytes += char(i + 1);
  p.SetStringValue(true, bytes);
  // Records are numbered from 0, so record 1 starts at 4 + 32 = 36, and index 2 is already out of
  // range in a list of two.
  two.SetParameter(1, p);
  EXPECT_EQ(two.Operator_Convert().StringValue(36, 32), bytes);
  GdiPlus::EncoderParameter back;
  two.GetParameter(1, back);
  EXPECT_EQ(back.StringValue(true), bytes);
  two.SetCount(2);
  two.GetParameter(1, back);
  EXPECT_EQ(back.StringValue(true), std::string(32, '\0')) << "a fresh list";
  EXPECT_THROW(two.SetParameter(2, p), fw::OutOfBoundsException);
}

TEST(GdiPlusRecords, RawBytesSwapEveryMultiByteField) {
  struct Case {
    const char* name;
    std::function<std::string(bool)> read;
    std::string stored, swapped;
  };
  GdiPlus::CLSID id;
  // Ascending bytes make each swapped field show its own borders: a reversed run such as 04030201
  // is a 4-byte field, and bytes still in order were not swapped.
  id.SetStringValue(true, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  GdiPlus::PropertyItem item;
  item.SetStringValue(true, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  GdiPlus::ColorMap map;
  map.SetStringValue(true, Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  Metafile::METAHEADER meta;
  meta.SetStringValue(true, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  const Case cases[] = {
      {"CLSID: Data1, Data2, Data3 swap, Data4 stays", [&](bool le) { return id.StringValue(le); },
       "0102030405060708090a0b0c0d0e0f10", "04030201060508070" "90a0b0c0d0e0f10"},
      {"property item: 4, 4, 2, 8", [&](bool le) { return item.StringValue(le); },
       "0102030405060708090a0b0c0d0e0f101112", "0403020108070605" "0a09" "1211100f0e0d0c0b"},
      {"colour map: two values", [&](bool le) { return map.StringValue(le); }, "0102030405060708",
       "0403020108070605"},
      {"metafile header: 32-bit fields at 6 and 12", [&](bool le) { return meta.StringValue(le); },
       "0102030405060708090a0b0c0d0e0f101112", "020104030605" "0a090807" "0c0b" "100f0e0d" "1211"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(c.read(true)), c.stored);
    EXPECT_EQ(Hex(c.read(false)), c.swapped);
    EXPECT_EQ(Hex(c.read(true)), c.stored) << "reading swapped leaves the record";
  }
  // Set from bytes of another length: exactly the record's size, the rest zero.
  GdiPlus::ColorMap shortMap;
  shortMap.SetStringValue(true, Bytes({9, 9, 9}));
  EXPECT_EQ(Hex(shortMap.StringValue(true)), "0909090000000000");
  shortMap.SetStringValue(true, std::string(40, '\x07'));
  EXPECT_EQ(Hex(shortMap.StringValue(true)), "0707070707070707");
  // Big-endian bytes set with the flag false end up native.
  GdiPlus::ColorMap big;
  big.SetStringValue(false, Bytes({0xFF, 0x10, 0x20, 0x30, 0, 0, 0, 1}));
  EXPECT_EQ(big.Get<uint32_t>(0), 0xFF102030u);
  EXPECT_EQ(big.Get<uint32_t>(4), 1u);
  Metafile::WmfPlaceableFileHeader wmf;
  EXPECT_EQ(wmf.Size, 22u);
  wmf.SetStringValue(true, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
  // Swaps the record itself, unlike StringValue(false), which swaps what it returns. The plain
  // read afterwards therefore shows the reversed fields: one of 4 bytes, six of 2, one of 4 and
  // one of 2, 22 in all.
  wmf.EndianSwap();
  EXPECT_EQ(Hex(wmf.StringValue(true)), "04030201" "0605" "0807" "0a09" "0c0b" "0e0d" "100f" "14131211" "1615");
  EXPECT_EQ(Metafile::ENHMETAHEADER3::Size, 88u);
}

TEST(GdiPlusMetafileHeader, FieldsPredicatesAndEmbeddedHeaders) {
  GdiPlusMetafileHeader h;
  fw::MemoryBlock block = h.Operator_Convert();
  EXPECT_EQ(block.Size(), 140);
  struct Case {
    int32_t type;
    bool wmf, placeable, emf, emfOrPlus, plus, only, dual;
  } cases[] = {{0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}, {2, 1, 1, 0, 0, 0, 0, 0},
               {3, 0, 0, 1, 1, 0, 0, 0}, {4, 0, 0, 0, 1, 1, 1, 0}, {5, 0, 0, 0, 1, 1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The block shares its bytes with the header, so writing the type at offset 0 is enough to
    // change what the predicates of h answer.
    block.SetInt32Value(0, c.type);
    EXPECT_EQ(h.IsWmf(), c.wmf);
    EXPECT_EQ(h.IsWmfPlaceable(), c.placeable);
    EXPECT_EQ(h.IsEmf(), c.emf);
    EXPECT_EQ(h.IsEmfOrEmfPlus(), c.emfOrPlus);
    EXPECT_EQ(h.IsEmfPlus(), c.plus);
    EXPECT_EQ(h.IsEmfPlusOnly(), c.only);
    EXPECT_EQ(h.IsEmfPlusDual(), c.dual);
  }
  // Type 4, EMF+ only, has to stay set for the checks that follow: IsDisplay turns on the flag,
  // the EMF header can be read back, and the WMF header is refused.
  block.SetInt32Value(0, 4);
  EXPECT_FALSE(h.IsDisplay());
  h.SetEmfPlusFlags(1);
  EXPECT_TRUE(h.IsDisplay());
  block.SetInt32Value(24, -5);
  EXPECT_EQ(h.X(), -5) << "widened with its sign";
  h.SetBounds(int64_t(1) << 32 | 7, 0, 0, 0);
  EXPECT_EQ(h.X(), 7);
  Metafile::ENHMETAHEADER3 emf, back;
  emf.Set<uint32_t>(0, 1);
  emf.Set<uint32_t>(84, 0xABCD);
  // The embedded header begins at offset 40, so its field at 84 is found at 124 in the block.
  h.SetEmfHeader(emf);
  EXPECT_EQ(block.UInt32Value(124), 0xABCDu);
  EXPECT_TRUE(h.GetEmfHeader(back));
  EXPECT_EQ(back.bytes, emf.bytes);
  Metafile::METAHEADER wmf;
  // A marker byte, which shows that the refused read leaves the caller's record as it was.
  wmf.Set<uint8_t>(0, 0x55);
  EXPECT_FALSE(h.GetWmfHeader(wmf)) << "an EMF+ header has no WMF header";
  EXPECT_EQ(wmf.Get<uint8_t>(0), 0x55);
  fw::MemoryBlock other(140);
  other.SetInt32Value(0, 2);
  h.Operator_Convert(other);
  EXPECT_TRUE(h.IsWmfPlaceable());
  h.Operator_Convert(fw::MemoryBlock(139));
  EXPECT_TRUE(h.IsWmfPlaceable()) << "a block of another size changes nothing";
}

TEST(GdiPlusStructures, CharacterRangeAndEffectIdentifiers) {
  // The block holds two 32-bit numbers, so 2^32 + 1 is cut to 1 there, though First still has the
  // full value.
  GdiPlusCharacterRange r((int64_t(1) << 32) + 1, -1);
  fw::MemoryBlock b = r.Operator_Convert();
  EXPECT_EQ(b.Size(), 8);
  EXPECT_EQ(b.Int32Value(0), 1);
  EXPECT_EQ(b.Int32Value(4), -1);
  EXPECT_EQ(r.First, (int64_t(1) << 32) + 1) << "the field keeps the whole value";
  EXPECT_EQ(Hex(GdiPlus::BlurEffectGuid().StringValue(true)), "a4803c6343182b489ef2be2834c5fdd4");
  EXPECT_EQ(Hex(GdiPlus::SharpenEffectGuid().StringValue(true)), "eef3cb6326c52c408f7162c540bf5142");
  EXPECT_EQ(Hex(GdiPlus::HueSaturationLightnessEffectGuid().StringValue(true)), "c3d62d8b07eb874da5f07108e26a9c5f");
  // The effect answers its identifier even here, where no native effect can be made: the handle
  // stays 0 and the status is 17.
  GdiPlusHSLEffect hsl;
  EXPECT_EQ(Hex(hsl.Id().StringValue(true)), "c3d62d8b07eb874da5f07108e26a9c5f");
  EXPECT_EQ(hsl.RawHandle(), 0);
  EXPECT_EQ(hsl.GetLastStatus(), 17);
}

TEST(GdiPlusLists, PackedLayoutsAndCountChecks) {
  std::vector<GdiPlusPointF> points = {GdiPlusPointF(1.5f, -2), GdiPlusPointF(3, 4)};
  // Each point takes 8 bytes, X then Y as singles, so the second point's Y lies at 8 + 4 = 12.
  fw::MemoryBlock b = GdiList::Points(&points, 2);
  EXPECT_EQ(b.Size(), 16);
  EXPECT_EQ(b.SingleValue(0), 1.5f);
  EXPECT_EQ(b.SingleValue(4), -2.0f);
  EXPECT_EQ(b.SingleValue(12), 4.0f);
  std::vector<GdiPlusPoint> ints = {GdiPlusPoint(-7, 9)};
  b = GdiList::Points(&ints, 1);
  EXPECT_EQ(b.Int32Value(0), -7);
  EXPECT_EQ(b.Int32Value(4), 9);
  // The middle rectangle has no storage and is passed over, but its 16 bytes stay reserved, so the
  // third one still starts at 32. A point without storage, at the end of this test, raises
  // instead.
  std::vector<GdiPlusRect> rects = {GdiPlusRect(1, 2, 3, 4), GdiPlusRect(nullptr), GdiPlusRect(5, 6, 7, 8)};
  b = GdiList::Rects(&rects, 3);
  EXPECT_EQ(b.Size(), 48);
  EXPECT_EQ(b.Int32Value(12), 4);
  EXPECT_EQ(b.StringValue(16, 16), std::string(16, '\0')) << "a rectangle without storage leaves its bytes";
  EXPECT_EQ(b.Int32Value(32), 5);
  // Five numbers are accepted: this list packs 4 bytes for each and does not ask for whole X and Y
  // pairs.
  std::vector<int64_t> coords = {1, 2, (int64_t(1) << 32) + 3, 4, 5};
  b = GdiList::Coordinates(&coords);
  EXPECT_EQ(b.Size(), 20);
  EXPECT_EQ(b.Int32Value(8), 3) << "each integer cut to 32 bits";
  EXPECT_EQ(b.Int32Value(16), 5);
  // CheckCount answers a status, not a count: 2 for a negative number or one above the 32-bit
  // maximum, and 0 for a count that fits, zero included.
  EXPECT_EQ(GdiList::CheckCount(-1), 2);
  EXPECT_EQ(GdiList::CheckCount(int64_t(std::numeric_limits<int32_t>::max()) + 1), 2);
  EXPECT_EQ(GdiList::CheckCount(0), 0);
  EXPECT_THROW(GdiList::Points(&points, 3), fw::OutOfBoundsException);
  EXPECT_THROW(GdiList::Points(static_cast<const std::vector<GdiPlusPointF>*>(nullptr), 1), fw::NilObjectException);
  std::vector<GdiPlusPointF> withNil = {GdiPlusPointF(nullptr)};
  EXPECT_THROW(GdiList::Points(&withNil, 1), fw::NilObjectException);
}

}  // namespace
