// The bag panel as the program installs it, in the real main window over a bag on disk:
// several bag props dropped on the own avatar are worn (the server told), the purge offer
// and the thumbnail tip come once a run, and the installs reach the store and the toolbar.
#include "tests/mainwindow/RoomViewFixture.h"

#include <X11/keysym.h>

#include <any>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/BagPanelSide.h"
#include "app/PropEditorSide.h"
#include "app/PropImportSide.h"
#include "graphics/MyPicture.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/base/MemoryBlock.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PromptDialog.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/WebPropService.h"
#include "room/model/UserInfo.h"
#include "tests/app/ControlsLaidOut.h"
#include "tests/support/BagFiles.h"
#include "tests/support/ClassicPropFile.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/windows/bag/BagFailureLines.h"
#include "platform/gui/ProgressBar.h"
#include "ui/ThemedBevelButton.h"
#include "ui/toolbar/MainToolbar.h"
#include "ui/toolbar/tBarItem.h"
#include "windows/bag/BagPanel.h"
#include "windows/bag/BagWindow.h"
#include "windows/bag/PropGrid.h"
#include "windows/propwindow/PropWindow.h"
#include "ui/controls/SuperListBox.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "props/PropAnimHolds.h"
#include "props/PropM.h"
#include "ui/themedlist/ThemedList.h"

