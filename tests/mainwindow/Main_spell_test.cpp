// The chat field checks spelling as the user types: a misspelt word is underlined in red
// on the screen, a correct one is not, and the corrections are in its right-click menu.
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/SpellMarks.h"
#include "tests/support/XObserver.h"

namespace kc_test {
namespace {

// The window is made with the checker's language from the desktop's: English here.
class MainSpellTest : public MainWindowTest {
protected:
  void SetUp() override {
    if (const char* v = std::getenv("LANGUAGE")) saved_ = v;
    setenv("LANGUAGE", "en_US", 1);
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    saved_ ? setenv("LANGUAGE", saved_->c_str(), 1) : unsetenv("LANGUAGE");
  }
  std::optional<std::string> saved_;
};

TEST_F(MainSpellTest, AMisspeltWordTypedIntoTheChatFieldIsUnderlined) {
  DisplayPointerLock lock;
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "KeldarChat")).has_value(); }));
  auto field = w->TextField2();
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->SpellCheck());
  ASSERT_TRUE(x.FocusSteadily(*id));
  // The field is found where it is drawn once the window has its last size (the re-snap to
  // the room's size can still move it on a busy machine).
  int64_t menuBar = 0;
  ASSERT_TRUE(SettledMenuBarHeight(*w, x, *id, menuBar));
  Box at = FieldInWindow(*field);
  ASSERT_TRUE(x.Click(*id, at.x + 40, at.y + at.height / 2));  // as a person clicks into the field
  ASSERT_TRUE(RunLoopUntil([&] { return field->HasFocus(); }));
  const std::string typed = "the helo is round ";
  ASSERT_TRUE(x.TypeText(typed));
  ASSERT_TRUE(RunLoopUntil([&] { return field->Text() == typed; })) << field->Text();
  ASSERT_TRUE(RunLoopUntil([&] { return !MarkedWords(*field).empty(); }));
  EXPECT_EQ(MarkedWords(*field), (std::vector<std::string> {"helo"}));

  // On the screen: red under "helo", none under "the" or "round".
  auto redPixels = [&](const XObserver::Image& shot, Span span) {
    int n = 0;
    for (int yy = at.y; yy < at.y + at.height && yy < shot.height; ++yy)
      for (int xx = span.left; xx < span.right && xx < shot.width; ++xx) {
        const uint32_t p = shot.At(xx, yy);
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        n += r >= 150 && g <= 90 && b <= 90;
      }
    return n;
  };
  Span helo {}, the {}, round {};
  std::optional<XObserver::Image> shot;
  EXPECT_TRUE(RunLoopUntil([&] {
    at = FieldInWindow(*field);
    helo = DrawnSpan(*field, 4, 8), the = DrawnSpan(*field, 0, 3), round = DrawnSpan(*field, 12, 17);
    shot = x.Grab(*id);
    return shot && redPixels(*shot, helo) > 0;
  })) << "no red line under the misspelt word";
  ASSERT_TRUE(shot);
  EXPECT_EQ(redPixels(*shot, the), 0);
  EXPECT_EQ(redPixels(*shot, round), 0);

  // The right-click menu offers the corrections; the first one takes the word's place.
  ASSERT_TRUE(x.RightClick(*id, (helo.left + helo.right) / 2, at.y + at.height / 2));
  ASSERT_TRUE(RunLoopUntil([&] { return x.MappedMenus().size() == 1; }));
  ASSERT_TRUE(x.PressKey("Down"));   // "Spelling Suggestions"
  ASSERT_TRUE(x.PressKey("Right"));  // its first correction
  ASSERT_TRUE(RunLoopUntil([&] { return x.MappedMenus().size() == 2; }));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(RunLoopUntil([&] { return field->Text() != typed; })) << field->Text();
  const std::string now = field->Text();
  EXPECT_EQ(now.substr(0, 4), "the ");
  ASSERT_GT(now.size(), 14u);
  EXPECT_EQ(now.substr(now.size() - 10), " is round ");
  EXPECT_TRUE(RunLoopUntil([&] { return MarkedWords(*field).empty(); })) << MarkedWords(*field).front();
  x.ParkPointer();
}

// The chat field's dictionary comes once the window is on the screen and the loop is free;
// what the user typed into the field before is underlined when it comes.
TEST_F(MainSpellTest, WordsTypedIntoTheChatFieldBeforeTheCheckerCameAreUnderlinedWhenItComes) {
  auto fresh = std::make_shared<class Main>();
  fresh->Show();
  auto field = fresh->TextField2();
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->SpellCheck());
  field->SetFocus();
  const std::string typed = "the helo is round ";
  TypeNow(*fresh, typed);
  ASSERT_EQ(field->Text(), typed);
  EXPECT_EQ(MarkedWords(*field), std::vector<std::string> {}) << "no checker before the loop was free";
  EXPECT_TRUE(RunLoopUntil([&] { return !MarkedWords(*field).empty(); }));
  EXPECT_EQ(MarkedWords(*field), (std::vector<std::string> {"helo"}));
  fresh->forgetting = true;
  fresh->Close();
}

}  // namespace
}  // namespace kc_test
