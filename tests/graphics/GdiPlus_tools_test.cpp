// The custom line cap, the string format and the image attributes: their clones and the
// queries that write into the caller's variables, here and where a recording binder
// stands in for GDI+.
#include <gtest/gtest.h>

#include <typeinfo>

#include "graphics/GdiPlus.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::WithBinder;

// Without GDI+ the queries answer 17 and leave the caller's numbers alone, with one exception: the
// tab stop array is emptied.
TEST(GdiPlusToolsHere, ClonesAndQueriesLeaveTheCallersValues) {
  WithBinder gdi(false);
  GdiPlusCustomLineCap plain;
  EXPECT_EQ(plain.Handle(), 0);
  EXPECT_EQ(plain.GetLastStatus(), 0) << "the plain constructor asks nothing";
  // Null paths give 17 and not 2, so support is what this constructor reports here.
  GdiPlusCustomLineCap cap(nullptr, nullptr, 0, 0);
  EXPECT_EQ(cap.GetLastStatus(), 17);
  int32_t start = 5, end = 6;
  GdiPlusStringFormat format;
  float first = 1.5f;
  // Starts with entries so that the emptying can be seen.
  std::vector<float> stops = {9, 9};
  GdiPlusImageAttributes attributes;
  const gdiplus_test::AnswerCase capCases[] = {
      {"GetStrokeCaps", [&] { return int64_t(cap.GetStrokeCaps(start, end)); }, 17, 17},
      {"Clone", [&] { return int64_t(cap.Clone() != nullptr); }, 0, 17},
      {"GetBaseInset", [&] { return int64_t(cap.GetBaseInset()); }, 0, 17},
      {"GetWidthScale", [&] { return int64_t(cap.GetWidthScale()); }, 0, 17},
  };
  gdiplus_test::ExpectAnswers(cap, capCases);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 6);
  const gdiplus_test::AnswerCase formatCases[] = {
      {"GetTabStops", [&] { return int64_t(format.GetTabStops(3, first, &stops)); }, 17, 17},
      {"Clone", [&] { return int64_t(format.Clone(nullptr) != nullptr); }, 0, 17},
      {"GetDigitSubstitutionLanguage", [&] { return format.GetDigitSubstitutionLanguage(); }, 0, 17},
      {"GetDigitSubstitutionMethod", [&] { return int64_t(format.GetDigitSubstitutionMethod()); }, 0, 17},
  };
  // One row asks for three tab stops, which is what empties stops; first keeps its value.
  gdiplus_test::ExpectAnswers(format, formatCases);
  EXPECT_TRUE(stops.empty()) << "emptied first, even here";
  EXPECT_EQ(first, 1.5f);
  // A missing array raises an exception here instead of answering with status 2.
  EXPECT_THROW(format.GetTabStops(1, first, nullptr), fw::NilObjectException);
  EXPECT_EQ(attributes.Clone(), nullptr);
  EXPECT_EQ(attributes.GetLastStatus(), 17);
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

// A format that holds a native one.
struct HeldFormat : GdiPlusStringFormat {
  // Writes the base's field directly, in the body because a base member cannot stand in the
  // initializer list, so no handle assignment takes part.
  explicit HeldFormat(int64_t handle) { mHandle = handle; }
};

