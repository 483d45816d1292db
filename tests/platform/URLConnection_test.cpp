#include "platform/net/URLConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop/Loop.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TcpTimers.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

namespace {

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

// Everything a connection raised, in order.
struct Events {
  explicit Events(fw::URLConnection& c) {
    c.OnHeadersReceived = [this](fw::URLConnection&, const std::string& url, int64_t status) {
      log.push_back("headers");
      headersUrl = url;
      headersStatus = status;
    };
    c.OnReceivingProgressed = [this](fw::URLConnection&, int64_t got, int64_t total, const std::string& data) {
      if (log.empty() || log.back() != "progress") log.push_back("progress");
      EXPECT_EQ(got, static_cast<int64_t>(streamed.size() + data.size()));
      streamed += data;
      lastTotal = total;
    };
    c.OnContentReceived = [this](fw::URLConnection&, const std::string& url, int64_t status, const std::string& body) {
      log.push_back("content");
      contentUrl = url;
      this->status = status;
      content = body;
    };
    c.OnError = [this](fw::URLConnection&, const fw::RuntimeException& e) {
      log.push_back("error");
      error = e.Message();
    };
  }
  bool finished() const { return !log.empty() && (log.back() == "content" || log.back() == "error"); }

  std::vector<std::string> log;
  std::string headersUrl, contentUrl, content, streamed, error;
  int64_t headersStatus = 0, status = 0, lastTotal = 0;
};

// A handler that holds its answer back until the test lets it go (or 20 s pass).
struct Gate {
  std::atomic<bool> open { false };
  HttpReply wait(const HttpReply& reply) {
    for (int i = 0; i < 2000 && !open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return reply;
  }
};

}  // namespace

TEST(URLConnection, GetSendsHeadersAndDeliversTheAnswerInOrder) {
  const std::string body(200000, 'b');
  HttpTestServer server([&](const HttpRequest& req) {
    HttpReply reply = HttpReply::Full(req.path == "/missing" ? 404 : 200, req.path == "/missing" ? "nope" : body,
                                      { "X-Answer: 42", "Content-Type: text/plain" });
    // Cut the answer into pieces so that progress comes in several steps.
    std::string all = reply.chunks[0];
    reply.chunks.clear();
    for (size_t i = 0; i < all.size(); i += 50000) reply.chunks.push_back(all.substr(i, 50000));
    reply.delayMs = 20;
    return reply;
  });
  fw::URLConnection c;
  Events ev(c);
  c.SetRequestHeader("X-Token", "first");
  c.SetRequestHeader("x-token", "second");
  c.SetRequestHeader("Accept", "text/plain");
  c.Send("GET", server.BaseURL() + "/page?q=1", 30);
  EXPECT_TRUE(ev.log.empty()) << "nothing is raised inside Send";
  EXPECT_TRUE(c.Busy());
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
  EXPECT_EQ(ev.log, (std::vector<std::string> { "headers", "progress", "content" }));
  EXPECT_EQ(ev.headersStatus, 200);
  EXPECT_EQ(ev.status, 200);
  EXPECT_EQ(ev.contentUrl, server.BaseURL() + "/page?q=1");
  EXPECT_TRUE(ev.content == body);
  EXPECT_TRUE(ev.streamed == body);
  EXPECT_EQ(ev.lastTotal, static_cast<int64_t>(body.size()));
  EXPECT_EQ(c.ResponseHeader("x-answer"), "42");
  EXPECT_FALSE(c.Busy());
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/page?q=1");
  EXPECT_EQ(requests[0].Header("X-Token"), "second");
  EXPECT_EQ(requests[0].Header("Accept"), "text/plain");
  EXPECT_TRUE(requests[0].body.empty());

  // An error status is an answer like any other.
  Events missing(c);
  c.Send("GET", server.BaseURL() + "/missing", 30);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return missing.finished(); }, 30000));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.content, "nope");
}

TEST(URLConnection, PostCarriesTheContentWithItsType) {
  std::string payload;
  for (int i = 0; i < 5000; ++i) payload += "{\"n\":" + std::to_string(i) + "}";
  HttpTestServer server([](const HttpRequest& req) { return HttpReply::Full(201, "got " + std::to_string(req.body.size())); });
  fw::URLConnection c;
  Events ev(c);
  c.SetRequestContent(payload, "application/json");
  c.Send("POST", server.BaseURL() + "/submit", 30);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
  EXPECT_EQ(ev.status, 201);
  EXPECT_EQ(ev.content, "got " + std::to_string(payload.size()));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  EXPECT_TRUE(requests[0].body == payload);
}

