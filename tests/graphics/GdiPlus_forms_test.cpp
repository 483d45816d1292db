// The binding's further forms where GDI+ answers (a recording binder stands in): what
// each binds and hands over, in GDI+'s order, and where one departs from the pattern.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/GdiPlus.h"
#include "graphics/MyGraphics.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::Recorded;
using gdiplus_test::WithBinder;

// Refers into the binder's record, so at least one call must have been made since it was last
// cleared; back() on an empty list is undefined.
const Recorded& Last(WithBinder& gdi) { return gdi->calls.back(); }

// A member's call and the function it must reach with the arguments that tell it apart:
// the argument's index (0 is the object's handle, where one goes first) and its value.
struct FormCase {
  const char* name;
  std::function<int32_t()> call;
  const char* function;
  // Counts everything the function receives, with the object's handle and the places for results
  // included.
  size_t args;
  std::vector<std::pair<size_t, double>> values;
};

void ExpectForms(WithBinder& gdi, const std::vector<FormCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first keeps a call of the case before from standing in for one that was not made. A
    // form may make several calls; the last one is compared.
    gdi->calls.clear();
    EXPECT_EQ(c.call(), 0);
    ASSERT_FALSE(gdi->calls.empty());
    EXPECT_EQ(Last(gdi).function, c.function);
    EXPECT_EQ(Last(gdi).args.size(), c.args);
    for (auto [at, want] : c.values) {
      // Stops before the index is used, so a function bound with too few arguments fails the check
      // and is not read past its end.
      ASSERT_LT(at, Last(gdi).args.size());
      const GdiValue& v = Last(gdi).args[at];
      // Singles and integers are both compared as double, which lets one table hold the two kinds.
      // The fractions used, such as 0.5, 0.25 and 4.5, are exact in single precision, so plain
      // equality works.
      EXPECT_EQ(v.kind == GdiArg::Single ? double(v.f) : double(v.i), want) << "argument " << at;
    }
  }
}

TEST(GdiPlusForms, GraphicsFormsReachTheirFunctionsInGdiPlusOrder) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 1.0f);
  GdiPlusSolidBrush brush(GdiPlusColor(0xFF000000u));
  GdiPlusBitmap image;
  GdiPlusMatrix matrix;
  const std::vector<GdiPlusPoint> points = {GdiPlusPoint(1, 2), GdiPlusPoint(3, 4), GdiPlusPoint(5, 6)};
  const std::vector<GdiPlusPointF> pointsF = {GdiPlusPointF(1, 2), GdiPlusPointF(3, 4), GdiPlusPointF(5, 6)};
  const std::vector<GdiPlusRectF> rects = {GdiPlusRectF(1, 2, 3, 4)};
  // For the drawing calls index 0 is the graphics, 1 the pen, brush or image, and for the lists 2
  // is the packed block and 3 the count. The first case shows why order matters: the member takes
  // mode 1 and then tension 0.5, while the function gets 0.5 at index 4 and 1 at index 5.
  ExpectForms(gdi, {
      {"spline fill: tension before the fill mode",
       [&] { return g.FillClosedCurveI(&brush, &points, 3, 1, 0.5f); }, "GdipFillClosedCurve2I", 6,
       {{3, 3}, {4, 0.5}, {5, 1}}},
      {"curve with offset and segments", [&] { return g.DrawCurve(&pen, &pointsF, 3, 2, 3, 0.25f); }, "GdipDrawCurve3", 7,
       {{3, 3}, {4, 2}, {5, 3}, {6, 0.25}}},
      {"integer curve with tension", [&] { return g.DrawCurveI(&pen, &points, 3, 0.5f); }, "GdipDrawCurve2I", 5, {{4, 0.5}}},
      {"closed curve", [&] { return g.DrawClosedCurve(&pen, &pointsF, 3); }, "GdipDrawClosedCurve", 4, {{3, 3}}},
      {"polygon fill without a mode takes the alternate rule", [&] { return g.FillPoolygonI(&brush, &points, 3); },
       "GdipFillPolygonI", 5, {{3, 3}, {4, 0}}},
      {"rectangles", [&] { return g.FillReectangles(&brush, &rects, 1); }, "GdipFillRectangles", 4, {{3, 1}}},
      {"integer Bézier of numbers", [&] { return g.DrawBezierI(&pen, 1, 2, 3, 4, 5, 6, 7, 8); }, "GdipDrawBezierI", 10,
       {{9, 8}}},
      {"pie fill of a rectangle", [&] { return g.FillPie(&brush, GdiPlusRectF(1, 2, 3, 4), 10, 20); }, "GdipFillPie", 8,
       {{5, 4}, {6, 10}, {7, 20}}},
      {"image at a point", [&] { return g.DrawImage(&image, GdiPlusPointF(3, 4)); }, "GdipDrawImage", 4, {{3, 4}}},
      {"image in an integer rectangle reaches the single-precision function",
       [&] { return g.DrawImageI(&image, GdiPlusRect(1, 2, 3, 4)); }, "GdipDrawImageRect", 6, {{5, 4}}},
      {"image from a source without an aborter",
       [&] { return g.DrawImageI(&image, 1, 2, 3, 4, 5, 6, 7, 8, 2, nullptr); }, "GdipDrawImageRectRectI", 14,
       {{10, 2}, {12, 0}, {13, 0}}},
      {"image onto points from a source takes any count",
       [&] { return g.DrawImage(&image, &pointsF, 2, 0, 0, 5, 5, 2, nullptr, nullptr, {}); },
       "GdipDrawImagePointsRect", 12, {{3, 2}, {8, 2}}},
      {"text at an origin", [&] { return g.DrawsString("ab", -1, nullptr, GdiPlusPointF(3, 4), nullptr, &brush); },
       "GdipDrawString", 7, {}},
      {"containers", [&] { return int32_t(g.BeginContainer(GdiPlusRectF(0, 0, 1, 1), GdiPlusRectF(0, 0, 2, 2), 2)); },
       "GdipBeginContainer", 5, {{3, 2}}},
      {"world transform multiplied", [&] { return g.MultiplyTransform(&matrix, 1); }, "GdipMultiplyWorldTransform", 3,
       {{2, 1}}},
      {"text contrast", [&] { return g.SetTextContrast(7); }, "GdipSetTextContrast", 2, {{1, 7}}},
      {"rendering origin narrowed", [&] { return g.SetRenderingOrigin((int64_t(1) << 32) + 3, -1); },
       "GdipSetRenderingOrigin", 3, {{1, 3}, {2, -1}}},
  });
  // The layout of an origin has no size; it lives for the call.
  std::vector<float> layout;
  // The four singles are copied out while the call runs, because the pointer cannot be followed
  // once the call has returned.
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipDrawString") layout.assign(static_cast<const float*>(args[4].p), static_cast<const float*>(args[4].p) + 4);
  };
  // The table above checked just the function and its argument count for this form, so the same
  // call is made again to see its layout.
  g.DrawsString("ab", -1, nullptr, GdiPlusPointF(3, 4), nullptr, &brush);
  EXPECT_EQ(layout, (std::vector<float>{3, 4, 0, 0}));
}