// The three classes treat a failing GDI+ differently: the format's clone and tab stops come back
// whatever the status, while the attributes' clone needs a 0.
TEST(GdiPlusToolsBinding, ClonesTabStopsAndDigitSubstitution) {
  WithBinder gdi;
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    // All clone functions take the address for the copy last, so one rule serves them and every
    // clone carries 0x700.
    if (name.rfind("GdipClone", 0) == 0) *static_cast<int64_t*>(args.back().p) = 0x700;
    if (name == "GdipGetCustomLineCapStrokeCaps") {
      *static_cast<int32_t*>(args[1].p) = 2;
      *static_cast<int32_t*>(args[2].p) = 3;
    }
    // One GDI+ function supplies both the language, 16 bits wide, and the method, 32 bits; each
    // getter returns its own part.
    if (name == "GdipGetStringFormatDigitSubstitution") {
      *static_cast<uint16_t*>(args[1].p) = 0x0409;
      *static_cast<int32_t*>(args[2].p) = 4;
    }
    if (name == "GdipGetStringFormatTabStops") {
      *static_cast<float*>(args[2].p) = 8;
      // Fills exactly the number of stops asked for: 10 and 20 for two of them.
      for (int i = 0; i < args[1].i; ++i) static_cast<float*>(args[3].p)[i] = 10.0f * float(i + 1);
    }
  };
  GdiPlusCustomLineCap cap;
  int32_t start = 0, end = 0;
  EXPECT_EQ(cap.GetStrokeCaps(start, end), 0);
  // Two different values, so start and end exchanged would fail.
  EXPECT_EQ((std::vector<int32_t>{start, end}), (std::vector<int32_t>{2, 3}));
  auto capClone = cap.Clone();
  ASSERT_NE(capClone, nullptr);
  EXPECT_EQ(capClone->Handle(), 0x700);
  capClone->SetHandle(0);
  GdiPlusStringFormat format;
  EXPECT_EQ(format.GetDigitSubstitutionLanguage(), 0x0409);
  EXPECT_EQ(format.GetDigitSubstitutionMethod(), 4);
  float first = 0;
  // Longer than the two stops asked for, to show that the array is cut to the count and not just
  // overwritten at the front.
  std::vector<float> stops = {1, 2, 3, 4, 5};
  EXPECT_EQ(format.GetTabStops(2, first, &stops), 0);
  EXPECT_EQ(first, 8.0f);
  EXPECT_EQ(stops, (std::vector<float>{10, 20}));
  // A format's clone copies the source alone, and comes back whatever GDI+ answered.
  gdi->answer = 6;
  // Different handles show which object is copied: the call must carry 0x44, the argument's, and
  // not that of the format it is called on.
  HeldFormat asked(0x43), source(0x44);
  auto formatClone = asked.Clone(&source);
  ASSERT_NE(formatClone, nullptr);
  // The status is stored both in the clone and in the format that was asked.
  EXPECT_EQ(formatClone->GetLastStatus(), 6);
  EXPECT_EQ(asked.GetLastStatus(), 6);
  EXPECT_EQ(gdi->calls.back().function, "GdipCloneStringFormat");
  ASSERT_EQ(gdi->calls.back().args.size(), 2u) << "the source's handle and where the copy goes";
  EXPECT_EQ(gdi->calls.back().args[0].i, 0x44);
  EXPECT_EQ(stops.size(), 2u);
  stops = {7};
  EXPECT_EQ(format.GetTabStops(1, first, &stops), 6);
  EXPECT_EQ(stops, std::vector<float>{10}) << "the values are taken whatever the status";
  // The attributes' clone is made only on 0.
  GdiPlusImageAttributes attributes;
  // Under the same answer of 6 the format still gave a clone, but the attributes give none.
  EXPECT_EQ(attributes.Clone(), nullptr);
  EXPECT_EQ(attributes.GetLastStatus(), 6);
  gdi->answer = 0;
  auto attributesClone = attributes.Clone();
  ASSERT_NE(attributesClone, nullptr);
  const GdiPlusImageAttributes& made = *attributesClone;
  EXPECT_EQ(typeid(made), typeid(GdiPlusImageAttributes));
  EXPECT_EQ(attributesClone->Handle(), 0x700);
}

