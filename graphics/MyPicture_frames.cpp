// MyPicture: the frames of animated GIF and WebP files — the metadata load, the GIF delay
// walk, the stepwise decode, frame selection and the frame-delay property.
#include <cstring>

#include "core/Globals.h"
#include "core/PerfLog.h"
#include "graphics/AnimatedPictures.h"
#include "graphics/LinuxGdkPixbuf.h"
#include "graphics/LinuxGifStream.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "platform/loop/Loop.h"

namespace {
constexpr fw::Color kMagenta = fw::Color::RGB(0xCC, 0, 0xCC);
constexpr fw::Color kGreen = fw::Color::RGB(0, 0xCC, 0);
constexpr fw::Color kRed = fw::Color::RGB(0xFF, 0, 0);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x88, 0);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::GFX, text, c); }
constexpr uint32_t kFrameDelayTag = 0x5100;
// Ends the delay walk, and so also limits the frame list, which is sized from the delays.
constexpr int64_t kMaxGifImages = 500;
constexpr int64_t kWindowBytes = 1048576;
constexpr double kStreamFromBytes = 33554432;     // all frames together: 32 MiB or more streams
constexpr double kKeepBudgetBytes = 268435456;    // kept frames of one picture
constexpr double kKeepAllBudgetBytes = 536870912; // kept frames of every streamed picture
// Running sum of mLinuxKeptBytes over the streamed pictures. ShowStreamFrameLinux adds to both,
// ReleaseKeptBudget takes off both; changing one without the other would skew the shared limit.
double gKeptAllBytes = 0;

// The name is lowered but ext is not, so ext must be given in lower case: "A.GIF" matches ".gif".
bool EndsWith(const std::string& name, const char* ext) {
  std::string lower = fw::String::Lowercase(name);
  size_t n = std::strlen(ext);
  return lower.size() >= n && lower.compare(lower.size() - n, n, ext) == 0;
}

using Iter = fw::PixbufAnimation::Iterator;
// The handle is stored without its type; the cast holds because StartLinuxFramesAsync stores an
// Iter there.
Iter* AsIter(const std::shared_ptr<void>& p) { return static_cast<Iter*>(p.get()); }

// The GIF walk reads the file through a 1 MiB window.
struct GifReader {
  fw::BinaryStream& s;
  int64_t length;
  std::string window {};
  int64_t windowStart = -1;
  // Gives the byte as 0..255, or -1 outside the file or when nothing could be read. A miss loads a
  // new window that starts at pos, so the mostly forward walk seldom reads again.
  int64_t ByteAt(int64_t pos) {
    if (windowStart >= 0 && pos >= windowStart && pos < windowStart + int64_t(window.size()))
      return uint8_t(window[size_t(pos - windowStart)]);
    if (pos < 0 || pos >= length) return -1;
    s.SetPosition(pos);
    std::string got = s.Read(kWindowBytes);
    if (got.empty()) return -1;
    window = std::move(got);
    windowStart = pos;
    return uint8_t(window[0]);
  }
  // Steps over a chain of blocks that each begin with their length, and returns the position after
  // the closing zero. With 3, a, b, c, 0 at position 20 it goes to 24, finds 0 and returns 25. The
  // -1 of ByteAt ends the loop as well, so a cut-off file cannot hold it.
  int64_t SkipSubBlocks(int64_t pos) {
    for (;;) {
      int64_t len = ByteAt(pos);
      if (len <= 0) return pos + 1;
      pos += len + 1;
    }
  }
};
int64_t Pow2(int64_t n) {
  int64_t r = 1;
  for (int64_t i = 0; i < n; ++i) r *= 2;
  return r;
}
// The performance log's line for a streamed GIF whose keeping has ended: every frame kept
// (the stream let go) or the budget reached.
void ReportLinuxKept(const MyPicture& p) {
  PerfLog::GifKept(p.mMacFramesFile ? p.mMacFramesFile.Name() : std::string(), p.Width, p.Height,
                   int64_t(p.mMacFrames.size()), p.mLinuxKeptN, p.mLinuxKeptBytes, p.mLinuxLoops, !p.mLinuxStream);
}

}  // namespace

