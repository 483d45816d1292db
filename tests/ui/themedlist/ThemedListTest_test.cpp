// The demo window in a real window under the X server, with pointer and key events put
// through the toolkit's event stream.
#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/themedlist/ThemedListTest.h"

namespace {

// Opens a fresh demo window for a test and keeps its list at hand. The mouse helpers take
// positions in the list's own coordinates, while ScreenPixel is given positions in the window.
struct DemoWindowTest : kc_test::ThemeGuiTest {
  std::shared_ptr<ThemedListTest> w;
  std::shared_ptr<ThemedList> list;
  void SetUp() override {
    ThemeGuiTest::SetUp();
    w = ThemedListTest::OpenNew();
    list = w->List1();
    kc_test::ShowAndSettle(*w);
  }
  void TearDown() override {
    // The hook is global to the menu class, so one left behind by Choose would answer the menus of
    // later tests.
    fw::MenuItem::PopUpTestHook = nullptr;
    // The list is let go before its window closes, so the fixture holds no reference to it past
    // the close.
    list.reset();
    if (w) w->Close();
    w.reset();
    ThemeGuiTest::TearDown();
  }
  std::string Status() { return w->status()->Text(); }
  // The list's own coordinates: view row i's middle.
  int64_t RowMid(int64_t i) { return list->RowY(i) + 12; }
  void Press(int64_t x, int64_t y, guint button = 1) {
    kc_test::SendMouse(*list, GDK_BUTTON_PRESS, double(x), double(y), button);
  }
  void Release(int64_t x, int64_t y, guint button = 1) {
    kc_test::SendMouse(*list, GDK_BUTTON_RELEASE, double(x), double(y), button);
  }
  // The toolkit holds the newest motion back until another event follows; a second one at
  // the same place hands the first on.
  void Move(int64_t x, int64_t y) {
    kc_test::SendMouse(*list, GDK_MOTION_NOTIFY, double(x), double(y));
    kc_test::SendMouse(*list, GDK_MOTION_NOTIFY, double(x), double(y));
  }
  // Answers the next context menus with the item of this caption, or with null when no item has
  // it. It must be called before the right press that opens the menu, and it stays in force until
  // another call or TearDown replaces it.
  void Choose(const std::string& caption) {
    fw::MenuItem::PopUpTestHook = [caption](fw::MenuItem& menu) -> std::shared_ptr<fw::MenuItem> {
      for (int64_t i = 0; i < menu.Count(); ++i)
        if (menu.ItemAt(i)->Caption() == caption) return menu.ItemAt(i);
      return nullptr;
    };
  }
};

TEST_F(DemoWindowTest, EachOpeningMakesANewWindowOf600Rows) {
  EXPECT_EQ(w->Title(), "ThemedList test");
  EXPECT_EQ(list->TotalRows(), 600);
  EXPECT_EQ(Status(), "600 rows. Drag to reorder (unsorted, no filter). Right click for the menu.");
  auto second = ThemedListTest::OpenNew();
  EXPECT_NE(second, w);
  EXPECT_EQ(second->List1()->TotalRows(), 600);
  second->Close();

  const struct {
    int64_t i;
    const char *code, *name, *room;
    bool dimmed, blue;
  } rows[] = {{0, "0", "Sorvelina 0", "Main Gate", true, true}, {1, "3", "Carlos 1", "Pool", false, false},
              {4, "0", "luna 4", "Main Gate", false, false},     {11, "1", "Taro 11", "Pool", true, false},
              {17, "3", "Pixel 17", "Pool", false, true},       {34, "2", "Orjan 34", "Main Gate", false, true}};
  // ModelRowAt counts rows in the order they were added, whatever the view shows. Among the picked
  // rows the dimmed ones, 0 and 11, are multiples of 11 and the blue ones, 0, 17 and 34, multiples
  // of 17, so row 0 is both.
  for (const auto& k : rows) {
    auto r = list->ModelRowAt(k.i);
    EXPECT_EQ(r->Cell(0), k.code) << k.i;
    EXPECT_EQ(r->Cell(1), k.name) << k.i;
    EXPECT_EQ(r->Cell(2), k.room) << k.i;
    EXPECT_EQ(r->Dimmed, k.dimmed) << k.i;
    EXPECT_EQ(r->HasTextColor, k.blue) << k.i;
    if (k.blue) { EXPECT_EQ(r->TextColor, fw::Color::RGB(0x00, 0x66, 0xCC)) << k.i; }
    EXPECT_EQ(r->Tag.IntegerValue(), k.i);
  }
  EXPECT_EQ(list->ColumnWidth(0), 30);
  // 40 % of the list less its scroll bar; the window may have opened wider for its status.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return list->ColumnWidth(2) == (list->Width() - 14) * 40 / 100; }, 10000))
      << list->ColumnWidth(2) << " of " << list->Width();
  // Row 0's status dot as the screen shows it: red, centred in the "#" column. Another test
  // program's window may lie over it for a moment, or the paint may come late: waited for.
  kc_test::RunLoopUntil([&] { return kc_test::ScreenPixel(*w, 15, int(38 + 24 + 12)) == kc_test::Rgb {0xE0, 0x45, 0x3B}; },
                        10000);
  // Read again after the wait, whose result is dropped, so that a failure prints the colour found.
  // x 15 is the middle of the 30 pixel column, and y adds the header's 24 and half a row to 38.
  const auto dot = kc_test::ScreenPixel(*w, 15, int(38 + 24 + 12));
  EXPECT_EQ(dot, (kc_test::Rgb {0xE0, 0x45, 0x3B}));
}

TEST_F(DemoWindowTest, TheFilterBoxFiltersByName) {
  w->filter()->SetText("zzz");
  fw::DoEvents(20);
  EXPECT_EQ(list->RowCount(), 0);
  EXPECT_EQ(list->EmptyText(), "Nobody matches the filter.");
  // The capitals still find "luna 4", so the match ignores case. One name in twelve is a luna,
  // which gives 600 / 12 = 50 rows.
  w->filter()->SetText("LUNA");
  fw::DoEvents(20);
  EXPECT_EQ(list->RowCount(), 50);
  EXPECT_EQ(list->RowAt(0)->Cell(1), "luna 4");
  // A drag while filtered is refused.
  Press(100, RowMid(0));
  // Two rows are 48 pixels, far beyond the distance that starts a drag, so the filter is what
  // refuses it.
  Move(100, RowMid(2));
  Release(100, RowMid(2));
  EXPECT_EQ(Status(), "Filtered: clear the filter, then drag.");
  w->filter()->SetText("");
  fw::DoEvents(20);
  EXPECT_EQ(list->RowCount(), 600);
}

TEST_F(DemoWindowTest, AHeaderClickSortsAndADragIsThenRefused) {
  // y 12 is inside the header, and x 100 is past the 30 pixels of column 0, so the press sorts by
  // column 1.
  Press(100, 12);
  Release(100, 12);
  EXPECT_EQ(list->SortColumn(), 1);
  EXPECT_EQ(list->RowAt(0)->Cell(1), "Amber 105");  // "Amber 105" < "Amber 117" < ... < "Amber 9"
  Press(100, RowMid(1));
  Move(100, RowMid(3));
  Release(100, RowMid(3));
  EXPECT_EQ(Status(), "Sorted: click the header until its arrow goes away, then drag.");
  Choose("Send to the top");
  Press(100, RowMid(2), 3);
  Release(100, RowMid(2), 3);
  EXPECT_EQ(Status(), "Here only unsorted and unfiltered; the users window will do it either way (server order).");
}

TEST_F(DemoWindowTest, DraggingReordersTheRows) {
  Press(100, RowMid(1));
  // The first move goes 8 pixels to start the drag, and the second sets the drop point at the
  // boundary before view row 4. With row 1 taken out, the rows behind it move up by one, so it
  // lands at index 3.
  Move(100, RowMid(1) + 8);
  Move(100, list->HeaderH() + 24 * 4);
  Release(100, list->HeaderH() + 24 * 4);
  EXPECT_EQ(Status(), "Dragged 1 to before row 4");
  EXPECT_EQ(list->RowAt(3)->Cell(1), "Carlos 1");
  EXPECT_EQ(list->RowAt(1)->Cell(1), "Mika 2");
}

TEST_F(DemoWindowTest, MenuMovesAndTheReloadKeepsTheSelection) {
  list->SetSelectedIndex(5);
  // Setting the flag directly adds row 9 to the selection without moving the current row. The
  // right press on row 5 then finds it selected already and keeps both.
  list->RowAt(9)->Selected = true;
  Choose("Send to the bottom");
  Press(100, RowMid(5), 3);
  Release(100, RowMid(5), 3);
  EXPECT_EQ(Status(), "Sent 2 to the bottom");
  EXPECT_EQ(list->RowAt(598)->Cell(1), "Pixel 5");
  EXPECT_EQ(list->RowAt(599)->Cell(1), "Amber 9");
  const int64_t top = list->ScrollTop();
  // The bottom of row 598 is at 599 * 24, so the view scrolled just far enough to show that row
  // whole. Row 599 is still below the view.
  EXPECT_EQ(top, 599 * 24 - list->ViewH()) << "scrolled to the first of them";
  Choose("Reload, keeping the selection");
  Press(100, RowMid(598), 3);  // on a selected row: the selection stays
  Release(100, RowMid(598), 3);
  EXPECT_EQ(Status(), "Reloaded: 2 kept selected, scroll kept");
  // The reload builds the rows in their first order, so Pixel 5 is back at index 5. The selection
  // follows the rows and not their positions: 598 and 599 were selected before, 5 and 9 are now.
  EXPECT_EQ(list->RowAt(5)->Cell(1), "Pixel 5");
  EXPECT_EQ(list->SelectedCount(), 2);
  EXPECT_TRUE(list->RowAt(9)->Selected);
  EXPECT_EQ(list->ScrollTop(), top);
}

TEST_F(DemoWindowTest, GoButtonActionAndTooltip) {
  // 20 pixels in from the right edge of column 2, which falls on the row's Go button.
  const int64_t goX = list->ColumnWidth(0) + list->ColumnWidth(1) + list->ColumnWidth(2) - 20;
  list->SetSelectedIndex(3);
  Move(goX, RowMid(0));
  EXPECT_EQ(list->HelpTag(), "Go to Main Gate");
  Move(60, RowMid(1));
  EXPECT_EQ(list->HelpTag(), "Carlos 1");
  Press(goX, RowMid(0));
  Release(goX, RowMid(0));
  EXPECT_EQ(Status(), "Go to: Main Gate");
  EXPECT_EQ(list->SelectedIndex(), 3) << "the button leaves the selection alone";
  Press(60, RowMid(4));
  Release(60, RowMid(4));
  EXPECT_EQ(Status(), "1 selected");
  // The key is sent to the window, not to the list, and acts on row 4, which the click before it
  // selected.
  kc_test::SendKey(*w, GDK_KEY_Return, true);
  kc_test::SendKey(*w, GDK_KEY_Return, false);
  EXPECT_EQ(Status(), "Action (double click or Enter): luna 4");
}

}  // namespace

namespace {

TEST_F(DemoWindowTest, AHeldScrollArrowRepeatsOnTheRealTimer) {
  // The bar is 14 pixels wide, so 7 from the right is its middle, and 4 from the bottom is on the
  // lower arrow.
  const int64_t x = list->Width() - 7, y = list->Height() - 4;
  Press(x, y);
  EXPECT_EQ(list->ScrollTop(), 24) << "one row at the press";
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return list->ScrollTop() >= 24 * 4; }, 20000)) << "then repeating";
  Release(x, y);
  // Read after the release, because the number of repeats up to then depends on how fast the
  // machine runs. The 200 ms of events that follow would let a timer still running scroll further.
  const int64_t top = list->ScrollTop();
  fw::DoEvents(200);
  EXPECT_EQ(list->ScrollTop(), top) << "the release stops it";
  EXPECT_FALSE(list->TimerRunning());
}

}  // namespace
