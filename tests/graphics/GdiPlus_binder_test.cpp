// The GDI+ binding where GDI+ answers: a recording binder stands in for it, so that what
// each member binds and passes, and the deviations of single members, can be seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

#include "graphics/GdiPlus.h"
#include "graphics/MyGraphics.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::WithBinder;

// A member given a missing object where GDI+ answers: its entry point (entry, or one
// starting with it) is bound, then the nil-object error, and GDI+ is never called.
void ExpectBoundThenNil(WithBinder& gdi, const std::function<void()>& make, const std::string& entry,
                        bool wholeName = true) {
  // Objects built earlier in a test have already bound entry points and made calls, so both logs
  // are emptied; otherwise front() would show an old lookup rather than the first one made by this
  // object.
  gdi->calls.clear();
  gdi->lookups.clear();
  EXPECT_THROW(make(), fw::NilObjectException);
  // front() on an empty vector is undefined, so this has to be a fatal check. ASSERT leaves this
  // helper alone; the calling test goes on with its next case.
  ASSERT_FALSE(gdi->lookups.empty()) << "bound before the arguments are read";
  const std::string& bound = gdi->lookups.front();
  EXPECT_EQ(wholeName ? bound : bound.substr(0, entry.size()), entry);
  EXPECT_TRUE(gdi->calls.empty());
}

TEST(GdiPlusBinder, TheCallConventionWhereGdiPlusAnswers) {
  // Declared before the wrappers in each test, so it is destroyed after them: a wrapper's
  // destructor can make a delete call, and the binder must still be there to take it.
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusPen pen(GdiPlusColor(0xFF102030u), 2.0f);
  // The constructors above go through the binder too. Without this the count of one call below
  // would include theirs.
  gdi->calls.clear();
  // 7 marks an answer that came from the binder. The wrappers' own refusals in this test are 2, so
  // the number shows which side answered.
  gdi->answer = 7;
  EXPECT_EQ(g.DrawLiine(&pen, 1, 2, 3, 4), 7);
  ASSERT_EQ(gdi->calls.size(), 1u);
  EXPECT_EQ(gdi->calls[0].function, "GdipDrawLine");
  ASSERT_EQ(gdi->calls[0].args.size(), 6u) << "graphics, pen, four coordinates";
  // Argument 0 is the graphics handle and 1 the pen, so the coordinates 1, 2, 3, 4 sit at indexes
  // 2 to 5 and index 4 holds the third.
  EXPECT_EQ(gdi->calls[0].args[4].f, 3.0f);
  EXPECT_EQ(g.GetLastStatus(), 7);
  // I forms narrow to 32 bits.
  g.DrawLiineI(&pen, (int64_t(1) << 32) + 10, 0, 0, 0);
  // 2^32 + 10 is 4294967306; its low 32 bits are 10. Index 2 is the first coordinate after the
  // graphics and the pen.
  EXPECT_EQ(gdi->calls.back().args[2].i, 10);
  // The point forms of Bézier curves reach the single-precision function.
  EXPECT_EQ(g.DrawBezierI(&pen, GdiPlusPoint(1, 2), GdiPlusPoint(3, 4), GdiPlusPoint(5, 6), GdiPlusPoint(7, 8)), 7);
  EXPECT_EQ(gdi->calls.back().function, "GdipDrawBezier");
  // Four points give eight coordinates at indexes 2 to 9, so index 9 is the y of the last point,
  // 8.
  EXPECT_EQ(gdi->calls.back().args[9].f, 8.0f);
  EXPECT_EQ(g.DrawBezier(nullptr, GdiPlusPointF(), GdiPlusPointF(), GdiPlusPointF(), GdiPlusPointF()), 2)
      << "supported: the nil pen answers";
  // The integer object forms reach the single-precision functions, rounded to singles;
  // the arc's and the pie fill's reach the integer ones.
  EXPECT_EQ(g.DrawEllipseI(&pen, GdiPlusRect((1 << 24) + 1, 0, 1, 1)), 7);
  EXPECT_EQ(gdi->calls.back().function, "GdipDrawEllipse");
  // 2^24 + 1 = 16777217 needs 25 significant bits and a single has 24, so the value arrives as
  // 16777216. An integer call would have kept the last 1.
  EXPECT_EQ(gdi->calls.back().args[2].f, float(1 << 24));
  g.DrawLiineI(&pen, GdiPlusPoint(1, 2), GdiPlusPoint(3, 4));
  EXPECT_EQ(gdi->calls.back().function, "GdipDrawLine");
  g.DrawPieI(&pen, GdiPlusRect(0, 0, 5, 5), 10, 20);
  EXPECT_EQ(gdi->calls.back().function, "GdipDrawPie");
  // After the graphics, the pen and the four rectangle values come the start angle at index 6 and
  // the sweep at index 7.
  EXPECT_EQ(gdi->calls.back().args[7].f, 20.0f);
  g.DrawArcI(&pen, GdiPlusRect(0, 0, 5, 5), 10, 20);
  EXPECT_EQ(gdi->calls.back().function, "GdipDrawArcI");
  // Taken before the two refused draws: the unchanged count afterwards shows that their 2 was
  // answered without a call to GDI+.
  const size_t sofar = gdi->calls.size();
  EXPECT_EQ(g.DrawArc(&pen, GdiPlusRectF(nullptr), 0, 0), 2);
  EXPECT_EQ(g.DrawLiine(nullptr, GdiPlusPointF(), GdiPlusPointF()), 2) << "the nil pen reaches the coordinate form";
  EXPECT_EQ(gdi->calls.size(), sofar);
  // The closed curve's fill mode comes before its tension; GDI+ gets the tension first.
  GdiPlusSolidBrush brush(GdiPlusColor(1u));
  std::vector<GdiPlusPointF> pts = {GdiPlusPointF(0, 0), GdiPlusPointF(4, 0), GdiPlusPointF(4, 4)};
  // The member is given mode 1 and then tension 0.5. The two checks on indexes 4 and 5 would fail
  // if they were handed on in that same order.
  g.FillClosedCurve(&brush, &pts, 3, 1, 0.5f);
  EXPECT_EQ(gdi->calls.back().function, "GdipFillClosedCurve2");
  EXPECT_EQ(gdi->calls.back().args[4].f, 0.5f);
  EXPECT_EQ(gdi->calls.back().args[5].i, 1);
  // Images map to three or four points only.
  GdiPlusBitmap image;
  // Counted after the bitmap is made, because its constructor may call GDI+ as well.
  const size_t before = gdi->calls.size();
  std::vector<GdiPlusPointF> five(5, GdiPlusPointF(1, 1));
  // The array holds five points, so neither 2 nor 5 runs past its end. It is the count itself that
  // is refused, with status 2 and not with an out-of-bounds error.
  EXPECT_EQ(g.DrawImage(&image, &five, 2), 2);
  EXPECT_EQ(g.DrawImage(&image, &five, 5), 2);
  std::vector<GdiPlusPoint> fiveI(5, GdiPlusPoint(1, 1));
  EXPECT_EQ(g.DrawImageI(&image, &fiveI, 5), 2);
  EXPECT_EQ(gdi->calls.size(), before);
  // The same five-point array with a count of 3 is accepted, and the 7 shows that the binder was
  // reached.
  EXPECT_EQ(g.DrawImage(&image, &five, 3), 7);
  EXPECT_EQ(gdi->calls.back().function, "GdipDrawImagePoints");
}

TEST(GdiPlusBinder, DestructorsDeleteOnlyANativeObject) {
  WithBinder gdi;
  // The hook runs during a recorded call and may write through its arguments, as GDI+ would. A
  // creating function takes the place for the new handle as its last argument.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipCreatePen1") *static_cast<int64_t*>(args.back().p) = 77;  // GDI+ hands back a pen
  };
  { GdiPlusPen pen(GdiPlusColor(), 1.0f); }
  // The pen lived in a block of its own, so its destructor has run by now and its delete call is
  // the last one recorded.
  ASSERT_FALSE(gdi->calls.empty());
  EXPECT_EQ(gdi->calls.back().function, "GdipDeletePen");
  EXPECT_EQ(gdi->calls.back().args[0].i, 77);
  gdi->calls.clear();
  { GdiPlusMatrix none; }  // GDI+ wrote no handle: nothing to delete
  // The hook is still set but writes for pens only, so the matrix keeps no handle. One recorded
  // call means that its destructor added none.
  ASSERT_EQ(gdi->calls.size(), 1u);
  EXPECT_EQ(gdi->calls[0].function, "GdipCreateMatrix");
  GdiPlusCustomLineCap cap(nullptr, nullptr, 0, 0);
  // The constructor got no handle from the hook, so 5 is the first native cap this object holds.
  // Clearing the log afterwards leaves just what the next SetHandle does.
  cap.SetHandle(5);
  gdi->calls.clear();
  cap.SetHandle(6);
  ASSERT_EQ(gdi->calls.size(), 1u) << "the cap it held is deleted first";
  EXPECT_EQ(gdi->calls[0].function, "GdipDeleteCustomLineCap");
  EXPECT_EQ(gdi->calls[0].args[0].i, 5);
  // The new handle is stored after the old one was deleted. Storing it first would lose 5, or
  // delete 6 in its place.
  EXPECT_EQ(cap.Handle(), 6);
}

