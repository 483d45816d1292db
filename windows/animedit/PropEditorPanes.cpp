/*
 * Gives the prop editor's panes their common window setup, label colours, working copies and
 * picture drawing. PaintStretchedView() layers a canvas in a fixed order: checkerboard first, then
 * the picture through DrawModelPicture(), then a grey outline. A missing picture leads to a blank
 * one or a skipped draw rather than an error.
 */
#include "windows/animedit/PropEditorPanes.h"

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Label.h"
#include "ui/Theme.h"
#include "ui/ThemedKinds.h"

namespace animpanes {

void SetUpDialog(fw::Window& w, const std::string& title) {
  w.SetTitle(title);
  w.SetMinimumSize(64, 64);
  w.SetMaximumSize(32000, 32000);
  w.SetResizeable(false);
}

std::shared_ptr<MyPicture> WorkingCopy(const std::shared_ptr<MyPicture>& frame) {
  if (!frame || frame->Width == 0 || frame->Height == 0) return MyPicture::New(220, 220, GdiPlus::Format32bppARGB);
  return frame->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
}

void RegisterKinds() { InstallThemedControlKinds(); }

void ThemeWithLabels(fw::Window& w, std::initializer_list<const char*> labels) {
  try {
    Theme::Apply(&w);
    // Label colours are set after the theme so that they are what remains; a name that finds no
    // label is skipped.
    const fw::Color text = Theme::GetColor("text_primary");
    for (const char* name : labels)
      if (auto l = w.ControlAs<fw::Label>(name)) l->SetTextColor(text);
  } catch (...) {
    // Opens with the colours it has.
  }
}

// cell is both step and divisor, so it must be above zero. With 11, the square at x 11, y 0 gives
// 1 + 0 = 1 and takes odd. Squares at the right and bottom may reach past width and height.
void Checkerboard(fw::Graphics& g, int64_t width, int64_t height, int64_t cell, fw::Color even, fw::Color odd) {
  for (int64_t y = 0; y < height; y += cell)
    for (int64_t x = 0; x < width; x += cell) {
      g.SetForeColor((x / cell + y / cell) % 2 == 0 ? even : odd);
      g.FillRect(double(x), double(y), double(cell), double(cell));
    }
}

void PaintStretchedView(fw::Graphics& g, int64_t width, int64_t height, const std::shared_ptr<MyPicture>& picture) {
  Checkerboard(g, width, height, 11, fw::Color::RGB(224, 224, 224), fw::Color::RGB(191, 191, 191));
  if (!picture || !picture->RBPicture(true)) return;
  DrawModelPicture(g, picture, 0, 0, width, height);
  g.SetForeColor(fw::Color::RGB(128, 128, 128));
  g.SetPenSize(1);
  g.DrawRect(0, 0, double(width), double(height));
}

void DrawModelPicture(fw::Graphics& g, const std::shared_ptr<MyPicture>& picture, int64_t x, int64_t y, int64_t width,
                      int64_t height) {
  if (!picture || picture->Width < 1 || !picture->RBPicture(true)) return;
  // The empty deleter only lends g to the wrapper: when surface goes, the caller's graphics is not
  // destroyed.
  MyGraphics surface(std::shared_ptr<fw::Graphics>(&g, [](fw::Graphics*) {}));
  surface.DrawPicture(false, picture, x, y, width, height, 0, 0, 0, 0);
}

}  // namespace animpanes
