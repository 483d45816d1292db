// The graphics object's clip: changes, queries and visibility tests, here (2 for a
// missing argument, else 17, the caller's rectangle untouched) and where a recording
// binder stands in for GDI+ (the functions bound, the modes passed, the forwarding).
#include <gtest/gtest.h>

#include <functional>

#include "graphics/GdiPlus.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::WithBinder;

// Each row holds a name, a call and two numbers: what the call answers and the status it leaves in
// g. For calls that return a status the two agree. The bool queries are cast to int64_t so that
// one table can hold them: IsVisible without a point answers 0, that is false, and only the status
// 2 tells it from a plain "not visible", which leaves 17.
TEST(GdiPlusClipHere, ChangesQueriesAndTestsAnswerTwoOrSeventeen) {
  WithBinder gdi(false);
  GdiPlusGraphics g(int64_t(0));
  GdiPlusRegion region;
  GdiPlusRectF bounds(1, 2, 3, 4);
  // Keeps the block behind bounds, so that the end of the test can tell a rectangle left in place
  // from one given new storage with equal numbers.
  const fw::MemoryBlock storage = bounds.Operator_Convert();
  GdiPlusRect boundsI(nullptr), someBoundsI(1, 2, 3, 4);
  GdiPlusRectF noBounds(nullptr);
  // The lambdas capture by reference, so the rectangles and the region must be declared before the
  // table and outlive it. The casts on null pointers and on 0 pick the overload, because SetClip
  // accepts several pointer types as well as a native region number.
  const gdiplus_test::AnswerCase cases[] = {
      {"SetClip, native region 0", [&] { return g.SetClip(int64_t(0), 0); }, 17, 17},
      {"SetClip, no rectangle", [&] { return g.SetClip(GdiPlusRect(nullptr), 0); }, 2, 2},
      {"SetClip, rectangle", [&] { return g.SetClip(GdiPlusRectF(0, 0, 1, 1), 0); }, 17, 17},
      {"SetClip, no graphics", [&] { return g.SetClip(static_cast<const GdiPlusGraphics*>(nullptr), 0); }, 2, 2},
      {"ExcludeClip, no rectangle", [&] { return g.ExcludeClip(GdiPlusRectF(nullptr)); }, 2, 2},
      {"ExcludeClipI", [&] { return g.ExcludeClipI(GdiPlusRect(0, 0, 1, 1)); }, 17, 17},
      {"IntersectClip, no region", [&] { return g.IntersectClip(static_cast<const GdiPlusRegion*>(nullptr)); }, 2, 2},
      {"TranslateClip", [&] { return g.TranslateClip(1, 2); }, 17, 17},
      {"GetClip", [&] { return g.GetClip(&region); }, 17, 17},
      {"GetClip, no region", [&] { return g.GetClip(nullptr); }, 2, 2},
      {"GetClipBounds", [&] { return g.GetClipBounds(bounds); }, 17, 17},
      {"GetVisibleClipBoundsI, no rectangle", [&] { return g.GetVisibleClipBoundsI(boundsI); }, 2, 2},
      {"IsClipEmpty", [&] { return int64_t(g.IsClipEmpty()); }, 0, 17},
      {"IsVisibleClipEmpty", [&] { return int64_t(g.IsVisibleClipEmpty()); }, 0, 17},
      {"IsVisible, point", [&] { return int64_t(g.IsVisible(GdiPlusPointF(1, 1))); }, 0, 17},
      {"IsVisible, no point", [&] { return int64_t(g.IsVisible(GdiPlusPointF(nullptr))); }, 0, 2},
      {"IsVisibleI, no rectangle", [&] { return int64_t(g.IsVisibleI(GdiPlusRect(nullptr))); }, 0, 2},
      {"IsVisibleI, integers", [&] { return int64_t(g.IsVisibleI(int64_t(1), int64_t(2))); }, 0, 17},
      {"SetClip, no path", [&] { return g.SetClip(static_cast<const GdiPlusGraphicsPath*>(nullptr), 1); }, 2, 2},
      {"SetClip, no region", [&] { return g.SetClip(static_cast<const GdiPlusRegion*>(nullptr), 1); }, 2, 2},
      {"SetClip, region", [&] { return g.SetClip(&region, 1); }, 17, 17},
      {"ExcludeClip, no region", [&] { return g.ExcludeClip(static_cast<const GdiPlusRegion*>(nullptr)); }, 2, 2},
      {"IntersectClip, rectangle", [&] { return g.IntersectClip(GdiPlusRectF(0, 0, 1, 1)); }, 17, 17},
      {"IntersectClipI, no rectangle", [&] { return g.IntersectClipI(GdiPlusRect(nullptr)); }, 2, 2},
      {"ResetClip", [&] { return g.ResetClip(); }, 17, 17},
      {"TranslateClipI", [&] { return g.TranslateClipI(1, 2); }, 17, 17},
      {"GetClipBounds, no rectangle", [&] { return g.GetClipBounds(noBounds); }, 2, 2},
      {"GetClipBoundsI", [&] { return g.GetClipBoundsI(someBoundsI); }, 17, 17},
      {"GetClipBoundsI, no rectangle", [&] { return g.GetClipBoundsI(boundsI); }, 2, 2},
      {"GetVisibleClipBounds", [&] { return g.GetVisibleClipBounds(bounds); }, 17, 17},
      {"GetVisibleClipBounds, no rectangle", [&] { return g.GetVisibleClipBounds(noBounds); }, 2, 2},
      {"GetVisibleClipBoundsI", [&] { return g.GetVisibleClipBoundsI(someBoundsI); }, 17, 17},
      {"IsVisible, x and y", [&] { return int64_t(g.IsVisible(1.0f, 2.0f)); }, 0, 17},
      {"IsVisibleI, x, y, width, height", [&] { return int64_t(g.IsVisibleI(1, 2, 3, 4)); }, 0, 17},
      {"IsVisible, x, y, width, height", [&] { return int64_t(g.IsVisible(1.0f, 2.0f, 3.0f, 4.0f)); }, 0, 17},
      {"IsVisible, rectangle", [&] { return int64_t(g.IsVisible(GdiPlusRectF(1, 2, 3, 4))); }, 0, 17},
      {"IsVisible, no rectangle", [&] { return int64_t(g.IsVisible(GdiPlusRectF(nullptr))); }, 0, 2},
      {"IsVisibleI, point", [&] { return int64_t(g.IsVisibleI(GdiPlusPoint(1, 2))); }, 0, 17},
  };
  gdiplus_test::ExpectAnswers(g, cases);
  // By now bounds has been through GetClipBounds and GetVisibleClipBounds, both answering 17; it
  // must still have its first block and its width of 3.
  EXPECT_TRUE(bounds.Operator_Convert().SameBlock(storage));
  EXPECT_EQ(bounds.Width(), 3.0f);
  EXPECT_EQ(someBoundsI.Width(), 3);
  // No function may even have been looked up. Streaming front() is sound because gtest evaluates
  // the message only on failure, when the list has an entry.
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

// A surface whose single-precision point test answers for itself.
struct Overriding : GdiPlusGraphics {
  Overriding() : GdiPlusGraphics(int64_t(0)) {}
  // Assigned, not appended to, so it holds just the latest pair.
  std::vector<float> asked;
  // Answers true without calling the base, so no GDI+ call results. Declaring this one overload
  // would hide the base's other IsVisible forms, which is why the using declaration below brings
  // them back.
  bool IsVisible(float x, float y) override {
    asked = {x, y};
    return true;
  }
  using GdiPlusGraphics::IsVisible;
};

// Excluding and intersecting are SetClip calls with a fixed combine mode, 4 and 1. The two SetClip
// rows pass 3 and 2 to show that there the caller's mode goes through unchanged.
TEST(GdiPlusClipBinding, ExcludeAndIntersectPassTheirModesInEveryForm) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusRegion region;
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    const char* function;
    // Index of the mode, which is also the last argument. Rectangle forms pass graphics, x, y,
    // width, height, mode, so it is 5; region forms pass graphics, region, mode, so it is 2.
    size_t modeAt;
    int64_t mode;
  } cases[] = {
      {"ExcludeClip, rectangle", [&] { return g.ExcludeClip(GdiPlusRectF(1, 2, 3, 4)); }, "GdipSetClipRect", 5, 4},
      {"ExcludeClip, region", [&] { return g.ExcludeClip(&region); }, "GdipSetClipRegion", 2, 4},
      {"ExcludeClipI", [&] { return g.ExcludeClipI(GdiPlusRect(1, 2, 3, 4)); }, "GdipSetClipRectI", 5, 4},
      {"IntersectClip, rectangle", [&] { return g.IntersectClip(GdiPlusRectF(1, 2, 3, 4)); }, "GdipSetClipRect", 5, 1},
      {"IntersectClip, region", [&] { return g.IntersectClip(&region); }, "GdipSetClipRegion", 2, 1},
      {"IntersectClipI", [&] { return g.IntersectClipI(GdiPlusRect(1, 2, 3, 4)); }, "GdipSetClipRectI", 5, 1},
      {"SetClip, rectangle", [&] { return g.SetClip(GdiPlusRect(1, 2, 3, 4), 3); }, "GdipSetClipRectI", 5, 3},
      {"SetClip, native region", [&] { return g.SetClip(int64_t(0x99), 2); }, "GdipSetClipHrgn", 2, 2},
  };
  // A status other than 0, 2 and 17, so seeing it in both the result and GetLastStatus proves that
  // it came from the binder.
  gdi->answer = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), 5);
    EXPECT_EQ(g.GetLastStatus(), 5);
    const auto& call = gdi->calls.back();
    EXPECT_EQ(call.function, c.function);
    // Has to be an ASSERT, since the lines below index into args and would read past the end of a
    // shorter list.
    ASSERT_EQ(call.args.size(), c.modeAt + 1);
    EXPECT_EQ(call.args[c.modeAt].i, c.mode);
    if (c.modeAt == 5) {
      // The kind of x tells the single-precision form from the integer one, and so which member of
      // the argument holds the width. The rectangle is 1, 2, 3, 4 in each of these rows, hence 3.
      const bool single = call.args[1].kind == GdiArg::Single;
      EXPECT_EQ(single ? call.args[3].f : float(call.args[3].i), 3.0f) << "the width, passed as a value";
    }
  }
  // Relies on the native region row being the last in the table; its handle is the argument after
  // the graphics.
  EXPECT_EQ(gdi->calls[gdi->calls.size() - 1].args[1].i, 0x99);
}