TEST(GdiPlusBinder, AMissingEntryPointRaisesAndKeepsTheStatus) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusPen pen(GdiPlusColor(), 1.0f);
  gdi->answer = 4;
  // This entry point is still available, so the call stores 4 as the last status. That gives the
  // failing calls below a value they could wrongly overwrite.
  g.SetSmoothingMode(4);
  gdi->missing = {"GdipFlush", "GdipDrawEllipseI"};
  try {
    // A try block is used in place of EXPECT_THROW because the text of the error is examined: it
    // must name both the entry point and the library.
    g.DrawEllipseI(&pen, 0, 0, 1, 1);
    FAIL() << "nothing raised";
  } catch (const fw::FunctionNotFoundException& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("GdipDrawEllipseI"), std::string::npos) << what;
    EXPECT_NE(what.find("gdiplus.dll"), std::string::npos) << what;
  }
  EXPECT_THROW(g.Flush(), fw::FunctionNotFoundException);
  EXPECT_EQ(g.GetLastStatus(), 4) << "the status from before the failed calls";
}

TEST(GdiPlusBinder, CountsAreCheckedBeforeAnyBlockOrCall) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusPen pen(GdiPlusColor(), 1.0f);
  GdiPlusSolidBrush brush{GdiPlusColor()};
  GdiPlusImageAttributes attributes;
  GdiPlusMetaFile mf("x.emf");
  // Two points are shared by the cases below, so a count of 2 is the largest that fits.
  std::vector<GdiPlusPointF> two = {GdiPlusPointF(0, 0), GdiPlusPointF(1, 1)};
  gdi->calls.clear();
  // Each case holds its call as a function that runs later, inside the loop, so that the number of
  // recorded calls can be read just before it.
  struct Case {
    const char* name;
    std::function<int32_t()> call;
  } refused[] = {
      {"negative count", [&] { return g.DrawLiines(&pen, &two, -1); }},
      {"count beyond 32 bits", [&] { return g.DrawLiines(&pen, &two, int64_t(std::numeric_limits<int32_t>::max()) + 1); }},
      {"a comment longer than its block", [&] { fw::MemoryBlock b(4); return g.AddMetafileComment(&b, 5); }},
      {"driver glyphs fewer than the count",
       [&] {
         // Glyphs are 16-bit values, so two of them need 4 bytes and a block of 2 holds one.
         fw::MemoryBlock glyphs(2);
         return g.DrawDriverString(&glyphs, 2, nullptr, &brush, &two, 0, nullptr);
       }},
      {"driver positions fewer than the count",
       [&] {
         // Eight bytes do hold four glyphs, so this case gets past the glyph check; it is the two
         // positions for a count of four that are refused.
         fw::MemoryBlock glyphs(8);
         return g.DrawDriverString(&glyphs, 4, nullptr, &brush, &two, 0, nullptr);
       }},
      {"a text length past the text", [&] { return g.DrawsString("ab", 3, nullptr, GdiPlusRectF(0, 0, 9, 9), nullptr, &brush); }},
      {"a negative remap count",
       [&] { return attributes.SetRemapTable(-2, nullptr); }},
      {"a dash pattern count beyond 32 bits",
       [&] {
         // 2^33 has 32 zero bits at its low end. Narrowed without a check it would turn into a
         // count of 0 and look valid.
         std::vector<float> v(2);
         return pen.SetDashPattern(&v, int64_t(1) << 33);
       }},
      {"a metafile record larger than its data",
       [&] {
         // The record is said to be 8 bytes long while the block has 4; reading it would run 4
         // bytes past the end.
         fw::MemoryBlock data(4);
         return mf.PlayRecord(1, 0, 8, &data);
       }},
      {"a matrix from one point",
       [&] {
         // A rectangle is mapped onto three points, and one is too few. A constructor has no
         // return value, so the refusal is read from the new object's status.
         std::vector<GdiPlusPointF> one = {GdiPlusPointF(1, 1)};
         GdiPlusMatrix m(GdiPlusRectF(0, 0, 1, 1), &one);
         return m.GetLastStatus();
       }},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const size_t calls = gdi->calls.size();
    EXPECT_EQ(c.call(), 2);
    // The log must not grow at all, so the refusal comes before the call and not from GDI+. The
    // text after << is built on failure alone, when there is a last call to name.
    EXPECT_EQ(gdi->calls.size(), calls) << gdi->calls.back().function << " was called";
  }
  // A count beyond the array raises before GDI+ is called.
  const size_t calls = gdi->calls.size();
  // Two ways to refuse: a count that no array could satisfy gives status 2, while a plausible
  // count larger than this array, 3 for two points, raises.
  EXPECT_THROW(g.DrawLiines(&pen, &two, 3), fw::OutOfBoundsException);
  EXPECT_EQ(gdi->calls.size(), calls);
  EXPECT_EQ(g.DrawLiines(&pen, &two, 2), 0);
  // Index 3 is the count, after the graphics, the pen and the packed points.
  EXPECT_EQ(gdi->calls.back().args[3].i, 2);
  // The coordinate forms pass the pair count.
  std::vector<int64_t> coords = {1, 2, 3, 4, 5};
  // Five numbers make 5 / 2 = 2 whole pairs; the fifth is left over and does not raise.
  EXPECT_EQ(g.DrawLiinesII(&pen, &coords), 0);
  // GDI+ receives the pair count itself, as a number.
  EXPECT_EQ(gdi->calls.back().args[3].kind, GdiArg::Int);
  EXPECT_EQ(gdi->calls.back().args[3].i, 2);
}

// The four singles of a rectangle's storage as GDI+ receives it.
std::vector<float> Singles(const GdiValue& v) {
  // The pointer must lead to at least four floats. The values are copied out, so the result can be
  // compared after the call, when the storage may be gone.
  const auto* f = static_cast<const float*>(v.p);
  return {f[0], f[1], f[2], f[3]};
}

TEST(GdiPlusBinder, GlyphRunsWithoutPositionsOrGlyphsRaiseAndLeaveTheStatus) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusSolidBrush brush{GdiPlusColor()};
  GdiPlusRectF bounds(1, 2, 3, 4);
  // Four bytes are exactly two 16-bit glyphs, so the size check passes and the missing object is
  // what decides each case.
  fw::MemoryBlock glyphs(4);
  std::vector<GdiPlusPointF> two = {GdiPlusPointF(0, 0), GdiPlusPointF(1, 1)};
  gdi->answer = 6;
  // Stores 6 as the last status before any raising call; the smoothing mode itself does not matter
  // here.
  g.SetSmoothingMode(0);
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    // This field pins the order of the checks. Missing positions are noticed before an entry point
    // is looked up, missing glyphs after it.
    const char* bound;  // the entry looked up before the error, or none
  } cases[] = {
      {"drawn without positions", [&] { return g.DrawDriverString(&glyphs, 2, nullptr, &brush, nullptr, 0, nullptr); }, nullptr},
      {"measured without positions",
       [&] { return g.MeasureDriverString(&glyphs, 2, nullptr, nullptr, 0, nullptr, bounds); }, nullptr},
      {"drawn without glyphs", [&] { return g.DrawDriverString(nullptr, 2, nullptr, &brush, &two, 0, nullptr); },
       "GdipDrawDriverString"},
      {"measured without glyphs", [&] { return g.MeasureDriverString(nullptr, 2, nullptr, &two, 0, nullptr, bounds); },
       "GdipMeasureDriverString"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gdi->lookups.clear();
    const size_t calls = gdi->calls.size();
    EXPECT_THROW(c.call(), fw::NilObjectException);
    EXPECT_EQ(gdi->calls.size(), calls);
    // The whole list is compared, so a second lookup would fail the case as well as a wrong one.
    EXPECT_EQ(gdi->lookups, c.bound ? std::vector<std::string>{c.bound} : std::vector<std::string>{});
  }
  EXPECT_EQ(g.GetLastStatus(), 6) << "the status from before the raising calls";
  EXPECT_EQ(bounds.X(), 1.0f);
  // The measuring cases were given this rectangle to fill, and both raised before anything could
  // be written to it.
  EXPECT_EQ(bounds.Height(), 4.0f) << "the bounds keep their values";
}


