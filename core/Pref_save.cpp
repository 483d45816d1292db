// One preference file written through its ".tmp" name and put in place.
#include <filesystem>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/PrefSave.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/MessageDialog.h"

namespace Pref {

void ShowPrefMessage(const std::string& text) {
  Globals::DebugLogCat(Globals::USR, "[PREFS] " + text, fw::Color::RGB(255, 0, 0));
  Globals::ShowStandardAlert(nullptr, fw::MessageDialog::Caution, text, "", "OK", "", "");
}

void OnlyTheUserMayRead(const fw::FolderItem& file) {
  std::filesystem::permissions(file.NativePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
}

void WritePrefFile(const fw::FolderItem& temporary, bool alert, const std::function<void(fw::BinaryStream&)>& write) {
  if (!temporary) return;
  std::shared_ptr<fw::BinaryStream> stream;
  try {
    stream = fw::BinaryStream::Create(temporary);
  } catch (const fw::IOException&) {
    if (alert) ShowPrefMessage("Error saving " + temporary.Name());
    return;
  }
  try {
    write(*stream);
    stream->Sync();
    stream->Close();
  } catch (...) {
    try {
      stream->Close();
    } catch (...) {
      // The write already failed; that is the failure to report.
    }
    fw::FolderItem(temporary).Delete();
    throw;
  }
  DeleteAndRename(temporary);
}

}  // namespace Pref
