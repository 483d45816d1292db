/*
 * Exercises HTTP11Socket from the request head to the delivered page, mostly against
 * HttpTestServer instances on the local machine, and calls a few of its helpers directly on a bare
 * socket. In a server test a lambda answers the request, a Recorder collects the socket's events,
 * and the checks compare both ends. Page and Raw build answers byte by byte, so a framing can be
 * split or cut on purpose. Plain GETs travel on another connection than posts and other methods,
 * so some tests run both ways. A few tests replace process-wide settings and put them back when
 * they finish.
 */
#include "net/HTTP11Socket.h"

#include <gtest/gtest.h>

#include "tests/net/NetTestHelpers.h"

#include <fstream>

#include "core/Pref.h"
#include "net/DNS.h"
#include "tests/net/CompressedPage.h"
#include "tests/net/HTTPRecorder.h"
#include "tests/support/HttpTestServer.h"

using kc_net_test::Recorder;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

// Joins an answer as it goes over the wire. The head must be empty or end each field with its own
// line break, because only the blank line that closes the head is added here. No length is worked
// out: a test that wants one writes it into the head, which also lets it announce a wrong one.
std::string Page(int status, const std::string& head, const std::string& body) {
  return HttpTestServer::StatusLine(status) + head + "\r\n" + body;
}

// Sends the given pieces with no framing added. Closing is the default because an answer without a
// length ends only with its connection.
HttpReply Raw(std::vector<std::string> chunks, bool close = true) {
  HttpReply r;
  r.chunks = std::move(chunks);
  r.close = close;
  return r;
}

}  // namespace

TEST(HTTP11SocketTest, GetSendsTheHeadAndReportsEventsInOrder) {
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(200, "hello", {"Content-Type: text/plain"}); });
  auto sock = std::make_shared<Recorder>();
  sock->SetRequestHeader("User-Agent", "KeldarChat/test");
  sock->SetRequestHeader("X-Empty", "");
  // The blank must go out as %20 while the query stays as it is. The file name comes from the last
  // path segment without the query, so it is c.txt.
  sock->Get(server.BaseURL() + "/a b/c.txt?x=1");
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(sock->content, "hello");
  EXPECT_EQ(sock->filetype, "text");
  EXPECT_EQ(sock->filemime, "plain");
  EXPECT_EQ(sock->filename, "c.txt");
  // Compared as a whole, which also rules out a second final event up to this point.
  std::vector<std::string> expected { "connected", "headers 200", "page 200" };
  EXPECT_EQ(sock->log, expected);
  auto req = server.Requests().at(0);
  EXPECT_EQ(req.method, "GET");
  EXPECT_EQ(req.path, "/a%20b/c.txt?x=1");
  EXPECT_EQ(req.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(req.Header("Connection"), "close");
  EXPECT_EQ(req.Header("Accept-Encoding"), "deflate");
  EXPECT_EQ(req.Header("User-Agent"), "KeldarChat/test");
  EXPECT_FALSE(req.HasHeader("X-Empty"));
}

