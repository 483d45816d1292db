#include "net/kdnsSocket.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/Globals.h"
#include "core/Pref.h"
#include "tests/net/NetTestHelpers.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

TEST(kdnsSocketTest, FetchTakesAndStoresAJSONList) {
  const std::string full = R"({"mtime":7,"entries":{"chat.example:9998":"10.0.0.1:9999"}})";
  struct Case {
    const char* name;
    int status;
    std::string type, body;
    bool taken;
    size_t entries;  // when taken; SIZE_MAX for none
  };
  const Case cases[] = {
      {"a list", 200, "application/json", full, true, 1},
      {"a 404 with an empty list", 404, "application/json", R"({"mtime":7,"entries":{}})", true, 0},
      {"no entries member", 200, "application/json", R"({"mtime":7})", true, SIZE_MAX},
      {"the type in capitals", 200, "Application/JSON", full, true, 1},
      {"a charset parameter", 200, "application/json; charset=utf-8", full, false, 0},
      {"another type", 200, "text/plain", full, false, 0},
      {"not JSON", 200, "application/json", "<html>", false, 0},
      {"an empty body", 200, "application/json", "", false, 0},
      {"entries that are no object", 200, "application/json", R"({"mtime":7,"entries":["a"]})", false, 0},
      {"a JSON array", 200, "application/json", R"([1,2])", false, 0},
      {"null entries", 200, "application/json", R"({"mtime":7,"entries":null})", true, SIZE_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = Globals::PrefsFolderForApp().NativePath();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "kdns") << "old list";
    std::ofstream(folder / "kdns.tmp") << "left over";
    const Globals::TextMap before { {"keep:1", "keep:2"} };
    Pref::kdns = before;
    HttpTestServer server([&](const HttpRequest&) { return HttpReply::Full(c.status, c.body, {"Content-Type: " + c.type}); });
    kdnsSocket::sBaseURL = server.BaseURL();
    Pref::kdnsMtime = 42;
    net_test::SettleHTTPSockets();
    int64_t live = HTTP11Socket::LiveCount;
    kdnsSocket::Fetch();
    ASSERT_TRUE(server.WaitForRequests(1));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return HTTP11Socket::LiveCount == live; }, 10000));
    EXPECT_EQ(server.Requests().at(0).path, "/dns/?mtime=42");
    if (c.taken) {
      if (c.entries == SIZE_MAX) {
        EXPECT_FALSE(Pref::kdns.has_value());
      } else {
        ASSERT_TRUE(Pref::kdns.has_value());
        EXPECT_EQ(Pref::kdns->size(), c.entries);
        if (c.entries == 1) {
          EXPECT_EQ(Pref::kdns->at("CHAT.example:9998"), "10.0.0.1:9999");
        }
      }
      EXPECT_EQ(net_test::readFile(folder / "kdns"), c.body);
      EXPECT_FALSE(std::filesystem::exists(folder / "kdns.tmp"));
    } else {
      EXPECT_TRUE(Pref::kdns == before);
      EXPECT_EQ(net_test::readFile(folder / "kdns"), "old list");
    }
  }
}

TEST(kdnsSocketTest, WithNoStoredListTheQueryIsZero) {
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(500, "down"); });
  kdnsSocket::sBaseURL = server.BaseURL();
  Pref::kdnsMtime = 0;
  kdnsSocket::Fetch();
  ASSERT_TRUE(server.WaitForRequests(1));
  EXPECT_EQ(server.Requests().at(0).path, "/dns/?mtime=0");
}
