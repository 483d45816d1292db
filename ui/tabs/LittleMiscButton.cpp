#include "ui/tabs/LittleMiscButton.h"

#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"

LittleMiscButton::LittleMiscButton(std::shared_ptr<fw::Picture> image, std::shared_ptr<fw::Picture> normalMask,
                                   std::shared_ptr<fw::Picture> hoverMask, std::shared_ptr<fw::Picture> pressedMask)
    : data(std::move(image)), down(std::move(pressedMask)), mask(std::move(normalMask)), over(std::move(hoverMask)) {
  if (!data) throw fw::NilObjectException("LittleMiscButton without an image");
  pic = fw::Picture::New(data->Width(), data->Height(), 32);
  pic->Graphics()->DrawPicture(*data, 0, 0);
}

int64_t LittleMiscButton::width() const { return pic->Width(); }
int64_t LittleMiscButton::height() const { return pic->Height(); }

bool LittleMiscButton::hit(int64_t px, int64_t py) const {
  return visible && pic && x <= px && px <= x + width() && y <= py && py <= y + height();
}

bool LittleMiscButton::mouseDown(int64_t px, int64_t py) {
  if (!visible) return false;
  clicked = hit(px, py);
  return clicked;
}

bool LittleMiscButton::mouseMove(int64_t px, int64_t py) {
  if (!visible) return false;
  const bool h = hit(px, py);
  const bool old = toggle;
  toggle = h;
  clicked = clicked && h;
  return old != h;
}

bool LittleMiscButton::mouseUp(int64_t px, int64_t py) {
  clicked = false;
  return mouseMove(px, py);
}

void LittleMiscButton::paint(fw::Graphics& g, int64_t dx, int64_t dy) {
  if (!visible || !pic) return;
  const fw::Color before = g.ForeColor();
  const auto& state = clicked ? down : toggle ? over : mask;
  if (state) {
    auto m = pic->Mask(true);
    m->Graphics()->DrawPicture(*state, 0, 0);
  }
  const double left = double(dx + x), top = double(dy + y);
  g.SetForeColor(fw::Color::RGB(238, 238, 238));
  g.FillOval(left, top, double(width()), double(height()));
  g.SetForeColor(fw::Color::RGB(187, 187, 187));
  g.DrawOval(left, top, double(width()), double(height()));
  g.DrawPicture(*pic, left, top);
  g.SetForeColor(before);
}
