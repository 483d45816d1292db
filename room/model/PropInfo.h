#pragma once
// One prop as the room holds it: worn by an occupant, lying loose, or serving as a face.
// The prop cache fills these; the room model reads the id, flags, offsets and picture.
#include <cstdint>
#include <memory>

#include "platform/draw/Picture.h"

struct PropInfo {
  // Flag bits the room reads.
  static constexpr int64_t kHead = 2;
  static constexpr int64_t kAnimated = 16;
  static constexpr int64_t kBounce = 32;
  static constexpr int64_t kSmileySet = 256;
  static constexpr int64_t kEncodedPicture = 0x400;
  static constexpr int64_t kWebP = 0x800;

  int64_t ID { 0 };
  uint32_t CRC { 0 };
  int64_t FLAG { 0 };
  int16_t OffX { 0 };
  int16_t OffY { 0 };
  std::shared_ptr<fw::Picture> PROP;  // nil until the prop's picture exists

  PropInfo() = default;
  // A prop known by id alone: no picture, flags and offsets 0.
  explicit PropInfo(int64_t id) : ID(id) {}
  PropInfo(int64_t id, uint32_t crc, int16_t offX, int16_t offY, int64_t flags, std::shared_ptr<fw::Picture> pic)
      : ID(id), CRC(crc), FLAG(flags), OffX(offX), OffY(offY), PROP(std::move(pic)) {}

  // A flag counts as set when the value AND the mask is above 0.
  static bool GetFlag(int64_t flags, int64_t mask) { return (flags & mask) > 0; }
  bool Has(int64_t mask) const { return GetFlag(FLAG, mask); }
  bool ExtendedFormat() const { return Has(kEncodedPicture) || Has(kWebP); }
};
