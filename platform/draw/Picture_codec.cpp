// Decoding and encoding pictures through gdk-pixbuf.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/OutOfMemoryException.h"
#include "platform/draw/Picture.h"
#include "platform/draw/PictureData.h"
#include "platform/draw/WebP.h"
#include "platform/files/FolderItem.h"
#include "platform/files/WholeFile.h"

namespace fw {

namespace {

struct PixbufRef {
  GdkPixbuf* p = nullptr;
  ~PixbufRef() {
    if (p) g_object_unref(p);
  }
};

std::string takeMessage(GError* error, const char* fallback) {
  std::string message = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return message;
}

// The loader reports the size before it allocates; an over-size picture stops the feed
// after the chunk that held its header instead of being decoded. A zero size tells the
// format's module not to allocate at all: a short file is only parsed when the loader
// closes, so stopping the feed alone would still let a 19-byte header take gigabytes.
struct SizeCheck {
  int64_t maxPixels = Picture::kMaxPixels;
  bool tooLarge = false;
};

bool sizeRefused(int64_t width, int64_t height, int64_t maxPixels) {
  return width < 1 || height < 1 || width > Picture::kMaxSide || height > Picture::kMaxSide ||
         width * height > std::min(maxPixels, Picture::kMaxPixels);
}

void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* check = static_cast<SizeCheck*>(data);
  if (sizeRefused(width, height, check->maxPixels)) {
    check->tooLarge = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
}

uint32_t bigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The chunk chain reaches its end chunk inside the data.
bool pngReachesEnd(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 8;
  while (bytes.size() - at >= 12) {
    const uint64_t length = bigEndian32(p + at);
    if (length > bytes.size() - at - 12) return false;
    if (std::memcmp(p + at + 4, "IEND", 4) == 0) return true;
    at += size_t(length) + 12;
  }
  return false;
}

// The markers, and the coded data after each scan header, reach the end-of-image marker
// inside the data.
bool jpegReachesEnd(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t at = 2;
  while (at + 1 < n) {
    if (p[at] != 0xFF) return false;
    const unsigned char marker = p[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      at += 2;
      continue;
    }
    if (at + 4 > n) return false;
    at += 2 + (size_t(p[at + 2]) << 8 | p[at + 3]);
    if (marker != 0xDA) continue;
    // Coded data: a 0xFF in it is followed by a stuffed 0 or a restart marker.
    for (;;) {
      const void* ff = at < n ? std::memchr(p + at, 0xFF, n - at) : nullptr;
      if (!ff) return false;
      at = size_t(static_cast<const unsigned char*>(ff) - p);
      if (at + 1 >= n) return false;
      const unsigned char next = p[at + 1];
      if (next == 0 || (next >= 0xD0 && next <= 0xD7)) at += 2;
      else break;
    }
  }
  return false;
}

// The loader takes a PNG or JPEG cut short for a whole one and fills the missing rows with
// whatever is there; these two say whether the data holds the format's end.
bool endsWhole(std::string_view bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return pngReachesEnd(bytes);
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0) return jpegReachesEnd(bytes);
  return true;
}

}  // namespace

