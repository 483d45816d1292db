/*
 * Runs a single window in which choosing a server fills the date list and choosing a date loads
 * that log into the preview. LoadFiles scans the folder into servers_ and starts that chain; each
 * later step reads the selection of the list before it. The date rows carry their file and short
 * date as cell tags, and the buttons, the menu and the sort work from those tags. While a list is
 * being refilled, filling_ silences the change handlers, and the remembered selections are
 * restored afterwards. Deleting a log runs the whole chain again.
 */
#include "ui/chatlog/LogArchiveViewer.h"

#include <algorithm>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/ListBox.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/PopUpItem.h"
#include "platform/gui/Screen.h"
#include "platform/web/HTMLViewer.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "ui/webviews/WebViewMac.h"

namespace {
// The one shared window is held here, made empty on first use; Instance fills it and IfOpen only
// looks.
std::shared_ptr<LogArchiveViewer>& slot() {
  static std::shared_ptr<LogArchiveViewer> instance;
  return instance;
}

bool isWebAddress(const std::string& url) {
  const std::string lower = fw::String::Lowercase(url);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}
}  // namespace

std::shared_ptr<LogArchiveViewer> LogArchiveViewer::Instance() {
  auto& s = slot();
  // A closed window is never reused: a new one replaces it, and its lists are filled only after
  // the constructor has connected the handlers.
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

LogArchiveViewer::LogArchiveViewer() : fw::Window(Kind::Floating, Placement::ParentScreen, 663, 419) {
  SetTitle(Strings::chatlogarchive());
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  HTMLViewer1 = std::make_shared<fw::HTMLViewer>();
  HTMLViewer1->SetBounds(153, 164, 510, 255);
  HTMLViewer1->SetLocks(true, true, true, true);
  // Archived pages hold other users' text: none of their scripts runs, and the preview
  // goes nowhere but to the chosen log; web addresses open in the browser.
  HTMLViewer1->SetPageScriptsEnabled(false);
  HTMLViewer1->OnCancelLoad = [this](fw::HTMLViewer&, const std::string& url) {
    // Returning false lets a load go ahead. That holds only for the address Listbox1_Change has
    // just stored and for the blank page; other addresses are cancelled, with web ones handed to
    // the browser first.
    if (url == shownURL || url == "about:blank") return false;
    if (isWebAddress(url)) fw::ShowURL(url);
    return true;
  };
  // A log loaded in the dark theme gets the dark look; a light one needs nothing.
  HTMLViewer1->OnDocumentComplete = [this](fw::HTMLViewer& v, const std::string&) {
    if (Theme::IsDark) v.ExecuteJavaScript(ThemeOverrideJS("dark"));
  };
  AddControl(HTMLViewer1, "HTMLViewer1");
  // The program's own pages: no permission is granted to them, with the browser identity.
  WebViewMac::HardenLinuxViewer(*HTMLViewer1, "log archive");
  Listbox1 = std::make_shared<SuperListBox>();
  Listbox1->SetBounds(153, 48, 510, 116);
  Listbox1->SetLocks(true, true, true, false);
  Listbox1->SetColumnCount(2);
  Listbox1->SetHasHeading(true);
  Listbox1->SetColumnsResizable(true);
  Listbox1->SetRequiresSelection(true);
  Listbox1->SetHeading(0, Strings::servername());
  Listbox1->SetHeading(1, Strings::date());
  AddControl(Listbox1, "Listbox1");
  Listbox2 = std::make_shared<SuperListBox>();
  Listbox2->SetBounds(0, 48, 153, 371);
  Listbox2->SetLocks(true, true, false, true);
  Listbox2->SetScrollBarWhenNeeded(true);
  Listbox2->SetRequiresSelection(true);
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
  // Both lists in the theme's colours: the selected row in the accent colour.
  for (const auto& list : {Listbox1, Listbox2}) {
    // The background is painted completely here, hence true. The text handler below only picks the
    // colour and returns false, leaving the drawing of the text to the list. The selected row
    // pairs "accent" with "bg_window" text, so the two handlers must test the same condition.
    list->OnCellBackgroundPaint = [](fw::ListBox& l, fw::Graphics& g, int64_t row, int64_t) {
      g.SetForeColor(Theme::GetColor(l.Selected(row) ? "accent" : "bg_panel"));
      g.FillRect(0, 0, g.Width(), g.Height());
      return true;
    };
    list->OnCellTextPaint = [](fw::ListBox& l, fw::Graphics& g, int64_t row, int64_t, int64_t, int64_t) {
      g.SetForeColor(Theme::GetColor(l.Selected(row) ? "bg_window" : "text_primary"));
      return false;
    };
  }
  Listbox1->OnMouseDown = [this](fw::ListBox&, int64_t, int64_t) {
    // Plain clicks return false so that the list still handles them as selections; only a
    // contextual click opens the menu.
    if (!fw::Mouse::IsContextualClick()) return false;
    auto menu = fw::MenuItem::Create("archivemenu");
    if (!Listbox1_ConstructContextualMenu(*menu)) return false;
    if (auto chosen = menu->PopUp()) Listbox1_ContextualMenuAction(*chosen);
    return true;
  };
  Listbox1->OnCompareRows = [this](fw::ListBox&, int64_t a, int64_t b, int64_t col, int64_t& result) {
    return Listbox1_CompareRows(a, b, col, result);
  };
  Listbox2->Change = [this](SuperListBox&) { Listbox2_Change(); };
  Listbox1->Change = [this](SuperListBox&) { Listbox1_Change(); };
  btnViewBrowser->OnAction = [this](ThemedBevelButton&) { btnViewBrowser_Action(); };
  btnExport->OnAction = [this](ThemedBevelButton&) { btnExport_Action(); };
  btnDelete->OnAction = [this](ThemedBevelButton&) { btnDelete_Action(); };
  // The buttons and the date list keep their places from the top: the window is never
  // narrower than the button strip with its margin, nor lower than leaves the preview a row
  // of the lists' height and the server list a row.
  SetMinimumSize(std::max(btnDelete->Left() + btnDelete->Width() + btnViewBrowser->Left(),
                          Listbox2->Width() + Listbox1->HeadingsLeastWidth()),
                 std::max(HTMLViewer1->Top() + Listbox1->RowHeight(), Listbox2->Top() + Listbox2->HeightForRows(1)));
}

void LogArchiveViewer::LoadFiles() {
  // Adding and removing rows may raise change events, and handling them halfway would read a list
  // and servers_ that do not match yet.
  filling_ = true;
  Listbox2->RemoveAllRows();
  Listbox2->AddRow(Strings::allservers());
  servers_ = LogArchive::Scan(Globals::ChatLogsFolder());
  // The rows must stay in the order of servers_ below the "all" row, because Listbox2_Change
  // passes the row number straight to DateRows, where row n means servers_[n - 1].
  for (const auto& s : servers_) Listbox2->AddRow(s.name);
  filling_ = false;
  // The list may have become shorter, for instance when a server's last log was deleted. The "all"
  // row is always present, so there is a row to fall back to.
  if (lastselection2 > Listbox2->LastIndex()) lastselection2 = Listbox2->LastIndex();
  Listbox2->SetSelectedRowIndex(lastselection2);
  // Called directly so the date list is rebuilt even when the selected row number is the same as
  // before and the list reports no change.
  Listbox2_Change();
}

void LogArchiveViewer::Listbox2_Change() {
  if (filling_) return;
  filling_ = true;
  Listbox1->RemoveAllRows();
  const int64_t row = Listbox2->SelectedRowIndex();
  // Without a selected server the date list stays empty, and filling_ must be cleared on this way
  // out too, or later changes would be ignored.
  if (row < 0) {
    filling_ = false;
    return;
  }
  lastselection2 = row;
  // Each row carries its file and short date, so a sort by a heading keeps them together.
  for (const auto& r : LogArchive::DateRows(servers_, row)) {
    Listbox1->AddRow(std::vector<std::string>{r.server, r.longDate});
    Listbox1->SetCellTagAt(Listbox1->LastIndex(), 0, r.file);
    Listbox1->SetCellTagAt(Listbox1->LastIndex(), 1, r.tag);
  }
  filling_ = false;
  // After one of five logs is deleted, a remembered row 4 becomes 3, the new last row. A shorter
  // list from another server is handled in the same way.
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
  // Remembered before the file is checked, so a refill returns to this row even when its file has
  // gone.
  lastselection1 = row;
  const fw::FolderItem file = SelectedFile();
  if (!file || !file.Exists()) return;
  // The address has to be stored before the load starts, because OnCancelLoad compares against it
  // and would cancel the load otherwise.
  shownURL = file.URLPath();
  HTMLViewer1->LoadURL(shownURL);
}

fw::FolderItem LogArchiveViewer::SelectedFile() const {
  // The tag is kept in a local because any_cast returns a pointer into it. A missing tag or one of
  // another type yields a null pointer, and so an empty item, which the callers test for.
  const std::any tag = Listbox1->CellTagAt(Listbox1->SelectedRowIndex(), 0);
  const auto* file = std::any_cast<fw::FolderItem>(&tag);
  return file ? *file : fw::FolderItem{};
}

bool LogArchiveViewer::Listbox1_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result) {
  // False leaves the server column to the list's own text comparison.
  if (column != 1) return false;
  auto date = [this](int64_t row) {
    // The short date in the tag is compared, not the visible text: by spelling, "April 1, 2024"
    // would come before "March 1, 2024".
    const std::any tag = Listbox1->CellTagAt(row, 1);
    const auto* text = std::any_cast<std::string>(&tag);
    return text ? *text : std::string();
  };
  result = LogArchive::CompareDates(date(row1), date(row2));
  return true;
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
  dialog.Owner = this;
  if (const auto desktop = fw::SpecialFolder::Desktop()) dialog.InitialFolder = desktop.NativePath();
  dialog.SuggestedFileName = Listbox1->CellValueAt(row, 0) + "- " + Listbox1->CellValueAt(row, 1) + ".html";
  dialog.Title = Strings::exportas() + " HTML";
  const std::string chosen = dialog.ShowModal();
  // An empty path means nothing was chosen, so nothing is written.
  if (chosen.empty()) return;
  if (const int64_t code = LogArchive::Export(file, fw::FolderItem(chosen)))
    Globals::ShowStandardAlert(this, 0, "Error exporting... " + std::to_string(code), "", "OK", "", "");
}

