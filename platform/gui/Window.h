#pragma once
// A top-level window: its kind, frame, menu bar, the controls it owns (found by name, and
// by name and index for control arrays) and its events. A window joins the application's
// list of open windows when first shown and leaves it when closed.
#include "platform/base/Census.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Color.h"
#include "platform/gui/Control.h"
#include "platform/base/Exceptions.h"

namespace fw {

class DragItem;
class MenuItem;
class Graphics;
namespace detail { struct Host; struct WindowGlue; }

class Window : public std::enable_shared_from_this<Window> {
public:
  // Floating windows stay above the main window; the modal kinds block the others
  // while shown; a sheet-like window is a modal one attached to its owner.
  enum class Kind { Document, Floating, Modal, MovableModal, Sheet };

  // Where the window first opens, unless its own code places it before it shows; each
  // kind keeps it whole on the screen it names.
  enum class Placement {
    OverParent,    // over the window it belongs to (its owner, else the main window), a third down
    ParentScreen,  // in the middle of the screen that holds the window it belongs to
    MainScreen,    // in the middle of the main screen
    OverOpener,    // over the window it is opened from (its owner, else the front one), else
                   // in the middle of the main screen
    OpenerScreen,  // in the middle of the screen that holds the window it is opened from (as
                   // for OverOpener), else of the main screen
    WindowSystem,  // where the window manager puts new windows (with none, the screen's corner)
  };

  // The program's windows say where they open; a bare window made in code opens over its
  // parent.
  Window(Kind kind, Placement placement, int64_t width, int64_t height);
  explicit Window(Kind kind = Kind::Document, int64_t width = 600, int64_t height = 400)
      : Window(kind, Placement::OverParent, width, height) {}
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Kind WindowKind() const { return kind_; }
  Placement FirstPlacement() const { return placement_; }
  std::string Title() const;
  void SetTitle(const std::string& title);

  // The content area, in screen coordinates; the menu bar sits above it.
  int64_t Left() const;
  int64_t Top() const;
  // The pointer, in the content area's own coordinates: a window manager's frame around
  // the window is not counted, as it is in the distance from Left() and Top().
  int64_t MouseX() const;
  int64_t MouseY() const;
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  // The menu bar drawn inside the window above the content (0 without one): the window is
  // that much taller than the content size it is given.
  int64_t MenuBarHeight() const;
  // The sides of the frame a window manager draws round the window, as it tells them; none
  // without a window manager, or before it has told them.
  struct FrameSides {
    int64_t left { 0 }, right { 0 }, top { 0 }, bottom { 0 };
  };
  std::optional<FrameSides> FrameExtents() const;
  // One side, the other read from the window. A size asked (Resize, SetWidth, SetHeight) is
  // read back at once, shown or not, within the minimum and maximum sizes, and the anchored
  // controls stand where it puts them; Event_Resizing and Event_Resized follow in the next
  // loop turn, and again once the toolkit has laid the window system's answer out. The answer
  // confirms the size, or its own size comes back through the usual resize; a maximised or
  // full-screen window keeps its size. A place is not: under a window manager a shown window
  // reads its old place until the manager has moved it, so SetLeft then SetTop takes the
  // first back: a place is set whole with Move.
  void SetLeft(int64_t v) { Move(v, Top()); }
  void SetTop(int64_t v) { Move(Left(), v); }
  void SetWidth(int64_t v) { Resize(v, height_); }
  void SetHeight(int64_t v) { Resize(width_, v); }
  void Move(int64_t left, int64_t top);
  void Resize(int64_t width, int64_t height);
  // The last size asked of the shown window has not been laid out yet: a layout reported
  // meanwhile (at the size it stood at) may have put that size back for a while.
  bool SizeAskUnanswered() const;
  // Read from Event_Resizing, Event_Resized, Event_Maximize and Event_Restore: what they
  // report is the program's own doing (a size, maximise or restore it asked for, the window's
  // first show, or the window system's answer to one of them, which may come late and at
  // another size), not a change made from outside, as by the user through a window manager.
  bool ChangeFromProgram() const { return changeFromProgram_; }
  void SetMinimumSize(int64_t w, int64_t h);
  int64_t MinimumWidth() const { return minWidth_; }  // of the content, as last set
  int64_t MinimumHeight() const { return minHeight_; }
  void SetMaximumSize(int64_t w, int64_t h);  // 0 = no limit
  int64_t MaximumWidth() const { return maxWidth_; }    // of the content; 0 = no limit
  int64_t MaximumHeight() const { return maxHeight_; }  // of the content; 0 = no limit
  void SetResizeable(bool v);
  bool Resizeable() const;  // whether the user can size it
  // The window manager's frame with its title bar; without it the window draws no frame.
  bool HasTitleBar() const;
  void SetHasTitleBar(bool v);
  // The title bar's close button; without it the window still closes from code.
  bool HasCloseBox() const;
  void SetCloseBox(bool v);
  // The title bar's minimise and maximise boxes, as the window manager is asked for them: a
  // document or floating window starts with both, a modal one with neither. A modal window
  // that offers minimise may be put away; one that does not comes straight back.
  bool HasMinimiseBox() const;
  void SetMinimiseBox(bool v);
  bool HasMaximiseBox() const;
  void SetMaximiseBox(bool v);
  // All three boxes at once, as a window's settings list them.
  void SetTitleBarBoxes(bool close, bool minimise, bool maximise);
  void SetOwner(Window* owner);  // stays above its owner
  // The open window of the application this one stays above; nullptr when none is.
  Window* Owner() const;
  // What the window manager is told the window is; it picks the frame, stacking and
  // task bar entry by it. The kinds set Utility (floating) or Dialog (modal) at the start.
  enum class TypeHint { Normal, Dialog, Utility, Tooltip };
  void SetTypeHint(TypeHint hint);
  TypeHint WindowTypeHint() const;
  // A passive overlay (for tool tips): notification hint, never focused (not even when
  // mapped), an empty input shape so that every click falls through to what lies beneath,
  // and unmanaged by the window manager. The full set-up also takes the frame away, keeps
  // it out of task bar and pager, realizes it and keeps it above; the lighter one re-asserts
  // what a show may have undone. It tells which native step was missing, if any.
  enum class PassiveResult { Done, NoNativeWindow, NoRegion };
  PassiveResult MakePassiveOverlay(bool full);

