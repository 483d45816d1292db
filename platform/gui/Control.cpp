/*
 * Keeps each control's stored bounds, visibility and tab order in step with its GTK widgets, and
 * each host's list of children in step with a fixed layout. A control without a host only records
 * bounds and visibility; Host::Add applies them when it joins one. Resizes travel down the tree:
 * SetBounds passes its size change to the child hosts, and Host::Resized calls SetBounds on its
 * children by their locks. Host and control point at each other without ownership, so each
 * destructor clears the link the other holds.
 */
#include "platform/gui/Control.h"
#include "platform/gui/ContainerControl.h"

#include <algorithm>

#include "platform/gui/ControlHost.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/CursorGlue.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/FixedLayout.h"
#include "platform/gui/GuiGlue.h"
#include "platform/loop/Loop.h"

namespace fw {

namespace {
GtkWidget* W(void* p) { return static_cast<GtkWidget*>(p); }

// Returning FALSE lets the widget's own focus handling run as well.
gboolean onFocusIn(GtkWidget*, GdkEvent*, gpointer self) {
  Guarded([&] { static_cast<Control*>(self)->Event_GotFocus(); });
  return FALSE;
}
gboolean onFocusOut(GtkWidget*, GdkEvent*, gpointer self) {
  Guarded([&] { static_cast<Control*>(self)->Event_LostFocus(); });
  return FALSE;
}
// A cursor set before the widget has a native window cannot be shown yet, so it is applied again
// here.
void onRealize(GtkWidget*, gpointer self) {
  Guarded([&] { cursor_glue::Apply(*static_cast<Control*>(self)); });
}
}  // namespace

// Taking a reference to both widgets keeps the two pointers valid until the destructor, even after
// GTK takes the widgets out of their parents.
Control::Control(void* widget, void* outer) {
  glue::EnsureGui();
  widget_ = widget;
  outer_ = outer ? outer : widget;
  g_object_ref_sink(W(outer_));
  if (outer_ != widget_) g_object_ref(W(widget_));
  g_signal_connect(W(widget_), "focus-in-event", G_CALLBACK(onFocusIn), this);
  g_signal_connect(W(widget_), "focus-out-event", G_CALLBACK(onFocusOut), this);
  g_signal_connect(W(widget_), "realize", G_CALLBACK(onRealize), this);
}

Control::~Control() {
  // The handlers carry a raw pointer to this object. They go first, so that a focus change during
  // the removal below cannot call into a half-destroyed control.
  g_signal_handlers_disconnect_matched(W(widget_), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  if (host_) host_->Remove(*this);
  if (outer_ != widget_) g_object_unref(W(widget_));
  g_object_unref(W(outer_));
}

void Control::SetBounds(int64_t left, int64_t top, int64_t width, int64_t height) {
  // The changes are measured from the old size, with negative sizes taken as 0: going from width
  // 100 to -20 gives dw = -100. They must be computed before the fields are overwritten.
  const int64_t dw = std::max<int64_t>(width, 0) - width_, dh = std::max<int64_t>(height, 0) - height_;
  const bool resized = dw || dh;
  left_ = left;
  top_ = top;
  width_ = std::max<int64_t>(width, 0);
  height_ = std::max<int64_t>(height, 0);
  place();
  // A plain move ends here: children are placed relative to their own layout, so they need no new
  // bounds and no Event_Resized follows.
  if (!resized) return;
  // A control holding others (a container, a group box, the pages of a panel) that the
  // program resizes moves its children by their anchors now, as the call returns, so that
  // the bounds the program gives them next are not moved again when the new size is laid
  // out: each page by as much as the control, whatever its frame or tabs take.
  for (detail::Host* kids : ChildHosts())
    if (kids && !kids->adoptFirstSize && kids->width > 0) kids->Resized(kids->width + int(dw), kids->height + int(dh));
  Event_Resized();
}

void Control::place() {
  if (host_) glue::FixedMove(host_->layout, W(outer_), int(left_), int(top_), int(width_), int(height_));
}

// Moves nothing by itself. The next Host::Resized works from size changes, so the distances at
// that moment are the ones kept.
void Control::SetLocks(bool left, bool top, bool right, bool bottom) {
  lockLeft_ = left;
  lockTop_ = top;
  lockRight_ = right;
  lockBottom_ = bottom;
}

void Control::SetVisible(bool v) {
  visible_ = v;
  if (host_) gtk_widget_set_visible(W(outer_), v);
}

void Control::SetEnabled(bool v) {
  enabled_ = v;
  gtk_widget_set_sensitive(W(outer_), v);
}

void Control::SetHelpTag(const std::string& tip) {
  helpTag_ = tip;
  gtk_widget_set_tooltip_text(W(widget_), tip.empty() ? nullptr : tip.c_str());
}

// Has no visible effect until the widget is realized; onRealize then applies the stored cursor.
void Control::SetMouseCursor(std::shared_ptr<MouseCursor> cursor) {
  cursor_ = std::move(cursor);
  cursor_glue::Apply(*this);
}

void Control::SetTabIndex(int64_t i) {
  tabIndex_ = i;
  if (host_) host_->UpdateFocusChain();
}

void Control::SetTabStop(bool v) {
  tabStop_ = v;
  if (host_) host_->UpdateFocusChain();
}

// GTK gives the focus only to a widget that can take it, so the flag is set first; it stays set
// afterwards.
void Control::SetFocus() {
  gtk_widget_set_can_focus(W(widget_), TRUE);
  gtk_widget_grab_focus(W(widget_));
}

bool Control::HasFocus() const { return gtk_widget_has_focus(W(widget_)); }
bool Control::OnScreen() const { return outer_ && gtk_widget_is_drawable(W(outer_)); }

// Only queues the drawing, which happens once the loop runs; the argument makes no difference
// here.
void Control::Refresh(bool) { gtk_widget_queue_draw(W(outer_)); }

void Control::UpdateNow() {
  GtkWidget* w = W(widget_);
  gtk_widget_queue_draw(w);
  // A control without a native window of its own paints into its parent's.
  GdkWindow* window = gtk_widget_get_realized(w) ? gtk_widget_get_window(w) : nullptr;
  if (!window) return;
  // The only way GTK 3 offers to draw at once without running the loop.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_updates(window, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gdk_display_flush(gdk_window_get_display(window));
}

void Control::ApplySetting(const std::string& key, const std::string& value) {
  // Any other text counts as false: "yes" switches the setting off without an exception. Only an
  // unknown key throws.
  auto flag = [&] { return value == "true" || value == "True" || value == "1"; };
  if (key == "Enabled") SetEnabled(flag());
  else if (key == "HelpTag") SetHelpTag(value);
  else if (key == "Visible") SetVisible(flag());
  else if (key == "TabStop") SetTabStop(flag());
  else throw InvalidArgumentException(std::string(KindName()) + " has no setting " + key);
}

std::shared_ptr<const ControlSpec>& ControlSpecOf(Control& c) { return c.spec_; }

// ---- Host ----

namespace detail {

// The resize callback captures this host, so the destructor has to clear it.
Host::Host() : layout(glue::NewFixedLayout()) {
  g_object_ref_sink(layout);
  glue::FixedOnResize(layout, [this](int w, int h) { Resized(w, h); });
}

// Children may outlive the host: clearing their back pointers stops their destructors from calling
// Remove on it. The callback is emptied before the reference is dropped, because the layout may
// live on in its parent.
Host::~Host() {
  for (auto* k : kids) k->host_ = nullptr;
  glue::FixedOnResize(layout, {});
  g_object_unref(layout);
}

// Sets the size that later anchoring is measured from, without moving the children.
void Host::SetDesignSize(int w, int h) {
  width = w;
  height = h;
  glue::FixedSetNaturalSize(layout, w, h, true);
}

void Host::Add(Control& c, const Control* below) {
  c.host_ = this;
  // The list holds no null, so a null or foreign `below` finds the end and the control goes on
  // top. With children A and B, adding C below B gives A, C, B, which is also the default tab
  // order.
  auto at = std::find(kids.begin(), kids.end(), below);
  // Read before the insertion, which invalidates the iterator.
  GtkWidget* before = at == kids.end() ? nullptr : W((*at)->outer_);
  kids.insert(at, &c);
  glue::FixedPutBefore(layout, W(c.outer_), before, int(c.left_), int(c.top_), int(c.width_), int(c.height_));
  gtk_widget_set_visible(W(c.outer_), c.visible_);
  UpdateFocusChain();
}

// A control that is not in the list is left alone. The widget survives its removal from the layout
// because the control holds its own reference.
void Host::Remove(Control& c) {
  auto it = std::find(kids.begin(), kids.end(), &c);
  if (it == kids.end()) return;
  kids.erase(it);
  c.host_ = nullptr;
  gtk_container_remove(GTK_CONTAINER(layout), W(c.outer_));
}

void Host::Resized(int w, int h) {
  // The first real size becomes the starting point and the children stay where they were designed;
  // only later changes move them.
  if (adoptFirstSize) {
    adoptFirstSize = false;
    width = w;
    height = h;
    return;
  }
  // Growing from 400 to 460 gives dw = 60. A child at left 10, width 100 becomes 160 wide when
  // locked left and right, moves to left 70 when locked right only, and otherwise stays. The new
  // size is stored before the children move, so a nested call measures from it.
  const int dw = w - width, dh = h - height;
  width = w;
  height = h;
  // Also ends the layout's later report of a size that SetBounds has already passed on.
  if (!dw && !dh) return;
  for (auto* k : kids) {
    int64_t l = k->left_, t = k->top_, cw = k->width_, ch = k->height_;
    if (k->lockRight_) {
      if (k->lockLeft_) cw += dw;
      else l += dw;
    }
    if (k->lockBottom_) {
      if (k->lockTop_) ch += dh;
      else t += dh;
    }
    k->SetBounds(l, t, cw, ch);
  }
}

void Host::UpdateFocusChain() {
  std::vector<Control*> order(kids);
  // Negative indexes sort last, and the stable sort keeps equal ones in stacking order: indexes 2,
  // -1, 0, -1 give the third, first, second and fourth child.
  std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) {
    int64_t ia = a->tabIndex_ < 0 ? INT64_MAX : a->tabIndex_, ib = b->tabIndex_ < 0 ? INT64_MAX : b->tabIndex_;
    return ia < ib;
  });
  GList* chain = nullptr;
  for (auto* k : order)
    if (k->tabStop_) chain = g_list_append(chain, k->outer_);
  // The focus chain is the one GTK 3 way to give a container an explicit tab order.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(layout), chain);
  // GTK copies the list, so only our own list cells are freed.
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(chain);
}

}  // namespace detail
}  // namespace fw
