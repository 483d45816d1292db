/*
 * Prepares small pictures and measurements for drawing tabs: a masked right outline, pictures
 * scaled into a box, and text widths. scaleToFit takes its placement from fitRect, so a caller
 * that needs only the geometry can get the same numbers without drawing. The outline lives in
 * function-level pictures shared by its callers, while scaleToFit hands out a new picture on each
 * call.
 */
#include "ui/tabs/CustomTabGlobals.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "ui/tabs/TabArt.h"

namespace CustomTabGlobals {

std::shared_ptr<fw::Picture> rightTabImg(int64_t facing) {
  static std::shared_ptr<fw::Picture> rightTabPic[3];
  if (facing < 0 || facing > 3) return nullptr;
  const bool s = facing == 1;
  auto outline = TabArt::Get(s ? "rightTabOutlineS" : "rightTabOutline");
  auto mask = TabArt::Get(s ? "rightTabOutlineMaskS" : "rightTabOutlineMask");
  if (!outline) throw fw::NilObjectException("rightTabOutline missing");
  // Created once, with the outline's size at that moment. Later calls draw into the same picture,
  // so a caller still holding an earlier result shares the redraw.
  auto& element = rightTabPic[s ? 1 : 0];
  if (!element) element = fw::Picture::New(outline->Width(), outline->Height(), 32);
  if (!mask) throw fw::NilObjectException("rightTabOutlineMask missing");
  element->Mask(true)->Graphics()->DrawPicture(*mask, 0, 0);
  element->Graphics()->DrawPicture(*outline, 0, 0);
  return element;
}

Fit fitRect(int64_t pw, int64_t ph, int64_t width, int64_t height) {
  Fit f;
  if (pw <= width && ph <= height) {
    f.x = double(width - pw) / 2;
    // Halves are kept here: a picture 15 wide in a box of 16 gets x = 0.5. The scaled branch below
    // divides whole numbers and drops them.
    f.y = double(height - ph) / 2;
    f.width = pw;
    f.height = ph;
    return f;
  }
  // Held in single precision, as the sizes come out of it (100 × 30 in 16 gives 15 × 4).
  const float ratio = float(std::min(double(width) / double(pw), double(height) / double(ph)));
  f.width = int64_t(double(pw) * double(ratio));
  f.height = int64_t(double(ph) * double(ratio));
  // For that 100 × 30 picture in a 16 × 16 box, x is (16 - 15) / 2 = 0 and y is (16 - 4) / 2 = 6.
  f.x = double((width - f.width) / 2);
  f.y = double((height - f.height) / 2);
  return f;
}

std::shared_ptr<fw::Picture> scaleToFit(const std::shared_ptr<fw::Picture>& picture, int64_t width, int64_t height,
                                        int64_t transparent, fw::Color background) {
  if (!picture) return nullptr;
  auto result = fw::Picture::New(width, height, 32);
  auto g = result->Graphics();
  const Fit f = fitRect(picture->Width(), picture->Height(), width, height);
  const bool fits = picture->Width() <= width && picture->Height() <= height;
  if (fits) {
    g->DrawPicture(*picture, f.x, f.y);
  } else {
    // The fill covers the margins that a proportionally scaled picture leaves on two sides of the
    // box.
    if (transparent == 0) {
      g->SetForeColor(background);
      g->FillRect(0, 0, double(width), double(height));
    }
    g->DrawPicture(*picture, f.x, f.y, double(f.width), double(f.height), 0, 0, double(picture->Width()),
                   double(picture->Height()));
  }
  // Flag 1: white is transparent wherever the result is drawn, as if keyed out.
  if (transparent == 1) {
    // The top byte is ignored in the test, and only exact white matches: 0xFEFEFE stays as it is.
    uint32_t* px = result->PixelsForWriting();
    for (int64_t i = 0, n = width * height; i < n; ++i)
      if ((px[i] & 0x00FFFFFFu) == 0x00FFFFFFu) px[i] = 0x00FFFFFFu;
  }
  return result;
}

int64_t stringWidth(const std::string& text, int64_t size, const std::string& font) {
  if (text.empty()) return 0;
  // Nothing is drawn here; the picture only supplies a Graphics to measure with.
  auto scratch = fw::Picture::New(128, 32, 32);
  auto g = scratch->Graphics();
  g->SetTextSize(size >= 1 ? double(size) : 13.0);
  g->SetTextFont(font);
  // The fraction is cut off, so 41.7 becomes 41.
  return int64_t(g->TextWidth(text));
}

}  // namespace CustomTabGlobals
