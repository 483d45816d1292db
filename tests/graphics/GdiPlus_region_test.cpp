// The GDI+ region: what it answers here (2 for a missing argument, else 17 or its start
// value, nothing the caller gave changed), and what it binds and passes where a recording
// binder stands in for GDI+.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <typeinfo>

#include "graphics/GdiPlus.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::WithBinder;

// The wrappers a combine takes, each with a native handle where GDI+ made one.
struct Operands {
  // Member order matters where GDI+ is played by the binder: path is created before other, so it
  // takes the first handle, and the two rectangles between them take none.
  GdiPlusGraphicsPath path;
  // The negative Y shows that the sign survives the trip to GDI+.
  GdiPlusRect rect{1, -2, 3, 4};
  // The half in X would be lost if this operand ever went through the integer overload.
  GdiPlusRectF rectF{1.5f, 2, 3, 4};
  GdiPlusRegion other;
};

// The values index kCombineFunction, so both lists must keep one order: kRect is 1 and picks
// GdipCombineRegionRectI.
enum Kind { kPath, kRect, kRectF, kRegion };

// Calls the combine of name on region with the operand of kind, or with a missing one.
using CombineCall = std::function<int32_t(GdiPlusRegion&, Operands&, Kind, bool)>;
// A macro because name serves both as text for the trace and as a method, and a whole overload set
// cannot be passed as a value. Each case hands over an operand of another static type, which is
// what picks the overload. A missing path or region is a null pointer, while a missing rectangle
// is one built from nullptr. The final -1 equals no answer the tests expect.
#define COMBINE_CASE(name, mode)                                                                         \
  {#name, mode, [](GdiPlusRegion& r, Operands& o, Kind kind, bool nil) -> int32_t {                      \
     switch (kind) {                                                                                     \
       case kPath: return r.name(nil ? static_cast<const GdiPlusGraphicsPath*>(nullptr) : &o.path);      \
       case kRect: return r.name(nil ? GdiPlusRect(nullptr) : o.rect);                                   \
       case kRectF: return r.name(nil ? GdiPlusRectF(nullptr) : o.rectF);                                \
       case kRegion: return r.name(nil ? static_cast<const GdiPlusRegion*>(nullptr) : &o.other);         \
     }                                                                                                   \
     return -1;                                                                                          \
   }}
struct Combine {
  const char* name;
  // The number the binding test expects as the third argument of the GDI+ call, for example 4 for
  // Exclude.
  int32_t mode;
  CombineCall call;
};
// Both combine tests walk this table against the four kinds, 20 pairs in all, so a combine added
// here is covered by both without further code.
const Combine kCombines[] = {
    COMBINE_CASE(Intersect, 1), COMBINE_CASE(Union, 2),      COMBINE_CASE(ExclusiveOr, 3),
    COMBINE_CASE(Exclude, 4),   COMBINE_CASE(Complement, 5),
};
#undef COMBINE_CASE
const char* const kCombineFunction[] = {"GdipCombineRegionPath", "GdipCombineRegionRectI", "GdipCombineRegionRect",
                                        "GdipCombineRegionRegion"};

// A region wrapping a handle and a status of the caller's, as the binding's own clones do.
struct Wrapped : GdiPlusRegion {
  // Lets a test choose both values itself: a region made with 7 and 3 reports exactly these, with
  // no creating call behind it.
  Wrapped(int64_t handle, int32_t status) : GdiPlusRegion(handle, status) {}
};

