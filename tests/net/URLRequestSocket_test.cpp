/*
 * Runs URLRequestSocket against a local HttpTestServer, with and without TLS. The Fetch subclass
 * turns the two event callbacks into fields. A test starts a request, pumps the run loop until the
 * event count rises, then compares the fields with what the server saw. The second test covers a
 * refused connection, an unparsable address, argument combinations that throw, and a Close while
 * the reply is still pending.
 */
#include "net/URLRequestSocket.h"

#include <gtest/gtest.h>

#include "net/URLConnectionLinger.h"
#include "platform/base/Exceptions.h"
#include "platform/net/URLConnection.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {
// Both callbacks raise the same counter, so a test can wait for either outcome and also notice a
// second event that should not come.
struct Fetch : URLRequestSocket {
  int events { 0 };
  int64_t status { 0 }, error { 0 };
  std::string content;
  // Starts at a value no reply here produces, so the later check for 0 shows that the page
  // callback stored a count.
  size_t headerCount { 99 };
  void Event_PageReceived(const std::string&, int64_t s, const HTTPHeaders& h, const std::string& c) override {
    ++events;
    status = s;
    content = c;
    headerCount = h.size();
  }
  void Event_Error(int64_t code) override {
    ++events;
    error = code;
  }
};
}  // namespace

TEST(URLRequestSocketTest, PostAndGetOverTLSAndPlain) {
  // The extra CA has to be in place before the TLS pass connects, because the test server's
  // certificate is checked against it.
  fw::URLConnection::TrustExtraCAFile(kc_test::TestCerts().caFile);
  for (bool tls : {true, false}) {
    SCOPED_TRACE(tls ? "tls" : "plain");
    HttpTestServer server([](const HttpRequest& r) {
      if (r.path == "/missing") return HttpReply::Full(404, "not here");
      return HttpReply::Full(200, r.method + " " + r.body);
    }, tls);
    Fetch post;
    post.SetRequestHeader("X-Engine", "first");
    post.SetRequestHeader("X-Engine", "second");
    post.SetPostContent("{\"q\":1}", "application/json");
    post.Post(server.BaseURL() + "/translate");
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return post.events > 0; }, 20000));
    EXPECT_EQ(post.status, 200);
    EXPECT_EQ(post.content, "POST {\"q\":1}");
    EXPECT_EQ(post.headerCount, 0u);
    auto req = server.Requests().at(0);
    // Setting the same header twice replaces the value: the server sees "second", not a joined
    // list.
    EXPECT_EQ(req.Header("X-Engine"), "second");
    EXPECT_EQ(req.Header("Content-Type"), "application/json");

    // A second request on a finished object starts nothing.
    post.Post(server.BaseURL() + "/again");
    kc_test::RunLoopUntil([] { return false; }, 200);
    EXPECT_EQ(post.events, 1);
    EXPECT_EQ(server.RequestCount(), 1u);

    Fetch missing;
    missing.Get(server.BaseURL() + "/missing");
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return missing.events > 0; }, 20000));
    EXPECT_EQ(missing.status, 404);  // an error status is a page, not an Error
    EXPECT_EQ(missing.content, "not here");
  }
}

TEST(URLRequestSocketTest, FailuresCloseAndRefusals) {
  Fetch refused;
  refused.Get("http://127.0.0.1:1/x");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return refused.events > 0; }, 20000));
  EXPECT_EQ(refused.error, -1);

  Fetch bad;
  bad.Get("not a url");
  EXPECT_EQ(bad.events, 0);  // reported after the call returned
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return bad.events > 0; }, 20000));
  EXPECT_EQ(bad.error, -1);

  Fetch strict;
  EXPECT_THROW(strict.SetPostContent("x", "text/plain", true), fw::RuntimeException);
  EXPECT_THROW(strict.Get("http://127.0.0.1:1/", fw::FolderItem("/tmp/x")), fw::RuntimeException);

  HttpTestServer slow([](const HttpRequest&) {
    HttpReply r = HttpReply::Full(200, "late");
    r.chunks.insert(r.chunks.begin(), "");
    // The 300 ms delay ends well inside the 600 ms the test keeps pumping after Close, so a reply
    // that still got through would be counted.
    r.delayMs = 300;
    return r;
  });
  size_t lingering = LingeringURLConnections();
  {
    Fetch closed;
    closed.Get(slow.BaseURL() + "/slow");
    // Close must hit a request already under way, so the test first waits until the server has
    // received it.
    ASSERT_TRUE(slow.WaitForRequests(1));
    closed.Close();
    kc_test::RunLoopUntil([] { return false; }, 600);
    EXPECT_EQ(closed.events, 0);
  }
  // Closing leaves one more connection lingering even though the Fetch object is gone. The count
  // is compared with the earlier reading because other tests in the process may have left some
  // behind.
  EXPECT_EQ(LingeringURLConnections(), lingering + 1);
}
