/*
 * Lists the prop bag's backup folders and lets the user choose one to restore, without restoring
 * anything itself. Event_Open fills the list from ListBackups; each row shows a readable stamp but
 * carries the real folder name in its tag. On confirmation btnRestore_Action puts that name into
 * Pref::pendingRestoreBackup, calls LoadSavePrefs, closes the windows and quits the application.
 * The constructor also fits the hint text to the font in use and derives the smallest window size
 * from the result.
 */
#include "windows/small/RestoreBackupDialog.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/gui/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "windows/AnimCacheManagerDialog.h"

// When set, it is called in place of the application's Quit at the end of btnRestore_Action.
std::function<void()> RestoreBackupDialog::QuitForTests;

namespace {
constexpr const char* kPrefix = "PropBag.bundle-";
// Has to equal the length of kPrefix: isBackupName compares exactly this many characters, and the
// stamp is read from the one after them.
constexpr size_t kPrefixLength = 15;

std::shared_ptr<RestoreBackupDialog>& slot() {
  static std::shared_ptr<RestoreBackupDialog> instance;
  return instance;
}
bool isBackupName(const std::string& name) {
  return name.size() >= kPrefixLength && fw::String::Equals(name.substr(0, kPrefixLength), kPrefix);
}
}  // namespace

std::shared_ptr<RestoreBackupDialog> RestoreBackupDialog::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) s = std::make_shared<RestoreBackupDialog>();
  return s;
}

std::shared_ptr<RestoreBackupDialog> RestoreBackupDialog::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

RestoreBackupDialog::RestoreBackupDialog() : fw::Window(Kind::MovableModal, Placement::ParentScreen, 620, 360) {
  SetTitle(Strings::restore_dialog_title());
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, false, false);

  headerLabel = std::make_shared<fw::Label>();
  headerLabel->SetBounds(16, 12, 488, 20);
  headerLabel->SetLocks(true, true, true, false);
  headerLabel->SetBold(true);
  headerLabel->SetText(Strings::restore_dialog_header());
  AddControl(headerLabel, "headerLabel");

  hintLabel = std::make_shared<fw::Label>();
  hintLabel->SetBounds(16, 34, 488, 34);
  hintLabel->SetLocks(true, true, true, false);
  hintLabel->SetItalic(true);
  hintLabel->SetMultiline(true);
  hintLabel->SetTextColor(fw::Color::RGB(102, 102, 102));
  hintLabel->SetText(Strings::restore_dialog_hint());
  AddControl(hintLabel, "hintLabel");

  backupsList = std::make_shared<fw::ListBox>();
  backupsList->SetBounds(16, 74, 588, 200);
  backupsList->SetLocks(true, true, true, true);
  backupsList->SetColumnCount(3);
  backupsList->SetColumnWidths("55%,25%,20%");
  backupsList->SetHasHeading(true);
  backupsList->SetColumnsResizable(true);
  backupsList->SetScrollBarWhenNeeded(true);
  backupsList->OnChange = [this](fw::ListBox&) { backupsList_Change(); };
  backupsList->OnDoubleClick = [this](fw::ListBox&) { backupsList_DoubleClick(); };
  AddControl(backupsList, "backupsList");

  // Makes one button of the bottom row. leftLock ties it to the left edge, otherwise to the right;
  // either way it moves with the bottom. The action is a member function pointer, so one lambda
  // serves all three.
  auto button = [this](std::shared_ptr<ThemedButton>& b, const char* name, const std::string& caption, int64_t left,
                       int64_t width, bool leftLock, void (RestoreBackupDialog::*action)()) {
    b = std::make_shared<ThemedButton>();
    b->SetCaption(caption);
    b->SetBounds(left, 320, width, 22);
    b->SetLocks(leftLock, false, !leftLock, true);
    b->SetTabStop(false);
    b->OnAction = [this, action](ThemedButton&) { (this->*action)(); };
    AddControl(b, name);
  };
  button(btnRestore, "btnRestore", Strings::restore_btn_selected(), 384, 220, false, &RestoreBackupDialog::btnRestore_Action);
  btnRestore->SetDefault(true);
  // Nothing is selected yet; backupsList_Change enables it once a row is.
  btnRestore->SetEnabled(false);
  button(btnOpenFolder, "btnOpenFolder", Strings::restore_btn_open_folder(), 16, 220, true,
         &RestoreBackupDialog::btnOpenFolder_Action);
  button(btnCancel, "btnCancel", Strings::cancel(), 292, 80, false, &RestoreBackupDialog::btnCancel_Action);
  btnCancel->SetCancel(true);
  // Has to run before the minimum size is worked out below, which uses the fitted heights of the
  // hint and the list.
  FitHintAboveList();
  // Open Folder keeps its place from the left and Cancel from the right, and the hint keeps
  // the lines fitted for it: the box is never narrower than keeps Cancel 8 px clear and the
  // hint within those lines.
  int64_t minW = std::max<int64_t>(400, btnOpenFolder->Left() + btnOpenFolder->Width() + 8 + (Width() - btnCancel->Left()));
  // The hint stretches with the window, so this difference stays fixed: 620 - 488 = 132. The
  // buttons alone ask for 16 + 220 + 8 + 328 = 572, at which the hint is 440 wide; the loop then
  // widens pixel by pixel until the text fits or the present width is reached.
  const int64_t besideHint = Width() - hintLabel->Width();
  while (minW < Width() && fw::LabelNeededHeight(*hintLabel, minW - besideHint) > hintLabel->Height()) ++minW;
  // The list grows with the box: at its lowest it still shows its headings over a row.
  SetMinimumSize(minW, std::max<int64_t>(200, Height() - backupsList->Height() + backupsList->HeightForRows(1)));
}

