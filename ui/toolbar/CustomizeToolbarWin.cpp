/*
 * Lets the user choose and order the main toolbar's buttons by means of two lists: one offers the
 * buttons not yet on the bar along with three fillers, the other mirrors the bar. An edit first
 * changes the rows of the second list; UpdateMainToolbar then rebuilds the bar from those rows,
 * redraws it and saves it. Rows carry nothing but text and a picture, so the caption is what links
 * a row to its button. One window is shared through a weak reference, and a listener keeps the
 * check box for small icons in step with the preference.
 */
#include "ui/toolbar/CustomizeToolbarWin.h"

#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Separator.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/toolbar/MainToolbar.h"

namespace {
// A weak reference, so this slot does not keep a window alive after its last owner lets go.
std::weak_ptr<CustomizeToolbarWin>& instance() {
  static std::weak_ptr<CustomizeToolbarWin> open;
  return open;
}

std::shared_ptr<fw::Picture> blank16() { return fw::Picture::New(16, 16, 32); }

// The list's text of an entry, and the entry's name for a list's text.
std::string rowText(const std::string& name) {
  // The bar stores these three fillers under one-character names, while the list shows a readable
  // text. entryName must undo exactly these cases, since the bar is rebuilt from the list's texts.
  if (name == "-") return Strings::separator();
  if (name == " ") return Strings::space();
  if (name == "~") return Strings::flexablespace();
  return name;
}
std::string entryName(const std::string& text) {
  if (text == Strings::separator()) return "-";
  if (text == Strings::space()) return " ";
  if (text == Strings::flexablespace()) return "~";
  return text;
}
// entryName changes filler texts alone, so a difference marks a filler.
bool isFillerText(const std::string& text) { return entryName(text) != text; }

// A filler or an unknown caption finds no entry and gets the empty id.
std::string iconIdOf(const std::string& caption) {
  for (const auto& b : Pref::ToolbarButtonList())
    if (b.caption == caption) return b.id;
  return "";
}
}  // namespace

