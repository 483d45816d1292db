// The translation commands and the translation composer with the program's translator
// installed, on a logged-on tab in the real main window: switches and languages, the
// cache and status reports, one text on demand through a loopback TLS cluster, and a
// composer line that reaches the server once, translated or not.
#include <gtest/gtest.h>

#include "app/StartupServices.h"
#include "app/TranslationSide.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/net/URLConnection.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorQueue.h"
#include "services/translation/TranslatorState.h"
#include "services/translation/TranslatorStatus.h"
#include "tests/app/chatcommands/ChatCommandsFixture.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/small/TranslatorComposer.h"

namespace kc_test {
namespace {

// Runs typed translation commands and composer lines through the installed translator and checks
// the log, the preferences, the module's counters and what two kinds of server receive. A typed
// text goes from the command to the module, over TLS to a loopback cluster, and back as a coloured
// log line; a composer line ends at the chat server instead, where its talk messages are counted.
// The translator's configuration, counters and cache are static, so they are reset before and
// after each test. Answers arrive through the event loop, so a test must run the loop before it
// checks them.
constexpr uint32_t kBlue = 0x0000FF, kOn = 0x00AA00, kOff = 0xAA0000, kOffState = 0xAA6600, kStats = 0x0066AA;

class TranslationCommandsTest : public CommandLineTest {
protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    // The loopback cluster answers over TLS with a test certificate. Its authority has to be
    // trusted before the first request, or the handshake fails and no translation comes back.
    fw::URLConnection::TrustExtraCAFile(TestCerts().caFile);
    TranslatorModule::ResetStateForTesting();
    Pref::translateEnabled = false;
    Pref::translateTargetLang.clear();
    Pref::translateBubbles = false;
    Pref::languageOverride.clear();
    InstallTranslationSide();
  }
  void TearDown() override {
    // The composer closes while its hook is still set. The hook and the current room are static
    // and would outlive the test, so both are cleared before the base class takes the tabs down.
    if (auto w = TranslatorComposer::IfOpen()) w->Close();
    TranslatorComposer::Translate = nullptr;
    TranslatorModule::ResetStateForTesting();
    TranslatorCache::CloseForTesting();
    TranslatorModule::CurrentRoom = nullptr;
    Pref::translateEnabled = false;
    Pref::translateTargetLang.clear();
    Pref::translateBubbles = false;
    CommandLineTest::TearDown();
  }
  void UseCluster() {
    TranslatorModule::Config = std::make_shared<TranslatorConfig>(
        "{\"apiKey\":\"clusterkey\",\"servers\":[\"" + fake.BaseURL() + "/\"]}");
  }
  // Builds the expected log from a multi-line report, one entry per line, all in one colour. With
  // keepEmpty, "a\n\nb" gives three entries and empty text gives one blank entry; without it they
  // give two and none.
  static Logged Pieces(const std::string& text, uint32_t colour, bool keepEmpty) {
    Logged out;
    std::string piece;
    // The index runs one past the last character so that the end of the text closes the final
    // piece as a newline would. The size test comes first in the condition, so the end is
    // recognised before any character is compared.
    for (size_t i = 0; i <= text.size(); ++i)
      if (i == text.size() || text[i] == '\n') {
        if (keepEmpty || !piece.empty()) out.emplace_back(piece, colour);
        piece.clear();
      } else {
        piece.push_back(text[i]);
      }
    return out;
  }
  // Splits again everything received since talkMark on each call, so the result is the running
  // total of talk messages since the mark, not just the new ones.
  std::vector<Framed> Talk(Tab& t) {
    std::vector<Framed> out;
    for (auto& m : SplitMessages(t.server->Received(), t.little, talkMark))
      if (m.type == "xtlk") out.push_back(m);
    return out;
  }
  // Sends the line from the composer into French, and waits until a ping typed after its
  // answer has reached the server, so that a second copy would be there too.
  std::vector<Framed> ComposerSends(Tab& t, const std::string& line, size_t answers) {
    // The mark is taken before the composer does anything, which keeps talk from an earlier call
    // in the same test out of this count.
    talkMark = t.server->ReceivedSize();
    Pref::translateOutLastLang = "fr";
    auto w = TranslatorComposer::Instance();
    w->ShowNear(300, 300);
    // The list index is negative while no language is selected, so the line is not sent until the
    // composer has a target language.
    EXPECT_TRUE(RunLoopUntil([&] { return w->popLang->ListIndex() >= 0; }, 20000));
    w->txtInput->SetText(line);
    w->btnSend->Push();
    EXPECT_TRUE(RunLoopUntil([&] { return Talk(t).size() >= 1; }, 30000)) << line;
    // The number is the total since the fixture was built, not the requests of this call. A line
    // answered from the cache or sent without a configuration adds none, so later calls still pass
    // 1.
    EXPECT_TRUE(fake.WaitForRequests(answers, 30000));
    // The return value is dropped on purpose: the call is made for its wait. Talk is then read
    // afresh, so a late duplicate is included in what the caller counts.
    Sent(t);
    return Talk(t);
  }