std::shared_ptr<Picture> Picture::FromNativePixbuf(void* native) {
  auto* pixbuf = static_cast<GdkPixbuf*>(native);
  if (!pixbuf) throw NilObjectException("No pixbuf");
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
    throw UnsupportedFormatException("Only 8-bit RGB pixbufs can become pictures");
  }
  int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  auto picture = New(w, h, 32);
  PictureData& d = *picture->Data();
  uint32_t* out = d.StraightForWriting(0, 0, w - 1, h - 1);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < h; ++y) {
    const guchar* p = pixels + ptrdiff_t(y) * stride;
    for (int x = 0; x < w; ++x, p += channels) {
      uint32_t a = alpha ? p[3] : 255;
      *out++ = a << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
  return picture;
}

std::shared_ptr<Picture> Picture::FromData(std::string_view bytes) { return FromData(bytes, kMaxPixels); }

std::shared_ptr<Picture> Picture::FromData(std::string_view bytes, int64_t maxPixels) {
  if (bytes.empty()) throw UnsupportedFormatException("No picture data");
  if (WebP::IsWebP(bytes)) {
    WebP::Features f;
    if (WebP::Probe(bytes, f) && sizeRefused(f.width, f.height, maxPixels))
      throw UnsupportedFormatException("The picture is larger than allowed");
    return WebP::DecodeStill(bytes);
  }
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  SizeCheck check {maxPixels};
  g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &check);
  GError* error = nullptr;
  bool ok = true;
  constexpr size_t kChunk = 64 * 1024;
  for (size_t at = 0; ok && at < bytes.size() && !check.tooLarge; at += kChunk) {
    size_t n = std::min(kChunk, bytes.size() - at);
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n, &error);
  }
  GError* closeError = nullptr;
  bool closed = gdk_pixbuf_loader_close(loader, ok ? &closeError : nullptr);
  std::shared_ptr<Picture> picture;
  const bool whole = endsWhole(bytes);
  if (ok && closed && !check.tooLarge && whole) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) picture = FromNativePixbuf(pixbuf);
  }
  g_object_unref(loader);
  if (check.tooLarge) {
    if (error) g_error_free(error);
    if (closeError) g_error_free(closeError);
    throw UnsupportedFormatException("The picture is larger than 32767 pixels a side");
  }
  if (!ok) throw UnsupportedFormatException(takeMessage(error, "Not a picture"));
  if (!closed) throw UnsupportedFormatException(takeMessage(closeError, "Not a picture"));
  if (!picture) throw UnsupportedFormatException(whole ? "Not a picture" : "The picture data ends early");
  return picture;
}

std::shared_ptr<Picture> Picture::FromData(const MemoryBlock& bytes) {
  if (bytes.IsNil()) throw NilObjectException("No picture data");
  return FromData(std::string_view(reinterpret_cast<const char*>(bytes.Data()), size_t(bytes.Size())));
}

std::shared_ptr<Picture> Picture::Open(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) throw IOException("The file cannot be read");
  return FromData(ReadWholeFile(FolderItem(path), kMaxFileBytes));
}

// What the picture shows, as 8-bit RGB(A): a mask folds into the transparency.
static GdkPixbuf* newPixbuf(PictureData& d, bool alpha) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, int(d.width), int(d.height));
  if (!pixbuf) throw OutOfMemoryException("Out of memory for a copy of a picture");
  std::vector<uint32_t> row(size_t(d.width));
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int64_t y = 0; y < d.height; ++y) {
    d.ShownRow(y, row.data());
    guchar* p = pixels + y * stride;
    if (alpha) {
      for (uint32_t v : row) *p++ = guchar(v >> 16), *p++ = guchar(v >> 8), *p++ = guchar(v), *p++ = guchar(v >> 24);
    } else {
      for (uint32_t v : row) *p++ = guchar(v >> 16), *p++ = guchar(v >> 8), *p++ = guchar(v);
    }
  }
  return pixbuf;
}

void* Picture::NewNativePixbuf() const { return newPixbuf(*data_, true); }

MemoryBlock Picture::ToData(int64_t format, int64_t quality) const {
  const char* type = format == FormatPNG ? "png" : format == FormatJPEG ? "jpeg" : nullptr;
  if (!type) throw UnsupportedFormatException("Unknown picture format code " + std::to_string(format));
  // JPEG has no transparency; a PNG of an opaque picture needs none.
  bool alpha = format == FormatPNG && (data_->depth == 32 || data_->UsableMask());
  PixbufRef pixbuf{newPixbuf(*data_, alpha)};
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  bool ok;
  if (format == FormatJPEG && quality >= 0) {
    std::string q = std::to_string(std::min<int64_t>(quality, 100));
    ok = gdk_pixbuf_save_to_buffer(pixbuf.p, &buffer, &size, type, &error, "quality", q.c_str(), nullptr);
  } else {
    ok = gdk_pixbuf_save_to_buffer(pixbuf.p, &buffer, &size, type, &error, nullptr);
  }
  if (!ok) throw IOException(takeMessage(error, "The picture could not be encoded"));
  MemoryBlock block{int64_t(size)};
  std::copy(buffer, buffer + size, block.Data());
  g_free(buffer);
  return block;
}

}  // namespace fw
