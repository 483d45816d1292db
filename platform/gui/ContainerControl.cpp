/*
 * Groups child controls inside one control, built from a GTK event box with a layout in it.
 * AddControl records a child in order and by name, places its widget through the host and tells it
 * that it is attached. A child gets its window and a single Event_Open when the container is in a
 * window: at once in AddControl, or later from Event_Open or the Embed methods, with opened_
 * preventing a second one. The handlers in Glue turn mouse, wheel and focus signals of the box
 * into events and focus moves.
 */
#include "platform/gui/ContainerControl.h"

#include <algorithm>

#include "platform/gui/ControlHost.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/GuiGlue.h"
#include "platform/loop/Loop.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Window.h"

namespace fw {

namespace {
// Builds the lookup key from the folded name. Index 2 adds "#2" to it, while a negative index
// leaves the bare name.
std::string key(const std::string& name, int64_t index) {
  std::string k = glue::Fold(name);
  return index < 0 ? k : k + "#" + std::to_string(index);
}
}  // namespace

struct ContainerControl::Glue {
  static gboolean press(GtkWidget*, GdkEventButton* e, gpointer p) {
    auto* c = static_cast<ContainerControl*>(p);
    if (e->type != GDK_BUTTON_PRESS) return FALSE;
    // The answer decides whether the drag and the release that follow are reported.
    Guarded([&] { c->pressed_ = c->Event_MouseDown(int64_t(e->x), int64_t(e->y)); });
    return c->pressed_;
  }
  static gboolean release(GtkWidget*, GdkEventButton* e, gpointer p) {
    auto* c = static_cast<ContainerControl*>(p);
    if (!c->pressed_) return FALSE;
    c->pressed_ = false;
    Guarded([&] { c->Event_MouseUp(int64_t(e->x), int64_t(e->y)); });
    return TRUE;
  }
  static gboolean motion(GtkWidget*, GdkEventMotion* e, gpointer p) {
    auto* c = static_cast<ContainerControl*>(p);
    if (!c->pressed_) return FALSE;
    Guarded([&] { c->Event_MouseDrag(int64_t(e->x), int64_t(e->y)); });
    return TRUE;
  }
  // The box may hold the focus itself (it is given it as a whole); Tab from it or from one of
  // its children walks the children, and past the last it leaves the box instead of landing
  // on the box again.
  static gboolean focus(GtkWidget* w, GtkDirectionType direction, gpointer p) {
    auto* c = static_cast<ContainerControl*>(p);
    if (!gtk_widget_has_focus(w) && !gtk_container_get_focus_child(GTK_CONTAINER(w))) return FALSE;
    // Returning FALSE alone would let the event box's own focus handling run next. With the
    // emission stopped, only the layout decides, and its FALSE means no child is left in that
    // direction.
    g_signal_stop_emission_by_name(w, "focus");
    return gtk_widget_child_focus(GTK_WIDGET(c->host_->layout), direction);
  }
  static gboolean scroll(GtkWidget* box, GdkEventScroll* e, gpointer p) {
    auto* c = static_cast<ContainerControl*>(p);
    // A wheel turned over a child reaches the box too when the child leaves it: its own
    // handler has had it, and its x and y are the child's.
    gpointer owner = nullptr;
    if (e->window) gdk_window_get_user_data(e->window, &owner);
    if (owner != box) return FALSE;
    bool handled = false;
    Guarded([&] {
      int64_t dx, dy;
      glue::WheelDeltas(e, dx, dy);
      handled = c->Event_MouseWheel(int64_t(e->x), int64_t(e->y), dx, dy);
    });
    return handled;
  }
};

ContainerControl::ContainerControl() : Control(gtk_event_box_new()), host_(std::make_unique<detail::Host>()) {
  auto* box = GTK_WIDGET(widget());
  // Without a visible window the box paints no background of its own and still receives events.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  gtk_container_add(GTK_CONTAINER(box), host_->layout);
  gtk_widget_show(host_->layout);
  // Motion is requested only while a button is held, which is enough because only drags are
  // reported.
  gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON_MOTION_MASK | GDK_SCROLL_MASK);
  g_signal_connect(box, "button-press-event", G_CALLBACK(Glue::press), this);
  g_signal_connect(box, "button-release-event", G_CALLBACK(Glue::release), this);
  g_signal_connect(box, "motion-notify-event", G_CALLBACK(Glue::motion), this);
  g_signal_connect(box, "scroll-event", G_CALLBACK(Glue::scroll), this);
  g_signal_connect(box, "focus", G_CALLBACK(Glue::focus), this);
}

// Children are shared and may outlive the container, so they are taken out of their host before
// host_ is destroyed.
ContainerControl::~ContainerControl() {
  for (auto& c : controls_)
    if (c->host_) c->host_->Remove(*c);
}

