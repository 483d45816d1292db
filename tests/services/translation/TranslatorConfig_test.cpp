// The translator's configuration: how a configuration text reads, efforts by model prefix,
// masked keys, freshness of a cached copy, and the walk over the seed addresses against a
// loopback TLS server.
#include "services/translation/TranslatorConfig.h"

#include <gtest/gtest.h>

#include "core/Pref.h"
#include "platform/net/URLConnection.h"
#include "services/translation/TranslatorState.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

const char* kValid = R"({"apiKey":"k-123456789","servers":["https://a.example/"]})";

TEST(TranslatorConfigTest, ReadsEachFieldAndRefusesWhatIsNotAList) {
  struct Case {
    const char* name;
    const char* json;
    bool valid, enabled;
    std::vector<std::string> servers;
  } cases[] = {
      {"empty", "", false, true, {}},
      {"not JSON", "{nope", false, true, {}},
      {"array", "[1,2]", false, true, {}},
      {"empty object", "{}", false, true, {}},
      {"disabled but valid", R"({"enabled":false,"apiKey":"k","servers":["a","b"]})", true, false, {"a", "b"}},
      {"empty text and a repeat", R"({"apiKey":"k","servers":["","s1","s1"]})", true, true, {"s1", "s1"}},
      {"only empty servers", R"({"apiKey":"k","servers":[""]})", false, true, {}},
      {"servers null", R"({"apiKey":"k","servers":null})", false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TranslatorConfig config(c.json);
    EXPECT_EQ(config.IsValid(), c.valid);
    EXPECT_EQ(config.Enabled, c.enabled);
    EXPECT_EQ(config.Servers, c.servers);
    if (!c.valid && std::string(c.name) != "only empty servers" && std::string(c.name) != "servers null") {
      EXPECT_EQ(config.MaxChars, 2000);
      EXPECT_EQ(config.FallbackEngine, "mymemory");
      EXPECT_EQ(config.ConfigCacheHours, 1);
      EXPECT_FALSE(config.OpenAIEffort.has_value());
    }
  }
  EXPECT_THROW(TranslatorConfig(R"({"apiKey":"k","servers":["a"],"openaiModels":"gpt"})"), std::exception);
  EXPECT_THROW(TranslatorConfig(R"({"apiKey":"k","servers":{"a":1}})"), std::exception);

  TranslatorConfig full(R"({"apiKey":"k","servers":["a"],"maxChars":-5,"configCacheHours":0,
      "fallbackEngine":"DeepL","deeplApiKey":"d:fx","openaiModels":["gpt-5","","gpt-4o","gpt-5"]})");
  EXPECT_EQ(full.MaxChars, -5);
  EXPECT_EQ(full.ConfigCacheHours, 0);
  EXPECT_EQ(full.FallbackEngine, "DeepL");
  EXPECT_EQ(full.DeepLApiKey, "d:fx");
  EXPECT_EQ(full.OpenAIModels, (std::vector<std::string>{"gpt-5", "gpt-4o", "gpt-5"}));
}

TEST(TranslatorConfigTest, EffortsAreCleanWordsChosenByTheLongestModelPrefix) {
  TranslatorConfig config(R"({"openaiEffort":{" GPT-5 ":" Medium ","gpt-5-nano":"minimal","o3":"x-1",
      "o4":"abcdefghijklm","  ":"low","gpt-4.1":"  "}})");
  ASSERT_TRUE(config.OpenAIEffort.has_value());
  EXPECT_EQ(*config.OpenAIEffort,
            (std::map<std::string, std::string>{{"gpt-5", "medium"}, {"gpt-5-nano", "minimal"}, {"gpt-4.1", ""}}));
  struct Case {
    const char* model;
    bool found;
    const char* effort;
  } cases[] = {{" GPT-5-Nano ", true, "minimal"}, {"gpt-5-nano-2025", true, "minimal"}, {"gpt-5", true, "medium"},
               {"gpt-5-mini", true, "medium"},    {"gpt-4o", false, "untouched"},      {"", false, "untouched"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    std::string effort = "untouched";
    EXPECT_EQ(config.EffortFor(c.model, effort), c.found);
    EXPECT_EQ(effort, c.effort);
  }
  EXPECT_FALSE(TranslatorConfig(R"({"openaiEffort":"high"})").OpenAIEffort.has_value());
  EXPECT_TRUE(TranslatorConfig::IsEffortWord(""));
  EXPECT_TRUE(TranslatorConfig::IsEffortWord("abcdefghijkl"));
  EXPECT_FALSE(TranslatorConfig::IsEffortWord("abcdefghijklm"));
}

