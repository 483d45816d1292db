/*
 * Compares a stack of pictures flattened in advance with the same layers drawn one by one, pixel
 * for pixel, and checks when the flattened form counts as out of date. Build takes the layers,
 * Matches tells whether they are still what was built, and Draw is given the layers again along
 * with the place to draw at. The pictures come from a seeded generator, so each run compares the
 * same pixels.
 */
#include "platform/draw/LayeredPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"

using fw::LayeredPicture;
using fw::Picture;

namespace {

// Pixels of every opacity, so that blends of blends show any rounding of their own.
std::shared_ptr<Picture> Noise(int64_t w, int64_t h, uint32_t seed, int64_t depth = 32) {
  auto p = Picture::New(w, h, depth);
  uint32_t* px = p->PixelsForOverwrite();
  for (int64_t i = 0; i < w * h; ++i) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same picture on each platform.
    seed = seed * 1103515245u + 12345u;
    // At depth 24 the top byte is forced to 0xFF, making the pixel opaque; at 32 the opacity is as
    // random as the colour.
    px[i] = depth == 24 ? (seed >> 8) | 0xFF000000u : seed;
  }
  return p;
}

// Runs a drawing on a fresh target of fixed content and returns a copy of its pixels, so two ways
// of drawing can be compared from the same start.
std::vector<uint32_t> Drawn(const std::function<void(fw::Graphics&)>& draw) {
  auto target = Noise(70, 60, 7);  // see-through and opaque pixels beneath
  draw(*target->Graphics());
  const uint32_t* px = target->Pixels();
  return std::vector<uint32_t>(px, px + 70 * 60);
}

std::shared_ptr<Picture> Opaque(int64_t w, int64_t h, uint32_t argb) {
  auto p = Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  std::fill_n(px, w * h, argb);
  return p;
}

TEST(LayeredPicture, DrawsTheSamePixelsAsTheLayersOneByOne) {
  auto masked = Noise(20, 20, 5);
  // The mask is of depth 24 and as large as the picture it is set on.
  masked->SetMask(Noise(20, 20, 6, 24));
  struct Case {
    const char* what;
    std::vector<LayeredPicture::Layer> layers;
  } cases[] = {
    { "see-through over see-through", { { Noise(30, 25, 1), 0, 0, 0 }, { Noise(30, 25, 2), 8, 6, 0 } } },
    { "opaque under and between", { { Opaque(30, 30, 0xFF204080), 0, 0, 0 }, { Noise(20, 20, 3), 5, 5, 0 },
                                     { Opaque(10, 10, 0xFFE0E000), 12, 3, 0 }, { Noise(15, 15, 4), 9, 9, 0 } } },
    { "faded layers", { { Opaque(30, 30, 0xFF204080), 0, 0, 40 }, { Noise(25, 25, 8), 4, 4, 60 } } },
    { "an opaque picture and a masked one", { { Noise(25, 25, 9, 24), -3, -2, 0 }, { masked, 6, 6, 0 } } },
    { "an invisible layer", { { Noise(20, 20, 10), 0, 0, 0 }, { Opaque(20, 20, 0xFFFFFFFF), 3, 3, 100 } } },
    { "wider than is flattened", { { Noise(10, 10, 11), 0, 0, 0 }, { Noise(10, 10, 12), 600, 500, 0 } } },
    { "one layer", { { Noise(20, 20, 13), 2, 2, 0 } } },
  };
  for (const auto& c : cases) {
    LayeredPicture stack;
    stack.Build(c.layers);
    EXPECT_TRUE(stack.Matches(c.layers)) << c.what;
    // Flattening may keep fewer pixels than the box around the layers, but not more.
    EXPECT_LE(stack.PixelCount(), LayeredPicture::BoxPixels(c.layers)) << c.what;
    const auto plain = Drawn([&](fw::Graphics& g) { LayeredPicture::DrawLayers(g, 20, 15, c.layers); });
    const auto flat = Drawn([&](fw::Graphics& g) {
      // The plain drawing is made without this setting, so equal pixels prove that Draw does not
      // let the caller's transparency fade the stack; the check after it proves that the setting
      // is put back.
      g.SetTransparency(30);
      stack.Draw(g, 20, 15, c.layers);
      EXPECT_EQ(g.Transparency(), 30) << c.what;
      g.SetTransparency(0);
    });
    // Exact equality, with no tolerance: a blend rounded once more while flattening would fail
    // here.
    EXPECT_EQ(flat, plain) << c.what;
  }
}

TEST(LayeredPicture, NoLongerMatchesOnceAnythingItIsDrawnFromChanges) {
  auto a = Noise(10, 10, 1), b = Noise(10, 10, 2);
  const std::vector<LayeredPicture::Layer> built { { a, 0, 0, 0 }, { b, 3, 4, 0 } };
  struct Case {
    const char* what;
    // The layers come from a function so that a case can alter a picture after Build has run;
    // altered earlier, the change would be part of what was built.
    std::function<std::vector<LayeredPicture::Layer>()> layers;
    bool matches;
  } cases[] = {
    { "the same", [&] { return built; }, true },
    { "a picture replaced by an equal one", [&] { return std::vector<LayeredPicture::Layer> { { a, 0, 0, 0 }, { b->Copy(), 3, 4, 0 } }; }, false },
    { "moved", [&] { return std::vector<LayeredPicture::Layer> { { a, 0, 0, 0 }, { b, 4, 4, 0 } }; }, false },
    { "faded", [&] { return std::vector<LayeredPicture::Layer> { { a, 0, 0, 0 }, { b, 3, 4, 50 } }; }, false },
    { "a layer less", [&] { return std::vector<LayeredPicture::Layer> { { a, 0, 0, 0 } }; }, false },
    { "pixels drawn into", [&] {
       a->Graphics()->FillRect(0, 0, 2, 2);
       return built;
     }, false },
    { "a mask given", [&] {
       b->SetMask(Noise(10, 10, 3, 24));
       return built;
     }, false },
    { "the mask drawn into", [&] {
       b->Mask(false)->Graphics()->FillRect(0, 0, 3, 3);
       return built;
     }, false },
  };
  // The cases share a and b, and what one draws stays for the next. Each builds a new stack first,
  // so earlier changes belong to its starting point. The order matters: the last case draws into
  // the mask that the case before it gave b.
  for (const auto& c : cases) {
    LayeredPicture stack;
    stack.Build(built);
    EXPECT_EQ(stack.Matches(c.layers()), c.matches) << c.what;
  }
}

}  // namespace
