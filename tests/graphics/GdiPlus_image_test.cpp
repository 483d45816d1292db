// The GDI+ image's own members: what they answer here (2 for the four tested arguments,
// else 17, nothing the caller gave changed), and where a recording binder stands in for
// GDI+: file names decoded, records read back, blocks never overrun, the thumbnail's
// abort route set for its call alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <typeinfo>

#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "tests/graphics/GdiPlusBinderFixture.h"
#include "tests/support/TestEnv.h"

namespace {

using gdiplus_test::WithBinder;

// Two ids built here differ in their first field alone, so the tests tell them apart by reading
// Data1() back.
GdiPlus::CLSID Id(uint32_t first) {
  GdiPlus::CLSID id;
  id.SetData1(first);
  return id;
}

// The binder is made with false and its lookups must still be empty at the end, so each answer has
// to come from the members themselves. Arguments start with telling values, are handed to the
// whole table of calls, and are compared afterwards.
TEST(GdiPlusImageHere, AnswersAndUntouchedArguments) {
  WithBinder gdi(false);
  GdiPlusBitmap image;
  GdiPlusBitmap other;
  // A rectangle or size built from nullptr plays the missing argument: GetBounds and
  // GetPhysicalDimension answer 2 for it, and 17 for a real one.
  GdiPlusRectF bounds(1, 2, 3, 4), noBounds(nullptr);
  int32_t unit = 6;
  GdiPlusSizeF size(7, 8), noSize(nullptr);
  GdiPlusEncoderParameters parameters(1);
  std::vector<GdiPlus::CLSID> dims = {Id(5)};
  std::vector<uint32_t> ids = {9};
  std::vector<GdiPlus::PropertyItem> items(1);
  // The value goes in at offset 0 of the record, where the check after the table reads it back as
  // 11.
  items[0].Set<uint32_t>(0, 11);
  // The two outputs start negative and different, so clearing them, or mixing up one with the
  // other, would show.
  int64_t total = -1, number = -2;
  GdiPlus::CLSID raw = Id(3);
  fw::MemoryBlock block = fw::MemoryBlock::FromString("abcd");
  // Each row holds a label, a call and two expected numbers. The first is what the call yields,
  // turned into an int64_t; the second is the status behind it. They part where a member returns a
  // count, a value or a pointer: GetWidth yields 0 with 17, and GetFrameCount without a dimension
  // yields 0 with 2. The lambdas capture by reference, so every row works on the same arguments
  // and a change made by one would still be seen below.
  const gdiplus_test::AnswerCase cases[] = {
      {"GetBounds", [&] { return int64_t(image.GetBounds(bounds, unit)); }, 17, 17},
      {"GetBounds, no rectangle", [&] { return int64_t(image.GetBounds(noBounds, unit)); }, 2, 2},
      {"GetPhysicalDimension", [&] { return int64_t(image.GetPhysicalDimension(size)); }, 17, 17},
      {"GetPhysicalDimension, no size", [&] { return int64_t(image.GetPhysicalDimension(noSize)); }, 2, 2},
      {"GetEncoderParameterList", [&] { return int64_t(image.GetEncoderParameterList(Id(1), 8, &parameters)); }, 17, 17},
      {"GetEncoderParameterList, no buffer", [&] { return int64_t(image.GetEncoderParameterList(Id(1), 8, nullptr)); }, 2, 2},
      {"SaveAdd, no image", [&] { return int64_t(image.SaveAdd(nullptr, &parameters)); }, 2, 2},
      {"SaveAdd", [&] { return int64_t(image.SaveAdd(&other, nullptr)); }, 17, 17},
      {"Save", [&] { return int64_t(image.Save("out.png", Id(1), nullptr)); }, 17, 17},
      {"GetRawFormat", [&] { return int64_t(image.GetRawFormat(&raw)); }, 17, 17},
      {"GetFrameDimensionsList", [&] { return int64_t(image.GetFrameDimensionsList(dims, 5)); }, 17, 17},
      {"GetPropertyIdList", [&] { return int64_t(image.GetPropertyIdList(3, ids)); }, 17, 17},
      {"GetPropertySize", [&] { return int64_t(image.GetPropertySize(total, number)); }, 17, 17},
      {"GetAllPropertyItems", [&] { return int64_t(image.GetAllPropertyItems(36, 2, items)); }, 17, 17},
      {"Clone", [&] { return int64_t(image.Clone() != nullptr); }, 0, 17},
      {"GetThumbnailImage", [&] { return int64_t(image.GetThumbnailImage(4, 4) != nullptr); }, 0, 17},
      {"SaveAdd, no parameters", [&] { return int64_t(image.SaveAdd(nullptr)); }, 17, 17},
      {"GetRawFormat, no format", [&] { return int64_t(image.GetRawFormat(nullptr)); }, 2, 2},
      {"GetWidth", [&] { return image.GetWidth(); }, 0, 17},
      {"GetHeight", [&] { return image.GetHeight(); }, 0, 17},
      {"GetPixelFormat", [&] { return int64_t(image.GetPixelFormat()); }, 0, 17},
      {"GetFlags", [&] { return int64_t(image.GetFlags()); }, 0, 17},
      {"GetType", [&] { return int64_t(image.GetType()); }, 0, 17},
      {"GetHorizontalResolution", [&] { return int64_t(image.GetHorizontalResolution()); }, 0, 17},
      {"GetVerticalResolution", [&] { return int64_t(image.GetVerticalResolution()); }, 0, 17},
      {"GetFrameCount, no dimension", [&] { return image.GetFrameCount(nullptr); }, 0, 2},
      {"GetFrameDimensionsCount", [&] { return image.GetFrameDimensionsCount(); }, 0, 17},
      {"SelectActiveFrame, no dimension", [&] { return int64_t(image.SelectActiveFrame(nullptr, 1)); }, 2, 2},
      {"SelectActiveFrame", [&] { return int64_t(image.SelectActiveFrame(&dims[0], 1)); }, 17, 17},
      {"GetPaletteSize", [&] { return image.GetPaletteSize(); }, 0, 17},
      {"GetPalette", [&] { return int64_t(image.GetPalette(&block, 4)); }, 17, 17},
      {"SetPalette, no palette", [&] { return int64_t(image.SetPalette(nullptr)); }, 2, 2},
      {"GetEncoderParameterListSize, no encoder", [&] { return image.GetEncoderParameterListSize(nullptr); }, 0, 2},
      {"GetEncoderParameterListSize", [&] { return image.GetEncoderParameterListSize(&raw); }, 0, 17},
      {"GetPropertyCount", [&] { return image.GetPropertyCount(); }, 0, 17},
      {"GetPropertyItemSize", [&] { return image.GetPropertyItemSize(11); }, 0, 17},
      {"GetPropertyItem", [&] { return int64_t(image.GetPropertyItem(11, 4, &block)); }, 17, 17},
      {"SetPropertyItem, no item", [&] { return int64_t(image.SetPropertyItem(nullptr)); }, 2, 2},
      {"SetPropertyItem", [&] { return int64_t(image.SetPropertyItem(&items[0])); }, 17, 17},
      {"RemovePropertyItem", [&] { return int64_t(image.RemovePropertyItem(11)); }, 17, 17},
      {"RotateFlip", [&] { return int64_t(image.RotateFlip(1)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(image, cases);
  // None of the starting values compared from here on is zero, so a member that wiped its output
  // before finding GDI+ missing would fail one of these checks.
  EXPECT_EQ(block.ToString(), "abcd");
  EXPECT_EQ((std::vector<float>{bounds.X(), bounds.Height()}), (std::vector<float>{1, 4}));
  EXPECT_EQ(unit, 6);
  EXPECT_EQ((std::vector<float>{size.Width(), size.Height()}), (std::vector<float>{7, 8}));
  EXPECT_EQ(dims[0].Data1(), 5u);
  EXPECT_EQ(ids, std::vector<uint32_t>{9});
  EXPECT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Get<uint32_t>(0), 11u);
  EXPECT_EQ(total, -1);
  EXPECT_EQ(number, -2);
  EXPECT_EQ(raw.Data1(), 3u);
  // Opening a file yields an object even though nothing was loaded. A caller learns of the failure
  // from the zero handle and the status 17, not from a null pointer.
  auto file = GdiPlusImage::FromFile("photo.png");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Handle(), 0);
  EXPECT_EQ(file->GetLastStatus(), 17);
  EXPECT_EQ(GdiPlusImage::FromFile("photo.png", true)->GetLastStatus(), 17) << "colour managed";
  EXPECT_EQ(GdiPlusImage::PrivateImageAbort(nullptr), 0) << "no route: go on";
  EXPECT_EQ(GdiPlusImage::mCurrentImageAbortCallback, nullptr);
  // The streamed front() is evaluated when the check fails, and then the list has an element, so
  // an empty list is never read from.
  EXPECT_TRUE(gdi->lookups.empty()) << gdi->lookups.front();
}

// The first half makes bitmaps through constructors and factories and expects an object with no
// handle from each; the second half runs the bitmap's own members and checks that their outputs
// kept the values they were given.
TEST(GdiPlusBitmapHere, EveryWayOfMakingOneAndWhatItKeeps) {
  WithBinder gdi(false);
  // The cast makes the argument an int64_t; a bare 0 could also be taken for a null pointer.
  GdiPlusGraphics surface(int64_t(0));
  // The makers are stored as functions and run inside the loop, so a failure is reported under the
  // name of its row. Returning the base class lets constructors and factories share one table.
  struct Made {
    const char* name;
    std::function<std::shared_ptr<GdiPlusImage>()> make;
    int32_t status;
  } made[] = {
      {"icon", [] { return std::make_shared<GdiPlusBitmap>(int64_t(4)); }, 17},
      {"device bitmap", [] { return std::make_shared<GdiPlusBitmap>(GdiPlusBitmap::HBitmap{4, 5}); }, 17},
      {"surface", [&] { return std::make_shared<GdiPlusBitmap>(8, 8, &surface); }, 17},
      {"no surface", [] { return std::make_shared<GdiPlusBitmap>(8, 8, static_cast<const GdiPlusObject*>(nullptr)); }, 2},
      {"size and format", [] { return std::make_shared<GdiPlusBitmap>(8, 8, GdiPlus::Format32bppARGB); }, 17},
      {"resource", [] { return std::make_shared<GdiPlusBitmap>(int64_t(1), std::string("LOGO")); }, 17},
      {"file", [] { return GdiPlusBitmap::FromFile("a.png", true); }, 17},
      {"FromHBITMAP", [] { return GdiPlusBitmap::FromHBITMAP(1, 2); }, 17},
      {"FromResource", [] { return GdiPlusBitmap::FromResource(1, "LOGO"); }, 17},
      {"FromHICON", [] { return GdiPlusBitmap::FromHICON(3); }, 17},
  };
  for (const auto& m : made) {
    SCOPED_TRACE(m.name);
    auto image = m.make();
    ASSERT_NE(image, nullptr);
    // The table hands back base pointers, so the cast is what proves that each maker built a
    // bitmap.
    EXPECT_NE(dynamic_cast<GdiPlusBitmap*>(image.get()), nullptr);
    EXPECT_EQ(image->Handle(), 0);
    // A null surface is the one row with status 2: it is found before GDI+ would be needed. The
    // others get as far as needing it and report 17.
    EXPECT_EQ(image->GetLastStatus(), m.status);
  }
  // Nobody can be asked for a size here, so Width stays 0. With a binder in place the same factory
  // takes its width and height from GDI+, as a later test shows.
  auto icon = GdiPlusBitmap::FromHICON(3);
  EXPECT_EQ(icon->Width, 0);
  GdiPlusBitmap bitmap(4, 4, GdiPlus::Format32bppARGB);
  int64_t hbitmap = 77, hicon = 78;
  const GdiPlusColor background(0xFF112233u);
  GdiPlusRect area(0, 0, 2, 2);
  GdiPlusBlurEffect effect;
  GdiPlus::BitmapData data;
  // The first four bytes of the data are its width, which is why width() must still give 9 after
  // the calls.
  data.Set<uint32_t>(0, 9);
  GdiPlusColor pixel(0x11223344u);
  // The rows for ApplyEffect mark which argument is tested: a missing area answers 2, but a
  // missing effect answers 17 like any other call here. Once a binder is present that same missing
  // effect raises an exception instead.
  const gdiplus_test::AnswerCase cases[] = {
      {"GetHBITMAP", [&] { return int64_t(bitmap.GetHBITMAP(&background, hbitmap)); }, 17, 17},
      {"GetHBITMAP, no background", [&] { return int64_t(bitmap.GetHBITMAP(nullptr, hbitmap)); }, 2, 2},
      {"GetHICON", [&] { return int64_t(bitmap.GetHICON(hicon)); }, 17, 17},
      {"SetResolution", [&] { return int64_t(bitmap.SetResolution(96, 96)); }, 17, 17},
      {"ApplyEffect, no effect", [&] { return int64_t(bitmap.ApplyEffect(nullptr, &area)); }, 17, 17},
      {"ApplyEffect, no area", [&] { return int64_t(bitmap.ApplyEffect(&effect, nullptr)); }, 2, 2},
      {"ApplyEffect, creating", [&] { return int64_t(bitmap.ApplyEffect(&area, 1, GdiPlus::Format32bppARGB, &data)); }, 17, 17},
      {"ApplyEffect, creating, no area",
       [&] { return int64_t(bitmap.ApplyEffect(nullptr, 1, GdiPlus::Format32bppARGB, &data)); }, 2, 2},
      {"LockBits, no area", [&] { return int64_t(bitmap.LockBits(nullptr, 1, GdiPlus::Format32bppARGB, &data)); }, 2,
       2},
      {"UnlockBits, no data", [&] { return int64_t(bitmap.UnlockBits(nullptr)); }, 2, 2},
      {"UnlockBits", [&] { return int64_t(bitmap.UnlockBits(&data)); }, 17, 17},
      {"GetPixel", [&] { return int64_t(bitmap.GetPixel(1, 1, &pixel)); }, 17, 17},
      {"SetPixel, no colour", [&] { return int64_t(bitmap.SetPixel(1, 1, nullptr)); }, 2, 2},
      {"SetPixel", [&] { return int64_t(bitmap.SetPixel(1, 1, &background)); }, 17, 17},
  };
  gdiplus_test::ExpectAnswers(bitmap, cases);
  EXPECT_EQ(hbitmap, 77);
  EXPECT_EQ(hicon, 78);
  EXPECT_EQ(data.width(), 9u);
  EXPECT_EQ(pixel.GetValue(), 0x11223344u) << "GDI+ was not asked: the colour keeps its value";
}

// Covers two calls with a recording binder: how a pixel's colour is fetched, including after a
// failure, and the order in which an area clone lines up its arguments.
TEST(GdiPlusBitmapBinding, APixelReadGivesTheColourWhateverGdiPlusLeftAndAnAreaCloneItsArgumentsInOrder) {
  WithBinder gdi;
  GdiPlusBitmap bitmap(int64_t(4));
  // A known handle is planted so that it can be recognised among the recorded arguments.
  bitmap.SetHandle(0x55);
  struct Case {
    const char* name;
    bool writes;
    int32_t status;
    uint32_t colour;
  } cases[] = {
      {"read", true, 0, 0xFF445566u},
      {"a failed read still takes what GDI+ left", true, 4, 0xFF445566u},
      {"a failed read that wrote nothing: 0", false, 4, 0u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gdi->answer = c.status;
    // The colour's address is the fourth argument, after handle, x and y. The lambda refers to the
    // loop's c, so it must be replaced before another call is made once the loop is over; the area
    // clone's own hook does that.
    gdi->during = [&](const std::string& name, std::span<GdiValue> args) {
      if (name == "GdipBitmapGetPixel" && c.writes) *static_cast<uint32_t*>(args[3].p) = 0xFF445566u;
    };
    // The pixel starts at 0xFF112233 but the third case expects 0. The read therefore replaces the
    // colour even on failure, and with nothing written the replacement is zero, not the old value.
    GdiPlusColor pixel(0xFF112233u);
    EXPECT_EQ(bitmap.GetPixel(3, 5, &pixel), c.status);
    EXPECT_EQ(pixel.GetValue(), c.colour);
    EXPECT_EQ(bitmap.GetLastStatus(), c.status);
    const auto& call = gdi->calls.back();
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_EQ((std::vector<int64_t>{call.args[0].i, call.args[1].i, call.args[2].i}), (std::vector<int64_t>{0x55, 3, 5}));
  }
  // The area clone: the area and format, then this bitmap's handle, then where the new one goes.
  gdi->answer = 0;
  // The address for the new handle is the last argument; 0x66 written there must turn up as the
  // copy's Handle().
  gdi->during = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipCloneBitmapAreaI") *static_cast<int64_t*>(args.back().p) = 0x66;
  };
  auto copy = bitmap.Clone(1, 2, 3, 4, GdiPlus::Format32bppARGB);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Handle(), 0x66);
  const GdiPlusBitmap& copied = *copy;
  // Comparing typeid demands exactly this class, where a dynamic_cast would also accept one
  // derived from it.
  EXPECT_EQ(typeid(copied), typeid(GdiPlusBitmap)) << "a plain bitmap";
  const auto& call = gdi->calls.back();
  EXPECT_EQ(call.function, "GdipCloneBitmapAreaI");
  ASSERT_EQ(call.args.size(), 7u);
  std::vector<int64_t> passed;
  // The first six arguments are plain integers: x 1, y 2, width 3, height 4, the format, then the
  // source handle 0x55. The seventh is an address and is checked by its kind.
  for (size_t k = 0; k < 6; ++k) passed.push_back(call.args[k].i);
  EXPECT_EQ(passed, (std::vector<int64_t>{1, 2, 3, 4, GdiPlus::Format32bppARGB, 0x55}));
  EXPECT_EQ(call.args[6].kind, GdiArg::Address);
}

// These forms return null or 0 without a call even though a binder is there, and they leave the
// last status alone.
TEST(GdiPlusBitmapBinding, TheEmptyFormsAskNothingEvenWhereGdiPlusIs) {
  WithBinder gdi;
  GdiPlusBitmap bitmap(4, 4, GdiPlus::Format32bppARGB);
  // SetResolution is called to plant the status 5. A form that stored a success, or the 17 of a
  // missing GDI+, would overwrite it and be noticed.
  gdi->answer = 5;
  bitmap.SetResolution(72, 72);
  // Counted after the constructor and SetResolution, so that any later growth belongs to the forms
  // under test.
  const size_t calls = gdi->calls.size();
  GdiPlus::ColorPalette palette;
  EXPECT_EQ(bitmap.Clone(GdiPlusRect(0, 0, 1, 1), GdiPlus::Format32bppARGB), nullptr);
  EXPECT_EQ(bitmap.Clone(GdiPlusRectF(0, 0, 1, 1), GdiPlus::Format32bppARGB), nullptr);
  EXPECT_EQ(bitmap.CloneS(0, 0, 1, 1, GdiPlus::Format32bppARGB), nullptr);
  EXPECT_EQ(bitmap.ConvertFormat(GdiPlus::Format24bppRGB, 0, 0, &palette, 0), 0);
  EXPECT_EQ(bitmap.InitializePalette(0, 0, &palette), 0);
  EXPECT_EQ(gdi->calls.size(), calls);
  EXPECT_EQ(bitmap.GetLastStatus(), 5) << "SetResolution's, untouched";
}

// A GDI+ stand-in that hands out handles and lets a test act inside a named call.
struct Native {
  // Set up before the constructor's body runs, which needs it to install its hook.
  WithBinder gdi;
  // Handles are dealt out in sequence: the first object made gets 0x200, the next 0x201.
  int64_t next = 0x200;
  std::function<void(const std::string&, std::span<GdiValue>)> onCall;
  // The hook captures this, so a Native has to stay where it was built; a copy would leave the
  // hook pointing at the old one. The tests keep it as a local.
  Native() {
    gdi->during = [this](const std::string& name, std::span<GdiValue> args) {
      // The new handle's address comes last in each creating call.
      const bool making = name.rfind("GdipCreate", 0) == 0 || name.rfind("GdipLoadImage", 0) == 0;
      // The kind is checked because the name prefix also matches GdipCreateHBITMAPFromBitmap,
      // whose last argument is a colour and not an address. The handle is written before onCall
      // runs, so a test's own hook sees it in place and can still replace it.
      if (making && args.back().kind == GdiArg::Address && args.back().p) *static_cast<int64_t*>(args.back().p) = next++;
      if (onCall) onCall(name, args);
    };
  }
  // Refers to the newest record, so it should be read before another call is made; a test that
  // needs it for longer takes a copy.
  const gdiplus_test::Recorded& Last() const { return gdi.binder->calls.back(); }
};

TEST(GdiPlusImageBinding, FileNamesReachGdiPlusDecoded) {
  Native native;
  std::vector<std::u16string> names;
  native.onCall = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipLoadImageFromFile" || name == "GdipLoadImageFromFileICM" || name == "GdipCreateBitmapFromFile")
      names.emplace_back(static_cast<const char16_t*>(args[0].p));  // no handle yet to go first
    // Saving passes the image's handle first, so the name is the second argument here.
    if (name == "GdipSaveImageToFile") names.emplace_back(static_cast<const char16_t*>(args[1].p));
  };
  // The bytes C3 A9 combine to (3 << 6) | 0x29 = 0xE9, and E2 82 AC to 0x2000 | 0x80 | 0x2C =
  // 0x20AC, so two and three bytes each become one UTF-16 unit in the string below.
  const std::string path = "/tmp/caf\xC3\xA9/\xE2\x82\xAC.png";  // "café/€.png"
  const std::u16string wide = u"/tmp/caf\u00E9/\u20AC.png";
  auto plain = GdiPlusImage::FromFile(path);
  EXPECT_EQ(native.Last().function, "GdipLoadImageFromFile");
  // The load was the first creating call, so it received the first handle Native deals out.
  EXPECT_EQ(plain->Handle(), 0x200);
  GdiPlusImage managed(path, true);
  EXPECT_EQ(native.Last().function, "GdipLoadImageFromFileICM");
  GdiPlusEncoderParameters parameters(0);
  EXPECT_EQ(managed.Save(path, Id(1), &parameters), 0);
  // A picture opened from a file hands GDI+ its path the same way.
  const auto dir = kc_test::FreshFolder("gdiplus-names");
  const std::string file = (dir / "caf\xC3\xA9.png").string();
  MyPicture picture(fw::FolderItem(file), false);
  // One name each from the plain load, the colour managed load, the save and the picture. It is an
  // ASSERT because names[3] is read next.
  ASSERT_EQ(names.size(), 4u);
  // The folder differs with the machine, so the last eight units are compared: "café.png" is eight
  // units long. The name is then dropped, leaving three that must equal the full path.
  EXPECT_EQ(names[3].substr(names[3].size() - 8), u"caf\u00E9.png");
  names.pop_back();
  for (const auto& n : names) EXPECT_EQ(n, wide);
  // Saving without parameters: GDI+ would read them, so it is an error, raised before the call.
  const size_t calls = native.gdi->calls.size();
  // With GDI+ at hand the missing parameters raise an exception, where the same Save without a
  // binder answers 17. The unchanged call count shows that it comes before GDI+ is reached.
  EXPECT_THROW(managed.Save(path, Id(1), nullptr), fw::NilObjectException);
  EXPECT_THROW(managed.SaveAdd(nullptr), fw::NilObjectException);
  EXPECT_EQ(native.gdi->calls.size(), calls);
}

// Follows handles, resource names, colours and effects into GDI+, and shows which call a bitmap
// made from one handle really uses.
TEST(GdiPlusBitmapBinding, HandlesResourcesAndThePicturesOneHandleConstructor) {
  Native native;
  std::u16string resource;
  // The size calls take the image first and the address for the result second. The two sizes
  // differ, so a swap of width and height would be caught.
  native.onCall = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetImageWidth") *static_cast<int32_t*>(args[1].p) = 12;
    if (name == "GdipGetImageHeight") *static_cast<int32_t*>(args[1].p) = 7;
    if (name == "GdipCreateBitmapFromResource") resource = static_cast<const char16_t*>(args[1].p);
    if (name == "GdipCreateHBITMAPFromBitmap") *static_cast<int64_t*>(args[1].p) = 0x4444;
  };
  auto fromDevice = GdiPlusBitmap::FromHBITMAP(0x10, 0x11);
  // A copy, because further calls are recorded later in the test.
  auto call = native.Last();
  EXPECT_EQ(call.function, "GdipCreateBitmapFromHBITMAP");
  EXPECT_EQ((std::vector<int64_t>{call.args[0].i, call.args[1].i}), (std::vector<int64_t>{0x10, 0x11}));
  EXPECT_NE(fromDevice->Handle(), 0);
  // The picture's own one-handle form: the handle with no palette, then GDI+'s size.
  auto picture = GdiPlusBitmap::FromHICON(0x20);
  std::vector<std::string> names;
  for (const auto& c : native.gdi->calls) names.push_back(c.function);
  EXPECT_NE(std::find(names.begin(), names.end(), "GdipCreateBitmapFromHBITMAP"), names.end());
  EXPECT_EQ(std::count(names.begin(), names.end(), "GdipCreateBitmapFromHICON"), 0)
      << "the picture stands in the icon constructor's place";
  // Width and Height are filled from the two size calls while the bitmap is being made.
  EXPECT_EQ((std::vector<int64_t>{picture->Width, picture->Height}), (std::vector<int64_t>{12, 7}));
  // Eight UTF-8 bytes become six UTF-16 units, since each é takes two bytes.
  GdiPlusBitmap fromResource(int64_t(3), std::string("r\xC3\xA9sum\xC3\xA9"));
  EXPECT_EQ(resource, u"r\u00E9sum\u00E9");
  // The second argument picks the call: true for the colour managed one, false for the plain one.
  GdiPlusBitmap managed(std::string("a.png"), true);
  EXPECT_EQ(native.Last().function, "GdipCreateBitmapFromFileICM");
  GdiPlusBitmap plain(std::string("a.png"), false);
  EXPECT_EQ(native.Last().function, "GdipCreateBitmapFromFile");
  int64_t hbitmap = 0;
  const GdiPlusColor background(0x80112233u);
  EXPECT_EQ(plain.GetHBITMAP(&background, hbitmap), 0);
  EXPECT_EQ(hbitmap, 0x4444);
  // The colour travels by value in a wider integer. Its top bit is set, so comparing 32 bits gives
  // the same result whether or not the value was sign-extended on the way.
  EXPECT_EQ(uint32_t(native.Last().args[2].i), 0x80112233u);
  // An effect is applied by its own handle; a missing one is an error once GDI+ is there.
  GdiPlusBlurEffect blur;
  const GdiPlusRect area(0, 0, 2, 2);
  EXPECT_EQ(plain.ApplyEffect(&blur, &area), 0);
  EXPECT_EQ(native.Last().function, "GdipBitmapApplyEffect");
  // The effect's handle follows the bitmap's own, so it is the second argument.
  EXPECT_EQ(native.Last().args[1].i, blur.RawHandle());
  const size_t calls = native.gdi->calls.size();
  EXPECT_THROW(plain.ApplyEffect(nullptr, &area), fw::NilObjectException);
  EXPECT_EQ(native.gdi->calls.size(), calls);
}

