// The imported background: the size gates, the frames of a picture, animation or video
// file (at most 48 of at most 1024 a side), and a stored decoration as the background.
// Animations are sampled and reduced frame by frame as they are decoded, so a long or
// large file never holds all of its frames at full size.
#include <algorithm>
#include <cmath>

#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoCodec.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/PixbufAnimation.h"
#include "platform/draw/WebP.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropImport.h"
#include "props/decorations/DecorationManager.h"
#include "windows/decorations/DecorationDesign.h"

namespace DecorationDesign {

using Frames = std::vector<std::shared_ptr<MyPicture>>;
using Delays = std::vector<int64_t>;

namespace {

// Each byte goes through uint8_t first, since a plain char of 0x80 or more could be sign-extended
// and spoil the higher bytes. The bytes 00 00 02 00 give 512. A value with its top bit set comes
// out negative, which the caller's test for more than 0 turns away.
int32_t be32(const std::string& b, size_t at) {
  return int32_t(uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
                 uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3])));
}

int64_t le24(const std::string& b, size_t at) {
  return int64_t(uint8_t(b[at])) | int64_t(uint8_t(b[at + 1])) << 8 | int64_t(uint8_t(b[at + 2])) << 16;
}

// A short file yields fewer bytes than asked for, so the caller checks the size before it indexes.
std::string head(const fw::FolderItem& file, int64_t count) {
  auto s = fw::BinaryStream::Open(file);
  std::string bytes = s->Read(count);
  s->Close();
  return bytes;
}

// The group of source frames that kept frame i of kept stands for.
void group(int64_t total, int64_t kept, int64_t i, int64_t& start, int64_t& end) {
  // The groups join without gaps, each end being the next start, so summed times add up to the
  // whole. Of 100 frames kept as 48, i = 1 gives 100 / 48 = 2 to 200 / 48 = 4: frames 2 and 3.
  start = total * i / kept;
  end = total * (i + 1) / kept;
  if (end <= start) end = start + 1;
  if (end > total) end = total;
}

// Only the file's name is lowered, so the suffix has to be passed in lower case.
bool lowerName(const fw::FolderItem& file, const std::string& suffix) {
  std::string name = file.Name();
  if (name.size() < suffix.size()) return false;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::shared_ptr<MyPicture> reduced(std::shared_ptr<fw::Picture> frame, int64_t maxSide) {
  if (!frame) return nullptr;
  return downscaleToFit(MyPicture::New(std::move(frame), GdiPlus::Format32bppARGB), maxSide);
}

// A GIF's frames through gdk-pixbuf's iterator: the frame count and delays come from the
// file's own blocks first, then only the sampled frames are copied, each reduced at once.
bool sampledGif(const fw::FolderItem& file, Frames& frames, Delays& delays) {
  const std::vector<int64_t> hundredths = MyPicture::ParseGifFrameDelays(file);
  const int64_t total = int64_t(hundredths.size());
  // Fewer than two frames is no animation; the caller then loads the file as a still picture.
  if (total < 2) return false;
  auto anim = fw::PixbufAnimation::Open(file.NativePath());
  if (!anim) return false;
  const int64_t base = fw::PixbufAnimation::WallClockMicros();
  auto iter = anim->IterAt(base);
  if (!iter) return false;
  const int64_t kept = std::min(total, kMaxBgFrames);
  // The clock is made up: it starts at the real time but is moved on by the frames' delays, so the
  // whole animation is walked without waiting.
  int64_t clock = base, source = 0;
  for (int64_t i = 0; i < kept; ++i) {
    int64_t start = 0, end = 0;
    group(total, kept, i, start, end);
    // The iterator moves forward only one frame at a time, so the frames between two kept ones are
    // stepped through but not copied.
    for (; source < start; ++source) {
      // The iterator's own delay moves it on by exactly one frame.
      clock += std::max<int64_t>(iter->DelayMs(), 1) * 1000;
      iter->Advance(clock);
    }
    std::shared_ptr<MyPicture> frame = iter->HasFrame() ? reduced(iter->FramePicture(), kMaxBgSide) : nullptr;
    // A file that breaks off keeps the frames read so far.
    if (!frame) break;
    int64_t sum = 0;
    // The delays are in hundredths of a second, so ten times each gives milliseconds: a group of
    // delays 4, 4 and 4 becomes 120.
    for (int64_t k = start; k < end; ++k) sum += hundredths[size_t(k)] * 10;
    frames.push_back(frame);
    delays.push_back(sum);
  }
  return !frames.empty();
}

void refuse(std::string text) { fw::MessageBox(text); }

}  // namespace