// Walks the GIF blocks without decoding pixels and returns one delay per image, in hundredths of a
// second. A missing file, one that won't open or one without the GIF signature gives an empty
// list; a read error midway keeps the delays found so far.
std::vector<int64_t> MyPicture::ParseGifFrameDelays(const fw::FolderItem& file) {
  std::vector<int64_t> delays;
  if (!file || !file.Exists()) return delays;
  std::shared_ptr<fw::BinaryStream> s;
  try {
    s = fw::BinaryStream::Open(file);
  } catch (const fw::RuntimeException&) {
    return delays;
  }
  if (!s) return delays;
  try {
    GifReader r { *s, s->Length() };
    if (r.ByteAt(0) != 71 || r.ByteAt(1) != 73 || r.ByteAt(2) != 70) {
      s->Close();
      return delays;
    }
    int64_t packed = r.ByteAt(10), pos = 13;
    // The low three bits give the size of the global colour table: 7 means 2 × 128 = 256 colours
    // of 3 bytes, so 768 bytes are skipped.
    if (packed > 0 && (packed & 0x80)) pos += 3 * 2 * Pow2(packed & 7);
    // Delay for the next image. A control block sets it ahead of its image, and it falls back to
    // 10 (100 ms) after each image so that one without a control block does not inherit it.
    int64_t pending = 10;
    while (int64_t(delays.size()) < kMaxGifImages) {
      int64_t b = r.ByteAt(pos++);
      if (b == 0x21) {
        int64_t label = r.ByteAt(pos++);
        if (label == 0xF9) {
          // pos stands on the block's size byte here; a flags byte follows, then the delay with
          // its low byte first. The six bytes skipped below are size, flags, two of delay,
          // transparent index and terminator.
          int64_t lo = r.ByteAt(pos + 2), hi = r.ByteAt(pos + 3);
          int64_t d = (lo < 0 || hi < 0) ? 0 : hi * 256 + lo;
          pending = d <= 0 ? 10 : d;
          pos += 6;
        } else {
          pos = r.SkipSubBlocks(pos);
        }
      } else if (b == 0x2C) {
        delays.push_back(pending);
        pending = 10;
        // Left, top, width and height take two bytes each. After them come the flags, an optional
        // local colour table, one byte of LZW code size and then the image data as sub-blocks.
        pos += 8;
        int64_t ip = r.ByteAt(pos++);
        if (ip > 0 && (ip & 0x80)) pos += 3 * 2 * Pow2(ip & 7);
        pos += 1;
        pos = r.SkipSubBlocks(pos);
      } else {
        // The trailer, the end of the file (-1) and any unknown byte all end the walk.
        break;
      }
    }
    s->Close();
  } catch (const fw::RuntimeException& e) {
    log("[MP-LX] gif parse err: " + e.Message(), kRed);
    try {
      s->Close();
    } catch (const fw::RuntimeException&) {
    }
  }
  return delays;
}