TEST(GdiPlusBinder, TextMeasuringReachesOneCallAndHandsBackOnlyOnSuccess) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusFont font(nullptr, 10, 0, 0);
  GdiPlusStringFormat format;
  std::vector<float> layout;
  std::u16string text;
  // Stands in for the measuring: it notes the layout and the text GDI+ would read, then writes an
  // extent of 42 by 12 and the two counts.
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    // Other functions have other argument lists; without this test the fixed indexes below would
    // be read from the wrong call.
    if (name != "GdipMeasureString") return;
    // The arguments run graphics, text, length, font, layout, format, bounds, characters fitted,
    // lines. Layout is therefore 4 and the three results are 6 to 8.
    layout = Singles(args[4]);
    // Building the string from a bare pointer reads up to a zero, so the text handed over has to
    // be zero-terminated.
    text = static_cast<const char16_t*>(args[1].p);
    auto* bounds = static_cast<float*>(args[6].p);
    bounds[0] = 0, bounds[1] = 0, bounds[2] = 42, bounds[3] = 12;
    *static_cast<int32_t*>(args[7].p) = 7;
    *static_cast<int32_t*>(args[8].p) = -3;
  };
  // A size form measures in (0, 0, size) and takes the extent only on 0.
  GdiPlusSizeF out(1, 2);
  EXPECT_EQ(g.MeasureString("ab", 2, &font, GdiPlusSizeF(100, 50), &format, out), 0);
  EXPECT_EQ(layout, (std::vector<float>{0, 0, 100, 50}));
  EXPECT_EQ(text, u"ab");
  // The extent comes from the width and height of the bounds, the third and fourth values written
  // by the hook.
  EXPECT_EQ(out.Width(), 42);
  EXPECT_EQ(out.Height(), 12);
  // The hook goes on writing 42 by 12 while the answer is 5. The size that stays at (1, 2) shows
  // that this form measures into storage of its own and copies on success.
  gdi->answer = 5;
  GdiPlusSizeF kept(1, 2);
  EXPECT_EQ(g.MeasureString("ab", 2, &font, GdiPlusSizeF(100, 50), &format, kept), 5);
  EXPECT_EQ(g.GetLastStatus(), 5);
  EXPECT_EQ(kept.Width(), 1);
  EXPECT_EQ(kept.Height(), 2);
  gdi->answer = 0;
  // The counts GDI+ reports as 32 bits reach the caller whole, sign-extended.
  int64_t fitted = -1, lines = 99;
  GdiPlusRectF bounds;
  // A length of -1 is accepted here, unlike the length beyond the text refused further down. Point
  // and size are joined into one layout rectangle, (3, 4, 5, 6).
  EXPECT_EQ(g.MeasureString("abc", -1, &font, GdiPlusPointF(3, 4), GdiPlusSizeF(5, 6), &format, bounds, fitted, lines), 0);
  EXPECT_EQ(layout, (std::vector<float>{3, 4, 5, 6}));
  EXPECT_EQ(fitted, 7);
  // -3 must survive the widening from 32 to 64 bits. With zeros in the upper half it would read
  // 4294967293, and with the old upper half of 99 kept it would be the same wrong number.
  EXPECT_EQ(lines, -3);
  EXPECT_EQ(bounds.Width(), 42) << "GDI+ wrote into the caller's rectangle";
  // The origin form: layout (x, y, 0, 0), and it needs a font and a format.
  EXPECT_EQ(g.MeasureString("a", 1, &font, GdiPlusPointF(10, 20), &format, bounds), 0);
  EXPECT_EQ(layout, (std::vector<float>{10, 20, 0, 0}));
  // Counted once for the five calls that follow: two that raise and three that answer 2. None of
  // them may reach GDI+.
  const size_t calls = gdi->calls.size();
  EXPECT_THROW(g.MeasureString("a", 1, nullptr, GdiPlusPointF(10, 20), &format, bounds), fw::NilObjectException);
  EXPECT_THROW(g.MeasureString("a", 1, &font, GdiPlusPointF(10, 20), nullptr, bounds), fw::NilObjectException);
  // Where GDI+ answers, the layout forms refuse a missing rectangle, and a length past the text.
  GdiPlusRectF none(nullptr);
  // The font and the format are missing here too, yet the answer is 2 and not an error: the layout
  // form does not demand them as the origin form above does.
  EXPECT_EQ(g.MeasureString("a", 1, nullptr, none, nullptr, bounds), 2);
  EXPECT_EQ(g.MeasureString("a", 1, nullptr, GdiPlusRectF(0, 0, 1, 1), nullptr, none), 2);
  EXPECT_EQ(g.MeasureString("a", 2, nullptr, GdiPlusRectF(0, 0, 1, 1), nullptr, bounds, fitted), 2);
  EXPECT_EQ(fitted, 7) << "a count GDI+ did not report is kept";
  EXPECT_EQ(gdi->calls.size(), calls);
}

// A graphics object whose last layout form is its own: the other forms reach it.
struct CountingGraphics : GdiPlusGraphics {
  using GdiPlusGraphics::MeasureString;
  // Counts how often the override is entered, which shows that each form ended there and not in
  // the base class.
  int reached = 0;
  CountingGraphics() : GdiPlusGraphics(int64_t(0)) {}
  // This is the form with both counts, the one the others forward to. Overriding one overload
  // hides the rest of that name, hence the using-declaration above.
  int32_t MeasureString(const std::string&, int64_t, const GdiPlusFont*, const GdiPlusRectF&,
                        const GdiPlusStringFormat*, GdiPlusRectF&, int64_t&, int64_t&) override {
    ++reached;
    // 9 is returned without touching the binder or the stored status, so a caller that sees 9 got
    // it from this override.
    return 9;
  }
};

TEST(GdiPlusBinder, MeasuringFormsForwardThroughTheClassDispatch) {
  WithBinder gdi;
  CountingGraphics g;
  GdiPlusRectF bounds;
  GdiPlusSizeF out;
  int64_t n = 0;
  EXPECT_EQ(g.MeasureString("a", 1, nullptr, GdiPlusRectF(0, 0, 1, 1), nullptr, bounds), 9);
  EXPECT_EQ(g.MeasureString("a", 1, nullptr, GdiPlusPointF(0, 0), GdiPlusSizeF(1, 1), nullptr, bounds, n), 9);
  EXPECT_EQ(g.MeasureString("a", 1, nullptr, GdiPlusSizeF(1, 1), nullptr, out, n), 9);
  // The override stores no status. The 9 found here was stored by the forwarding form from the
  // answer it received.
  EXPECT_EQ(g.GetLastStatus(), 9);
  // One entry for each of the three forms called: by rectangle, by point and size, and by size
  // alone.
  EXPECT_EQ(g.reached, 3);
}

TEST(GdiPlusBinder, CharacterRangesPassTheRegionHandles) {
  WithBinder gdi;
  // The first region made gets 0x100 and the next 0x101, so the order of the handles in the passed
  // array can be checked.
  int64_t next = 0x100;
  std::vector<int64_t> handles;
  int64_t passedCount = -1;
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    // The hook has to be set before the regions are built, since they take their handles from this
    // write.
    if (name == "GdipCreateRegion") *static_cast<int64_t*>(args.back().p) = next++;
    if (name != "GdipMeasureCharacterRanges") return;
    passedCount = args[6].i;
    handles.clear();
    // Index 6 is the number of regions and index 7 an array of 64-bit handles. The values are
    // copied while the call runs, so the check does not depend on how long the array lives.
    for (int64_t i = 0; i < passedCount; ++i) handles.push_back(static_cast<const int64_t*>(args[7].p)[i]);
  };
  GdiPlusRegion a, b;
  GdiPlusGraphics g(int64_t(0));
  std::vector<const GdiPlusRegion*> regions = {&a, &b};
  EXPECT_EQ(g.MeasureCharacterRanges("abc", 3, nullptr, GdiPlusRectF(0, 0, 9, 9), nullptr, 2, &regions), 0);
  EXPECT_EQ(handles, (std::vector<int64_t>{0x100, 0x101}));
  // More regions than given: out-of-bounds before GDI+, the status kept.
  gdi->answer = 4;
  // The nil pen is refused with 2 although the binder would answer 4. The status stored is thus
  // one that GDI+ could not have given here.
  g.DrawLiine(nullptr, 0, 0, 0, 0);
  const size_t calls = gdi->calls.size();
  EXPECT_THROW(g.MeasureCharacterRanges("abc", 3, nullptr, GdiPlusRectF(0, 0, 9, 9), nullptr, 3, &regions),
               fw::OutOfBoundsException);
  EXPECT_EQ(gdi->calls.size(), calls);
  EXPECT_EQ(g.GetLastStatus(), 2) << "the nil pen's status, untouched by the raise";
  // The count fits this list, so the bounds check passes and the error comes from reading the null
  // second element.
  std::vector<const GdiPlusRegion*> withNil = {&a, nullptr};
  EXPECT_THROW(g.MeasureCharacterRanges("a", 1, nullptr, GdiPlusRectF(0, 0, 9, 9), nullptr, 2, &withNil),
               fw::NilObjectException);
  // None: no element read, GDI+ still asked with 0.
  EXPECT_EQ(g.MeasureCharacterRanges("a", 1, nullptr, GdiPlusRectF(0, 0, 9, 9), nullptr, 0, nullptr), 4);
  // The earlier call left 2 in passedCount, so 0 shows that the hook ran again and was handed an
  // empty request.
  EXPECT_EQ(passedCount, 0);
  // A negative count and a missing layout rectangle are answered with 2, unlike the missing region
  // above, which raises.
  EXPECT_EQ(g.MeasureCharacterRanges("a", 1, nullptr, GdiPlusRectF(0, 0, 9, 9), nullptr, -1, &regions), 2);
  EXPECT_EQ(g.MeasureCharacterRanges("a", 1, nullptr, GdiPlusRectF(nullptr), nullptr, 1, &regions), 2);
}

