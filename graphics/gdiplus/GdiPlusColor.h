#pragma once
// The two value types of the binding that work everywhere: the ARGB colour and the 5 × 5
// colour matrix. Neither asks whether GDI+ is there.
#include <cstdint>

#include "platform/base/Color.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MemoryBlock.h"

// A GDI+ colour: 0xAARRGGBB, alpha counting opacity (255 opaque), straight. The four
// channel fields are copies that only SetValue refreshes.
class GdiPlusColor {
public:
  GdiPlusColor() { SetValue(0); }
  explicit GdiPlusColor(uint32_t value) { SetValue(value); }
  // Opaque: the framework colour's transparency is dropped.
  explicit GdiPlusColor(fw::Color c) { SetValue(FromColor(c)); }
  GdiPlusColor(const GdiPlusColor& other) { SetValue(other.mColor); }
  GdiPlusColor& operator=(const GdiPlusColor& other) = default;
  GdiPlusColor(uint8_t r, uint8_t g, uint8_t b) { SetValue(MakeARGB(255, r, g, b)); }
  GdiPlusColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { SetValue(MakeARGB(a, r, g, b)); }
  virtual ~GdiPlusColor() = default;

  static constexpr uint32_t MakeARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a & 255) << 24 | (r & 255) << 16 | (g & 255) << 8 | (b & 255);
  }
  uint8_t GetAlpha() const { return uint8_t(mColor >> 24); }
  uint8_t GetRed() const { return uint8_t(mColor >> 16); }
  uint8_t GetGreen() const { return uint8_t(mColor >> 8); }
  uint8_t GetBlue() const { return uint8_t(mColor); }
  uint32_t GetValue() const { return mColor; }
  // Opaque, alpha dropped.
  virtual fw::Color GetToColor() const { return fw::Color::RGB(GetRed(), GetGreen(), GetBlue(), 0); }
  // Store the value only: the byte fields keep what they held.
  void SetVal(uint32_t value) { mColor = value; }
  void SetFromColor(fw::Color c) { SetVal(FromColor(c)); }
  // Store the value and refresh the byte fields from it.
  void SetValue(uint32_t value) {
    mColor = value;
    Alpha = GetAlpha(), Green = GetGreen(), Red = GetRed(), Blue = GetBlue();
  }

  uint8_t Alpha = 0, Red = 0, Green = 0, Blue = 0;

protected:
  static constexpr uint32_t FromColor(fw::Color c) { return MakeARGB(255, c.red, c.green, c.blue); }
  uint32_t mColor = 0;
};

// A 5 × 5 matrix of singles in the 100 bytes of GDI+'s ColorMatrix, row after row: a
// colour is the row vector (red, green, blue, alpha, 1) times the matrix, so m(i, j), at
// byte 4i + 20j, is the weight of input channel j in output channel i. Only the byte
// offset counts (m(5, 0) is m(0, 1)); one outside the block is refused.
class GdiPlusColorMatrix {
public:
  GdiPlusColorMatrix() : mBacking(100) {}
  float& m(int64_t i, int64_t j) { return mArray(i + 5 * j); }
  float m(int64_t i, int64_t j) const { return mArray(i + 5 * j); }
  float& mArray(int64_t k) { return *cell(k); }
  float mArray(int64_t k) const { return *const_cast<GdiPlusColorMatrix*>(this)->cell(k); }
  // The very block GDI+ receives.
  fw::MemoryBlock Operator_Convert() const { return mBacking; }

private:
  float* cell(int64_t k) {
    if (k < 0 || k > 24) throw fw::OutOfBoundsException("Colour matrix offset outside its 100 bytes");
    return reinterpret_cast<float*>(mBacking.Data()) + k;
  }
  fw::MemoryBlock mBacking;
};
