#include "props/PropInfo.h"

#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "tests/props/PropTestSupport.h"

TEST(PropInfoPlaceholders, FailedPropIsAYellowSquareInABlackFrame) {
  auto p = PropInfo::FailedProp();
  ASSERT_TRUE(proptest::IsFailedProp(p.get()));
  struct Probe {
    int64_t x, y;
    uint32_t argb;
  } probes[] = {{0, 0, 0xFF000000u},    {3, 70, 0xFF000000u},   {4, 70, 0xFFFFDC3Cu},
                {127, 70, 0xFFFFDC3Cu}, {128, 70, 0xFF000000u}, {70, 131, 0xFF000000u}};
  for (const auto& pr : probes) EXPECT_EQ(proptest::At(*p, pr.x, pr.y), pr.argb) << pr.x << "," << pr.y;
  EXPECT_NE(PropInfo::FailedProp(), p);  // a new picture each time

  // A record made without a picture shows it and says so.
  PropInfo none(7, 1, 0, 0, -1, nullptr);
  EXPECT_TRUE(none.isPlaceholder);
  ASSERT_TRUE(none.PROP);
  EXPECT_EQ(none.PROP->Width(), 132);
  EXPECT_EQ(none.FLAG, -1);
  PropInfo idOnly(7);
  EXPECT_FALSE(idOnly.PROP);
}

TEST(PropInfoPlaceholders, FitLinesShrinksUntilTwoLinesFit) {
  auto pic = fw::Picture::New(132, 132);
  auto g = pic->Graphics();
  g->SetTextFont("DejaVu Sans");
  g->SetBold(true);
  auto lines = PropInfo::FitLines(*g, "Prop failed to load", 112, 15, 9);
  ASSERT_GE(lines.size(), 1u);
  ASSERT_LE(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_LE(g->TextWidth(l), 112);
  int64_t size = int64_t(g->TextSize());
  EXPECT_GE(size, 9);
  if (size < 15) {
    // One size larger would not have fitted.
    g->SetTextSize(double(size + 1));
    auto larger = PropInfo::FitLines(*g, "Prop failed to load", 112, size + 1, size + 1);
    bool fitted = larger.size() <= 2;
    for (const auto& l : larger) fitted = fitted && g->TextWidth(l) <= 112;
    EXPECT_FALSE(fitted);
  }
  // A word too wide at every size ends at the smallest, on a line of its own.
  auto wide = PropInfo::FitLines(*g, "a WWWWWWWWWWWWWWWWWWWWWWWWWW b", 112, 15, 9);
  EXPECT_EQ(g->TextSize(), 9);
  EXPECT_EQ(wide, (std::vector<std::string>{"a", "WWWWWWWWWWWWWWWWWWWWWWWWWW", "b"}));
  g->SetTextSize(20);
  EXPECT_TRUE(PropInfo::FitLines(*g, "", 112, 15, 9).empty());
  EXPECT_EQ(g->TextSize(), 15);
  EXPECT_TRUE(PropInfo::FitLines(*g, "x", 112, 5, 9).empty());
  EXPECT_EQ(g->TextSize(), 15);
}

TEST(PropInfoPlaceholders, DecodeErrorPropCarriesTheTexts) {
  auto p = PropInfo::DecodeErrorProp();
  ASSERT_EQ(p->Width, 132);
  EXPECT_EQ(proptest::At(*p, 2, 60), 0xFF000000u);
  EXPECT_EQ(proptest::At(*p, 8, 8), 0xFFFAA096u);
  // Dark text somewhere in the upper and the lower half of the inside.
  auto inked = [&](int64_t y0, int64_t y1) {
    for (int64_t y = y0; y < y1; ++y)
      for (int64_t x = 8; x < 124; ++x)
        if ((proptest::At(*p, x, y) & 0xFFFFFF) < 0x404040) return true;
    return false;
  };
  EXPECT_TRUE(inked(8, 66));
  EXPECT_TRUE(inked(66, 124));
}
