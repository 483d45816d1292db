/*
 * Checks the small four-picture button through direct calls. make() puts a 16 by 16 button at (10,
 * 5), and the tests feed it pointer positions and read back its pressed and hovered flags.
 * Presses, moves and releases change those flags, so the order of calls in a test decides what a
 * later call answers.
 */
#include "tests/ui/tabs/TabTestSupport.h"
#include "ui/tabs/LittleMiscButton.h"

namespace {
struct LittleButtonTest : kc_test::TabTest {
  std::shared_ptr<fw::Picture> pic(uint8_t grey) {
    auto p = fw::Picture::New(16, 16, 32);
    p->Graphics()->SetForeColor(fw::Color::RGB(grey, grey, grey));
    p->Graphics()->FillRect(0, 0, 16, 16);
    return p;
  }
  std::unique_ptr<LittleMiscButton> make() {
    auto b = std::make_unique<LittleMiscButton>(pic(200), pic(0), pic(60), pic(120));
    b->x = 10, b->y = 5;
    return b;
  }
};

TEST_F(LittleButtonTest, BothEdgesHitAndOnePixelBeyondDoesNot) {
  auto b = make();
  struct Case {
    int64_t x, y;
    bool hit;
  };
  // The far edges lie at 10 + 16 = 26 and 5 + 16 = 21, and both still count as a hit, so the area
  // is 17 pixels wide and high.
  const Case cases[] = {{10, 5, true}, {26, 21, true}, {27, 21, false}, {26, 22, false}, {9, 5, false}};
  for (const Case& c : cases) EXPECT_EQ(b->hit(c.x, c.y), c.hit) << c.x << "," << c.y;
  EXPECT_THROW(LittleMiscButton(nullptr, pic(0), pic(0), pic(0)), fw::NilObjectException);
}

TEST_F(LittleButtonTest, AnInvisibleButtonIgnoresPressesAndMovesButAReleaseClearsThePress) {
  auto b = make();
  ASSERT_TRUE(b->mouseDown(12, 8));
  ASSERT_TRUE(b->mouseMove(12, 8));
  b->visible = false;
  EXPECT_FALSE(b->mouseDown(12, 8));
  EXPECT_FALSE(b->mouseMove(50, 50));
  EXPECT_TRUE(b->isClicked());
  EXPECT_TRUE(b->isHovered()) << "flags kept while invisible";
  b->mouseUp(12, 8);
  EXPECT_FALSE(b->isClicked());
  auto canvas = fw::Picture::New(40, 40, 32);
  b->paint(*canvas->Graphics(), 0, 0);
  // (18, 13) is the middle of the button, 8 pixels in from (10, 5). Alpha 255 there is a pixel
  // that nothing was painted on.
  EXPECT_EQ(canvas->RGBSurface()->Pixel(18, 13).alpha, 255) << "an invisible button draws nothing";
}

TEST_F(LittleButtonTest, DraggingOffReleasesThePressedLookAndComingBackRestoresIt) {
  auto b = make();
  EXPECT_TRUE(b->mouseMove(12, 8));  // hover
  EXPECT_TRUE(b->mouseDown(12, 8));
  EXPECT_TRUE(b->mouseMove(40, 40)) << "the first move outside changes the state";
  EXPECT_FALSE(b->isClicked());
  EXPECT_TRUE(b->mouseMove(12, 8));
  EXPECT_EQ(b->mouseDrag(12, 8), b->mouseDown(12, 8));
  EXPECT_TRUE(b->isClicked());
  EXPECT_TRUE(b->mouseUp(-1, -1)) << "the pointer was over it at the last move";
  EXPECT_FALSE(b->isClicked());
  EXPECT_FALSE(b->isHovered());
  // A press without an earlier hover: the release reports no click.
  EXPECT_TRUE(b->mouseDown(12, 8));
  EXPECT_FALSE(b->mouseUp(-1, -1));
}
}  // namespace
