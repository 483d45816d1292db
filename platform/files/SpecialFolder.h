#pragma once
// The user's and the system's well-known folders, the environment and path resolution.
// Every call reads the environment afresh, so a change of HOME or an XDG variable is seen
// at once. A folder that has no meaning here (no HOME to fall back on) is nil.
#include <string>

#include "platform/files/FolderItem.h"

namespace fw {

// Empty when the variable is not set.
std::string EnvironmentVariable(const std::string& name);
void SetEnvironmentVariable(const std::string& name, const std::string& value);
// The absolute path with every link resolved; empty when the path cannot be resolved.
std::string RealPath(const std::string& path);

namespace SpecialFolder {
FolderItem Home();  // HOME
// XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME as given when set and not empty, else
// HOME/.config, HOME/.local/share, HOME/.cache. Not created.
FolderItem ConfigHome();
FolderItem DataHome();
FolderItem CacheHome();
// The desktop framework's per-user preferences and application-data folders: both the
// configuration folder on this desktop.
FolderItem Preferences();
FolderItem ApplicationData();
// The desktop's user folders as "user-dirs.dirs" in the configuration folder names them,
// else HOME/Documents, HOME/Desktop, HOME/Downloads; nil unless that is an existing folder.
FolderItem Documents();
FolderItem Desktop();
FolderItem Downloads();
// TMPDIR when it names a folder, else /tmp.
FolderItem Temporary();
// The running program's file (links resolved) and the folder that holds it.
FolderItem ExecutableFile();
FolderItem ProgramFolder();
}  // namespace SpecialFolder

}  // namespace fw
