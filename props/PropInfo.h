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
class PropFader;
class PropWebPAnim;
namespace fw {
class Graphics;
}

struct PropInfo : std::enable_shared_from_this<PropInfo> {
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
  // Fade-in steps done, 0..10: the painter draws PROP at opacity fadein / 10.
  uint8_t fadein { 0 };
  // An animated prop: its frames, their delays (ms) and where playback stands. PROP holds
  // the frame now shown.
  std::vector<std::shared_ptr<MyPicture>> webpFrames;
  std::vector<int64_t> webpDelays;
  int64_t webpFrameIndex { 0 };
  bool webpBounceFwd { true };
  std::shared_ptr<PropWebPAnim> webpAnimTimer;  // left nil: one shared player steps every prop
  int16_t speedPercent { 100 };
  // The player's own bookkeeping: when the shown frame began (µs), 0 before the first tick.
  double webpFrameStartUs { 0 };

  // The one fade timer of the program; nil while nothing fades.
  static std::shared_ptr<PropFader> FadeTimer;

  PropInfo() = default;
  // A prop known by id alone: no picture, flags and offsets 0.
  explicit PropInfo(int64_t id) : ID(id) {}
  // The offsets are those of the prop data: the record keeps them less 21 (wrapping in 16
  // bits), so faces and props share one origin. The flags are sign-extended from 16 bits.
  // Without a picture the record shows FailedProp and is marked a placeholder.
  PropInfo(int64_t id, uint32_t crc, int64_t offX, int64_t offY, int64_t flags, std::shared_ptr<fw::Picture> pic);

  // Starts the fade-in of a record just put into the cache (or shows it at once when
  // fading is off).
  void initPropFader();
  // Half-transparent and lightened copies of PROP, built on first use and dropped by
  // updateProp; the painter draws dimmed and hovered users from them. A copy of a picture
  // PROP no longer holds, or that was drawn on since, is made again.
  std::shared_ptr<fw::Picture> DimmedNativePic();
  std::shared_ptr<fw::Picture> BrightenedNativePic();
  // After a change of PROP or its opacity: drops the shaded copies, re-points the users'
  // slots that wear this id and marks every place the prop is shown in the open rooms.
  void updateProp();

  // factor: the share of opacity kept (clamped to 0..1); the mask is folded in. nil for a
  // nil or empty source.
  static std::shared_ptr<fw::Picture> BuildDimmedPicture(const std::shared_ptr<fw::Picture>& source, float factor);
  // factor × 255 added to each colour channel; a step of 0 answers the source itself.
  static std::shared_ptr<fw::Picture> BuildBrightenedPicture(const std::shared_ptr<fw::Picture>& source, float factor);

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

private:
  // What a shaded copy was made from.
  struct ShadedFrom {
    std::weak_ptr<fw::Picture> picture;
    uint64_t changes { 0 };
  };
  std::shared_ptr<fw::Picture> mDimmedNativePic;
  std::shared_ptr<fw::Picture> mBrightenedNativePic;
  ShadedFrom mDimmedFrom, mBrightenedFrom;
  // The cached copy, or the one build makes of PROP when there is none of PROP as it is.
  std::shared_ptr<fw::Picture>& Shaded(std::shared_ptr<fw::Picture>& copy, ShadedFrom& from,
                                       std::shared_ptr<fw::Picture> (*build)(const std::shared_ptr<fw::Picture>&));
};