TEST(GdiPlusForms, GraphicsWriteBacksAndTheWindowConstructor) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  // Writes 32-bit results into places the members hand over. For the points just the first X is
  // changed, so the others must come back with the values they went in with.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetRenderingOrigin") {
      *static_cast<int32_t*>(args[1].p) = -5;
      *static_cast<int32_t*>(args[2].p) = 6;
    } else if (name == "GdipGetNearestColor") {
      *static_cast<uint32_t*>(args[1].p) = 0xFF112233u;
    } else if (name == "GdipTransformPointsI") {
      static_cast<int32_t*>(args[3].p)[0] = -9;
    }
  };
  int64_t x = 1, y = 2;
  EXPECT_EQ(g.GetRenderingOrigin(x, y), 0);
  EXPECT_EQ(x, -5) << "sign-extended";
  EXPECT_EQ(y, 6);
  GdiPlusColor colour(0xFF000000u);
  EXPECT_EQ(g.GetNearestColor(&colour), 0);
  EXPECT_EQ(colour.GetValue(), 0xFF112233u);
  // A missing colour is an invalid argument, answered with 2, and not an exception as for a
  // missing window below.
  EXPECT_EQ(g.GetNearestColor(nullptr), 2);
  std::vector<GdiPlusPoint> points = {GdiPlusPoint(1, 2), GdiPlusPoint(3, 4), GdiPlusPoint(5, 6)};
  // Three points go in with a count of 2, and the list is replaced by the two transformed ones:
  // (-9, 2) and the unchanged (3, 4).
  EXPECT_EQ(g.TransformPointsI(0, 1, &points, 2), 0);
  ASSERT_EQ(points.size(), 2u) << "exactly count new points";
  EXPECT_EQ(points[0].X(), -9);
  EXPECT_EQ(points[1].Y(), 4);

  // A window's graphics: a missing window raises once the entry point is bound; the
  // colour-managed form binds its own function.
  gdi->lookups.clear();
  EXPECT_THROW(GdiPlusGraphics::FromHWND(nullptr), fw::NilObjectException);
  ASSERT_FALSE(gdi->lookups.empty());
  EXPECT_EQ(gdi->lookups.back(), "GdipCreateFromHWND");
  EXPECT_THROW(GdiPlusGraphics::FromHWND(nullptr, true), fw::NilObjectException);
  EXPECT_EQ(gdi->lookups.back(), "GdipCreateFromHWNDICM");
  gdi->calls.clear();
  auto device = GdiPlusGraphics::FromHDC(5, 6);
  ASSERT_EQ(gdi->calls.size(), 1u);
  EXPECT_EQ(gdi->calls[0].function, "GdipCreateFromHDC2");
  ASSERT_EQ(gdi->calls[0].args.size(), 3u) << "the device context, the device, the handle's place";
  EXPECT_EQ(gdi->calls[0].args[0].i, 5);
  EXPECT_EQ(gdi->calls[0].args[1].i, 6);
}

