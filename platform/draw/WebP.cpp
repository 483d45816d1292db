/*
 * Reads WebP headers and decodes stills and animations into 32-bit pictures, calling libwebp
 * through functions the bridge looks up by name. Each decode probes the header and checks the size
 * before any pixel memory is taken. Pixels are asked for as blue, green, red, alpha bytes, which
 * is a picture's own word layout, so they can be decoded in place or copied whole. DecodeStill
 * hands animations to DecodeAnimated, which gathers canvases in one call, while AnimDecoder keeps
 * the decoder open and gives them one at a time.
 */
#include "platform/draw/WebP.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <bit>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebPBridge.h"

namespace fw::WebP {

using bridge::Fn;
// libwebp's demux ABI that the bridge is built against.
constexpr int kDemuxAbi = 0x0107;

// A word 0xAARRGGBB lies in memory as blue, green, red, alpha only on a little-endian machine; the
// plain copies below depend on it.
static_assert(std::endian::native == std::endian::little, "pixel words are decoded as BGRA bytes");

bool IsWebP(std::string_view bytes) {
  // The length test comes first because substr throws when its start lies past the end.
  return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
}

bool Probe(std::string_view bytes, Features& out) {
  if (!IsWebP(bytes)) return false;
  auto getFeatures = Fn<decltype(WebPGetFeaturesInternal)>("WebPGetFeaturesInternal");
  // Nil means the bridge did not load, so callers that passed Probe can count on the later lookups
  // not being nil.
  if (!getFeatures) return false;
  WebPBitstreamFeatures f;
  if (getFeatures(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &f, WEBP_DECODER_ABI_VERSION) !=
      VP8_STATUS_OK) {
    return false;
  }
  out.width = f.width;
  out.height = f.height;
  out.hasAlpha = f.has_alpha != 0;
  out.animated = f.has_animation != 0;
  return true;
}

static void checkSides(int64_t w, int64_t h) {
  // The sides are tested before the product, which therefore cannot overflow. 8192 x 8192 is
  // exactly 67108864 pixels and passes; 16383 x 16383 passes the side test but fails on the area.
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
    throw UnsupportedFormatException("The picture is larger than 16383 pixels a side or 64 megapixels");
  }
  // Picture has a cap of its own, which applies on top of the WebP one.
  if (w * h > Picture::kMaxPixels) throw UnsupportedFormatException("The picture has too many pixels");
}