std::string RestoreBackupDialog::HumanBytes(int64_t bytes) { return AnimCacheManagerDialog::HumanBytes(bytes); }

std::string RestoreBackupDialog::PrettyStampFromFolderName(const std::string& name) {
  if (!isBackupName(name)) return name;
  // Characters, not bytes: a renamed folder with other letters is cut between characters.
  using fw::String::Mid;
  // Mid counts from 1, hence the + 1 to start just after the prefix.
  const std::string rest = Mid(name, kPrefixLength + 1);
  if (fw::String::Len(rest) < 15) return name;
  // The ninth character is skipped as a separator and anything past the fifteenth is dropped:
  // "abcdefgh-ijklmn" becomes "abcd-ef-gh  ij:kl:mn". Whether they are digits is not checked, and
  // two folders that differ only in a suffix show the same stamp.
  return Mid(rest, 1, 4) + "-" + Mid(rest, 5, 2) + "-" + Mid(rest, 7, 2) + "  " + Mid(rest, 10, 2) + ":" +
         Mid(rest, 12, 2) + ":" + Mid(rest, 14, 2);
}

std::vector<RestoreBackupDialog::Backup> RestoreBackupDialog::ListBackups(const fw::FolderItem& backups) {
  std::vector<Backup> out;
  // A missing backup folder is an ordinary case and gives an empty list.
  if (!backups || !backups.Exists() || !backups.IsFolder()) return out;
  std::vector<std::string> names;
  for (const fw::FolderItem& entry : backups.Children())
    if (entry.IsFolder() && isBackupName(entry.Name())) names.push_back(entry.Name());
  // Stamps sort by time; a suffixed twin sorts after its first and is shown before it.
  std::sort(names.begin(), names.end());
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    const fw::FolderItem folder = backups.Child(*it);
    // A folder that has gone since the names were collected is left out.
    if (!folder || !folder.Exists()) continue;
    Backup b {*it};
    // Only files directly in the folder count; subfolders add neither to the number nor to the
    // size.
    for (const fw::FolderItem& file : folder.Children())
      if (file.Exists() && !file.IsFolder()) {
        ++b.files;
        b.bytes += file.Length();
      }
    out.push_back(b);
  }
  return out;
}

fw::FolderItem RestoreBackupDialog::backupsFolder() {
  const fw::FolderItem data = Globals::App.UserSupport.IsNil() ? Globals::DataFolder() : Globals::App.UserSupport;
  // With no data folder the result is a nil item, which both ListBackups and btnOpenFolder_Action
  // check for.
  return data ? data.Child("PropBagBackups") : fw::FolderItem();
}

