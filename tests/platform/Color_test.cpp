/*
 * Checks that one colour converts to and from two packed integers, ARGB with opacity in the top
 * byte and the framework's form with transparency there. The helpers for percentages, mask levels
 * and opacity fractions follow.
 */
#include "platform/base/Color.h"

#include <gtest/gtest.h>

using fw::Color;

TEST(Color, EncodingsMeetInOnePlace) {
  struct Case { uint32_t argb; Color colour; uint32_t framework; };
  const Case cases[] = {
      {0xFF102030, Color::RGB(0x10, 0x20, 0x30, 0), 0x00102030},     // opaque
      {0x00FFFFFF, Color::RGB(255, 255, 255, 255), 0xFFFFFFFF},      // clear, colour kept
      {0x80C86407, Color::RGB(200, 100, 7, 127), 0x7FC86407},        // half
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Color::FromARGB(c.argb), c.colour);
    EXPECT_EQ(c.colour.ToARGB(), c.argb);
    EXPECT_EQ(c.colour.ToInteger(), c.framework);
    EXPECT_EQ(Color::FromInteger(c.framework), c.colour);
    // The last argument is opacity, so 0x80 (128) has to come out as transparency 255 - 128 = 127.
    EXPECT_EQ(Color::WithOpacity(c.colour.red, c.colour.green, c.colour.blue, int(c.argb >> 24)), c.colour);
  }
  EXPECT_EQ(Color::MaskLevel(128), Color::RGB(128, 128, 128, 0));
  EXPECT_EQ(Color::MaskLevel(200).MaskTransparency(), 200);
  struct Percent { double percent, opacity; };
  for (Percent p : {Percent{0, 1}, Percent{25, 0.75}, Percent{100, 0}, Percent{-3, 1}, Percent{250, 0}}) {
    EXPECT_DOUBLE_EQ(Color::PercentToOpacity(p.percent), p.opacity) << p.percent;
  }
  struct Opacity { double opacity; int transparency; };
  // Half opacity is 127.5 of 255 and is expected to round to 128; values outside 0 to 1 are
  // clamped.
  for (Opacity o : {Opacity{1, 0}, Opacity{0, 255}, Opacity{0.5, 128}, Opacity{2, 0}, Opacity{-1, 255}}) {
    EXPECT_EQ(Color::OpacityToTransparency(o.opacity), o.transparency) << o.opacity;
  }
}
