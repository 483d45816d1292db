// The main window's own menu commands, chosen through its bindings: tabs, connection and
// auto-reconnect on a real session and scripted server, the operator's new room, room info,
// sound volume and mute, text sizes, the name-tag decoration and the prop category export.
#include <set>

#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/base/String.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace kc_test {
namespace {

// The services live in one object behind Current(), shared by all tests, so each test starts from
// a default-constructed set and puts in just the functions it wants to observe.
class MenuCommandTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ChatBarServices::Current() = ChatBarServices {};
  }
  void TearDown() override {
    // This comes before the base TearDown because the tests' lambdas capture locals by reference.
    // Those locals are gone by now, and nothing the window does while it is taken down may reach
    // them.
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
  }
  // Chooses the item as the menu bar does: the window's binding for its name runs.
  bool Choose(const std::shared_ptr<fw::MenuItem>& item) {
    // An ASSERT cannot stand in a function that returns bool, so a null item is reported here and
    // the next line keeps it from being dereferenced.
    EXPECT_TRUE(item);
    return item && w->HandleMenu(*item);
  }
  // Makes a loose item that belongs to no menu bar. That is enough for HandleMenu, which goes by
  // the item's name.
  std::shared_ptr<fw::MenuItem> Named(const std::string& name) {
    auto item = fw::MenuItem::Create(name, name);
    return item;
  }
};

TEST_F(MenuCommandTest, FortyThreeNamesAreBoundToTheWindowAndChoosingOneRunsIt) {
  const auto& names = Main::BoundMenuNames();
  EXPECT_EQ(names.size(), 43u);
  std::set<std::string> folded;
  for (const auto& n : names) {
    EXPECT_TRUE(w->HasMenuHandler(n)) << n;
    // Folding the case before the insertion shows that no two bound names differ in case alone: 43
    // names must still be 43 in the set.
    folded.insert(fw::String::CaseFold(n));
  }
  EXPECT_EQ(folded.size(), 43u);
  // The own avatar's pop-up entry is no item of the bar, and still reaches its handler.
  EXPECT_FALSE(w->menu()->Find("ViewShowCurrentAvatar"));
  EXPECT_TRUE(w->HandleMenu(*Named("ViewShowCurrentAvatar")));
  // The volume test relies on this null, as its loops over the steps end on it.
  EXPECT_FALSE(w->Soundvolume(11)) << "past the last step there is no item";
}

TEST_F(MenuCommandTest, NextAndPreviousTabWrapAndCloseTabRemovesTheShownOne) {
  // The command counts as handled even when there is nowhere to go, so Choose still returns true.
  EXPECT_TRUE(Choose(w->FileNextTab()));
  EXPECT_EQ(w->roomarray.size(), 1u) << "one tab: nothing moves";
  EXPECT_TRUE(Choose(w->FileNewTab()));
  EXPECT_TRUE(Choose(w->FileNewTab()));
  ASSERT_EQ(w->roomarray.size(), 3u);
  auto strip = w->CustomTabPanelTabs1();
  // With three tabs the strip goes from 0 back to 2, then from 2 forward to 0, and currentroom has
  // to follow the strip.
  strip->setValue(0);
  EXPECT_TRUE(Choose(w->FilePreviousTab()));
  EXPECT_EQ(strip->value(), 2) << "before the first comes the last";
  EXPECT_EQ(w->currentroom, w->roomarray[2]);
  EXPECT_TRUE(Choose(w->FileNextTab()));
  EXPECT_EQ(strip->value(), 0) << "after the last comes the first";
  // Index 1 is the middle tab, so closing the first or the last by mistake would show in the
  // recorded index.
  strip->setValue(1);
  std::vector<int64_t> removed;
  strip->OnTabRemoved = [&](CustomTabPanelTabs&, int64_t i) { removed.push_back(i); };
  EXPECT_TRUE(Choose(w->FileCloseTab()));
  EXPECT_EQ(removed, std::vector<int64_t> {1}) << "the shown tab's strip entry goes";
}

