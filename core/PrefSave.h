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
// A background save of that file still waiting is dropped, and one being written is waited
// for, so that an older one never comes after. While a background save of the preferences
// is being put together (SavePrefsInBackground), the bytes are kept for it instead.
void WritePrefFile(const fw::FolderItem& temporary, bool alert, const std::function<void(fw::BinaryStream&)>& write);
// Mode 0600: for files that hold what others must not read (called on the ".tmp" file from
// WritePrefFile's writer).
void OnlyTheUserMayRead(const fw::FolderItem& file);
// Runs writeFiles, whose WritePrefFile calls keep their bytes, and hands the files to the
// background saver (AtomicSave), which writes them off the loop in that order and syncs
// their folder once after the last. A failure there shows "Error saving " and the name on
// the loop.
void SaveInBackground(const std::function<void()>& writeFiles);
// The same save as LoadSavePrefs(false), put together on the loop (secret store, texts) and
// written off it: the files' flushes to the disk would otherwise hold the loop. A later
// save of the same files, in the background or not, is never overtaken by this one.
void SavePrefsInBackground();
// The message box, or the debug log when there is none.
void ShowPrefMessage(const std::string& text);

}  // namespace Pref