void LogArchiveViewer::DeleteLog(const fw::FolderItem& file) {
  // Any answer but 1 leaves the file alone.
  if (Globals::ShowStandardAlert(this, 1, Strings::delete_() + " " + Strings::log(), Strings::areyousuredeletelog(),
                                 Strings::delete_(), Strings::cancel(), "") != 1)
    return;
  if (!file.Exists()) return;
  // Delete is called on a copy because the parameter is const, and the error code is then read
  // from that same copy.
  fw::FolderItem target = file;
  target.Delete();
  // Codes below 100 count as success here; only higher ones raise the alert and leave the lists as
  // they are.
  if (target.LastErrorCode() >= 100) {
    Globals::ShowStandardAlert(this, 0, file.Name() + " " + Strings::cannotdeletecurrentlyused(), "", "OK", "", "");
    return;
  }
  // Scans the folder afresh, which also drops a server whose last file this was and moves the
  // selections back into range.
  LoadFiles();
}

bool LogArchiveViewer::Listbox1_ConstructContextualMenu(fw::MenuItem& base) {
  // The captions double as command names: Listbox1_ContextualMenuAction compares them with the
  // same strings, so a changed caption has to change in both places. A "-" entry matches none of
  // its branches.
  for (const std::string& text : {Strings::viewinbrowser(), std::string("-"), Strings::export_(), std::string("-"),
                                  Strings::delete_()})
    base.Append(fw::PopUpItem::Create("archiveitem", text));
  return true;
}

