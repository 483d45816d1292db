#pragma once
// The Bookmarks menu's entries from the user's bookmarks file: one entry per bookmark line
// after the menu's five fixed items, each opening its server in the shown tab when chosen.
#include <string>

namespace BookmarksSide {
// Rebuilds the entries from "Keldar Bookmarks" in the data folder (none when it is absent).
void Bookmarksload();
// The connection address an entry's tag names: "keldar://" + host + ":" + port, the port
// 9998 when the tag gives none or one that is not positive; "" for an empty host.
std::string AddressOf(const std::string& tag);
}  // namespace BookmarksSide

// Installs the loading as the start-up's and the Add item's, and the entries' choice
// handler on the application.
void InstallBookmarks();
