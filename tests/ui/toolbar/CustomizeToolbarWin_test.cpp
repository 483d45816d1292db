/*
 * Checks that the customize window, the toolbar it edits and the id list on disk stay in step. The
 * fixture fills a real toolbar with the default set and opens the window over it through a fake
 * owner, which hands out the toolbar and records what the window asks for. The tests select rows
 * and call the window's handlers directly, then compare the list rows, the toolbar's buttons and
 * the stored file. The toolbar has to be filled before the window is made, because the tests read
 * the lists without loading them first.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Strings.h"
#include "platform/gui/ListBox.h"
#include "tests/ui/tabs/TabTestSupport.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/toolbar/CustomizeToolbarWin.h"
#include "ui/toolbar/MainToolbar.h"

namespace {
// Stands in for the window's owner. Calls that would change the surrounding program are written
// down as text, so a test can compare both their order and their arguments.
struct FakeOwner : CustomizeToolbarWin::Owner {
  std::shared_ptr<MainToolbar> bar;
  bool operatorMenu = false;
  std::vector<std::string> calls;
  std::shared_ptr<MainToolbar> Toolbar() override { return bar; }
  void ToggleToolBar(bool show, bool relayout) override {
    calls.push_back(std::string("toggle ") + (show ? "show" : "hide") + (relayout ? " relayout" : ""));
  }
  void EnableBackForward() override { calls.push_back("back/forward"); }
  bool OperatorMenuInBar() override { return operatorMenu; }
};

struct CustomizeTest : kc_test::TabTest {
  std::shared_ptr<FakeOwner> owner;
  std::shared_ptr<CustomizeToolbarWin> win;
  void SetUp() override {
    kc_test::TabTest::SetUp();
    owner = std::make_shared<FakeOwner>();
    owner->bar = std::make_shared<MainToolbar>();
    // Set before the window is built, so its check box starts unticked and the later click is a
    // real change.
    Pref::toolbarSmallIcons = false;
    owner->bar->SetWidth(900);
    owner->bar->SetHeight(42);
    Pref::ToolbarReset(*owner->bar);
    // Supplies the ids to be saved from the toolbar as it is at that moment. It captures the
    // fixture, so TearDown has to clear it before the fixture goes away.
    Pref::MainToolbarIds = [this] {
      Pref::TextList ids;
      for (const auto& b : owner->bar->buttons) ids.push_back(b->iconname);
      return std::optional<Pref::TextList>(ids);
    };
    win = std::make_shared<CustomizeToolbarWin>(owner);
  }
  void TearDown() override {
    Pref::MainToolbarIds = nullptr;
    Pref::toolbarSmallIcons = false;
    win->Close();
    kc_test::TabTest::TearDown();
  }
  static std::vector<std::string> rows(fw::ListBox& l) {
    std::vector<std::string> out;
    for (int64_t r = 0; r < l.RowCount(); ++r) out.push_back(l.CellValueAt(r, 0));
    return out;
  }
  // The ids saved in "Tool Bar2", read back from the preferences folder.
  static std::vector<std::string> stored() {
    std::ifstream in(Globals::PrefsFolderForApp().Child("Tool Bar2").NativePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> ids;
    for (size_t i = 0; i < bytes.size();) {
      // Each entry is one length byte followed by that many characters: a 4 and "back" take five
      // bytes, so the next entry starts at i + 5. The cast keeps lengths above 127 from turning
      // negative where char is signed.
      const size_t n = uint8_t(bytes[i]);
      ids.push_back(bytes.substr(i + 1, n));
      i += 1 + n;
    }
    return ids;
  }
  std::vector<std::string> barIds() const {
    std::vector<std::string> ids;
    for (const auto& b : owner->bar->buttons) ids.push_back(b->iconname);
    return ids;
  }
};

TEST_F(CustomizeTest, TheListsShowTheToolbarAndWhatItLeavesOut) {
  const auto current = rows(*win->current);
  ASSERT_EQ(current.size(), 17u);
  EXPECT_EQ(current[0], Strings::goback());
  EXPECT_EQ(current[2], Strings::separator());
  EXPECT_EQ(current[11], Strings::flexablespace());
  // The separator and the flexible space are offered although the toolbar already holds both,
  // since fillers may be used more than once. The other rows are buttons that the default set
  // leaves out.
  EXPECT_EQ(rows(*win->available),
            (std::vector<std::string> {Strings::separator(), Strings::space(), Strings::flexablespace(), Strings::log(),
                                       Strings::proptrash(), Strings::editcyborg(), Strings::authoringmode(),
                                       Strings::home(), Strings::chatlogarchive(), Strings::smaller(),
                                       Strings::larger(), Strings::translate_menu()}));
  EXPECT_FALSE(win->add->Enabled());
  // Row 3 is Log, the first real button after the three fillers. The change handler is called by
  // hand after each selection, and it is what switches the Add button.
  win->available->SetSelectedRowIndex(3);
  win->available_Change();
  EXPECT_TRUE(win->add->Enabled());
  win->available->SetSelectedRowIndex(-1);
  win->available_Change();
  EXPECT_FALSE(win->add->Enabled());
  EXPECT_TRUE(win->current->RowPictureAt(0)) << "a button row shows its icon";
}

TEST_F(CustomizeTest, EveryEditReachesTheToolbarAndTheStoredListAtOnce) {
  struct Step {
    const char* what;
    std::function<void(CustomizeToolbarWin&)> run;
    std::function<void(CustomizeTest&)> check;
  };
  // The steps build on each other, so their order matters. The toolbar goes from 17 entries to 18,
  // 20, 19 and 18, keeps 18 through the move and returns to 17 with the reset.
  const Step steps[] = {
      {"add Log with nothing selected: at the top",
       [](CustomizeToolbarWin& w) {
         w.current->SetSelectedRowIndex(-1);
         w.available->SetSelectedRowIndex(3);
         w.add_Action();
       },
       [](CustomizeTest& t) {
         EXPECT_EQ(t.owner->bar->buttons[0]->name, Strings::log());
         // Log has left the offer, so the row after it moved up into its place.
         EXPECT_EQ(t.win->available->CellValueAt(3, 0), Strings::proptrash());
       }},
      {"a separator twice: both on the bar, the row stays",
       [](CustomizeToolbarWin& w) {
         // Row 1 is Go Back at this point, behind the new Log. A new entry goes in at the selected
         // row and not after it, so the separators land on 1 and 2.
         w.current->SetSelectedRowIndex(1);
         w.available->SetSelectedRowIndex(0);
         w.add_Action();
         w.available->SetSelectedRowIndex(0);
         w.add_Action();
       },
       [](CustomizeTest& t) {
         EXPECT_EQ(t.owner->bar->buttons[1]->name, "-");
         EXPECT_EQ(t.owner->bar->buttons[2]->name, "-");
         EXPECT_EQ(t.win->available->CellValueAt(0, 0), Strings::separator());
       }},
      {"remove a button: back to the end of the offer, selected",
       [](CustomizeToolbarWin& w) {
         // Log is still at the top, in front of the two separators.
         w.current->SetSelectedRowIndex(0);
         w.delete_Action();
       },
       [](CustomizeTest& t) {
         EXPECT_EQ(t.win->available->CellValueAt(t.win->available->LastIndex(), 0), Strings::log());
         EXPECT_EQ(t.win->available->SelectedRowIndex(), t.win->available->LastIndex());
         EXPECT_TRUE(t.win->available->RowPictureAt(t.win->available->LastIndex()));
       }},
      {"remove a separator: nothing comes back to the offer",
       [](CustomizeToolbarWin& w) {
         // With Log gone, row 0 is the first of the added separators. The offer stays at 12 rows
         // because its own separator row was not taken out.
         w.current->SetSelectedRowIndex(0);
         w.delete_Action();
       },
       [](CustomizeTest& t) { EXPECT_EQ(t.win->available->RowCount(), 12); }},
      {"move row 1 up",
       [](CustomizeToolbarWin& w) {
         // One added separator is left at row 0, with Go Back at row 1. Moving Go Back up swaps
         // the two, and the selection follows it to row 0 so that it can be moved again.
         w.current->SetSelectedRowIndex(1);
         w.moveup_Action();
       },
       [](CustomizeTest& t) {
         EXPECT_EQ(t.owner->bar->buttons[0]->name, Strings::goback());
         EXPECT_EQ(t.win->current->SelectedRowIndex(), 0);
       }},
      {"reset", [](CustomizeToolbarWin& w) { w.delete1_Action(); },
       [](CustomizeTest& t) {
         EXPECT_EQ(t.barIds(), Pref::DefaultToolbar());
         EXPECT_EQ(t.win->available->RowCount(), 12);
       }},
  };
  for (const Step& s : steps) {
    s.run(*win);
    s.check(*this);
    // Checked after each step, so an edit that reaches the toolbar but is not saved shows up at
    // the step that caused it.
    EXPECT_EQ(stored(), barIds()) << s.what;
    EXPECT_EQ(rows(*win->current).size(), owner->bar->buttons.size()) << s.what;
  }
}

TEST_F(CustomizeTest, MoveButtonsFollowTheSelectionAndAuthoringFollowsTheOperatorMenu) {
  struct Case {
    int64_t row;
    bool del, up, down;
  };
  // Row 16 is the last of the 17 default entries, so it cannot go down, just as row 0 cannot go
  // up. Without a selection all three buttons are off.
  for (const Case c : {Case {-1, false, false, false}, Case {0, true, false, true}, Case {16, true, true, false}}) {
    win->current->SetSelectedRowIndex(c.row);
    win->current_Change();
    EXPECT_EQ(win->del->Enabled(), c.del) << c.row;
    EXPECT_EQ(win->moveup->Enabled(), c.up) << c.row;
    EXPECT_EQ(win->movedown->Enabled(), c.down) << c.row;
  }
  // The default set lacks this button, so it is put on the toolbar directly. The window's list
  // then has to be loaded again to match.
  owner->bar->AppendItem(Strings::authoringmode(), "author");
  win->LoadCurrentList();
  for (bool menu : {false, true}) {
    owner->operatorMenu = menu;
    // The button's state is taken from the owner on each update, so it goes off and on again with
    // the operator menu.
    win->UpdateMainToolbar();
    EXPECT_EQ(owner->bar->GetButtonByName(Strings::authoringmode())->enabled, menu);
  }
  EXPECT_EQ(owner->calls.back(), "back/forward");
}

TEST_F(CustomizeTest, SmallIconsActOnlyOnTheUsersClick) {
  EXPECT_TRUE(owner->calls.empty()) << "loading the box's value does nothing";
  win->small->SetValue(true);
  // Setting the value in code is not the click; the handler is what stores the setting and asks
  // the owner for a new layout.
  win->small_Action();
  EXPECT_TRUE(Pref::toolbarSmallIcons);
  EXPECT_EQ(owner->calls, std::vector<std::string> {"toggle show relayout"});
  // One window at a time: a second request gives the same window.
  auto first = CustomizeToolbarWin::Get(owner);
  EXPECT_EQ(CustomizeToolbarWin::Get(owner), first);
  first->Close();
  EXPECT_FALSE(CustomizeToolbarWin::IfOpen());
}
}  // namespace
