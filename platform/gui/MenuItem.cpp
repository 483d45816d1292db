#include "platform/gui/MenuItem.h"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/gui/Application.h"
#include "platform/gui/EditGlue.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/gui/GuiGlue.h"
#include "platform/gui/MenuGlue.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowList.h"

namespace fw {

std::function<std::shared_ptr<MenuItem>(MenuItem&)> MenuItem::PopUpTestHook;

namespace {
bool sameName(const std::string& a, const std::string& b) { return glue::Fold(a) == glue::Fold(b); }

// An edit item while a text field or area has the keyboard focus acts on its text, whatever
// the window's own handler would do (a canvas's Select All, Copy or Paste).
bool textTakes(const MenuItem& item) { return edit_glue::IsEditItem(item.Name()) && edit_glue::TextFocused(); }

// The edit items as the focused text can do them, over the window's enabling.
void enableForText(MenuItem& m) {
  for (int64_t i = 0; i < m.Count(); ++i) {
    auto c = m.ItemAt(i);
    if (c->Count()) enableForText(*c);
    else if (textTakes(*c)) c->SetEnabled(edit_glue::Perform(c->Name(), true));
  }
}

bool handlerReachable(const MenuItem& item) {
  if (item.ItemKind() == MenuItem::Kind::Quit) return true;
  if (Window* w = menu_glue::FrontWindow(); w && w->HasMenuHandler(item.Name())) return true;
  if (App().HasMenuHandler(item.Name())) return true;
  return edit_glue::IsEditItem(item.Name()) && edit_glue::Perform(item.Name(), true);
}

// The bar's own menus (nested false) stay as they are; a submenu's item without automatic
// enabling is disabled like any other item, for the program's enabling to enable again.
void autoEnable(MenuItem& m, bool fromBar, bool nested = false) {
  for (int64_t i = 0; i < m.Count(); ++i) {
    auto c = m.ItemAt(i);
    if (c->Count()) {
      if (nested && fromBar && !c->AutoEnable()) c->SetEnabled(false);
      autoEnable(*c, fromBar, true);
    } else if (c->IsSeparator()) continue;
    else if (c->AutoEnable()) c->SetEnabled(handlerReachable(*c));
    // Left on from an earlier round, it would act on a state that has gone.
    else if (fromBar) c->SetEnabled(false);
  }
}
}  // namespace

std::shared_ptr<MenuItem> MenuItem::Create(const std::string& name, const std::string& caption, Kind kind) {
  std::shared_ptr<MenuItem> m(new MenuItem());
  m->name_ = name;
  m->caption_ = caption;
  m->kind_ = kind;
  return m;
}

MenuItem::~MenuItem() {
  for (auto& c : children_) c->parent_ = nullptr;
}

std::string MenuItem::LiteralCaption(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    out += ch;
    if (ch == '&') out += '&';
  }
  return out;
}

void MenuItem::SetCaption(const std::string& c) {
  const bool structural = IsSeparator() != (c == "-");
  caption_ = c;
  if (structural && parent_ && parent_->ChildrenChanged) parent_->ChildrenChanged();
  else syncNative();
}
void MenuItem::SetShortcut(const std::string& s) { shortcut_ = s; syncNative(); }
void MenuItem::SetIcon(std::shared_ptr<Picture> icon) {
  icon_ = std::move(icon);
  syncNative();
}
void MenuItem::SetVisible(bool v) { visible_ = v; syncNative(); }
void MenuItem::SetEnabled(bool v) { enabled_ = v; syncNative(); }
void MenuItem::SetChecked(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  syncNative();
  tell(this);
}

void MenuItem::SetTag(std::any t) {
  tag_ = std::move(t);
  tell(this);
}

int64_t MenuItem::Index() const {
  if (!parent_) return -1;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return int64_t(i);
  return -1;
}