namespace kc_test {
namespace {

namespace bf = kc_test::bagfiles;
namespace fs = std::filesystem;

class BagPanelSideTest : public RoomViewTest {
protected:
  void SetUp() override {
    RoomViewTest::SetUp();
    savedMenus_ = AppMenuServices::Slot();
    // Ten props in the bag's main category: ids 100..109.
    for (int i = 0; i < 10; ++i) props.push_back({"p" + std::to_string(i), 100 + i, 0x500u + uint32_t(i), 10, 20, 30});
    std::vector<size_t> all(props.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    bf::WriteBag(fs::path(Globals::App.UserSupport.NativePath()) / "PropBag.bundle", props,
                 {{"Trash.favs", {}}, {"KeldarChat.favs", all}});
    PropM::ResetBagStore();
    PropM::InstallDiskPropBag();
    PropM::PropBagInitialize();
    BagPanel::ResetForTests();
    InstallBagPanelSide();

    room->servertype = false;
    room->SetAddress("127.0.0.1");
    room->SetPort(server.Port());
    room->Connect();
    ASSERT_TRUE(RunLoopUntil([&] { return room->IsConnected(); }, 10000));
    room->fullyloggedin = true;
    room->error = false;
    room->currentUser = std::make_shared<UserInfo>();
    // The pointer is over the own avatar wherever the drop lands.
    RoomViewHooks::Current().MouseOverUserINDEX = [](TheRoom& r, int64_t, int64_t) { return r.currentUser; };
  }
  void TearDown() override {
    if (auto e = PropEditor::IfOpen()) e->Close();
    RunLoopUntil([] { return !PropM::propEditorOpen; }, 2000);
    BagPanel::Editors() = {};
    // A bag window left open would show the next test the categories of this one's bag.
    BagPanel::CloseBag();
    PropM::ShowPropEditor = nullptr;
    AppMenuServices::Install(savedMenus_);
    PropM::StoreHooks().RefreshBag = nullptr;
    BagThumbCache::ThumbsRebuilt = nullptr;
    UploadBar() = WebPropUploadBar {};
    Pref::PropBagOpen = nullptr;
    Pref::SetBagBackColor = nullptr;
    ChatBarServices::Current().LocateProps = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    PropM::ResetBagStore();
    PropM::ResetPropCache();
    RoomViewTest::TearDown();
  }
  void wear(std::initializer_list<int64_t> ids) {
    for (int64_t id : ids) room->currentUser->props.push_back(std::make_shared<PropInfo>(id));
  }
  void dropBagProps(const std::vector<std::pair<int32_t, uint32_t>>& dragged) {
    PropDragRecord record;
    record.source = PropDragRecord::Source::Bag;
    record.props = dragged;
    PropDragScope scope(record);
    fw::DragItem item(*view->bg, 10, 10, 44, 44);
    item.SetText("prop");
    view->bg->Event_DropObject(item, fw::DragItem::ActionMove);
  }
  // The default bag window the panel shows, once it is on screen; none when it did not come.
  BagWindow* shownBagWindow() {
    Pref::classicPropBag = false;
    BagPanel::ShowBag();
    auto* w = dynamic_cast<BagWindow*>(BagPanel::NewWindow());
    return w && RunLoopUntil([&] { return w->OnScreen(); }, 10000) ? w : nullptr;
  }
  // The middle of a grid cell (0 the first), in the grid's points; -1, -1 when none shows.
  static std::pair<int64_t, int64_t> cellMiddle(PropGrid& g, int64_t cell) {
    const int64_t side = g.CellSize();
    for (int64_t y = side / 2; y < 10 * side; y += side)
      for (int64_t x = side / 2; x < 10 * side; x += side)
        if (g.CellAt(x, y) == cell) return {x, y};
    return {-1, -1};
  }
  std::pair<int32_t, uint32_t> bagProp(int i) const { return {props[size_t(i)].id, props[size_t(i)].crc}; }
  // The ids of the last worn-props message the server received.
  std::optional<std::vector<int32_t>> lastDress() {
    const auto all = dresses();
    return all.empty() ? std::nullopt : std::optional<std::vector<int32_t>>(all.back());
  }
  // Every worn-props message the server received, in order.
  std::vector<std::vector<int32_t>> dresses() {
    const std::string got = server.Received();
    std::vector<std::vector<int32_t>> all;
    for (size_t at = 0; at + 12 <= got.size();) {
      auto m = fw::MemoryBlock::FromString(std::string_view(got).substr(at));
      m.SetLittleEndian(false);
      const int64_t length = m.UInt32Value(4);
      if (at + 12 + size_t(length) > got.size()) break;
      if (got.compare(at, 4, "usrP") == 0) {
        std::vector<int32_t> ids;
        for (int64_t i = 0; i < m.Int32Value(12); ++i) ids.push_back(m.Int32Value(16 + 8 * i));
        all.push_back(ids);
      }
      at += size_t(12 + length);
    }
    return all;
  }

  ScriptedServer server;
  std::vector<bf::Prop> props;

private:
  std::shared_ptr<AppMenuServices> savedMenus_;
};

TEST_F(BagPanelSideTest, BagPropsDroppedOnTheOwnAvatarAreWornUpToNine) {
  struct Case {
    const char* what;
    std::vector<int64_t> worn;
    std::vector<int> dragged;  // bag props by number; -1 a prop the bag does not hold
    std::vector<int32_t> sent;
  } cases[] = {
      {"new props follow the worn ones in drag order", {100}, {3, 2}, {100, 103, 102}},
      {"a worn prop is not added twice", {100, 101}, {1, 4, 4}, {100, 101, 104}},
      {"a missing prop is skipped, the rest worn", {}, {-1, 5, 6}, {105, 106}},
      {"nine worn and no more", {100, 101, 102, 103, 104, 105, 106}, {7, 8, 9}, {100, 101, 102, 103, 104, 105, 106, 107, 108}},
  };
  for (const auto& c : cases) {
    room->currentUser->props.clear();
    for (int64_t id : c.worn) wear({id});
    std::vector<std::pair<int32_t, uint32_t>> dragged;
    for (int n : c.dragged) dragged.push_back(n < 0 ? std::pair<int32_t, uint32_t> {999, 9} : bagProp(n));
    const size_t before = server.Received().size();
    dropBagProps(dragged);
    ASSERT_TRUE(RunLoopUntil([&] { return server.Received().size() > before && lastDress(); }, 10000)) << c.what;
    EXPECT_EQ(*lastDress(), c.sent) << c.what;
  }
  // One prop is the room's own drop: worn through the room, not here.
  PropDragRecord one;
  one.props = {bagProp(1)};
  EXPECT_FALSE(BagPanel::WearDragged(room->currentUser.get(), one));
}

// Naked, from its button on the shown window and from the grid menu, empties the worn list
// at the server also while the own avatar has not come into the room yet.
TEST_F(BagPanelSideTest, NakedTellsTheServerAnEmptyListBeforeTheOwnAvatarHasCome) {
  auto* w = shownBagWindow();
  ASSERT_TRUE(w);
  room->currentUser.reset();
  XObserver x;
  const auto id = x.MappedWindowTitled(getpid(), "Prop Bag");
  ASSERT_TRUE(id);
  auto naked = w->ControlAs<ThemedBevelButton>("btnNaked");
  ASSERT_TRUE(naked);
  ASSERT_FALSE(lastDress());
  ASSERT_TRUE(x.Click(*id, int(naked->Left() + naked->Width() / 2), int(naked->Top() + naked->Height() / 2)));
  ASSERT_TRUE(RunLoopUntil([&] { return lastDress().has_value(); }, 10000)) << "the button told the server nothing";
  EXPECT_TRUE(lastDress()->empty());

  const size_t before = server.Received().size();
  fw::MenuItem::PopUpTestHook = [](fw::MenuItem& root) -> std::shared_ptr<fw::MenuItem> {
    for (int64_t i = 0; i < root.Count(); ++i)
      if (const auto* t = std::any_cast<std::string>(&root.ItemAt(i)->Tag()); t && *t == "naked") return root.ItemAt(i);
    return nullptr;
  };
  // Right-clicked on the grid's first cell.
  auto g = w->grid();
  ASSERT_TRUE(RunLoopUntil([&] { return g->LastPos() == 9; }, 20000));
  const auto [cx, cy] = cellMiddle(*g, 0);
  ASSERT_GE(cx, 0);
  ASSERT_TRUE(x.RightClick(*id, int(g->Left() + cx), int(g->Top() + cy)));
  const bool told = RunLoopUntil([&] { return server.Received().size() > before; }, 10000);
  fw::MenuItem::PopUpTestHook = nullptr;
  ASSERT_TRUE(told) << "the menu told the server nothing";
  EXPECT_TRUE(lastDress() && lastDress()->empty());
}

// A category named as a command of the program's menus is a row of the grid menu's
// "Copy to" like any other: chosen there, the prop is copied into it, and the command of
// that name does not run (File > Quit would close the main window).
TEST_F(BagPanelSideTest, ACategoryNamedAsAMenuCommandOnlyTakesTheProp) {
  // The program's own application object and menu handlers, for this test.
  auto app = std::make_unique<AppClass>();
  RegisterAppMenuHandlers(*app);
  const fs::path bag = fs::path(Globals::App.UserSupport.NativePath()) / "PropBag.bundle";
  ASSERT_TRUE(PropM::AddCategory("FileQuit"));
  auto* bagWindow = shownBagWindow();
  ASSERT_TRUE(bagWindow);
  XObserver x;
  const auto id = x.MappedWindowTitled(getpid(), "Prop Bag");
  ASSERT_TRUE(id);
  auto g = bagWindow->grid();
  ASSERT_TRUE(RunLoopUntil([&] { return g->LastPos() == 9; }, 20000));
  bool offered = false;
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& root) -> std::shared_ptr<fw::MenuItem> {
    for (int64_t i = 0; i < root.Count(); ++i)
      for (int64_t j = 0; j < root.ItemAt(i)->Count(); ++j) {
        auto row = root.ItemAt(i)->ItemAt(j);
        const auto* t = std::any_cast<std::string>(&row->Tag());
        if (t && t->rfind("copy:", 0) == 0 && row->Caption() == "FileQuit") {
          offered = true;
          return row;
        }
      }
    return nullptr;
  };
  const auto [cx, cy] = cellMiddle(*g, 0);
  ASSERT_GE(cx, 0);
  ASSERT_TRUE(x.RightClick(*id, int(g->Left() + cx), int(g->Top() + cy)));
  const bool copied = RunLoopUntil([&] { return !bf::FavIds(bag / "2-FileQuit.favs").empty(); }, 10000);
  fw::MenuItem::PopUpTestHook = nullptr;
  EXPECT_TRUE(offered) << "no \"Copy to\" row named FileQuit";
  EXPECT_TRUE(copied) << "the prop was not copied into the category";
  EXPECT_TRUE(w->Visible() && !room->error) << "the row ran File > Quit too";
  BagPanel::CloseBag();
  app.reset();
}

// A drop the duplicate rule refuses, on a category row or into the grid of the shown window,
// says so once in red in the room's chat log, and the Bag's file stays as it was.
TEST_F(BagPanelSideTest, ARefusedDuplicateDropSaysSoInRedInTheRoomsChatLog) {
  const fs::path bag = fs::path(Globals::App.UserSupport.NativePath()) / "PropBag.bundle";
  auto* w = shownBagWindow();
  ASSERT_TRUE(w);
  const auto bagBefore = bf::FavIds(bag / "KeldarChat.favs");
  struct Case {
    const char* what;
    bool ontoRow;
    PropDragRecord::Source source;
  } cases[] = {
      {"onto the Bag's own row, from the Bag", true, PropDragRecord::Source::Bag},
      {"into the grid, from the room", false, PropDragRecord::Source::WornOrCopy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_->lines.clear();
    PropDragRecord record;
    record.source = c.source;
    if (c.source == PropDragRecord::Source::Bag) {
      record.sourceWindow = w;
      record.category = 1;
      record.positions = {7, 6};
    }
    record.props = {bagProp(2), bagProp(3)};
    PropDragScope scope(record);
    fw::Control& target = c.ontoRow ? static_cast<fw::Control&>(*w->cats()) : *w->grid();
    fw::DragItem item(target, 5, 5, 44, 44);
    item.SetText("");
    // The list's top row is the Bag's; the grid's first cell its last prop.
    EXPECT_FALSE(target.Event_DragOver(10, 8, item, fw::DragItem::ActionMove)) << "the drag was refused";
    target.Event_DropObject(item, fw::DragItem::ActionMove);
    ASSERT_EQ(recorder_->lines.size(), 1u);
    EXPECT_EQ(recorder_->lines[0].text, "\u274C  That prop is already saved in that bag");
    EXPECT_EQ(recorder_->lines[0].colour, 0xC62828u);
    EXPECT_EQ(bf::FavIds(bag / "KeldarChat.favs"), bagBefore);
  }
}

TEST_F(BagPanelSideTest, PurgeOfferAndThumbnailTipComeOnceARun) {
  int alerts = 0;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    ++alerts;
    return &d.CancelButton;
  };
  BagPanel::OfferPurgeOnce();
  BagPanel::OfferPurgeOnce();
  // An offer waits half a second before it asks; a marker set the same time later, after
  // the calls, comes due behind any offer those calls could have queued.
  const auto pastAnyQueuedOffer = [] {
    bool passed = false;
    fw::CallLater(500, [&passed] { passed = true; });
    return RunLoopUntil([&] { return passed; }, 10000);
  };
  ASSERT_TRUE(RunLoopUntil([&] { return alerts == 1; }, 10000));
  ASSERT_TRUE(pastAnyQueuedOffer());
  EXPECT_EQ(alerts, 1);
  BagPanel::OfferPurgeOnce();
  ASSERT_TRUE(pastAnyQueuedOffer());
  EXPECT_EQ(alerts, 1) << "cancelled: no further offer this run";

  BagPanel::SayRebuildTipOnce();
  BagPanel::SayRebuildTipOnce();
  const std::string tip = "rebuild the bag's thumbnails: " + Strings::options() + " > " + Strings::performance() +
                          " > " + Strings::thumb_rebuild_btn() + ".";
  int64_t said = 0;
  for (const auto& line : recorder_->lines) said += line.text.find(tip) != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(BagPanelSideTest, TheInstallsReachTheStoreToolbarAndMenus) {
  // Nothing is open, so the toggle on the Trash moves off it; closing with none open clears
  // the menu mark; the store's refresh and the upload bar reach the panel without a window.
  PropM::CurrentCatagoryIndex = 0;
  Pref::SetMenuChecked("OptionsPropWindow", false);
  ASSERT_TRUE(MainWindowServices::Current().ToolbarTogglePropBag);
  MainWindowServices::Current().ToolbarTogglePropBag();
  EXPECT_EQ(PropM::CurrentCatagoryIndex, 1);
  Pref::SetMenuChecked("OptionsPropWindow", true);
  BagPanel::CloseBag();
  EXPECT_FALSE(Pref::MenuChecked("OptionsPropWindow"));
  ASSERT_TRUE(Pref::PropBagOpen);
  EXPECT_FALSE(Pref::PropBagOpen());
  PropM::updatepropwindow();
  UploadBar().UploadValue(50, true);

  // The classic switch flips the preference and its menu mark.
  const bool classic = Pref::classicPropBag;
  AppMenuServices::Get().SwitchClassicPropBag();
  EXPECT_EQ(Pref::classicPropBag, !classic);
  AppMenuServices::Get().SwitchClassicPropBag();
  EXPECT_EQ(Pref::classicPropBag, classic);
}

TEST_F(BagPanelSideTest, ShowToggleLockAndUploadDriveTheRealBagWindow) {
  Pref::classicPropBag = false;
  auto bagWindows = [] {
    int64_t n = 0;
    for (int64_t i = 0; i < fw::App().WindowCount(); ++i) n += dynamic_cast<BagWindow*>(fw::App().WindowAt(i).get()) != nullptr;
    return n;
  };
  BagPanel::ShowBag();
  BagPanel::ShowBag();
  ASSERT_EQ(bagWindows(), 1) << "showing again makes no second window";
  auto* w = dynamic_cast<BagWindow*>(BagPanel::NewWindow());
  ASSERT_TRUE(w);
  ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  EXPECT_TRUE(Pref::MenuChecked("OptionsPropWindow"));
  EXPECT_EQ(w->grid()->ItemCount(), 10);
  EXPECT_TRUE(Pref::PropBagOpen());

  BagPanel::EditorOpened();
  EXPECT_FALSE(w->button("btnNew")->Visible());
  BagPanel::EditorClosed();
  EXPECT_TRUE(w->button("btnNew")->Visible());

  UploadBar().UploadStart();
  EXPECT_TRUE(w->progress()->Visible());
  UploadBar().UploadValue(250, true);
  EXPECT_EQ(w->progress()->Value(), 100) << "kept within 0 to 100";
  UploadBar().UploadDoneSoon();
  ASSERT_TRUE(RunLoopUntil([&] { return !w->progress()->Visible(); }, 10000)) << "hidden 800 ms later";

  // The store's refresh reaches the window: a prop filed elsewhere shows.
  PropM::PropCatagories[1]->RemoveProp(0);
  PropM::updatepropwindow();
  EXPECT_EQ(w->grid()->ItemCount(), 9);

  // Open but off the screen (kept hidden, or taken off it): the toggle shows it again.
  const std::shared_ptr<fw::Window> kept = w->shared_from_this();
  w->Hide();
  ASSERT_TRUE(RunLoopUntil([&] { return !w->OnScreen(); }, 10000));
  AppMenuServices::Get().TogglePropBag();
  EXPECT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000)) << "the toggle closed a bag not on the screen";
  EXPECT_EQ(bagWindows(), 1);
  EXPECT_TRUE(Pref::MenuChecked("OptionsPropWindow"));

