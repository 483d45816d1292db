#pragma once
// Change watches on folders, which other desktops keep; here a folder is never watched.
#include "platform/files/FolderItem.h"

namespace MonitorFolder {

inline bool HasChangedWFS(const fw::FolderItem& folder) {
  (void)folder;
  return false;
}
inline void StopWatchingForChangesWFS(const fw::FolderItem& folder) { (void)folder; }

}  // namespace MonitorFolder