TEST_F(MenuCommandTest, TheAutoReconnectRowsStoreTheirIntervalAndTries) {
  // The rows build on each other, and each gives both values as they stand after its step. From 0
  // minutes and 5 tries, FileARTries3 gives 0 and 3, FileAR2 gives 2 and 3, and FileAROff returns
  // the minutes to 0 but keeps the 3 tries. Reordering the rows changes the expected numbers.
  struct Step {
    std::shared_ptr<fw::MenuItem> (Main::*item)() const;
    int64_t minutes, tries;
  } steps[] = {{&Main::FileARTries3, 0, 3}, {&Main::FileAR2, 2, 3},      {&Main::FileAROff, 0, 3},
               {&Main::FileAR5, 5, 3},      {&Main::FileARTries10, 5, 10}, {&Main::FileAR1, 1, 10},
               {&Main::FileARTries5, 1, 5}};
  Pref::autoReconnectMinutes = 0;
  Pref::autoReconnectTries = 5;
  for (const auto& s : steps) {
    // The item is looked up when its step runs. A shared_ptr has no ->* operator, hence the
    // dereference before the member pointer is applied.
    EXPECT_TRUE(Choose(((*w).*s.item)()));
    EXPECT_EQ(Pref::autoReconnectMinutes, s.minutes);
    EXPECT_EQ(Pref::autoReconnectTries, s.tries);
  }
}

TEST_F(MenuCommandTest, DisconnectStopsAPendingReconnectAndReconnectComesBackToTheServer) {
  ScriptedServer server;
  LogOnShownTab(server, false);
  auto room = w->currentroom;
  Pref::autoReconnectMinutes = 1;
  room->ScheduleAutoReconnect();
  ASSERT_TRUE(room->AutoReconnectPending());
  EXPECT_TRUE(Choose(w->FileDisconnect()));
  EXPECT_FALSE(room->AutoReconnectPending()) << "no automatic attempt follows a disconnect";
  EXPECT_TRUE(room->error);
  // The server has to be told of the disconnect with a "bye " message, not just lose the
  // connection.
  EXPECT_TRUE(server.WaitForText("bye ", 0, 10000));
  EXPECT_EQ(w->CustomTabPanelTabs1()->tabs[0].wtfstatus, 4) << "the tab shows itself offline";

  // The server is made ready for a second connection, and its opening handed over, before the
  // command dials.
  server.NextConnection();
  server.Send(Opening(false));
  EXPECT_TRUE(Choose(w->FileReconnect()));
  // The count includes the first log-on, so 2 means one new connection.
  EXPECT_TRUE(server.WaitForAccepted(2));
  EXPECT_TRUE(server.WaitForBytes(140)) << "the same tab logs on again";

  // A pending automatic attempt is made at once instead.
  room->ScheduleAutoReconnect();
  ASSERT_TRUE(room->AutoReconnectPending());
  EXPECT_TRUE(Choose(w->FileReconnect()));
  EXPECT_FALSE(room->AutoReconnectPending());
}

TEST_F(MenuCommandTest, NewRoomIsAHeaderInTheServersByteOrderAndOnlyAfterLogOn) {
  for (bool little : {false, true}) {
    ScriptedServer server;
    // No server is connected yet, so whether something was sent can be checked only after the
    // log-on below. In the second round the item exists because the first round put the Operator
    // menu back.
    EXPECT_TRUE(Choose(w->OperatorNewRoom())) << "before log-on";
    LogOnShownTab(server, little);
    // The connection took the Operator menu out; operator mode brings it back.
    ASSERT_TRUE(MainMenuBar::InsertOperatorMenu(*w->MenuBar()));
    // The type's four letters are sent reversed in little-endian order, so "nRom" becomes "moRn".
    // Eight zero bytes follow, which makes twelve in all; they are built by count because a
    // literal would end at its first zero.
    const std::string request = std::string(little ? "moRn" : "nRom") + std::string(8, '\0');
    auto requests = [&] {
      int n = 0;
      // The type comes back in reading order for both byte orders, so one comparison serves both
      // rounds. The true or false result is added as 1 or 0.
      for (const auto& m : SplitMessages(server.Received(), little, 140)) n += m.type == "nRom";
      return n;
    };
    // Gives a request left over from before the log-on time to go out; without this pause a count
    // of zero would prove little.
    fw::DoEvents(50);
    EXPECT_EQ(requests(), 0) << "the request before log-on went out";
    EXPECT_TRUE(Choose(w->OperatorNewRoom()));
    ASSERT_TRUE(RunLoopUntil([&] { return requests() == 1; }, 20000));
    EXPECT_TRUE(server.WaitForText(request, 140, 20000)) << "twelve bytes: the type, no body, reference 0";
    // Ends the connection before this round's server goes out of scope, so the next round again
    // begins before log-on.
    w->currentroom->disconnect();
  }
}