// Builds the controls first, then connects the handlers, and fills the lists last. The minimum and
// maximum width are equal, so the user can change just the height.
CustomizeToolbarWin::CustomizeToolbarWin(std::shared_ptr<Owner> owner)
    : fw::Window(Kind::Document, Placement::ParentScreen, 579, 320), owner_(std::move(owner)) {
  SetTitle(Strings::customizetoolbar());
  SetMinimumSize(579, 280);
  SetMaximumSize(579, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, false);
  auto list = [this](const char* name, int64_t left) {
    auto l = std::make_shared<fw::ListBox>();
    l->SetBounds(left, 46, 183, 198);
    l->SetLocks(true, true, false, true);
    l->SetRowHeight(18);
    AddControl(l, name);
    return l;
  };
  auto button = [this](const char* name, int64_t left, int64_t top, int64_t width, const std::string& text,
                       bool enabled, bool top_, bool bottom) {
    auto b = std::make_shared<ThemedButton>();
    b->SetBounds(left, top, width, 22);
    b->SetCaption(text);
    b->SetEnabled(enabled);
    b->SetLocks(false, top_, false, bottom);
    AddControl(b, name);
    return b;
  };
  available = list("available", 20);
  // These two and the move buttons start disabled because no row is selected yet; available_Change
  // and current_Change enable them.
  add = button("add", 214, 115, 69, Strings::add() + " ->", false, true, false);
  del = button("delete", 214, 149, 69, "<- " + Strings::remove(), false, true, false);
  auto label = [this](const char* name, int64_t left, int64_t width, const std::string& text) {
    auto l = std::make_shared<fw::Label>();
    l->SetBounds(left, 14, width, 20);
    l->SetText(text);
    l->SetBold(true);
    l->SetLocks(true, true, false, false);
    AddControl(l, name);
    return l;
  };
  StaticText1 = label("StaticText1", 20, 263, Strings::availabletoolbarbuttons());
  current = list("current", 295);
  // Dragging to a new place makes sense in this list alone, as its order is the order on the bar.
  current->SetAllowDragReorder(true);
  StaticText2 = label("StaticText2", 295, 264, Strings::currenttoolbarbuttons());
  delete1 = button("delete1", 490, 46, 76, Strings::reset(), true, false, false);
  moveup = button("moveup", 490, 188, 76, Strings::moveup(), false, false, true);
  movedown = button("movedown", 490, 222, 76, Strings::movedown(), false, false, true);
  auto line = std::make_shared<fw::Separator>();
  line->SetBounds(6, 264, 567, 4);
  line->SetLocks(true, false, false, true);
  AddControl(line, "Separator1");
  small = std::make_shared<ThemedCheckBox>();
  small->SetBounds(406, 280, 155, 20);
  small->SetCaption(Strings::usesmallicons());
  small->SetLocks(false, false, false, true);
  AddControl(small, "small");

  // The handlers hold a plain this, not a shared pointer: a control that owned its window would
  // keep it alive for good.
  available->OnChange = [this](fw::ListBox&) { available_Change(); };
  current->OnChange = [this](fw::ListBox&) { current_Change(); };
  // The list moves the rows only after it reports the reorder, and it raises its mouse-up
  // once they stand in their new place: the toolbar is rebuilt from the list then, and the
  // move buttons follow the selected row to its new place.
  current->OnDragReorderRows = [this](fw::ListBox&, int64_t, int64_t) {
    reordered_ = true;
    return false;
  };
  current->OnMouseUp = [this](fw::ListBox&, int64_t, int64_t) {
    // An ordinary click ends here, so the toolbar is rebuilt and saved only after a real reorder.
    if (!reordered_) return;
    reordered_ = false;
    current_Change();
    UpdateMainToolbar();
  };
  current->OnDropObject = [this](fw::Control&, fw::DragItem&, int64_t) { UpdateMainToolbar(); };
  add->OnAction = [this](ThemedButton&) { add_Action(); };
  del->OnAction = [this](ThemedButton&) { delete_Action(); };
  delete1->OnAction = [this](ThemedButton&) { delete1_Action(); };
  moveup->OnAction = [this](ThemedButton&) { moveup_Action(); };
  movedown->OnAction = [this](ThemedButton&) { movedown_Action(); };
  small->OnAction = [this](ThemedCheckBox&) { small_Action(); };

  LoadAvailableList();
  LoadCurrentList();
  small->SetLocks(true, false, false, true);
  ShowSmallIconsSetting();
  // The toolbar's own menu or a reset may change the setting while the window is open.
  watch_ = PrefWatch::Listen([this] { ShowSmallIconsSetting(); });
}

// Works together with small_Action, which returns while smallReady_ is false. Without this, a
// change that came from elsewhere would toggle the toolbar a second time.
void CustomizeToolbarWin::ShowSmallIconsSetting() {
  // Loading the box's value must not count as the user's click.
  smallReady_ = false;
  small->SetValue(Pref::toolbarSmallIcons);
  smallReady_ = true;
}

// If a window is already open it is returned as it is, and the owner passed in is ignored.
std::shared_ptr<CustomizeToolbarWin> CustomizeToolbarWin::Get(std::shared_ptr<Owner> owner) {
  if (auto open = instance().lock()) return open;
  auto w = std::make_shared<CustomizeToolbarWin>(std::move(owner));
  instance() = w;
  return w;
}

std::shared_ptr<CustomizeToolbarWin> CustomizeToolbarWin::IfOpen() { return instance().lock(); }

void CustomizeToolbarWin::Event_Open() {
  // A failure while theming is swallowed, so the window still opens, if need be without its theme
  // colours.
  try {
    Theme::Apply(this);
    const fw::Color text = Theme::GetColor("text_primary");
    if (StaticText1) StaticText1->SetTextColor(text);
    if (StaticText2) StaticText2->SetTextColor(text);
  } catch (...) {
  }
  Theme::AttachScrollSkin(available.get(), true, false);
  Theme::AttachScrollSkin(current.get(), true, false);
  fw::Window::Event_Open();
}

