/*
 * Tests how controls nest in panels and containers, how tab panels and range controls report
 * changes, and how late children are stacked. Windows are shown for real, and positions are read
 * back once the loop has settled. Mapping, layout and painting happen in later turns of the loop,
 * so many checks poll through RunLoopUntil instead of looking once. The stacking test goes
 * furthest: it reads pixels from the screen and clicks with the display's pointer.
 */
#include "platform/gui/ContainerControl.h"

#include "platform/gui/Controls.h"
#include "platform/gui/LayoutTable.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/XPointer.h"

#include <gdk/gdkx.h>
#include "platform/draw/Graphics.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, ContainersPlaceTheirChildrenInsideThem) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
  fw::ControlSpec panel;
  panel.name = "pages";
  panel.kind = "PagePanel";
  panel.left = 100, panel.top = 50, panel.width = 200, panel.height = 150;
  panel.settings = {{"PanelCount", "2"}};
  fw::ControlSpec onPage1;
  onPage1.name = "second";
  onPage1.kind = "Label";
  onPage1.parent = "pages";
  // Pages count from 0, so this label is on the second of the two and stays unmapped until the
  // panel's value becomes 1.
  onPage1.page = 1;
  onPage1.left = 10, onPage1.top = 20, onPage1.width = 50, onPage1.height = 15;
  fw::LayoutTable::Apply(*w, {panel, onPage1});

  // A container built on its own, then embedded on page 0 of the panel.
  auto box = std::make_shared<fw::ContainerControl>();
  box->SetBounds(0, 0, 120, 80);
  auto inner = std::make_shared<fw::PushButton>();
  inner->SetBounds(5, 6, 40, 20);
  box->AddControl(inner, "inner");
  bool opened = false;
  inner->OnOpen = [&](fw::Control&) { opened = true; };
  kc_test::ShowAndSettle(*w);
  auto pages = w->ControlAs<fw::PagePanel>("pages");
  // The window is already showing here, so the button's OnOpen has to come from the embedding and
  // the loop turns after it.
  box->EmbedWithinPanel(*pages, 0, 30, 40, 120, 80);
  fw::DoEvents(50);
  EXPECT_TRUE(opened);
  // The control was added as "inner"; names are found whatever their case.
  EXPECT_EQ(box->ControlByName("INNER"), inner);
  EXPECT_EQ(inner->TrueWindow(), w.get());
  auto a = kc_test::PlacedAt(*inner);
  // Offsets add up through the nesting: 100 for the panel, 30 for the box and 5 for the button
  // give x = 135, and likewise y = 96.
  EXPECT_EQ(a.x, 100 + 30 + 5);
  EXPECT_EQ(a.y, 50 + 40 + 6);
  EXPECT_EQ(a.width, 40);
  EXPECT_FALSE(gtk_widget_get_mapped(static_cast<GtkWidget*>(w->ControlByName("second")->Handle())));
  pages->SetValue(1);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return gtk_widget_get_mapped(static_cast<GtkWidget*>(w->ControlByName("second")->Handle())); }));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    auto b = kc_test::PlacedAt(*w->ControlByName("second"));
    return b.x == 110 && b.y == 70 && b.width == 50;
  }));
  bool closed = false;
  box->OnClose = [&](fw::Control&) { closed = true; };
  box->Close();
  EXPECT_TRUE(closed);
  EXPECT_EQ(box->TrueWindow(), nullptr);
  w->Close();
}

TEST_F(GuiTest, TabPanelsTakeCaptionsAndReportTheChosenTab) {
  auto w = std::make_shared<fw::Window>();
  fw::ControlSpec tabs;
  tabs.name = "tabs";
  tabs.kind = "TabPanel";
  tabs.width = 300, tabs.height = 200;
  // The tab character parts the captions, and their number alone sets the page count, as no
  // PanelCount is given.
  tabs.settings = {{"Captions", "Users\tRooms"}};
  fw::LayoutTable::Apply(*w, {tabs});
  auto t = w->ControlAs<fw::TabPanel>("tabs");
  EXPECT_EQ(t->PageCount(), 2);
  EXPECT_EQ(t->Caption(1), "Rooms");
  int64_t changedTo = -1;
  t->OnChange = [&](fw::PagePanel& p) { changedTo = p.Value(); };
  kc_test::ShowAndSettle(*w);
  // Setting the value from code reports the change too, and at once: no loop turn lies between
  // this call and the check.
  t->SetValue(1);
  EXPECT_EQ(changedTo, 1);
  w->Close();
}