  AppMenuServices::Get().TogglePropBag();
  ASSERT_TRUE(RunLoopUntil([&] { return bagWindows() == 0; }, 10000)) << "the menu item's toggle closes it";
  EXPECT_FALSE(Pref::MenuChecked("OptionsPropWindow"));
}

// Either bag left on the Trash and taken off the screen while open, as the main window's
// minimize takes it: the toolbar's button, clicked, brings it back on the bag's own
// category, its list row, title, grid and category button all on it.
TEST_F(BagPanelSideTest, TheToolbarBringsABagOpenOffTheScreenOnTheTrashBackOnCategoryOne) {
  DisplayPointerLock pointerLock;
  ShowAndSettle(*w);
  auto bar = w->MainToolbar1();
  ASSERT_TRUE(bar);
  std::shared_ptr<tBarItem> bagButton;
  ASSERT_TRUE(RunLoopUntil([&] {
    for (const auto& b : bar->buttons)
      if (b->name == Strings::propwindow() && b->enabled) bagButton = b;
    return bar->Visible() && bar->Height() > 0 && bagButton;
  }, 10000)) << "no Prop Bag button on the toolbar";
  XObserver x;
  std::optional<XObserver::WindowId> main;
  ASSERT_TRUE(RunLoopUntil([&] { return bool(main = x.MappedWindowTitled(getpid(), w->Title())); }, 10000));
  struct Shown {
    std::string title, row;
    int64_t selectedRow, category;
    std::string categoryButton;
  };
  for (const bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "the classic bag" : "the bag");
    Pref::classicPropBag = classic;
    BagPanel::ShowBag();
    fw::Window* bag = classic ? BagPanel::ClassicWindow() : BagPanel::NewWindow();
    ASSERT_TRUE(bag && RunLoopUntil([&] { return bag->OnScreen(); }, 10000)) << "it did not show";
    auto* bw = dynamic_cast<BagWindow*>(bag);
    auto* pw = dynamic_cast<PropWindow*>(bag);
    // What the window shows: the list's chosen row and its text, the title, the grid's
    // category and the caption of the button that deletes or empties the category.
    const auto shown = [&] {
      if (bw) {
        auto list = bw->cats();
        const int64_t row = list->SelectedIndex();
        auto r = list->RowAt(row);
        return Shown {bw->Title(), r && !r->Cells.empty() ? r->Cells[0] : "", row, bw->grid()->CategoryIndex(),
                      bw->button("btnDelCat")->Caption()};
      }
      auto list = pw->Listbox1();
      const int64_t row = list->SelectedRowIndex();
      return Shown {pw->Title(), row >= 0 ? list->CellValueAt(row, 0) : "", row, PropM::CurrentCatagoryIndex,
                    pw->Button("BevelButton7")->Caption()};
    };
    // The Trash chosen in the list, as a click on its row, the last, chooses it.
    if (bw) bw->cats()->SetSelectedIndex(bw->cats()->RowCount() - 1);
    else pw->Listbox1()->SetSelectedRowIndex(pw->Listbox1()->RowCount() - 1);
    ASSERT_EQ(shown().category, 0);
    ASSERT_EQ(shown().title, "Prop Bag: Trash");
    bag->Hide();
    ASSERT_TRUE(RunLoopUntil([&] { return !bag->OnScreen(); }, 10000)) << "it stayed on the screen";
    // The button's cell, below the window's menu bar; the pointer on it first, as a hand
    // brings it there.
    ASSERT_TRUE(x.Raise(*main));
    std::optional<XObserver::Image> shot;
    ASSERT_TRUE(RunLoopUntil([&] { return (shot = x.Grab(*main)).has_value(); }, 10000));
    const int bx = int(bar->Left() + bagButton->offset) + 8, by = int(shot->height - w->Height() + bar->Top() + bar->Height() / 2);
    ASSERT_TRUE(x.MoveTo(*main, bx, by));
    ASSERT_TRUE(RunLoopUntil([&] { return bagButton->mouseOver; }, 10000)) << "the pointer is not over the button";
    ASSERT_TRUE(x.Click(*main, bx, by));
    ASSERT_TRUE(RunLoopUntil([&] { return bag->OnScreen(); }, 10000)) << "the toolbar's button did not bring it back";
    const Shown now = shown();
    EXPECT_EQ(now.category, 1);
    EXPECT_EQ(now.selectedRow, (bw ? bw->cats()->RowCount() : pw->Listbox1()->RowCount()) - 2) << now.row;
    EXPECT_EQ(now.row, PropM::PropCatagories[1]->name);
    EXPECT_EQ(now.title, "Prop Bag");
    EXPECT_EQ(now.categoryButton, Strings::delete_());
    EXPECT_EQ(PropM::CurrentCatagoryIndex, 1);
    if (bw) {
      EXPECT_EQ(bw->grid()->ItemCount(), 10) << "the grid shows the bag's ten props";
    }
    BagPanel::CloseBag();
    ASSERT_TRUE(RunLoopUntil([&] { return !BagPanel::NewWindow() && !BagPanel::ClassicWindow(); }, 10000));
  }
}

