/*
 * Checks how WhatsNewSocket judges a reply and which feed address it builds. The server answers
 * each path with the status and body from a table, and two TransferHooks callbacks write the
 * outcome into a vector. Each fetch has to end in exactly one outcome. The second test covers
 * FeedURL alone and needs no server.
 */
#include <gtest/gtest.h>

#include "net/TransferHooks.h"
#include "net/WhatsNewSocket.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

TEST(WhatsNewSocket, OnlyAFullPageWithStatus200Succeeds) {
  struct Case {
    const char* path;
    int status;
    std::string body;
    std::string outcome;
  };
  // Success takes status 200 and a body that is not empty. Other statuses below 400 fail too, even
  // 206 with content.
  const Case cases[] = {
    { "/ok", 200, "{\"items\":[]}", "ok {\"items\":[]}" },
    { "/empty", 200, "", "failed" },
    { "/nocontent", 204, "", "failed" },
    { "/partial", 206, "x", "failed" },
    { "/below", 399, "x", "failed" },
    { "/missing", 404, "<h1>not here</h1>", "failed" },
  };
  HttpTestServer server([&](const HttpRequest& r) {
    for (const auto& c : cases)
      if (r.path == c.path) return HttpReply::Full(c.status, c.body);
    return HttpReply::Full(500, "");
  });
  std::vector<std::string> outcomes;
  TransferHooks::WhatsNewFetchSucceeded = [&](const std::string& content) { outcomes.push_back("ok " + content); };
  TransferHooks::WhatsNewFetchFailed = [&] { outcomes.push_back("failed"); };
  for (const auto& c : cases) {
    outcomes.clear();
    auto s = std::make_shared<WhatsNewSocket>();
    s->Fetch(server.BaseURL() + c.path);
    s.reset();  // the service may drop its reference while the fetch runs
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !outcomes.empty(); }, 20000)) << c.path;
    // Pumps on after the first outcome, so a second callback for the same fetch would make the
    // comparison fail.
    fw::DoEvents(200);
    EXPECT_EQ(outcomes, std::vector<std::string> { c.outcome }) << c.path;
  }
  EXPECT_EQ(server.Requests()[0].Header("Connection"), "close");
  // The callbacks refer to the local outcomes vector, so they are replaced before it goes out of
  // scope.
  TransferHooks::WhatsNewFetchSucceeded = [](const std::string&) {};
  TransferHooks::WhatsNewFetchFailed = [] {};
}

TEST(WhatsNewSocket, FeedAddressByLanguage) {
  TransferHooks::whatsNewBase = "http://news.test/";
  // Language codes match regardless of case, as "DE" gives feed-de. A language without a feed of
  // its own, here "pt", and an empty one fall back to English.
  const std::pair<const char*, const char*> cases[] = {
    { "DE", "http://news.test/support/whatsnew/feed-de.json" },
    { "tr", "http://news.test/support/whatsnew/feed-tr.json" },
    { "pt", "http://news.test/support/whatsnew/feed-en.json" },
    { "", "http://news.test/support/whatsnew/feed-en.json" },
  };
  for (const auto& [language, url] : cases) EXPECT_EQ(WhatsNewSocket::FeedURL(language), url) << language;
}