// Both lists are emptied first and grow together. An entry of frames is null when its reduction
// failed, so callers have to test each one.
bool decodeSampledWebP(std::string bytes, int64_t maxFrames, int64_t maxSide, Frames& frames, Delays& delays) {
  frames.clear();
  delays.clear();
  auto dec = fw::WebP::AnimDecoder::Open(std::move(bytes));
  if (!dec || dec->FrameCount() < 1) return false;
  const int64_t total = dec->FrameCount();
  const int64_t kept = std::min(total, maxFrames);
  // A frame's time is its end stamp minus the one before (under 10 ms counts as 100, as
  // the store decodes them); a kept frame holds the time of its whole group.
  int64_t lastEnd = 0;
  // Has to be called once for every frame in order, skipped ones too, because it moves lastEnd on.
  // The stamps 40, 80 and 85 give 40, 40 and 100.
  auto timeOf = [&lastEnd](int64_t stamp) {
    const int64_t d = stamp - lastEnd;
    lastEnd = stamp;
    return d < 10 ? 100 : d;
  };
  for (int64_t i = 0; i < kept; ++i) {
    int64_t start = 0, end = 0;
    group(total, kept, i, start, end);
    int64_t stamp = 0;
    // The first frame of the group is the one kept. The rest are skipped while their times are
    // added, which leaves the decoder at the start of the next group.
    auto canvas = dec->Next(stamp);
    if (!canvas) break;
    int64_t sum = timeOf(stamp);
    for (int64_t k = start + 1; k < end && dec->Skip(stamp); ++k) sum += timeOf(stamp);
    frames.push_back(reduced(std::move(canvas), maxSide));
    delays.push_back(sum);
  }
  return !frames.empty();
}

// Tells the size from the first bytes without decoding a picture. False means "not known", not
// "bad file": extractBaseFrames then goes by the file's length. Width and height are 0 whenever it
// returns false.
bool peekImageDims(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (!file || !file.Exists() || file.IsFolder()) return false;
  try {
    // The PNG fields read below end at byte 23.
    if (file.Length() < 24) return false;
    const std::string b = head(file, 30);
    if (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WEBP") == 0) {
      // An animation's canvas stands in its extended header; a still WebP is not peeked.
      if (!WebPCodec::IsAnimatedFile(file) || b.size() < 30 || b.compare(12, 4, "VP8X") != 0) return false;
      // The header stores each side less one in three bytes, low byte first: FF 01 00 is 511, so
      // the side is 512.
      width = le24(b, 24) + 1;
      height = le24(b, 27) + 1;
      return width > 0 && height > 0;
    }
    // A PNG opens with an 8 byte signature, then the IHDR chunk's length and type, which puts the
    // width at byte 16 and the height at byte 20.
    if (b.size() < 24 || uint32_t(be32(b, 0)) != 0x89504E47u) return false;
    width = be32(b, 16);
    height = be32(b, 20);
    if (width > 0 && height > 0) return true;
    width = height = 0;
    return false;
  } catch (const fw::RuntimeException&) {
    width = height = 0;
    return false;
  }
}

