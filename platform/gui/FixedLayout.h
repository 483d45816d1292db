#pragma once
// Internal: a GTK container that puts each child exactly at the rectangle it was given,
// whatever the child's minimum size (GtkFixed would grow it). Children are drawn in the
// order they were added, so the order of creation is the stacking order.
#include <gtk/gtk.h>

#include <functional>

G_BEGIN_DECLS
#define FW_TYPE_FIXED_LAYOUT (fw_fixed_layout_get_type())
G_DECLARE_FINAL_TYPE(FwFixedLayout, fw_fixed_layout, FW, FIXED_LAYOUT, GtkContainer)
G_END_DECLS

namespace fw::glue {
GtkWidget* NewFixedLayout();
void FixedPut(GtkWidget* layout, GtkWidget* child, int x, int y, int w, int h);
// The child goes under `before` (one of the layout's children; nullptr: on top of all).
void FixedPutBefore(GtkWidget* layout, GtkWidget* child, GtkWidget* before, int x, int y, int w, int h);
void FixedMove(GtkWidget* layout, GtkWidget* child, int x, int y, int w, int h);
// Called with the new size before children are allocated, so anchors can move them.
void FixedOnResize(GtkWidget* layout, std::function<void(int w, int h)> fn);
// The size the layout asks for; with baseline, also the size its children were placed
// for, so that reaching it moves nothing.
void FixedSetNaturalSize(GtkWidget* layout, int w, int h, bool baseline);
// The next allocation reports its size, whatever it is: the size the children were placed
// for is not the layout's own yet.
void FixedForgetSize(GtkWidget* layout);
}  // namespace fw::glue
