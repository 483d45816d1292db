// Prop decoding: the guard against deep nesting, the format dispatch and the decoders.
#include <algorithm>
#include <cstring>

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

std::shared_ptr<MyPicture> failed() { return PropInfo::FailedProp(); }

std::shared_ptr<MyPicture> ghost(const std::shared_ptr<MyPicture>& p, bool ghostMode, float opacity) {
  return ghostMode ? p->MakeCopy(opacity, GdiPlus::Format32bppPARGB) : p;
}

std::shared_ptr<MyPicture> fromBuffer(const std::string& buffer, bool flag) {
  return MyPicture::New(int64_t(44), int64_t(44), int64_t(176), GdiPlus::Format32bppARGB,
                        fw::MemoryBlock::FromString(buffer), flag);
}

// The canvas a payload claims, from its header alone; false when it claims too much.
bool canvasFits(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= fw::Picture::kMaxSide && h <= fw::Picture::kMaxSide && w * h * 4 <= kMaxCanvasBytes;
}

bool pngCanvasFits(std::string_view bytes) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.substr(0, 8) != std::string_view(kSignature, 8) || bytes.substr(12, 4) != "IHDR")
    return true;  // not a PNG: the picture reader decides
  auto be32 = [&](size_t at) {
    return int64_t(uint8_t(bytes[at])) << 24 | int64_t(uint8_t(bytes[at + 1])) << 16 |
           int64_t(uint8_t(bytes[at + 2])) << 8 | int64_t(uint8_t(bytes[at + 3]));
  };
  return canvasFits(be32(16), be32(20));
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
  if (!pngCanvasFits(bytes)) return nullptr;
  std::shared_ptr<fw::Picture> pic;
  try {
    pic = fw::Picture::FromData(bytes);
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
  if (!pic) return nullptr;
  return ghost(MyPicture::New(pic, GdiPlus::Format32bppARGB), ghostMode, 0.75f);
}
}  // namespace

void ResetDecodeGuard() { dpDepth = dpDepthMax = dpLastTick = 0; }

std::shared_ptr<MyPicture> DecodePropData(int64_t length, int64_t flags, std::string_view data, bool flag) {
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
  auto leave = [] { dpDepth = std::max<int64_t>(dpDepth - 1, 0); };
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
    leave();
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
  leave();
  return result;
}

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
    if (length == 4840) buffer = StringtoKeldarProp(data, 2, mode);
  } else if (GetFlag(flags, PropFormatS20Bit)) {
    if (length == 4840) buffer = StringtoKeldarProp(data, 1, mode);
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

// The 968 five-byte groups of two pixels each, with the channel widths fixed at compile
// time: red, green, blue of cBits and opacity of aBits, most significant first.
template <int cBits, int aBits>
static void unpackGroups(const uint8_t* in, uint8_t* o, const uint8_t* colour, const uint8_t* alpha) {
  constexpr uint32_t cMask = (1u << cBits) - 1, aMask = (1u << aBits) - 1;
  auto word = [&](uint32_t v) {
    return uint32_t(colour[v >> aBits & cMask]) | uint32_t(colour[v >> (aBits + cBits) & cMask]) << 8 |
           uint32_t(colour[v >> (aBits + 2 * cBits) & cMask]) << 16 | uint32_t(alpha[v & aMask]) << 24;
  };
  for (int g = 0; g < 968; ++g, in += 5, o += 8) {
    uint64_t bits = uint64_t(in[0]) << 32 | uint64_t(in[1]) << 24 | uint64_t(in[2]) << 16 | uint64_t(in[3]) << 8 | in[4];
    // Little-endian words: blue, green, red, opacity in byte order.
    uint64_t two = uint64_t(word(uint32_t(bits) & 0xFFFFF)) << 32 | word(uint32_t(bits >> 20) & 0xFFFFF);
    std::memcpy(o, &two, 8);
  }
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
  if (data.size() < 4840) throw fw::OutOfBoundsException("20-bit prop data is short");
  // Widened levels by value (colours, then opacity, plain and ghost-scaled), made once.
  struct Levels {
    uint8_t colour6[64], colour5[32], alpha2[2][4], alpha5[2][32];
    Levels() {
      for (int v = 0; v < 64; ++v) colour6[v] = uint8_t(v * 255 / 63);
      for (int v = 0; v < 32; ++v) colour5[v] = uint8_t(v * 255 / 31);
      for (int ghost = 0; ghost < 2; ++ghost) {
        auto scaled = [ghost](int a) { return uint8_t(ghost ? a * 128 / 255 : a); };
        for (int v = 0; v < 4; ++v) alpha2[ghost][v] = scaled(v * 85);
        for (int v = 0; v < 32; ++v) alpha5[ghost][v] = scaled(v * 255 / 31);
      }
    }
  };
  static const Levels levels;
  const int ghost = mode == 2 ? 1 : 0;
  const uint8_t* colour = type == 2 ? levels.colour6 : levels.colour5;
  const uint8_t* alpha = type == 2 ? levels.alpha2[ghost] : levels.alpha5[ghost];
  if (type == 2) {
    unpackGroups<6, 2>(in, o, colour, alpha);
  } else {
    unpackGroups<5, 5>(in, o, colour, alpha);
  }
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