TEST(GdiPlusImageBinding, RecordsListsAndSizesComeBackWithoutOverrun) {
  Native native;
  GdiPlusImage image(std::string("a.png"), false);
  native.onCall = [&](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipGetAllPropertyItems") {
      // Records lie 18 bytes apart, so the ids of three records go to bytes 0, 18 and 36. Offset
      // 18 is not a multiple of four, hence memcpy and not a uint32_t store. A block of just the
      // 10 bytes asked for below would be overrun by the second record.
      auto* b = static_cast<uint8_t*>(args[3].p);
      for (uint32_t k = 0; k < uint32_t(args[2].i); ++k) {
        const uint32_t id = 0x100 + k;
        std::memcpy(b + 18 * k, &id, 4);
      }
    }
    // Fills exactly the count received: a count of 2 gives 40 and 41.
    if (name == "GdipGetPropertyIdList")
      for (int k = 0; k < args[1].i; ++k) static_cast<uint32_t*>(args[2].p)[k] = 40 + k;
    // A CLSID is 16 bytes long and begins with Data1, so writing k into the first four bytes
    // numbers the entries.
    if (name == "GdipImageGetFrameDimensionsList")
      for (int k = 0; k < args[2].i; ++k) std::memcpy(static_cast<uint8_t*>(args[1].p) + 16 * k, &(k), 4);
    // As a signed 32-bit number 0xFFFFFFF0 would be -16; the test expects 4294967280 in the 64-bit
    // total.
    if (name == "GdipGetPropertySize") {
      *static_cast<uint32_t*>(args[1].p) = 0xFFFFFFF0u;
      *static_cast<uint32_t*>(args[2].p) = 3;
    }
    // Writes whatever status is answered, which the failing read at the end of the test relies on.
    if (name == "GdipGetImageDimension") {
      *static_cast<float*>(args[1].p) = 2.5f;
      *static_cast<float*>(args[2].p) = 3.5f;
    }
  };
  // Starts with five items and must end with three: the list takes the size of the count asked
  // for.
  std::vector<GdiPlus::PropertyItem> items(5);
  EXPECT_EQ(image.GetAllPropertyItems(10, 3, items), 0) << "a total smaller than the records is made room for";
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].Get<uint32_t>(0), 0x102u);
  std::vector<uint32_t> ids;
  EXPECT_EQ(image.GetPropertyIdList(2, ids), 0);
  EXPECT_EQ(ids, (std::vector<uint32_t>{40, 41}));
  // All three start at 7. With a count of 2 the first two become 0 and 1, and the third shows that
  // nothing beyond the count was touched.
  std::vector<GdiPlus::CLSID> dims = {Id(7), Id(7), Id(7)};
  EXPECT_EQ(image.GetFrameDimensionsList(dims, 2), 0);
  EXPECT_EQ((std::vector<uint32_t>{dims[0].Data1(), dims[1].Data1(), dims[2].Data1()}), (std::vector<uint32_t>{0, 1, 7}))
      << "written in place, the rest kept";
  const size_t calls = native.gdi->calls.size();
  // The dimensions are written into the caller's list, so a count of 4 against three entries
  // raises an exception. The id list differs: it went in empty above and came back holding two.
  EXPECT_THROW(image.GetFrameDimensionsList(dims, 4), fw::OutOfBoundsException);
  // A negative count or total is answered with 2, like a missing argument, before GDI+ is called.
  EXPECT_EQ(image.GetPropertyIdList(-1, ids), 2);
  EXPECT_EQ(image.GetAllPropertyItems(-5, 1, items), 2);
  // One parameter gives a block of 36 bytes. Claiming 37 is refused with 2, and 36, the exact
  // size, is let through.
  GdiPlusEncoderParameters parameters(1);  // 4 + 32 bytes
  EXPECT_EQ(image.GetEncoderParameterList(Id(1), 37, &parameters), 2) << "more than the list's block";
  EXPECT_EQ(native.gdi->calls.size(), calls);
  EXPECT_EQ(image.GetEncoderParameterList(Id(1), 36, &parameters), 0);
  int64_t total = -1, number = -1;
  EXPECT_EQ(image.GetPropertySize(total, number), 0);
  EXPECT_EQ(total, int64_t(0xFFFFFFF0u)) << "the 32-bit count taken whole";
  EXPECT_EQ(number, 3);
  // The size takes what GDI+ wrote even when it reports a failure.
  native.gdi->answer = 4;
  GdiPlusSizeF size(1, 1);
  EXPECT_EQ(image.GetPhysicalDimension(size), 4);
  EXPECT_EQ((std::vector<float>{size.Width(), size.Height()}), (std::vector<float>{2.5f, 3.5f}));
}