TEST(TranslatorConfigTest, KeysAreMaskedAndACachedCopyIsFreshBelowItsHours) {
  EXPECT_EQ(TranslatorConfig::Mask(""), "(none)");
  EXPECT_EQ(TranslatorConfig::Mask("12345678"), "***");
  EXPECT_EQ(TranslatorConfig::Mask("123456789"), "1234...6789");
  EXPECT_EQ(TranslatorConfig::Mask("äöüßäöüßx"), "äöüß...öüßx") << "lengths count characters";

  TranslatorConfig config(R"({"apiKey":"k","servers":["a"],"configCacheHours":2})");
  const int64_t fetched = 1'000'000;
  EXPECT_TRUE(TranslatorModule::ConfigIsFresh(&config, fetched, fetched));
  EXPECT_TRUE(TranslatorModule::ConfigIsFresh(&config, fetched, fetched + 2 * 3600 - 1));
  EXPECT_FALSE(TranslatorModule::ConfigIsFresh(&config, fetched, fetched + 2 * 3600));
  EXPECT_FALSE(TranslatorModule::ConfigIsFresh(&config, fetched, fetched - 1)) << "a fetch time in the future";
  // Hours past what seconds can hold in 64 bits are fresh for ever, not wrapped round.
  for (const char* hours : {"2562047788015216", "4611686018427387904", "9223372036854775807"}) {
    TranslatorConfig lasting(std::string(R"({"apiKey":"k","servers":["a"],"configCacheHours":)") + hours + "}");
    EXPECT_TRUE(TranslatorModule::ConfigIsFresh(&lasting, fetched, fetched + 10)) << hours;
  }
  TranslatorConfig never(R"({"apiKey":"k","servers":["a"],"configCacheHours":0})");
  EXPECT_FALSE(TranslatorModule::ConfigIsFresh(&never, fetched, fetched));
  TranslatorConfig invalid("{}");
  EXPECT_FALSE(TranslatorModule::ConfigIsFresh(&invalid, fetched, fetched));
}

class TranslatorSeedTest : public ::testing::Test {
protected:
  void SetUp() override {
    fw::URLConnection::TrustExtraCAFile(kc_test::TestCerts().caFile);
    TranslatorModule::ResetStateForTesting();
    saved = {Pref::translateConfigSeedURL1, Pref::translateConfigSeedURL2, Pref::translateConfigSeedURL3,
             Pref::translateLastConfigJSON};
    savedTime = Pref::translateLastConfigFetchTime;
    Pref::translateLastConfigJSON.clear();
    Pref::translateLastConfigFetchTime = 0;
  }
  void TearDown() override {
    TranslatorModule::ResetStateForTesting();
    Pref::translateConfigSeedURL1 = saved[0];
    Pref::translateConfigSeedURL2 = saved[1];
    Pref::translateConfigSeedURL3 = saved[2];
    Pref::translateLastConfigJSON = saved[3];
    Pref::translateLastConfigFetchTime = savedTime;
  }
  bool fetchOver() {
    return kc_test::RunLoopUntil([] { return !TranslatorModule::mActiveSocket; }, 30000);
  }
  std::vector<std::string> saved;
  int64_t savedTime { 0 };
};

