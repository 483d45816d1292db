#include "app/PropImportSide.h"

#include "windows/animedit/PropEditorAdvanced.h"

void ProgramImportServices::EditorLoadFrames(const std::vector<std::shared_ptr<MyPicture>>& frames,
                                             const std::vector<int64_t>& delays, bool flag, int64_t speed) {
  auto w = PropEditorAdvanced::Instance();
  w->LoadFrames(frames, delays, flag, speed);
  w->Show();
}

bool ProgramImportServices::EditorLoadVideo(const fw::FolderItem& file) {
  auto w = PropEditorAdvanced::Instance();
  const bool shown = w->LoadVideo(file);
  if (shown) w->Show();
  return shown;
}

void InstallPropImportServices() { PropM::SetImportServices(std::make_shared<ProgramImportServices>()); }
