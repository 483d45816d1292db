/*
 * Checks how a room session answers requests for a name password, an attestation and a prop
 * authorisation. A scripted server records what the session sends, while installed hooks supply
 * the dialogs and digests. The digests hand back their input, so the hex in a reply can be
 * compared with the very text that would have been digested. Password prompts open later from the
 * event loop, so a test has to run the loop before it looks at questions or replies.
 */
#include <gtest/gtest.h>

#include "core/Strings.h"
#include "tests/session/TheRoomFixture.h"

namespace kc_test {
namespace {

// Stands in for the digests until they are installed: shows what would be digested.
struct ShowingDigests : SessionHooks::Digests {
  // The bar keeps key and data apart in the result, so a test can see that each went in on its own
  // side.
  std::string HMACSHA1(const std::string& key, const std::string& data) override { return key + "|" + data; }
  std::string SHA256(const std::string& data) override { return data; }
};

// Two lowercase digits per byte, high half first: 0xAF gives "af". The loop variable is unsigned
// so that bytes above 127 do not give a negative index.
std::string hex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += d[b >> 4];
    out += d[b & 15];
  }
  return out;
}

// Lets a session in as user 70 before each test. The digests go in before the connection is made,
// and the base SetUp has to run first.
class RequestTest : public SessionTest {
protected:
  ScriptedServer server;
  TheRoom session;
  // 32 characters is the length a request must have to be accepted. The two halves differ, so a
  // reply that swapped or cut them would not match.
  const std::string salt = std::string(16, 'x') + std::string(16, 'y');

  void SetUp() override {
    SessionTest::SetUp();
    SessionHooks::Install(std::make_shared<ShowingDigests>());
    connect(session, server, false);
    letIn(session, server, false, 70);
    // The first 164 bytes belong to the entry. They must have arrived before a test starts,
    // because talkSent cuts them off and substr throws if the text is shorter.
    ASSERT_TRUE(server.WaitForBytes(164));
  }
  void TearDown() override {
    // The hook outlives the test object, so it is taken out here. The null pointer carries its
    // type to pick the overload for digests.
    SessionHooks::Install(std::shared_ptr<SessionHooks::Digests>());
    SessionTest::TearDown();
  }
  std::string talkSent() {
    fw::DoEvents(100);
    return server.Received().substr(164);
  }
};

TEST_F(RequestTest, NamePasswordAskedAndAnsweredWithItsDigest) {
  session.servername = "Keldar One";
  dialogs->answers = {std::string("hunter2")};
  session.AskNickPassword("ASK", salt, "Bob");
  EXPECT_TRUE(dialogs->questions.empty()) << "not from inside the message handler";
  ASSERT_TRUE(RunLoopUntil([&] { return !dialogs->questions.empty(); }, 5000));
  EXPECT_EQ(dialogs->questions[0], Strings::Fill(Strings::nickpwAsk(), {"Bob"}));
  // The mode is accepted in capitals and sent back as it came. The hex covers the salt, a colon
  // and the password.
  const std::string line = "'nick reply ASK " + hex(salt + ":hunter2");
  ASSERT_TRUE(server.WaitForBytes(164 + 12 + line.size() + 1));
  EXPECT_NE(talkSent().find(line), std::string::npos);
}

// Nothing may be sent for a salt of 31 or 33 characters, an unknown mode, an empty password, or a
// second prompt that is cancelled.
TEST_F(RequestTest, NamePasswordRequestsThatAreIgnored) {
  struct Case {
    std::string mode, salt;
    std::vector<std::optional<std::string>> answers;
  } cases[] = {
      {"ask", std::string(31, 's'), {std::string("pw")}},
      {"ask", std::string(33, 's'), {std::string("pw")}},
      {"tell", std::string(32, 's'), {std::string("pw")}},
      {"ask", std::string(32, 's'), {std::string("")}},
      {"set", std::string(32, 's'), {std::string("pw"), std::nullopt}},
  };
  for (const auto& c : cases) {
    dialogs->answers = c.answers;
    session.AskNickPassword(c.mode, c.salt, "Bob");
    // Each prompt must have its turn before the next request, since a later request takes the
    // place of one still waiting.
    fw::DoEvents(50);
  }
  EXPECT_EQ(talkSent(), "");
}

TEST_F(RequestTest, ChosenPasswordMustBeTypedTwiceAlike) {
  // The first pair differs in case alone and counts as a mismatch. After the message box both
  // questions are asked again, which makes four in all.
  dialogs->answers = {std::string("Secret"), std::string("secret"), std::string("b"), std::string("b")};
  session.AskNickPassword("set", salt, "Bob");
  ASSERT_TRUE(RunLoopUntil([&] { return dialogs->questions.size() == 4; }, 5000));
  EXPECT_EQ(dialogs->boxes, std::vector<std::string>{Strings::nickpwMismatch()});
  EXPECT_EQ(dialogs->questions[1], Strings::nickpwAgain());
  const std::string sent = talkSent();
  EXPECT_NE(sent.find("'nick reply set " + hex(salt + ":b")), std::string::npos);
  EXPECT_EQ(sent.find("Secret"), std::string::npos);
}

TEST_F(RequestTest, TwoRequestsBeforeThePromptGiveOnePromptForTheLater) {
  dialogs->answers = {std::string("pw"), std::string("pw2")};
  session.AskNickPassword("ask", std::string(32, '1'), "First");
  session.AskNickPassword("ask", std::string(32, '2'), "Second");
  fw::DoEvents(200);
  ASSERT_EQ(dialogs->questions.size(), 1u);
  EXPECT_NE(dialogs->questions[0].find("Second"), std::string::npos);
}

// The reply shows the numbers 99, 1 and 1020003; the signed text adds the user id 70, which the
// reply does not show in clear.
TEST_F(RequestTest, AttestationSignsNonceVersionAndUserId) {
  const std::string line = session.AttestReply(99);
  const std::string key = "5e1c0a9b3f7d2e4a8c6b1f0e9d3a7c5b2e8f4a6d";
  std::string keyBytes;
  // The setting is hex text but the signature takes raw bytes, so each pair of digits becomes one
  // byte.
  for (size_t i = 0; i < key.size(); i += 2) keyBytes += static_cast<char>(std::stoi(key.substr(i, 2), nullptr, 16));
  EXPECT_EQ(line, "'verifyreply 99 1 1020003 " + hex(keyBytes + "|attest|99|1|1020003|70"));
  EXPECT_EQ(session.AttestReply(99), line);
  prefs->settings.attestKeyHex = "00";
  // The key "00" is a single zero byte. It is built with a length, because a plain literal would
  // end at the zero and give an empty string.
  EXPECT_EQ(session.AttestReply(99), "'verifyreply 99 1 1020003 " + hex(std::string(1, '\0') + "|attest|99|1|1020003|70"))
      << "the key is a setting";
}

// A new request with props closes the open window before its own takes over; an empty one neither
// opens nor closes anything.
TEST_F(RequestTest, PropAuthorisationKeepsOneWindow) {
  struct Dialogs : RecordingDialogs {
    struct Window : SessionHooks::OpenWindow {
      // Points at the recorder's counter, so a close is still counted after the session lets go of
      // the window.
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
  session.AskPropAuth({7}, 10, true);
  EXPECT_EQ(d->opened, 2);
  EXPECT_EQ(d->closed, 1);
  EXPECT_EQ(d->ids, std::vector<int64_t>{7});
  SessionHooks::Install(dialogs);
}

}  // namespace
}  // namespace kc_test
