#pragma once
// Pictures made from and read as straight 0xAARRGGBB words (top byte opacity).
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"

namespace pictest {

inline std::shared_ptr<fw::Picture> Native(int64_t w, int64_t h, const std::vector<uint32_t>& words) {
  auto p = fw::Picture::New(w, h);
  uint32_t* out = p->PixelsForWriting();
  for (size_t i = 0; i < words.size(); ++i) out[i] = words[i];
  return p;
}
inline std::shared_ptr<fw::Picture> Filled(int64_t w, int64_t h, uint32_t word) {
  return Native(w, h, std::vector<uint32_t>(size_t(w * h), word));
}
inline uint32_t At(fw::Picture& p, int64_t x, int64_t y) { return p.Pixels()[y * p.Width() + x]; }
inline uint32_t Level(fw::Picture& mask, int64_t x, int64_t y) { return (At(mask, x, y) >> 16) & 255; }
inline std::vector<uint32_t> Words(fw::Picture& p) {
  return std::vector<uint32_t>(p.Pixels(), p.Pixels() + p.Width() * p.Height());
}
// A MyPicture of a size with the given native words (no mask).
inline std::shared_ptr<MyPicture> Made(int64_t w, int64_t h, const std::vector<uint32_t>& words) {
  auto p = MyPicture::New(w, h);
  p->mNativePic = Native(w, h, words);
  return p;
}

}  // namespace pictest
