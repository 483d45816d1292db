// The page commands: a spot page's address and title, its scripts and focus flag, and the
// browser window opened only on web pages a script may reach from the shown tab.
#include "tests/host/HostTestSupport.h"

#include "core/Globals.h"
#include "room/embeds/WebViewService.h"
#include "tests/support/CrashRing.h"

using namespace kc_test;

namespace {

struct PageHooks : HostRecorder {
  std::vector<std::string> loaded;
  void LoadWebsite(const std::string& a) override { loaded.push_back(a); }
};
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
  EXPECT_EQ(runScript("1 WEBLOCATION \"<\" & SAY 1 WEBTITLE \"<\" & SAY"), "talk <|talk <") << "no live view";
  auto& s = *room->RETURNdoorINDEX(1);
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
  runScript("1 WEBSCRIPT");
  EXPECT_NE(errorText().find("There was an error executing your provided javascript: Cannot pop from an empty stack."),
            std::string::npos);
}

TEST_F(PageCommands, TheBrowserWindowOpensOnReachableWebPagesFromTheShownTabOnly) {
  runScript("\"https://pages.example/x\" LOADWEBSITE");
  for (const char* refused : {"http://192.168.1.1/", "http://127.0.0.1:631/", "file:///etc/passwd", "javascript:alert(1)",
                              "http://localhost/", "42"})
    runScript(std::string("\"") + refused + "\" LOADWEBSITE");
  shown = false;
  runScript("\"https://pages.example/y\" LOADWEBSITE");
  EXPECT_EQ(pages->loaded, std::vector<std::string> {"https://pages.example/x"});
  EXPECT_NE(Globals::DumpCrashLog().find("[SEC] LOADWEBSITE refused address: http://192.168.1.1/"), std::string::npos);
}

}  // namespace
