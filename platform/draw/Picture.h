#pragma once
// The framework's raster picture: 24-bit (opaque) or 32-bit (per-pixel transparency),
// 1 to 32767 pixels a side, with an optional grey mask picture beside it.
//
// The straight (not premultiplied) pixel buffer is the master copy, so a pixel reads
// back exactly as written, colour kept even where it is fully clear. Drawing goes
// through a premultiplied native surface that is brought up to date only when needed,
// in either direction; callers never see which side is current.
//
// A picture may be made or decoded on a worker thread and handed to the loop thread;
// it is never used on two threads at once.
#include "platform/base/Census.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Color.h"
#include "platform/base/MemoryBlock.h"

namespace fw {

class Graphics;
class RGBSurface;
struct PictureData;

class Picture {
public:
  static constexpr int64_t kMaxSide = 32767;
  // Decoding refuses more pixels than this (200 MB of pixels) before it allocates: the
  // side limit alone would let a picture from outside ask for gigabytes.
  static constexpr int64_t kMaxPixels = 50000000;
  // Open refuses a file longer than this (64 MiB) before reading it: a picture from outside
  // (a drop, an import, a room's file, a listed server's icon) is read whole to be decoded.
  static constexpr int64_t kMaxFileBytes = 64LL * 1024 * 1024;
  // Encoder codes of ToData.
  static constexpr int64_t FormatPNG = 150;
  static constexpr int64_t FormatJPEG = 151;
  static constexpr int64_t QualityDefault = -1;

  // A new picture: 32-bit pictures start fully clear black, 24-bit ones opaque white.
  // A side outside 1..32767 raises OutOfBoundsException before any memory is taken;
  // a depth other than 24 or 32 raises InvalidArgumentException.
  Picture(int64_t width, int64_t height, int64_t depth = 32);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  static std::shared_ptr<Picture> New(int64_t width, int64_t height, int64_t depth = 32) {
    return std::make_shared<Picture>(width, height, depth);
  }
  // Decoding (PNG, JPEG, GIF's first frame, BMP, ICO, still WebP and what else the
  // system's image loaders know). Decoded pictures are 32-bit. A file that cannot be read,
  // or is longer than kMaxFileBytes, raises IOException; bytes that are no picture, or a
  // picture larger than the size limit, raise UnsupportedFormatException.
  static std::shared_ptr<Picture> Open(const std::string& path);
  static std::shared_ptr<Picture> FromData(std::string_view bytes);
  static std::shared_ptr<Picture> FromData(const MemoryBlock& bytes);
  // As FromData, refusing a canvas of more than maxPixels, whatever the bytes' format, from
  // the size their header claims and before any pixel is decoded.
  static std::shared_ptr<Picture> FromData(std::string_view bytes, int64_t maxPixels);
  // A copy of a native GdkPixbuf* (for clipboard and cursor code in platform/).
  static std::shared_ptr<Picture> FromNativePixbuf(void* pixbuf);

  int64_t Width() const;
  int64_t Height() const;
  int64_t Depth() const;  // 24 or 32
  bool HasAlphaChannel() const { return Depth() == 32; }
  // Pixels per inch; pictures are made at one pixel per point.
  double HorizontalResolution() const { return 72.0; }
  double VerticalResolution() const { return 72.0; }

  // The picture's own drawing surface: the same object on every call.
  std::shared_ptr<fw::Graphics> Graphics();
  // Per-pixel access; always present, owned by the picture.
  fw::RGBSurface* RGBSurface();
  // Bulk access to the straight pixels: 0xAARRGGBB words (top byte opacity, 255 opaque,
  // not premultiplied), row after row, Width() words a row. Pixels() reads; the pointer
  // is good until the picture is next drawn into or written.
  const uint32_t* Pixels();
  // For writing the words of one rectangle (x, y, width, height), clipped to the picture:
  // the base of the whole buffer, of which only that rectangle may be written, at once.
  // A 24-bit picture must be written opaque (top byte 255).
  uint32_t* PixelsForWriting(int64_t x, int64_t y, int64_t width, int64_t height);
  uint32_t* PixelsForWriting() { return PixelsForWriting(0, 0, Width(), Height()); }
  // For writing every word of the picture, all of them, at once (a new picture is then
  // not cleared first).
  uint32_t* PixelsForOverwrite();
  // Grows with every change of the pixels or the mask.
  uint64_t ChangeCount() const;

  // The mask: a 24-bit grey picture of the same size (see Color::MaskLevel). With
  // create false, the existing mask or nullptr; with true, one is made (all black, so
  // nothing changes) when there is none. Drawing the picture, NativeSurface and the
  // encoders see the mask combined with the pixels' own transparency.
  std::shared_ptr<Picture> Mask(bool create = true);
  void SetMask(std::shared_ptr<Picture> mask);  // nullptr drops it; the size must match
  // The mask's grey levels become the transparency: of each pixel on a 32-bit picture,
  // of the picture's mask (made when missing) on a 24-bit one. The sizes must match,
  // else InvalidArgumentException.
  void ApplyMask(const Picture& mask);

  // Encoded bytes: FormatPNG (lossless, transparency kept) or FormatJPEG (opaque;
  // quality 0..100 or QualityDefault). Another code raises UnsupportedFormatException.
  MemoryBlock ToData(int64_t format, int64_t quality = QualityDefault) const;
  // A new picture with the same pixels and a copy of the mask.
  std::shared_ptr<Picture> Copy() const;

  // The native cairo_surface_t*, up to date and with the mask applied, for reading
  // (painting the picture from GTK code). Draw into the picture through Graphics().
  void* NativeSurface();
  // A new GdkPixbuf* of what the picture shows, mask applied (clipboard, cursors,
  // window icons); the caller releases it with g_object_unref.
  void* NewNativePixbuf() const;

  const std::shared_ptr<PictureData>& Data() const { return data_; }

private:
  std::shared_ptr<PictureData> data_;
  fw::CensusMark census_ { "Picture" };
  std::shared_ptr<fw::Graphics> graphics_;
  std::unique_ptr<fw::RGBSurface> surface_;
};

}  // namespace fw
