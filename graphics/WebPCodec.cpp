/*
 * Turns WebP bytes and files into 32-bit ARGB MyPictures, and answers questions about size and
 * animation from the header alone. Pixels come from fw::WebP: stills through DecodeStill, whole
 * animations through its DecodeAnimated with a frame limit, and a lone first frame through
 * AnimDecoder. Failures come back as a null picture, an empty list or string, or false, though
 * some calls let an exception from making a MyPicture through. Callers that need the reason find
 * it in the web log, except on the paths kept quiet. The only state kept between calls is the flag
 * for the fallback notice.
 */
#include "graphics/WebPCodec.h"

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/libwebp.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/files/WholeFile.h"

namespace WebPCodec {

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0, 0x88, 0);
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
constexpr fw::Color kBlue = fw::Color::RGB(0, 0x66, 0xAA);
constexpr fw::Color kOrange = fw::Color::RGB(0xCC, 0x88, 0);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::WEB, text, c); }
}  // namespace

// Counts the whole frames that fit the budget at four bytes a pixel, then holds the count between
// 2 and 180. With the default budget a 1920x1080 frame takes 8294400 bytes, so 6 are kept; 200x200
// would fit 314 and is cut to 180; 4096x4096 fits none and is raised to 2.
int64_t FrameLimit(int64_t w, int64_t h, int64_t budgetBytes) {
  int64_t bytes = w * h * 4, limit = 180;
  // An empty canvas has no bytes to divide by; it skips the division and keeps the limit of 180.
  if (bytes > 0 && budgetBytes / bytes < limit) limit = budgetBytes / bytes;
  return limit < 2 ? 2 : limit;
}

bool IsAnimated(std::string_view bytes) {
  fw::WebP::Features f;
  return fw::WebP::Probe(bytes, f) && f.animated;
}

bool mLoggedBGRAFallback = false;

namespace {
// The first decode of the run that fell back to RGBA says so, once.
void noteFallback() {
  // Both still decoders call this after DecodeStill, so a fallback taken by that very decode is
  // already noticed. Once the flag is set, later decodes add no line.
  if (!fw::WebP::UsedRGBAFallback() || mLoggedBGRAFallback) return;
  mLoggedBGRAFallback = true;
  log("[webp] DecodeAsMyPicture: WebPDecodeBGRA unavailable, using RGBA+swap fallback (rebuild Pictohost for max perf)",
      kOrange);
}
}  // namespace

std::shared_ptr<MyPicture> Decode(std::string_view bytes) {
  // Each way a still decode ends leaves its line, so a picture that will not show says why.
  if (bytes.empty()) {
    log("[webp] Decode(mb): data nil or empty", kRed);
    return nullptr;
  }
  log("[webp] Decode(mb): data.Size=" + std::to_string(bytes.size()), kBlue);
  if (!libwebp::IsAvailable()) {
    log("[webp] Decode(mb): libwebp not available", kRed);
    return nullptr;
  }
  if (!fw::WebP::IsWebP(bytes)) {
    // substr throws when its start lies past the end, so the second tag is read only from more
    // than 8 bytes; the first starts at 0 and may simply come out short.
    log("[webp] Decode(mb): IsWebPData=false head=[" + std::string(bytes.substr(0, 4)) + "] magic=[" +
            std::string(bytes.size() > 8 ? bytes.substr(8, 4) : std::string_view()) + "]",
        kRed);
    return nullptr;
  }
  log("[webp] Decode(mb): RIFF/WEBP magic OK, calling WebPDecodeRGBA", kBlue);
  std::shared_ptr<fw::Picture> still;
  try {
    still = fw::WebP::DecodeStill(bytes);
  } catch (const fw::RuntimeException&) {
    // A throw is brought to the same state as a null return, so the one check below logs both.
    still.reset();
  }
  if (!still) {
    log("[webp] Decode(mb): WebPDecodeRGBA returned nil ptr (libwebp rejected buffer)", kRed);
    return nullptr;
  }
  if (still->Width() < 1 || still->Height() < 1) {
    log("[webp] Decode(mb): WebPDecodeRGBA bad dims w=" + std::to_string(still->Width()) +
            " h=" + std::to_string(still->Height()),
        kRed);
    return nullptr;
  }
  log("[webp] Decode(mb): WebPDecodeRGBA OK " + std::to_string(still->Width()) + "x" + std::to_string(still->Height()),
      kGreen);
  noteFallback();
  try {
    return MyPicture::New(still, GdiPlus::Format32bppARGB);
  } catch (const fw::RuntimeException& e) {
    log(std::string("[webp] Decode(mb): exception during pixel copy: ") + e.what(), kRed);
    return nullptr;
  }
}

