// The running program's animated prop editor panes on a bag prop: the Draw button opens
// the paint tools pane, "Apply to all frames" ticked and a stroke dragged across its
// canvas, Done; the preview's menu "Remove background color…", a click on the frame's
// background in the dialog, Apply; OK. The bag's new record holds every frame with the
// stroke, and the frames of the sampled colour with a transparent background. On a desktop
// of two screens, the colour adjust dialog opens in the middle of the main screen and the
// emoticon picker in the middle of the screen that holds the main window.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "platform/gui/Screen.h"
#include "props/BagPropFields.h"
#include "props/PropCatagory.h"
#include "tests/app/ProgramAnimEditKit.h"

namespace {
using namespace kc_app_test;

class ProgramAnimPanes : public ProgramAnimPaneOpening {
protected:
  // A pixel of the window (content coordinates), 0xRRGGBB; ~0u when it cannot be read.
  uint32_t PixelOf(Window w, int px, int py) {
    auto img = x.Grab(w);
    return img && px < img->width && py < img->height ? img->At(px, py) : ~0u;
  }
};

TEST_F(ProgramAnimPanes, AStrokeAndARemovedBackgroundReachTheSavedProp) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor - Prop ID " + std::to_string(oldId));
  ASSERT_TRUE(editor) << "Edit did not open the animated editor";

  // Draw: the paint tools pane.
  auto pane = ClickUntil(*editor, 502 + 30, 32 + 11, "Paint Tools");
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

// Two screens side by side, 0..480 and 480..1280, both 1024 high; the main window's saved
// place puts it on the second, off that screen's middle (one screen would hide every
// difference).
class ProgramAnimPanesTwoScreens : public ProgramAnimPanes {
protected:
  static constexpr const char* kScreens = "0,0,480,1024;480,0,800,1024";
  ProgramAnimPanesTwoScreens() {
    run.extraEnv.push_back(std::string("KC_SCREENS=") + kScreens);
    WithProfilePrefs(run, [] {
      Pref::KelwinXY = {90, 500, 480, 600};
      Pref::LoadSavePrefs(false);
    });
  }
  // Whether the window's middle stands at (cx, cy); where it stood, for the message.
  bool CentredAt(Window w, int cx, int cy, std::string& where) {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    if (!x.ScreenRect(w, wx, wy, ww, wh)) return false;
    where = std::to_string(wx) + "," + std::to_string(wy) + " " + std::to_string(ww) + "x" + std::to_string(wh);
    return std::abs(wx + ww / 2 - cx) <= 2 && std::abs(wy + wh / 2 - cy) <= 2;
  }
};

TEST_F(ProgramAnimPanesTwoScreens, TheColourDialogOpensOnTheMainScreenAndTheEmoticonPickerOnTheMainWindows) {
  const auto screens = fw::ScreensListed(kScreens);
  ASSERT_EQ(screens.size(), 2u);
  ASSERT_NE(screens[0].Left, screens[1].Left) << "the two screens stand side by side";
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(window);
  int mx = 0, my = 0, mw = 0, mh = 0;
  ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*window, mx, my, mw, mh); }, 10000));
  ASSERT_GE(mx + mw / 2, 480) << "the main window is not on the second screen";
  ASSERT_NE(mx + mw / 2, 880) << "the main window stands in the second screen's middle";
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor - Prop ID " + std::to_string(oldId));
  ASSERT_TRUE(editor) << "Edit did not open the animated editor";
  std::string where;

  // The preview's menu: its second entry adjusts the colours. Cancel closes it.
  auto colours = ChooseFromPreviewMenu(*editor, 2, "Adjust Colors");
  ASSERT_TRUE(colours) << "no colour adjust dialog from the preview's menu";
  EXPECT_TRUE(WaitFor([&] { return CentredAt(*colours, 240, 512, where); }, 10000))
      << "the colour adjust dialog at " << where;
  ASSERT_TRUE(x.Click(*colours, 170 + 40, 434 + 11)) << "Cancel";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Adjust Colors").has_value(); }, 15000));

  // "+ Emoticon": the picker. Its Cancel closes it.
  auto picker = ClickUntil(*editor, 240 + 42, 32 + 11, "Choose Emoticon");
  ASSERT_TRUE(picker) << "+ Emoticon did not open the picker";
  EXPECT_TRUE(WaitFor([&] { return CentredAt(*picker, 880, 512, where); }, 10000)) << "the emoticon picker at " << where;
  ASSERT_TRUE(x.Click(*picker, 410 + 46, 262 + 11)) << "Cancel";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Choose Emoticon").has_value(); }, 15000));

  ASSERT_TRUE(x.Click(*editor, 477 + 46, 547 + 15)) << "OK";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, "Animated Prop Editor").has_value(); }, 30000));
  CloseAndExpectCleanEnd();
}

}  // namespace