TEST(HTTP11SocketTest, BodyFramingsAndCodings) {
  using namespace kc_net_test;
  struct Case {
    const char* name;
    std::vector<std::string> reply;
    std::string expected;
  };
  const std::string body = "The quick brown fox jumps over the lazy dog";
  // The pieces of a reply can split the head or the body anywhere. In the case with extensions the
  // sizes are hexadecimal: 1a is 26 and 11 is 17, together the 43 bytes of the sentence. The text
  // after the semicolon must be ignored, and the coding's name must be accepted with a capital
  // letter. A coding the socket does not know is handed on untouched, but a known one that cannot
  // be undone gives an empty page.
  std::vector<Case> cases = {
      {"content-length", {Page(200, "Content-Length: 43\r\n", body)}, body},
      {"content-length in pieces", {Page(200, "Content-Length: 43\r\n", body.substr(0, 10)), body.substr(10)}, body},
      {"head in three pieces", {"HTTP/1.1 200 OK\r\nContent-", "Length: 43\r\n", "\r\n" + body}, body},
      {"chunked", {Page(200, "Transfer-Encoding: chunked\r\n", HttpTestServer::Chunked(body, 7))}, body},
      {"chunk extensions and case",
       {Page(200, "Transfer-Encoding: Chunked\r\n", "1a;x=y\r\n" + body.substr(0, 26) + "\r\n"),
        "11\r\n" + body.substr(26) + "\r\n0\r\n\r\n"},
       body},
      {"no length, ends with the connection", {Page(200, "", body)}, body},
      {"empty", {Page(200, "Content-Length: 0\r\n", "")}, ""},
      {"gzip", {Page(200, "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(kGzipPage.size()) + "\r\n",
                     kGzipPage)},
       PlainPage()},
      {"deflate (zlib)",
       {Page(200, "Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n", HttpTestServer::Chunked(kDeflatePage, 10))},
       PlainPage()},
      {"unknown coding passes", {Page(200, "Content-Encoding: br\r\nContent-Length: 43\r\n", body)}, body},
      {"damaged gzip is an empty page", {Page(200, "Content-Encoding: gzip\r\nContent-Length: 43\r\n", body)}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server([&](const HttpRequest&) {
      HttpReply r = Raw(c.reply);
      // Spaces the pieces out, so that they can reach the socket in separate reads and not as one
      // block.
      r.delayMs = 20;
      return r;
    });
    auto sock = std::make_shared<Recorder>();
    sock->Get(server.BaseURL() + "/page");
    ASSERT_TRUE(sock->Wait());
    // Holds for the damaged gzip too: it counts as a page with status 200 and no content, not as a
    // failed request.
    EXPECT_EQ(sock->error, 0);
    EXPECT_EQ(sock->status, 200);
    EXPECT_EQ(sock->content, c.expected);
    EXPECT_EQ(sock->finals, 1);
  }
}

TEST(HTTP11SocketTest, ABodyCutShortIsAnErrorNotAPage) {
  struct Case {
    const char* name;
    std::string reply;
    int64_t rawCode;  // the raw socket of plain GETs calls an early end of stream 103
  };
  // The first case stops short of its announced 1000 bytes. The second delivers its 5-byte chunk
  // whole but lacks the closing chunk of size 0, so the complete data must still not pass for a
  // page. The third breaks off inside the head.
  std::vector<Case> cases = {
      {"fewer bytes than announced", Page(200, "Content-Length: 1000\r\n", "only this"), 102},
      {"chunked without its last chunk", Page(200, "Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n"), 102},
      {"no head at all", "HTTP/1.1 200 OK\r\nContent-Len", 103},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server([&](const HttpRequest&) { return Raw({c.reply}); });
    // The same cut is tried on both kinds of connection, since they report it by different codes.
    for (bool plainGet : {true, false}) {
      auto sock = std::make_shared<Recorder>();
      if (plainGet) sock->Get(server.BaseURL() + "/x");
      else sock->SendRequest("PUT", server.BaseURL() + "/x");  // the socket's own connection
      ASSERT_TRUE(sock->Wait());
      // Leaves 100 ms for a second final event that might follow the first; the count below would
      // show it.
      kc_test::RunLoopUntil([] { return false; }, 100);
      // The two agree on 102 for a cut body. Only the missing head differs: 103 for the plain GET,
      // 102 on the socket's own connection.
      EXPECT_EQ(sock->error, plainGet ? c.rawCode : 102);
      EXPECT_EQ(sock->finals, 1);
    }
  }
}

TEST(HTTP11SocketTest, OwnConnectionReportsNoErrorAfterItsPage) {
  HttpTestServer server([](const HttpRequest&) {
    HttpReply r = HttpReply::Full(200, "done");
    // The server hangs up right after its answer, so the socket sees a close once the page is
    // complete.
    r.close = true;
    return r;
  });
  auto sock = std::make_shared<Recorder>();
  sock->SetPostContent("a=1", "application/x-www-form-urlencoded");
  sock->Post(server.BaseURL() + "/form");
  ASSERT_TRUE(sock->Wait());
  // Time for that close to arrive. Were it reported as an error, there would be two final events.
  kc_test::RunLoopUntil([] { return false; }, 300);
  EXPECT_EQ(sock->finals, 1);
  EXPECT_EQ(sock->content, "done");
  EXPECT_EQ(server.Requests().at(0).body, "a=1");
  EXPECT_EQ(server.Requests().at(0).Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(HTTP11SocketTest, PostWithExpectContinue) {
  HttpTestServer server([](const HttpRequest& r) { return HttpReply::Full(200, "got " + r.body); });
  auto sock = std::make_shared<Recorder>();
  sock->SetRequestHeader("Expect", "100-continue");
  sock->SetPostContent("payload", "text/plain");
  sock->Post(server.BaseURL() + "/up");
  ASSERT_TRUE(sock->Wait());
  // An interim 100 must not be taken for the answer: the status reported is that of the final one,
  // and the body must have reached the server whole.
  EXPECT_EQ(sock->status, 200);
  EXPECT_EQ(sock->content, "got payload");
}

TEST(HTTP11SocketTest, CompressedBodyIsForThatBodyOnly) {
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(200, "ok"); });
  auto sock = std::make_shared<Recorder>();
  // The last argument asks for the body to be sent compressed.
  sock->SetPostContent("squeeze me", "text/plain", true);
  sock->Post(server.BaseURL() + "/z");
  ASSERT_TRUE(sock->Wait());
  // The same socket is used again, so the count left by the first answer is cleared before the
  // next wait.
  sock->finals = 0;
  sock->Get(server.BaseURL() + "/after");
  ASSERT_TRUE(sock->Wait());
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].Header("Content-Encoding"), "gzip");
  // The bytes 1f 8b open every gzip stream, so the body itself was compressed and not only
  // labelled so.
  EXPECT_EQ(reqs[0].body.substr(0, 2), "\x1f\x8b");
  // The coding header, like the body, belonged to the post and must not stay on the socket for the
  // next request.
  EXPECT_FALSE(reqs[1].HasHeader("Content-Encoding"));
  EXPECT_TRUE(reqs[1].body.empty());
}

