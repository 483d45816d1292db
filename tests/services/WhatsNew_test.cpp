// The what's-new feed's version codes, filter and order, the page's escaping, the window's
// reading of the page's links, the tracking record, and the page in a real viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/gui/MessageDialog.h"
#include "core/Strings.h"
#include "net/TransferHooks.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "services/whatsnew/WhatsNew.h"
#include "services/whatsnew/WhatsNewService.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/PageAnswer.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(WhatsNewVersions, FourPartsMakeTheCodeAndFewerMakeNone) {
  struct Case {
    const char* version;
    int64_t code;
  } cases[] = {{"5.1.2", 0}, {"", 0}, {"5.1.2.3", 51000203}, {"5.1.2.3.4", 51000203}, {"5.0.311.4", 50031104},
               {"5.x.2.3", 50000203}, {"5.1beta.2.3", 51000203}};
  for (const auto& c : cases) EXPECT_EQ(WhatsNewService::VersionToCode(c.version), c.code) << c.version;
  // FilterItems weighs feed codes against the running version, so both must be built by the same
  // formula. This also ties the test to an app version of 5.0.311.4.
  EXPECT_EQ(WhatsNewService::VersionToCode("5.0.311.4"), Globals::AppVersionCode()) << "both codes compare";
}

// The seen mark and the menu flag are static state shared by the whole test program, so each test
// starts with a mark of 0 and leaves both reset for the tests after it.
class WhatsNewFilterTest : public testing::Test {
protected:
  void SetUp() override { Pref::lastSeenWhatsNew = 0; }
  void TearDown() override {
    Pref::lastSeenWhatsNew = 0;
    WhatsNewService::mReinvokedFromMenu = false;
  }
  // Items with these versions and names, all for every platform.
  static fw::JSONItem items(const std::vector<std::pair<std::string, std::string>>& list) {
    // No item gets a "platforms" value, so the platform check lets them all through and only
    // version and order decide the result.
    fw::JSONItem a = fw::JSONItem::NewArray();
    for (const auto& [version, name] : list) {
      fw::JSONItem item;
      item.SetValue("version", fw::Variant(version));
      item.SetValue("title", fw::Variant(name));
      a.AddChild(item);
    }
    return a;
  }
  // Joins the titles in list order, so one string comparison checks both which items were kept and
  // how they were sorted.
  static std::string names(const std::vector<fw::JSONItem>& list) {
    std::string out;
    for (const auto& i : list) out += i.Value("title").StringValue();
    return out;
  }
};

TEST_F(WhatsNewFilterTest, LaunchShowsNewItemsHighestFirstAndTheMenuTheNewestAlone) {
  WhatsNewService::mReinvokedFromMenu = false;
  EXPECT_EQ(names(WhatsNewService::FilterItems(items({{"0.0.0.3", "3"}, {"0.0.0.1", "1"}, {"0.0.0.2", "2"}}))), "321");
  // A and B share a version, and at launch the one later in the feed comes first, giving CBA. The
  // menu case below settles the same kind of tie the other way and keeps the earlier item.
  EXPECT_EQ(names(WhatsNewService::FilterItems(items({{"0.0.0.1", "A"}, {"0.0.0.1", "B"}, {"0.0.0.2", "C"}}))), "CBA");
  // A long feed, oldest first: its newest hundred, highest first.
  std::vector<std::pair<std::string, std::string>> many;
  std::string newest;
  for (int i = 1; i <= 150; ++i) many.push_back({"0.0.0." + std::to_string(i), std::to_string(i) + ","});
  // Counts from 150 down to 51, which is exactly one hundred names; items 1 to 50 are the ones
  // cut.
  for (int i = 150; i > 50; --i) newest += std::to_string(i) + ",";
  EXPECT_EQ(names(WhatsNewService::FilterItems(items(many))), newest);
  // Newer than the running version: never; at or below the seen mark: not at launch.
  Pref::lastSeenWhatsNew = 2;
  EXPECT_EQ(names(WhatsNewService::FilterItems(items({{"0.0.0.2", "seen"}, {"0.0.0.3", "new"}, {"9.9.9.9", "future"}}))),
            "new");
  // From the menu the seen mark is ignored, so items with code 2 still qualify while the mark is
  // 2. The limit at the running version still holds.
  WhatsNewService::mReinvokedFromMenu = true;
  EXPECT_EQ(names(WhatsNewService::FilterItems(items({{"0.0.0.2", "first"}, {"0.0.0.2", "second"}, {"9.9.9.9", "f"}}))),
            "first");
  // An item for exactly the running version passes, so the upper limit is inclusive. The filter
  // also stores the computed code in the item as "__versionCode".
  const auto kept = WhatsNewService::FilterItems(items({{"5.0.311.4", "x"}}));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Value("__versionCode").IntegerValue(), 50031104);
}

