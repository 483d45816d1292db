// Every label and check-box or radio-button caption of the windows built from control
// tables shows its whole text in the font in use: opened as the program opens them, each
// box holds what its text needs and lies inside its window or container; a field's hint
// and a list's headings show whole.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/BagPanelSide.h"
#include "app/DecorationsSide.h"
#include "app/LayoutHelperSide.h"
#include "app/PrefsWindowSide.h"
#include "app/RoomInputSide.h"
#include "app/ScriptEditorSide.h"
#include "app/UsersPanelSide.h"
#include "core/Globals.h"
#include "platform/files/SpecialFolder.h"
#include "core/Pref.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/CaptionFit.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FieldMeasure.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/ListMeasure.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "tests/app/SmallWindowsInstalled.h"
#include "tests/app/SpotForDoorInfo.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/XObserver.h"
#include "windows/author/author.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/decorations/DecorationEditor.h"
#include "windows/decorations/DecorationWindow.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"
#include "windows/propwindow/PropWindow.h"
#include "windows/users/Users.h"
#include "windows/small/smileys.h"
#include "windows/layouthelper/LayoutHelper.h"
#include "ui/themedlist/ThemedListTest.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "ui/ThemedButton.h"

namespace kc_test {
namespace {

// The labels and captioned controls of a window that came from its control tables, in and
// under its containers.
void collectLabels(const std::vector<std::shared_ptr<fw::Control>>& controls, std::vector<fw::Label*>& out,
                   std::vector<fw::ListBox*>& lists, std::vector<fw::Control*>& captioned) {
  for (auto& c : controls) {
    if (auto* l = dynamic_cast<fw::Label*>(c.get()); l && fw::ControlSpecOf(*l)) out.push_back(l);
    else if (auto* f = dynamic_cast<fw::CaptionFit*>(c.get()); f && fw::ControlSpecOf(*c) && f->CaptionNeededWidth() > 0)
      captioned.push_back(c.get());
    if (auto* l = dynamic_cast<fw::ListBox*>(c.get()); l && l->HasHeading()) lists.push_back(l);
    if (auto* box = dynamic_cast<fw::ContainerControl*>(c.get())) collectLabels(box->Controls(), out, lists, captioned);
  }
}

class LabelsFit : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    InstallPrefsWindowSide();
    InstallDecorations();
    InstallScriptEditorSide();
    InstallUsersPanel();
    InstallBagPanelSide();
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  }
  void TearDown() override {
    Globals::App.ResourceFiles = savedResources;
    Pref::classicUsersRooms = false;
    Pref::classicPropBag = false;
    AppMenuServices::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    app.reset();
  }
  // Each shown label of the window against its box.
  void expectLabelsFit(fw::Window& win, const std::string& what) {
    std::vector<fw::Label*> labels;
    std::vector<fw::ListBox*> lists;
    std::vector<fw::Control*> captioned;
    collectLabels(win.Controls(), labels, lists, captioned);
    EXPECT_FALSE(labels.empty() && lists.empty()) << what;
    for (fw::Control* c : captioned) {
      if (!c->Visible()) continue;
      EXPECT_LE(dynamic_cast<fw::CaptionFit&>(*c).CaptionNeededWidth(), c->Width()) << what << ": " << c->Name() << " caption";
      const int64_t room = c->Parent() ? c->Parent()->Width() : win.Width();
      EXPECT_LE(c->Left() + c->Width(), room) << what << ": " << c->Name() << " lies past its space's right edge";
    }
    for (fw::ListBox* l : lists)
      for (int64_t c = 0; l->OnScreen() && c < l->ColumnCount(); ++c)
        if (!l->Heading(c).empty()) {
          EXPECT_LE(l->HeadingNeededWidth(l->Heading(c)), l->ColumnWidth(c))
              << what << ": " << l->Name() << " heading \"" << l->Heading(c) << "\"";
        }
    for (fw::Label* l : labels) {
      if (!l->Visible() || l->Text().empty()) continue;
      const int64_t roomW = l->Parent() ? l->Parent()->Width() : win.Width();
      const int64_t roomH = l->Parent() ? l->Parent()->Height() : win.Height();
      EXPECT_LE(l->Left() + l->Width(), roomW) << what << ": " << l->Name() << " lies past its space's right edge";
      EXPECT_LE(l->Top() + l->Height(), roomH) << what << ": " << l->Name() << " lies past its space's bottom edge";
      if (fw::LabelWraps(*l)) {
        EXPECT_LE(fw::LabelNeededHeight(*l, l->Width()), l->Height()) << what << ": " << l->Name() << " \"" << l->Text() << "\"";
      } else {
        EXPECT_LE(fw::LabelNeededWidth(*l), l->Width()) << what << ": " << l->Name() << " \"" << l->Text() << "\"";
      }
    }
  }
  std::unique_ptr<AppClass> app;
  fw::FolderItem savedResources;
};