struct Aborter : ImageAborter {
  // Holds the data of each request in order. The request is noted before the error is thrown, so a
  // raising one counts as well.
  std::vector<std::string> seen;
  bool raise = false;
  // The data must hold a std::string, or any_cast throws its own error. Returning false lets the
  // drawing go on.
  bool ImageAbort(const std::any& data) override {
    seen.push_back(std::any_cast<std::string>(data));
    if (raise) throw fw::IOException("the aborter failed");
    return false;
  }
};

TEST(GdiPlusBinder, CallbackRoutesHoldDuringTheCallAndComeBackAfter) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusBitmap image;
  Aborter outer, inner;
  // Negative until the nested draw has been started, then 0. It keeps the hook from nesting again
  // without end.
  int nestedAnswer = -1;
  gdi->during = [&](const std::string& name, std::span<GdiValue>) {
    // The nested draw enters this hook too. By then nestedAnswer is 0, so it leaves at once and
    // asks no aborter.
    if (name != "GdipDrawImageRectRect" || nestedAnswer == 0) return;
    EXPECT_EQ(GdiPlusGraphics::mCurrentImageAbortCallback, &outer);
    // The argument is null, yet the aborter later shows "out": the data comes from the static
    // route and not from the pointer GDI+ passes back.
    GdiPlusGraphics::PrivateImageAbort(nullptr);  // GDI+ asks between bands
    if (nestedAnswer < 0) {
      // A nested routed call has its own route, and the outer one comes back after it.
      nestedAnswer = 0;
      // Replaces the static aborter and its data for the length of this call. The two checks after
      // it would fail if the route were cleared on return instead of put back.
      g.DrawImage(&image, GdiPlusRectF(0, 0, 1, 1), 0, 0, 1, 1, 2, nullptr, &inner, std::any(std::string("in")));
      EXPECT_EQ(GdiPlusGraphics::mCurrentImageAbortCallback, &outer);
      EXPECT_EQ(std::any_cast<std::string>(GdiPlusGraphics::mStupidCallbackDataHack), "out");
    }
  };
  g.DrawImage(&image, GdiPlusRectF(0, 0, 1, 1), 0, 0, 1, 1, 2, nullptr, &outer, std::any(std::string("out")));
  EXPECT_EQ(outer.seen, std::vector<std::string>{"out"});
  EXPECT_TRUE(inner.seen.empty()) << "the nested call's GDI+ asked nothing here";
  EXPECT_EQ(GdiPlusGraphics::mCurrentImageAbortCallback, nullptr) << "no stale route after the call";
  // An aborter that raises: GDI+ is answered false, then and while the error is held, and
  // the error passes on after GDI+ returns, the routes restored.
  outer.raise = true;
  outer.seen.clear();
  std::vector<int32_t> answers;
  gdi->during = [&](const std::string&, std::span<GdiValue>) {
    // The callback has to return normally for an answer to be pushed, so the aborter's error is
    // held back and not thrown through the code that called it. The second round asks while that
    // error is held.
    for (int k = 0; k < 2; ++k) answers.push_back(GdiPlusGraphics::PrivateImageAbort(nullptr));
  };
  // 7 is what the abandoned draws would store if the status were set before the held error is
  // raised again.
  gdi->answer = 7;
  g.DrawLiine(nullptr, 0.0f, 0.0f, 1.0f, 1.0f);  // leaves 2, which the raising draws must keep
  EXPECT_THROW(g.DrawImage(&image, GdiPlusRectF(0, 0, 1, 1), 0, 0, 1, 1, 2, nullptr, &outer, std::any(std::string("x"))),
               fw::IOException);
  // Two answers come from one draw, so GDI+ was called once; both are 0, including the one for
  // which the aborter threw.
  EXPECT_EQ(answers, (std::vector<int32_t>{0, 0}));
  // Three corners choose the form that draws onto points, so the same handling is tested on a
  // second path.
  const std::vector<GdiPlusPointF> corners = {GdiPlusPointF(0, 0), GdiPlusPointF(1, 0), GdiPlusPointF(0, 1)};
  EXPECT_THROW(g.DrawImage(&image, &corners, 3, 0, 0, 1, 1, 2, nullptr, &outer, std::any(std::string("x"))),
               fw::IOException);
  EXPECT_EQ(g.GetLastStatus(), 2) << "the abandoned draws' status 7 is not kept";
  // The two draws together made four callbacks. Just the first of each reached the aborter, which
  // gives two entries.
  EXPECT_EQ(outer.seen.size(), 2u) << "once a draw: the aborter is not asked again while its error is held";
  EXPECT_EQ(GdiPlusGraphics::mCurrentImageAbortCallback, nullptr);
  EXPECT_FALSE(GdiPlusGraphics::mStupidCallbackDataHack.has_value());
  EXPECT_EQ(GdiPlusGraphics::PrivateImageAbort(nullptr), 0) << "a later callback reaches no stale aborter: go on";
}

struct Enumerator : MetafileEnumerator {
  // Collects the type of each record offered, in order. It is filled before the checks, so a
  // record that raises is listed too.
  std::vector<int32_t> types;
  bool EnumerateMetafileProc(int32_t type, int64_t, uint32_t size, const fw::MemoryBlock& data,
                             const std::any&) override {
    types.push_back(type);
    // The block handed over must be exactly as long as the size reported. For a null record of
    // size 0 that means an empty block, not a missing one.
    if (size != uint32_t(data.Size())) throw fw::InvalidArgumentException("the record view has another size");
    // 99 is a value chosen by these tests to make the enumerator fail in the middle of a run.
    if (type == 99) throw fw::IOException("the enumerator failed");
    return true;
  }
};

TEST(GdiPlusBinder, MetafileRecordsReachTheEnumeratorAndItsErrorPassesOn) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusMetaFile mf("m.emf");
  Enumerator e;
  const uint8_t record[3] = {1, 2, 3};
  int32_t answer = -1;
  gdi->during = [&](const std::string& name, std::span<GdiValue>) {
    if (name != "GdipEnumerateMetafileDestRect") return;
    EXPECT_EQ(GdiPlusGraphics::mCurrentMetafileCallback, &e);
    // A record of type 7 with 3 bytes. The enumerator's true comes back as 1, which tells GDI+ to
    // go on.
    answer = GdiPlusGraphics::PrivateEnumerateMetafileProc(7, 0, 3, record, nullptr);
    // The error thrown for 99 must not leave this call, or the next line would not run and its
    // refusal could not be seen.
    GdiPlusGraphics::PrivateEnumerateMetafileProc(99, 0, 0, nullptr, nullptr);
    GdiPlusGraphics::PrivateEnumerateMetafileProc(8, 0, 0, nullptr, nullptr);  // after an error: not asked
  };
  EXPECT_THROW(g.EnumerateMetafile(&mf, GdiPlusRectF(0, 0, 5, 5), &e, std::any(), nullptr), fw::IOException);
  EXPECT_EQ(answer, 1);
  // Type 8 is absent although it was offered: after the error for 99 the enumerator is no longer
  // asked.
  EXPECT_EQ(e.types, (std::vector<int32_t>{7, 99}));
  EXPECT_EQ(GdiPlusGraphics::mCurrentMetafileCallback, nullptr);
}

