// Fonts from a device context, families and fonts from a name with their stand-ins, and
// the font collections, where GDI+ is missing and where a recording binder answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GdiPlus.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/GdiPlusBinderFixture.h"

namespace {

using gdiplus_test::WithBinder;

// The shared generic families and installed collection start empty for each test and
// are left empty after it, so no test sees another's.
struct FreshShared {
  // In these tests it is declared ahead of the WithBinder. Locals are destroyed in reverse order,
  // so the second reset runs once the recording binder is gone.
  FreshShared() { GdiPlusFontFamily::ResetSharedForTests(); }
  ~FreshShared() { GdiPlusFontFamily::ResetSharedForTests(); }
};

// The calls made, deletions left out, each with the handle argument that matters.
std::vector<std::string> Made(const gdiplus_test::RecordingBinder& b) {
  std::vector<std::string> out;
  // With a start position of 0, rfind can match at the beginning alone, so this drops the names
  // that start with GdipDelete and keeps the rest in call order.
  for (const auto& c : b.calls)
    if (c.function.rfind("GdipDelete", 0) != 0) out.push_back(c.function);
  return out;
}

TEST(GdiPlusFontsHere, NameDeviceAndCollectionMembersAnswerSeventeen) {
  FreshShared fresh;
  WithBinder gdi(false);
  GdiPlusInstalledFontCollection installed;
  GdiPlusFontCollection plain;
  EXPECT_EQ(plain.Handle(), 0);
  EXPECT_EQ(plain.GetLastStatus(), 0);
  // The list of one family and the -5 are markers: a call that answers 17 must neither add to the
  // list nor write the count.
  std::vector<std::shared_ptr<GdiPlusFontFamily>> families = {std::make_shared<GdiPlusFontFamily>()};
  int64_t found = -5;
  struct Case {
    const char* name;
    // The objects are built inside the lambda, so a constructor's status is still unread when the
    // pair is made. With GDI+ missing, 17 comes before the check of the arguments: seeking no
    // families answers 17 here, but 2 where GDI+ is present.
    std::function<std::pair<int32_t, int64_t>()> make;  // status and handle
  } cases[] = {
      {"font of a native font", [] { GdiPlusFont f(int64_t(3), int64_t(9)); return std::pair(f.GetLastStatus(), f.Handle()); }},
      {"font of a context's font", [] { GdiPlusFont f(int64_t(3), int64_t(0)); return std::pair(f.GetLastStatus(), f.Handle()); }},
      {"font of a context", [] { GdiPlusFont f(int64_t(3)); return std::pair(f.GetLastStatus(), f.Handle()); }},
      {"font from a name", [] { GdiPlusFont f("Arial", 12, 0, 2); return std::pair(f.GetLastStatus(), f.Handle()); }},
      {"font from a name in a collection",
       [&] { GdiPlusFont f("Arial", 12, 1, 2, &installed); return std::pair(f.GetLastStatus(), f.Handle()); }},
      {"family in a collection",
       [&] { GdiPlusFontFamily f("Arial", &installed); return std::pair(f.GetLastStatus(), f.Handle()); }},
      {"installed collection", [&] { return std::pair(installed.GetLastStatus(), installed.Handle()); }},
      {"family count", [&] { return std::pair(int32_t(installed.GetFamilyCount() + installed.GetLastStatus()), int64_t(0)); }},
      {"families, none sought", [&] { return std::pair(installed.GetFamilies(0, &families, found), int64_t(0)); }},
      {"families", [&] { return std::pair(installed.GetFamilies(4, nullptr, found), int64_t(0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make(), std::pair(17, int64_t(0)));
  }
  EXPECT_EQ(found, -5);
  EXPECT_EQ(families.size(), 1u);
  // Not one entry point may even be looked for. The message is built just when the check fails, so
  // front() is not reached while the list is empty.
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

TEST(GdiPlusFontsHere, TheProgramsOwnBinderRaisesNothing) {
  FreshShared fresh;
  // No WithBinder is set up here, so the calls go through the binder the program itself uses; the
  // name holds a letter outside ASCII to take the text conversion along.
  GdiPlusFont font("Caf\xC3\xA9", 10, 0, 2);
  EXPECT_FALSE(font.IsAvailable());
  EXPECT_EQ(font.GetLastStatus(), 17);
  GdiPlusFontFamily family("Tahoma");
  // Reading the status also clears it: the first read gives 17 and the second, with no call in
  // between, gives 0.
  EXPECT_EQ(family.GetLastStatus(), 17);
  EXPECT_EQ(family.GetLastStatus(), 0);
  EXPECT_EQ(GdiPlusFontFamily::GenericSerif(), nullptr);
  GdiPlusInstalledFontCollection installed;
  EXPECT_EQ(installed.GetFamilyCount(), 0);
}

// A native font of 0 goes straight to the device context's font. Any other is first read with
// GetObjectA into a 60-byte record; a nonzero answer leads to GdipCreateFontFromLogfontA, and an
// answer of 0 falls back to the device context.
TEST(GdiPlusFontsBinding, FontOfANativeFontReadsItsLogicalFont) {
  struct Case {
    const char* name;
    int64_t font;
    std::deque<int32_t> getObject;  // what "GetObjectA" answers
    std::vector<std::string> calls;
  } cases[] = {
      {"no native font", 0, {}, {"GdipCreateFontFromDC"}},
      {"its record read", 7, {60}, {"GetObjectA", "GdipCreateFontFromLogfontA"}},
      {"its record not read", 7, {0}, {"GetObjectA", "GdipCreateFontFromDC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WithBinder gdi;
    gdi->libraries.insert("Gdi32");
    gdi->queued["GetObjectA"] = c.getObject;
    // The two creation functions answer different statuses, 6 and 4, so the font's last status
    // tells which of them made it.
    gdi->queued["GdipCreateFontFromLogfontA"] = {6};
    gdi->queued["GdipCreateFontFromDC"] = {4};
    // Runs within each recorded call and plays the native side: it checks what was passed and
    // fills the output places, which the binder's queued status alone would leave untouched.
    gdi->during = [](const std::string& name, std::span<GdiValue> args) {
      if (name == "GetObjectA") {
        EXPECT_EQ(args[0].i, 7);
        EXPECT_EQ(args[1].i, 60);
        std::memset(args[2].p, 0x5A, 60);
      }
      if (name == "GdipCreateFontFromLogfontA") {
        EXPECT_EQ(args[0].i, 3) << "the device context, first";
        const auto* record = static_cast<const uint8_t*>(args[1].p);
        EXPECT_EQ(record[0], 0x5A);
        EXPECT_EQ(record[59], 0x5A) << "the whole record GetObjectA filled";
      }
      if (name == "GdipCreateFontFromDC") {
        ASSERT_EQ(args.size(), 2u) << "the device context and where the font goes";
        EXPECT_EQ(args[0].i, 3);
      }
      // Both creation functions take the place for the new handle as their last argument, so one
      // prefix test serves them. The font keeps the 0x900 written there even though the status is
      // 4 or 6.
      if (name.rfind("GdipCreateFont", 0) == 0) *static_cast<int64_t*>(args.back().p) = 0x900;
    };
    GdiPlusFont font(int64_t(3), c.font);
    EXPECT_EQ(Made(*gdi.binder), c.calls);
    EXPECT_EQ(font.Handle(), 0x900);
    EXPECT_EQ(font.GetLastStatus(), c.calls.back() == "GdipCreateFontFromDC" ? 4 : 6);
  }
  // The exception has to name both the function and the library, because GetObjectA is looked up
  // in Gdi32 and not among the GDI+ functions.
  WithBinder gdi;  // no Gdi32 here
  try {
    GdiPlusFont font(int64_t(3), int64_t(7));
    ADD_FAILURE() << "nothing raised";
  } catch (const fw::FunctionNotFoundException& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("GetObjectA"), std::string::npos) << what;
    EXPECT_NE(what.find("Gdi32"), std::string::npos) << what;
  }
}

// What a name-made family passes as its collection and what it ends with.
TEST(GdiPlusFontsBinding, FamilyFromANameFallsBackToTheInstalledThenTheSansSerif) {
  // The expected calls print these handles in decimal: 0x30 is 48 and 0x40 is 64. A name call with
  // no collection passes 0.
  constexpr int64_t kGiven = 0x30, kInstalled = 0x40, kSans = 0x55;
  // Only a status of 14 sends the search on to the installed collection; a status of 2 goes
  // directly to the sans-serif. A caller's own collection rules out both fallbacks, so there the
  // 14 stays and the handle is 0.
  struct Case {
    const char* name;
    bool withCollection;
    int64_t installedHandle;           // what creating the installed collection gives
    std::deque<int32_t> fromName;      // GDI+'s answers to the name
    std::vector<std::string> calls;    // with the collection handle passed to each name call
    int32_t status;
    int64_t handle;
  } cases[] = {
      {"in a collection, not found", true, kInstalled, {14}, {"name@48"}, 14, 0},
      {"found", false, kInstalled, {0}, {"name@0"}, 0, 0x800},
      {"found among the installed", false, kInstalled, {14, 0}, {"name@0", "installed", "name@64"}, 0, 0x800},
      {"no installed collection", false, 0, {14}, {"name@0", "installed", "sans"}, 0, kSans},
      {"not even installed", false, kInstalled, {14, 14}, {"name@0", "installed", "name@64", "sans"}, 0, kSans},
      {"another failure", false, kInstalled, {2}, {"name@0", "sans"}, 0, kSans},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshShared fresh;
    WithBinder gdi;
    gdi->queued["GdipCreateFontFamilyFromName"] = c.fromName;
    std::vector<std::string> seen;
    size_t nameCalls = 0;
    gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
      if (name == "GdipCreateFontFamilyFromName") {
        seen.push_back("name@" + std::to_string(args[1].i));
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(args[0].p)), u"Verdana");
        // Follows the same list of answers as the queue, one step per name call, and writes a
        // handle just for an answer of 0. A failed name therefore leaves no handle behind.
        if (c.fromName[nameCalls++] == 0) *static_cast<int64_t*>(args[2].p) = 0x800;
      }
      if (name == "GdipNewInstalledFontCollection") {
        seen.push_back("installed");
        *static_cast<int64_t*>(args.back().p) = c.installedHandle;
      }
      if (name == "GdipGetGenericFontFamilySansSerif") {
        seen.push_back("sans");
        *static_cast<int64_t*>(args.back().p) = kSans;
      }
    };
    // Sets the protected handle directly, which gives a collection with a known handle and no GDI+
    // call that would show up in the record.
    struct Held : GdiPlusFontCollection {
      explicit Held(int64_t h) { mHandle = h; }
    } held(kGiven);
    GdiPlusFontFamily family("Verdana", c.withCollection ? &held : nullptr);
    EXPECT_EQ(seen, c.calls);
    // Ending with the sans-serif counts as success: in the last case the name fails with 2, yet
    // the family reports 0 and holds 0x55.
    EXPECT_EQ(family.GetLastStatus(), c.status);
    EXPECT_EQ(family.Handle(), c.handle);
  }
  // The installed collection is made once and kept.
  FreshShared fresh;
  WithBinder gdi;
  // With 14 as the binder's answer both names miss and both turn to the installed collection,
  // which may be created for the first of them alone.
  gdi->answer = 14;
  GdiPlusFontFamily first("A"), second("B");
  const auto made = Made(*gdi.binder);
  EXPECT_EQ(std::count(made.begin(), made.end(), "GdipNewInstalledFontCollection"), 1);
}

TEST(GdiPlusFontsBinding, FontFromANameTakesTheGenericFamiliesInTurn) {
  // In decimal, as the expected calls show them, the named family is 2048, the serif 102 and the
  // sans-serif 85.
  constexpr int64_t kNamed = 0x800, kSerif = 0x66, kSans = 0x55;
  // There are two separate fallbacks. A missing name takes the serif, and if that fails too no
  // font is tried and the name's 14 remains. A font that fails is tried once more with the
  // sans-serif, and if that family cannot be had the font's own 9 remains.
  struct Case {
    const char* name;
    std::deque<int32_t> fromName, serif, create, sans;
    std::vector<std::string> calls;  // each font creation with the family handle it got
    int32_t status;
  } cases[] = {
      {"the named family", {0}, {}, {0}, {}, {"name", "font@2048"}, 0},
      {"the serif for a missing name", {14}, {0}, {0}, {}, {"name", "serif", "font@102"}, 0},
      {"no serif either", {14}, {3}, {}, {}, {"name", "serif"}, 14},
      {"the sans-serif for a failed font", {0}, {}, {9, 0}, {0}, {"name", "font@2048", "sans", "font@85"}, 0},
      {"no sans-serif", {0}, {}, {9}, {3}, {"name", "font@2048", "sans"}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshShared fresh;
    WithBinder gdi;
    gdi->queued["GdipCreateFontFamilyFromName"] = c.fromName;
    gdi->queued["GdipGetGenericFontFamilySerif"] = c.serif;
    gdi->queued["GdipCreateFont"] = c.create;
    gdi->queued["GdipGetGenericFontFamilySansSerif"] = c.sans;
    std::vector<std::string> seen;
    size_t creations = 0;
    gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
      // The family functions write their handle even when the queued status is a failure, so the
      // cases also show that the status decides: after a 14 the font is made with 102 and not with
      // the 2048 that was written.
      auto give = [&](int64_t h) { *static_cast<int64_t*>(args.back().p) = h; };
      if (name == "GdipCreateFontFamilyFromName") seen.push_back("name"), give(kNamed);
      if (name == "GdipGetGenericFontFamilySerif") seen.push_back("serif"), give(kSerif);
      if (name == "GdipGetGenericFontFamilySansSerif") seen.push_back("sans"), give(kSans);
      if (name == "GdipCreateFont") {
        seen.push_back("font@" + std::to_string(args[0].i));
        // Size, style and unit follow the family handle, and a second attempt must carry the same
        // three values as the first.
        EXPECT_EQ(args[1].f, 12.5f);
        EXPECT_EQ(args[2].i, 1);
        EXPECT_EQ(args[3].i, 2);
        if (c.create[creations++] == 0) give(0x901);  // a failing GDI+ writes no handle
      }
    };
    // A collection keeps the family from its own fallbacks, so the font's are seen.
    struct Held : GdiPlusFontCollection {
      Held() { mHandle = 0x30; }
    } held;
    GdiPlusFont font("Verdana", 12.5f, 1, 2, &held);
    EXPECT_EQ(seen, c.calls);
    EXPECT_EQ(font.GetLastStatus(), c.status);
    EXPECT_EQ(font.Handle(), c.status == 0 ? 0x901 : 0);
  }
}

TEST(GdiPlusFontsBinding, CollectionFamiliesAreCopiedOnePerAddress) {
  using Families = std::vector<std::shared_ptr<GdiPlusFontFamily>>;
  // A refused count, 0 or 2^31, leaves found at -1, since GDI+ is not called. A list that fails
  // writes the count but adds no family.
  struct Case {
    const char* name;
    int64_t sought;
    int32_t listStatus;
    uint32_t listed;                 // the count GDI+ writes
    // A clone that fails still takes its place in the result: in the case of two, the second
    // family is added with its handle and its own status of 4.
    std::deque<int32_t> clones;      // the clones' statuses
    int32_t status;
    int64_t found;
    std::vector<std::pair<int64_t, int32_t>> added;  // handle and status of each new family
  } cases[] = {
      {"none sought", 0, 0, 0, {}, 2, -1, {}},
      {"more than GDI+ counts", int64_t(1) << 31, 0, 0, {}, 2, -1, {}},
      {"the list fails", 3, 5, 0, {}, 5, 0, {}},
      {"two of three", 3, 0, 2, {0, 4}, 0, 2, {{0x1A0, 0}, {0x1A1, 4}}},
      {"a count past the block", 2, 0, 9, {}, 0, 2, {{0x1A0, 0}, {0x1A1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WithBinder gdi;
    gdi->queued["GdipGetFontCollectionFamilyList"] = {c.listStatus};
    gdi->queued["GdipCloneFontFamily"] = c.clones;
    gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
      if (name == "GdipGetFontCollectionFamilyList") {
        EXPECT_EQ(args[1].i, c.sought);
        auto* addresses = static_cast<int64_t*>(args[2].p);
        // The addresses are 0xA0, 0xA1 and so on, and a clone adds 0x100, so the handle 0x1A1
        // shows that the second family was copied from the second address.
        for (int64_t i = 0; i < c.sought; ++i) addresses[i] = 0xA0 + i;
        std::memcpy(args[3].p, &c.listed, 4);  // the low half only
      }
      if (name == "GdipCloneFontFamily") *static_cast<int64_t*>(args[1].p) = 0x100 + args[0].i;  // (native family, out)
    };
    GdiPlusInstalledFontCollection installed;
    auto kept = std::make_shared<GdiPlusFontFamily>();
    Families families = {kept};
    int64_t found = -1;  // every bit set: GDI+'s 32 bits alone must remain
    EXPECT_EQ(installed.GetFamilies(c.sought, &families, found), c.status);
    EXPECT_EQ(installed.GetLastStatus(), c.status) << "the clones' statuses reach only the families";
    // A count of 9 for a block of two addresses must come out as 2, or the copying would read past
    // the block.
    EXPECT_EQ(found, c.found);
    ASSERT_EQ(families.size(), 1 + c.added.size());
    EXPECT_EQ(families[0], kept) << "the array is added to, not cleared";
    for (size_t k = 0; k < c.added.size(); ++k) {
      EXPECT_EQ(families[k + 1]->Handle(), c.added[k].first);
      EXPECT_EQ(families[k + 1]->GetLastStatus(), c.added[k].second);
    }
  }
  WithBinder gdi;
  // GDI+ reports one family, so there is something to add and the missing list raises. Without
  // GDI+ the same null list is not touched and the answer is 17.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetFontCollectionFamilyList") *static_cast<int32_t*>(args[3].p) = 1;
  };
  GdiPlusFontCollection plain;
  int64_t found = 0;
  EXPECT_THROW(plain.GetFamilies(1, nullptr, found), fw::NilObjectException);
}

TEST(GdiPlusFontsBinding, InstalledCollectionHoldsItsHandleAndCounts) {
  WithBinder gdi;
  // The creation call must hand its handle to the collection before the count can be asked for, as
  // the count call checks that it gets 0x40 first.
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipNewInstalledFontCollection") *static_cast<int64_t*>(args.back().p) = 0x40;
    if (name == "GdipGetFontCollectionFamilyCount") {
      EXPECT_EQ(args[0].i, 0x40);
      *static_cast<int32_t*>(args.back().p) = 7;
    }
  };
  GdiPlusInstalledFontCollection installed;
  EXPECT_EQ(installed.Handle(), 0x40);
  EXPECT_EQ(installed.GetFamilyCount(), 7);
  EXPECT_EQ(installed.GetLastStatus(), 0);
}

}  // namespace
