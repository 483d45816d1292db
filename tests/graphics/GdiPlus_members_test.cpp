// Every wrapper member of the GDI+ binding where GDI+ is missing: a missing required
// argument answers 2, anything else 17 or the member's start value; the status is read
// once by GetLastStatus; nothing is looked up (constructors and destructors included);
// the members that bind at once raise function-not-found.
#include <gtest/gtest.h>

#include <functional>

#include "graphics/GdiPlus.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/GdiPlusBinderFixture.h"
#include "tests/graphics/GdiPlusMemberNames.h"

namespace {

using gdiplus_test::AnswerCase;
using gdiplus_test::WithBinder;

// The wrappers a row's member runs on, one of each class.
struct Objects {
  // The int64_t cast picks the device-context constructor, which leaves the status at 0, while a
  // pen built without GDI+ already holds 17. The wrappers therefore start with different statuses,
  // and the two table tests read the old one away with GetLastStatus before they run a row.
  GdiPlusGraphics graphics{int64_t(0)};
  GdiPlusPen pen{GdiPlusColor(), 1.0f};
  // Rows of the base brush run on a solid brush, just as the Image rows run on a bitmap and the
  // Effect rows on a blur effect: InvokeRow is called through GdiPlusObject, so a derived wrapper
  // can serve its base's table.
  GdiPlusSolidBrush brush{GdiPlusColor()};
  GdiPlusLinearGradientBrush gradient;
  GdiPlusCustomLineCap cap{nullptr, nullptr, 0, 0};
  GdiPlusStringFormat format;
  // The rows listed under the label "Font" are the family's, and they run on this object. An
  // expected answer for one of them has to say "Font" as its class.
  GdiPlusFontFamily family;
  GdiPlusFontCollection collection;
  GdiPlusGraphicsPath path;
  GdiPlusBitmap bitmap;
  GdiPlusImageAttributes attributes;
  GdiPlusMatrix matrix;
  GdiPlusRegion region;
  GdiPlusBlurEffect effect;
  GdiPlusMetaFile metafile{"none.emf"};

