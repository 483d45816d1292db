// The running program's animated prop editor on a bag prop whose frames carry a white
// block at their top right: "+ Text", the text layer dragged on the preview, the preview's
// menu "Rotate 90° clockwise", OK. The bag's new record holds the frames turned (the block
// at the bottom right) with the text burnt in at its dragged place, turned with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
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

  // OK pressed, the program let go, the frames and delays of the bag's prop read back
  // (none when the editor stays or the bag holds no prop).
  std::vector<std::shared_ptr<MyPicture>> OkAndReadSaved(Window editor, std::vector<int64_t>& delays) {
    if (!x.Click(editor, 477 + 46, 547 + 15)) return {};
    if (!WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, "Animated Prop Editor").has_value(); }, 30000)) {
      ADD_FAILURE() << "the editor stays after OK";
      return {};
    }
    CloseAndExpectCleanEnd();
    const auto fields = ReadBagBack(Data()).first;
    if (!fields) return {};
    int64_t loops = -1;
    return WebPCodec::DecodeAnimated(fields->data, delays, loops);
  }

  // Keys reach a menu once it has drawn its rows (a loaded program maps it first): waits
  // for every window mapped since `was` to show more than one colour.
  void WaitForNewWindowsDrawn(const std::vector<Window>& was) {
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w) && std::find(was.begin(), was.end(), w) == was.end())
        WaitFor([&] { auto shot = x.Grab(w); return shot && !shot->Uniform(0, 0, shot->width, shot->height); }, 15000);
  }

  // The preview's context menu opened by a right click and its n-th entry chosen by keys
  // (they go to the menu once it is up).
  bool ChooseFromPreviewMenu(Window editor, int n) {
    const auto mapped = [&] {
      size_t count = 0;
      for (auto w : x.WindowsOf(run.pid)) count += x.IsMapped(w);
      return count;
    };
    const size_t before = mapped();
    std::vector<Window> was;
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w)) was.push_back(w);
    if (!pointer.Click(editor, 10 + 180, 10 + 100, 3)) return false;
    if (!WaitFor([&] { return mapped() > before; }, 15000)) return false;
    WaitForNewWindowsDrawn(was);
    for (int i = 0; i < n; ++i) pointer.TypeKey(0xff54);
    pointer.TypeKey(0xff0d);
    return WaitFor([&] { return mapped() == before; }, 15000);
  }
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
  // A click that lands while the editor still draws its buttons can be lost: they are
  // first left to settle (the preview beside them keeps playing).
  ASSERT_TRUE(SteadyImage(x, *editor, {340, 20, before->width, 70}, 30000)) << "the editor's buttons kept changing";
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
  ASSERT_TRUE(WaitFor([&] { return textAt(110, 110) > 10; }, 30000)) << "no text layer on the preview";

  // Dragged by the mouse to (60, 160) of the preview.
  ASSERT_TRUE(pointer.Drag(*editor, 10 + 110, 10 + 110, 10 + 60, 10 + 160));
  ASSERT_TRUE(WaitFor([&] { return textAt(60, 160) > 10 && textAt(110, 110) < 5; }, 15000))
      << "the text did not follow the drag";

  // The preview's menu: its seventh entry turns every frame clockwise.
  ASSERT_TRUE(ChooseFromPreviewMenu(*editor, 7)) << "Rotate 90° clockwise";
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    return img && Near(img->At(10 + 200, 10 + 200), kWhite) && !Near(img->At(10 + 200, 10 + 20), kWhite);
  }, 15000)) << "the frames did not turn";
  // The layer went with them: from (60, 160) to (1 − 160/220, 60/220) of the square.
  ASSERT_TRUE(WaitFor([&] { return textAt(60, 60) > 10 && textAt(60, 160) < 5; }, 15000))
      << "the text layer did not turn with the frames";

  std::vector<int64_t> delays;
  const auto frames = OkAndReadSaved(*editor, delays);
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

