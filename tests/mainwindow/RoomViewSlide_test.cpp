/*
 * Checks how the keyboard slides things about the room. The first test gives Compute a key code,
 * modifiers and a set of held raw keys and checks the single step that results. The others go
 * through the real room view, where the step moves the own avatar or, while spots are edited, the
 * chosen spot. Hold replaces the global key query, so no real key has to be pressed.
 */
#include "mainwindow/roomview/RoomViewSlide.h"

#include <gtest/gtest.h>

#include <set>

#include "core/GlobalsHelpers.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/TextField.h"
#include "room/model/DoorInfo.h"
#include "room/model/UserInfo.h"
#include "tests/mainwindow/RoomViewFixture.h"

namespace {
using namespace kc_test;
using RoomViewSlide::Compute;

// Made-up raw codes for the held arrows. They are separate from the character codes 28 to 31,
// which arrive as the typed key.
constexpr int64_t kL = 123, kR = 124, kD = 125, kU = 126;

// A plain step is 4, and alt or editing makes it 1; shift raises it to 10 only while editing. The
// typed arrow and held arrows add up, and opposite ones cancel. Diagonal keys count only when
// there is no arrow, home before page down.
TEST(RoomViewSlideTest, ArrowsAndHeldKeysCombineIntoOneStep) {
  struct Case {
    const char* name;
    int64_t code;
    bool alt, shift, editing;
    std::set<int64_t> held;
    int64_t dx, dy;
    bool diagonal;
  };
  const Case cases[] = {
      {"up while right is held", 30, false, false, false, {kR}, 4, -4, false},
      {"a letter while down is held", 'q', false, false, false, {kD}, 0, 4, false},
      {"left and right cancel", 'q', false, false, false, {kL, kR}, 0, 0, false},
      {"alt down", 31, true, false, false, {}, 0, 1, false},
      {"shift down, not editing", 31, false, true, false, {}, 0, 4, false},
      {"down, editing", 31, false, false, true, {}, 0, 1, false},
      {"shift down, editing", 31, false, true, true, {}, 0, 10, false},
      {"home held", 'q', false, false, false, {RoomViewSlide::kHome}, -4, -4, true},
      {"page up held", 'q', false, false, false, {RoomViewSlide::kPageUp}, 4, -4, true},
      {"end held, editing", 'q', false, false, true, {RoomViewSlide::kEnd}, -1, 1, true},
      {"page down held", 'q', false, false, false, {RoomViewSlide::kPageDown}, 4, 4, true},
      {"home loses to page down? no: home first", 'q', false, false, false,
       {RoomViewSlide::kHome, RoomViewSlide::kPageDown}, -4, -4, true},
      {"an arrow beats a diagonal key", 28, false, false, false, {RoomViewSlide::kHome}, -4, 0, false},
      {"nothing", 'q', false, false, false, {}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomViewSlide::Keys k;
    k.code = c.code;
    k.alt = c.alt;
    k.shift = c.shift;
    k.editing = c.editing;
    k.held = [&](int64_t raw) { return c.held.count(raw) > 0; };
    k.rawLeft = kL, k.rawRight = kR, k.rawDown = kD, k.rawUp = kU;
    const auto s = Compute(k);
    EXPECT_EQ(s.dx, c.dx);
    EXPECT_EQ(s.dy, c.dy);
    EXPECT_EQ(s.diagonalKey, c.diagonal);
  }
}

// The real window's room view over a room with an own avatar and one spot.
class SlideTest : public RoomViewTest {
protected:
  // The base set-up has to run first, as it creates the window and the room used here. The
  // operator menu is added if it is missing, because the edit test and TearDown both use its
  // authoring item.
  void SetUp() override {
    RoomViewTest::SetUp();
    savedKeys_ = Globals::Keys;
    Globals::Keys[Globals::kLeft] = kL;
    Globals::Keys[Globals::kRight] = kR;
    Globals::Keys[Globals::kDown] = kD;
    Globals::Keys[Globals::kUp] = kU;
    room->currentUser = std::make_shared<UserInfo>();
    room->currentUser->parentroom = room.get();
    room->currentUser->x = room->currentUser->y = 100;
    if (!w->OperatorAuthoring()) MainMenuBar::InsertOperatorMenu(*w->MenuBar());
  }
  void TearDown() override {
    Globals::Keys = savedKeys_;
    w->OperatorAuthoring()->SetChecked(false);
    RoomViewTest::TearDown();
  }
  void Hold(std::set<int64_t> keys) {
    // The set is captured by value because the global function goes on using it after Hold has
    // returned.
    Globals::AsyncKeyDown = [keys](int64_t code) { return keys.count(code) > 0; };
  }
  std::array<uint8_t, 13> savedKeys_;
};

TEST_F(SlideTest, AHeldArrowMovesTheAvatarWhileALetterIsTyped) {
  Hold({kD});
  w->TextField2()->SetText("");
  EXPECT_TRUE(view->RoomKeyDown("q"));
  EXPECT_EQ(room->currentUser->y, 104);
  EXPECT_EQ(w->TextField2()->Text(), "");  // the letter was the step
  EXPECT_FALSE(room->slideBatchPaint);
  // The room keeps the avatar 22 pixels inside its picture.
  Hold({});
  room->CurrentBGWidth = 512;
  room->CurrentBGHeight = 384;
  room->currentUser->x = 26;
  EXPECT_TRUE(view->SlideKey(28));
  EXPECT_TRUE(view->SlideKey(28));
  // 26 - 4 = 22, and the second step would reach 18 but is held. The key still counts as handled,
  // so it does not fall through to the chat line.
  EXPECT_EQ(room->currentUser->x, 22);
  // Without an avatar nothing slides and the key goes on to the chat line.
  room->currentUser.reset();
  EXPECT_FALSE(view->SlideKey(28));
}

TEST_F(SlideTest, TheEditedSpotStepsByOneOrTenAndTheAvatarStays) {
  auto spot = std::make_shared<DoorInfo>();
  spot->x = spot->y = 100;
  room->door.push_back(spot);
  w->OperatorAuthoring()->SetChecked(true);
  // The tag is the index of the edited spot in room->door; 0 is the one added above.
  w->OperatorAuthoring()->SetTag(int64_t(0));
  Hold({});
  EXPECT_TRUE(view->SlideKey(31));
  EXPECT_EQ(spot->y, 101);
  Hold({fw::Keyboard::kShift});
  EXPECT_TRUE(view->SlideKey(31));
  // Shift makes the editing step 10, so 101 becomes 111.
  EXPECT_EQ(spot->y, 111);
  EXPECT_EQ(spot->x, 100);
  EXPECT_EQ(room->currentUser->y, 100);
  // A diagonal key still steps the avatar, by the editing step.
  Hold({RoomViewSlide::kPageDown});
  EXPECT_TRUE(view->SlideKey('q'));
  EXPECT_EQ(room->currentUser->x, 101);
  EXPECT_EQ(room->currentUser->y, 101);
}

}  // namespace
