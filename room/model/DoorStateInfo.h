#pragma once
// One state of a spot: the room picture it shows (by number), where that picture sits
// relative to the spot, and how it is shown. Two one-entry caches keep the last opacity-
// and brightness-adjusted copies of the picture; a cache hit needs the very same source
// object (identity, not content) and a value within 0.001 (opacity only).
#include <cstdint>
#include <memory>

#include "platform/draw/Picture.h"

class DoorStateInfo {
public:
  DoorStateInfo() = default;
  DoorStateInfo(int64_t picId, int64_t picX, int64_t picY, bool temp, float opacity = 1, float saturation = 1,
                float contrast = 1, float brightness = 0, float blur = 0);

  // The transform of the state picture; never set in this program, so always empty.
  std::shared_ptr<void> aMatrix;
  float blur { 0 };
  float brightness { 0 };
  float contrast { 1 };
  int64_t hue { 0 };
  int64_t macAngle { 0 };
  float opacity { 1 };
  int64_t picId { 0 };
  int64_t picX { 0 }, picY { 0 };
  float saturation { 1 };
  bool temp { false };

  // A copy with the same values and empty caches.
  virtual std::shared_ptr<DoorStateInfo> Clone() const;
  virtual ~DoorStateInfo() = default;

  virtual std::shared_ptr<fw::Picture> MacOpacityPic(const std::shared_ptr<fw::Picture>& source, float value);
  virtual void InvalidateMacOpacity();
  virtual void SetMacOpacityDirect(const std::shared_ptr<fw::Picture>& source,
                                   const std::shared_ptr<fw::Picture>& adjusted, float value);
  virtual std::shared_ptr<fw::Picture> MacBrightnessPic(const std::shared_ptr<fw::Picture>& source, float value);
  virtual void InvalidateMacBrightness();

private:
  std::shared_ptr<fw::Picture> mMacOpacityPic;
  float mMacOpacityValue { 0 };
  std::shared_ptr<fw::Picture> mMacOpacitySrc;
  std::shared_ptr<fw::Picture> mMacBrightnessPic;
  float mMacBrightnessValue { 0 };
  std::shared_ptr<fw::Picture> mMacBrightnessSrc;
};