// On the preview: an arrow key steps (and stops playback), the menu's "Copy frame" and
// "Paste frame after current" put a copy of the shown frame after it, "g" draws the grid;
// OK files the four frames.
TEST_F(ProgramAnimTurn, TheMenuCopiesAndPastesAFrameIntoTheSavedProp) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor - Prop ID " + std::to_string(oldId));
  ASSERT_TRUE(editor) << "Edit did not open the animated editor";
  const auto editorShows = [&](const std::function<bool(const kc_test::XObserver::Image&)>& look) {
    return WaitFor([&] {
      auto img = x.Grab(*editor);
      return img && look(*img);
    }, 15000);
  };
  // A press on the preview gives it the keys (no layer there: nothing is selected).
  ASSERT_TRUE(x.Click(*editor, 10 + 110, 10 + 110));
  x.PressKey("Right");
  std::optional<kc_test::XObserver::Image> still;
  ASSERT_TRUE(WaitFor([&] {
    auto a = x.Grab(*editor);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto b = x.Grab(*editor);
    if (!a || !b || a->Differences(*b, 10, 10, 220, 220) != 0) return false;
    still = b;
    return true;
  }, 15000)) << "the arrow did not stop playback";
  const uint32_t shown = still->At(10 + 30, 10 + 110);
  ASSERT_TRUE(ChooseFromPreviewMenu(*editor, 14)) << "Copy frame";
  ASSERT_TRUE(ChooseFromPreviewMenu(*editor, 15)) << "Paste frame after current";
  // The timeline (220 wide at 10, 260) shows four cells: gaps at 54, 109 and 164.
  ASSERT_TRUE(editorShows([&](const auto& img) {
    int gaps = 0;
    for (int g : {54, 109, 164}) gaps += Near(img.At(10 + g, 260 + 40), 0xFFE0E0E0u, 4);
    return gaps >= 2;
  })) << "the timeline does not show four frames";
  ASSERT_TRUE(x.Click(*editor, 10 + 110, 10 + 110));
  x.PressKey("g");
  ASSERT_TRUE(editorShows([&](const auto& img) { return Near(img.At(10 + 22, 10 + 5), 0xFF808080u, 8); }))
      << "no grid on the preview";
  std::vector<int64_t> delays;
  const auto frames = OkAndReadSaved(*editor, delays);
  // The encoder keeps a frame equal to the one before as a longer showing of that one:
  // four showings of 120 ms, the pasted one after its original.
  int64_t total = 0;
  for (int64_t d : delays) total += d;
  EXPECT_EQ(total, 480) << "four frames of 120 ms";
  ASSERT_EQ(frames.size(), delays.size());
  bool doubled = false;
  for (size_t k = 0; k < frames.size(); ++k)
    if (delays[k] == 240) doubled = Near(frames[k]->mNativePic->Pixels()[110 * 220 + 30], shown);
  EXPECT_TRUE(doubled) << "the shown frame stands twice as long";
}

// Frames of kColours[k] with a white 24-pixel square centred 20 pixels further right in
// each: the text layer at the centre, tracked from frame 0, follows it into the saved prop.
class ProgramAnimTrack : public ProgramAnimTurn {
protected:
  std::vector<std::shared_ptr<MyPicture>> Frames() const override {
    auto frames = ProgramAnimEdit::Frames();
    for (size_t k = 0; k < frames.size(); ++k) {
      uint32_t* px = frames[k]->mNativePic->PixelsForWriting();
      for (int y = 98; y < 122; ++y)
        for (int x = 98 + 20 * int(k); x < 122 + 20 * int(k); ++x) px[y * 220 + x] = kWhite;
    }
    return frames;
  }
};

// The mean column of the dark (text) pixels of a 220 × 220 picture.
double DarkColumn(const uint32_t* px) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 220; ++x)
      if (Near(px[y * 220 + x], 0xFF000000u)) sum += x, ++n;
  return n ? sum / n : -1;
}