TEST(HTTP11SocketTest, MultipartPostOverPlainAndTLS) {
  kc_net_test::TrustTestCA();
  auto folder = kc_test::FreshFolder("multipart");
  std::string fileBytes(70000, '\0');
  // Gives a pattern that repeats only after 251 bytes, so a block that is lost or out of place
  // shows up in the comparison, unless it is moved by a multiple of 251. Byte 9, for example, is
  // 279 % 251 = 28.
  for (size_t i = 0; i < fileBytes.size(); ++i) fileBytes[i] = char(i * 31 % 251);
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // upload reads it.
  std::ofstream(folder / "pic.png", std::ios::binary) << fileBytes;
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "tls" : "plain");
    HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(200, "stored"); }, tls);
    struct Uploader : Recorder {
      int64_t lastSent { -1 };
      // Starts at 1, so the final check for 0 also proves that a progress event came.
      uint64_t lastLeft { 1 };
      void Event_PostProgress(int64_t sent, uint64_t left) override {
        lastSent = sent;
        lastLeft = left;
      }
    };
    auto sock = std::make_shared<Uploader>();
    sock->AddPostPart("name", std::string("K\xc3\xa9ldar"), {});
    sock->AddPostPart("file", fw::FolderItem((folder / "pic.png").string()), {{"X-Note", "one"}});
    sock->Post(server.BaseURL() + "/upload");
    ASSERT_TRUE(sock->Wait());
    ASSERT_EQ(sock->error, 0);
    EXPECT_EQ(sock->content, "stored");
    auto req = server.Requests().at(0);
    std::string type = req.Header("Content-Type");
    std::string prefix = "multipart/form-data; charset=UTF-8; boundary=";
    ASSERT_EQ(type.substr(0, prefix.size()), prefix);
    std::string b = type.substr(prefix.size());
    // The fixed prefix has 22 characters, which leaves 16 that can vary.
    EXPECT_EQ(b.size(), 38u);
    EXPECT_EQ(b.substr(0, 22), "KeldarChatFormBoundary");
    // The body opens with a line break before the first delimiter and has none after the last. A
    // text part carries no content type, while the file part gets one, and its extra header comes
    // after it.
    std::string expected = "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nK\xc3\xa9ldar" +
                           "\r\n--" + b +
                           "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"pic.png\"\r\n"
                           "Content-Type: application/octet-stream\r\nX-Note: one\r\n\r\n" +
                           fileBytes + "\r\n--" + b + "--";
    EXPECT_EQ(req.Header("Content-Length"), std::to_string(expected.size()));
    // Compared inside EXPECT_TRUE, so a mismatch does not print both bodies of more than 70000
    // bytes.
    EXPECT_TRUE(req.body == expected);
    EXPECT_EQ(sock->lastLeft, 0u);  // progress ends with nothing left to send
    // The count covers the delimiters and part headers too, so it ends above the size of the file.
    EXPECT_GT(sock->lastSent, 70000);
  }
}

