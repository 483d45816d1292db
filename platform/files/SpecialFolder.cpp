/*
 * Finds per-user folders from environment variables, the user-dirs.dirs file and fixed names under
 * HOME, and the program's own file from /proc. The helpers hand failure on as an empty string or a
 * nil FolderItem, so each lookup can try its next source. The configuration, data and cache
 * folders are returned without a look at the disk, while the user folders and TMPDIR must exist to
 * be used.
 */
#include "platform/files/SpecialFolder.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/base/Exceptions.h"

namespace fw {

std::string EnvironmentVariable(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

void SetEnvironmentVariable(const std::string& name, const std::string& value) {
  // "=" separates name and value in the environment, so a name holding one could not be looked up
  // again.
  if (name.empty() || name.find('=') != std::string::npos)
    throw InvalidArgumentException("not a valid environment variable name: \"" + name + "\"");
  ::setenv(name.c_str(), value.c_str(), 1);
}

std::string RealPath(const std::string& path) {
  // realpath writes at most PATH_MAX bytes, its final NUL included.
  char resolved[PATH_MAX + 1];
  if (path.empty() || !::realpath(path.c_str(), resolved)) return {};
  return resolved;
}

namespace SpecialFolder {
namespace {

FolderItem fromPath(const std::string& path) {
  // System calls stop at a NUL, so a path with one inside would name a different file than the
  // string says.
  if (path.empty() || path.find('\0') != std::string::npos) return {};
  return FolderItem(path);
}

FolderItem xdgOrHome(const char* variable, const char* homeSubpath) {
  std::string value = EnvironmentVariable(variable);
  // A value that is set decides the result alone; HOME is consulted only when the variable is
  // unset or empty.
  if (!value.empty()) return fromPath(value);
  std::string home = EnvironmentVariable("HOME");
  return home.empty() ? FolderItem() : fromPath(home + "/" + homeSubpath);
}

FolderItem existingFolder(FolderItem f) { return f && f.IsFolder() ? f : FolderItem(); }

// The value of XDG_<key>_DIR in user-dirs.dirs: "$HOME/..." or an absolute path, quoted.
std::string userDirEntry(const std::string& key) {
  FolderItem config = ConfigHome();
  if (!config) return {};
  std::ifstream in(config.NativePath() + "/user-dirs.dirs");
  const std::string prefix = "XDG_" + key + "_DIR=";
  std::string line, found;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    // The assignment must start at the first non-blank character, which also passes over lines
    // commented out with "#".
    if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string raw = line.substr(start + prefix.size());
    if (raw.size() < 2 || raw.front() != '"') continue;
    std::string value;
    for (size_t i = 1; i < raw.size() && raw[i] != '"'; ++i) {
      // A backslash makes the next character literal, so an escaped quote joins the value instead
      // of ending it.
      if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
      value += raw[i];
    }
    found = value;  // the last assignment wins, as when the shell reads the file
  }
  // With HOME=/home/a, "$HOME/Docs" loses its first 5 characters and becomes "/home/a/Docs".
  if (found.rfind("$HOME", 0) == 0) {
    std::string home = EnvironmentVariable("HOME");
    if (home.empty()) return {};
    found = home + found.substr(5);
  }
  // A relative entry counts as no entry, which sends userDir to its fallback under HOME.
  return found.empty() || found[0] != '/' ? std::string() : found;
}

FolderItem userDir(const std::string& key, const char* homeName) {
  std::string entry = userDirEntry(key);
  if (!entry.empty()) {
    // An entry naming a folder that does not exist falls through to HOME/homeName, and that one
    // must exist too.
    if (FolderItem f = existingFolder(fromPath(entry))) return f;
  }
  std::string home = EnvironmentVariable("HOME");
  return home.empty() ? FolderItem() : existingFolder(fromPath(home + "/" + homeName));
}

}  // namespace

FolderItem Home() { return fromPath(EnvironmentVariable("HOME")); }
FolderItem ConfigHome() { return xdgOrHome("XDG_CONFIG_HOME", ".config"); }
FolderItem DataHome() { return xdgOrHome("XDG_DATA_HOME", ".local/share"); }
FolderItem CacheHome() { return xdgOrHome("XDG_CACHE_HOME", ".cache"); }
FolderItem Preferences() { return ConfigHome(); }
FolderItem ApplicationData() { return ConfigHome(); }
FolderItem Documents() { return userDir("DOCUMENTS", "Documents"); }
FolderItem Desktop() { return userDir("DESKTOP", "Desktop"); }
FolderItem Downloads() { return userDir("DOWNLOAD", "Downloads"); }

FolderItem Temporary() {
  if (FolderItem f = existingFolder(fromPath(EnvironmentVariable("TMPDIR")))) return f;
  return FolderItem("/tmp");
}

FolderItem ExecutableFile() {
  // Resolved once, while the file surely exists: a program file replaced under the running
  // program (an update, a rebuild) no longer resolves, and its folder is still the same.
  static const std::string path = RealPath("/proc/self/exe");
  // The static keeps its first result even when it is empty; in that case each call resolves the
  // link again.
  return fromPath(path.empty() ? RealPath("/proc/self/exe") : path);
}

FolderItem ProgramFolder() {
  FolderItem exe = ExecutableFile();
  return exe ? exe.Parent() : FolderItem();
}

}  // namespace SpecialFolder
}  // namespace fw