TEST_F(BagPanelSideTest, TheClassicWindowIsShownLockedFedAndWorn) {
  Pref::classicPropBag = true;
  Pref::SetMenuChecked("OptionsPropWindow", false);
  BagPanel::ShowBag();
  auto w = PropWindow::IfOpen();
  ASSERT_TRUE(w) << "the classic window is the one shown";
  ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  EXPECT_EQ(BagPanel::ClassicWindow(), w.get());
  EXPECT_FALSE(BagPanel::NewWindow());
  EXPECT_TRUE(Pref::MenuChecked("OptionsPropWindow"));
  EXPECT_EQ(w->Listbox1()->CellValueAt(0, 1), "10");
  // Shown and themed: "Show Tag" is bold, "Add" and "Delete" are at size 11.
  EXPECT_TRUE(w->Button("chkIndicators")->Bold());
  EXPECT_EQ(w->Button("chkIndicators")->Caption(), "Show Tag");
  for (const char* name : {"BevelButton6", "BevelButton7"}) EXPECT_EQ(w->Button(name)->CaptionSize(), 11) << name;
  // A drag followed in screen points: the arrow at the grid's place under it, none off the grid.
  {
    auto grid = w->Canvas1();
    const int64_t cell = w->CellSize();
    ASSERT_GE(w->ArrowIndex(cell + 2, cell / 2), 0);
    w->UpdateDragArrowFromScreen(w->Left() + grid->Left() + cell + 2, w->Top() + grid->Top() + cell / 2);
    EXPECT_EQ(w->CurrentDragIndex(), w->ArrowIndex(cell + 2, cell / 2));
    w->UpdateDragArrowFromScreen(w->Left() - 50, w->Top() - 50);
    EXPECT_EQ(w->CurrentDragIndex(), -1);
  }

  // An editor holds the bag: only the grid, its bar, the list and Wear stay, the list off.
  BagPanel::EditorOpened();
  EXPECT_FALSE(w->Button("BevelButton5")->Visible());
  EXPECT_FALSE(w->Listbox1()->Enabled());
  BagPanel::EditorClosed();
  EXPECT_TRUE(w->Button("BevelButton5")->Visible());
  EXPECT_FALSE(w->ProgressBar1()->Visible()) << "the bar stays hidden until an upload";

  UploadBar().UploadStart();
  EXPECT_TRUE(w->ProgressBar1()->Visible());
  EXPECT_EQ(w->ProgressBar1()->Value(), 10);
  UploadBar().UploadDoneSoon();
  UploadBar().UploadStart();  // a new upload stops the hide
  EXPECT_FALSE(w->progTimer.Enabled());
  UploadBar().UploadDoneSoon();
  ASSERT_TRUE(RunLoopUntil([&] { return !w->ProgressBar1()->Visible(); }, 10000)) << "hidden 800 ms later";

  // A double click on the newest prop wears it; the Wear button dresses in the selection.
  w->mDoubleClicked = [n = 0]() mutable { return ++n % 2 == 0; };
  w->PropClick(9);
  w->PropClick(9);
  ASSERT_TRUE(RunLoopUntil([&] { return lastDress().has_value(); }, 10000)) << "no usrP reached the server";
  EXPECT_EQ(*lastDress(), (std::vector<int32_t> {props[9].id}));
  w->SelectedProps = {3, 2};
  w->Button("BevelButton1")->OnAction(*w->Button("BevelButton1"));
  ASSERT_TRUE(RunLoopUntil([&] { return lastDress() == std::vector<int32_t> {props[3].id, props[2].id}; }, 10000));

  // The store's refresh reaches it; the menu's toggle closes it; the switch shows the other.
  PropM::PropCatagories[1]->RemoveProp(0);
  PropM::updatepropwindow();
  EXPECT_EQ(w->Listbox1()->CellValueAt(0, 1), "9");
  AppMenuServices::Get().TogglePropBag();
  ASSERT_TRUE(RunLoopUntil([&] { return !PropWindow::IfOpen(); }, 10000));
  EXPECT_FALSE(Pref::MenuChecked("OptionsPropWindow"));
  BagPanel::ShowBag();
  ASSERT_TRUE(PropWindow::IfOpen());
  AppMenuServices::Get().SwitchClassicPropBag();
  EXPECT_FALSE(Pref::classicPropBag);
  EXPECT_FALSE(PropWindow::IfOpen());
  ASSERT_TRUE(BagPanel::NewWindow()) << "the bag shown before the switch shows again, the other kind";
  BagPanel::CloseBag();
}

// A double click on the classic grid puts a prop on unless exactly nine are worn: an avatar
// the server dressed in more still takes one, and the worn props go out with it.
TEST_F(BagPanelSideTest, TheClassicDoubleClickRefusesAPropOnlyWithNineWorn) {
  Pref::classicPropBag = true;
  BagPanel::ShowBag();
  auto w = PropWindow::IfOpen();
  ASSERT_TRUE(w);
  ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  w->mDoubleClicked = [n = 0]() mutable { return ++n % 2 == 0; };
  auto grid = w->Canvas1();
  const int64_t s = w->CellSize();
  struct Case {
    int worn;  // props worn that the bag does not hold: ids 500 and up
    bool sent;
  } cases[] = {{8, true}, {9, false}, {10, true}, {12, true}};
  for (const auto& c : cases) {
    room->currentUser->props.clear();
    std::vector<int32_t> want;
    for (int i = 0; i < c.worn; ++i) {
      wear({500 + i});
      want.push_back(500 + i);
    }
    want.push_back(props[9].id);
    const size_t before = dresses().size();
    // The newest prop stands top-left: two presses on its cell.
    grid->Event_MouseDown(s / 2, s / 2);
    grid->Event_MouseUp(s / 2, s / 2);
    grid->Event_MouseDown(s / 2, s / 2);
    grid->Event_MouseUp(s / 2, s / 2);
    // Naked follows, so the server has had whatever the double click sent once it has this.
    w->Button("BevelButton8")->OnAction(*w->Button("BevelButton8"));
    ASSERT_TRUE(RunLoopUntil([&] { return dresses().size() > before && lastDress()->empty(); }, 10000)) << c.worn;
    const auto all = dresses();
    ASSERT_EQ(all.size() - before, c.sent ? 2u : 1u) << c.worn << " worn";
    if (c.sent) {
      EXPECT_EQ(all[before], want) << c.worn << " worn";
    }
  }
  BagPanel::CloseBag();
}

// An entry whose prop the bag index lacks (a damaged bag) cannot reach the Trash: Delete on
// the grid still takes it out, in either window, and a category holding one can be deleted.
TEST_F(BagPanelSideTest, AnEntryWhoseBagPropIsGoneLeavesOnDeleteAndItsCategoryCanGo) {
  const fs::path bag = fs::path(Globals::App.UserSupport.NativePath()) / "PropBag.bundle";
  auto damage = [](PropM::PropCatagory& c) {
    c.catID.push_back(999), c.catCRC.push_back(9), c.catStart.push_back(0), c.catLen.push_back(200);
    c.Resave();
  };
  std::vector<int32_t> ten;
  for (const auto& p : props) ten.push_back(p.id);
  damage(*PropM::PropCatagories[1]);
  auto hats = PropM::AddCategory("Hats");
  ASSERT_TRUE(hats && hats->SaveProp(props[0].id, props[0].crc, true));
  damage(*hats);
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) -> fw::MessageDialogButton* { return &d.ActionButton; };

  auto* w = shownBagWindow();
  ASSERT_TRUE(w);
  XObserver x;
  XPointer pointer;
  const auto id = x.MappedWindowTitled(getpid(), "Prop Bag");
  ASSERT_TRUE(id && pointer.Ok());
  auto g = w->grid();
  // The damaged entry selected, the grid given the keys, Delete pressed on the window.
  g->SelectCats({10});
  ASSERT_EQ(g->SelectedIndexes(), std::vector<int64_t> {10});
  ASSERT_TRUE(x.FocusSteadily(*id)) << "the bag window did not come to the front";
  g->SetFocus();
  ASSERT_TRUE(RunLoopUntil([&] { return g->HasFocus(); }, 5000));
  const int64_t beeps = fw::BeepCount();
  pointer.TypeKey(XK_Delete);
  ASSERT_TRUE(RunLoopUntil([&] { return PropM::PropCatagories[1]->catID.size() == 10; }, 10000)) << "it stayed";
  EXPECT_EQ(fw::BeepCount(), beeps);
  EXPECT_EQ(bf::FavIds(bag / "KeldarChat.favs"), ten);
  EXPECT_TRUE(bf::FavIds(bag / "Trash.favs").empty());

  // Its category is deleted from its button: the good prop goes to the Trash.
  w->PickCategory(2, false);
  w->button("btnDelCat")->Event_Action();
  ASSERT_TRUE(RunLoopUntil([&] { return PropM::PropCatagories.size() == 2; }, 10000)) << "the category stayed";
  EXPECT_FALSE(fs::exists(bag / "2-Hats.favs"));
  EXPECT_EQ(bf::FavIds(bag / "Trash.favs"), (std::vector<int32_t> {props[0].id}));
  BagPanel::CloseBag();

  // The classic window's Delete does the same.
  damage(*PropM::PropCatagories[1]);
  Pref::classicPropBag = true;
  BagPanel::ShowBag();
  auto c = PropWindow::IfOpen();
  ASSERT_TRUE(c);
  ASSERT_TRUE(RunLoopUntil([&] { return c->OnScreen(); }, 10000));
  c->SelectedProps = {10};
  c->contextDeleteSelectedDirect();
  EXPECT_EQ(bf::FavIds(bag / "KeldarChat.favs"), ten);
  EXPECT_EQ(fw::BeepCount(), beeps);
  BagPanel::CloseBag();
}

