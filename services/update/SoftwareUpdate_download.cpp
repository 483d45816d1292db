// "Update Now": the web and AUR answers, the download target of each install kind, the
// progress of the download, and what follows its end.
#include <unistd.h>

#include "core/Pref.h"
#include "net/HTTPFileManager.h"
#include "net/HTTPText.h"
#include "net/UpdateChecksum.h"
#include "platform/base/Exceptions.h"
#include "platform/files/PrivateFiles.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "platform/net/Shell.h"
#include "services/update/SoftwareUpdate.h"
#include "services/update/UpdateHandOff.h"
#include "ui/ProgressDisplay.h"

namespace {

// Long enough for a desktop's helper, short enough that a hung one never holds the loop.
constexpr int64_t kFolderLookupTimeoutMs = 5000;

fw::FolderItem folderAt(const std::string& path) {
  if (path.empty()) return {};
  try {
    return fw::FolderItem(path);
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

}  // namespace

fw::FolderItem SoftwareUpdate::LinuxDownloadsFolder() {
  try {
    fw::Shell sh;
    sh.TimeOut = kFolderLookupTimeoutMs;
    sh.Execute({"xdg-user-dir", "DOWNLOAD"});
    const std::string out = HTTPText::Trim(sh.Result());
    if (sh.ExitCode() == 0 && !out.empty()) {
      fw::FolderItem named = folderAt(out);
      if (named && named.Exists() && named.IsFolder()) return named;
    }
  } catch (const fw::RuntimeException&) {
    // A missing or failing helper falls back to the home folder's.
  }
  fw::FolderItem home = fw::SpecialFolder::Home();
  fw::FolderItem downloads = home.Child("Downloads");
  if (downloads.Exists() && downloads.IsFolder()) return downloads;
  return home;
}

fw::FolderItem SoftwareUpdate::PrivateUpdateFolder() {
  const std::string path =
      fw::SpecialFolder::Temporary().NativePath() + "/keldarchat-update-" + std::to_string(uint64_t(getuid()));
  std::string error;
  if (!fw::MakePrivateFolder(path, error)) return {};
  return fw::FolderItem(path);
}

void SoftwareUpdate::btnInstall_Action() {
  const std::string name = UpdateHandOff::DownloadFileName(newversionurl);
  if (linuxKind == "aur") {
    fw::MessageBox(UpdateHandOff::AurMessage());
    Close();
    return;
  }
  if (linuxKind == "web") {
    fw::ShowURL(newversionurl);
    Close();
    return;
  }
  fw::FolderItem target;
  if (linuxKind == "appimage") {
    appImageSwap = false;
    const fw::FolderItem running = folderAt(fw::EnvironmentVariable("APPIMAGE"));
    fw::FolderItem parent = running && running.Exists() ? running.Parent() : fw::FolderItem();
    if (parent && parent.IsWriteable()) {
      target = parent.Child(running.Name() + ".download");
      appImageSwap = true;
    } else {
      target = LinuxDownloadsFolder().Child(name);
      if (running && target.NativePath() == running.NativePath()) target = LinuxDownloadsFolder().Child("new-" + name);
    }
  } else if (linuxKind == "arch" || linuxKind == "deb") {
    target = LinuxDownloadsFolder().Child(name);
  } else {
    // Not the shared temporary folder, where another user could plant or swap the file.
    fw::FolderItem folder = PrivateUpdateFolder();
    if (!folder) {
      fw::MessageBox("Connection error");
      Close();
      return;
    }
    target = folder.Child(name);
  }
  mDl->DownloadFile(target, newversionurl);
  Hide();
  ProgressDisplay::Get().Message("Downloading update...", "0%");
}

void SoftwareUpdate::dl_Progress(const fw::FolderItem&, uint8_t percent) {
  auto& progress = ProgressDisplay::Get();
  progress.Message("", std::to_string(unsigned(percent)) + "%");
  progress.Maximum(100);
  progress.Value(percent);
}

void SoftwareUpdate::dl_Error(const fw::FolderItem& file) {
  auto keep = shared_from_this();
  // The transfer writes beside the target and renames only when complete, so what is left
  // of a failed one is the ".part" file; a file of the target's name is the user's own.
  if (file) {
    fw::FolderItem part(file.NativePath() + ".part");
    if (part.Exists()) part.Delete();
  }
  fw::MessageBox("Connection error");
  ProgressDisplay::Get().Close();
  Close();
}

void SoftwareUpdate::dl_ReceivedFile(const fw::FolderItem& file) {
  auto keep = shared_from_this();
  auto& progress = ProgressDisplay::Get();
  progress.Message("Download complete", "100%");
  progress.Value(100);
  if (!file || !file.Exists()) {
    progress.Close();
    fw::MessageBox(UpdateHandOff::NotFoundMessage(file ? file.NativePath() : std::string()));
    Close();
    return;
  }
  progress.Close();
  // Nothing of the file is made executable, moved or offered until its published sum
  // confirms it.
  std::weak_ptr<SoftwareUpdate> self = std::static_pointer_cast<SoftwareUpdate>(shared_from_this());
  mVerify = UpdateChecksum::Verify(file, checksumURL, [self, file](bool matches) {
    auto w = self.lock();
    if (!matches || !w || w->IsClosed()) {
      fw::FolderItem(file).Delete();
      if (w && !w->IsClosed()) {
        fw::MessageBox(UpdateHandOff::NotVerifiedMessage());
        w->Close();
      }
      return;
    }
    w->handOff(file);
    w->Close();
  });
}

void SoftwareUpdate::handOff(const fw::FolderItem& file) {
  if (linuxKind == "appimage") LinuxFinishAppImage(file);
  else if (linuxKind == "arch") LinuxFinishArch(file);
  else LinuxFinishDeb(file);
}
