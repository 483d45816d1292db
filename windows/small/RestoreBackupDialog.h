#pragma once
// The prop bag restore dialog: the bag's backups, newest first, with their size and file
// count; a confirmed choice is stored as the restore to run at the next start, and the
// program quits. It copies nothing itself. One dialog, shown modally by its opener.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"
#include "platform/gui/Window.h"

namespace fw {
class Label;
class ListBox;
}
class ThemedButton;

class RestoreBackupDialog : public fw::Window {
public:
  static std::shared_ptr<RestoreBackupDialog> Instance();  // not shown
  static std::shared_ptr<RestoreBackupDialog> IfOpen();

  RestoreBackupDialog();

  std::shared_ptr<fw::Label> headerLabel, hintLabel;
  std::shared_ptr<fw::ListBox> backupsList;
  std::shared_ptr<ThemedButton> btnRestore, btnOpenFolder, btnCancel;

  void backupsList_Change();
  void backupsList_DoubleClick();
  void btnRestore_Action();
  void btnOpenFolder_Action();
  void btnCancel_Action();
  bool Event_KeyDown(const std::string& key) override;
  void Event_Open() override;
  void PopulateBackupsList();
  // The hint grown to the lines its text needs, the list below it shortened by as much.
  void FitHintAboveList();

  // ---- without a display
  struct Backup {
    std::string name;
    int64_t bytes { 0 }, files { 0 };
  };
  // The backups of this "PropBagBackups" folder, newest first; its snapshots, plain files
  // and other folders are not backups. Files count one level deep.
  static std::vector<Backup> ListBackups(const fw::FolderItem& backups);
  // "PropBag.bundle-YYYYMMDD-hhmmss" (and its "-1" twins) as "YYYY-MM-DD  hh:mm:ss";
  // any other name as it is.
  static std::string PrettyStampFromFolderName(const std::string& name);
  static std::string HumanBytes(int64_t bytes);
  // Tests answer the question and stand in for the quit.
  static std::function<void()> QuitForTests;

private:
  static fw::FolderItem backupsFolder();
};