TEST(GdiPlusBinder, EveryEnumerationFormRoutesItsOneCall) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  GdiPlusMetaFile mf("m.emf");
  Enumerator e;
  // Each point list holds three points, the count passed in the table, so that no case fails on
  // its bounds.
  std::vector<GdiPlusPointF> pts = {GdiPlusPointF(1, 2), GdiPlusPointF(3, 4), GdiPlusPointF(5, 6)};
  std::vector<GdiPlusPoint> ptsI = {GdiPlusPoint(1, 2), GdiPlusPoint(3, 4), GdiPlusPoint(5, 6)};
  const GdiPlusRectF r(0, 0, 8, 8);
  const GdiPlusRect rI(0, 0, 8, 8);
  const GdiPlusPointF p(1, 1);
  const GdiPlusPoint pI(1, 1);
  const uint8_t record[1] = {0};
  // The hook tests no name and reads the third argument from the end, so calls made while it is
  // set need at least three arguments.
  gdi->during = [&](const std::string&, std::span<GdiValue> args) {
    EXPECT_EQ(GdiPlusGraphics::mCurrentMetafileCallback, &e);
    // The callback, then GDI+'s null callback data, then the attributes come last.
    EXPECT_EQ(args[args.size() - 3].p, reinterpret_cast<void*>(&GdiPlusGraphics::PrivateEnumerateMetafileProc));
    // One record for each GDI+ call, so the number of types collected also tells how often GDI+
    // was called.
    GdiPlusGraphics::PrivateEnumerateMetafileProc(5, 0, 1, record, nullptr);
  };
  using Form = std::function<int32_t(MetafileEnumerator*)>;
  struct Case {
    const char* entry;
    Form call;
    // Metafile, destination, callback, its data and the attributes make 5. A point list adds its
    // count, giving 6; a source rectangle adds itself and its unit, giving 7, or 8 with a list.
    size_t args;  // passed after the graphics handle
  } cases[] = {
      {"GdipEnumerateMetafileSrcRectDestPoints",
       [&](MetafileEnumerator* x) { return g.EnumerateMetafile(&mf, &pts, 3, r, 2, x, std::any(), nullptr); }, 8},
      {"GdipEnumerateMetafileDestPoints", [&](MetafileEnumerator* x) { return g.EnumerateMetafile(&mf, &pts, 3, x, std::any(), nullptr); }, 6},
      {"GdipEnumerateMetafileSrcRectDestPoint",
       [&](MetafileEnumerator* x) { return g.EnumerateMetafile(&mf, p, r, 2, x, std::any(), nullptr); }, 7},
      {"GdipEnumerateMetafileDestPoint", [&](MetafileEnumerator* x) { return g.EnumerateMetafile(&mf, p, x, std::any(), nullptr); }, 5},
      {"GdipEnumerateMetafileSrcRectDestRect",
       [&](MetafileEnumerator* x) { return g.EnumerateMetafile(&mf, r, r, 2, x, std::any(), nullptr); }, 7},
      {"GdipEnumerateMetafileDestRect", [&](MetafileEnumerator* x) { return g.EnumerateMetafile(&mf, r, x, std::any(), nullptr); }, 5},
      {"GdipEnumerateMetafileSrcRectDestPointsI",
       [&](MetafileEnumerator* x) { return g.EnumerateMetafileI(&mf, &ptsI, 3, rI, 2, x, std::any(), nullptr); }, 8},
      {"GdipEnumerateMetafileDestPointsI",
       [&](MetafileEnumerator* x) { return g.EnumerateMetafileI(&mf, &ptsI, 3, x, std::any(), nullptr); }, 6},
      {"GdipEnumerateMetafileSrcRectDestPointI",
       [&](MetafileEnumerator* x) { return g.EnumerateMetafileI(&mf, pI, rI, 2, x, std::any(), nullptr); }, 7},
      {"GdipEnumerateMetafileDestPointI", [&](MetafileEnumerator* x) { return g.EnumerateMetafileI(&mf, pI, x, std::any(), nullptr); }, 5},
      {"GdipEnumerateMetafileSrcRectDestRectI",
       [&](MetafileEnumerator* x) { return g.EnumerateMetafileI(&mf, rI, rI, 2, x, std::any(), nullptr); }, 7},
      {"GdipEnumerateMetafileDestRectI", [&](MetafileEnumerator* x) { return g.EnumerateMetafileI(&mf, rI, x, std::any(), nullptr); }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // The enumerator is shared by the cases, so its list has to start empty for each one.
    e.types.clear();
    EXPECT_EQ(c.call(&e), 0);
    ASSERT_FALSE(gdi->calls.empty());
    EXPECT_EQ(gdi->calls.back().function, c.entry);
    // One is added for the graphics handle, which goes first.
    EXPECT_EQ(gdi->calls.back().args.size(), c.args + 1);
    EXPECT_EQ(e.types, std::vector<int32_t>{5});
    EXPECT_EQ(GdiPlusGraphics::mCurrentMetafileCallback, nullptr);
    const size_t calls = gdi->calls.size();
    // The same form without an enumerator is refused with 2 before GDI+ is called, so no null
    // route is ever put in place.
    EXPECT_EQ(c.call(nullptr), 2) << "no enumerator";
    EXPECT_EQ(gdi->calls.size(), calls);
  }
  // A missing source rectangle or destination is 2 before anything; the count is checked.
  const size_t calls = gdi->calls.size();
  EXPECT_EQ(g.EnumerateMetafile(&mf, &pts, 3, GdiPlusRectF(nullptr), 2, &e, std::any(), nullptr), 2);
  EXPECT_EQ(g.EnumerateMetafile(&mf, GdiPlusPointF(nullptr), &e, std::any(), nullptr), 2);
  EXPECT_EQ(g.EnumerateMetafileI(&mf, GdiPlusRect(nullptr), &e, std::any(), nullptr), 2);
  EXPECT_EQ(g.EnumerateMetafile(&mf, &pts, -1, &e, std::any(), nullptr), 2);
  // A count of 4 for three points raises, while -1 above is answered with 2. Neither may leave a
  // route behind, which the last check confirms.
  EXPECT_THROW(g.EnumerateMetafile(&mf, &pts, 4, &e, std::any(), nullptr), fw::OutOfBoundsException);
  EXPECT_EQ(gdi->calls.size(), calls);
  EXPECT_EQ(GdiPlusGraphics::mCurrentMetafileCallback, nullptr);
}

// Image attributes whose remap members are their own: the brush shortcuts reach them.
struct OwnRemaps : GdiPlusImageAttributes {
  // Set calls are noted with their type and clear calls with its negative, so one list shows both
  // which member ran and for what type.
  std::vector<int32_t> types;
  int32_t SetRemapTable(int64_t, const std::vector<GdiPlus::ColorMap>*, int32_t type) override {
    // 21 here and 22 below differ from the binder's answers, so a shortcut that went straight to
    // GDI+ would be noticed.
    types.push_back(type);
    return 21;
  }
  int32_t ClearRemapTable(int32_t type) override {
    types.push_back(-type);
    return 22;
  }
};

TEST(GdiPlusBinder, AttributeClearsTurnTheAdjustmentOff) {
  WithBinder gdi;
  GdiPlusImageAttributes a;
  struct Case {
    const char* entry;
    std::function<int32_t()> call;
    // For example, clearing the remap table for brushes expects {2, 0, 0}: type 2, enable 0 and a
    // count of 0. The two setting rows have 1 as their second value.
    std::vector<int64_t> ints;  // type, enable, then the integer values passed after them
  } cases[] = {
      {"GdipSetImageAttributesColorMatrix", [&] { return a.ClearColorMatrix(1); }, {1, 0}},
      {"GdipSetImageAttributesColorMatrix", [&] { return a.ClearColorMatrices(3); }, {3, 0}},
      {"GdipSetImageAttributesThreshold", [&] { return a.ClearThreshold(2); }, {2, 0}},
      {"GdipSetImageAttributesGamma", [&] { return a.ClearGamma(4); }, {4, 0}},
      {"GdipSetImageAttributesNoOp", [&] { return a.ClearNoOp(1); }, {1, 0}},
      {"GdipSetImageAttributesColorKeys", [&] { return a.ClearColorKey(1); }, {1, 0, 0, 0}},
      {"GdipSetImageAttributesOutputChannel", [&] { return a.ClearOutputChannel(1); }, {1, 0, 4}},
      {"GdipSetImageAttributesOutputChannelColorProfile", [&] { return a.ClearOutputChannelColorProfile(1); }, {1, 0}},
      {"GdipSetImageAttributesRemapTable", [&] { return a.ClearBrushRemapTable(); }, {2, 0, 0}},
      {"GdipSetImageAttributesThreshold", [&] { return a.SetThreshold(0.5f, 2); }, {2, 1}},
      {"GdipSetImageAttributesOutputChannel", [&] { return a.SetOutputChannel(3, 1); }, {1, 1, 3}},
  };
  // Set after the attributes are made, so that each 6 seen below belongs to the call of the
  // current case.
  gdi->answer = 6;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(c.call(), 6);
    EXPECT_EQ(a.GetLastStatus(), 6);
    // A reference into the log, so it must be taken after the call under test and used before
    // another is recorded.
    const auto& args = gdi->calls.back().args;
    EXPECT_EQ(gdi->calls.back().function, c.entry);
    // Index 0 is the attributes' own handle, so the expected values start at index 1.
    for (size_t k = 0; k < c.ints.size(); ++k) EXPECT_EQ(args[k + 1].i, c.ints[k]) << "argument " << k + 1;
    for (size_t k = 1; k < args.size(); ++k)
      if (args[k].kind == GdiArg::Address) { EXPECT_EQ(args[k].p, nullptr) << "a clear passes no block"; }
  }
  // The grey matrix, the profile's name as UTF-16.
  GdiPlusColorMatrix m;
  // The grey matrix is required in this form: without it the answer is 2, although the binder is
  // set to 6.
  EXPECT_EQ(a.SetColorMatrices(&m, nullptr), 2);
  EXPECT_EQ(a.SetColorMatrices(&m, &m, 1, 2), 6);
  EXPECT_NE(gdi->calls.back().args[4].p, nullptr);
  std::u16string name;
  // The name is the fourth argument, after the handle, the type and the enable flag. The hook
  // reads it for whatever function is called, so it is removed as soon as the name has been seen.
  gdi->during = [&](const std::string&, std::span<GdiValue> args) { name = static_cast<const char16_t*>(args[3].p); };
  EXPECT_EQ(a.SetOutputChannelColorProfile("sRGB \xC3\xA9"), 6);
  gdi->during = nullptr;
  // The two UTF-8 bytes C3 A9 must arrive as the one UTF-16 unit 00E9.
  EXPECT_EQ(name, u"sRGB \u00e9");
  // The brush shortcuts go through the object's own remap members.
  OwnRemaps own;
  EXPECT_EQ(own.SetBrushRemapTable(0, nullptr), 21);
  EXPECT_EQ(own.ClearBrushRemapTable(), 22);
  // Both shortcuts pass type 2: the set is noted as 2 and the clear as -2.
  EXPECT_EQ(own.types, (std::vector<int32_t>{2, -2}));
}