namespace AnimatedPictures {

// Prepares a picture from its file. An animated WebP is decoded completely here; for other files
// the first frame is shown, and an animated GIF also gets its delays and a list of empty frame
// slots. Those slots are filled later by the stepwise decode, by LoadLinuxFrames or, for a large
// GIF, one at a time through the stream.
void LoadLinuxFramesMetadata(MyPicture& p, const fw::FolderItem& file) {
  if (!file || !file.Exists()) return;
  std::string name = file.Name();
  log("[MP-LX] meta enter file=" + name, kMagenta);
  // gdk-pixbuf here has no WebP loader, and WebP goes only through the codec and its limits:
  // the container tells still from animated.
  if (EndsWith(name, ".webp")) {
    if (!WebPCodec::IsAnimatedFile(file)) return;
    std::vector<int64_t> ms;
    int64_t loops = 0;
    auto frames = WebPCodec::DecodeAnimatedFile(file, ms, loops);
    if (frames.empty()) {
      log("[MP-LX] webp DecodeAnimatedFile returned 0 frames, treating as static", kOrange);
      log("[MP-LX] parsed frame count=0", kMagenta);
      return;
    }
    p.mMacFrames.assign(frames.size(), nullptr);
    p.mMacFrameDelays.assign(frames.size(), 10);
    for (size_t i = 0; i < frames.size(); ++i) {
      if (frames[i]) p.mMacFrames[i] = frames[i]->mNativePic;
      // Milliseconds become hundredths, with at least 1: 40 ms gives 4, and 5 ms would give 0 but
      // is raised to 1. A frame without a time keeps the 10 assigned above.
      if (i < ms.size()) p.mMacFrameDelays[i] = std::max<int64_t>(1, ms[i] / 10);
    }
    // The frames are all here, so WhenDecoded must not wait for a later decode.
    p.mMacFramesLoaded = true;
    if (p.mMacFrames[0]) {
      p.mNativePic = p.mMacFrames[0];
      p.Width = p.mNativePic->Width(), p.Height = p.mNativePic->Height();
    }
    log("[MP-LX] webp anim frames=" + std::to_string(frames.size()) + " loops=" + std::to_string(loops), kGreen);
    return;
  }
  double t = fw::Microseconds();
  auto anim = LinuxGdkPixbuf::LoadAnimation(file.NativePath());
  p.mLinuxLoadAnimUs = fw::Microseconds() - t;
  if (!anim) {
    log("[MP-LX] LoadAnimation returned nil for " + name, kRed);
    return;
  }
  // Size for the time being; the first frame's own size replaces it below if that frame can be
  // built.
  p.Width = anim->Width(), p.Height = anim->Height();
  log("[MP-LX] dims w=" + std::to_string(p.Width) + " h=" + std::to_string(p.Height) +
          " static=" + (anim->IsStaticImage() ? "True" : "False"),
      kMagenta);
  t = fw::Microseconds();
  std::shared_ptr<fw::Picture> first;
  try {
    first = LinuxGdkPixbuf::StaticToPicture(*anim);
  } catch (const fw::RuntimeException& e) {
    log("[MP-LX] frame 0 threw: " + e.Message(), kRed);
  }
  p.mLinuxLoadFirstUs = fw::Microseconds() - t;
  if (first) {
    p.mNativePic = first;
    p.Width = first->Width(), p.Height = first->Height();
    log("[MP-LX] mNativePic ok w=" + std::to_string(p.Width) + " h=" + std::to_string(p.Height), kGreen);
  } else {
    log("[MP-LX] frame 0 gave no picture", kRed);
  }
  if (anim->IsStaticImage()) {
    log("[MP-LX] static image, no animation needed", kMagenta);
    return;
  }
  // Other animated formats stay at their first frame, since the delay walk reads GIF blocks only.
  if (!EndsWith(name, ".gif")) return;
  t = fw::Microseconds();
  std::vector<int64_t> delays = MyPicture::ParseGifFrameDelays(file);
  p.mLinuxLoadDelaysUs = fw::Microseconds() - t;
  // Four bytes a pixel over all frames decide it: 320 × 240 takes 307200 bytes a frame, so 109
  // frames stay just below the limit and 110 stream. The product is made in double so that large
  // sizes cannot overflow.
  if (delays.size() >= 2 && !LinuxGdkPixbuf::StreamGifsOff &&
      double(delays.size()) * (double(p.Height) * double(p.Width) * 4) >= kStreamFromBytes) {
    p.mLinuxStream = std::make_shared<LinuxGifStream>(anim);
    p.mLinuxStreamOn = true;
    // Frame 0 is already on show, so selecting it first neither builds it again nor counts as a
    // jump.
    if (p.mNativePic) p.mLinuxShownIdx = p.mLinuxLastIdx = 0;
  }
  log("[MP-LX] parsed frame count=" + std::to_string(delays.size()), kMagenta);
  // The frame list stays empty for a single image, and the picture behaves as a still one.
  if (delays.size() < 2) return;
  p.mMacFrames.assign(delays.size(), nullptr);
  p.mMacFrameDelays = delays;
  log("[MP-LX] meta done frames=" + std::to_string(delays.size()) + " first delay=" + std::to_string(delays[0]),
      kGreen);
}

// Writes the load times to the debug log, and to the performance log as well when the GIF streams
// or the load took 50 ms or more. The times must have been left in the picture by
// LoadLinuxFramesMetadata.
void ReportLinuxGifLoad(MyPicture& p, const fw::FolderItem& file, double totalUs) {
  auto ms = [](double us) { return fw::String::Format(us / 1000, "0.0"); };
  std::string mode = p.mLinuxStreamOn       ? "frames built as shown"
                     : LinuxGdkPixbuf::StreamGifsOff ? "all frames decoded now (~xt gifstream off)"
                                                     : "all frames decoded now (under 32 MB)";
  double bytes = 0;
  try {
    bytes = double(file.Length());
  } catch (const fw::RuntimeException&) {
    bytes = 0;
  }
  log("[MP-LX] load " + file.Name() + " " + ms(totalUs) + " ms (open " + ms(p.mLinuxLoadAnimUs) + ", frame 0 " +
          ms(p.mLinuxLoadFirstUs) + ", delays " + ms(p.mLinuxLoadDelaysUs) + "): " + mode,
      kMagenta);
  if (p.mLinuxStreamOn || totalUs >= 50000)
    PerfLog::GifLoaded(file.Name(), p.Width, p.Height, int64_t(p.mMacFrameDelays.size()), bytes, totalUs,
                       p.mLinuxLoadAnimUs, p.mLinuxLoadFirstUs, p.mLinuxLoadDelaysUs, mode);
}

// Connects MyPicture to this loader through the hooks. WhenDecoded counts on a decode still to
// start only if StartLinuxFramesAsync is set, so Uninstall also changes its answer.
void Install() {
  MyPictureHooks::LoadLinuxFramesMetadata = LoadLinuxFramesMetadata;
  MyPictureHooks::StartLinuxFramesAsync = [](MyPicture& p) { p.StartLinuxFramesAsync(); };
  MyPictureHooks::ReportLinuxGifLoad = ReportLinuxGifLoad;
}

void Uninstall() {
  MyPictureHooks::LoadLinuxFramesMetadata = nullptr;
  MyPictureHooks::StartLinuxFramesAsync = nullptr;
  MyPictureHooks::ReportLinuxGifLoad = nullptr;
}

}  // namespace AnimatedPictures

