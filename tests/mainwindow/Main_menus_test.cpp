/*
 * Checks which menu items the window enables and marks, given the state of the shown tab, the
 * operator conditions and the auto-reconnect preferences. Most tests run a table of cases: each
 * sets the state on w, its currentroom or Pref, runs the enabling, and compares the items with the
 * row. The enabling is run by calling Event_EnableMenuItems directly, or through the menu bar's
 * RunEnabling where the submenus matter too. All rows of a table share one window, so what a row
 * leaves behind is there for the next.
 */
#include "tests/mainwindow/MainWindowFixture.h"

namespace kc_test {
namespace {

// Every item the enabling may touch starts disabled and unchecked, so what it did shows.
void resetItems(class Main& w) {
  // The accessors of the Operator menu give null while that menu is out of the bar, hence the test
  // on each item.
  for (auto item : {w.BookMarksAddtoBookmarks(), w.FileCloseTab(), w.FileReconnect(), w.FileDisconnect(),
                    w.OperatorNewRoom(), w.OperatorRoomInfo(), w.OperatorNewDoor(), w.OperatorNewDoorShape(),
                    w.OperatorAuthoring(), w.OperatorDragImages(), w.OperatorDoorLayers(), w.DoorLayersMooveForwards(),
                    w.DoorLayersMoveBackwards(), w.DoorLayersMovetoBottom(), w.DoorLayersMovetoTop(),
                    w.OperatorRotateDoor(), w.RotateDoorRight(), w.RotateDoorLeft(), w.OperatorDoorInfo()})
    if (item) item->SetEnabled(false);
}

TEST_F(MainWindowTest, EnablingFollowsTheShownTab) {
  // The two rows differ in tabs, greeting and error at once, so they do not tell which input
  // drives which item.
  struct Case {
    const char* what;
    int tabs;
    bool greeting, error;
    bool bookmark, closeTab, reconnect, disconnect;
  };
  const Case cases[] = {
      {"one new tab", 1, false, true, false, false, true, false},
      {"two tabs, greeted and connected", 2, true, false, true, true, false, true},
  };
  // Tabs are added to the window but not removed, so the rows have to stand in rising order of
  // tabs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (int(w->roomarray.size()) < c.tabs) AddTab();
    w->currentroom->ryit = c.greeting;
    w->currentroom->error = c.error;
    resetItems(*w);
    w->Event_EnableMenuItems();
    EXPECT_EQ(w->BookMarksAddtoBookmarks()->Enabled(), c.bookmark);
    EXPECT_EQ(w->FileCloseTab()->Enabled(), c.closeTab);
    EXPECT_EQ(w->FileReconnect()->Enabled(), c.reconnect);
    EXPECT_EQ(w->FileDisconnect()->Enabled(), c.disconnect);
  }
}

TEST_F(MainWindowTest, OperatorItemsNeedAllFourPartsOfTheCondition) {
  // The first two rows meet all four conditions and differ in the spot alone; each row after them
  // takes one condition away. The tools column covers the items that need the four, spotTools
  // those that also need a spot, that is, a tag of 0 or more.
  struct Case {
    const char* what;
    bool menu, checked;
    int64_t serverflags, status, spotTag;
    bool tools, spotTools;
  };
  const Case cases[] = {
      {"all four, no spot", true, true, 64, 1, -1, true, false},
      {"all four, a spot selected", true, true, 64, 1, 0, true, true},
      {"no Operator menu", false, true, 64, 1, 0, false, false},
      {"operator mode off", true, false, 64, 1, 0, false, false},
      {"server without bit 64", true, true, 0, 1, 0, false, false},
      {"status without bit 1", true, true, 64, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bar = w->MenuBar();
    // The menu is put in or taken out for every row, because the row after "no Operator menu"
    // needs it back.
    if (c.menu) MainMenuBar::InsertOperatorMenu(*bar);
    else MainMenuBar::RemoveOperatorMenu(*bar);
    w->OptionsOperator()->SetChecked(c.checked);
    w->currentroom->serverflags = c.serverflags;
    w->currentroom->currentUserStatus = c.status;
    resetItems(*w);
    // The selected spot is read from this item's tag, where -1 means none and 0 is already a spot.
    // Without the menu there is no item to hold it.
    if (c.menu) w->OperatorAuthoring()->SetTag(c.spotTag);
    w->Event_EnableMenuItems();
    // With the menu out there are no items to compare; the row shows that the enabling copes with
    // their absence.
    if (!c.menu) continue;
    for (auto item : {w->OperatorNewRoom(), w->OperatorRoomInfo(), w->OperatorNewDoor(), w->OperatorNewDoorShape(),
                      w->OperatorAuthoring(), w->OperatorDragImages()})
      EXPECT_EQ(item->Enabled(), c.tools) << item->Name();
    for (auto item : {w->OperatorDoorLayers(), w->DoorLayersMooveForwards(), w->DoorLayersMoveBackwards(),
                      w->DoorLayersMovetoBottom(), w->DoorLayersMovetoTop(), w->OperatorRotateDoor(),
                      w->RotateDoorRight(), w->RotateDoorLeft(), w->OperatorDoorInfo()})
      EXPECT_EQ(item->Enabled(), c.spotTools) << item->Name();
  }
}

// The bar's own enabling round, as opening a menu runs it: the spot commands' submenus go
// grey with their items once no spot is selected, and come back with a spot.
TEST_F(MainWindowTest, TheSpotSubmenusFollowTheSelectedSpotThroughTheBarsRound) {
  auto bar = w->MenuBar();
  MainMenuBar::InsertOperatorMenu(*bar);
  w->OptionsOperator()->SetChecked(true);
  w->currentroom->serverflags = 64;
  w->currentroom->currentUserStatus = 1;
  // The tag goes from 0 to -1 to 2 on the same bar, so the items must go on, off and on again.
  for (int64_t tag : {int64_t(0), int64_t(-1), int64_t(2)}) {
    SCOPED_TRACE(tag);
    w->OperatorAuthoring()->SetTag(tag);
    bar->RunEnabling();
    for (auto item : {w->OperatorDoorLayers(), w->DoorLayersMovetoTop(), w->OperatorRotateDoor(), w->RotateDoorLeft(),
                      w->OperatorDoorInfo()})
      EXPECT_EQ(item->Enabled(), tag >= 0) << item->Name();
    // The authoring item and the menu itself do not depend on a spot and stay enabled at -1.
    EXPECT_TRUE(w->OperatorAuthoring()->Enabled());
    EXPECT_TRUE(bar->Child("oper")->Enabled());
  }
}

TEST_F(MainWindowTest, AutoReconnectChecksShowOneIntervalAndOneCount) {
  // A value without an item of its own falls back to a default: 3 minutes marks Off, and 7 or 0
  // tries marks 5. Every name in a group is checked, so a second mark fails too.
  struct Case {
    int64_t minutes, tries;
    const char* interval;
    const char* count;
  };
  const Case cases[] = {
      {3, 7, "FileAROff", "FileARTries5"}, {0, 5, "FileAROff", "FileARTries5"},
      {1, 3, "FileAR1", "FileARTries3"},   {2, 10, "FileAR2", "FileARTries10"},
      {5, 0, "FileAR5", "FileARTries5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " / " + std::to_string(c.tries));
    Pref::autoReconnectMinutes = c.minutes;
    Pref::autoReconnectTries = c.tries;
    w->Event_EnableMenuItems();
    for (const char* name : {"FileAROff", "FileAR1", "FileAR2", "FileAR5"})
      EXPECT_EQ(w->MenuBar()->Find(name)->Checked(), std::string(name) == c.interval) << name;
    for (const char* name : {"FileARTries3", "FileARTries5", "FileARTries10"})
      EXPECT_EQ(w->MenuBar()->Find(name)->Checked(), std::string(name) == c.count) << name;
  }
}

TEST_F(MainWindowTest, WithoutAShownRoomTheEnablingDoesNothing) {
  // Only the shown room is taken away; roomarray still holds it.
  w->currentroom.reset();
  w->FileCloseTab()->SetEnabled(false);
  // This mark depends on Pref and not on the room, yet it has to stay as well: without a shown
  // room the whole round is left out.
  w->FileAR1()->SetChecked(true);
  w->Event_EnableMenuItems();
  EXPECT_FALSE(w->FileCloseTab()->Enabled());
  EXPECT_TRUE(w->FileAR1()->Checked());
}

}  // namespace
}  // namespace kc_test
