// The hand-off of a verified download: an AppImage takes the running one's place, a
// Debian package or an Arch archive gets the command the user runs in a terminal.
#include <sys/stat.h>

#include <cstdio>

#include "platform/base/Exceptions.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MessageDialog.h"
#include "services/update/SoftwareUpdate.h"
#include "services/update/UpdateHandOff.h"

namespace {

// A clipboard that throws must not end the hand-off: the false only changes the wording of the
// message, which shows the command either way.
bool copyToClipboard(const std::string& text) {
  try {
    fw::Clipboard::SetText(text);
    return true;
  } catch (...) {
    return false;
  }
}

// The copy is tried before the text is built, since the text says whether the command is already
// on the clipboard.
void showCommand(const fw::FolderItem& file, const std::string& command) {
  const bool copied = copyToClipboard(command);
  fw::MessageBox(UpdateHandOff::CommandMessage(file.NativePath(), copied, command));
}

}  // namespace

void SoftwareUpdate::LinuxFinishAppImage(const fw::FolderItem& file) {
  const std::string running = fw::EnvironmentVariable("APPIMAGE");
  if (!UpdateHandOff::IsAppImage(file)) {
    // Delete is called on a copy because the parameter is const.
    fw::FolderItem(file).Delete();
    fw::MessageBox(UpdateHandOff::NotAppImageMessage());
    return;
  }
  const std::string path = file.NativePath();
  ::chmod(path.c_str(), 0755);
  // The rename puts the new file over the running one in a single step, so there is no moment
  // without a program at that path. It fails across file systems, for instance, and the user is
  // then told where the download lies.
  if (appImageSwap && !running.empty() && std::rename(path.c_str(), running.c_str()) == 0) {
    fw::MessageBox(UpdateHandOff::UpdatedMessage());
    return;
  }
  fw::MessageBox(UpdateHandOff::NewFileMessage(path, running));
}

void SoftwareUpdate::LinuxFinishDeb(const fw::FolderItem& file) {
  if (!UpdateHandOff::IsDebianPackage(file)) {
    fw::FolderItem(file).Delete();
    fw::MessageBox(UpdateHandOff::NotPackageMessage());
    return;
  }
  showCommand(file, UpdateHandOff::DebCommand(file.NativePath()));
}

// The archive's folder goes along because the command unpacks beside the archive.
void SoftwareUpdate::LinuxFinishArch(const fw::FolderItem& file) {
  showCommand(file, UpdateHandOff::ArchCommand(file.NativePath(), file.Parent().NativePath()));
}