TEST_F(LabelsFit, EveryLabelOfTheTableWindowsHoldsItsText) {
  AppMenuServices::Get().ShowPreferences(0);
  auto p = prefsIfOpen();
  ASSERT_TRUE(p);
  ASSERT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 30000));
  expectLabelsFit(*p, "Options");
  // The pane list's rows beside the scroll bar drawn over its right edge.
  auto list = p->sidebarList();
  int64_t widest = 0;
  for (int64_t r = 0; r < list->RowCount(); ++r) widest = std::max(widest, fw::ListTextNeededWidth(*list, list->CellValueAt(r, 0)));
  EXPECT_TRUE(RunLoopUntil([&] { return widest + 14 <= list->ColumnWidth(0); }, 10000))
      << "the longest pane name needs " << widest << " beside the scroll bar, its cells are " << list->ColumnWidth(0);
  EXPECT_LE(list->Width(), p->PagePanel1()->Left()) << "the pages begin beside the list";
  EXPECT_TRUE(RunLoopUntil([&] { return p->PushButton1()->Left() + p->PushButton1()->Width() <= p->Width(); }, 10000))
      << "the window grows with the list";
  // The translator's cache note grows over four lines and the own-engine section below it
  // moves down, its separator as far below the note as the table put it, up to 8 pixels.
  auto note = p->ControlByName("translateCacheExplanation");
  auto rule = p->ControlByName("translateByoSeparator");
  ASSERT_TRUE(note && rule);
  EXPECT_GT(note->Height(), 45);
  EXPECT_EQ(rule->Top() - (note->Top() + note->Height()), 8) << "the note runs into the separator";
  p->Close();

  ChatBarServices::Current().ShowDecorationPicker();
  DecorationEditor::ShowForNew();
  auto d = DecorationEditor::IfOpen();
  ASSERT_TRUE(d);
  ASSERT_TRUE(RunLoopUntil([&] { return d->OnScreen(); }, 30000));
  expectLabelsFit(*d, "Decoration editor");
  d->Close();
  // The picker the editor was opened beside goes too: left open, it would lie over the
  // windows later tests drag in.
  if (auto picker = DecorationWindow::IfOpen()) picker->Close();

  // The script editor's go-to-line field shows its whole hint, clear of the button beside it.
  AppMenuServices::Get().ShowScriptEditor();
  auto cy = CyborgEditor::IfOpen();
  ASSERT_TRUE(cy);
  ASSERT_TRUE(RunLoopUntil([&] { return cy->OnScreen(); }, 30000));
  auto& go = *cy->txtGotoLine;
  EXPECT_EQ(go.Hint(), "Go to line...");
  EXPECT_LE(fw::HintNeededWidth(go), go.Width());
  EXPECT_GE(go.Left(), cy->btnHighlight->Left() + cy->btnHighlight->Width());
  EXPECT_EQ(go.Left() + go.Width(), 398) << "its right edge stays where it was laid out";
  cy->Close();

  // The classic users window and the classic prop bag, as their menu items open them.
  Pref::classicUsersRooms = true;
  AppMenuServices::Get().ToggleListPage(0);
  auto users = ::Users::IfOpen();
  ASSERT_TRUE(users);
  ASSERT_TRUE(RunLoopUntil([&] { return users->OnScreen(); }, 30000));
  expectLabelsFit(*users, "Users");
  AppMenuServices::Get().CloseUserLists();
  Pref::classicPropBag = true;
  AppMenuServices::Get().TogglePropBag();
  auto bag = PropWindow::IfOpen();
  ASSERT_TRUE(bag);
  ASSERT_TRUE(RunLoopUntil([&] { return bag->OnScreen(); }, 30000));
  // It may open wider for its category list's headings; its layout follows the new width.
  auto cats = bag->Listbox1();
  RunLoopUntil([&] { return cats->Width() >= cats->HeadingsNeededWidth(); }, 10000);
  expectLabelsFit(*bag, "Prop bag");
  bag->Close();
}

