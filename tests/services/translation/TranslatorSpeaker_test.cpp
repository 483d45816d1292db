// Speaker trust on a fake clock: learning from answers, skipping three lines in four, the
// ten-minute window, the language tests, the keldar-wide reset and the table cap.
#include "services/translation/TranslatorSpeaker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "services/translation/TranslatorState.h"

using namespace TranslatorModule;

namespace {

// The speaker tables are global, so they are reset before and after each test. Time is the member
// "seconds", turned into microseconds for the clock, and moves only when a test adds to it.
class TranslatorSpeakerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetStateForTesting();
    ClockMicroseconds = [this] { return seconds * 1e6; };
  }
  void TearDown() override { ResetStateForTesting(); }
  // Feeds one finished translation to the learning step. The request's target stays "en" even for
  // keys ending in "|es" or "|de", so those tests rest on the language in the key.
  void answer(const std::string& key, const std::string& text, bool same) {
    PendingTranslation r(1, text, "auto", "en", "chatlog");
    r.SpeakerKey = key;
    r.SameLanguage = same;
    NoteSpeakerAnswer(r);
  }
  // Three answers are the streak at which lines begin to be skipped. The text has three words
  // because a two-word line does not raise the streak.
  void trust(const std::string& key) {
    for (int i = 0; i < 3; ++i) answer(key, "this is english", true);
  }
  double seconds { 1000 };
  // The key holds the keldar's address and port, the user id, the name and, after the bar, the
  // reader's language.
  const std::string ann = "127.0.0.1:9998#12#Ann|en";
  const std::string line = "how are you today";
};

TEST_F(TranslatorSpeakerTest, ATrustedPersonHasThreeLinesInFourSkipped) {
  // This call also records Ann as seen, which opens the window that the later skips depend on.
  EXPECT_FALSE(SpeakerSkips(ann, line)) << "a new person's line goes out";
  answer(ann, "hi you", true);
  EXPECT_EQ(mSpeakerStreak[ann], 0) << "two words teach nothing";
  trust(ann);
  EXPECT_EQ(mSpeakerStreak[ann], 3);
  std::string pattern;
  for (int i = 0; i < 7; ++i) {
    seconds += 5;
    pattern += SpeakerSkips(ann, line) ? 'S' : 'x';
  }
  // After three skips the fourth line is sent as a check and the count starts over. The run ends
  // with three skips, so the next passing line is due to be the check.
  EXPECT_EQ(pattern, "SSSxSSS");

  // Lines failing a test go out without counting toward the fourth.
  for (const char* sent : {"how are you café", "how are you привет", "oui merci you", "good morning all"}) {
    seconds += 5;
    const int64_t since = mSpeakerSince[ann];
    EXPECT_FALSE(SpeakerSkips(ann, sent)) << sent;
    EXPECT_EQ(mSpeakerSince[ann], since) << sent;
  }
  const std::string es = "127.0.0.1:9998#13#Eva|es";
  trust(es);
  SpeakerSkips(es, "hola");  // the first line seen of a person opens the window
  seconds += 5;
  EXPECT_TRUE(SpeakerSkips(es, "hola cómo estás café")) << "accents are tested only for English readers";

  seconds += 5;
  EXPECT_FALSE(SpeakerSkips(ann, line)) << "the fourth passing line goes out as a check";
  seconds += 600;
  EXPECT_TRUE(SpeakerSkips(ann, line)) << "600 seconds is still within the window";
  seconds += 601;
  // Just one line was skipped since the last check, so this one goes out because of the 601-second
  // gap and not because of the count.
  EXPECT_FALSE(SpeakerSkips(ann, line)) << "after 601 seconds the line is checked again";

  const std::string zh = "127.0.0.1:9998#14#Li|zh-Hans";
  for (int i = 0; i < 10; ++i) answer(zh, "one two three", true);
  SpeakerSkips(zh, "one two three");
  seconds += 5;
  EXPECT_FALSE(SpeakerSkips(zh, "one two three")) << "a language without a word list is never skipped";
}

// The first foreign answer clears the streak of everyone with the same address, port and reader
// language. A mark on the person then keeps further foreign answers from doing so again.
TEST_F(TranslatorSpeakerTest, AForeignAnswerResetsThePersonAndOnceTheirKeldar) {
  const std::string bob = "127.0.0.1:9998#20#Bob|en", otherPort = "127.0.0.1:9999#21#Cy|en",
                    otherLang = "127.0.0.1:9998#22#Di|de";
  for (const auto& k : {ann, bob, otherPort, otherLang}) trust(k);
  answer(bob, "ceci est français", false);
  EXPECT_EQ(mSpeakerStreak[bob], 0);
  EXPECT_EQ(mSpeakerStreak[ann], 0) << "same keldar and reader language";
  EXPECT_EQ(mSpeakerStreak[otherPort], 3);
  EXPECT_EQ(mSpeakerStreak[otherLang], 3);
  trust(ann);
  answer(bob, "encore du français", false);
  EXPECT_EQ(mSpeakerStreak[ann], 3) << "a second foreign answer resets only the person";
  // Two words are too few to raise Bob's streak, yet a same-language answer of any such length
  // still lifts his mark, so the next foreign answer resets Ann again.
  answer(bob, "one two", true);
  answer(bob, "toujours français", false);
  EXPECT_EQ(mSpeakerStreak[ann], 0) << "a same-language answer cleared the mark";
}

TEST_F(TranslatorSpeakerTest, TheTablesStayBoundedWhenLinesGetNoAnswer) {
  // 10,000 lines while no engine answers: the table never holds more than the cap.
  size_t most = 0;
  // Each number makes a new key, so 10,000 people pass through. The size is read after each call,
  // because a look at the end alone would miss a passing peak.
  for (int i = 0; i < 10000; ++i) {
    seconds += 1;
    SpeakerSkips("127.0.0.1:9998#" + std::to_string(i) + "#P|en", line);
    most = std::max(most, mSpeakerSeen.size());
  }
  EXPECT_EQ(most, 3000u) << "the seen table grew past the cap unanswered";
  answer(ann, line, true);
  EXPECT_LE(mSpeakerSeen.size(), 3000u);
  EXPECT_EQ(mSpeakerStreak[ann], 1) << "an answer after the lines is still recorded";
}

}  // namespace
