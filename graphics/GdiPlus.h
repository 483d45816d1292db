#pragma once
// The inert GDI+ binding the picture model is built on: this platform has no GDI+, so
// every GDI+ call stores status 17 (unsupported GDI+ version), or 2 for a missing
// argument, and does nothing. The colour value and the colour matrix are plain data
// and work.
#include <array>
#include <cstdint>
#include <memory>

namespace GdiPlus {
enum Status : int32_t { Ok = 0, InvalidParameter = 2, UnsupportedGdiplusVersion = 17 };
using PixelFormat = int32_t;
constexpr PixelFormat Format32bppARGB = 2498570;
constexpr PixelFormat Format32bppPARGB = 925707;
enum ImageLockMode : int32_t { LockRead = 1, LockWrite = 2, LockUserInputBuffer = 4 };
enum FontStyle : int32_t { Regular = 0, Bold = 1, Italic = 2, Underline = 4, Strikeout = 8 };
enum LineCap : int32_t { LineCapRound = 2, LineCapNoAnchor = 16 };
enum CombineMode : int32_t { CombineIntersect = 1, CombineExclude = 4 };
// Nothing in the program sets it.
inline bool IsGdiPlus11 = false;

struct BitmapData {
  uint32_t width = 0, height = 0;
  int32_t stride = 0, pixelFormat = 0;
  uint64_t scan0 = 0, reserved = 0;
};
}  // namespace GdiPlus

class GdiPlusBase {
public:
  static constexpr bool IsGdiPlusSupported() { return false; }
  // The last status, reset to 0 by reading it.
  int32_t GetLastStatus() {
    int32_t s = lastStatus;
    lastStatus = GdiPlus::Ok;
    return s;
  }
  int32_t lastStatus = GdiPlus::Ok;

protected:
  int32_t unsupported() { return lastStatus = GdiPlus::UnsupportedGdiplusVersion; }
  int32_t invalid() { return lastStatus = GdiPlus::InvalidParameter; }
};

// A GDI+ colour: 0xAARRGGBB, alpha counting opacity (255 opaque), straight.
class GdiPlusColor {
public:
  GdiPlusColor() { SetValue(0); }
  explicit GdiPlusColor(uint32_t value) { SetValue(value); }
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
  // Store the value only: the byte fields keep what they held.
  void SetVal(uint32_t value) { mColor = value; }
  // Store the value and refresh the byte fields from it.
  void SetValue(uint32_t value) {
    mColor = value;
    Alpha = GetAlpha(), Green = GetGreen(), Red = GetRed(), Blue = GetBlue();
  }

  uint32_t mColor = 0;
  uint8_t Alpha = 0, Red = 0, Green = 0, Blue = 0;
};

// A 5 × 5 matrix of singles laid out as GDI+ does, row after row: a colour is the row
// vector (red, green, blue, alpha, 1) times the matrix. m(i, j) is column i of row j.
class GdiPlusColorMatrix {
public:
  float& m(int i, int j) { return entries[size_t(i + 5 * j)]; }
  float m(int i, int j) const { return entries[size_t(i + 5 * j)]; }
  std::array<float, 25> entries{};
};

// The GDI+ objects that only carry a status here.
class GdiPlusImageAttributes : public GdiPlusBase {
public:
  GdiPlusImageAttributes() { unsupported(); }
  int32_t SetColorMatrix(const GdiPlusColorMatrix* matrix, int32_t = 0, int32_t = 0) {
    return matrix ? unsupported() : invalid();
  }
  int32_t SetColorKey(const GdiPlusColor* low, const GdiPlusColor* high, int32_t = 0) {
    return low && high ? unsupported() : invalid();
  }
  int32_t SetWrapMode(int32_t, const GdiPlusColor* = nullptr, bool = false) { return unsupported(); }
};

class GdiPlusBrush : public GdiPlusBase {
public:
  virtual ~GdiPlusBrush() = default;
};
class GdiPlusSolidBrush : public GdiPlusBrush {
public:
  explicit GdiPlusSolidBrush(const GdiPlusColor& c) : color(c) {}
  int32_t SetColor(const GdiPlusColor& c) {
    color = c;
    return unsupported();
  }
  GdiPlusColor color;  // kept for the caller; nothing paints with it here
};
class GdiPlusLinearGradientBrush : public GdiPlusBrush {
public:
  GdiPlusLinearGradientBrush() { unsupported(); }
};

class GdiPlusPen : public GdiPlusBase {
public:
  GdiPlusPen(const GdiPlusColor& c, float w) : color(c), width(w) { unsupported(); }
  int32_t SetColor(const GdiPlusColor& c) {
    color = c;
    return unsupported();
  }
  int32_t SetWidth(float w) {
    width = w;
    return unsupported();
  }
  int32_t SetLineCap(int32_t start, int32_t end, int32_t dash) {
    startCap = start, endCap = end, dashCap = dash;
    return unsupported();
  }
  int32_t SetLineJoin(int32_t join) {
    lineJoin = join;
    return unsupported();
  }
  GdiPlusColor color;
  float width = 1;
  int32_t startCap = 0, endCap = 0, dashCap = 0, lineJoin = 0;  // what was asked for
};

class GdiPlusGraphicsPath : public GdiPlusBase {
public:
  explicit GdiPlusGraphicsPath(int32_t = 0) { unsupported(); }
};
class GdiPlusMatrix : public GdiPlusBase {
public:
  GdiPlusMatrix() { unsupported(); }
};
class GdiPlusEffect : public GdiPlusBase {
public:
  virtual ~GdiPlusEffect() = default;
};
