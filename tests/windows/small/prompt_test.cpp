// The text prompt: its layout without a display, and the window in a real X display
// answered by keys, buttons and the close box.
#include <gtest/gtest.h>

#include "core/GlobalsHelpers.h"
#include "platform/gui/Application.h"
#include "platform/gui/PromptDialog.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "ui/ThemedButton.h"
#include "windows/small/prompt.h"

namespace {

// Ten pixels a character: widths are easy to reason about.
double tenEach(const std::string& s) { return 10.0 * double(s.size()); }

TEST(PromptLayout, LinesBreakAtLineEndsThenWordsThenCharacters) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  } cases[] = {
      {"", {""}},
      {"one\ntwo\r\nthree", {"one", "two", "three"}},
      {"aaa bbb ccc", {"aaa bbb", "ccc"}},  // 70 px fit in 75
      {"abcdefghijkl", {"abcdefg", "hijkl"}},
      {"a\n\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(prompt::WrapLines(c.text, 75, tenEach), c.want) << c.text;
}

// A message of 16 KiB without a place to break is cut into lines of what each holds, and
// the bytes measured for it grow with its length, not its square (the rest of the word was
// measured again at every line: about 19 million bytes for this one).
TEST(PromptLayout, AMessageWithoutAPlaceToBreakCostsItsLength) {
  struct Case {
    std::string unit;  // one character
    std::string tail;  // after the run, past a space
  } cases[] = { { "a", "" }, { "\xC3\xA9", "" }, { "\xE2\x82\xAC", " end" } };
  for (const auto& c : cases) {
    std::string run;
    while (run.size() < 16384) run += c.unit;
    size_t measured = 0;
    const prompt::Measure counting = [&](const std::string& s) {
      measured += s.size();
      return 10.0 * double(s.size() / c.unit.size());  // ten pixels a character
    };
    const auto lines = prompt::WrapLines("ab " + run + c.tail, 75, counting);
    std::vector<std::string> want { "ab" };
    const size_t chars = run.size() / c.unit.size();
    for (size_t i = 0; i < chars; i += 7) want.push_back(run.substr(i * c.unit.size(), std::min<size_t>(7, chars - i) * c.unit.size()));
    if (!c.tail.empty()) want.back() += c.tail;
    EXPECT_EQ(lines, want) << c.unit;
    EXPECT_LT(measured, 40 * (run.size() + 3 + c.tail.size())) << c.unit;
  }
}

TEST(PromptLayout, HeightGrowsWithTheMessageUpToTheFreeScreenHeight) {
  EXPECT_EQ(prompt::WindowHeight(1, 15, 1000), 105 + 15 + 8) << "an empty message is still one line";
  EXPECT_EQ(prompt::WindowHeight(3, 14.5, 1000), 156);
  EXPECT_EQ(prompt::WindowHeight(500, 15, 1000), 1000) << "no taller than the screen leaves room for";
  EXPECT_EQ(prompt::WindowHeight(500, 15, 0), 105 + 7500 + 8);
}

TEST(PromptLayout, LinesThatDoNotFitEndInAnEllipsis) {
  const std::vector<std::string> lines {"first line", "second line", "third line", "fourth"};
  EXPECT_EQ(prompt::FittingLines(lines, 10, 45, 200, tenEach), lines) << "all fit";
  EXPECT_EQ(prompt::FittingLines(lines, 10, 25, 200, tenEach),
            (std::vector<std::string> {"first line", "second line..."}));
  // The last kept line gives way to the dots when it is as wide as the room.
  EXPECT_EQ(prompt::FittingLines(lines, 10, 10, 110, tenEach), (std::vector<std::string> {"first li..."}));
}

class PromptWindow : public ::testing::Test {
protected:
  void SetUp() override { fw::Application::StartForTests(); }
  void TearDown() override { fw::PromptTestHook = nullptr; }

  // Asks, and once the window is up does what act says to it.
  std::shared_ptr<prompt> AskAndDo(bool password, std::function<void(prompt&)> act,
                                   const std::string& message = "Your name?") {
    std::shared_ptr<prompt> seen;
    fw::CallLater(0, [&] {
      // Ask is running its modal wait now: the open window is the one made for it.
      auto& app = fw::App();
      for (int64_t i = 0; i < app.WindowCount(); ++i)
        if (auto p = std::dynamic_pointer_cast<prompt>(app.WindowAt(i)); p && !p->IsClosed()) seen = p;
      if (seen) act(*seen);
    });
    auto p = prompt::Ask("Title", message, "typed", password);
    EXPECT_TRUE(seen) << "no prompt window was open during Ask";
    EXPECT_TRUE(p->IsClosed());
    return p;
  }
};

TEST_F(PromptWindow, EachWayOutLeavesItsAnswer) {
  struct Case {
    const char* what;
    std::function<void(prompt&)> act;
    bool canceled;
    std::string value;
  } cases[] = {
      {"OK", [](prompt& p) { p.PushButton2->Push(); }, false, "typed"},
      {"Cancel", [](prompt& p) { p.PushButton1->Push(); }, true, ""},
      {"Return", [](prompt& p) { p.TextField1_KeyDown("\r"); }, false, "typed"},
      {"Enter", [](prompt& p) { p.Event_KeyDown(std::string(1, '\x03')); }, false, "typed"},
      {"Escape", [](prompt& p) { p.TextField1_KeyDown("\x1b"); }, true, ""},
      {"close box", [](prompt& p) { p.Close(); }, true, ""},
      {"OK with spaces", [](prompt& p) { p.TextField1->SetText("  x  "); p.PushButton2->Push(); }, false, "  x  "},
  };
  for (auto& c : cases) {
    auto p = AskAndDo(false, c.act);
    EXPECT_EQ(p->canceled, c.canceled) << c.what;
    EXPECT_EQ(p->returnvalue, c.value) << c.what;
  }
}

TEST_F(PromptWindow, ControlReturnLeavesItOpenAndPasswordsAreMasked) {
  bool stayed = false, masked = false;
  auto p = AskAndDo(true, [&](prompt& w) {
    masked = w.TextField1->Masked();
    auto saved = Globals::AsyncControlKey;
    Globals::AsyncControlKey = [] { return true; };
    const bool taken = w.TextField1_KeyDown("\r");
    Globals::AsyncControlKey = saved;
    stayed = !taken && !w.IsClosed();
    w.PushButton2->Push();
  });
  EXPECT_TRUE(masked);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(p->returnvalue, "typed") << "the answer is in clear";
}

TEST_F(PromptWindow, ALongMessageKeepsTheButtonsOnTheScreen) {
  std::string message;
  for (int i = 0; i < 400; ++i) message += "line " + std::to_string(i) + "\n";
  int64_t height = 0, buttonBottom = 0;
  AskAndDo(false, [&](prompt& w) {
    height = w.Height();
    buttonBottom = w.PushButton2->Top() + w.PushButton2->Height();
    w.PushButton1->Push();
  }, message);
  const fw::Screen screen = fw::ScreenAt(0);
  EXPECT_LE(height, screen.AvailableHeight);
  EXPECT_GT(height, 300);
  EXPECT_EQ(height - buttonBottom, 105 - 85) << "the buttons keep their distance to the bottom";
}

}  // namespace