TEST(GdiPlusForms, WindowGraphicsHereStoreNothing) {
  // Without GDI+ the missing window is not looked at, so nothing raises. The status is 0 here and
  // not the 17 that other objects report, as these constructors do not store one.
  auto none = GdiPlusGraphics::FromHWND(nullptr);
  EXPECT_EQ(none->Handle(), 0);
  EXPECT_EQ(none->GetLastStatus(), 0);
  auto device = GdiPlusGraphics::FromHDC(1, 2);
  EXPECT_EQ(device->GetLastStatus(), 0);
}

TEST(GdiPlusForms, PathFormsPackTheirListsAndLayouts) {
  WithBinder gdi;
  GdiPlusGraphicsPath path;
  // Element 0 is not used: the coordinates start at index 1, so seven elements hold three points.
  const std::vector<int64_t> flat = {0, 10, 20, 30, 40, 50, 60};
  std::vector<int32_t> packed;
  // Copies six integers from the second argument of any function that is called, so it has to be
  // taken off again before calls with other arguments follow.
  gdi->during = [&](const std::string&, std::span<GdiValue> args) {
    packed.assign(static_cast<const int32_t*>(args[1].p), static_cast<const int32_t*>(args[1].p) + 6);
  };
  // The 5 is added to each X and the 7 to each Y while packing: (10, 20) becomes (15, 27), (30,
  // 40) becomes (35, 47) and (50, 60) becomes (55, 67).
  EXPECT_EQ(path.AddPolygonI2(&flat, 5, 7), 0);
  gdi->during = nullptr;
  EXPECT_EQ(Last(gdi).function, "GdipAddPathPolygonI");
  ASSERT_EQ(Last(gdi).args.size(), 3u);
  EXPECT_EQ(packed, (std::vector<int32_t>{15, 27, 35, 47, 55, 67}));
  EXPECT_EQ(Last(gdi).args[2].kind, GdiArg::Int);
  EXPECT_EQ(Last(gdi).args[2].i, 3);
  EXPECT_EQ(path.AddClosedCurveI2(&flat, 0, 0, 0.5f), 0);
  EXPECT_EQ(Last(gdi).function, "GdipAddPathClosedCurve2I");
  EXPECT_EQ(Last(gdi).args[3].f, 0.5f);
  EXPECT_EQ(path.AddLinesI2(&flat), 0);
  EXPECT_EQ(Last(gdi).function, "GdipAddPathLine2I");
  // An X without its Y is refused before GDI+ could read past the list.
  const std::vector<int64_t> odd = {0, 10, 20, 30};
  // The number of calls is noted first, to show afterwards that the odd list raised before
  // anything reached GDI+.
  const size_t calls = gdi->calls.size();
  EXPECT_THROW(path.AddBezierI2(&odd, 0, 0), fw::OutOfBoundsException);
  EXPECT_EQ(gdi->calls.size(), calls);

  // Five points, count 3: the first three go.
  const std::vector<GdiPlusPointF> five = {GdiPlusPointF(1, 1), GdiPlusPointF(2, 2), GdiPlusPointF(3, 3),
                                           GdiPlusPointF(4, 4), GdiPlusPointF(5, 5)};
  // The arguments after the list are count, offset, segments and tension. The count goes to GDI+
  // as given, not as the length of the list.
  EXPECT_EQ(path.AddCurve(&five, 3, 1, 1, 0.5f), 0);
  EXPECT_EQ(Last(gdi).function, "GdipAddPathCurve3");
  EXPECT_EQ(Last(gdi).args[2].i, 3);
  // An origin lays the text out in 32000 square; the integer layout binds the I function.
  std::vector<int32_t> layout;
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipAddPathStringI")
      layout.assign(static_cast<const int32_t*>(args[6].p), static_cast<const int32_t*>(args[6].p) + 4);
  };
  EXPECT_EQ(path.AddString("ab", -1, nullptr, 0, 12.0f, GdiPlusPoint(3, 4), nullptr), 0);
  EXPECT_EQ(Last(gdi).function, "GdipAddPathStringI");
  EXPECT_EQ(layout, (std::vector<int32_t>{3, 4, 32000, 32000}));
  gdi->during = nullptr;
  // The integer ellipse of a rectangle reaches the single-precision function, the arc the integer one.
  EXPECT_EQ(path.AddEllipseI(GdiPlusRect(1, 2, 3, 4)), 0);
  EXPECT_EQ(Last(gdi).function, "GdipAddPathEllipse");
  EXPECT_EQ(path.AddArcI(GdiPlusRect(1, 2, 3, 4), 0, 90), 0);
  EXPECT_EQ(Last(gdi).function, "GdipAddPathArcI");
  // A point without storage makes the test answer false, so the reason can be learned just from
  // the status, which is 2.
  EXPECT_EQ(path.IsOutlineVisibleI(GdiPlusPoint(nullptr), nullptr), false);
  EXPECT_EQ(path.GetLastStatus(), 2);
  EXPECT_EQ(path.Transform(nullptr), 2);

  // The types come back widened, and only on 0.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    // Sets the second type alone. 0x81 has its top bit set, so a type widened as a signed byte
    // would come back as -127 and not 129.
    if (name == "GdipGetPathTypes") static_cast<uint8_t*>(args[1].p)[1] = 0x81;
  };
  std::vector<int32_t> types = {7};
  EXPECT_EQ(path.GetPathTypes(&types, 2), 0);
  EXPECT_EQ(types, (std::vector<int32_t>{0, 0x81}));
  gdi->during = nullptr;  // the next buffer holds one type only
  // With a status of 8 the caller's list must stay as the call before left it, two types long,
  // although one was asked for.
  gdi->queued["GdipGetPathTypes"] = {8};
  EXPECT_EQ(path.GetPathTypes(&types, 1), 8);
  EXPECT_EQ(types.size(), 2u);
  auto clone = path.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Last(gdi).function, "GdipClonePath");
}

