#include "ui/chatlog/LogArchiveViewer.h"

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Screen.h"
#include "platform/web/HTMLViewer.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/webviews/WebViewMac.h"

namespace {
std::shared_ptr<LogArchiveViewer>& slot() {
  static std::shared_ptr<LogArchiveViewer> instance;
  return instance;
}

bool isWebAddress(const std::string& url) {
  const std::string lower = fw::String::Lowercase(url);
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}
}  // namespace

std::shared_ptr<LogArchiveViewer> LogArchiveViewer::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<LogArchiveViewer>();
    s->LoadFiles();
  }
  return s;
}

std::shared_ptr<LogArchiveViewer> LogArchiveViewer::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

LogArchiveViewer::LogArchiveViewer() : fw::Window(Kind::Floating, 663, 419) {
  SetTitle(Strings::chatlogarchive());
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  HTMLViewer1 = std::make_shared<fw::HTMLViewer>();
  HTMLViewer1->SetBounds(153, 164, 510, 255);
  HTMLViewer1->SetLocks(true, true, true, true);
  // Archived pages hold other users' text: none of their scripts runs, and the preview
  // goes nowhere but to the chosen log; web addresses open in the browser.
  HTMLViewer1->SetPageScriptsEnabled(false);
  HTMLViewer1->OnCancelLoad = [this](fw::HTMLViewer&, const std::string& url) {
    if (url == shownURL || url == "about:blank") return false;
    if (isWebAddress(url)) fw::ShowURL(url);
    return true;
  };
  AddControl(HTMLViewer1, "HTMLViewer1");
  // The program's own pages: no permission is granted to them, with the browser identity.
  WebViewMac::HardenLinuxViewer(*HTMLViewer1, "log archive");
  Listbox1 = std::make_shared<fw::ListBox>();
  Listbox1->SetBounds(153, 48, 510, 116);
  Listbox1->SetLocks(true, true, true, false);
  Listbox1->SetColumnCount(2);
  Listbox1->SetHasHeading(true);
  Listbox1->SetHeading(0, Strings::servername());
  Listbox1->SetHeading(1, Strings::date());
  AddControl(Listbox1, "Listbox1");
  Listbox2 = std::make_shared<fw::ListBox>();
  Listbox2->SetBounds(0, 48, 153, 371);
  Listbox2->SetLocks(true, true, false, true);
  AddControl(Listbox2, "Listbox2");
  auto button = [this](std::shared_ptr<ThemedBevelButton>& b, const std::string& name, int64_t left, int64_t width,
                       const std::string& caption) {
    b = std::make_shared<ThemedBevelButton>();
    b->SetBounds(left, 10, width, 28);
    b->SetCaption(caption);
    AddControl(b, name);
  };
  button(btnViewBrowser, "btnViewBrowser", 10, 120, Strings::viewinbrowser());
  button(btnExport, "btnExport", 140, 90, Strings::export_());
  button(btnDelete, "btnDelete", 240, 90, Strings::delete_());
  Listbox2->OnChange = [this](fw::ListBox&) { Listbox2_Change(); };
  Listbox1->OnChange = [this](fw::ListBox&) { Listbox1_Change(); };
  btnViewBrowser->OnAction = [this](ThemedBevelButton&) { btnViewBrowser_Action(); };
  btnExport->OnAction = [this](ThemedBevelButton&) { btnExport_Action(); };
  btnDelete->OnAction = [this](ThemedBevelButton&) { btnDelete_Action(); };
}

void LogArchiveViewer::LoadFiles() {
  filling_ = true;
  Listbox2->RemoveAllRows();
  Listbox2->AddRow(Strings::allservers());
  servers_ = LogArchive::Scan(Globals::ChatLogsFolder());
  for (const auto& s : servers_) Listbox2->AddRow(s.name);
  filling_ = false;
  if (lastselection2 > Listbox2->LastIndex()) lastselection2 = Listbox2->LastIndex();
  Listbox2->SetSelectedRowIndex(lastselection2);
  Listbox2_Change();
}

