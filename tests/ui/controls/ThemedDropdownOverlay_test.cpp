/*
 * Checks the list that drops from a themed popup menu or bevel button: its place and size, keys,
 * mouse, the watch for outside presses, and closing. Most tests present a list on an owner and
 * then call its canvas handlers directly, or move the fixture's simulated mouse and clock. An open
 * list sits in Globals::gActiveDropdown, which keeps it alive until a choice, a dismissal or
 * another list takes it out. Choices come back through the owner's OnChange or OnAction.
 */
#include "tests/ui/controls/ControlsTestSupport.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/CustomControlsInstall.h"

namespace {
using kc_test::PixelAt;
using kc_test::Slot;

struct DropdownTest : kc_test::ControlsTest {
  std::shared_ptr<ThemedPopupMenu> Menu(fw::Window& w, int64_t left, int64_t top, int64_t width, int rows,
                                        int64_t selected = -1) {
    auto m = std::make_shared<ThemedPopupMenu>();
    m->SetBounds(left, top, width, 22);
    // The number of controls already in the window goes into the name, so several menus in one
    // window get different names.
    w.AddControl(m, "menu" + std::to_string(w.Controls().size()));
    for (int i = 0; i < rows; ++i) m->AddRow("Row " + std::to_string(i));
    m->SetListIndex(selected);
    // Attached after SetListIndex, so setting the starting row cannot land in chosen.
    m->OnChange = [this](ThemedPopupMenu& menu) { chosen.push_back(menu.ListIndex()); };
    return m;
  }
  // Opens the list below the owner, as the owner does.
  std::shared_ptr<ThemedDropdownOverlay> Open(const std::shared_ptr<fw::Control>& owner) {
    fw::Window& w = *owner->TrueWindow();
    auto o = std::make_shared<ThemedDropdownOverlay>();
    // Present takes screen coordinates, while the list's own Left and Top are relative to the
    // window. A menu at 10,10 that is 22 high gives a list at 10,32 in the window.
    o->Present(owner, w.Left() + owner->Left(), w.Top() + owner->Top() + owner->Height(), owner->Width());
    return o;
  }
  std::vector<int64_t> chosen;
};

TEST_F(DropdownTest, PlacementAndSizeFollowTheRoomInTheWindow) {
  // The heights fit rows of 22 pixels plus a frame line above and below: three rows make 3 * 22 +
  // 2 = 68. Twenty rows would need 442 and are cut to 320, which shows 318 / 22 = 14 whole rows.
  // Row 16 is then brought in as the last visible one, at offset 16 - 14 + 1 = 3.
  const struct {
    const char* what;
    int64_t winW, winH, left, top, width;
    int rows;
    int64_t selected;
    // With the menu at 350 in a window 400 high, the list cannot fit below 372, so it ends where
    // the menu starts: 350 - 68 = 282. Where neither side has room for 320, it starts at 0 and
    // takes the window's 300, which leaves 13 whole rows.
    int64_t x, y, w, h, visible, offset;
  } cases[] = {
      {"three rows below", 400, 400, 10, 10, 150, 3, 0, 10, 32, 150, 68, 3, 0},
      {"twenty rows cut to 320", 400, 400, 10, 10, 150, 20, -1, 10, 32, 150, 320, 14, 0},
      {"selected 16 opens scrolled by 3", 400, 400, 10, 10, 150, 20, 16, 10, 32, 150, 320, 14, 3},
      {"no room below: above", 400, 400, 10, 350, 150, 3, 0, 10, 282, 150, 68, 3, 0},
      {"above past the top: cut to the window", 400, 300, 10, 100, 150, 20, 0, 10, 0, 150, 300, 13, 0},
      {"shifted left to the right edge", 400, 400, 300, 10, 150, 3, 0, 250, 32, 150, 68, 3, 0},
      {"wider than the window", 100, 400, 10, 10, 150, 3, 0, 0, 32, 100, 68, 3, 0},
  };
  for (const auto& c : cases) {
    auto win = NewWindow(c.winW, c.winH);
    auto menu = Menu(*win, c.left, c.top, c.width, c.rows, c.selected);
    auto o = Open(menu);
    ASSERT_TRUE(o->IsOpen()) << c.what;
    EXPECT_EQ(Globals::gActiveDropdown, o) << c.what;
    EXPECT_EQ(o->Left(), c.x) << c.what;
    EXPECT_EQ(o->Top(), c.y) << c.what;
    EXPECT_EQ(o->Width(), c.w) << c.what;
    EXPECT_EQ(o->Height(), c.h) << c.what;
    EXPECT_EQ(o->mVisibleRows, c.visible) << c.what;
    EXPECT_EQ(o->mScrollOffset, c.offset) << c.what;
    EXPECT_EQ(o->mScreenX, win->Left() + c.x) << c.what;
    auto pic = fw::Picture::New(o->Width(), o->Height());
    o->listCanvas_Paint(*pic->Graphics());
    EXPECT_EQ(PixelAt(pic, 0, 5), Slot("border")) << c.what;
    const bool thumb = c.visible < c.rows;
    // Comparing with thumb checks both ways: the colour must be there when rows are hidden and
    // must be missing when all of them fit.
    EXPECT_EQ(PixelAt(pic, c.w - 3, c.h / 2) == Slot("accent_hover"), thumb) << c.what << ": the scroll thumb";
    o->Dismiss(false);
    EXPECT_EQ(Globals::gActiveDropdown, nullptr);
  }
}

TEST_F(DropdownTest, KeysMoveTheSelectionAndReturnChooses) {
  auto win = NewWindow(400, 400);
  auto menu = Menu(*win, 10, 10, 150, 20, 0);
  auto o = Open(menu);
  const std::string up(1, char(30)), down(1, char(31)), ret(1, char(13)), esc(1, char(27));
  EXPECT_TRUE(o->listCanvas_KeyDown(up));
  EXPECT_EQ(o->mSelected, 0) << "up on row 0 stays";
  // Fourteen rows are visible, so row 15 needs an offset of 15 - 14 + 1 = 2. The last page starts
  // at 20 - 14 = 6, where the wheel stops further down.
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(o->listCanvas_KeyDown(down));
  EXPECT_EQ(o->mSelected, 15);
  EXPECT_EQ(o->mScrollOffset, 2) << "kept in view as the last visible row";
  EXPECT_FALSE(o->listCanvas_KeyDown("a")) << "no type-ahead";
  EXPECT_TRUE(o->listCanvas_MouseWheel(0, 0, 0, 99));
  EXPECT_EQ(o->mScrollOffset, 6) << "the wheel stops at the last page";
  EXPECT_TRUE(o->listCanvas_MouseWheel(0, 0, 0, -99));
  EXPECT_EQ(o->mScrollOffset, 0);
  // The wheel has scrolled row 15 out of view, yet Return takes the selected row and not a visible
  // one.
  EXPECT_TRUE(o->listCanvas_KeyDown(ret));
  EXPECT_EQ(chosen, std::vector<int64_t> {15});
  EXPECT_FALSE(o->IsOpen());
  EXPECT_EQ(o->TrueWindow(), nullptr) << "the list left the window";

  auto button = std::make_shared<ThemedBevelButton>();
  button->SetBounds(200, 10, 80, 22);
  win->AddControl(button, "bevel");
  button->AddRow("one");
  button->AddRow("two");
  int actions = 0;
  button->OnAction = [&](ThemedBevelButton&) { ++actions; };
  auto b = Open(button);
  EXPECT_EQ(b->mSelected, -1) << "a bevel button's list opens with no row selected";
  EXPECT_TRUE(b->listCanvas_KeyDown(up));
  EXPECT_EQ(b->mSelected, -1);
  EXPECT_TRUE(b->listCanvas_KeyDown(ret));
  EXPECT_EQ(actions, 0) << "Return with no row closes without a choice";
  EXPECT_FALSE(b->IsOpen());

  auto e = Open(button);
  // Down comes before Escape, so the silence that follows does not rest on a list no key has
  // touched.
  EXPECT_TRUE(e->listCanvas_KeyDown(down));
  EXPECT_TRUE(e->listCanvas_KeyDown(esc));
  EXPECT_FALSE(e->IsOpen());
  EXPECT_EQ(actions, 0) << "Escape tells the owner nothing";
}

TEST_F(DropdownTest, ReleaseChoosesTheRowUnderThePointer) {
  auto win = NewWindow();
  auto menu = Menu(*win, 10, 10, 150, 3, 2);
  auto o = Open(menu);
  // Below the top frame line, row 0 covers y 1 to 22 and row 1 covers 23 to 44, so 30 is in row 1
  // while the menu's selected row is 2.
  EXPECT_TRUE(o->listCanvas_MouseDown(5, 30));
  o->listCanvas_MouseMove(5, 30);
  EXPECT_EQ(o->mHover, 1);
  o->listCanvas_MouseExit();
  EXPECT_EQ(o->mHover, -1);
  // The hover was cleared just above, so the release must find its row from its own coordinates.
  o->listCanvas_MouseUp(5, 30);
  EXPECT_EQ(chosen, std::vector<int64_t> {1}) << "the row at the release, not the keyboard selection";
  EXPECT_FALSE(o->IsOpen());

  auto again = Open(menu);
  again->listCanvas_MouseUp(5, 30);
  EXPECT_EQ(chosen.size(), 1u) << "the same row again raises no Change";

  auto frame = Open(menu);
  // The list is 68 high and its rows end at y 66, so 67 is the bottom frame line and belongs to no
  // row.
  frame->listCanvas_MouseUp(5, 67);
  EXPECT_FALSE(frame->IsOpen()) << "a release on the bottom frame line closes";
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(DropdownTest, OnlyOneListIsOpenAndAnOwnerWithoutRowsOpensNone) {
  auto win = NewWindow();
  auto first = Open(Menu(*win, 10, 10, 150, 3));
  auto empty = Menu(*win, 10, 100, 150, 0);
  auto none = Open(empty);
  EXPECT_FALSE(none->IsOpen());
  EXPECT_TRUE(first->IsOpen()) << "a list with no rows leaves the open one open";
  auto second = Open(Menu(*win, 10, 200, 150, 2));
  EXPECT_FALSE(first->IsOpen());
  EXPECT_EQ(Globals::gActiveDropdown, second);
  EXPECT_TRUE(chosen.empty());
  // The first list no longer owns the slot, so closing it again must not clear the entry that now
  // holds the second.
  first->Dismiss(false);  // a second close does nothing
  EXPECT_EQ(Globals::gActiveDropdown, second);
}

TEST_F(DropdownTest, TheWatchKeepsTheOpeningPressAndClosesOnAnOutsidePress) {
  auto win = NewWindow();
  auto menu = Menu(*win, 10, 10, 150, 3);
  mouseDown = true;  // the press that opened the list is still held
  auto o = Open(menu);
  // The pointer is outside the list with the button held, which would close it if the watch were
  // already armed.
  mouseX = o->mScreenX - 50;
  mouseY = o->mScreenY;
  clock.Advance(200);
  EXPECT_TRUE(o->IsOpen()) << "not armed before the button was seen up";
  mouseDown = false;
  clock.Advance(50);
  EXPECT_TRUE(o->mArmed);
  // The list is 150 by 68, and both far edges still count as inside; 151 is the first column
  // outside. The closing press has to come last because the others need the list open.
  const struct {
    int64_t dx, dy;
    bool closes;
  } presses[] = {{5, 5, false}, {150, 68, false}, {0, 0, false}, {151, 10, true}};
  for (const auto& p : presses) {
    mouseX = o->mScreenX + p.dx;
    mouseY = o->mScreenY + p.dy;
    mouseDown = true;
    clock.Advance(50);
    clock.Advance(50);  // held: examined once
    mouseDown = false;
    clock.Advance(50);
    EXPECT_EQ(!o->IsOpen(), p.closes) << p.dx << "," << p.dy;
  }
  EXPECT_TRUE(chosen.empty()) << "an outside press chooses nothing";
  fw::DoEvents(0);
  // The test still holds the list through o, so the timer must have ended with the closing and not
  // with the list's destruction.
  EXPECT_TRUE(clock.timers_.empty()) << "the watch is gone with the list";
}

TEST_F(DropdownTest, AChangeHandlerThatClosesTheWindowLeavesNothingBehind) {
  auto win = NewWindow();
  auto menu = Menu(*win, 10, 10, 150, 3, 0);
  std::shared_ptr<ThemedDropdownOverlay> reopened;
  menu->OnChange = [&](ThemedPopupMenu&) { win->Close(); };
  auto o = Open(menu);
  std::weak_ptr<ThemedDropdownOverlay> weak = o;
  o.reset();  // as the owner does: only the program-wide slot holds it
  // The handler closes the window while this call is still running in the list, whose last lasting
  // reference was the slot. The list is checked for release only after events have run.
  Globals::gActiveDropdown->listCanvas_MouseUp(5, 30);
  EXPECT_TRUE(win->IsClosed());
  EXPECT_EQ(Globals::gActiveDropdown, nullptr);
  fw::DoEvents(0);
  EXPECT_TRUE(weak.expired()) << "the closed list is released";

  auto win2 = NewWindow();
  auto a = Menu(*win2, 10, 10, 150, 3, 0);
  auto b = Menu(*win2, 10, 100, 150, 3, 0);
  // If the first list cleared the slot after its handler returned, it would throw out the list the
  // handler had just opened.
  a->OnChange = [&](ThemedPopupMenu&) { reopened = Open(b); };
  auto first = Open(a);
  first->listCanvas_MouseUp(5, 30);
  EXPECT_FALSE(first->IsOpen());
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(reopened->IsOpen()) << "a list opened by the handler stays open";
  EXPECT_EQ(Globals::gActiveDropdown, reopened);
}

TEST_F(DropdownTest, TheInstalledListOpensFromTheMenuItself) {
  // The other tests present the list themselves; here the installation has to connect the menu to
  // it, so that an ordinary press opens it.
  InstallCustomControls();
  auto win = NewWindow();
  auto menu = Menu(*win, 10, 10, 150, 3, 1);
  ASSERT_TRUE(menu->Event_MouseDown(5, 5));
  // The slot is read after the release, so the click that opens the list must not close it as
  // well.
  menu->Event_MouseUp(5, 5);
  ASSERT_NE(Globals::gActiveDropdown, nullptr);
  EXPECT_EQ(Globals::gActiveDropdown->mOwner, menu);
  EXPECT_EQ(Globals::gActiveDropdown->mSelected, 1);
  EXPECT_EQ(Globals::gActiveDropdown->TrueWindow(), win.get());
}

}  // namespace
