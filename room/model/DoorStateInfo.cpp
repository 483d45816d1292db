/*
 * Copies a state's values and supplies dimmed or brightened pictures, rebuilding one only when its
 * source or value changes. Picture, value and source are stored together, since the next lookup
 * tests all three.
 */
#include "props/PropCache.h"
#include "room/model/DoorStateInfo.h"

#include <cmath>

#include "room/model/RoomModelHooks.h"

DoorStateInfo::DoorStateInfo(int64_t id, int64_t px, int64_t py, bool isTemp, float op, float sat, float con,
                             float bri, float bl)
    : blur(bl), brightness(bri), contrast(con), opacity(op), picId(id), picX(px), picY(py), saturation(sat),
      temp(isTemp) {}

std::shared_ptr<DoorStateInfo> DoorStateInfo::Clone() const {
  auto c = std::make_shared<DoorStateInfo>(picId, picX, picY, temp, opacity, saturation, contrast, brightness, blur);
  // The constructor doesn't take the three fields set below; the copy shares the aMatrix object.
  c->aMatrix = aMatrix;
  c->hue = hue;
  c->macAngle = macAngle;
  return c;
}

std::shared_ptr<fw::Picture> DoorStateInfo::MacOpacityPic(const std::shared_ptr<fw::Picture>& source, float value) {
  if (!source) return nullptr;
  // Clamping comes before the comparison, so requests for 1.5 and 1.0 share one entry.
  if (value > 1.0f) value = 1.0f;
  if (value < 0.0f) value = 0.0f;
  float diff = mMacOpacityValue - value;  // single precision, as the value is kept
  // With 0.5 held, 0.5004 returns the 0.5 picture and leaves the held value alone, so small steps
  // can't drift unnoticed.
  if (mMacOpacityPic && std::fabs(double(diff)) < 0.001 && source == mMacOpacitySrc) return mMacOpacityPic;
  mMacOpacityPic = PropInfo::BuildDimmedPicture(source, value);
  mMacOpacityValue = value;
  mMacOpacitySrc = source;
  return mMacOpacityPic;
}

void DoorStateInfo::InvalidateMacOpacity() {
  // An empty picture alone forces a rebuild, so the old value can stay.
  mMacOpacityPic.reset();
  mMacOpacitySrc.reset();
}

void DoorStateInfo::SetMacOpacityDirect(const std::shared_ptr<fw::Picture>& source,
                                        const std::shared_ptr<fw::Picture>& adjusted, float value) {
  // Nothing is clamped here, while MacOpacityPic looks up values clamped to 0 through 1.
  mMacOpacityPic = adjusted;
  mMacOpacitySrc = source;
  mMacOpacityValue = value;
}

std::shared_ptr<fw::Picture> DoorStateInfo::MacBrightnessPic(const std::shared_ptr<fw::Picture>& source,
                                                             float value) {
  if (!source) return nullptr;
  float diff = mMacBrightnessValue - value;
  if (mMacBrightnessPic && std::fabs(double(diff)) < 0.001 && source == mMacBrightnessSrc) return mMacBrightnessPic;
  // Unlike opacity, the value is passed on unclamped.
  mMacBrightnessPic = PropInfo::BuildBrightenedPicture(source, value);
  mMacBrightnessValue = value;
  mMacBrightnessSrc = source;
  return mMacBrightnessPic;
}

void DoorStateInfo::InvalidateMacBrightness() {
  mMacBrightnessPic.reset();
  mMacBrightnessSrc.reset();
}
