// Decoding a decoration's bytes, and the queue that decodes the still pictures of stored
// WebP decorations one file per 33 ms tick.
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "props/decorations/DecorationManager.h"

namespace DecorationManager {

namespace {
bool isPNG(std::string_view b) {
  // The cast matters where char is signed: byte 137 would then read as -119 and never match.
  return b.size() >= 4 && uint8_t(b[0]) == 137 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
}
// Bytes 4 to 7 hold the RIFF length, which is not looked at.
bool isWebP(std::string_view b) { return b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP"; }
// The caller must make sure that four bytes exist from the given position. Bytes 00 00 08 00 give
// 2048, which is just within kMaxSide.
uint32_t big32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}
}  // namespace

// A true result means only that no oversized canvas was found, not that the bytes can be decoded.
bool CanvasAllowed(std::string_view bytes) {
  if (isPNG(bytes)) {
    // The first chunk of a PNG is its header: width and height at bytes 16 and 20.
    if (bytes.size() < 24) return true;
    // The comparison is unsigned, so a width with its top bit set counts as huge, not as negative.
    return big32(bytes, 16) <= uint32_t(kMaxSide) && big32(bytes, 20) <= uint32_t(kMaxSide);
  }
  if (isWebP(bytes)) {
    fw::WebP::Features f;
    if (!fw::WebP::Probe(bytes, f)) return true;  // the decoder refuses it on its own
    return f.width <= kMaxSide && f.height <= kMaxSide;
  }
  return true;
}

// The outputs are reset first, so a null result never leaves an earlier call's frames behind. A
// preview sets isAnimated but leaves frames and delays empty; only the full WebP decode fills
// them.
std::shared_ptr<MyPicture> decodeImageBytes(std::string_view bytes, bool& isAnimated,
                                            std::vector<std::shared_ptr<MyPicture>>& frames,
                                            std::vector<int64_t>& delays, std::string& format, bool previewOnly) {
  frames.clear();
  delays.clear();
  isAnimated = false;
  format = "png";
  if (bytes.size() < 12) return nullptr;
  const std::string buffer(bytes);
  if (isPNG(buffer)) {
    if (!CanvasAllowed(buffer)) return nullptr;
    std::shared_ptr<fw::Picture> native;
    try {
      native = fw::Picture::FromData(std::string_view(buffer));
    } catch (const fw::RuntimeException&) {
      return nullptr;
    }
    if (!native || native->Width() < 1) return nullptr;
    return MyPicture::New(native, GdiPlus::Format32bppARGB);
  }
  if (!isWebP(buffer)) return nullptr;
  format = "webp";
  // A server's picture is read only after its header says it is of a decoration's size.
  if (!CanvasAllowed(buffer)) return nullptr;
  if (previewOnly) {
    isAnimated = WebPCodec::IsAnimated(buffer);
    auto picture = isAnimated ? WebPCodec::DecodeAnimatedPreviewFrame(buffer) : WebPCodec::Decode(buffer);
    if (!picture || picture->Width < 1) return nullptr;
    return picture;
  }
  int64_t loops = 0;
  auto all = WebPCodec::DecodeAnimated(buffer, delays, loops);
  if (all.empty()) return nullptr;
  frames = all;
  // A WebP with a single frame counts as a still, though frames then holds that one picture. The
  // first frame is also the one returned.
  isAnimated = frames.size() >= 2;
  return frames[0];
}

void RequestPreviewDecode(int64_t id) {
  if (id < 1) return;
  auto deco = GetByID(id);
  if (!deco) return;
  // A picture one pixel wide counts as a placeholder, so it doesn't stop the decode.
  if (deco->PIC && deco->PIC->Width > 1) return;
  if (!mDecodeAttempted) mDecodeAttempted = std::make_unique<std::map<int64_t, bool>>();
  // An id is marked only once its file has been found and queued. A missing file can thus be asked
  // for again later, while a file that failed to decode isn't queued a second time here.
  if (mDecodeAttempted->count(id)) return;
  fw::FolderItem folder = Folder();
  if (!folder || !folder.Exists()) return;
  fw::FolderItem file = folder.Child(std::to_string(id) + ".webp");
  if (!file || !file.Exists()) return;
  (*mDecodeAttempted)[id] = true;
  // The two lists run in step, the same position meaning the same decoration, so they must be
  // added to and removed from together.
  mPendingDecodeFiles.push_back(file);
  mPendingDecodeIDs.push_back(id);
  StartLazyDecodeIfNeeded();
}

void StartLazyDecodeIfNeeded() {
  if (!mDecodeTimer) {
    mDecodeTimer = std::make_unique<fw::Timer>();
    mDecodeTimer->SetPeriod(33);
    mDecodeTimer->Action = [](fw::Timer&) { decodeOnePending(); };
  }
  if (!mDecodeTimer->Enabled()) mDecodeTimer->SetRunMode(fw::Timer::Mode::Multiple);
}

void decodeOnePending() {
  // The timer stops on the tick that finds the queue empty, one after the last file; the next
  // request switches it on again.
  if (Globals::MainClosed || mPendingDecodeFiles.empty()) {
    if (mDecodeTimer) mDecodeTimer->SetRunMode(fw::Timer::Mode::Off);
    return;
  }
  const fw::FolderItem file = mPendingDecodeFiles.front();
  const int64_t id = mPendingDecodeIDs.front();
  // The entry leaves the queue before it is tested, so a file that can't be read or decoded
  // doesn't block those behind it.
  mPendingDecodeFiles.erase(mPendingDecodeFiles.begin());
  mPendingDecodeIDs.erase(mPendingDecodeIDs.begin());
  if (!file || !file.Exists()) return;
  auto deco = GetByID(id);
  if (!deco) return;
  const std::string content = WebPCodec::ReadFileCapped(file);
  if (content.empty()) return;
  bool animated = false;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  std::string format;
  auto picture = decodeImageBytes(content, animated, frames, delays, format, true);
  if (!picture || picture->Width < 1) return;
  deco->PIC = picture;
  deco->mRenderPic = nullptr;  // made from the placeholder, if ever
  // The raw bytes are kept because EnsureFullyDecoded later decodes all the frames from them
  // without reading the file again.
  deco->rawBytes = content;
  deco->isAnimated = animated;
  // A still needs nothing further, while an animation stays undecoded until someone hovers over
  // its wearer.
  deco->framesDecoded = !animated;
  // The hover is noticed only by animTick, so its timer has to run as soon as an animated
  // decoration is known.
  if (animated) StartAnimTimerIfNeeded();
  if (DecorationRoom* room = ShownDecorationRoom()) room->DecoRepaintAtMostOncePerPeriod();
  if (RefreshOpenPickers) RefreshOpenPickers();
}

}  // namespace DecorationManager