void CustomizeToolbarWin::Event_Close() {
  // Ends the listening first, because the listener uses this window's controls.
  watch_.reset();
  // The slot is emptied only if it refers to this window. Get can then build a new one even while
  // something still holds the closed one.
  if (instance().lock().get() == this) instance().reset();
  fw::Window::Event_Close();
}

// Returns null for a missing or empty icon, and when the scaling gives nothing.
std::shared_ptr<fw::Picture> CustomizeToolbarWin::rowPicture(const std::shared_ptr<MyPicture>& icon) {
  if (!icon || icon->Width < 1 || icon->Height < 1) return nullptr;
  auto small = icon->Resize(16, 16, 7);
  return small ? small->RBPicture() : nullptr;
}

void CustomizeToolbarWin::LoadAvailableList() {
  available->RemoveAllRows();
  const auto blank = blank16();
  // The fillers take rows 0 to 2 and are offered no matter what the bar holds. add_Action relies
  // on these positions.
  for (const std::string& t : {Strings::separator(), Strings::space(), Strings::flexablespace()}) {
    available->AddRow(t);
    available->SetRowPictureAt(available->LastIndex(), blank);
  }
  for (const auto& b : Pref::ToolbarButtonList()) {
    // InCurrent looks at the bar and not at the other list, so the bar must be up to date before
    // this list is loaded.
    if (InCurrent(b.caption)) continue;
    // Made just to obtain the icon that belongs to the id.
    tBarItem item(b.caption, b.id);
    available->AddRow(b.caption);
    if (item.icon) available->SetRowPictureAt(available->LastIndex(), rowPicture(item.icon));
  }
}

void CustomizeToolbarWin::LoadCurrentList() {
  current->RemoveAllRows();
  auto bar = owner_ ? owner_->Toolbar() : nullptr;
  if (!bar) return;
  for (const auto& e : bar->buttons) {
    current->AddRow(rowText(e->name));
    auto pic = isFillerText(rowText(e->name)) ? nullptr : rowPicture(e->icon);
    // Fillers and buttons without a usable icon get the blank picture.
    current->SetRowPictureAt(current->LastIndex(), pic ? pic : blank16());
  }
}

// Without a toolbar the answer is false, so the left list then offers all buttons.
bool CustomizeToolbarWin::InCurrent(const std::string& caption) const {
  auto bar = owner_ ? owner_->Toolbar() : nullptr;
  if (!bar) return false;
  for (const auto& e : bar->buttons)
    if (e->name == caption) return true;
  return false;
}

// Creates the bar's items afresh from the row texts, in row order. The new items do not carry over
// the state of the old ones, so the enabled states are set again before the redraw. Saving comes
// last, once the bar holds the new order.
void CustomizeToolbarWin::UpdateMainToolbar() {
  auto bar = owner_ ? owner_->Toolbar() : nullptr;
  if (!bar) return;
  std::vector<std::shared_ptr<tBarItem>> items;
  for (int64_t r = 0; r < current->RowCount(); ++r) {
    const std::string name = entryName(current->CellValueAt(r, 0));
    auto item = std::make_shared<tBarItem>(name, iconIdOf(name));
    // An entry for which no icon is found is left off the bar, though its row stays in the list.
    if (item->icon) items.push_back(item);
  }
  bar->buttons = std::move(items);
  bar->ButtonEnabled(Strings::authoringmode(), owner_->OperatorMenuInBar());
  owner_->EnableBackForward();
  bar->reDraw();
  Pref::ToolbarSave();
}

void CustomizeToolbarWin::available_Change() { add->SetEnabled(available->SelectedRowIndex() > -1); }

void CustomizeToolbarWin::current_Change() {
  const int64_t r = current->SelectedRowIndex();
  del->SetEnabled(r >= 0);
  // The first row cannot move up nor the last one down: of three rows, row 0 allows just down and
  // row 2 just up.
  moveup->SetEnabled(r >= 1);
  movedown->SetEnabled(r >= 0 && r < current->RowCount() - 1);
}

