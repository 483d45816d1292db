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
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 20000));
  // The labels are clicked where they are drawn: the window's content lies below its menu
  // bar, measured once the window has its last size.
  int64_t menuBar = 0;
  ASSERT_TRUE(SettledMenuBarHeight(*w, x, *id, menuBar));
  auto view = w->ChatEnvironment1();
  ASSERT_TRUE(view && view->bg);
  auto room = w->currentroom;
  ASSERT_TRUE(room);
  auto field = w->TextField2();
  ASSERT_TRUE(field);
  for (const auto& label : {w->population(), w->StaticText2()}) {
    ASSERT_TRUE(label && label->Visible());
    room->AddWhisperUser(31, "Ann");
    ASSERT_TRUE(room->HasWhisperTargets());
    // The chat field holds the keyboard first, so that the click is seen to take it back.
    ASSERT_TRUE(RunLoopUntil([&] {
      if (!field->HasFocus()) field->SetFocus();
      return field->HasFocus();
    }, 20000)) << label->Name();
    ASSERT_FALSE(view->bg->HasFocus());
    // Near the label's top right, clear of the chat field laid below it.
    const int cx = int(label->Left() + label->Width() - 10), cy = int(menuBar + label->Top() + 2);
    ASSERT_TRUE(x.Click(*id, cx, cy));
    EXPECT_TRUE(RunLoopUntil([&] { return !room->HasWhisperTargets(); }, 20000)) << label->Name();
    EXPECT_TRUE(RunLoopUntil([&] { return view->bg->HasFocus(); }, 20000)) << label->Name();
  }
  x.ParkPointer();
}

}  // namespace
}  // namespace kc_test
