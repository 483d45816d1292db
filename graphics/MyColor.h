#pragma once
// The picture model's colour value: an ARGB value (alpha counting opacity) with its
// four byte fields. Pixel reads return one; pixel writes and the flood fill take one.
#include "graphics/GdiPlus.h"
#include "platform/base/Color.h"

class MyColor : public GdiPlusColor {
public:
  using GdiPlusColor::GdiPlusColor;
  MyColor() = default;
  // Opaque: the framework colour's transparency is dropped.
  explicit MyColor(fw::Color c) : GdiPlusColor(MakeARGB(255, c.red, c.green, c.blue)) {}
  explicit MyColor(const GdiPlusColor& other) : GdiPlusColor(other.GetValue()) {}

  void SetFromColor(fw::Color c) { SetVal(MakeARGB(255, c.red, c.green, c.blue)); }
  // Opaque, alpha dropped.
  virtual fw::Color GetToColor() const { return fw::Color::RGB(GetRed(), GetGreen(), GetBlue(), 0); }
  fw::Color RBcolor() const { return GetToColor(); }
};
