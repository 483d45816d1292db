// The translation composer: its placement, history cursor and triviality rule without a
// display, and in a real X display a line sent through a stand-in translator to a room
// logged on at a scripted server.
#include <gtest/gtest.h>

#include "core/Strings.h"
#include "platform/gui/Application.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "tests/room/TheRoomFixture.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/small/TranslatorComposer.h"

namespace {

TEST(ComposerLayout, PlacedBesideTheButtonOnAWideScreen) {
  struct Case {
    int64_t x, y, left, top;
  } cases[] = {{100, 50, 0, 80}, {1900, 600, 1432, 496}, {800, 600, 350, 496}};
  for (const auto& c : cases) {
    int64_t left = -1, top = -1;
    TranslatorComposer::PlaceNear(c.x, c.y, 480, 100, 1920, left, top);
    EXPECT_EQ(left, c.left) << c.x;
    EXPECT_EQ(top, c.top) << c.y;
  }
}

TEST(ComposerLayout, UpAndDownWrapRoundTheHistory) {
  // After sending A, B, C the cursor stands past the newest.
  int64_t i = 3;
  std::vector<int64_t> ups;
  for (int n = 0; n < 4; ++n) ups.push_back(i = TranslatorComposer::HistoryStep(3, i, true));
  EXPECT_EQ(ups, (std::vector<int64_t>{2, 1, 0, 2}));
  i = 3;
  EXPECT_EQ(i = TranslatorComposer::HistoryStep(3, i, false), 0) << "Down after a send: the oldest";
  EXPECT_EQ(TranslatorComposer::HistoryStep(3, i, false), 1);
}

class ComposerSends : public kc_test::SessionTest {
protected:
  kc_test::ScriptedServer server;
  std::shared_ptr<TheRoom> tab = std::make_shared<TheRoom>();

  void SetUp() override {
    SessionTest::SetUp();
    fw::Application::StartForTests();
    connect(*tab, server, false);
    letIn(*tab, server, false, 70);
    ASSERT_TRUE(server.WaitForBytes(164));
    TranslatorComposer::ShownRoomForTests = [this] { return tab; };
  }
  void TearDown() override {
    if (auto w = TranslatorComposer::IfOpen()) w->Close();
    TranslatorComposer::ShownRoomForTests = nullptr;
    TranslatorComposer::Translate = nullptr;
    fw::DoEvents(1);
    SessionTest::TearDown();
  }
  std::vector<kc_test::Framed> sent(const std::string& type) {
    std::vector<kc_test::Framed> out;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 164))
      if (m.type == type) out.push_back(m);
    return out;
  }
  void type(TranslatorComposer& w, const std::string& line) {
    w.txtInput->SetText(line);
    w.btnSend->Push();
  }
};

TEST_F(ComposerSends, AGroupLineGoesAsOneWhisperToEachTargetOnceTranslated) {
  std::vector<TranslatorComposer::Done> pending;
  std::vector<std::string> asked;
  TranslatorComposer::Translate = [&](const std::string& text, const std::string& target, TranslatorComposer::Done done) {
    asked.push_back(target + ":" + text);
    pending.push_back(done);
    return true;
  };
  Pref::translateOutLastLang = "es";
  auto w = TranslatorComposer::Instance();
  w->ShowNear(400, 600);
  fw::DoEvents(10);
  EXPECT_EQ(w->popLang->Text(), "Espa\xC3\xB1ol (es)");
  tab->whisperIds = {31, 32};
  type(*w, "  good morning everyone  ");
  EXPECT_EQ(asked, std::vector<std::string>{"es:good morning everyone"});
  EXPECT_EQ(w->txtInput->Text(), "");
  // The targets were taken at Send: a change in the chat bar meanwhile does not move it.
  tab->whisperIds = {33};
  ASSERT_EQ(pending.size(), 1u);
  pending[0](true, "buenos dias a todos");
  ASSERT_TRUE(fw::RunLoopUntil([&] { return sent("xwis").size() >= 2; }, 20000));
  auto whispers = sent("xwis");
  ASSERT_EQ(whispers.size(), 2u);
  EXPECT_EQ(kc_test::WhisperTarget(whispers[0], false), 31);
  EXPECT_EQ(kc_test::WhisperTarget(whispers[1], false), 32);
  for (auto& m : whispers) EXPECT_EQ(kc_test::ChatText(m, false), "[Group PM] buenos dias a todos");
  EXPECT_EQ(tab->mGroupWhisperSkip, 1);
  EXPECT_TRUE(logged("(ES) good morning everyone"));

  // A command is refused in red and stays in the field; nothing more is asked or sent.
  type(*w, " /say hi");
  EXPECT_EQ(w->txtInput->Text(), " /say hi");
  EXPECT_EQ(asked.size(), 1u);
  ASSERT_FALSE(room->lines.empty());
  EXPECT_EQ(room->lines.back().text, Strings::translateOutRejectCmd());
  EXPECT_EQ(room->lines.back().colour, 0xCC0000u);
  EXPECT_EQ(w->mChatHistory, std::vector<std::string>{"good morning everyone"});
}

TEST_F(ComposerSends, TrivialLinesGoAtOnceAndAnAnswerForAClosedTabIsDropped) {
  TranslatorComposer::Done later;
  TranslatorComposer::Translate = [&](const std::string&, const std::string&, TranslatorComposer::Done done) {
    later = done;
    return true;
  };
  auto w = TranslatorComposer::Instance();
  w->ShowNear(400, 600);
  type(*w, "lol");
  ASSERT_TRUE(fw::RunLoopUntil([&] { return !sent("xtlk").empty(); }, 20000));
  EXPECT_EQ(kc_test::ChatText(sent("xtlk")[0], false), "lol");
  EXPECT_FALSE(later) << "a trivial line is not translated";
  // The translator's own rule decides: its letters folded as text, the Kelvin sign to a "k".
  type(*w, "O\xE2\x84\xAA" "AY");
  ASSERT_TRUE(fw::RunLoopUntil([&] { return sent("xtlk").size() == 2; }, 20000));
  EXPECT_FALSE(later) << "a trivial line is not translated";
  type(*w, "where is everybody");
  ASSERT_TRUE(later);
  tab.reset();  // the tab closes before the answer
  later(true, "wo sind alle");
  fw::DoEvents(50);
  EXPECT_EQ(sent("xtlk").size(), 2u);
}

}  // namespace
