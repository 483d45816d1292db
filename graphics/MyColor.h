#pragma once
// The picture model's colour value: an ARGB value (alpha counting opacity) with its
// four byte fields. Pixel reads return one; pixel writes and the flood fill take one.
#include "graphics/GdiPlus.h"
#include "platform/base/Color.h"

class MyColor : public GdiPlusColor {
public:
  using GdiPlusColor::GdiPlusColor;
  MyColor() = default;
  explicit MyColor(const GdiPlusColor& other) : GdiPlusColor(other) {}

  fw::Color RBcolor() const { return GetToColor(); }
};