// A visible window of its own cuts the children off at the edges of the box.
void ContainerControl::ClipChildren() { gtk_event_box_set_visible_window(GTK_EVENT_BOX(widget()), TRUE); }

// A plain container has just page 0; other pages give nullptr.
detail::Host* ContainerControl::ChildHost(int64_t page) { return page == 0 ? host_.get() : nullptr; }

void ContainerControl::AddControl(const std::shared_ptr<Control>& c, const std::string& name, int64_t index,
                                  const Control* below) {
  if (!c) throw NilObjectException("no control to add");
  // Taken from the current size when the first child arrives; the Embed methods replace it with
  // the size they are given.
  if (controls_.empty()) host_->SetDesignSize(int(Width()), int(Height()));
  c->name_ = name;
  c->index_ = index;
  c->parent_ = this;
  c->window_ = TrueWindow();
  // The new child goes in just before below. When below is nullptr or not a child here, the search
  // ends at end() and the child is appended.
  auto at = std::find_if(controls_.begin(), controls_.end(), [below](const auto& k) { return k.get() == below; });
  controls_.insert(at, c);
  byName_[key(name, index)] = c;
  // The first indexed control also answers to the bare name: after "Item" 0 and "Item" 1 are
  // added, "Item" finds index 0. A control added later without an index takes that entry over.
  if (index >= 0 && !byName_.count(key(name, -1))) byName_[key(name, -1)] = c;
  host_->Add(*c, below);
  // Called only after parent, window and host are set, since an override may rely on them, as
  // RadioButton does to find its group.
  c->Attached();
  if (TrueWindow() && !c->opened_) {
    // Set before the event, so that a handler leading back here cannot open the child twice.
    c->opened_ = true;
    c->Event_Open();
  }
}

std::shared_ptr<Control> ContainerControl::ControlByName(const std::string& name) const {
  auto it = byName_.find(key(name, -1));
  return it == byName_.end() ? nullptr : it->second;
}

std::shared_ptr<Control> ContainerControl::ControlByName(const std::string& name, int64_t index) const {
  auto it = byName_.find(key(name, index));
  return it == byName_.end() ? nullptr : it->second;
}

// The container must already be held by a shared_ptr, or shared_from_this throws. The loop after
// AddControl opens just those children that are still unopened.
void ContainerControl::EmbedWithin(Window& w, int64_t left, int64_t top, int64_t width, int64_t height) {
  host_->SetDesignSize(int(width), int(height));
  SetBounds(left, top, width, height);
  w.AddControl(shared_from_this(), Name().empty() ? "ContainerControl" : Name(), Index());
  for (auto& c : controls_) {
    c->window_ = &w;
    if (!c->opened_) {
      c->opened_ = true;
      c->Event_Open();
    }
  }
}

void ContainerControl::EmbedWithinPanel(PagePanel& panel, int64_t page, int64_t left, int64_t top, int64_t width,
                                        int64_t height) {
  if (!panel.TrueWindow()) throw NilObjectException("the panel is in no window");
  host_->SetDesignSize(int(width), int(height));
  SetBounds(left, top, width, height);
  panel.TrueWindow()->AddControl(shared_from_this(), Name().empty() ? "ContainerControl" : Name(), Index(), &panel, page);
  // Each child learns its window before the first Event_Open runs, because a handler may reach for
  // its siblings.
  for (auto& c : controls_) c->window_ = panel.TrueWindow();
  for (auto& c : controls_)
    if (!c->opened_) {
      c->opened_ = true;
      c->Event_Open();
    }
}

// Passes on the window only; opening is left to Event_Open and the Embed methods.
void ContainerControl::Attached() {
  for (auto& c : controls_) c->window_ = TrueWindow();
}

void ContainerControl::Event_Open() {
  // Walks a copy, since a child's handler may add or remove controls and would invalidate the
  // iteration. The children open before the container's own event is raised.
  for (auto& c : std::vector<std::shared_ptr<Control>>(controls_)) {
    c->window_ = TrueWindow();
    if (!c->opened_) {
      c->opened_ = true;
      c->Event_Open();
    }
  }
  Control::Event_Open();
}

void ContainerControl::Close() {
  // Removing the control from the window may drop the last other reference; this one keeps the
  // object alive until the method ends.
  auto keep = shared_from_this();
  Guarded([&] { Event_Close(); });
  // Guarded one by one, so an exception from one child does not keep the rest from hearing of the
  // close.
  for (auto& c : controls_) Guarded([&] { c->Event_Close(); });
  if (Window* w = TrueWindow()) w->RemoveControl(*this);
}

}  // namespace fw
