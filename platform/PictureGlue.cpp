/*
 * Connects pictures and graphics to native cairo and GdkPixbuf objects. The build chooses between
 * two sets of the same functions, depending on whether both drawing headers are found, and
 * Available() tells callers which set they have.
 */
#include "platform/PictureGlue.h"

#include "platform/Exceptions.h"

#if __has_include("platform/Graphics.h") && __has_include("platform/Picture.h")
#include "platform/Graphics.h"
#include "platform/Picture.h"
#define FW_HAVE_DRAWING 1
#endif

namespace fw::picture_glue {

#ifdef FW_HAVE_DRAWING
namespace {
// Lets WithGraphics pass on a Graphics& whether ForNativeContext returns a pointer-like object or
// the object itself.
template <class T>
auto& deref(T& v) {
  if constexpr (requires { *v; }) return *v;
  else return v;
}
}  // namespace

bool Available() { return true; }

cairo_surface_t* Surface(const Picture& pic) {
  return static_cast<cairo_surface_t*>(const_cast<Picture&>(pic).NativeSurface());
}

std::shared_ptr<Picture> FromPixbuf(GdkPixbuf* pixbuf) { return Picture::FromNativePixbuf(pixbuf); }

void WithGraphics(cairo_t* cr, int64_t width, int64_t height, const std::function<void(Graphics&)>& fn) {
  auto g = Graphics::ForNativeContext(cr, width, height);
  fn(deref(g));
}
#else
bool Available() { return false; }
cairo_surface_t* Surface(const Picture&) { throw UnsupportedOperationException("pictures are not built"); }
std::shared_ptr<Picture> FromPixbuf(GdkPixbuf*) { throw UnsupportedOperationException("pictures are not built"); }
// Returns without calling fn, while the two functions above throw.
void WithGraphics(cairo_t*, int64_t, int64_t, const std::function<void(Graphics&)>&) {}
#endif

}  // namespace fw::picture_glue
