/*
 * Checks the public IPv4 lookup from Globals::StartWhatIsMyIP to the notice shown in the room. The
 * fixture collects text and colour from the RoomLogMsg hook, and the base address is pointed at a
 * local server or at a port where nothing listens. A started socket stays in
 * Globals::mPendingWhatIsMyIP until its lookup has ended, so the tests wait for that list to
 * become empty before they read the notices. The last test handles the list directly, without any
 * network.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Pref.h"
#include "net/TransferHooks.h"
#include "net/WhatIsMyIPSocket.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

struct Notice {
  std::string text;
  fw::Color colour;
};

class WhatIsMyIP : public ::testing::Test {
protected:
  std::vector<Notice> notices;
  void SetUp() override {
    TransferHooks::RoomLogMsg = [this](const std::string& text, fw::Color c) { notices.push_back({ text, c }); };
  }
  // The hook holds this and must not outlive the fixture. The base address and the pending list
  // are global, so they are put back for the next test.
  void TearDown() override {
    TransferHooks::RoomLogMsg = [](const std::string&, fw::Color) {};
    TransferHooks::whatIsMyIPBase = "http://www." + Pref::kMakerDomain;
    Globals::mPendingWhatIsMyIP.clear();
  }
};

TEST_F(WhatIsMyIP, EachAnswerShowsOneNoticeAndTheSocketLetsGo) {
  struct Case {
    int status;
    const char* body;
    const char* notice;
    uint32_t colour;
  };
  // The address is trimmed before it is shown. A body of blanks counts the same as UNKNOWN, and a
  // status of 503 is reported with its number and host instead of the body. Success uses the green
  // colour, the others the red one.
  const Case cases[] = {
    { 200, " 203.0.113.7\r\n", "Your public IPv4: 203.0.113.7", 0x008800 },
    { 200, "UNKNOWN", "~whatismyip: server could not determine your IPv4 (only IPv6 visible).", 0xCC0000 },
    { 200, "  ", "~whatismyip: server could not determine your IPv4 (only IPv6 visible).", 0xCC0000 },
    { 503, "busy", "~whatismyip: HTTP 503 from 127.0.0.1.", 0xCC0000 },
  };
  for (const auto& c : cases) {
    HttpTestServer server([&](const HttpRequest&) { return HttpReply::Full(c.status, c.body); });
    TransferHooks::whatIsMyIPBase = server.BaseURL();
    notices.clear();
    Globals::StartWhatIsMyIP();
    Globals::StartWhatIsMyIP();
    // Two lookups run side by side, and both are still listed because the run loop has not been
    // pumped since they started.
    EXPECT_EQ(Globals::mPendingWhatIsMyIP.size(), 2u);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Globals::mPendingWhatIsMyIP.empty(); }, 20000)) << c.notice;
    ASSERT_EQ(notices.size(), 2u) << c.notice;
    EXPECT_EQ(notices[0].text, c.notice);
    // The mask removes the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(notices[0].colour.ToARGB() & 0xFFFFFF, c.colour);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/whatismyip.php");
    EXPECT_EQ(requests[0].Header("User-Agent"), Globals::UserAgent());
    EXPECT_EQ(requests[0].Header("Connection"), "close");
  }
}

TEST_F(WhatIsMyIP, AnUnreachableServiceIsANetworkError) {
  TransferHooks::whatIsMyIPBase = "http://127.0.0.1:" + std::to_string(kc_test::UnusedPort());
  Globals::StartWhatIsMyIP();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Globals::mPendingWhatIsMyIP.empty(); }, 20000));
  ASSERT_EQ(notices.size(), 1u);
  // Matching at position 0 tests the start of the text only. The error code in the middle is left
  // open, and the ending is checked separately.
  EXPECT_EQ(notices[0].text.rfind("~whatismyip: network error (code ", 0), 0u) << notices[0].text;
  EXPECT_NE(notices[0].text.find("). Could not reach 127.0.0.1."), std::string::npos) << notices[0].text;
}

TEST_F(WhatIsMyIP, ForgettingTakesOnlyThatVerySocket) {
  auto first = std::make_shared<WhatIsMyIPSocket>(), second = std::make_shared<WhatIsMyIPSocket>();
  Globals::mPendingWhatIsMyIP = { first, second };
  // Forgetting goes by object identity: an equal but unlisted socket and a null pointer both leave
  // the list as it was.
  Globals::ForgetWhatIsMyIPSocket(std::make_shared<WhatIsMyIPSocket>());
  Globals::ForgetWhatIsMyIPSocket(nullptr);
  EXPECT_EQ(Globals::mPendingWhatIsMyIP.size(), 2u);
  Globals::ForgetWhatIsMyIPSocket(second);
  ASSERT_EQ(Globals::mPendingWhatIsMyIP.size(), 1u);
  EXPECT_EQ(Globals::mPendingWhatIsMyIP[0], first);
}

}  // namespace