// Keeps the callback only if a stepwise decode is running or still to start. Otherwise it is
// dropped without being called, so a caller must not wait for it.
void MyPicture::WhenDecoded(std::function<void()> done) {
  const bool toCome = mLinuxAsyncAnim || (!mMacFramesLoaded && mMacFramesFile && !mLinuxStreamOn &&
                                          !mMacFrameDelays.empty() && MyPictureHooks::StartLinuxFramesAsync);
  if (toCome && done) whenDecoded.push_back(std::move(done));
}

// Opens the file afresh and begins the stepwise decode, which builds one frame per timer step to
// keep the event loop free. Each way out without a decode clears the waiting callbacks without
// calling them.
void MyPicture::StartLinuxFramesAsync() {
  if (!mMacFramesFile || mMacFrameDelays.empty()) {
    whenDecoded.clear();
    return;
  }
  log("[MP-LX] async start file=" + mMacFramesFile.Name() + " expected=" + std::to_string(mMacFrames.size()),
      kMagenta);
  mLinuxAsyncAnim = LinuxGdkPixbuf::LoadAnimation(mMacFramesFile.NativePath());
  if (!mLinuxAsyncAnim) {
    log("[MP-LX] async LoadAnimation nil", kRed);
    whenDecoded.clear();
    return;
  }
  std::shared_ptr<Iter> iter = mLinuxAsyncAnim->IterAt(LinuxGdkPixbuf::GetWallClockMicros());
  if (!iter) {
    mLinuxAsyncAnim.reset();
    log("[MP-LX] async GetIter nil", kRed);
    whenDecoded.clear();
    return;
  }
  mLinuxAsyncIter = iter;
  mLinuxAsyncFrameIdx = mLinuxAsyncCumMicros = mLinuxAsyncDecoded = 0;
  mLinuxAsyncStartMs = int64_t(fw::Microseconds()) / 1000;
  mLinuxAsyncStartWallMicros = LinuxGdkPixbuf::GetWallClockMicros();
  // The pending step holds only a token of the picture: a dropped picture ends the chain.
  if (!asyncToken) asyncToken = std::make_shared<bool>(true);
  // The token belongs to the picture and dies with it, so it must be locked before this is
  // touched.
  fw::CallLater(16, [this, alive = std::weak_ptr<bool>(asyncToken)] {
    if (alive.lock()) DecodeOneLinuxFrame();
  });
}