TEST(URLConnection, RedirectsAreFollowedUnlessSwitchedOff) {
  HttpTestServer server([](const HttpRequest& req) {
    if (req.path == "/old") return HttpReply::Full(302, "moved", { "Location: /new" });
    return HttpReply::Full(200, "arrived at " + req.path);
  });
  struct Case {
    bool follow;
    int64_t status;
    std::string path;
    std::string content;
    size_t requests;
  } cases[] = { { true, 200, "/new", "arrived at /new", 2 }, { false, 302, "/old", "moved", 1 } };
  size_t before = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.follow);
    fw::URLConnection conn;
    Events ev(conn);
    conn.SetAllowRedirects(c.follow);
    conn.Send("GET", server.BaseURL() + "/old", 30);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
    EXPECT_EQ(ev.status, c.status);
    EXPECT_EQ(ev.contentUrl, server.BaseURL() + c.path);
    EXPECT_EQ(ev.content, c.content);
    if (!c.follow) {
      EXPECT_EQ(conn.ResponseHeader("Location"), "/new");
    }
    EXPECT_EQ(server.RequestCount() - before, c.requests);
    before = server.RequestCount();
  }
}

TEST(URLConnection, TimeOutWithoutProgressIsAnError) {
  Gate gate;
  HttpTestServer server([&](const HttpRequest&) { return gate.wait(HttpReply::Full(200, "late")); });
  fw::URLConnection c;
  Events ev(c);
  c.Send("GET", server.BaseURL() + "/slow", 1);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
  gate.open = true;
  EXPECT_EQ(ev.log, std::vector<std::string> { "error" });
  EXPECT_FALSE(ev.error.empty());
  EXPECT_FALSE(c.Busy());
}

// A server trickling a body a piece at a time keeps the silence time-out from running out;
// the body limit and the limit on the whole request's time end it all the same, with
// nothing past the limit kept.
TEST(URLConnection, BodyAndTotalTimeLimitsEndAnAnswerThatNeverStops) {
  Gate gate;
  HttpTestServer server([&](const HttpRequest& r) {
    HttpReply reply;
    reply.chunks = {HttpTestServer::StatusLine(200) + "Transfer-Encoding: chunked\r\n\r\n"};
    const std::string piece = r.path == "/big" ? std::string(65536, 'b') : "t";
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    for (int i = 0; i < 400; ++i) reply.chunks.push_back(size + piece + "\r\n");  // and never the last chunk
    if (r.path == "/slow")  // a piece every 50 ms, till the test is done
      reply.beforeChunk = [&](size_t) {
        for (int i = 0; i < 5 && !gate.open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      };
    return reply;
  });
  const struct {
    const char* path;
    int64_t bodyLimit, totalSeconds;
    const char* error;
  } cases[] = {
      {"/big", 1 << 20, 0, "The answer passed 1048576 bytes"},
      {"/slow", 0, 1, "The request timed out"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.path);
    fw::URLConnection c;
    Events ev(c);
    c.SetBodyLimit(k.bodyLimit);
    c.SetTotalTimeLimit(k.totalSeconds);
    c.Send("GET", server.BaseURL() + k.path, 5);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
    EXPECT_EQ(ev.log.back(), "error");
    EXPECT_EQ(ev.error, k.error);
    if (k.bodyLimit) {
      EXPECT_LE(int64_t(ev.streamed.size()), k.bodyLimit);
    }
    EXPECT_FALSE(c.Busy());
  }
  gate.open = true;
}

TEST(URLConnection, NoEventAfterCancelResendOrDestruction) {
  Gate gate;
  HttpTestServer server([&](const HttpRequest& req) {
    if (req.path == "/fast") return HttpReply::Full(200, "fast");
    return gate.wait(HttpReply::Full(200, "slow answer"));
  });
  {  // cancelled while waiting for the answer
    fw::URLConnection c;
    Events ev(c);
    c.Send("GET", server.BaseURL() + "/slow", 30);
    ASSERT_TRUE(server.WaitForRequests(1));
    c.Cancel();
    EXPECT_FALSE(c.Busy());
    gate.open = true;
    fw::DoEvents(300);
    EXPECT_TRUE(ev.log.empty());
  }
  gate.open = false;
  {  // replaced by a second request: only the second one reports
    fw::URLConnection c;
    Events ev(c);
    c.Send("GET", server.BaseURL() + "/slow", 30);
    ASSERT_TRUE(server.WaitForRequests(2));
    c.Send("GET", server.BaseURL() + "/fast", 30);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
    gate.open = true;
    fw::DoEvents(300);
    EXPECT_EQ(ev.log, (std::vector<std::string> { "headers", "progress", "content" }));
    EXPECT_EQ(ev.content, "fast");
  }
  {  // cancelled from its own headers handler, and destroyed from another's
    fw::URLConnection c;
    Events ev(c);
    c.OnHeadersReceived = [&](fw::URLConnection& self, const std::string&, int64_t) {
      ev.log.push_back("headers");
      self.Cancel();
    };
    c.Send("GET", server.BaseURL() + "/fast", 30);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !ev.log.empty(); }, 30000));
    fw::DoEvents(300);
    EXPECT_EQ(ev.log, std::vector<std::string> { "headers" });

    auto owned = std::make_unique<fw::URLConnection>();
    bool gone = false;
    owned->OnHeadersReceived = [&](fw::URLConnection&, const std::string&, int64_t) {
      owned.reset();
      gone = true;
    };
    owned->OnContentReceived = [&](fw::URLConnection&, const std::string&, int64_t, const std::string&) {
      ADD_FAILURE() << "content after destruction";
    };
    owned->Send("GET", server.BaseURL() + "/fast", 30);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return gone; }, 30000));
    fw::DoEvents(300);
  }
}

