#include "app/PropImportSide.h"

#include <memory>

#include "props/PropImport.h"
#include "windows/animedit/PropEditorAdvanced.h"

namespace {

class ProgramImportServices : public PropImportServices {
public:
  // "Manual": the animated editor takes the frames and shows them.
  void EditorLoadFrames(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                        bool flag, int64_t speed) override {
    auto w = PropEditorAdvanced::Instance();
    w->LoadFrames(frames, delays, flag, speed);
    w->Show();
  }
  // The video segment step; false (after its own message) when the editor refused the file.
  bool EditorLoadVideo(const fw::FolderItem& file) override {
    auto w = PropEditorAdvanced::Instance();
    const bool shown = w->LoadVideo(file);
    if (shown) w->Show();
    return shown;
  }
};

}  // namespace

void InstallPropImportServices() { PropM::SetImportServices(std::make_shared<ProgramImportServices>()); }
