#pragma once
// The Bookmarks menu's entries from the user's bookmarks file: one entry per bookmark line
// after the menu's five fixed items, each opening its server in the shown tab when chosen.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/FolderItem.h"

namespace BookmarksSide {
// Rebuilds the entries from "Keldar Bookmarks" in the data folder (none when it is absent).
void Bookmarksload();
// The connection address an entry's tag names: "keldar://" + host + ":" + port, the port
// 9998 when the tag gives none or one that is not positive; "" for an empty host.
std::string AddressOf(const std::string& tag);
// The favicon cache: "BookmarkIcons" in the data folder, made when missing (none without
// a data folder); a server's file in it, host in lower case, "_", port (9998 when not
// positive), ".ico" ("" for an empty host).
fw::FolderItem BookmarkIconsFolder();
std::string BookmarkIconKey(const std::string& host, int64_t port);
// Copies a downloaded favicon into the cache and gives the server's entries its picture.
void CacheBookmarkFavicon(const fw::FolderItem& source, const std::string& host, int64_t port);
// Every entry of the server at host and port gets a 16 x 16 picture of the file.
void RefreshBookmarkIcon(const fw::FolderItem& iconFile, const std::string& host, int64_t port);
// The Bookmarks menu is about to show (each entry asks as its menu opens): while
// Auto-update Bookmarks is checked, a live count refresh at most once every 36,000 ticks
// (ten minutes), one stamp for all entries.
void BookmarksMenuWillShow();
extern std::function<int64_t()> TickClock;  // the framework's ticks; tests set their own
extern int64_t lastCheckTicks;
}  // namespace BookmarksSide

// Installs the loading as the start-up's and the Add item's, and the entries' choice
// handler on the application.
void InstallBookmarks();
