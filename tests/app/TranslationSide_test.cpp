// The translator as the program installs it: the menus, the room model, the start-up and
// the preferences window reach the module; a connect shows the own-key reminder; another
// user's line on a real session goes to the loopback cluster.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppMenuServices.h"
#include "app/StartupServices.h"
#include "app/TranslationSide.h"
#include "core/GlobalsHelpers.h"
#include "platform/net/URLConnection.h"
#include "room/model/RoomModelHooks.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorState.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "windows/prefs/PrefsServices.h"

using namespace kc_test;

namespace {

class TranslationSideTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    fw::URLConnection::TrustExtraCAFile(TestCerts().caFile);
    TranslatorModule::ResetStateForTesting();
    InstallTranslationSide();
  }
  void TearDown() override {
    TranslatorModule::ResetStateForTesting();
    TranslatorCache::CloseForTesting();
    TranslatorModule::CurrentRoom = nullptr;
    AppMenuServices::Install(nullptr);
    StartupServices::ResetAll();
    RoomModelHooks::Current().TranslatorResetFailureCounter = nullptr;
    PrefsServices::Current() = PrefsServices {};
    SessionTest::TearDown();
  }
  std::string config() const {
    return "{\"apiKey\":\"clusterkey\",\"servers\":[\"" + fake.BaseURL() +
           "/\"],\"openaiModels\":[\"model-a\",\"model-b\"]}";
  }
  HttpTestServer fake {[this](const HttpRequest& r) {
                         if (r.path == "/config.json") return HttpReply::Full(200, config());
                         return HttpReply::Full(200, R"({"translatedText":"Hello all","detectedLanguage":{"language":"fr"}})");
                       },
                       true};
};

TEST_F(TranslationSideTest, MenusRoomModelStartUpAndPreferencesReachTheTranslator) {
  Pref::translateTargetLang = "de";
  EXPECT_EQ(AppMenuServices::Get().TranslationTarget(), "DE");
  EXPECT_EQ(ChatHooks::Get().ResolveTargetLang(), "de");
  auto failing = [] {
    TranslatorModule::mConsecutiveFailures = 3;
    TranslatorModule::mTranslateBackoffSecs = 20;
    TranslatorModule::mTranslateBackoffUntil = 99999;
  };
  failing();
  AppMenuServices::Get().ResetTranslationFailures();
  EXPECT_EQ(TranslatorModule::mConsecutiveFailures + TranslatorModule::mTranslateBackoffSecs +
                TranslatorModule::mTranslateBackoffUntil, 0);
  failing();
  RoomModelHooks::Current().TranslatorResetFailureCounter();
  EXPECT_EQ(TranslatorModule::mConsecutiveFailures, 0) << "going to another room resets the count";

  EXPECT_FALSE(ChatHooks::Get().TranslatorIsReady());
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
  TranslatorModule::Config = std::make_shared<TranslatorConfig>(config());
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  // The reminder follows "Connected!": it is shown only for a connection the limit lets in.
  const auto at = [&](const std::string& text) {
    for (size_t i = 0; i < room->lines.size(); ++i)
      if (room->lines[i].text == text) return int64_t(i);
    return int64_t(-1);
  };
  const int64_t connected = at("Connected!"), reminder = at("Translator: using your own OpenAI API key.");
  EXPECT_GE(reminder, 0) << "no reminder at the connect";
  EXPECT_EQ(reminder, connected + 1) << "the reminder comes right after \"Connected!\"";
  Pref::translateCustomApiKey.clear();
  letInAs(session, server, false, 5, "Me", {{7, "Ann"}});
  server.Send(Message(T("talk"), std::string("Bonjour tout le monde") + '\0', 7, false));
  ASSERT_TRUE(fake.WaitForRequests(1, 30000)) << "the line did not reach the cluster";
  EXPECT_EQ(fake.Requests()[0].body,
            R"({"q":"Bonjour tout le monde","source":"auto","target":"en","format":"text","api_key":"clusterkey"})");
  session.Destroy();
}

}  // namespace