// Only a real array restricts an item: a missing value, a JSON null or an object lets it through.
// An empty array matches no platform, and names are compared without regard to case, so "LIN"
// matches "lin".
TEST_F(WhatsNewFilterTest, OnlyItemsForThisPlatformPass) {
  struct Case {
    const char* platforms;
    bool shown;
  } cases[] = {{nullptr, true}, {"null", true}, {"{}", true}, {"[]", false}, {"[\"LIN\"]", true},
               {"[\"mac\",\"win\"]", false}};
  for (const auto& c : cases) {
    // A nullptr leaves the "platforms" key out of the JSON altogether, which is a different input
    // from the explicit null in the second case.
    const std::string json = std::string("{\"version\":\"0.0.0.1\"") + (c.platforms ? std::string(",\"platforms\":") + c.platforms : "") + "}";
    const fw::JSONItem item = fw::JSONItem::Parse(json);
    EXPECT_EQ(WhatsNewService::ItemMatchesPlatform(item, "lin"), c.shown) << json;
  }
}

TEST(WhatsNewLinks, TheTrackLinkIsSplitAndDecodedAsThePageWritesIt) {
  struct Case {
    const char* in;
    const char* out;
  } decoded[] = {{"a+b", "a b"}, {"%2B", "+"}, {"%41", "A"}, {"%C3%A9", "\xC3\xA9"}, {"%zz", "%zz"}, {"%00", "%00"},
                 {"x%4", "x%4"}, {"x%", "x%"}, {"100%", "100%"}};
  // A plus sign becomes a space, and valid escapes become raw bytes, so %C3%A9 yields the two
  // UTF-8 bytes of one letter. Malformed or cut-off escapes stay as written, and so does %00,
  // which keeps a zero byte out of the text.
  for (const auto& c : decoded) EXPECT_EQ(WhatsNew::DecodeURLComponent(c.in), c.out) << c.in;

  std::vector<std::string> posted;
  kc_test::HttpTestServer server([&](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(200, "ok"); });
  const std::string kept = TransferHooks::whatsNewBase;
  TransferHooks::whatsNewBase = server.BaseURL() + "/";
  WhatsNewService::Install();
  // A link without an event posts nothing. Keys are matched exactly and are not decoded, so EVENT
  // and %65vent are ignored while event=b counts. Fractions are cut toward zero (2.9 to 2, -2.9 to
  // -2). Only the first question mark splits the link, so the version 1?2 survives whole.
  struct Link {
    const char* url;
    const char* record;  // the start of the posted record; nullptr: nothing posted
  } links[] = {
      {"kchat:track", nullptr},
      {"kchat:track?card=2&total=5", nullptr},
      {"kchat:track?event=shown", R"({"event":"shown","version":"","tier":"","card":0,"total":0,)"},
      {"kchat:track?event=view&card=2&total=5&version=2.1.3&tier=beta",
       R"({"event":"view","version":"2.1.3","tier":"beta","card":2,"total":5,)"},
      {"kchat:track?EVENT=a&event=b&%65vent=c&card=2.9&total=-2.9&=x&junk",
       R"({"event":"b","version":"","tier":"","card":2,"total":-2,)"},
      {"kchat:track?event=v&version=1?2", R"({"event":"v","version":"1?2",)"},
      // Only a decimal number leads: hexadecimal and infinity are none; past 64 bits the smallest.
      {"kchat:track?event=h&card=0x10&total=inf", R"({"event":"h","version":"","tier":"","card":0,"total":0,)"},
      {"kchat:track?event=e&card=%201e3&total=1e30",
       R"({"event":"e","version":"","tier":"","card":1000,"total":-9223372036854775808,)"},
  };
  // Running total of posts over all links so far. A link that must post nothing leaves it
  // unchanged, and since the wait tests for equality, a stray post makes the count too high for
  // the waits that follow.
  size_t expected = 0;
  for (const auto& l : links) {
    WhatsNew::ParseAndDispatchTrack(l.url);
    if (l.record) ++expected;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return server.Requests().size() == expected; }, 20000)) << l.url;
    // rfind with position 0 matches only at the start of the body. The rest of the record holds
    // the platform, user agent and app version, which the tracking test checks.
    if (l.record) { EXPECT_EQ(server.Requests().back().body.rfind(l.record, 0), 0u) << server.Requests().back().body; }
  }
  // The server sees a request before its sender has the reply, so the count alone does not show
  // that the senders are done. Wait for the list to empty before the local server goes away.
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return WhatsNewService::mTrackSenders.empty(); }, 20000));
  TransferHooks::whatsNewBase = kept;
}