TEST_F(TranslatorSeedTest, SeedsAreAskedInOrderUntilOneGivesAValidConfiguration) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/s1") return HttpReply::Full(404, kValid);
    if (r.path == "/s2") return HttpReply::Full(500, kValid);
    if (r.path == "/s3") return HttpReply::Full(204, "");
    return HttpReply::Full(200, kValid);
  }, true);
  // Three seeds answer 404, 500 and 204 in one walk; a second walk's third seed answers.
  Pref::translateConfigSeedURL1 = server.BaseURL() + "/s1";
  Pref::translateConfigSeedURL2 = server.BaseURL() + "/s2";
  Pref::translateConfigSeedURL3 = server.BaseURL() + "/s3";
  TranslatorModule::Init();
  ASSERT_TRUE(server.WaitForRequests(3, 30000));
  ASSERT_TRUE(fetchOver());
  EXPECT_FALSE(TranslatorModule::IsReady());
  EXPECT_TRUE(Pref::translateLastConfigJSON.empty()) << "no answer replaced the cached text";
  TranslatorModule::Init();
  EXPECT_EQ(server.RequestCount(), 3u) << "a second Init does nothing";

  Pref::translateConfigSeedURL3 = server.BaseURL() + "/good";
  TranslatorModule::FetchConfig();
  ASSERT_TRUE(server.WaitForRequests(6, 30000));
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return TranslatorModule::IsReady(); }, 30000));
  std::vector<std::string> paths;
  for (const auto& r : server.Requests()) paths.push_back(r.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/s1", "/s2", "/s3", "/s1", "/s2", "/good"}));
  EXPECT_EQ(Pref::translateLastConfigJSON, kValid);
  EXPECT_GT(Pref::translateLastConfigFetchTime, 0);
  EXPECT_EQ(TranslatorModule::LastFetchTime, Pref::translateLastConfigFetchTime);
}

TEST_F(TranslatorSeedTest, AnEmptySeedEndsTheWalkAndAFreshCacheAsksNoSeed) {
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(500, ""); }, true);
  Pref::translateConfigSeedURL1 = server.BaseURL() + "/s1";
  Pref::translateConfigSeedURL2 = "";
  Pref::translateConfigSeedURL3 = server.BaseURL() + "/s3";
  TranslatorModule::Init();
  ASSERT_TRUE(server.WaitForRequests(1, 30000));
  ASSERT_TRUE(fetchOver());
  kc_test::RunPendingCalls();
  EXPECT_EQ(server.RequestCount(), 1u) << "the third seed was asked after an empty second";

  // A valid cached copy younger than its hours starts no fetch; a stale one stays in force.
  TranslatorModule::ResetStateForTesting();
  const double now = TranslatorModule::ClockSeconds();
  Pref::translateLastConfigJSON = kValid;
  Pref::translateLastConfigFetchTime = int64_t(now) - 10;
  TranslatorModule::Init();
  EXPECT_TRUE(TranslatorModule::IsReady());
  EXPECT_FALSE(TranslatorModule::mActiveSocket);
  TranslatorModule::ResetStateForTesting();
  Pref::translateLastConfigJSON = R"({"apiKey":"k","servers":["a"],"configCacheHours":4611686018427387904})";
  TranslatorModule::Init();
  EXPECT_FALSE(TranslatorModule::mActiveSocket) << "a copy kept for more hours than seconds can count went stale";
  TranslatorModule::ResetStateForTesting();
  Pref::translateLastConfigJSON = kValid;
  Pref::translateLastConfigFetchTime = int64_t(now) - 3600;
  TranslatorModule::Init();
  EXPECT_TRUE(TranslatorModule::IsReady()) << "a stale copy serves while the fetch runs";
  ASSERT_TRUE(server.WaitForRequests(2, 30000));
  ASSERT_TRUE(fetchOver());
  EXPECT_TRUE(TranslatorModule::IsReady());
  EXPECT_EQ(TranslatorModule::LastFetchTime, int64_t(now) - 3600) << "a failed fetch keeps the old time";
}

}  // namespace
