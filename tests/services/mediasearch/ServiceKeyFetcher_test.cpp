// The two key fetchers against a loopback stand-in of the maker's support site.
#include "services/mediasearch/ServiceKeyFetcher.h"

#include "services/mediasearch/MediaSearchHttp.h"
#include "tests/services/mediasearch/MediaSearchFixture.h"

namespace mediasearch_test {
namespace {

using kc_test::HttpReply;

class KeyFetchers : public ::testing::Test {
protected:
  void SetUp() override {
    Pref::makerSupportSite = fake.Base();
    Globals::giphyApiKeyRuntime.clear();
    Globals::pixabayApiKeyRuntime.clear();
  }
  // Runs both fetches to their ends.
  void FetchBoth() {
    GiphyKeyFetcher::FetchAsync();
    PixabayKeyFetcher::FetchAsync();
    ASSERT_TRUE(kc_test::RunLoopUntil(
        [] { return !Globals::mPendingGiphyKeyFetcher && !Globals::mPendingPixabayKeyFetcher; }, 30000));
    kc_test::RunPendingCalls();
  }
  KeptSettings kept;
  FakeServices fake;
};

TEST_F(KeyFetchers, OnlyABodyThatLooksLikeAKeyIsTaken) {
  struct Case {
    int status;
    std::string body;
    bool taken;
    std::string line;  // in the Giphy fetcher's log
  } cases[] = {
      {200, std::string(15, 'k'), false, "[GiphyKey] response did not look like a key, ignoring (len=15)"},
      {200, std::string(16, 'k') + "\r\n", true, "[GiphyKey] runtime key loaded (16 chars)"},
      {200, std::string(64, 'k'), true, "[GiphyKey] runtime key loaded (64 chars)"},
      {200, std::string(65, 'k'), false, "[GiphyKey] response did not look like a key, ignoring (len=65)"},
      {200, "          abc", false, "(len=13)"},
      {200, "<html>0123456789abcdef</html>", false, "did not look like a key"},
      {404, std::string(20, 'k'), false, "[GiphyKey] HTTP 404 (fallback to hardcoded constant)"},
      // A body past the bound is refused as it arrives, not held whole.
      {200, std::string(size_t(MediaSearchHttp::kMaxAnswerBytes) + 1, 'k'), false,
       "[GiphyKey] URLConnection error: The answer passed 4194304 bytes (fallback to hardcoded constant)"},
  };
  for (const auto& c : cases) {
    fake.Set([&](const kc_test::HttpRequest&) { return HttpReply::Full(c.status, c.body); });
    Globals::giphyApiKeyRuntime.clear();
    Globals::pixabayApiKeyRuntime.clear();
    FetchBoth();
    const std::string want = c.taken ? fw::String::Trim(c.body) : "";
    EXPECT_EQ(Globals::giphyApiKeyRuntime, want) << c.line;
    EXPECT_EQ(Globals::pixabayApiKeyRuntime, want) << c.line;
    EXPECT_NE(Globals::DumpCrashLog().find(c.line), std::string::npos) << c.line;
  }
  EXPECT_NE(Globals::DumpCrashLog().find(
                "[PixabayKey] HTTP 404 (no fallback constant; search will fail until server file exists)"),
            std::string::npos);
  const auto requests = fake.server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].Header("Accept"), "text/plain");
  bool giphyFile = false, pixabayFile = false;
  for (const auto& r : requests) {
    giphyFile |= r.path == "/support/tevorquin.txt";
    pixabayFile |= r.path == "/support/mondrulf.txt";
  }
  EXPECT_TRUE(giphyFile && pixabayFile);
  // The key itself is never logged.
  EXPECT_EQ(Globals::DumpCrashLog().find(std::string(64, 'k')), std::string::npos);
}

TEST_F(KeyFetchers, AConnectionErrorLeavesTheKeysEmpty) {
  fake.Set([](const kc_test::HttpRequest&) {
    HttpReply r;
    r.reset = true;
    return r;
  });
  FetchBoth();
  EXPECT_TRUE(Globals::giphyApiKeyRuntime.empty());
  EXPECT_TRUE(Globals::pixabayApiKeyRuntime.empty());
  const std::string log = Globals::DumpCrashLog();
  EXPECT_NE(log.find("[GiphyKey] URLConnection error: "), std::string::npos);
  EXPECT_NE(log.find(" (no fallback)"), std::string::npos);
}

TEST_F(KeyFetchers, OneFetchOfEachKeyAtATime) {
  fake.Set([](const kc_test::HttpRequest&) { return HttpReply::Full(200, std::string(20, 'a')); });
  GiphyKeyFetcher::FetchAsync();
  auto pending = Globals::mPendingGiphyKeyFetcher;
  GiphyKeyFetcher::FetchAsync();
  EXPECT_EQ(Globals::mPendingGiphyKeyFetcher, pending);
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return !Globals::mPendingGiphyKeyFetcher; }, 30000));
  kc_test::RunPendingCalls();
  EXPECT_EQ(fake.server.RequestCount(), 1u);
  // Ended, it may fetch again.
  GiphyKeyFetcher::FetchAsync();
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return !Globals::mPendingGiphyKeyFetcher; }, 30000));
  kc_test::RunPendingCalls();
  EXPECT_EQ(fake.server.RequestCount(), 2u);
}

}  // namespace
}  // namespace mediasearch_test
