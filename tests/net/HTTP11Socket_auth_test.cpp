/*
 * Runs HTTP11Socket against loopback servers that send WWW-Authenticate challenges, and checks
 * when the user is prompted, which Authorization header goes back and which reply reaches the
 * events. The fixture sets the static PromptCredentials hook to one that counts its calls and
 * either answers as ann or declines, while AuthRecorder adds the authorization events to the log.
 * DigestServer computes the digest for itself, so its welcome shows that the client hashed the
 * same values. Remembered answers are static and shared by all sockets, so they are emptied before
 * each fixture test. The last two tests need no server and call HTTPAuth directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <regex>

#include "net/HTTP11Socket.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "tests/net/HTTPRecorder.h"
#include "platform/loop/Loop.h"
#include "tests/support/HeldFloorClock.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using kc_net_test::Recorder;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

// The hex has to be lower case: HA1 and HA2 are hashed again as this text, and DigestServer
// accepts only 0-9 and a-f in a response.
std::string MD5Hex(const std::string& s) { return fw::Codec::EncodeHex(fw::Digest::MD5(s), true); }

struct AuthRecorder : Recorder {
  void Event_Authorizing(const std::string&, const fw::FolderItem&, const HTTPHeaders&) override {
    log.push_back("authorizing");
  }
  void Event_Authorization(const std::string&, const fw::FolderItem&, bool cancelled) override {
    // Two different texts, so that a test can tell a declined prompt from an answered one.
    log.push_back(cancelled ? "authorization cancelled" : "authorization");
  }
};

// Takes the header apart with the client's own DigestParam, so the server side reads values by the
// same rules as the client does.
std::map<std::string, std::string> DigestParams(const std::string& header) {
  std::map<std::string, std::string> out;
  HTTPAuth parse;
  // Drops the scheme word. Without a space, find gives npos, npos + 1 wraps to 0 and the whole
  // header is kept.
  parse.digest = header.substr(header.find(' ') + 1);
  for (const char* name : {"username", "realm", "nonce", "uri", "response", "qop", "nc", "cnonce", "opaque"})
    out[name] = parse.DigestParam(name);
  return out;
}

// A server that wants Digest: the user ann with the password pw, the directives in their
// order, an 8-digit client nonce, the opaque value back and no algorithm directive.
HttpReply DigestServer(const HttpRequest& r) {
  // regex_match needs the whole header to fit, so an extra directive, another order or trailing
  // text leads to the 401 below.
  static const std::regex kForm(R"re(Digest username="ann", realm="keldar", nonce="abc123", uri="[^"]+", qop=auth, )re"
                                R"re(nc=[0-9a-f]{8}, cnonce="[0-9a-f]{8}", response="[0-9a-f]{32}", opaque="op")re");
  std::string auth = r.Header("Authorization");
  if (std::regex_match(auth, kForm)) {
    auto p = DigestParams(auth);
    // For qop=auth the response is MD5(HA1:nonce:nc:cnonce:auth:HA2), with HA1 over
    // user:realm:password and HA2 over method:uri. The count and client nonce come from the
    // request, since the client chooses them.
    std::string ha1 = MD5Hex("ann:keldar:pw");
    std::string ha2 = MD5Hex(r.method + ":" + p["uri"]);
    std::string want = MD5Hex(ha1 + ":" + p["nonce"] + ":" + p["nc"] + ":" + p["cnonce"] + ":auth:" + ha2);
    // The hash alone would also pass for a header made for another path, so the uri is compared
    // with the path really asked for.
    if (p["response"] == want && p["uri"] == r.path && p["opaque"] == "op")
      return HttpReply::Full(200, "welcome " + p["nc"]);
  }
  // The nonce is the same in each challenge, which lets the client go on counting nc over several
  // requests.
  return HttpReply::Full(401, "who are you",
                         {"WWW-Authenticate: Digest realm=\"keldar\", nonce=\"abc123\", qop=\"auth\", opaque=\"op\""});
}

class HTTPAuthTest : public ::testing::Test {
protected:
  void SetUp() override {
    kc_net_test::TrustTestCA();
    // An answer left by an earlier test would be sent without a prompt and upset the counts.
    HTTP11Socket::authentications.clear();
    // The realm is already filled in from the challenge when the hook runs. Returning false
    // cancels; returning true hands over the user name and password set here.
    HTTP11Socket::PromptCredentials = [this](const std::string& server, HTTPAuth& answer) {
      ++prompts;
      lastServer = server;
      lastRealm = answer.realm;
      if (!confirm) return false;
      answer.username = "ann";
      answer.password = "pw";
      return true;
    };
  }
  // The hook captures the fixture, or locals of a test, and must not outlive them.
  void TearDown() override { HTTP11Socket::PromptCredentials = nullptr; }

  int prompts { 0 };
  bool confirm { true };
  std::string lastServer, lastRealm;
};

}  // namespace

TEST_F(HTTPAuthTest, DigestIsAnsweredAndRememberedForTheDirectory) {
  HttpTestServer server(DigestServer);
  auto sock = std::make_shared<AuthRecorder>();
  sock->Get(server.BaseURL() + "/d/one.html");
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(lastRealm, "keldar");
  EXPECT_EQ(lastServer, "127.0.0.1:" + std::to_string(server.Port()));
  // The server echoes nc, so the body shows that the first answer was counted as 1.
  EXPECT_EQ(sock->content, "welcome 00000001");
  EXPECT_EQ(sock->finals, 1);  // the challenge itself is not delivered
  ASSERT_GE(sock->log.size(), 3u);
  EXPECT_EQ(sock->log[2], "authorizing");
  EXPECT_EQ(sock->log[3], "authorization");

  // Another file of the same directory, on a new socket: answered at once, the count goes on.
  auto again = std::make_shared<AuthRecorder>();
  again->Get(server.BaseURL() + "/d/two.html");
  ASSERT_TRUE(again->Wait());
  EXPECT_EQ(prompts, 1);
  // nc and the uri are both hashed, so this welcome also shows that the response was computed anew
  // and not sent a second time.
  EXPECT_EQ(again->content, "welcome 00000002");

  // A deeper directory is a space of its own.
  auto deeper = std::make_shared<AuthRecorder>();
  deeper->Get(server.BaseURL() + "/d/sub/three.html");
  ASSERT_TRUE(deeper->Wait());
  EXPECT_EQ(prompts, 2);
  EXPECT_FALSE(server.Requests().back().Header("Authorization").empty());
}

// One handler serves both servers, so TLS is the only difference between the two halves.
TEST_F(HTTPAuthTest, BasicOnlyOverTLS) {
  auto basic = [](const HttpRequest& r) {
    // An exact comparison: ann:pw encodes to YW5uOnB3.
    if (r.Header("Authorization") == "Basic " + fw::Codec::EncodeBase64("ann:pw")) return HttpReply::Full(200, "in");
    return HttpReply::Full(401, "no", {"WWW-Authenticate: Basic realm=\"club\""});
  };
  HttpTestServer tls(basic, true);
  auto secure = std::make_shared<AuthRecorder>();
  secure->Get(tls.BaseURL() + "/members/");
  ASSERT_TRUE(secure->Wait());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(lastRealm, "club");
  EXPECT_EQ(secure->content, "in");

  HttpTestServer plain(basic);
  auto open = std::make_shared<AuthRecorder>();
  open->Get(plain.BaseURL() + "/members/");
  ASSERT_TRUE(open->Wait());
  EXPECT_EQ(prompts, 1);  // no prompt: the password would cross the network readable
  // The unanswered challenge is delivered as an ordinary page, with its status and body.
  EXPECT_EQ(open->status, 401);
  EXPECT_EQ(open->content, "no");
}

TEST_F(HTTPAuthTest, CancelDeliversTheChallengeAndPromptsAreBounded) {
  // No answer satisfies this server, so only a cancel or the limit on prompts ends the exchange.
  HttpTestServer server([](const HttpRequest&) {
    return HttpReply::Full(401, "never", {"WWW-Authenticate: Digest realm=\"keldar\", nonce=\"n\", qop=\"auth\""});
  });
  confirm = false;
  auto cancelled = std::make_shared<AuthRecorder>();
  cancelled->Get(server.BaseURL() + "/x");
  ASSERT_TRUE(cancelled->Wait());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(cancelled->status, 401);
  EXPECT_EQ(cancelled->content, "never");
  EXPECT_EQ(cancelled->log.back(), "page 401");
  EXPECT_NE(std::find(cancelled->log.begin(), cancelled->log.end(), "authorization cancelled"), cancelled->log.end());
  // A cancelled prompt must leave no entry; the second half relies on starting with none.
  EXPECT_TRUE(HTTP11Socket::authentications.empty());

  confirm = true;
  prompts = 0;
  auto stubborn = std::make_shared<AuthRecorder>();
  stubborn->Get(server.BaseURL() + "/x");
  ASSERT_TRUE(stubborn->Wait());
  EXPECT_EQ(prompts, int(HTTP11Socket::kMaxPrompts));
  EXPECT_EQ(stubborn->status, 401);
  // One request from the cancelled socket, one unanswered from the second, then one after each of
  // its three prompts: 5 in all.
  EXPECT_EQ(server.RequestCount(), 1u + 1u + 3u);
}

// The prompt runs the loop: a request closed while it is open is not sent again.
TEST_F(HTTPAuthTest, ARequestClosedWhileThePromptIsOpenIsNotSentAgain) {
  HttpTestServer server(DigestServer);
  auto sock = std::make_shared<AuthRecorder>();
  // Still returns true with a full answer, so that the close alone has to stop the second request.
  HTTP11Socket::PromptCredentials = [&](const std::string&, HTTPAuth& answer) {
    ++prompts;
    sock->Close();
    answer.username = "ann";
    answer.password = "pw";
    return true;
  };
  sock->Get(server.BaseURL() + "/x");
  // Waits for the prompt and not for a page, because a closed request delivers none.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return prompts == 1; }, 20000));
  // Gives the loop turns in which a repeated request would go out and raise the count to 2.
  fw::DoEvents(20);
  EXPECT_EQ(server.RequestCount(), 1u);
}

// The time the prompt is open is the user's: minutes of it passing while the floor of
// progress looks do not fail the request, which goes again with the answer.
TEST_F(HTTPAuthTest, MinutesWithThePromptOpenDoNotFailTheRequest) {
  const kc_test::HeldFloorClock clock;
  HttpTestServer server(DigestServer);
  HTTP11Socket::PromptCredentials = [&](const std::string&, HTTPAuth& answer) {
    ++prompts;
    // Twice the 60 s over which the floor measures progress, so an open prompt counted as idle
    // time would fail the request.
    kc_test::HeldFloorClock::Pass(120);
    const uint64_t seen = kc_test::HeldFloorClock::readings;
    // Asks for at least two further readings: with seen at 5 it waits for 7.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::HeldFloorClock::readings > seen + 1; }, 20000))
        << "the floor never looked while the prompt was open";
    answer.username = "ann";
    answer.password = "pw";
    return true;
  };
  auto sock = std::make_shared<AuthRecorder>();
  sock->Get(server.BaseURL() + "/x");
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(sock->status, 200);
  EXPECT_EQ(sock->content.rfind("welcome", 0), 0u);
}

// The challenge decides, not the status: a 200 that carries one is answered as well.
TEST_F(HTTPAuthTest, AChallengeOnA200StillPrompts) {
  HttpTestServer server([](const HttpRequest& r) {
    if (!r.Header("Authorization").empty()) return HttpReply::Full(200, "welcome");
    return HttpReply::Full(200, "fine", {"WWW-Authenticate: Digest realm=\"keldar\", nonce=\"n\", qop=\"auth\""});
  });
  auto sock = std::make_shared<AuthRecorder>();
  sock->Get(server.BaseURL() + "/y");
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(lastRealm, "keldar");
  // The page "fine" that carried the challenge is held back; only the reply to the answer is
  // delivered.
  EXPECT_EQ(sock->finals, 1);
  EXPECT_EQ(sock->content, "welcome");
  EXPECT_EQ(server.RequestCount(), 2u);
}

// The answer begins with the scheme word as the server wrote it.
TEST_F(HTTPAuthTest, ALowerCaseChallengeIsAnsweredInItsOwnCase) {
  HttpTestServer server([](const HttpRequest& r) {
    // DigestServer's pattern wants a capital D, so this handler checks only the start of the
    // header.
    if (r.Header("Authorization").rfind("digest username=\"ann\", ", 0) == 0) return HttpReply::Full(200, "welcome");
    return HttpReply::Full(401, "no", {"WWW-Authenticate: digest realm=\"keldar\", nonce=\"n\", qop=\"auth\""});
  });
  auto sock = std::make_shared<AuthRecorder>();
  sock->Get(server.BaseURL() + "/y");
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(sock->content, "welcome");
}

TEST_F(HTTPAuthTest, ChallengesOfAnotherFormDoNotPrompt) {
  struct Case {
    const char* name;
    HttpReply reply;
  };
  std::vector<Case> cases = {
      {"realm not first", HttpReply::Full(401, "x", {"WWW-Authenticate: Digest nonce=\"n\", realm=\"r\""})},
      {"realm unquoted", HttpReply::Full(401, "x", {"WWW-Authenticate: Digest realm=r, nonce=\"n\""})},
      {"other scheme", HttpReply::Full(401, "x", {"WWW-Authenticate: Bearer realm=\"r\""})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server([&](const HttpRequest&) { return c.reply; });
    auto sock = std::make_shared<AuthRecorder>();
    sock->Get(server.BaseURL() + "/y");
    ASSERT_TRUE(sock->Wait());
    // prompts is not reset between the cases, so it has to stay 0 through all of them.
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(sock->finals, 1);
  }
}

TEST(HTTPAuthCredentials, DigestCountsAndBasicEncodes) {
  HTTPAuth basic;
  basic.type = "Basic";
  basic.username = "Aladdin";
  basic.password = "open sesame";
  EXPECT_EQ(basic.credentials(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");

  HTTPAuth digest;
  digest.type = "Digest";
  digest.realm = "r";
  // The challenge text starts with a comma, as it does once the realm has been taken off its
  // front; nonce and qop are read from it.
  digest.digest = ", nonce=\"n1\", qop=\"auth,auth-int\"";
  digest.uri = "/p";
  digest.method = "GET";
  digest.username = "u\"x";
  // Each call to credentials() raises the count, so the order matters: this one uses 1 and the
  // next 2.
  EXPECT_NE(digest.credentials().find("nc=00000001"), std::string::npos);
  std::string second = digest.credentials();
  EXPECT_NE(second.find("nc=00000002"), std::string::npos);
  // A quote in the user name is escaped, as it would otherwise end the quoted value early.
  EXPECT_NE(second.find("username=\"u\\\"x\""), std::string::npos);

  // A server that offers only auth-int gets the older form: no qop, nc or cnonce.
  HTTPAuth older = digest;
  older.digest = ", nonce=\"n1\", qop=\"auth-int\"";
  older.username = "u";
  const std::string plain = older.credentials();
  EXPECT_EQ(plain.find("qop="), std::string::npos) << plain;
  EXPECT_EQ(plain.find("nc="), std::string::npos);
  // Without qop the response is MD5(HA1:nonce:HA2). No password was set, so HA1 covers "u:r:" with
  // nothing after the last colon.
  EXPECT_NE(plain.find("response=\"" + MD5Hex(MD5Hex("u:r:") + ":n1:" + MD5Hex("GET:/p")) + "\""), std::string::npos);

  // A user name and password past 57 bytes still make one Base64 line.
  HTTPAuth longer;
  longer.type = "basic";
  longer.username = std::string(40, 'a');
  longer.password = std::string(18, 'b');
  const std::string line = longer.credentials();
  EXPECT_EQ(line.rfind("basic ", 0), 0u);
  // 40 + 1 + 18 = 59 bytes encode to 80 characters, more than the 76 at which MIME encoders break
  // a line; with the scheme and its space that makes 86.
  EXPECT_GT(line.size(), 6u + 76u);
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);

  HTTPAuth other;
  other.type = "Negotiate";
  // A scheme other than Basic and Digest yields an empty string.
  EXPECT_EQ(other.credentials(), "");
}

TEST(HTTPAuthCredentials, TheChallengeIsReadParameterByParameter) {
  struct Case {
    const char* digest;
    const char* name;
    const char* want;
  } cases[] = {
      {", nonce=\"first\", nonce=\"second\"", "nonce", "second"},  // a name again replaces it
      {", NONCE=\"  spaced\"", "Nonce", "spaced"},                 // blanks after the opening quote
      {", nonce=bare\"tail, qop=auth", "nonce", "bare"},            // a bare value ends at a quote
      {", qop=\"auth, auth-int\", nonce=\"n\"", "nonce", "n"},     // commas inside quotes
      {", =x, nonce=\"n\"", "nonce", ""},                          // nothing before "=" ends it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digest);
    HTTPAuth a;
    a.digest = c.digest;
    // Asking for Nonce where the text has NONCE shows that names are compared without regard to
    // case.
    EXPECT_EQ(a.DigestParam(c.name), c.want);
  }
}
