/*
 * Implements a GTK container that keeps its children in a list with their rectangles; the list's
 * order is the order of drawing and of stacking. The Fixed functions edit the list and ask for a
 * new layout, and the next allocation hands the rectangles to the children. When the layout's size
 * has changed, the allocation first calls the resize callback, which may move children, and only
 * then places them.
 */
#include "platform/gui/FixedLayout.h"

#include <algorithm>
#include <vector>

#include "platform/loop/Loop.h"

namespace {
struct Child {
  GtkWidget* widget;
  // Relative to the layout's corner and kept as given, even when empty; allocation raises the
  // sides to at least 1.
  GdkRectangle rect;
};
}  // namespace

// GObject allocates this as plain memory and runs no C++ constructors, so the list and the
// callback are pointers, made in init and deleted in finalize.
struct _FwFixedLayout {
  GtkContainer parent_instance;
  std::vector<Child>* children;
  std::function<void(int, int)>* onResize;
  // The size last seen by an allocation, -1 when there is none, and the natural size to ask for.
  int lastW, lastH, natW, natH;
  bool allocating;
};

G_DEFINE_TYPE(FwFixedLayout, fw_fixed_layout, GTK_TYPE_CONTAINER)

namespace {

FwFixedLayout* self(gpointer p) { return reinterpret_cast<FwFixedLayout*>(p); }

// A child added the plain GTK way has an empty rectangle until FixedMove gives it one.
void layoutAdd(GtkContainer* c, GtkWidget* w) { fw::glue::FixedPut(GTK_WIDGET(c), w, 0, 0, 0, 0); }

// A child with a window of its own takes the pointer by its window's place among its
// siblings, and showing a window raises it: a child shown goes back under the first later
// child that has a window, so the children's order stays the stacking for input as it is
// for drawing.
void childMapped(GtkWidget* child, gpointer layout) {
  if (!gtk_widget_get_has_window(child)) return;
  GdkWindow* mine = gtk_widget_get_window(child);
  auto* kids = self(layout)->children;
  auto it = std::find_if(kids->begin(), kids->end(), [child](const Child& k) { return k.widget == child; });
  if (!mine || it == kids->end()) return;
  for (++it; it != kids->end(); ++it) {
    GtkWidget* w = it->widget;
    if (!gtk_widget_get_realized(w) || !gtk_widget_get_has_window(w)) continue;
    GdkWindow* other = gtk_widget_get_window(w);
    // Only windows with the same parent can be ordered against each other.
    if (!other || gdk_window_get_parent(other) != gdk_window_get_parent(mine)) continue;
    gdk_window_restack(mine, other, FALSE);
    return;
  }
}

void layoutRemove(GtkContainer* c, GtkWidget* w) {
  auto* kids = self(c)->children;
  auto it = std::find_if(kids->begin(), kids->end(), [w](const Child& k) { return k.widget == w; });
  if (it == kids->end()) return;
  // Read before unparenting, which may drop the last reference to the child.
  bool visible = gtk_widget_get_visible(w);
  kids->erase(it);
  g_signal_handlers_disconnect_by_func(w, gpointer(childMapped), c);
  gtk_widget_unparent(w);
  if (visible) gtk_widget_queue_resize(GTK_WIDGET(c));
}

void layoutForall(GtkContainer* c, gboolean, GtkCallback cb, gpointer data) {
  // A copy: the callback may remove children.
  std::vector<GtkWidget*> ws;
  for (auto& k : *self(c)->children) ws.push_back(k.widget);
  for (auto* w : ws) cb(w, data);
}

// The layout has no window of its own, so children are placed in its parent's coordinates. In a
// layout at 5,5, a child kept at 10,20 with size 0 by 15 gets 15,25 with size 1 by 15.
void layoutSizeAllocate(GtkWidget* widget, GtkAllocation* a) {
  auto* s = self(widget);
  gtk_widget_set_allocation(widget, a);
  if ((a->width != s->lastW || a->height != s->lastH) && s->onResize && *s->onResize) {
    // Noted before the call, so that an allocation of the same size from within the callback does
    // not call it again.
    s->lastW = a->width;
    s->lastH = a->height;
    // Keeps FixedMove from queueing another layout: the loop below already uses the rectangles it
    // changes.
    s->allocating = true;
    fw::Guarded([&] { (*s->onResize)(a->width, a->height); });
    s->allocating = false;
  }
  s->lastW = a->width;
  s->lastH = a->height;
  for (auto& k : *s->children) {
    if (!gtk_widget_get_visible(k.widget)) continue;
    // Children are asked for their minimum first, as GTK insists, and then given exactly
    // the rectangle they were placed at.
    int minW = 0, minH = 0;
    gtk_widget_get_preferred_width(k.widget, &minW, nullptr);
    gtk_widget_get_preferred_height_for_width(k.widget, std::max(k.rect.width, 1), &minH, nullptr);
    GtkAllocation ca { a->x + k.rect.x, a->y + k.rect.y, std::max(k.rect.width, 1), std::max(k.rect.height, 1) };
    gtk_widget_size_allocate(k.widget, &ca);
  }
}

gboolean layoutDraw(GtkWidget* widget, cairo_t* cr) {
  // Children may not paint outside their parent, as with a window of their own.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  cairo_clip(cr);
  for (auto& k : *self(widget)->children) gtk_container_propagate_draw(GTK_CONTAINER(widget), k.widget, cr);
  cairo_restore(cr);
  return FALSE;
}

// A minimum of 0 lets the layout shrink below the space its children take up.
void preferredWidth(GtkWidget* w, int* min, int* nat) { *min = 0; *nat = self(w)->natW; }
void preferredHeight(GtkWidget* w, int* min, int* nat) { *min = 0; *nat = self(w)->natH; }

// The list has to last until here, since GTK goes through it to remove the children when the
// container is destroyed.
void layoutFinalize(GObject* o) {
  delete self(o)->children;
  delete self(o)->onResize;
  G_OBJECT_CLASS(fw_fixed_layout_parent_class)->finalize(o);
}

}  // namespace