// Builds one frame, moves the iterator to the next and schedules itself again; the call after the
// last frame finishes up. Empty handles mean that EnsureAllFramesSync has taken over, and the
// chain ends.
void MyPicture::DecodeOneLinuxFrame() {
  if (!mLinuxAsyncIter || !mLinuxAsyncAnim) return;
  int64_t i = mLinuxAsyncFrameIdx;
  if (i >= int64_t(mMacFrames.size())) {
    mLinuxAsyncIter.reset();
    mLinuxAsyncAnim.reset();
    int64_t elapsed = int64_t(fw::Microseconds()) / 1000 - mLinuxAsyncStartMs;
    auto k = [](double us) { return std::to_string(int64_t(us) / 1000); };
    log("[MP-LX] async done decoded=" + std::to_string(mLinuxAsyncDecoded) + "/" + std::to_string(mMacFrames.size()) +
            " in " + std::to_string(elapsed) + " ms (encode=" + k(LinuxGdkPixbuf::AccEncodeUs) +
            " copy=" + k(LinuxGdkPixbuf::AccCopyUs) + " decode=" + k(LinuxGdkPixbuf::AccFromDataUs) +
            " cairo=" + k(LinuxGdkPixbuf::AccCairoUs) + " ms)",
        kGreen);
    // These sums are shared by all decodes, so they start again from zero for the next report.
    LinuxGdkPixbuf::AccEncodeUs = LinuxGdkPixbuf::AccCopyUs = LinuxGdkPixbuf::AccFromDataUs =
        LinuxGdkPixbuf::AccCairoUs = 0;
    // The frame selected meanwhile is shown now that it exists: a paused player, or a
    // script that chose a frame before it was built, would not select it again.
    const int64_t n = int64_t(mMacFrames.size());
    // Takes ShownFrame if it was built, else the frame last put on show, else 0. With ShownFrame 5
    // missing and mMacShownFrame 3, frame 3 is chosen.
    const int64_t shown = ShownFrame > 0 && ShownFrame < n && mMacFrames[size_t(ShownFrame)] ? ShownFrame
                          : mMacShownFrame > 0 && mMacShownFrame < n                         ? mMacShownFrame
                                                                                             : 0;
    if (!mMacFrames.empty() && mMacFrames[size_t(shown)]) {
      mNativePic = mMacFrames[size_t(shown)];
      mMacShownFrame = shown;
      Width = mNativePic->Width(), Height = mNativePic->Height();
    }
    // Whoever drew a copy of the earlier image (a paused spot) takes the new one now.
    auto done = std::move(whenDecoded);
    // Emptied before the calls, because a callback may register again through WhenDecoded while
    // the local list is being walked.
    whenDecoded.clear();
    for (auto& f : done) f();
    return;
  }
  Iter* iter = AsIter(mLinuxAsyncIter);
  if (iter->HasFrame()) {
    try {
      mMacFrames[size_t(i)] = LinuxGdkPixbuf::PixbufToPicture(*iter);
    } catch (const fw::RuntimeException&) {
      mMacFrames[size_t(i)] = nullptr;
    }
    // A frame that failed stays null but still takes up its index, so frames and delays stay in
    // step.
    if (mMacFrames[size_t(i)]) ++mLinuxAsyncDecoded;
  }
  if (i == 0 && mMacFrames[0]) {
    mNativePic = mMacFrames[0];
    Width = mNativePic->Width(), Height = mNativePic->Height();
  }
  // Hundredths become microseconds: a delay of 4 adds 40000. The iterator is moved along this sum
  // from the start time and not by the real clock, so slow steps skip no frames.
  mLinuxAsyncCumMicros += mMacFrameDelays[size_t(i)] * 10 * 1000;
  iter->Advance(mLinuxAsyncStartWallMicros + mLinuxAsyncCumMicros);
  mLinuxAsyncFrameIdx = i + 1;
  fw::CallLater(16, [this, alive = std::weak_ptr<bool>(asyncToken)] {
    if (alive.lock()) DecodeOneLinuxFrame();
  });
}

