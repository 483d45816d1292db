// MyGraphics: drawing pictures with their opacity and brightness.
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"

// Draws a picture on the native context with the picture's opacity and brightness applied, and
// does nothing without a context or native pixels. The two public entry points that take source
// and destination rectangles share one template, for whole and for fractional coordinates. It
// first picks the pixels to draw (the native picture, a faded copy, a brightened one, or the
// native one faded by the context), then the form of the draw call from which sizes are zero.
template <typename N>
void MyGraphics::drawPictureAs(const std::shared_ptr<MyPicture>& picture, N x, N y, N dw, N dh, N sx, N sy, N sw,
                               N sh) {
  if (!mNativeG || !picture || !picture->mNativePic) return;
  std::shared_ptr<fw::Picture> p = picture->mNativePic;
  double opacity = double(picture->Opacity());
  std::shared_ptr<MyPicture> faded;
  fw::Graphics& g = *mNativeG;
  double contextTransparency = g.Transparency();
  bool fadeByContext = false;
  // Opacity from 0.999 up counts as opaque, and a negative one is not applied.
  if (opacity < 0.999 && opacity >= 0 && picture->Brightness() == 0 && picture->AlphaCarriesTheMask()) {
    // The faded copy would hold the picture's own alpha times the opacity: the context
    // fades the picture as it draws it, without a copy.
    fadeByContext = true;
    // The two opacities multiply: on a context whose own opacity is 1, a picture opacity of 0.25
    // sets transparency 75.
    g.SetTransparency(100.0 * (1.0 - fw::Color::PercentToOpacity(contextTransparency) * opacity));
  } else if (opacity < 0.999 && opacity >= 0) {
    faded = picture->MakeCopy(picture->Opacity(), GdiPlus::Format32bppPARGB);
    if (faded && faded->mNativePic) p = faded->mNativePic;
  }
  if (picture->Brightness() != 0) {
    // With a reduced opacity too, the faded copy is brightened: drawn brightened and faded.
    MyPicture& source = faded && faded->mNativePic ? *faded : *picture;
    if (auto bright = source.MakeBrightPic(picture->Brightness())) p = bright;
  }
  // The destructor puts the context's transparency back even when the draw throws, so later
  // drawing is not faded.
  struct Restore {
    fw::Graphics& g;
    bool on;
    double was;
    ~Restore() {
      if (on) g.SetTransparency(was);
    }
  } restore{g, fadeByContext, contextTransparency};
  if (dw == 0) {
    g.DrawPicture(*p, double(x), double(y));
  } else if (sw == 0) {
    // The source size comes from p, the picture really drawn, which may be a copy.
    g.DrawPicture(*p, double(x), double(y), double(dw), double(dh), 0, 0, double(p->Width()), double(p->Height()));
  } else {
    g.DrawPicture(*p, double(x), double(y), double(dw), double(dh), double(sx), double(sy), double(sw), double(sh));
  }
}

void MyGraphics::DrawPicture(bool, const std::shared_ptr<MyPicture>& picture, int64_t x, int64_t y, int64_t dw,
                             int64_t dh, int64_t sx, int64_t sy, int64_t sw, int64_t sh) {
  drawPictureAs<int64_t>(picture, x, y, dw, dh, sx, sy, sw, sh);
}

void MyGraphics::DrawPicture1(const std::shared_ptr<MyPicture>& picture, float x, float y, float dw, float dh, float sx,
                              float sy, float sw, float sh) {
  drawPictureAs<float>(picture, x, y, dw, dh, sx, sy, sw, sh);
}

void MyGraphics::DrawPictureDevice(const std::shared_ptr<MyPicture>& picture, int64_t x, int64_t y) {
  if (!picture) return;
  DrawPictureDevicePart(picture, x, y, picture->Width, picture->Height, picture->ima.get());
}
