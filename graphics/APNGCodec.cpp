/*
 * Recognises animated PNG data and turns it into full-canvas pictures with one delay each.
 * DecodeAPNG walks the chunks and gathers their content in Decode; at each new frame control, and
 * once more after the walk, Finalize builds a small PNG from the gathered bytes, has the framework
 * decode it and composes it onto the shared canvas. Frames must be handled in file order, since
 * each is drawn over what the earlier ones left. IsAPNGFile and IsAPNGData look for the animation
 * chunk and decode nothing.
 */
#include "graphics/APNGCodec.h"

#include <algorithm>

#include "core/Globals.h"
#include "graphics/GdiPlus.h"
#include "graphics/LinuxGdkPixbuf.h"
#include "graphics/MyPicture.h"
#include "graphics/PngBuild.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/files/WholeFile.h"

namespace APNGCodec {

namespace {
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);

// Each byte goes through uint8_t first, or one above 127 would be sign-extended into the higher
// bytes. The result is signed: a length or size of 2^31 or more comes out negative, which the
// range tests reject.
int32_t BE32(std::string_view b, size_t at) {
  return int32_t(uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
                 uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3])));
}
uint16_t BE16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1])); }

bool TypeIs(std::string_view b, size_t at, const char* type) {
  for (int i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(b[at + size_t(i)])) != std::tolower(static_cast<unsigned char>(type[i])))
      return false;
  return true;
}

bool Signature(std::string_view b) {
  if (b.size() < 4 || uint8_t(b[0]) != 0x89) return false;
  for (size_t i = 1; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(b[i])) != "_PNG"[i]) return false;
  return true;
}

// The state carried from chunk to chunk. header, palette and transparency serve every frame,
// control and data belong to the frame being gathered, and canvas holds the picture composed so
// far. A frameLimit of 0 means no limit.
struct Decode {
  int64_t canvasW = 0, canvasH = 0;
  std::string header, palette, transparency;
  bool hasControl = false;
  std::string control;  // 26 bytes
  std::string data;
  std::shared_ptr<fw::Picture> canvas, previous;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t>* delays = nullptr;
  int64_t frameLimit = 0;

  bool full() const { return frameLimit > 0 && int64_t(frames.size()) >= frameLimit; }

  void Finalize() {
    // Nothing is emitted before the first frame control, without image data or once the limit is
    // reached, so the call after the walk adds no frame past the limit.
    if (!hasControl || header.size() < 13 || data.empty() || full()) return;
    const int64_t w = BE32(control, 4), h = BE32(control, 8), x = BE32(control, 12), y = BE32(control, 16);
    const int64_t delay = DelayMs(BE16(control, 20), BE16(control, 22));
    const uint8_t dispose = uint8_t(control[24]), blend = uint8_t(control[25]);
    // A frame's rectangle lies inside the canvas, so no decode is larger than the canvas.
    if (w < 1 || h < 1 || x < 0 || y < 0 || x + w > canvasW || y + h > canvasH) return;
    if (!canvas) {
      canvas = fw::Picture::New(canvasW, canvasH, 32);
      if (!canvas) return;
      canvas->Graphics()->ClearRect(0, 0, double(canvasW), double(canvasH));
    }
    // A copy of the canvas before this frame is drawn, needed when dispose is 2.
    if (!previous) previous = fw::Picture::New(canvasW, canvasH, 32);
    if (previous) {
      auto g = previous->Graphics();
      g->ClearRect(0, 0, double(canvasW), double(canvasH));
      g->DrawPicture(*canvas, 0, 0);
    }
    std::string png = BuildSyntheticPNG(header, palette, transparency, data, w, h);
    if (png.empty()) return;
    std::shared_ptr<fw::Picture> picture;
    try {
      picture = fw::Picture::FromData(png);
    } catch (const std::exception& e) {
      log(std::string("[apng] frame Picture.FromData threw: ") + e.what(), kRed);
      return;
    }
    if (!picture || picture->Width() != w || picture->Height() != h) return;
    try {
      auto g = canvas->Graphics();
      // Blend 0 replaces the rectangle, transparency included; without the clearing, old pixels
      // would show through the frame's transparent parts.
      if (blend == 0) g->ClearRect(double(x), double(y), double(w), double(h));
      g->DrawPicture(*picture, double(x), double(y));
    } catch (const std::exception& e) {
      log(std::string("[apng] compose DrawPicture threw: ") + e.what(), kRed);
      return;
    }
    // Each frame gets its own copy, because the canvas is changed again by the disposal below and
    // by later frames.
    auto out = fw::Picture::New(canvasW, canvasH, 32);
    if (!out) return;
    out->Graphics()->DrawPicture(*canvas, 0, 0);
    frames.push_back(MyPicture::New(out, GdiPlus::Format32bppARGB));
    delays->push_back(delay);
    // Disposal prepares the canvas for the next frame, so it must follow the copy: 1 empties the
    // rectangle, 2 brings back the picture from before this frame, other values leave it.
    if (dispose == 1) {
      canvas->Graphics()->ClearRect(double(x), double(y), double(w), double(h));
    } else if (dispose == 2 && previous) {
      auto g = canvas->Graphics();
      g->ClearRect(0, 0, double(canvasW), double(canvasH));
      g->DrawPicture(*previous, 0, 0);
    }
  }
};
}  // namespace

