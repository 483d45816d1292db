// The running program with a 3-frame animated WebP prop in its bag: Window > Props, the
// prop selected and Edit clicked open the animated prop editor on it; "+ Text" and a typed
// text, then OK, leave a new animated prop in the edited one's place in the bag's files,
// its frames showing the text, the old record kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/gui/MessageDialog.h"
#include "props/BagPropFields.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "tests/app/ProgramAnimEditKit.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/BagFiles.h"
#include "windows/bag/BagWindow.h"

namespace {

using namespace kc_app_test;

TEST_F(ProgramAnimEdit, EditFromTheBagAddTextAndOkFilesTheTextInTheOldPlace) {
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor - Prop ID " + std::to_string(oldId));
  ASSERT_TRUE(editor) << "Edit did not open the animated editor titled with the prop's id";

  // "+ Text" (the overlay panel's second button): the text area takes the focus with its
  // text selected, so typing replaces it.
  // A click that lands while the editor still draws its buttons can be lost, and paints
  // of its start-up would pass for the new row: the buttons are first left to settle.
  const auto opened = x.Grab(*editor);
  ASSERT_TRUE(opened);
  const auto before = SteadyImage(x, *editor, {240, 20, opened->width, 174}, 30000);
  ASSERT_TRUE(before) << "the editor's buttons and list kept changing";
  ASSERT_TRUE(x.Click(*editor, 356 + 31, 32 + 11)) << "+ Text";
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    return img && img->Differences(*before, 240, 54, 330, 120) > 50;
  }, 30000)) << "no layer row in the list";
  ASSERT_TRUE(x.TypeText("HI"));
  // The preview shows the typed text: dark pixels over the frame's middle.
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    if (!img) return false;
    int dark = 0;
    for (int py = 95; py < 155; ++py)
      for (int px = 80; px < 160; ++px)
        if (Near(img->At(px, py), 0xFF000000u)) ++dark;
    return dark > 10;
  }, 30000)) << "the text does not show on the preview";
  ASSERT_TRUE(x.Click(*editor, 477 + 46, 547 + 15)) << "OK";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, "Animated Prop Editor").has_value(); }, 30000))
      << "the editor stays after OK";
  CloseAndExpectCleanEnd();

  const auto [bagIds, recordIds, fields] = ReadBagBack(Data());
  ASSERT_EQ(bagIds.size(), 1u);
  EXPECT_NE(bagIds[0], oldId) << "a new prop in the edited one's place";
  EXPECT_NE(std::find(recordIds.begin(), recordIds.end(), oldId), recordIds.end()) << "the old record is kept";
  ASSERT_TRUE(fields);
  EXPECT_TRUE(fields->flags & PropM::PropFormatWebP);
  std::vector<int64_t> delays;
  int64_t loops = -1;
  const auto frames = WebPCodec::DecodeAnimated(fields->data, delays, loops);
  ASSERT_EQ(frames.size(), 3u);
  for (size_t k = 0; k < frames.size(); ++k) {
    const uint32_t* px = frames[k]->mNativePic->Pixels();
    int dark = 0;
    for (int py = 85; py < 145; ++py)
      for (int qx = 70; qx < 150; ++qx)
        if (Near(px[py * 220 + qx], 0xFF000000u)) ++dark;
    EXPECT_GT(dark, 10) << "frame " << k << " without the text";
    EXPECT_NE(px[5 * 220 + 5] & 0xFFFFFF, 0u) << "the frame's own colour away from the text";
  }
}

// "Free Move Base" ticked on the shown editor, then a drag on the preview: the frame moves
// with the pointer, baring the preview's left strip, and OK files the moved frames.
TEST_F(ProgramAnimEdit, FreeMoveBaseTickedThenADragOnThePreviewMovesTheFrame) {
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag);
  auto editor = EditFirstProp(*bag, "Animated Prop Editor");
  ASSERT_TRUE(editor);
  const auto opened = x.Grab(*editor);
  ASSERT_TRUE(opened);
  const auto before = SteadyImage(x, *editor, {0, 320, 240, 40}, 30000);
  ASSERT_TRUE(before) << "the editor kept drawing its controls";
  ASSERT_TRUE(x.Click(*editor, 10 + 9, 332 + 10)) << "Free Move Base";
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    return img && img->Differences(*before, 10, 332, 20, 20) > 5;
  }, 15000)) << "the box shows no tick";
  const auto framed = [](uint32_t px) {
    return std::any_of(std::begin(kColours), std::end(kColours), [&](uint32_t c) { return Near(px, c); });
  };
  x.MoveTo(*editor, 10 + 100, 10 + 100);
  x.Button(true);
  for (int i = 1; i <= 10; ++i) x.MoveTo(*editor, 10 + 100 + 6 * i, 10 + 100);
  x.Button(false);
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    return img && !framed(img->At(10 + 20, 10 + 110)) && framed(img->At(10 + 120, 10 + 110));
  }, 15000)) << "the frame did not move 60 px right on the preview";
  ASSERT_TRUE(x.Click(*editor, 477 + 46, 547 + 15)) << "OK";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, "Animated Prop Editor").has_value(); }, 30000));
  CloseAndExpectCleanEnd();
  const auto after = ReadBagBack(Data());
  ASSERT_TRUE(after.first);
  std::vector<int64_t> delays;
  int64_t loops = -1;
  const auto frames = WebPCodec::DecodeAnimated(after.first->data, delays, loops);
  ASSERT_FALSE(frames.empty());
  const uint32_t* px = frames[0]->mNativePic->Pixels();
  const int64_t w = frames[0]->Width;
  EXPECT_FALSE(framed(px[110 * w + 20])) << "the saved frame's left strip still holds the frame";
  EXPECT_TRUE(framed(px[110 * w + 120]));
}

}  // namespace