// Builds the missing frames in one blocking pass, with the same time sums as the stepwise decode.
void MyPicture::LoadLinuxFrames(const fw::FolderItem& file) {
  if (!file || !file.Exists() || mMacFrameDelays.empty()) return;
  log("[MP-LX] LoadLinuxFrames enter file=" + file.Name() + " expected=" + std::to_string(mMacFrames.size()),
      kMagenta);
  auto anim = LinuxGdkPixbuf::LoadAnimation(file.NativePath());
  if (!anim) {
    log("[MP-LX] phase2 LoadAnimation nil", kRed);
    return;
  }
  int64_t base = LinuxGdkPixbuf::GetWallClockMicros();
  auto iter = anim->IterAt(base);
  if (!iter) {
    log("[MP-LX] phase2 GetIter nil", kRed);
    return;
  }
  int64_t sum = 0, built = 0;
  for (size_t i = 0; i < mMacFrames.size(); ++i) {
    // A frame already there is not built again, but the iterator still has to advance past it
    // below.
    if (!mMacFrames[i] && iter->HasFrame()) {
      try {
        mMacFrames[i] = LinuxGdkPixbuf::PixbufToPicture(*iter);
      } catch (const fw::RuntimeException&) {
      }
    }
    if (mMacFrames[i]) ++built;
    sum += mMacFrameDelays[i] * 10 * 1000;
    iter->Advance(base + sum);
  }
  if (!mMacFrames.empty() && mMacFrames[0]) {
    mNativePic = mMacFrames[0];
    Width = mNativePic->Width(), Height = mNativePic->Height();
  }
  log("[MP-LX] phase2 done decoded=" + std::to_string(built) + "/" + std::to_string(mMacFrames.size()), kGreen);
}

// Makes the whole animation available before returning. The stepwise decode and the stream are
// shut down first, so that LoadLinuxFrames alone fills the slots; frames already built are left in
// place.
void MyPicture::EnsureAllFramesSync() {
  mMacFramesLoaded = true;
  bool missing = false;
  for (auto& f : mMacFrames) missing = missing || !f;
  if (!missing) return;
  // A running stepwise decode is overtaken: its remaining steps find no handles.
  mLinuxAsyncIter.reset();
  mLinuxAsyncAnim.reset();
  ReleaseKeptBudget();  // kept frames become ordinary frames
  mLinuxStreamOn = false;
  mLinuxStream.reset();
  LoadLinuxFrames(mMacFramesFile);
}

