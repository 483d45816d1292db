/*
 * Thin forwards between GTK code and the drawing classes, passing cairo and pixbuf handles across.
 */
#include "platform/draw/PictureGlue.h"

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"

namespace fw::picture_glue {

cairo_surface_t* Surface(const Picture& pic) {
  return static_cast<cairo_surface_t*>(const_cast<Picture&>(pic).NativeSurface());
}

std::shared_ptr<Picture> FromPixbuf(GdkPixbuf* pixbuf) { return Picture::FromNativePixbuf(pixbuf); }

void WithGraphics(cairo_t* cr, int64_t width, int64_t height, const std::function<void(Graphics&)>& fn) {
  auto g = Graphics::ForNativeContext(cr, width, height);
  // The local handle g goes away on return, so fn must not keep the reference.
  fn(*g);
}

}  // namespace fw::picture_glue
