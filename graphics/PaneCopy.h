#pragma once
// Internal to the editor panes' picture passes: the straight ARGB words a copy of a
// picture at full opacity would hold (the stored or framework mask folded into the
// alpha), read one pixel at a time, so a pass reads each pixel once and writes its
// result once instead of copying first.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "graphics/MyPicture.h"
#include "graphics/PictureWords.h"
#include "platform/draw/Picture.h"

namespace pane_copy {

struct Source {
  const uint32_t* words = nullptr;
  const uint32_t* levels = nullptr;  // mask levels (red byte), or nullptr
  int64_t width = 0, height = 0;
  uint32_t At(int64_t i) const {
    const uint32_t p = words[i];
    if (!levels) return p;
    const uint32_t t = std::max(picture_words::Transparency(p), picture_words::MaskLevel(levels[i]));
    return picture_words::WithTransparency(p, t);
  }
};

// The source's words; width 0 when it has no native picture.
inline Source Read(MyPicture& picture) {
  Source s;
  if (!picture.mNativePic) return s;
  s.width = picture.mNativePic->Width();
  s.height = picture.mNativePic->Height();
  auto mask = picture_words::MaskSource(picture.mNativeMask, *picture.mNativePic);
  if (mask && mask->Width() == s.width && mask->Height() == s.height) s.levels = mask->Pixels();
  s.words = picture.mNativePic->Pixels();
  return s;
}

// A new 32-bit picture of the source's size whose every word the caller writes; its
// alpha carries the transparency (no stored mask).
inline std::shared_ptr<MyPicture> NewResult(const MyPicture& picture, const Source& s, uint32_t*& out) {
  out = nullptr;
  if (s.width < 1 || s.height < 1) return MyPicture::New(picture.Width, picture.Height, GdiPlus::Format32bppARGB);
  // Empty first: the sized constructor would clear a buffer that is written whole anyway.
  auto result = MyPicture::New();
  result->Width = picture.Width;
  result->Height = picture.Height;
  result->mNativePic = fw::Picture::New(s.width, s.height);
  out = result->mNativePic->PixelsForOverwrite();
  return result;
}

}  // namespace pane_copy
