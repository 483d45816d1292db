// Pictures, GIFs and videos made into stored decorations, and the local copy of the worn one.
#include <algorithm>
#include <chrono>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoCodec.h"
#include "graphics/WebPCodec.h"
#include "graphics/libwebp.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "props/PropImport.h"
#include "props/decorations/DecorationManager.h"

namespace DecorationManager {

namespace {
// Turns files and pictures into stored decorations. ImportFromFile picks a route: a WebP is kept
// as it is, videos and GIFs become frame lists that importFramesAsWebP scales and encodes, and the
// rest is re-encoded as one PNG. These routes meet in ImportPNG, which derives the id from the
// bytes, decodes them, writes the file and then enters the result in mDecos. Ids start at 1, so a
// return of 0 means nothing was imported. SaveCurrentlyWornToDisk instead hands a decoration held
// only in memory to SaveLocal.
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0x88, 0x00);
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0x00, 0x00);
constexpr fw::Color kDarkRed = fw::Color::RGB(0xAA, 0x00, 0x00);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
constexpr fw::Color kAmber = fw::Color::RGB(0xFF, 0x88, 0x00);
void log(int64_t category, const std::string& text, fw::Color c) { Globals::DebugLogCat(category, text, c); }

// Every animated decoration's frame budget: 75 frames of at most 15 s, 512 on the longest side.
bool extractFrames(const fw::FolderItem& file, std::vector<std::shared_ptr<MyPicture>>& frames,
                   std::vector<int64_t>& delays) {
  return VideoCodec::ExtractFrames(file, frames, delays, 75, 15000, 0, 0, 512);
}

// The cap is inclusive: a size equal to kImportCap passes. The refusal is logged here, so callers
// only have to return 0.
bool tooBig(int64_t size) {
  if (size <= kImportCap) return false;
  log(Globals::UI, "[DecorationManager.ImportPNG] deco too big " + std::to_string(size) + "B > 512KB cap; rejecting",
      kRed);
  return true;
}

// A still picture's PNG bytes; empty when it has no native picture or the encoder fails.
std::string pngOf(const MyPicture& picture) {
  auto native = picture.mNativePic ? picture.mNativePic : picture.RBPicture();
  if (!native) return {};
  try {
    return native->ToData(fw::Picture::FormatPNG).ToString();
  } catch (const fw::RuntimeException&) {
    return {};
  }
}
}  // namespace

