// The translator as the program installs it: the menus, the room model, the start-up and
// the preferences window reach the module; a connect shows the own-key reminder; another
// user's line on a real session goes to the loopback cluster, and a person learned to write
// the reader's language has lines left unsent.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppMenuServices.h"
#include "app/StartupServices.h"
#include "app/TranslationSide.h"
#include "tests/app/TranslationSideRun.h"
#include "core/GlobalsHelpers.h"
#include "platform/data/JSONItem.h"
#include "platform/net/URLConnection.h"
#include "room/model/RoomModelHooks.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorState.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "windows/prefs/PrefsServices.h"

using namespace kc_test;

namespace {

// Adds a loopback cluster to the session fixture. The same server hands out the configuration at
// /config.json and answers any other path as a translation, so a test can either let the start-up
// fetch its settings or parse config() directly.
class TranslationSideTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The fake cluster's certificate comes from the tests' own authority, so that authority has to
    // be accepted before a test makes its first request.
    fw::URLConnection::TrustExtraCAFile(TestCerts().caFile);
    InstallFreshTranslationSide();
  }
  void TearDown() override {
    // RemoveTranslationSide resets the start-up services and the room model's hook but not the
    // menu and preferences services, so those two globals are put back here, before the base
    // fixture goes.
    RemoveTranslationSide();
    AppMenuServices::Install(nullptr);
    PrefsServices::Current() = PrefsServices {};
    SessionTest::TearDown();
  }
  std::string config() const {
    // The one server listed is the fake itself, with a slash added to its base address. The key
    // and the two model names come back in later expectations, so a change here must be made there
    // too.
    return "{\"apiKey\":\"clusterkey\",\"servers\":[\"" + fake.BaseURL() +
           "/\"],\"openaiModels\":[\"model-a\",\"model-b\"]}";
  }
  // The handler reads `fake` through config() only when a request arrives, by which time the
  // member is constructed and its address is known.
  HttpTestServer fake {[this](const HttpRequest& r) {
                         if (r.path == "/config.json") return HttpReply::Full(200, config());
                         return HttpReply::Full(200, R"({"translatedText":"Hello all","detectedLanguage":{"language":"fr"}})");
                       },
                       true};
};

TEST_F(TranslationSideTest, MenusRoomModelStartUpAndPreferencesReachTheTranslator) {
  Pref::translateTargetLang = "de";
  EXPECT_EQ(AppMenuServices::Get().TranslationTarget(), "de");
  EXPECT_EQ(ChatHooks::Get().ResolveTargetLang(), "de");
  // Puts all three back-off values above zero (3, 20 and 99999), so that a reset which misses one
  // leaves a sum other than 0.
  auto failing = [] {
    TranslatorModule::mConsecutiveFailures = 3;
    TranslatorModule::mTranslateBackoffSecs = 20;
    TranslatorModule::mTranslateBackoffUntil = 99999;
  };
  failing();
  AppMenuServices::Get().ResetTranslationFailures();
  EXPECT_EQ(TranslatorModule::mConsecutiveFailures + TranslatorModule::mTranslateBackoffSecs +
                TranslatorModule::mTranslateBackoffUntil, 0);
  // The menu's reset has already cleared the values, so they are set again; otherwise the room
  // model's hook would pass without doing anything.
  failing();
  RoomModelHooks::Current().TranslatorResetFailureCounter();
  EXPECT_EQ(TranslatorModule::mConsecutiveFailures, 0) << "going to another room resets the count";

  EXPECT_FALSE(ChatHooks::Get().TranslatorIsReady());
  // The seed address must be set before Init, which starts the fetch. The result arrives through
  // the run loop, hence the wait for IsReady, and the model list checked below can only come from
  // the fetched JSON.
  Pref::translateConfigSeedURL1 = fake.BaseURL() + "/config.json";
  StartupServices::Get<StartupServices::Translation>().Init();
  ASSERT_TRUE(RunLoopUntil([] { return TranslatorModule::IsReady(); }, 30000)) << "the start-up fetched nothing";
  EXPECT_TRUE(ChatHooks::Get().TranslatorIsReady());
  auto& prefs = PrefsServices::Current();
  EXPECT_EQ(prefs.OpenAIModelList(), (std::vector<std::string>{"model-a", "model-b"}));

  // The preferences' folder, as after a first run: the disk cache opens only there.
  std::filesystem::create_directories(Globals::PrefsFolderForApp().NativePath());
  StartupServices::Get<StartupServices::Translation>().CacheInit();
  ASSERT_TRUE(TranslatorCache::IsOpen());
  // The key is source, target and text joined by bars. The lookup below passes the three parts
  // separately, text first, and has to arrive at this same entry.
  TranslatorCache::Store("auto|de|Bonjour", "auto", "de", "Bonjour", "Hallo");
  EXPECT_EQ(prefs.TranslatorCacheEntryCount(), 1);
  EXPECT_EQ(ChatHooks::Get().LookupCached("Bonjour", "auto", "de"), "Hallo");
  prefs.TranslatorCacheClear();
  EXPECT_EQ(prefs.TranslatorCacheEntryCount(), 0);
}