int64_t DelayMs(uint16_t num, uint16_t den) {
  // 1/4 gives 250 ms; a denominator of 0 counts as 100, so 5/0 gives 50 ms. Results under 10 ms,
  // such as the 5 of 1/200, become 100.
  int64_t ms = den == 0 ? int64_t(num) * 10 : int64_t(num) * 1000 / den;
  return ms < 10 ? 100 : ms;
}

bool IsAPNGData(std::string_view b) {
  if (b.size() < 16 || !Signature(b)) return false;
  // 64-bit positions: a length near 2^31 cannot wrap the walk.
  uint64_t pos = 8;
  while (pos + 8 <= b.size()) {
    int32_t len = BE32(b, size_t(pos));
    if (len < 0) return false;
    if (TypeIs(b, size_t(pos + 4), "acTL")) return true;
    // The animation chunk must come before the image data, so an IDAT met first settles it as a
    // plain PNG.
    if (TypeIs(b, size_t(pos + 4), "IDAT")) return false;
    // Length and type, the data, the checksum: a 13-byte IHDR at 8 puts the next chunk at 33.
    pos += 8 + uint64_t(len) + 4;
  }
  return false;
}

bool IsAPNGFile(const fw::FolderItem& file) {
  if (!file || !file.Exists() || file.IsFolder()) return false;
  try {
    auto in = fw::BinaryStream::Open(file);
    if (!in) return false;
    // At most the first 1024 bytes are read; an animation chunk that starts later goes unfound.
    int64_t n = std::min<int64_t>(in->Length(), 1024);
    if (n < 16) {
      in->Close();
      return false;
    }
    std::string head = in->Read(n);
    in->Close();
    return IsAPNGData(head);
  } catch (...) {
    return false;
  }
}

std::vector<std::shared_ptr<MyPicture>> DecodeAPNGFile(const fw::FolderItem& file, std::vector<int64_t>& delays,
                                                       int64_t& loopCount) {
  if (!file || !file.Exists()) return {};
  try {
    // Refused above 64 MiB before reading; a read that fails is logged below.
    return DecodeAPNG(fw::ReadWholeFile(file, WebPCodec::kMaxFileBytes), delays, loopCount);
  } catch (const std::exception& e) {
    log(std::string("[apng] DecodeAPNGFile threw: ") + e.what(), kRed);
    return {};
  }
}

