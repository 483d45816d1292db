/*
 * Builds windows from table rows and checks that a row's kind picks the class, that its settings
 * reach the control, and that Tab passes over a control whose TabStop is off. A kind of the
 * program's own has to be registered before a row naming it is applied; afterwards the control is
 * found in the window by its row's name.
 */
#include "platform/gui/LayoutTable.h"

#include "platform/gui/Controls.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

// A control class of the program's own, made from a table row by its kind's name.
class Gauge : public fw::Canvas {
public:
  const char* KindName() const override { return "Gauge"; }
  // Not set by the table, so finding 7 later shows that the registered function made the object.
  int64_t level = 7;
};

TEST_F(GuiTest, RowsOfARegisteredKindMakeThatClass) {
  fw::LayoutTable::RegisterKind("Gauge", [] { return std::make_shared<Gauge>(); });
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
  fw::ControlSpec row;
  row.name = "gauge";
  row.kind = "Gauge";
  row.left = 5, row.top = 6, row.width = 50, row.height = 20;
  row.settings = {{"Transparent", "true"}};
  fw::LayoutTable::Apply(*w, {row});
  auto g = w->ControlAs<Gauge>("gauge");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->level, 7);
  EXPECT_TRUE(g->Transparent());
  EXPECT_EQ(g->Left(), 5);
  // An unknown kind throws instead of yielding a null or a plain control.
  EXPECT_THROW(fw::LayoutTable::Make("NoSuchKind"), fw::UnsupportedOperationException);
}

TEST_F(GuiTest, TabSkipsControlsThatAreNoTabStops) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 100);
  std::vector<fw::ControlSpec> rows(3);
  const char* names[] = {"first", "skipped", "last"};
  for (int i = 0; i < 3; ++i) {
    rows[size_t(i)].name = names[i];
    rows[size_t(i)].kind = "TextField";
    // Fields start at 10, 100 and 190, each 80 wide, so they stand side by side within the 300 of
    // the window.
    rows[size_t(i)].left = 10 + 90 * i;
    rows[size_t(i)].width = 80;
    rows[size_t(i)].tabIndex = i;
  }
  // The middle field keeps its tab index of 1 and would come next if the setting were ignored.
  rows[1].settings = {{"TabStop", "false"}};
  fw::LayoutTable::Apply(*w, rows);
  kc_test::ShowAndSettle(*w);
  auto first = w->ControlByName("first"), skipped = w->ControlByName("skipped"), last = w->ControlByName("last");
  EXPECT_FALSE(skipped->TabStop());
  first->SetFocus();
  fw::DoEvents(20);
  // Tab moves on from the focused control, so the start has to be certain before the key is sent.
  EXPECT_EQ(w->Focus(), first.get());
  kc_test::SendKey(*w, GDK_KEY_Tab, true);
  kc_test::SendKey(*w, GDK_KEY_Tab, false);
  // The window's own focus, so that another window in front changes nothing here.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->Focus() == last.get(); }, 10000));
  EXPECT_NE(w->Focus(), skipped.get());
  w->Close();
}

}  // namespace
