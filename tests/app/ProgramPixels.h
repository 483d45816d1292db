#pragma once
// Where a colour shows in a grabbed window of the program: the loopback pages of the web
// embed tests are one colour each, so their place on the screen is the colour's box.
#include <algorithm>
#include <cstdint>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "tests/app/TestFiles.h"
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

// The bars drawn in the box: runs of rows that each cross at least minRun pixels in a row
// for which `inked` holds (a line of underscores, a link's underline), one count a run.
template <class Inked>
int HorizontalBars(const kc_test::XObserver::Image& image, const Box& box, Inked inked, int minRun) {
  int bars = 0;
  bool inBar = false;
  for (int y = std::max(0, box.top); y < std::min(box.bottom, image.height); ++y) {
    int run = 0, longest = 0;
    for (int x = std::max(0, box.left); x < std::min(box.right, image.width); ++x) {
      run = inked(image.At(x, y)) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    const bool bar = longest >= minRun;
    if (bar && !inBar) ++bars;
    inBar = bar;
  }
  return bars;
}

// The middle of a chat bar icon button (0: the emoji button, 1: the translate button): the
// buttons end the chat row, the room's width less 10 pixels, 26 wide with 2 between them, on
// the chat field's middle, found as the rows where the icon's column is drawn on. None
// before the bar is drawn.
inline std::optional<std::pair<int, int>> ChatBarButtonMiddle(const kc_test::XObserver::Image& image, int fromRight) {
  const int cx = 10 + std::min(640, image.width) - 20 - 13 - 28 * fromRight;
  int first = -1, last = -1;
  for (int y = std::max(0, image.height - 70); y < image.height; ++y)
    if (image.At(cx, y) != image.At(image.width - 2, y)) {
      if (first < 0) first = y;
      last = y;
    }
  if (first < 0) return std::nullopt;
  return std::pair {cx, (first + last) / 2};
}

// The window's image once the box of it has stopped changing: two grabs steadyMs apart
// show the box alike (a caret blinking elsewhere does not count). A "before" grabbed
// while the window still paints its start-up would credit those paints to the action
// the test makes next. None when the box kept changing for ms.
inline std::optional<kc_test::XObserver::Image> SteadyImage(kc_test::XObserver& x, kc_test::XObserver::WindowId w,
                                                            const Box& box, int ms = 15000, int steadyMs = 300) {
  std::optional<kc_test::XObserver::Image> last = x.Grab(w), now;
  const bool steady = WaitFor(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(steadyMs));
        now = x.Grab(w);
        const bool same = last && now && last->width == now->width && last->height == now->height &&
                          now->Differences(*last, box.left, box.top, box.right - box.left, box.bottom - box.top) == 0;
        last = now;
        return same;
      },
      ms);
  if (!steady) return std::nullopt;
  return now;
}

}  // namespace kc_app_test
