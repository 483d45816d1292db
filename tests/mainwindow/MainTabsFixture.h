#pragma once
// The real main window with the tab code's hooks recorded: beeps, web embed rescales and
// a tick clock the test moves by hand. Snap to room size is off, so the window keeps the
// size the test gives it.
#include "mainwindow/MainTabsHooks.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/WindowLaidOut.h"

namespace kc_test {

struct RecordingTabsHooks : MainTabsHooks {
  int beeps = 0, embedZooms = 0;
  int64_t now = 0;
  void Beep() override { ++beeps; }
  void ZoomWebEmbeds(TheRoom&) override { ++embedZooms; }
  int64_t Ticks() override { return now; }
};

class TabsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    MainTabsHooks::Install(hooks);
    if (auto snap = w->ViewSnapWindowtoRoomSize()) snap->SetChecked(false);
  }
  void TearDown() override {
    MainTabsHooks::Install(nullptr);
    MainWindowTest::TearDown();
  }
  // A room's tab named as its server.
  void Name(const std::shared_ptr<TheRoom>& room, const std::string& name) {
    room->servername = name;
    auto it = std::find(w->roomarray.begin(), w->roomarray.end(), room);
    w->CustomTabPanelTabs1()->caption(it - w->roomarray.begin(), name);
  }
  // A background of that size for the room, laid out when it is shown.
  void Background(const std::shared_ptr<TheRoom>& room, int64_t width, int64_t height) {
    room->SetBackground(fw::Picture::New(width, height));
    if (room == w->currentroom) w->Resizer(false, true, false);
  }
  // Resizes the window's content and waits until the display has done it.
  bool ResizeTo(int64_t width, int64_t height) {
    // The opening's re-snap, late on a busy machine, would size the window back.
    if (!RunLoopUntil([&] { return !w->mLinuxSplashResizeTimer; }, 20000)) return false;
    w->Resize(width, height);
    // Read back at once, the size holds once the display has answered it and the window is
    // laid out at it: an answer still due to an earlier ask would otherwise come after it.
    return RunLoopUntil([&] { return w->Width() == width && w->Height() == height && LaidOutAtItsSize(*w); }, 20000);
  }
  std::vector<std::string> Lines(const std::string& containing) {
    std::vector<std::string> out;
    for (const auto& line : RingLines(containing)) out.push_back(Text(line));
    return out;
  }
  std::shared_ptr<RecordingTabsHooks> hooks = std::make_shared<RecordingTabsHooks>();
};

}  // namespace kc_test