TEST(GdiPlusBinder, PathPointsRefillOnlyOnSuccessAndWarpReadsItsPoints) {
  WithBinder gdi;
  GdiPlusGraphicsPath path;
  // Writes two points as x, y, x, y into the caller's buffer, so the buffer needs room for four
  // values whenever a count is passed.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetPathPoints") {
      auto* f = static_cast<float*>(args[1].p);
      f[0] = 1.5f, f[1] = 2.5f, f[2] = 3.5f, f[3] = 4.5f;
    } else if (name == "GdipGetPathPointsI") {
      auto* n = static_cast<int32_t*>(args[1].p);
      n[0] = -1, n[1] = 2, n[2] = 3, n[3] = 4;
    }
  };
  // Five old points and a count of 2: the list must shrink, where overwriting the first two would
  // leave three stale ones.
  std::vector<GdiPlusPointF> pts(5, GdiPlusPointF(9, 9));
  EXPECT_EQ(path.GetPathPoints(&pts, 2), 0);
  ASSERT_EQ(pts.size(), 2u) << "exactly count points, whatever it held";
  // The second point starts at the third value written, hence 3.5.
  EXPECT_EQ(pts[1].X(), 3.5f);
  EXPECT_EQ(gdi->calls.back().args[2].i, 2);
  // An empty list has to grow to the count, the opposite of the case above.
  std::vector<GdiPlusPoint> ptsI;
  EXPECT_EQ(path.GetPathPointsI(&ptsI, 2), 0);
  ASSERT_EQ(ptsI.size(), 2u);
  EXPECT_EQ(ptsI[0].X(), -1);
  EXPECT_EQ(ptsI[1].Y(), 4);
  EXPECT_THROW(path.GetPathPoints(nullptr, 2), fw::NilObjectException) << "raised once GDI+ answered 0";
  gdi->answer = 3;
  // The hook still fills the buffer although the answer is 3. The one old point that stays shows
  // that the list is not touched before the answer is known.
  std::vector<GdiPlusPointF> kept = {GdiPlusPointF(7, 7)};
  EXPECT_EQ(path.GetPathPoints(&kept, 2), 3);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].X(), 7);
  EXPECT_EQ(path.GetPathPoints(&kept, -1), 2) << "no buffer for a negative count";
  // Warp: the points packed, the source rectangle as four singles, matrix 0 when none.
  gdi->answer = 0;
  // The packed points live only for the call: read while GDI+ has them.
  float lastY = 0;
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    // Three points are packed as six singles, so index 5 is the y of the last one, 6.
    if (name == "GdipWarpPath") lastY = static_cast<const float*>(args[2].p)[5];
  };
  std::vector<GdiPlusPointF> dest = {GdiPlusPointF(1, 2), GdiPlusPointF(3, 4), GdiPlusPointF(5, 6)};
  EXPECT_EQ(path.Warp(&dest, 3, GdiPlusRectF(10, 20, 30, 40), nullptr, 1, 0.5f), 0);
  const auto& w = gdi->calls.back();
  EXPECT_EQ(w.function, "GdipWarpPath");
  // Path, matrix, points, count, the four values of the rectangle, mode and flatness make ten.
  ASSERT_EQ(w.args.size(), 10u);
  EXPECT_EQ(w.args[1].i, 0);
  EXPECT_EQ(lastY, 6.0f);
  gdi->during = nullptr;
  EXPECT_EQ(w.args[3].i, 3);
  EXPECT_EQ((std::vector<float>{w.args[4].f, w.args[5].f, w.args[6].f, w.args[7].f}), (std::vector<float>{10, 20, 30, 40}));
  EXPECT_EQ(w.args[8].i, 1);
  EXPECT_EQ(w.args[9].f, 0.5f);
  const size_t calls = gdi->calls.size();
  // A count beyond the list and a missing list both raise before the call, unlike GetPathPoints
  // above, which misses its list after GDI+ has answered.
  EXPECT_THROW(path.Warp(&dest, 4, GdiPlusRectF(0, 0, 1, 1), nullptr, 0, 0), fw::OutOfBoundsException);
  EXPECT_THROW(path.Warp(nullptr, 3, GdiPlusRectF(0, 0, 1, 1), nullptr, 0, 0), fw::NilObjectException);
  EXPECT_EQ(gdi->calls.size(), calls);
}

TEST(GdiPlusBinder, RegionsFromRectanglesReadTheRectanglesOwnBytes) {
  WithBinder gdi;
  std::vector<float> seen;
  std::vector<int32_t> seenI;
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipCreateRegionRect") seen = Singles(args[0]);
    // The integer form must be read as 32-bit integers; the same bytes taken as singles would give
    // other numbers.
    if (name == "GdipCreateRegionRectI") {
      const auto* n = static_cast<const int32_t*>(args[0].p);
      seenI = {n[0], n[1], n[2], n[3]};
    }
    // rfind with position 0 tests whether the name starts with this prefix, so the rectangle,
    // integer rectangle and HRGN functions all hand back 0x44.
    if (name.rfind("GdipCreateRegion", 0) == 0) *static_cast<int64_t*>(args.back().p) = 0x44;
  };
  GdiPlusRegion f(GdiPlusRectF(1.5f, 2, 3, 4));
  EXPECT_EQ(seen, (std::vector<float>{1.5f, 2, 3, 4}));
  EXPECT_EQ(f.Handle(), 0x44);
  GdiPlusRegion i(GdiPlusRect(-1, 2, 3, 4));
  EXPECT_EQ(seenI, (std::vector<int32_t>{-1, 2, 3, 4}));
  auto h = GdiPlusRegion::FromHRGN(77);
  EXPECT_EQ(h->Handle(), 0x44);
  EXPECT_EQ(gdi->calls.back().function, "GdipCreateRegionHrgn");
  EXPECT_EQ(gdi->calls.back().args[0].i, 77);
  // The regions now hold a handle, so the hook is removed before their destructors run.
  gdi->during = nullptr;
}

