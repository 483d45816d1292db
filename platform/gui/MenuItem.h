#pragma once
// A menu item as a model: a bar, a menu, an item and a pop-up menu are all MenuItems.
// The native menus mirror it. The caption "-" makes a separator.
//
// Before a menu opens or a shortcut runs, enabling runs: an auto-enabled item is enabled
// when a handler for its name is reachable, then the front window's EnableMenuItems and
// the application's may change any item. A chosen item goes to the front window's
// handler, then the application's; the standard edit items (EditUndo, EditCut, EditCopy,
// EditPaste, EditClear, EditSelectAll) fall through to the focused text control.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

class Picture;
class Window;

class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
  enum class Kind { Plain, Quit, Preferences, Application };

  static std::shared_ptr<MenuItem> Create(const std::string& name, const std::string& caption = {},
                                          Kind kind = Kind::Plain);
  ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) {
    if (n == name_) return;
    name_ = n;
    touch();
  }
  Kind ItemKind() const { return kind_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& c);
  bool IsSeparator() const { return caption_ == "-"; }
  // "Ctrl+S", "Ctrl+Shift+Z", "Alt+F4", "F5", "Del"; empty for none.
  const std::string& Shortcut() const { return shortcut_; }
  void SetShortcut(const std::string& s);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool AutoEnable() const { return autoEnable_; }
  void SetAutoEnable(bool v) { autoEnable_ = v; }
  // Only the code that opened the pop-up answers this item: a choice of it reaches no menu
  // handler, whatever its name (a row named by user text must not run "EditCopy" or quit).
  bool OpenerAnswers() const { return openerAnswers_; }
  void SetOpenerAnswers(bool v) { openerAnswers_ = v; }
  // The caption that shows `text` as it is: each "&" doubled, so none marks a mnemonic.
  static std::string LiteralCaption(const std::string& text);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  // One of a group of which a single item carries the mark: its mark is a radio dot.
  bool Radio() const { return radio_; }
  void SetRadio(bool v) {
    if (v == radio_) return;
    radio_ = v;
    if (checked_ && parent_ && parent_->ChildrenChanged) parent_->ChildrenChanged();
  }
  // A picture shown before the caption (none: no picture).
  const std::shared_ptr<Picture>& Icon() const { return icon_; }
  void SetIcon(std::shared_ptr<Picture> icon);
  const std::any& Tag() const { return tag_; }
  void SetTag(std::any t);
  // The item's place among its parent's children (-1 for a root).
  int64_t Index() const;
  // The item's number among the items that share its name (a menu item array), -1 when
  // it is no member of one. Find(name, index) looks for this number.
  int64_t ArrayIndex() const { return arrayIndex_; }
  void SetArrayIndex(int64_t i) {
    if (i == arrayIndex_) return;
    arrayIndex_ = i;
    touch();
  }
  MenuItem* Parent() const { return parent_; }

  int64_t Count() const { return int64_t(children_.size()); }
  std::shared_ptr<MenuItem> Child(const std::string& name) const;  // direct child, nullptr when none
  std::shared_ptr<MenuItem> ItemAt(int64_t i) const;              // nullptr out of range
  // Any item below this one, by name (letter case ignored), or name and array index; the
  // first in menu order. A root (a bar) answers from an index kept over its whole tree,
  // remade after any insert, remove or rename below it.
  std::shared_ptr<MenuItem> Find(const std::string& name) const;
  std::shared_ptr<MenuItem> Find(const std::string& name, int64_t index) const;
  void Append(const std::shared_ptr<MenuItem>& item);
  void Insert(int64_t index, const std::shared_ptr<MenuItem>& item);
  void Remove(int64_t index);
  void Remove(const std::shared_ptr<MenuItem>& item);

  // Runs enabling for this menu and its descendants, as before it opens.
  // A bar's items without auto-enable start each round disabled and are usable only when
  // the round's enabling step enables them; a pop-up menu's keep the state they were given.
  void RunEnabling(bool fromBar = true);
  // This menu is about to open: after enabling, each of its own items' EnableMenu runs
  // (not for other menus, pop-ups or shortcuts).
  void RunOpening();
  // Asked when the menu holding this item is about to open.
  std::function<void(MenuItem&)> EnableMenu;
  // Dispatches a choice of this item (front window, application, edit fall-through);
  // true when something took it.
  bool Choose();

  // Shows this item's children as a pop-up menu at the pointer and waits; the chosen
  // item, or nullptr when the menu was dismissed.
  std::shared_ptr<MenuItem> PopUp();
  // The same with the menu's top left corner at a point of the screen.
  std::shared_ptr<MenuItem> PopUp(int64_t screenX, int64_t screenY);
  // Where the menu showing now was asked to open: nothing when at the pointer.
  const std::optional<std::pair<int64_t, int64_t>>& PopUpPoint() const { return popUpPoint_; }
  // Tests answer pop-up menus through this hook instead of a person: it gets the menu
  // and returns the item to choose (nullptr dismisses).
  static std::function<std::shared_ptr<MenuItem>(MenuItem&)> PopUpTestHook;

  // Internal: the native item mirroring this one, when built.
  void* NativeItem() const { return native_; }
  void SetNativeItem(void* n) { native_ = n; }
  // Set on a root (a bar) to follow what its items stand for: called after a check mark or
  // tag below it changed (with that item), and after an insert, remove or rename below it
  // (with nullptr).
  std::function<void(MenuItem*)> StateChanged;
  std::function<void()> ChildrenChanged;  // internal: the native menu rebuilds
  // Internal: the native menu drops the native item of a child just removed (a rebuild of a
  // whole menu bar is costly).
  std::function<void(MenuItem& removed)> ChildRemoved;
  void SyncNative();                      // internal: the native item takes our state
  std::shared_ptr<std::shared_ptr<MenuItem>> PopUpChoice;  // internal: set while popped up

private:
  MenuItem() = default;
  std::shared_ptr<MenuItem> popUp();
  std::optional<std::pair<int64_t, int64_t>> popUpPoint_;
  void syncNative() { SyncNative(); }
  void touch();  // the root's index is out of date
  void tell(MenuItem* changed);  // the root's StateChanged, when set
  void buildIndex() const;

  std::string name_, caption_, shortcut_;
  Kind kind_ { Kind::Plain };
  bool visible_ { true }, autoEnable_ { true }, enabled_ { true }, checked_ { false }, radio_ { false };
  bool openerAnswers_ { false };
  std::any tag_;
  std::shared_ptr<Picture> icon_;
  int64_t arrayIndex_ { -1 };
  MenuItem* parent_ { nullptr };
  std::vector<std::shared_ptr<MenuItem>> children_;
  void* native_ { nullptr };
  // Root only: folded name (and "\n" and the array index) -> first item below.
  mutable std::unordered_map<std::string, MenuItem*> index_;
  mutable bool indexDirty_ { true };
};

}  // namespace fw