// An https upload whose host takes the head and then no more, so the send buffer stays full,
// ended every way a request ends, on a connection of its own and on one kept alive from an
// earlier answer: the connection closes at once, and the loop keeps turning meanwhile; the
// host is never waited for.
TEST(URLConnection, AnHttpsUploadTheHostStoppedReadingEndsWithoutWaitingForTheHost) {
  fw::URLConnection::TrustExtraCAFile(kc_test::TestCerts().caFile);
  enum class End { Cancel, Resend, Destroy, TimeOut };
  // A POST always goes on a new connection; a PUT takes one kept alive.
  const struct {
    const char* name;
    End end;
    bool keptAlive;
  } cases[] = {
      {"cancelled", End::Cancel, false},        {"cancelled on a kept-alive connection", End::Cancel, true},
      {"sent again", End::Resend, false},       {"destroyed on a kept-alive connection", End::Destroy, true},
      {"timed out", End::TimeOut, false},
  };
  // The system's TCP table is dear to read: looked at every 50 ms at most.
  const auto seldom = [](std::function<bool()> pred) {
    return [pred, next = 0.0]() mutable {
      if (fw::Microseconds() < next) return false;
      next = fw::Microseconds() + 50e3;
      return pred();
    };
  };
  const std::string body(2 << 20, 'u');
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    HttpTestServer host([](const HttpRequest&) { return HttpReply::Full(200, "ok"); }, true);
    // The host reads on after 30 s: what waited for it would wait that long.
    host.PaceBodies(1, 30000, 30000);
    auto c = std::make_unique<fw::URLConnection>();
    Events ev(*c);
    if (k.keptAlive) {
      c->Send("GET", host.BaseURL() + "/first", 30);
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
      ASSERT_EQ(ev.content, "ok");
    }
    c->SetRequestContent(body, "application/octet-stream");
    c->Send(k.keptAlive ? "PUT" : "POST", host.BaseURL() + "/upload", k.end == End::TimeOut ? 2 : 0);
    ASSERT_TRUE(kc_test::RunLoopUntil(seldom(kc_test::SendQueueHeld { host.Port(), std::chrono::milliseconds(500) }),
                                      30000))
        << "the body was not sent, or not till the host stopped taking it";
    if (k.keptAlive) {
      EXPECT_EQ(host.Connections(), 1) << "the upload did not go on the kept-alive connection";
    }
    // Until the upload's connection is closed, the loop turns every 20 ms of a timer.
    fw::Timer tick;
    double last = fw::Microseconds(), longest = 0;
    tick.SetPeriod(20);
    tick.Action = [&](fw::Timer&) {
      longest = std::max(longest, fw::Microseconds() - last);
      last = fw::Microseconds();
    };
    tick.SetRunMode(fw::Timer::Mode::Multiple);
    // Ended from the loop, as the program's timers and events end requests.
    double ended = 0;
    fw::CallLater(0, [&] {
      if (k.end == End::Cancel) c->Cancel();
      if (k.end == End::Resend) c->Send("GET", "http://127.0.0.1:9/", 30);
      if (k.end == End::Destroy) c.reset();
      ended = fw::Microseconds();
    });
    if (k.end == End::TimeOut) {
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
      EXPECT_EQ(ev.error, "The request timed out");
      ended = fw::Microseconds();
    }
    EXPECT_TRUE(kc_test::RunLoopUntil(seldom([&] { return kc_test::ClientConnections(host.Port()) == 0; }), 60000))
        << "the upload's connection stayed open";
    const double second = 1e6 * kc_test::ElapsedSlowdown();
    EXPECT_LT(fw::Microseconds() - ended, second) << "the connection closed " << (fw::Microseconds() - ended) / 1e6
                                                  << " s after the end, when the host read on";
    EXPECT_LT(longest, second) << "the loop stood still for " << longest / 1e6 << " s";
    tick.SetRunMode(fw::Timer::Mode::Off);
    if (c) c->Cancel();
  }
}