// The argument is checked before support, so a missing operand gives 2 even though GDI+ is absent;
// only a complete call gets as far as 17.
TEST(GdiPlusRegionHere, EveryCombineAnswersTwoForAMissingArgumentElseSeventeen) {
  WithBinder gdi(false);
  Operands o;
  GdiPlusRegion region;
  for (const auto& c : kCombines)
    for (Kind kind : {kPath, kRect, kRectF, kRegion}) {
      SCOPED_TRACE(testing::Message() << c.name << " with " << kCombineFunction[kind]);
      // Reading the status also resets it, so this drops the 17 the constructor left and the next
      // read can only show what the combine stored.
      region.GetLastStatus();
      EXPECT_EQ(c.call(region, o, kind, true), 2);
      EXPECT_EQ(region.GetLastStatus(), 2);
      EXPECT_EQ(c.call(region, o, kind, false), 17);
      EXPECT_EQ(region.GetLastStatus(), 17);
      // The second read gives 0 because the first one took the 17 away.
      EXPECT_EQ(region.GetLastStatus(), 0);
    }
  EXPECT_EQ(region.Handle(), 0);
  EXPECT_EQ(o.rect.X(), 1) << "the rectangle keeps its values";
  // Not even an entry point was looked up. The front() in the message is evaluated only when the
  // check fails, so it never runs on an empty list.
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

// Runs the queries with complete and with missing arguments, then checks once at the end that none
// of them wrote into the caller's variables.
TEST(GdiPlusRegionHere, QueriesAndTestsLeaveWhatTheCallerGave) {
  WithBinder gdi(false);
  GdiPlusRegion region;
  // A graphics object around handle 0 still counts as given; only a null pointer is a missing
  // graphics.
  GdiPlusGraphics g(int64_t(0));
  GdiPlusMatrix matrix;
  GdiPlusRegion other;
  GdiPlusRect bounds(5, 6, 7, 8);
  // Kept to compare the block itself later: a GetBounds that swapped in new storage with equal
  // values would pass the comparison of values but not this one.
  const fw::MemoryBlock storage = bounds.Operator_Convert();
  // boundsF is built from nullptr and stands for a missing rectangle, while boundsSingle is a real
  // one, so the same overload is seen answering both 2 and 17.
  GdiPlusRectF boundsF(nullptr), boundsSingle(5, 6, 7, 8);
  // The default-made block none plays the missing buffer; the text in buffer makes any write
  // visible.
  fw::MemoryBlock buffer = fw::MemoryBlock::FromString("abcd"), none;
  int64_t filled = -9;
  // Left empty, which is how a caller asks for the number of scans alone.
  std::vector<GdiPlusRect> scans;
  std::vector<GdiPlusRectF> kept = {GdiPlusRectF(1, 1, 1, 1)};
  int64_t count = 5;
  // Each row holds a name, a call, the expected answer and the expected status. Methods that
  // return a status show the same number twice; those that return a value answer 0 and tell 2 from
  // 17 only through the status.
  const gdiplus_test::AnswerCase cases[] = {
      {"Equals, no other", [&] { return int64_t(region.Equals(nullptr, &g)); }, 0, 2},
      {"Equals, no graphics", [&] { return int64_t(region.Equals(&other, nullptr)); }, 0, 2},
      {"Equals", [&] { return int64_t(region.Equals(&other, &g)); }, 0, 17},
      {"GetBounds", [&] { return int64_t(region.GetBounds(bounds, &g)); }, 17, 17},
      {"GetBounds, no rectangle", [&] { return int64_t(region.GetBounds(boundsF, &g)); }, 2, 2},
      {"GetBounds, no graphics", [&] { return int64_t(region.GetBounds(bounds, nullptr)); }, 2, 2},
      {"GetBounds, single", [&] { return int64_t(region.GetBounds(boundsSingle, &g)); }, 17, 17},
      {"GetData", [&] { return int64_t(region.GetData(buffer, 4, filled)); }, 17, 17},
      {"GetData, no buffer", [&] { return int64_t(region.GetData(none, 4, filled)); }, 2, 2},
      {"GetData, a size beyond the buffer", [&] { return int64_t(region.GetData(buffer, 400, filled)); }, 17, 17},
      {"GetDataSize", [&] { return region.GetDataSize(); }, 0, 17},
      {"GetHRGN", [&] { return region.GetHRGN(&g); }, 0, 17},
      {"GetHRGN, no graphics", [&] { return region.GetHRGN(nullptr); }, 0, 2},
      {"GetRegionScans, count query", [&] { return int64_t(region.GetRegionScans(&matrix, scans, count)); }, 17, 17},
      {"GetRegionScans, no matrix", [&] { return int64_t(region.GetRegionScans(nullptr, kept, count)); }, 2, 2},
      {"GetRegionScans, integer, no matrix", [&] { return int64_t(region.GetRegionScans(nullptr, scans, count)); }, 2,
       2},
      {"GetRegionScans, a count too small", [&] { return int64_t(region.GetRegionScans(&matrix, kept, count)); }, 17, 17},
      {"GetRegionScansCount", [&] { return region.GetRegionScansCount(&matrix); }, 0, 17},
      {"GetRegionScansCount, no matrix", [&] { return region.GetRegionScansCount(nullptr); }, 0, 2},
      {"IsEmpty, no graphics", [&] { return int64_t(region.IsEmpty(nullptr)); }, 0, 2},
      {"IsInfinite", [&] { return int64_t(region.IsInfinite(&g)); }, 0, 17},
      {"IsInfinite, no graphics", [&] { return int64_t(region.IsInfinite(nullptr)); }, 0, 2},
      {"IsVisible, point", [&] { return int64_t(region.IsVisible(GdiPlusPoint(1, 2), &g)); }, 0, 17},
      {"IsVisible, no point", [&] { return int64_t(region.IsVisible(GdiPlusPoint(nullptr), &g)); }, 0, 2},
      {"IsVisible, no single point", [&] { return int64_t(region.IsVisible(GdiPlusPointF(nullptr), &g)); }, 0, 2},
      {"IsVisible, single point, no graphics", [&] { return int64_t(region.IsVisible(GdiPlusPointF(1, 2), nullptr)); },
       0, 2},
      {"IsVisible, no rectangle", [&] { return int64_t(region.IsVisible(GdiPlusRect(nullptr), &g)); }, 0, 2},
      {"IsVisible, single rectangle", [&] { return int64_t(region.IsVisible(GdiPlusRectF(0, 0, 1, 1), &g)); }, 0, 17},
      {"IsVisible, no graphics", [&] { return int64_t(region.IsVisible(GdiPlusRectF(0, 0, 1, 1), nullptr)); }, 0, 2},
      {"MakeEmpty", [&] { return int64_t(region.MakeEmpty()); }, 17, 17},
      {"MakeInfinite", [&] { return int64_t(region.MakeInfinite()); }, 17, 17},
      {"Transform, no matrix", [&] { return int64_t(region.Transform(nullptr)); }, 2, 2},
      {"Translate, integers", [&] { return int64_t(region.Translate(int64_t(1), int64_t(2))); }, 17, 17},
      {"Translate, singles", [&] { return int64_t(region.Translate(1.5f, 2.5f)); }, 17, 17},
  };
  // The checks below come after all rows, so a write by any one of them is caught.
  gdiplus_test::ExpectAnswers(region, cases);
  EXPECT_TRUE(bounds.Operator_Convert().SameBlock(storage));
  EXPECT_EQ((std::vector<int64_t>{bounds.X(), bounds.Y(), bounds.Width(), bounds.Height()}),
            (std::vector<int64_t>{5, 6, 7, 8}));
  EXPECT_EQ(buffer.ToString(), "abcd");
  EXPECT_EQ(filled, -9);
  EXPECT_TRUE(scans.empty());
  EXPECT_EQ(count, 5);
  ASSERT_EQ(kept.size(), 1u);
  // The size alone would not show that the entry was overwritten, so its content is checked as
  // well.
  EXPECT_EQ(kept[0].Width(), 1.0f);
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

// Covers what each constructor leaves behind, then the two ways of getting a region from something
// else, which report failure differently.
TEST(GdiPlusRegionHere, ConstructionCloneAndHandles) {
  WithBinder gdi(false);
  GdiPlusGraphicsPath path;
  struct Case {
    const char* name;
    // A factory rather than a finished region, so that the constructor runs under the trace of its
    // own case.
    std::function<std::unique_ptr<GdiPlusRegion>()> make;
    int32_t status;
  } cases[] = {
      {"empty", [] { return std::make_unique<GdiPlusRegion>(); }, 17},
      {"path", [&] { return std::make_unique<GdiPlusRegion>(&path); }, 17},
      {"no path", [] { return std::make_unique<GdiPlusRegion>(static_cast<const GdiPlusGraphicsPath*>(nullptr)); }, 2},
      {"rectangle", [] { return std::make_unique<GdiPlusRegion>(GdiPlusRect(0, 0, 2, 2)); }, 17},
      {"no rectangle", [] { return std::make_unique<GdiPlusRegion>(GdiPlusRectF(nullptr)); }, 2},
      {"single rectangle", [] { return std::make_unique<GdiPlusRegion>(GdiPlusRectF(0, 0, 2, 2)); }, 17},
      {"no integer rectangle", [] { return std::make_unique<GdiPlusRegion>(GdiPlusRect(nullptr)); }, 2},
      {"native region", [] { return std::make_unique<GdiPlusRegion>(int64_t(12)); }, 17},
      {"data", [] { return std::make_unique<GdiPlusRegion>(fw::MemoryBlock(8), 8); }, 17},
      {"no data", [] { return std::make_unique<GdiPlusRegion>(fw::MemoryBlock(), 8); }, 2},
      {"handle and status", [] { return std::make_unique<Wrapped>(7, 3); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto region = c.make();
    // Status 3 marks the one row that wraps a given handle, 7; every other row must end with
    // handle 0, whether it failed with 2 or 17.
    EXPECT_EQ(region->Handle(), c.status == 3 ? 7 : 0);
    EXPECT_EQ(region->GetLastStatus(), c.status);
    EXPECT_EQ(region->GetLastStatus(), 0);
  }
  GdiPlusRegion region;
  // A failed clone gives no object, so the status has to be read from the region that was cloned.
  EXPECT_EQ(region.Clone(), nullptr);
  EXPECT_EQ(region.GetLastStatus(), 17);
  // Unlike Clone, this returns an object even on failure, and the 17 is stored in that object.
  auto from = GdiPlusRegion::FromHRGN(99);
  ASSERT_NE(from, nullptr);
  EXPECT_EQ(from->Handle(), 0);
  EXPECT_EQ(from->GetLastStatus(), 17);
  // Assigning a handle stores no status, and releasing the old one stores none either.
  region.MakeInfinite();
  // The 17 from MakeInfinite is deliberately left unread here, so that a status stored by either
  // assignment would replace it and show below.
  region.SetHandle(42);
  EXPECT_EQ(region.Handle(), 42);
  region.SetHandle(0);
  EXPECT_EQ(region.Handle(), 0);
  EXPECT_EQ(region.GetLastStatus(), 17) << "the status of MakeInfinite";
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

// The handle GDI+ hands back to each creating call, and the calls of one name.
struct Native {
  // Tests declare their Native before their regions, so the regions are destroyed first, while the
  // binder still stands in.
  WithBinder gdi;
  // Goes up by one for each creating call, so the handles a test expects depend on the order in
  // which its objects are built: a path, a second region and a third get 0x100, 0x101 and 0x102.
  // Another object built ahead of them shifts all three.
  int64_t next = 0x100;
  Native() {
    // The hook captures this, so a Native must not be copied or moved once built.
    gdi->during = [this](const std::string& name, std::span<GdiValue> args) {
      // Creating functions take the address for the new handle as their last argument. The prefix
      // test leaves out GdipClone functions, so a test that clones must fill in the handle itself.
      if (name.rfind("GdipCreate", 0) == 0) *static_cast<int64_t*>(args.back().p) = next++;
      // Runs after the handle is written, so a test's own hook can still replace it.
      if (onCall) onCall(name, args);
    };
  }
  // May be empty: a test that sets it to null goes on getting handles and answers, but no other
  // output is written.
  std::function<void(const std::string&, std::span<GdiValue>)> onCall;
  size_t Count(const std::string& function) const {
    return size_t(std::count_if(gdi.binder->calls.begin(), gdi.binder->calls.end(),
                                [&](const auto& c) { return c.function == function; }));
  }
};

// Checks function, handles, operand and mode for each pair, then repeats the call with the operand
// missing to see that nothing more is recorded.
TEST(GdiPlusRegionBinding, EachCombineBindsItsKindsFunctionWithItsMode) {
  Native native;
  Operands o;  // path 0x100, other region 0x101
  GdiPlusRegion region;  // 0x102
  std::vector<int32_t> rect;
  std::vector<float> rectF;
  // The recorded call holds only the rectangle's address, so its four values are copied out while
  // the call is running.
  native.onCall = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipCombineRegionRectI") rect.assign(static_cast<const int32_t*>(args[1].p), static_cast<const int32_t*>(args[1].p) + 4);
    if (name == "GdipCombineRegionRect") rectF.assign(static_cast<const float*>(args[1].p), static_cast<const float*>(args[1].p) + 4);
  };
  // Set after the objects exist, so their creation succeeded. No check of the binding itself gives
  // 6 here, so seeing it proves that GDI+'s answer is passed on.
  native.gdi->answer = 6;
  for (const auto& c : kCombines)
    for (Kind kind : {kPath, kRect, kRectF, kRegion}) {
      SCOPED_TRACE(testing::Message() << c.name << " with " << kCombineFunction[kind]);
      // Without this, the values from the previous combine would satisfy the check even if this
      // one passed no rectangle.
      rect.clear();
      rectF.clear();
      EXPECT_EQ(c.call(region, o, kind, false), 6);
      EXPECT_EQ(region.GetLastStatus(), 6);
      // The reference is used only before the next combine, because recording another call could
      // leave it dangling.
      const auto& call = native.gdi->calls.back();
      EXPECT_EQ(call.function, kCombineFunction[kind]);
      // ASSERT rather than EXPECT, since the lines below index the arguments.
      ASSERT_EQ(call.args.size(), 3u);
      EXPECT_EQ(call.args[0].i, 0x102);
      EXPECT_EQ(call.args[2].i, c.mode);
      if (kind == kPath) {
        EXPECT_EQ(call.args[1].i, 0x100);
      } else if (kind == kRegion) {
        EXPECT_EQ(call.args[1].i, 0x101);
      } else if (kind == kRect) {
        EXPECT_EQ(rect, (std::vector<int32_t>{1, -2, 3, 4})) << "the rectangle's own bytes";
      } else {
        EXPECT_EQ(rectF, (std::vector<float>{1.5f, 2, 3, 4}));
      }
      const size_t calls = native.gdi->calls.size();
      EXPECT_EQ(c.call(region, o, kind, true), 2) << "missing: answered before GDI+";
      EXPECT_EQ(native.gdi->calls.size(), calls);
    }
}

// Follows the caller's usual path: ask for the count with an empty array, then read with room for
// the scans; after that come too little room and a failing GDI+.
TEST(GdiPlusRegionBinding, ScansAreCountedThenReadIntoTheCallersArray) {
  Native native;
  GdiPlusRegion region;
  GdiPlusMatrix matrix;  // 0x101
  const int32_t kScans = 2;
  int scanCalls = 0;
  native.onCall = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetRegionScansCount") *static_cast<int32_t*>(args[1].p) = kScans;
    if (name != "GdipGetRegionScansI" && name != "GdipGetRegionScans") return;
    // Counts both reading functions but not GdipGetRegionScansCount, so the binding stays free to
    // ask for the count before it refuses.
    ++scanCalls;
    *static_cast<int32_t*>(args[2].p) = kScans;
    // No buffer means a count query, for which only the count is written.
    if (!args[1].p) return;
    // The rectangles lie one after another, four values each. For k = 1 the integer form is 1, -1,
    // 11, 20 and the single form 1.5, 1, 2, 3.
    for (int k = 0; k < kScans; ++k) {
      if (name == "GdipGetRegionScansI") {
        int32_t* r = static_cast<int32_t*>(args[1].p) + 4 * k;
        r[0] = k, r[1] = -k, r[2] = 10 + k, r[3] = 20;
      } else {
        float* r = static_cast<float*>(args[1].p) + 4 * k;
        r[0] = k + 0.5f, r[1] = 1, r[2] = 2, r[3] = 3;
      }
    }
  };
  // An empty array asks for the count alone: no buffer, the caller's count filled whole.
  std::vector<GdiPlusRect> rects;
  // Starts with every bit set because GDI+ writes only 32 of the 64: a 2 put into the lower half
  // alone would leave a large negative number.
  int64_t count = -1;
  EXPECT_EQ(region.GetRegionScans(&matrix, rects, count), 0);
  // A copy, so it stays valid while later calls are recorded.
  auto last = native.gdi->calls.back();
  EXPECT_EQ(last.function, "GdipGetRegionScansI");
  EXPECT_EQ(last.args[1].p, nullptr);
  EXPECT_EQ(last.args[3].i, 0x101) << "the matrix last";
  EXPECT_EQ(count, kScans) << "no stale upper half";
  EXPECT_TRUE(rects.empty());
  // The count alone: its address before the matrix.
  EXPECT_EQ(region.GetRegionScansCount(&matrix), kScans);
  last = native.gdi->calls.back();
  EXPECT_EQ(last.function, "GdipGetRegionScansCount");
  EXPECT_EQ(last.args[2].i, 0x101);
  // Room for them: the array holds exactly GDI+'s scans, in its order.
  rects = {GdiPlusRect(9, 9, 9, 9)};
  // The count states the room, not the array's size: the array holds one entry, yet with a count
  // of 4 it comes back with both scans.
  count = 4;
  EXPECT_EQ(region.GetRegionScans(&matrix, rects, count), 0);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ((std::vector<int64_t>{rects[1].X(), rects[1].Y(), rects[1].Width(), rects[1].Height()}),
            (std::vector<int64_t>{1, -1, 11, 20}));
  EXPECT_EQ(count, kScans);
  std::vector<GdiPlusRectF> rectsF = {GdiPlusRectF()};
  // Exactly as many places as scans is still enough.
  int64_t countF = 2;
  EXPECT_EQ(region.GetRegionScans(&matrix, rectsF, countF), 0);
  ASSERT_EQ(rectsF.size(), 2u);
  EXPECT_EQ(rectsF[1].X(), 1.5f);
  EXPECT_EQ(native.gdi->calls.back().function, "GdipGetRegionScans");
  // Fewer places than scans: GDI+ would write past them, so it is not asked.
  const int before = scanCalls;
  // One place for two scans gives 2 before any read.
  int64_t small = 1;
  EXPECT_EQ(region.GetRegionScans(&matrix, rects, small), 2);
  EXPECT_EQ(region.GetLastStatus(), 2);
  int64_t negative = -3;
  EXPECT_EQ(region.GetRegionScans(&matrix, rects, negative), 2);
  EXPECT_EQ(scanCalls, before);
  EXPECT_EQ(small, 1);
  EXPECT_EQ(rects.size(), 2u);
  // Any other status keeps the array.
  native.onCall = nullptr;
  // With no hook nothing is written and the status is 7, so the array must still hold the first
  // scan from the earlier read, width 10.
  native.gdi->answer = 7;
  count = 4;
  EXPECT_EQ(region.GetRegionScans(&matrix, rects, count), 7);
  EXPECT_EQ(rects[0].Width(), 10);
  EXPECT_EQ(rects.size(), 2u);
}

TEST(GdiPlusRegionBinding, DataBlocksAreNeverReadOrWrittenPastTheirEnd) {
  Native native;
  GdiPlusRegion region;
  int64_t gdiGot = -1;
  native.onCall = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetRegionDataSize") *static_cast<int32_t*>(args[1].p) = 12;
    if (name == "GdipGetRegionData") {
      std::memset(args[1].p, 0x5A, size_t(args[2].i));
      *static_cast<uint32_t*>(args[3].p) = uint32_t(args[2].i);
    }
    if (name == "GdipCreateRegionRgnData") gdiGot = args[1].i;
  };
  EXPECT_EQ(region.GetDataSize(), 12);
  fw::MemoryBlock buffer(12);
  int64_t filled = -1;
  EXPECT_EQ(region.GetData(buffer, 12, filled), 0);
  EXPECT_EQ(filled, 12) << "the 32-bit size taken whole";
  // The last of the 12 bytes, so the whole block was filled.
  EXPECT_EQ(buffer.Byte(11), 0x5A);
  const size_t calls = native.Count("GdipGetRegionData");
  // One byte too many, a negative size, and 2^32 + 4, which cut to 32 bits would be 4 and seem to
  // fit. The size must therefore be compared before it is narrowed.
  for (int64_t size : {int64_t(13), int64_t(-1), (int64_t(1) << 32) + 4}) {
    SCOPED_TRACE(size);
    filled = -1;
    EXPECT_EQ(region.GetData(buffer, size, filled), 2);
    EXPECT_EQ(region.GetLastStatus(), 2);
    EXPECT_EQ(filled, -1);
  }
  EXPECT_EQ(native.Count("GdipGetRegionData"), calls);
  // Back into a region: GDI+ reads the block's own bytes, no more than it holds.
  GdiPlusRegion again(buffer, 12);
  EXPECT_EQ(again.GetLastStatus(), 0);
  EXPECT_EQ(gdiGot, 12);
  EXPECT_NE(again.Handle(), 0);
  for (int64_t size : {int64_t(13), int64_t(-2)}) {
    // Reset to a value neither size uses, so that even a -2 passed on to GDI+ would be noticed.
    gdiGot = -1;
    GdiPlusRegion refused(buffer, size);
    EXPECT_EQ(refused.GetLastStatus(), 2);
    EXPECT_EQ(refused.Handle(), 0);
    EXPECT_EQ(gdiGot, -1);
  }
}

TEST(GdiPlusRegionBinding, ClonesHandlesAndValuesWhereGdiPlusAnswers) {
  Native native;
  // A clone is a plain region owning GDI+'s copy, whatever class was cloned.
  Wrapped source(0x55, 0);
  // Sets the flag for only two of the visibility functions. The integer point's function is left
  // out on purpose, to show that the answer is false when nothing is written.
  native.onCall = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipCloneRegion") *static_cast<int64_t*>(args[1].p) = 0x66;
    // Wider than 32 bits: cut short, it would come back as 0x345678AB.
    if (name == "GdipGetRegionHRgn") *static_cast<int64_t*>(args[2].p) = int64_t(0x12345678ABll);
    if (name == "GdipIsVisibleRegionRectI" || name == "GdipIsVisibleRegionPoint") *static_cast<int32_t*>(args.back().p) = 1;
  };
  auto clone = source.Clone();
  ASSERT_NE(clone, nullptr);
  const GdiPlusRegion& made = *clone;
  EXPECT_EQ(typeid(made), typeid(GdiPlusRegion));
  EXPECT_EQ(clone->Handle(), 0x66);
  EXPECT_EQ(clone->GetLastStatus(), 0);
  EXPECT_EQ(native.gdi->calls.back().args[0].i, 0x55);
  // On failure there is no clone, and the status goes to the source instead.
  native.gdi->answer = 3;
  EXPECT_EQ(source.Clone(), nullptr);
  EXPECT_EQ(source.GetLastStatus(), 3);
  native.gdi->answer = 0;
  // A native region handle comes back whole.
  GdiPlusGraphics g(int64_t(0));
  EXPECT_EQ(source.GetHRGN(&g), int64_t(0x12345678ABll));
  // The rectangle's and the point's values go one by one, the graphics after them.
  EXPECT_TRUE(source.IsVisible(GdiPlusRect(1, (int64_t(1) << 32) + 2, 3, 4), &g));
  auto call = native.gdi->calls.back();
  EXPECT_EQ(call.function, "GdipIsVisibleRegionRectI");
  // The region, four values, the graphics and the address of the flag.
  ASSERT_EQ(call.args.size(), 7u);
  // Y was given as 2^32 + 2 and arrives as 2, since the integer rectangle passes 32-bit values.
  EXPECT_EQ((std::vector<int64_t>{call.args[1].i, call.args[2].i, call.args[3].i, call.args[4].i}),
            (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(call.args[5].i, g.Handle());
  EXPECT_TRUE(source.IsVisible(GdiPlusPointF(1.5f, 2.5f), &g));
  call = native.gdi->calls.back();
  EXPECT_EQ(call.function, "GdipIsVisibleRegionPoint");
  EXPECT_EQ(call.args[2].f, 2.5f);
  EXPECT_FALSE(source.IsVisible(GdiPlusPoint(1, 2), &g)) << "GDI+ left the flag at 0";
  EXPECT_EQ(native.gdi->calls.back().function, "GdipIsVisibleRegionPointI");
  // The integer move narrows to 32 bits.
  source.Translate(int64_t(1) << 32 | 5, int64_t(-1));
  // The shift binds before the or, so the first distance is 2^32 + 5, of which the lower half, 5,
  // is passed.
  EXPECT_EQ(native.gdi->calls.back().function, "GdipTranslateRegionI");
  EXPECT_EQ(native.gdi->calls.back().args[1].i, 5);
  // Assigning a handle releases the one held first, and only that one.
  const size_t deletes = native.Count("GdipDeleteRegion");
  source.SetHandle(0x77);
  EXPECT_EQ(native.Count("GdipDeleteRegion"), deletes + 1);
  EXPECT_EQ(native.gdi->calls.back().args[0].i, 0x55);
  EXPECT_EQ(source.Handle(), 0x77);
  // A zero handle is nothing to release, whether it is replaced by another zero or by a real
  // handle.
  Wrapped empty(0, 0);
  empty.SetHandle(0);
  empty.SetHandle(0x78);
  EXPECT_EQ(native.Count("GdipDeleteRegion"), deletes + 1) << "nothing to release yet";
  // A missing entry point names itself and keeps the status.
  native.gdi->missing = {"GdipCombineRegionRectI"};
  // MakeEmpty leaves a 4 unread, so the check at the end can tell that the failed lookup stored
  // nothing over it.
  native.gdi->answer = 4;
  source.MakeEmpty();
  // Caught by hand instead of with EXPECT_THROW, because the text must name both the function and
  // the library.
  try {
    source.Union(GdiPlusRect(0, 0, 1, 1));
    FAIL() << "nothing raised";
  } catch (const fw::FunctionNotFoundException& e) {
    EXPECT_NE(std::string(e.what()).find("GdipCombineRegionRectI"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("gdiplus.dll"), std::string::npos) << e.what();
  }
  EXPECT_EQ(source.GetLastStatus(), 4) << "MakeEmpty's";
}

}  // namespace