// What a path's data query leaves in a record as GDI+ counts and fills it.
TEST(GdiPlusForms, PathDataIsClearedSizedAndFilledAsThePathsCountSays) {
  // The path's point count is asked first and decides the rest. With 0 points the record is
  // emptied and no data is read. A record with too few points is emptied and made to fit, and one
  // with enough is written over in place.
  struct Case {
    const char* name;
    int64_t held;           // the record's Count before, with as many points and types
    int32_t points;         // what GDI+ counts
    int32_t countStatus;
    int32_t left;           // the count GDI+ leaves in its structure
    int32_t dataStatus;
    int32_t answer;
    int64_t count;          // the record's Count after
    size_t size;            // its arrays' length after
    bool called;            // whether the data itself was asked for
  } cases[] = {
      {"an empty path clears the record and answers the count's status", 3, 0, 5, 0, 0, 5, 0, 0, false},
      {"a new record is sized and filled", 0, 3, 0, 3, 0, 0, 3, 3, true},
      {"a record of fewer points is cleared, then sized", 2, 3, 0, 3, 0, 0, 3, 3, true},
      {"a record of more points keeps its arrays", 5, 3, 0, 3, 0, 0, 3, 5, true},
      {"a failed read leaves the sized record", 0, 2, 0, 2, 4, 4, 2, 2, true},
      {"the count is the one GDI+ leaves", 0, 3, 0, 1, 0, 0, 1, 3, true},
      {"more than was counted reads no further", 0, 2, 0, 9, 0, 0, 2, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WithBinder gdi;
    GdiPlusGraphicsPath path;
    bool called = false;
    gdi->queued["GdipGetPointCount"] = {c.countStatus};
    gdi->queued["GdipGetPathData"] = {c.dataStatus};
    // Stands in for GDI+ on both calls. It reads the structure by offset: the 32-bit count at 0,
    // then the pointer to the points at 8 and the pointer to the types at 16, since 8-byte
    // pointers leave a gap of 4 after the count.
    gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
      if (name == "GdipGetPointCount") *static_cast<int32_t*>(args[1].p) = c.points;
      if (name != "GdipGetPathData") return;
      called = true;
      auto* record = static_cast<uint8_t*>(args[1].p);
      int32_t n = 0;
      float* points = nullptr;
      uint8_t* types = nullptr;
      std::memcpy(&n, record, 4);
      std::memcpy(&points, record + 8, 8);
      std::memcpy(&types, record + 16, 8);
      EXPECT_EQ(n, c.points) << "the structure carries the count asked";
      // Fills the arrays whatever the status, so the failing case proves that the data is dropped
      // because of its status of 4 and not because there was none.
      for (int32_t i = 0; i < n; ++i) {
        points[2 * i] = float(10 + i);
        points[2 * i + 1] = float(20 + i);
        types[i] = uint8_t(0x80 + i);
      }
      // The count left here becomes the record's Count, but not above the number asked for: of 3
      // points with 1 left, Count is 1 and the arrays stay 3 long, while 9 left for 2 points gives
      // 2.
      std::memcpy(record, &c.left, 4);
    };
    GdiPlusPathData data;
    data.Count = c.held;
    for (int64_t i = 0; i < c.held; ++i) {
      data.Points.emplace_back(-1.0f, -1.0f);
      data.Types.push_back(-1);
    }
    EXPECT_EQ(path.GetPathData(&data), c.answer);
    EXPECT_EQ(path.GetLastStatus(), c.answer);
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(data.Count, c.count);
    ASSERT_EQ(data.Points.size(), c.size);
    ASSERT_EQ(data.Types.size(), c.size);
    for (size_t i = 0; i < c.size; ++i) {
      SCOPED_TRACE(i);
      // Each entry falls into one of three groups. With 5 held and 3 counted, entries 0 to 2 are
      // filled and 3 and 4 are kept. With 3 sized and 1 left, entry 0 is filled, and 1 and 2 have
      // a type of 0 and a point without storage.
      if (int64_t(i) < c.count && c.dataStatus == 0) {
        EXPECT_EQ(data.Points[i].X(), float(10 + i));
        EXPECT_EQ(data.Points[i].Y(), float(20 + i));
        EXPECT_EQ(data.Types[i], int32_t(0x80 + i));
      } else if (int64_t(i) < c.held && c.held >= c.points) {
        EXPECT_EQ(data.Points[i].X(), -1.0f) << "kept";
        EXPECT_EQ(data.Types[i], -1);
      } else {
        EXPECT_TRUE(data.Points[i].IsNil()) << "sized, not yet filled";
        EXPECT_EQ(data.Types[i], 0);
      }
    }
  }
}

