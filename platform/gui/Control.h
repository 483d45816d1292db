#pragma once
// The base of every control. A control sits at an exact rectangle in its parent (a window,
// a container control or a page of a panel); locks to the parent's edges keep its distance
// to those edges when the parent is resized, and it stretches between two opposite locks.
//
// Events: each virtual Event_Name's default calls the run-time handler OnName when one is
// set; a subclass that overrides Event_Name takes the event over. Every handler gets the
// control that raised the event first. An exception thrown by a handler never reaches
// GTK: it goes to the application's UnhandledException.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"

namespace fw {

class Window;
class MouseCursor;
class DragItem;
struct ControlSpec;
namespace detail { struct Host; }

class Control : public std::enable_shared_from_this<Control> {
public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  int64_t Index() const { return index_; }  // -1 unless a member of a control array
  Window* TrueWindow() const { return window_; }
  Control* Parent() const { return parent_; }
  // The page of its parent panel it sits on (0 elsewhere).
  int64_t PanelIndex() const { return panelIndex_; }
  // The kind name a layout table uses for this control ("Canvas", "PushButton", ...).
  virtual const char* KindName() const = 0;

  int64_t Left() const { return left_; }
  int64_t Top() const { return top_; }
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  void SetLeft(int64_t v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int64_t v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int64_t v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int64_t v) { SetBounds(left_, top_, width_, v); }
  void SetBounds(int64_t left, int64_t top, int64_t width, int64_t height);

  bool LockLeft() const { return lockLeft_; }
  bool LockTop() const { return lockTop_; }
  bool LockRight() const { return lockRight_; }
  bool LockBottom() const { return lockBottom_; }
  void SetLocks(bool left, bool top, bool right, bool bottom);

  bool Visible() const { return visible_; }
  // Drawn on the display now: visible itself, on the shown page and in a mapped window.
  bool OnScreen() const;
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  const std::string& HelpTag() const { return helpTag_; }
  void SetHelpTag(const std::string& tip);  // the tooltip; empty removes it
  const std::shared_ptr<MouseCursor>& Cursor() const { return cursor_; }
  void SetMouseCursor(std::shared_ptr<MouseCursor> cursor);
  int64_t TabIndex() const { return tabIndex_; }
  void SetTabIndex(int64_t i);
  // Whether Tab moves the focus to this control; a control that is no tab stop is left
  // out of the focus order (it may still take the focus by a click or SetFocus).
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v);

  void SetFocus();
  bool HasFocus() const;
  // What SetInputPassThrough found, for its caller to report.
  struct InputPassThrough {
    bool applied = false;    // on a window of the control's; false lets the caller retry
    bool ownWindow = false;  // the control's widget has a window of its own
    std::string name, parent;  // the toolkit's names of the widget and its parent ("" without one)
    // The window the widget draws into, and the input-only window of the widget's found
    // there when it has none of its own; a size of -1 where there is none.
    int64_t windowWidth = -1, windowHeight = -1, inputWidth = -1, inputHeight = -1;
  };
  // Pointer input over the control goes to what lies below it (true) or to the control
  // (false): on the control's own window, or on the input-only window the toolkit gave a
  // control without one.
  InputPassThrough SetInputPassThrough(bool pass);
  // Repaints the whole control.
  virtual void Refresh(bool eraseBackground = true);
  // Paints the control on the screen now, without running other events (a paint-only
  // update), for a handler that holds the loop a while after changing what it shows.
  void UpdateNow();
  // The native GtkWidget (as void*), for the few callers that talk to GTK directly.
  void* Handle() const { return outer_; }

  // A setting from a layout table (key as the table writes it). Unknown keys are an
  // InvalidArgumentException, so that a typo in a table shows at once.
  virtual void ApplySetting(const std::string& key, const std::string& value);

  // Container controls hold children on one or more pages; others have none.
  virtual int64_t PageCount() const { return 0; }

  // ---- drops ----
  void AcceptTextDrop();
  void AcceptPictureDrop();
  // fileType: an extension ("png") or "" for any file.
  void AcceptFileDrop(const std::string& fileType);
  void AcceptRawDataDrop(const std::string& type);
  const std::vector<std::string>& AcceptedDrops() const { return accepted_; }
  // The toolkit's names of the drops it takes now ("text/uri-list", "UTF8_STRING", ...).
  std::vector<std::string> DropTargetNames() const;
  // True refuses the drop at that point.
  virtual bool Event_DragOver(int64_t x, int64_t y, DragItem& obj, int64_t action) {
    return OnDragOver ? OnDragOver(*this, x, y, obj, action) : false;
  }
  virtual void Event_DragExit(DragItem& obj, int64_t action) { if (OnDragExit) OnDragExit(*this, obj, action); }
  virtual void Event_DropObject(DragItem& obj, int64_t action) { if (OnDropObject) OnDropObject(*this, obj, action); }
  std::function<bool(Control&, int64_t, int64_t, DragItem&, int64_t)> OnDragOver;
  std::function<void(Control&, DragItem&, int64_t)> OnDragExit, OnDropObject;

  virtual void Event_Open() { if (OnOpen) OnOpen(*this); }
  // After the control's width or height changed (by the program or its window's anchors).
  virtual void Event_Resized() {}
  virtual void Event_Close() { if (OnClose) OnClose(*this); }
  virtual void Event_GotFocus() { if (OnGotFocus) OnGotFocus(*this); }
  virtual void Event_LostFocus() { if (OnLostFocus) OnLostFocus(*this); }
  std::function<void(Control&)> OnOpen, OnClose, OnGotFocus, OnLostFocus;

protected:
  // widget is the control's main GtkWidget; outer, when given, is what gets placed (a
  // scrolled window or frame around it). Floating references are taken over.
  Control(void* widget, void* outer = nullptr);
  void* widget() const { return widget_; }
  // The host of page `page` when this control holds children (nullptr otherwise).
  virtual detail::Host* ChildHost(int64_t page) { (void)page; return nullptr; }
  // The hosts of the pages made so far (none when it holds no controls).
  virtual std::vector<detail::Host*> ChildHosts() { return {}; }
  // Called once the control sits in a window.
  virtual void Attached() {}

private:
  friend class Window;
  friend class ContainerControl;
  friend struct detail::Host;
  friend std::shared_ptr<const ControlSpec>& ControlSpecOf(Control& c);
  void place();
  void applyCursor();

  void* widget_ { nullptr };
  void* outer_ { nullptr };
  std::string name_;
  int64_t index_ { -1 };
  int64_t panelIndex_ { 0 };
  Window* window_ { nullptr };
  Control* parent_ { nullptr };
  detail::Host* host_ { nullptr };
  std::shared_ptr<const ControlSpec> spec_;  // the table row it came from, for cloning
  int64_t left_ { 0 }, top_ { 0 }, width_ { 80 }, height_ { 22 };
  bool lockLeft_ { true }, lockTop_ { true }, lockRight_ { false }, lockBottom_ { false };
  bool visible_ { true }, enabled_ { true };
  std::string helpTag_;
  std::shared_ptr<MouseCursor> cursor_;
  int64_t tabIndex_ { -1 };
  bool tabStop_ { true };
  bool opened_ { false };
  std::vector<std::string> accepted_;  // "text", "picture", "file:png", "raw:TYPE"
  bool fileTargetsQueued_ { false };
  void acceptDrop(const std::string& kind);
  void applyDropTargets(bool filesNow);
};

// Internal: the layout-table row a control was made from (for cloning array members).
std::shared_ptr<const ControlSpec>& ControlSpecOf(Control& c);

}  // namespace fw
