// Graphics: rectangles, round rectangles, ovals, lines, paths and clearing.
//
// Outlines are filled areas rather than cairo strokes: the ring between a shape and
// the same shape inset by the pen, or the sweep of the pen rectangle along a line.
// Strokes centre on their geometry, which on cairo's pixel grid smears a 1-pixel line
// over two rows; the framework's outlines cover whole pixels inside the shape. Paths that
// reach far off the surface are cut to what it can show first (PathClip.h).
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/draw/GraphicsImpl.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/PathClip.h"

namespace fw {

namespace {

void addRect(cairo_t* cr, const Graphics::Rect& r, double, double, double, double) {
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
}

// The corner arcs are given as diameters, at most the rectangle's size; the inner edge
// of an outline has the radii less the pen.
void addRoundRect(cairo_t* cr, const Graphics::Rect& r, double insetX, double insetY, double arcWidth,
                  double arcHeight) {
  double rx = std::clamp(std::min(arcWidth, r.width + 2 * insetX) / 2 - insetX, 0.0, r.width / 2);
  double ry = std::clamp(std::min(arcHeight, r.height + 2 * insetY) / 2 - insetY, 0.0, r.height / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    return;
  }
  // Each corner is a quarter of an ellipse: a unit arc under a scaled matrix.
  auto corner = [&](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(r.x + r.width - rx, r.y + ry, -M_PI / 2);
  corner(r.x + r.width - rx, r.y + r.height - ry, 0);
  corner(r.x + rx, r.y + r.height - ry, M_PI / 2);
  corner(r.x + rx, r.y + ry, M_PI);
  cairo_close_path(cr);
}

void addOval(cairo_t* cr, const Graphics::Rect& r, double, double, double, double) {
  cairo_new_sub_path(cr);
  cairo_save(cr);
  cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
  cairo_scale(cr, r.width / 2, r.height / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
}

}  // namespace

void Graphics::Impl::shape(const Graphics& g, const Rect& r, bool outline, AddShape add, double arcWidth,
                           double arcHeight) {
  if (r.width <= 0 || r.height <= 0) return;
  begin(g);
  add(cr, r, 0, 0, arcWidth, arcHeight);
  double pw = std::max(g.penWidth_, 0.0), ph = std::max(g.penHeight_, 0.0);
  if (outline && r.width > 2 * pw && r.height > 2 * ph) {
    add(cr, Rect{r.x + pw, r.y + ph, r.width - 2 * pw, r.height - 2 * ph}, pw, ph, arcWidth, arcHeight);
  }
  fillPath(g);  // even-odd: the inner shape cuts the hole
}

void Graphics::FillRect(double x, double y, double width, double height) {
  if (impl_->note(*this, 'f', { x, y, width, height })) return;
  impl_->shape(*this, {x, y, width, height}, false, addRect);
}
void Graphics::DrawRect(double x, double y, double width, double height) {
  if (impl_->note(*this, 'F', { x, y, width, height })) return;
  impl_->shape(*this, {x, y, width, height}, true, addRect);
}
void Graphics::FillRoundRect(double x, double y, double width, double height, double arcWidth, double arcHeight) {
  if (impl_->note(*this, 'q', { x, y, width, height, arcWidth, arcHeight })) return;
  impl_->shape(*this, {x, y, width, height}, false, addRoundRect, arcWidth, arcHeight);
}
void Graphics::DrawRoundRect(double x, double y, double width, double height, double arcWidth, double arcHeight) {
  if (impl_->note(*this, 'Q', { x, y, width, height, arcWidth, arcHeight })) return;
  impl_->shape(*this, {x, y, width, height}, true, addRoundRect, arcWidth, arcHeight);
}
void Graphics::FillOval(double x, double y, double width, double height) {
  if (impl_->note(*this, 'e', { x, y, width, height })) return;
  impl_->shape(*this, {x, y, width, height}, false, addOval);
}
void Graphics::DrawOval(double x, double y, double width, double height) {
  if (impl_->note(*this, 'E', { x, y, width, height })) return;
  impl_->shape(*this, {x, y, width, height}, true, addOval);
}

// The area a pen rectangle covers on its way from one point to the other: the convex
// hull of its two end positions.
void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
  if (impl_->note(*this, 'l', { x1, y1, x2, y2 })) return;
  double pw = penWidth_, ph = penHeight_;
  if (pw <= 0 || ph <= 0) return;
  std::array<std::pair<double, double>, 8> pts{{{x1, y1}, {x1 + pw, y1}, {x1 + pw, y1 + ph}, {x1, y1 + ph},
                                                 {x2, y2}, {x2 + pw, y2}, {x2 + pw, y2 + ph}, {x2, y2 + ph}}};
  std::sort(pts.begin(), pts.end());
  auto cross = [](auto o, auto a, auto b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
  };
  std::array<std::pair<double, double>, 16> hull;
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {  // lower chain
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  cairo_t* cr = impl_->begin(*this);
  cairo_move_to(cr, hull[0].first, hull[0].second);
  for (size_t i = 1; i + 1 < k; ++i) cairo_line_to(cr, hull[i].first, hull[i].second);
  cairo_close_path(cr);
  impl_->fillPath(*this);
}

static void addPath(cairo_t* cr, const GraphicsPath& path) {
  cairo_new_path(cr);
  for (const auto& s : path.Segments()) {
    switch (s.kind) {
      case GraphicsPath::Kind::Move: cairo_move_to(cr, s.x1, s.y1); break;
      case GraphicsPath::Kind::Line: cairo_line_to(cr, s.x1, s.y1); break;
      case GraphicsPath::Kind::Curve: cairo_curve_to(cr, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3); break;
      case GraphicsPath::Kind::Close: cairo_close_path(cr); break;
    }
  }
}

namespace {

// Cairo draws every edge right while the path stays this near the device origin (its
// rasteriser drops slanted edges that span about 2^17 pixels both ways, and its fixed point
// wraps at 2^23), so such paths go to it as they are.
constexpr double kDirectReach = 32768;
// The box a path farther out is cut to lies within this, whatever the clip and the pen.
constexpr double kCutReach = 65536;
// How far past an edge anti-aliasing can change a pixel, with room to spare.
constexpr double kEdgeReach = 2;

// The path through the surface's transform into device pixels, when some point of it lies
// too far out to draw as it is; otherwise false, and device is left alone.
bool farPath(cairo_t* cr, const GraphicsPath& path, GraphicsPath& device) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  auto far = [&](double x, double y) {
    cairo_matrix_transform_point(&m, &x, &y);
    return !(std::abs(x) <= kDirectReach && std::abs(y) <= kDirectReach);
  };
  const auto& segments = path.Segments();
  if (std::none_of(segments.begin(), segments.end(), [&](const GraphicsPath::Segment& s) {
        return far(s.x1, s.y1) || (s.kind == GraphicsPath::Kind::Curve && (far(s.x2, s.y2) || far(s.x3, s.y3)));
      }))
    return false;
  for (GraphicsPath::Segment s : segments) {
    cairo_matrix_transform_point(&m, &s.x1, &s.y1);
    cairo_matrix_transform_point(&m, &s.x2, &s.y2);
    cairo_matrix_transform_point(&m, &s.x3, &s.y3);
    switch (s.kind) {
      case GraphicsPath::Kind::Move: device.MoveTo(s.x1, s.y1); break;
      case GraphicsPath::Kind::Line: device.LineTo(s.x1, s.y1); break;
      case GraphicsPath::Kind::Curve: device.CurveTo(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3); break;
      case GraphicsPath::Kind::Close: device.Close(); break;
    }
  }
  return true;
}

// What the surface can show, in device pixels, widened by reach.
PathClip::Box reachBox(cairo_t* cr, double reach) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  cairo_restore(cr);
  if (!(reach < kCutReach)) reach = kCutReach;
  auto limit = [](double v) { return std::clamp(v, -kCutReach, kCutReach); };
  return { limit(x0 - reach), limit(y0 - reach), limit(x1 + reach), limit(y1 + reach) };
}

// A path in device pixels as the current path; the transform stays for the pen.
void addDevicePath(cairo_t* cr, const GraphicsPath& path) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  addPath(cr, path);
  cairo_restore(cr);
}

}  // namespace