TEST(GdiPlusForms, PathsHereAnswerUnsupportedAndCloneToNothing) {
  GdiPlusGraphicsPath path;
  EXPECT_EQ(path.GetLastStatus(), 17);
  const std::vector<int64_t> odd = {0, 1, 2, 3};
  // This list has an X without its Y, which raises where GDI+ is present; here the answer is 17
  // before the list is packed.
  EXPECT_EQ(path.AddPolygonI2(&odd, 0, 0), 17) << "nothing is read here";
  // A point, rectangle or origin without storage is found before GDI+ is needed, so it answers 2
  // even here. The same calls with real values reach the missing library and answer 17.
  EXPECT_EQ(path.AddLine(GdiPlusPointF(nullptr), GdiPlusPointF(1, 1)), 2);
  EXPECT_EQ(path.AddRectangle(GdiPlusRectF(nullptr)), 2);
  EXPECT_EQ(path.AddRectangle(GdiPlusRectF(0, 0, 1, 1)), 17);
  EXPECT_EQ(path.AddString("a", -1, nullptr, 0, 1, GdiPlusPointF(nullptr), nullptr), 2);
  EXPECT_EQ(path.AddString("a", -1, nullptr, 0, 1, GdiPlusPointF(0, 0), nullptr), 17);
  EXPECT_EQ(path.Clone(), nullptr);
  EXPECT_EQ(path.GetLastStatus(), 17);
  // The rectangle handed in keeps its zero size, as there is no result to write into it.
  GdiPlusRect bounds;
  EXPECT_EQ(path.GetBoundsI(bounds), 17);
  EXPECT_EQ(bounds.Width(), 0);
  EXPECT_FALSE(path.IsVisibleI(1, 2));
  EXPECT_EQ(path.GetLastStatus(), 17);
  GdiPlusGraphicsPath fromArrays(static_cast<const std::vector<GdiPlusPoint>*>(nullptr), nullptr, 9, 0);
  EXPECT_EQ(fromArrays.GetLastStatus(), 17) << "the arrays are not read here";
  // Taking over a handle needs no GDI+ call, so nothing fails and the status is 0, unlike the
  // paths above that had to be created.
  GdiPlusGraphicsPath wrapped(0, 0);
  EXPECT_EQ(wrapped.GetLastStatus(), 0);
  wrapped.SetHandle(42);
  EXPECT_EQ(wrapped.Handle(), 42);
  // 42 is no real path, so the handle goes back to 0 before the object is destroyed.
  wrapped.SetHandle(0);
}