  bool Visible() const;
  bool OnScreen() const;  // shown and mapped by the display
  void Show();
  // Shows it without asking for the focus or raising it (passive overlays).
  void ShowWithoutActivating();
  // Shows the window and returns when it is hidden or closed; the loop keeps running.
  void ShowModal();
  void Hide();
  // Asks CancelClose(false) first; true when the window did close.
  bool Close();
  bool IsClosed() const { return closed_; }
  void Maximize();
  void Minimize();
  void Restore();
  // As the window manager last reported it; a request above changes it only once the
  // window manager has carried it out.
  bool IsMaximized() const;
  bool IsMinimized() const;
  // Full screen asked of the window manager; FullScreen reads the last request until the
  // window manager reports a change of its own.
  void SetFullScreen(bool on);
  bool FullScreen() const { return fullScreen_; }
  void Refresh();
  // Repaints a rectangle of the content area (its own coordinates).
  void RefreshRect(int64_t left, int64_t top, int64_t width, int64_t height);

  std::optional<Color> BackColor() const { return backColor_; }
  void SetBackColor(std::optional<Color> c);

  const std::shared_ptr<MenuItem>& MenuBar() const { return menuBar_; }
  void SetMenuBar(std::shared_ptr<MenuItem> bar);  // nullptr removes it

  // ---- controls ----
  // Places the control in this window (parent nullptr) or on a page of a container
  // control, registers it under name (and index for arrays) and raises its Open once
  // the window is open.
  void AddControl(const std::shared_ptr<Control>& c, const std::string& name, int64_t index = -1,
                  Control* parent = nullptr, int64_t page = 0);
  void RemoveControl(Control& c);
  // nullptr when none. Names are compared without regard to letter case.
  std::shared_ptr<Control> ControlByName(const std::string& name) const;
  std::shared_ptr<Control> ControlByName(const std::string& name, int64_t index) const;
  // The cast that lets nullptr through and raises TypeMismatchException for another class.
  template <class T>
  std::shared_ptr<T> ControlAs(const std::string& name, int64_t index = -1) const {
    auto c = index < 0 ? ControlByName(name) : ControlByName(name, index);
    if (!c) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(c);
    if (!t) throw TypeMismatchException("control " + name + " is a " + c->KindName());
    return t;
  }
  // A new member of a control array, made like member 0 (kind, table settings, handlers
  // and position) and registered under the given index.
  std::shared_ptr<Control> CloneControl(const std::string& name, int64_t index);
  const std::vector<std::shared_ptr<Control>>& Controls() const { return controls_; }

  // ---- menus ----
  using MenuHandler = std::function<bool(MenuItem&)>;
  void AddMenuHandler(const std::string& itemName, MenuHandler handler);
  bool HasMenuHandler(const std::string& itemName) const;
  // Runs the handler bound to the item's name; false when none took it.
  bool HandleMenu(MenuItem& item);