TEST_F(MenuCommandTest, RoomInfoOpensAndClosesTheRoomPage) {
  int shown = 0, closed = 0;
  ChatBarServices::Current().ShowRoomInfoPage = [&](TheRoom&) { ++shown; };
  ChatBarServices::Current().CloseAuthorWindow = [&] { ++closed; };
  EXPECT_TRUE(Choose(w->OperatorRoomInfo()));
  EXPECT_EQ(shown, 0) << "no room entered yet";
  // With a user in the room it counts as entered, and the same command now opens the page.
  w->currentroom->AppendRoomuser("Ann", 31, 10, 10, 0, 0, fw::MemoryBlock(), false);
  auto item = w->OperatorRoomInfo();
  EXPECT_TRUE(Choose(item));
  EXPECT_EQ(shown, 1);
  // The mark follows the page: opening sets it and closing clears it.
  EXPECT_TRUE(item->Checked());
  EXPECT_TRUE(Choose(item));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(item->Checked());
  EXPECT_TRUE(Choose(w->OperatorDragImages()));
  EXPECT_TRUE(Choose(w->OperatorDragImages()));
  EXPECT_FALSE(w->OperatorDragImages()->Checked()) << "twice leaves the mark as it was";
}

TEST_F(MenuCommandTest, VolumeStepsKeepOneMarkAndMuteRemembersTheStep) {
  std::vector<std::string> audio;
  auto& s = ChatBarServices::Current();
  s.StopSound = [&] { audio.push_back("stop"); };
  s.StopMidi = [&] { audio.push_back("midistop"); };
  s.SetVolumeStep = [&](int64_t v) { audio.push_back("volume " + std::to_string(v)); };
  // Collects every marked step instead of stopping at the first, so a command that leaves two
  // marks behind fails the comparison.
  auto checked = [&] {
    std::vector<int64_t> on;
    for (int64_t i = 0; w->Soundvolume(i); ++i)
      if (w->Soundvolume(i)->Checked()) on.push_back(i);
    return on;
  };
  auto mute = [&] { EXPECT_TRUE(Choose(w->OptionsMuteSounds())); };
  // A fresh start with sounds off and no mute yet: mute gives step 10.
  for (int64_t i = 0; w->Soundvolume(i); ++i) w->Soundvolume(i)->SetChecked(i == 0);
  mute();
  EXPECT_EQ(checked(), std::vector<int64_t> {10});
  EXPECT_TRUE(Choose(w->Soundvolume(7)));
  EXPECT_EQ(checked(), std::vector<int64_t> {7});
  // Only the last entry is compared, since the earlier mute may have recorded calls of its own.
  EXPECT_EQ(audio.back(), "volume 7");
  audio.clear();
  EXPECT_TRUE(Choose(w->Soundvolume(0)));
  // Step 0 stops sounds and MIDI before it sets the volume, and the order is part of what is
  // checked. The clear above leaves just the calls of this one choice.
  EXPECT_EQ(audio, (std::vector<std::string> {"stop", "midistop", "volume 0"}));
  EXPECT_TRUE(Choose(w->Soundvolume(4)));
  mute();
  EXPECT_EQ(checked(), std::vector<int64_t> {0});
  mute();
  EXPECT_EQ(checked(), std::vector<int64_t> {4}) << "4, Off, 4";
  // Muting at 6 remembers 6. Choosing 2 and then 0 by hand leaves that memory alone, so the next
  // mute brings back 6.
  EXPECT_TRUE(Choose(w->Soundvolume(6)));
  mute();
  EXPECT_TRUE(Choose(w->Soundvolume(2)));
  EXPECT_TRUE(Choose(w->Soundvolume(0)));
  mute();
  EXPECT_EQ(checked(), std::vector<int64_t> {6}) << "the remembered step, not the last chosen";
}

TEST_F(MenuCommandTest, TextSizesStepWithinTheirBoundsAndResetToTheDefaults) {
  // Every row sets its own starting sizes, so the rows do not depend on each other. Bigger stops
  // at 30 and Smaller stops at 9 for log and tags; away from a limit each size moves by one, as
  // the bubbles from 12 to 11. Normal size gives 13, 13 and 14 whatever was set.
  struct Case {
    std::shared_ptr<fw::MenuItem> (Main::*item)() const;
    int64_t log, bubbles, tags, wantLog, wantBubbles, wantTags;
  } cases[] = {{&Main::ViewMakeTextBigger, 30, 30, 30, 30, 30, 30},
               {&Main::ViewMakeTextSmaller, 9, 12, 9, 9, 11, 9},
               {&Main::ViewMakeTextBigger, 13, 13, 14, 14, 14, 15},
               {&Main::ViewMakeTextNormalSize, 20, 9, 30, 13, 13, 14}};
  for (const auto& c : cases) {
    Pref::logfontsizemenu = c.log;
    Pref::speechfontsize = c.bubbles;
    Pref::nametagfontsize = c.tags;
    EXPECT_TRUE(Choose(((*w).*c.item)()));
    EXPECT_EQ(Pref::logfontsizemenu, c.wantLog);
    EXPECT_EQ(Pref::speechfontsize, c.wantBubbles);
    EXPECT_EQ(Pref::nametagfontsize, c.wantTags);
  }
}