TEST(HTTP11SocketTest, OneTextPartHasTheExactLength) {
  HTTP11Socket sock;
  sock.AddPostPart("a", std::string("1"));
  std::string b = sock._generateBoundary();
  EXPECT_EQ(b.size(), 38u);
  // The 57 bytes are 4 for the line break and dashes, 2 after the boundary, 40 for the disposition
  // line, 4 for the line breaks that end the head, 1 for the value, 4 before the closing boundary
  // and 2 for its final dashes. The boundary itself appears twice.
  EXPECT_EQ(sock._calculateMultiPartLength(), 57u + 2 * 38u);
  // Two calls must not give the same boundary.
  EXPECT_NE(sock._generateBoundary(), b);
}

TEST(HTTP11SocketTest, RedirectChainFollowsRelativeLocationsAndStopsAtTheLimit) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/d/start") return HttpReply::Full(302, "", {"Location: next"});          // relative to /d/
    if (r.path == "/d/next") return HttpReply::Full(301, "", {"Location: /e/last"});        // from the root
    if (r.path == "/e/last") return HttpReply::Full(302, "", {"Location: ../final?q=1"});
    // Takes the path both with and without the dots resolved, so the test does not depend on which
    // form the socket sends.
    if (r.path == "/e/../final?q=1" || r.path == "/final?q=1") return HttpReply::Full(200, "arrived");
    if (r.path == "/d/bare") return HttpReply::Full(302, "");  // no Location at all
    if (r.path == "/") return HttpReply::Full(200, "the root");
    return HttpReply::Full(302, "", {"Location: " + r.path});  // a loop
  });
  auto sock = std::make_shared<Recorder>();
  sock->SetRequestHeader("X-Keldar-Token", "secret");
  sock->Get(server.BaseURL() + "/d/start");
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(sock->content, "arrived");
  // Each of the four requests makes its own connection, but only the last answer is reported; the
  // redirects in between raise no header or page event.
  std::vector<std::string> expected { "connected", "connected", "connected", "connected", "headers 200", "page 200" };
  EXPECT_EQ(sock->log, expected);
  // Sent on within its own host, a plain request is reported under the address it was asked by.
  EXPECT_EQ(sock->url, server.BaseURL() + "/d/start");
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 4u);
  EXPECT_TRUE(reqs[0].HasHeader("X-Keldar-Token"));
  // The token goes with the first request only and is left out even though the redirect stays on
  // the same server.
  EXPECT_FALSE(reqs[1].HasHeader("X-Keldar-Token"));

  auto looping = std::make_shared<Recorder>();
  looping->Get(server.BaseURL() + "/loop");
  ASSERT_TRUE(looping->Wait());
  EXPECT_EQ(looping->error, 2);
  // The first chain made 4 requests. The loop adds its first request and 20 followed redirects,
  // which makes 21 more.
  EXPECT_EQ(server.RequestCount(), 4u + 21u);  // the 20th redirect is followed, the 21st is not

  // A redirect without a location goes to the host's root.
  auto bare = std::make_shared<Recorder>();
  bare->Get(server.BaseURL() + "/d/bare");
  ASSERT_TRUE(bare->Wait());
  EXPECT_EQ(bare->content, "the root");
  EXPECT_EQ(bare->url, server.BaseURL() + "/d/bare");
  EXPECT_EQ(server.Requests().back().path, "/");
}

