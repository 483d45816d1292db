/*
 * Packs a repetitive text in the zlib, gzip and raw wrappings and unpacks it again, whole and in
 * pieces. It also holds the unpacker to its output cap and to refusing cut or damaged data.
 */
#include "platform/data/Compression.h"

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"

using namespace fw::Compression;

namespace {
std::string sample() {
  std::string s;
  for (int i = 0; i < 5000; ++i) s += "line " + std::to_string(i % 97) + " of the sample\n";
  return s;
}
}  // namespace

TEST(Compression, RoundTripInEveryWrapping) {
  const std::string data = sample();
  for (Format f : {Format::Zlib, Format::GZip, Format::Raw}) {
    std::string packed = Compress(data, f);
    EXPECT_LT(packed.size(), data.size() / 5);
    EXPECT_EQ(Inflate(packed, f), data);
    EXPECT_EQ(Inflate(packed, Format::Auto), data);  // wrapping told by its header
  }
  EXPECT_EQ(static_cast<unsigned char>(Compress("x", Format::GZip)[0]), 0x1F);
  EXPECT_EQ(Inflate(Compress("", Format::Zlib)), "");
}

TEST(Compression, CapDamageAndTruncationFail) {
  // Ten MiB of one letter packs to around ten KiB, far below the cap of one MiB, so the cap has to
  // count unpacked bytes.
  std::string bomb = Compress(std::string(10 << 20, 'a'), Format::GZip);
  EXPECT_THROW(Inflate(bomb, Format::Auto, 1 << 20), fw::OutOfBoundsException);
  std::string packed = Compress(sample(), Format::Zlib);
  EXPECT_THROW(Inflate(packed.substr(0, packed.size() / 2)), fw::UnsupportedFormatException);
  std::string damaged = packed;
  // XOR with a value other than zero is sure to change the byte, and zlib's closing checksum
  // covers damage that still decodes.
  damaged[10] ^= 0x55;
  damaged[11] ^= 0x55;
  EXPECT_THROW(Inflate(damaged, Format::Zlib), fw::UnsupportedFormatException);
}

TEST(Compression, StreamingInflaterTakesAnyPieces) {
  const std::string data = sample();
  // Bytes behind the end of the gzip stream must neither fail nor reach the output, even when they
  // share a piece with its tail.
  const std::string packed = Compress(data, Format::GZip) + "trailing junk";
  for (size_t pieceSize : {size_t{1}, size_t{7}, size_t{4096}}) {
    Inflater inflater;
    std::string out;
    for (size_t i = 0; i < packed.size(); i += pieceSize) out += inflater.Feed(std::string_view(packed).substr(i, pieceSize));
    EXPECT_TRUE(inflater.Finished());
    EXPECT_EQ(out, data) << pieceSize;
  }
  Inflater capped(Format::Auto, 100);
  EXPECT_THROW(capped.Feed(packed), fw::OutOfBoundsException);
}
