// Graphics: drawing pictures.
#include <algorithm>
#include <cmath>

#include "platform/draw/GraphicsImpl.h"
#include "platform/draw/Picture.h"
#include "platform/draw/PictureData.h"

namespace fw {

void Graphics::DrawPicture(const Picture& picture, double x, double y, double destWidth, double destHeight,
                           double sourceX, double sourceY, double sourceWidth, double sourceHeight) {
  if (impl_->note(*this, 'd', { x, y, destWidth, destHeight, sourceX, sourceY, sourceWidth, sourceHeight }))
    return impl_->notePicture(picture);
  PictureData& src = *picture.Data();
  if (sourceWidth == kWhole) sourceWidth = double(src.width) - sourceX;
  if (sourceHeight == kWhole) sourceHeight = double(src.height) - sourceY;
  if (destWidth == kWhole) destWidth = sourceWidth;
  if (destHeight == kWhole) destHeight = sourceHeight;
  if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) return;
  double opacity = Color::PercentToOpacity(transparency_);
  if (opacity <= 0) return;

  cairo_surface_t* surface = src.SourceSurface();
  cairo_t* cr = impl_->begin(*this);
  // A whole-pixel source rectangle inside the picture becomes a surface of its own, so
  // that scaling samples nothing beyond it; the padded edge then repeats the edge pixels
  // instead of fading into the clear outside.
  bool whole = sourceX == std::floor(sourceX) && sourceY == std::floor(sourceY) &&
               sourceWidth == std::floor(sourceWidth) && sourceHeight == std::floor(sourceHeight) &&
               sourceX >= 0 && sourceY >= 0 && sourceX + sourceWidth <= double(src.width) &&
               sourceY + sourceHeight <= double(src.height);
  cairo_surface_t* part = nullptr;
  double originX = -sourceX, originY = -sourceY;
  if (whole && (sourceWidth != double(src.width) || sourceHeight != double(src.height))) {
    part = cairo_surface_create_for_rectangle(surface, sourceX, sourceY, sourceWidth, sourceHeight);
    originX = originY = 0;
  }
  // Cairo's own coordinates wrap some millions of pixels out, where a stretched picture may
  // reach: the box is cut to what the surface shows, and the picture still scaled into all of it.
  double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
  const double left = std::max(x, clipLeft), top = std::max(y, clipTop);
  const double right = std::min(x + destWidth, clipRight), bottom = std::min(y + destHeight, clipBottom);
  if (!(left < right && top < bottom)) {
    if (part) cairo_surface_destroy(part);
    return;
  }
  cairo_save(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, destWidth / sourceWidth, destHeight / sourceHeight);
  cairo_set_source_surface(cr, part ? part : surface, originX, originY);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  if (opacity >= 1) {
    cairo_paint(cr);
  } else {
    cairo_paint_with_alpha(cr, opacity);
  }
  cairo_restore(cr);
  if (part) cairo_surface_destroy(part);
}

void Graphics::ReplaceWithPicture(const Picture& picture, double x, double y) {
  if (impl_->note(*this, 'D', { x, y })) return impl_->notePicture(picture);
  PictureData& src = *picture.Data();
  const double w = double(src.width), h = double(src.height);
  if (w <= 0 || h <= 0) return;
  if (Color::PercentToOpacity(transparency_) < 1) {
    // A see-through copy blends, so the area is cleared first as said.
    ClearRect(x, y, w, h);
    DrawPicture(picture, x, y);
    return;
  }
  cairo_t* cr = impl_->begin(*this);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, src.SourceSurface(), x, y);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace fw
