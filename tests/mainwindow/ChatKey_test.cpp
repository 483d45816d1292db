// What a key in the chat field does, decided without a window: line breaks, the typing
// limit with the keys that pass it, recall from the history and sending.
#include <gtest/gtest.h>

#include "mainwindow/chatbar/ChatKey.h"

namespace {

using ChatKey::Held;
using ChatKey::Input;
using ChatKey::Kind;

// Fields not named here keep their defaults, so each test sets only the held keys, selection or
// history it is about.
Input key(int64_t code, std::string text = "", bool control = false) {
  Input in;
  in.code = code;
  in.text = std::move(text);
  in.control = control;
  return in;
}

// The limit counts the line ends already in the text: with two a third may be added, with three
// the key is swallowed and nothing is inserted.
TEST(ChatKey, ControlWithReturnOrEnterBreaksTheLineUpToThreeLineEnds) {
  struct Case {
    const char* name;
    int64_t code;
    bool control;
    std::string text;
    Kind want;
  } cases[] = {
      {"Ctrl+Return, two line ends", 13, true, "a\nb\nc", Kind::InsertBreak},
      {"Ctrl+Return, three line ends", 13, true, "a\nb\nc\nd", Kind::Consume},
      {"Ctrl+Enter acts alike", 3, true, "a\nb\nc\nd", Kind::Consume},
      {"Ctrl+Enter, no line end", 3, true, "a", Kind::InsertBreak},
      {"Shift+Return is no break", 13, false, "a", Kind::Undecided},
      {"Ctrl with a letter", 'x', true, "a", Kind::Undecided},
  };
  // BreakStep is asked alone here. Undecided means that the key is no line break and is left to
  // the later steps of Decide.
  for (const auto& c : cases) EXPECT_EQ(ChatKey::BreakStep(key(c.code, c.text, c.control)).kind, c.want) << c.name;
  EXPECT_EQ(ChatKey::Decide(key(13, "a")).kind, Kind::Send) << "Shift+Return sends";
  // The separator is counted as a whole, and one at the very end counts too.
  EXPECT_EQ(ChatKey::LineEnds("a\r\nb\r\n", "\r\n"), 2);
}

TEST(ChatKey, AnOverlongLineRefusesTypingUnlessSelectedOrAPassingKeyIsHeld) {
  const std::string at240(240, 'x'), at241(241, 'x');
  EXPECT_EQ(ChatKey::Decide(key('a', at240)).kind, Kind::Pass) << "240 bytes still take a character";
  EXPECT_EQ(ChatKey::Decide(key('a', at241)).kind, Kind::Consume) << "241 bytes refuse it";
  EXPECT_EQ(ChatKey::Decide(key(127, at241)).kind, Kind::Consume) << "Delete is not among the passing keys";
  EXPECT_EQ(ChatKey::Decide(key(27, at241)).kind, Kind::Consume) << "Escape is then consumed";
  EXPECT_EQ(ChatKey::Decide(key(27, at240)).kind, Kind::Pass);
  Input selected = key('a', at241);
  // The text is still 241 bytes long; the selection alone lifts the refusal.
  selected.selectionLength = 3;
  EXPECT_EQ(ChatKey::Decide(selected).kind, Kind::Pass) << "with a selection the key goes to the field";
  Input script = key('a', "/" + std::string(5000, 'x'));
  EXPECT_EQ(ChatKey::Decide(script).kind, Kind::Pass) << "a \"/\" line is never refused";
  // A multi-byte line counts its bytes: 121 two-byte characters are 242 bytes.
  std::string wide;
  for (int i = 0; i < 121; ++i) wide += "\xC3\xA9";
  EXPECT_EQ(ChatKey::Decide(key('a', wide)).kind, Kind::Consume);

  // Pointers to members let one loop try each held key in turn, with the others left unset.
  bool Held::*keys[] = {&Held::enter, &Held::backspace, &Held::returnKey, &Held::left,
                        &Held::right, &Held::up,        &Held::down};
  for (auto k : keys) {
    Input in = key('a', at241);
    in.held.*k = true;
    EXPECT_NE(ChatKey::Decide(in).kind, Kind::Consume) << "a held passing key lets the key through";
  }
  // The held flag gets the key past the length limit, and code 13 is what makes it a send.
  Input ret = key(13, at241);
  ret.held.returnKey = true;
  EXPECT_EQ(ChatKey::Decide(ret).kind, Kind::Send) << "Return still sends an overlong line";
}

TEST(ChatKey, UpAndDownRecallTheHistoryRoundTheEnds) {
  // After sending A, B and C the index stands one past the last entry.
  auto recall = [](int64_t index, bool up) {
    // The code is an ordinary letter on purpose: recall goes by the held arrow flags, not by the
    // key code.
    Input in = key('x');
    in.historySize = 3;
    in.historyIndex = index;
    (up ? in.held.up : in.held.down) = true;
    const auto a = ChatKey::Decide(in);
    EXPECT_EQ(a.kind, Kind::Recall);
    return a.index;
  };
  int64_t i = 3;
  std::vector<int64_t> ups;
  // Each result is fed back as the next index: 3 gives 2, then 1, then 0, and from 0 it wraps to
  // the last entry, 2.
  for (int n = 0; n < 4; ++n) ups.push_back(i = recall(i, true));
  EXPECT_EQ(ups, (std::vector<int64_t> {2, 1, 0, 2})) << "C, B, A, then C again";
  EXPECT_EQ(recall(3, false), 0) << "Down right after sending shows A";
  Input down = key('x');
  // From index 1, Down leads to 2 and Up would lead to 0, so the result tells which was tested
  // first.
  down.held.down = down.held.up = true;
  down.historySize = 3;
  down.historyIndex = 1;
  EXPECT_EQ(ChatKey::Decide(down).index, 2) << "Down is tested before Up";
  Input empty = key(30);
  empty.held.up = true;
  EXPECT_EQ(ChatKey::Decide(empty).kind, Kind::Pass) << "with no history the arrows go to the field";
  Input plain = key('x');
  plain.historySize = 3;
  EXPECT_EQ(ChatKey::Decide(plain).kind, Kind::Pass);
  // History and a held Up would be enough for a recall, so this shows that Return is decided
  // before it.
  Input ret = key(13);
  ret.historySize = 3;
  ret.held.up = true;
  EXPECT_EQ(ChatKey::Decide(ret).kind, Kind::Send) << "Return never recalls";
}

TEST(ChatKey, LinesAreScriptsCommandsOrTalkByTheirFirstByte) {
  EXPECT_EQ(ChatKey::Classify("/say hi"), ChatKey::LineKind::Script);
  EXPECT_EQ(ChatKey::Classify("~help"), ChatKey::LineKind::Command);
  // Only "/" and "~" are set apart here; a leading quote, or a line of blanks, is classed as talk.
  EXPECT_EQ(ChatKey::Classify("'wall hi"), ChatKey::LineKind::Talk);
  EXPECT_EQ(ChatKey::Classify("   "), ChatKey::LineKind::Talk);
}

}  // namespace