TEST(HTTP11SocketTest, RedirectsKeepCredentialsOnTheirHostAndNeverLeaveTLS) {
  kc_net_test::TrustTestCA();
  HttpTestServer other([](const HttpRequest&) { return HttpReply::Full(200, "other host"); });
  HttpTestServer tlsOther([](const HttpRequest&) { return HttpReply::Full(200, "other tls host"); }, true);
  // The handlers use the servers declared above them by reference, so those must be created first
  // and outlive this one.
  HttpTestServer plain([&](const HttpRequest& r) {
    if (r.path == "/away") return HttpReply::Full(302, "", {"Location: " + other.BaseURL() + "/x"});
    return HttpReply::Full(200, "same");
  });
  HttpTestServer tls([&](const HttpRequest& r) {
    if (r.path == "/down") return HttpReply::Full(302, "", {"Location: " + plain.BaseURL() + "/here"});
    return HttpReply::Full(302, "", {"Location: " + tlsOther.BaseURL() + "/y"});
  }, true);

  auto away = std::make_shared<Recorder>();
  away->SetRequestHeader("Authorization", "Bearer mine");
  away->SetPostContent("v=1", "text/plain");
  away->Post(plain.BaseURL() + "/away");
  ASSERT_TRUE(away->Wait());
  EXPECT_EQ(away->content, "other host");
  EXPECT_EQ(away->url, other.BaseURL() + "/x");  // an absolute location: the address finally fetched
  EXPECT_TRUE(plain.Requests().at(0).HasHeader("Authorization"));
  auto redirected = other.Requests().at(0);
  EXPECT_FALSE(redirected.HasHeader("Authorization"));
  // This is a 302; unlike after a 303, the request stays a POST.
  EXPECT_EQ(redirected.method, "POST");  // the method and body carry over
  EXPECT_EQ(redirected.body, "v=1");

  auto down = std::make_shared<Recorder>();
  down->Get(tls.BaseURL() + "/down");
  ASSERT_TRUE(down->Wait());
  // The same code as for too many redirects: a step from https down to http is refused, not
  // followed.
  EXPECT_EQ(down->error, 2);
  // The one request is the earlier /away, so the refused redirect sent nothing to the plain
  // server.
  EXPECT_EQ(plain.RequestCount(), 1u);

  auto across = std::make_shared<Recorder>();
  across->Get(tls.BaseURL() + "/across");
  ASSERT_TRUE(across->Wait());
  EXPECT_EQ(across->content, "other tls host");
}

TEST(HTTP11SocketTest, TwoRequestsInTurnAndOwnerlessSocketsStayAlive) {
  HttpTestServer server([](const HttpRequest& r) { return HttpReply::Full(200, "page " + r.path); });
  // Lets sockets of earlier tests finish first; otherwise the live count taken next and the held
  // count below would include them.
  net_test::SettleHTTPSockets();
  int64_t live = HTTP11Socket::LiveCount;
  std::vector<std::string> pages;
  {
    auto sock = std::make_shared<Recorder>();
    // The callback gets the socket as a parameter. Capturing the shared pointer would keep the
    // socket alive by itself and hide whether the hold works.
    sock->onFinal = [&](Recorder& s) {
      pages.push_back(s.content);
      // Only the first page starts another request; without this condition the socket would go on
      // asking for ever.
      if (pages.size() == 1) s.Get(server.BaseURL() + "/second");  // from inside its own event
    };
    sock->Get(server.BaseURL() + "/first");
  }  // no reference kept: the in-flight hold carries it
  EXPECT_EQ(HTTP11Socket::HeldCount(), 1);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return pages.size() == 2; }, 20000));
  EXPECT_EQ(pages[0], "page /first");
  EXPECT_EQ(pages[1], "page /second");
  // The count must come back to its starting value, so the socket is destroyed after its second
  // page and not merely idle.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return HTTP11Socket::LiveCount == live; }, 20000));
  EXPECT_EQ(HTTP11Socket::HeldCount(), 0);
}

