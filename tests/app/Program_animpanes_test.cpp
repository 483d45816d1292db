// The running program's animated prop editor panes on a bag prop: the Draw button opens
// the paint tools pane, "Apply to all frames" ticked and a stroke dragged across its
// canvas, Done; the preview's menu "Remove background color…", a click on the frame's
// background in the dialog, Apply; OK. The bag's new record holds every frame with the
// stroke, and the frames of the sampled colour with a transparent background.
#include <gtest/gtest.h>

#include "props/BagPropFields.h"
#include "props/PropCatagory.h"
#include "tests/app/ProgramAnimEditKit.h"
#include "tests/support/XPointer.h"

namespace {
using namespace kc_app_test;

class ProgramAnimPanes : public ProgramAnimEdit {
protected:
  kc_test::XPointer pointer;
  // A pixel of the window (content coordinates), 0xRRGGBB; ~0u when it cannot be read.
  uint32_t PixelOf(Window w, int px, int py) {
    auto img = x.Grab(w);
    return img && px < img->width && py < img->height ? img->At(px, py) : ~0u;
  }
  std::optional<Window> Mapped(const std::string& title, int ms = 30000) {
    std::optional<Window> w;
    WaitFor([&] { return (w = x.MappedWindowTitled(run.pid, title)).has_value(); }, ms);
    return w;
  }
  size_t MappedCount() {
    size_t n = 0;
    for (auto w : x.WindowsOf(run.pid)) n += x.IsMapped(w);
    return n;
  }
  // The preview's menu opened by a right click and its row-th entry chosen by the keys,
  // until the window titled title comes up (keys typed before the menu takes the
  // keyboard are lost: the menu is opened again).
  std::optional<Window> ChooseFromPreviewMenu(Window editor, int row, const std::string& title) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      const size_t before = MappedCount();
      if (!pointer.Click(editor, 10 + 180, 10 + 100, 3)) return std::nullopt;
      if (!WaitFor([&] { return MappedCount() > before; }, 15000)) continue;
      for (int i = 0; i < row; ++i) pointer.TypeKey(0xff54);
      pointer.TypeKey(0xff0d);
      if (auto w = Mapped(title, 8000)) return w;
      pointer.TypeKey(0xff1b);  // a menu still up goes
      WaitFor([&] { return MappedCount() <= before; }, 5000);
    }
    return std::nullopt;
  }
};

TEST_F(ProgramAnimPanes, AStrokeAndARemovedBackgroundReachTheSavedProp) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor - Prop ID " + std::to_string(oldId));
  ASSERT_TRUE(editor) << "Edit did not open the animated editor";

  // Draw: the paint tools pane.
  // A click the editor did not take yet (it is still settling after opening) is given again.
  std::optional<Window> pane;
  for (int attempt = 0; attempt < 3 && !pane; ++attempt) {
    ASSERT_TRUE(x.Click(*editor, 502 + 30, 32 + 11)) << "Draw";
    pane = Mapped("Paint Tools", 8000);
  }
  ASSERT_TRUE(pane) << "Draw did not open the paint tools pane";
  // Its canvas shows the frame; "Apply to all frames", then a stroke across it.
  ASSERT_TRUE(WaitFor([&] {
    const uint32_t v = PixelOf(*pane, 16 + 110, 28 + 150);
    return std::any_of(std::begin(kColours), std::end(kColours), [&](uint32_t c) { return Near(v, c); });
  }, 15000)) << "the pane's canvas does not show the frame";
  // Ticked, the box fills with the theme's accent (a clear blue); a click that the pane
  // did not take yet is given again.
  const auto ticked = [&] {
    auto img = x.Grab(*pane);
    if (!img) return false;
    for (int yy = 400; yy < 420; ++yy)
      for (int xx = 16; xx < 36; ++xx) {
        const uint32_t v = img->At(xx, yy);
        if ((v & 0xFF) > 150 && (v >> 16 & 0xFF) < 80) return true;
      }
    return false;
  };
  for (int attempt = 0; attempt < 3 && !ticked(); ++attempt) {
    ASSERT_TRUE(x.Click(*pane, 16 + 8, 400 + 10)) << "Apply to all frames";
    WaitFor(ticked, 5000);
  }
  ASSERT_TRUE(ticked()) << "the all-frames box does not show ticked";
  ASSERT_TRUE(pointer.Drag(*pane, 16 + 40, 28 + 60, 16 + 180, 28 + 60));
  ASSERT_TRUE(WaitFor([&] { return Near(PixelOf(*pane, 16 + 110, 28 + 60), 0xFF000000u); }, 15000))
      << "the stroke does not show on the pane's canvas";
  ASSERT_TRUE(x.Click(*pane, 86 + 40, 476 + 12)) << "Done";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Paint Tools").has_value(); }, 15000))
      << "Done left the pane up";

  // The preview's menu: its third entry removes the background colour.
  auto dialog = ChooseFromPreviewMenu(*editor, 3, "Remove Background");
  ASSERT_TRUE(dialog) << "no background removal dialog from the preview's menu";
  uint32_t sampled = ~0u;
  ASSERT_TRUE(WaitFor([&] {
    sampled = PixelOf(*dialog, 20 + 5, 14 + 5);
    return std::any_of(std::begin(kColours), std::end(kColours), [&](uint32_t c) { return Near(sampled, c); });
  }, 15000)) << "the dialog's preview does not show the frame";
  ASSERT_TRUE(x.Click(*dialog, 20 + 5, 14 + 5)) << "the background sampled";
  ASSERT_TRUE(WaitFor([&] { return !Near(PixelOf(*dialog, 20 + 5, 14 + 5), sampled | 0xFF000000u); }, 15000))
      << "the preview is not keyed";
  ASSERT_TRUE(x.Click(*dialog, 400 + 40, 388 + 11)) << "Apply";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Remove Background").has_value(); }, 15000));
  // The editor has keyed its frames once a keyed one plays: the preview's grey behind it.
  ASSERT_TRUE(WaitFor([&] { return Near(PixelOf(*editor, 10 + 200, 10 + 150), 0xFFC0C0C0u); }, 20000))
      << "no keyed frame plays in the editor";

  ASSERT_TRUE(x.Click(*editor, 477 + 46, 547 + 15)) << "OK";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, "Animated Prop Editor").has_value(); }, 30000))
      << "the editor stays after OK";
  CloseAndExpectCleanEnd();

  const auto fields = ReadBagBack(Data()).first;
  ASSERT_TRUE(fields);
  std::vector<int64_t> delays;
  int64_t loops = -1;
  const auto frames = WebPCodec::DecodeAnimated(fields->data, delays, loops);
  ASSERT_EQ(frames.size(), 3u);
  int keyed = 0;
  for (size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    ASSERT_EQ(frames[k]->Width, 220);
    const uint32_t* px = frames[k]->mNativePic->Pixels();
    // Lossy WebP leaves the black stroke a little off black.
    EXPECT_TRUE(Near(px[60 * 220 + 110], 0xFF000000u, 40) && (px[60 * 220 + 110] >> 24) > 240) << "the stroke";
    if (Near(kColours[k], sampled | 0xFF000000u)) {
      ++keyed;
      EXPECT_LT(px[5 * 220 + 5] >> 24, 10u) << "the sampled background is transparent";
      EXPECT_LT(px[200 * 220 + 200] >> 24, 10u);
    } else {
      EXPECT_TRUE(Near(px[5 * 220 + 5], kColours[k])) << "another colour stays";
      EXPECT_GT(px[5 * 220 + 5] >> 24, 240u);
    }
  }
  EXPECT_GE(keyed, 1);
}

}  // namespace