// Help > What's New says which it was: a feed that could not be had (try again later), or
// one that loaded but holds nothing for this version.
TEST(WhatsNewMenu, TheAnswerSaysWhetherTheFeedFailedOrHoldsNothingForThisVersion) {
  fw::Application::StartForTests();
  // Guards status and feed, which the server's handler reads while the test changes them from case
  // to case.
  std::mutex m;
  int status = 200;
  std::string feed;
  kc_test::HttpTestServer server([&](const kc_test::HttpRequest&) {
    std::lock_guard<std::mutex> lock(m);
    return kc_test::HttpReply::Full(status, feed);
  });
  const std::string kept = TransferHooks::whatsNewBase;
  TransferHooks::whatsNewBase = server.BaseURL() + "/";
  WhatsNewService::Install();
  std::vector<std::string> told;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    told.push_back(text);
    return true;
  };
  // A 500 reply and a 200 reply that is not JSON both count as a failed load. An empty item list,
  // or a list whose only item is for another platform, counts as loaded with nothing to show.
  const struct {
    int status;
    const char* feed;
    std::string said;
  } cases[] = {
      {500, "down", "What's New could not be loaded. Please try again later."},
      {200, "no feed", "What's New could not be loaded. Please try again later."},
      {200, R"({"items":[]})", Strings::whatsnewNothingNew()},
      {200, R"({"items":[{"version":"0.0.0.1","platforms":["nowhere"],"cards":[{"title":"x"}]}]})",
       Strings::whatsnewNothingNew()},
  };
  for (const auto& c : cases) {
    {
      // The lock ends with this inner block, before the fetch starts; the handler needs the same
      // mutex to answer.
      std::lock_guard<std::mutex> lock(m);
      status = c.status;
      feed = c.feed;
    }
    told.clear();
    WhatsNewService::ShowFromMenu();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !told.empty(); }, 20000)) << c.feed;
    // Comparing the whole list also checks that the user is told exactly once.
    EXPECT_EQ(told, std::vector<std::string> {c.said}) << c.feed;
    EXPECT_FALSE(WhatsNew::IfOpen()) << c.feed;
  }
  // The hook holds a reference to the local list of messages, so it must be removed before this
  // function returns.
  fw::MessageBoxTestHook = nullptr;
  TransferHooks::whatsNewBase = kept;
}

TEST(WhatsNewTracking, TheRecordCarriesTheUserKeyOnlyWhenOneIsStored) {
  const std::string keptKey = Pref::UserKey;
  // The part of the record that is the same for every event. The app version is written as a bare
  // number, not as a quoted string.
  const std::string tail = ",\"platform\":\"lin\",\"ua\":\"" + Globals::UserAgent() +
                           "\",\"appversion\":" + std::to_string(Globals::AppVersionCode());
  // With an empty key the "userkey" field is left out entirely rather than sent empty; a stored
  // key is added as the last field.
  Pref::UserKey = "";
  EXPECT_EQ(WhatsNewService::TrackRecord("view", 1, 3, "5.0.1.0", "beta"),
            R"({"event":"view","version":"5.0.1.0","tier":"beta","card":1,"total":3)" + tail + "}");
  Pref::UserKey = "k-123";
  EXPECT_EQ(WhatsNewService::TrackRecord("view", 1, 3, "5.0.1.0", "beta"),
            R"({"event":"view","version":"5.0.1.0","tier":"beta","card":1,"total":3)" + tail + ",\"userkey\":\"k-123\"}");
  Pref::UserKey = keptKey;
}

