// The toolbar's buttons in the real window: each runs the command of its menu item (or
// its own), and props dropped on Prop Bag and Prop Trash.
#include "core/Strings.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/gui/ListBox.h"
#include "room/model/PropDragRecord.h"
#include "tests/mainwindow/MainTabsFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedButton.h"
#include "ui/toolbar/CustomizeToolbarWin.h"

#include <unistd.h>

namespace kc_test {
namespace {

// A room whose prop deletions are noted instead of sent.
struct DeletingRoom : TheRoom {
  std::vector<int64_t> deleted;
  void sendPropDelete(int64_t index) override { deleted.push_back(index); }
};

TEST_F(TabsTest, ToolbarButtonsRunTheirMenuItemsCommands) {
  std::vector<std::string> ran;
  struct Case {
    std::string caption;
    const char* item;  // the menu item whose handler runs; null: none
  } cases[] = {
      {Strings::propwindow(), nullptr},  // its own row: the bag panel's toolbar toggle
      {Strings::decorationbag(), nullptr},  // its own row: never Nick Decorations' take-off
      {Strings::goback(), "OptionsBack"},
      {Strings::goforward(), "optionsforth"},       {Strings::userlist(), "OptionsFindUsers"},
      {Strings::roomlist(), "OptionsGotoRoom"},     {Strings::log(), "OptionsChatLog"},
      {Strings::sounds(), "OptionsSoundsWindow"},   {Strings::togglenames(), "ViewShowNames"},
      {Strings::livedirectory(), nullptr},  // its own row: the item's row only shows the window
      {Strings::chatlogarchive(), nullptr},  // likewise
      {Strings::proptrash(), nullptr},               // a drop target only
      {"Not a button", nullptr},
  };
  for (const char* other : {"WindowDecorations", "WindowDecorationBag", "HelpKeldarDirectory", "WindowChatLogArchive"})
    w->AddMenuHandler(other, [&ran, name = std::string(other)](fw::MenuItem&) {
      ran.push_back(name);
      return true;
    });
  for (const Case& c : cases)
    if (c.item && w->MenuBar()->Find(c.item))
      w->AddMenuHandler(c.item, [&ran, name = std::string(c.item)](fw::MenuItem&) {
        ran.push_back(name);
        return true;
      });
  int withItem = 0;
  for (const Case& c : cases) {
    ran.clear();
    w->MainToolbar1_Action(c.caption);
    if (c.item && w->MenuBar()->Find(c.item)) {
      ++withItem;
      EXPECT_EQ(ran, std::vector<std::string> {c.item}) << c.caption;
    } else {
      EXPECT_TRUE(ran.empty()) << c.caption;
    }
  }
  EXPECT_EQ(withItem, 7) << "every listed item is in the menu bar";
  int toggled = 0, decorations = 0;
  MainWindowServices::Current().ToolbarTogglePropBag = [&] { ++toggled; };
  MainWindowServices::Current().ToolbarToggleDecorationBag = [&] { ++decorations; };
  w->MainToolbar1_Action(Strings::propwindow());
  w->MainToolbar1_Action(Strings::decorationbag());
  int directories = 0, archives = 0;
  MainWindowServices::Current().ToolbarToggleLiveDirectory = [&] { ++directories; };
  MainWindowServices::Current().ToolbarToggleChatLogArchive = [&] { ++archives; };
  w->MainToolbar1_Action(Strings::livedirectory());
  w->MainToolbar1_Action(Strings::chatlogarchive());
  MainWindowServices::Current().ToolbarTogglePropBag = nullptr;
  MainWindowServices::Current().ToolbarToggleDecorationBag = nullptr;
  MainWindowServices::Current().ToolbarToggleLiveDirectory = nullptr;
  MainWindowServices::Current().ToolbarToggleChatLogArchive = nullptr;
  EXPECT_EQ(toggled, 1);
  EXPECT_EQ(decorations, 1);
  EXPECT_EQ(directories, 1);
  EXPECT_EQ(archives, 1);
  // The zoom buttons step the shown room's zoom.
  Background(w->currentroom, 400, 300);
  w->MainToolbar1_Action(Strings::larger());
  EXPECT_FLOAT_EQ(w->currentroom->zoom, 1.05f);
  w->MainToolbar1_Action(Strings::smaller());
  EXPECT_FLOAT_EQ(w->currentroom->zoom, 1.0f);
}

// The real pointer over a button lights its cell; pressed, the cell sinks.
TEST_F(TabsTest, TheToolbarLightsTheButtonUnderThePointerAndSinksAPressedOne) {
  kc_test::DisplayPointerLock pointerLock;
  ShowAndSettle(*w);
  auto bar = w->MainToolbar1();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(RunLoopUntil([&] { return bar->Visible() && bar->Height() > 0 && !bar->buttons.empty(); }, 10000));
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  const std::string title = w->Title();
  ASSERT_TRUE(RunLoopUntil([&] { return bool(id = x.MappedWindowTitled(getpid(), title)); }, 10000));
  ASSERT_TRUE(x.Raise(*id));
  std::optional<XObserver::Image> shot;
  ASSERT_TRUE(RunLoopUntil([&] { return (shot = x.Grab(*id)).has_value(); }, 10000));
  // A pixel of the first enabled button's cell beside its icon, in window coordinates.
  std::shared_ptr<tBarItem> button;
  for (const auto& b : bar->buttons)
    if (!button && b->enabled && b->icon && b->name != "-" && b->name != " " && b->name != "~") button = b;
  ASSERT_TRUE(button);
  // The window's content lies below its menu bar.
  const int cx = int(bar->Left() + button->offset) + 2;
  const int cy = int(shot->height - w->Height() + bar->Top() + bar->Height() / 2);
  auto pixel = [&] {
    auto g = x.Grab(*id);
    return g ? g->At(cx, cy) : 0u;
  };
  // A highlight fades in and out over several timer turns: each state is read once its fade
  // has ended and the same pixel shows twice with the loop run between. The pointer comes
  // onto the button in one jump, as a quick hand brings it: its entry alone lights it.
  auto settled = [&](uint32_t& into) {
    return RunLoopUntil(
        [&] {
          if (bar->HoverTimerRunning()) return false;
          const uint32_t first = pixel();
          fw::DoEvents(0);
          return first != 0 && first == (into = pixel());
        },
        10000);
  };
  ASSERT_TRUE(x.MoveTo(*id, cx + 200, cy + 200));
  uint32_t plain = 0, lit = 0;
  ASSERT_TRUE(settled(plain));
  ASSERT_TRUE(x.MoveTo(*id, cx + 8, cy));
  EXPECT_TRUE(RunLoopUntil([&] { return pixel() != plain; }, 10000)) << "the hovered cell is lit";
  ASSERT_TRUE(settled(lit));
  ASSERT_TRUE(x.Button(true));
  EXPECT_TRUE(RunLoopUntil([&] { return pixel() != lit && pixel() != plain; }, 10000)) << "the pressed cell sinks";
  // Let go away from the button: a press that is no click.
  ASSERT_TRUE(x.MoveTo(*id, cx + 200, cy + 200));
  ASSERT_TRUE(x.Button(false));
  EXPECT_TRUE(RunLoopUntil([&] { return pixel() == plain; }, 10000));
}

TEST_F(TabsTest, APropDroppedOnTrashOrBagLeavesTheRoomOnce) {
  auto room = std::make_shared<DeletingRoom>();
  w->roomarray[0] = room;
  w->currentroom = room;
  auto record = [](PropDragRecord::Source source, int64_t loose) {
    PropDragRecord r;
    r.source = source;
    r.looseNumber = loose;
    r.props = {{4242, 77}};
    return r;
  };
  {
    PropDragScope drag(record(PropDragRecord::Source::Loose, 300));  // past the old one-byte marker
    EXPECT_FALSE(w->MainToolbar1_DropObjectButton(Strings::sounds())) << "not a drop target";
    EXPECT_TRUE(PropDragRecord::Current()) << "the record stays";
    EXPECT_TRUE(w->MainToolbar1_DropObjectButton(Strings::proptrash()));
    EXPECT_EQ(room->deleted, std::vector<int64_t> {300});
    EXPECT_FALSE(w->MainToolbar1_DropObjectButton(Strings::proptrash())) << "no new drag, nothing";
  }
  {
    PropDragScope drag(record(PropDragRecord::Source::Bag, -1));  // out of a prop bag window: no loose prop
    EXPECT_TRUE(w->MainToolbar1_DropObjectButton(Strings::propwindow()));
  }
  EXPECT_FALSE(PropDragRecord::Current()) << "the drag's end takes the record away";
  EXPECT_EQ(room->deleted.size(), 1u);
  w->roomarray[0]->Destroy();
}

// The toolbar's open takes the window's own background colour; a window without one leaves
// the toolbar's.
TEST_F(TabsTest, TheToolbarTakesTheWindowsBackgroundColourAsItOpens) {
  auto bar = w->MainToolbar1();
  ASSERT_TRUE(bar && bar->OnToolbarOpen);
  const fw::Color mine = fw::Color::RGB(12, 140, 200), own = fw::Color::RGB(1, 2, 3);
  for (std::optional<fw::Color> window : {std::optional<fw::Color>(mine), std::optional<fw::Color>()}) {
    w->SetBackColor(window);
    bar->HasBackgroundColor = false;
    bar->BackgroundColor = own;
    bar->OnToolbarOpen(*bar);
    EXPECT_EQ(bar->HasBackgroundColor, window.has_value());
    EXPECT_EQ(bar->BackgroundColor.ToInteger(), (window ? *window : own).ToInteger());
    EXPECT_GT(bar->ItemCount(), 0) << "and its buttons";
  }
}

// A row of the customisation window's toolbar list dragged to a new place: once the drag has
// ended, the toolbar and its stored list hold the list's new order.
TEST_F(TabsTest, ARowDraggedInTheCustomisationWindowReordersTheToolbarAndItsFile) {
  DisplayPointerLock pointerLock;
  // The stored list goes with the test: the windows of the tests after it open with the
  // default set.
  struct ForgetStoredToolbar {
    ~ForgetStoredToolbar() { Globals::PrefsFolderForApp().Child("Tool Bar2").Delete(); }
  } forget;
  auto item = w->MenuBar()->Find("ViewCustomizeToolbar");
  ASSERT_TRUE(item && w->HandleMenu(*item));
  auto win = CustomizeToolbarWin::IfOpen();
  ASSERT_TRUE(win);
  XObserver x;
  XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return bool(id = x.MappedWindowTitled(getpid(), "Customize Toolbar")); }, 10000));
  ASSERT_TRUE(x.Raise(*id));
  const fw::ListBox& list = *win->current;
  ASSERT_EQ(list.CellValueAt(0, 0), Strings::goback());
  // Go Back, the first row, taken below the third (the first separator).
  const int cx = int(list.Left() + 60), rowH = int(list.RowHeight());
  ASSERT_TRUE(pointer.Drag(*id, cx, int(list.Top()) + rowH / 2, cx, int(list.Top()) + 3 * rowH));
  ASSERT_TRUE(RunLoopUntil([&] { return list.CellValueAt(2, 0) == Strings::goback(); }, 5000))
      << "the drag moved no row: row 2 is " << list.CellValueAt(2, 0);
  fw::DoEvents(30);
  EXPECT_TRUE(win->moveup->Enabled()) << "Move Up for the moved row, now the third";
  EXPECT_TRUE(win->movedown->Enabled());
  const auto bar = w->MainToolbar1();
  ASSERT_GE(bar->buttons.size(), 3u);
  EXPECT_EQ((std::vector<std::string> {bar->buttons[0]->name, bar->buttons[1]->name, bar->buttons[2]->name}),
            (std::vector<std::string> {Strings::goforward(), "-", Strings::goback()}));
  std::ifstream in(Globals::PrefsFolderForApp().Child("Tool Bar2").NativePath(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> ids;
  for (size_t at = 0; at < bytes.size() && ids.size() < 3; at += 1 + size_t(uint8_t(bytes[at])))
    ids.push_back(bytes.substr(at + 1, size_t(uint8_t(bytes[at]))));
  EXPECT_EQ(ids, (std::vector<std::string> {"forward", "-", "back"})) << "the stored toolbar";
  win->Close();
}

}  // namespace
}  // namespace kc_test