  // Ties a label to a live wrapper and to the table of its members. The pointer and the span own
  // nothing, so an entry is usable only as long as the Objects it came from.
  struct Class {
    // The key that Expected::cls is compared with. It is the short label, such as "Pen", and not
    // the C++ class name.
    const char* name;
    GdiPlusObject* object;
    std::span<const GdiMember> rows;
  };
  // Builds the list anew at each call, with pointers into this very Objects. The object must stay
  // where it is and outlive the list, which is why the tests keep it in a local beside the loop.
  std::vector<Class> classes() {
    return {{"Graphics", &graphics, GdiPlusGraphics::Members()},
            {"Pen", &pen, GdiPlusPen::Members()},
            {"Brush", &brush, GdiPlusBrush::Members()},
            {"LinearGradientBrush", &gradient, GdiPlusLinearGradientBrush::Members()},
            {"CustomLineCap", &cap, GdiPlusCustomLineCap::Members()},
            {"StringFormat", &format, GdiPlusStringFormat::Members()},
            {"Font", &family, GdiPlusFontFamily::Members()},
            {"FontCollection", &collection, GdiPlusFontCollection::Members()},
            {"GraphicsPath", &path, GdiPlusGraphicsPath::Members()},
            {"Image", &bitmap, GdiPlusImage::Members()},
            {"ImageAttributes", &attributes, GdiPlusImageAttributes::Members()},
            {"Matrix", &matrix, GdiPlusMatrix::Members()},
            {"Region", &region, GdiPlusRegion::Members()},
            {"Effect", &effect, GdiPlusEffect::Members()},
            {"Metafile", &metafile, std::span<const GdiMember>(kMetafileMembers)}};
  }
};

// What a member answers here where no call of its own can express the case, run through
// its row: class, member, overload, the argument left out (-1: none) and the status. The
// pen's colour setter takes its colour by reference, so only its row can leave it out.
struct Expected {
  // Must equal a Class::name; a label that matches none stops the table test at its first
  // assertion.
  const char* cls;
  const char* member;
  // Tells apart rows that share a member name. The search compares both, so a wrong number counts
  // as no such member.
  int overload;
  // Handed to InvokeRow as it is, as a zero-based position among the member's arguments.
  int nilArg;
  // Expected twice over: as the value InvokeRow returns and as the status GetLastStatus then gives
  // once.
  int32_t status;
};
// Traced for its row: the label "Pen" finds the pen, "SetColor" with overload 1 finds the row, and
// argument 0 is left out. The call must return 2, the first GetLastStatus must give 2 and the
// second 0. The last test of the file searches this table too, by label and member name.
const Expected kExpected[] = {
    {"Pen", "SetColor", 1, 0, 2},
};

// Looks each expected answer up in two steps, first the class by its label and then the row by
// name and overload, and runs it through InvokeRow. Return value, stored status and the emptying
// of the status are all checked.
TEST(GdiPlusMembers, TheExpectedAnswersHereWithNothingLookedUp) {
  WithBinder binder(false);  // unsupported, as here, but watching the look-ups
  Objects o;
  auto classes = o.classes();
  // From here on the record holds just the look-ups the rows make. Whatever the building of the
  // wrappers did is dropped; constructors have a test of their own.
  binder->lookups.clear();
  for (const auto& e : kExpected) {
    SCOPED_TRACE(testing::Message() << e.cls << "." << e.member << " #" << e.overload << " nil " << e.nilArg);
    // Both names are C strings, so one side is made a std::string to compare the characters. A
    // plain == would compare the two addresses.
    auto cls = std::find_if(classes.begin(), classes.end(), [&](auto& c) { return std::string(c.name) == e.cls; });
    // ASSERT and not EXPECT, because the next statement dereferences cls. A failure ends the test,
    // so later entries of the table are not run.
    ASSERT_NE(cls, classes.end());
    auto row = std::find_if(cls->rows.begin(), cls->rows.end(),
                            [&](const GdiMember& r) { return r.member == e.member && r.overload == e.overload; });
    ASSERT_NE(row, cls->rows.end()) << "no such member in the table";
    // Empties the status left by construction or by an earlier entry on the same object. Otherwise
    // an old 17 could be taken for this call's answer.
    cls->object->GetLastStatus();
    // The null last argument means that no result value is asked for; only the status counts here.
    EXPECT_EQ(cls->object->InvokeRow(*row, e.nilArg, nullptr), e.status);
    EXPECT_EQ(cls->object->GetLastStatus(), e.status);
    // The second read proves that the first one reset the status to 0.
    EXPECT_EQ(cls->object->GetLastStatus(), 0);
  }
  // The streamed text is evaluated only when the check fails, and then the list has at least one
  // entry, so front() is never called on an empty list.
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// Sweeps the tables themselves instead of a list of expectations, so a row added to a class's
// table is covered without touching this test. Each row is run once with all its arguments and
// then once more for each required argument, with that one left out.
TEST(GdiPlusMembers, EveryRowAnswersUnsupportedOrStaysQuiet) {
  WithBinder binder(false);
  Objects o;
  // Counts the rows really run. If the tables were empty or all their rows were skipped, the loops
  // would pass without checking anything; the check after them catches that.
  int rows = 0;
  for (auto& cls : o.classes()) {
    for (const GdiMember& row : cls.rows) {
      // Rows with this flag do not ask about support first. They bind at once and raise
      // function-not-found, so they have no status to compare and are tested separately below.
      if (row.flags & kGdiNoSupportTest) continue;
      SCOPED_TRACE(testing::Message() << cls.name << "." << row.member << " #" << int(row.overload));
      cls.object->GetLastStatus();
      // A marker unlike a usual start value. A Value row that never writes its result leaves 99
      // behind and fails the comparison below, unless its start value happens to be 99.
      int64_t out = 99;
      const int32_t s = cls.object->InvokeRow(row, -1, &out);
      EXPECT_EQ(s, 17);
      // Rows of other result kinds are not held to a start value, so out is looked at for Value
      // rows alone.
      if (row.result == GdiResult::Value) { EXPECT_EQ(out, row.start) << "the start value"; }
      // The & binds tighter than the conditional, so this reads (flags & quiet) ? 0 : 17. A quiet
      // row still returns 17, as checked above, but stores nothing.
      EXPECT_EQ(cls.object->GetLastStatus(), row.flags & kGdiQuietUnsupported ? 0 : 17);
      // The letter at position k describes argument k, and 'N' marks one that must be given. A row
      // with 'N' at positions 0 and 2 is run twice more, first without argument 0 and then without
      // argument 2.
      for (size_t k = 0; k < row.args.size(); ++k) {
        if (row.args[k] != 'N') continue;
        // The missing argument wins over the missing library: the answer is 2 although the same
        // row with all its arguments gave 17.
        EXPECT_EQ(cls.object->InvokeRow(row, int(k), nullptr), 2) << "argument " << k;
        // This holds for quiet rows as well. Being quiet drops the stored 17, not the 2 for a
        // missing argument. The read also leaves the status at 0 for the next round.
        EXPECT_EQ(cls.object->GetLastStatus(), 2);
      }
      ++rows;
    }
  }
  EXPECT_GT(rows, 0) << "the sweep ran over no row";
  EXPECT_TRUE(binder->lookups.empty());
}

// Checks what construction alone leaves behind. Which status it is depends on whether a
// constructor looks at its arguments or asks about support first, and some do neither.
TEST(GdiPlusMembers, ConstructorsAndDestructorsHereStoreNothingOrSeventeen) {
  // Declared outside the inner block, so the binder is still watching when the wrappers in that
  // block are destroyed. The look-ups are checked after the block for the same reason.
  WithBinder binder(false);
  {
    GdiPlusGraphics g(int64_t(5));
    // The 5 given as device context does not turn into a handle; without GDI+ the wrapper stays at
    // 0.
    EXPECT_EQ(g.Handle(), 0);
    EXPECT_EQ(g.GetLastStatus(), 0) << "the device-context constructor stores nothing";
    // A missing image still yields an object to ask. The failure is found in its status and not in
    // a null result.
    EXPECT_EQ(GdiPlusGraphics::FromImage(nullptr)->GetLastStatus(), 2);
    // The same device context given twice makes two distinct wrappers, so a caller cannot count on
    // getting an earlier one back.
    EXPECT_NE(GdiPlusGraphics::FromHDC(1), GdiPlusGraphics::FromHDC(1));
    // The status was 0 before this call, so the 0 read next shows that Flush stores no 17, unlike
    // most drawing calls in these tests.
    g.Flush();
    EXPECT_EQ(g.GetLastStatus(), 0);
    EXPECT_EQ(GdiPlusGraphics::GetHalftonePalette(), 0);
    // The cast is needed to choose the colour overload, since the pen also has one that takes a
    // brush pointer. A bare nullptr would not say which is meant.
    GdiPlusPen nilColour(static_cast<const GdiPlusColor*>(nullptr), 1.0f);
    EXPECT_EQ(nilColour.GetLastStatus(), 17) << "the pen asks about support before it looks at the colour";
    GdiPlusPen pen(GdiPlusColor(), 2.0f);
    EXPECT_EQ(pen.GetLastStatus(), 17);
    // The int64_t casts steer these calls to the intended metafile overloads, which differ in
    // whether a handle, a frame or a file name comes next.
    EXPECT_EQ(GdiPlusMetaFile(int64_t(1), int64_t(3), "drawn").GetLastStatus(), 17);
    EXPECT_EQ(GdiPlusMetaFile("out.emf", int64_t(1), GdiPlusRectF(0, 0, 5, 5), 6, 3, "d").GetLastStatus(), 17);
    EXPECT_EQ(GdiPlusMetaFile(int64_t(1), GdiPlusRect(nullptr), 6, 3, "d").GetLastStatus(), 17)
        << "the frame is not looked at without GDI+";
    // The region looks at its rectangle before it asks about support, so a missing one gives 2.
    // The metafile above is given a missing rectangle too and answers 17, because it asks in the
    // other order.
    EXPECT_EQ(GdiPlusRegion(GdiPlusRect(nullptr)).GetLastStatus(), 2);
    EXPECT_EQ(GdiPlusRegion(GdiPlusRectF(1, 2, 3, 4)).GetLastStatus(), 17);
    // The native handle 9 is not taken over as the wrapper's own: a region comes back, but with
    // handle 0.
    EXPECT_EQ(GdiPlusRegion::FromHRGN(9)->Handle(), 0);
    GdiPlusMatrix m;
    // The rotation fails with 17 and still records its angle. Changing the order so that the
    // support check returns before the field is written would break the next line.
    EXPECT_EQ(m.Rotate(30), 17);
    EXPECT_EQ(m.angle, 30.0f);
    EXPECT_EQ(m.RotateAt(45, nullptr, 1), 17) << "the centre is not read";
    // The angle is replaced and not added up: after 30 and then 45 it is 45, not 75.
    EXPECT_EQ(m.angle, 45.0f);
    // The rectangle-and-points forms read neither here.
    EXPECT_EQ(GdiPlusMatrix(GdiPlusRectF(nullptr), nullptr).GetLastStatus(), 17);
    EXPECT_EQ(GdiPlusMatrix(GdiPlusRect(nullptr), nullptr).GetLastStatus(), 17);
    // A list of a single point gives the same 17 as no list at all, so neither the presence nor
    // the length of the list is judged before support is.
    const std::vector<GdiPlusPoint> one = {GdiPlusPoint(1, 2)};
    EXPECT_EQ(GdiPlusMatrix(GdiPlusRect(0, 0, 4, 4), &one).GetLastStatus(), 17);
    // Without GDI+ there is no allocator to call, so a request for 64 bytes answers a null address
    // instead of raising.
    EXPECT_EQ(GdiPlusBase::Alloc(64), 0);
    // No allocation gave the address 1234. The call has to come back without looking up the
    // function that would free it.
    GdiPlusBase::Free(1234);
    EXPECT_FALSE(GdiPlusBase::IsGdiPlusSupported());
  }
  // Stands after the block on purpose: by now the destructors of the wrappers have run, so a
  // look-up made in one of them is in the list.
  EXPECT_TRUE(binder->lookups.empty()) << "a destructor looked " << binder->lookups.front() << " up";
}

// Fills every out argument with a recognisable value, calls the getter and checks that the value
// is still there. A caller who ignores the 17 thus goes on with its own data and not with
// half-written results.
TEST(GdiPlusMembers, OutArgumentsKeepWhatTheyHeld) {
  GdiPlusSolidBrush brush{GdiPlusColor(0xFF010203u)};
  // Chosen unlike the brush's own 0xFF010203, so a getter that copied the colour the wrapper was
  // built with would be noticed.
  GdiPlusColor colour(0x11223344u);
  EXPECT_EQ(brush.GetColor(&colour), 17);
  EXPECT_EQ(colour.GetValue(), 0x11223344u);
  GdiPlusMatrix m;
  // One element is enough to show that the list is neither cleared, resized nor overwritten.
  std::vector<float> elements = {9};
  EXPECT_EQ(m.GetElements(elements), 17);
  EXPECT_EQ(elements, std::vector<float>{9});
  GdiPlusGraphics g(int64_t(0));
  std::vector<GdiPlusPointF> pts = {GdiPlusPointF(1, 2)};
  // The count 5 is larger than the list of one point. Without GDI+ the answer is 17 before the two
  // are compared, and the list keeps its size.
  EXPECT_EQ(g.TransformPoints(0, 1, &pts, 5), 17) << "the count is not looked at here";
  EXPECT_EQ(pts.size(), 1u);
  GdiPlusGraphicsPath path;
  GdiPlusPathData data;
  // A set count shows that the data object is not reset on the way to the 17.
  data.Count = 3;
  EXPECT_EQ(path.GetPathData(&data), 17);
  EXPECT_EQ(data.Count, 3);
  // Here the argument is checked first: no data object gives 2, although the same call with one
  // gave 17 just above.
  EXPECT_EQ(path.GetPathData(nullptr), 2);
  std::string name = "kept";
  GdiPlusFontFamily family;
  EXPECT_EQ(family.GetFamilyName(name), 17);
  EXPECT_EQ(name, "kept");
}

// Runs the overloads of MeasureString side by side because they treat missing arguments
// differently. The layout form answers 17 even without its rectangles, while the forms with an
// origin or a size answer 2 when a required one is missing. MeasureCharacterRanges needs its
// layout and refuses a negative count, but takes a count of 0.
TEST(GdiPlusMembers, TextMeasuringHereKeepsWhatTheCallerGave) {
  GdiPlusGraphics g(int64_t(0));
  // A rectangle built from nullptr stands for a missing one. It is a named variable because the
  // bounds are also an out argument of the calls below.
  GdiPlusRectF bounds(1, 2, 3, 4), none(nullptr);
  GdiPlusSizeF out(5, 6);
  // Two different negative values, which no count could be, so a write to either or a mix-up of
  // the two would show.
  int64_t fitted = -7, lines = -8;
  const GdiPlusPointF origin(1, 1);
  const GdiPlusSizeF size(9, 9);
  GdiPlusFont font("Sans", 10.0f);
  GdiPlusStringFormat format;
  // The overloads have different parameter lists, so each call is wrapped in a function without
  // arguments. The lambdas capture by reference: all rows share the same out variables, and the
  // checks after the loop cover every row at once.
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int32_t status;
  } cases[] = {
      {"layout, nil layout", [&] { return g.MeasureString("a", 1, nullptr, none, nullptr, bounds, fitted, lines); }, 17},
      {"layout, nil bounds", [&] { return g.MeasureString("a", 1, nullptr, GdiPlusRectF(), nullptr, none); }, 17},
      {"origin and size, nil size", [&] { return g.MeasureString("a", 1, nullptr, origin, GdiPlusSizeF(nullptr), nullptr, bounds); }, 2},
      {"origin and size, nil bounds", [&] { return g.MeasureString("a", 1, nullptr, origin, size, nullptr, none, fitted); }, 2},
      {"origin and size", [&] { return g.MeasureString("a", 1, nullptr, origin, size, nullptr, bounds, fitted, lines); }, 17},
      {"origin alone, nil origin", [&] { return g.MeasureString("a", 1, nullptr, GdiPlusPointF(nullptr), nullptr, bounds); }, 2},
      {"origin alone, no font or format", [&] { return g.MeasureString("a", 1, nullptr, origin, nullptr, bounds); }, 17},
      {"size, nil out size",
       [&] {
         // The out size is where the result would be written, so the missing one is made as a
         // local variable inside the lambda.
         GdiPlusSizeF nil(nullptr);
         return g.MeasureString("a", 1, nullptr, size, nullptr, nil);
       },
       2},
      {"size", [&] { return g.MeasureString("a", 1, nullptr, size, nullptr, out, fitted, lines); }, 17},
      {"layout, nil layout, no counts", [&] { return g.MeasureString("a", 1, nullptr, none, nullptr, bounds); }, 17},
      {"layout, nil bounds, one count", [&] { return g.MeasureString("a", 1, nullptr, GdiPlusRectF(), nullptr, none, fitted); }, 17},
      {"origin and size, nil bounds, no counts", [&] { return g.MeasureString("a", 1, nullptr, origin, size, nullptr, none); }, 2},
      {"origin and size, nil size, one count",
       [&] { return g.MeasureString("a", 1, nullptr, origin, GdiPlusSizeF(nullptr), nullptr, bounds, fitted); }, 2},
      {"origin and size, nil origin",
       [&] { return g.MeasureString("a", 1, nullptr, GdiPlusPointF(nullptr), size, nullptr, bounds, fitted, lines); }, 2},
      {"origin alone, nil bounds", [&] { return g.MeasureString("a", 1, &font, origin, &format, none); }, 2},
      {"origin alone, no font", [&] { return g.MeasureString("a", 1, nullptr, origin, &format, bounds); }, 17},
      {"origin alone, no format", [&] { return g.MeasureString("a", 1, &font, origin, nullptr, bounds); }, 17},
      {"size, nil size, one count",
       [&] { return g.MeasureString("a", 1, nullptr, GdiPlusSizeF(nullptr), nullptr, out, fitted); }, 2},
      {"ranges, nil layout", [&] { return g.MeasureCharacterRanges("a", 1, nullptr, none, nullptr, 0, nullptr); }, 2},
      {"ranges, count -1", [&] { return g.MeasureCharacterRanges("a", 1, nullptr, GdiPlusRectF(), nullptr, -1, nullptr); }, 2},
      {"ranges, count 0 without regions",
       [&] { return g.MeasureCharacterRanges("a", 1, nullptr, GdiPlusRectF(), nullptr, 0, nullptr); }, 17},
  };
  // Each status is looked for in three steps: returned by the call, stored in the graphics, and
  // gone after one read. The last step also leaves the graphics clean for the next row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.status);
    EXPECT_EQ(g.GetLastStatus(), c.status);
    EXPECT_EQ(g.GetLastStatus(), 0);
  }
  // None of the rows that were given real out arguments may have written to them, including those
  // that failed with 2.
  EXPECT_EQ(bounds.Width(), 3);
  EXPECT_EQ(out.Width(), 5);
  EXPECT_EQ(out.Height(), 6);
  EXPECT_EQ(fitted, -7);
  EXPECT_EQ(lines, -8);
}