TEST_F(GuiTest, SlidersReportEveryChangeWithinTheirRange) {
  auto s = std::make_shared<fw::Slider>();
  s->SetMinimum(10);
  s->SetMaximum(20);
  std::vector<int64_t> seen;
  // Set after the range, so that only the four assignments below are recorded. The handler sees
  // the clamped value: 25 arrives as 20 and 5 as 10.
  s->OnValueChanged = [&](fw::RangeControl& r) { seen.push_back(r.Value()); };
  for (int64_t v : {15, 25, 5, 12}) s->SetValue(v);
  EXPECT_EQ(seen, (std::vector<int64_t> {15, 20, 10, 12}));
  auto bar = std::make_shared<fw::ScrollBar>();
  bar->SetMaximum(100);
  // The page step must not shorten the reachable range: the bar still gets to 100, not to 90.
  bar->SetPageStep(10);
  bar->SetValue(100);
  EXPECT_EQ(bar->Value(), 100);
  EXPECT_EQ(bar->Maximum(), 100);
}

}  // namespace

namespace {
using kc_test::GuiTest;

// Builds a canvas that fills itself with one colour and counts the presses it gets. Colour and
// width are copied, because painting happens after this function has returned; the counter is held
// by reference and must live as long as clicks can arrive.
std::shared_ptr<fw::Canvas> filled(int64_t left, int64_t width, fw::Color colour, int& presses) {
  auto c = std::make_shared<fw::Canvas>();
  c->SetBounds(left, 0, width, 100);
  c->OnPaint = [colour, width](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    g.SetForeColor(colour);
    g.FillRect(0, 0, width, 100);
  };
  c->OnMouseDown = [&presses](fw::Canvas&, int64_t, int64_t) {
    ++presses;
    return true;
  };
  return c;
}

// A child made after the window is on screen, under one made before it: it shows and
// takes clicks only where the upper one leaves it room, as if it had always been there,
// also after it was hidden and shown again.
TEST_F(GuiTest, AChildAddedLateUnderAnotherStaysUnderIt) {
  kc_test::DisplayPointerLock pointerLock;  // no other test program moves the pointer meanwhile
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 100);
  auto box = std::make_shared<fw::ContainerControl>();
  box->SetBounds(0, 0, 300, 100);
  w->AddControl(box, "box");
  int upperPresses = 0, lowerPresses = 0, topPresses = 0;
  auto upper = filled(0, 100, fw::Color::RGB(255, 0, 0), upperPresses);
  box->AddControl(upper, "upper");
  kc_test::ShowAndSettle(*w);
  // Upper covers x 0 to 100, lower 50 to 200 and top 180 to 280, so the overlaps are 50 to 100 and
  // 180 to 200. The probes at 75 and 190 lie in them, 150 on lower alone.
  auto lower = filled(50, 150, fw::Color::RGB(0, 0, 255), lowerPresses);
  // Naming upper as the last argument slots the new child in beneath it. Without that argument a
  // child goes to the end of the list, which is the top.
  box->AddControl(lower, "lower", -1, upper.get());
  auto top = filled(180, 100, fw::Color::RGB(0, 255, 0), topPresses);
  box->AddControl(top, "top");
  EXPECT_EQ(box->Controls().front(), lower);
  EXPECT_EQ(box->Controls().back(), top);
  auto shows = [&](int x, int y, kc_test::Rgb c) {
    return kc_test::RunLoopUntil([&] { return kc_test::ScreenPixel(*w, x, y) == c; }, 20000);
  };
  struct Case {
    int x;
    kc_test::Rgb colour;
    int* presses;
  };
  kc_test::XPointer pointer;
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  const unsigned long xid = gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle())));
  const Case cases[] = {
      {75, {255, 0, 0}, &upperPresses},    // both: the one designed on top
      {150, {0, 0, 255}, &lowerPresses},   // the late one alone
      {190, {0, 255, 0}, &topPresses},     // a late one added on top covers it
  };
  // The late ones drawn first, so that the upper one's colour is not merely the old picture.
  ASSERT_TRUE(shows(150, 50, {0, 0, 255}));
  ASSERT_TRUE(shows(190, 50, {0, 255, 0}));
  // Showing a child again could bring it back above its neighbours, so the stacking is judged only
  // after this round.
  lower->SetVisible(false);
  fw::DoEvents(30);
  lower->SetVisible(true);
  ASSERT_TRUE(shows(150, 50, {0, 0, 255}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_TRUE(shows(c.x, 50, c.colour));
    const int before = *c.presses;
    ASSERT_TRUE(pointer.Click(xid, c.x, 50));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return *c.presses == before + 1; }, 20000));
  }
  // The loop waits just for the expected counter; a total of three shows that no click reached a
  // second canvas as well.
  EXPECT_EQ(upperPresses + lowerPresses + topPresses, 3);
  w->Close();
}

}  // namespace
