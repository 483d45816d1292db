// The status row under the room: a click on the user count or on the status text ends
// whispering and gives the keyboard back to the room.
#include <unistd.h>

#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/gui/Label.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"

namespace kc_test {
namespace {

TEST_F(MainWindowTest, AClickOnTheUserCountOrTheStatusTextEndsWhispering) {
  DisplayLock lock { "pointer" };
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 10000));
  auto view = w->ChatEnvironment1();
  ASSERT_TRUE(view && view->bg);
  auto room = w->currentroom;
  ASSERT_TRUE(room);
  for (const auto& label : {w->population(), w->StaticText2()}) {
    ASSERT_TRUE(label && label->Visible());
    room->AddWhisperUser(31, "Ann");
    ASSERT_TRUE(room->HasWhisperTargets());
    if (auto field = w->TextField2()) field->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return !view->bg->HasFocus(); }, 5000));
    // Near the label's top right, clear of the chat field laid below it; the window's
    // content lies below its menu bar. The window is measured now, not before the loop: on a
    // slow machine its last size can come after the first showing.
    std::optional<XObserver::Image> shot;
    ASSERT_TRUE(RunLoopUntil([&] { return (shot = x.Grab(*id)).has_value(); }, 10000));
    const int cx = int(label->Left() + label->Width() - 10), cy = int(shot->height - w->Height() + label->Top() + 2);
    ASSERT_TRUE(x.Click(*id, cx, cy));
    EXPECT_TRUE(RunLoopUntil([&] { return !room->HasWhisperTargets(); }, 5000)) << label->Name();
    EXPECT_TRUE(RunLoopUntil([&] { return view->bg->HasFocus(); }, 5000)) << label->Name();
  }
  x.ParkPointer();
}

}  // namespace
}  // namespace kc_test
