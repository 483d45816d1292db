// Importing props from picture, animation and video files.
#include "props/PropImport.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/GifFrames.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoCodec.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropAnimHolds.h"
#include "props/PropPaste.h"

// Turns one picture, animation or video file into props, or hands it on for editing.
// CreateAvatarFromFile tries WebP by the first bytes, then animated PNG, then video by name, and
// opens whatever remains as a picture. The animated routes produce frames with delays in
// milliseconds, which are either saved silently or, after asking the user, passed on through the
// replaceable PropImportServices object. The bool that comes back is inverted: true means refused
// or failed, false means dealt with, and a cancel counts as dealt with.
std::shared_ptr<MyPicture> PropImportServices::OpenPicture(const fw::FolderItem& file) {
  try {
    return std::make_shared<MyPicture>(file, false);
  } catch (const fw::RuntimeException&) {
    // The null pointer becomes the true (failed) result in CreateAvatarFromFile. Exceptions other
    // than RuntimeException still pass through to the caller.
    return nullptr;
  }
}

bool PropImportServices::PropEditorInUse() { return PropM::PropEditorInUse(); }

// The frames are loaded before the picture is asked whether it is animated, so the answer rests on
// the loaded state. A still counts as 1, and the caller treats 2 or more as an animation.
int64_t PropImportServices::FrameCount(MyPicture& picture) {
  picture.EnsureMacFramesLoaded();
  return picture.isAnimated() ? picture.GetFrameCount() : 1;
}

namespace {

// A GIF whose frames take 32 MiB or more is played as a stream: decoded whole it could hold
// gigabytes, so its export builds the frames one at a time, as many as a budget holds.
bool streamedGif(const MyPicture& picture) {
  // Both tests are needed: OpenMultipleFrames and ExtractGifFrames give the file itself to the GIF
  // decoder, so a streamed picture of another kind has to take the ordinary path.
  return picture.mLinuxStreamOn && GifFrames::IsGifName(picture.mMacFramesFile);
}

}  // namespace

std::vector<std::shared_ptr<MyPicture>> PropImportServices::OpenMultipleFrames(
    const std::shared_ptr<MyPicture>& picture) {
  if (!picture || picture->Width == 0) return {};
  std::vector<std::shared_ptr<MyPicture>> out;
  if (streamedGif(*picture)) {
    std::vector<int64_t> delays;
    for (auto& f : GifFrames::Decode(picture->mMacFramesFile, delays))
      if (f) out.push_back(f);  // a frame that cannot be built is left out
    // When the decoder built nothing, control goes on to the frames the picture itself holds.
    if (!out.empty()) return out;
  }
  const bool fromFile = picture->mMacFramesFile && picture->mMacFrameDelays.size() >= 2;
  // A stepwise decode holds only some frames: every one is built first.
  if (fromFile) picture->EnsureAllFramesSync();
  if (fromFile || picture->isAnimated()) {
    for (const auto& f : picture->mMacFrames)
      if (f) out.push_back(MyPicture::New(f->Copy(), GdiPlus::Format32bppARGB));
    if (!out.empty()) return out;
  }
  // A still picture (or an animation none of whose frames could be built): a copy, so the
  // props made of it never share pixels with the picture the caller keeps.
  if (picture->mNativePic) out.push_back(picture->MakeCopy(1.0f, GdiPlus::Format32bppARGB));
  return out;
}

