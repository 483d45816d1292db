#pragma once
// WebP pictures on libwebp: the header read without decoding, still pictures decoded
// straight into a picture's pixels, and animations composed frame by frame onto the
// whole canvas by libwebp's animation decoder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Picture;

namespace WebP {

// The bridge library Pictohost.so in the program's folder, which brings libwebp. Opened
// on first use, once per run; without it every decoder here refuses and every encoder
// fails, so WebP is off everywhere.
bool Available();
// How the one load went, a line a step; handed out once.
std::vector<std::string> TakeLoadNotes();
// True once a still decode had to use the RGBA decoder (the bridge has no BGRA one).
bool UsedRGBAFallback();
// Tests only: another folder for the bridge ("" is the program's own), and forgetting
// the tried-once state so the next use loads again.
void SetBridgeFolderForTests(const std::string& folder);
void ResetBridgeForTests();

// No canvas or picture the decoders make is wider or taller than this, nor larger in all.
inline constexpr int64_t kMaxSide = 16383;
inline constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

// "RIFF", four bytes of length, "WEBP".
bool IsWebP(std::string_view bytes);

struct Features {
  int64_t width = 0;
  int64_t height = 0;
  bool hasAlpha = false;
  bool animated = false;
};
// The canvas size and kind from the header alone; false when the bytes are no WebP
// header libwebp can read.
bool Probe(std::string_view bytes, Features& out);

// A still WebP (or the first frame libwebp's still decoder gives) as a 32-bit picture.
// A side over kMaxSide or more than kMaxPixels is refused before any pixel memory is taken; bytes that are no
// WebP, or that fail to decode, raise UnsupportedFormatException.
std::shared_ptr<Picture> DecodeStill(std::string_view bytes);

struct Animation {
  int64_t width = 0, height = 0;  // canvas size
  int64_t loopCount = 0;          // 0 loops for ever
  int64_t frameCount = 0;         // as the container says
  std::vector<std::shared_ptr<Picture>> frames;  // full canvases, in order
  std::vector<int64_t> endTimes;  // each frame's end time in ms from the start
  bool fetchFailed = false;       // a frame could not be decoded; frames before it are kept
  int64_t failedAt = -1;
};
// At most maxFrames frames. A canvas past the limits or bytes that libwebp's animation
// decoder does not open raise UnsupportedFormatException, its error number the step that
// failed (OpenStep). Still WebPs give one frame.
enum OpenStep : int64_t { kOpenOther = 0, kOpenOptionsInit = 1, kOpenDecoderNew = 2, kOpenGetInfo = 3 };
Animation DecodeAnimated(std::string_view bytes, int64_t maxFrames);

// libwebp's animation decoder held open, one whole canvas a call (a stepwise decode).
class AnimDecoder {
public:
  // Nil when the bridge is missing, the bytes are no animation libwebp opens, or the
  // canvas is past the limits (checked before the decoder allocates it).
  static std::unique_ptr<AnimDecoder> Open(std::string bytes);
  ~AnimDecoder();
  AnimDecoder(const AnimDecoder&) = delete;
  AnimDecoder& operator=(const AnimDecoder&) = delete;
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  int64_t FrameCount() const { return frameCount_; }
  bool HasMoreFrames();
  // The next canvas and its end time in ms; nil when libwebp fails to give it.
  std::shared_ptr<Picture> Next(int64_t& endTimeMs);
  // Steps over the next frame without copying it; false when it failed.
  bool Skip(int64_t& endTimeMs);

private:
  AnimDecoder() = default;
  std::string bytes_;  // libwebp reads from these while it is open
  void* dec_ = nullptr;
  int64_t width_ = 0, height_ = 0, frameCount_ = 0;
};

// The bridge's animation encoder held open: one canvas of Width x Height a call, in the
// picture's straight word layout (blue, green, red, alpha in memory).
class AnimEncoder {
public:
  // Nil when the bridge is missing or refuses the size. The quality is truncated.
  static std::unique_ptr<AnimEncoder> Open(int32_t width, int32_t height, int32_t loopCount, float quality);
  ~AnimEncoder();
  AnimEncoder(const AnimEncoder&) = delete;
  AnimEncoder& operator=(const AnimEncoder&) = delete;
  // False when the encoder refuses the frame. The canvas may be refilled after the call.
  bool Add(const uint32_t* canvas, int32_t stride, int32_t durationMs);
  // False when the animation could not be assembled.
  bool Finish();
  // The finished file's bytes; empty when the encoder gave none.
  std::string Output();

private:
  AnimEncoder() = default;
  void* enc_ = nullptr;
};

// A still WebP of the picture (transparency kept): lossy at quality 0..100, or lossless.
// Raises UnsupportedFormatException when libwebp refuses the picture.
std::string Encode(Picture& picture, float quality, bool lossless = false);
// An animated WebP of equally sized frames shown for delaysMs each (a missing delay
// counts 100 ms), looping loopCount times (0 for ever). Raises InvalidArgumentException
// for no frames or frames of another size, UnsupportedFormatException when libwebp fails.
std::string EncodeAnimated(const std::vector<std::shared_ptr<Picture>>& frames, const std::vector<int64_t>& delaysMs,
                           float quality, int64_t loopCount = 0);

}  // namespace WebP
}  // namespace fw