std::shared_ptr<MyPicture> DecodeAsMyPicture(std::string_view bytes) {
  // Quiet: a player decodes each frame through here, and a line for each would push what a
  // crash report needs out of the ring.
  if (bytes.empty() || !libwebp::IsAvailable() || !fw::WebP::IsWebP(bytes)) return nullptr;
  std::shared_ptr<fw::Picture> still;
  try {
    still = fw::WebP::DecodeStill(bytes);
  } catch (const fw::RuntimeException&) {
    still.reset();
  }
  if (!still) return nullptr;
  noteFallback();
  if (still->Width() < 1 || still->Height() < 1) return nullptr;
  try {
    return MyPicture::New(still, GdiPlus::Format32bppARGB);
  } catch (const fw::RuntimeException& e) {
    log(std::string("[webp] DecodeAsMyPicture: MyPicture ctor failed: ") + e.what(), kRed);
    return nullptr;
  }
}

// On the early returns delays and loopCount keep the caller's values. Only
// UnsupportedFormatException is caught here; a failure to make a MyPicture goes on to the caller.
std::vector<std::shared_ptr<MyPicture>> DecodeAnimated(std::string_view bytes, std::vector<int64_t>& delays,
                                                       int64_t& loopCount, int64_t budgetBytes) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  // A RIFF container starts with 12 bytes: the tag, a length and the WEBP form type. Anything
  // shorter cannot be one.
  if (bytes.size() < 12 || !libwebp::IsAvailable()) return frames;
  // Bytes libwebp cannot read as a WebP are what its animation decoder refuses to open on.
  fw::WebP::Features f;
  if (!fw::WebP::Probe(bytes, f)) {
    log("[webp] DecodeAnimated: DecoderNew failed", kRed);
    return frames;
  }
  fw::WebP::Animation a;
  try {
    // The probed canvas size sets the frame limit before decoding starts, so a long animation is
    // bounded up front and not trimmed afterwards.
    a = fw::WebP::DecodeAnimated(bytes, FrameLimit(f.width, f.height, budgetBytes));
  } catch (const fw::UnsupportedFormatException& e) {
    const int64_t step = e.ErrorNumber();
    // The error number tells which opening step failed; a number other than the two named here is
    // logged as DecoderNew.
    log(step == fw::WebP::kOpenOptionsInit ? "[webp] DecodeAnimated: OptionsInit failed"
        : step == fw::WebP::kOpenGetInfo   ? "[webp] DecodeAnimated: GetInfo failed"
                                           : "[webp] DecodeAnimated: DecoderNew failed",
        kRed);
    return frames;
  }
  loopCount = a.loopCount;
  log("[webp] DecodeAnimated: " + std::to_string(a.width) + "x" + std::to_string(a.height) +
          " frames=" + std::to_string(a.frameCount) + " loops=" + std::to_string(a.loopCount),
      kGreen);
  // The decoder has a frame to give as long as the container names one.
  log("[webp] DecodeAnimated: entering frame loop, HasMore=" + std::string(a.frameCount > 0 ? "1" : "0"), kGreen);
  delays.clear();
  int64_t previous = 0;
  for (size_t i = 0; i < a.frames.size(); ++i) {
    // endTimes counts from the start of the animation, so a delay is the difference to the frame
    // before. Ends of 40, 80, 85 and 125 give 40, 40, 5 and 40, and the 5 is stored as 100.
    // previous takes the real end and not the raised delay, or every later delay would be shifted.
    int64_t delay = a.endTimes[i] - previous;
    delays.push_back(delay < 10 ? 100 : delay);
    previous = a.endTimes[i];
    frames.push_back(MyPicture::New(a.frames[i], GdiPlus::Format32bppARGB));
  }
  // A failed fetch is logged but does not discard anything: the frames decoded before it are still
  // returned with their delays.
  if (a.fetchFailed) {
    log("[webp] DecodeAnimated: GetNext failed at frame " + std::to_string(a.failedAt) + " of " +
            std::to_string(a.frameCount),
        kRed);
  }
  log("[webp] DecodeAnimated: extracted " + std::to_string(frames.size()) + " frames", kGreen);
  return frames;
}