TEST(GdiPlusClipBinding, ValueFormsForwardToTheSinglePrecisionTests) {
  WithBinder gdi;
  // Plays GDI+ by writing through the output pointers: the last argument for the visibility tests,
  // four consecutive floats for the bounds. GdipIsVisiblePointI is left out on purpose, so that
  // its answer stays false.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipIsVisiblePoint" || name == "GdipIsVisibleRect") *static_cast<int32_t*>(args.back().p) = 1;
    if (name == "GdipGetClipBounds") {
      float* r = static_cast<float*>(args[1].p);
      r[0] = 10, r[1] = 20, r[2] = 30, r[3] = 40;
    }
  };
  GdiPlusGraphics g(int64_t(0));
  EXPECT_TRUE(g.IsVisibleI(GdiPlusPoint(3, 4)));
  EXPECT_EQ(gdi->calls.back().function, "GdipIsVisiblePoint") << "the integer point goes as singles";
  EXPECT_EQ(gdi->calls.back().args[1].f, 3.0f);
  EXPECT_EQ(gdi->calls.back().args[2].f, 4.0f);
  EXPECT_TRUE(g.IsVisibleI(GdiPlusRect(1, 2, 3, 4)));
  EXPECT_EQ(gdi->calls.back().function, "GdipIsVisibleRect");
  // A pair of integers keeps its own integer function, unlike the point above. The false answer
  // confirms it, as the hook sets 1 only for the other two names.
  EXPECT_FALSE(g.IsVisibleI(int64_t(3), int64_t(4)));
  EXPECT_EQ(gdi->calls.back().function, "GdipIsVisiblePointI");
  // An override of the single-precision form is the one the value forms reach.
  Overriding o;
  // Counted after o is built, so the comparison below covers just the two queries.
  const size_t calls = gdi->calls.size();
  EXPECT_TRUE(o.IsVisible(GdiPlusPointF(1.5f, 2.5f)));
  // Replaces the 1.5, 2.5 recorded by the query before it, so asked ends as 7, 8.
  EXPECT_TRUE(o.IsVisibleI(GdiPlusPoint(7, 8)));
  EXPECT_EQ(o.asked, (std::vector<float>{7, 8}));
  EXPECT_EQ(gdi->calls.size(), calls);
  // The bounds land in the caller's own rectangle.
  GdiPlusRectF bounds;
  const fw::MemoryBlock storage = bounds.Operator_Convert();
  // The hook writes 10, 20, 30, 40, and the values must show up through the same block, not
  // through a replacement.
  EXPECT_EQ(g.GetClipBounds(bounds), 0);
  EXPECT_TRUE(bounds.Operator_Convert().SameBlock(storage));
  EXPECT_EQ((std::vector<float>{bounds.X(), bounds.Y(), bounds.Width(), bounds.Height()}),
            (std::vector<float>{10, 20, 30, 40}));
}

}  // namespace