TEST_F(MenuCommandTest, NickDecorationsTakesOffOpensThePickerThenPutsOn) {
  int pickers = 0;
  ChatBarServices::Current().ShowDecorationPicker = [&] { ++pickers; };
  auto room = w->currentroom;
  EXPECT_TRUE(Choose(w->WindowDecorations())) << "no current user: nothing";
  EXPECT_EQ(pickers, 0);
  room->AppendRoomuser("Me", 5, 10, 10, 0, 0, fw::MemoryBlock(), false);
  // The command acts on the room's currentUser, so it is pointed at the user appended with id 5.
  room->currentUser = room->getUser(5);
  room->currentUser->currentDecorationID = 12;
  Pref::currentDecorationID = 12;
  auto item = w->WindowDecorations();
  // The mark is made to agree with the decoration worn, as it would be while 12 is on.
  item->SetChecked(true);
  EXPECT_TRUE(Choose(item));
  // The id is held in three places, the user, the room's lastDecoID and Pref, and taking it off
  // has to clear all of them.
  EXPECT_EQ(room->currentUser->currentDecorationID, 0);
  EXPECT_EQ(room->lastDecoID, 0);
  EXPECT_EQ(Pref::currentDecorationID, 0);
  EXPECT_FALSE(item->Checked());
  EXPECT_TRUE(Choose(item));
  EXPECT_EQ(pickers, 1) << "after a take-off the picker opens";
  Pref::currentDecorationID = 12;  // the picker's choice
  // With 12 stored, the same choice that opened the picker at 0 now puts the decoration on the
  // user and the room.
  EXPECT_TRUE(Choose(item));
  EXPECT_EQ(room->currentUser->currentDecorationID, 12);
  EXPECT_EQ(room->lastDecoID, 12);
  EXPECT_TRUE(item->Checked());
}

TEST_F(MenuCommandTest, ThePropCategoryExportsOnePngPerPropAndLeavesExistingFiles) {
  const auto folder = FreshFolder("export") / "Hats";
  std::vector<std::string> progress;
  auto& s = ChatBarServices::Current();
  s.CurrentCategory = [](ChatBarServices::Category& c) {
    c.name = "Hats";
    // The png function gets the position in ids, not the id. The number in the file name counts
    // down from the size: position 0 with id 12 becomes "3 [12].png" and position 2 with id 678
    // becomes "1 [678].png". A negative id keeps its sign.
    c.ids = {12, -345, 678};
    c.png = [](int64_t i) { return "PNG of prop " + std::to_string(i); };
    return true;
  };
  std::string proposed;
  s.ChooseNewFolder = [&](const std::string& name) {
    proposed = name;
    return fw::FolderItem(folder.string());
  };
  s.ShowProgress = [&](const std::string& m, int64_t max) { progress.push_back(m + " " + std::to_string(max)); };
  s.SetProgress = [&](int64_t v) { progress.push_back(std::to_string(v)); };
  s.CloseProgress = [&] { progress.push_back("closed"); };
  s.OpenFolder = [&](const fw::FolderItem& f) { progress.push_back("open " + f.Name()); };
  // The folder already holds a file under the name the middle prop would get. The braces below
  // close the stream, so its text is written out before the export runs.
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / "2 [-345].png") << "mine"; }
  EXPECT_TRUE(Choose(w->ExportCurrentPropCategory()));
  EXPECT_EQ(proposed, "Hats");
  EXPECT_EQ(ReadFile(folder / "3 [12].png"), "PNG of prop 0");
  EXPECT_EQ(ReadFile(folder / "2 [-345].png"), "mine") << "an existing file is never overwritten";
  EXPECT_EQ(ReadFile(folder / "1 [678].png"), "PNG of prop 2");
  // The maximum is the last position, 2 for three props, and not their number. The skipped file
  // still advances the progress, and the progress window closes before the folder is opened.
  EXPECT_EQ(progress, (std::vector<std::string> {"Exporting Props... 2", "0", "1", "2", "closed", "open Hats"}));
  // A cancelled dialog writes nothing.
  progress.clear();
  s.ChooseNewFolder = [](const std::string&) { return fw::FolderItem(); };
  EXPECT_TRUE(Choose(w->ExportCurrentPropCategory()));
  // An empty record means that neither the progress window nor the folder was opened, though the
  // command still counts as handled.
  EXPECT_TRUE(progress.empty());
}

}  // namespace
}  // namespace kc_test
