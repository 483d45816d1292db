/*
 * Sends each call on a picture or surface to whichever of two backends is live, testing gdi first,
 * so the framework side wins when both are set. Sizes, surfaces and drawing calls that find no
 * side to go to raise NilObjectException through need. Toggle decides which side a picture answers
 * from, and DrawPicture follows the side of the picture, not of the surface.
 */
#include "graphics/PicturePlus.h"

#include "graphics/GraphicsPlus.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"

static void need(bool present) {
  if (!present) throw fw::NilObjectException("The holder's live side is empty");
}

int64_t PicturePlus::Width() const {
  if (gdi) return gdi->Width();
  need(gdiplus != nullptr);
  return gdiplus->Width;
}

int64_t PicturePlus::Height() const {
  if (gdi) return gdi->Height();
  need(gdiplus != nullptr);
  return gdiplus->Height;
}

std::shared_ptr<GraphicsPlus> PicturePlus::Graphics() const {
  if (gdi) return std::make_shared<GraphicsPlus>(gdi->Graphics());
  need(gdiplus != nullptr);
  return std::make_shared<GraphicsPlus>(gdiplus->Graphics());
}

// Going to the framework side leaves gdiplus set behind gdi, so a later switch back finds it and
// just drops gdi instead of making a new MyPicture.
void PicturePlus::Toggle(bool toMyPicture) {
  if (toMyPicture) {
    if (!gdiplus) gdiplus = MyPicture::New(gdi, GdiPlus::Format32bppARGB);  // nil gdi raises, nothing changes
    gdi.reset();
  } else if (gdiplus) {
    gdi = gdiplus->RBPicture(false);
  }
}

void GraphicsPlus::SetAntialias(bool on) {
  if (gdi) return;
  need(gdiplus != nullptr);
  gdiplus->SetAntiAlias(on);
}

void GraphicsPlus::FillRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  if (gdi) {
    gdi->FillRect(double(x), double(y), double(width), double(height));
    return;
  }
  need(gdiplus != nullptr);
  gdiplus->FillRect(x, y, width, height);
}

void GraphicsPlus::SetForeColor(fw::Color c) {
  if (gdi) {
    gdi->SetForeColor(c);
    return;
  }
  need(gdiplus != nullptr);
  gdiplus->FillColor(255, c);
}

void GraphicsPlus::DrawPicture(bool flag, const PicturePlus* picture, int64_t x, int64_t y, int64_t dw, int64_t dh,
                               int64_t sx, int64_t sy, int64_t sw, int64_t sh) {
  need(picture != nullptr);
  // The surface must hold the side that is live in the picture; otherwise need raises, as nothing
  // is converted here.
  if (!picture->Type()) {
    need(gdiplus != nullptr);
    gdiplus->DrawPicture(flag, picture->AsMyPicture(), x, y, dw, dh, sx, sy, sw, sh);
    return;
  }
  need(gdi != nullptr);
  const fw::Picture& p = *picture->AsPicture();
  // A zero dw picks the position-only call, which ignores dh and the source rectangle.
  if (dw == 0) {
    gdi->DrawPicture(p, double(x), double(y));
  } else {
    gdi->DrawPicture(p, double(x), double(y), double(dw), double(dh), double(sx), double(sy), double(sw), double(sh));
  }
}
