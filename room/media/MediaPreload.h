#pragma once
// Which media file names a server may be asked for, whether a fetched file is what its
// name says, and the program-wide table of preload downloads waiting to be settled (one
// entry per target file, whichever tab asked).
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "platform/files/FolderItem.h"

class TheRoom;

namespace MediaPreload {

// "Sounds", "Pictures" (pictures and videos), or "" for a name that may not be fetched.
std::string FolderFor(std::string_view name);
bool IsVideoName(std::string_view name);
// The first bytes of the file are the signature its extension calls for.
bool ContentMatches(const fw::FolderItem& file);
// The header holds those bytes at that offset, wholly inside it.
bool Has(std::string_view header, size_t offset, std::string_view bytes);

// The native path less a final ".tmp", lower-cased.
std::string KeyFor(const fw::FolderItem& file);
// Adds the room to those waiting for the file; false when it already waits (a request
// that joins its own earlier one). Each room tracked is handed back once by Take, so
// every waiting count it raised is settled.
bool Track(const fw::FolderItem& file, const std::shared_ptr<TheRoom>& room, bool quiet);
// The rooms waiting for the file, the first asker first; empty when none is.
std::vector<std::shared_ptr<TheRoom>> Take(const fw::FolderItem& file, bool& quiet);
bool IsTracked(const fw::FolderItem& file);
// The rooms waiting for the file are told that it failed (PreloadFinished(false)), after the
// debug line "[PRELOAD] failed: " + what; quiet: the preload had started the download
// itself. False when no room waited.
bool SettleFailed(const fw::FolderItem& file, const std::string& what, bool& quiet);
void Reset();  // every entry dropped (tests, shutdown)

}  // namespace MediaPreload
