#pragma once
// The chat log archive window: the servers of the "Chat Logs" folder on the left ("All
// Servers" first), the chosen server's logs newest first, a preview of the chosen log, and
// View in Browser, Export and Delete. The preview runs no script of the archived pages
// (they hold other users' text) and follows no link but to the browser.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"
#include "ui/ThemeAware.h"
#include "ui/chatlog/LogArchive.h"

class SuperListBox;
class ThemedBevelButton;
namespace fw {
class HTMLViewer;
class ListBox;
class MenuItem;
}  // namespace fw

class LogArchiveViewer : public fw::Window, public ThemeAware {
public:
  LogArchiveViewer();
  static std::shared_ptr<LogArchiveViewer> Instance();
  static std::shared_ptr<LogArchiveViewer> IfOpen();

  void LoadFiles();
  void Listbox2_Change();
  void Listbox1_Change();
  void btnViewBrowser_Action();
  void btnExport_Action();
  void btnDelete_Action();
  // The file of the date list's selected row; none without one.
  fw::FolderItem SelectedFile() const;
  // The date column sorts by calendar day, newest first when ascending; others by text.
  bool Listbox1_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result);
  void DeleteLog(const fw::FolderItem& file);
  void ExportCopyFile(const fw::FolderItem& file, int64_t row);
  // The date list's menu: View in Browser, Export and Delete, for the selected row.
  bool Listbox1_ConstructContextualMenu(fw::MenuItem& base);
  void Listbox1_ContextualMenuAction(const fw::MenuItem& item);
  // The preview follows the dark theme: its script for the mode "dark" or "light".
  static std::string ThemeOverrideJS(const std::string& mode);
  void SyncToActiveTheme();
  void ThemeChanged() override { SyncToActiveTheme(); }

  int64_t lastselection1 = 0, lastselection2 = 0;
  std::shared_ptr<fw::HTMLViewer> HTMLViewer1;
  std::shared_ptr<SuperListBox> Listbox1, Listbox2;
  std::shared_ptr<ThemedBevelButton> btnViewBrowser, btnExport, btnDelete;
  // The address the preview was last asked to show.
  std::string shownURL;

  void Event_Open() override;
  void Event_Close() override;

private:
  std::vector<LogArchive::ServerFiles> servers_;
  bool filling_ = false;
};
