#pragma once
// Internal to the picture model: the straight pixel words of fw::Picture (0xAARRGGBB,
// top byte opacity) and the transparency levels of framework colours and masks.
#include <cstdint>
#include <memory>

#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"

namespace picture_words {

// Transparency of a word: 0 opaque, 255 clear (the framework colour's alpha byte).
inline uint32_t Transparency(uint32_t word) { return 255 - (word >> 24); }
inline uint32_t WithTransparency(uint32_t word, uint32_t t) { return (255 - t) << 24 | (word & 0xFFFFFFu); }
// A mask pixel of that transparency level: opaque grey.
inline uint32_t MaskWord(uint32_t level) { return 0xFF000000u | level << 16 | level << 8 | level; }
// A mask word's level: its red byte.
inline uint32_t MaskLevel(uint32_t word) { return (word >> 16) & 255; }

// The framework picture's own mask, never made; a failure counts as none.
inline std::shared_ptr<fw::Picture> FrameworkMask(fw::Picture& picture) {
  try {
    return picture.Mask(false);
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}

// The mask a copy carries: the stored one, else the native picture's own.
inline std::shared_ptr<fw::Picture> MaskSource(const std::shared_ptr<fw::Picture>& stored, fw::Picture& native) {
  return stored ? stored : FrameworkMask(native);
}

}  // namespace picture_words