TEST(GdiPlusForms, ToolFormsReachTheirFunctions) {
  WithBinder gdi;
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 1.0f);
  GdiPlusMatrix matrix;
  GdiPlusCustomLineCap cap;
  GdiPlusStringFormat format;
  GdiPlusFontFamily family;
  // The font is built on the family declared just before it, so the order of these two lines
  // matters.
  GdiPlusFont font(&family, 10.0f);
  GdiPlusBitmap image;
  GdiPlusImageAttributes attributes;
  GdiPlusTextureBrush texture(&image, 0);
  GdiPlus::ColorPalette palette;
  // The same helper checks constructors too: the texture cases build a brush and answer its
  // status. For those functions index 0 is the image, since there is no object handle yet to go
  // first.
  ExpectForms(gdi, {
      {"pen miter limit", [&] { return pen.SetMiterLimit(4.5f); }, "GdipSetPenMiterLimit", 2, {{1, 4.5}}},
      {"pen dash cap", [&] { return pen.SetDashCap(2); }, "GdipSetPenDashCap197819", 2, {{1, 2}}},
      {"pen transform multiplied", [&] { return pen.MultiplyTransform(&matrix, 1); }, "GdipMultiplyPenTransform", 3,
       {{2, 1}}},
      {"pen without a custom cap sends 0", [&] { return pen.SetCustomEndCap(nullptr); }, "GdipSetPenCustomEndCap", 2,
       {{1, 0}}},
      {"cap width scale", [&] { return cap.SetWidthScale(2.0f); }, "GdipSetCustomLineCapWidthScale", 2, {{1, 2}}},
      {"format trimming", [&] { return format.SetTrimming(3); }, "GdipSetStringFormatTrimming", 2, {{1, 3}}},
      {"format digit substitution", [&] { return format.SetDigitSubstitution(9, 2); },
       "GdipSetStringFormatDigitSubstitution", 3, {{1, 9}, {2, 2}}},
      {"texture in a rectangle with attributes",
       [&] {
         // The brush is destroyed when the lambda returns, and the helper still expects the
         // creation as the last call, so the destructor must not record one here.
         GdiPlusTextureBrush b(&image, GdiPlusRect(1, 2, 3, 4), &attributes);
         return b.GetLastStatus();
       },
       "GdipCreateTextureIAI", 7, {{0, 0}, {5, 4}}},
      {"texture at numbers", [&] {
         GdiPlusTextureBrush b(&image, 1, 1.5f, 2.0f, 3.0f, 4.0f);
         return b.GetLastStatus();
       },
       "GdipCreateTexture2", 7, {{1, 1}, {2, 1.5}}},
      {"texture transform rotated", [&] { return texture.RotateTransform(30, 1); }, "GdipRotateTextureTransform", 3,
       {{1, 30}, {2, 1}}},
      {"adjusted palette", [&] { return attributes.GetAdjustedPalette(&palette, 1); },
       "GdipGetImageAttributesAdjustedPalette", 3, {{2, 1}}},
      {"matrix shear", [&] { return matrix.Shear(1, 2, 1); }, "GdipShearMatrix", 4, {{1, 1}, {2, 2}, {3, 1}}},
      {"matrix reset sets the identity", [&] { return matrix.Reset(); }, "GdipSetMatrixElements", 7,
       {{1, 1}, {2, 0}, {4, 1}, {6, 0}}},
  });
  // Font metrics are 16-bit design units; the line height comes at a resolution.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetCellAscent") *static_cast<int64_t*>(args[2].p) = 0x1FFFF;
    if (name == "GdipGetFontHeightGivenDPI") *static_cast<float*>(args[2].p) = 12.5f;
    if (name == "GdipGetHatchForegroundColor") *static_cast<uint32_t*>(args[1].p) = 0xFF00FF00u;
    // Element 4 of the six is the horizontal offset, after the four cells of the linear part.
    if (name == "GdipGetMatrixElements") static_cast<float*>(args[1].p)[4] = 7.0f;
  };
  EXPECT_EQ(family.GetCellAscent(0), 0xFFFF);
  EXPECT_EQ(font.GetHeight(96.0f), 12.5f);
  const GdiPlusColor black(0xFF000000u);
  GdiPlusHatchBrush hatch(1, &black);
  GdiPlusColor fore(0x11111111u);
  EXPECT_EQ(hatch.GetForegroundColor(&fore), 0);
  EXPECT_EQ(fore.GetValue(), 0xFF00FF00u);
  gdi->queued["GdipGetHatchForegroundColor"] = {8};
  GdiPlusColor kept(0x11111111u);
  EXPECT_EQ(hatch.GetForegroundColor(&kept), 8);
  EXPECT_EQ(kept.GetValue(), 0x11111111u) << "only 0 hands the colour on";
  EXPECT_EQ(matrix.OffsetX(), 7.0f);
  // A cap GDI+ hands out replaces the one the caller's cap held.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetPenCustomStartCap") *static_cast<int64_t*>(args[1].p) = 0x44;
  };
  EXPECT_EQ(pen.GetCustomStartCap(&cap), 0);
  EXPECT_EQ(cap.Handle(), 0x44);
  EXPECT_EQ(Last(gdi).args.size(), 2u) << "the pen, the cap's place";
  // 0x44 is a made-up handle, so it is taken off the cap before the cap is destroyed. The copied
  // brush further down is treated the same way.
  cap.SetHandle(0);
  EXPECT_EQ(pen.GetCustomStartCap(nullptr), 2);
  // A brush's clone and type answer and keep nothing.
  std::shared_ptr<GdiPlusBrush> copy;
  gdi->queued["GdipCloneBrush"] = {3};
  pen.GetLastStatus();
  // Reading clears the status, so the 0 found after the failed clone shows that Clone gives its 3
  // to the caller and does not store it on the brush.
  texture.GetLastStatus();
  EXPECT_EQ(texture.Clone(copy), 3);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(texture.GetLastStatus(), 0);
  EXPECT_EQ(texture.Clone(copy), 0);
  ASSERT_NE(copy, nullptr);
  copy->SetHandle(0);
  EXPECT_NE(texture.GetImage(), nullptr);
  EXPECT_EQ(Last(gdi).function, "GdipGetTextureImage");
}

