// The GDI+ linear gradient brush: its six ways of being made, what it answers here, and
// where a recording binder stands in for GDI+ what each form passes and what comes back
// into the caller's arrays.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/GdiPlus.h"
#include "graphics/MyGraphics.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::WithBinder;
using Brush = GdiPlusLinearGradientBrush;

// One row for each way of making the brush. Both table-driven tests walk the same rows: one where
// GDI+ is missing, the other against the recorder. A row therefore holds the C++ call as well as
// the function name and argument count it must lead to.
struct Making {
  const char* name;
  std::function<std::unique_ptr<Brush>(bool nil)> make;  // nil: one object argument missing
  const char* function;
  size_t args;  // what GDI+ receives: a new brush has no handle to go first
};

// Alpha and channels differ between the two, so swapped colours or a lost alpha show in the
// recorded arguments. The lambdas below pass their addresses, and null stands for a missing
// colour.
const GdiPlusColor kRed(0xFFFF0000u), kBlue(0x800000FFu);

// The argument left out under nil varies: a point, a rectangle, the first colour or the second.
// The modes differ too (3, 1, 2), so that a value landing in the wrong slot can be told from the
// expected one.
const Making kMakings[] = {
    {"integer points",
     [](bool nil) {
       // Points are passed as objects, not pointers, so a missing one is built from nullptr.
       return std::make_unique<Brush>(GdiPlusPoint(0, 0), nil ? GdiPlusPoint(nullptr) : GdiPlusPoint(4, 4), &kRed, &kBlue);
     },
     "GdipCreateLineBrushI", 6},
    {"float points",
     [](bool nil) { return std::make_unique<Brush>(GdiPlusPointF(0, 0), GdiPlusPointF(4, 4), &kRed, nil ? nullptr : &kBlue, 3); },
     "GdipCreateLineBrush", 6},
    {"integer rectangle",
     [](bool nil) { return std::make_unique<Brush>(nil ? GdiPlusRect(nullptr) : GdiPlusRect(0, 0, 4, 4), &kRed, &kBlue, 1); },
     "GdipCreateLineBrushFromRectI", 6},
    {"integer rectangle, angle",
     [](bool nil) { return std::make_unique<Brush>(GdiPlusRect(0, 0, 4, 4), nil ? nullptr : &kRed, &kBlue, 30.0f, true); },
     "GdipCreateLineBrushFromRectWithAngleI", 7},
    {"float rectangle",
     [](bool nil) { return std::make_unique<Brush>(nil ? GdiPlusRectF(nullptr) : GdiPlusRectF(0, 0, 4, 4), &kRed, &kBlue, 2); },
     "GdipCreateLineBrushFromRect", 6},
    {"float rectangle, angle",
     [](bool nil) { return std::make_unique<Brush>(GdiPlusRectF(0, 0, 4, 4), &kRed, nil ? nullptr : &kBlue, 45.0f, false); },
     "GdipCreateLineBrushFromRectWithAngle", 7},
};