// Fills frames and delays side by side for an animated picture. If there is nothing to extract,
// both lists are left as they came, which the caller recognises by frames still being empty.
void PropImportServices::ExtractGifFrames(const std::shared_ptr<MyPicture>& picture,
                                          std::vector<std::shared_ptr<MyPicture>>& frames,
                                          std::vector<int64_t>& delays) {
  if (!picture) return;
  if (streamedGif(*picture)) {
    std::vector<int64_t> ms;
    auto built = GifFrames::Decode(picture->mMacFramesFile, ms);
    // A frame that cannot be built shows the one before it, as the picture would.
    std::vector<std::shared_ptr<MyPicture>> kept;
    std::vector<int64_t> keptMs;
    for (size_t i = 0; i < built.size(); ++i) {
      // Built frames {none, A, none, B} with delays {50, 60, 70, 80} become A, A, B with 60, 70,
      // 80. A gap at the start has no earlier frame to repeat, so it is dropped together with its
      // delay and the two lists stay in step.
      auto f = built[i] ? built[i] : kept.empty() ? nullptr : kept.back();
      if (!f) continue;
      kept.push_back(f);
      keptMs.push_back(ms[i]);
    }
    if (!kept.empty()) {
      frames = std::move(kept);
      delays = std::move(keptMs);
      return;
    }
  }
  picture->EnsureAllFramesSync();
  const int64_t n = picture->GetFrameCount();
  if (n < 1) return;
  frames.assign(size_t(n), nullptr);
  for (int64_t i = 0; i < n; ++i) {
    // MakeCopy takes the frame that is selected, so the selection has to come first. The picture
    // is left standing on its last frame.
    picture->SelectFrame(i);
    frames[size_t(i)] = picture->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  }
  delays.clear();
  // The frame-delay property: the values' byte length at 4, then hundredths from 12 on.
  const int64_t size = picture->GetPropertyItemSize(0x5100);
  fw::MemoryBlock block(size);
  picture->GetPropertyItem(0x5100, size, &block);
  // The length field occupies bytes 4 to 7, so a property shorter than 8 bytes cannot even be
  // asked for its count.
  bool whole = size >= 8;
  if (whole) {
    block.SetLittleEndian(true);
    // A byte length of 12 means 3 values, at offsets 12, 16 and 20, so the property must be at
    // least 24 bytes. A stored 7 becomes 70 ms. The loop checks each offset against the real size
    // because the count comes from the data.
    const int64_t count = int64_t(block.UInt32Value(4)) / 4;
    for (int64_t k = 0; k < count && whole; ++k) {
      if (12 + 4 * k + 4 > size) whole = false;
      else delays.push_back(int64_t(block.UInt32Value(12 + 4 * k)) * 10);
    }
  }
  // If the property is absent or shorter than its own count claims, n values of 100 ms go in
  // behind those already read, so there is a delay for each frame.
  if (!whole) delays.insert(delays.end(), size_t(n), 100);
  while (delays.size() < frames.size()) delays.push_back(100);
}

