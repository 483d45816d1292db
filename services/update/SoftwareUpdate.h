#pragma once
// The software update window: the offered version, its release notes and three answers.
// "Update Now" opens a web page, tells how to update from the AUR, or downloads the file
// through the window's own transfer queue; a downloaded file is handed on only after its
// published SHA-256 sum confirmed it, and is deleted otherwise. One at a time.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/FolderItem.h"
#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class HTMLViewer;
class Label;
class RectangleControl;
}  // namespace fw
namespace TransferHooks {
struct UpdateOffer;
}
class HTTPFileManager;
class ThemedButton;
class UpdateChecksum;

class SoftwareUpdate : public fw::Window {
public:
  // The open window, or a new hidden one.
  static std::shared_ptr<SoftwareUpdate> Instance();
  static std::shared_ptr<SoftwareUpdate> IfOpen();
  // What the version check does with an offer: fills the window and shows it. A package
  // that is not https on the maker's release hosts, or has no such sum, is offered as "web".
  static void ShowOffer(const TransferHooks::UpdateOffer& offer);

  SoftwareUpdate();
  ~SoftwareUpdate() override;

  std::string newversionurl;
  bool isBeta { false };
  int64_t betaCode { 0 };
  std::string linuxKind;
  bool appImageSwap { false };
  std::string checksumURL;  // the https address of the package's SHA-256 sum

  std::shared_ptr<fw::Canvas> Canvas1() const;
  std::shared_ptr<fw::Label> StTHeader() const;
  std::shared_ptr<fw::Label> StTNewVersion() const;
  std::shared_ptr<fw::Label> StTReleaseNotes() const;
  std::shared_ptr<ThemedButton> btnInstall() const;
  std::shared_ptr<ThemedButton> btnRemindMeLater() const;
  std::shared_ptr<ThemedButton> btnSkipBeta() const;
  std::shared_ptr<fw::RectangleControl> Rectangle1() const;
  std::shared_ptr<fw::HTMLViewer> HTMLViewer1() const;
  HTTPFileManager& dl() const { return *mDl; }

  void SetBetaMode(bool beta, int64_t code);
  void Canvas1_Open();
  void btnInstall_Action();
  void btnRemindMeLater_Action();
  void btnSkipBeta_Action();
  void dl_Progress(const fw::FolderItem& file, uint8_t percent);
  void dl_Error(const fw::FolderItem& file);
  void dl_ReceivedFile(const fw::FolderItem& file);

  // The user's download folder: what "xdg-user-dir DOWNLOAD" names, else ~/Downloads, else ~.
  static fw::FolderItem LinuxDownloadsFolder();
  // The folder only this user may enter, for downloads of no known kind; nil when it cannot
  // be made.
  static fw::FolderItem PrivateUpdateFolder();
  void LinuxFinishAppImage(const fw::FolderItem& file);
  void LinuxFinishArch(const fw::FolderItem& file);
  void LinuxFinishDeb(const fw::FolderItem& file);

protected:
  void Event_Open() override;
  bool Event_KeyDown(const std::string& key) override;

private:
  void handOff(const fw::FolderItem& file);
  std::unique_ptr<HTTPFileManager> mDl;
  std::shared_ptr<UpdateChecksum> mVerify;
  bool mLogoLoaded { false };
};
