#pragma once
// Internal: the bridge between the drawing classes and the GTK side.
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace fw {
class Graphics;
class Picture;
namespace picture_glue {

// The picture's cairo surface (owned by the picture).
cairo_surface_t* Surface(const Picture& pic);
// A new picture holding a copy of the pixbuf.
std::shared_ptr<Picture> FromPixbuf(GdkPixbuf* pixbuf);
// Runs fn with a Graphics drawing on cr (width x height pixels).
void WithGraphics(cairo_t* cr, int64_t width, int64_t height, const std::function<void(Graphics&)>& fn);

}  // namespace picture_glue
}  // namespace fw
