// The prop approval prompt without a window: its geometry, minute rows, thumbnails and the
// lines an answer sends.
#include <gtest/gtest.h>

#include "windows/avatar/PropAuthWindow.h"

namespace kc_test {
namespace {

// Checks the prop approval prompt through static functions of PropAuthWindow, so no window is
// opened. Compute turns the prop count, a flag, the text height and a minute limit into positions
// and popup rows. ThumbPlace fits a picture into its square, and AnswerLines turns the ticks into
// the command lines to send.
TEST(PropAuthPrompt, LayoutOfTheRequest) {
  auto l = PropAuthWindow::Compute(3, false, 45, 30);
  EXPECT_EQ(l.listLeft, 44);
  EXPECT_EQ(l.listWidth, 380);
  EXPECT_EQ(l.listHeight, 204);
  // Rows are 68 apart: three make the list 204 high, and the ninth box below lands at 37 + 8 * 68
  // = 581.
  EXPECT_EQ(l.boxTops, (std::vector<int64_t> {37, 105, 173}));
  EXPECT_EQ(l.textTop, 230);
  // Text top 230 + text height 45 + a gap of 16.
  EXPECT_EQ(l.below, 291);
  EXPECT_EQ(l.sessionTop, 291);
  EXPECT_EQ(l.popupTop, 293);
  EXPECT_EQ(l.buttonTop, 325);
  EXPECT_EQ(l.windowHeight, 363);
  // The flag takes out the session row, so the buttons and the window's bottom move up by 34.
  l = PropAuthWindow::Compute(3, true, 45, 30);
  EXPECT_EQ(l.buttonTop, 291);
  EXPECT_EQ(l.windowHeight, 329);
  l = PropAuthWindow::Compute(1, false, 45, 30);
  EXPECT_EQ(l.listLeft, 16);
  EXPECT_EQ(l.listWidth, 408);
  EXPECT_TRUE(l.boxTops.empty()) << "a single prop has no box";
  l = PropAuthWindow::Compute(9, false, 45, 30);
  EXPECT_EQ(l.boxTops.back(), 581);
}

// A limit of zero or less acts as 30. Steps above the limit are dropped, so 20 leaves only 15,
// while a limit under 15 becomes its own row. 30 min is preselected when listed, even under a
// higher limit.
TEST(PropAuthPrompt, MinuteRows) {
  struct Case {
    int64_t minutes;
    std::vector<std::string> rows;
    int64_t selected;
  } cases[] = {{30, {"15 min", "30 min"}, 1},          {0, {"15 min", "30 min"}, 1},
               {-1, {"15 min", "30 min"}, 1},          {60, {"15 min", "30 min", "60 min"}, 1},
               {1000, {"15 min", "30 min", "60 min"}, 1}, {15, {"15 min"}, 0},
               {20, {"15 min"}, 0},                    {10, {"10 min"}, 0}};
  for (auto& c : cases) {
    const auto l = PropAuthWindow::Compute(2, false, 20, c.minutes);
    EXPECT_EQ(l.minuteRows, c.rows) << c.minutes;
    EXPECT_EQ(l.selectedRow, c.selected) << c.minutes;
  }
}

TEST(PropAuthPrompt, Thumbnails) {
  using P = PropAuthWindow::Place;
  // Smaller pictures are centred in the 64 square, never enlarged: (64 - 44) / 2 = 10.
  EXPECT_EQ(PropAuthWindow::ThumbPlace(44, 44), (P {10, 10, 44, 44}));
  EXPECT_EQ(PropAuthWindow::ThumbPlace(200, 100), (P {0, 16, 64, 32}));
  EXPECT_EQ(PropAuthWindow::ThumbPlace(65, 64), (P {0, 0, 64, 63}));
  // 3 * 64 / 500 rounds down to 0, so the width is held at 1.
  EXPECT_EQ(PropAuthWindow::ThumbPlace(3, 500), (P {31, 0, 1, 64}));
}

// The session line needs a yes, at least one chosen prop and a ticked, visible session box.
TEST(PropAuthPrompt, AnswerLines) {
  const std::vector<int64_t> three {101, 202, 303};
  struct Case {
    const char* kind;
    std::vector<bool> ticked;
    bool sessionTicked;
    std::vector<std::string> lines;
  } cases[] = {
      {"yes", {true, false, true}, true, {"`propauth yes #101 #303", "`propauth session 30"}},
      {"no", {true, false, true}, true, {"`propauth no #101 #303"}},
      {"yes", {false, false, false}, true, {}},
      {"yes", {true, true, true}, false, {"`propauth yes #101 #202 #303"}},
  };
  for (auto& c : cases)
    EXPECT_EQ(PropAuthWindow::AnswerLines(c.kind, three, c.ticked, true, c.sessionTicked, "30 min"), c.lines) << c.kind;
  // One prop: chosen whatever its hidden box says; no session line while the box is hidden.
  EXPECT_EQ(PropAuthWindow::AnswerLines("yes", {404}, {false}, false, true, "30 min"),
            (std::vector<std::string> {"`propauth yes #404"}));
  EXPECT_EQ(PropAuthWindow::AnswerLines("yes", {-7, 8}, {true, false}, true, true, "60 min"),
            (std::vector<std::string> {"`propauth yes #-7", "`propauth session 60"}));
}

}  // namespace
}  // namespace kc_test
