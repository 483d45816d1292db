#include "services/logon/PasswordLists.h"

#include <algorithm>
#include <any>

#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/LayoutTable.h"
#include "services/logon/LogonShared.h"
#include "ui/Declares.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedKinds.h"
#include "ui/controls/SuperListBox.h"
#include "wire/KeldarCrypt.h"

namespace {

constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

std::string decipher(const std::string& enciphered) {
  return KeldarCrypt::DecryptString(StringUtils::str2block(enciphered, true));
}
std::string encipher(const std::string& clear) {
  return KeldarCrypt::EncryptString(StringUtils::str2block(clear, true));
}

std::weak_ptr<OperatorPasswords> gOperator;
std::weak_ptr<AuthPasswords> gAuth;

template <typename W>
std::shared_ptr<W> openOne(std::weak_ptr<W>& slot) {
  auto w = slot.lock();
  return w && !w->IsClosed() ? w : nullptr;
}

}  // namespace

PasswordList::PasswordList(const std::string& title, const std::string& listName, Pref::TextList& names,
                           Pref::TextList& passwords)
    : fw::Window(Kind::Document, Placement::OpenerScreen, 319, 204), listName_(listName), names_(names), passwords_(passwords) {
  KeldarCrypt::InitializeEncryption();
  SetTitle(title);
  SetTitleBarBoxes(true, true, false);
  InstallThemedControlKinds();
  fw::ControlSpec list {listName, "SuperListBox", 0, 0, 319, 154, L | T | R | B};
  list.tabIndex = 0;
  fw::ControlSpec del {"PushButton1", "ThemedButton", 215, 166, 84, 22, R | B};
  fw::LayoutTable::Apply(*this, {list, del});
  auto l = List();
  l->SetColumnCount(2);
  l->SetColumnWidths("65%,*");
  l->SetHasHeading(true);
  l->SetHeading(0, Strings::servername());
  l->SetHeading(1, Strings::password());
  l->SetSelectionType(fw::ListBox::Selection::Multiple);
  PushButton1()->SetCaption(Strings::delete_());
  PushButton1()->SetEnabled(false);
  PushButton1()->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  // Delete keeps its margin from the right edge on its left too, and the list shows its
  // headings whole over at least one row.
  const auto button = PushButton1();
  const int64_t margin = Width() - (button->Left() + button->Width());
  SetMinimumSize(std::max(margin + button->Width() + margin, l->HeadingsLeastWidth()),
                 Height() - l->Height() + l->HeightForRows(1));
  // The list's own change hook: a click on a row raises it, the plain list's is not called.
  l->Change = [this](SuperListBox& box) { PushButton1()->SetEnabled(box.SelectedRowIndex() != -1); };
  l->OnCellClick = [this](fw::ListBox&, int64_t row, int64_t col, int64_t, int64_t) { return cellClick(row, col); };
  // A password is never drawn: the same six asterisks for every one, from the cell's edge.
  l->OnCellTextPaint = [](fw::ListBox&, fw::Graphics& g, int64_t, int64_t col, int64_t, int64_t) {
    if (col != 1) return false;
    g.DrawString("******", 0, g.TextAscent());
    return true;
  };
  fill();
}

PasswordList::~PasswordList() = default;

std::shared_ptr<SuperListBox> PasswordList::List() const { return ControlAs<SuperListBox>(listName_); }
std::shared_ptr<ThemedButton> PasswordList::PushButton1() const { return ControlAs<ThemedButton>("PushButton1"); }

void PasswordList::fill() {
  auto l = List();
  for (size_t i = 0; i < names_.size(); ++i) {
    const std::string enciphered = i < passwords_.size() ? passwords_[i] : std::string();
    originals_.push_back({names_[i], enciphered});
    l->AddRow({names_[i], decipher(enciphered)});
    l->SetRowTagAt(l->LastIndex(), std::any(i));
  }
}

bool PasswordList::cellClick(int64_t row, int64_t col) {
  if (Declares::DoubleClicked() && row == rowval) List()->EditCellAt(rowval, col, col == 1);
  else rowval = row;
  return false;  // the list goes on: it selects the row
}

void PasswordList::PushButton1_Action() {
  auto l = List();
  if (l->RowCount() == 0) return;
  for (int64_t row = l->LastIndex(); row >= 0; --row)
    if (l->Selected(row)) l->RemoveRowAt(row);
  PushButton1()->SetEnabled(l->SelectedRowIndex() != -1);
}

