#pragma once
// The web engine's disk cache: found under the user's cache folder, measured, emptied on
// request and at start-up once it has reached the size the user chose.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace WebControls {

// The engine's cache folder of this program: <cache base>/KeldarChat/webkitgtk.
std::filesystem::path OwnCacheFolder();
// Only the program's own "webkitgtk" folder (its cache folder named KeldarChat in any letter case):
// user, whose name happens to contain the program's name is never emptied.
std::vector<std::filesystem::path> LinuxWebKitCacheRoots();
// Files below the folder, links counted as links and never followed.
uint64_t FolderSizeBytes(const std::filesystem::path& folder);
// Removes everything below the folder (a link as a link); the folder itself stays.
// The number of files removed.
int64_t DeleteFolderContents(const std::filesystem::path& folder);
int64_t MeasureWebView2CacheMB();
// Writes a line to the chat log of the shown room; empty when none is shown.
extern std::function<void(const std::string&)> ShownRoomLog;
void ClearWebView2Cache();
void AutoCleanWebView2CacheIfNeeded();

}  // namespace WebControls