void LogArchiveViewer::Listbox2_Change() {
  if (filling_) return;
  filling_ = true;
  Listbox1->RemoveAllRows();
  rows_.clear();
  const int64_t row = Listbox2->SelectedRowIndex();
  if (row < 0) {
    filling_ = false;
    return;
  }
  lastselection2 = row;
  rows_ = LogArchive::DateRows(servers_, row);
  for (const auto& r : rows_) Listbox1->AddRow(std::vector<std::string>{r.server, r.longDate});
  filling_ = false;
  if (lastselection1 > Listbox1->LastIndex()) lastselection1 = Listbox1->LastIndex();
  if (lastselection1 >= 0) {
    Listbox1->SetSelectedRowIndex(lastselection1);
    Listbox1_Change();
  }
}

void LogArchiveViewer::Listbox1_Change() {
  if (filling_) return;
  const int64_t row = Listbox1->SelectedRowIndex();
  if (row < 0) return;
  lastselection1 = row;
  const fw::FolderItem file = SelectedFile();
  if (!file || !file.Exists()) return;
  shownURL = file.URLPath();
  HTMLViewer1->LoadURL(shownURL);
}

fw::FolderItem LogArchiveViewer::SelectedFile() const {
  const int64_t row = Listbox1->SelectedRowIndex();
  if (row < 0 || row >= int64_t(rows_.size())) return {};
  return rows_[size_t(row)].file;
}

void LogArchiveViewer::btnViewBrowser_Action() {
  if (const auto file = SelectedFile()) fw::ShowURL(file.URLPath());
}

void LogArchiveViewer::btnExport_Action() {
  if (const auto file = SelectedFile()) ExportCopyFile(file, Listbox1->SelectedRowIndex());
}

void LogArchiveViewer::btnDelete_Action() {
  if (const auto file = SelectedFile()) DeleteLog(file);
}

void LogArchiveViewer::ExportCopyFile(const fw::FolderItem& file, int64_t row) {
  fw::FileDialog dialog(fw::FileDialog::Kind::Save);
  if (const auto desktop = fw::SpecialFolder::Desktop()) dialog.InitialFolder = desktop.NativePath();
  dialog.SuggestedFileName = Listbox1->CellValueAt(row, 0) + "- " + Listbox1->CellValueAt(row, 1) + ".html";
  dialog.Title = Strings::exportas() + " HTML";
  const std::string chosen = dialog.ShowModal();
  if (chosen.empty()) return;
  if (const int64_t code = LogArchive::Export(file, fw::FolderItem(chosen)))
    Globals::ShowStandardAlert(this, 0, "Error exporting... " + std::to_string(code), "", "OK", "", "");
}

void LogArchiveViewer::DeleteLog(const fw::FolderItem& file) {
  if (Globals::ShowStandardAlert(this, 1, Strings::delete_() + " " + Strings::log(), Strings::areyousuredeletelog(),
                                 Strings::delete_(), Strings::cancel(), "") != 1)
    return;
  if (!file.Exists()) return;
  fw::FolderItem target = file;
  target.Delete();
  if (target.LastErrorCode() >= 100) {
    Globals::ShowStandardAlert(this, 0, file.Name() + " " + Strings::cannotdeletecurrentlyused(), "", "OK", "", "");
    return;
  }
  LoadFiles();
}

void LogArchiveViewer::Event_Open() {
  if (Pref::SetMenuCheck) Pref::SetMenuCheck("WindowChatLogArchive", true);
  try {
    Theme::Apply(this);
  } catch (const std::exception&) {
    // The window opens unthemed.
  }
  fw::Window::Event_Open();
}

void LogArchiveViewer::Event_Close() {
  if (Pref::SetMenuCheck) Pref::SetMenuCheck("WindowChatLogArchive", false);
  fw::Window::Event_Close();
}
