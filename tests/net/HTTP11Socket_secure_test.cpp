/*
 * Runs requests of HTTP11Socket against HttpTestServer instances, over TLS except for the last
 * test, which nests data events on a plain connection. A test gives its server a lambda that picks
 * the reply, sends a request through a Recorder, and waits while the run loop turns. It then
 * compares what the Recorder logged with the requests the server counted. Some checks read state
 * that belongs to the HTTP11Socket class, such as the list of dropped secure connections and the
 * re-entry depth, so the values left by earlier requests matter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "net/HTTP11Socket.h"
#include "platform/net/URLConnection.h"
#include "tests/net/CompressedPage.h"
#include "tests/net/HTTPRecorder.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TcpTimers.h"

using kc_net_test::Recorder;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

class HTTPSecurePathTest : public ::testing::Test {
protected:
  // Runs ahead of each test body of the fixture, so it is done before the first https request goes
  // out.
  void SetUp() override { kc_net_test::TrustTestCA(); }
};

TEST_F(HTTPSecurePathTest, HeadersBodyAndCodingsThroughTheURLConnection) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/gz")
      return HttpReply::Full(200, kc_net_test::kGzipPage, {"Content-Encoding: gzip", "Content-Type: text/plain"});
    // The answer repeats the method and body as the server read them, so the client side alone can
    // show what was sent.
    return HttpReply::Full(200, "echo " + r.method + " " + r.body, {"Content-Type: text/html; charset=utf-8"});
  }, true);
  auto sock = std::make_shared<Recorder>();
  sock->SetRequestHeader("X-Custom", "yes");
  sock->SetRequestHeader("X-Empty", "");
  // Host and length belong to the socket, whatever case the caller writes them in. A length of 999
  // sent with the three bytes of a=1 would announce 996 bytes that never come.
  sock->SetRequestHeader("HOST", "evil.example");
  sock->SetRequestHeader("content-length", "999");
  // An empty content type is allowed here; the server must then see the form type that is checked
  // below.
  sock->SetPostContent("a=1", "");
  sock->Post(server.BaseURL() + "/form");
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(sock->content, "echo POST a=1");
  EXPECT_EQ(sock->filetype, "text");
  // The whole log is compared, so a missing, repeated or reordered event fails as well as a wrong
  // status.
  std::vector<std::string> expected { "connected", "headers 200", "page 200" };
  EXPECT_EQ(sock->log, expected);
  auto req = server.Requests().at(0);
  EXPECT_EQ(req.Header("X-Custom"), "yes");
  EXPECT_FALSE(req.HasHeader("X-Empty"));
  EXPECT_EQ(req.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(req.Header("Content-Type"), "application/x-www-form-urlencoded");

  auto gz = std::make_shared<Recorder>();
  gz->Get(server.BaseURL() + "/gz");
  ASSERT_TRUE(gz->Wait());
  // The reply carried the gzip bytes, so equality with the plain page shows that the coding was
  // undone before delivery.
  EXPECT_EQ(gz->content, kc_net_test::PlainPage());
}

TEST_F(HTTPSecurePathTest, DownloadFailureAndAbandonedRequests) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/slow") {
      // An empty chunk goes ahead of the body and the reply gets a 400 ms delay. The 800 ms wait
      // at the end of the test is longer, which leaves a late answer time to show itself.
      HttpReply reply = HttpReply::Full(200, "late");
      reply.chunks.insert(reply.chunks.begin(), "");
      reply.delayMs = 400;
      return reply;
    }
    return HttpReply::Full(200, "secure file");
  }, true);
  auto folder = kc_test::FreshFolder("secure");
  auto sock = std::make_shared<Recorder>();
  // With a target file the body goes to disk, and the request ends in a download event, not a page
  // event.
  sock->Get(server.BaseURL() + "/f.bin", fw::FolderItem((folder / "f.bin").string()));
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(sock->log.back(), "download 200");
  std::ifstream in(folder / "f.bin");
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "secure file");

  auto refused = std::make_shared<Recorder>();
  // Relies on nothing listening on port 1 of the local machine.
  refused->Get("https://127.0.0.1:1/x");
  ASSERT_TRUE(refused->Wait());
  EXPECT_EQ(refused->error, 102);

  // A request given up stays quiet; its connection is kept, not destroyed under the platform.
  size_t dropped = HTTP11Socket::sSecureDropped.size();
  auto abandoned = std::make_shared<Recorder>();
  abandoned->Get(server.BaseURL() + "/slow");
  // The download was request one and the refused request went to another port, so /slow is the
  // second. Waiting for it means the shutdown meets a request already under way.
  ASSERT_TRUE(server.WaitForRequests(2));
  abandoned->ShutDown(false);
  EXPECT_EQ(HTTP11Socket::sSecureDropped.size(), dropped + 1);
  // The condition stays false, so the loop runs for the full 800 ms.
  kc_test::RunLoopUntil([] { return false; }, 800);
  EXPECT_EQ(abandoned->finals, 0);
}

TEST_F(HTTPSecurePathTest, OwnerlessSecureSocketIsReleasedAfterItsPage) {
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(200, "ok"); }, true);
  bool done = false;
  std::weak_ptr<Recorder> watch;
  {
    auto sock = std::make_shared<Recorder>();
    watch = sock;
    // The lambda uses only done and takes the socket as a parameter. Holding the shared pointer in
    // its own callback would make a cycle, and the weak pointer would never expire.
    sock->OnPageReceived = [&](HTTP11Socket&, const std::string&, int64_t, const HTTPHeaders&, const std::string&) {
      done = true;
    };
    sock->Get(server.BaseURL() + "/");
  }
  // The last outside reference is gone here, so the socket can only be alive because the request
  // in flight holds it.
  EXPECT_FALSE(watch.expired());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return done; }, 20000));
  // The release may come after the callback returns, so it gets a wait of its own.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return watch.expired(); }, 20000));
}

// However the socket ends a request whose answer is not whole, the library's connection of
// it closes at once; one whose answer it took whole goes back to the pool, and the next
// request to the host goes on it.
TEST_F(HTTPSecurePathTest, AnUnfinishedAnswerClosesItsConnectionAndAWholeOneKeepsIt) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/slow") return HttpReply::Trickle("text/plain", 600, 500);
    return HttpReply::Full(200, "whole " + r.path);
  }, true);
  HttpTestServer other([](const HttpRequest&) { return HttpReply::Full(200, "other"); }, true);
  struct Case {
    const char* name;
    // Takes the owning pointer by reference, so that one of the cases can destroy the socket
    // itself.
    std::function<void(std::unique_ptr<Recorder>&)> end;
  } cases[] = {
      {"shut down", [](auto& sock) { sock->ShutDown(false); }},
      {"closed", [](auto& sock) { sock->Close(); }},
      {"asked again elsewhere", [&](auto& sock) {
         sock->Get(other.BaseURL() + "/");
         // A failed assertion here leaves only the lambda; the connection check after it still
         // runs.
         ASSERT_TRUE(sock->Wait());
       }},
      {"destroyed", [](auto& sock) { sock.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server serves all four cases, so the wait below counts from what it has already seen.
    const size_t asked = server.RequestCount();
    auto sock = std::make_unique<Recorder>();  // not shared: its owner ends it
    sock->Get(server.BaseURL() + "/slow");
    ASSERT_TRUE(server.WaitForRequests(asked + 1));
    // The first logged event shows that the answer has begun, so the case ends a request in the
    // middle of its answer, not before it.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !sock->log.empty(); }, 20000)) << "the answer did not begin";
    c.end(sock);
    // Counts connections to this server's port only; one kept open to the other server does not
    // matter.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::ClientConnections(server.Port()) == 0; }, 20000))
        << kc_test::ClientConnections(server.Port()) << " connections left open";
  }
  auto first = std::make_shared<Recorder>();
  first->Get(server.BaseURL() + "/a");
  ASSERT_TRUE(first->Wait());
  // The socket took the announced body before the library read its end: it ends by itself.
  const auto let = HTTP11Socket::sSecureDropped.back();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !let->Busy(); }, 20000));
  auto second = std::make_shared<Recorder>();
  second->Get(server.BaseURL() + "/b");
  ASSERT_TRUE(second->Wait());
  EXPECT_EQ(second->content, "whole /b");
  EXPECT_EQ(server.Requests().back().indexOnConnection, 2) << "the whole answer's connection was not used again";
}

// The URL connection is told to follow nothing itself; the redirects it would have
// followed are followed by the socket, a 303 as a GET without the posted body. A request
// carrying the server's token gets the 307 itself.
TEST_F(HTTPSecurePathTest, SeeOtherAndTemporaryAndPermanentRedirectsAreFollowed) {
  HttpTestServer server([](const HttpRequest& r) {
    // The status is read from the path: /from/307 without its first six characters is 307.
    if (r.path.rfind("/from/", 0) == 0)
      return HttpReply::Full(std::stoi(r.path.substr(6)), "moved", {"Location: /to"});
    return HttpReply::Full(200, "arrived " + r.method + " " + r.body);
  }, true);
  struct Case {
    int status;
    const char* method;
    bool token;
    std::string content;  // of the page the socket delivers
    // Also decides the expected number of requests: 200 means the redirect was followed, so two
    // reached the server; 307 means one did.
    int64_t final;
  };
  const Case cases[] = {
      {303, "GET", false, "arrived GET ", 200},   {307, "GET", false, "arrived GET ", 200},
      {308, "GET", false, "arrived GET ", 200},   {307, "POST", false, "arrived POST a=1", 200},
      {308, "POST", false, "arrived POST a=1", 200}, {303, "POST", false, "arrived GET ", 200},
      {307, "GET", true, "moved", 307},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.method + (c.token ? " with the token" : ""));
    const size_t before = server.RequestCount();
    auto sock = std::make_shared<Recorder>();
    if (c.token) sock->SetRequestHeader("X-Keldar-Token", "secret");
    const std::string url = server.BaseURL() + "/from/" + std::to_string(c.status);
    if (std::string(c.method) == "POST") {
      sock->SetPostContent("a=1", "application/x-www-form-urlencoded");
      sock->Post(url);
    } else {
      sock->Get(url);
    }
    ASSERT_TRUE(sock->Wait());
    EXPECT_EQ(sock->status, c.final);
    // A 303 after a POST must give "arrived GET " with nothing after the blank, which shows that
    // both the method and the body were dropped.
    EXPECT_EQ(sock->content, c.content);
    EXPECT_EQ(sock->finals, 1);
    EXPECT_EQ(server.RequestCount(), before + (c.final == 200 ? 2u : 1u));
  }
}

namespace {
// Lets socket events nest: each arrival of head bytes handles the socket's data event again.
struct Nester : Recorder {
  int nested { 0 };
  void Event_DataReceived(std::string_view) override {
    // Once the page headers are there, the override does nothing more. Until then each call goes
    // back into the data event from inside it, which is what drives the depth up.
    if (pageHeaders) return;
    ++nested;
    Event_DataAvailable();
  }
};
}  // namespace

TEST(HTTPReentryTest, NestingBeyondTwelveEndsTheRequestOnce) {
  std::vector<std::string> lines;
  // The sink writes into a local vector, so it has to be taken away before the test returns.
  NetLog::sink = [&](int64_t, const std::string& text, fw::Color) { lines.push_back(text); };
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(200, "never read"); });
  auto sock = std::make_shared<Nester>();
  sock->SendRequest("PUT", server.BaseURL() + "/deep");  // over the socket's own connection
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(sock->error, 3);
  EXPECT_EQ(sock->finals, 1);
  // Both counters belong to the class. The current depth must be back at 0 once the nested calls
  // have returned, while the maximum keeps 13, the first depth past the limit of 12.
  EXPECT_EQ(HTTP11Socket::mReadDepth, 0);
  EXPECT_EQ(HTTP11Socket::mReadDepthMax, 13);
  int maxLines = 0, abortLines = 0;
  for (const auto& l : lines) {
    if (l.find("NEW MAX socket re-entry depth") != std::string::npos) ++maxLines;
    if (l.find("DataAvailable went past depth 12") != std::string::npos) ++abortLines;
  }
  EXPECT_EQ(maxLines, 11);  // 3 to 13
  EXPECT_EQ(abortLines, 1);
  NetLog::sink = nullptr;
}