std::shared_ptr<MenuItem> MenuItem::Child(const std::string& name) const {
  for (auto& c : children_)
    if (sameName(c->name_, name)) return c;
  return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::ItemAt(int64_t i) const {
  return i >= 0 && i < int64_t(children_.size()) ? children_[size_t(i)] : nullptr;
}

namespace {
std::string indexKey(const std::string& name) {
  for (unsigned char c : name)
    if (c >= 0x80) return glue::Fold(name);
  std::string key = name;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return key;
}
std::string indexKey(const std::string& name, int64_t arrayIndex) {
  return indexKey(name) + "\n" + std::to_string(arrayIndex);
}
}  // namespace

void MenuItem::touch() {
  MenuItem* root = this;
  while (root->parent_) root = root->parent_;
  root->indexDirty_ = true;
  root->tell(nullptr);
}

void MenuItem::tell(MenuItem* changed) {
  MenuItem* root = this;
  while (root->parent_) root = root->parent_;
  if (root->StateChanged) root->StateChanged(changed);
}

void MenuItem::buildIndex() const {
  index_.clear();
  // Depth first in menu order, so the first of a name wins as in a walk.
  std::function<void(const MenuItem&)> walk = [&](const MenuItem& m) {
    for (auto& c : m.children_) {
      index_.emplace(indexKey(c->name_), c.get());
      index_.emplace(indexKey(c->name_, c->arrayIndex_), c.get());
      walk(*c);
    }
  };
  walk(*this);
  indexDirty_ = false;
}

std::shared_ptr<MenuItem> MenuItem::Find(const std::string& name) const {
  if (!parent_) {
    if (indexDirty_) buildIndex();
    auto hit = index_.find(indexKey(name));
    return hit == index_.end() ? nullptr : hit->second->shared_from_this();
  }
  for (auto& c : children_) {
    if (sameName(c->name_, name)) return c;
    if (auto f = c->Find(name)) return f;
  }
  return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Find(const std::string& name, int64_t index) const {
  if (!parent_) {
    if (indexDirty_) buildIndex();
    auto hit = index_.find(indexKey(name, index));
    return hit == index_.end() ? nullptr : hit->second->shared_from_this();
  }
  for (auto& c : children_) {
    if (sameName(c->name_, name) && c->arrayIndex_ == index) return c;
    if (auto f = c->Find(name, index)) return f;
  }
  return nullptr;
}

void MenuItem::Append(const std::shared_ptr<MenuItem>& item) { Insert(Count(), item); }

void MenuItem::Insert(int64_t index, const std::shared_ptr<MenuItem>& item) {
  if (!item) throw NilObjectException("no menu item to insert");
  if (item->parent_) item->parent_->Remove(item);
  index = std::clamp<int64_t>(index, 0, Count());
  item->parent_ = this;
  children_.insert(children_.begin() + index, item);
  touch();
  if (ChildrenChanged) ChildrenChanged();
}

void MenuItem::Remove(int64_t index) {
  if (index < 0 || index >= Count()) throw OutOfBoundsException("no menu item at " + std::to_string(index));
  auto item = children_[size_t(index)];
  children_.erase(children_.begin() + index);
  item->parent_ = nullptr;
  item->indexDirty_ = true;  // a root of its own now
  touch();
  if (ChildRemoved) ChildRemoved(*item);
  else if (ChildrenChanged) ChildrenChanged();
}

void MenuItem::Remove(const std::shared_ptr<MenuItem>& item) {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i] == item) return Remove(int64_t(i));
}

void MenuItem::RunEnabling(bool fromBar) {
  autoEnable(*this, fromBar);
  if (Window* w = menu_glue::FrontWindow()) w->Event_EnableMenuItems();
  App().Event_EnableMenuItems();
  if (edit_glue::TextFocused()) enableForText(*this);
}

void MenuItem::RunOpening() {
  auto keep = shared_from_this();
  // An item's handler may rebuild the menu: the items asked are those it held at the start.
  const auto items = children_;
  for (auto& c : items)
    if (c->EnableMenu) c->EnableMenu(*c);
}

bool MenuItem::Choose() { return menu_glue::ChooseFor(*this, menu_glue::FrontWindow()); }

namespace menu_glue {
Window* FrontWindow() {
  // A window shown but not on the screen (withdrawn by a window manager) is none: its
  // menus could not be reached, and it would keep the enabling from the one that is.
  for (auto& w : window_list::All())
    if (w->Visible() && w->OnScreen()) return w.get();
  return nullptr;
}

bool ChooseFor(MenuItem& item, Window* front) {
  auto keep = item.shared_from_this();
  if (item.OpenerAnswers()) return false;
  if (textTakes(item)) return edit_glue::Perform(item.Name(), false);
  if (front && front->HandleMenu(item)) return true;
  if (App().HandleMenu(item)) return true;
  if (edit_glue::IsEditItem(item.Name())) return edit_glue::Perform(item.Name(), false);
  if (item.ItemKind() == MenuItem::Kind::Quit) {
    App().Quit();
    return true;
  }
  return false;
}

std::shared_ptr<Window> PopUpOwner(const GdkEvent* trigger) {
  const auto& all = window_list::All();
  if (trigger) {
    GtkWidget* at = gtk_get_event_widget(const_cast<GdkEvent*>(trigger));
    GtkWidget* top = at ? gtk_widget_get_toplevel(at) : nullptr;
    for (auto& w : all)
      if (top && w->Handle() == top) return w;
  }
  for (auto& w : all)
    if (w->Visible()) return w;
  return nullptr;
}

namespace {
GdkEvent* gHeldTrigger = nullptr;
}

HeldTrigger::HeldTrigger(const GdkEvent* event)
    : event_(event ? gdk_event_copy(event) : nullptr), outer_(gHeldTrigger) {
  if (event_) gHeldTrigger = event_;
}

HeldTrigger::~HeldTrigger() {
  if (!event_) return;
  gHeldTrigger = outer_;
  gdk_event_free(event_);
}

GdkEvent* HeldTrigger::Take() { return gHeldTrigger ? gdk_event_copy(gHeldTrigger) : gtk_get_current_event(); }
}  // namespace menu_glue

}  // namespace fw
