// How the real main window reads to a person: a toolbar tip of two words stays on its one
// line, and the user count never claims a server total of 0 that the server has not told.
#include <unistd.h>

#include <optional>

#include "core/Strings.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/wire/WireMessages.h"
#include "ui/controls/MacTooltipWin.h"
#include "ui/controls/ToolTip2.h"
#include "ui/toolbar/tBarItem.h"

namespace kc_test {
namespace {

constexpr int32_t kOwnId = 5;

class MainLooksTest : public MainWindowTest {
protected:
  std::optional<XObserver::WindowId> MainId() {
    std::optional<XObserver::WindowId> id;
    RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "KeldarChat")).has_value(); }, 10000);
    return id;
  }
  XObserver x;
};

TEST_F(MainLooksTest, ATwoWordToolbarTipStaysOnItsOneLine) {
  ASSERT_TRUE(x.Ok());
  XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  DisplayPointerLock lock;
  auto id = MainId();
  ASSERT_TRUE(id);
  auto bar = w->MainToolbar1();
  ASSERT_TRUE(bar && bar->Visible());
  std::shared_ptr<tBarItem> doors;
  for (auto& b : bar->buttons)
    if (b->name == Strings::toggledoors()) doors = b;
  ASSERT_TRUE(doors) << "the default toolbar has Toggle Doors";
  // The X window holds the menu bar above the content the controls are placed in.
  int sx = 0, sy = 0, sw = 0, sh = 0;
  ASSERT_TRUE(x.ScreenRect(*id, sx, sy, sw, sh));
  const int menu = sh - int(w->Height());
  const int px = int(bar->Left() + doors->offset + 16), py = menu + int(bar->Top() + bar->Height() / 2);
  ASSERT_TRUE(pointer.MoveTo(*id, px - 40, py));
  ASSERT_TRUE(pointer.MoveTo(*id, px, py));
  MacTooltipWin& tip = MacTooltipWin::Instance();
  ASSERT_TRUE(RunLoopUntil([&] { return tip.Visible() && tip.lbl().Text() == Strings::toggledoors(); }, 10000))
      << tip.Visible() << " '" << tip.lbl().Text() << "' " << bar->Left() << "," << bar->Top() << " " << doors->offset << " " << (bar->Tip() ? bar->Tip()->Text() : "-");
  // The label wraps what its box cannot hold on one line.
  fw::Label& lbl = tip.lbl();
  int64_t needW = 0, needH = 0;
  fw::MeasureLabelText(lbl, lbl.Text(), needW, needH);
  EXPECT_LE(needW, lbl.Width()) << "the tip wraps inside its one-line box";
  EXPECT_LE(needH, lbl.Height());
  pointer.MoveTo(*id, 5, int(w->Height()) - 5);
}

TEST_F(MainLooksTest, TheUserCountShowsNoServerTotalUntilTheServerTellsIt) {
  ScriptedServer server;
  auto room = w->currentroom;
  DialShownTab(server, false);
  server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
              Message(T("rprs"), UserRecord(31, "Ann") + UserRecord(32, "Bob"), 2, false) +
              Message(T("nprs"), UserRecord(kOwnId, "Me"), kOwnId, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin; }, 20000));
  ASSERT_TRUE(RunLoopUntil([&] { return w->population()->Text() == "Users: 3"; }, 10000)) << w->population()->Text();
  fw::MemoryBlock count(4);
  count.SetLittleEndian(false);
  count.SetInt32Value(0, 42);
  server.Send(Message(T("log "), count.ToString(), 77, false));
  EXPECT_TRUE(RunLoopUntil([&] { return w->population()->Text() == "Users: 3/42"; }, 10000)) << w->population()->Text();
}

}  // namespace
}  // namespace kc_test