TEST(GdiPlusFontsHere, NothingIsAvailable) {
  // The generic families are shared between tests, so one kept by an earlier test would otherwise
  // be returned here.
  GdiPlusFontFamily::ResetSharedForTests();
  WithBinder gdi(false);
  GdiPlusFontFamily family("Caf\xC3\xA9");
  EXPECT_EQ(family.GetLastStatus(), 17);
  EXPECT_FALSE(family.IsAvailable());
  // The missing family is not what gets reported: without GDI+ the answer is 17.
  GdiPlusFont font(nullptr, 12);
  EXPECT_EQ(font.GetLastStatus(), 17);
  EXPECT_FALSE(font.IsAvailable());
  // The second pointer keeps the first object for comparison, so a family replaced by an equal one
  // would also be noticed.
  auto kept = std::make_shared<GdiPlusFontFamily>();
  auto before = kept;
  const gdiplus_test::AnswerCase cases[] = {
      {"Clone", [&] { return int64_t(font.Clone() != nullptr); }, 0, 17},
      {"GetFamily", [&] { return int64_t(font.GetFamily(kept)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(font, cases);
  EXPECT_EQ(kept, before);
  EXPECT_EQ(family.Clone(), nullptr);
  EXPECT_EQ(family.GetLastStatus(), 17);
  // The generic families (the serif one is left to the test where GDI+ answers).
  EXPECT_EQ(GdiPlusFontFamily::GenericMonospace(), nullptr);
  EXPECT_EQ(GdiPlusFontFamily::GenericSansSerif(), nullptr);
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

// Follows names in both directions between UTF-8 and UTF-16, then the clone and family rules under
// a failing GDI+, and last the shared serif family.
TEST(GdiPlusFontsBinding, NamesClonesFamiliesAndTheGenericSerif) {
  GdiPlusFontFamily::ResetSharedForTests();
  WithBinder gdi;
  std::u16string passed;
  int32_t serifAnswer = 3;
  gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipCreateFontFamilyFromName") {
      // Copies the name up to its terminating zero while the call runs, since the address may mean
      // nothing afterwards.
      passed = static_cast<const char16_t*>(args[0].p);
      *static_cast<int64_t*>(args[2].p) = 0x800;
    }
    if (name == "GdipCreateFont" || name == "GdipCloneFont" || name == "GdipCloneFontFamily" || name == "GdipGetFamily")
      *static_cast<int64_t*>(args.back().p) = 0x801;
    if (name == "GdipGetFamilyName") {
      // Three UTF-16 units, G and the pair D834 DD1E. No terminating zero is written, so the end
      // of the name must already be in the buffer.
      const std::u16string clef = u"G\U0001D11E";  // a character outside the first plane
      std::copy(clef.begin(), clef.end(), static_cast<char16_t*>(args[1].p));
    }
  };
  GdiPlusFontFamily family("Caf\xC3\xA9");
  EXPECT_EQ(passed, u"Caf\u00E9");
  EXPECT_TRUE(family.IsAvailable());
  std::string name;
  EXPECT_EQ(family.GetFamilyName(name), 0);
  // The pair becomes the four bytes F0 9D 84 9E; converting each half alone would give six bytes
  // that are not valid UTF-8.
  EXPECT_EQ(name, "G\xF0\x9D\x84\x9E") << "the surrogate pair is one character";
  GdiPlusFont font(&family, 12);
  // Changed only after the font was made, so its own status is still 0 when the clone picks up the
  // 5.
  gdi->answer = 5;
  auto clone = font.Clone();
  ASSERT_NE(clone, nullptr) << "made whatever the status";
  EXPECT_EQ(clone->GetLastStatus(), 5);
  EXPECT_EQ(font.GetLastStatus(), 0) << "the font's own status is left as it was";
  auto kept = std::make_shared<GdiPlusFontFamily>();
  auto before = kept;
  EXPECT_EQ(font.GetFamily(kept), 5);
  EXPECT_EQ(kept, before);
  gdi->answer = 0;
  // Only a 0 replaces the caller's pointer, and then with a new object around the handle GDI+
  // gave.
  EXPECT_EQ(font.GetFamily(kept), 0);
  EXPECT_NE(kept, before);
  EXPECT_EQ(kept->Handle(), 0x801);
  // The generic serif family: a failure is not kept, a success is, and is not asked again.
  gdi->answer = serifAnswer;
  EXPECT_EQ(GdiPlusFontFamily::GenericSerif(), nullptr);
  gdi->answer = 0;
  auto serif = GdiPlusFontFamily::GenericSerif();
  ASSERT_NE(serif, nullptr);
  // The second request must return the same object without a single further GDI+ call.
  const size_t calls = gdi->calls.size();
  EXPECT_EQ(GdiPlusFontFamily::GenericSerif(), serif);
  EXPECT_EQ(gdi->calls.size(), calls);
  // Leaves no family holding this binder's handle for a later test.
  GdiPlusFontFamily::ResetSharedForTests();
}

}  // namespace
