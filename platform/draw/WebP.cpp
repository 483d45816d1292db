#include "platform/draw/WebP.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <bit>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"

namespace fw::WebP {

static_assert(std::endian::native == std::endian::little, "pixel words are decoded as BGRA bytes");

bool IsWebP(std::string_view bytes) {
  return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
}

bool Probe(std::string_view bytes, Features& out) {
  if (!IsWebP(bytes)) return false;
  WebPBitstreamFeatures f;
  if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &f) != VP8_STATUS_OK) {
    return false;
  }
  out.width = f.width;
  out.height = f.height;
  out.hasAlpha = f.has_alpha != 0;
  out.animated = f.has_animation != 0;
  return true;
}

static void checkSides(int64_t w, int64_t h) {
  if (w < 1 || h < 1 || w > Picture::kMaxSide || h > Picture::kMaxSide) {
    throw UnsupportedFormatException("The picture is larger than 32767 pixels a side");
  }
  if (w * h > Picture::kMaxPixels) throw UnsupportedFormatException("The picture has too many pixels");
}

std::shared_ptr<Picture> DecodeStill(std::string_view bytes) {
  Features f;
  if (!Probe(bytes, f)) throw UnsupportedFormatException("Not a WebP picture");
  checkSides(f.width, f.height);
  if (f.animated) {
    // The still decoder refuses animations: their first canvas stands for them.
    Animation a = DecodeAnimated(bytes, 1);
    if (a.frames.empty()) throw UnsupportedFormatException("The WebP animation has no frame");
    return a.frames.front();
  }
  auto picture = Picture::New(f.width, f.height, 32);
  // The straight words are 0xAARRGGBB in machine order, which on little-endian machines
  // is the byte order blue, green, red, alpha: libwebp writes them in place.
  uint32_t* words = picture->PixelsForOverwrite();
  size_t stride = size_t(f.width) * 4;
  if (!WebPDecodeBGRAInto(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                          reinterpret_cast<uint8_t*>(words), stride * size_t(f.height), int(stride))) {
    throw UnsupportedFormatException("The WebP picture could not be decoded");
  }
  return picture;
}

Animation DecodeAnimated(std::string_view bytes, int64_t maxFrames) {
  Animation out;
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) throw UnsupportedFormatException("WebP decoder options failed");
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  // The header first: an oversized canvas is refused before the decoder allocates it.
  Features f;
  if (!Probe(bytes, f)) throw UnsupportedFormatException("Not a WebP picture");
  checkSides(f.width, f.height);
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
  if (!dec) throw UnsupportedFormatException("The WebP animation could not be opened");
  struct Guard {
    WebPAnimDecoder* d;
    ~Guard() { WebPAnimDecoderDelete(d); }
  } guard{dec};
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(dec, &info)) throw UnsupportedFormatException("The WebP animation has no header");
  out.width = info.canvas_width;
  out.height = info.canvas_height;
  out.loopCount = info.loop_count;
  out.frameCount = info.frame_count;
  checkSides(out.width, out.height);
  size_t canvasBytes = size_t(out.width) * size_t(out.height) * 4;
  while (int64_t(out.frames.size()) < maxFrames && WebPAnimDecoderHasMoreFrames(dec)) {
    uint8_t* buffer = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(dec, &buffer, &timestamp)) {
      out.fetchFailed = true;
      out.failedAt = int64_t(out.frames.size());
      break;
    }
    auto frame = Picture::New(out.width, out.height, 32);
    std::memcpy(frame->PixelsForOverwrite(), buffer, canvasBytes);
    out.frames.push_back(std::move(frame));
    out.endTimes.push_back(timestamp);
  }
  return out;
}

}  // namespace fw::WebP
