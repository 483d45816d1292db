// The running program's zoom keys: Ctrl+= draws the shown room one step of 5 % larger and
// the title tells the zoom, Ctrl+- one step smaller; back at 100 % the title tells none.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/app/ProgramLogon.h"

namespace kc_app_test {
namespace {

class ProgramZoomSteps : public LoggedOnProgram {
protected:
  ProgramZoomSteps() : LoggedOnProgram("zoomsteps") {}

  // The lobby picture's stripes are 16 pixels wide: the width that 20 of them take on a row
  // of the room as the window shows it, or none when the row holds fewer.
  std::optional<int> TwentyStripes(const kc_test::XObserver::Image& image, int y) {
    auto near = [](uint32_t c, uint32_t want) {
      for (int shift : {16, 8, 0})
        if (std::abs(int((c >> shift) & 255) - int((want >> shift) & 255)) > 30) return false;
      return true;
    };
    std::vector<int> edges;
    int last = -1;
    for (int x = 0; x < image.width; ++x) {
      const uint32_t c = image.At(x, y);
      const int kind = near(c, 0x5A7FA0) ? 0 : near(c, 0xD8C8A0) ? 1 : -1;
      if (kind < 0) continue;
      if (last >= 0 && kind != last) edges.push_back(x);
      last = kind;
    }
    if (edges.size() < 21) return std::nullopt;
    return edges[20] - edges[0];
  }
  // Waits until the title tells `zoom` (empty: no zoom) and 20 stripes take about `width`.
  ::testing::AssertionResult Shows(const std::string& zoom, int width) {
    std::optional<int> seen;
    const bool ok = WaitFor(
        [&] {
          const std::string title = x.Title(*window);
          const bool titled = zoom.empty() ? title.find("%)") == std::string::npos
                                           : title.find("(" + zoom + ")") != std::string::npos;
          const auto image = x.Grab(*window);
          if (!titled || !image) return false;
          seen = TwentyStripes(*image, RoomBox(*image).top + 40);
          return seen && std::abs(*seen - width) <= 3;
        },
        20000);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "title \"" << x.Title(*window) << "\", 20 stripes "
                                         << (seen ? std::to_string(*seen) : "not found") << " wide, wanted "
                                         << (zoom.empty() ? "no zoom" : zoom) << " and " << width;
  }
};

TEST_F(ProgramZoomSteps, TheKeysStepTheShownRoomsZoom) {
  ASSERT_TRUE(FocusMainWindow());
  EXPECT_TRUE(Shows("", 320));
  ASSERT_TRUE(x.PressKey("equal", true));
  EXPECT_TRUE(Shows("105%", 336));
  ASSERT_TRUE(x.PressKey("minus", true));
  EXPECT_TRUE(Shows("", 320));
  ASSERT_TRUE(x.PressKey("minus", true));
  EXPECT_TRUE(Shows("95%", 304));
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