TEST(GdiPlusBinder, RecordingMetafilesPassTheirNamesFramesAndUnits) {
  WithBinder gdi;
  // What GDI+ reads lives only for the call: looked at during it.
  std::map<std::string, std::vector<std::u16string>> texts;
  std::vector<int32_t> frame;
  // Tells which arguments are text for each function. For the recording file form these are the
  // file name at 0 and the description at 5.
  const std::map<std::string, std::vector<size_t>> textAt = {
      {"GdipRecordMetafile", {4}}, {"GdipRecordMetafileFileNameI", {0, 5}}, {"GdipCreateMetafileFromFile", {0}}};
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    if (auto at = textAt.find(name); at != textAt.end())
      for (size_t k : at->second) texts[name].push_back(static_cast<const char16_t*>(args[k].p));
    if (name == "GdipRecordMetafileFileNameI") {
      // Index 3 is the frame: file name, device context and type come before it, then follow unit,
      // description and the out location.
      const auto* n = static_cast<const int32_t*>(args[3].p);
      frame = {n[0], n[1], n[2], n[3]};
    }
  };
  // The casts to int64_t fix the argument types, so that the wanted one among the many
  // constructors is chosen.
  GdiPlusMetaFile memory(int64_t(0x5D), int64_t(3), "r\xC3\xA9sum\xC3\xA9");
  // A copy, not a reference, so that it stays valid when later constructors add to the log.
  const auto c = gdi->calls.back();
  EXPECT_EQ(c.function, "GdipRecordMetafile");
  ASSERT_EQ(c.args.size(), 6u);
  EXPECT_EQ(c.args[0].i, 0x5D);
  EXPECT_EQ(c.args[1].i, 3) << "the type before the frame";
  EXPECT_EQ(c.args[2].p, nullptr) << "no frame";
  EXPECT_EQ(c.args[3].i, 6) << "millimetres";
  EXPECT_EQ(texts["GdipRecordMetafile"], std::vector<std::u16string>{u"r\u00e9sum\u00e9"});
  GdiPlusMetaFile file("d\xC3\xA9.emf", int64_t(1), GdiPlusRect(1, 2, 3, 4), int64_t(2), int64_t(4), "x");
  EXPECT_EQ(gdi->calls.back().function, "GdipRecordMetafileFileNameI");
  ASSERT_EQ(gdi->calls.back().args.size(), 7u);
  // The unit is 2 and the type passed after it is 4, so a mix-up of the two would show at this
  // index.
  EXPECT_EQ(gdi->calls.back().args[4].i, 2);
  EXPECT_EQ(texts["GdipRecordMetafileFileNameI"], (std::vector<std::u16string>{u"d\u00e9.emf", u"x"}));
  EXPECT_EQ(frame, (std::vector<int32_t>{1, 2, 3, 4})) << "the frame's own bytes";
  GdiPlusMetaFile opened("\xC3\xA9.emf");
  EXPECT_EQ(texts["GdipCreateMetafileFromFile"], std::vector<std::u16string>{u"\u00e9.emf"})
      << "the name decoded, not byte by byte";
  Metafile::WmfPlaceableFileHeader header;
  GdiPlusMetaFile wmf(int64_t(9), header, true);
  EXPECT_EQ(gdi->calls.back().function, "GdipCreateMetafileFromWmf");
  EXPECT_EQ(gdi->calls.back().args[1].i, 1);
  // The addresses are compared, not the contents: GDI+ must be given the block of the header
  // itself and no copy of it.
  EXPECT_EQ(gdi->calls.back().args[2].p, header.bytes.data()) << "the caller's header, unchanged";
  gdi->during = nullptr;

  // A form that takes a frame, given none: the entry point is bound, then the nil-object
  // error, and GDI+ never records without the frame asked for.
  struct Frameless {
    const char* entry;
    std::function<void()> make;
  } frameless[] = {
      {"GdipRecordMetafileI", [] { GdiPlusMetaFile(int64_t(1), GdiPlusRect(nullptr), 2, 3, "d"); }},
      {"GdipRecordMetafile", [] { GdiPlusMetaFile(int64_t(1), GdiPlusRectF(nullptr), 2, 3, "d"); }},
      {"GdipRecordMetafileFileNameI", [] { GdiPlusMetaFile("f.emf", int64_t(1), GdiPlusRect(nullptr), 2, 3, "d"); }},
      {"GdipRecordMetafileFileName", [] { GdiPlusMetaFile("f.emf", int64_t(1), GdiPlusRectF(nullptr), 2, 3, "d"); }},
  };
  for (const auto& c : frameless) {
    SCOPED_TRACE(c.entry);
    // The whole name is compared here, so the integer and the single-precision frame must each
    // bind their own function, with or without the final I.
    ExpectBoundThenNil(gdi, c.make, c.entry);
  }
}

TEST(GdiPlusBinder, RefilledOnlyOnSuccessAndRotationOrders) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  std::vector<GdiPlusPointF> pts = {GdiPlusPointF(1, 2), GdiPlusPointF(3, 4), GdiPlusPointF(9, 9)};
  // Keeps the first point apart from the list, to show later that a refill puts new points in and
  // does not write into the old ones.
  const GdiPlusPointF first = pts[0];
  // The points are argument 3, after the graphics and the two coordinate spaces. Four values are
  // written whatever the count, so the hook must be off before the call with a count of 0.
  gdi->during = [](const std::string&, std::span<GdiValue> args) {
    auto* list = static_cast<float*>(args[3].p);
    list[0] = 10, list[1] = 20, list[2] = 30, list[3] = 40;
  };
  gdi->answer = 1;
  EXPECT_EQ(g.TransformPoints(2, 0, &pts, 2), 1);
  // The hook has written its values, but with answer 1 the list keeps its three points.
  EXPECT_EQ(pts.size(), 3u);
  EXPECT_TRUE(pts[0].Equals(first)) << "left as it was";
  gdi->answer = 0;
  EXPECT_EQ(g.TransformPoints(2, 0, &pts, 2), 0);
  // Count is 2, so the third point, (9, 9), is dropped on success.
  ASSERT_EQ(pts.size(), 2u) << "exactly count new points";
  EXPECT_EQ(pts[1].Y(), 40.0f);
  EXPECT_EQ(first.X(), 1.0f) << "the old point object is unchanged";
  gdi->during = nullptr;
  // No points asked for and no array: GDI+ answers, then the array it would refill is missing.
  gdi->calls.clear();
  g.GetLastStatus();
  EXPECT_THROW(g.TransformPoints(2, 0, nullptr, 0), fw::NilObjectException);
  EXPECT_EQ(gdi->calls.size(), 1u);
  EXPECT_EQ(g.GetLastStatus(), 0) << "GDI+'s status, stored before the refill";

  GdiPlusMatrix m;
  const GdiPlusPointF centre(5, 7);
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    gdi->calls.clear();
    // Set to a failing answer on purpose: stopping after the first translation would leave two
    // calls missing.
    gdi->answer = 3;  // all three calls are made even when one fails
    m.RotateAt(90, &centre, order);
    ASSERT_EQ(gdi->calls.size(), 3u);
    EXPECT_EQ(gdi->calls[0].function, "GdipTranslateMatrix");
    EXPECT_EQ(gdi->calls[1].function, "GdipRotateMatrix");
    // With order 0 each step is put in front, so the last one acts first: the centre goes in as
    // (5, 7) and comes out as (-5, -7). With order 1 steps are appended, and the signs change
    // places.
    EXPECT_EQ(gdi->calls[0].args[1].f, order == 0 ? 5.0f : -5.0f);
    EXPECT_EQ(gdi->calls[2].args[2].f, order == 0 ? -7.0f : 7.0f);
  }
  EXPECT_THROW(m.RotateAt(1, nullptr, 0), fw::NilObjectException);

  // A matrix mapping a rectangle onto three points: the entry point first, then the
  // rectangle's own block and the points, or the nil-object error for a missing one.
  gdi->answer = 0;
  const GdiPlusRectF rect(1, 2, 3, 4);
  const std::vector<GdiPlusPointF> three = {GdiPlusPointF(1, 1), GdiPlusPointF(5, 1), GdiPlusPointF(1, 9)};
  struct Missing {
    const char* name;
    std::function<void()> make;
  } missing[] = {
      {"no rectangle", [&] { GdiPlusMatrix(GdiPlusRectF(nullptr), &three); }},
      {"no points", [&] { GdiPlusMatrix(rect, nullptr); }},
      {"no integer rectangle", [] { GdiPlusMatrix(GdiPlusRect(nullptr), nullptr); }},
  };
  for (const auto& c : missing) {
    SCOPED_TRACE(c.name);
    // A prefix is enough here because the last case takes an integer rectangle, whose function may
    // have a longer name.
    ExpectBoundThenNil(gdi, c.make, "GdipCreateMatrix3", false);
  }
  gdi->calls.clear();
  // The points' block lives for the call only: it is read while the call runs.
  float lastY = 0;
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    // Three points are six singles, and index 5 is the y of the last, 9.
    if (name == "GdipCreateMatrix3" && args.size() >= 2) lastY = static_cast<const float*>(args[1].p)[5];
  };
  GdiPlusMatrix mapped(rect, &three);
  gdi->during = nullptr;
  ASSERT_EQ(gdi->calls.size(), 1u);
  const auto& made = gdi->calls[0];
  EXPECT_EQ(made.function, "GdipCreateMatrix3");
  ASSERT_EQ(made.args.size(), 3u);
  // Equal addresses prove that the rectangle's storage is passed directly, without a copy in
  // between.
  EXPECT_EQ(made.args[0].p, rect.Operator_Convert().Data()) << "the rectangle's own block";
  EXPECT_EQ(lastY, 9.0f);
}

TEST(GdiPlusBinder, FamilyNameReadsAtMostItsBuffer) {
  WithBinder gdi;
  GdiPlusFontFamily family;
  gdi->during = [](const std::string&, std::span<GdiValue> args) {
    auto* buffer = static_cast<char16_t*>(args[1].p);
    // All 32 units are filled with letters and no zero, starting again at 'a' after 26. A reader
    // looking for a terminator would run on past the buffer.
    for (int i = 0; i < 32; ++i) buffer[i] = u'a' + char16_t(i % 26);  // no terminating zero
  };
  std::string name = "kept";
  EXPECT_EQ(family.GetFamilyName(name), 0);
  // Each unit is an ASCII letter and takes one byte in the resulting string, so 32 units give 32
  // bytes.
  EXPECT_EQ(name.size(), 32u);
  EXPECT_EQ(name.substr(0, 3), "abc");
}

// A wrapper around a native image that GDI+ made, for the members that pass its handle.
struct HeldBitmap : GdiPlusBitmap {
  // Sets the handle directly, so that members given this image have a non-zero value to pass on,
  // recognisable as 0x31 in the log.
  HeldBitmap() { mHandle = 0x31; }
};

