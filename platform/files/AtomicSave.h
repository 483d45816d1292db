#pragma once
// Saving a file so that a crash or a failed write never leaves it half written: the new
// contents go to the file's name plus ".tmp" beside it, are flushed to the disk, and then
// take the old file's place in one rename. Readers see the old file or the new one, never
// a mix. On any failure the old file stays as it was, the ".tmp" file is removed and the
// exception reaches the caller (IOException with the framework's file code, or whatever
// the writer raised).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fw {

class BinaryStream;
class FolderItem;

void SaveAtomically(const FolderItem& file, const std::function<void(BinaryStream&)>& write);
void SaveAtomically(const FolderItem& file, std::string_view bytes);

// The same save on a worker thread, for a file rewritten now and then from the loop (a log
// written every few seconds), whose flush to a busy disk would otherwise hold the loop.
// Saves of one file keep their order; one still waiting is replaced by a newer one, so
// only the newest bytes are written. A failure is dropped. SaveAtomically of the same file
// first waits for the one being written and drops the one waiting.
void SaveAtomicallyInBackground(const FolderItem& file, std::string bytes);
// Waits until every save handed to SaveAtomicallyInBackground so far is done.
void FinishBackgroundSaves();

// Flushes a folder's entries to the disk, so that renames in it survive a power cut; a
// writer of several files syncs their folder once after the last rename. Nothing for a
// folder that cannot be opened.
void SyncFolder(const FolderItem& folder);
// Folders synced so far in this run (so that tests can see a save ends with one).
int64_t FolderSyncCount();

}  // namespace fw