// A post goes on the socket's own connection, not the raw GET socket; held all the same,
// also while another request's hold sweeps the finished ones.
TEST(HTTP11SocketTest, AnOwnerlessPostStaysAliveUntilItsPage) {
  HttpTestServer server([](const HttpRequest& r) { return HttpReply::Full(200, "got " + r.body); });
  std::string page;
  std::weak_ptr<Recorder> watch;
  {
    auto sock = std::make_shared<Recorder>();
    watch = sock;
    sock->onFinal = [&](Recorder& s) { page = s.content; };
    sock->SetPostContent("{}", "application/json");
    sock->Post(server.BaseURL() + "/post");
  }
  auto other = std::make_shared<Recorder>();
  // Started while the post has no owner left, so the check on the next line shows that a new
  // request does not release one still in flight.
  other->Get(server.BaseURL() + "/get");
  EXPECT_FALSE(watch.expired());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !page.empty(); }, 20000));
  EXPECT_EQ(page, "got {}");
  ASSERT_TRUE(other->Wait());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return watch.expired(); }, 20000)) << "released after its page";
}

TEST(HTTP11SocketTest, NotAnHTTPAddressFailsLater) {
  auto sock = std::make_shared<Recorder>();
  sock->Get("ftp://example.invalid/x");
  // The refusal must not be raised from inside Get: the caller gets control back before any final
  // event and sees the error only once it waits.
  EXPECT_EQ(sock->finals, 0);
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(sock->error, 103);
}

