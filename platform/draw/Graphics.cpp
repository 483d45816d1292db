// Graphics: construction, drawing state, transforms and clipping.
#include "platform/draw/Graphics.h"

#include <atomic>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/draw/GraphicsImpl.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"
#include "platform/draw/PictureData.h"

namespace fw {

Graphics::Impl::~Impl() {
  // Drops only this object's own reference; a context that a paint event handed over lives on as
  // long as its owner keeps it.
  cairo_destroy(cr);
}

// Setters only store values, so the smoothing chosen last reaches cairo here. WillDraw must come
// before the pixels change; a surface without a target, as ForNativeContext makes, skips it.
cairo_t* Graphics::Impl::begin(const Graphics& g) {
  if (target) target->WillDraw();
  cairo_set_antialias(cr, g.antiAlias_ ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  return cr;
}

bool Graphics::Impl::setColor(const Graphics& g) {
  // Color's alpha counts transparency, so it is turned round: 0 gives a factor of 1, 51 gives 204
  // / 255 = 0.8, and 255 gives 0, which answers false so that callers skip drawing.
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
  // cairo_fill empties the path itself, but an invisible colour skips the fill; without this the
  // leftover shape would join the next one drawn.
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

namespace {
template <class T>
void put(std::string& out, T value) {
  // Copies the value's memory as it lies, so records compare byte for byte within one run but are
  // no storage format.
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// What was drawn through a sub-surface or the native context cannot be told: a number
// no other record holds.
void noteUnknown(std::string& record) {
  // Shared by all surfaces and threads. Relaxed order is enough, as only the number's uniqueness
  // matters.
  static std::atomic<uint64_t> unknown { 0 };
  record += '?';
  put(record, unknown.fetch_add(1, std::memory_order_relaxed));
}
}  // namespace

// Answers false when nothing is recording, and the caller must then do the real work; true means
// the call is written down and cairo must be left alone.
bool Graphics::Impl::note(const Graphics& g, char op, std::initializer_list<double> numbers) {
  if (!record) return false;
  std::string& out = *record;
  out += op;
  put(out, g.foreColor_.red);
  put(out, g.foreColor_.green);
  put(out, g.foreColor_.blue);
  put(out, g.foreColor_.alpha);
  put(out, g.transparency_);
  put(out, g.antiAlias_);
  put(out, g.penWidth_);
  put(out, g.penHeight_);
  noteText(g.textFont_);
  put(out, g.textSize_);
  // One bit per style: bold 1, italic 2, underline 4, so bold underlined text writes 5.
  put(out, char(g.bold_ | g.italic_ << 1 | g.underline_ << 2));
  cairo_matrix_t m;
  // Translate and Rotate leave this matrix unchanged while recording; their effect shows in the
  // record through their own entries.
  cairo_get_matrix(cr, &m);
  for (double v : { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 }) put(out, v);
  // The count goes first so that entries of different lengths cannot run together into the same
  // bytes.
  put(out, uint32_t(numbers.size()));
  for (double v : numbers) put(out, v);
  return true;
}

// The length in front keeps "ab" then "c" apart from "a" then "bc". Needs a record to be set, so
// call it only after note has answered true.
void Graphics::Impl::noteText(std::string_view text) {
  put(*record, uint64_t(text.size()));
  record->append(text);
}

void Graphics::Impl::notePicture(const Picture& picture) {
  const PictureData& data = *picture.Data();
  put(*record, data.serial);
  put(*record, data.version);
  // The mask is a picture with its own version, so a change to it alone still makes the record
  // differ.
  const PictureData* mask = data.mask ? data.mask->Data().get() : nullptr;
  put(*record, mask ? mask->serial : uint64_t(0));
  put(*record, mask ? mask->version : uint64_t(0));
}

// A short path is written whole, so that one made afresh for each frame records as the
// last frame's did. A longer one is written as its serial and version, as a picture is: a
// room's outlines may hold millions of corners, and the frames' records kept them all.
constexpr size_t kPathWrittenWhole = 8;

void Graphics::Impl::notePath(const GraphicsPath& path) {
  put(*record, uint64_t(path.Segments().size()));
  // Eight segments are still written out; nine write only count, serial and version. The count
  // already written tells the two forms apart.
  if (path.Segments().size() > kPathWrittenWhole) {
    put(*record, path.Serial());
    put(*record, path.Version());
    return;
  }
  for (const auto& s : path.Segments()) {
    put(*record, s.kind);
    for (double v : { s.x1, s.y1, s.x2, s.y2, s.x3, s.y3 }) put(*record, v);
  }
}

void Graphics::Record(std::string* record) { impl_->record = record; }

Graphics::DrawingState Graphics::State() const {
  // Filled by position, so the order must match the fields of DrawingState.
  return DrawingState { foreColor_, transparency_, antiAlias_, penWidth_, penHeight_, textFont_,
                        textSize_,  bold_,         italic_,    underline_ };
}

void Graphics::SetState(const DrawingState& s) {
  foreColor_ = s.foreColor, transparency_ = s.transparency, antiAlias_ = s.antiAlias;
  penWidth_ = s.penWidth, penHeight_ = s.penHeight;
  textFont_ = s.textFont, textSize_ = s.textSize;
  bold_ = s.bold, italic_ = s.italic, underline_ = s.underline;
}

void* Graphics::NativeContext() {
  if (impl_->record) noteUnknown(*impl_->record);
  // begin runs even while recording, because what the caller draws with this context lands on the
  // real surface.
  return impl_->begin(*this);
}
int64_t Graphics::Handle(int64_t) const { return int64_t(reinterpret_cast<intptr_t>(impl_->cr)); }

void Graphics::SaveState() {
  // Remembers whether cairo_save was really called, so that RestoreState pairs with it even when
  // recording starts or ends in between.
  const bool native = !impl_->note(*this, 's', {});
  impl_->saved.push_back(Impl::Saved { State(), native });
  if (native) cairo_save(impl_->cr);
}

void Graphics::RestoreState() {
  if (impl_->saved.empty()) return;
  impl_->note(*this, 'S', {});
  // A copy, since pop_back destroys the entry while its native flag is still needed below.
  const Impl::Saved s = impl_->saved.back();
  SetState(s);
  impl_->saved.pop_back();
  if (s.native) cairo_restore(impl_->cr);
}

void Graphics::Translate(double dx, double dy) {
  if (!impl_->note(*this, 't', { dx, dy })) cairo_translate(impl_->cr, dx, dy);
}

// Cairo's y axis points down, so its positive angles already turn clockwise on screen.
void Graphics::Rotate(double radians) {
  if (!impl_->note(*this, 'o', { radians })) cairo_rotate(impl_->cr, radians);
}

void Graphics::ClipToRect(double x, double y, double width, double height) {
  ClipToRects({Rect{x, y, width, height}});
}

void Graphics::ClipToRects(const std::vector<Rect>& rects) {
  if (impl_->note(*this, 'c', { double(rects.size()) })) {
    // The rectangles follow the entry's count, four doubles each, so two clips differing in one
    // edge record differently.
    for (const Rect& r : rects)
      for (double v : { r.x, r.y, r.width, r.height }) put(*impl_->record, v);
    return;
  }
  cairo_t* cr = impl_->cr;
  cairo_new_path(cr);
  for (const Rect& r : rects) {
    // A negative size would trace its rectangle the other way round, and under the winding rule
    // cancel an overlapping one instead of adding to it.
    if (r.width > 0 && r.height > 0) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_set_antialias(cr, antiAlias_ ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);  // overlapping rectangles add up
  cairo_clip(cr);  // an empty list clips everything away
}

Graphics::Rect Graphics::ClipBounds() const {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Cairo answers in the current coordinates, so under a rotation this is the box around the
  // turned clip, larger than the clip itself.
  cairo_clip_extents(impl_->cr, &x0, &y0, &x1, &y1);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<Graphics> Graphics::Clip(double x, double y, double width, double height) {
  if (impl_->record) noteUnknown(*impl_->record);
  cairo_t* parent = impl_->cr;
  cairo_t* cr = cairo_create(cairo_get_target(parent));
  // Carry the parent's clip over in device space, then its transform.
  cairo_save(parent);
  // With the identity matrix the clip is listed in device pixels, which is what the new context,
  // still without a transform, expects.
  cairo_identity_matrix(parent);
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(parent);
  cairo_restore(parent);
  if (list->status == CAIRO_STATUS_SUCCESS) {
    for (int i = 0; i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    // An empty list leaves an empty path, so a parent that can draw nowhere gives a child that can
    // draw nowhere.
    cairo_clip(cr);
  }
  cairo_rectangle_list_destroy(list);
  cairo_matrix_t m;
  cairo_get_matrix(parent, &m);
  cairo_set_matrix(cr, &m);
  // Comes after the parent's matrix, so x and y are measured along the parent's own, perhaps
  // rotated, axes.
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, 0, 0, width > 0 ? width : 0, height > 0 ? height : 0);
  cairo_clip(cr);
  // Sharing the target lets drawing through the child notify the same picture. The child is not
  // given the parent's record, so it draws for real.
  auto child = std::make_shared<Graphics>(impl_->target, cr, width, height);
  // Gives up the reference from cairo_create; the child holds its own.
  cairo_destroy(cr);
  child->SetState(State());
  return child;
}

}  // namespace fw
