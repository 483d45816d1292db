#pragma once
// One prop as the room holds it: worn by an occupant, lying loose, or serving as a face.
// The prop decoder and cache fill these; the room model reads the id, flags, offsets and
// picture. A prop without a picture shows the failure placeholder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Picture.h"

class MyPicture;
namespace fw {
class Graphics;
}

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
  std::shared_ptr<fw::Picture> PROP;  // nil only for a prop known by id alone
  bool isPlaceholder { false };       // PROP is a placeholder picture

  PropInfo() = default;
  // A prop known by id alone: no picture, flags and offsets 0.
  explicit PropInfo(int64_t id) : ID(id) {}
  // Without a picture the record shows FailedProp and is marked a placeholder.
  PropInfo(int64_t id, uint32_t crc, int16_t offX, int16_t offY, int64_t flags, std::shared_ptr<fw::Picture> pic);

  // The placeholders, 132 × 132: a yellow square in a black frame, and the same frame in
  // pink with "Prop failed to load" / "Reconnect to try again".
  static std::shared_ptr<MyPicture> FailedProp();
  static std::shared_ptr<MyPicture> DecodeErrorProp();
  // The text wrapped to maxWidth in at most two lines at the largest size from startSize
  // down to minSize that fits (the last size tried when none does); the size stays on g.
  static std::vector<std::string> FitLines(fw::Graphics& g, const std::string& text, double maxWidth,
                                           int64_t startSize, int64_t minSize);

  // A flag counts as set when the value AND the mask is above 0.
  static bool GetFlag(int64_t flags, int64_t mask) { return (flags & mask) > 0; }
  bool Has(int64_t mask) const { return GetFlag(FLAG, mask); }
  bool ExtendedFormat() const { return Has(kEncodedPicture) || Has(kWebP); }
};
