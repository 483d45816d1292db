#pragma once
// What the animated prop editor's panes share: the single-instance slot behind their
// accessors, the modal-dialog frame they are laid out in, the theming guard of their
// opening, the checkerboard behind transparent previews, and drawing a picture model
// picture on a canvas.
//
// The pane protocol: the editor takes the instance (made hidden), hands it a frame, shows
// it with fw::Window::ShowModal, reads its public results once Apply or Cancel has hidden
// it (the close box closes it: nothing accepted), and closes it, so each use starts fresh.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/base/Color.h"
#include "platform/gui/Window.h"

namespace fw {
class Graphics;
}
class MyPicture;

namespace animpanes {

// Instance(): the open pane or a new, hidden one; IfOpen(): never makes one.
template <class T>
struct Slot {
  static std::shared_ptr<T>& Held() {
    static std::shared_ptr<T> instance;
    return instance;
  }
  static std::shared_ptr<T> Instance() {
    auto& s = Held();
    if (!s || s->IsClosed()) s = std::make_shared<T>();
    return s;
  }
  static std::shared_ptr<T> IfOpen() {
    auto& s = Held();
    return s && !s->IsClosed() ? s : nullptr;
  }
};

// A movable modal dialog with a close box, not resizable; where it opens its class says.
void SetUpDialog(fw::Window& w, const std::string& title);
// The pane's own copy of the frame it is given: a clear 220 × 220 picture for none or an
// empty one, else a full-opacity copy, so the pane never writes the editor's frames.
std::shared_ptr<MyPicture> WorkingCopy(const std::shared_ptr<MyPicture>& frame);
// Registers the themed control kinds the panes' layout tables name.
void RegisterKinds();
// Theme::Apply, then the theme's "text_primary" on the named labels that exist; any
// failure is swallowed (the pane opens with what it has).
void ThemeWithLabels(fw::Window& w, std::initializer_list<const char*> labels);
// Squares of cell pixels over (0, 0, width, height): even where x / cell + y / cell is
// even, odd elsewhere; the top-left square is even.
void Checkerboard(fw::Graphics& g, int64_t width, int64_t height, int64_t cell, fw::Color even, fw::Color odd);
// The paint pane's and the edit panel's view: an 11-pixel light and dark grey
// checkerboard over the canvas, then (when there is one) the picture stretched over all of
// it and a 1-pixel grey frame.
void PaintStretchedView(fw::Graphics& g, int64_t width, int64_t height, const std::shared_ptr<MyPicture>& picture);
// The picture at (x, y) scaled into width × height (0: its own size), through the
// picture model's drawing surface so its opacity and brightness apply; nothing for a
// picture without pixels.
void DrawModelPicture(fw::Graphics& g, const std::shared_ptr<MyPicture>& picture, int64_t x, int64_t y,
                      int64_t width = 0, int64_t height = 0);

}  // namespace animpanes