TEST_F(TranslationSideTest, AConnectRemindsOfTheOwnKeyAndAnotherUsersLineGoesToTheCluster) {
  Pref::translateEnabled = true;
  Pref::translateTargetLang = "en";
  Pref::translateCustomProvider = "openai";
  Pref::translateCustomApiKey = "sk-own-key-123";
  // Parsing the configuration here avoids a fetch, so the first request the fake records is the
  // chat line itself.
  TranslatorModule::Config = std::make_shared<TranslatorConfig>(config());
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  // The reminder follows "Connected!": it is shown only for a connection the limit lets in.
  const auto at = [&](const std::string& text) {
    // Gives the index of the first line with exactly this text, or -1 if there is none, so that
    // positions can be compared.
    for (size_t i = 0; i < room->lines.size(); ++i)
      if (room->lines[i].text == text) return int64_t(i);
    return int64_t(-1);
  };
  const int64_t connected = at("Connected!"), reminder = at("Translator: using your own OpenAI API key.");
  EXPECT_GE(reminder, 0) << "no reminder at the connect";
  EXPECT_EQ(reminder, connected + 1) << "the reminder comes right after \"Connected!\"";
  // With the own key gone the line goes to the configured server, as the "clusterkey" in the
  // expected body shows. The key had to stay until the connect to bring up the reminder.
  Pref::translateCustomApiKey.clear();
  letInAs(session, server, false, 5, "Me", {{7, "Ann"}});
  // The line comes from user 7, Ann, while this session is let in as user 5. The closing zero byte
  // ends the text on the wire and must not turn up in the request body.
  server.Send(Message(T("talk"), std::string("Bonjour tout le monde") + '\0', 7, false));
  ASSERT_TRUE(fake.WaitForRequests(1, 30000)) << "the line did not reach the cluster";
  EXPECT_EQ(fake.Requests()[0].body,
            R"({"q":"Bonjour tout le monde","source":"auto","target":"en","format":"text","api_key":"clusterkey"})");
  session.Destroy();
}

