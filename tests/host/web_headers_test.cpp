// The header commands: the set of each script kind's downloader, its defaults written
// over it again, the per-request copy, and what a script may not put into a request.
#include "tests/host/HostTestSupport.h"

#include "core/Globals.h"
#include "host/RoomScriptDownloader.h"
#include "host/ScriptDownloader.h"
#include "script/commands/ZirnCommands.h"
#include "script/engine/ZirnCommand.h"
#include "script/engine/ZirnTokenStack.h"
#include "tests/support/CrashRing.h"

using namespace kc_test;

namespace {

class HeaderCommands : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    ClearCrashRing();
    addSpot(1, "");
  }
  void roomRun(const std::string& code) {
    room->RETURNdoorINDEX(1)->script = "ON SIGNAL { " + code + " }";
    kc().triggerHotspotEvent(1, "SIGNAL");
  }
  HTTPHeaders& roomSet() { return kc().ScriptLoader->requestHeaders; }
};

TEST_F(HeaderCommands, ScriptsAddHeadersButNotOverTheDefaults) {
  roomRun("\"X-Test\" \"1\" ADDHEADER \"user-agent\" \"mine\" ADDHEADER \"Origin\" REMOVEHEADER");
  ASSERT_TRUE(kc().ScriptLoader) << "the commands make the downloader";
  EXPECT_EQ(roomSet()["X-Test"], "1");
  EXPECT_EQ(roomSet()["User-Agent"], Globals::UserAgent()) << "a default in any case is written back";
  EXPECT_FALSE(roomSet().count("Origin")) << "removed until the next request's defaults";
  EXPECT_EQ(roomSet().size(), 8u);  // the seven defaults, Accept and X-Test, less Origin
  roomRun("\"X-Empty\" \"\" ADDHEADER \"X-Test\" \"\" ADDHEADER");
  EXPECT_EQ(roomSet().count("X-Test"), 0u) << "an empty value takes a header away";
  EXPECT_EQ(roomSet()["X-Empty"], "") << "and adds one that was not there";
  EXPECT_EQ(roomSet()["Origin"], "room");
  // The user's own script has a set of its own.
  runScript("\"X-Mine\" \"2\" ADDHEADER");
  EXPECT_EQ(kc().CyborgScriptLoader->requestHeaders["Origin"], "cyborg");
  EXPECT_FALSE(roomSet().count("X-Mine"));
  roomRun("RESETHEADERS");
  EXPECT_TRUE(roomSet().empty());
  // A script's token never goes out.
  roomRun("\"X-Keldar-Token\" \"forged\" ADDHEADER");
  EXPECT_FALSE(kc().ScriptLoader->HeadersForURL("http://media.example/a").count("X-Keldar-Token"));
}

TEST_F(HeaderCommands, WhatWouldSplitOrReframeTheRequestIsRefused) {
  struct Case {
    std::string name, value;
    bool taken;
  } cases[] = {
      {"X-Ok", "a b;c=d", true},
      {"X-Bad", "1\r\nHost: evil", false},
      {"X-Bad", std::string("a\0b", 3), false},
      {"X Bad", "1", false},
      {"X-Bad\n", "1", false},
      {"host", "elsewhere", false},
      {"Content-Length", "0", false},
      {"Transfer-Encoding", "chunked", false},
      {"Connection", "close", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    roomRun("RESETHEADERS");
    ZirnRef<ZirnToken> value(new StringToken(c.value));
    kc().initScriptLoader();  // the room's kind runs below
    auto ctx = kc().scriptManager->newExecutionContext(1);
    ctx->stack->Push(ZirnRef<ZirnToken>(new StringToken(c.name)));
    ctx->stack->Push(value);
    kc().misRoomScript = true;
    auto cmd = ZirnCommands::DefaultCommands("ADDHEADER");
    static_cast<ZirnCommand&>(*cmd).execute(*ctx);
    kc().misRoomScript = false;
    EXPECT_EQ(roomSet().count(c.name) == 1, c.taken);
    if (!c.taken) { EXPECT_TRUE(roomSet().empty()) << "the set stays as it was"; }
  }
  EXPECT_NE(Globals::DumpCrashLog().find("[SEC] ADDHEADER refused (line break in the value): X-Bad"), std::string::npos)
      << Globals::DumpCrashLog();
}

// The set lasts for the connection: past 64 headers or 16 KB of them a new header or a
// longer value is not taken, while one that fits still replaces its old value.
TEST_F(HeaderCommands, TheSetIsHeldTo64HeadersAnd16KB) {
  roomRun("RESETHEADERS 0 I = { \"X-\" I ITOA & \"v\" ADDHEADER I ++ } { I 200 < } WHILE");
  EXPECT_EQ(roomSet().size(), 64u);
  EXPECT_EQ(roomSet()["X-0"], "v");
  EXPECT_FALSE(roomSet().count("X-199"));
  roomRun("\"X-0\" \"w\" ADDHEADER");
  EXPECT_EQ(roomSet()["X-0"], "w") << "a header held is still replaced";
  roomRun("RESETHEADERS \"0123456789abcdef\" S = 0 I = { S S & S = I ++ } { I 9 < } WHILE "
          "0 I = { \"X-\" I ITOA & S ADDHEADER I ++ } { I 40 < } WHILE");
  size_t bytes = 0;
  for (const auto& [k, v] : roomSet()) bytes += k.size() + v.size();
  EXPECT_LE(bytes, 16u * 1024);
  EXPECT_EQ(roomSet().count("X-0"), 1u);
  EXPECT_EQ(roomSet().count("X-1"), 0u) << "a second 8 KB value does not fit beside the defaults";
}

}  // namespace