// The common last step of the import paths, which holds the result to the frame and side limits
// even where a reader did not. Only an empty list fails.
bool finalizeFrames(Frames& frames, Delays& delays) {
  if (frames.empty()) return false;
  const int64_t total = int64_t(frames.size());
  if (total > kMaxBgFrames) {
    // If the two lists differ in length the delays cannot be matched to frames, and the kept
    // frames get 0, which buildAnimatedFrames later plays as 100 ms.
    const bool matching = delays.size() == frames.size();
    Frames keptFrames;
    Delays keptDelays;
    for (int64_t i = 0; i < kMaxBgFrames; ++i) {
      int64_t start = 0, end = 0;
      group(total, kMaxBgFrames, i, start, end);
      keptFrames.push_back(frames[size_t(start)]);
      // Dropped frames hand their time to the kept one, so the speed stays: 96 frames of 40 ms
      // become 48 of 80 ms.
      int64_t sum = 0;
      if (matching)
        for (int64_t k = start; k < end; ++k) sum += delays[size_t(k)];
      keptDelays.push_back(sum);
    }
    frames = std::move(keptFrames);
    delays = std::move(keptDelays);
  }
  for (auto& f : frames)
    if (f) f = downscaleToFit(f, kMaxBgSide);
  return true;
}

// A picture that already fits comes back as the same object, not a copy. 2048 × 512 with maxSide
// 1024 gives the factor 0.5 and 1024 × 256.
std::shared_ptr<MyPicture> downscaleToFit(const std::shared_ptr<MyPicture>& pic, int64_t maxSide) {
  if (!pic) return nullptr;
  if (pic->Width < 1 || pic->Height < 1 || (pic->Width <= maxSide && pic->Height <= maxSide)) return pic;
  const double factor = double(maxSide) / double(std::max(pic->Width, pic->Height));
  // A very thin picture would lose a side: 5000 × 2 at factor 0.2048 gives a height of 0, which is
  // lifted to 1.
  const int64_t w = std::max<int64_t>(int64_t(std::trunc(double(pic->Width) * factor)), 1);
  const int64_t h = std::max<int64_t>(int64_t(std::trunc(double(pic->Height) * factor)), 1);
  return pic->Resize(w, h, 7, false);
}