static void fw_fixed_layout_class_init(FwFixedLayoutClass* klass) {
  auto* cc = GTK_CONTAINER_CLASS(klass);
  cc->add = layoutAdd;
  cc->remove = layoutRemove;
  cc->forall = layoutForall;
  auto* wc = GTK_WIDGET_CLASS(klass);
  wc->size_allocate = layoutSizeAllocate;
  wc->draw = layoutDraw;
  wc->get_preferred_width = preferredWidth;
  wc->get_preferred_height = preferredHeight;
  G_OBJECT_CLASS(klass)->finalize = layoutFinalize;
}

static void fw_fixed_layout_init(FwFixedLayout* l) {
  gtk_widget_set_has_window(GTK_WIDGET(l), FALSE);
  l->children = new std::vector<Child>();
  l->onResize = new std::function<void(int, int)>();
  // No real allocation equals -1, so the first one reports its size.
  l->lastW = l->lastH = -1;
  l->natW = l->natH = 0;
  l->allocating = false;
}

namespace fw::glue {

GtkWidget* NewFixedLayout() { return GTK_WIDGET(g_object_new(FW_TYPE_FIXED_LAYOUT, nullptr)); }

void FixedPut(GtkWidget* layout, GtkWidget* child, int x, int y, int w, int h) { FixedPutBefore(layout, child, nullptr, x, y, w, h); }

// A `before` that is not among the children counts as none, and the child goes on top.
void FixedPutBefore(GtkWidget* layout, GtkWidget* child, GtkWidget* before, int x, int y, int w, int h) {
  auto* kids = self(layout)->children;
  auto at = std::find_if(kids->begin(), kids->end(), [before](const Child& k) { return before && k.widget == before; });
  // The child is listed and its handler connected before it gets its parent, because that can map
  // it at once and childMapped must find it in the list.
  kids->insert(at, Child { child, { x, y, w, h } });
  g_signal_connect_after(child, "map", G_CALLBACK(childMapped), layout);
  gtk_widget_set_parent(child, layout);
}

void FixedMove(GtkWidget* layout, GtkWidget* child, int x, int y, int w, int h) {
  for (auto& k : *self(layout)->children)
    if (k.widget == child) {
      // Setting the same rectangle again costs no layout.
      if (k.rect.x == x && k.rect.y == y && k.rect.width == w && k.rect.height == h) return;
      k.rect = { x, y, w, h };
      if (gtk_widget_get_visible(child) && !self(layout)->allocating) gtk_widget_queue_resize(layout);
      return;
    }
}

// Replaces the earlier callback; an empty function ends the reports. Setting one does not call it:
// it waits for the next change of size.
void FixedOnResize(GtkWidget* layout, std::function<void(int, int)> fn) { *self(layout)->onResize = std::move(fn); }

void FixedSetNaturalSize(GtkWidget* layout, int w, int h, bool baseline) {
  self(layout)->natW = w;
  self(layout)->natH = h;
  if (!baseline) return;
  self(layout)->lastW = w;
  self(layout)->lastH = h;
}

void FixedForgetSize(GtkWidget* layout) {
  self(layout)->lastW = -1;
  self(layout)->lastH = -1;
}

}  // namespace fw::glue
