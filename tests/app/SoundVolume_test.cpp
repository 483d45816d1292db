// One volume step for the whole program: the sounds window's slider, the Edit menu's steps and
// the application's volume calls all mark the same item and reach the window's sound service.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "app/AppMenuHandlers.h"
#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/gui/Label.h"
#include "platform/gui/Slider.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "windows/small/sounds.h"

namespace kc_test {
namespace {

class SoundVolumeTest : public MainWindowTest {
protected:
  std::vector<int64_t> heard;  // the steps the sound service was given
  void SetUp() override {
    MainWindowTest::SetUp();
    ChatBarServices::Current().SetVolumeStep = [this](int64_t step) { heard.push_back(step); };
  }
  void TearDown() override {
    if (window && !window->IsClosed()) window->Close();
    x.ParkPointer();
    MainWindowTest::TearDown();
  }
  int64_t marked() {
    int64_t found = -1, count = 0;
    for (int64_t i = 0; i <= 10; ++i)
      if (w->Soundvolume(i)->Checked()) found = i, ++count;
    return count == 1 ? found : -2;
  }
  // The window mapped, then a click on its slider, which takes the keyboard as a person's would.
  void ClickSlider() {
    std::optional<XObserver::WindowId> xid;
    ASSERT_TRUE(RunLoopUntil([&] { return (xid = x.MappedWindowTitled(getpid(), Strings::sounds())).has_value(); }, 10000));
    const int sx = int(window->Slider1->Left() + window->Slider1->Width() / 2);
    const int sy = int(window->Slider1->Top() + window->Slider1->Height() / 2);
    ASSERT_TRUE(pointer.Click(*xid, sx, sy));
    ASSERT_TRUE(RunLoopUntil([&] { return window->Slider1->HasFocus(); }, 5000));
  }
  DisplayLock lock { "pointer" };
  XObserver x;
  XPointer pointer;
  std::shared_ptr<sounds> window;
};

TEST_F(SoundVolumeTest, TheSliderTheMenuAndTheApplicationShareOneStep) {
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  AppMenus::setSoundVolume(6);
  EXPECT_EQ(marked(), 6);
  EXPECT_EQ(heard, std::vector<int64_t> {6}) << "the application's call reaches the window's sound service";

  window = sounds::Instance();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Slider1->Value(), 6) << "the slider opens at the marked step";
  // A click on the slider; then Home and three steps right, as a person would.
  ClickSlider();
  if (HasFatalFailure()) return;
  pointer.TypeKey(0xff50);  // Home
  ASSERT_TRUE(RunLoopUntil([&] { return window->Slider1->Value() == 0; }, 5000));
  for (int i = 0; i < 3; ++i) pointer.TypeKey(0xff53);  // Right
  ASSERT_TRUE(RunLoopUntil([&] { return window->Slider1->Value() == 3 && marked() == 3; }, 5000));
  EXPECT_EQ(AppMenus::getSoundVolume(), 3);
  EXPECT_EQ(heard.back(), 3);
  EXPECT_EQ(window->volumelabel->Text(), "Volume 30%");

  // The Edit menu's step and the application's, out of range on both sides.
  ASSERT_TRUE(w->HandleMenu(*w->Soundvolume(8)));
  EXPECT_EQ(AppMenus::getSoundVolume(), 8);
  heard.clear();
  AppMenus::setSoundVolume(-3);
  EXPECT_EQ(marked(), 0);
  AppMenus::setSoundVolume(14);
  EXPECT_EQ(marked(), 10);
  EXPECT_EQ(heard, (std::vector<int64_t> {0, 10}));
}

// At a stored step of 0 the label keeps its own text until the slider first moves.
TEST_F(SoundVolumeTest, AtStepZeroTheLabelReadsVolumeUntilTheSliderMoves) {
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  AppMenus::setSoundVolume(0);
  window = sounds::Instance();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->volumelabel->Text(), "Volume %");
  ClickSlider();
  if (HasFatalFailure()) return;
  pointer.TypeKey(0xff50);  // Home
  pointer.TypeKey(0xff53);  // Right
  ASSERT_TRUE(RunLoopUntil([&] { return window->volumelabel->Text() == "Volume 10%"; }, 5000)) << window->volumelabel->Text();
  window->Close();
  // Opened again at a step above 0, the label shows it from the start.
  window = sounds::Instance();
  EXPECT_EQ(window->Slider1->Value(), 1);
  EXPECT_EQ(window->volumelabel->Text(), "Volume 10%");
}

}  // namespace
}  // namespace kc_test
