// The door shape window: its fields' numbers, the kinds' fields, and the keys that create
// and cancel, typed into the real window on the display.
#include "windows/layouthelper/DoorShapeWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/gui/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedPopupMenu.h"

namespace {

// Checks number and shape reading through static calls that need no window, then opens the real
// window and drives it through its controls and the keyboard. The fixture starts the application,
// shows a fresh window for each of its tests and waits until it is on screen, since the typed keys
// need a mapped window that can take focus. Field tests set a kind, call UpdateFields and read the
// controls back. Key tests send chords, wait for the window to close and then judge the outcome by
// its public shape, which stays empty after a cancel.
TEST(DoorShapeFields, NumbersAreTrimmedCutAndHeld) {
  struct Case {
    const char* text;
    int64_t min, max, fallback, want;
  } cases[] = {
      {"3", 4, 5000, 120, 4},      {"abc", 4, 5000, 120, 120}, {"", 4, 5000, 120, 120},
      {" 200 ", 4, 5000, 120, 200}, {"12.9", 4, 5000, 120, 12},  {"-50", 4, 5000, 120, 4},
      {"99999", 4, 5000, 120, 5000}, {"9e99", 4, 5000, 120, 5000}, {"-9e99", 4, 5000, 120, 4},
      {"nan", 4, 5000, 120, 120},  {"-4000", -3600, 3600, 0, -3600},
  };
  // Bounds are inclusive and the fallback is for text that holds no number: "3" becomes the
  // minimum 4, not 120. Fractions are cut, so "12.9" gives 12, and "9e99", too large for int64_t,
  // is held at 5000.
  for (const auto& c : cases) EXPECT_EQ(DoorShapeWindow::NumberIn(c.text, c.min, c.max, c.fallback), c.want) << c.text;
}

TEST(DoorShapeFields, EachKindReadsItsOwnMeasures) {
  // After the kind come the texts for points, thickness, width, height and turn, in that order. A
  // circle's 100 points are held at 48 and its 3 raised to 8, while empty text takes the kind's
  // own default, 24 here and 5 for a star.
  auto circle = DoorShapeWindow::Read("circle", "100", "45", "120", "80", "0");
  EXPECT_EQ(circle.count, 48);
  EXPECT_EQ(DoorShapeWindow::Read("circle", "3", "", "", "", "").count, 8);
  EXPECT_EQ(DoorShapeWindow::Read("circle", "", "", "", "", "").count, 24);
  EXPECT_EQ(DoorShapeWindow::Read("star", "", "", "", "", "").count, 5);
  EXPECT_EQ(DoorShapeWindow::Read("rect", "40", "", "", "", "").count, 4) << "the field is not read";
  const auto m = DoorShapeWindow::Read("arrow", "", "5", "3", "99999", "-4000");
  EXPECT_EQ(m.thickness, 10);
  EXPECT_EQ(m.width, 4);
  EXPECT_EQ(m.height, 5000);
  EXPECT_EQ(m.turn, -3600);
  EXPECT_EQ(DoorShapeWindow::Read("rect", "", "95", "", "", "").thickness, 90) << "read while disabled too";
}

class DoorShapeWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    w = std::make_shared<DoorShapeWindow>();
    w->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  }
  void TearDown() override {
    // The key tests close the window themselves, so it is closed here only if still open.
    if (w && !w->IsClosed()) w->Close();
    fw::DoEvents(20);
  }
  // A key typed into the window as a person's keyboard sends it.
  void Type(std::initializer_list<unsigned long> chord) {
    // The process id keeps a window of the same title in another process from being picked.
    auto id = x.MappedWindowTitled(getpid(), "New Door with Shape");
    ASSERT_TRUE(id);
    ASSERT_TRUE(x.FocusSteadily(*id));
    // Puts the focus in a text field, so the keys must create or cancel from where a user would be
    // typing.
    w->txtWidth()->SetFocus();
    fw::DoEvents(50);
    keys.TypeChord(chord);
  }
  std::shared_ptr<DoorShapeWindow> w;
  kc_test::XObserver x;
  kc_test::XPointer keys;
};

TEST_F(DoorShapeWindowTest, OpensOnARectangleAndEachKindEnablesItsFields) {
  EXPECT_EQ(w->Kind(), "rect");
  EXPECT_EQ(w->txtPoints()->Text(), "");
  EXPECT_FALSE(w->txtPoints()->Enabled());
  EXPECT_FALSE(w->lblPoints()->Enabled());
  EXPECT_EQ(w->txtThick()->Text(), "45");
  EXPECT_FALSE(w->txtThick()->Enabled());
  EXPECT_EQ(w->txtWidth()->Text(), "120");
  const auto rect = w->CurrentShape();
  int64_t maxX = 0, maxY = 0;
  // The shape is a flat list of x, y pairs, so the loop steps by two and needs i + 1 in range.
  for (size_t i = 0; i + 1 < rect.size(); i += 2) maxX = std::max(maxX, rect[i]), maxY = std::max(maxY, rect[i + 1]);
  EXPECT_EQ(maxX, 120);
  EXPECT_EQ(maxY, 80);

  w->popShape()->SetListIndex(2);  // Star
  w->UpdateFields();
  EXPECT_EQ(w->txtPoints()->Text(), "5");
  EXPECT_TRUE(w->txtPoints()->Enabled());
  EXPECT_TRUE(w->txtThick()->Enabled());
  EXPECT_EQ(w->CurrentShape().size(), 20u) << "five outer and five inner corners";
  // A count other than the default of 5 shows that changing the kind resets the field instead of
  // carrying 7 over.
  w->txtPoints()->SetText("7");
  w->popShape()->SetListIndex(1);  // Polygon: the count starts again
  w->UpdateFields();
  EXPECT_EQ(w->txtPoints()->Text(), "5");
  w->popShape()->SetListIndex(3);  // Arrow
  w->UpdateFields();
  EXPECT_EQ(w->txtPoints()->Text(), "");
  EXPECT_TRUE(w->txtThick()->Enabled());
}

TEST_F(DoorShapeWindowTest, ReturnCreatesEscapeCancelsControlReturnDoesNothing) {
  // Keys arrive in order: once Escape has closed the window, Control+Return was seen first.
  Type({0xffe3, 0xff0d});
  Type({0xff1b});
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 10000)) << "Escape did not cancel";
  EXPECT_TRUE(w->shape.empty()) << "Control+Return created";

  // A closed window cannot show a second result, so Return gets a new one, which TearDown then
  // looks after.
  w = std::make_shared<DoorShapeWindow>();
  w->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
  Type({0xff0d});
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed(); }, 10000)) << "Return did not create";
  // Six numbers are three corners, the fewest that enclose an area.
  EXPECT_GE(w->shape.size(), 6u);
}

}  // namespace
