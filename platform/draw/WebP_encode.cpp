// Encoding still and animated WebP pictures through the bridge: libwebp's simple encoders
// for stills, the bridge's animation encoder for animations.
#include <webp/encode.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/draw/WebPBridge.h"

namespace fw::WebP {
namespace {
using bridge::Fn;
using AnimEncNew = void*(int32_t, int32_t, int32_t, int32_t);
using AnimEncAddFrame = int32_t(void*, const uint8_t*, int32_t, int32_t);
using AnimEncFinish = int32_t(void*);
using AnimEncGetOutput = const uint8_t*(void*);
using AnimEncGetOutputSize = uint64_t(void*);
using AnimEncDelete = void(void*);

// Called before the first lookup, because Fn gives nil without the bridge and calling that would
// crash.
void need(bool available) {
  if (!available) throw UnsupportedFormatException("WebP is not available");
}
}  // namespace

// Copies the whole picture into a second buffer in red, green, blue, alpha order, then has libwebp
// encode it in one call. The quality counts only for lossy output.
std::string Encode(Picture& picture, float quality, bool lossless) {
  need(Available());
  const int w = int(picture.Width()), h = int(picture.Height());
  // The picture's straight words are blue, green, red, alpha in memory; libwebp's simple
  // encoders take red, green, blue, alpha.
  const auto* src = reinterpret_cast<const uint8_t*>(picture.Pixels());
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = src[i + 2];
    rgba[i + 1] = src[i + 1];
    rgba[i + 2] = src[i];
    rgba[i + 3] = src[i + 3];
  }
  // libwebp allocates the output and stores its address here; it stays null when nothing was made.
  uint8_t* out = nullptr;
  size_t n = lossless ? Fn<decltype(WebPEncodeLosslessRGBA)>("WebPEncodeLosslessRGBA")(rgba.data(), w, h, w * 4, &out)
                      : Fn<decltype(WebPEncodeRGBA)>("WebPEncodeRGBA")(rgba.data(), w, h, w * 4,
                                                                       std::clamp(quality, 0.0f, 100.0f), &out);
  auto freeBuffer = Fn<decltype(WebPFree)>("WebPFree");
  // Copied into a string first, because the buffer has to go back through libwebp's own free
  // function. A null buffer or a zero length ends as an empty string, which raises below.
  std::string bytes = out && n ? std::string(reinterpret_cast<const char*>(out), n) : std::string();
  if (out) freeBuffer(out);
  if (bytes.empty()) throw UnsupportedFormatException("WebP: encoding failed");
  return bytes;
}

std::unique_ptr<AnimEncoder> AnimEncoder::Open(int32_t width, int32_t height, int32_t loopCount, float quality) {
  if (!Available()) return nullptr;
  void* enc = Fn<AnimEncNew>("Pictohost_AnimEncNew")(width, height, loopCount,
                                                     int32_t(std::clamp(quality, 0.0f, 100.0f)));
  if (!enc) return nullptr;
  std::unique_ptr<AnimEncoder> e(new AnimEncoder);
  e->enc_ = enc;
  return e;
}

// Releases the bridge's encoder whether or not Finish was reached, so an abandoned animation needs
// no other cleanup.
AnimEncoder::~AnimEncoder() {
  if (enc_) Fn<AnimEncDelete>("Pictohost_AnimEncDelete")(enc_);
}

// The stride is in bytes, not pixels: a canvas 100 wide without padding has a stride of 400.
bool AnimEncoder::Add(const uint32_t* canvas, int32_t stride, int32_t durationMs) {
  return Fn<AnimEncAddFrame>("Pictohost_AnimEncAddFrame")(enc_, reinterpret_cast<const uint8_t*>(canvas), stride,
                                                          durationMs) != 0;
}

// Comes after the last Add and before Output, the order EncodeAnimated keeps.
bool AnimEncoder::Finish() { return Fn<AnimEncFinish>("Pictohost_AnimEncFinish")(enc_) != 0; }

// Returns a copy, so the bytes outlive the encoder.
std::string AnimEncoder::Output() {
  const uint8_t* bytes = Fn<AnimEncGetOutput>("Pictohost_AnimEncGetOutput")(enc_);
  const uint64_t n = Fn<AnimEncGetOutputSize>("Pictohost_AnimEncGetOutputSize")(enc_);
  if (!bytes || !n) return {};
  return std::string(reinterpret_cast<const char*>(bytes), size_t(n));
}

// The first frame sets the canvas size, and the frames go through one AnimEncoder in order: Open,
// an Add for each, Finish, Output. Any exception on the way drops the encoder and what it had
// gathered.
std::string EncodeAnimated(const std::vector<std::shared_ptr<Picture>>& frames, const std::vector<int64_t>& delaysMs,
                           float quality, int64_t loopCount) {
  if (frames.empty() || !frames[0]) throw InvalidArgumentException("WebP: no frames");
  need(Available());
  const int w = int(frames[0]->Width()), h = int(frames[0]->Height());
  auto enc = AnimEncoder::Open(w, h, int32_t(loopCount), quality);
  if (!enc) throw UnsupportedFormatException("WebP: the animation encoder could not start");
  for (size_t i = 0; i < frames.size(); ++i) {
    // Checked before Add, since the stride passed there is worked out from the first frame's
    // width.
    if (!frames[i] || frames[i]->Width() != w || frames[i]->Height() != h)
      throw InvalidArgumentException("WebP: frames differ in size");
    // With delays of just {40}, three frames last 40, 100 and 100 ms; delays beyond the last frame
    // are ignored.
    if (!enc->Add(frames[i]->Pixels(), w * 4, int32_t(i < delaysMs.size() ? delaysMs[i] : 100)))
      throw UnsupportedFormatException("WebP: a frame could not be added");
  }
  if (!enc->Finish()) throw UnsupportedFormatException("WebP: assembling failed");
  std::string out = enc->Output();
  // Output reports failure only by being empty, so that is turned into an exception here.
  if (out.empty()) throw UnsupportedFormatException("WebP: assembling failed");
  return out;
}

}  // namespace fw::WebP
