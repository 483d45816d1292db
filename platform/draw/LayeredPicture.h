#pragma once
// Pictures drawn one over another at whole-pixel places, each at its own transparency,
// kept flattened into one picture, so that a stack that stays the same from frame to
// frame costs one paint instead of one per layer.
//
// Drawing the flat picture gives exactly the pixels that drawing the layers one by one
// gives. Blending two see-through layers into each other first rounds differently from
// blending them one at a time onto what lies below; such pixels are left clear in the flat
// picture and the layers are drawn there one by one, clipped to them. A stack that is
// mostly such pixels (everything drawn half see-through) is simply drawn layer by layer.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/Graphics.h"

namespace fw {

class Picture;

class LayeredPicture {
public:
  struct Layer {
    std::shared_ptr<Picture> picture;
    int64_t x = 0, y = 0;     // the picture's top-left corner
    double transparency = 0;  // percent, as Graphics::SetTransparency takes it
  };
  // The widest stack flattened, in pixels of its bounding box.
  static constexpr int64_t kMaxPixels = 512 * 512;

  // True when the layers are the ones last remembered or built from: the same pictures,
  // their pixels and masks unchanged since, at the same places and transparencies.
  bool Matches(const std::vector<Layer>& layers) const;
  // Notes the layers without flattening them, dropping any flat picture held.
  void Remember(const std::vector<Layer>& layers);
  // Flattens the layers (back first) and remembers them. A stack whose box is past
  // kMaxPixels, or that is mostly blended pixels, is kept as drawn layer by layer.
  void Build(const std::vector<Layer>& layers);
  bool Built() const { return built_; }
  // The pixels of the box around the layers drawn: at most what Build takes.
  static int64_t BoxPixels(const std::vector<Layer>& layers);
  // Pixels held by the flat picture.
  int64_t PixelCount() const;
  void Reset();

  // Draws the stack moved by (dx, dy): the flat picture when built, else the layers one
  // by one. The layers passed are the current ones (Matches holds for them when built).
  // The surface's transparency is left as it was.
  void Draw(Graphics& g, int64_t dx, int64_t dy, const std::vector<Layer>& layers) const;
  // The layers one by one, as drawing them without a flat picture does.
  static void DrawLayers(Graphics& g, int64_t dx, int64_t dy, const std::vector<Layer>& layers);

private:
  struct Key {
    std::weak_ptr<Picture> picture;
    std::weak_ptr<Picture> mask;
    uint64_t changes = 0, maskChanges = 0;
    int64_t x = 0, y = 0;
    double transparency = 0;
  };
  static Key KeyOf(const Layer& layer);

  std::vector<Key> key_;
  bool built_ = false;
  bool layerByLayer_ = false;  // built, but drawn layer by layer (mostly blended pixels)
  std::shared_ptr<Picture> flat_;
  int64_t left_ = 0, top_ = 0;
  // Where the layers are drawn one by one, in the flat picture's pixels.
  std::vector<Graphics::Rect> rest_;
};

}  // namespace fw
