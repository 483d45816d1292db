// The translation entry: what it refuses, the cache key of a cleaned line, cache hits
// delivered before it returns, the back-off, and lines cut into sentence batches.
#include "services/translation/TranslatorEntry.h"

#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorQueue.h"
#include "tests/services/translation/TranslatorClusterFixture.h"

using namespace TranslatorModule;

namespace kc_translator_test {
namespace {

using TranslatorEntryTest = ClusterTest;

TEST_F(TranslatorEntryTest, NothingStartsForUnreadyDisabledEmptyOrLetterlessLines) {
  Config.reset();
  EXPECT_EQ(Translate("Hola", "auto", "en", "chatlog", nullptr, false, ""), -1);
  Config = std::make_shared<TranslatorConfig>(R"({"enabled":false,"apiKey":"k","servers":["x"]})");
  EXPECT_TRUE(IsReady());
  EXPECT_EQ(Translate("Hola", "auto", "en", "chatlog", nullptr, false, ""), -1);
  useServers({cluster.BaseURL()});
  for (const char* text : {"", "😀😀", "1234 !!!", "€€€"})
    EXPECT_EQ(Translate(text, "auto", "en", "chatlog", nullptr, false, ""), -1) << text;
  EXPECT_EQ(Translate("Hola", "auto", "", "chatlog", nullptr, false, ""), -1);
  EXPECT_EQ(mNextReqId, 0) << "no request was made";
}

TEST_F(TranslatorEntryTest, ACleanedLineIsAnsweredFromTheMemoryCacheBeforeTranslateReturns) {
  MemCachePut("auto|en|Hola!", "Hello!");
  const int64_t id = Translate("Hola!!!", "", "EN", "xtflood", nullptr, false, "");
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(mPending && mPending->count(id)) << "a cache hit is never registered";
  EXPECT_EQ(Translate("Hola!!!", "auto", "en", "chatlog", nullptr, false, ""), 2);

  // During a back-off cached lines are still answered, a new room line is refused, and the
  // user's own line goes out.
  mTranslateBackoffUntil = ticks + 600;
  EXPECT_EQ(Translate("Hola!!!", "auto", "en", "chatlog", nullptr, false, ""), 3);
  EXPECT_EQ(Translate("Buenos dias", "auto", "en", "chatlog", nullptr, false, ""), -1);
  const int64_t outgoing = Translate("Buenos dias", "auto", "de", "outgoing", nullptr, false, "");
  EXPECT_GT(outgoing, 0);
  ASSERT_TRUE(cluster.WaitForRequests(1, 30000));
  EXPECT_NE(cluster.Requests()[0].body.find("\"q\":\"Buenos dias\",\"source\":\"auto\",\"target\":\"de\""),
            std::string::npos);
  ticks += 600;
  EXPECT_GT(Translate("Otra linea", "auto", "en", "chatlog", nullptr, false, ""), 0) << "the back-off ran out";
}

TEST_F(TranslatorEntryTest, SentencesAndOddTokensBecomeBatchesWithTheFollowingIds) {
  release = false;
  mNextReqId = 10;
  const int64_t id = Translate("How are you? Fine! And you", "auto", "zh", "xtflood", nullptr, false, "");
  EXPECT_EQ(id, 11);
  ASSERT_TRUE(mBatches && mBatches->size() == 1u);
  const TranslationBatch& batch = mBatches->begin()->second;
  EXPECT_EQ(batch.total, 3);
  EXPECT_EQ(batch.fullKey, "auto|zh-Hans|How are you? Fine! And you");
  std::vector<std::string> parts;
  for (const auto& [pid, r] : *mPending) parts.push_back(std::to_string(pid) + ":" + r->Text);
  EXPECT_EQ(parts, (std::vector<std::string>{"12:How are you?", "13:Fine!", "14:And you"}));
  EXPECT_FALSE(mPending->count(id)) << "the whole line is held by its batch alone";
  ASSERT_TRUE(cluster.WaitForRequests(3, 30000));
  release = true;
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return mBatches->empty(); }, 30000));
  EXPECT_EQ(mMemCache["auto|zh-Hans|How are you? Fine! And you"], "How are you? [de] Fine! [de] And you [de]");

  // A sentence without letters passes through; only the other two are sent.
  const size_t before = cluster.RequestCount();
  Translate("Really? 123! Yes", "auto", "en", "xtflood", nullptr, false, "");
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return mBatches->empty(); }, 30000));
  EXPECT_EQ(cluster.RequestCount(), before + 2);
  EXPECT_EQ(mMemCache["auto|en|Really? 123! Yes"], "Really? [de] 123! Yes [de]");

  // A line of one odd token is a batch of one pass-through part, done before Translate returns.
  EXPECT_GT(Translate("a☺☺", "auto", "en", "xtflood", nullptr, false, ""), 0);
  EXPECT_TRUE(mBatches->empty());
  EXPECT_EQ(mMemCache.count("auto|en|a☺☺"), 0u) << "the joined text equals the line: nothing cached";
}

}  // namespace
}  // namespace kc_translator_test