TEST_F(ProgramAnimTrack, ATrackedTextFollowsTheSquareIntoTheSavedProp) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor - Prop ID " + std::to_string(oldId));
  ASSERT_TRUE(editor) << "Edit did not open the animated editor";
  // A click that lands while the editor still draws its buttons can be lost: they are
  // first left to settle, and the layer must show before the tracking is asked for.
  const auto opened = x.Grab(*editor);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(SteadyImage(x, *editor, {340, 20, opened->width, 70}, 30000)) << "the editor's buttons kept changing";
  ASSERT_TRUE(x.Click(*editor, 356 + 31, 32 + 11)) << "+ Text";
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    if (!img) return false;
    int dark = 0;  // the new layer's text "Text" at the preview's centre (it lies at 10, 10)
    for (int y = 90; y < 130; ++y)
      for (int px = 85; px < 135; ++px)
        if (Near(img->At(10 + px, 10 + y), 0xFF000000u)) ++dark;
    return dark > 10;
  }, 30000)) << "no text layer on the preview";
  // The timeline's first pixel seeks frame 0 and stops playback: the preview shows frame 0
  // and stays (a playing loop shows frame 0 too, but moves on, and the tracking entry is
  // offered from a frame before the last only).
  ASSERT_TRUE(x.Click(*editor, 10 + 2, 260 + 30));
  ASSERT_TRUE(WaitFor([&] {
    auto img = SteadyImage(x, *editor, {10, 10, 230, 230}, 3000);
    return img && Near(img->At(10 + 100, 10 + 100), kWhite) && !Near(img->At(10 + 130, 10 + 100), kWhite);
  }, 30000)) << "frame 0 is not shown";
  // The menu's last entry (the selected layer's tracking).
  const auto mappedNow = [&] {
    std::vector<Window> out;
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w)) out.push_back(w);
    return out;
  };
  const size_t before = mappedNow().size();
  const auto was = mappedNow();
  ASSERT_TRUE(pointer.Click(*editor, 10 + 180, 10 + 180, 3));
  ASSERT_TRUE(WaitFor([&] { return mappedNow().size() > before; }, 15000)) << "no menu came up";
  const auto withMenu = mappedNow();
  WaitForNewWindowsDrawn(was);
  std::vector<Window> menu;
  for (auto w : withMenu)
    if (std::find(was.begin(), was.end(), w) == was.end()) menu.push_back(w);
  const auto menuUp = [&] {
    return std::any_of(menu.begin(), menu.end(), [&](Window w) { return x.IsMapped(w); });
  };
  // The last entry is clicked where the menu shows it (keys typed before the menu holds the
  // keyboard would go to the editor); keys only if the click left the menu up.
  std::optional<Window> popup;
  int popupHeight = 0;
  for (auto w : menu) {
    int mx = 0, my = 0, mw = 0, mh = 0;
    if (x.ScreenRect(w, mx, my, mw, mh) && mh > popupHeight) popup = w, popupHeight = mh;
  }
  if (popup) {
    int mx = 0, my = 0, mw = 0, mh = 0;
    if (x.ScreenRect(*popup, mx, my, mw, mh)) pointer.Click(*popup, mw / 2, mh - 10);
    WaitFor([&] { return !menuUp(); }, 10000);
  }
  for (int tries = 0; tries < 3 && menuUp(); ++tries) {
    pointer.TypeKey(0xff52);
    pointer.TypeKey(0xff0d);
    WaitFor([&] { return !menuUp(); }, 10000);
  }
  // The run ends with its message box (a window that was not up with the menu); Return
  // answers it.
  std::optional<Window> box;
  ASSERT_TRUE(WaitFor([&] {
    for (auto w : mappedNow())
      if (std::find(withMenu.begin(), withMenu.end(), w) == withMenu.end()) box = w;
    return box.has_value();
  }, 60000)) << "no message after the tracking";
  ASSERT_TRUE(WaitFor([&] {
    pointer.TypeKey(0xff0d);
    return WaitFor([&] { return !x.IsMapped(*box); }, 2000);
  }, 20000)) << "the message stays";
  std::vector<int64_t> delays;
  const auto frames = OkAndReadSaved(*editor, delays);
  ASSERT_EQ(frames.size(), 3u);
  std::vector<double> columns;
  for (const auto& f : frames) columns.push_back(DarkColumn(f->mNativePic->Pixels()));
  EXPECT_NEAR(columns[0], 110, 6);
  EXPECT_NEAR(columns[1] - columns[0], 20, 3) << "the text moved with the square";
  EXPECT_NEAR(columns[2] - columns[0], 40, 3);
}

}  // namespace
