/*
 * Turns the signals of a GTK drawing area into the Event_ calls of a canvas. The constructor
 * connects each signal to a static handler in Glue with the canvas as user data, and the handler
 * converts the native event and raises the matching event inside Guarded. What a handler returns
 * tells GTK whether the event is used up or goes on to the parent widget. The mouse handlers share
 * pressed_, set from the answer to Event_MouseDown, and the key handler keeps keysDown_ to pair
 * releases with presses. Setters that change the look only queue a redraw; painting happens later
 * in draw.
 */
#include "platform/gui/Canvas.h"

#include <algorithm>

#include <gtk/gtk.h>

#include "platform/gui/GuiGlue.h"
#include "platform/loop/Loop.h"
#include "platform/draw/PictureGlue.h"

namespace fw {

struct Canvas::Glue {
  static Canvas& self(gpointer p) { return *static_cast<Canvas*>(p); }

  // Paints in layers: the style background unless transparent, then the backdrop, then Event_Paint
  // on top. The areas come from the cairo clip, already in canvas coordinates.
  static gboolean draw(GtkWidget* w, cairo_t* cr, gpointer p) {
    Canvas& c = self(p);
    const int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
    std::vector<Area> areas;
    if (cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr); list->status == CAIRO_STATUS_SUCCESS) {
      for (int i = 0; i < list->num_rectangles; ++i) {
        const auto& r = list->rectangles[i];
        areas.push_back(Area { int64_t(r.x), int64_t(r.y), int64_t(r.width), int64_t(r.height) });
      }
      cairo_rectangle_list_destroy(list);
    } else {
      // Cairo reports a failure when the clip cannot be given as whole rectangles. The list must
      // be destroyed even then, and the entire canvas counts as the area to paint.
      cairo_rectangle_list_destroy(list);
      areas.push_back(Area { 0, 0, width, height });
    }
    Guarded([&] {
      // This save and restore pair keeps the backdrop's source from carrying over into the state
      // that Event_Paint starts with.
      cairo_save(cr);
      if (!c.transparent_) {
        GtkStyleContext* sc = gtk_widget_get_style_context(w);
        gtk_render_background(sc, cr, 0, 0, width, height);
      }
      if (c.backdrop_) {
        cairo_set_source_surface(cr, picture_glue::Surface(*c.backdrop_), 0, 0);
        cairo_paint(cr);
      }
      cairo_restore(cr);
      cairo_save(cr);
      try {
        picture_glue::WithGraphics(cr, width, height, [&](Graphics& g) { c.Event_Paint(g, areas); });
      } catch (...) {
        // The context belongs to GTK, so the save has to be undone before the exception travels
        // on; otherwise later drawing would inherit the state left by Paint.
        cairo_restore(cr);
        throw;
      }
      cairo_restore(cr);
    });
    return FALSE;
  }

  // For a double click GTK sends press, release, press and then GDK_2BUTTON_PRESS. Event_MouseDown
  // therefore runs twice before Event_DoubleClick, which is raised only when the second press was
  // claimed. A triple press is passed on unclaimed.
  static gboolean press(GtkWidget* w, GdkEventButton* e, gpointer p) {
    Canvas& c = self(p);
    bool claimed = false;
    Guarded([&] {
      if (c.acceptFocus_) gtk_widget_grab_focus(w);
      if (e->type == GDK_2BUTTON_PRESS) {
        if (c.pressed_) c.Event_DoubleClick(int64_t(e->x), int64_t(e->y));
        claimed = c.pressed_;
        return;
      }
      if (e->type != GDK_BUTTON_PRESS) return;
      c.pressed_ = c.Event_MouseDown(int64_t(e->x), int64_t(e->y));
      claimed = c.pressed_;
    });
    return claimed;
  }

  static gboolean release(GtkWidget*, GdkEventButton* e, gpointer p) {
    Canvas& c = self(p);
    if (!c.pressed_) return FALSE;
    // Cleared before the event is raised, so a handler that throws or runs a nested loop does not
    // leave the canvas in a drag.
    c.pressed_ = false;
    Guarded([&] { c.Event_MouseUp(int64_t(e->x), int64_t(e->y)); });
    return TRUE;
  }

  static gboolean motion(GtkWidget*, GdkEventMotion* e, gpointer p) {
    Canvas& c = self(p);
    Guarded([&] {
      if (c.pressed_) c.Event_MouseDrag(int64_t(e->x), int64_t(e->y));
      else c.Event_MouseMove(int64_t(e->x), int64_t(e->y));
    });
    return c.pressed_;
  }

  static gboolean crossing(GtkWidget*, GdkEventCrossing* e, gpointer p) {
    Canvas& c = self(p);
    // Crossings caused by a grab starting are skipped, since the pointer has not moved. Those from
    // a grab ending count, because the pointer may have moved in or out meanwhile.
    if (e->mode != GDK_CROSSING_NORMAL && e->mode != GDK_CROSSING_UNGRAB) return FALSE;
    Guarded([&] {
      if (e->type == GDK_ENTER_NOTIFY) {
        c.Event_MouseEnter();
        // A pointer that comes in with one jump and rests brings no motion of its own: its
        // entry is where it moved to, so what follows the pointer is told of it.
        if (!c.pressed_) c.Event_MouseMove(int64_t(e->x), int64_t(e->y));
      } else {
        c.Event_MouseExit();
      }
    });
    return FALSE;
  }

