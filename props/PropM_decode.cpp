// Prop decoding: the guard against deep nesting, the format dispatch and the decoders.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/loop/Loop.h"
#include "props/PropInfo.h"
#include "props/PropM.h"

namespace PropM {

std::vector<std::shared_ptr<MyPicture>> tmpAnimFrames;
std::vector<int64_t> tmpAnimDelays;
bool decodeDropped = false;
bool lastDecodeFailed = false;
bool simulatePropDecodeNOEOnNext = false;
std::function<int64_t()> TickSource = [] { return fw::Ticks(); };
std::function<void()> DuringDecode;

namespace {
int64_t dpDepth = 0, dpDepthMax = 0, dpLastTick = 0;
constexpr fw::Color kRed = fw::Color::RGB(255, 0, 0);
constexpr fw::Color kDarkRed = fw::Color::RGB(204, 0, 0);
constexpr fw::Color kGreen = fw::Color::RGB(0, 136, 0);

void clearAnimation() {
  tmpAnimFrames.clear();
  tmpAnimDelays.clear();
}

std::string lengthAndFlag(int64_t length, int64_t flags) {
  return " leng=" + std::to_string(length) + " flag=" + std::to_string(flags);
}

std::shared_ptr<MyPicture> failed() {
  lastDecodeFailed = true;
  return PropInfo::FailedProp();
}

std::shared_ptr<MyPicture> ghost(const std::shared_ptr<MyPicture>& p, bool ghostMode, float opacity) {
  return ghostMode ? p->MakeCopy(opacity, GdiPlus::Format32bppPARGB) : p;
}

std::shared_ptr<MyPicture> fromBuffer(const std::string& buffer, bool flag) {
  return MyPicture::New(int64_t(44), int64_t(44), int64_t(176), GdiPlus::Format32bppARGB,
                        fw::MemoryBlock::FromString(buffer), flag);
}

// The canvas a WebP payload claims, from its header alone; false when it claims too much.
bool canvasFits(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= fw::Picture::kMaxSide && h <= fw::Picture::kMaxSide && w * h <= kMaxCanvasPixels;
}

std::shared_ptr<MyPicture> webpPath(int64_t length, std::string_view data, bool ghostMode) {
  clearAnimation();
  auto fail = [&] {
    Globals::DebugLogCat(Globals::WEB, "[webp] advanced prop decode failed (size=" + std::to_string(length) + ")",
                         kDarkRed);
    return failed();
  };
  fw::WebP::Features f;
  if (!fw::WebP::Probe(data, f) || !canvasFits(f.width, f.height)) return fail();
  if (f.animated) {
    int64_t loops = 0;
    auto frames = WebPCodec::DecodeAnimated(data, tmpAnimDelays, loops);
    if (!frames.empty()) {
      if (ghostMode)
        for (auto& fr : frames)
          if (fr) fr = fr->MakeCopy(0.75f, GdiPlus::Format32bppPARGB);
      tmpAnimFrames = frames;
      Globals::DebugLogCat(Globals::WEB,
                           "[webp] advanced prop animated " + std::to_string(frames[0]->Width) + "x" +
                               std::to_string(frames[0]->Height) + " frames=" + std::to_string(frames.size()) +
                               " ghost=" + (ghostMode ? "True" : "False"),
                           kGreen);
      return frames[0];
    }
    tmpAnimDelays.clear();
  }
  auto still = WebPCodec::Decode(data);
  if (!still) return fail();
  Globals::DebugLogCat(Globals::WEB,
                       "[webp] advanced prop decoded " + std::to_string(still->Width) + "x" +
                           std::to_string(still->Height),
                       kGreen);
  return ghost(still, ghostMode, 0.75f);
}

std::shared_ptr<MyPicture> picturePath(int64_t length, std::string_view data, bool ghostMode) {
  std::string_view bytes = data.substr(0, size_t(length));
  std::shared_ptr<fw::Picture> pic;
  try {
    // Flagged PNG, the bytes may be of any format the reader knows: the canvas they claim
    // is held to the cap whatever it is, before decoding.
    pic = fw::Picture::FromData(bytes, kMaxCanvasPixels);
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
  if (!pic) return nullptr;
  return ghost(MyPicture::New(pic, GdiPlus::Format32bppARGB), ghostMode, 0.75f);
}
}  // namespace

void ResetDecodeGuard() { dpDepth = dpDepthMax = dpLastTick = 0; }

std::shared_ptr<MyPicture> DecodePropData(int64_t length, int64_t flags, std::string_view data, bool flag) {
  lastDecodeFailed = false;
  if (dpDepth <= 0) {
    int64_t now = TickSource();
    if (now - dpLastTick > 60) dpDepth = dpDepthMax = 0;
    dpLastTick = now;
  }
  ++dpDepth;
  if (dpDepth > dpDepthMax) {
    dpDepthMax = dpDepth;
    if (dpDepth >= 3) {
      Globals::DebugLogCat(Globals::WEB,
                           "[PROP] NEW MAX prop-decode re-entry depth " + std::to_string(dpDepth) +
                               lengthAndFlag(length, flags),
                           kRed);
    }
  }
  // Every way out gives the level back, a fault of any kind too (a failed allocation, say):
  // a level kept for good would, after eight, drop every prop till the program restarts.
  struct Level {
    bool held = true;
    void leave() {
      if (held) dpDepth = std::max<int64_t>(dpDepth - 1, 0);
      held = false;
    }
    ~Level() { leave(); }
  } level;
  std::shared_ptr<MyPicture> result;
  try {
    if (dpDepth <= 8) {
      result = _DecodePropDataInner(length, flags, data, flag);
    } else {
      Globals::DebugLogCat(Globals::WEB,
                           "[PROP] prop decode past depth 8, dropping THIS prop instead of blowing the stack (leng=" +
                               std::to_string(length) + " flag=" + std::to_string(flags) + ")",
                           kRed);
      clearAnimation();
      decodeDropped = true;
    }
  } catch (const fw::RuntimeException& e) {
    level.leave();
    bool absorbed = dynamic_cast<const fw::NilObjectException*>(&e) || dynamic_cast<const fw::OutOfBoundsException*>(&e);
    if (!absorbed) throw;
    // No call stack is kept with a fault here: the text after " at " stays empty.
    Globals::DebugLogCat(Globals::WEB,
                         std::string("[PROP] decode failed, prop dropped: ") + e.TypeName() +
                             lengthAndFlag(length, flags) + " at ",
                         kRed);
    clearAnimation();
    decodeDropped = true;
    return nullptr;
  }
  return result;
}

namespace {
// A mask pixel of a transparency level (0 opaque, 255 clear): opaque grey.
constexpr uint32_t MaskLevelWord(uint32_t level) { return 0xFF000000u | level << 16 | level << 8 | level; }

// A 20-bit pixel is red, green, blue of cBits and opacity of aBits, most significant
// first. Its low half (blue and opacity) and its high half (red and green) each index a
// table of finished word parts, so a pixel costs two lookups and an or.
template <int cBits, int aBits>
struct TwentyBitTables {
  static constexpr int kLowBits = cBits + aBits;
  uint32_t low[2][1 << kLowBits], mask[2][1 << kLowBits], high[1 << (2 * cBits)];
  TwentyBitTables() {
    constexpr int cMax = (1 << cBits) - 1, aMax = (1 << aBits) - 1;
    auto colour = [](int v) { return uint32_t(v * 255 / cMax); };
    for (int ghost = 0; ghost < 2; ++ghost)
      for (int v = 0; v < (1 << kLowBits); ++v) {
        uint32_t a = uint32_t((v & aMax) * 255 / aMax);
        if (ghost) a = a * 128 / 255;
        low[ghost][v] = colour(v >> aBits) | a << 24;
        mask[ghost][v] = MaskLevelWord(255 - a);
      }
    for (int v = 0; v < (1 << (2 * cBits)); ++v) high[v] = colour(v & cMax) << 8 | colour(v >> cBits) << 16;
  }
};

// The 968 five-byte groups of two pixels each into 1936 straight words (0xAARRGGBB), and
// when asked the mask words of their opacity beside them.
template <int cBits, int aBits, bool withMask>
void unpackGroups(const uint8_t* in, uint32_t* out, uint32_t* maskOut, bool ghost) {
  static const TwentyBitTables<cBits, aBits> tables;
  constexpr uint32_t lowMask = (1u << TwentyBitTables<cBits, aBits>::kLowBits) - 1;
  constexpr int lowBits = TwentyBitTables<cBits, aBits>::kLowBits;
  const uint32_t* low = tables.low[ghost ? 1 : 0];
  const uint32_t* mask = tables.mask[ghost ? 1 : 0];
  const uint32_t* high = tables.high;
  auto put = [&](uint64_t bits) {
    const uint32_t first = uint32_t(bits >> 20) & 0xFFFFF, second = uint32_t(bits) & 0xFFFFF;
    out[0] = low[first & lowMask] | high[first >> lowBits];
    out[1] = low[second & lowMask] | high[second >> lowBits];
    out += 2;
    if constexpr (withMask) {
      maskOut[0] = mask[first & lowMask];
      maskOut[1] = mask[second & lowMask];
      maskOut += 2;
    }
  };
  auto byBytes = [](const uint8_t* b) {
    return uint64_t(b[0]) << 32 | uint64_t(b[1]) << 24 | uint64_t(b[2]) << 16 | uint64_t(b[3]) << 8 | b[4];
  };
  int g = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // One unaligned eight-byte read gives a group's five bytes; the last group sits too
    // near the end of the data for it and takes its bytes one by one.
    for (; g < 967; ++g, in += 5) {
      uint64_t bits;
      std::memcpy(&bits, in, 8);
      put(__builtin_bswap64(bits) >> 24);
    }
  }
  for (; g < 968; ++g, in += 5) put(byBytes(in));
}

// Type 2 is 6-6-6-2, type 1 5-5-5-5; maskOut may be null.
void unpackTwentyBit(std::string_view data, int type, int mode, uint32_t* out, uint32_t* maskOut) {
  if (data.size() < 4840) throw fw::OutOfBoundsException("20-bit prop data is short");
  const auto* in = reinterpret_cast<const uint8_t*>(data.data());
  const bool ghost = mode == 2;
  if (type == 2) {
    if (maskOut) unpackGroups<6, 2, true>(in, out, maskOut, ghost);
    else unpackGroups<6, 2, false>(in, out, nullptr, ghost);
  } else {
    if (maskOut) unpackGroups<5, 5, true>(in, out, maskOut, ghost);
    else unpackGroups<5, 5, false>(in, out, nullptr, ghost);
  }
}

// Straight into the picture's own words and its mask: no buffer between the data and the
// picture, and one pass for both.
std::shared_ptr<MyPicture> decodeTwentyBit(std::string_view data, int type, int mode) {
  auto pic = fw::Picture::New(44, 44), mask = fw::Picture::New(44, 44);
  unpackTwentyBit(data, type, mode, pic->PixelsForOverwrite(), mask->PixelsForOverwrite());
  auto out = MyPicture::New(int64_t(44), int64_t(44), GdiPlus::Format32bppARGB);
  out->mNativePic = std::move(pic);
  out->mNativeMask = std::move(mask);
  return out;
}
}  // namespace

std::shared_ptr<MyPicture> _DecodePropDataInner(int64_t length, int64_t flags, std::string_view data, bool flag) {
  if (simulatePropDecodeNOEOnNext) {
    simulatePropDecodeNOEOnNext = false;
    throw fw::NilObjectException("Simulated by ~xt propdecode");
  }
  if (DuringDecode) DuringDecode();
  clearAnimation();
  if (length <= 0 || length >= kMaxPropData) return failed();
  if (int64_t(data.size()) < length) {
    Globals::DebugLogCat(Globals::GFX,
                         "[propdecode] truncated prop: got " + std::to_string(data.size()) + "B expected " +
                             std::to_string(length) + "B flag=" + std::to_string(flags),
                         kDarkRed);
    return failed();
  }
  int mode = GetFlag(flags, PropFlagGhost) ? 2 : 1;
  std::string buffer;
  if (GetFlag(flags, PropFormatWebP)) return webpPath(length, data, mode == 2);
  if (GetFlag(flags, PropFormatPNG)) return picturePath(length, data, mode == 2);
  if (GetFlag(flags, PropFormat20Bit)) {
    if (length == 4840) return decodeTwentyBit(data, 2, mode);
  } else if (GetFlag(flags, PropFormatS20Bit)) {
    if (length == 4840) return decodeTwentyBit(data, 1, mode);
  } else if (GetFlag(flags, PropFormat16Bit)) {
    if (length == 3872) return propdecode16BIT(data, mode);
  } else if (GetFlag(flags, PropFormat32Bit)) {
    if (length == 7744) buffer = StringtoKeldarProp(data, 3, mode);
  } else {
    buffer = Decode8bitProp(data.substr(0, size_t(length)), mode);
  }
  if (buffer.empty()) return failed();
  return fromBuffer(buffer, flag);
}

std::string StringtoKeldarProp(std::string_view data, int type, int mode) {
  std::string out(7744, '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  const auto* in = reinterpret_cast<const uint8_t*>(data.data());
  auto opacity = [mode](uint32_t a) { return uint8_t(mode == 2 ? a * 128 / 255 : a); };
  if (type == 3) {
    if (data.size() < 7744) throw fw::OutOfBoundsException("32-bit prop data is short");
    for (int p = 0; p < 1936; ++p) {
      o[4 * p] = in[4 * p + 2];
      o[4 * p + 1] = in[4 * p + 1];
      o[4 * p + 2] = in[4 * p];
      o[4 * p + 3] = opacity(in[4 * p + 3]);
    }
    return out;
  }
  // Little-endian words: blue, green, red, opacity in byte order.
  std::vector<uint32_t> words(1936);
  unpackTwentyBit(data, type, mode, words.data(), nullptr);
  std::memcpy(o, words.data(), 7744);
  return out;
}

std::string Decode8bitProp(std::string_view data, int mode) {
  KeldarClutOpen();
  // The table as BGR words, read once per decode.
  std::string out(7744, '\0');
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  const auto* in = reinterpret_cast<const uint8_t*>(data.data());
  size_t at = 0, n = data.size();
  const uint8_t opacity = mode == 2 ? 128 : 255;
  for (int y = 0; y < 44; ++y) {
    int x = 0;
    while (x < 44 && at < n) {
      uint8_t h = in[at++];
      x += h >> 4;
      for (int k = h & 15; k > 0; --k) {
        if (x >= 44 || at >= n) break;
        const MyColor& c = *palcolor[in[at++]];
        uint8_t* px = o + (y * 44 + x) * 4;
        px[0] = c.Blue, px[1] = c.Green, px[2] = c.Red, px[3] = opacity;
        ++x;
      }
    }
  }
  return out;
}

std::shared_ptr<MyPicture> propdecode16BIT(std::string_view block, int mode) {
  if (block.size() < 3872) throw fw::OutOfBoundsException("16-bit prop data is short");
  auto pic = fw::Picture::New(44, 44);
  auto mask = pic->Mask(true);
  uint32_t* px = pic->PixelsForWriting();
  uint32_t* levels = mask->PixelsForWriting();
  const auto* in = reinterpret_cast<const uint8_t*>(block.data());
  auto widen = [](uint32_t v) { return v << 3 | v >> 2; };
  for (int i = 0; i < 1936; ++i) {
    uint32_t w = uint32_t(in[2 * i]) << 8 | in[2 * i + 1];
    if (!(w & 1)) {
      levels[i] = 0xFFFFFFFFu;  // white: clear
      continue;
    }
    px[i] = 0xFF000000u | widen(w >> 11 & 31) << 16 | widen(w >> 6 & 31) << 8 | widen(w >> 1 & 31);
  }
  return ghost(MyPicture::New(pic, GdiPlus::Format32bppARGB), mode == 2, 0.5f);
}

}  // namespace PropM