TEST(GdiPlusBinder, CreatingConstructorsHandTheirArgumentsFromTheFront) {
  WithBinder gdi;
  HeldBitmap image;
  const GdiPlusColor fore(0xFF00FF00u), back(0x800000FFu);
  // GDI+ hands the new object's handle back through the last argument.
  gdi->during = [](const std::string&, std::span<GdiValue> args) {
    // Just an address as last argument is a place to write to. A delete call ends in the handle
    // itself, a number, and has to be left alone.
    if (!args.empty() && args.back().kind == GdiArg::Address && args.back().p)
      *static_cast<int64_t*>(args.back().p) = 0x7A;
  };
  struct Case {
    const char* name;
    std::function<int64_t()> make;  // the new object's handle
    const char* function;
    // A double holds any 32-bit integer and any single exactly, so one list can describe colours,
    // handles and widths together.
    std::vector<double> leading;  // what GDI+ gets before the out location, from the front
  } cases[] = {
      {"device context", [] { return GdiPlusGraphics(int64_t(5)).Handle(); }, "GdipCreateFromHDC", {5}},
      {"device context and device", [] { return GdiPlusGraphics(int64_t(5), int64_t(6)).Handle(); },
       "GdipCreateFromHDC2", {5, 6}},
      {"an image's surface", [&] { return GdiPlusGraphics(&image).Handle(); }, "GdipGetImageGraphicsContext", {0x31}},
      {"an image's surface by the factory", [&] { return GdiPlusGraphics::FromImage(&image)->Handle(); },
       "GdipGetImageGraphicsContext", {0x31}},
      {"pen", [] { return GdiPlusPen(GdiPlusColor(0xFF102030u), 2.5f).Handle(); }, "GdipCreatePen1",
       {double(0xFF102030u), 2.5, 0}},
      {"path", [] { return GdiPlusGraphicsPath(1).Handle(); }, "GdipCreatePath", {1}},
      {"matrix", [] { return GdiPlusMatrix().Handle(); }, "GdipCreateMatrix", {}},
      {"solid brush of a colour", [] { return GdiPlusSolidBrush(GdiPlusColor(0x80112233u)).Handle(); },
       "GdipCreateSolidFill", {double(0x80112233u)}},
      {"solid brush of an ARGB value", [] { return GdiPlusSolidBrush(0x80112233u).Handle(); }, "GdipCreateSolidFill",
       {double(0x80112233u)}},
      {"hatch brush", [&] { return GdiPlusHatchBrush(3, &fore, &back).Handle(); }, "GdipCreateHatchBrush",
       {3, double(0xFF00FF00u), double(0x800000FFu)}},
      {"hatch brush without a background: transparent black",
       [&] { return GdiPlusHatchBrush(3, &fore).Handle(); }, "GdipCreateHatchBrush", {3, double(0xFF00FF00u), 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Some rows share a function, so calls left from the row before could be found in place of the
    // new one.
    gdi->calls.clear();
    EXPECT_EQ(c.make(), 0x7A) << "the out location is the object's handle";
    // The object is gone once make returns, and its delete call may be recorded last. The creating
    // call is therefore searched by name and not taken from the end.
    auto call = std::find_if(gdi->calls.begin(), gdi->calls.end(), [&](auto& r) { return r.function == c.function; });
    ASSERT_NE(call, gdi->calls.end());
    // One more than the leading values, for the out location. The matrix has no leading values, so
    // its call has a single argument.
    ASSERT_EQ(call->args.size(), c.leading.size() + 1) << "no handle goes first";
    for (size_t k = 0; k < c.leading.size(); ++k) {
      const GdiValue& v = call->args[k];
      // The kind tells which field of the value is filled. A colour such as 0xFF102030 must arrive
      // as a positive number; widened with its sign it would not match.
      EXPECT_EQ(v.kind == GdiArg::Single ? double(v.f) : double(v.i), c.leading[k]) << "argument " << k;
    }
  }
}

TEST(GdiPlusBinder, FillsClearsRecordsAndEffectsPassWhatTheyAreGiven) {
  WithBinder gdi;
  GdiPlusGraphics g(int64_t(0));
  gdi->answer = 7;
  // A path fill tests nothing: what is missing goes as 0.
  gdi->calls.clear();
  // Neither the brush nor the path is checked by this member, unlike the draws that answer 2 for a
  // nil pen, so the 7 is the binder's.
  EXPECT_EQ(g.FillPath(nullptr, nullptr), 7);
  ASSERT_EQ(gdi->calls.size(), 1u);
  EXPECT_EQ(gdi->calls[0].function, "GdipFillPath");
  ASSERT_EQ(gdi->calls[0].args.size(), 3u);
  EXPECT_EQ(gdi->calls[0].args[1].i, 0);
  EXPECT_EQ(gdi->calls[0].args[2].i, 0);
  EXPECT_EQ(g.GetLastStatus(), 7);
  // A colour clears to its value; a missing one is an error that stores nothing.
  const GdiPlusColor colour(0x80A0B0C0u);
  EXPECT_EQ(g.Clear(&colour), 7);
  EXPECT_EQ(gdi->calls.back().function, "GdipGraphicsClear");
  EXPECT_EQ(uint32_t(gdi->calls.back().args[1].i), 0x80A0B0C0u);
  // This count also serves the hatch brush below, so neither raising call may reach GDI+.
  const size_t calls = gdi->calls.size();
  EXPECT_THROW(g.Clear(static_cast<const GdiPlusColor*>(nullptr)), fw::NilObjectException);
  EXPECT_EQ(gdi->calls.size(), calls);
  EXPECT_EQ(g.GetLastStatus(), 7) << "the status from before";
  // A hatch without a foreground: raised once the entry point is bound, before the call.
  gdi->lookups.clear();
  EXPECT_THROW(GdiPlusHatchBrush(1, nullptr), fw::NilObjectException);
  EXPECT_EQ(gdi->lookups, std::vector<std::string>{"GdipCreateHatchBrush"});
  EXPECT_EQ(gdi->calls.size(), calls);
  // A record without data plays empty, whatever size was asked.
  GdiPlusMetaFile mf("x.emf");
  const fw::MemoryBlock none;
  // Two ways of having no data: no block at all and an empty one. The cast gives both entries of
  // the list the same pointer type.
  for (const fw::MemoryBlock* data : {static_cast<const fw::MemoryBlock*>(nullptr), &none}) {
    EXPECT_EQ(mf.PlayRecord(0x4001, 2, 8, data), 7);
    const auto& played = gdi->calls.back();
    EXPECT_EQ(played.function, "GdipPlayMetafileRecord");
    ASSERT_EQ(played.args.size(), 5u);
    EXPECT_EQ(played.args[1].i, 0x4001);
    EXPECT_EQ(played.args[2].i, 2);
    // The 8 asked for is replaced by 0. With a block that has some bytes but too few, the same
    // size is refused with 2 instead.
    EXPECT_EQ(played.args[3].i, 0) << "size 0";
    EXPECT_EQ(played.args[4].p, nullptr);
  }
  // The effects' sizes and extra data.
  GdiPlusBlurEffect blur;
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    // Reports 4 bytes of extra data, so that the effect has something to fetch after asking for
    // the size.
    if (name == "GdipGetAuxDataSize") *static_cast<int64_t*>(args.back().p) = 4;
  };
  gdi->lookups.clear();
  gdi->answer = 0;
  blur.GetParameterSize();
  blur.GetAuxData();
  blur.UseAuxData(true);
  // Three member calls bind four names, and the size is looked up before the data it measures. The
  // last name appears twice, so a later use looks it up again.
  EXPECT_EQ(gdi->lookups, (std::vector<std::string>{"GdipGetParameterSize", "GdipGetAuxDataSize", "GdipGetAuxData",
                                                    "GdipGetAuxData"}));
  gdi->during = nullptr;
}

TEST(GdiPlusBinder, TheDrawingSurfaceReachesTheBinding) {
  WithBinder gdi;
  MyGraphics g{MyGraphics::ForPicture{}};
  // Drops whatever the construction recorded, so that the names gathered below come from the five
  // calls that follow.
  gdi->calls.clear();
  g.DrawOval(1, 2, 3, 4);
  // Three corners as a flat list of x, y pairs.
  g.FillPolygon({0, 0, 5, 0, 5, 5});
  g.SetAntiAlias(true);
  g.setRotate(30);
  g.FillRoundedRect(0, 0, 10, 10, 4);
  std::vector<std::string> names;
  for (const auto& c : gdi->calls) names.push_back(c.function);
  // Presence alone is tested, not order or number, since one member of the surface may need
  // several GDI+ calls, as a rounded rectangle does with its arcs and its fill.
  for (const char* want : {"GdipDrawEllipseI", "GdipFillPolygonI", "GdipSetSmoothingMode", "GdipRotateMatrix",
                           "GdipSetWorldTransform", "GdipAddPathArc", "GdipFillPath"})
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
}

}  // namespace