int64_t ImportFromFile(const fw::FolderItem& file, const std::string& name) {
  if (!file || !file.Exists()) return 0;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  // A WebP loop count of 0 means the animation repeats without end.
  const int64_t loops = 0;
  std::string head;
  try {
    auto s = fw::BinaryStream::Open(file);
    // Twelve bytes cover the RIFF tag, the length field and the WEBP tag, which is enough to
    // recognise the container.
    head = s ? s->Read(12) : std::string();
  } catch (const fw::RuntimeException&) {
    // An unreadable head counts as not WebP, so the checks below still get their turn.
    head.clear();
  }
  // Content is tested before the name, so a WebP that carries another extension still takes this
  // route and keeps its animation.
  if (fw::WebP::IsWebP(head)) {
    // A WebP is stored as it is; the store's size cap decides, so it is read no further.
    if (tooBig(file.Length())) return 0;
    try {
      auto s = fw::BinaryStream::Open(file);
      if (!s) return 0;
      std::string bytes = s->Read(s->Length());
      s->Close();
      if (bytes.empty()) return 0;
      return ImportPNG(name, bytes);
    } catch (const fw::RuntimeException&) {
      return 0;
    }
  }
  if (VideoCodec::IsVideoFile(file)) {
    // Videos have no second decoder to fall back on, so the import ends here; GIFs further down do
    // have one.
    if (!VideoCodec::IsAvailable()) {
      log(Globals::UI, "[DecorationManager.ImportFromFile] Reelhost not available; cannot import " + file.Name(), kRed);
      return 0;
    }
    if (extractFrames(file, frames, delays)) return importFramesAsWebP(name, frames, delays, loops);
    log(Globals::UI, "[DecorationManager.ImportFromFile] video extract failed " + file.Name(), kRed);
    return 0;
  }
  const std::string lower = fw::String::Lowercase(file.Name());
  if (VideoCodec::IsAvailable() && lower.size() >= 4 && lower.ends_with(".gif")) {
    log(Globals::GFX,
        "[DecorationManager.ImportFromFile] GIF " + std::to_string(file.Length()) + "B routed through Reelhost (" +
            file.Name() + ")",
        kGreen);
    if (extractFrames(file, frames, delays)) return importFramesAsWebP(name, frames, delays, loops);
    log(Globals::GFX,
        "[DecorationManager.ImportFromFile] Reelhost ExtractFrames failed for GIF " + file.Name() +
            ", trying native decoder as fallback",
        kDarkRed);
    // A failed extraction may have left some frames behind. Both lists must be empty before the
    // native decoder fills them, or the two results would mix.
    frames.clear();
    delays.clear();
  }
  PropImportServices& services = PropM::ImportServices();
  auto picture = services.OpenPicture(file);
  if (!picture || picture->Width == 0) return 0;
  picture->EnsureMacFramesLoaded();
  // A still picture counts as one frame. An animated one with fewer than two frames also falls
  // through to the PNG route.
  const int64_t count = picture->isAnimated() ? services.FrameCount(*picture) : 1;
  if (count >= 2) {
    services.ExtractGifFrames(picture, frames, delays);
    if (frames.empty()) return 0;
    return importFramesAsWebP(name, frames, delays, loops);
  }
  // The id will come from these re-encoded bytes, not from the bytes of the file that was opened.
  const std::string png = pngOf(*picture);
  if (png.empty()) return 0;
  return ImportPNG(name, png);
}

// Works on the caller's own list: scaling replaces the frames in it. Encodes at quality 92, and
// once more at 80 if the result is over the cap.
int64_t importFramesAsWebP(const std::string& name, std::vector<std::shared_ptr<MyPicture>>& frames,
                           std::vector<int64_t>& delays, int64_t loopCount) {
  if (frames.empty()) return 0;
  if (!libwebp::IsAvailable()) {
    log(Globals::UI, "[DecorationManager.importFramesAsWebP] libwebp unavailable", kRed);
    return 0;
  }
  // Extraction limits only the longest side to 512, so height still matters here: frames of
  // 512x288 are scaled by 128/288 to 227x128.
  ScaleFramesToFit(frames, 512, 128);
  std::string bytes = WebPCodec::EncodeAnimated(frames, delays, 92, loopCount);
  if (bytes.empty()) {
    log(Globals::UI, "[DecorationManager.importFramesAsWebP] EncodeAnimated returned empty", kRed);
    return 0;
  }
  if (int64_t(bytes.size()) > kImportCap) {
    log(Globals::UI, "[DecorationManager.importFramesAsWebP] " + std::to_string(bytes.size()) + "B > cap, retry q80",
        kAmber);
    std::string second = WebPCodec::EncodeAnimated(frames, delays, 80, loopCount);
    // The second result is taken only when it is smaller. It may still exceed the cap, in which
    // case ImportPNG refuses it.
    if (!second.empty() && second.size() < bytes.size()) bytes = std::move(second);
  }
  return ImportPNG(name, bytes);
}