// The Trash's delete button, clicked on the shown bag window, asks over the main window
// before the Trash is emptied; its props stay in the bag's files.
TEST_F(BagPanelSideTest, EmptyingTheTrashAsksOverTheMainWindow) {
  const fs::path bag = fs::path(Globals::App.UserSupport.NativePath()) / "PropBag.bundle";
  ASSERT_TRUE(PropM::PropCatagories[0]->SaveProp(props[0].id, props[0].crc, true));
  const auto indexBytes = fs::file_size(bag / "KeldarChat.pids");
  Pref::classicPropBag = false;
  BagPanel::ShowBag();
  auto* bw = dynamic_cast<BagWindow*>(BagPanel::NewWindow());
  ASSERT_TRUE(bw);
  ASSERT_TRUE(RunLoopUntil([&] { return bw->OnScreen(); }, 10000));
  bw->PickCategory(0, false);
  XObserver x;
  XPointer pointer;
  const auto id = x.MappedWindowTitled(getpid(), "Prop Bag");
  ASSERT_TRUE(id && pointer.Ok());
  ASSERT_TRUE(x.FocusSteadily(*id)) << "the bag window did not come to the front";

  struct Asked {
    fw::Window* owner;
    fw::MessageDialog::Icon icon;
    std::string message, explanation, action, cancel;
  };
  std::optional<Asked> asked;
  bool yes = false;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    asked = Asked {d.Owner, d.IconKind, d.Message, d.Explanation, d.ActionButton.Caption, d.CancelButton.Caption};
    return yes ? &d.ActionButton : &d.CancelButton;
  };
  auto del = bw->button("btnDelCat");
  int64_t left = del->Left() + del->Width() / 2, top = del->Top() + del->Height() / 2;
  for (const fw::Control* p = del->Parent(); p; p = p->Parent()) left += p->Left(), top += p->Top();
  for (const bool answer : {false, true}) {
    yes = answer;
    asked.reset();
    ASSERT_TRUE(pointer.Click(*id, int(left), int(top)));
    ASSERT_TRUE(RunLoopUntil([&] { return asked.has_value(); }, 10000)) << "the click asked nothing";
    EXPECT_EQ(asked->owner, static_cast<fw::Window*>(w.get())) << "asked over the main window";
    EXPECT_EQ(asked->icon, fw::MessageDialog::Caution);
    EXPECT_EQ(asked->message, "Empty Trash");
    EXPECT_EQ(asked->explanation, "Are you sure you want remove all of the props in the trash permanently?");
    EXPECT_EQ(asked->action, "Empty");
    EXPECT_EQ(asked->cancel, "Cancel");
    if (!answer) {
      EXPECT_EQ(bf::FavIds(bag / "Trash.favs"), (std::vector<int32_t> {props[0].id})) << "cancelled: kept";
    }
  }
  ASSERT_TRUE(RunLoopUntil([&] { return PropM::PropCatagories[0]->catID.empty(); }, 10000));
  EXPECT_EQ(fs::file_size(bag / "Trash.favs"), 0u);
  EXPECT_EQ(fs::file_size(bag / "KeldarChat.pids"), indexBytes) << "the props stay in the bag";
  fw::MessageDialog::TestHook = nullptr;
  BagPanel::CloseBag();
}

// New > Import file in the bag window offers the program's "Images" kinds, videos included.
// A double click on the Bag's or the Trash's row renames nothing: the room's chat says why,
// in red, and no prompt opens.
TEST_F(BagPanelSideTest, ADoubleClickOnTheFixedCategoriesSaysTheyCannotBeRenamed) {
  auto* bw = shownBagWindow();
  ASSERT_TRUE(bw);
  XObserver x;
  XPointer pointer;
  const auto id = x.MappedWindowTitled(getpid(), "Prop Bag");
  ASSERT_TRUE(id && pointer.Ok());
  ASSERT_TRUE(x.FocusSteadily(*id));
  int prompts = 0;
  fw::PromptTestHook = [&](const fw::PromptRequest&) {
    ++prompts;
    return std::optional<std::optional<std::string>>(std::optional<std::string>("Renamed"));
  };
  const std::string notice =
      "Bag and Trash are the default categories: they stay at the bottom of the list and cannot be renamed.";
  auto cats = bw->cats();
  // Rows from the top: the Bag, then the Trash.
  for (int64_t row : {0, 1}) {
    const int cx = int(cats->Left() + 30), cy = int(cats->Top() + row * 24 + 12);
    const size_t before = recorder_->lines.size();
    ASSERT_TRUE(pointer.Click(*id, cx, cy));
    ASSERT_TRUE(pointer.Click(*id, cx, cy));
    ASSERT_TRUE(RunLoopUntil([&] { return recorder_->lines.size() > before; }, 10000)) << "row " << row;
    EXPECT_EQ(recorder_->lines.back().text, notice) << "row " << row;
    EXPECT_EQ(recorder_->lines.back().colour, 0xC62828u);
  }
  EXPECT_EQ(prompts, 0);
  EXPECT_EQ(PropM::PropCatagories[1]->name, "Bag");
  fw::PromptTestHook = nullptr;
  BagPanel::CloseBag();
}

TEST_F(BagPanelSideTest, TheImportFileChooserOffersTheImagesFileKinds) {
  auto* w = shownBagWindow();
  ASSERT_TRUE(w);
  std::vector<fw::FileDialog> asked;
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    asked.push_back(d);
    return std::string();
  };
  auto b = w->button("btnNew");
  b->Event_BuildMenu();
  b->ChooseIndex(2);
  fw::FileDialog::TestHook = nullptr;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Title, "Select Picture File");
  ASSERT_EQ(asked[0].Filter.size(), 1u);
  EXPECT_EQ(asked[0].Filter[0].Name, "Images");
  EXPECT_EQ(asked[0].Filter[0].Extensions,
            (std::vector<std::string> {"png", "jpg", "jpeg", "gif", "bmp", "ico", "tif", "tiff", "wmf", "emf", "webp",
                                       "mp4", "avi", "mov", "wmv", "mkv", "m4v", "mpg", "mpeg", "webm"}));
}