// The wish is stored before any check, because the end of the stepwise decode looks at ShownFrame
// to show a frame that did not exist yet.
void MyPicture::SelectFrame(int64_t index) {
  ShownFrame = index;
  EnsureMacFramesLoaded();
  if (index < 0 || index >= int64_t(mMacFrames.size())) return;
  if (mLinuxStreamOn) {
    ShowStreamFrameLinux(index);
    return;
  }
  // A frame not yet built leaves the earlier image and mMacShownFrame unchanged.
  if (auto& f = mMacFrames[size_t(index)]) {
    mNativePic = f;
    mMacShownFrame = index;
  }
}

// Gives the highest index built, or -1 for none. It is not a count: lower frames may have failed.
int64_t MyPicture::GetMaxDecodedFrame() const {
  for (int64_t i = int64_t(mMacFrames.size()) - 1; i >= 0; --i)
    if (mMacFrames[size_t(i)]) return i;
  return -1;
}

// A 12-byte head and four bytes a frame: three frames need 24 bytes. Zero stands for an unknown
// property or no delays.
int64_t MyPicture::GetPropertyItemSize(uint32_t id) const {
  if (id != kFrameDelayTag || mMacFrameDelays.empty()) return 0;
  return 12 + 4 * int64_t(mMacFrameDelays.size());
}

// Writes tag, byte length and type, then the delays from byte 12 on. The size argument is ignored;
// the buffer's own size is tested instead, before anything is written.
int32_t MyPicture::GetPropertyItem(uint32_t id, int64_t, fw::MemoryBlock* buffer) const {
  if (!buffer || buffer->IsNil()) return GdiPlus::InvalidParameter;
  if (id != kFrameDelayTag || mMacFrameDelays.empty()) return 19;  // PropertyNotFound
  int64_t n = int64_t(mMacFrameDelays.size());
  if (buffer->Size() < 12 + 4 * n) return 5;  // InsufficientBuffer
  // Has to come before the writes, as it sets the byte order they use.
  buffer->SetLittleEndian(true);
  buffer->SetUInt32Value(0, kFrameDelayTag);
  buffer->SetUInt32Value(4, uint32_t(4 * n));
  buffer->SetUInt16Value(8, 4);
  buffer->SetUInt16Value(10, 0);
  for (int64_t i = 0; i < n; ++i) buffer->SetUInt32Value(12 + 4 * i, uint32_t(mMacFrameDelays[size_t(i)]));
  return GdiPlus::Ok;
}