TEST(HTTP11SocketTest, ResponseHeadParsing) {
  struct Case {
    const char* url;
    std::string head;
    std::string filename, charset;
  };
  // Without a disposition the name comes from the URL, decoded, and /dir/ gives dir. A name from
  // the header loses its directories, with either kind of slash, and a leading dot, so
  // ../../.bashrc becomes bashrc; if nothing usable is left, it is download. An unquoted name
  // followed by another parameter is not taken, so the URL's x stands. A charset counts only
  // directly after the type; behind q=1 it is passed over and UTF-8 remains. The 60000 semicolons
  // show that a very long header is still read to its end.
  std::vector<Case> cases = {
      {"/dir/file%20a.zip?x=1", "Content-Type: text/html; charset=iso-8859-1\r\n", "file a.zip", "ISO-8859-1"},
      {"/dir/", "Content-Type: application/json\r\n", "dir", "UTF-8"},
      {"/x", "Content-Type: text/html; q=1; charset=utf-16\r\n", "x", "UTF-8"},
      {"/x", "Content-Disposition: attachment; filename=\"report 1.pdf\"\r\n", "report 1.pdf", "UTF-8"},
      {"/x", "Content-Disposition: attachment; filename=x.zip; size=3\r\n", "x", "UTF-8"},
      {"/x", "Content-Disposition: attachment; filename=\"../../.bashrc\"\r\n", "bashrc", "UTF-8"},
      {"/x", "Content-Disposition: attachment; filename=\"..\\\\evil.exe\"\r\n", "evil.exe", "UTF-8"},
      {"/x", "Content-Disposition: attachment; filename=\"/etc/passwd\"\r\n", "passwd", "UTF-8"},
      {"/x", "Content-Disposition: attachment; filename=\"..\"\r\n", "download", "UTF-8"},
      {"/x", "Content-Disposition: " + std::string(60000, ';') + "filename=long.txt\r\n", "long.txt", "UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    HttpTestServer server([&](const HttpRequest&) { return Raw({Page(200, c.head + "Content-Length: 2\r\n", "ok")}); });
    auto sock = std::make_shared<Recorder>();
    sock->Get(server.BaseURL() + c.url);
    ASSERT_TRUE(sock->Wait());
    EXPECT_EQ(sock->filename, c.filename);
    EXPECT_EQ(sock->filecharset, c.charset);
  }
}

TEST(HTTP11SocketTest, PageTextEncodingIsChosenFromTheBody) {
  struct Case {
    const char* name;
    std::string contentType, body, expected;
  };
  // The header names latin-1 in all five cases, so only the body can change the outcome. Bytes
  // that form valid UTF-8 beyond ASCII win over the header, and so does a meta tag naming utf-8. A
  // lone e9 is not valid UTF-8, and pure ASCII proves nothing, so both keep the header's charset.
  // In the last case the bytes would pass as UTF-8, but the page names another charset itself.
  std::vector<Case> cases = {
      {"utf-8 bytes in a latin-1 page", "text/html; charset=iso-8859-1", "caf\xc3\xa9", "UTF-8"},
      {"latin-1 byte", "text/html; charset=iso-8859-1", "caf\xe9 ", "ISO-8859-1"},
      {"pure ascii", "text/html; charset=iso-8859-1", "plain", "ISO-8859-1"},
      {"meta names utf-8", "text/html; charset=iso-8859-1", "<meta charset=\"utf-8\">", "UTF-8"},
      {"meta names windows-1252", "text/html; charset=iso-8859-1", "charset=windows-1252 \xc3\xa9", "ISO-8859-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server([&](const HttpRequest&) { return HttpReply::Full(200, c.body, {"Content-Type: " + c.contentType}); });
    auto sock = std::make_shared<Recorder>();
    sock->Get(server.BaseURL() + "/p");
    ASSERT_TRUE(sock->Wait());
    // The bytes are delivered as they came; the choice changes only the charset reported with
    // them.
    EXPECT_EQ(sock->content, c.body);
    EXPECT_EQ(sock->pageCharset, c.expected);
  }
}

TEST(HTTP11SocketTest, InterimContinueAnswersAreSkippedUpToTwenty) {
  // Tries both sides of the limit: 20 interim answers are skipped and the page arrives, while one
  // more must keep it from being delivered.
  for (int count : {20, 21}) {
    std::string reply;
    // The interim answers and the page go out as one piece, so the socket has to find several
    // heads in the data it already holds.
    for (int i = 0; i < count; ++i) reply += "HTTP/1.1 100 Continue\r\n\r\n";
    reply += Page(200, "Content-Length: 2\r\n", "ok");
    HttpTestServer server([&](const HttpRequest&) { return Raw({reply}); });
    auto sock = std::make_shared<Recorder>();
    sock->Get(server.BaseURL() + "/c");
    ASSERT_TRUE(sock->Wait());
    if (count == 20) EXPECT_EQ(sock->content, "ok");
    else EXPECT_NE(sock->log.back(), "page 200");
  }
}

TEST(HTTP11SocketTest, URLParsingPathEncodingAndLocation) {
  struct Case {
    const char* url;
    std::string host, path, location;
    int64_t port;
    bool secure;
  };
  // The scheme is accepted in any case, and the host keeps the case it was written in. A missing
  // port becomes 80 or 443 by scheme, and a missing path becomes a slash. Blanks and non-ASCII
  // bytes are percent-encoded, but an existing %20 is not encoded twice. The location is host,
  // port and the path up to its last slash: /a/b/c.txt gives h:443/a/b/.
  std::vector<Case> cases = {
      {"http://h:8080", "h", "/", "h:8080/", 8080, false},
      {"HTTP://H/A", "H", "/A", "H:80/", 80, false},
      {"https://h/a/b/c.txt", "h", "/a/b/c.txt", "h:443/a/b/", 443, true},
      {"http://h/a b/c%20d", "h", "/a%20b/c%20d", "h:80/a%20b/", 80, false},
      {"http://h/k\xc3\xa9y~!", "h", "/k%C3%A9y~!", "h:80/", 80, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    HTTP11Socket sock;
    sock._parseURL(c.url);
    EXPECT_EQ(sock.hostAddress, c.host);
    EXPECT_EQ(sock.path, c.path);
    EXPECT_EQ(sock.httpPort, c.port);
    EXPECT_EQ(sock.Secure(), c.secure);
    EXPECT_EQ(sock.location(), c.location);
  }
  HTTP11Socket sock;
  sock._parseURL("http://h/x");
  sock._parseURL("http://user@h/x");  // not of the accepted form: only the URL is taken
  EXPECT_EQ(sock.processingURL, "http://user@h/x");
  EXPECT_EQ(sock.hostAddress, "h");
}

TEST(HTTP11SocketTest, NamesResolveThroughTheResolverAndTLSChecksTheGivenName) {
  kc_net_test::TrustTestCA();
  std::vector<std::string> lines;
  NetLog::sink = [&](int64_t, const std::string& text, fw::Color) { lines.push_back(text); };
  HttpTestServer plain([](const HttpRequest&) { return HttpReply::Full(200, "by name"); });
  // Names under .invalid are reserved and do not exist in public DNS, so the page can only arrive
  // if the remembered address is used.
  DNS::DigRemember("kc-http-test.invalid", "127.0.0.1");
  auto get = std::make_shared<Recorder>();
  get->Get("http://kc-http-test.invalid:" + std::to_string(plain.Port()) + "/n");
  ASSERT_TRUE(get->Wait());
  EXPECT_EQ(get->content, "by name");
  EXPECT_EQ(plain.Requests().at(0).Header("Host"), "kc-http-test.invalid:" + std::to_string(plain.Port()));
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("(remembered)") != std::string::npos; }),
            lines.end());

  // Over the socket's own TLS connection, the certificate must name the host asked for.
  HttpTestServer tls([](const HttpRequest&) { return HttpReply::Full(200, "secure by name"); }, true);
  DNS::DigRemember("localhost", "127.0.0.1");
  // Both names lead to the same server at the same address, so the name is all that can make the
  // certificate check come out differently.
  DNS::DigRemember("kc-wrong-name.invalid", "127.0.0.1");
  for (const char* host : {"localhost", "kc-wrong-name.invalid"}) {
    SCOPED_TRACE(host);
    auto post = std::make_shared<Recorder>();
    post->AddPostPart("a", std::string("1"));
    post->Post("https://" + std::string(host) + ":" + std::to_string(tls.Port()) + "/p");
    ASSERT_TRUE(post->Wait());
    if (std::string(host) == "localhost") {
      EXPECT_EQ(post->content, "secure by name");
    } else {
      // Any error will do here; what matters is that the request fails and that nothing of the
      // answer is handed over.
      EXPECT_NE(post->error, 0);
      EXPECT_TRUE(post->content.empty());
    }
  }
  NetLog::sink = nullptr;
}