// Inserts above the selected row of the right list, or at the top if none is selected. The new row
// becomes the selected one, so the next addition lands above it.
void CustomizeToolbarWin::add_Action() {
  const int64_t h = available->SelectedRowIndex();
  if (h < 0) return;
  int64_t g = current->SelectedRowIndex();
  if (g < 0) g = 0;
  current->AddRowAt(g, {available->CellValueAt(h, 0)});
  current->SetRowPictureAt(g, available->RowPictureAt(h));
  current->SetSelectedRowIndex(g);
  // Rows 0 to 2 are the fillers, which may be used many times and therefore stay. A button can be
  // on the bar once, so its row goes.
  if (h > 2) available->RemoveRowAt(h);
  // After a removal the following row has moved up to h. If h was the last row, the new last one
  // is selected: taking row 9 of ten selects row 8.
  available->SetSelectedRowIndex(h < available->RowCount() ? h : available->LastIndex());
  UpdateMainToolbar();
}

void CustomizeToolbarWin::delete_Action() {
  const int64_t f = current->SelectedRowIndex();
  if (f < 0) return;
  const std::string t = current->CellValueAt(f, 0);
  // A filler is not handed back, because the left list still has it. A button returns to the end
  // of that list, and its text and picture must be read before its row is removed below.
  if (!isFillerText(t)) {
    available->AddRow(t);
    available->SetRowPictureAt(available->LastIndex(), current->RowPictureAt(f));
    available->SetSelectedRowIndex(available->LastIndex());
  }
  current->RemoveRowAt(f);
  // Past the end after removing the last row: the new last row.
  current->SetSelectedRowIndex(f < current->RowCount() ? f : current->LastIndex());
  UpdateMainToolbar();
}

void CustomizeToolbarWin::delete1_Action() {
  auto bar = owner_ ? owner_->Toolbar() : nullptr;
  if (!bar) return;
  // The reset changes the bar itself, so the right list is read from it first. UpdateMainToolbar
  // then sets the states and saves, and the left list comes last because it leaves out what the
  // bar holds.
  Pref::ToolbarReset(*bar);
  LoadCurrentList();
  UpdateMainToolbar();
  LoadAvailableList();
}

// Moves a row by removing and inserting it again, so text and picture are fetched first. Moving
// row 2 of A, B, C leaves A, B and then inserts at 1, giving A, C, B.
void CustomizeToolbarWin::moveup_Action() {
  const int64_t e = current->SelectedRowIndex();
  if (e < 1) return;
  const std::string text = current->CellValueAt(e, 0);
  auto pic = current->RowPictureAt(e);
  current->RemoveRowAt(e);
  current->AddRowAt(e - 1, {text});
  current->SetRowPictureAt(e - 1, pic);
  current->SetSelectedRowIndex(e - 1);
  UpdateMainToolbar();
}

void CustomizeToolbarWin::movedown_Action() {
  const int64_t e = current->SelectedRowIndex();
  if (e < 0 || e >= current->RowCount() - 1) return;
  const std::string text = current->CellValueAt(e, 0);
  auto pic = current->RowPictureAt(e);
  current->RemoveRowAt(e);
  // With the row removed, its old follower sits at e, so e + 1 is the place just below it: moving
  // row 0 of A, B, C gives B, A, C.
  current->AddRowAt(e + 1, {text});
  current->SetRowPictureAt(e + 1, pic);
  current->SetSelectedRowIndex(e + 1);
  UpdateMainToolbar();
}

void CustomizeToolbarWin::small_Action() {
  if (!smallReady_) return;
  // The preference is stored before the toolbar is told, so the new value is in place when the
  // owner reacts. Without an owner the choice is still kept.
  Pref::toolbarSmallIcons = small->Value();
  if (owner_) owner_->ToggleToolBar(true, true);
}