// Door Info opened from the Operator menu on a spot: the layer list's two-line label holds
// both its lines and "Type" and what follows move down for it, though the spot page reaches
// past the page panel the window is sized to later; the controls beside it stay put.
TEST_F(LabelsFit, DoorInfosLayerLabelHoldsBothLinesAboveType) {
  ASSERT_TRUE(w->currentroom);
  kc_app_test::SpotForDoorInfo spot(w);
  auto item = w->MenuBar()->Find("OperatorDoorInfo");
  ASSERT_TRUE(item);
  if (!w->HandleMenu(*item)) item->Choose();
  auto a = author::IfOpen();
  ASSERT_TRUE(a);
  ASSERT_TRUE(RunLoopUntil([&] { return a->OnScreen(); }, 30000));
  EXPECT_EQ(a->PagePanel1()->Value(), 0);
  // The spot page's size comes back from the display.
  EXPECT_TRUE(RunLoopUntil([&] { return a->Height() >= 413; }, 10000)) << a->Height();
  auto above = a->ControlAs<fw::Label>("StaticText10");
  auto type = a->ControlAs<fw::Label>("StaticText11");
  ASSERT_TRUE(above && type);
  EXPECT_EQ(above->Text(), "Door images and embeds above");
  EXPECT_EQ(type->Text(), "Type");
  EXPECT_LE(fw::LabelNeededHeight(*above, above->Width()), above->Height());
  EXPECT_LE(above->Top() + above->Height(), type->Top()) << "the label runs into \"Type\"";
  struct Kept { const char* name; int64_t left, top, width, height; };
  for (const Kept& k : {Kept {"StaticText10", 20, 174, 120, -1}, Kept {"doorimagelayer", 152, 179, 128, 18},
                        Kept {"Separator2", 20, 163, 260, 4}, Kept {"StaticText11", 20, -1, 120, 18},
                        Kept {"doorType", 152, -1, 128, 18}}) {
    auto c = a->ControlByName(k.name);
    ASSERT_TRUE(c) << k.name;
    EXPECT_EQ(c->Left(), k.left) << k.name;
    if (k.top >= 0) {
      EXPECT_EQ(c->Top(), k.top) << k.name;
    }
    EXPECT_EQ(c->Width(), k.width) << k.name;
    if (k.height >= 0) {
      EXPECT_EQ(c->Height(), k.height) << k.name;
    }
  }
  // The rows below keep their places to one another and all show in the window.
  const int64_t moved = type->Top() - 205;
  EXPECT_GT(moved, 0);
  for (const char* name : {"doorType", "Separator3", "GroupBox1", "options1", "options9", "PushButton1", "PushButton3"})
    EXPECT_EQ(a->ControlByName(name)->Top(), fw::ControlSpecOf(*a->ControlByName(name))->top + moved) << name;
  auto ok = a->ControlByName("PushButton3");
  EXPECT_LE(ok->Top() + ok->Height() - 1, a->Height()) << "OK lies below the window's bottom";
  if (!w->HandleMenu(*item)) item->Choose();
  EXPECT_FALSE(author::IfOpen()) << "a second choice closes it";
}

// The text of the decoration picker's empty grid ends inside the grid, with room to spare:
// the rightmost pixel of its line that is not the grid's background.
int64_t EmptyTextRight(fw::Window& picker, const fw::Control& grid) {
  kc_test::XObserver x;
  auto id = x.MappedWindowTitled(getpid(), picker.Title());
  if (!id) return -1;
  auto img = x.Grab(*id);
  if (!img || img->width < grid.Left() + grid.Width()) return -1;
  const uint32_t back = img->At(int(grid.Left() + 2), int(grid.Top() + grid.Height() / 2));
  int64_t right = -1;
  for (int y = int(grid.Top() + 10); y < int(grid.Top() + 30); ++y)
    for (int x0 = int(grid.Left()); x0 < int(grid.Left() + grid.Width()); ++x0)
      if (img->At(x0, y) != back) right = std::max<int64_t>(right, x0);
  return right;
}