void Graphics::FillPath(const GraphicsPath& path) {
  if (impl_->note(*this, 'p', {})) return impl_->notePath(path);
  if (path.IsEmpty()) return;
  cairo_t* cr = impl_->begin(*this);
  GraphicsPath device;
  if (farPath(cr, path, device)) addDevicePath(cr, PathClip::ForFill(device, reachBox(cr, kEdgeReach)));
  else addPath(cr, path);
  impl_->fillPath(*this);
}

void Graphics::DrawPath(const GraphicsPath& path) {
  if (impl_->note(*this, 'P', {})) return impl_->notePath(path);
  if (path.IsEmpty() || penWidth_ <= 0) return;
  cairo_t* cr = impl_->begin(*this);
  GraphicsPath device;
  if (farPath(cr, path, device)) {
    // The pen reaches half its width out, a mitred corner up to the miter limit times
    // that, and the transform may stretch it.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double stretch = std::sqrt(m.xx * m.xx + m.yx * m.yx + m.xy * m.xy + m.yy * m.yy);
    const double reach = penWidth_ / 2 * std::max(cairo_get_miter_limit(cr), 1.0) * stretch + kEdgeReach;
    addDevicePath(cr, PathClip::ForStroke(device, reachBox(cr, reach)));
  } else {
    addPath(cr, path);
  }
  if (impl_->setColor(*this)) {
    cairo_set_line_width(cr, penWidth_);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
}

void Graphics::ClearRect(double x, double y, double width, double height) {
  if (impl_->note(*this, 'k', { x, y, width, height })) return;
  if (width <= 0 || height <= 0) return;
  cairo_t* cr = impl_->begin(*this);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
  // Tell a picture which whole pixels are now clear black: the cleared rectangle within
  // the clip, in device pixels. A turned transform tells nothing, as the box around a
  // turned rectangle holds pixels it did not clear.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (!impl_->target || m.xy != 0 || m.yx != 0) return;
  double cx0, cy0, cx1, cy1;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  double x0 = std::max(x, cx0), y0 = std::max(y, cy0);
  double x1 = std::min(x + width, cx1), y1 = std::min(y + height, cy1);
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  impl_->target->Cleared(int64_t(std::ceil(std::min(x0, x1))), int64_t(std::ceil(std::min(y0, y1))),
                         int64_t(std::floor(std::max(x0, x1))) - 1, int64_t(std::floor(std::max(y0, y1))) - 1);
}

}  // namespace fw