void LogArchiveViewer::Listbox1_ContextualMenuAction(const fw::MenuItem& item) {
  const fw::FolderItem file = SelectedFile();
  if (!file) return;
  const std::string& text = item.Caption();
  if (text == Strings::viewinbrowser()) fw::ShowURL(file.URLPath());
  else if (text == Strings::delete_()) DeleteLog(file);
  else if (text == Strings::export_()) ExportCopyFile(file, Listbox1->SelectedRowIndex());
}

// Builds a script that marks the page's root element with the mode and replaces the style element
// of an earlier call, so repeated theme changes do not pile up styles. Every rule is tied to
// data-theme=dark, so with "light" the same style is added but has no effect.
std::string LogArchiveViewer::ThemeOverrideJS(const std::string& mode) {
  const std::string w = Theme::HexFromColor(Theme::GetColor("bg_window")),
                    b = Theme::HexFromColor(Theme::GetColor("border"));
  // The text goes into a single-quoted JavaScript string, so it must contain no single quote,
  // backslash or line break.
  const std::string style =
      "[data-theme=dark] body{background:#1e1e1e;color:#e0e0e0;}[data-theme=dark] .t1{color:#7fc97f;}"
      "[data-theme=dark] .t2{color:#888;}"
      "html[data-theme=dark]{color-scheme:dark}"
      "html[data-theme=dark] ::-webkit-scrollbar{width:12px;height:12px}"
      "html[data-theme=dark] ::-webkit-scrollbar-track{background:" + w + "}"
      "html[data-theme=dark] ::-webkit-scrollbar-thumb{background:" + b + ";border-radius:6px;border:3px solid " + w +
      "}"
      "html[data-theme=dark] ::-webkit-scrollbar-corner{background:" + w + "}";
  // The style is attached to the root element when the page has no head.
  return "(function(){document.documentElement.setAttribute('data-theme','" + mode + "');" +
         "var o=document.getElementById('kcThemeOv');if(o){o.parentNode.removeChild(o);}" +
         "var s=document.createElement('style');s.id='kcThemeOv';" + "s.textContent='" + style + "';" +
         "(document.head||document.documentElement).appendChild(s);" + "})();";
}