TEST(GdiPlusForms, MetafileSharedMembersAndNamedFields) {
  GdiPlusMetafileHeader header;
  // These shared members have no object to keep a status, so they return it. A missing header is
  // found first and answers 2; with a header in place the missing library answers 17.
  EXPECT_EQ(GdiPlusMetaFile::GetMetafileHeader(int64_t(1), nullptr), 2);
  EXPECT_EQ(GdiPlusMetaFile::GetMetafileHeader(int64_t(1), &header), 17);
  EXPECT_EQ(GdiPlusMetaFile::GetMetafileHeader("a.emf", &header), 17);
  EXPECT_EQ(GdiPlusMetaFile::GetMetafileHeader(1, Metafile::WmfPlaceableFileHeader{}, nullptr), 2);
  fw::MemoryBlock buffer(16);
  EXPECT_EQ(GdiPlusMetaFile::EmfToWmfBits(1, 16, nullptr, 8, 0), 2);
  EXPECT_EQ(GdiPlusMetaFile::EmfToWmfBits(1, 16, &buffer, 8, 0), 17);
  // The stated size of 17 is compared with the buffer's 16 bytes before the call, so the answer is
  // 2 and not 17 even without GDI+.
  EXPECT_EQ(GdiPlusMetaFile::EmfToWmfBits(1, 17, &buffer, 8, 0), 2) << "GDI+ would write past the buffer";
  GdiPlusMetaFile metafile("none.emf");
  // Drops the status left by the constructor, so the 17 read below belongs to GetHENHMETAFILE.
  metafile.GetLastStatus();
  EXPECT_EQ(metafile.GetHENHMETAFILE(), 0);
  EXPECT_EQ(metafile.GetLastStatus(), 17);
  EXPECT_EQ(metafile.GetDownLevelRasterizationLimit(), 0);
  EXPECT_EQ(metafile.GetLastStatus(), 17);
  EXPECT_EQ(metafile.GdipGetMetafileHeaderFromMetafile(nullptr), 2);
  EXPECT_EQ(metafile.GetLastStatus(), 2);

  {
    // The binder is kept to this inner block; the checks after it work on plain data and need
    // none.
    WithBinder gdi;
    EXPECT_EQ(GdiPlusMetaFile::GetMetafileHeader(int64_t(9), &header), 0);
    EXPECT_EQ(Last(gdi).function, "GdipGetMetafileHeaderFromEmf");
    ASSERT_EQ(Last(gdi).args.size(), 2u) << "no object handle goes first";
    EXPECT_EQ(Last(gdi).args[0].i, 9);
    EXPECT_EQ(Last(gdi).args[1].p, header.Operator_Convert().Data()) << "GDI+ fills the header's own block";
  }

  // The header's setters and bounds, at their offsets.
  header.SetDpiX(96.0f);
  header.SetLogicalDpiY(-3);
  header.SetEmfPlusHeaderSize(28);
  header.SetVersion(0xDBC01002u);
  header.SetBounds(1, 2, 3, 4);
  EXPECT_EQ(header.Operator_Convert().SingleValue(16), 96.0f);
  EXPECT_EQ(header.LogicalDpiY(), -3);
  EXPECT_EQ(header.Operator_Convert().Int32Value(128), 28);
  EXPECT_EQ(header.GetVersion(), 0xDBC01002u);
  GdiPlusRect bounds;
  header.GetBounds(&bounds);
  EXPECT_EQ(bounds.Width(), 3);
  EXPECT_EQ(bounds.Height(), 4);
  // A missing rectangle is simply passed over, without an exception.
  header.GetBounds(nullptr);

  // The structures' fields by name lie where their layouts put them.
  Metafile::METAHEADER wmf;
  // mtSize lies at offset 6, after three 16-bit fields, with its low byte first: 0x04 at 6 and
  // 0x01 at 9.
  wmf.mtSize(0x01020304u);
  EXPECT_EQ(wmf.bytes[6], 0x04);
  EXPECT_EQ(wmf.bytes[9], 0x01);
  Metafile::ENHMETAHEADER3 emf;
  Metafile::RECTL frame;
  // The frame starts at 24 in the header and its right edge 8 bytes further, which gives the 32
  // read below.
  frame.right(250);
  emf.rclFrame(frame);
  emf.nHandles(7);
  EXPECT_EQ(emf.Get<int32_t>(32), 250);
  EXPECT_EQ(emf.rclFrame().right(), 250);
  EXPECT_EQ(emf.Get<uint16_t>(56), 7);
  Metafile::WmfPlaceableFileHeader placeable;
  Metafile::PWMFRect16 box;
  // The box starts at 6 in the placeable header, and Bottom is its fourth 16-bit number, so -2 is
  // found at 6 + 6 = 12.
  box.Bottom(-2);
  placeable.BoundingBox(box);
  placeable.Checksum(5);
  EXPECT_EQ(placeable.Get<int16_t>(12), -2);
  EXPECT_EQ(placeable.Get<int16_t>(20), 5);
}

