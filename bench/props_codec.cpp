// Prop decoding and encoding against the zlib and libwebp work inside them.
#include <benchmark/benchmark.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include "graphics/MyPicture.h"
#include "platform/data/Compression.h"
#include "platform/draw/Picture.h"
#include "props/PropM.h"

namespace {
// Draws an opaque disc on a fully transparent field, giving the codecs both kinds of pixel. The
// disc spans columns 3 to 41, so x * 5 peaks at 205 and cannot spill into the next channel. The
// centre pixel (22, 22) is 0xFF6E6E40.
std::shared_ptr<MyPicture> propPicture() {
  auto p = MyPicture::New(44, 44);
  uint32_t* w = p->mNativePic->PixelsForWriting();
  for (int i = 0; i < 1936; ++i) {
    int x = i % 44, y = i / 44;
    bool inside = (x - 22) * (x - 22) + (y - 22) * (y - 22) < 400;
    w[i] = inside ? 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 5) << 8 | 0x40 : 0;
  }
  return p;
}
const std::string& twentyBit() {
  // Encoded on the first call and then kept, so later calls inside timed loops cost little more
  // than returning a reference.
  static const std::string data = PropM::propencode20BIT(*propPicture());
  return data;
}
const std::string& twentyBitPacked() {
  // Level -1 is zlib's value for its default compression.
  static const std::string packed = fw::Compression::Compress(twentyBit(), fw::Compression::Format::Zlib, -1);
  return packed;
}
}  // namespace

// The baseline for BM_Decode20BitWithInflate: both inflate the same bytes, so the difference
// between them is the cost of DecodePropData.
static void BM_Inflate20BitAlone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(fw::Compression::Inflate(twentyBitPacked(), fw::Compression::Format::Zlib));
}
BENCHMARK(BM_Inflate20BitAlone)->Unit(benchmark::kMicrosecond);

static void BM_Decode20BitWithInflate(benchmark::State& state) {
  for (auto _ : state) {
    std::string data = fw::Compression::Inflate(twentyBitPacked(), fw::Compression::Format::Zlib);
    benchmark::DoNotOptimize(PropM::DecodePropData(int64_t(data.size()), PropM::PropFormat20Bit, data, false));
  }
}
BENCHMARK(BM_Decode20BitWithInflate)->Unit(benchmark::kMicrosecond);

static void BM_Decode8Bit(benchmark::State& state) {
  PropM::KeldarClutOpen();
  static const std::string data = PropM::propencode8BIT(*propPicture());
  // The encoder's output goes straight to the decoder, so this timing holds no separate inflate
  // step, unlike the 20-bit one.
  for (auto _ : state) benchmark::DoNotOptimize(PropM::DecodePropData(int64_t(data.size()), 0, data, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Decode8Bit)->Unit(benchmark::kMicrosecond);

// Deflates data that is already encoded, which gives the zlib share of BM_Encode20BitAndChecksum.
static void BM_DeflateAlone(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(fw::Compression::Compress(twentyBit(), fw::Compression::Format::Zlib, -1));
}
BENCHMARK(BM_DeflateAlone)->Unit(benchmark::kMicrosecond);

// Times the whole chain: encode, deflate, then a checksum over the compressed bytes. Taking away
// BM_Encode20BitOnly and BM_DeflateAlone leaves roughly the checksum.
static void BM_Encode20BitAndChecksum(benchmark::State& state) {
  auto p = propPicture();
  for (auto _ : state) {
    std::string data = PropM::propencode20BIT(*p);
    benchmark::DoNotOptimize(PropM::GenerateCRC(fw::Compression::Compress(data, fw::Compression::Format::Zlib, -1)));
  }
}
BENCHMARK(BM_Encode20BitAndChecksum)->Unit(benchmark::kMicrosecond);

namespace {
// Makes one lossy WebP at quality 80, with rows of 880 bytes. Every third pixel has alpha 90 and
// the rest 255, so the file carries real transparency to decode. Red wraps at 256: pixel 37 gives
// 259, stored as 3.
const std::string& stillWebP() {
  static const std::string bytes = [] {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 220 * 220; ++i)
      rgba.insert(rgba.end(), {uint8_t(i * 7), uint8_t(i / 220), uint8_t(i % 220), uint8_t(i % 3 ? 255 : 90)});
    uint8_t* out = nullptr;
    size_t n = WebPEncodeRGBA(rgba.data(), 220, 220, 220 * 4, 80, &out);
    // Copied before WebPFree, because the encoder allocated this buffer and the string must
    // outlive it.
    std::string s(reinterpret_cast<const char*>(out), n);
    WebPFree(out);
    return s;
  }();
  return bytes;
}
}  // namespace

static void BM_WebPDecodeBGRAAlone(benchmark::State& state) {
  const std::string& b = stillWebP();
  for (auto _ : state) {
    int w, h;
    // libwebp allocates a new buffer on each call; it is freed in the same pass, so memory does
    // not grow and the allocation counts in the baseline.
    uint8_t* px = WebPDecodeBGRA(reinterpret_cast<const uint8_t*>(b.data()), b.size(), &w, &h);
    benchmark::DoNotOptimize(px);
    WebPFree(px);
  }
}
BENCHMARK(BM_WebPDecodeBGRAAlone)->Unit(benchmark::kMicrosecond);

// Decodes the same bytes as BM_WebPDecodeBGRAAlone, so the gap between the two is what
// DecodePropData adds around libwebp.
static void BM_WebPPropDecode(benchmark::State& state) {
  const std::string& b = stillWebP();
  for (auto _ : state)
    benchmark::DoNotOptimize(PropM::DecodePropData(int64_t(b.size()), PropM::PropFormatWebP, b, false));
}
BENCHMARK(BM_WebPPropDecode)->Unit(benchmark::kMicrosecond);

// The two halves of a classic decode: unpacking into the pixel buffer, and the picture.
static void BM_Unpack20Bit(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PropM::StringtoKeldarProp(twentyBit(), 2, 1));
}
BENCHMARK(BM_Unpack20Bit)->Unit(benchmark::kMicrosecond);

static void BM_PictureFromBuffer(benchmark::State& state) {
  // Unpacked once ahead of the loop, which leaves the building of the picture as the timed work.
  fw::MemoryBlock block = fw::MemoryBlock::FromString(PropM::StringtoKeldarProp(twentyBit(), 2, 1));
  // 176 is 44 pixels of 4 bytes each.
  for (auto _ : state) benchmark::DoNotOptimize(MyPicture::New(int64_t(44), int64_t(44), int64_t(176), 2498570, block, false));
}
BENCHMARK(BM_PictureFromBuffer)->Unit(benchmark::kMicrosecond);

static void BM_Encode20BitOnly(benchmark::State& state) {
  auto p = propPicture();
  for (auto _ : state) benchmark::DoNotOptimize(PropM::propencode20BIT(*p));
}
BENCHMARK(BM_Encode20BitOnly)->Unit(benchmark::kMicrosecond);
