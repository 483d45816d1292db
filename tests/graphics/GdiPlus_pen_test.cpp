// The GDI+ pen's own members: here (support asked first by the constructors, 2 for a
// negative count before anything else, 17 otherwise, the caller's values untouched) and
// where a recording binder stands in for GDI+ (the brush class by pen type, the colour of
// solid pens alone, the arrays refilled only on 0, clones of the plain class).
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "graphics/GdiPlus.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::WithBinder;

TEST(GdiPlusPenHere, AnswersAndUntouchedArguments) {
  WithBinder gdi(false);
  GdiPlusPen byBrush(static_cast<const GdiPlusBrush*>(nullptr), 1.0f);
  EXPECT_EQ(byBrush.GetLastStatus(), 17) << "the brush is not looked at here";
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 2.0f);
  std::vector<float> values = {1, 2};
  GdiPlusColor colour(0x12345678u);
  const gdiplus_test::AnswerCase cases[] = {
      {"GetDashPattern, count -1", [&] { return int64_t(pen.GetDashPattern(&values, -1)); }, 2, 2},
      {"GetDashPattern, count 0", [&] { return int64_t(pen.GetDashPattern(&values, 0)); }, 17, 17},
      {"GetCompoundArray, count -1", [&] { return int64_t(pen.GetCompoundArray(&values, -1)); }, 2, 2},
      {"SetDashPattern, count -1", [&] { return int64_t(pen.SetDashPattern(&values, -1)); }, 2, 2},
      {"SetCompoundArray, count 0", [&] { return int64_t(pen.SetCompoundArray(&values, 0)); }, 17, 17},
      {"GetColor", [&] { return int64_t(pen.GetColor(&colour)); }, 17, 17},
      {"GetColor, no colour", [&] { return int64_t(pen.GetColor(nullptr)); }, 17, 17},
      {"SetColor, no colour", [&] { return int64_t(pen.SetColor(nullptr)); }, 2, 2},
      {"Clone", [&] { return int64_t(pen.Clone() != nullptr); }, 0, 17},
      {"GetBrush", [&] { return int64_t(pen.GetBrush() != nullptr); }, 0, 17},
      {"GetPenType", [&] { return int64_t(pen.GetPenType()); }, 0, 17},
      {"GetDashPatternCount", [&] { return pen.GetDashPatternCount(); }, 0, 17},
  };
  gdiplus_test::ExpectAnswers(pen, cases);
  EXPECT_EQ(values, (std::vector<float>{1, 2}));
  EXPECT_EQ(colour.GetValue(), 0x12345678u);
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

// A pen GDI+ made, of the pen type a test sets, with a fill brush and values it hands back.
struct NativePen {
  WithBinder gdi;
  int32_t type = 0;
  NativePen() {
    gdi->during = [this](const std::string& name, std::span<GdiValue> args) {
      if (name == "GdipCreatePen1" || name == "GdipClonePen") *static_cast<int64_t*>(args.back().p) = 0x500;
      if (name == "GdipGetPenFillType") *static_cast<int32_t*>(args[1].p) = type;
      if (name == "GdipGetPenBrushFill") *static_cast<int64_t*>(args[1].p) = 0x600;
      if (name == "GdipGetPenColor") *static_cast<uint32_t*>(args[1].p) = 0xFF445566u;
      if (name == "GdipGetPenDashArray")
        for (int i = 0; i < args[2].i; ++i) static_cast<float*>(args[1].p)[i] = 0.5f + float(i);
    };
  }
  size_t Calls(const std::string& function) const {
    return size_t(std::count_if(gdi.binder->calls.begin(), gdi.binder->calls.end(),
                                [&](const auto& c) { return c.function == function; }));
  }
};

TEST(GdiPlusPenBinding, TheFillBrushIsOfThePenTypesClass) {
  NativePen native;
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 1.0f);
  struct Case {
    int32_t type;
    const std::type_info* cls;  // none: no brush
  } cases[] = {{0, &typeid(GdiPlusSolidBrush)},
               {1, &typeid(GdiPlusHatchBrush)},
               {2, &typeid(GdiPlusTextureBrush)},
               {3, &typeid(GdiPlusBrush)},
               {4, &typeid(GdiPlusLinearGradientBrush)},
               {7, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    native.type = c.type;
    const size_t fills = native.Calls("GdipGetPenBrushFill");
    auto brush = pen.GetBrush();
    if (!c.cls) {
      EXPECT_EQ(brush, nullptr);
      EXPECT_EQ(native.Calls("GdipGetPenBrushFill"), fills) << "nothing more asked";
      continue;
    }
    ASSERT_NE(brush, nullptr);
    const GdiPlusBrush& b = *brush;
    EXPECT_EQ(typeid(b), *c.cls);
    EXPECT_EQ(brush->Handle(), 0x600);
    brush->SetHandle(0);  // the test's handle is no brush to delete
  }
}

TEST(GdiPlusPenBinding, ColoursArraysAndClones) {
  NativePen native;
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 1.0f);
  // Only a solid-colour pen has a colour.
  GdiPlusColor colour(0x01020304u);
  native.type = 1;
  EXPECT_EQ(pen.GetColor(&colour), 8);
  EXPECT_EQ(pen.GetLastStatus(), 8);
  EXPECT_EQ(native.Calls("GdipGetPenColor"), 0u);
  EXPECT_EQ(colour.GetValue(), 0x01020304u);
  native.type = 0;
  EXPECT_EQ(pen.GetColor(nullptr), 2);
  EXPECT_EQ(pen.GetColor(&colour), 0);
  EXPECT_EQ(colour.GetValue(), 0xFF445566u);
  // The arrays: exactly count values on 0, the caller's kept otherwise.
  std::vector<float> values = {9, 9, 9};
  EXPECT_EQ(pen.GetDashPattern(&values, 2), 0);
  EXPECT_EQ(values, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(pen.GetDashPattern(&values, 0), 0);
  EXPECT_TRUE(values.empty()) << "count 0 empties the array";
  native.gdi->answer = 4;
  values = {7};
  EXPECT_EQ(pen.GetDashPattern(&values, 3), 4);
  EXPECT_EQ(values, std::vector<float>{7});
  native.gdi->answer = 0;
  // Clones are plain pens, whatever was cloned.
  struct Kept : GdiPlusPen {
    Kept() : GdiPlusPen(GdiPlusColor(0xFF000000u), 1.0f) {}
  } derived;
  auto clone = derived.Clone();
  ASSERT_NE(clone, nullptr);
  const GdiPlusPen& c = *clone;
  EXPECT_EQ(typeid(c), typeid(GdiPlusPen));
  EXPECT_EQ(clone->Handle(), 0x500);
  // Where GDI+ is, the creating constructors look at their argument after the support test.
  const size_t creates = native.Calls("GdipCreatePen1");
  GdiPlusPen none(static_cast<const GdiPlusColor*>(nullptr), 1.0f);
  EXPECT_EQ(none.GetLastStatus(), 2);
  EXPECT_EQ(native.Calls("GdipCreatePen1"), creates);
}

}  // namespace