TEST(WhatsNewPage, CardTextsCannotBreakOutOfTheScriptOrThePage) {
  EXPECT_EQ(WhatsNewService::JsEscape("a\\b\"c\nd\re\tf</script>'"), "a\\\\b\\\"c\\nd\\re\\tf\\u003c/script>'");
  EXPECT_EQ(WhatsNewService::HtmlEscape("<b>&\"'"), "&lt;b&gt;&amp;&quot;&#39;");
  // The second half needs the J delimiter because alert(1) followed by a quote would end a plain
  // raw string. The last entry in the card list is a bare number instead of an object.
  const fw::JSONItem item = fw::JSONItem::Parse(
      R"({"version":"0.0.0.1","title":"<i>T</i>","cards":[{"title":"x","media":"file:///etc/passwd"},)"
      R"J({"title":"y","media":"https://cdn.example/a.png"},{"title":"z","media":"javascript:alert(1)"},7]})J");
  const std::string html = WhatsNewService::BuildCarouselHTML({item});
  EXPECT_NE(html.find("<h1 class=\"wn-title\">&lt;i&gt;T&lt;/i&gt;</h1>"), std::string::npos);
  // The file: card stays but its media becomes null, while the https address is kept. A missing
  // body becomes an empty string, a missing tier becomes "beta", and each card takes its version
  // from its item.
  EXPECT_NE(html.find(R"(var CARDS=[{title:"x",body:"",media:null,mediaCaption:"",version:"0.0.0.1",tier:"beta"},)"
                      R"({title:"y",body:"",media:"https://cdn.example/a.png",)"),
            std::string::npos);
  EXPECT_EQ(html.find("passwd"), std::string::npos) << "only http and https media";
  EXPECT_EQ(html.find("javascript:alert"), std::string::npos);
  EXPECT_NE(html.find("var SHOW_PILL=false;"), std::string::npos);
}

// The page in the window's real viewer, the tracking posts at a loopback service.
class WhatsNewWindowTest : public testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    keptBase_ = TransferHooks::whatsNewBase;
    TransferHooks::whatsNewBase = server_.BaseURL() + "/";
    WhatsNewService::Install();
    Pref::lastSeenWhatsNew = 0;
  }
  void TearDown() override {
    // A window left open would still be there for the next test, whose checks on IfOpen rely on
    // starting without one.
    if (auto w = WhatsNew::IfOpen()) w->Close();
    TransferHooks::whatsNewBase = keptBase_;
    Pref::lastSeenWhatsNew = 0;
  }
  // Turns each posted record into a short form such as "view:1/3": event, card index counted from
  // 0, and total cards.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& r : server_.Requests()) {
      const fw::JSONItem j = fw::JSONItem::Parse(r.body);
      out.push_back(j.Value("event").StringValue() + ":" + j.Value("card").StringValue() + "/" +
                    j.Value("total").StringValue());
    }
    return out;
  }
  // Posts sent together ("view" and "complete") may arrive in either order.
  // The first page of a run waits on the web process starting, which a loaded machine slows a lot.
  bool waitForEvents(std::vector<std::string> want, int timeoutMs = 90000) {
    std::sort(want.begin(), want.end());
    return kc_test::RunLoopUntil([&] {
      auto got = events();
      std::sort(got.begin(), got.end());
      return got == want;
    }, timeoutMs);
  }
  // Hands the feed straight to the step that follows a successful download, so no fetch takes
  // place. The menu flag is set first because the filter reads it to choose between the launch and
  // menu rules.
  void show(const std::string& feed, bool fromMenu) {
    WhatsNewService::mReinvokedFromMenu = fromMenu;
    WhatsNewService::OnFetchSucceeded(feed);
    ASSERT_TRUE(WhatsNew::IfOpen());
  }
  void js(const std::string& script) { WhatsNew::IfOpen()->viewer->ExecuteJavaScript(script); }
  // The answer is JSON, so a text comes back inside double quotes, as the expected values show. A
  // bare empty string means the page gave no answer.
  std::string text(const std::string& id) {
    const auto answer = kc_test::EvaluateInPage(*WhatsNew::IfOpen()->viewer,
                                                "document.getElementById('" + id + "').textContent", 20000);
    return answer ? answer->json : "";
  }
  // GoogleTest builds a new fixture object for each test, so each one starts with a server that
  // has no requests recorded.
  kc_test::HttpTestServer server_ {[](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(200, "ok"); }};
  std::string keptBase_;
  // Two cards in the newer item and one in the older: a launch shows both items and a total of 3,
  // the menu only the newer one and a total of 2.
  const std::string threeCards_ =
      R"({"items":[{"version":"0.0.0.2","cards":[{"title":"<b>One</b>","body":"</script><i>x</i>"},{"title":"Two"}]},)"
      R"({"version":"0.0.0.1","tier":"full-launch","cards":[{"title":"Three"}]}]})";
};