// A failure the shown bag's grid catches reaches the crash log with the frames where it was
// raised, as a bug report sends them.
TEST_F(BagPanelSideTest, TheShownGridsFailureLineCarriesTheFramesWhereItWasRaised) {
  auto* w = shownBagWindow();
  ASSERT_TRUE(w);
  auto g = w->grid();
  ASSERT_TRUE(RunLoopUntil([&] { return g->LastPos() == 9 && g->Wanted().empty(); }, 20000));
  const fw::IOException raised("the clock broke");
  ASSERT_FALSE(raised.Stack().empty());
  g->Clock = [&]() -> double { throw raised; };
  BagPanel::ThumbsRebuilt();  // the grid makes its thumbnails again, reading the clock
  const std::string head = "[PROPGRID] grid failed in LoadTick: IOException the clock broke | ";
  EXPECT_TRUE(RunLoopUntil([&] { return kc_test::CrashLineAfter(head).has_value(); }, 10000)) << Globals::DumpCrashLog();
  EXPECT_EQ(kc_test::CrashLineAfter(head), kc_test::FramesAsLogged(raised));
  g->Clock = nullptr;
}

TEST_F(BagPanelSideTest, TheCombineButtonShowsItsHintInElevenPointTypeInPlaceOfTheSearchRow) {
  auto* w = shownBagWindow();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->hint()->Visible());
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  w->button("btnCombine")->Event_Action();
  fw::MessageBoxTestHook = nullptr;
  EXPECT_TRUE(w->hint()->Visible());
  EXPECT_EQ(w->hint()->Text(), "Combining: 0 picked. Esc starts over.");
  EXPECT_EQ(w->hint()->TextSize(), 11);
  EXPECT_FALSE(w->search()->Visible());
  EXPECT_FALSE(w->btnSize()->Visible());
  w->ExitCombine();
}

// Combine on the shown window: its button starts the mode, two props clicked in the grid are
// picked in that order, and the button again hands their frames to the animated editor, each
// frame shown for 100 ms, played at the speed 29.
TEST_F(BagPanelSideTest, CombineHandsTheAnimatedEditorThePicksAtAHundredMillisecondsAFrameAndSpeed29) {
  InstallPropImport();
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  auto* w = shownBagWindow();
  ASSERT_TRUE(w);
  XObserver x;
  const auto id = x.MappedWindowTitled(getpid(), "Prop Bag");
  ASSERT_TRUE(id);
  auto g = w->grid();
  ASSERT_TRUE(RunLoopUntil([&] { return g->LastPos() == 9; }, 20000));
  ASSERT_TRUE(x.FocusSteadily(*id)) << "the bag window did not come to the front";
  auto clickOn = [&](const fw::Control& c, int64_t cx, int64_t cy) {
    return x.Click(*id, int(c.Left() + cx), int(c.Top() + cy));
  };
  auto mapped = [&] {
    int64_t n = 0;
    for (auto win : x.WindowsOf(getpid())) n += x.IsMapped(win);
    return n;
  };
  const int64_t windows = mapped();
  auto combine = w->button("btnCombine");
  ASSERT_TRUE(clickOn(*combine, combine->Width() / 2, combine->Height() / 2));
  ASSERT_TRUE(RunLoopUntil([&] { return w->combineMode; }, 10000)) << "the button did not start combining";
  // The mode's explanation has been answered; its box leaves the display before the clicks.
  ASSERT_TRUE(RunLoopUntil([&] { return mapped() == windows; }, 10000));
  // Cells 2 and 0 of the grid, which shows the category from its end: positions 7 and 9.
  for (const int64_t cell : {2, 0}) {
    const int64_t before = int64_t(g->PickedIndexes().size());
    const auto [cx, cy] = cellMiddle(*g, cell);
    ASSERT_GE(cx, 0) << "no cell " << cell;
    ASSERT_TRUE(clickOn(*g, cx, cy));
    ASSERT_TRUE(RunLoopUntil([&] { return int64_t(g->PickedIndexes().size()) == before + 1; }, 10000));
  }
  EXPECT_EQ(g->PickedIndexes(), (std::vector<int64_t> {7, 9}));
  ASSERT_TRUE(clickOn(*combine, combine->Width() / 2, combine->Height() / 2));
  ASSERT_TRUE(RunLoopUntil([] {
    auto e = PropEditorAdvanced::IfOpen();
    return e && e->allFrames.size() == 2 && e->OnScreen();
  }, 10000)) << "the editor did not open with the two frames";
  auto e = PropEditorAdvanced::IfOpen();
  EXPECT_EQ(e->allDelays, (std::vector<int64_t> {100, 100}));
  EXPECT_EQ(e->ctl.sldSpeed, 29);
  EXPECT_FALSE(w->combineMode);
  e->Close();
  ASSERT_TRUE(RunLoopUntil([] { return !PropEditorAdvanced::IfOpen() && !PropM::propEditorOpen; }, 10000));
  fw::MessageBoxTestHook = nullptr;
}

// In combine mode on the shown window, a dead key then Esc composes nothing: Esc starts the
// picks over, and nothing is typed into the chat field.
TEST_F(BagPanelSideTest, ADeadKeyThenEscStartsTheCombinePicksOver) {
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  auto* bag = shownBagWindow();
  ASSERT_TRUE(bag);
  XObserver x;
  XPointer keys;
  ASSERT_TRUE(keys.Ok()) << "no XTest on the display";
  constexpr unsigned long kDeadAcute = 0xfe51, kEscape = 0xff1b;
  ASSERT_TRUE(keys.BindKey(kDeadAcute)) << "no free key code for the dead key";
  const auto id = x.MappedWindowTitled(getpid(), "Prop Bag");
  ASSERT_TRUE(id);
  auto g = bag->grid();
  ASSERT_TRUE(RunLoopUntil([&] { return g->LastPos() == 9; }, 20000));
  ASSERT_TRUE(x.FocusSteadily(*id)) << "the bag window did not come to the front";
  bag->button("btnCombine")->Event_Action();
  ASSERT_TRUE(bag->combineMode);
  for (const int64_t cell : {2, 0}) {
    const int64_t before = int64_t(g->PickedIndexes().size());
    const auto [cx, cy] = cellMiddle(*g, cell);
    ASSERT_GE(cx, 0) << "no cell " << cell;
    ASSERT_TRUE(x.Click(*id, int(g->Left() + cx), int(g->Top() + cy)));
    ASSERT_TRUE(RunLoopUntil([&] { return int64_t(g->PickedIndexes().size()) == before + 1; }, 10000));
  }
  keys.TypeKey(kDeadAcute);
  keys.TypeKey(kEscape);
  EXPECT_TRUE(RunLoopUntil([&] { return g->PickedIndexes().empty(); }, 10000)) << "Esc did not start the picks over";
  // Esc let go as well, before the bag goes: a later test would find it held.
  EXPECT_TRUE(RunLoopUntil([] { return !Globals::EscapeHeld(); }, 10000)) << "the program never saw Esc let go";
  EXPECT_EQ(bag->hint()->Text(), "Combining: 0 picked. Esc starts over.");
  EXPECT_TRUE(bag->combineMode);
  auto field = w->TextField2();
  ASSERT_TRUE(field);
  EXPECT_EQ(field->Text(), "");
  bag->ExitCombine();
  fw::MessageBoxTestHook = nullptr;
}

TEST_F(BagPanelSideTest, EditHandsTheOneSelectedPropToTheEditorWhichLocksTheBagUntilItCloses) {
  Pref::classicPropBag = false;
  InstallPropEditor();
  BagPanel::ShowBag();
  auto* w = dynamic_cast<BagWindow*>(BagPanel::NewWindow());
  ASSERT_TRUE(w);
  ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  auto edit = [&] { w->button("btnEdit")->Event_Action(); };

  // Anything but one selected prop beeps and opens nothing.
  for (const std::vector<int64_t>& picks : {std::vector<int64_t> {}, std::vector<int64_t> {1, 2}}) {
    w->grid()->SelectCats(picks);
    const int64_t beeps = fw::BeepCount();
    edit();
    EXPECT_EQ(fw::BeepCount(), beeps + 1) << picks.size();
    EXPECT_FALSE(PropEditor::IfOpen()) << picks.size();
  }

  w->grid()->SelectCats({3});
  edit();
  auto editor = PropEditor::IfOpen();
  ASSERT_TRUE(editor) << "Edit opened no editor";
  ASSERT_TRUE(RunLoopUntil([&] { return editor->OnScreen(); }, 10000));
  EXPECT_EQ(editor->propname()->Text(), "p3");
  EXPECT_EQ(editor->favpropID, 3) << "the position it saves over";
  EXPECT_TRUE(PropM::propEditorOpen);
  for (const char* name : {"btnEdit", "btnNew", "btnCopy", "btnMove", "btnDelCat"})
    EXPECT_FALSE(w->button(name)->Visible()) << name << " stays shown under the editor";
  EXPECT_TRUE(w->button("btnWear")->Visible());
  EXPECT_FALSE(w->cats()->Enabled());

  // The grid menu's Edit does nothing more while the editor holds the bag.
  const int64_t beeps = fw::BeepCount();
  w->DoGridMenu("edit");
  EXPECT_EQ(fw::BeepCount(), beeps);
  EXPECT_EQ(PropEditor::IfOpen(), editor);

  editor->Close();
  ASSERT_TRUE(RunLoopUntil([] { return !PropM::propEditorOpen; }, 10000));
  EXPECT_TRUE(w->button("btnEdit")->Visible());
  EXPECT_TRUE(w->cats()->Enabled());
}

