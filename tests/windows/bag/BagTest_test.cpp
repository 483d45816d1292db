// The grid test window as "~xt bagtest" opens it, over a bag on disk and shown on the
// display: its search field filters without regard to case, and the grid's actions only say
// in the status line what would happen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

#include "platform/gui/Label.h"
#include "platform/gui/TextField.h"
#include "props/PropCatagory.h"
#include "tests/support/BagFiles.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/windows/bag/WindowOnBag.h"
#include "windows/bag/BagTest.h"
#include "windows/bag/PropGrid.h"

namespace {

namespace bf = kc_test::bagfiles;

struct BagTestOnBag : bagtest::WindowOnBag<BagTest> {
  kc_test::XObserver x;
  std::optional<kc_test::XObserver::WindowId> id;

  void SetUp() override {
    WindowOnBag::SetUp();
    // Newest first in the grid: "Blue boots" at view position 0, "Red && hat" at 1, "ΟΔΟΣ lamp" at 3.
    const std::vector<bf::Prop> props = {{"ΟΔΟΣ lamp", 61, 0x61u, 50, 60, 70},
                                         {"οδος sign", 62, 0x62u, 60, 70, 80},
                                         {"Red && hat", 63, 0x63u, 200, 30, 30},
                                         {"Blue boots", 64, 0x64u, 30, 30, 200}};
    bf::WriteBag(bag(), props, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2, 3}}});
    reopen();
    w = BagTest::OpenNew();
    ASSERT_TRUE(x.Ok());
    ASSERT_TRUE(kc_test::RunLoopUntil(
        [&] { return (id = x.MappedWindowTitled(getpid(), "PropGrid test (read only)")).has_value(); }, 10000));
    ASSERT_TRUE(x.Focus(*id));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.HasFocus(*id); }, 10000));
  }
  std::string status() const { return w->status()->Text(); }
  bool statusBecomes(const std::string& text) {
    return kc_test::RunLoopUntil([&] { return status() == text; }, 10000);
  }
  // The middle of the grid's cell at a view position, in the window's pixels: the grid sits
  // at 0, 38 and is 380 wide, so five cells of 66 are centred at a margin of 25.
  static std::pair<int, int> Cell(int position) { return {25 + position * 66 + 33, 38 + 33}; }
};

TEST_F(BagTestOnBag, TheSearchFieldFiltersByNameWithoutRegardToCase) {
  EXPECT_EQ(status(), "Bag: 4 props");
  ASSERT_TRUE(x.Click(*id, 60, 19));  // into the search field, as a person does
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->search()->HasFocus(); }, 10000));
  ASSERT_TRUE(x.TypeText("HAT"));
  ASSERT_TRUE(statusBecomes("1 shown")) << status();
  EXPECT_EQ(w->grid()->PropName(w->grid()->CatIndexAt(0)), "Red && hat");

  // Letters the keyboard of the display cannot type: a final sigma meets its capital.
  const struct {
    const char* filter;
    const char* says;
  } cases[] = {{"οδος", "2 shown"}, {"ΟΔΟΣ", "2 shown"}, {"LAMP", "1 shown"}, {"xyz", "0 shown"}, {"", "4 shown"}};
  for (const auto& c : cases) {
    w->search()->SetText(c.filter);
    EXPECT_EQ(status(), c.says) << c.filter;
  }
}

TEST_F(BagTestOnBag, TheGridsActionsOnlySayWhatWouldHappen) {
  auto [ex, ey] = Cell(4);
  ASSERT_TRUE(x.RightClick(*id, ex, ey));
  ASSERT_TRUE(statusBecomes("Right click on empty space")) << status();
  auto [px, py] = Cell(0);
  ASSERT_TRUE(x.RightClick(*id, px, py));
  ASSERT_TRUE(statusBecomes("Right click: Blue boots (1 selected)")) << status();
  // A prop's name shows as written, as the toolkit's label holds it.
  auto [rx, ry] = Cell(1);
  ASSERT_TRUE(x.RightClick(*id, rx, ry));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::ShownText(*w->status()) == "Right click: Red && hat (1 selected)"; }, 10000))
      << kc_test::ShownText(*w->status());
  ASSERT_TRUE(x.RightClick(*id, px, py));
  ASSERT_TRUE(statusBecomes("Right click: Blue boots (1 selected)")) << status();
  ASSERT_TRUE(x.PressKey("Delete"));
  ASSERT_TRUE(statusBecomes("Delete: would send 1 to the Trash")) << status();
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(statusBecomes("Enter / double click: would wear Blue boots")) << status();
  ASSERT_TRUE(x.PressKey("Right", false, true));
  ASSERT_TRUE(statusBecomes("2 selected of 4")) << status();

  // A right click is contextual with Control held too; Control with the left button adds.
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  auto [qx, qy] = Cell(3);
  pointer.HoldKey(0xffe3, true);  // Control
  const bool right = pointer.Click(*id, qx, qy, 3);
  pointer.HoldKey(0xffe3, false);
  ASSERT_TRUE(right);
  ASSERT_TRUE(statusBecomes("Right click: ΟΔΟΣ lamp (1 selected)")) << status();
  auto [lx, ly] = Cell(1);
  pointer.HoldKey(0xffe3, true);
  const bool left = pointer.Click(*id, lx, ly, 1);
  pointer.HoldKey(0xffe3, false);
  ASSERT_TRUE(left);
  ASSERT_TRUE(statusBecomes("2 selected of 4")) << status();

  EXPECT_EQ(PropM::PropCatagories[1]->propCount(), 3) << "nothing left the bag";
  EXPECT_EQ(PropM::PropCatagories[0]->propCount(), -1) << "nothing went to the trash";
}

}  // namespace
