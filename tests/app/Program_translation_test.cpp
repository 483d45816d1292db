// The running program's translator: preferences written into the profile point the seed
// at a loopback TLS fake (trusted through SSL_CERT_FILE) and set the target language;
// Tools > Translate is ticked from the keyboard; another user's line goes to the fake
// cluster, and its answer stands under the line in the chat log file; the same line again
// is answered from the cache.
#include <atomic>

#include "tests/app/ProgramTranslationKit.h"
#include "tests/support/HttpTestServer.h"

namespace kc_app_test {
namespace {

class ProgramTranslation : public TranslatingProgram {
protected:
  ProgramTranslation() : TranslatingProgram("translation") {}
  void TranslationPrefs() override { Pref::translateConfigSeedURL1 = fake.BaseURL() + "/qzr4m2w/config.json"; }
  std::vector<kc_test::HttpRequest> Posted() const {
    std::vector<kc_test::HttpRequest> out;
    for (const auto& r : fake.Requests())
      if (r.path == "/translate") out.push_back(r);
    return out;
  }

  kc_test::HttpTestServer fake {[this](const kc_test::HttpRequest& r) {
                                  if (r.path == "/qzr4m2w/config.json")
                                    return kc_test::HttpReply::Full(
                                        200, "{\"apiKey\":\"clusterkey\",\"servers\":[\"" + fake.BaseURL() + "/\"]}");
                                  if (r.path == "/translate")
                                    return kc_test::HttpReply::Full(
                                        200, R"({"translatedText":"Hallo zusammen, wie geht es euch?",)"
                                             R"("detectedLanguage":{"language":"en"}})");
                                  return kc_test::HttpReply::Full(404, "");
                                },
                                true};
};

TEST_F(ProgramTranslation, AnotherUsersLineIsTranslatedOnceToolsTranslateIsTicked) {
  ASSERT_TRUE(fake.WaitForRequests(1, 30000)) << "the configuration was not fetched from the seed";
  TickToolsTranslate();
  if (HasFatalFailure()) return;

  server.Send(Message(T("talk"), std::string("Hello everybody, how are you?") + '\0', kVisitorId, false));
  ASSERT_TRUE(WaitFor([&] { return !Posted().empty(); }, 30000)) << "no line reached the cluster";
  EXPECT_EQ(Posted()[0].body,
            R"({"q":"Hello everybody, how are you?","source":"auto","target":"de","format":"text","api_key":"clusterkey"})");
  ASSERT_TRUE(WaitFor([&] { return ChatLogFiles().find("  >> Hallo zusammen, wie geht es euch?") != std::string::npos; },
                      30000))
      << ChatLogFiles();

  // The same line again is answered from the translator's cache: shown, not asked again.
  auto count = [&](const std::string& text) {
    const std::string all = ChatLogFiles();
    size_t n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  };
  server.Send(Message(T("talk"), std::string("Hello everybody, how are you?") + '\0', kVisitorId, false));
  ASSERT_TRUE(WaitFor([&] { return count("  >> Hallo zusammen, wie geht es euch?") == 2; }, 30000)) << ChatLogFiles();
  EXPECT_EQ(Posted().size(), 1u);
  bool cacheFile = false;
  for (const auto& e : fs::recursive_directory_iterator(run.profile))
    cacheFile = cacheFile || e.path().filename() == "translator_cache.db";
  EXPECT_TRUE(cacheFile) << "the first run made no disk cache";
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
