/*
 * Holds a picture's pixels in one shared PictureData and hands out the ways to reach them: a
 * Graphics for drawing, an RGBSurface for single pixels, and raw word buffers for bulk work. The
 * constructor makes the data first, since the surface is built on it; the Graphics is made on
 * first request. An optional mask is itself a picture, kept in the same data, and attaching,
 * replacing or dropping one raises the version that ChangeCount reports.
 */
#include "platform/draw/Picture.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/PictureData.h"
#include "platform/draw/RGBSurface.h"

namespace fw {

Picture::Picture(int64_t width, int64_t height, int64_t depth) {
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
    throw OutOfBoundsException("Width/Height needs to be in the range 1-32767");
  }
  if (depth != 24 && depth != 32) throw InvalidArgumentException("A picture's depth is 24 or 32 bits");
  data_ = std::make_shared<PictureData>(width, height, int(depth));
  surface_ = std::make_unique<fw::RGBSurface>(*data_);
}

Picture::~Picture() = default;

int64_t Picture::Width() const { return data_->width; }
int64_t Picture::Height() const { return data_->height; }
int64_t Picture::Depth() const { return data_->depth; }

std::shared_ptr<Graphics> Picture::Graphics() {
  // The Graphics shares ownership of data_, so the pixels outlive this picture while a caller
  // still holds it.
  if (!graphics_) {
    cairo_t* cr = cairo_create(data_->Surface());
    graphics_ = std::make_shared<fw::Graphics>(data_, cr, double(data_->width), double(data_->height));
    cairo_destroy(cr);  // the surface holds its own reference
  }
  return graphics_;
}

RGBSurface* Picture::RGBSurface() { return surface_.get(); }

const uint32_t* Picture::Pixels() { return data_->Straight(); }

uint32_t* Picture::PixelsForOverwrite() { return data_->StraightForOverwrite(); }

uint64_t Picture::ChangeCount() const { return data_->version; }

uint32_t* Picture::PixelsForWriting(int64_t x, int64_t y, int64_t width, int64_t height) {
  int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  // Both corners are inclusive, hence the - 1: x = -5 with width 10 on a picture 100 wide gives x0
  // = 0 and x1 = 4.
  int64_t x1 = std::min(x + width, data_->width) - 1, y1 = std::min(y + height, data_->height) - 1;
  // Nothing of the rectangle lies inside, so the buffer comes back without a write being
  // announced; the caller has no word it may change.
  if (x1 < x0 || y1 < y0) return const_cast<uint32_t*>(data_->Straight());
  return data_->StraightForWriting(x0, y0, x1, y1);
}

std::shared_ptr<Picture> Picture::Mask(bool create) {
  if (!data_->mask && create) {
    auto mask = New(data_->width, data_->height, 24);
    PictureData& m = *mask->data_;
    uint32_t* words = m.StraightForWriting(0, 0, m.width - 1, m.height - 1);
    std::fill(words, words + m.width * m.height, Color::MaskLevel(0).ToARGB());
    data_->mask = std::move(mask);
    ++data_->version;
  }
  return data_->mask;
}

static void checkSameSize(const Picture& a, const Picture& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    throw InvalidArgumentException("The mask must have the picture's size");
  }
}

void Picture::SetMask(std::shared_ptr<Picture> mask) {
  // A null mask skips the size check and so drops the current one.
  if (mask) checkSameSize(*this, *mask);
  data_->mask = std::move(mask);
  ++data_->version;
}

void Picture::ApplyMask(const Picture& mask) {
  checkSameSize(*this, mask);
  if (data_->depth == 24) {
    const uint32_t* levels = mask.Data()->Straight();
    // The sizes are equal, so one index runs through both buffers.
    const int64_t n = data_->width * data_->height;
    // Without an alpha channel the transparency lives in the mask.
    PictureData& own = *Mask(true)->Data();
    uint32_t* words = own.StraightForWriting(0, 0, own.width - 1, own.height - 1);
    for (int64_t i = 0; i < n; ++i) words[i] = own.Stored(levels[i]);
    return;
  }
  data_->TakeOpacityFromMask(*mask.Data());
}

std::shared_ptr<Picture> Picture::Copy() const {
  auto copy = New(data_->width, data_->height, data_->depth);
  const uint32_t* from = data_->Straight();
  PictureData& to = *copy->data_;
  std::copy(from, from + data_->width * data_->height, to.StraightForWriting(0, 0, to.width - 1, to.height - 1));
  // The mask is copied too rather than shared, so drawing into one picture's mask leaves the
  // other's alone.
  if (data_->mask) copy->data_->mask = data_->mask->Copy();
  return copy;
}

void* Picture::NativeSurface() { return data_->SourceSurface(); }

}  // namespace fw
