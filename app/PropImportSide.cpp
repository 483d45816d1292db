#include "app/PropImportSide.h"

#include <memory>

#include "graphics/APNGCodec.h"
#include "graphics/GifFrames.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoCodec.h"
#include "graphics/libmf.h"
#include "graphics/libwebp.h"
#include "props/PropImport.h"
#include "windows/avatar/animavatarimport.h"
#include "windows/avatar/avatarimport.h"

namespace {

using Frames = std::vector<std::shared_ptr<MyPicture>>;

bool isAnimatedGif(MyPicture& picture) {
  return GifFrames::IsGifName(picture.mMacFramesFile) && GifFrames::Count(picture.mMacFramesFile) >= 2;
}

class ProgramImport : public PropImportServices {
public:
  bool IsAPNGFile(const fw::FolderItem& file) override { return APNGCodec::IsAPNGFile(file); }
  Frames DecodeAPNGFile(const fw::FolderItem& file, std::vector<int64_t>& delays) override {
    int64_t loops = 0;
    return APNGCodec::DecodeAPNGFile(file, delays, loops);
  }
  bool WebPAvailable() override { return libwebp::IsAvailable(); }

  bool VideoAvailable() override { return VideoCodec::IsAvailable(); }
  VideoOpen OpenVideo(const fw::FolderItem& file) override {
    VideoOpen out;
    int64_t w = 0, h = 0;
    double fps = 0;
    void* handle = libmf::MFOpen(file.NativePath(), w, h, out.seconds, fps);
    if (!handle) return out;
    out.opened = true;
    out.durationMs = libmf::MFGetDuration(handle);
    libmf::MFClose(handle);
    return out;
  }
  bool ExtractFrames(const fw::FolderItem& file, Frames& frames, std::vector<int64_t>& delays, int64_t budget,
                     int64_t spanMs, double fps, int64_t startMs, int64_t sizeCap) override {
    return VideoCodec::ExtractFrames(file, frames, delays, budget, spanMs, fps, startMs, sizeCap);
  }
  bool LastExtractOutOfMemory() override { return VideoCodec::lastExtractOutOfMemory; }

  // A GIF's frames come from the file with its own delays, as many as an animated prop of
  // that canvas keeps; the picture model decodes them only stepwise, for playing.
  int64_t FrameCount(MyPicture& picture) override {
    if (GifFrames::IsGifName(picture.mMacFramesFile)) return std::max<int64_t>(1, GifFrames::Count(picture.mMacFramesFile));
    return PropImportServices::FrameCount(picture);
  }
  Frames OpenMultipleFrames(const std::shared_ptr<MyPicture>& picture) override {
    if (picture && isAnimatedGif(*picture)) {
      std::vector<int64_t> delays;
      if (auto frames = GifFrames::Decode(picture->mMacFramesFile, delays); !frames.empty()) return frames;
    }
    return PropImportServices::OpenMultipleFrames(picture);
  }
  void ExtractGifFrames(const std::shared_ptr<MyPicture>& picture, Frames& frames, std::vector<int64_t>& delays) override {
    if (picture && isAnimatedGif(*picture)) {
      frames = GifFrames::Decode(picture->mMacFramesFile, delays);
      if (!frames.empty()) return;
    }
    PropImportServices::ExtractGifFrames(picture, frames, delays);
  }

  void LoadAnimatedFrames(const Frames& frames, const std::vector<int64_t>& delays, bool flag) override {
    auto w = animavatarimport::Instance();
    w->loadAnimatedFrames(frames, delays, flag, true, false);
    w->Show();
  }
  void LoadImage(const std::shared_ptr<MyPicture>& picture) override { avatarimport::Instance()->loadimage(picture); }
  void LoadNewPropImage(const std::shared_ptr<MyPicture>& blank) override {
    auto w = avatarimport::Instance();
    w->loadimage(blank);
    w->AsNewProp();
  }
};

}  // namespace

void InstallPropImport() { PropM::SetImportServices(std::make_shared<ProgramImport>()); }