// The windows built in code before and the lists that draw their own headings: the smiley
// hint at its 11 points, the layout helper's hints, the list demo's status, the headings of
// both pages of the classic users window, and the decoration picker's empty-state line.
TEST_F(LabelsFit, TheSmallAndToolWindowsGiveWayToTheirTexts) {
  kc_app_test::SmallWindowsInstalled small;
  InstallLayoutHelperSide();
  w->_WindowSmiley_Action();  // Window > Smiley Faces
  auto s = smileys::IfOpen();
  ASSERT_TRUE(s);
  ASSERT_TRUE(RunLoopUntil([&] { return s->OnScreen(); }, 30000));
  EXPECT_EQ(s->lblKeysHint->TextSize(), 11);
  EXPECT_EQ(s->lblKeysHint->Text(), "Number pad: 0-9 . / * pick the face, + and - change the color.");
  // The window's new size comes back from the display.
  EXPECT_TRUE(RunLoopUntil([&] { return s->lblKeysHint->Top() + s->lblKeysHint->Height() <= s->Height(); }, 10000));
  expectLabelsFit(*s, "Smiley Faces");
  EXPECT_EQ(s->Width(), 204) << "only its height gives way";
  s->Close();

  AppMenuServices::Get().ShowLayoutHelper();
  auto lh = Globals::LayoutHelperWin;
  ASSERT_TRUE(lh);
  ASSERT_TRUE(RunLoopUntil([&] { return lh->OnScreen(); }, 30000));
  EXPECT_TRUE(RunLoopUntil([&] { return lh->lblKeysHint()->Top() + lh->lblKeysHint()->Height() <= lh->Height(); }, 10000));
  expectLabelsFit(*lh, "Layout Helper");
  lh->Close();

  auto t = ThemedListTest::OpenNew();
  ASSERT_TRUE(RunLoopUntil([&] { return t->OnScreen(); }, 30000));
  EXPECT_EQ(t->status()->Text(), "600 rows. Drag to reorder (unsorted, no filter). Right click for the menu.");
  // The window grew for it; the status keeps its margin to the right edge, as the filter does.
  EXPECT_TRUE(RunLoopUntil([&] { return t->Width() > 420; }, 10000)) << t->Width();
  expectLabelsFit(*t, "ThemedList test");
  EXPECT_EQ(t->Width() - (t->status()->Left() + t->status()->Width()), 10);
  EXPECT_EQ(t->Width() - (t->filter()->Left() + t->filter()->Width()), 10);
  t->Close();

  Pref::classicUsersRooms = true;
  AppMenuServices::Get().ToggleListPage(0);
  auto users = ::Users::IfOpen();
  ASSERT_TRUE(users);
  ASSERT_TRUE(RunLoopUntil([&] { return users->OnScreen(); }, 30000));
  expectLabelsFit(*users, "Users, the users page");
  users->ShowTab(1);
  auto rooms = users->roomlistbox();
  ASSERT_TRUE(RunLoopUntil([&] { return rooms->OnScreen() && rooms->ColumnWidth(1) > 0; }, 10000));
  expectLabelsFit(*users, "Users, the rooms page");
  AppMenuServices::Get().CloseUserLists();

  // No decorations stored: the grid opens wide enough for its one line.
  ChatBarServices::Current().ShowDecorationPicker();
  auto d = DecorationWindow::IfOpen();
  ASSERT_TRUE(d);
  ASSERT_TRUE(RunLoopUntil([&] { return d->OnScreen(); }, 30000));
  auto grid = d->Canvas1();
  EXPECT_TRUE(RunLoopUntil([&] { return d->Width() > 380 && grid->Width() == d->Width() - 44; }, 10000)) << d->Width();
  // Drawn again at the new width: the line ends clear of the grid's edge.
  int64_t right = -1;
  RunLoopUntil([&] {
    right = EmptyTextRight(*d, *grid);
    return right > grid->Left() + 12 && right <= grid->Left() + grid->Width() - 8;
  }, 10000);
  EXPECT_GT(right, grid->Left() + 12) << "no text drawn in the empty grid";
  EXPECT_LE(right, grid->Left() + grid->Width() - 8) << "the empty-state line runs to the grid's edge";
  d->Close();
}

}  // namespace
}  // namespace kc_test
