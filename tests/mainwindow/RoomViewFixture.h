#pragma once
// The real main window with its room view, the shown tab's room, and the room view's
// hooks, statics and shared drag state reset before and after each test. A fake clock
// stands in for the framework's microsecond clock.
#include "core/GlobalsHelpers.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/model/PropDragRecord.h"
#include "tests/mainwindow/MainWindowFixture.h"

namespace kc_test {

// The shown tab's room, with its composition replaceable by the test.
class ComposingRoom : public TheRoom {
public:
  std::function<void()> onPaintRoom;
  void PAINTROOM() override {
    if (onPaintRoom) onPaintRoom();
    else TheRoom::PAINTROOM();
  }
};

class RoomViewTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedModel_ = RoomModelHooks::Current();
    resetShared();
    RoomModelHooks::Current().Microseconds = [this] { return clock; };
    view = w->ChatEnvironment1();
    ASSERT_TRUE(view);
    ASSERT_TRUE(w->currentroom);
    room = std::make_shared<ComposingRoom>();
    for (auto& tab : w->roomarray)
      if (tab == w->currentroom) tab = room;
    replaced_ = w->currentroom;
    w->currentroom = room;
  }
  void TearDown() override {
    resetShared();
    RoomModelHooks::Current() = savedModel_;
    view.reset();
    room.reset();
    if (replaced_) replaced_->Destroy();
    replaced_.reset();
    MainWindowTest::TearDown();
  }
  static void resetShared() {
    RoomViewHooks::Current() = RoomViewHooks {};
    ChatEnvironment::paintDepth = ChatEnvironment::paintDepthPeak = 0;
    Globals::bgMouseDownReceived = false;
    PropDragRecord::Current().reset();
    Globals::suppressBgClickUntil = 0;
    Globals::LayoutPinMode = false;
    Globals::lastAuthorKeyMoveTime = 0;
    Globals::mWinBagDragWidth = Globals::mWinBagDragHeight = 0;
    Globals::DragGrabSet = false;
  }
  // What one paint of the canvas draws, on a clear picture of the canvas's size.
  std::shared_ptr<fw::Picture> PaintCanvas() {
    auto pic = std::make_shared<fw::Picture>(std::max<int64_t>(1, view->bg->Width()),
                                             std::max<int64_t>(1, view->bg->Height()), 32);
    view->bg->Event_Paint(*pic->Graphics(), {});
    return pic;
  }
  static uint32_t At(fw::Picture& pic, int64_t x, int64_t y) { return pic.Pixels()[y * pic.Width() + x]; }
  static uint32_t RGBAt(fw::Picture& pic, int64_t x, int64_t y) { return At(pic, x, y) & 0xFFFFFF; }

  double clock { 1e9 };
  std::shared_ptr<ChatEnvironment> view;
  std::shared_ptr<ComposingRoom> room;

private:
  RoomModelHooks savedModel_;
  std::shared_ptr<TheRoom> replaced_;
};

}  // namespace kc_test