TEST_F(WhatsNewWindowTest, ReadingToTheEndReportsEachCardAndMarksTheNotesSeen) {
  show(threeCards_, false);
  ASSERT_TRUE(waitForEvents({"shown:0/3"}));
  EXPECT_EQ(text("wn-card-title"), "\"<b>One</b>\"") << "markup shows as text";
  EXPECT_EQ(text("wn-card-body"), "\"</script><i>x</i>\"");
  js("next()");
  ASSERT_TRUE(waitForEvents({"shown:0/3", "view:1/3"}));
  js("next()");
  // Reaching the last card sends both its "view" and a "complete" with the same index. The first
  // card is covered by "shown" and gets no "view" of its own.
  ASSERT_TRUE(waitForEvents({"shown:0/3", "view:1/3", "view:2/3", "complete:2/3"}));
  js("next()");  // Got it
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return !WhatsNew::IfOpen(); }, 20000));
  EXPECT_EQ(events().size(), 4u) << "nothing more at Got it";
  EXPECT_EQ(Pref::lastSeenWhatsNew, 2) << "the launch's newest item is seen";
}

TEST_F(WhatsNewWindowTest, ALongLaunchFeedShowsItsNewestHundredReleases) {
  std::string feed = R"({"items":[)";
  for (int i = 1; i <= 150; ++i)
    feed += std::string(i > 1 ? "," : "") + R"({"version":"0.0.0.)" + std::to_string(i) + R"(","cards":[{"title":"x"}]})";
  show(feed + "]}", false);
  // Each release has one card, so a total of 100 shows that the limit on items reached the page.
  ASSERT_TRUE(waitForEvents({"shown:0/100"}));
  // The window holds the highest code shown, 150, although that item came last in the feed.
  EXPECT_EQ(WhatsNew::IfOpen()->mCurrentVersionCode, 150);
}

TEST_F(WhatsNewWindowTest, EscapeOnTheSecondCardDismissesAndTheMenuMarksNothing) {
  show(threeCards_, true);  // from the menu: the newest item alone, two cards
  ASSERT_TRUE(waitForEvents({"shown:0/2"}));
  js("next()");
  ASSERT_TRUE(waitForEvents({"shown:0/2", "view:1/2", "complete:1/2"}));
  WhatsNewService::mReinvokedFromMenu = false;
  show(threeCards_, false);  // the launch's page in the same window
  // The earlier posts remain in the list. The total of 3 also shows that the menu's page left the
  // seen mark at 0, because a mark of 2 would have filtered out both items.
  ASSERT_TRUE(waitForEvents({"shown:0/2", "view:1/2", "complete:1/2", "shown:0/3"}));
  js("next()");
  ASSERT_TRUE(waitForEvents({"shown:0/2", "view:1/2", "complete:1/2", "shown:0/3", "view:1/3"}));
  // The key event is made inside the page, so the page's own key handling sends "dismissed" with
  // the current card and closes the window.
  js("document.dispatchEvent(new KeyboardEvent('keydown',{key:'Escape'}))");
  ASSERT_TRUE(waitForEvents({"shown:0/2", "view:1/2", "complete:1/2", "shown:0/3", "view:1/3", "dismissed:1/3"}));
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return !WhatsNew::IfOpen(); }, 20000));
  EXPECT_EQ(Pref::lastSeenWhatsNew, 2) << "the latest showing was the launch's";
}

}  // namespace