// Where GDI+ is missing, the argument test still comes first: a row with a missing object must
// give 2, and only a complete one gets as far as 17.
TEST(GdiPlusGradientHere, MakingAndAnswers) {
  WithBinder gdi(false);
  for (const auto& m : kMakings) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.make(true)->GetLastStatus(), 2);
    auto brush = m.make(false);
    EXPECT_EQ(brush->Handle(), 0);
    // Reading the status also clears it, so the same question gives 17 first and 0 after that.
    EXPECT_EQ(brush->GetLastStatus(), 17);
    EXPECT_EQ(brush->GetLastStatus(), 0);
  }
  Brush brush;
  // Sizes that disagree with the counts passed below, such as two factors and one position for a
  // count of 3. A getter that resized or filled them would be noticed afterwards.
  std::vector<float> factors = {1, 2}, positions = {3}, none;
  std::vector<GdiPlusColor> colours(5);
  GdiPlusRect rect(1, 2, 3, 4), noRect(nullptr);
  GdiPlusMatrix matrix;
  // The two numbers in a row are what the call returns and the status it leaves. A method that
  // returns a status has the same number twice; a getter returns its start value 0 and leaves 17
  // behind.
  const gdiplus_test::AnswerCase cases[] = {
      {"GetBlend", [&] { return int64_t(brush.GetBlend(&factors, &positions, 3)); }, 17, 17},
      {"SetBlend, arrays not read", [&] { return int64_t(brush.SetBlend(&none, &none, 10)); }, 17, 17},
      {"GetInterpolationColors", [&] { return int64_t(brush.GetInterpolationColors(&colours, &positions, 2)); }, 17, 17},
      {"GetLinearColors", [&] { return int64_t(brush.GetLinearColors(colours)); }, 17, 17},
      {"GetRectangle", [&] { return int64_t(brush.GetRectangle(rect)); }, 17, 17},
      {"GetRectangle, no rectangle", [&] { return int64_t(brush.GetRectangle(noRect)); }, 2, 2},
      {"GetTransform, no matrix", [&] { return int64_t(brush.GetTransform(nullptr)); }, 2, 2},
      {"MultiplyTransform", [&] { return int64_t(brush.MultiplyTransform(&matrix)); }, 17, 17},
      {"SetTransform, no matrix", [&] { return int64_t(brush.SetTransform(nullptr)); }, 2, 2},
      {"GetInterpolationColorCount", [&] { return brush.GetInterpolationColorCount(); }, 0, 17},
      {"GetGammaCorrection", [&] { return int64_t(brush.GetGammaCorrection()); }, 0, 17},
      {"SetGammaCorrection", [&] { return int64_t(brush.SetGammaCorrection(true)); }, 17, 17},
      {"GetBlendCount", [&] { return brush.GetBlendCount(); }, 0, 17},
      {"SetBlendBellShape", [&] { return int64_t(brush.SetBlendBellShape(0.5f, 1)); }, 17, 17},
      {"SetBlendTriangularShape", [&] { return int64_t(brush.SetBlendTriangularShape(0.5f, 1)); }, 17, 17},
      {"SetInterpolationColors, arrays not read",
       [&] { return int64_t(brush.SetInterpolationColors(&colours, &none, 3)); }, 17, 17},
      {"SetLinearColors, no second colour", [&] { return int64_t(brush.SetLinearColors(&kRed, nullptr)); }, 2, 2},
      {"SetLinearColors", [&] { return int64_t(brush.SetLinearColors(&kRed, &kBlue)); }, 17, 17},
      {"GetRectangle, no integer rectangle",
       [&] {
         GdiPlusRect nil(nullptr);
         return int64_t(brush.GetRectangle(nil));
       },
       2, 2},
      {"GetWrapMode", [&] { return int64_t(brush.GetWrapMode()); }, 0, 17},
      {"SetWrapMode", [&] { return int64_t(brush.SetWrapMode(1)); }, 17, 17},
      {"GetTransform", [&] { return int64_t(brush.GetTransform(&matrix)); }, 17, 17},
      {"SetTransform", [&] { return int64_t(brush.SetTransform(&matrix)); }, 17, 17},
      {"MultiplyTransform, no matrix", [&] { return int64_t(brush.MultiplyTransform(nullptr, 1)); }, 2, 2},
      {"ResetTransform", [&] { return int64_t(brush.ResetTransform()); }, 17, 17},
      {"RotateTransform", [&] { return int64_t(brush.RotateTransform(30, 1)); }, 17, 17},
      {"ScaleTransform", [&] { return int64_t(brush.ScaleTransform(2, 3)); }, 17, 17},
      {"TranslateTransform", [&] { return int64_t(brush.TranslateTransform(4, 5)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(brush, cases);
  // The out arguments must keep what they held before the getters ran. GetLinearColors would
  // otherwise cut the five colours down to two, as the binding test shows.
  EXPECT_EQ(factors, (std::vector<float>{1, 2}));
  EXPECT_EQ(colours.size(), 5u);
  EXPECT_EQ(rect.Width(), 3);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

TEST(GdiPlusGradientBinding, EachFormPassesItsArgumentsAndArraysComeBackWhole) {
  WithBinder gdi;
  for (const auto& m : kMakings) {
    SCOPED_TRACE(m.name);
    // Earlier rows have already left calls in the recorder, so the count is compared with its
    // value before this row and not with zero.
    const size_t calls = gdi->calls.size();
    m.make(true);
    EXPECT_EQ(gdi->calls.size(), calls) << "a missing argument asks nothing";
    // The brush is a temporary that dies at the end of this statement. The check on the last call
    // below relies on its destruction recording nothing after the creation.
    m.make(false);
    const auto& c = gdi->calls.back();
    EXPECT_EQ(c.function, m.function);
    // The indexes below are worked out from this count, so a mismatch has to end the test here.
    ASSERT_EQ(c.args.size(), m.args);
    // Two points push the colours to index 2 and 3; a single rectangle leaves them at 1 and 2. Six
    // arguments occur in both groups, so the name decides: GdipCreateLineBrushI gives 2,
    // GdipCreateLineBrushFromRectI gives 1.
    const size_t colourAt = m.args == 6 && std::string(m.function).find("Rect") == std::string::npos ? 2 : 1;
    EXPECT_EQ(uint32_t(c.args[colourAt].i), 0xFFFF0000u);
    EXPECT_EQ(uint32_t(c.args[colourAt + 1].i), 0x800000FFu);
    // The last argument is the slot for the new brush and the wrap mode stands before it: index 4
    // of six, 5 of seven. The modes 1 and 2 of the rectangle rows belong at index 3 and must not
    // turn up here.
    const int64_t wrap = c.args[m.args - 2].i;
    EXPECT_EQ(wrap, m.function == std::string("GdipCreateLineBrush") ? 3 : 0) << "only the float points pass a wrap mode";
    if (m.args == 7) {
      EXPECT_EQ(c.args[4].i, std::string(m.name).find("integer") == 0 ? 1 : 0) << "the flag as 0 or 1";
    }
  }
  // Plays the part of GDI+ writing into the caller's buffers while a call is under way. The brush
  // handle is argument 0, so the arrays start at 1.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetLineColors") {
      static_cast<uint32_t*>(args[1].p)[0] = 0xFF010203u;
      static_cast<uint32_t*>(args[1].p)[1] = 0xFF040506u;
    }
    if (name == "GdipGetLineBlend" || name == "GdipGetLinePresetBlend")
      for (int i = 0; i < args[3].i; ++i) {
        // Argument 3 is the count. Multiples of 0.25 are exact in binary, which lets the vectors
        // be compared with plain equality below.
        static_cast<float*>(args[1].p)[i] = float(i);
        static_cast<float*>(args[2].p)[i] = 0.25f * float(i);
      }
  };
  Brush brush;
  std::vector<GdiPlusColor> colours(5);
  EXPECT_EQ(brush.GetLinearColors(colours), 0);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[1].GetValue(), 0xFF040506u);
  // One array is too long and the other empty; both must come back with exactly the four elements
  // asked for.
  std::vector<float> factors(7), positions;
  EXPECT_EQ(brush.GetBlend(&factors, &positions, 4), 0);
  EXPECT_EQ(factors, (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(positions, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
  // Fewer elements than the count: raised before GDI+ is called.
  const size_t calls = gdi->calls.size();
  std::vector<float> two = {1, 2};
  EXPECT_THROW(brush.SetBlend(&two, &two, 3), fw::OutOfBoundsException);
  std::vector<GdiPlusColor> twoColours(2);
  // positions holds four elements from the GetBlend call above, so the colours alone are too short
  // for a count of 3.
  EXPECT_THROW(brush.SetInterpolationColors(&twoColours, &positions, 3), fw::OutOfBoundsException);
  EXPECT_EQ(gdi->calls.size(), calls);
  // Arrays exactly as long as the count are accepted, which marks the boundary of the check above.
  EXPECT_EQ(brush.SetInterpolationColors(&twoColours, &two, 2), 0);
  EXPECT_EQ(gdi->calls.back().function, "GdipSetLinePresetBlend");
}

TEST(GdiPlusGradientBinding, TheDrawingSurfacesGradientIsMadeFromItsTwoPoints) {
  WithBinder gdi;
  MyGraphics g{MyGraphics::ForPicture{}};
  // Each alpha is joined to the colour after it: 0x80 with 10, 20, 30 becomes 0x800A141E, and 0xFF
  // with 40, 50, 60 becomes 0xFF28323C.
  g.GradientLinear(1, 2, 30, 40, 0x80, fw::Color(10, 20, 30), 0xFF, fw::Color(40, 50, 60), 2);
  const auto& c = gdi->calls.back();
  ASSERT_EQ(c.function, "GdipCreateLineBrush");
  EXPECT_EQ(uint32_t(c.args[2].i), 0x800A141Eu) << "alpha 1 with colour 1";
  EXPECT_EQ(uint32_t(c.args[3].i), 0xFF28323Cu);
  EXPECT_EQ(c.args[4].i, 2) << "the mode as the wrap mode";
}

}  // namespace
