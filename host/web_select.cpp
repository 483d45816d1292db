// SELECTFILE: the user picks a local file for a script to send on; the script waits at
// the dialog, set aside as it is at a script box. This desktop has no MIME registry, so
// every dialog offers all files.
#include <memory>
#include <string>

#include "host/HostCommandFrame.h"
#include "host/interface/ScriptModal.h"
#include "host/pen_commands.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/FileDialogs.h"
#include "script/engine/ZirnHostTokens.h"

using namespace HostFrame;

namespace {

void SelectFile(ZirnExecutionContext& c) {
  PopText(c);  // the MIME type: with no registry to read it offers all files
  std::string path;
  {
    ScriptModal modal(c);
    if (modal.open()) {
      fw::FileDialog dialog(fw::FileDialog::Kind::Open);
      dialog.Title = "File Upload";
      dialog.Filter = {fw::FileType {"All Files", {}}};
      path = dialog.ShowModal();
      modal.Resume();
    }
  }
  if (path.empty()) return PushInt(c, 0);
  c.stack->Push(ZirnRef<ZirnToken>(new FileToken(std::make_shared<fw::FolderItem>(path))));
}

const HostCommandRow kRows[] = {
    {"SELECTFILECommand", SelectFile},
};

}  // namespace

void KeldarPenCommands::RegisterWebSelect() { Register(kRows); }