void PasswordList::ForgetRows() {
  List()->RemoveAllRows();
  originals_.clear();
}

// The rows as edits of the entries they came from, applied to the settings as they are now:
// a changed name or password replaces that entry's, a deleted row removes its entry, and
// entries the window never showed stay where they are. Each row claims one entry of its own,
// so two equal entries keep their own edits. A row the user changed or deleted whose entry
// another path changed meanwhile (a new password saved under its name) still finds it by name;
// one whose entry is gone is added again, so that the user's edit is not lost.
void PasswordList::writeBack() {
  if (written_) return;
  written_ = true;
  auto l = List();
  std::vector<bool> kept(originals_.size(), false);
  std::vector<std::pair<std::string, std::string>> edits(originals_.size());
  for (int64_t row = 0; row < l->RowCount(); ++row) {
    const size_t i = std::any_cast<size_t>(l->RowTagAt(row));
    kept[i] = true;
    edits[i] = {l->CellValueAt(row, 0), l->CellValueAt(row, 1)};
  }
  passwords_.resize(names_.size());
  const size_t none = names_.size();
  std::vector<bool> claimed(names_.size(), false);
  std::vector<size_t> at(originals_.size(), none);
  auto claim = [&](size_t i, bool byNameOnly) {
    for (size_t k = 0; k < names_.size(); ++k)
      if (!claimed[k] && names_[k] == originals_[i].name && (byNameOnly || passwords_[k] == originals_[i].enciphered)) {
        claimed[k] = true;
        at[i] = k;
        return;
      }
  };
  std::vector<bool> nameChanged(originals_.size()), passwordChanged(originals_.size());
  for (size_t i = 0; i < originals_.size(); ++i) {
    nameChanged[i] = kept[i] && edits[i].first != originals_[i].name;
    passwordChanged[i] = kept[i] && edits[i].second != decipher(originals_[i].enciphered);
    claim(i, false);
  }
  // Unchanged rows whose entry changed meanwhile leave that change standing.
  for (size_t i = 0; i < originals_.size(); ++i)
    if (at[i] == none && (!kept[i] || nameChanged[i] || passwordChanged[i])) claim(i, true);
  std::vector<size_t> removed;
  for (size_t i = 0; i < originals_.size(); ++i) {
    if (!kept[i]) {
      if (at[i] != none) removed.push_back(at[i]);
      continue;
    }
    if (!nameChanged[i] && !passwordChanged[i]) continue;
    if (at[i] == none) {
      names_.push_back(edits[i].first);
      passwords_.push_back(encipher(edits[i].second));
      continue;
    }
    if (nameChanged[i]) names_[at[i]] = edits[i].first;
    if (passwordChanged[i]) passwords_[at[i]] = encipher(edits[i].second);
  }
  std::sort(removed.rbegin(), removed.rend());
  for (size_t k : removed) {
    names_.erase(names_.begin() + std::ptrdiff_t(k));
    passwords_.erase(passwords_.begin() + std::ptrdiff_t(k));
  }
}

void PasswordList::Event_Open() {
  try {
    Theme::Apply(this);
  } catch (...) {
  }
  Theme::AttachScrollSkin(List().get(), true, false);
  fw::Window::Event_Open();
}

void PasswordList::Event_Close() {
  writeBack();
  fw::Window::Event_Close();
}

std::shared_ptr<OperatorPasswords> OperatorPasswords::Instance() {
  if (auto open = IfOpen()) return open;
  auto made = std::make_shared<OperatorPasswords>();
  gOperator = made;
  return made;
}
std::shared_ptr<OperatorPasswords> OperatorPasswords::IfOpen() { return openOne(gOperator); }
OperatorPasswords::OperatorPasswords()
    : PasswordList(Strings::operatorpasswords(), "autooplist", Pref::autooplist, Pref::autooplistPass) {}

std::shared_ptr<AuthPasswords> AuthPasswords::Instance() {
  if (auto open = IfOpen()) return open;
  auto made = std::make_shared<AuthPasswords>();
  gAuth = made;
  return made;
}
std::shared_ptr<AuthPasswords> AuthPasswords::IfOpen() { return openOne(gAuth); }
AuthPasswords::AuthPasswords()
    : PasswordList(Strings::authpasswords(), "autoauthlist", Pref::autoauthlist, Pref::autoauthlistPass) {}