std::shared_ptr<Picture> DecodeStill(std::string_view bytes) {
  Features f;
  if (!Probe(bytes, f)) throw UnsupportedFormatException("Not a WebP picture");
  checkSides(f.width, f.height);
  if (f.animated) {
    // The still decoder refuses animations: their first canvas stands for them.
    Animation a = DecodeAnimated(bytes, 1);
    // A failed first fetch does not raise in DecodeAnimated, it only leaves the list empty.
    if (a.frames.empty()) throw UnsupportedFormatException("The WebP animation has no frame");
    return a.frames.front();
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  // Straight into the picture's words (blue, green, red, alpha bytes in memory): no buffer
  // of libwebp's own to fill and copy.
  decltype(&WebPDecodeBGRAInto) into = nullptr;
  try {
    into = Fn<decltype(WebPDecodeBGRAInto)>("WebPDecodeBGRAInto");
  } catch (const FunctionNotFoundException&) {
    // Only a bridge that lacks this function gets here; the slower path through libwebp's own
    // buffer follows.
    into = nullptr;
  }
  if (into) {
    auto picture = Picture::New(f.width, f.height, 32);
    const size_t size = size_t(f.width) * size_t(f.height) * 4;
    auto* out = reinterpret_cast<uint8_t*>(picture->PixelsForOverwrite());
    // libwebp returns null on failure; the half-filled picture is then released with its shared
    // pointer.
    if (!into(data, bytes.size(), out, size, int(f.width) * 4))
      throw UnsupportedFormatException("The WebP picture could not be decoded");
    return picture;
  }
  // Looked up before decoding, so that a bridge without it raises while there is no buffer to lose
  // yet.
  auto freeBuffer = Fn<decltype(WebPFree)>("WebPFree");
  int w = 0, h = 0;
  uint8_t* px = nullptr;
  bool swap = false;
  try {
    px = Fn<decltype(WebPDecodeBGRA)>("WebPDecodeBGRA")(data, bytes.size(), &w, &h);
  } catch (const FunctionNotFoundException&) {
    // A bridge without the BGRA decoder: RGBA, red and blue swapped afterwards.
    bridge::NoteFallback();
    px = Fn<decltype(WebPDecodeRGBA)>("WebPDecodeRGBA")(data, bytes.size(), &w, &h);
    swap = true;
  }
  if (!px) throw UnsupportedFormatException("The WebP picture could not be decoded");
  // Gives libwebp's buffer back on every way out, including the size check below and a failing
  // Picture::New.
  struct Hold {
    uint8_t* p;
    decltype(freeBuffer) f;
    ~Hold() { f(p); }
  } hold {px, freeBuffer};
  // The limits were checked on the header's size, so a decode that reports another size is not
  // accepted.
  if (w != f.width || h != f.height) throw UnsupportedFormatException("The WebP picture changed size");
  auto picture = Picture::New(w, h, 32);
  // The straight words are 0xAARRGGBB in machine order: blue, green, red, alpha bytes.
  auto* out = reinterpret_cast<uint8_t*>(picture->PixelsForOverwrite());
  size_t n = size_t(w) * size_t(h) * 4;
  if (!swap) {
    std::memcpy(out, px, n);
  } else {
    // Red and blue trade places: the bytes 10, 20, 30, 255 are stored as 30, 20, 10, 255.
    for (size_t i = 0; i < n; i += 4) {
      out[i] = px[i + 2];
      out[i + 1] = px[i + 1];
      out[i + 2] = px[i];
      out[i + 3] = px[i + 3];
    }
  }
  return picture;
}

Animation DecodeAnimated(std::string_view bytes, int64_t maxFrames) {
  Animation out;
  // Only points at the caller's bytes. That is enough here, because the decoder is deleted before
  // this function returns.
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  auto optionsInit = Fn<decltype(WebPAnimDecoderOptionsInitInternal)>("WebPAnimDecoderOptionsInitInternal");
  if (!optionsInit) throw UnsupportedFormatException("WebP is not available");
  // Fills in the defaults and fails on an ABI mismatch, so the fields set below must come after
  // it.
  if (!optionsInit(&options, kDemuxAbi)) {
    throw UnsupportedFormatException("WebP decoder options failed", kOpenOptionsInit);
  }
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  // The header first: an oversized canvas is refused before the decoder allocates it.
  Features f;
  if (!Probe(bytes, f)) throw UnsupportedFormatException("Not a WebP picture");
  checkSides(f.width, f.height);
  // The functions are fetched before the decoder exists, so a missing one raises with nothing to
  // clean up.
  auto decDelete = Fn<decltype(WebPAnimDecoderDelete)>("WebPAnimDecoderDelete");
  auto getInfo = Fn<decltype(WebPAnimDecoderGetInfo)>("WebPAnimDecoderGetInfo");
  auto hasMore = Fn<decltype(WebPAnimDecoderHasMoreFrames)>("WebPAnimDecoderHasMoreFrames");
  auto getNext = Fn<decltype(WebPAnimDecoderGetNext)>("WebPAnimDecoderGetNext");
  WebPAnimDecoder* dec = Fn<decltype(WebPAnimDecoderNewInternal)>("WebPAnimDecoderNewInternal")(&data, &options, kDemuxAbi);
  if (!dec) throw UnsupportedFormatException("The WebP animation could not be opened", kOpenDecoderNew);
  struct Guard {
    WebPAnimDecoder* d;
    decltype(decDelete) del;
    ~Guard() { del(d); }
  } guard{dec, decDelete};
  WebPAnimInfo info;
  if (!getInfo(dec, &info)) throw UnsupportedFormatException("The WebP animation has no header", kOpenGetInfo);
  out.width = info.canvas_width;
  out.height = info.canvas_height;
  out.loopCount = info.loop_count;
  out.frameCount = info.frame_count;
  // The copies below are sized by the decoder's canvas rather than the probed header, so that size
  // is checked too.
  checkSides(out.width, out.height);
  size_t canvasBytes = size_t(out.width) * size_t(out.height) * 4;
  // With maxFrames at 0 nothing is decoded, but the size, loop count and frame count are still
  // filled in.
  while (int64_t(out.frames.size()) < maxFrames && hasMore(dec)) {
    uint8_t* buffer = nullptr;
    int timestamp = 0;
    if (!getNext(dec, &buffer, &timestamp)) {
      out.fetchFailed = true;
      // Counted from zero: after three good frames failedAt is 3.
      out.failedAt = int64_t(out.frames.size());
      break;
    }
    auto frame = Picture::New(out.width, out.height, 32);
    // The buffer belongs to the decoder and is reused for the next frame, so each canvas needs a
    // copy.
    std::memcpy(frame->PixelsForOverwrite(), buffer, canvasBytes);
    out.frames.push_back(std::move(frame));
    // The timestamp is the frame's end, not its length: frames of 100 and 50 ms give 100 and 150.
    out.endTimes.push_back(timestamp);
  }
  return out;
}

std::unique_ptr<AnimDecoder> AnimDecoder::Open(std::string bytes) {
  Features f;
  if (!Probe(bytes, f)) return nullptr;
  try {
    checkSides(f.width, f.height);
  } catch (const UnsupportedFormatException&) {
    // The size refusal becomes nil here, as for the other bytes Open does not accept.
    return nullptr;
  }
  std::unique_ptr<AnimDecoder> d(new AnimDecoder());
  // The bytes move in before their address is taken: moving a short string can change where its
  // characters lie, and the decoder keeps reading from that address.
  d->bytes_ = std::move(bytes);
  WebPData data{reinterpret_cast<const uint8_t*>(d->bytes_.data()), d->bytes_.size()};
  WebPAnimDecoderOptions options;
  if (!Fn<decltype(WebPAnimDecoderOptionsInitInternal)>("WebPAnimDecoderOptionsInitInternal")(&options, kDemuxAbi))
    return nullptr;
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  auto* dec = Fn<decltype(WebPAnimDecoderNewInternal)>("WebPAnimDecoderNewInternal")(&data, &options, kDemuxAbi);
  if (!dec) return nullptr;
  // Stored at once, so that the nil returns below delete the decoder through the destructor.
  d->dec_ = dec;
  WebPAnimInfo info;
  if (!Fn<decltype(WebPAnimDecoderGetInfo)>("WebPAnimDecoderGetInfo")(dec, &info)) return nullptr;
  d->width_ = info.canvas_width;
  d->height_ = info.canvas_height;
  d->frameCount_ = info.frame_count;
  // The decoder's own canvas is what every frame holds; it must agree with the header.
  if (d->width_ != f.width || d->height_ != f.height) return nullptr;
  return d;
}

// dec_ is null when Open gave up early. The members go after this body, so bytes_ is still there
// while the decoder is deleted.
AnimDecoder::~AnimDecoder() {
  if (dec_) Fn<decltype(WebPAnimDecoderDelete)>("WebPAnimDecoderDelete")(static_cast<WebPAnimDecoder*>(dec_));
}

bool AnimDecoder::HasMoreFrames() {
  return Fn<decltype(WebPAnimDecoderHasMoreFrames)>("WebPAnimDecoderHasMoreFrames")(static_cast<WebPAnimDecoder*>(dec_));
}

// The frame is still decoded, as later ones may be drawn over it; only the picture and its copy
// are saved. On failure endTimeMs is left as it was.
bool AnimDecoder::Skip(int64_t& endTimeMs) {
  uint8_t* buffer = nullptr;
  int timestamp = 0;
  if (!Fn<decltype(WebPAnimDecoderGetNext)>("WebPAnimDecoderGetNext")(static_cast<WebPAnimDecoder*>(dec_), &buffer,
                                                                       &timestamp))
    return false;
  endTimeMs = timestamp;
  return true;
}

// Copies the decoder's canvas, which the next call overwrites, so the returned picture stays valid
// on its own. The copy length relies on Open having set the decoder's own canvas size. On failure
// endTimeMs is left as it was.
std::shared_ptr<Picture> AnimDecoder::Next(int64_t& endTimeMs) {
  uint8_t* buffer = nullptr;
  int timestamp = 0;
  if (!Fn<decltype(WebPAnimDecoderGetNext)>("WebPAnimDecoderGetNext")(static_cast<WebPAnimDecoder*>(dec_), &buffer,
                                                                       &timestamp) ||
      !buffer)
    return nullptr;
  endTimeMs = timestamp;
  auto frame = Picture::New(width_, height_, 32);
  std::memcpy(frame->PixelsForOverwrite(), buffer, size_t(width_) * size_t(height_) * 4);
  return frame;
}

}  // namespace fw::WebP