  static gboolean scroll(GtkWidget*, GdkEventScroll* e, gpointer p) {
    Canvas& c = self(p);
    bool handled = false;
    Guarded([&] {
      int64_t dx, dy;
      glue::WheelDeltas(e, dx, dy);
      // When both deltas are 0 there is no whole step to report, and the event stays unhandled.
      if (dx || dy) handled = c.Event_MouseWheel(int64_t(e->x), int64_t(e->y), dx, dy);
    });
    return handled;
  }

  static gboolean key(GtkWidget* w, GdkEventKey* e, gpointer p) {
    Canvas& c = self(p);
    bool handled = false;
    Guarded([&] {
      // Takes text that composing delivers after this handler has returned. It refers to the
      // canvas, which is why the destructor ends composing, and the answer of Event_KeyDown has
      // nowhere to go.
      const auto late = [&c](const std::string& text) { c.Event_KeyDown(text); };
      if (glue::ComposeKey(w, e, late) == glue::Compose::Pending) {
        handled = true;
        return;
      }
      std::string k = glue::KeyText(e);
      if (k.empty()) return;
      auto& down = c.keysDown_;
      // Keys are matched by hardware code, not by text, because the text can change between press
      // and release: Shift+a pressed as "A" comes up as "a" when Shift is let go first.
      const auto at = std::find(down.begin(), down.end(), e->hardware_keycode);
      if (e->type == GDK_KEY_PRESS) {
        // A held key repeats its press without a release. Three presses of one code thus give
        // three Event_KeyDown calls but one entry here, and so one Event_KeyUp.
        if (at == down.end()) down.push_back(e->hardware_keycode);
        handled = c.Event_KeyDown(k);
        return;
      }
      if (at == down.end()) return;
      down.erase(at);
      c.Event_KeyUp(k);
    });
    return handled;
  }
};

Canvas::Canvas() : Control(gtk_drawing_area_new()) {
  auto* w = static_cast<GtkWidget*>(widget());
  // A drawing area gets no button, motion, key or scroll events unless they are asked for; a
  // signal connected below stays silent without its mask.
  gtk_widget_add_events(w, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                               GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
                               GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                               GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(w, "draw", G_CALLBACK(Glue::draw), this);
  g_signal_connect(w, "button-press-event", G_CALLBACK(Glue::press), this);
  g_signal_connect(w, "button-release-event", G_CALLBACK(Glue::release), this);
  g_signal_connect(w, "motion-notify-event", G_CALLBACK(Glue::motion), this);
  g_signal_connect(w, "enter-notify-event", G_CALLBACK(Glue::crossing), this);
  g_signal_connect(w, "leave-notify-event", G_CALLBACK(Glue::crossing), this);
  g_signal_connect(w, "scroll-event", G_CALLBACK(Glue::scroll), this);
  g_signal_connect(w, "key-press-event", G_CALLBACK(Glue::key), this);
  g_signal_connect(w, "key-release-event", G_CALLBACK(Glue::key), this);
}

Canvas::~Canvas() { glue::EndComposing(static_cast<GtkWidget*>(widget())); }

void Canvas::SetTransparent(bool v) {
  transparent_ = v;
  Invalidate();
}

void Canvas::SetBackdrop(std::shared_ptr<Picture> pic) {
  // The picture is shared with the caller, and nullptr takes the backdrop away.
  backdrop_ = std::move(pic);
  Invalidate();
}

void Canvas::SetAcceptFocus(bool v) {
  acceptFocus_ = v;
  // This lets the widget hold the focus at all; press reads acceptFocus_ to grab it on a click.
  gtk_widget_set_can_focus(static_cast<GtkWidget*>(widget()), v);
}

// Every paint starts from what lies beneath (GTK draws the parent first), so a request
// without erase paints the same as one with it.
void Canvas::Invalidate(bool) { gtk_widget_queue_draw(static_cast<GtkWidget*>(widget())); }

void Canvas::Invalidate(int64_t x, int64_t y, int64_t width, int64_t height, bool) {
  if (width <= 0 || height <= 0) return;
  gtk_widget_queue_draw_area(static_cast<GtkWidget*>(widget()), int(x), int(y), int(width), int(height));
}

void Canvas::ApplySetting(const std::string& key, const std::string& value) {
  // Only these three spellings mean true; "TRUE" or "yes" gives false.
  const bool flag = value == "true" || value == "True" || value == "1";
  if (key == "Transparent") SetTransparent(flag);
  else if (key == "AcceptFocus") SetAcceptFocus(flag);
  else if (key == "DoubleBuffer" || key == "EraseBackground") {}  // GTK always double-buffers
  else Control::ApplySetting(key, value);
}

}  // namespace fw