// Sets two orders of checking against each other: GetPathPoints asks about support before it looks
// at its array, Warp looks at its source rectangle first.
TEST(GdiPlusMembers, PathPointsAndWarpHere) {
  GdiPlusGraphicsPath path;
  std::vector<GdiPlusPointF> kept = {GdiPlusPointF(1, 2)};
  // Four points are asked for with room for one. The call ends with 17 before the count matters,
  // so the list keeps its single point.
  EXPECT_EQ(path.GetPathPoints(&kept, 4), 17);
  EXPECT_EQ(path.GetPathPoints(nullptr, 4), 17);
  EXPECT_EQ(kept.size(), 1u);
  // The points and the matrix are missing as well, but the 2 comes from the rectangle: with a real
  // rectangle and the others still missing, the call below answers 17.
  EXPECT_EQ(path.Warp(nullptr, 4, GdiPlusRectF(nullptr), nullptr, 0, 0.25f), 2);
  EXPECT_EQ(path.GetLastStatus(), 2);
  EXPECT_EQ(path.Warp(nullptr, 4, GdiPlusRectF(0, 0, 1, 1), nullptr, 0, 0.25f), 17) << "no list built here";
  EXPECT_EQ(path.GetLastStatus(), 17);
}

// The path's answers here through its own members.
TEST(GdiPlusMembers, PathsAnswerHereThroughTheirMembers) {
  // Watches the look-ups over the whole test. The calls go through the real members and not
  // through InvokeRow, so their signatures and overloads are checked by the build itself.
  WithBinder binder(false);
  GdiPlusGraphicsPath path, other;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusMatrix matrix;
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 2.0f);
  GdiPlusFontFamily family;
  GdiPlusStringFormat format;
  const std::vector<GdiPlusPointF> points = {GdiPlusPointF(1, 2), GdiPlusPointF(3, 4)};
  const std::vector<GdiPlusPoint> pointsI = {GdiPlusPoint(1, 2), GdiPlusPoint(3, 4)};
  const std::vector<GdiPlusRectF> rects = {GdiPlusRectF(0, 0, 1, 1)};
  const std::vector<GdiPlusRect> rectsI = {GdiPlusRect(0, 0, 1, 1)};
  const std::vector<int64_t> flat = {1, 2, 3, 4};
  // The lists to read into start with one known entry each, so that a clear, a resize or a write
  // is visible afterwards.
  std::vector<GdiPlusPointF> readPoints = {GdiPlusPointF(5, 6)};
  std::vector<GdiPlusPoint> readPointsI = {GdiPlusPoint(5, 6)};
  std::vector<int32_t> types = {7};
  GdiPlusPathData data;
  // The second of each pair is built from nullptr and plays the missing out argument, which must
  // give 2. The first is real, must give 17 and must keep its values.
  GdiPlusPointF last(8, 9), noPoint(nullptr);
  GdiPlusRectF bounds(1, 1, 1, 1), noBounds(nullptr);
  GdiPlusRect boundsI(1, 1, 1, 1), noBoundsI(nullptr);
  // Each entry holds a name, the call, the answer it must return and the status it must leave. The
  // answers are cast to int64_t so that booleans, numbers and statuses fit one type; a returned
  // object is reduced to 1 or 0 by comparing it with nullptr. So {"Clone", ..., 0, 17} means that
  // no object comes back and 17 is stored.
  const AnswerCase cases[] = {
      {"Clone", [&] { return int64_t(path.Clone() != nullptr); }, 0, 17},
      {"AddArc", [&] { return int64_t(path.AddArc(0, 0, 4, 4, 0, 90)); }, 17, 17},
      {"AddArcI", [&] { return int64_t(path.AddArcI(0, 0, 4, 4, 0, 90)); }, 17, 17},
      {"AddBezier", [&] { return int64_t(path.AddBezier(&points, 2)); }, 17, 17},
      {"AddBezierI", [&] { return int64_t(path.AddBezierI(&pointsI, 2)); }, 17, 17},
      {"AddBezierI2", [&] { return int64_t(path.AddBezierI2(&flat, 1, 1)); }, 17, 17},
      {"AddClosedCurve", [&] { return int64_t(path.AddClosedCurve(&points, 2)); }, 17, 17},
      {"AddClosedCurveI", [&] { return int64_t(path.AddClosedCurveI(&pointsI, 2)); }, 17, 17},
      {"AddClosedCurveI2", [&] { return int64_t(path.AddClosedCurveI2(&flat, 1, 1, 0.5f)); }, 17, 17},
      {"AddCurve", [&] { return int64_t(path.AddCurve(&points, 2)); }, 17, 17},
      {"AddCurveI", [&] { return int64_t(path.AddCurveI(&pointsI, 2)); }, 17, 17},
      {"AddEllipse", [&] { return int64_t(path.AddEllipse(0, 0, 4, 4)); }, 17, 17},
      {"AddEllipseI", [&] { return int64_t(path.AddEllipseI(0, 0, 4, 4)); }, 17, 17},
      {"AddLine", [&] { return int64_t(path.AddLine(0, 0, 4, 4)); }, 17, 17},
      {"AddLineI", [&] { return int64_t(path.AddLineI(0, 0, 4, 4)); }, 17, 17},
      {"AddLines", [&] { return int64_t(path.AddLines(&points, 2)); }, 17, 17},
      {"AddLinesI", [&] { return int64_t(path.AddLinesI(&pointsI, 2)); }, 17, 17},
      {"AddLinesI2", [&] { return int64_t(path.AddLinesI2(&flat)); }, 17, 17},
      {"AddPie", [&] { return int64_t(path.AddPie(0, 0, 4, 4, 0, 90)); }, 17, 17},
      {"AddPieI", [&] { return int64_t(path.AddPieI(0, 0, 4, 4, 0, 90)); }, 17, 17},
      {"AddPolygon", [&] { return int64_t(path.AddPolygon(&points, 2)); }, 17, 17},
      {"AddPolygonI", [&] { return int64_t(path.AddPolygonI(&pointsI, 2)); }, 17, 17},
      {"AddPolygonI2", [&] { return int64_t(path.AddPolygonI2(&flat, 1, 1)); }, 17, 17},
      {"AddRectangle, no rectangle", [&] { return int64_t(path.AddRectangle(GdiPlusRectF(nullptr))); }, 2, 2},
      {"AddRectangle", [&] { return int64_t(path.AddRectangle(GdiPlusRectF(0, 0, 1, 1))); }, 17, 17},
      {"AddRectangleI, no rectangle", [&] { return int64_t(path.AddRectangleI(GdiPlusRect(nullptr))); }, 2, 2},
      {"AddRectangleI", [&] { return int64_t(path.AddRectangleI(GdiPlusRect(0, 0, 1, 1))); }, 17, 17},
      {"AddRectangles", [&] { return int64_t(path.AddRectangles(&rects, 1)); }, 17, 17},
      {"AddRectanglesI", [&] { return int64_t(path.AddRectanglesI(&rectsI, 1)); }, 17, 17},
      {"AddString, no layout",
       [&] { return int64_t(path.AddString("a", -1, &family, 0, 10, GdiPlusRect(nullptr), &format)); }, 2, 2},
      {"AddString", [&] { return int64_t(path.AddString("a", -1, &family, 0, 10, GdiPlusRect(0, 0, 9, 9), &format)); },
       17, 17},
      {"AddPath, no path", [&] { return int64_t(path.AddPath(nullptr, true)); }, 2, 2},
      {"ClearMarkers", [&] { return int64_t(path.ClearMarkers()); }, 17, 17},
      {"CloseFigure", [&] { return int64_t(path.CloseFigure()); }, 17, 17},
      {"CloseAllFigures", [&] { return int64_t(path.CloseAllFigures()); }, 17, 17},
      {"StartFigure", [&] { return int64_t(path.StartFigure()); }, 17, 17},
      {"SetMarker", [&] { return int64_t(path.SetMarker()); }, 17, 17},
      {"Reset", [&] { return int64_t(path.Reset()); }, 17, 17},
      {"Reverse", [&] { return int64_t(path.Reverse()); }, 17, 17},
      {"SetFillMode", [&] { return int64_t(path.SetFillMode(1)); }, 17, 17},
      {"GetFillMode", [&] { return int64_t(path.GetFillMode()); }, 0, 17},
      {"GetPointCount", [&] { return path.GetPointCount(); }, 0, 17},
      {"GetPathData, no data", [&] { return int64_t(path.GetPathData(nullptr)); }, 2, 2},
      {"GetPathPoints, no array: looked at only after GDI+", [&] { return int64_t(path.GetPathPoints(nullptr, 1)); },
       17, 17},
      {"GetPathPointsI", [&] { return int64_t(path.GetPathPointsI(&readPointsI, 1)); }, 17, 17},
      {"GetPathTypes", [&] { return int64_t(path.GetPathTypes(&types, 1)); }, 17, 17},
      {"GetLastPoint, no point", [&] { return int64_t(path.GetLastPoint(noPoint)); }, 2, 2},
      {"GetLastPoint", [&] { return int64_t(path.GetLastPoint(last)); }, 17, 17},
      {"GetBounds, no rectangle", [&] { return int64_t(path.GetBounds(noBounds, &matrix, &pen)); }, 2, 2},
      {"GetBounds", [&] { return int64_t(path.GetBounds(bounds, &matrix, &pen)); }, 17, 17},
      {"GetBoundsI, no rectangle", [&] { return int64_t(path.GetBoundsI(noBoundsI, &matrix, &pen)); }, 2, 2},
      {"GetBoundsI", [&] { return int64_t(path.GetBoundsI(boundsI, &matrix, &pen)); }, 17, 17},
      {"Warp, no source rectangle",
       [&] { return int64_t(path.Warp(&points, 2, GdiPlusRectF(nullptr), &matrix, 0, 0.25f)); }, 2, 2},
      {"Warp, no matrix", [&] { return int64_t(path.Warp(&points, 2, GdiPlusRectF(0, 0, 1, 1), nullptr, 0, 0.25f)); },
       17, 17},
      {"Warp, no points", [&] { return int64_t(path.Warp(nullptr, 2, GdiPlusRectF(0, 0, 1, 1), &matrix, 0, 0.25f)); },
       17, 17},
      {"Transform, no matrix", [&] { return int64_t(path.Transform(nullptr)); }, 2, 2},
      {"Transform", [&] { return int64_t(path.Transform(&matrix)); }, 17, 17},
      {"Flatten, no matrix", [&] { return int64_t(path.Flatten(nullptr, 0.25f)); }, 17, 17},
      {"Widen, no pen", [&] { return int64_t(path.Widen(nullptr, &matrix, 0.25f)); }, 2, 2},
      {"Outline", [&] { return int64_t(path.Outline(&matrix, 0.25f)); }, 17, 17},
      {"IsVisible", [&] { return int64_t(path.IsVisible(1.0f, 2.0f, &g)); }, 0, 17},
      {"IsVisibleI", [&] { return int64_t(path.IsVisibleI(int64_t(1), int64_t(2), &g)); }, 0, 17},
      {"IsOutlineVisible", [&] { return int64_t(path.IsOutlineVisible(1.0f, 2.0f, &pen, &g)); }, 0, 17},
      {"IsOutlineVisibleI", [&] { return int64_t(path.IsOutlineVisibleI(int64_t(1), int64_t(2), &pen, &g)); }, 0,
       17},
  };
  // The first argument is the wrapper whose stored status goes with the answers, so a table may
  // only hold calls made on that wrapper or calls meant to leave its status alone.
  gdiplus_test::ExpectAnswers(path, cases);
  // The getters above answered 17, so what they were given to fill must be as it was set up.
  EXPECT_EQ(readPointsI.size(), 1u);
  EXPECT_EQ(types, std::vector<int32_t>{7});
  EXPECT_EQ(last.X(), 8.0f);
  EXPECT_EQ(bounds.Width(), 1.0f);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// The brushes' answers here through their own members, so that a missing member or
