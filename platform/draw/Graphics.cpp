// Graphics: construction, drawing state, transforms and clipping.
#include "platform/draw/Graphics.h"

#include "platform/base/Exceptions.h"
#include "platform/draw/GraphicsImpl.h"

namespace fw {

Graphics::Impl::~Impl() {
  cairo_destroy(cr);
}

cairo_t* Graphics::Impl::begin(const Graphics& g) {
  if (target) target->WillDraw();
  cairo_set_antialias(cr, g.antiAlias_ ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  return cr;
}

bool Graphics::Impl::setColor(const Graphics& g) {
  double opacity = (255 - g.foreColor_.alpha) / 255.0 * Color::PercentToOpacity(g.transparency_);
  if (opacity <= 0) return false;
  cairo_set_source_rgba(cr, g.foreColor_.red / 255.0, g.foreColor_.green / 255.0, g.foreColor_.blue / 255.0, opacity);
  return true;
}

void Graphics::Impl::fillPath(const Graphics& g) {
  if (setColor(g)) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
}

std::unique_ptr<Graphics> Graphics::ForNativeContext(void* cairoContext, int64_t width, int64_t height) {
  if (!cairoContext) throw NilObjectException("No native drawing context");
  return std::make_unique<Graphics>(nullptr, cairoContext, double(width), double(height));
}

Graphics::Graphics(std::shared_ptr<DrawTarget> target, void* cairoContext, double width, double height)
    : impl_(std::make_unique<Impl>(std::move(target), static_cast<cairo_t*>(cairoContext))),
      width_(width),
      height_(height) {}

Graphics::~Graphics() = default;

void* Graphics::NativeContext() { return impl_->begin(*this); }
int64_t Graphics::Handle(int64_t) const { return int64_t(reinterpret_cast<intptr_t>(impl_->cr)); }

void Graphics::copyStateFrom(const Graphics& o) {
  foreColor_ = o.foreColor_;
  transparency_ = o.transparency_;
  antiAlias_ = o.antiAlias_;
  penWidth_ = o.penWidth_, penHeight_ = o.penHeight_;
  textFont_ = o.textFont_;
  textSize_ = o.textSize_;
  bold_ = o.bold_, italic_ = o.italic_, underline_ = o.underline_;
}

void Graphics::SaveState() {
  impl_->saved.push_back(Impl::Saved{foreColor_, transparency_, antiAlias_, penWidth_, penHeight_, textFont_,
                                     textSize_, bold_, italic_, underline_});
  cairo_save(impl_->cr);
}

void Graphics::RestoreState() {
  if (impl_->saved.empty()) return;
  const Impl::Saved& s = impl_->saved.back();
  foreColor_ = s.foreColor, transparency_ = s.transparency, antiAlias_ = s.antiAlias;
  penWidth_ = s.penWidth, penHeight_ = s.penHeight;
  textFont_ = s.textFont, textSize_ = s.textSize;
  bold_ = s.bold, italic_ = s.italic, underline_ = s.underline;
  impl_->saved.pop_back();
  cairo_restore(impl_->cr);
}

void Graphics::Translate(double dx, double dy) { cairo_translate(impl_->cr, dx, dy); }

// Cairo's y axis points down, so its positive angles already turn clockwise on screen.
void Graphics::Rotate(double radians) { cairo_rotate(impl_->cr, radians); }

void Graphics::ClipToRect(double x, double y, double width, double height) {
  ClipToRects({Rect{x, y, width, height}});
}

void Graphics::ClipToRects(const std::vector<Rect>& rects) {
  cairo_t* cr = impl_->cr;
  cairo_new_path(cr);
  for (const Rect& r : rects) {
    if (r.width > 0 && r.height > 0) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_set_antialias(cr, antiAlias_ ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);  // overlapping rectangles add up
  cairo_clip(cr);  // an empty list clips everything away
}

std::shared_ptr<Graphics> Graphics::Clip(double x, double y, double width, double height) {
  cairo_t* parent = impl_->cr;
  cairo_t* cr = cairo_create(cairo_get_target(parent));
  // Carry the parent's clip over in device space, then its transform.
  cairo_save(parent);
  cairo_identity_matrix(parent);
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(parent);
  cairo_restore(parent);
  if (list->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
  }
  cairo_rectangle_list_destroy(list);
  cairo_matrix_t m;
  cairo_get_matrix(parent, &m);
  cairo_set_matrix(cr, &m);
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, 0, 0, width > 0 ? width : 0, height > 0 ? height : 0);
  cairo_clip(cr);
  auto child = std::make_shared<Graphics>(impl_->target, cr, width, height);
  cairo_destroy(cr);
  child->copyStateFrom(*this);
  return child;
}

}  // namespace fw