namespace PropM {
namespace {
using Frames = std::vector<std::shared_ptr<MyPicture>>;

// Returned by reference so that SetImportServices can replace the pointer itself. The default
// object is created on first use.
std::shared_ptr<PropImportServices>& servicesRef() {
  static std::shared_ptr<PropImportServices> s = std::make_shared<PropImportServices>();
  return s;
}

void log(const std::string& text, int rgb) {
  Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
}

// Replaces each %1 in the text. The search resumes behind the inserted value, so a value that
// itself contains %1 is not expanded again and the loop ends.
std::string with(std::string text, const std::string& value) {
  for (size_t at = 0; (at = text.find("%1", at)) != std::string::npos; at += value.size()) text.replace(at, 2, value);
  return text;
}

std::string oneDecimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The first `limit` bytes of the file (all of it for −1).
std::string fileBytes(const fw::FolderItem& file, int64_t limit) {
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (limit < 0) return std::string(std::istreambuf_iterator<char>(in), {});
  // The buffer starts at the full limit and is cut to what was really read, so a file shorter than
  // the limit gives a shorter string and an unreadable one gives an empty string.
  std::string head(size_t(limit), '\0');
  in.read(head.data(), limit);
  head.resize(size_t(in.gcount()));
  return head;
}

enum class Mode { Cancel, Manual, Auto };
// Asks how an animation should be imported, with the value (a frame count or a length in seconds)
// put into the question. Whatever is neither the cancel nor the manual button counts as Auto.
Mode chooser(const std::string& value) {
  fw::MessageDialog d;
  d.Message = with(Strings::animImportChooseMode(), value);
  d.ActionButton.Caption = Strings::animImportAutoBtn();
  d.AlternateActionButton.Caption = Strings::animImportManualBtn();
  d.AlternateActionButton.Visible = true;
  d.CancelButton.Visible = true;
  fw::MessageDialogButton* pressed = d.ShowModal();
  if (pressed == &d.CancelButton) return Mode::Cancel;
  if (pressed == &d.AlternateActionButton) return Mode::Manual;
  return Mode::Auto;
}

// Last step for decoded frames. A silent import saves at once and negates the result, since
// SaveAnimatedPropSilent returns true on success while this returns true on failure. Otherwise two
// or more frames bring up the question, and a single frame goes straight to LoadAnimatedFrames. A
// cancel returns false, as the user's choice is not a failure.
bool deliver(PropImportServices& s, const Frames& frames, const std::vector<int64_t>& delays, bool flag,
             bool silent) {
  if (silent) return !SaveAnimatedPropSilent(frames, delays, flag, true, false);
  if (frames.size() >= 2) {
    switch (chooser(std::to_string(frames.size()))) {
      case Mode::Cancel: return false;
      case Mode::Manual: s.EditorLoadFrames(frames, delays, flag, 100); return false;
      case Mode::Auto: break;
    }
  }
  s.LoadAnimatedFrames(frames, delays, flag);
  return false;
}

// The cheap checks come first: library present, file size, then duration. The frames are extracted
// only once the import is silent or the user chose Auto, so a cancel or the manual editor, which
// gets the file itself, costs no extraction here.
bool importVideo(PropImportServices& s, bool flag, const fw::FolderItem& file, bool silent) {
  const std::string name = file.Name();
  if (!s.VideoAvailable()) {
    log("[video] the Reelhost library was not found; the video cannot be imported: " + name, 0xCC0000);
    if (!silent) fw::MessageBox(Strings::decoMsgVideoBridgeMissing());
    return true;
  }
  if (file.Length() > kMaxVideoBytes) {
    const std::string mb = std::to_string(int64_t(double(file.Length()) / 1048576.0));
    log("[video] skipped (too large " + mb + " MB): " + name, 0xCC8800);
    if (!silent) fw::MessageBox(with(Strings::bagVideoTooLarge(), mb));
    return true;
  }
  int64_t duration = 0;
  // The duration in milliseconds is preferred, with the seconds as a substitute: 12.5 s gives
  // 12500. A video that does not open keeps 0, passes the length limit, and is left for the
  // extraction to accept or refuse.
  if (auto v = s.OpenVideo(file); v.opened) duration = v.durationMs > 0 ? v.durationMs : int64_t(1000.0 * v.seconds);
  if (duration > kMaxVideoMs) {
    const std::string minutes = oneDecimal(double(duration) / 60000.0);
    log("[video] skipped (too long " + minutes + " min): " + name, 0xCC8800);
    if (!silent) fw::MessageBox(with(Strings::bagVideoTooLong(), minutes));
    return true;
  }
  Frames frames;
  std::vector<int64_t> delays;
  // Shared by the silent and the Auto route. It fills frames and delays through the captured
  // references, so both lists are meant to be read after it has returned true.
  auto extract = [&] { return s.ExtractFrames(file, frames, delays, 150, 10000, 0.0, 0, 220); };
  if (silent) return !extract() || !SaveAnimatedPropSilent(frames, delays, flag, true, false);
  switch (chooser(oneDecimal(double(duration) / 1000.0) + "s")) {
    case Mode::Cancel: return false;
    case Mode::Manual: s.EditorLoadVideo(file); return false;
    case Mode::Auto: break;
  }
  if (extract()) {
    s.LoadAnimatedFrames(frames, delays, flag);
    return false;
  }
  log("[video] CreateAvatarFromFile: extract failed for " + name, 0xCC0000);
  // Silent imports have returned by now, so the message box needs no check of the flag.
  fw::MessageBox(s.LastExtractOutOfMemory() ? Strings::video_import_nomemory() : Strings::video_import_failed());
  return true;
}

// Reads the first frame, so the list must not be empty; the callers test that before they log.
std::string size(const Frames& f) {
  return std::to_string(f[0]->Width) + "x" + std::to_string(f[0]->Height) + " frames=" + std::to_string(f.size());
}
}  // namespace

PropImportServices& ImportServices() { return *servicesRef(); }
void SetImportServices(std::shared_ptr<PropImportServices> s) {
  // A null pointer brings back a fresh default object, so ImportServices has something to
  // dereference.
  servicesRef() = s ? std::move(s) : std::make_shared<PropImportServices>();
}

bool CreateAvatarFromFile(bool flag, const fw::FolderItem& file, bool direct, bool silent) {
  // Refused before the file is touched, because the prop editor is already in use.
  if (PropEditorInUse()) return true;
  auto& s = ImportServices();
  const std::string name = file.Name();
  // Only a WebP is read whole here: a video may be hundreds of megabytes.
  if (fw::WebP::IsWebP(fileBytes(file, 12))) {
    // A dropped file or a script's picture can be any size: past the decoder's cap it is
    // refused before a byte is read.
    const std::string bytes = WebPCodec::ReadFileCapped(file);
    if (bytes.empty()) {
      log("[webp] CreateAvatarFromFile: too large or unreadable, " + name, 0xCC0000);
      return true;
    }
    if (WebPCodec::IsAnimated(bytes)) {
      std::vector<int64_t> delays;
      int64_t loops = 0;
      auto frames = WebPCodec::DecodeAnimated(bytes, delays, loops);
      if (frames.empty()) {
        log("[webp] CreateAvatarFromFile: animated decode failed for " + name, 0xCC0000);
        return true;
      }
      log("[webp] CreateAvatarFromFile: animated " + size(frames), 0x008800);
      return deliver(s, frames, delays, flag, silent);
    }
    auto still = WebPCodec::Decode(bytes);
    if (!still) {
      log("[webp] CreateAvatarFromFile: decode failed for " + name, 0xCC0000);
      return true;
    }
    // A still WebP is treated as an animation of one frame with a delay of 0, which lets it use
    // the same save and load calls as the animated files.
    const Frames one { still };
    const std::vector<int64_t> zero { 0 };
    if (silent) return !SaveAnimatedPropSilent(one, zero, flag, true, false);
    s.LoadAnimatedFrames(one, zero, flag);
    return false;
  }
  if (s.IsAPNGFile(file)) {
    std::vector<int64_t> delays;
    auto frames = s.DecodeAPNGFile(file, delays);
    if (!frames.empty()) {
      log("[apng] CreateAvatarFromFile: " + size(frames), 0x008800);
      return deliver(s, frames, delays, flag, silent);
    }
    log("[apng] decode returned 0 frames, falling through to static PNG path", 0xCC6600);
  }
  // An animated PNG that gave no frames goes on like any other file: a video by its name.
  if (VideoCodec::IsVideoFile(file)) return importVideo(s, flag, file, silent);
  auto picture = s.OpenPicture(file);
  if (!picture || picture->Width == 0) return true;
  const int64_t count = s.FrameCount(*picture);
  // Without WebP support an animation cannot be saved as a single prop, so it goes on to the
  // branches for ordinary pictures below.
  if (count >= 2 && s.WebPAvailable()) {
    Frames frames;
    std::vector<int64_t> delays;
    s.ExtractGifFrames(picture, frames, delays);
    if (frames.empty()) return true;
    if (silent) return !SaveAnimatedPropSilent(frames, delays, flag, true, false);
    log("[gif] CreateAvatarFromFile: animated " + size(frames), 0x008800);
    return deliver(s, frames, delays, flag, false);
  }
  // With either setting the props are made here, without passing through LoadImage.
  if (Pref::lockpropcreation || direct) {
    auto frames = s.OpenMultipleFrames(picture);
    // The animated flag needs one prop per frame. That holds with an import size of 0, where the
    // canvas is a single 44 pixel cell, and with format 0, which makes one advanced prop;
    // otherwise a frame may be cut into several cells.
    const int64_t extra =
        frames.size() >= 2 && (Pref::importavatarsize == 0 || Pref::propformat == 0) ? PropFlagAnimated : 0;
    // The frames are made into props from the last to the first, the same backward order
    // makepasteprops uses for its cells.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) makepasteprops(*it, flag, extra);
    return false;
  }
  s.LoadImage(picture);
  return false;
}

}  // namespace PropM