TEST(URLConnection, HttpsIsVerifiedAgainstTheTrustedCAAndTheName) {
  const auto& certs = kc_test::TestCerts();
  fw::URLConnection::TrustExtraCAFile(certs.caFile);
  auto ok = [](const HttpRequest&) { return HttpReply::Full(200, "secret"); };
  HttpTestServer good(ok, true);
  HttpTestServer wrongName(ok, true, certs.wrongNameCert, certs.wrongNameKey);
  struct Case {
    const char* name;
    std::string url;
    bool succeeds;
  } cases[] = {
    { "address in the certificate", good.BaseURL() + "/", true },
    { "name in the certificate", "https://localhost:" + std::to_string(good.Port()) + "/", true },
    { "certificate for another name", wrongName.BaseURL() + "/", false },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::URLConnection conn;
    Events ev(conn);
    conn.Send("GET", c.url, 30);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
    if (c.succeeds) {
      EXPECT_EQ(ev.content, "secret") << ev.error;
    } else {
      EXPECT_EQ(ev.log, std::vector<std::string> { "error" });
    }
  }
}

TEST(URLConnection, AddressesThatAreNotWebURLsAreRefusedAtOnce) {
  fw::URLConnection c;
  for (const char* url : { "", "ftp://127.0.0.1/x", "not a url", "http://" }) {
    EXPECT_THROW(c.Send("GET", url, 5), fw::InvalidArgumentException) << url;
    EXPECT_FALSE(c.Busy());
  }
}

// The address rule sees every connection a request opens, a followed redirect's included,
// with the resolved address; a refusal sends nothing and ends the request in an error.
TEST(URLConnection, TheAddressRuleDecidesEachConnectionBeforeAnythingIsSent) {
  const auto& certs = kc_test::TestCerts();
  fw::URLConnection::TrustExtraCAFile(certs.caFile);
  HttpTestServer plain([](const HttpRequest& req) {
    if (req.path == "/hop") return HttpReply::Full(302, "", {"Location: http://127.0.0.1:1/next"});
    return HttpReply::Full(200, "page");
  });
  HttpTestServer secure([](const HttpRequest&) { return HttpReply::Full(200, "secret"); }, true);
  const std::string plainAt = "http://localhost:" + std::to_string(plain.Port());
  const std::string secureAt = "https://localhost:" + std::to_string(secure.Port());
  struct Case {
    const char* name;
    std::string url;
    bool allowLocalhost;   // the rule lets the name "localhost" through, nothing else
    std::string content;   // "" when refused
    size_t requests;       // at the two servers
    std::string lastAsked; // the last connection the rule saw
  } cases[] = {
      {"allowed", secureAt + "/", true, "secret", 1, "localhost 127.0.0.1"},
      {"refused over TLS", secureAt + "/", false, "", 0, "localhost"},
      {"refused in the clear", plainAt + "/", false, "", 0, "localhost"},
      {"a redirect's next host", plainAt + "/hop", true, "", 1, "127.0.0.1 127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = plain.RequestCount() + secure.RequestCount();
    const int connectionsBefore = plain.Connections() + secure.Connections();
    fw::URLConnection conn;
    Events ev(conn);
    std::vector<std::string> asked;
    int64_t code = 0;
    conn.OnError = [&](fw::URLConnection&, const fw::RuntimeException& e) {
      ev.log.push_back("error");
      code = e.ErrorNumber();
    };
    const bool allow = c.allowLocalhost;
    conn.AddressAllowed = [&, allow](const std::string& host, const std::string& address) {
      asked.push_back(host + " " + address);
      return allow && host == "localhost";
    };
    conn.Send("GET", c.url, 30);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
    EXPECT_EQ(ev.content, c.content);
    if (c.content.empty()) { EXPECT_EQ(code, fw::URLConnection::kAddressRefused); }
    EXPECT_EQ(plain.RequestCount() + secure.RequestCount() - before, c.requests);
    // A refused connection is not even opened.
    if (c.requests == 0) { EXPECT_EQ(plain.Connections() + secure.Connections(), connectionsBefore); }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().substr(0, c.lastAsked.size()), c.lastAsked);
  }
}