// The size gates come first, before anything is decoded. Then the readers are tried from the most
// specific to the plain picture, and the lists are emptied after a failed reader so that no
// half-read frames reach the next. A false return does not always come with a message.
bool extractBaseFrames(const fw::FolderItem& file, Frames& frames, Delays& delays,
                       const std::function<void(bool)>& busy) {
  frames.clear();
  delays.clear();
  if (!file || !file.Exists()) return false;
  const bool video = VideoCodec::IsVideoFile(file);
  int64_t pw = 0, ph = 0;
  // Formats whose header is not understood are judged by file length instead; videos are exempt
  // and have their own size test below.
  if (!peekImageDims(file, pw, ph)) {
    if (!video && file.Length() > kMaxUnpeekedBytes) {
      refuse(Strings::decoImageTooLarge());
      return false;
    }
  } else if (double(pw) * double(ph) > kMaxPixels) {
    refuse(Strings::decoImageTooLarge());
    return false;
  }
  // If the animation cannot be decoded, the file goes on to the readers below.
  if (WebPCodec::IsAnimatedFile(file)) {
    if (decodeSampledWebP(WebPCodec::ReadFileCapped(file), kMaxBgFrames, kMaxBgSide, frames, delays))
      return finalizeFrames(frames, delays);
    frames.clear();
    delays.clear();
  }
  if (video) {
    if (!VideoCodec::IsAvailable()) {
      refuse(Strings::decoMsgVideoBridgeMissing());
      return false;
    }
    int64_t vw = 0, vh = 0;
    // A video whose size cannot be read is not refused here; the extraction itself decides.
    if (VideoCodec::PeekInfo(file, vw, vh) && (vw > kMaxVideoSide || vh > kMaxVideoSide)) {
      refuse(Strings::decoVideoResTooHigh());
      return false;
    }
    if (busy) busy(true);
    bool ok = false;
    try {
      ok = VideoCodec::ExtractFrames(file, frames, delays, kMaxBgFrames, 5000, 0, 0, kMaxBgSide);
    } catch (...) {
      if (busy) busy(false);
      throw;
    }
    if (busy) busy(false);
    // A video ends here either way; it is not tried as a picture.
    if (ok && !frames.empty() && finalizeFrames(frames, delays)) return true;
    frames.clear();
    delays.clear();
    return false;
  }
  const bool gif = lowerName(file, ".gif");
  // A GIF's frames are composed on its whole logical screen, which a small file can
  // declare huge: its header is held to the same area.
  if (int64_t gw = 0, gh = 0; gif && fw::PixbufAnimation::ProbeSize(file.NativePath(), gw, gh) &&
                              double(gw) * double(gh) > kMaxPixels) {
    refuse(Strings::decoImageTooLarge());
    return false;
  }
  // The video codec is the first choice for a GIF when it is available. If it fails, sampledGif
  // tries, and after that the file is loaded as one still picture.
  if (gif && VideoCodec::IsAvailable()) {
    if (VideoCodec::ExtractFrames(file, frames, delays, kMaxBgFrames, 15000, 0, 0, kMaxBgSide) && !frames.empty())
      return finalizeFrames(frames, delays);
    frames.clear();
    delays.clear();
  }
  if (gif && sampledGif(file, frames, delays)) return finalizeFrames(frames, delays);
  frames.clear();
  delays.clear();
  std::shared_ptr<MyPicture> pic;
  try {
    pic = MyPicture::New(file, false);
  } catch (const fw::RuntimeException&) {
    return false;
  }
  if (!pic || pic->Width == 0) return false;
  int64_t count = 1;
  try {
    // A frame count that cannot be read makes the picture a still one instead of failing the
    // import.
    count = std::max<int64_t>(pic->GetFrameCount(), 1);
  } catch (const fw::RuntimeException&) {
    count = 1;
  }
  // For other formats with several frames. A GIF that gets this far was not readable as an
  // animation and is kept as its single picture.
  if (count >= 2 && !gif) {
    PropImportServices().ExtractGifFrames(pic, frames, delays);
    if (!frames.empty()) return finalizeFrames(frames, delays);
    frames.clear();
    delays.clear();
  }
  frames.push_back(pic);
  delays.push_back(0);
  return finalizeFrames(frames, delays);
}

// An unknown id returns before the state is touched. On success the stored frames are shared with
// the decoration, not copied, and zoom and offset start afresh.
bool loadBakedAsBackground(DecorationEditorState& s, int64_t id) {
  auto deco = DecorationManager::GetByID(id);
  if (!deco) return false;
  s.mBgFrames.clear();
  s.mBgDelays.clear();
  if (deco->isAnimated && !deco->webpFrames.empty()) {
    for (size_t i = 0; i < deco->webpFrames.size(); ++i) {
      // A null frame is left out together with its delay, so the two lists keep matching. A frame
      // without a delay gets 100 ms.
      if (!deco->webpFrames[i]) continue;
      s.mBgFrames.push_back(deco->webpFrames[i]);
      s.mBgDelays.push_back(i < deco->webpDelays.size() ? deco->webpDelays[i] : 100);
    }
  } else if (deco->PIC) {
    s.mBgFrames.push_back(deco->PIC);
    s.mBgDelays.push_back(0);
  }
  if (s.mBgFrames.empty()) return false;
  s.mBgPic = s.mBgFrames.front();
  s.mBgMode = 3;
  s.mBgScale = 1.0;
  s.mBgOffsetX = s.mBgOffsetY = 0;
  return true;
}

void useImportedFrames(DecorationEditorState& s, Frames frames, Delays delays) {
  // The first frame has to be taken before the list is moved away on the next line.
  s.mBgPic = frames.empty() ? nullptr : frames.front();
  s.mBgFrames = std::move(frames);
  s.mBgDelays = std::move(delays);
  s.mBgMode = 3;
  s.mBgScale = 1.0;
  s.mBgOffsetX = s.mBgOffsetY = 0;
}

}  // namespace DecorationDesign
