// The page commands: a spot page's address and title, its scripts and focus flag, and the
// browser window opened only on web pages a script may reach from the shown tab.
#include "tests/host/HostTestSupport.h"

#include "core/Globals.h"
#include "core/ScriptHosts.h"
#include "room/embeds/WebViewService.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

// Page commands run here as scripts through runScript, with recorders in place of the browser
// window and the web views. SetUp installs both and gives spot 1 a remembered address, so a test
// can compare what was said, recorded and logged. Address checks finish on the message loop, so
// the browser window test waits for a recorded page or a log line before it compares.
struct PageHooks : HostRecorder {
  std::vector<std::string> loaded;
  void LoadWebsite(const std::string& a) override { loaded.push_back(a); }
};
// Stores handle and script as one string, such as 3:go(), so one comparison covers both the view
// chosen and the text it got.
struct Views : WebViewService {
  std::vector<std::string> scripts;
  void ExecuteScriptView(int32_t handle, const std::string& s) override {
    scripts.push_back(std::to_string(handle) + ":" + s);
  }
};

class PageCommands : public HostTest {
protected:
  std::shared_ptr<PageHooks> pages = std::make_shared<PageHooks>();
  std::shared_ptr<Views> views = std::make_shared<Views>();
  bool shown = true;
  void SetUp() override {
    HostTest::SetUp();
    hooks = pages;
    HostHooks::Install(pages);
    WebViewService::Install(views);
    ClearCrashRing();
    RoomModelHooks::Current().IsShownRoom = [this](const TheRoomModel&) { return shown; };
    auto s = addSpot(1, "");
    s->webEmbedLastURL = "https://pages.example/a";
  }
  void TearDown() override {
    WebViewService::Install(nullptr);
    HostTest::TearDown();
  }
};

TEST_F(PageCommands, LocationTitleScriptAndFocusOfASpotsPage) {
  // The appended < makes an empty answer visible: the spot has a remembered address, yet both
  // commands give an empty string until a view is live.
  EXPECT_EQ(runScript("1 WEBLOCATION \"<\" & SAY 1 WEBTITLE \"<\" & SAY"), "talk <|talk <") << "no live view";
  auto& s = *room->RETURNdoorINDEX(1);
  // The spot number is on top of the stack, so 2 1 WEBFOCUS is value 2 for spot 1, and 2 turns the
  // flag on as well as 1 would. Spot 9 does not exist and leaves only a log line.
  runScript("\"alert(1)\" 1 WEBSCRIPT 2 1 WEBFOCUS 0 9 WEBFOCUS");
  EXPECT_TRUE(views->scripts.empty());
  EXPECT_TRUE(s.webKeepFocus) << "kept for when a view opens";
  s.webViewerActive = true;
  s.webViewHandle = 3;
  EXPECT_EQ(runScript("1 WEBLOCATION SAY 1 WEBTITLE \"<\" & SAY \"go()\" 1 WEBSCRIPT 0 1 WEBFOCUS 1 1 WEBDIALOGS"),
            "talk https://pages.example/a|talk <");
  EXPECT_EQ(views->scripts, std::vector<std::string> {"3:go()"});
  EXPECT_FALSE(s.webKeepFocus);
  const std::string ring = Globals::DumpCrashLog();
  EXPECT_NE(ring.find("WEBLOCATION spot=1 -> https://pages.example/a"), std::string::npos);
  EXPECT_NE(ring.find("WEBFOCUS: no spot 9"), std::string::npos);
  EXPECT_NE(ring.find("WEBFOCUS spot=1 keep=False"), std::string::npos);

  EXPECT_EQ(runScript("WEBFOCUS \"on\" SAY"), "talk on") << "its failures only go to the log";
  // WEBSCRIPT takes 1 as the spot and then finds no script text on the stack; unlike WEBFOCUS
  // above, it reports this as a script error.
  runScript("1 WEBSCRIPT");
  EXPECT_NE(errorText().find("There was an error executing your provided javascript: Cannot pop from an empty stack."),
            std::string::npos);
}

// The page opens once its host is checked, on a later turn of the loop. A host is refused as
// a browser reads it, its escapes decoded and its full-width forms folded, and by what its
// name resolves to: this machine, the user's network, link-local addresses.
TEST_F(PageCommands, TheBrowserWindowOpensOnReachableWebPagesFromTheShownTabOnly) {
  // Fixed answers keep real name lookups out of the test; an unlisted name resolves to no address.
  Globals::ScriptHostResolver = [](const std::string& host) -> std::vector<std::string> {
    if (host == "pages.example") return {"203.0.113.5"};
    if (host == "loop.example") return {"127.0.0.1"};
    if (host == "lan.example") return {"192.168.7.7"};
    if (host == "fe80.example") return {"fe80::1"};
    return {};
  };
  runScript("\"https://pages.example/x\" LOADWEBSITE");
  EXPECT_TRUE(pages->loaded.empty()) << "not inside the run";
  ASSERT_TRUE(RunLoopUntil([&] { return !pages->loaded.empty(); }));
  const char* refused[] = {"http://192.168.1.1/",      "http://127.0.0.1:631/",   "file:///etc/passwd",
                           "javascript:alert(1)",      "http://localhost/",       "42",
                           "http://127%2e0%2e0%2e1/",  "http://%6c%6fcalhost/",   "http://0x7f%2E1:631/",
                           "http://１２７．０．０．１/", "http://127。0。0。1/",    "http://loop.example/",
                           "http://lan.example/a",     "http://fe80.example/",    "http://a%00.example/"};
  for (const char* r : refused) runScript(std::string("\"") + r + "\" LOADWEBSITE");
  // A refusal opens nothing to wait for, so its log line, which quotes the address as typed, marks
  // that the check is done.
  for (const char* r : refused)
    EXPECT_TRUE(RunLoopUntil([&] {
      return Globals::DumpCrashLog().find(std::string("[SEC] LOADWEBSITE refused address: ") + r) != std::string::npos;
    })) << r;
  EXPECT_EQ(pages->loaded, std::vector<std::string> {"https://pages.example/x"});
  shown = false;
  runScript("\"https://pages.example/y\" LOADWEBSITE");
  EXPECT_EQ(pages->loaded, std::vector<std::string> {"https://pages.example/x"});
  Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
}

}  // namespace