void LogArchiveViewer::SyncToActiveTheme() {
  try {
    // Both modes are sent here, unlike after a load: a page already given the dark look has to be
    // switched back when the theme turns light.
    HTMLViewer1->ExecuteJavaScript(ThemeOverrideJS(Theme::IsDark ? "dark" : "light"));
  } catch (const std::exception&) {
    // The page keeps its look.
  }
  // The cell painters ask the theme for colours each time they paint, so repainting is enough to
  // recolour the lists.
  Listbox1->Refresh();
  Listbox2->Refresh();
}

void LogArchiveViewer::Event_Open() {
  // The menu hook may be unset, so it is tested before use; Event_Close takes the check mark away
  // again.
  if (Pref::SetMenuCheck) Pref::SetMenuCheck("WindowChatLogArchive", true);
  try {
    Theme::Apply(this);
  } catch (const std::exception&) {
    // The window opens unthemed.
  }
  Theme::AttachScrollSkin(Listbox1.get(), true, false);
  Theme::AttachScrollSkin(Listbox2.get(), true, false);
  fw::Window::Event_Open();
}

void LogArchiveViewer::Event_Close() {
  if (Pref::SetMenuCheck) Pref::SetMenuCheck("WindowChatLogArchive", false);
  fw::Window::Event_Close();
}