// A request with an address rule opens a connection of its own, which closes when the request
// ends, answered or not, at a host that would keep it open: however many such requests ran,
// none is left open after them.
TEST(URLConnection, ARequestWithAnAddressRuleClosesItsConnectionWhenItEnds) {
  fw::URLConnection::TrustExtraCAFile(kc_test::TestCerts().caFile);
  const auto served = [](const HttpRequest& r) {
    return r.path == "/missing" ? HttpReply::Full(404, "no") : HttpReply::Full(200, "ok");
  };
  HttpTestServer secure(served, true), plain(served);
  struct Case {
    const char* name;
    HttpTestServer& host;
    std::string path;
    int64_t status;
  } cases[] = {
      {"answered over TLS", secure, "/ok", 200},
      {"not found over TLS", secure, "/missing", 404},
      {"answered in the clear", plain, "/ok", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = c.host.Connections();
    for (int i = 0; i < 3; ++i) {
      fw::URLConnection conn;
      Events ev(conn);
      conn.AddressAllowed = [](const std::string&, const std::string&) { return true; };
      conn.Send("GET", c.host.BaseURL() + c.path, 30);
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
      EXPECT_EQ(ev.status, c.status) << ev.error;
      // The library keeps an idle one 30 s: closed well before then.
      EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::ClientConnections(c.host.Port()) == 0; }, 20000))
          << "the request's connection stayed open after it";
    }
    EXPECT_EQ(c.host.Connections() - before, 3);
  }
}

// A name's addresses are tried in turn: one the rule refuses is passed over before anything is
// sent to it, and the request goes on at the next; refused only when none is left.
TEST(URLConnection, AnAddressTheRuleRefusesIsPassedOverForTheNamesNext) {
  fw::URLConnection::TrustExtraCAFile(kc_test::TestCerts().caFile);
  HttpTestServer host([](const HttpRequest&) { return HttpReply::Full(200, "secret"); }, true);
  const std::string at = "https://localhost:" + std::to_string(host.Port()) + "/";
  // localhost is both loopback addresses; the host listens on the IPv4 one.
  for (const bool refuseAll : {false, true}) {
    SCOPED_TRACE(refuseAll ? "every address refused" : "the IPv6 address refused");
    fw::URLConnection conn;
    Events ev(conn);
    std::vector<std::string> asked;
    int64_t code = 0;
    conn.OnError = [&](fw::URLConnection&, const fw::RuntimeException& e) {
      ev.log.push_back("error");
      code = e.ErrorNumber();
    };
    conn.AddressAllowed = [&](const std::string&, const std::string& address) {
      asked.push_back(address);
      return !refuseAll && address == "127.0.0.1";
    };
    conn.Send("GET", at, 30);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return ev.finished(); }, 30000));
    EXPECT_NE(std::find(asked.begin(), asked.end(), "::1"), asked.end()) << "the name gave one address";
    if (refuseAll) {
      EXPECT_EQ(code, fw::URLConnection::kAddressRefused);
      EXPECT_EQ(host.RequestCount(), 1u);
    } else {
      EXPECT_EQ(ev.content, "secret") << ev.error;
    }
  }
}