// A file of no bytes looks the same to callers as a missing or refused one, so they test only for
// an empty string.
std::string ReadFileCapped(const fw::FolderItem& file) {
  try {
    if (!file || !file.Exists()) return {};
    return fw::ReadWholeFile(file, kMaxFileBytes);
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

bool GetAnimatedSize(std::string_view bytes, int64_t& width, int64_t& height) {
  // The container's header holds the canvas: no decoder (and none of its canvas buffers) is
  // needed to read it.
  fw::WebP::Features f;
  if (!libwebp::IsAvailable() || !fw::WebP::Probe(bytes, f) || f.width <= 0 || f.height <= 0) return false;
  // Both outputs are written only after every check has passed, so a false result leaves the
  // caller's values alone.
  width = f.width;
  height = f.height;
  return true;
}

bool GetAnimatedSize(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  if (!file || !file.Exists() || !libwebp::IsAvailable()) return false;
  const std::string bytes = ReadFileCapped(file);
  return !bytes.empty() && GetAnimatedSize(bytes, width, height);
}

bool IsAnimatedFile(const fw::FolderItem& file) {
  // The header says it: its first chunk carries the animation flag, well inside 256 bytes.
  try {
    if (!file || !file.Exists()) return false;
    auto s = fw::BinaryStream::Open(file);
    std::string head = s->Read(256);
    s->Close();
    return IsAnimated(head);
  } catch (const fw::RuntimeException&) {
    return false;
  }
}

std::shared_ptr<MyPicture> DecodeAnimatedFirstFrame(const fw::FolderItem& file, int64_t& delayMs, int64_t& canvasW,
                                                    int64_t& canvasH) {
  if (!libwebp::IsAvailable()) return nullptr;
  std::string bytes = ReadFileCapped(file);
  if (bytes.empty()) return nullptr;
  // The decoder is handed the bytes themselves, so the local string must not be read after this
  // line.
  auto dec = fw::WebP::AnimDecoder::Open(std::move(bytes));
  if (!dec || !dec->HasMoreFrames()) return nullptr;
  int64_t end = 0;
  auto frame = dec->Next(end);
  if (!frame) return nullptr;
  // Time starts at 0, so the end of the first frame is also its delay: 40 stays 40, while 0
  // becomes 100. The three outputs are set only once a frame has been decoded.
  delayMs = end < 10 ? 100 : end;
  canvasW = dec->Width();
  canvasH = dec->Height();
  return MyPicture::New(frame, GdiPlus::Format32bppARGB);
}

std::vector<std::shared_ptr<MyPicture>> DecodeAnimatedFile(const fw::FolderItem& file, std::vector<int64_t>& delays,
                                                           int64_t& loopCount) {
  if (!file || !file.Exists()) return {};
  // A file that is there and cannot be read says why, where a missing one stays quiet.
  try {
    // Reads with ReadWholeFile directly because ReadFileCapped would swallow the exception whose
    // text is logged below. The temporary string lives until the call returns, which keeps the
    // view on it valid.
    return DecodeAnimated(fw::ReadWholeFile(file, kMaxFileBytes), delays, loopCount);
  } catch (const fw::RuntimeException& e) {
    log(std::string("[webp] DecodeAnimatedFile: exception ") + e.what(), kRed);
    // An exception midway drops the frames gathered so far, while delays may already have entries;
    // the returned list is what tells success.
    return {};
  }
}

}  // namespace WebPCodec