  size_t talkMark { 0 };
  // Gives the same answer to every request. The two spaces in "Bonjour  tout" let the tests see
  // that the text reaches the log and the room unaltered.
  HttpTestServer fake {[](const HttpRequest&) {
                         return HttpReply::Full(200, R"({"translatedText":"Bonjour  tout le monde",)"
                                                     R"("detectedLanguage":{"language":"en"}})");
                       },
                       true};
};

TEST_F(TranslationCommandsTest, SwitchesLanguagesAndReports) {
  Tab& t = LogOn(false);
  // Both counters start away from zero; after the reset in SetUp they would otherwise be zero
  // already and the check after the table would prove nothing.
  TranslatorModule::mConsecutiveFailures = 3;
  TranslatorModule::mTranslateBackoffSecs = 20;
  // Each row gives a line, the log it must produce and the settings after it. Rows build on one
  // another, so their order matters: "~ton FR" stores "fr", which the next plain "~ton" reports.
  // The first "~ton" shows "en" yet leaves the stored target empty.
  struct Case {
    std::string line;
    Logged lines;
    bool enabled;
    std::string target;
    bool bubbles;
  } cases[] = {
      {"~ton", {{"Auto-translate ON -> en", kOn}}, true, "", false},
      {"~ton FR", {{"Auto-translate ON -> fr", kOn}}, true, "fr", false},
      {"~ton", {{"Auto-translate ON -> fr", kOn}}, true, "fr", false},
      {"~toff now", {{"Auto-translate OFF", kOff}}, false, "fr", false},
      {"~tlang", {{"Target language: fr", kBlue}}, false, "fr", false},
      {"~tlang  DE  ", {{"Target language set to: de", kOn}}, false, "de", false},
      {"~tbubble x", {{"Bubble translation OFF", kOffState}}, false, "de", false},
      {"~tbubble ON ", {{"Bubble translation ON (cache-hit only)", kOn}}, false, "de", true},
      {"~tbubble", {{"Bubble translation ON (cache-hit only)", kOn}}, false, "de", true},
      {"~tbubble off", {{"Bubble translation OFF", kOff}}, false, "de", false},
      {"~translate fr", {{"Usage: ~translate <lang> <text>", kBlue}}, false, "de", false},
      {"~translate  fr hello", {{"Usage: ~translate <lang> <text>", kBlue}}, false, "de", false},
      {"~translate", {{"Usage: ~translate <lang> <text>", kBlue}}, false, "de", false},
      {"~tcache Clear", {{"Translation cache cleared", kOn}}, false, "de", false},
  };
  // The menu's check mark is compared with the same expected value as the preference, so a command
  // that changes one without the other fails here.
  for (const auto& c : cases) {
    Expect(t, c.line, {}, c.lines);
    EXPECT_EQ(Pref::translateEnabled, c.enabled) << c.line;
    EXPECT_EQ(MenuState::Checked("OptionsTranslate"), c.enabled) << c.line;
    EXPECT_EQ(Pref::translateTargetLang, c.target) << c.line;
    EXPECT_EQ(Pref::translateBubbles, c.bubbles) << c.line;
  }
  EXPECT_EQ(TranslatorModule::mConsecutiveFailures, 0) << "\"~ton\" starts the failures over";
  EXPECT_EQ(TranslatorModule::mTranslateBackoffSecs, 0);

  // The expected report is formatted just before the command runs, so nothing may touch the cache
  // in between. Blank lines are kept here, whereas the status report below is logged without them.
  Expect(t, "~tcache", {}, Pieces(TranslatorCache::FormatStats(), kStats, true));
  UseCluster();
  const Logged status = Pieces(TranslatorModule::FormatStatus(), kBlue, false);
  // Guards the comparison that follows: an empty status would match a command that logged nothing.
  ASSERT_GT(status.size(), 1u);
  Expect(t, "~tcfg", {}, status);
}

TEST_F(TranslationCommandsTest, TranslateAsksTheClusterOnceThenAnswersFromTheCache) {
  Tab& t = LogOn(false);
  UseCluster();
  // Runs the loop until one log line matches in both text and colour. Other lines may stand around
  // it, so callers clear the log first.
  auto answered = [&](const std::string& line) {
    return RunLoopUntil([&] {
      for (const auto& l : Lines())
        if (l == std::pair<std::string, uint32_t>(line, kStats)) return true;
      return false;
    }, 30000);
  };
  ClearLines();
  Say("~translate FR Hello there you");
  ASSERT_TRUE(answered("Bonjour  tout le monde")) << "no answer in the log";
  ASSERT_EQ(fake.Requests().size(), 1u);
  // The typed "FR" must go out as "fr", and the words after it as one text with their capitals
  // kept.
  EXPECT_NE(fake.Requests()[0].body.find(R"("q":"Hello there you","source":"auto","target":"fr")"), std::string::npos)
      << fake.Requests()[0].body;
  ClearLines();
  Say("~translate FR Hello there you");
  EXPECT_TRUE(answered("[cached] Bonjour  tout le monde"));
  // The count is still 1 after the second command, which shows that the cached answer cost no
  // request.
  EXPECT_EQ(fake.Requests().size(), 1u);
  EXPECT_TRUE(Sent(t).empty()) << "a translation on demand goes to no room";
}

// "~translate" through a cluster whose first three servers fail in three ways: each hands
// the text on to the next in the list's order, with the same body, and the fourth answers.
TEST_F(TranslationCommandsTest, EachServerThatFailsHandsTheTextToTheNextInTheListsOrder) {
  LogOn(false);
  HttpTestServer cluster {[](const HttpRequest& r) {
                            // The refusal carries a well-formed translation, "no", so a client
                            // that looked at the body and ignored the status 500 would stop here
                            // with the wrong text.
                            if (r.path == "/refusing/translate")
                              return HttpReply::Full(500, R"({"translatedText":"no"})");
                            if (r.path == "/empty/translate") return HttpReply::Full(200, "");
                            // Valid JSON with status 200 but no translatedText: success of the
                            // transport alone must not count as an answer.
                            if (r.path == "/unreadable/translate")
                              return HttpReply::Full(200, R"({"detectedLanguage":{"language":"en"}})");
                            return HttpReply::Full(200, R"({"translatedText":"Bonjour mes amis",)"
                                                        R"("detectedLanguage":{"language":"en"}})");
                          },
                          true};
  const std::string base = cluster.BaseURL();
  // Addresses with and without a trailing slash are mixed on purpose. "/refusing" and "/empty/"
  // must both lead to a single slash before "translate", as the paths compared below show.
  TranslatorModule::Config = std::make_shared<TranslatorConfig>("{\"apiKey\":\"clusterkey\",\"servers\":[\"" + base +
                                                                "/refusing\",\"" + base + "/empty/\",\"" + base +
                                                                "/unreadable\",\"" + base + "/good/\"]}");
  ClearLines();
  Say("~translate FR Good morning my friends");
  ASSERT_TRUE(RunLoopUntil([&] {
    for (const auto& l : Lines())
      if (l == std::pair<std::string, uint32_t>("Bonjour mes amis", kStats)) return true;
    return false;
  }, 30000)) << "no answer in the log";
  std::vector<std::string> paths;
  for (const auto& r : cluster.Requests()) {
    paths.push_back(r.path);
    EXPECT_EQ(r.body, R"({"q":"Good morning my friends","source":"auto","target":"fr","format":"text",)"
                      R"("api_key":"clusterkey"})");
  }
  // Comparing the whole list proves the order and also that no server was asked twice.
  EXPECT_EQ(paths, (std::vector<std::string> {"/refusing/translate", "/empty/translate", "/unreadable/translate",
                                               "/good/translate"}));
}

TEST_F(TranslationCommandsTest, AComposerLineReachesTheServerExactlyOnce) {
  Tab& t = LogOn(false);
  // Translated by the cluster: the translation alone goes out.
  UseCluster();
  auto talk = ComposerSends(t, "Hello to everyone here", 1);
  ASSERT_EQ(talk.size(), 1u);
  EXPECT_EQ(ChatText(talk[0], false), "Bonjour  tout le monde");
  // Answered from the cache, before the module returns: still once.
  talk = ComposerSends(t, "Hello to everyone here", 1);
  ASSERT_EQ(talk.size(), 1u);
  EXPECT_EQ(ChatText(talk[0], false), "Bonjour  tout le monde");
  // No translator configuration: the line goes as typed, once, with the notice.
  TranslatorModule::Config.reset();
  ClearLines();
  talk = ComposerSends(t, "Goodbye to everyone", 1);
  ASSERT_EQ(talk.size(), 1u);
  EXPECT_EQ(ChatText(talk[0], false), "Goodbye to everyone");
  // Notices are counted rather than searched for, so one shown twice fails too. Each comparison
  // adds 0 or 1.
  size_t notices = 0;
  for (const auto& l : Lines()) notices += l.first == Strings::translateOutFailed();
  EXPECT_EQ(notices, 1u);
}

TEST_F(TranslationCommandsTest, TheFloodStaysWithinTheCapAndTheStaleRequestIsPlanted) {
  Tab& t = LogOn(false);
  constexpr uint32_t kOrange = 0xFF8000;
  // Without a configuration the flood must refuse and send nothing. Supplying one is the only step
  // between this refusal and the run that sends.
  Expect(t, "~xt transflood", {},
         {{"~xt transflood: translation is OFF or not ready -- turn it on in Options > Translator, then retry. "
           "Nothing was sent.", kOrange}});
  UseCluster();
  ClearLines();
  Say("~xt transflood");
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[0].second, kBlue);
  EXPECT_EQ(Lines()[1].second, kOrange);
  // Holds the highest number of active sends seen. It is sampled each time the loop checks the
  // condition, so a peak between two checks can go unnoticed.
  int64_t most = 0;
  EXPECT_TRUE(RunLoopUntil([&] {
    most = std::max(most, TranslatorModule::mActiveSends);
    // Waits for the sends to finish as well as for the requests to arrive, so none is still active
    // when the pending entries are counted below.
    return fake.Requests().size() >= 80 && TranslatorModule::mActiveSends == 0;
  }, 60000)) << fake.Requests().size() << " of 80 requests reached the cluster";
  EXPECT_LE(most, TranslatorModule::mMaxConcurrentTranslate);
  // The wait accepts 80 or more; this pins the exact number, so a text sent twice fails.
  EXPECT_EQ(fake.Requests().size(), 80u);

