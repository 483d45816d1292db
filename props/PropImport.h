#pragma once
// Props from a file: a still picture is cut into props of the chosen format and size; an
// animated WebP, animated PNG, animated GIF (while WebP is available) or a video becomes
// one animated prop, saved at once in silent mode (folder imports) or handed to the import
// windows. The codecs, the video bridge and the windows it needs come through
// PropImportServices, which the layers that own them install.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"

class MyPicture;

class PropImportServices {
public:
  virtual ~PropImportServices() = default;
  // ---- codecs
  virtual bool IsAPNGFile(const fw::FolderItem&) { return false; }
  virtual std::vector<std::shared_ptr<MyPicture>> DecodeAPNGFile(const fw::FolderItem&, std::vector<int64_t>&) {
    return {};
  }
  virtual bool WebPAvailable() { return true; }
  // The video bridge: whether it is there, the open call's duration (bridge ms, else its
  // seconds; opened false when the video cannot be opened) and the frame extraction.
  struct VideoOpen {
    bool opened = false;
    int64_t durationMs = 0;  // the bridge's duration; 0 or less when it has none
    double seconds = 0;      // the open call's duration
  };
  virtual bool VideoAvailable() { return false; }
  virtual VideoOpen OpenVideo(const fw::FolderItem&) { return {}; }
  virtual bool ExtractFrames(const fw::FolderItem&, std::vector<std::shared_ptr<MyPicture>>&, std::vector<int64_t>&,
                             int64_t budget, int64_t spanMs, double fps, int64_t startMs, int64_t sizeCap) {
    (void)budget; (void)spanMs; (void)fps; (void)startMs; (void)sizeCap;
    return false;
  }
  virtual bool LastExtractOutOfMemory() { return false; }
  // ---- pictures: a picture read from the file (width 0 when it is none), its frame count
  // and its frames, and a GIF's frames with their delays.
  // The defaults read the frames the picture model holds (mMacFrames), 100 ms each; the
  // animation players install the GIF decoder with its real delays.
  virtual std::shared_ptr<MyPicture> OpenPicture(const fw::FolderItem& file);
  virtual int64_t FrameCount(MyPicture& picture);
  virtual std::vector<std::shared_ptr<MyPicture>> OpenMultipleFrames(const std::shared_ptr<MyPicture>& picture);
  virtual void ExtractGifFrames(const std::shared_ptr<MyPicture>& picture, std::vector<std::shared_ptr<MyPicture>>& frames,
                                std::vector<int64_t>& delays);
  // ---- the import windows (opened and shown)
  virtual void LoadAnimatedFrames(const std::vector<std::shared_ptr<MyPicture>>&, const std::vector<int64_t>&,
                                  bool flag) { (void)flag; }
  virtual void EditorLoadFrames(const std::vector<std::shared_ptr<MyPicture>>&, const std::vector<int64_t>&,
                                bool flag, int64_t speed) { (void)flag; (void)speed; }
  virtual bool EditorLoadVideo(const fw::FolderItem&) { return false; }
  virtual void LoadImage(const std::shared_ptr<MyPicture>&) {}
  // A blank picture in the still import window, to be made into a new prop.
  virtual void LoadNewPropImage(const std::shared_ptr<MyPicture>&) {}
  // Which of the windows above the layer that owns it has installed (LoadImage,
  // LoadAnimatedFrames, EditorLoadFrames); until then a hand-off to it is refused.
  enum class ImportWindow { Still, Animated, Editor };
  virtual bool ImportWindowInstalled(ImportWindow which) { (void)which; return false; }
  // True (after a beep, the editor brought forward) while a prop editor is in use.
  virtual bool PropEditorInUse();
};

namespace PropM {
PropImportServices& ImportServices();
void SetImportServices(std::shared_ptr<PropImportServices> services);  // nullptr: the defaults

constexpr int64_t kMaxVideoBytes = 524288000;
constexpr int64_t kMaxVideoMs = 900000;

// True when nothing was imported (refused or failed); false when props were made, the
// material went to a window, or the user cancelled the chooser.
bool CreateAvatarFromFile(bool flag, const fw::FolderItem& file, bool direct, bool silent);
}  // namespace PropM
