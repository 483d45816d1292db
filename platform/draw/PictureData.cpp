#include "platform/draw/PictureData.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "platform/base/Exceptions.h"
#include "platform/base/OutOfMemoryException.h"
#include "platform/draw/Picture.h"

namespace fw {

cairo_surface_t* NewImageSurface(cairo_format_t format, int64_t width, int64_t height) {
  cairo_surface_t* s = cairo_image_surface_create(format, int(width), int(height));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw OutOfMemoryException("Out of memory for a picture of " + std::to_string(width) + " x " +
                           std::to_string(height));
  }
  return s;
}

// Faded, brightened and scaled copies of prop-sized pictures are made and dropped on
// every draw. Left to itself the allocator hands buffers of that size straight back to
// the system and faults them in again the next time, which costs more than the copy:
// keep freed buffers up to 32 MiB in the heap for reuse.
static void keepPictureBuffers() {
  static const bool tuned = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
  }();
  (void)tuned;
}

uint64_t PictureData::NextSerial() {
  static std::atomic<uint64_t> next { 1 };  // pictures are made on worker threads too
  return next.fetch_add(1, std::memory_order_relaxed);
}

PictureData::PictureData(int64_t w, int64_t h, int d) : width(w), height(h), depth(d) { keepPictureBuffers(); }

PictureData::~PictureData() {
  if (surface_) cairo_surface_destroy(surface_);
  if (composite_) cairo_surface_destroy(composite_);
}

void PictureData::allocateStraight() {
  if (!straight_.empty()) return;
  try {
    straight_.assign(size_t(width * height), initialWord());
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryException("Out of memory for a picture of " + std::to_string(width) + " x " +
                           std::to_string(height));
  }
}

void PictureData::ensureStraight() {
  if (straightValid_) return;
  allocateStraight();
  if (surfaceValid_ && surface_) pull();
  straightValid_ = true;
}

// Reads the surface into the words. A stale word stays where the surface still holds
// exactly its premultiplied form: that is the pixel as it was last written, and
// premultiplying lost what made it (the colour of a clear pixel, low bits at alpha 128).
void PictureData::pull() {
  cairo_surface_flush(surface_);
  const unsigned char* base = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  for (int64_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(base + y * stride);
    uint32_t* out = straight_.data() + y * width;
    if (depth == 24) {
      for (int64_t x = 0; x < width; ++x) out[x] = row[x] | 0xFF000000u;
      continue;
    }
    for (int64_t x = 0; x < width; ++x) {
      uint32_t native = row[x];
      if (Premultiply(out[x]) != native) out[x] = Unpremultiply(native);
    }
  }
}

void PictureData::TakeOpacityFromMask(PictureData& levels) {
  const int64_t n = width * height;
  // The mask's reds, row by row, read from its surface when that is the fresher copy (a
  // 24-bit surface holds them as they are).
  const bool maskFromSurface = levels.depth == 24 && !levels.straightValid_ && levels.surfaceValid_ &&
                               levels.surface_ && levels.dirtyX1_ < levels.dirtyX0_;
  const unsigned char* maskBase = nullptr;
  int maskStride = 0;
  const uint32_t* maskWords = nullptr;
  if (maskFromSurface) {
    cairo_surface_flush(levels.surface_);
    maskBase = cairo_image_surface_get_data(levels.surface_);
    maskStride = cairo_image_surface_get_stride(levels.surface_);
  } else {
    maskWords = levels.Straight();
  }
  auto maskRow = [&](int64_t y) {
    return maskFromSurface ? reinterpret_cast<const uint32_t*>(maskBase + y * maskStride) : maskWords + y * width;
  };
  if (depth == 32 && !straightValid_ && surfaceValid_ && surface_) {
    // What pull, the rewrite of the words and the next push would give, in one pass.
    const bool kept = !straight_.empty();
    if (!kept) straight_.resize(size_t(n));
    cairo_surface_flush(surface_);
    unsigned char* base = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int64_t y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(base + y * stride);
      const uint32_t* reds = maskRow(y);
      uint32_t* out = straight_.data() + y * width;
      // Most rows are drawn opaque and either fully shown or fully hidden by the mask: there
      // the surface pixel is its own word, and the row goes in one simple (vectorised) loop.
      uint32_t mixed = 0;  // a see-through surface pixel or a partial mask level
      for (int64_t x = 0; x < width; ++x) {
        const uint32_t red = (reds[x] >> 16) & 255u;
        mixed |= uint32_t(row[x] < 0xFF000000u) | uint32_t(red - 1u < 254u);
      }
      if (!mixed) {
        for (int64_t x = 0; x < width; ++x) {
          const uint32_t red = (reds[x] >> 16) & 255u, native = row[x];
          out[x] = (255u - red) << 24 | (native & 0xFFFFFFu);
          row[x] = red ? 0 : native;
        }
        continue;
      }
      for (int64_t x = 0; x < width; ++x) {
        const uint32_t opacity = 255u - ((reds[x] >> 16) & 255u);
        const uint32_t native = row[x];
        // As pull: a kept word whose premultiplied form the surface still holds stays.
        uint32_t word;
        if (native >> 24 == 255) word = native;
        else if (kept && Premultiply(out[x]) == native) word = out[x];
        else word = Unpremultiply(native);
        word = opacity << 24 | (word & 0xFFFFFFu);
        out[x] = word;
        row[x] = Premultiply(word);
      }
    }
    cairo_surface_mark_dirty(surface_);
    straightValid_ = true;
    dirtyX0_ = dirtyY0_ = 0;
    dirtyX1_ = dirtyY1_ = -1;
    ++version;
    return;
  }
  // The opacities first, then the words (making them writable may read this surface back).
  std::vector<uint8_t> opacities(static_cast<size_t>(n));
  for (int64_t y = 0; y < height; ++y) {
    const uint32_t* reds = maskRow(y);
    for (int64_t x = 0; x < width; ++x) opacities[size_t(y * width + x)] = uint8_t(255u - ((reds[x] >> 16) & 255u));
  }
  uint32_t* px = StraightForWriting(0, 0, width - 1, height - 1);
  for (int64_t i = 0; i < n; ++i) px[i] = uint32_t(opacities[size_t(i)]) << 24 | (px[i] & 0xFFFFFFu);
}

