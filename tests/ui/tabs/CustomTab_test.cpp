/*
 * Tests a single tab without a strip: how its size follows from caption, close box and limits,
 * when its pictures are rebuilt or kept, and how it answers the mouse. Sizes are the fallback ones
 * used without artwork. Mouse positions are given in the strip's coordinates, so they include the
 * tab's own x.
 */
#include "tests/ui/tabs/TabTestSupport.h"
#include "ui/tabs/CustomTabGlobals.h"
#include "ui/tabs/LittleMiscButton.h"

namespace {
struct CustomTabTest : kc_test::TabTest {};

TEST_F(CustomTabTest, WithoutArtworkTheTabIsARectangleOfFallbackSizes) {
  CustomTab bare("", false, 0);
  EXPECT_EQ(bare.optimumSize(), 25);
  EXPECT_EQ(bare.height(), 22);
  CustomTab closable("", true, 0);
  // The close box adds its 16 pixels to the bare 25. It sits 6 pixels from the right edge, hence x
  // = 41 - 6 - 16 = 19.
  EXPECT_EQ(closable.optimumSize(), 41);
  ASSERT_TRUE(closable.closeButton());
  EXPECT_EQ(closable.closeButton()->y, 4);
  EXPECT_EQ(closable.closeButton()->x, 41 - 6 - 16);
  EXPECT_FALSE(closable.picture()->Mask(false)) << "no shaped mode without the mask pieces";
}

TEST_F(CustomTabTest, ARequestedWidthIsHeldBetweenEightyAndTheNaturalWidth) {
  CustomTab wide(std::string(15, 'W'), nullptr, true, 0);
  const int64_t natural = wide.optimumSize();
  ASSERT_GT(natural, 120);
  struct Case {
    int64_t asked, got;
  };
  const Case cases[] = {{30, 80}, {100, 100}, {500, natural}, {0, natural}};
  for (const Case& c : cases) {
    // A row asking 0 requests no width: it changes the caption and restores it, and expects the
    // natural width.
    if (c.asked > 0) wide.width(c.asked);
    else wide.caption(wide.caption() + "x"), wide.caption(std::string(15, 'W'));
    EXPECT_EQ(wide.width(), c.got) << c.asked;
  }
  // When the limits cross, the minimum wins: 100 is cut to the natural 41, then raised to 80.
  CustomTab narrow("", true, 0);  // natural 41
  narrow.width(100);
  EXPECT_EQ(narrow.width(), 80) << "wider than natural when the natural width is under 80";
  narrow.height(200);
  EXPECT_EQ(narrow.width(), 80);
  EXPECT_EQ(narrow.height(), 22) << "a height request goes to the width";
}

TEST_F(CustomTabTest, AnUnchangedRebuildKeepsThePicturesAndACaseChangeIsNoChange) {
  CustomTab tab("Lobby", nullptr, true, 0);
  const auto picture = tab.picture(), face = tab.face();
  tab.width(tab.width());
  // Captions are compared without regard to case, so the old spelling stays as well as the
  // pictures.
  tab.caption("LOBBY");
  EXPECT_EQ(tab.picture(), picture);
  EXPECT_EQ(tab.face(), face);
  EXPECT_EQ(tab.caption(), "Lobby");
  tab.ApplyTheme();
  EXPECT_NE(tab.face(), face) << "a forced rebuild makes new pictures";
  // Server names can be any length: the caption is cut before it is measured.
  CustomTab huge(std::string(5000, 'a'), false, 0);
  EXPECT_EQ(huge.caption().size(), 255u);
}

TEST_F(CustomTabTest, ALargeIconIsReplacedByASixteenSquareCopy) {
  // Not square on purpose: the copy must still measure 16x16.
  auto big = fw::Picture::New(32, 20, 32), small = fw::Picture::New(12, 12, 32);
  CustomTab a("x", big, false, 0);
  ASSERT_TRUE(a.icon());
  EXPECT_NE(a.icon(), big);
  EXPECT_EQ(a.icon()->Width(), 16);
  EXPECT_EQ(a.icon()->Height(), 16);
  CustomTab b("x", small, false, 0);
  EXPECT_EQ(b.icon(), small);
}

TEST_F(CustomTabTest, TheCloseBoxClosesOnlyWhenTheReleaseFollowsThePointerBackOnIt) {
  CustomTab tab("Lobby", nullptr, true, 0);
  tab.x(100);
  const int64_t cx = 100 + tab.closeButton()->x + 8, cy = tab.closeButton()->y + 8;
  struct Case {
    bool dragOff, comeBack, closes;
  };
  // The release is on the box in every row, yet the second does not close: the last drag position
  // decides, not the release point.
  const Case cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    tab.mouseMove(cx, cy);
    ASSERT_TRUE(tab.mouseDown(cx, cy));
    EXPECT_TRUE(tab.isClosing());
    if (c.dragOff) { EXPECT_TRUE(tab.mouseDrag(cx, 200)); }
    if (c.comeBack) { EXPECT_TRUE(tab.mouseDrag(cx, cy)); }
    EXPECT_EQ(tab.mouseUp(cx, cy), c.closes) << c.dragOff << c.comeBack;
    EXPECT_FALSE(tab.isClosing());
  }
  // The body: a release on the tab answers true, one off it false.
  ASSERT_TRUE(tab.mouseDown(105, 5));
  EXPECT_FALSE(tab.isClosing());
  EXPECT_TRUE(tab.mouseUp(105, 5));
  tab.mouseDown(105, 5);
  EXPECT_FALSE(tab.mouseUp(105, 300));
  // A tab at 100 thus also answers at x = 100 + width, one column more than its width.
  EXPECT_TRUE(tab.hit(100 + tab.width(), 0)) << "the right edge is inclusive";
  tab.enabled = false;
  EXPECT_FALSE(tab.hit(105, 5));
}
}  // namespace
