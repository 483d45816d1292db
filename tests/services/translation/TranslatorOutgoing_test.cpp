// The user's own translated lines on a real session: room talk, one whisper, a group of
// three; and the lines not worth translating.
#include "services/translation/TranslatorOutgoing.h"

#include "tests/room/TheRoomFixture.h"

using namespace kc_test;

namespace {

// Two rules meet in this table. A line with fewer than three letters is trivial, so "a b" with two
// passes and "été" with three does not; "12345" has no letters at all. A longer line is trivial
// when the whole of it, without outer spaces and end marks, is one interjection, as "Hahaha!" is
// and "haha lol" is not. The last case spells the K as the Kelvin sign U+212A, so it needs case
// folding beyond ASCII to read as "okay".
TEST(TranslatorOutgoingTest, TrivialLinesAreShortInterjectionsOrFewLetters) {
  struct Case {
    const char* text;
    bool trivial;
  } cases[] = {{"LOL!!!", true},   {"ok", true},        {"xD", true},       {"Hmm...", true},
               {"a b", true},      {":-)", true},       {"   ", true},      {"Hahaha!", true},
               {"haha lol", false}, {"ça va", false},   {"你好吗", false},  {"hello", false},
               // the composer's line tests: digits, letters above 191, no interjection twice
               {"12345", true},    {"okok", false},     {"\xC3\xA9t\xC3\xA9", false},
               {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true}, {"  hmm...", true}, {"O\xE2\x84\xAA" "AY", true}};
  for (const auto& c : cases) EXPECT_EQ(TranslatorModule::IsTrivialMessage(c.text), c.trivial) << c.text;
}

// One session goes through three phases, and each takes a fresh byte offset first, so messages of
// an earlier phase are not counted again.
TEST_F(SessionTest, AnOutgoingLineGoesAsTalkOrAsOneWhisperPerTarget) {
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  letIn(session, server, false, 5);
  const size_t start = server.ReceivedSize();
  auto sentSince = [&](size_t from, const std::string& type) {
    std::vector<Framed> out;
    for (auto& m : SplitMessages(server.Received(), false, from))
      if (m.type == type) out.push_back(m);
    return out;
  };

  TranslatorModule::SendOutgoingChatMessage(&session, "");
  TranslatorModule::SendOutgoingChatMessage(nullptr, "lost");
  // The count starts at 9 so that the zero checked below can come only from the room talk
  // resetting it.
  session.mWhisperSentCount = 9;
  TranslatorModule::SendOutgoingChatMessage(&session, "Guten Tag");
  // The stream keeps its order, so a message from the two calls above would stand before "Guten
  // Tag" and make the count two.
  ASSERT_TRUE(RunLoopUntil([&] { return !sentSince(start, "xtlk").empty(); }, 20000));
  const auto talk = sentSince(start, "xtlk");
  ASSERT_EQ(talk.size(), 1u) << "an empty line or no room sends nothing";
  EXPECT_EQ(ChatText(talk[0], false), "Guten Tag");
  // The reference is the user id 5 that letIn gave the session.
  EXPECT_EQ(talk[0].reference, 5);
  EXPECT_EQ(session.mWhisperSentCount, 0);

  session.whisperIds = {7};
  // With a single target the group counter is left as it was: 4 goes in and 4 is expected after
  // the send. The text also goes without the group prefix.
  session.mGroupWhisperSkip = 4;
  size_t from = server.ReceivedSize();
  TranslatorModule::SendOutgoingChatMessage(&session, "Hallo");
  ASSERT_TRUE(RunLoopUntil([&] { return sentSince(from, "xwis").size() == 1; }, 20000));
  EXPECT_EQ(ChatText(sentSince(from, "xwis")[0], false), "Hallo");
  EXPECT_EQ(WhisperTarget(sentSince(from, "xwis")[0], false), 7);
  EXPECT_EQ(session.mWhisperSentCount, 1);
  EXPECT_EQ(session.mGroupWhisperSkip, 4);

  session.whisperIds = {7, 8, 9};
  from = server.ReceivedSize();
  TranslatorModule::SendOutgoingChatMessage(&session, "Hallo");
  ASSERT_TRUE(RunLoopUntil([&] { return sentSince(from, "xwis").size() == 3; }, 20000));
  std::vector<int32_t> targets;
  for (const auto& m : sentSince(from, "xwis")) {
    EXPECT_EQ(ChatText(m, false), "[Group PM] Hallo");
    targets.push_back(WhisperTarget(m, false));
  }
  EXPECT_EQ(targets, (std::vector<int32_t>{7, 8, 9}));
  // Three targets set the skip to 2, one less than the number of whispers, and replace the 4 left
  // from the phase before.
  EXPECT_EQ(session.mGroupWhisperSkip, 2);
  EXPECT_EQ(session.mWhisperSentCount, 3);
  session.Destroy();
}

}  // namespace