// overload does not build.
TEST(GdiPlusMembers, BrushesAnswerHereThroughTheirMembers) {
  // Three brushes with three tables, because each kind has members of its own. A brush's status
  // lives in the wrapper, so every table is run against the brush it calls.
  WithBinder binder(false);
  GdiPlusSolidBrush solid(GdiPlusColor(0xFF000000u));
  GdiPlusHatchBrush hatch(1, nullptr);
  GdiPlusBitmap image;
  GdiPlusTextureBrush texture(&image, 0);
  GdiPlusMatrix matrix;
  GdiPlusColor colour(0x11223344u);
  int32_t type = -1;
  // Clone of the solid brush returns a status and hands the copy back through this pointer. The
  // second pointer keeps the same object, so comparing the two later tells whether Clone replaced
  // the target.
  auto target = std::make_shared<GdiPlusBrush>();
  const auto held = target;
  // Clone and Type return 17 but leave the stored status at 0, so the return value is the one
  // place to see their failure. The colour members do both: they return the status and store it.
  const AnswerCase solidCases[] = {
      {"Clone keeps its status nowhere", [&] { return int64_t(solid.Clone(target)); }, 17, 0},
      {"Type keeps its status nowhere", [&] { return int64_t(solid.Type(type)); }, 17, 0},
      {"SetColor, no colour", [&] { return int64_t(solid.SetColor(nullptr)); }, 2, 2},
      {"SetColor", [&] { return int64_t(solid.SetColor(colour)); }, 17, 17},
      {"GetColor, no colour", [&] { return int64_t(solid.GetColor(nullptr)); }, 2, 2},
      {"GetColor", [&] { return int64_t(solid.GetColor(&colour)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(solid, solidCases);
  EXPECT_EQ(target, held);
  // The type is also an out argument; -1 would have been replaced by any brush type written.
  EXPECT_EQ(type, -1);
  const AnswerCase hatchCases[] = {
      {"GetHatchStyle", [&] { return int64_t(hatch.GetHatchStyle()); }, 0, 17},
      {"GetForegroundColor, no colour", [&] { return int64_t(hatch.GetForegroundColor(nullptr)); }, 2, 2},
      {"GetForegroundColor", [&] { return int64_t(hatch.GetForegroundColor(&colour)); }, 17, 17},
      {"GetBackgroundColor, no colour", [&] { return int64_t(hatch.GetBackgroundColor(nullptr)); }, 2, 2},
      {"GetBackgroundColor", [&] { return int64_t(hatch.GetBackgroundColor(&colour)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(hatch, hatchCases);
  // Checked after two tables because both use this one colour as out argument: the solid brush's
  // GetColor and the hatch brush's foreground and background getters.
  EXPECT_EQ(colour.GetValue(), 0x11223344u);
  // The matrix members look at their argument before support, so no matrix gives 2 and a real one
  // 17. Where the order argument is left off, the call goes through the member's default, which is
  // thereby built too.
  const AnswerCase textureCases[] = {
      {"GetImage", [&] { return int64_t(texture.GetImage() != nullptr); }, 0, 17},
      {"GetWrapMode", [&] { return int64_t(texture.GetWrapMode()); }, 0, 17},
      {"SetWrapMode", [&] { return int64_t(texture.SetWrapMode(1)); }, 17, 17},
      {"GetTransform, no matrix", [&] { return int64_t(texture.GetTransform(nullptr)); }, 2, 2},
      {"GetTransform", [&] { return int64_t(texture.GetTransform(&matrix)); }, 17, 17},
      {"SetTransform, no matrix", [&] { return int64_t(texture.SetTransform(nullptr)); }, 2, 2},
      {"SetTransform", [&] { return int64_t(texture.SetTransform(&matrix)); }, 17, 17},
      {"MultiplyTransform, no matrix", [&] { return int64_t(texture.MultiplyTransform(nullptr, 1)); }, 2, 2},
      {"MultiplyTransform", [&] { return int64_t(texture.MultiplyTransform(&matrix)); }, 17, 17},
      {"ResetTransform", [&] { return int64_t(texture.ResetTransform()); }, 17, 17},
      {"RotateTransform", [&] { return int64_t(texture.RotateTransform(30, 1)); }, 17, 17},
      {"ScaleTransform", [&] { return int64_t(texture.ScaleTransform(2, 3)); }, 17, 17},
      {"TranslateTransform", [&] { return int64_t(texture.TranslateTransform(4, 5)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(texture, textureCases);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// The metafile's answers here through its own members and constructors.
TEST(GdiPlusMembers, MetafilesAnswerHereThroughTheirMembers) {
  // Constructors come first, each checked for the handle and status it leaves, then the members of
  // one metafile, among them the static ones that have no object to store a status in.
  WithBinder binder(false);
  const Metafile::WmfPlaceableFileHeader placeable;
  // Keeps a way to make the metafile and not the metafile itself. Each one is built inside the
  // loop under its own trace, so a failure names its constructor, and it is destroyed before the
  // next is made.
  struct Made {
    const char* name;
    // Lambdas that capture nothing need no outside data. The ones with [&] use the placeable
    // header above, which must outlive this table.
    std::function<std::unique_ptr<GdiPlusMetaFile>()> make;
  } made[] = {
      {"from a native metafile", [] { return std::make_unique<GdiPlusMetaFile>(int64_t(1), true); }},
      {"recording in an integer frame",
       [] { return std::make_unique<GdiPlusMetaFile>(int64_t(1), GdiPlusRect(0, 0, 5, 5), 6, 3, "d"); }},
      {"recording without a frame is no error",
       [] { return std::make_unique<GdiPlusMetaFile>(int64_t(1), GdiPlusRectF(nullptr), 6, 3, "d"); }},
      {"recording without one", [] { return std::make_unique<GdiPlusMetaFile>(int64_t(1), int64_t(3), "d"); }},
      {"from a native WMF", [&] { return std::make_unique<GdiPlusMetaFile>(int64_t(1), placeable, false); }},
      {"recording a file in an integer frame",
       [] { return std::make_unique<GdiPlusMetaFile>("out.emf", int64_t(1), GdiPlusRect(0, 0, 5, 5), 6, 3, "d"); }},
      {"recording a file in a frame",
       [] { return std::make_unique<GdiPlusMetaFile>("out.emf", int64_t(1), GdiPlusRectF(0, 0, 5, 5), 6, 3, "d"); }},
      {"recording an unnamed file", [] { return std::make_unique<GdiPlusMetaFile>("", int64_t(1), int64_t(3), "d"); }},
      {"from a WMF file", [&] { return std::make_unique<GdiPlusMetaFile>("in.wmf", placeable); }},
  };
  for (const auto& m : made) {
    SCOPED_TRACE(m.name);
    auto mf = m.make();
    // Every constructor listed ends alike: no handle, 17 stored once. That includes the missing
    // frame and the empty file name, which are not reported as argument errors here.
    EXPECT_EQ(mf->Handle(), 0);
    EXPECT_EQ(mf->GetLastStatus(), 17);
    EXPECT_EQ(mf->GetLastStatus(), 0);
  }
  GdiPlusMetaFile mf("none.emf");
  GdiPlusMetafileHeader header;
  // For the static entries the expected status is 0 although they return 2 or 17. They are run
  // against mf to show that they do not touch the status of an unrelated metafile.
  const AnswerCase cases[] = {
      {"header, none to fill", [&] { return int64_t(mf.GdipGetMetafileHeaderFromMetafile(nullptr)); }, 2, 2},
      {"header", [&] { return int64_t(mf.GdipGetMetafileHeaderFromMetafile(&header)); }, 17, 17},
      {"SetDownLevelRasterizationLimit", [&] { return int64_t(mf.SetDownLevelRasterizationLimit(1)); }, 17, 17},
      {"GetDownLevelRasterizationLimit", [&] { return mf.GetDownLevelRasterizationLimit(); }, 0, 17},
      {"GetHENHMETAFILE", [&] { return mf.GetHENHMETAFILE(); }, 0, 17},
      {"PlayRecord", [&] { return int64_t(mf.PlayRecord(1, 0, 0, nullptr)); }, 17, 17},
      // The shared members answer and record nothing.
      {"EmfToWmfBits, no buffer", [] { return int64_t(GdiPlusMetaFile::EmfToWmfBits(1, 8, nullptr, 8, 0)); }, 2, 0},
      {"EmfToWmfBits",
       [] {
         // The buffer is as large as the size passed along with it, 8 bytes, so nothing but the
         // absence of GDI+ can explain the 17.
         fw::MemoryBlock buffer(8);
         return int64_t(GdiPlusMetaFile::EmfToWmfBits(1, 8, &buffer, 8, 0));
       },
       17, 0},
      {"header of a native metafile, none to fill", [] { return int64_t(GdiPlusMetaFile::GetMetafileHeader(1, nullptr)); },
       2, 0},
      {"header of a native metafile", [&] { return int64_t(GdiPlusMetaFile::GetMetafileHeader(1, &header)); }, 17, 0},
  };
  gdiplus_test::ExpectAnswers(mf, cases);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// The matrix's answers here through its own members.
TEST(GdiPlusMembers, MatricesAnswerHereThroughTheirMembers) {
  // The yes-or-no members answer 0 both for a missing argument and for missing GDI+. Only the
  // stored status tells them apart: Equals leaves 2 without another matrix and 17 with one.
  WithBinder binder(false);
  GdiPlusMatrix m, other;
  std::vector<float> elements = {9};
  std::vector<GdiPlusPointF> points = {GdiPlusPointF(1, 2)};
  std::vector<GdiPlusPoint> pointsI = {GdiPlusPoint(1, 2)};
  // Members that return a status give the same number twice, as answer and as stored status. For
  // those returning an object or a boolean the answer is 0 and the reason stands in the status
  // alone.
  const AnswerCase cases[] = {
      {"Clone", [&] { return int64_t(m.Clone() != nullptr); }, 0, 17},
      {"Equals, no other", [&] { return int64_t(m.Equals(nullptr)); }, 0, 2},
      {"Equals", [&] { return int64_t(m.Equals(&other)); }, 0, 17},
      {"IsIdentity", [&] { return int64_t(m.IsIdentity()); }, 0, 17},
      {"IsInvertible", [&] { return int64_t(m.IsInvertible()); }, 0, 17},
      {"Invert", [&] { return int64_t(m.Invert()); }, 17, 17},
      {"Multiply, no other", [&] { return int64_t(m.Multiply(nullptr, 1)); }, 2, 2},
      {"Multiply", [&] { return int64_t(m.Multiply(&other)); }, 17, 17},
      {"GetElements", [&] { return int64_t(m.GetElements(elements)); }, 17, 17},
      {"SetElements", [&] { return int64_t(m.SetElements(1, 0, 0, 1, 5, 6)); }, 17, 17},
      {"Rotate", [&] { return int64_t(m.Rotate(30, 1)); }, 17, 17},
      {"Scale", [&] { return int64_t(m.Scale(2, 3)); }, 17, 17},
      {"Shear", [&] { return int64_t(m.Shear(1, 2, 1)); }, 17, 17},
      {"Translate", [&] { return int64_t(m.Translate(4, 5)); }, 17, 17},
      {"TransformPoints", [&] { return int64_t(m.TransformPoints(&points, 1)); }, 17, 17},
      {"TransformPoints, integer", [&] { return int64_t(m.TransformPoints(&pointsI, 1)); }, 17, 17},
      {"TransformVectors", [&] { return int64_t(m.TransformVectors(&points, 1)); }, 17, 17},
      {"TransformVectors, integer", [&] { return int64_t(m.TransformVectors(&pointsI, 1)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(m, cases);
  // One value in a list meant for a whole matrix: had the getter cleared or refilled it, the
  // comparison would fail.
  EXPECT_EQ(elements, std::vector<float>{9});
  EXPECT_EQ(points[0].X(), 1.0f);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// The line cap's and the string format's answers here through their own members.
TEST(GdiPlusMembers, LineCapsAndStringFormatsAnswerHereThroughTheirMembers) {
  // Covers two unrelated wrappers in one test, each with a table of its own, since the status is
  // kept per object.
  WithBinder binder(false);
  GdiPlusCustomLineCap cap{nullptr, nullptr, 0, 0};
  // Different markers for the two caps, so a write to either and a swap between them are both
  // noticed.
  int32_t start = -1, end = -2;
  const AnswerCase capCases[] = {
      {"Clone", [&] { return int64_t(cap.Clone() != nullptr); }, 0, 17},
      {"GetBaseCap", [&] { return int64_t(cap.GetBaseCap()); }, 0, 17},
      {"GetBaseInset", [&] { return int64_t(cap.GetBaseInset()); }, 0, 17},
      {"GetStrokeJoin", [&] { return int64_t(cap.GetStrokeJoin()); }, 0, 17},
      {"GetWidthScale", [&] { return int64_t(cap.GetWidthScale()); }, 0, 17},
      {"GetStrokeCaps", [&] { return int64_t(cap.GetStrokeCaps(start, end)); }, 17, 17},
      {"SetStrokeCaps", [&] { return int64_t(cap.SetStrokeCaps(1, 2)); }, 17, 17},
      {"SetBaseCap", [&] { return int64_t(cap.SetBaseCap(2)); }, 17, 17},
      {"SetBaseInset", [&] { return int64_t(cap.SetBaseInset(0.5f)); }, 17, 17},
      {"SetStrokeJoin", [&] { return int64_t(cap.SetStrokeJoin(1)); }, 17, 17},
      {"SetWidthScale", [&] { return int64_t(cap.SetWidthScale(2)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(cap, capCases);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(end, -2);
  GdiPlusStringFormat format;
  float firstOffset = 3;
  // Not empty at the start, so that GetTabStops emptying it can be seen. A SetTabStops run after
  // that is given a count of 1 with an empty list and must still answer 17.
  std::vector<float> stops = {1};
  const std::vector<GdiPlusCharacterRange> ranges = {GdiPlusCharacterRange(0, 1)};
  const AnswerCase formatCases[] = {
      {"Clone of no source: it goes as 0", [&] { return int64_t(format.Clone(nullptr) != nullptr); }, 0, 17},
      {"GetAlignment", [&] { return int64_t(format.GetAlignment()); }, 0, 17},
      {"SetAlignment", [&] { return int64_t(format.SetAlignment(1)); }, 17, 17},
      {"GetFormatFlags", [&] { return int64_t(format.GetFormatFlags()); }, 0, 17},
      {"SetFormatFlags", [&] { return int64_t(format.SetFormatFlags(4)); }, 17, 17},
      {"GetHotkeyPrefix", [&] { return int64_t(format.GetHotkeyPrefix()); }, 0, 17},
      {"SetHotkeyPrefix", [&] { return int64_t(format.SetHotkeyPrefix(1)); }, 17, 17},
      {"GetLineAlignment", [&] { return int64_t(format.GetLineAlignment()); }, 0, 17},
      {"SetLineAlignment", [&] { return int64_t(format.SetLineAlignment(1)); }, 17, 17},
      {"GetTrimming", [&] { return int64_t(format.GetTrimming()); }, 0, 17},
      {"SetTrimming", [&] { return int64_t(format.SetTrimming(3)); }, 17, 17},
      {"GetMeasurableCharacterRangeCount", [&] { return format.GetMeasurableCharacterRangeCount(); }, 0, 17},
      {"SetMeasurableCharacterRanges", [&] { return int64_t(format.SetMeasurableCharacterRanges(1, &ranges)); }, 17, 17},
      {"GetTabStopCount", [&] { return format.GetTabStopCount(); }, 0, 17},
      {"GetTabStops", [&] { return int64_t(format.GetTabStops(1, firstOffset, &stops)); }, 17, 17},
      {"SetTabStops", [&] { return int64_t(format.SetTabStops(0, 1, &stops)); }, 17, 17},  // not read here
      {"GetDigitSubstitutionLanguage", [&] { return format.GetDigitSubstitutionLanguage(); }, 0, 17},
      {"GetDigitSubstitutionMethod", [&] { return int64_t(format.GetDigitSubstitutionMethod()); }, 0, 17},
      {"SetDigitSubstitution", [&] { return int64_t(format.SetDigitSubstitution(9, 2)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(format, formatCases);
  EXPECT_EQ(firstOffset, 3.0f);
  // An exception to the rule that out arguments keep what they held: the list is cleared before
  // support is asked about, while the first offset, passed in the same call, keeps its 3. Callers
  // lose old tab stops even when the call fails.
  EXPECT_TRUE(stops.empty()) << "the tab stops are emptied first";
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// The fonts', families' and collections' answers here through their own members.
TEST(GdiPlusMembers, FontsAnswerHereThroughTheirMembers) {
  // Goes from family to font to collection and then to the shared generic families, which are not
  // tied to one object and report by a null pointer instead of a status.
  WithBinder binder(false);
  GdiPlusFontFamily family;
  GdiPlusFont font(&family, 10.0f);
  GdiPlusFontCollection collection;
  std::string name = "kept";
  // GetFamily would hand its result back through this pointer. The second pointer to the same
  // object shows afterwards that it was not exchanged.
  auto kept = std::make_shared<GdiPlusFontFamily>();
  const auto before = kept;
  std::vector<std::shared_ptr<GdiPlusFontFamily>> families;
  // A count of families cannot be negative, so -1 stays recognisable as the caller's own value.
  int64_t found = -1;
  const AnswerCase familyCases[] = {
      {"GetEmHeight", [&] { return family.GetEmHeight(0); }, 0, 17},
      {"GetCellAscent", [&] { return family.GetCellAscent(0); }, 0, 17},
      {"GetCellDescent", [&] { return family.GetCellDescent(0); }, 0, 17},
      {"GetLineSpacing", [&] { return family.GetLineSpacing(0); }, 0, 17},
      {"IsStyleAvailable", [&] { return int64_t(family.IsStyleAvailable(0)); }, 0, 17},
      {"GetFamilyName", [&] { return int64_t(family.GetFamilyName(name)); }, 17, 17},
      {"Clone", [&] { return int64_t(family.Clone() != nullptr); }, 0, 17},
  };
  gdiplus_test::ExpectAnswers(family, familyCases);
  EXPECT_EQ(name, "kept");
  // GetHeight has one overload for a graphics and one for a resolution. The cast picks the first
  // with no graphics given, and the float literal picks the second.
  const AnswerCase fontCases[] = {
      {"GetSize", [&] { return int64_t(font.GetSize()); }, 0, 17},
      {"GetStyle", [&] { return int64_t(font.GetStyle()); }, 0, 17},
      {"GetUnit", [&] { return int64_t(font.GetUnit()); }, 0, 17},
      {"GetHeight on no graphics", [&] { return int64_t(font.GetHeight(static_cast<const GdiPlusObject*>(nullptr))); },
       0, 17},
      {"GetHeight at a resolution", [&] { return int64_t(font.GetHeight(96.0f)); }, 0, 17},
      {"GetFamily", [&] { return int64_t(font.GetFamily(kept)); }, 17, 17},
      {"Clone", [&] { return int64_t(font.Clone() != nullptr); }, 0, 17},
  };
  gdiplus_test::ExpectAnswers(font, fontCases);
  EXPECT_EQ(kept, before);
  const AnswerCase collectionCases[] = {
      {"GetFamilyCount", [&] { return collection.GetFamilyCount(); }, 0, 17},
      {"GetFamilies", [&] { return int64_t(collection.GetFamilies(1, &families, found)); }, 17, 17},
      {"GetFamilies, no array: looked at only where GDI+ is",
       [&] { return int64_t(collection.GetFamilies(1, nullptr, found)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(collection, collectionCases);
  // Both GetFamilies calls had this as out argument, with and without an array, and neither may
  // set it to 0.
  EXPECT_EQ(found, -1);
  // The made ones: a native font where GDI+ is missing asks nothing of the system first;
  // a name finds no family and no stand-in here.
  EXPECT_EQ(GdiPlusFont(int64_t(1), int64_t(2)).GetLastStatus(), 17);
  // A font made by family name ends with the same 17 as one made from native handles, since there
  // is no family to find.
  EXPECT_EQ(GdiPlusFont("Sans", 10.0f).GetLastStatus(), 17);
  EXPECT_EQ(GdiPlusInstalledFontCollection().GetLastStatus(), 17);
  // The generic families are shared by the whole process. Without the reset, one created by an
  // earlier test could be returned here, and the null checks below would depend on the order of
  // the tests.
  GdiPlusFontFamily::ResetSharedForTests();
  // Null and not a wrapper holding 17: a caller has no object to ask for a status and must test
  // the pointer itself.
  EXPECT_EQ(GdiPlusFontFamily::GenericMonospace(), nullptr);
  EXPECT_EQ(GdiPlusFontFamily::GenericSansSerif(), nullptr);
  EXPECT_EQ(GdiPlusFontFamily::GenericSerif(), nullptr);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// The image attributes' answers here through their own members.
TEST(GdiPlusMembers, ImageAttributesAnswerHereThroughTheirMembers) {
  // Most of these members take no pointer and can only answer 17. Those that need a matrix, a
  // colour key or a palette are run with and without it, to show that the argument is judged
  // first.
  WithBinder binder(false);
  GdiPlusImageAttributes a;
  GdiPlusColorMatrix matrix;
  const GdiPlusColor low(0xFF000000u), high(0xFFFFFFFFu);
  GdiPlus::ColorPalette palette;
  // One entry, matching the count of 1 passed to SetRemapTable.
  const std::vector<GdiPlus::ColorMap> map(1);
  // Two members need two arguments at once. SetColorMatrices without the grey matrix and
  // SetColorKey without the high colour both give 2, so having the first argument does not make up
  // for the second.
  const AnswerCase cases[] = {
      {"Clone", [&] { return int64_t(a.Clone() != nullptr); }, 0, 17},
      {"Reset", [&] { return int64_t(a.Reset()); }, 17, 17},
      {"SetToIdentity", [&] { return int64_t(a.SetToIdentity(1)); }, 17, 17},
      {"SetColorMatrix, no matrix", [&] { return int64_t(a.SetColorMatrix(nullptr)); }, 2, 2},
      {"SetColorMatrix", [&] { return int64_t(a.SetColorMatrix(&matrix)); }, 17, 17},
      {"SetColorMatrices, the grey one alone missing", [&] { return int64_t(a.SetColorMatrices(&matrix, nullptr)); },
       2, 2},
      {"SetColorMatrices", [&] { return int64_t(a.SetColorMatrices(&matrix, &matrix, 1)); }, 17, 17},
      {"ClearColorMatrix", [&] { return int64_t(a.ClearColorMatrix()); }, 17, 17},
      {"ClearColorMatrices", [&] { return int64_t(a.ClearColorMatrices()); }, 17, 17},
      {"SetColorKey, no high colour", [&] { return int64_t(a.SetColorKey(&low, nullptr)); }, 2, 2},
      {"SetColorKey", [&] { return int64_t(a.SetColorKey(&low, &high)); }, 17, 17},
      {"ClearColorKey", [&] { return int64_t(a.ClearColorKey()); }, 17, 17},
      {"SetThreshold", [&] { return int64_t(a.SetThreshold(0.5f)); }, 17, 17},
      {"ClearThreshold", [&] { return int64_t(a.ClearThreshold()); }, 17, 17},
      {"SetGamma", [&] { return int64_t(a.SetGamma(2.2f)); }, 17, 17},
      {"ClearGamma", [&] { return int64_t(a.ClearGamma()); }, 17, 17},
      {"SetNoOp", [&] { return int64_t(a.SetNoOp()); }, 17, 17},
      {"ClearNoOp", [&] { return int64_t(a.ClearNoOp()); }, 17, 17},
      {"SetOutputChannel", [&] { return int64_t(a.SetOutputChannel(1)); }, 17, 17},
      {"ClearOutputChannel", [&] { return int64_t(a.ClearOutputChannel()); }, 17, 17},
      {"SetOutputChannelColorProfile", [&] { return int64_t(a.SetOutputChannelColorProfile("sRGB.icc")); }, 17, 17},
      {"ClearOutputChannelColorProfile", [&] { return int64_t(a.ClearOutputChannelColorProfile()); }, 17, 17},
      {"SetRemapTable", [&] { return int64_t(a.SetRemapTable(1, &map)); }, 17, 17},
      {"ClearRemapTable", [&] { return int64_t(a.ClearRemapTable()); }, 17, 17},
      {"SetWrapMode", [&] { return int64_t(a.SetWrapMode(1)); }, 17, 17},
      {"GetAdjustedPalette, no palette", [&] { return int64_t(a.GetAdjustedPalette(nullptr, 1)); }, 2, 2},
      {"GetAdjustedPalette", [&] { return int64_t(a.GetAdjustedPalette(&palette, 1)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(a, cases);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// The pen's answers here through its own members.
TEST(GdiPlusMembers, PensAnswerHereThroughTheirMembers) {
  // The pen mixes both orders of checking, so a missing argument does not always give 2. The
  // constructors and GetColor ask about support first and give 17; SetBrush and the matrix members
  // look at the argument first and give 2.
  WithBinder binder(false);
  // The cast chooses the brush overload, as the pen can also be built from a colour pointer.
  EXPECT_EQ(GdiPlusPen(static_cast<const GdiPlusBrush*>(nullptr), 1.0f).GetLastStatus(), 17)
      << "the pen asks about support before it looks at the brush";
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 2.0f);
  GdiPlusSolidBrush brush(0xFF000000u);
  GdiPlusMatrix matrix;
  GdiPlusCustomLineCap cap;
  // Two values for the count of 2 used in the dash and compound calls, so the count and the list
  // agree.
  std::vector<float> values = {1, 2};
  // The custom caps show the difference between getter and setter. GetCustomStartCap needs a cap
  // to fill, so none gives 2. SetCustomStartCap takes a missing cap as an allowed value, goes on
  // to the support check and gives 17.
  const AnswerCase cases[] = {
      {"Clone", [&] { return int64_t(pen.Clone() != nullptr); }, 0, 17},
      {"GetBrush", [&] { return int64_t(pen.GetBrush() != nullptr); }, 0, 17},
      {"SetBrush, no brush", [&] { return int64_t(pen.SetBrush(nullptr)); }, 2, 2},
      {"SetBrush", [&] { return int64_t(pen.SetBrush(&brush)); }, 17, 17},
      {"GetColor, no colour: support first", [&] { return int64_t(pen.GetColor(nullptr)); }, 17, 17},
      {"SetColor", [&] { return int64_t(pen.SetColor(GdiPlusColor(0xFF336699u))); }, 17, 17},
      {"GetWidth", [&] { return int64_t(pen.GetWidth()); }, 0, 17},
      {"SetWidth", [&] { return int64_t(pen.SetWidth(3)); }, 17, 17},
      {"GetAlignment", [&] { return int64_t(pen.GetAlignment()); }, 0, 17},
      {"SetAlignment", [&] { return int64_t(pen.SetAlignment(1)); }, 17, 17},
      {"GetDashCap", [&] { return int64_t(pen.GetDashCap()); }, 0, 17},
      {"SetDashCap", [&] { return int64_t(pen.SetDashCap(2)); }, 17, 17},
      {"GetDashStyle", [&] { return int64_t(pen.GetDashStyle()); }, 0, 17},
      {"SetDashStyle", [&] { return int64_t(pen.SetDashStyle(1)); }, 17, 17},
      {"GetStartCap", [&] { return int64_t(pen.GetStartCap()); }, 0, 17},
      {"SetStartCap", [&] { return int64_t(pen.SetStartCap(2)); }, 17, 17},
      {"GetEndCap", [&] { return int64_t(pen.GetEndCap()); }, 0, 17},
      {"SetEndCap", [&] { return int64_t(pen.SetEndCap(2)); }, 17, 17},
      {"SetLineCap", [&] { return int64_t(pen.SetLineCap(1, 2, 0)); }, 17, 17},
      {"GetLineJoin", [&] { return int64_t(pen.GetLineJoin()); }, 0, 17},
      {"SetLineJoin", [&] { return int64_t(pen.SetLineJoin(1)); }, 17, 17},
      {"GetPenType", [&] { return int64_t(pen.GetPenType()); }, 0, 17},
      {"GetDashOffset", [&] { return int64_t(pen.GetDashOffset()); }, 0, 17},
      {"SetDashOffset", [&] { return int64_t(pen.SetDashOffset(0.5f)); }, 17, 17},
      {"GetMiterLimit", [&] { return int64_t(pen.GetMiterLimit()); }, 0, 17},
      {"SetMiterLimit", [&] { return int64_t(pen.SetMiterLimit(4)); }, 17, 17},
      {"GetCustomStartCap, no cap", [&] { return int64_t(pen.GetCustomStartCap(nullptr)); }, 2, 2},
      {"SetCustomStartCap, no cap", [&] { return int64_t(pen.SetCustomStartCap(nullptr)); }, 17, 17},
      {"GetCustomEndCap, no cap", [&] { return int64_t(pen.GetCustomEndCap(nullptr)); }, 2, 2},
      {"GetCustomEndCap", [&] { return int64_t(pen.GetCustomEndCap(&cap)); }, 17, 17},
      {"SetCustomEndCap", [&] { return int64_t(pen.SetCustomEndCap(&cap)); }, 17, 17},
      {"GetDashPatternCount", [&] { return pen.GetDashPatternCount(); }, 0, 17},
      {"GetDashPattern", [&] { return int64_t(pen.GetDashPattern(&values, 2)); }, 17, 17},
      {"SetDashPattern", [&] { return int64_t(pen.SetDashPattern(&values, 2)); }, 17, 17},
      {"GetCompoundArrayCount", [&] { return pen.GetCompoundArrayCount(); }, 0, 17},
      {"GetCompoundArray", [&] { return int64_t(pen.GetCompoundArray(&values, 2)); }, 17, 17},
      {"SetCompoundArray", [&] { return int64_t(pen.SetCompoundArray(&values, 2)); }, 17, 17},
      {"GetTransform, no matrix", [&] { return int64_t(pen.GetTransform(nullptr)); }, 2, 2},
      {"GetTransform", [&] { return int64_t(pen.GetTransform(&matrix)); }, 17, 17},
      {"SetTransform, no matrix", [&] { return int64_t(pen.SetTransform(nullptr)); }, 2, 2},
      {"MultiplyTransform, no matrix", [&] { return int64_t(pen.MultiplyTransform(nullptr, 1)); }, 2, 2},
      {"MultiplyTransform", [&] { return int64_t(pen.MultiplyTransform(&matrix)); }, 17, 17},
      {"ResetTransform", [&] { return int64_t(pen.ResetTransform()); }, 17, 17},
      {"RotateTransform", [&] { return int64_t(pen.RotateTransform(30, 1)); }, 17, 17},
      {"ScaleTransform", [&] { return int64_t(pen.ScaleTransform(2, 3)); }, 17, 17},
      {"TranslateTransform", [&] { return int64_t(pen.TranslateTransform(4, 5)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(pen, cases);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// Gathers cases that fit no single class: fills and clears that take missing arguments in
// different ways, a surface made on an image, what brush constructors leave, and the abort
// question.
TEST(GdiPlusMembers, FillsClearsBrushesAndTheAbortEntryHere) {
  WithBinder binder(false);
  GdiPlusGraphics g(int64_t(0));
  GdiPlusGraphicsPath path;
  GdiPlusSolidBrush brush(GdiPlusColor(0xFF000000u));
  const GdiPlusColor colour(0xFF336699u);
  // FillPath asks about support before it looks at the brush or the path, so leaving out either
  // one still gives 17.
  const AnswerCase cases[] = {
      {"path fill, no brush", [&] { return int64_t(g.FillPath(nullptr, &path)); }, 17, 17},
      {"path fill, no path", [&] { return int64_t(g.FillPath(&brush, nullptr)); }, 17, 17},
      {"clear to a value", [&] { return int64_t(g.Clear(0xFF000000u)); }, 17, 17},
      {"clear to a colour", [&] { return int64_t(g.Clear(&colour)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(g, cases);
  // Stores a fresh 17 just before the Clear that throws. The status read after the throw must be
  // this one; a Clear that stored anything of its own would have replaced it.
  g.FillPath(nullptr, nullptr);
  // The cast selects the overload taking a colour pointer and not the one taking an ARGB number. A
  // missing colour is raised as an exception here, not answered with 2.
  EXPECT_THROW(g.Clear(static_cast<const GdiPlusColor*>(nullptr)), fw::NilObjectException);
  EXPECT_EQ(g.GetLastStatus(), 17) << "the missing colour stores nothing";
  // An image's surface: a missing image leaves 2, any other stores nothing here.
  GdiPlusBitmap image;
  // Three checks follow from these two: no image leaves 2, reading it resets it to 0, and a real
  // image leaves 0 from the start, although GDI+ is just as absent for it.
  GdiPlusGraphics noImage(static_cast<const GdiPlusImage*>(nullptr)), onImage(&image);
  EXPECT_EQ(noImage.GetLastStatus(), 2);
  EXPECT_EQ(noImage.GetLastStatus(), 0);
  EXPECT_EQ(onImage.GetLastStatus(), 0);
  // Hatches read no colour here; solid brushes record nothing.
  struct Made {
    // Each entry pairs a constructor with the status it must leave. The brush is made within the
    // loop, so the status read there is the one of its construction.
    const char* name;
    std::function<std::unique_ptr<GdiPlusBrush>()> make;
    int32_t status;
  } made[] = {
      {"hatch, no colours", [] { return std::make_unique<GdiPlusHatchBrush>(1, nullptr, nullptr); }, 17},
      {"hatch, no foreground", [&] { return std::make_unique<GdiPlusHatchBrush>(1, nullptr, &colour); }, 17},
      {"hatch, both colours", [&] { return std::make_unique<GdiPlusHatchBrush>(1, &colour, &colour); }, 17},
      {"solid, of a colour", [&] { return std::make_unique<GdiPlusSolidBrush>(colour); }, 0},
      {"solid, of an ARGB value", [] { return std::make_unique<GdiPlusSolidBrush>(0xFF336699u); }, 0},
  };
  // A solid brush has no handle either, yet reports 0. A status of 0 after construction is
  // therefore no proof that a native brush exists.
  for (const auto& m : made) {
    SCOPED_TRACE(m.name);
    auto b = m.make();
    EXPECT_EQ(b->Handle(), 0);
    EXPECT_EQ(b->GetLastStatus(), m.status);
    EXPECT_EQ(b->GetLastStatus(), 0);
  }
  // GDI+'s abort question with nobody to ask: go on.
  ASSERT_EQ(GdiPlusGraphics::mCurrentImageAbortCallback, nullptr);
  // The 0 depends on the assertion above: no abort callback is set, so there is nobody who could
  // ask to stop.
  EXPECT_EQ(GdiPlusGraphics::PrivateImageAbort(nullptr), 0);
  GdiPlusMetaFile mf("none.emf");
  // Reads away the 17 left by the file constructor, so the metafile starts the next call with an
  // empty status.
  mf.GetLastStatus();
  // A data size of 8 with no data is a mismatch that is not examined here; the support check
  // answers first.
  EXPECT_EQ(mf.PlayRecord(1, 0, 8, nullptr), 17);
  EXPECT_TRUE(binder->lookups.empty()) << binder->lookups.front();
}

// These members skip the support question and try to bind their function straight away, so their
// failure is an exception that names the function. The checks read the exception's text and then
// make sure that no status was stored along with it.
TEST(GdiPlusMembers, MembersThatBindAtOnceRaiseFunctionNotFound) {
  GdiPlusSharpenEffect sharpen;  // with the program's own binder: nothing to bind
  // Besides checking the constructor, this read empties the status. The 0 expected further down
  // relies on it.
  EXPECT_EQ(sharpen.GetLastStatus(), 17);
  // Runs a call and returns the text of the function-not-found exception. If nothing is raised it
  // returns a text that holds no function name, so the searches below fail and show it. Any other
  // kind of exception is not caught and fails the test.
  auto names = [](auto&& call) {
    try {
      call();
    } catch (const fw::FunctionNotFoundException& e) {
      return std::string(e.what());
    }
    return std::string("nothing raised");
  };
  // The text is kept because it is searched twice, for the function and for its library, and is
  // printed when either is not in it.
  const std::string set = names([&] { sharpen.SetParameters(GdiPlus::SharpenParams{}); });
  EXPECT_NE(set.find("GdipSetEffectParameters"), std::string::npos) << set;
  EXPECT_NE(set.find("gdiplus.dll"), std::string::npos) << set;
  EXPECT_NE(names([&] { sharpen.GetParameterSize(); }).find("GdipGetParameterSize"), std::string::npos);
  EXPECT_EQ(sharpen.GetLastStatus(), 0) << "the 17 of the construction was read; nothing stored since";
  // A static member with no object to hold a status, so the exception is the only sign of failure
  // a caller gets.
  EXPECT_NE(names([] { GdiPlusStringFormat::GeneicDefault(); }).find("GdipStringFormatGetGenericDefault"),
            std::string::npos);
  EXPECT_NE(names([] { GdiPlusStringFormat::GenericTypographic(); }).find("GdipStringFormatGetGenericTypographic"),
            std::string::npos);
}

}  // namespace

namespace {

using gdiplus_names::kNames;

// Uses EXPECT inside the loop, so one run reports all names that are not there instead of stopping
// at the first.
TEST(GdiPlusMembers, EveryNamedMemberIsThere) {
  for (const auto& n : kNames) EXPECT_TRUE(n.present) << n.cls << " has no " << n.name;
}

// The table each class's members run on, by the name the expected answers use, and the
// members that call no flat function of their own (the base's, the factories, the
// callback entries, the forwarding ones). The classes whose answers the tests above (and
// the gradient brush's, the region's, the image's and the graphics' own) run through
// their own members are not listed: a missing member of theirs does not build.
struct TableOf {
  // The full class name as kNames spells it, "GdiPlusEffect" for example. It decides which names
  // belong to this table.
  std::string_view cls;
  // The short label under which kExpected files the same class, here "Effect". The two spellings
  // meet only in this struct.
  std::string_view expected;
  std::span<const GdiMember> rows;
  // Empty unless given, and then no name counts as inherited: the search in it finds nothing.
  std::span<const GdiMember> base = {};  // the base class's, for what it inherits
};
// A class that is not listed here is passed over by the test below, so adding a class to this list
// is what puts its names under the check.
const TableOf kTables[] = {
    {"GdiPlusEffect", "Effect", kEffectMembers},
};
// The names count for all classes alike, but they excuse a member only when its class has no row
// of that name. A Reset that does have a row is still checked like any other member.
const std::string_view kNoCallOfTheirOwn[] = {
    "Alloc", "Free", "GetLastStatus", "Handle", "SetHandle", "FromHDC", "FromHWND", "FromImage", "FromFile",
    "GetHalftonePalette", "PrivateImageAbort", "PrivateEnumerateMetafileProc", "IsAvailable", "OffsetX", "OffsetY",
    "RotateAt", "Reset", "SetBrushRemapTable", "ClearBrushRemapTable",
    // The bitmap's area copies beside its integer one and its conversions ask nothing of GDI+.
    "CloneS", "ConvertFormat", "InitializePalette"};

// Takes each known name through a chain of exits: its class has no table here, the member is
// inherited, it calls no flat function, or it binds at once. A name that passes them all must have
// a row and an expected answer, so a member cannot be added to a listed class and go unchecked.
TEST(GdiPlusMembers, EveryNamedMemberHasItsRowAndItsExpectedAnswer) {
  for (const auto& n : kNames) {
    auto table = std::find_if(std::begin(kTables), std::end(kTables), [&](auto& t) { return t.cls == n.cls; });
    if (table == std::end(kTables)) continue;
    auto rows = table->rows;
    // Compares by name alone, so one row is enough for a member with several overloads.
    auto named = [&](const GdiMember& r) { return r.member == n.name; };
    // Skips a name only if the class has no row for it while its base has one. A member that the
    // class defines anew stays under the check with its own row.
    if (std::none_of(rows.begin(), rows.end(), named) && std::any_of(table->base.begin(), table->base.end(), named))
      continue;  // the base class's member, with the base's answers
    if (std::find(std::begin(kNoCallOfTheirOwn), std::end(kNoCallOfTheirOwn), n.name) != std::end(kNoCallOfTheirOwn) &&
        std::none_of(rows.begin(), rows.end(), named))
      continue;
    SCOPED_TRACE(testing::Message() << n.cls << "." << n.name);
    auto row = std::find_if(rows.begin(), rows.end(), named);
    // Ends the test if there is no row, since the flags are read through the iterator next.
    ASSERT_NE(row, rows.end()) << "no row";
    // The members that bind at once raise function-not-found here instead of answering.
    if (row->flags & kGdiNoSupportTest) continue;
    // Asks for at least one entry with the right label and name. Overload and left-out argument
    // are not compared, so an entry for one overload satisfies the check for all of them.
    EXPECT_TRUE(std::any_of(std::begin(kExpected), std::end(kExpected),
                            [&](auto& e) { return e.cls == table->expected && e.member == n.name; }))
        << "no expected answer";
  }
}

}  // namespace
