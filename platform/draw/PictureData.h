#pragma once
// A picture's pixels, internal to platform/ (the one header of the drawing code that
// includes cairo). Two copies, each brought up to date lazily from the other:
//   straight  0xAARRGGBB words, alpha = opacity, not premultiplied: the master that
//             pixel access reads and writes, so values come back exactly;
//   surface   the premultiplied cairo image surface that drawing uses.
// Pixel writes keep the surface valid outside a dirty rectangle; drawing invalidates
// the straight copy, and reading it back keeps every stored word whose premultiplied
// form the surface still holds, so a clear pixel keeps its colour.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/DrawTarget.h"

namespace fw {

class Picture;

struct PictureData : DrawTarget {
  PictureData(int64_t width, int64_t height, int depth);
  ~PictureData() override;

  const int64_t width;
  const int64_t height;
  const int depth;  // 24 or 32

  // The words at their current value (reads the surface back when drawing changed it).
  const uint32_t* Straight();
  // For writes of the words in (x0, y0)-(x1, y1) inclusive; the caller writes at once.
  uint32_t* StraightForWriting(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  // For writing every word at once: on a picture nothing has touched yet the words are
  // not cleared first, as the caller overwrites them all.
  uint32_t* StraightForOverwrite();
  // The native surface at its current value, to draw into or read.
  cairo_surface_t* Surface();
  // What drawing the picture shows: the surface, or with a mask of the same size a
  // premultiplied copy with the mask folded into the transparency (kept until either
  // changes).
  cairo_surface_t* SourceSurface();

  void WillDraw() override;
  void Cleared(int64_t x0, int64_t y0, int64_t x1, int64_t y1) override;

  // The mask when it has this picture's size (a mask of another size is ignored).
  PictureData* UsableMask() const;
  // Row y as the picture shows it: the straight words with the mask folded into their
  // transparency.
  void ShownRow(int64_t y, uint32_t* out);

  // Each pixel's opacity becomes 255 less the mask's red (same size), colours kept. A
  // picture just drawn into gets both copies written in one pass over the surface.
  void TakeOpacityFromMask(PictureData& levels);
  std::shared_ptr<Picture> mask;
  uint64_t version = 0;  // grows with every change of the pixels
  // Never the same for two pictures, even where one takes the other's memory.
  const uint64_t serial = NextSerial();

  // A word as stored for this depth: 24-bit pictures are always opaque.
  uint32_t Stored(uint32_t argb) const { return depth == 24 ? argb | 0xFF000000u : argb; }

private:
  static uint64_t NextSerial();
  uint32_t initialWord() const { return depth == 24 ? 0xFFFFFFFFu : 0u; }
  void allocateStraight();
  void ensureStraight();
  void ensureSurface();
  void pushRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  void pull();

  // Words left uninitialised on growth: every path fills them before they are read.
  template <typename T>
  struct NoInit : std::allocator<T> {
    template <typename U>
    struct rebind {
      using other = NoInit<U>;
    };
    template <typename U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
  };
  std::vector<uint32_t, NoInit<uint32_t>> straight_;
  cairo_surface_t* surface_ = nullptr;
  bool straightValid_ = false;
  bool surfaceValid_ = false;  // valid outside the dirty rectangle
  int64_t dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = -1, dirtyY1_ = -1;

  cairo_surface_t* composite_ = nullptr;
  uint64_t compositeVersion_ = 0;
  const PictureData* compositeMask_ = nullptr;
  uint64_t compositeMaskVersion_ = 0;
};

// Premultiplied native words from straight ones and back, rounding to nearest.
inline uint32_t Premultiply(uint32_t v) {
  const uint32_t a = v >> 24;
  if (a == 255) return v;
  if (a == 0) return 0;
  auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | mul((v >> 16) & 255) << 16 | mul((v >> 8) & 255) << 8 | mul(v & 255);
}
inline uint32_t Unpremultiply(uint32_t v) {
  const uint32_t a = v >> 24;
  if (a == 255) return v;
  if (a == 0) return 0;
  auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | div((v >> 16) & 255) << 16 | div((v >> 8) & 255) << 8 | div(v & 255);
}
// A new image surface, or OutOfBoundsException-free failure as RuntimeException.
cairo_surface_t* NewImageSurface(cairo_format_t format, int64_t width, int64_t height);

}  // namespace fw
