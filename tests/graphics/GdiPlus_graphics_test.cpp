// The graphics object's answers where GDI+ is missing, each through its own member, so
// that a missing member or overload does not build: 2 for a missing object GDI+ must
// have, else 17 or a getter's start value, read once by GetLastStatus; nothing is looked
// up and no out argument is written. Its clip and its text measuring have tests of their own.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <vector>

#include "graphics/GdiPlus.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::AnswerCase;
using gdiplus_test::WithBinder;

// A member that tests one argument before anything else: 2 without it, 17 with it.
template <typename Arg>
struct OneArgCase {
  // Goes into the failure trace, since the checks themselves sit in one shared loop and would not
  // tell which overload failed.
  const char* name;
  // Takes only the argument under test. The lambda supplies the rest with valid values, so a 2 can
  // come from nothing but the null pointer.
  std::function<int32_t(Arg*)> call;
};
// Calls each row first without its argument and then with it, on one graphics object, and compares
// the returned status with the stored one. The number of rows is deduced from the array, so adding
// a row needs no other change.
template <typename Arg, size_t N>
void ExpectTwoWithoutAndSeventeenWith(GdiPlusGraphics& g, Arg* given, const OneArgCase<Arg> (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops whatever status an earlier row or the setup left behind, so that the checks below see
    // the result of this row alone.
    g.GetLastStatus();
    EXPECT_EQ(c.call(nullptr), 2);
    // This read also clears the 2, so the 17 checked next must have been stored by the second
    // call.
    EXPECT_EQ(g.GetLastStatus(), 2);
    EXPECT_EQ(c.call(given), 17);
    EXPECT_EQ(g.GetLastStatus(), 17);
    // The first read took the 17 away; a second one must find 0.
    EXPECT_EQ(g.GetLastStatus(), 0);
  }
}

// Arguments long enough for the counts the rows pass: three points, one rectangle. Where a row
// expects 2, the lists are therefore not the cause, and a row that wants a bad count says so in
// its name.
struct Lists {
  std::vector<GdiPlusPointF> points = {GdiPlusPointF(0, 0), GdiPlusPointF(4, 0), GdiPlusPointF(4, 4)};
  std::vector<GdiPlusPoint> pointsI = {GdiPlusPoint(0, 0), GdiPlusPoint(4, 0), GdiPlusPoint(4, 4)};
  std::vector<GdiPlusRectF> rects = {GdiPlusRectF(0, 0, 1, 1)};
  std::vector<GdiPlusRect> rectsI = {GdiPlusRect(0, 0, 1, 1)};
  // Plain numbers for the II forms, which take no count from the caller. Six of them make three
  // points when read as x and y pairs.
  std::vector<int64_t> coordinates = {0, 0, 4, 4, 0, 4};
};

