#pragma once
// The file import's services in the running program: the windows that take imported
// frames or a video.
#include <memory>
#include <vector>

#include "props/PropImport.h"

class ProgramImportServices : public PropImportServices {
public:
  // "Manual": the animated editor takes the frames and shows them.
  void EditorLoadFrames(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                        bool flag, int64_t speed) override;
  // The video segment step, shown only when the editor took the file (it says why not).
  bool EditorLoadVideo(const fw::FolderItem& file) override;
  bool ImportWindowInstalled(ImportWindow which) override { return which == ImportWindow::Editor; }
};

void InstallPropImportServices();