// The drawing surface's outlines as the binding receives them.
std::vector<std::vector<double>> CallsTo(WithBinder& gdi, const std::string& function) {
  // Collects the numbers of each call to one function, in call order. Argument 0, the object's
  // handle, is left out, so index 0 in a row is the function's first own argument.
  std::vector<std::vector<double>> out;
  for (const auto& c : gdi->calls) {
    if (c.function != function) continue;
    std::vector<double> v;
    for (size_t k = 1; k < c.args.size(); ++k) v.push_back(c.args[k].kind == GdiArg::Single ? c.args[k].f : c.args[k].i);
    out.push_back(v);
  }
  return out;
}

TEST(GdiPlusForms, TheSurfaceClosesRoundedOutlinesAndLaysOutItsCloud) {
  WithBinder gdi;
  MyGraphics g{MyGraphics::ForPicture{}};
  // Creating the surface may make calls of its own, and those must not count towards the outline.
  gdi->calls.clear();
  g.FillRoundedRect(10, 20, 30, 40, 6);
  std::vector<std::string> names;
  for (const auto& c : gdi->calls) names.push_back(c.function);
  const std::vector<std::string> rounded = {"GdipCreatePath", "GdipAddPathArc", "GdipAddPathArc", "GdipAddPathArc",
                                            "GdipAddPathArc", "GdipClosePathFigures"};
  // The range of six names taken next is valid only if there are at least six calls, so this has
  // to stop the test otherwise.
  ASSERT_GE(names.size(), rounded.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6), rounded);
  // The third arc is the bottom right corner: its box is as wide as the radius argument, 6, and
  // ends at the rectangle's edges, so it starts at 10 + 30 - 6 = 34 and 20 + 40 - 6 = 54.
  EXPECT_EQ(CallsTo(gdi, "GdipAddPathArc")[2], (std::vector<double>{34, 54, 6, 6, 0, 90}));

  gdi->calls.clear();
  g.FillCloud(100, 60, false, 8);
  std::vector<std::vector<double>> circles;
  // Takes the position of each circle and leaves its size to a separate check. The order matters
  // in the comparison: the two rows come first, then the right and the left column.
  for (auto& c : CallsTo(gdi, "GdipAddPathEllipseI")) circles.push_back({c[0], c[1]});
  // Circles stand 13 apart and are 16 wide, so neighbours overlap by 3 and the edge has no gaps.
  // Every second one is moved by a single unit, which makes the outline uneven.
  const std::vector<std::vector<double>> want = {
      {10, 2}, {23, 1}, {36, 2}, {49, 1}, {62, 2}, {75, 1},     // top row
      {10, 37}, {23, 38}, {36, 37}, {49, 38}, {62, 37}, {75, 38},  // bottom row
      {79, 8}, {80, 21}, {79, 34},                              // right column
      {3, 8}, {4, 21}, {3, 34}};                                // left column
  EXPECT_EQ(circles, want);
  EXPECT_EQ(CallsTo(gdi, "GdipAddPathEllipseI")[0][2], 16) << "each bump's diameter";
  const auto arcs = CallsTo(gdi, "GdipAddPathArc");
  ASSERT_EQ(arcs.size(), 4u);
  // The four corner arcs have boxes of 19 and run clockwise from the top left; the right pair
  // starts at 73 and the lower pair at 31.
  EXPECT_EQ(arcs[0], (std::vector<double>{7, 7, 19, 19, 180, 90}));
  EXPECT_EQ(arcs[1], (std::vector<double>{73, 7, 19, 19, 270, 90}));
  EXPECT_EQ(arcs[2], (std::vector<double>{73, 31, 19, 19, 0, 90}));
  EXPECT_EQ(arcs[3], (std::vector<double>{7, 31, 19, 19, 90, 90}));
  names.clear();
  for (const auto& c : gdi->calls) names.push_back(c.function);
  // The overlapping circles and arcs are turned into one outline before they are filled, so this
  // call has to come ahead of the first GdipFillPath.
  auto outline = std::find(names.begin(), names.end(), "GdipWindingModeOutline");
  ASSERT_NE(outline, names.end());
  EXPECT_LT(outline - names.begin(), std::find(names.begin(), names.end(), "GdipFillPath") - names.begin());
  EXPECT_EQ(std::find(names.begin(), names.end(), "GdipDrawPath"), names.end()) << "no outline asked";
  // The cloud leaves its figures unclosed, where the rounded rectangle above closes them.
  EXPECT_EQ(std::find(names.begin(), names.end(), "GdipClosePathFigures"), names.end());

  // A radius of 1 counts downwards: the top row from x = 3 while x is at least width - 7.
  gdi->calls.clear();
  g.FillCloud(10, 60, false, 1);
  const auto small = CallsTo(gdi, "GdipAddPathEllipseI");
  ASSERT_FALSE(small.empty());
  // Width 10: the rows hold the one bump at x = 3; the columns (from 1 down to 50) none.
  EXPECT_EQ(small, (std::vector<std::vector<double>>{{3, 2, 2, 2}, {3, 51, 2, 2}}));
}

}  // namespace