// The first frame alone decides whether to scale and by how much, and the others get the same
// target size. Frames are never enlarged. For a box of 512x128, 1024x512 gives factors 0.5 and
// 0.25; the smaller one wins and the result is 256x128.
void ScaleFramesToFit(std::vector<std::shared_ptr<MyPicture>>& frames, int64_t maxWidth, int64_t maxHeight) {
  if (frames.empty() || !frames[0]) return;
  const int64_t w = frames[0]->Width, h = frames[0]->Height;
  if (w <= 0 || h <= 0) return;
  if (w <= maxWidth && h <= maxHeight) return;
  const double scale = std::min(double(maxWidth) / double(w), double(maxHeight) / double(h));
  // Fractions are dropped, so a very flat picture could reach zero: 8000x10 scaled by 0.064 has
  // height 0.64, which is raised to 1.
  const int64_t nw = std::max<int64_t>(1, int64_t(double(w) * scale));
  const int64_t nh = std::max<int64_t>(1, int64_t(double(h) * scale));
  for (auto& frame : frames) {
    if (!frame) continue;
    // A frame that cannot be resized stays in place, which keeps the list in step with the delays.
    if (auto copy = frame->Resize(nw, nh, 7, false)) frame = copy;
  }
  log(Globals::UI,
      "[DecorationManager.ScaleFramesToFit] " + std::to_string(w) + "x" + std::to_string(h) + " -> " +
          std::to_string(nw) + "x" + std::to_string(nh) + " (" + std::to_string(frames.size()) + " frames)",
      kGreen);
}

// Takes PNG or WebP bytes; the decoder reports which. The id depends on the bytes alone, so
// importing the same picture again writes the same file and replaces the same entry.
int64_t ImportPNG(const std::string& name, const std::string& bytes) {
  if (bytes.empty()) return 0;
  if (tooBig(int64_t(bytes.size()))) return 0;
  if (!Globals::App.UserSupport) return 0;
  const int64_t id = ComputeIDFromPNG(bytes);
  if (id < 1) return 0;
  fw::FolderItem folder = Folder();
  if (!folder) return 0;
  if (!folder.Exists() && !folder.CreateFolder()) return 0;
  bool animated = false;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  std::string format;
  // Decoding comes before writing, so bytes that cannot be shown do not reach the folder.
  auto picture = decodeImageBytes(bytes, animated, frames, delays, format, true);
  if (!picture || picture->Width < 1) {
    log(Globals::UI,
        "[DecorationManager.ImportPNG] decode failed id=" + std::to_string(id) + " bytes=" +
            std::to_string(bytes.size()),
        kOrange);
    return 0;
  }
  try {
    // Init later finds the picture by this name: the plain id, then the format as extension.
    fw::SaveAtomically(folder.Child(std::to_string(id) + "." + format), bytes);
  } catch (const fw::IOException& e) {
    log(Globals::UI,
        "[DecorationManager.ImportPNG] IO error " + std::to_string(e.ErrorNumber()) + " writing " + format +
            " id=" + std::to_string(id),
        kOrange);
    return 0;
  }
  if (!mDecos) mDecos = std::make_unique<Registry>();
  auto deco = std::make_shared<NametagDecoration>(id, "", name, picture, true);
  deco->format = format;
  deco->hasDiskFile = true;
  deco->rawBytes = bytes;
  deco->addedAt = NowSeconds();
  deco->isAnimated = animated;
  // A still has nothing left to decode. For an animation this stays false, and PaintFor asks for
  // the full decode on hover.
  deco->framesDecoded = !animated;
  (*mDecos)[id] = deco;
  if (animated) StartAnimTimerIfNeeded();
  return id;
}

// Returns true once SaveLocal has been given the bytes; write errors are logged there and not
// passed back.
bool SaveCurrentlyWornToDisk() {
  const int64_t id = Pref::currentDecorationID;
  if (id < 1) return false;
  auto deco = GetByID(id);
  if (!deco || deco->hasDiskFile) return false;
  // A width of 1 is the placeholder of a picture not decoded yet, which is not worth saving.
  if (!deco->PIC || deco->PIC->Width <= 1) return false;
  const std::string format = deco->format.empty() ? "png" : deco->format;
  // The original bytes are preferred because they keep an animation; encoding PIC would give a
  // single still.
  if (!deco->rawBytes.empty()) {
    SaveLocal(id, deco->CRC, deco->Name, deco->Uploader, deco->rawBytes, format);
    return true;
  }
  const std::string png = pngOf(*deco->PIC);
  if (png.empty()) return false;
  SaveLocal(id, deco->CRC, deco->Name, deco->Uploader, png, "png");
  return true;
}

}  // namespace DecorationManager
