#pragma once
// Where a colour shows in a grabbed window of the program: the loopback pages of the web
// embed tests are one colour each, so their place on the screen is the colour's box.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "tests/support/XObserver.h"

namespace kc_app_test {

struct Box {
  int left, top, right, bottom;
};

// The bounding box of the colour in the image, if it shows.
inline std::optional<Box> FindColour(const kc_test::XObserver::Image& image, uint32_t rgb) {
  Box b {image.width, image.height, -1, -1};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.At(x, y) == rgb) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x + 1);
        b.bottom = std::max(b.bottom, y + 1);
      }
  if (b.right < 0) return std::nullopt;
  return b;
}

}  // namespace kc_app_test
