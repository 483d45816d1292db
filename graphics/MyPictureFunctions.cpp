/*
 * Colour adjustment happens here in two steps: ColorAdjustMatrix folds saturation, contrast and
 * hue into one 3 × 3 matrix with brightness beside it, and BakeColorAdjustMac runs each pixel
 * through it into a new picture, leaving the source as it was. Neutral settings (brightness 0,
 * contrast 1, saturation 1, hue 0) give the identity. The other functions are thin: one opens a
 * file as a picture, one points a Globals hook at MyPicture::RBPicture.
 */
#include "graphics/MyPictureFunctions.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"

namespace MyPictureFunctions {

std::shared_ptr<MyPicture> OpenAsMyPicture(const fw::FolderItem& file) { return MyPicture::New(file, false); }

std::array<double, 10> ColorAdjustMatrix(float b, float c, float s, float h) {
  const double w[3] = {redGreyScale, greenGreyScale, blueGreyScale};
  double theta = double(h) * 3.14159265358979 / 180.0;
  double co = std::cos(theta), si = std::sin(theta);
  double g = (1 - co) / 3, t = si / std::sqrt(3.0);
  // A turn about the grey axis: each row adds up to co + 3g = 1, so greys keep their level. At h =
  // 120, co = -0.5 and g = t = 0.5, so the first row is 0, 0, 1 and red takes the blue input.
  const double H[3][3] = {{co + g, g - t, g + t}, {g + t, co + g, g - t}, {g - t, g + t, co + g}};
  // With s = 0 and c = 1 this is 0, and all three rows of S become the grey weights.
  double d = double(s + c) - 1.0;
  double S[3][3];
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) S[r][k] = w[k] * (1 - double(s)) + (r == k ? d : 0.0);
  std::array<double, 10> M{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) {
      double sum = 0;
      for (int n = 0; n < 3; ++n) sum += S[r][n] * H[n][k];
      M[size_t(r * 3 + k)] = sum;
    }
  M[9] = b;
  return M;
}

std::shared_ptr<MyPicture> BakeColorAdjustMac(const std::shared_ptr<MyPicture>& picture, float b, float c, float s,
                                              float h) {
  if (!picture || picture->Width == 0 || picture->Height == 0 || !picture->mNativePic) return nullptr;
  int64_t W = picture->mNativePic->Width(), H = picture->mNativePic->Height();
  auto result = MyPicture::New(W, H, GdiPlus::Format32bppPARGB);
  if (!result->mNativePic) return nullptr;
  const std::array<double, 10> M = ColorAdjustMatrix(b, c, s, h);
  // level() cuts off fractions, so the added 0.5 makes it round to nearest.
  const double offset = M[9] * 255 + 0.5;
  // Each input channel's share of each output, per level: nine table reads a pixel
  // instead of nine multiplications (the sums are the same doubles, added in order).
  static thread_local double share[9][256];
  for (int e = 0; e < 9; ++e)
    for (int v = 0; v < 256; ++v) share[e][v] = double(v) * M[size_t(e)];
  // Held in double first: adjustments typed without limit give sums past any integer
  // range, whose cast would be undefined (NaN counts as 0).
  auto level = [](double v) { return v >= 255.0 ? 255u : v > 0.0 ? uint32_t(v) : 0u; };
  const uint32_t* src = picture->mNativePic->Pixels();
  uint32_t* dst = result->mNativePic->PixelsForOverwrite();
  for (int64_t i = 0, n = W * H; i < n; ++i) {
    uint32_t p = src[i];
    uint32_t R = (p >> 16) & 255, G = (p >> 8) & 255, B = p & 255;
    uint32_t red = level(share[0][R] + share[1][G] + share[2][B] + offset);
    uint32_t green = level(share[3][R] + share[4][G] + share[5][B] + offset);
    uint32_t blue = level(share[6][R] + share[7][G] + share[8][B] + offset);
    dst[i] = (p & 0xFF000000u) | red << 16 | green << 8 | blue;
  }
  return result;
}

void InstallGlobalsHooks() {
  Globals::MyPictureFramework = [](const MyPicture& picture) { return picture.RBPicture(true); };
}

}  // namespace MyPictureFunctions