// Shows one frame of a streamed GIF, from the kept frames if possible and otherwise built now. It
// also watches the order of calls: after two full loops in sequence it starts to keep what it
// builds, so that a GIF looked at briefly costs little memory.
void MyPicture::ShowStreamFrameLinux(int64_t index) {
  int64_t last = int64_t(mMacFrames.size()) - 1;
  // Selecting the same frame again is neither a step nor a jump.
  if (index != mLinuxLastIdx) {
    if (index == 0 && mLinuxLastIdx == last) {
      // A loop counts only if its run began at 0. With four frames, 0 1 2 3 0 counts one; after a
      // jump from 0 to 2, the next return to 0 merely starts a new run.
      if (mLinuxRunFrom == 0) {
        ++mLinuxLoops;
        if (mLinuxLoops >= 2 && !mLinuxKeepDone) mLinuxKeep = true;
      } else {
        mLinuxLoops = 0;
        mLinuxRunFrom = index;
      }
    } else if (index != mLinuxLastIdx + 1) {
      mLinuxLoops = 0;
      mLinuxRunFrom = index;
    }
    mLinuxLastIdx = index;
  }
  auto show = [&](std::shared_ptr<fw::Picture> pic) {
    mNativePic = std::move(pic);
    mLinuxShownIdx = mMacShownFrame = index;
  };
  if (auto& kept = mMacFrames[size_t(index)]) {
    show(kept);
    return;
  }
  if (index == mLinuxShownIdx && mNativePic) return;
  // The stream is let go once every frame is kept. If those frames are dropped later, it has to be
  // opened again here.
  if (!mLinuxStream && mMacFramesFile) {
    if (auto anim = LinuxGdkPixbuf::LoadAnimation(mMacFramesFile.NativePath()))
      mLinuxStream = std::make_shared<LinuxGifStream>(anim);
  }
  if (!mLinuxStream) return;
  std::shared_ptr<fw::Picture> pic;
  const double built = fw::Microseconds();
  try {
    if (const auto* iter = mLinuxStream->FramePixbuf(index)) pic = LinuxGdkPixbuf::PixbufToPicture(*iter);
  } catch (const fw::RuntimeException&) {
    pic.reset();
  }
  PerfLog::GifFrameBuilt(fw::Microseconds() - built);  // a build that gave nothing took its time too
  // The earlier image stays, and mLinuxShownIdx with it, so the next selection of this frame tries
  // again.
  if (!pic) return;
  if (mLinuxKeep) {
    // Bytes at four a pixel: a 1000 × 1000 frame takes 4000000, so 67 of them fit the budget of
    // one picture.
    double size = double(pic->Width()) * double(pic->Height()) * 4;
    // Besides each picture's own budget, all streamed pictures together keep at most 512 MiB.
    if (size + mLinuxKeptBytes <= kKeepBudgetBytes && size + gKeptAllBytes <= kKeepAllBudgetBytes) {
      mMacFrames[size_t(index)] = pic;
      mLinuxKeptBytes += size;
      gKeptAllBytes += size;
      ++mLinuxKeptN;
      // last is the highest index, so the count passes it when every frame is kept, and the stream
      // is no longer needed.
      if (mLinuxKeptN > last) {
        mLinuxStream.reset();
        mLinuxKeep = false;
        mLinuxKeepDone = true;
        ReportLinuxKept(*this);
      }
    } else {
      // The budget is used up: frames kept so far remain in use, the others are built each time
      // they are shown.
      mLinuxKeep = false;
      mLinuxKeepDone = true;
      ReportLinuxKept(*this);
    }
  }
  show(pic);
}

// Frees the kept frames of a streamed GIF and starts the loop count afresh, so keeping can begin
// again after two more loops. The image on show survives, since mNativePic holds it too.
void MyPicture::DropKeptFramesLinux() {
  if (!mLinuxStreamOn) return;
  int64_t n = mLinuxKeptN;
  // Read before ReleaseKeptBudget sets both figures to zero, for the log line below.
  double size = mLinuxKeptBytes;
  for (auto& f : mMacFrames) f.reset();
  ReleaseKeptBudget();
  mLinuxKeepDone = mLinuxKeep = false;
  mLinuxLoops = mLinuxRunFrom = 0;
  // With -1, a restart at frame 0 passes as the next step and not as a jump.
  mLinuxLastIdx = -1;
  if (n >= 1)
    log("[MP-LX] hidden: let go of " + std::to_string(n) + " kept frames (" + fw::String::Format(size / 1048576, "0") +
            " MB) of " + (mMacFramesFile ? mMacFramesFile.Name() : std::string("?")),
        kMagenta);
}

// Gives back the byte count and frees no picture: DropKeptFramesLinux clears the frames itself,
// while EnsureAllFramesSync goes on using them.
void MyPicture::ReleaseKeptBudget() {
  gKeptAllBytes -= mLinuxKeptBytes;
  if (gKeptAllBytes < 0) gKeptAllBytes = 0;
  mLinuxKeptBytes = 0;
  mLinuxKeptN = 0;
}
