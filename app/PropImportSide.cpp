/*
 * Answers the prop import's questions with the real codecs and hands its results to the import
 * windows. The first group of methods tests files, decodes frames and measures videos; the Load
 * and Editor methods then pass pictures or frames to a window. InstallPropImport registers one
 * shared object for all of this.
 */
#include "app/PropImportSide.h"

#include <algorithm>
#include <memory>

#include "graphics/APNGCodec.h"
#include "graphics/GifFrames.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoCodec.h"
#include "graphics/libmf.h"
#include "graphics/libwebp.h"
#include "props/PropImport.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/avatar/animavatarimport.h"
#include "windows/avatar/avatarimport.h"

bool ProgramImportServices::IsAPNGFile(const fw::FolderItem& file) { return APNGCodec::IsAPNGFile(file); }

ProgramImportServices::Frames ProgramImportServices::DecodeAPNGFile(const fw::FolderItem& file,
                                                                    std::vector<int64_t>& delays) {
  // The decoder needs somewhere to put the loop count, but the import has no use for it, so it is
  // dropped.
  int64_t loops = 0;
  return APNGCodec::DecodeAPNGFile(file, delays, loops);
}

bool ProgramImportServices::WebPAvailable() { return libwebp::IsAvailable(); }

bool ProgramImportServices::VideoAvailable() { return VideoCodec::IsAvailable(); }

PropImportServices::VideoOpen ProgramImportServices::OpenVideo(const fw::FolderItem& file) {
  VideoOpen out;
  int64_t w = 0, h = 0;
  double fps = 0;
  void* handle = libmf::MFOpen(file.NativePath(), w, h, out.seconds, fps);
  // A file that cannot be opened returns before opened is set, and there is no handle to close.
  if (!handle) return out;
  out.opened = true;
  // The duration is read from the open handle, so this must come before MFClose.
  out.durationMs = libmf::MFGetDuration(handle);
  libmf::MFClose(handle);
  return out;
}

bool ProgramImportServices::ExtractFrames(const fw::FolderItem& file, Frames& frames, std::vector<int64_t>& delays,
                                          int64_t budget, int64_t spanMs, double fps, int64_t startMs,
                                          int64_t sizeCap) {
  return VideoCodec::ExtractFrames(file, frames, delays, budget, spanMs, fps, startMs, sizeCap);
}

// The flag belongs to the codec and not to this object, so read it right after the extraction it
// concerns, before another one runs.
bool ProgramImportServices::LastExtractOutOfMemory() { return VideoCodec::lastExtractOutOfMemory; }

int64_t ProgramImportServices::FrameCount(MyPicture& picture) {
  // A GIF whose count comes back as 0 is reported as 1 frame, and a count of 12 stays 12. Pictures
  // with other names use the base class's count.
  if (GifFrames::IsGifName(picture.mMacFramesFile)) return std::max<int64_t>(1, GifFrames::Count(picture.mMacFramesFile));
  return PropImportServices::FrameCount(picture);
}

void ProgramImportServices::LoadAnimatedFrames(const Frames& frames, const std::vector<int64_t>& delays, bool flag) {
  auto w = animavatarimport::Instance();
  w->loadAnimatedFrames(frames, delays, flag, true, false);
  w->Show();
}

void ProgramImportServices::LoadImage(const std::shared_ptr<MyPicture>& picture) {
  avatarimport::Instance()->loadimage(picture);
}

void ProgramImportServices::LoadNewPropImage(const std::shared_ptr<MyPicture>& blank) {
  auto w = avatarimport::Instance();
  // The picture is loaded first, and AsNewProp then acts on the window that already holds it.
  w->loadimage(blank);
  w->AsNewProp();
}

void ProgramImportServices::EditorLoadFrames(const Frames& frames, const std::vector<int64_t>& delays, bool flag,
                                             int64_t speed) {
  auto w = PropEditorAdvanced::Instance();
  w->LoadFrames(frames, delays, flag, speed);
  w->Show();
}

bool ProgramImportServices::EditorLoadVideo(const fw::FolderItem& file) {
  auto w = PropEditorAdvanced::Instance();
  // The result goes back to the caller as well, so a refused file leaves the editor unshown and
  // the import can tell.
  const bool shown = w->LoadVideo(file);
  if (shown) w->Show();
  return shown;
}

void InstallPropImport() { PropM::SetImportServices(std::make_shared<ProgramImportServices>()); }