  // ---- events ----
  virtual void Event_Open() { if (OnOpen) OnOpen(*this); }
  virtual bool Event_CancelClose(bool appQuitting) { return OnCancelClose ? OnCancelClose(*this, appQuitting) : false; }
  virtual void Event_Close() { if (OnClose) OnClose(*this); }
  virtual void Event_Activate() { if (OnActivate) OnActivate(*this); }
  virtual void Event_Deactivate() { if (OnDeactivate) OnDeactivate(*this); }
  virtual void Event_Resizing() { if (OnResizing) OnResizing(*this); }
  virtual void Event_Resized() { if (OnResized) OnResized(*this); }
  virtual void Event_Moved() { if (OnMoved) OnMoved(*this); }
  virtual void Event_Maximize() { if (OnMaximize) OnMaximize(*this); }
  virtual void Event_Minimize() { if (OnMinimize) OnMinimize(*this); }
  virtual void Event_Restore() { if (OnRestore) OnRestore(*this); }
  // The key's text; true when handled. Comes after the focused control had its turn.
  virtual bool Event_KeyDown(const std::string& key) { return OnKeyDown ? OnKeyDown(*this, key) : false; }
  // A press on the window itself (its background, or a control that takes no presses), in
  // content coordinates; true takes the press.
  virtual bool Event_MouseDown(int64_t x, int64_t y) { return OnMouseDown ? OnMouseDown(*this, x, y) : false; }
  virtual bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return OnMouseWheel ? OnMouseWheel(*this, x, y, dx, dy) : false;
  }
  virtual void Event_EnableMenuItems() { if (OnEnableMenuItems) OnEnableMenuItems(*this); }
  // Files of any type dropped anywhere on the window that no control takes; the item holds
  // the dropped files' paths.
  void AcceptFileDrops();
  virtual void Event_DropObject(DragItem& obj, int64_t action) { if (OnDropObject) OnDropObject(*this, obj, action); }
  std::function<void(Window&, DragItem&, int64_t)> OnDropObject;
  // The window's own drawing over its background, below its controls.
  virtual void Event_Paint(Graphics& g) { if (OnPaint) OnPaint(*this, g); }
  std::function<void(Window&, Graphics&)> OnPaint;

  std::function<void(Window&)> OnOpen, OnClose, OnActivate, OnDeactivate, OnResizing, OnResized, OnMoved,
      OnMaximize, OnMinimize, OnRestore, OnEnableMenuItems;
  std::function<bool(Window&, bool)> OnCancelClose;
  std::function<bool(Window&, const std::string&)> OnKeyDown;
  std::function<bool(Window&, int64_t, int64_t)> OnMouseDown;
  std::function<bool(Window&, int64_t, int64_t, int64_t, int64_t)> OnMouseWheel;
  // Run for every window as its code hides, closes or minimises it (after its Close event),
  // or as the window manager minimises it: what it put up outside itself, a shared tip
  // showing its text, can go with it.
  static std::function<void(Window&)> OnAnyHidden;

  void* Handle() const;  // the GtkWindow
  // The window's control that holds the keyboard focus within it (a container control
  // when one of its children has it), whether or not the window is the active one;
  // nullptr when none of ours has it.
  Control* Focus() const;
  // Whether the keyboard focus of this window is on c or inside it, wherever c is nested.
  bool FocusIsIn(const Control& c) const;
  // No control keeps the keyboard focus.
  void ClearFocus();

private:
  void keepWithinLimits();
  void applyMaximumHint();
  // The size a shown window takes when asked for this one: at least 1 x 1, within its limits.
  std::pair<int64_t, int64_t> withinLimits(int64_t width, int64_t height) const;
  friend struct detail::WindowGlue;
  friend class Application;
  void finishClose();
  void show(bool activate);

  Kind kind_;
  Placement placement_;
  fw::CensusMark census_ { "Window" };
  int64_t width_, height_;
  int64_t maxWidth_ { 0 }, maxHeight_ { 0 };
  int64_t minWidth_ { 0 }, minHeight_ { 0 };
  std::unique_ptr<detail::Host> host_;
  std::unique_ptr<detail::WindowGlue> glue_;
  std::vector<std::shared_ptr<Control>> controls_;
  std::map<std::string, std::shared_ptr<Control>> byName_;  // folded name, or name + "#" + index
  std::map<std::string, MenuHandler> menuHandlers_;          // folded item name
  std::shared_ptr<MenuItem> menuBar_;
  std::optional<Color> backColor_;
  bool opened_ { false }, closed_ { false }, inClose_ { false };
  bool fullScreen_ { false };
  bool changeFromProgram_ { false };
  // Raises an event of a change, telling ChangeFromProgram whose it is meanwhile.
  template <class F>
  void raiseChange(bool fromProgram, F&& raise) {
    const bool outer = changeFromProgram_;
    changeFromProgram_ = fromProgram;
    struct Back {
      bool& flag;
      bool was;
      ~Back() { flag = was; }
    } back {changeFromProgram_, outer};
    raise();
  }
};

}  // namespace fw