void PictureData::pushRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  cairo_surface_flush(surface_);
  unsigned char* base = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  for (int64_t y = y0; y <= y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + y * stride);
    const uint32_t* in = straight_.data() + y * width;
    for (int64_t x = x0; x <= x1; ++x) row[x] = depth == 24 ? in[x] : Premultiply(in[x]);
  }
  cairo_surface_mark_dirty_rectangle(surface_, int(x0), int(y0), int(x1 - x0 + 1), int(y1 - y0 + 1));
}

void PictureData::ensureSurface() {
  if (!surface_) {
    surface_ = NewImageSurface(depth == 24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
  }
  if (!surfaceValid_) {
    if (straightValid_) {
      pushRect(0, 0, width - 1, height - 1);
    } else if (initialWord() != 0) {
      // A new surface is zeroed, which is only right for clear 32-bit pictures.
      cairo_t* cr = cairo_create(surface_);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    surfaceValid_ = true;
  } else if (dirtyX1_ >= dirtyX0_) {
    pushRect(dirtyX0_, dirtyY0_, dirtyX1_, dirtyY1_);
  }
  dirtyX0_ = dirtyY0_ = 0;
  dirtyX1_ = dirtyY1_ = -1;
}

const uint32_t* PictureData::Straight() {
  ensureStraight();
  return straight_.data();
}

uint32_t* PictureData::StraightForWriting(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  ensureStraight();
  if (surfaceValid_) {
    if (dirtyX1_ < dirtyX0_) {
      dirtyX0_ = x0, dirtyY0_ = y0, dirtyX1_ = x1, dirtyY1_ = y1;
    } else {
      dirtyX0_ = std::min(dirtyX0_, x0), dirtyY0_ = std::min(dirtyY0_, y0);
      dirtyX1_ = std::max(dirtyX1_, x1), dirtyY1_ = std::max(dirtyY1_, y1);
    }
  }
  ++version;
  return straight_.data();
}

uint32_t* PictureData::StraightForOverwrite() {
  if (straight_.empty() && !straightValid_ && !surfaceValid_) {
    try {
      straight_.resize(size_t(width * height));
    } catch (const std::bad_alloc&) {
      throw OutOfMemoryException("Out of memory for a picture of " + std::to_string(width) + " x " +
                             std::to_string(height));
    }
    straightValid_ = true;
    ++version;
    return straight_.data();
  }
  return StraightForWriting(0, 0, width - 1, height - 1);
}

cairo_surface_t* PictureData::Surface() {
  ensureSurface();
  return surface_;
}

void PictureData::WillDraw() {
  ensureSurface();
  straightValid_ = false;
  ++version;
}

// The stale words there would otherwise come back through pull(), as their
// premultiplied form (clear) is what the surface now holds.
void PictureData::Cleared(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (straightValid_ || straight_.empty() || depth == 24) return;
  x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
  x1 = std::min(x1, width - 1), y1 = std::min(y1, height - 1);
  for (int64_t y = y0; y <= y1; ++y) std::fill_n(straight_.data() + y * width + x0, std::max<int64_t>(x1 - x0 + 1, 0), 0u);
}

PictureData* PictureData::UsableMask() const {
  PictureData* m = mask ? mask->Data().get() : nullptr;
  return m && m->width == width && m->height == height ? m : nullptr;
}

void PictureData::ShownRow(int64_t y, uint32_t* out) {
  const uint32_t* px = Straight() + y * width;
  PictureData* m = UsableMask();
  if (!m) {
    std::copy(px, px + width, out);
    return;
  }
  const uint32_t* levels = m->Straight() + y * width;
  for (int64_t x = 0; x < width; ++x) {
    uint32_t shown = 255 - ((levels[x] >> 16) & 255);  // the mask's red is its transparency
    uint32_t a = ((px[x] >> 24) * shown + 127) / 255;
    out[x] = a << 24 | (px[x] & 0xFFFFFFu);
  }
}

cairo_surface_t* PictureData::SourceSurface() {
  PictureData* m = UsableMask();
  if (!m) return Surface();
  if (composite_ && compositeVersion_ == version && compositeMask_ == m && compositeMaskVersion_ == m->version) {
    return composite_;
  }
  if (!composite_) composite_ = NewImageSurface(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(composite_);
  unsigned char* base = cairo_image_surface_get_data(composite_);
  int stride = cairo_image_surface_get_stride(composite_);
  for (int64_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + y * stride);
    ShownRow(y, row);
    for (int64_t x = 0; x < width; ++x) row[x] = Premultiply(row[x]);
  }
  cairo_surface_mark_dirty(composite_);
  compositeVersion_ = version;
  compositeMask_ = m;
  compositeMaskVersion_ = m->version;
  return composite_;
}

}  // namespace fw
