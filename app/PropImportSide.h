#pragma once
// Picture, animation and video files into props in the running program: the codecs (APNG,
// the GIF frame count, the video bridge) and the import windows the prop import
// hands its material to (the still and animated import windows, the animated editor).
#include <memory>
#include <vector>

#include "props/PropImport.h"

class ProgramImportServices : public PropImportServices {
public:
  using Frames = std::vector<std::shared_ptr<MyPicture>>;
  bool IsAPNGFile(const fw::FolderItem& file) override;
  Frames DecodeAPNGFile(const fw::FolderItem& file, std::vector<int64_t>& delays) override;
  bool WebPAvailable() override;
  bool VideoAvailable() override;
  VideoOpen OpenVideo(const fw::FolderItem& file) override;
  bool ExtractFrames(const fw::FolderItem& file, Frames& frames, std::vector<int64_t>& delays, int64_t budget,
                     int64_t spanMs, double fps, int64_t startMs, int64_t sizeCap) override;
  bool LastExtractOutOfMemory() override;
  // A GIF's frame count comes from its blocks, without starting the picture's decode.
  int64_t FrameCount(MyPicture& picture) override;

  void LoadAnimatedFrames(const Frames& frames, const std::vector<int64_t>& delays, bool flag) override;
  void LoadImage(const std::shared_ptr<MyPicture>& picture) override;
  void LoadNewPropImage(const std::shared_ptr<MyPicture>& blank) override;
  // "Manual": the animated editor takes the frames and shows them.
  void EditorLoadFrames(const Frames& frames, const std::vector<int64_t>& delays, bool flag, int64_t speed) override;
  // The video segment step, shown only when the editor took the file (it says why not).
  bool EditorLoadVideo(const fw::FolderItem& file) override;
  bool ImportWindowInstalled(ImportWindow) override { return true; }
};

void InstallPropImport();