std::vector<std::shared_ptr<MyPicture>> DecodeAPNG(std::string_view b, std::vector<int64_t>& delays,
                                                   int64_t& loopCount) {
  delays.clear();
  loopCount = 0;
  if (b.size() < 16 || !IsAPNGData(b)) return {};
  Decode d;
  d.delays = &delays;
  bool defaultImage = false, idatCollected = false, iend = false, budgetSpent = false;
  int64_t announced = 0;
  uint64_t pos = 8;
  while (!(budgetSpent = d.full())) {
    if (pos + 8 > b.size()) break;
    int32_t len = BE32(b, size_t(pos));
    // A chunk cut off by the end of the data stops the walk; frames finished so far are kept.
    if (len < 0 || pos + 8 + uint64_t(len) + 4 > b.size()) break;
    const size_t type = size_t(pos + 4);
    std::string_view data = b.substr(size_t(pos + 8), size_t(len));
    if (TypeIs(b, type, "IHDR")) {
      if (len >= 13) {
        d.header = std::string(data.substr(0, 13));
        d.canvasW = BE32(data, 0);
        d.canvasH = BE32(data, 4);
        // A canvas the decoders would refuse ends the decode before any picture is made.
        if (!LinuxGdkPixbuf::SizeAllowed(d.canvasW, d.canvasH)) return {};
        // Every frame the file carries, as far as the codecs' memory budget holds them.
        const int64_t canvasBytes = d.canvasW * d.canvasH * 4;
        // Four bytes per pixel: a 100 by 50 canvas takes 20000 bytes a frame. Two frames are
        // allowed even when the budget holds fewer.
        d.frameLimit = canvasBytes > 0 ? std::max<int64_t>(2, WebPCodec::kFrameBudgetBytes / canvasBytes) : 0;
      }
    } else if (TypeIs(b, type, "PLTE")) {
      if (len > 0) d.palette = std::string(data);
    } else if (TypeIs(b, type, "tRNS")) {
      if (len > 0) d.transparency = std::string(data);
    } else if (TypeIs(b, type, "acTL")) {
      if (len >= 8) {
        announced = BE32(data, 0);
        loopCount = BE32(data, 4);
      }
    } else if (TypeIs(b, type, "fcTL")) {
      // The frame gathered so far must be finished before its control and data are overwritten.
      d.Finalize();
      d.hasControl = len >= 26;
      d.control = d.hasControl ? std::string(data.substr(0, 26)) : std::string();
      d.data.clear();
      // A frame control ahead of the image data makes the default image the first frame; without
      // one, the IDAT bytes are passed over.
      if (!idatCollected) defaultImage = true;
    } else if (TypeIs(b, type, "IDAT")) {
      if (defaultImage) {
        d.data.append(data);
        idatCollected = true;
      }
    } else if (TypeIs(b, type, "fdAT")) {
      // The first four bytes are the sequence number; the rest is compressed image data like that
      // of IDAT.
      if (len > 4 && d.hasControl) d.data.append(data.substr(4));
    } else if (TypeIs(b, type, "IEND")) {
      iend = true;
      break;
    }
    pos += 8 + uint64_t(len) + 4;
  }
  // The last frame has no frame control after it to finish it.
  d.Finalize();
  // A walk the frame budget stopped read a sound file: it is no damaged one.
  if (iend || budgetSpent)
    log("[apng] decoded " + std::to_string(d.frames.size()) + " frames (acTL said " + std::to_string(announced) + ")",
        fw::Color::RGB(0, 0x88, 0));
  else
    log("[apng] decoded " + std::to_string(d.frames.size()) + " frames (no IEND seen)", fw::Color::RGB(0xCC, 0x66, 0));
  return std::move(d.frames);
}

std::string BuildSyntheticPNG(std::string_view header, std::string_view palette, std::string_view transparency,
                              std::string_view data, int64_t width, int64_t height) {
  if (header.size() < 13 || width < 1 || height < 1 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return {};
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PngBuild::WriteUInt32BE(ihdr, uint32_t(width));
  PngBuild::WriteUInt32BE(ihdr, uint32_t(height));
  // Bit depth, colour type, compression, filter and interlace stay those of the file; only the
  // size is the frame's.
  ihdr.append(header.substr(8, 5));
  PngBuild::WriteChunk(out, "IHDR", ihdr);
  if (!palette.empty()) PngBuild::WriteChunk(out, "PLTE", palette);
  if (!transparency.empty()) PngBuild::WriteChunk(out, "tRNS", transparency);
  PngBuild::WriteChunk(out, "IDAT", data);
  PngBuild::WriteChunk(out, "IEND", "");
  return out;
}

}  // namespace APNGCodec
