// The themes pane: the picker, New and Save as (a saved copy of the current theme), Delete,
// Save, Import, Export, and the swatches that edit a user theme's colours in place. The
// pane holds no theme state: it shows the theme module's after every change.
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/Controls.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/prefs/prefs.h"
#include "windows/small/prompt.h"

namespace {
const std::vector<fw::FileType>& jsonFiles() {
  static const std::vector<fw::FileType> types = {{"application/json", {"json"}}};
  return types;
}
std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

void prefs::RefreshThemesPage() {
  const std::string current = Theme::Current();
  const bool builtin = Theme::IsBuiltinTheme(current);
  if (auto p = themePopup()) {
    p->DeleteAllRows();
    int64_t selected = -1;
    for (const auto& name : Theme::AllThemeNames()) {
      p->AddRow(Theme::DisplayThemeName(name));
      p->SetRowTagAt(p->RowCount() - 1, fw::Variant(name));
      if (name == current) selected = p->RowCount() - 1;
    }
    p->SetListIndex(selected);
  }
  if (auto b = btnSaveTheme()) b->SetEnabled(!builtin);
  if (auto b = btnDeleteTheme()) b->SetEnabled(!builtin);
  if (auto l = lblBuiltinReadonly()) l->SetVisible(builtin);
  for (int64_t k = 0; k < 14; ++k)
    if (auto s = themeSwatch(k)) s->Invalidate(true);
}

void prefs::ThemeChanged() {
  if (iViewedTab.size() > 11 && iViewedTab[11]) RefreshThemesPage();
}

void prefs::Event_DropObject(fw::DragItem& item, int64_t) {
  if (item.Files.empty()) return;
  const fw::FolderItem file(item.Files.front());
  if (!file.Exists()) return;
  if (!fw::String::Lowercase(file.Name()).ends_with(".json")) return;
  importTheme(file, true);
}

void prefs::themePopup_Change() {
  auto p = themePopup();
  if (!p || p->ListIndex() < 0) return;
  const std::string name = p->RowTagAt(p->ListIndex()).StringValue();
  if (name.empty()) return;
  Theme::SetTheme(name);
  RefreshThemesPage();
}

// New and Save as: a copy of the current theme under a name the user gives, saved at once.
void prefs::newThemeFrom(const std::string& title, const std::string& proposed) {
  auto asked = prompt::Ask(title, Strings::theme_new_name_prompt(), proposed, false);
  if (!asked || asked->canceled) return;
  const std::string name = trimmed(asked->returnvalue);
  if (name.empty()) return;
  const std::string made = Theme::CreateNewTheme(name, Theme::Current());
  if (made.empty()) return;
  Theme::SetTheme(made);
  if (!IsClosed()) RefreshThemesPage();
}

void prefs::btnNewTheme_Action() { newThemeFrom(Strings::theme_btn_new(), ""); }
void prefs::btnSaveAsTheme_Action() { newThemeFrom(Strings::theme_btn_saveas(), Theme::Current()); }

void prefs::btnDeleteTheme_Action() {
  const std::string current = Theme::Current();
  if (Theme::IsBuiltinTheme(current)) return;
  fw::MessageDialog d;
  d.Message = Strings::Fill(Strings::theme_delete_confirm(), {current});
  d.ActionButton.Caption = Strings::theme_btn_delete();
  d.ActionButton.Visible = true;
  d.ActionButton.Default = true;
  d.CancelButton.Caption = "Cancel";
  d.CancelButton.Visible = true;
  d.CancelButton.Cancel = true;
  d.Owner = this;
  if (d.ShowModal() != &d.ActionButton) return;
  Theme::DeleteTheme(current);
  if (!IsClosed()) RefreshThemesPage();
}

void prefs::btnSaveTheme_Action() {
  const std::string current = Theme::Current();
  if (!Theme::IsBuiltinTheme(current)) Theme::SaveTheme(current);
}

void prefs::btnImportTheme_Action() {
  const std::string path = fw::GetOpenFile(jsonFiles(), {}, this);
  if (path.empty()) return;
  fw::FolderItem file(path);
  if (!file.Exists()) return;
  importTheme(file, false);
}

// A theme file from outside made the current theme (dropped ones saved too), or the
// message that it is no theme.
void prefs::importTheme(const fw::FolderItem& file, bool save) {
  try {
    // The one reader of theme files from outside: it refuses oversized files.
    const std::string name = Theme::ImportThemeFile(file);
    if (!name.empty()) {
      if (save) Theme::SaveTheme(name);
      Theme::SetTheme(name);
      if (!IsClosed()) RefreshThemesPage();
      return;
    }
  } catch (...) {
  }
  fw::MessageBox(Strings::theme_import_invalid());
}

void prefs::btnExportTheme_Action() {
  const std::string current = Theme::Current();
  const std::string path = fw::GetSaveFile(current + ".json", jsonFiles(), this);
  if (path.empty()) return;
  fw::FolderItem file(path);
  if (Theme::ExportThemeFile(current, file)) fw::MessageBox(Strings::Fill(Strings::theme_export_success(), {file.Name()}));
}

// Swatch k edits colour slot k of the current theme in memory; every open window takes it
// at once. Built-in themes are read-only.
bool prefs::themeSwatch_MouseDown(fw::Canvas& swatch) {
  const std::string current = Theme::Current();
  if (Theme::IsBuiltinTheme(current)) {
    fw::MessageBox(Strings::theme_builtin_readonly());
    return false;
  }
  const auto slots = Theme::GetSlotNames();
  const int64_t k = swatch.Index();
  if (k < 0 || k >= int64_t(slots.size())) return false;
  fw::Color c = Theme::GetSlotColor(slots[size_t(k)]);
  if (!fw::SelectColor(c, "")) return true;
  Theme::SetSlotColor(current, slots[size_t(k)], c);
  swatch.Invalidate(true);
  return true;
}
