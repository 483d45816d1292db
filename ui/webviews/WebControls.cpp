/*
 * Measures and empties the web engine's cache on disk, on request or when it has grown past a set
 * size. The cache base folder comes from the environment, and the engine's folders found under it
 * are the only places that are measured or emptied. Both walks recurse through real folders and
 * never follow symbolic links, so nothing a link points to is counted or deleted. File system
 * errors on single entries are passed over, while exceptions are caught in the outer functions and
 * logged. A manual purge reports through ShownRoomLog, the automatic one through the log and a
 * pending message.
 */
#include "ui/webviews/WebControls.h"

#include <cstdlib>
#include <system_error>
#include <typeinfo>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"

namespace fs = std::filesystem;

namespace WebControls {

std::function<void(const std::string&)> ShownRoomLog;

namespace {
void log(const std::string& text, bool failure = false) {
  Globals::DebugLogCat(Globals::WEB, text, failure ? fw::Color::RGB(0xCC, 0, 0) : fw::Color::RGB(0, 255, 0));
}

fs::path cacheBase() {
  std::error_code ec;
  // The variable counts only if it names an existing folder; otherwise .cache under the home
  // folder is used, without a check that it exists. With no home folder either, the path is empty,
  // which callers treat as no cache.
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x && fs::is_directory(x, ec)) return x;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return fs::path(home) / ".cache";
}

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which bytes above 127 can be as
  // plain char.
  for (char& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}

// Entries of a folder, not following links; an unreadable folder gives those read so far.
std::vector<fs::directory_entry> entries(const fs::path& folder) {
  // The listing is complete before anything is done with it, so DeleteFolderContents does not
  // remove entries from a folder still being iterated.
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  while (!ec && it != end) {
    out.push_back(*it);
    it.increment(ec);
  }
  return out;
}

bool realFolder(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() == fs::file_type::directory;
}

std::string failure(const std::exception& e) { return std::string(typeid(e).name()) + " " + e.what(); }
}  // namespace

fs::path OwnCacheFolder() {
  const fs::path base = cacheBase();
  return base.empty() ? base : base / "KeldarChat" / "webkitgtk";
}

std::vector<fs::path> LinuxWebKitCacheRoots() {
  std::vector<fs::path> roots;
  const fs::path base = cacheBase();
  if (base.empty() || !realFolder(base)) return roots;
  // The name is compared without regard to case, so on a file system that tells case apart several
  // folders can match, and each adds its own root.
  for (const auto& e : entries(base)) {
    if (!realFolder(e.path())) continue;
    if (lower(e.path().filename().string()) != "keldarchat") continue;
    // Only the engine's own folder: the rest of a folder so named is not ours to empty.
    const fs::path own = e.path() / "webkitgtk";
    if (realFolder(own)) roots.push_back(own);
  }
  return roots;
}

uint64_t FolderSizeBytes(const fs::path& folder) {
  if (folder.empty() || !realFolder(folder)) return 0;
  uint64_t total = 0;
  for (const auto& e : entries(folder)) {
    std::error_code ec;
    const auto st = fs::symlink_status(e.path(), ec);
    if (ec) continue;
    if (st.type() == fs::file_type::directory) total += FolderSizeBytes(e.path());
    else if (st.type() == fs::file_type::regular) {
      const auto n = fs::file_size(e.path(), ec);
      if (!ec) total += n;
    }
  }
  return total;
}

// Empties the folder but leaves the folder itself. The count covers files and links, not
// subfolders: two files beside a subfolder of three give 5.
int64_t DeleteFolderContents(const fs::path& folder) {
  if (folder.empty() || !realFolder(folder)) return 0;
  int64_t removed = 0;
  auto list = entries(folder);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    std::error_code ec;
    if (realFolder(it->path())) {
      removed += DeleteFolderContents(it->path());
      // This succeeds only if the subfolder was fully emptied; otherwise it stays with what could
      // not be removed, and the error is ignored.
      fs::remove(it->path(), ec);
    } else if (fs::remove(it->path(), ec) && !ec) {
      ++removed;  // a link goes as a link, its target stays
    }
  }
  return removed;
}

int64_t MeasureWebView2CacheMB() {
  try {
    uint64_t total = 0;
    for (const auto& r : LinuxWebKitCacheRoots()) total += FolderSizeBytes(r);
    // Whole megabytes, rounded down: anything under 1048576 bytes gives 0.
    return int64_t(total / 1048576);
  } catch (const std::exception& e) {
    log("cache size unknown: " + failure(e), true);
    return 0;
  }
}

void ClearWebView2Cache() {
  try {
    const auto roots = LinuxWebKitCacheRoots();
    if (roots.empty()) {
      if (ShownRoomLog) ShownRoomLog("WebKitGTK cache folder not found");
      return;
    }
    int64_t n = 0;
    for (const auto& r : roots) n += DeleteFolderContents(r);
    if (ShownRoomLog)
      ShownRoomLog(n != 0 ? "Web cache purged \u2014 " + std::to_string(n) + " file(s) removed"
                          : "Web cache is already clean \u2014 nothing to purge");
  } catch (const std::exception& e) {
    log("cache purge failed: " + failure(e), true);
  }
}

void AutoCleanWebView2CacheIfNeeded() {
  if (!Pref::webCacheAutoClean) return;
  try {
    const int64_t m = MeasureWebView2CacheMB();
    int64_t t = Pref::webCacheAutoCleanMB;
    // A threshold below 10, zero and negative values included, is replaced by 200; 10 itself is
    // kept.
    if (t < 10) t = 200;
    log("auto-clean check: cache=" + std::to_string(m) + " MB, threshold=" + std::to_string(t) + " MB");
    if (m < t) return;
    const auto roots = LinuxWebKitCacheRoots();
    if (roots.empty()) return;
    int64_t n = 0;
    for (const auto& r : roots) n += DeleteFolderContents(r);
    // The amount given as freed is the size measured before the deletion, in whole megabytes,
    // hence the tilde.
    log("auto-clean done: removed " + std::to_string(n) + " file(s), freed ~" + std::to_string(m) + " MB");
    Globals::pendingAutoCleanMsg =
        "Web cache auto-cleaned: ~" + std::to_string(m) + " MB freed (" + std::to_string(n) + " files).";
  } catch (const std::exception& e) {
    log("auto-clean skipped: " + failure(e), true);
  }
}

}  // namespace WebControls