// A person whose lines come back in the reader's language is learned from the cluster's
// answers on a real session: three such answers, and three of the next four lines that read
// as English never leave the program; a line that needed translating withdraws the trust.
TEST_F(TranslationSideTest, APersonWhoWritesTheReadersLanguageHasLinesLeftUnsentUntilOneNeedsTranslating) {
  Pref::translateEnabled = true;
  Pref::translateTargetLang = "en";
  // debugLog searches the whole crash log, so lines left by earlier tests have to go first or they
  // could satisfy the checks below.
  ClearCrashRing();
  auto debugLog = [](const std::string& text) {
    return Globals::DumpCrashLog().find("[TRANSLATE] " + text) != std::string::npos;
  };
  // Lines starting with "Bonjour" are reported as French; anything else is echoed as English,
  // which is what builds trust. The text is pasted into the JSON unescaped, so the test's lines
  // must hold no quotes or backslashes.
  HttpTestServer cluster {[](const HttpRequest& r) {
                            const std::string q = fw::JSONItem::Parse(r.body).Value("q").StringValue();
                            if (q.rfind("Bonjour", 0) == 0)
                              return HttpReply::Full(
                                  200, R"({"translatedText":"Hello everybody","detectedLanguage":{"language":"fr"}})");
                            return HttpReply::Full(200, "{\"translatedText\":\"" + q +
                                                            "\",\"detectedLanguage\":{\"language\":\"en\"}}");
                          },
                          true};
  TranslatorModule::Config =
      std::make_shared<TranslatorConfig>("{\"apiKey\":\"clusterkey\",\"servers\":[\"" + cluster.BaseURL() + "/\"]}");
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  letInAs(session, server, false, 5, "Me", {{7, "Ann"}});
  // The speaker's key has the form server:port#7#Ann|en, ending in the target language set above.
  const std::string key = session.Kaddy + ":" + std::to_string(session.Kport) + "#7#Ann|en";

  auto asked = [&] {
    std::vector<std::string> out;
    for (const auto& r : cluster.Requests()) out.push_back(fw::JSONItem::Parse(r.body).Value("q").StringValue());
    return out;
  };
  // The request count alone rises before the answer has been handled, so the pending list must be
  // empty as well. A list not yet created counts as empty.
  auto settled = [&](size_t requests) {
    return RunLoopUntil(
        [&] {
          return cluster.Requests().size() >= requests &&
                 (!TranslatorModule::mPending || TranslatorModule::mPending->empty());
        },
        30000);
  };
  auto say = [&](const std::string& line) { server.Send(Message(T("talk"), line + '\0', 7, false)); };

  const std::vector<std::string> learned = {"how are you all", "what is this thing", "can you do that"};
  // Each line waits for its answer before the next is said, so the streak grows by one at a time
  // and stands at 3 after the loop.
  for (size_t i = 0; i < learned.size(); ++i) {
    say(learned[i]);
    ASSERT_TRUE(settled(i + 1)) << "line " << i + 1 << " was not answered";
  }
  EXPECT_EQ(TranslatorModule::mSpeakerStreak[key], 3) << "the speaker is named by server, port, id, name and language";
  EXPECT_TRUE(debugLog("learned: a person writes in the target language, their lines stop going out"));

  const std::vector<std::string> skipped = {"how are you", "what is that", "you are my friend"};
  for (size_t i = 0; i < skipped.size(); ++i) {
    say(skipped[i]);
    // A line that stays unsent leaves no trace at the cluster, so the wait is on the speaker's
    // count of lines since the last check, which goes 1, 2, 3.
    ASSERT_TRUE(RunLoopUntil([&] { return TranslatorModule::mSpeakerSince[key] == int64_t(i + 1); }, 30000))
        << "line " << i + 4 << " was not left unsent";
  }
  EXPECT_TRUE(debugLog("not sent: this person writes in the target language"));
  say("i have this");
  // Three learned lines plus this check make four requests; the three skipped lines added none.
  ASSERT_TRUE(settled(4)) << "the fourth line that could be left unsent goes out as a check";

  say("Bonjour tout le monde");
  // The French answer is the fifth request, and handling it sets the streak from trusted back to
  // 0.
  ASSERT_TRUE(settled(5)) << "a line with words of another language goes out from a trusted person";
  EXPECT_EQ(TranslatorModule::mSpeakerStreak[key], 0);
  EXPECT_TRUE(debugLog("a trusted person's line needed translating: asking about every line of theirs again"));
  // The same words were left unsent while Ann was trusted, so their going out now shows that the
  // trust is gone.
  say("how are you");
  ASSERT_TRUE(settled(6)) << "after a line that needed translating every line goes out again";
  // Of nine lines said, six arrive, in order. As settled() accepts more requests than it asks for,
  // this exact list is what catches a skipped line that slipped out.
  EXPECT_EQ(asked(), (std::vector<std::string> {"how are you all", "what is this thing", "can you do that",
                                                 "i have this", "Bonjour tout le monde", "how are you"}));
  session.Destroy();
}

}  // namespace
