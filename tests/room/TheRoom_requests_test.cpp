/*
 * Exercises what a session does when the server asks its user for something: a name or room
 * password, a signed version reply, or approval of props. The fixture lets a session in as user 70
 * on a scripted server, and the tests then read what it sends after the log-on. A name password
 * prompt opens later from the loop, not inside the call, so tests queue the answers, make the
 * request and run the loop until the recorded questions show it. Requests that come too close
 * together are merged, with the latest kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/Strings.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/support/CrashRing.h"

namespace kc_test {
namespace {

std::string hex(const std::string& bytes) { return fw::Codec::EncodeHex(bytes, true); }

class RequestTest : public SessionTest {
protected:
  ScriptedServer server;
  // Declared after the server, so it is destroyed before the server it is connected to.
  TheRoom session;
  const std::string salt = std::string(16, 'x') + std::string(16, 'y');

  void SetUp() override {
    SessionTest::SetUp();
    connect(session, server, false);
    letIn(session, server, false, 70);
    // The log-on takes 164 bytes; waiting for them all keeps late log-on bytes out of what the
    // tests look at from that offset.
    ASSERT_TRUE(server.WaitForBytes(164));
  }
  // Gives pending sends 100 ms to arrive, then returns everything since the log-on, not just what
  // came since the last call.
  std::string talkSent() {
    fw::DoEvents(100);
    return server.Received().substr(164);
  }
};

TEST_F(RequestTest, NamePasswordAskedAndAnsweredWithItsDigest) {
  session.servername = "Keldar One";
  // The salt is 32 characters, whatever they are: 64 bytes of accented letters count too.
  std::string accented;
  for (int i = 0; i < 32; ++i) accented += "\xC3\xA9";
  size_t sent = 164;
  for (const std::string& s : {salt, accented}) {
    dialogs->questions.clear();
    dialogs->answers = {std::string("hunter2")};
    // The mode is recognised in capitals too and comes back in the reply as it was sent.
    session.AskNickPassword("ASK", s, "Bob");
    EXPECT_TRUE(dialogs->questions.empty()) << "not from inside the message handler";
    ASSERT_TRUE(RunLoopUntil([&] { return !dialogs->questions.empty(); }, 20000)) << s;
    EXPECT_EQ(dialogs->questions[0], Strings::Fill(Strings::nickpwAsk(), {"Bob"}));
    const std::string line = "'nick reply ASK " + hex(fw::Digest::SHA256(s + ":hunter2"));
    // A message is a 12-byte header, the line and one closing byte. Here the line is 16 + 64 = 80
    // characters, so the first reply ends at 164 + 93 = 257 and the second at 350.
    sent += 12 + line.size() + 1;
    ASSERT_TRUE(server.WaitForBytes(sent));
    EXPECT_NE(talkSent().find(line), std::string::npos);
  }
}

TEST_F(RequestTest, NamePasswordRequestsThatAreIgnored) {
  // Three salts of the wrong length in characters, an unknown mode, an empty password and a repeat
  // prompt that is cancelled: each must end without a reply.
  struct Case {
    std::string mode, salt;
    std::vector<std::optional<std::string>> answers;
  } cases[] = {
      {"ask", std::string(31, 's'), {std::string("pw")}},
      {"ask", std::string(33, 's'), {std::string("pw")}},
      {"ask", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
              "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", {std::string("pw")}},  // 32 bytes, 16 characters
      {"tell", std::string(32, 's'), {std::string("pw")}},
      {"ask", std::string(32, 's'), {std::string("")}},
      {"set", std::string(32, 's'), {std::string("pw"), std::nullopt}},
  };
  for (const auto& c : cases) {
    dialogs->answers = c.answers;
    session.AskNickPassword(c.mode, c.salt, "Bob");
    fw::DoEvents(50);
  }
  EXPECT_EQ(talkSent(), "");
}

TEST_F(RequestTest, ChosenPasswordMustBeTypedTwiceAlike) {
  // The first pair differs only in case and is refused with a box; the second pair matches. That
  // makes four questions and one reply, for b.
  dialogs->answers = {std::string("Secret"), std::string("secret"), std::string("b"), std::string("b")};
  session.AskNickPassword("set", salt, "Bob");
  ASSERT_TRUE(RunLoopUntil([&] { return dialogs->questions.size() == 4; }, 20000));
  EXPECT_EQ(dialogs->boxes, std::vector<std::string>{Strings::nickpwMismatch()});
  EXPECT_EQ(dialogs->questions[1], Strings::nickpwAgain());
  const std::string reply = "'nick reply set " + hex(fw::Digest::SHA256(salt + ":b"));
  EXPECT_TRUE(server.WaitForText(reply, 164));
  const std::string sent = talkSent();
  EXPECT_NE(sent.find(reply), std::string::npos);
  EXPECT_EQ(sent.find("Secret"), std::string::npos);
}

TEST_F(RequestTest, ATabClosedWhileThePasswordIsAskedSendsNothing) {
  ScriptedServer other;
  // On the heap, so that the prompt's hook can delete it while the session's own code is still
  // waiting for the answer.
  auto tab = std::make_unique<TheRoom>();
  connect(*tab, other, false);
  letIn(*tab, other, false, 70);
  ASSERT_TRUE(other.WaitForBytes(164));
  dialogs->answers = {std::string("pw"), std::string("pw")};
  dialogs->whileAsked = [&] { tab.reset(); };
  tab->AskNickPassword("set", salt, "Bob");
  ASSERT_TRUE(RunLoopUntil([&] { return !dialogs->questions.empty(); }, 20000));
  fw::DoEvents(100);
  // The hook refers to the local tab, which ends before the fixture's dialogs do.
  dialogs->whileAsked = nullptr;
  EXPECT_EQ(dialogs->questions.size(), 1u) << "no second prompt for a closed tab";
  EXPECT_EQ(other.Received().find("nick reply"), std::string::npos);
}

TEST_F(RequestTest, TwoRequestsBeforeThePromptGiveOnePromptForTheLater) {
  dialogs->answers = {std::string("pw"), std::string("pw2")};
  // Neither call opens the prompt itself, so the second finds the first still waiting and takes
  // its place.
  session.AskNickPassword("ask", std::string(32, '1'), "First");
  session.AskNickPassword("ask", std::string(32, '2'), "Second");
  ASSERT_TRUE(RunLoopUntil([&] { return !dialogs->questions.empty(); }, 20000));
  fw::DoEvents(200);  // room for a second prompt, which must not come
  ASSERT_EQ(dialogs->questions.size(), 1u);
  EXPECT_NE(dialogs->questions[0].find("Second"), std::string::npos);
}

// A server asking for the name's password, or sending the room password hint, again and
// again while its prompt is open: no prompt opens inside the open one; once it closes,
// answered or cancelled, the latest request is asked, once, with one log line for the burst.
TEST_F(RequestTest, RequestsWhileThePromptIsOpenWaitForItTheLatestAskedOnce) {
  session.serverHasEntryPasswords = true;
  const std::string hint = "That room has a password.  Use 'password <text> to go there";
  struct Case {
    const char* name;
    std::function<void(int)> ask;  // -1 the first request
    std::string lastAsked, logLine;
  } cases[] = {
      {"name password",
       [&](int i) {
         if (i < 0) return session.AskNickPassword("ask", salt, "First");
         // Each salt has 31 + 1 = 32 characters, so no request is dropped for its length, and the
         // name tells which one was asked: i = 49 gives N49.
         session.AskNickPassword("ask", std::string(31, 'a') + char('a' + i % 26), "N" + std::to_string(i));
       },
       "N49", "[NICKPW] asked again while its prompt is open"},
      {"room password", [&](int) { session.CHAT(nullptr, hint, false, false); }, Strings::roomhaspassword(),
       "[PASSWORD] the room password asked again while its prompt is open"},
  };
  for (const auto& c : cases)
    for (const auto& answer : {std::optional<std::string>("pw"), std::optional<std::string>()}) {
      SCOPED_TRACE(std::string(c.name) + (answer ? " answered" : " cancelled"));
      ClearCrashRing();
      dialogs->questions.clear();
      dialogs->answers = {answer, std::string("pw2")};
      // depth counts the prompts open now and deepest the highest it reached; a prompt inside
      // another would make it 2.
      int depth = 0, deepest = 0;
      dialogs->whileAsked = [&] {
        deepest = std::max(deepest, ++depth);
        // The burst comes only from the first prompt; from the second it would ask for a third and
        // spoil the count.
        if (depth == 1 && dialogs->questions.size() == 1) {
          for (int i = 0; i < 50; ++i) c.ask(i);
          // Running the loop inside the open prompt gives a postponed prompt the chance to open
          // too early.
          fw::DoEvents(50);
        }
        --depth;
      };
      c.ask(-1);
      ASSERT_TRUE(RunLoopUntil([&] { return dialogs->questions.size() >= 2; }, 20000));
      fw::DoEvents(200);  // room for a third prompt, which must not come
      dialogs->whileAsked = nullptr;
      EXPECT_EQ(deepest, 1) << "a prompt opened inside the open one";
      ASSERT_EQ(dialogs->questions.size(), 2u);
      EXPECT_NE(dialogs->questions[1].find(c.lastAsked), std::string::npos) << dialogs->questions[1];
      const std::string ring = Globals::DumpCrashLog();
      // The second burst of a kind comes within the second of its first: no line of its own.
      if (answer) {
        EXPECT_NE(ring.find(c.logLine), std::string::npos) << ring;
      }
      // find and rfind agree when the line occurs once and also when it is absent, which the
      // cancelled run allows.
      EXPECT_EQ(ring.find(c.logLine), ring.rfind(c.logLine)) << "one line for the burst";
    }
}

TEST_F(RequestTest, AttestationSignsNonceVersionAndUserId) {
  const std::string key = fw::Codec::DecodeHex("5e1c0a9b3f7d2e4a8c6b1f0e9d3a7c5b2e8f4a6d");
  const std::string line = session.AttestReply(99);
  EXPECT_EQ(line, "'verifyreply 99 1 1020003 " + hex(fw::Digest::HMAC_SHA1(key, "attest|99|1|1020003|70")));
  // An HMAC-SHA1 is 20 bytes, so 40 hex digits, which is what the comparison below cuts off.
  EXPECT_EQ(line.size(), std::string("'verifyreply 99 1 1020003 ").size() + 40);
  EXPECT_EQ(session.AttestReply(99), line);
  session.currentUserId = 71;
  const std::string other = session.AttestReply(99);
  EXPECT_EQ(other.substr(0, other.size() - 40), line.substr(0, line.size() - 40)) << "the user id is signed, not shown";
  EXPECT_NE(other, line);
  prefs->settings.attestKeyHex = "00";
  EXPECT_EQ(session.AttestReply(99),
            "'verifyreply 99 1 1020003 " + hex(fw::Digest::HMAC_SHA1(std::string(1, '\0'), "attest|99|1|1020003|71")))
      << "the key is a setting";
}

TEST_F(RequestTest, PropAuthorisationKeepsOneWindow) {
  struct Dialogs : RecordingDialogs {
    struct Window : SessionHooks::OpenWindow {
      int* closed;
      void Close() override { ++*closed; }
    };
    int opened = 0, closed = 0;
    std::vector<int64_t> ids;
    int64_t minutes = 0;
    std::shared_ptr<SessionHooks::OpenWindow> OpenPropAuth(TheRoom&, const std::vector<int64_t>& i, int64_t m,
                                                           bool) override {
      ++opened;
      ids = i;
      minutes = m;
      auto w = std::make_shared<Window>();
      w->closed = &closed;
      return w;
    }
  };
  auto d = std::make_shared<Dialogs>();
  SessionHooks::Install(d);
  session.AskPropAuth({}, 30, false);
  EXPECT_EQ(d->opened, 0);
  session.AskPropAuth({5, 6}, 30, false);
  session.AskPropAuth({}, 30, false);
  EXPECT_EQ(d->closed, 0) << "an empty request leaves the window open";
  // This falls within the gap after {5, 6}, so it waits. When its turn comes the old window is
  // closed and a new one opened: two opened, one closed.
  session.AskPropAuth({7}, 10, true);
  ASSERT_TRUE(RunLoopUntil([&] { return d->opened == 2; }, 10000)) << "a gap after the first";
  EXPECT_EQ(d->opened, 2);
  EXPECT_EQ(d->closed, 1);
  EXPECT_EQ(d->ids, std::vector<int64_t>{7});
  SessionHooks::Install(dialogs);
}

// A server asking for prop approval at every message: the window comes up once, and once
// more a gap later with the latest request; one log line for those passed over.
TEST_F(RequestTest, PropAuthorisationRequestsInABurstRaiseTheWindowOnceAGapTheLatestShown) {
  struct Dialogs : RecordingDialogs {
    int opened = 0;
    std::vector<int64_t> ids;
    std::shared_ptr<SessionHooks::OpenWindow> OpenPropAuth(TheRoom&, const std::vector<int64_t>& i, int64_t,
                                                           bool) override {
      ++opened;
      ids = i;
      return std::make_shared<SessionHooks::OpenWindow>();
    }
  };
  auto d = std::make_shared<Dialogs>();
  SessionHooks::Install(d);
  ClearCrashRing();
  // Request 1 opens the window at once. Requests 2 to 200 fall within the gap, each taking the
  // place of the one waiting, so that 200 is shown next.
  for (int64_t i = 1; i <= 200; ++i) session.AskPropAuth({i}, 30, false);
  EXPECT_EQ(d->opened, 1);
  EXPECT_EQ(d->ids, std::vector<int64_t> {1});
  ASSERT_TRUE(RunLoopUntil([&] { return d->opened >= 2; }, 10000));
  fw::DoEvents(200);  // room for a third window, which must not come
  EXPECT_EQ(d->opened, 2);
  EXPECT_EQ(d->ids, std::vector<int64_t> {200}) << "the latest request";
  const std::string ring = Globals::DumpCrashLog(), line = "[PROPAUTH] asked again within two seconds";
  EXPECT_NE(ring.find(line), std::string::npos) << ring;
  EXPECT_EQ(ring.find(line), ring.rfind(line)) << "one line for the burst";
  SessionHooks::Install(dialogs);
}

}  // namespace
}  // namespace kc_test
