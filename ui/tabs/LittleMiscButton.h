#pragma once
// A small push button inside a custom-drawn control (a tab's close box, the strip's
// overflow button): no widget of its own. The owner hands it pointer positions in its own
// coordinates and has it paint into its graphics; the button only keeps its hover and
// pressed states and tells whether a press or a move concerns it.
#include <cstdint>
#include <memory>

namespace fw {
class Graphics;
class Picture;
}  // namespace fw

class LittleMiscButton {
public:
  // The image and its normal, hover and pressed masks (grey: black opaque). A missing
  // image raises NilObjectException.
  LittleMiscButton(std::shared_ptr<fw::Picture> image, std::shared_ptr<fw::Picture> normalMask,
                   std::shared_ptr<fw::Picture> hoverMask, std::shared_ptr<fw::Picture> pressedMask);
  virtual ~LittleMiscButton() = default;

  bool visible { true };
  int64_t x { 0 }, y { 0 };
  int64_t width() const;
  int64_t height() const;

  // Both edges inclusive: the sensitive area is one pixel wider and taller than the image.
  bool hit(int64_t px, int64_t py) const;
  virtual bool mouseDown(int64_t px, int64_t py);
  virtual bool mouseDrag(int64_t px, int64_t py) { return mouseDown(px, py); }
  // True when the hover state changed.
  virtual bool mouseMove(int64_t px, int64_t py);
  virtual bool mouseUp(int64_t px, int64_t py);
  virtual void paint(fw::Graphics& g, int64_t dx, int64_t dy);

  bool isClicked() const { return clicked; }
  bool isHovered() const { return toggle; }

private:
  bool clicked { false };
  std::shared_ptr<fw::Picture> data, down, mask, over, pic;
  bool toggle { false };
};