  // The pending list may not exist yet, which counts as zero. The check is relative to this
  // number, so entries already waiting do not disturb it.
  const size_t pending = TranslatorModule::mPending ? TranslatorModule::mPending->size() : 0;
  ClearLines();
  Say("~xt transstuck");
  ASSERT_TRUE(TranslatorModule::mPending);
  EXPECT_EQ(TranslatorModule::mPending->size(), pending + 1);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].second, kOrange);
}

// The sweep that the start-up arms finds the planted request on its own: within its 15
// seconds the request is reaped, and a diagnostic request shows nothing in the room.
TEST_F(TranslationCommandsTest, TheStartUpsSweepReapsThePlantedRequestWithoutAWordInTheRoom) {
  LogOn(false);
  // No seed to ask: the start-up arms the sweep and stops there.
  Pref::translateConfigSeedURL1.clear();
  Pref::translateConfigSeedURL2.clear();
  Pref::translateConfigSeedURL3.clear();
  StartupServices::Get<StartupServices::Translation>().Init();
  ClearCrashRing();
  ClearLines();
  Say("~xt transstuck");
  ASSERT_EQ(Lines().size(), 1u);
  // The counter holds the id just given to the planted request. It must be read before another
  // request is made, or the log lines below would be sought under the wrong id.
  const std::string id = std::to_string(TranslatorModule::mNextReqId);
  auto debugLog = [](const std::string& text) { return Globals::DumpCrashLog().find(text) != std::string::npos; };
  EXPECT_TRUE(debugLog("[TRANSLATE] injected stale test id=" + id +
                       " (age 55s) -- reaper sweeps within 15s inflight=0 pending=1 parked=1 queued=0 cap=6"))
      << Globals::DumpCrashLog();
  // The request is planted with an age of 55 seconds, past the 45 at which the sweep reaps, so the
  // first sweep takes it. Thirty seconds leaves room for two sweeps.
  ASSERT_TRUE(RunLoopUntil([&] { return TranslatorModule::mPending->empty(); }, 30000)) << "the sweep never ran";
  // The line still says pending=1 although the list is empty by now: the counts are those from
  // before the entry was removed.
  EXPECT_TRUE(debugLog("[TRANSLATE] reaped stale id=" + id +
                       " purpose=xtflood age>=45s inflight=0 pending=1 parked=1 queued=0 cap=6"))
      << Globals::DumpCrashLog();
  // The one line is the command's own reply, logged before the sweep.
  EXPECT_EQ(Lines().size(), 1u) << "a reaped diagnostic request showed something in the room";
}

}  // namespace
}  // namespace kc_test
