/*
 * Flattens a stack of layers into one picture, so that drawing it again costs one blend wherever
 * the result stays the same. Building marks each pixel of the box around the drawn layers; those
 * the flat copy cannot stand in for are cleared from it and kept as rectangles. Drawing puts down
 * the copy, then the layers themselves clipped to those rectangles. Without a copy, the layers are
 * drawn one by one. Drawing does not compare its layers with the remembered key, so a caller has
 * to check for a match first.
 */
#include "platform/draw/LayeredPicture.h"

#include <cairo.h>

#include <algorithm>

#include "platform/base/Color.h"
#include "platform/draw/Picture.h"
#include "platform/draw/PictureData.h"

namespace fw {

namespace {

// Compares control blocks, not addresses: a weak pointer keeps its block after the picture dies,
// so a new picture at the same address does not pass for the old one. Two empty pointers are
// equal, which lets null layers match.
bool SameOwner(const std::weak_ptr<Picture>& a, const std::shared_ptr<Picture>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

bool Drawn(const LayeredPicture::Layer& l) { return l.picture && Color::PercentToOpacity(l.transparency) > 0; }

struct Box {
  int64_t left, top, right, bottom;
  bool empty() const { return right <= left || bottom <= top; }
};

// Right and bottom are exclusive. The flag keeps the initial zero box out of the union, or a lone
// layer at 50, 50 would stretch the box to the origin.
Box BoxOf(const std::vector<LayeredPicture::Layer>& layers) {
  Box box { 0, 0, 0, 0 };
  bool any = false;
  for (const auto& l : layers) {
    if (!Drawn(l)) continue;
    const Box b { l.x, l.y, l.x + l.picture->Width(), l.y + l.picture->Height() };
    box = any ? Box { std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
                      std::max(box.bottom, b.bottom) }
              : b;
    any = true;
  }
  return box;
}

// Per pixel of the box: whether an opaque layer has covered it, and how many see-through
// layers have blended into it since none did (counted up to two).
constexpr uint8_t kAnchored = 0x80;

// The layer must be one that BoxOf counted, or the index into state would leave the box.
void Mark(std::vector<uint8_t>& state, const Box& box, const LayeredPicture::Layer& l) {
  cairo_surface_t* s = l.picture->Data()->SourceSurface();
  cairo_surface_flush(s);
  const unsigned char* base = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  // Any opacity below whole makes every pixel of the layer a blended one.
  const bool whole = Color::PercentToOpacity(l.transparency) >= 1;
  const int64_t w = l.picture->Width(), h = l.picture->Height(), bw = box.right - box.left;
  for (int64_t y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(base + y * stride);
    uint8_t* out = state.data() + (l.y - box.top + y) * bw + (l.x - box.left);
    for (int64_t x = 0; x < w; ++x) {
      const uint32_t a = alpha ? row[x] >> 24 : 255u;
      if (a == 0) continue;
      uint8_t& st = out[x];
      // An opaque pixel hides what lies below, so it also wipes the count: two see-through layers
      // give 2, an opaque one above makes that kAnchored, and later blends leave it so. With a
      // bare count of 2, blending the layers together first can round differently from blending
      // each onto the target.
      if (a == 255 && whole) st = kAnchored;
      else if (!(st & kAnchored) && st < 2) ++st;
    }
  }
}

// Where the flat picture would differ: no opaque layer under two or more blended ones.
bool Exact(uint8_t st) { return (st & kAnchored) || st <= 1; }

}  // namespace

LayeredPicture::Key LayeredPicture::KeyOf(const Layer& l) {
  Key k;
  k.picture = l.picture;
  if (l.picture) {
    k.changes = l.picture->ChangeCount();
    if (auto m = l.picture->Mask(false)) {
      k.mask = m;
      k.maskChanges = m->ChangeCount();
    }
  }
  k.x = l.x, k.y = l.y, k.transparency = l.transparency;
  return k;
}

// After Reset the key is empty, so an empty list matches although nothing is built.
bool LayeredPicture::Matches(const std::vector<Layer>& layers) const {
  if (layers.size() != key_.size()) return false;
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& l = layers[i];
    const Key& k = key_[i];
    if (k.x != l.x || k.y != l.y || k.transparency != l.transparency || !SameOwner(k.picture, l.picture)) return false;
    if (!l.picture) continue;
    if (k.changes != l.picture->ChangeCount()) return false;
    auto m = l.picture->Mask(false);
    if (!SameOwner(k.mask, m) || (m && k.maskChanges != m->ChangeCount())) return false;
  }
  return true;
}

// Leaves built_ false, so Draw goes layer by layer until Build is called.
void LayeredPicture::Remember(const std::vector<Layer>& layers) {
  Reset();
  key_.reserve(layers.size());
  for (const auto& l : layers) key_.push_back(KeyOf(l));
}

void LayeredPicture::Reset() {
  key_.clear();
  built_ = layerByLayer_ = false;
  flat_.reset();
  rest_.clear();
  left_ = top_ = 0;
}

int64_t LayeredPicture::BoxPixels(const std::vector<Layer>& layers) {
  const Box box = BoxOf(layers);
  return box.empty() ? 0 : (box.right - box.left) * (box.bottom - box.top);
}

int64_t LayeredPicture::PixelCount() const { return flat_ ? flat_->Width() * flat_->Height() : 0; }

void LayeredPicture::Build(const std::vector<Layer>& layers) {
  Remember(layers);
  built_ = true;
  const Box box = BoxOf(layers);
  // With built_ set and no flat_, Draw puts down nothing.
  if (box.empty()) return;  // nothing is drawn
  const int64_t bw = box.right - box.left, bh = box.bottom - box.top;
  if (bw > Picture::kMaxSide || bh > Picture::kMaxSide || bw * bh > kMaxPixels) {
    layerByLayer_ = true;
    return;
  }
  std::vector<uint8_t> state(size_t(bw * bh), 0);
  for (const auto& l : layers)
    if (Drawn(l)) Mark(state, box, l);

  // Rows of blended pixels as spans; rows with the same spans as the row above lengthen
  // its rectangles, so a blended band costs a few rectangles, not one a row.
  std::vector<Graphics::Rect> open, spans;
  int64_t restPixels = 0;
  auto close = [&] {
    rest_.insert(rest_.end(), open.begin(), open.end());
    open.clear();
  };
  for (int64_t y = 0; y < bh; ++y) {
    spans.clear();
    const uint8_t* row = state.data() + y * bw;
    for (int64_t x = 0; x < bw;) {
      if (Exact(row[x])) {
        ++x;
        continue;
      }
      const int64_t from = x;
      while (x < bw && !Exact(row[x])) ++x;
      spans.push_back({ double(from), double(y), double(x - from), 1 });
      restPixels += x - from;
    }
    // Only x and width are compared, as y always differs. A blended run at x 10 to 19 in rows 3 to
    // 5 ends as one rectangle at 10, 3, 10 wide and 3 high.
    const bool same = spans.size() == open.size() && std::equal(spans.begin(), spans.end(), open.begin(),
                                                                 [](const auto& a, const auto& b) {
                                                                   return a.x == b.x && a.width == b.width;
                                                                 });
    if (same) {
      for (auto& r : open) r.height += 1;
    } else {
      close();
      open = spans;
    }
  }
  close();
  // In a box of 100 by 100, 5000 such pixels still keep the copy and 5001 give it up.
  if (restPixels * 2 > bw * bh) {
    layerByLayer_ = true;
    rest_.clear();
    return;
  }
  left_ = box.left, top_ = box.top;
  flat_ = Picture::New(bw, bh, 32);
  auto g = flat_->Graphics();
  DrawLayers(*g, -box.left, -box.top, layers);
  // Draw blends the layers afresh here; left in the copy, they would be blended twice.
  for (const auto& r : rest_) g->ClearRect(r.x, r.y, r.width, r.height);
  g->SetTransparency(0);
}

// Leaves g at the last layer's transparency, so callers set it again afterwards.
void LayeredPicture::DrawLayers(Graphics& g, int64_t dx, int64_t dy, const std::vector<Layer>& layers) {
  for (const auto& l : layers) {
    if (!l.picture) continue;
    g.SetTransparency(l.transparency);
    g.DrawPicture(*l.picture, double(dx + l.x), double(dy + l.y));
  }
}

void LayeredPicture::Draw(Graphics& g, int64_t dx, int64_t dy, const std::vector<Layer>& layers) const {
  const double before = g.Transparency();
  if (!built_ || layerByLayer_) {
    DrawLayers(g, dx, dy, layers);
  } else if (flat_) {
    // The copy already holds each layer's transparency.
    g.SetTransparency(0);
    g.DrawPicture(*flat_, double(dx + left_), double(dy + top_));
    if (!rest_.empty()) {
      std::vector<Graphics::Rect> clip = rest_;
      // rest_ counts from the box's corner: with dx 100 and left_ -5, a rectangle at 10 is clipped
      // at 105.
      for (auto& r : clip) r.x += double(dx + left_), r.y += double(dy + top_);
      g.SaveState();
      g.ClipToRects(clip);
      DrawLayers(g, dx, dy, layers);
      g.RestoreState();
    }
  }
  g.SetTransparency(before);
}

}  // namespace fw