TEST_F(BagPanelSideTest, TheImportChoosersAskInTheirOwnWordsAndAnUnreadablePropFileIsToldAbout) {
  std::vector<fw::FileDialog> asked;
  // Gone between the choice and the opening: it cannot be read.
  const fs::path unreadable = fs::path(Globals::App.UserSupport.NativePath()) / "Keldar.prp";
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    asked.push_back(d);
    return d.DialogKind() == fw::FileDialog::Kind::Open ? unreadable.string() : std::string();
  };
  std::string told;
  fw::MessageBoxTestHook = [&](const std::string& text) { told = text; return true; };
  auto& menus = AppMenuServices::Get();
  EXPECT_FALSE(menus.ChoosePropBundleFolder());
  const auto chosen = menus.ChooseOldPropFile();
  ASSERT_TRUE(chosen);
  BagPanel::CloseBag();
  menus.ImportOldProps(*chosen);
  // "Error: (" + the error's number + ") " + its message.
  EXPECT_EQ(told.rfind("Error: (", 0), 0u) << told;
  EXPECT_NE(told.find(") cannot open \"" + unreadable.string() + "\""), std::string::npos) << told;
  EXPECT_NE(told.find("\nFile is not readable!\n\nIf 'The Keldar' client is open you must close it before importing "
                      "its prop bag!"), std::string::npos) << told;
  EXPECT_FALSE(BagPanel::NewWindow()) << "the bag window opens only for a file that can be read";
  fw::FileDialog::TestHook = nullptr;
  fw::MessageBoxTestHook = nullptr;
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].Title, "Import KeldarChat prop file");
  EXPECT_EQ(asked[0].Prompt, "Select a 'Props.bundle' or 'PropBag.bundle' folder");
  EXPECT_EQ(asked[0].InitialFolder, Globals::App.UserSupport.NativePath());
  EXPECT_EQ(asked[1].Title, "Select a Keldar.prp file");
  ASSERT_EQ(asked[1].Filter.size(), 1u);
  EXPECT_EQ(asked[1].Filter[0].Extensions, std::vector<std::string> {"prp"});
}

// Shift and Control held make the classic import walk the whole prop table, with a beep; a
// damaged file stops before that choice, so it is told about without the beep.
TEST_F(BagPanelSideTest, ShiftAndControlHeldWalkTheWholeClassicTableAndADamagedFileDoesNotBeep) {
  XPointer keys;
  ASSERT_TRUE(keys.Ok());
  struct Release {
    XPointer& k;
    ~Release() {
      k.HoldKey(XK_Shift_L, false);
      k.HoldKey(XK_Control_L, false);
    }
  } release {keys};
  std::vector<std::string> told;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    told.push_back(text);
    return true;
  };
  const fs::path file = fs::path(Globals::App.UserSupport.NativePath()) / "Keldar.prp";
  auto import = [&](const ClassicFile& f) {
    bf::Put(file, f.bytes());
    AppMenuServices::Get().ImportOldProps(file.string());
  };
  keys.HoldKey(XK_Shift_L, true);
  keys.HoldKey(XK_Control_L, true);
  ASSERT_TRUE(RunLoopUntil([] { return fw::Keyboard::AsyncShiftKey() && fw::Keyboard::AsyncControlKey(); }, 10000))
      << "the program does not see Shift and Control held";

  ClassicFile damaged;
  damaged.props = {{1, 0x11, "a", 0, "xyz"}};
  damaged.favs = {{1, 0x11}};
  damaged.countOverride = 0;
  const int64_t beeps = fw::BeepCount();
  import(damaged);
  EXPECT_EQ(told, (std::vector<std::string> {Strings::bagImportBadFile()}));
  EXPECT_EQ(fw::BeepCount(), beeps) << "no walk was chosen for a damaged file";

  ClassicFile whole;
  whole.props = {{1, 0x11, "listed", 0, "one"}, {2, 0x22, "only in the table", 0, "two"}};
  whole.favs = {{1, 0x11}};
  import(whole);
  EXPECT_EQ(fw::BeepCount(), beeps + 1);
  for (int32_t id : {1, 2}) EXPECT_GE(PropM::FindBagProp(id, 0), 0) << id;
  fw::MessageBoxTestHook = nullptr;
  keys.HoldKey(XK_Shift_L, false);
  keys.HoldKey(XK_Control_L, false);
  EXPECT_TRUE(RunLoopUntil([] { return !fw::Keyboard::AsyncShiftKey() && !fw::Keyboard::AsyncControlKey(); }, 10000));
}

// Combine in the classic window: the animated editor gets one 220 x 220 frame per pick, with
// the prop's stored offsets counted from the frame's centre (the default window's 89 is its own).
TEST_F(BagPanelSideTest, ClassicCombineHandsTheEditorFramesWithTheOffsetsFromTheirCentre) {
  InstallPropImport();
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  auto alpha = [](const MyPicture& f, int x, int y) { return f.mNativePic->Pixels()[y * 220 + x] >> 24; };
  auto frames = []() -> std::vector<std::shared_ptr<MyPicture>> {
    auto e = PropEditorAdvanced::IfOpen();
    return e ? e->allFrames : std::vector<std::shared_ptr<MyPicture>> {};
  };

  Pref::classicPropBag = true;
  BagPanel::ShowBag();
  auto w = PropWindow::IfOpen();
  ASSERT_TRUE(w);
  ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  auto combine = w->Button("btnCombine");
  combine->OnAction(*combine);
  ASSERT_TRUE(w->combineMode);
  w->PropClick(4);
  w->PropClick(7);
  combine->OnAction(*combine);
  ASSERT_TRUE(RunLoopUntil([&] { return frames().size() == 2; }, 10000)) << "the editor got no frames";
  for (const auto& f : frames()) {
    ASSERT_EQ(f->Width, 220);
    // The 44 x 44 props have offsets 0, 0: from 110 to 153 in the classic window.
    EXPECT_EQ(alpha(*f, 110, 110), 0xFFu);
    EXPECT_EQ(alpha(*f, 153, 153), 0xFFu);
    EXPECT_EQ(alpha(*f, 109, 109), 0u);
  }
  PropEditorAdvanced::IfOpen()->Close();
  ASSERT_TRUE(RunLoopUntil([] { return !PropEditorAdvanced::IfOpen() && !PropM::propEditorOpen; }, 10000));
  fw::MessageBoxTestHook = nullptr;
  BagPanel::CloseBag();
  Pref::classicPropBag = false;
}