// A compressed page inflating past the cap fails as a page past the size limit does.
TEST(HTTP11SocketTest, ACompressedPageStopsAtTheInflateCap) {
  const std::string& gz = kc_net_test::kGzipPage;
  HttpTestServer server([&](const HttpRequest&) { return HttpReply::Full(200, gz, {"Content-Encoding: gzip"}); });
  uint64_t cap = HTTP11Socket::sInflateCap;
  // The cap is shared by the whole class, so the old value is kept and put back before the results
  // are checked.
  HTTP11Socket::sInflateCap = 1000;  // the page inflates to 3360 bytes
  auto sock = std::make_shared<Recorder>();
  sock->Get(server.BaseURL() + "/bomb");
  ASSERT_TRUE(sock->Wait());
  HTTP11Socket::sInflateCap = cap;
  EXPECT_EQ(sock->error, HTTP11Socket::kAnswerTooLarge);
  EXPECT_TRUE(sock->content.empty());
}

// A plain GET honours the server-name list as the client's other connections do: a name
// the list maps is reached at the listed loopback address, and keeps its own Host header.
TEST(HTTP11SocketTest, APlainGetGoesWhereTheServerNameListSays) {
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(200, "listed"); });
  // The key holds the port even though the URLs below leave it out: the default 80 has to be
  // filled in before the list is searched.
  Pref::kdns = Globals::TextMap {{"news.invalid:80", "127.0.0.1:" + std::to_string(server.Port())}};
  // The GET and the POST use different connections, and both must honour the list.
  for (const char* method : {"GET", "POST"}) {
    auto sock = std::make_shared<Recorder>();
    if (std::string(method) == "GET") sock->Get("http://news.invalid/feed.json");
    else {
      sock->SetPostContent("{}", "application/json");
      sock->Post("http://news.invalid/feed.json");
    }
    ASSERT_TRUE(sock->Wait()) << method;
    EXPECT_EQ(sock->content, "listed") << method;
  }
  Pref::kdns.reset();
  ASSERT_EQ(server.Requests().size(), 2u);
  // No port follows the name, because 80 is the default for http, and the listed address and its
  // port must not show up here.
  EXPECT_EQ(server.Requests()[0].Header("Host"), "news.invalid");
}
