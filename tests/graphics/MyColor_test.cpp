/*
 * Compares a colour's packed ARGB word, its byte fields and its framework form, first after
 * construction and then after setters that update only some of them.
 */
#include "graphics/MyColor.h"

#include <gtest/gtest.h>

TEST(MyColor, ConstructorsAndConversions) {
  struct Case {
    const char* name;
    MyColor colour;
    uint32_t value;
    uint32_t framework;  // RBcolor as the framework's integer form
  } cases[] = {
      {"empty is clear black", MyColor(), 0x00000000u, 0x00000000u},
      {"four bytes", MyColor(200, 10, 20, 30), 0xC80A141Eu, 0x000A141Eu},
      {"three bytes are opaque", MyColor(uint8_t(1), uint8_t(2), uint8_t(3)), 0xFF010203u, 0x00010203u},
      {"half-transparent framework red becomes opaque", MyColor(fw::Color::RGB(255, 0, 0, 128)), 0xFFFF0000u,
       0x00FF0000u},
      {"a value", MyColor(0x7F102030u), 0x7F102030u, 0x00102030u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.colour.GetValue(), c.value);
    EXPECT_EQ(c.colour.Alpha, c.value >> 24);
    EXPECT_EQ(c.colour.Red, (c.value >> 16) & 255);
    EXPECT_EQ(c.colour.Blue, c.value & 255);
    EXPECT_EQ(c.colour.RBcolor().ToInteger(), c.framework);
  }
  EXPECT_EQ(GdiPlusColor::MakeARGB(255, 0, 0, 0), 0xFF000000u);
  // Each channel keeps only its low eight bits: 0x1FF becomes FF and 0x102 becomes 02.
  EXPECT_EQ(GdiPlusColor::MakeARGB(0x1FF, 0, 0, 0x102), 0xFF000002u);
}

TEST(MyColor, SetValLeavesTheByteFieldsSetValueRefreshesThem) {
  MyColor c;
  c.SetVal(0x00220000u);
  EXPECT_EQ(c.GetValue(), 0x00220000u);
  EXPECT_EQ(c.GetRed(), 34);
  // GetRed takes its value from the packed word (0x22 is 34), while the field still holds what the
  // constructor put there.
  EXPECT_EQ(c.Red, 0);
  c.SetValue(0x00220000u);
  EXPECT_EQ(c.Red, 34);
  c.SetFromColor(fw::Color::RGB(1, 2, 3, 200));
  // The framework alpha of 200 is replaced by full opacity, and the byte fields again stay behind.
  EXPECT_EQ(c.GetValue(), 0xFF010203u);
  EXPECT_EQ(c.Red, 34);
}
