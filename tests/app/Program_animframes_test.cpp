// The running program's animated prop editor on a bag prop whose frames carry a white
// block at their top right: "+ Text", the text layer dragged on the preview, the preview's
// menu "Rotate 90° clockwise", OK. The bag's new record holds the frames turned (the block
// at the bottom right) with the text burnt in at its dragged place, turned with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "props/BagPropFields.h"
#include "props/PropCatagory.h"
#include "tests/app/ProgramAnimEditKit.h"
#include "tests/support/XPointer.h"

namespace {
using namespace kc_app_test;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

class ProgramAnimTurn : public ProgramAnimEdit {
protected:
  std::vector<std::shared_ptr<MyPicture>> Frames() const override {
    auto frames = ProgramAnimEdit::Frames();
    for (auto& f : frames) {
      uint32_t* px = f->mNativePic->PixelsForWriting();
      for (int y = 0; y < 70; ++y)
        for (int x = 150; x < 220; ++x) px[y * 220 + x] = kWhite;
    }
    return frames;
  }
  kc_test::XPointer pointer;
};

// Dark (text) pixels of a 220 × 220 picture in the square of side 50 around (cx, cy).
int DarkAround(const uint32_t* px, int stride, int ox, int oy, int cx, int cy) {
  int dark = 0;
  for (int y = cy - 25; y < cy + 25; ++y)
    for (int x = cx - 25; x < cx + 25; ++x)
      if (Near(px[(oy + y) * stride + ox + x], 0xFF000000u)) ++dark;
  return dark;
}

TEST_F(ProgramAnimTurn, ADraggedTextTurnsWithTheFramesIntoTheSavedProp) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor - Prop ID " + std::to_string(oldId));
  ASSERT_TRUE(editor) << "Edit did not open the animated editor";

  const auto before = x.Grab(*editor);
  ASSERT_TRUE(before);
  ASSERT_TRUE(x.Click(*editor, 356 + 31, 32 + 11)) << "+ Text";
  // The new layer's text "Text" at the preview's centre (the preview lies at 10, 10).
  const auto textAt = [&](int cx, int cy) {
    auto img = x.Grab(*editor);
    if (!img) return 0;
    int dark = 0;
    for (int y = cy - 20; y < cy + 20; ++y)
      for (int px = cx - 25; px < cx + 25; ++px)
        if (Near(img->At(10 + px, 10 + y), 0xFF000000u)) ++dark;
    return dark;
  };
  ASSERT_TRUE(WaitFor([&] { return textAt(110, 110) > 10; }, 15000)) << "no text layer on the preview";

  // Dragged by the mouse to (60, 160) of the preview.
  ASSERT_TRUE(pointer.Drag(*editor, 10 + 110, 10 + 110, 10 + 60, 10 + 160));
  ASSERT_TRUE(WaitFor([&] { return textAt(60, 160) > 10 && textAt(110, 110) < 5; }, 15000))
      << "the text did not follow the drag";

  // The preview's menu: its seventh entry turns every frame clockwise. The keys go to the
  // menu once it is up (it takes the keyboard then).
  const auto mappedWindows = [&] {
    size_t n = 0;
    for (auto w : x.WindowsOf(run.pid)) n += x.IsMapped(w);
    return n;
  };
  const size_t windowsBefore = mappedWindows();
  ASSERT_TRUE(pointer.Click(*editor, 10 + 180, 10 + 100, 3));
  ASSERT_TRUE(WaitFor([&] { return mappedWindows() > windowsBefore; }, 15000)) << "no menu came up";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 7; ++i) pointer.TypeKey(0xff54);
  pointer.TypeKey(0xff0d);
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    return img && Near(img->At(10 + 200, 10 + 200), kWhite) && !Near(img->At(10 + 200, 10 + 20), kWhite);
  }, 15000)) << "the frames did not turn";
  // The layer went with them: from (60, 160) to (1 − 160/220, 60/220) of the square.
  ASSERT_TRUE(WaitFor([&] { return textAt(60, 60) > 10 && textAt(60, 160) < 5; }, 15000))
      << "the text layer did not turn with the frames";

  ASSERT_TRUE(x.Click(*editor, 477 + 46, 547 + 15)) << "OK";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, "Animated Prop Editor").has_value(); }, 30000))
      << "the editor stays after OK";
  CloseAndExpectCleanEnd();

  std::optional<PropM::BagPropFields> fields;
  WithBag(Data(), [&] {
    const auto& c = PropM::PropCatagories.at(1);
    if (!c->catID.empty()) fields = PropM::ReadBagPropFields(PropM::FindBagProp(c->catID[0], c->catCRC[0]));
  });
  ASSERT_TRUE(fields);
  std::vector<int64_t> delays;
  int64_t loops = -1;
  const auto frames = WebPCodec::DecodeAnimated(fields->data, delays, loops);
  ASSERT_EQ(frames.size(), 3u);
  for (size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    ASSERT_EQ(frames[k]->Width, 220);
    const uint32_t* px = frames[k]->mNativePic->Pixels();
    EXPECT_TRUE(Near(px[200 * 220 + 200], kWhite)) << "the block turned to the bottom right";
    EXPECT_TRUE(Near(px[20 * 220 + 200], kColours[k])) << "the top right is the frame's own colour";
    EXPECT_GT(DarkAround(px, 220, 0, 0, 60, 60), 10) << "the text at its turned place";
    EXPECT_EQ(DarkAround(px, 220, 0, 0, 60, 160), 0) << "nothing left where it was before the turn";
    EXPECT_EQ(DarkAround(px, 220, 0, 0, 110, 110), 0);
  }
}

}  // namespace
