// MyPicture: the adjustment settings, their GDI+ colour matrix, and brightened copies.
#include <algorithm>
#include <cmath>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "graphics/PictureWords.h"

using namespace picture_words;

// Shared path of the four setters. The field is stored first because DeleteMatrix tests the fields
// and the contrast and saturation writers read them back. If everything is neutral the matrix is
// dropped, an unchanged value stops there, and otherwise the writer sets its own entries before
// SetMatrix hands the matrix over.
template <typename F>
void MyPicture::setAdjustment(float& field, float v, F writeEntries) {
  bool same = v == field;
  field = v;
  if (DeleteMatrix() || same) return;
  if (!colormatrix) CreateAttribs();
  writeEntries(*colormatrix);
  SetMatrix();
}

static const float kGrey[3] = {MyPictureFunctions::redGreyScale, MyPictureFunctions::greenGreyScale,
                               MyPictureFunctions::blueGreyScale};

void MyPicture::SetBrightness(float v) {
  setAdjustment(brightnessValue, v, [v](GdiPlusColorMatrix& m) { m.m(0, 4) = m.m(1, 4) = m.m(2, 4) = v; });
}

void MyPicture::SetOpacity(float v) {
  setAdjustment(opacityValue, v, [v](GdiPlusColorMatrix& m) { m.m(3, 3) = v; });
}

void MyPicture::SetContrast(float v) {
  setAdjustment(contrastValue, v, [this](GdiPlusColorMatrix& m) {
    float s = saturationValue, c = contrastValue;
    // Saturation is worked in again because both settings meet on the diagonal: s = 0.5 and c =
    // 1.2 give red 0.1543 + 0.5 + 0.2 = 0.8543. The entries beside the diagonal depend on s alone
    // and stay.
    for (int j = 0; j < 3; ++j) m.m(j, j) = (1 - s) * kGrey[j] + s + (c - 1);
  });
}

void MyPicture::SetSaturation(float v) {
  setAdjustment(saturationValue, v, [this](GdiPlusColorMatrix& m) {
    float s = saturationValue, c = contrastValue;
    for (int j = 0; j < 3; ++j) {
      m.m(j, j) = (1 - s) * kGrey[j] + s + (c - 1);
      for (int i = 0; i < 3; ++i)
        if (i != j) m.m(i, j) = (1 - s) * kGrey[j];
    }
  });
}

// Returns true when nothing is left to adjust, and then drops both objects. A colour key marked by
// transparencySet blocks this, because the key lives in ima.
bool MyPicture::DeleteMatrix() {
  if (!transparencySet && brightnessValue == 0 && saturationValue == 1 && opacityValue == 1 && contrastValue == 1) {
    colormatrix.reset();
    ima.reset();
    return true;
  }
  return false;
}

void MyPicture::CreateAttribs() {
  ima = std::make_shared<GdiPlusImageAttributes>();
  colormatrix = std::make_shared<GdiPlusColorMatrix>();
  for (int i = 0; i < 4; ++i) colormatrix->m(i, i) = 1.0f;
}

void MyPicture::SetMatrix() {
  if (!ima) throw fw::NilObjectException("No image attributes for the colour matrix");
  ima->SetColorMatrix(colormatrix.get(), 0, 0);
}

// The amount is a fraction of the full level, so 0.2 adds 51 to each channel: 100 becomes 151 and
// 230 stops at 255. Zero returns the native picture itself rather than a copy, so writing to the
// result would then change this picture.
std::shared_ptr<fw::Picture> MyPicture::MakeBrightPic(float amount) {
  if (!mNativePic) return nullptr;
  if (amount == 0) return mNativePic;
  int64_t w = mNativePic->Width(), h = mNativePic->Height();
  // Held first: a script may store any brightness, and past the int range the cast is undefined.
  int a = int(std::clamp(double(amount) * 255.0, -255.0, 255.0));
  auto out = fw::Picture::New(w, h);
  auto mask = MaskSource(mNativeMask, *mNativePic);
  if (mask && (mask->Width() != w || mask->Height() != h)) mask.reset();  // a mask of another size covers nothing
  const uint32_t* src = mNativePic->Pixels();
  const uint32_t* levels = mask ? mask->Pixels() : nullptr;
  uint32_t* dst = out->PixelsForOverwrite();
  // A level table: the channel plus a, held to 0..255.
  uint8_t lift[256];
  for (int c = 0; c < 256; ++c) lift[c] = uint8_t(std::clamp(c + a, 0, 255));
  for (int64_t i = 0, n = w * h; i < n; ++i) {
    uint32_t p = src[i];
    uint32_t t = Transparency(p);
    // The more transparent of pixel and mask wins, and the outcome goes into the alpha of the
    // copy.
    if (levels) t = std::max(t, MaskLevel(levels[i]));
    dst[i] = (255 - t) << 24 | uint32_t(lift[(p >> 16) & 255]) << 16 | uint32_t(lift[(p >> 8) & 255]) << 8 |
             lift[p & 255];
  }
  return out;
}

// Turns the picture's surface about its centre (GDI+ only: nothing turns here).
void MyPicture::setAngle(float angle) {
  auto g = Graphics();
  g->TranslateTransform(float(Width) / 2, float(Height) / 2);
  g->RotateTransform(angle);
  g->TranslateTransform(-float(Width) / 2, -float(Height) / 2);
}