void RestoreBackupDialog::PopulateBackupsList() {
  backupsList->RemoveAllRows();
  for (const Backup& b : ListBackups(backupsFolder())) {
    backupsList->AddRow(std::vector<std::string> {PrettyStampFromFolderName(b.name), HumanBytes(b.bytes),
                                                  std::to_string(b.files)});
    // The tag keeps the full folder name because the stamp shown cannot be turned back into it:
    // the prefix and any suffix are gone.
    backupsList->SetRowTagAt(backupsList->LastIndex(), b.name);
  }
}

void RestoreBackupDialog::backupsList_Change() { btnRestore->SetEnabled(backupsList->SelectedRowIndex() >= 0); }

void RestoreBackupDialog::backupsList_DoubleClick() {
  if (backupsList->SelectedRowIndex() >= 0) btnRestore->Push();
}

void RestoreBackupDialog::btnRestore_Action() {
  const int64_t row = backupsList->SelectedRowIndex();
  if (row < 0) return;
  const std::any tag = backupsList->RowTagAt(row);
  // The pointer form of any_cast gives null for a tag of another type instead of throwing. The
  // pointer looks into tag, so the name is copied before it is used further.
  const std::string* name = std::any_cast<std::string>(&tag);
  if (!name || name->empty()) return;
  const std::string folder = *name;
  std::string explanation = Strings::restore_confirm_msg();
  // A backslash and an n written as two characters become one real line break. This is done before
  // Fill, so that the stamp put in afterwards is not altered, even when it is a raw folder name.
  for (size_t at = explanation.find("\\n"); at != std::string::npos; at = explanation.find("\\n", at + 1))
    explanation.replace(at, 2, "\n");
  explanation = Strings::Fill(explanation, {backupsList->CellValueAt(row, 0)});
  // Any answer but 1, the first button, leaves the preference and the windows as they were.
  if (Globals::ShowStandardAlert(this, 1, Strings::restore_confirm_title(), explanation, Strings::okay(),
                                 Strings::cancel(), "") != 1)
    return;
  // The name has to be in the preference before LoadSavePrefs runs, and both come before anything
  // closes. After Close the method uses only globals and the static QuitForTests, none of the
  // dialog's own members.
  Pref::pendingRestoreBackup = folder;
  Pref::LoadSavePrefs(false);
  Close();
  if (auto m = Globals::MainClosed ? nullptr : MainIfOpen()) m->Close();
  if (QuitForTests) QuitForTests();
  else fw::App().Quit();
}

void RestoreBackupDialog::btnOpenFolder_Action() {
  const fw::FolderItem folder = backupsFolder();
  if (!folder || !folder.Exists()) {
    fw::MessageBox(Strings::restore_no_backups());
    return;
  }
  fw::ShowURL(folder.URLPath());
}

void RestoreBackupDialog::btnCancel_Action() { Close(); }

bool RestoreBackupDialog::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void RestoreBackupDialog::Event_Open() {
  backupsList->SetHeading(0, Strings::restore_col_date());
  backupsList->SetHeading(1, Strings::size());
  backupsList->SetHeading(2, Strings::restore_col_files());
  // Filled here rather than in the constructor, so the folder is read when the dialog opens.
  PopulateBackupsList();
  try {
    Theme::Apply(this);
    headerLabel->SetTextColor(Theme::GetColor("text_primary"));
  } catch (...) {
    // The dialog opens unthemed.
  }
  Theme::AttachScrollSkin(backupsList.get(), true, false);
  fw::Window::Event_Open();
}

void RestoreBackupDialog::FitHintAboveList() {
  // The hint takes the lines its text needs in the font in use, which the two lines laid out
  // for it do not hold in every font; the list gives up the height from its top, so that its
  // heading stays below the last line and the buttons stay where they are.
  const int64_t gap = backupsList->Top() - (hintLabel->Top() + hintLabel->Height());
  // If 51 is needed where 34 was laid out, grow is 17: the hint ends at 85, the list moves from 74
  // to 91 and shrinks from 200 to 183, and its bottom stays at 274. A text that needs less leaves
  // the layout alone.
  const int64_t grow = fw::LabelNeededHeight(*hintLabel, hintLabel->Width()) - hintLabel->Height();
  if (grow <= 0) return;
  hintLabel->SetHeight(hintLabel->Height() + grow);
  backupsList->SetBounds(backupsList->Left(), hintLabel->Top() + hintLabel->Height() + gap, backupsList->Width(),
                         backupsList->Height() - grow);
}