// The pen is the argument under test in the table; the second table then keeps the pen, or drops
// it, to show which test comes first in the members that behave differently.
TEST(GdiPlusGraphicsHere, OutlinesAnswerTwoWithoutAPen) {
  // Declared before the graphics objects, so it is destroyed after them and stays in place while
  // their destructors run.
  WithBinder binder(false);
  // A bare 0 is also a null pointer constant; the cast makes it plain that an integer handle is
  // meant.
  GdiPlusGraphics g(int64_t(0));
  // Made while GDI+ is missing, yet it counts as given: the rows expect 17 with it. What is tested
  // is whether there is a pen object at all, not whether GDI+ ever made one.
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 2.0f);
  Lists l;
  using P = const GdiPlusPen*;
  const OneArgCase<const GdiPlusPen> cases[] = {
      {"DrawArc", [&](P p) { return g.DrawArc(p, 0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 90.0f); }},
      {"DrawArc, rectangle", [&](P p) { return g.DrawArc(p, GdiPlusRectF(0, 0, 4, 4), 0, 90); }},
      {"DrawArcI", [&](P p) { return g.DrawArcI(p, 0, 0, 4, 4, 0.0f, 90.0f); }},
      {"DrawArcI, rectangle", [&](P p) { return g.DrawArcI(p, GdiPlusRect(0, 0, 4, 4), 0, 90); }},
      {"DrawBezier", [&](P p) { return g.DrawBezier(p, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 2.0f, 3.0f, 3.0f); }},
      {"DrawBezierI", [&](P p) { return g.DrawBezierI(p, 0, 0, 1, 1, 2, 2, 3, 3); }},
      {"DrawEllipse", [&](P p) { return g.DrawEllipse(p, 0.0f, 0.0f, 4.0f, 4.0f); }},
      {"DrawEllipse, rectangle", [&](P p) { return g.DrawEllipse(p, GdiPlusRectF(0, 0, 4, 4)); }},
      {"DrawEllipseI", [&](P p) { return g.DrawEllipseI(p, 0, 0, 4, 4); }},
      {"DrawEllipseI, rectangle", [&](P p) { return g.DrawEllipseI(p, GdiPlusRect(0, 0, 4, 4)); }},
      {"DrawLiine", [&](P p) { return g.DrawLiine(p, 0.0f, 0.0f, 4.0f, 4.0f); }},
      {"DrawLiine, points", [&](P p) { return g.DrawLiine(p, GdiPlusPointF(0, 0), GdiPlusPointF(4, 4)); }},
      {"DrawLiineI", [&](P p) { return g.DrawLiineI(p, 0, 0, 4, 4); }},
      {"DrawLiineI, points", [&](P p) { return g.DrawLiineI(p, GdiPlusPoint(0, 0), GdiPlusPoint(4, 4)); }},
      {"DrawPie", [&](P p) { return g.DrawPie(p, 0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 90.0f); }},
      {"DrawPie, rectangle", [&](P p) { return g.DrawPie(p, GdiPlusRectF(0, 0, 4, 4), 0, 90); }},
      {"DrawPieI", [&](P p) { return g.DrawPieI(p, 0, 0, 4, 4, 0.0f, 90.0f); }},
      {"DrawPieI, rectangle", [&](P p) { return g.DrawPieI(p, GdiPlusRect(0, 0, 4, 4), 0, 90); }},
      {"DrawReectangle", [&](P p) { return g.DrawReectangle(p, 0.0f, 0.0f, 4.0f, 4.0f); }},
      {"DrawReectangle, rectangle", [&](P p) { return g.DrawReectangle(p, GdiPlusRectF(0, 0, 4, 4)); }},
      {"DrawReectangleI", [&](P p) { return g.DrawReectangleI(p, 0, 0, 4, 4); }},
      {"DrawReectangleI, rectangle", [&](P p) { return g.DrawReectangleI(p, GdiPlusRect(0, 0, 4, 4)); }},
      {"DrawBeziers", [&](P p) { return g.DrawBeziers(p, &l.points, 3); }},
      {"DrawBeziersI", [&](P p) { return g.DrawBeziersI(p, &l.pointsI, 3); }},
      {"DrawLiines", [&](P p) { return g.DrawLiines(p, &l.points, 3); }},
      {"DrawLiinesI", [&](P p) { return g.DrawLiinesI(p, &l.pointsI, 3); }},
      {"DrawLiinesII", [&](P p) { return g.DrawLiinesII(p, &l.coordinates); }},
      {"DrawPoolygon", [&](P p) { return g.DrawPoolygon(p, &l.points, 3); }},
      {"DrawPoolygonI", [&](P p) { return g.DrawPoolygonI(p, &l.pointsI, 3); }},
      {"DrawPoolygonII", [&](P p) { return g.DrawPoolygonII(p, &l.coordinates); }},
      {"DrawReectangles", [&](P p) { return g.DrawReectangles(p, &l.rects, 1); }},
      {"DrawReectanglesI", [&](P p) { return g.DrawReectanglesI(p, &l.rectsI, 1); }},
      {"DrawClosedCurve", [&](P p) { return g.DrawClosedCurve(p, &l.points, 3); }},
      {"DrawClosedCurve, tension", [&](P p) { return g.DrawClosedCurve(p, &l.points, 3, 0.5f); }},
      {"DrawClosedCurveI", [&](P p) { return g.DrawClosedCurveI(p, &l.pointsI, 3); }},
      {"DrawClosedCurveI, tension", [&](P p) { return g.DrawClosedCurveI(p, &l.pointsI, 3, 0.5f); }},
      {"DrawCurve", [&](P p) { return g.DrawCurve(p, &l.points, 3); }},
      {"DrawCurve, segments", [&](P p) { return g.DrawCurve(p, &l.points, 3, 0, 2, 0.5f); }},
      {"DrawCurve, tension", [&](P p) { return g.DrawCurve(p, &l.points, 3, 0.5f); }},
      {"DrawCurveI", [&](P p) { return g.DrawCurveI(p, &l.pointsI, 3); }},
      {"DrawCurveI, segments", [&](P p) { return g.DrawCurveI(p, &l.pointsI, 3, 0, 2, 0.5f); }},
      {"DrawCurveI, tension", [&](P p) { return g.DrawCurveI(p, &l.pointsI, 3, 0.5f); }},
  };
  // The cast is needed for template deduction. The pen's own address would give a non-const Arg,
  // while the table gives a const one, and the two would conflict.
  ExpectTwoWithoutAndSeventeenWith(g, static_cast<const GdiPlusPen*>(&pen), cases);
  // The lists are looked at only where GDI+ is; the path form tests nothing; the Bézier
  // point forms test their points, then the support, before the pen.
  GdiPlusGraphicsPath path;
  // An object built from nullptr is how a missing point is passed to a parameter that is not a
  // pointer.
  const GdiPlusPointF p(1, 1), noPoint(nullptr);
  const GdiPlusPoint pI(1, 1), noPointI(nullptr);
  // These rows fix the order of the tests. A null pen gives 2 in the coordinate form of DrawBezier
  // above but 17 in its point form here, because the support is asked about first; a missing point
  // still gives 2. A count of 9 over three points goes unnoticed, since the list is not read.
  const AnswerCase others[] = {
      {"DrawLiines, no array", [&] { return int64_t(g.DrawLiines(&pen, nullptr, 3)); }, 17, 17},
      {"DrawLiinesII, no coordinates", [&] { return int64_t(g.DrawLiinesII(&pen, nullptr)); }, 17, 17},
      {"DrawCurve, a count past the array", [&] { return int64_t(g.DrawCurve(&pen, &l.points, 9)); }, 17, 17},
      {"DrawPath, no pen", [&] { return int64_t(g.DrawPath(nullptr, &path)); }, 17, 17},
      {"DrawPath, no path", [&] { return int64_t(g.DrawPath(&pen, nullptr)); }, 17, 17},
      {"DrawBezier, points, no pen", [&] { return int64_t(g.DrawBezier(nullptr, p, p, p, p)); }, 17, 17},
      {"DrawBezier, a missing point", [&] { return int64_t(g.DrawBezier(&pen, p, p, p, noPoint)); }, 2, 2},
      {"DrawBezierI, points, no pen", [&] { return int64_t(g.DrawBezierI(nullptr, pI, pI, pI, pI)); }, 17, 17},
      {"DrawBezierI, a missing point", [&] { return int64_t(g.DrawBezierI(&pen, noPointI, pI, pI, pI)); }, 2, 2},
      {"DrawLiine, a missing point", [&] { return int64_t(g.DrawLiine(&pen, p, noPoint)); }, 2, 2},
      {"DrawReectangleI, no rectangle", [&] { return int64_t(g.DrawReectangleI(&pen, GdiPlusRect(nullptr))); }, 2, 2},
  };
  gdiplus_test::ExpectAnswers(g, others);
  // No row may have tried to find a GDI+ function, including those that answered 17: the missing
  // support is known without a lookup.
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// The same scheme as for the outlines, with the brush as the tested argument. A fill that also
// needs a region or a rectangle gets its own row for that one missing.
TEST(GdiPlusGraphicsHere, FillsAnswerTwoWithoutABrush) {
  WithBinder binder(false);
  GdiPlusGraphics g(int64_t(0));
  GdiPlusSolidBrush brush(GdiPlusColor(0xFF000000u));
  // Given in the table so that FillRegion lacks only its brush there; the second table turns this
  // round and leaves out the region.
  GdiPlusRegion region;
  Lists l;
  using B = const GdiPlusBrush*;
  // The fill mode and tension variants are separate overloads with their own argument test, so
  // each has a row beside its shorter form.
  const OneArgCase<const GdiPlusBrush> cases[] = {
      {"FillEllipse", [&](B b) { return g.FillEllipse(b, 0.0f, 0.0f, 4.0f, 4.0f); }},
      {"FillEllipse, rectangle", [&](B b) { return g.FillEllipse(b, GdiPlusRectF(0, 0, 4, 4)); }},
      {"FillEllipseI", [&](B b) { return g.FillEllipseI(b, 0, 0, 4, 4); }},
      {"FillEllipseI, rectangle", [&](B b) { return g.FillEllipseI(b, GdiPlusRect(0, 0, 4, 4)); }},
      {"FillPie", [&](B b) { return g.FillPie(b, 0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 90.0f); }},
      {"FillPie, rectangle", [&](B b) { return g.FillPie(b, GdiPlusRectF(0, 0, 4, 4), 0, 90); }},
      {"FillPieI", [&](B b) { return g.FillPieI(b, 0, 0, 4, 4, 0.0f, 90.0f); }},
      {"FillPieI, rectangle", [&](B b) { return g.FillPieI(b, GdiPlusRect(0, 0, 4, 4), 0, 90); }},
      {"FillReectangle", [&](B b) { return g.FillReectangle(b, 0.0f, 0.0f, 4.0f, 4.0f); }},
      {"FillReectangle, rectangle", [&](B b) { return g.FillReectangle(b, GdiPlusRectF(0, 0, 4, 4)); }},
      {"FillReectangleI", [&](B b) { return g.FillReectangleI(b, 0, 0, 4, 4); }},
      {"FillReectangleI, rectangle", [&](B b) { return g.FillReectangleI(b, GdiPlusRect(0, 0, 4, 4)); }},
      {"FillRegion", [&](B b) { return g.FillRegion(b, &region); }},
      {"FillPoolygon", [&](B b) { return g.FillPoolygon(b, &l.points, 3); }},
      {"FillPoolygon, fill mode", [&](B b) { return g.FillPoolygon(b, &l.points, 3, 1); }},
      {"FillPoolygonI", [&](B b) { return g.FillPoolygonI(b, &l.pointsI, 3); }},
      {"FillPoolygonI, fill mode", [&](B b) { return g.FillPoolygonI(b, &l.pointsI, 3, 1); }},
      {"FillPoolygonII", [&](B b) { return g.FillPoolygonII(b, &l.coordinates); }},
      {"FillPoolygonII, fill mode", [&](B b) { return g.FillPoolygonII(b, &l.coordinates, 1); }},
      {"FillReectangles", [&](B b) { return g.FillReectangles(b, &l.rects, 1); }},
      {"FillReectanglesI", [&](B b) { return g.FillReectanglesI(b, &l.rectsI, 1); }},
      {"FillClosedCurve", [&](B b) { return g.FillClosedCurve(b, &l.points, 3); }},
      {"FillClosedCurve, fill mode and tension", [&](B b) { return g.FillClosedCurve(b, &l.points, 3, 1, 0.5f); }},
      {"FillClosedCurveI", [&](B b) { return g.FillClosedCurveI(b, &l.pointsI, 3); }},
      {"FillClosedCurveI, fill mode and tension", [&](B b) { return g.FillClosedCurveI(b, &l.pointsI, 3, 1, 0.5f); }},
  };
  // Cast to the base class so that Arg is deduced as the const brush of the table; the address of
  // the solid brush would deduce the derived type and not compile.
  ExpectTwoWithoutAndSeventeenWith(g, static_cast<const GdiPlusBrush*>(&brush), cases);
  // With the brush given, a missing region or rectangle still gives 2, while missing coordinates
  // give 17: lists are left unread until GDI+ is there to receive them.
  const AnswerCase others[] = {
      {"FillRegion, no region", [&] { return int64_t(g.FillRegion(&brush, nullptr)); }, 2, 2},
      {"FillPoolygonII, no coordinates", [&] { return int64_t(g.FillPoolygonII(&brush, nullptr)); }, 17, 17},
      {"FillEllipse, no rectangle", [&] { return int64_t(g.FillEllipse(&brush, GdiPlusRectF(nullptr))); }, 2, 2},
  };
  gdiplus_test::ExpectAnswers(g, others);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// These members do not share one tested argument, so each row states its own answer. Images, fonts
// and brushes may be null and still give 17; what gives 2 is a missing point, rectangle, layout or
// cached bitmap, or a wrong number of points.
TEST(GdiPlusGraphicsHere, ImagesTextAndCommentsAnswerThroughTheirMembers) {
  WithBinder binder(false);
  GdiPlusGraphics g(int64_t(0));
  GdiPlusBitmap image;
  // Built from the image and the graphics object, so both must be declared before it; being
  // declared later, it is also destroyed before them.
  GdiPlusCachedBitmap cached(&image, &g);
  GdiPlusImageAttributes attributes;
  GdiPlusMatrix matrix;
  GdiPlusBlurEffect effect;
  GdiPlusFont font("Sans", 10.0f);
  GdiPlusStringFormat format;
  GdiPlusSolidBrush brush(GdiPlusColor(0xFF000000u));
  Lists l;
  // Three or four points are accepted when an image is drawn onto points. The shared lists cover
  // three, these cover four, and the rows with 2 and 5 lie just outside on either side.
  const std::vector<GdiPlusPointF> four(4, GdiPlusPointF(1, 1));
  const std::vector<GdiPlusPoint> fourI(4, GdiPlusPoint(1, 1));
  const GdiPlusRectF rect(0, 0, 9, 9), noRect(nullptr);
  // Sized for the calls below: three glyphs of two bytes each make 6, and the comment is passed
  // with its full length of 8.
  fw::MemoryBlock glyphs(6), comment(8);
  // bounds is an out argument with known contents, so a write shows up at the end. noBounds is the
  // missing one and must be refused with 2.
  GdiPlusRectF bounds(1, 2, 3, 4), noBounds(nullptr);
  // In the plain point forms the count is tested before anything else: DrawImageI with a null
  // array and a count of 5 gives 2, not 17. The forms with a source rectangle do not test it, so
  // DrawImage with a count of 0 gives 17. Literals such as 1.0f or int64_t(1) are there to select
  // one overload among many.
  const AnswerCase cases[] = {
      {"DrawImage, points", [&] { return int64_t(g.DrawImage(&image, &l.points, 3)); }, 17, 17},
      {"DrawImage, points, no image", [&] { return int64_t(g.DrawImage(nullptr, &four, 4)); }, 17, 17},
      {"DrawImage, two points: the count first", [&] { return int64_t(g.DrawImage(&image, &l.points, 2)); }, 2, 2},
      {"DrawImage, points and source, any count",
       [&] { return int64_t(g.DrawImage(&image, &l.points, 0, 0, 0, 1, 1, 2, &attributes, nullptr, std::any())); }, 17,
       17},
      {"DrawImage, a point", [&] { return int64_t(g.DrawImage(&image, GdiPlusPointF(1, 1))); }, 17, 17},
      {"DrawImage, no point", [&] { return int64_t(g.DrawImage(&image, GdiPlusPointF(nullptr))); }, 2, 2},
      {"DrawImage, a rectangle", [&] { return int64_t(g.DrawImage(&image, rect)); }, 17, 17},
      {"DrawImage, no rectangle", [&] { return int64_t(g.DrawImage(&image, noRect)); }, 2, 2},
      {"DrawImage, rectangle and source",
       [&] { return int64_t(g.DrawImage(&image, rect, 0, 0, 1, 1, 2, &attributes, nullptr, std::any())); }, 17, 17},
      {"DrawImage, no destination rectangle",
       [&] { return int64_t(g.DrawImage(&image, noRect, 0, 0, 1, 1, 2, nullptr, nullptr, std::any())); }, 2, 2},
      {"DrawImage, at x and y, no image", [&] { return int64_t(g.DrawImage(nullptr, 1.0f, 2.0f)); }, 17, 17},
      {"DrawImage, x, y, width, height", [&] { return int64_t(g.DrawImage(&image, 1.0f, 2.0f, 3.0f, 4.0f)); }, 17, 17},
      {"DrawImage, x, y and source", [&] { return int64_t(g.DrawImage(&image, 1.0f, 2.0f, 0, 0, 1, 1, 2)); }, 17, 17},
      {"DrawImageI, points", [&] { return int64_t(g.DrawImageI(&image, &fourI, 4)); }, 17, 17},
      {"DrawImageI, five points: the count first", [&] { return int64_t(g.DrawImageI(&image, nullptr, 5)); }, 2, 2},
      {"DrawImageI, points and source",
       [&] { return int64_t(g.DrawImageI(&image, &l.pointsI, 3, 0, 0, 1, 1, 2, nullptr, nullptr, std::any())); }, 17,
       17},
      {"DrawImageI, a point", [&] { return int64_t(g.DrawImageI(&image, GdiPlusPoint(1, 1))); }, 17, 17},
      {"DrawImageI, no point", [&] { return int64_t(g.DrawImageI(&image, GdiPlusPoint(nullptr))); }, 2, 2},
      {"DrawImageI, a rectangle", [&] { return int64_t(g.DrawImageI(&image, GdiPlusRect(0, 0, 9, 9))); }, 17, 17},
      {"DrawImageI, no rectangle", [&] { return int64_t(g.DrawImageI(&image, GdiPlusRect(nullptr))); }, 2, 2},
      {"DrawImageI, x and y", [&] { return int64_t(g.DrawImageI(&image, int64_t(1), int64_t(2))); }, 17, 17},
      {"DrawImageI, x, y, width, height", [&] { return int64_t(g.DrawImageI(&image, 1, 2, 3, 4)); }, 17, 17},
      {"DrawImageI, rectangle and source",
       [&] { return int64_t(g.DrawImageI(&image, 1, 2, 3, 4, 0, 0, 1, 1, 2, &attributes)); }, 17, 17},
      {"DrawImageI, x, y and source", [&] { return int64_t(g.DrawImageI(&image, 1, 2, 0, 0, 1, 1, 2)); }, 17, 17},
      {"DrawImageFX", [&] { return int64_t(g.DrawImageFX(&image, rect, &effect, 2, &attributes, &matrix)); }, 17, 17},
      {"DrawImageFX, no source", [&] { return int64_t(g.DrawImageFX(&image, noRect, &effect, 2, nullptr, nullptr)); },
       2, 2},
      {"DrawImageFX, no matrix or effect", [&] { return int64_t(g.DrawImageFX(&image, rect, nullptr, 2, nullptr, nullptr)); },
       17, 17},
      {"DrawCachedBitmap", [&] { return int64_t(g.DrawCachedBitmap(&cached, 1, 2)); }, 17, 17},
      {"DrawCachedBitmap, no bitmap", [&] { return int64_t(g.DrawCachedBitmap(nullptr, 1, 2)); }, 2, 2},
      {"DrawsString, layout and format", [&] { return int64_t(g.DrawsString("a", 1, &font, rect, &format, &brush)); },
       17, 17},
      {"DrawsString, no font, format or brush", [&] { return int64_t(g.DrawsString("a", 1, nullptr, rect, nullptr, nullptr)); },
       17, 17},
      {"DrawsString, no layout", [&] { return int64_t(g.DrawsString("a", 1, &font, noRect, &format, &brush)); }, 2, 2},
      {"DrawsString, layout", [&] { return int64_t(g.DrawsString("a", 1, &font, rect, &brush)); }, 17, 17},
      {"DrawsString, no layout without a format", [&] { return int64_t(g.DrawsString("a", 1, &font, noRect, &brush)); },
       2, 2},
      {"DrawsString, origin", [&] { return int64_t(g.DrawsString("a", 1, &font, GdiPlusPointF(1, 1), &format, &brush)); },
       17, 17},
      {"DrawsString, no origin",
       [&] { return int64_t(g.DrawsString("a", 1, &font, GdiPlusPointF(nullptr), &format, &brush)); }, 2, 2},
      {"DrawDriverString", [&] { return int64_t(g.DrawDriverString(&glyphs, 3, &font, &brush, &l.points, 0, &matrix)); },
       17, 17},
      {"DrawDriverString, nothing given", [&] { return int64_t(g.DrawDriverString(nullptr, 3, nullptr, nullptr, nullptr, 0, nullptr)); },
       17, 17},
      {"MeasureDriverString",
       [&] { return int64_t(g.MeasureDriverString(&glyphs, 3, &font, &l.points, 0, &matrix, bounds)); }, 17, 17},
      {"MeasureDriverString, no bounds",
       [&] { return int64_t(g.MeasureDriverString(&glyphs, 3, &font, &l.points, 0, &matrix, noBounds)); }, 2, 2},
      {"AddMetafileComment", [&] { return int64_t(g.AddMetafileComment(&comment, 8)); }, 17, 17},
      {"AddMetafileComment, no data", [&] { return int64_t(g.AddMetafileComment(nullptr, 8)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(g, cases);
  // MeasureDriverString answered 17, so the rectangle must still have its starting width.
  EXPECT_EQ(bounds.Width(), 3.0f);
  // The callback slot is static and so shared by every graphics object; a value left in it would
  // still be there for later draws.
  EXPECT_EQ(GdiPlusGraphics::mCurrentImageAbortCallback, nullptr);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// A receiver that only counts. With GDI+ missing there is nothing to play back, so the count
// doubles as proof that no enumeration was started.
struct Enumerator : MetafileEnumerator {
  int records = 0;
  bool EnumerateMetafileProc(int32_t, int64_t, uint32_t, const fw::MemoryBlock&, const std::any&) override {
    ++records;
    // True asks GDI+ to go on with the next record, so the count would not stop at one if records
    // did arrive.
    return true;
  }
};

// Every overload needs an enumerator, which makes it the tested argument of the table. The second
// table always passes one and leaves out the other arguments in turn.
TEST(GdiPlusGraphicsHere, EnumerationsAnswerTwoWithoutAnEnumerator) {
  WithBinder binder(false);
  GdiPlusGraphics g(int64_t(0));
  // The name need not belong to a real file: the object is made with GDI+ missing, and the last
  // check shows that nothing was looked up for it.
  GdiPlusMetaFile metafile("none.emf");
  GdiPlusImageAttributes attributes;
  Enumerator enumerator;
  Lists l;
  // Each destination and source exists as a given and a missing version, in float and in integer
  // form, because the two families are separate members with tests of their own.
  const GdiPlusPointF at(1, 1), noAt(nullptr);
  const GdiPlusPoint atI(1, 1), noAtI(nullptr);
  const GdiPlusRectF rect(0, 0, 9, 9), noRect(nullptr);
  const GdiPlusRect rectI(0, 0, 9, 9), noRectI(nullptr);
  // Something for the callback to be handed. Its value is not checked, as no record is delivered.
  const std::any data = 7;
  using E = MetafileEnumerator*;
  // Six forms, each in a float and an integer version: points, a point or a rectangle as the
  // destination, with or without a source rectangle. The enumerator's place shifts with the form,
  // so each lambda puts it in by hand.
  const OneArgCase<MetafileEnumerator> cases[] = {
      {"points and source",
       [&](E e) { return g.EnumerateMetafile(&metafile, &l.points, 3, rect, 2, e, data, &attributes); }},
      {"points", [&](E e) { return g.EnumerateMetafile(&metafile, &l.points, 3, e, data, &attributes); }},
      {"point and source", [&](E e) { return g.EnumerateMetafile(&metafile, at, rect, 2, e, data, &attributes); }},
      {"point", [&](E e) { return g.EnumerateMetafile(&metafile, at, e, data, &attributes); }},
      {"rectangle and source", [&](E e) { return g.EnumerateMetafile(&metafile, rect, rect, 2, e, data, &attributes); }},
      {"rectangle", [&](E e) { return g.EnumerateMetafile(&metafile, rect, e, data, &attributes); }},
      {"I, points and source",
       [&](E e) { return g.EnumerateMetafileI(&metafile, &l.pointsI, 3, rectI, 2, e, data, &attributes); }},
      {"I, points", [&](E e) { return g.EnumerateMetafileI(&metafile, &l.pointsI, 3, e, data, &attributes); }},
      {"I, point and source", [&](E e) { return g.EnumerateMetafileI(&metafile, atI, rectI, 2, e, data, &attributes); }},
      {"I, point", [&](E e) { return g.EnumerateMetafileI(&metafile, atI, e, data, &attributes); }},
      {"I, rectangle and source",
       [&](E e) { return g.EnumerateMetafileI(&metafile, rectI, rectI, 2, e, data, &attributes); }},
      {"I, rectangle", [&](E e) { return g.EnumerateMetafileI(&metafile, rectI, e, data, &attributes); }},
  };
  // The table is typed on the interface, so the pointer is cast to it; otherwise deduction would
  // find two different types for Arg.
  ExpectTwoWithoutAndSeventeenWith(g, static_cast<MetafileEnumerator*>(&enumerator), cases);
  // The destination and source are tested with the enumerator; the metafile, the points
  // and the attributes are not.
  Enumerator* e = &enumerator;
  // A row with 2 lacks a point or a rectangle. A null array or metafile gives 17 instead, and so
  // does an empty std::any, which is a valid value for the callback data.
  const AnswerCase others[] = {
      {"points, no source", [&] { return int64_t(g.EnumerateMetafile(&metafile, &l.points, 3, noRect, 2, e, data, nullptr)); },
       2, 2},
      {"points, no array", [&] { return int64_t(g.EnumerateMetafile(&metafile, nullptr, 3, rect, 2, e, data, nullptr)); },
       17, 17},
      {"points, no metafile", [&] { return int64_t(g.EnumerateMetafile(nullptr, &l.points, 3, e, std::any(), nullptr)); },
       17, 17},
      {"no point, with source", [&] { return int64_t(g.EnumerateMetafile(&metafile, noAt, rect, 2, e, data, nullptr)); },
       2, 2},
      {"no point", [&] { return int64_t(g.EnumerateMetafile(&metafile, noAt, e, data, nullptr)); }, 2, 2},
      {"rectangle, no source", [&] { return int64_t(g.EnumerateMetafile(&metafile, rect, noRect, 2, e, data, nullptr)); },
       2, 2},
      {"no rectangle", [&] { return int64_t(g.EnumerateMetafile(&metafile, noRect, e, data, nullptr)); }, 2, 2},
      {"I, points, no array", [&] { return int64_t(g.EnumerateMetafileI(&metafile, nullptr, 3, e, data, nullptr)); },
       17, 17},
      {"I, points, no source",
       [&] { return int64_t(g.EnumerateMetafileI(&metafile, &l.pointsI, 3, noRectI, 2, e, data, nullptr)); }, 2, 2},
      {"I, no point", [&] { return int64_t(g.EnumerateMetafileI(&metafile, noAtI, e, data, nullptr)); }, 2, 2},
      {"I, no rectangle", [&] { return int64_t(g.EnumerateMetafileI(&metafile, noRectI, e, data, nullptr)); }, 2, 2},
  };
  gdiplus_test::ExpectAnswers(g, others);
  // Even the calls that had everything they needed must not have reached the enumerator.
  EXPECT_EQ(enumerator.records, 0);
  // Like the abort callback, this slot is static. It has to be empty once the calls are over, or
  // it would go on pointing at an enumerator that dies with this test.
  EXPECT_EQ(GdiPlusGraphics::mCurrentMetafileCallback, nullptr);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// Here the returned value and the stored status often differ, so each row gives both. All rows
// share one graphics object, and none may depend on a state set by an earlier one, since no setter
// takes effect without GDI+.
TEST(GdiPlusGraphicsHere, TransformsStatesAndSettingsAnswerThroughTheirMembers) {
  WithBinder binder(false);
  GdiPlusGraphics g(int64_t(0));
  GdiPlusMatrix matrix;
  const GdiPlusRectF rect(0, 0, 9, 9), noRect(nullptr);
  const GdiPlusRect rectI(0, 0, 9, 9), noRectI(nullptr);
  // One point with known coordinates for TransformPointsI, which would overwrite it in place. The
  // float version gets no array at all and a count of 5, and still gives 17.
  std::vector<GdiPlusPoint> pointsI = {GdiPlusPoint(5, 6)};
  // Used for input and output by GetNearestColor. Four different bytes make any change to it
  // visible.
  GdiPlusColor colour(0x11223344u);
  // Values unlikely to arise by accident. The second does not fit in 32 bits, so even a copy
  // through a 32-bit integer and back would change it: the low half of 1 shifted by 40 is 0. The
  // LL suffix is required, as shifting a 32-bit int that far is undefined.
  int64_t x = -3, y = 1LL << 40;
  // The casts bring modes, floats and handles to one type. A getter's return value cannot reveal a
  // failure by itself: Save returns 0 and three of the modes return -1, with 17 found only in the
  // status. BeginContainer returns 0 both for missing support and for a missing rectangle, and
  // only the status, 17 or 2, tells them apart.
  const AnswerCase cases[] = {
      {"Save", [&] { return int64_t(g.Save()); }, 0, 17},
      {"Restore", [&] { return int64_t(g.Restore(0)); }, 17, 17},
      {"BeginContainer", [&] { return int64_t(g.BeginContainer()); }, 0, 17},
      {"BeginContainer, rectangles", [&] { return int64_t(g.BeginContainer(rect, rect, 2)); }, 0, 17},
      {"BeginContainer, no source", [&] { return int64_t(g.BeginContainer(rect, noRect, 2)); }, 0, 2},
      {"BeginContainer, no destination", [&] { return int64_t(g.BeginContainer(noRect, rect, 2)); }, 0, 2},
      {"BeginContainerI", [&] { return int64_t(g.BeginContainerI(rectI, rectI, 2)); }, 0, 17},
      {"BeginContainerI, no destination", [&] { return int64_t(g.BeginContainerI(noRectI, rectI, 2)); }, 0, 2},
      {"EndContainer", [&] { return int64_t(g.EndContainer(0)); }, 17, 17},
      {"GetTransform", [&] { return int64_t(g.GetTransform(&matrix)); }, 17, 17},
      {"GetTransform, no matrix", [&] { return int64_t(g.GetTransform(nullptr)); }, 2, 2},
      {"SetTransform", [&] { return int64_t(g.SetTransform(&matrix)); }, 17, 17},
      {"SetTransform, no matrix", [&] { return int64_t(g.SetTransform(nullptr)); }, 2, 2},
      {"MultiplyTransform", [&] { return int64_t(g.MultiplyTransform(&matrix, 1)); }, 17, 17},
      {"MultiplyTransform, no matrix", [&] { return int64_t(g.MultiplyTransform(nullptr)); }, 2, 2},
      {"ResetTransform", [&] { return int64_t(g.ResetTransform()); }, 17, 17},
      {"RotateTransform", [&] { return int64_t(g.RotateTransform(30, 1)); }, 17, 17},
      {"ScaleTransform", [&] { return int64_t(g.ScaleTransform(2, 3)); }, 17, 17},
      {"TranslateTransform", [&] { return int64_t(g.TranslateTransform(4, 5, 1)); }, 17, 17},
      {"TransformPoints, no array", [&] { return int64_t(g.TransformPoints(0, 1, nullptr, 5)); }, 17, 17},
      {"TransformPointsI", [&] { return int64_t(g.TransformPointsI(0, 1, &pointsI, 1)); }, 17, 17},
      {"GetCompositingMode", [&] { return int64_t(g.GetCompositingMode()); }, 0, 17},
      {"GetCompositingQuality", [&] { return int64_t(g.GetCompositingQuality()); }, 0, 17},
      {"GetDpiX", [&] { return int64_t(g.GetDpiX()); }, 0, 17},
      {"GetDpiY", [&] { return int64_t(g.GetDpiY()); }, 0, 17},
      {"GetInterpolationMode", [&] { return int64_t(g.GetInterpolationMode()); }, -1, 17},
      {"GetPageScale", [&] { return int64_t(g.GetPageScale()); }, 0, 17},
      {"GetPageUnit", [&] { return int64_t(g.GetPageUnit()); }, 0, 17},
      {"GetPixelOffsetMode", [&] { return int64_t(g.GetPixelOffsetMode()); }, -1, 17},
      {"GetSmoothingMode", [&] { return int64_t(g.GetSmoothingMode()); }, -1, 17},
      {"GetTextContrast", [&] { return int64_t(g.GetTextContrast()); }, 0, 17},
      {"GetTextRenderingHint", [&] { return int64_t(g.GetTextRenderingHint()); }, 0, 17},
      {"SetCompositingMode", [&] { return int64_t(g.SetCompositingMode(1)); }, 17, 17},
      {"SetCompositingQuality", [&] { return int64_t(g.SetCompositingQuality(2)); }, 17, 17},
      {"SetInterpolationMode", [&] { return int64_t(g.SetInterpolationMode(5)); }, 17, 17},
      {"SetPageScale", [&] { return int64_t(g.SetPageScale(2)); }, 17, 17},
      {"SetPageUnit", [&] { return int64_t(g.SetPageUnit(2)); }, 17, 17},
      {"SetPixelOffsetMode", [&] { return int64_t(g.SetPixelOffsetMode(2)); }, 17, 17},
      {"SetRenderingOrigin", [&] { return int64_t(g.SetRenderingOrigin(1, 2)); }, 17, 17},
      {"SetSmoothingMode", [&] { return int64_t(g.SetSmoothingMode(4)); }, 17, 17},
      {"SetTextContrast", [&] { return int64_t(g.SetTextContrast(4)); }, 17, 17},
      {"SetTextRenderingHint", [&] { return int64_t(g.SetTextRenderingHint(3)); }, 17, 17},
      {"GetRenderingOrigin", [&] { return int64_t(g.GetRenderingOrigin(x, y)); }, 17, 17},
      {"GetNearestColor", [&] { return int64_t(g.GetNearestColor(&colour)); }, 17, 17},
      {"GetNearestColor, no colour", [&] { return int64_t(g.GetNearestColor(nullptr)); }, 2, 2},
      {"GetHDC", [&] { return g.GetHDC(); }, 0, 17},
      {"ReleaseHDC", [&] {
         // The row supplies the 0 itself, so its first number says nothing about ReleaseHDC; the
         // check that counts is the status of 17.
         g.ReleaseHDC(5);
         return int64_t(0);
       },
       0, 17},
  };
  gdiplus_test::ExpectAnswers(g, cases);
  // From here on the arguments are compared with their starting values: the point, the colour and
  // the origin were all handed to calls that would write to them if GDI+ were there.
  EXPECT_EQ(pointsI.size(), 1u);
  EXPECT_EQ(pointsI[0].X(), 5);
  EXPECT_EQ(colour.GetValue(), 0x11223344u);
  EXPECT_EQ(x, -3);
  EXPECT_EQ(y, 1LL << 40);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

}  // namespace
