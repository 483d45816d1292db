#pragma once
// Writing one preference file through its ".tmp" name.
#include <functional>

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"

namespace Pref {

// Creates the ".tmp" file, writes it, closes it and puts it in place. When the file cannot
// be created the old one stays and, with alert, "Error saving " and the name is shown. A
// failure while writing removes the ".tmp" file, leaves the old file whole and reaches the
// caller. A nil file does nothing.
void WritePrefFile(const fw::FolderItem& temporary, bool alert, const std::function<void(fw::BinaryStream&)>& write);
// Mode 0600: for files that hold what others must not read.
void OnlyTheUserMayRead(const fw::FolderItem& file);
// The message box, or the debug log when there is none.
void ShowPrefMessage(const std::string& text);

}  // namespace Pref