// The classic window's grid menu Delete, in the window the bag panel shows: the prop leaves
// the shown category without a question and the Trash gets nothing. Its Move to lists a
// prop twice in a category that lists it already.
TEST_F(BagPanelSideTest, TheClassicDeleteAndMoveToFollowTheirOwnRules) {
  const fs::path bag = fs::path(Globals::App.UserSupport.NativePath()) / "PropBag.bundle";
  int asked = 0;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    ++asked;
    return &d.ActionButton;
  };
  Pref::classicPropBag = true;
  BagPanel::ShowBag();
  auto w = PropWindow::IfOpen();
  ASSERT_TRUE(w);
  ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  // The newest prop, 9, is in the first cell; a right click there selects it.
  const int64_t cell = w->CellSize();
  auto menu = w->GridMenu(cell / 2, cell / 2);
  ASSERT_TRUE(menu);
  std::string tag;
  for (int64_t i = 0; i < menu->Count(); ++i)
    if (menu->ItemAt(i)->Caption() == Strings::delete_()) tag = std::any_cast<std::string>(menu->ItemAt(i)->Tag());
  ASSERT_EQ(tag, "delete");
  w->DoGridMenu(tag);
  std::vector<int32_t> left;
  for (size_t i = 0; i + 1 < props.size(); ++i) left.push_back(props[i].id);
  EXPECT_EQ(bf::FavIds(bag / "KeldarChat.favs"), left);
  EXPECT_TRUE(bf::FavIds(bag / "Trash.favs").empty());
  EXPECT_EQ(asked, 0);

  // Move to a category that lists the prop already: it is listed there twice and leaves here.
  auto hats = PropM::AddCategory("Hats");
  ASSERT_TRUE(hats && hats->SaveProp(props[8].id, props[8].crc, true));
  w->RefreshBag(false);
  w->SelectedProps = {8};
  auto move = w->Button("BevelButton2");
  move->OnBuildMenu(*move);
  move->SetMenuValue(0);  // the highest category first: Hats
  move->OnAction(*move);
  EXPECT_EQ(bf::FavIds(bag / "2-Hats.favs"), (std::vector<int32_t> {props[8].id, props[8].id}));
  left.pop_back();
  EXPECT_EQ(bf::FavIds(bag / "KeldarChat.favs"), left);
  fw::MessageDialog::TestHook = nullptr;
  BagPanel::CloseBag();
  Pref::classicPropBag = false;
}

TEST_F(BagPanelSideTest, AnOpenEditorLeavesTheClassicGridMenuWholeAndStillSavesOverItsOwnProp) {
  const fs::path bag = fs::path(Globals::App.UserSupport.NativePath()) / "PropBag.bundle";
  Pref::classicPropBag = true;
  InstallPropEditor();
  BagPanel::ShowBag();
  auto w = PropWindow::IfOpen();
  ASSERT_TRUE(w);
  ASSERT_TRUE(RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  // The middle of the cell that shows a category position.
  auto cellOf = [&](int64_t position) -> std::pair<int64_t, int64_t> {
    const int64_t cell = w->CellSize();
    for (int64_t y = cell / 2; y < 20 * cell; y += cell)
      for (int64_t x = cell / 2; x < 20 * cell; x += cell)
        if (w->GetClickedPropIndex(x, y) == position) return {x, y};
    ADD_FAILURE() << "no cell shows position " << position;
    return {-1, -1};
  };
  auto menuAt = [&](int64_t position) {
    const auto [x, y] = cellOf(position);
    return w->GridMenu(x, y);
  };
  auto row = [](const std::shared_ptr<fw::MenuItem>& menu, const std::string& caption) {
    for (int64_t i = 0; menu && i < menu->Count(); ++i)
      if (menu->ItemAt(i)->Caption() == caption) return menu->ItemAt(i);
    return std::shared_ptr<fw::MenuItem> {};
  };
  auto tagOf = [](const std::shared_ptr<fw::MenuItem>& item) { return std::any_cast<std::string>(item->Tag()); };

  // The menu's Edit on prop 8 opens it in the editor, which locks the window's other controls away.
  auto first = menuAt(8);
  ASSERT_TRUE(row(first, Strings::edit()));
  w->DoGridMenu(tagOf(row(first, Strings::edit())));
  auto editor = PropEditor::IfOpen();
  ASSERT_TRUE(editor) << "Edit opened no editor";
  ASSERT_TRUE(RunLoopUntil([&] { return editor->OnScreen(); }, 10000));
  ASSERT_TRUE(PropM::propEditorOpen);
  EXPECT_EQ(editor->propname()->Text(), "p8");
  EXPECT_FALSE(w->Button("BevelButton5")->Visible());

  // The menu on prop 0 is the one without an editor.
  auto menu = menuAt(0);
  ASSERT_TRUE(menu);
  for (const std::string& caption : {Strings::wear(), Strings::edit(), Strings::moveto(), Strings::copyto(),
                                     Strings::delete_(), Strings::prop_duplicate(), Strings::naked()}) {
    auto item = row(menu, caption);
    ASSERT_TRUE(item) << caption;
    EXPECT_TRUE(item->Enabled()) << caption << " greyed out under the editor";
  }
  // Edit again only beeps and brings the open editor forward: its work stays.
  const int64_t beeps = fw::BeepCount();
  w->DoGridMenu(tagOf(row(menu, Strings::edit())));
  EXPECT_EQ(fw::BeepCount(), beeps + 1);
  EXPECT_EQ(PropEditor::IfOpen(), editor);
  EXPECT_EQ(editor->propname()->Text(), "p8");

  // Delete takes prop 0 out: the edited prop moves down to position 7, and position 8 now
  // shows prop 9.
  w->DoGridMenu(tagOf(row(menu, Strings::delete_())));
  std::vector<int32_t> left;
  for (size_t i = 1; i < props.size(); ++i) left.push_back(props[i].id);
  ASSERT_EQ(bf::FavIds(bag / "KeldarChat.favs"), left);

  // Saving puts the new prop in the edited prop's own place, found by its id; prop 9 stays.
  editor->PushButton1_Action();
  ASSERT_TRUE(RunLoopUntil([] { return !PropM::propEditorOpen; }, 10000));
  const auto saved = bf::FavIds(bag / "KeldarChat.favs");
  ASSERT_EQ(saved.size(), left.size()) << ::testing::PrintToString(saved);
  EXPECT_EQ(saved.back(), props[9].id) << "prop 9 was saved over";
  EXPECT_NE(saved[7], props[8].id) << "the edited prop's place holds the new prop";
  EXPECT_EQ(std::vector<int32_t>(saved.begin(), saved.begin() + 7), std::vector<int32_t>(left.begin(), left.begin() + 7));
  BagPanel::CloseBag();
  Pref::classicPropBag = false;
}

// The classic bag's back canvas lies under all its controls, to take the window's own presses.
LaidOnPurpose onPurpose(const fw::Window& w) {
  LaidOnPurpose under;
  if (!w.ControlByName("Back")) return under;
  for (const auto& c : w.Controls())
    if (c->Name() != "Back") under.push_back({"Back", c->Name()});
  return under;
}

// Each bag opened as the panel opens it and held at its minimum size, with the category list
// at its first height and dragged taller (the minimum height follows the list): no control
// lies on another, none stands outside the window, no caption is cut.
TEST_F(BagPanelSideTest, BothBagsLayTheirControlsOutCleanlyAtTheirMinimumSize) {
  for (const bool classic : {false, true})
    for (const int list : {86, 189}) {
      SCOPED_TRACE(std::string(classic ? "the classic bag" : "the bag") + ", its list " + std::to_string(list) + " high");
      Pref::classicPropBag = classic;
      Pref::catListboxHeight = uint16_t(list);
      Pref::PropwinXY = {};
      BagPanel::ShowBag();
      fw::Window* w = classic ? BagPanel::ClassicWindow() : BagPanel::NewWindow();
      ASSERT_TRUE(w && RunLoopUntil([&] { return w->OnScreen(); }, 10000)) << "it did not show";
      const int64_t minW = w->MinimumWidth(), minH = w->MinimumHeight();
      w->Resize(minW, minH);
      std::vector<std::string> faults {"it never came to its minimum"};
      RunLoopUntil([&] {
        if (w->Width() != minW || w->Height() != minH) return false;
        faults = LayoutFaults(*w, onPurpose(*w));
        return faults.empty();
      }, 5000);
      std::string lines;
      for (const auto& f : faults) lines += "\n  " + f;
      EXPECT_TRUE(faults.empty()) << "at " << minW << " x " << minH << lines;
      BagPanel::CloseBag();
      ASSERT_TRUE(RunLoopUntil([&] { return !BagPanel::NewWindow() && !BagPanel::ClassicWindow(); }, 10000));
    }
}

}  // namespace
}  // namespace kc_test