// An aborter that keeps the data it is handed and answers as the test tells it to. The data must
// hold a std::string, as any_cast throws for another type, so the tests wrap their literals.
struct Recording : ImageAborter {
  std::vector<std::string> seen;
  // Left empty it means false, which lets the thumbnail go on.
  std::function<bool(const std::any&)> answer;
  bool ImageAbort(const std::any& data) override {
    seen.push_back(std::any_cast<std::string>(data));
    return answer ? answer(data) : false;
  }
};

// The aborter and its data sit in static members while GDI+ runs. The test goes through a plain
// call, a nested one, an aborter that throws and a call without one, checking what remains in
// those members.
TEST(GdiPlusImageBinding, TheThumbnailsAbortRouteLastsForItsCallAlone) {
  Native native;
  GdiPlusImage image(std::string("a.png"), false);
  Recording outer, inner;
  std::vector<int32_t> answers;
  // Thumbnails do not match the names Native deals handles for, so this hook writes one itself,
  // then calls the callback as GDI+ would and notes its answer.
  native.onCall = [&](const std::string& name, std::span<GdiValue> args) {
    if (name != "GdipGetImageThumbnail") return;
    *static_cast<int64_t*>(args[3].p) = 0x300;
    // The callback is given null, yet the aborter still receives "outer data": aborter and data
    // reach it through the static members, not through this argument.
    if (args[4].p) answers.push_back(reinterpret_cast<int32_t (*)(void*)>(args[4].p)(nullptr));
  };
  auto thumb = image.GetThumbnailImage(16, 8, &outer, std::string("outer data"));
  ASSERT_NE(thumb, nullptr);
  const GdiPlusImage& made = *thumb;
  EXPECT_EQ(typeid(made), typeid(GdiPlusImage));
  EXPECT_EQ(thumb->Handle(), 0x300);
  EXPECT_EQ(outer.seen, std::vector<std::string>{"outer data"});
  EXPECT_EQ(answers, std::vector<int32_t>{0});
  EXPECT_EQ(native.Last().args[1].i, 16);
  EXPECT_EQ(GdiPlusImage::mCurrentImageAbortCallback, nullptr);
  EXPECT_FALSE(GdiPlusImage::mStupidCallbackDataHack.has_value());
  // A nested request inside the callback leaves the outer route as it found it.
  outer.seen.clear();
  answers.clear();
  // Runs while the outer thumbnail call is still open. The inner request has its own aborter and
  // data, and on return both static members must hold the outer ones again, not be cleared.
  outer.answer = [&](const std::any&) {
    image.GetThumbnailImage(2, 2, &inner, std::string("inner data"));
    EXPECT_EQ(GdiPlusImage::mCurrentImageAbortCallback, &outer);
    EXPECT_EQ(std::any_cast<std::string>(GdiPlusImage::mStupidCallbackDataHack), "outer data");
    return true;
  };
  image.GetThumbnailImage(16, 8, &outer, std::string("outer data"));
  EXPECT_EQ(outer.seen, std::vector<std::string>{"outer data"});
  EXPECT_EQ(inner.seen, std::vector<std::string>{"inner data"});
  // The inner callback finishes first and adds 0; the outer one then returns true and adds 1.
  EXPECT_EQ(answers, (std::vector<int32_t>{0, 1})) << "the inner answer, then the outer one";
  // An error raised by the aborter stops GDI+, then passes on, the route cleared.
  outer.answer = [](const std::any&) -> bool { throw std::runtime_error("aborter failed"); };
  answers.clear();
  EXPECT_THROW(image.GetThumbnailImage(16, 8, &outer, std::string("x")), std::runtime_error);
  // The entry is added after the callback has returned, so its presence proves the exception did
  // not travel through GDI+'s side of the call. It reaches the caller once the call is over.
  EXPECT_EQ(answers, std::vector<int32_t>{0}) << "GDI+ is answered false, the error held";
  EXPECT_EQ(GdiPlusImage::mCurrentImageAbortCallback, nullptr);
  EXPECT_EQ(GdiPlusImage::PrivateImageAbort(nullptr), 0) << "no error left held";
  // Without an aborter GDI+ gets no callback, and a failing status gives none.
  native.gdi->answer = 3;
  // The hook still writes the handle 0x300, so the null result comes from the status 3 alone.
  EXPECT_EQ(image.GetThumbnailImage(1, 1), nullptr);
  EXPECT_EQ(native.Last().args[4].p, nullptr);
  EXPECT_EQ(image.GetLastStatus(), 3);
  EXPECT_EQ(image.Clone(), nullptr);
  native.gdi->answer = 0;
  // Replaces the thumbnail hook. The source image comes first in this call and the address for the
  // new handle second.
  native.onCall = [](const std::string& name, std::span<GdiValue> args) {
    if (name == "GdipCloneImage") *static_cast<int64_t*>(args[1].p) = 0x301;
  };
  GdiPlusBitmap bitmap;
  auto copy = bitmap.Clone(2, 2, 2, 2, GdiPlus::Format32bppARGB);
  // Called through the base class on an object that is a bitmap; the checks below show that the
  // clone does not take over the class of its source.
  auto clone = static_cast<GdiPlusImage&>(bitmap).Clone();
  ASSERT_NE(clone, nullptr);
  const GdiPlusImage& cloned = *clone;
  EXPECT_EQ(typeid(cloned), typeid(GdiPlusImage)) << "a plain image, not the bitmap's class";
  EXPECT_EQ(clone->Handle(), 0x301);
}

}  // namespace
