// The running program's translator when the cluster fails: the line moves on to the free
// engine, or to DeepL when the configuration names it (their addresses settings written
// into the profile), whose answer stands under the line in the chat log file and is kept
// in the profile's translation cache.
#include <sqlite3.h>

#include <mutex>

#include "platform/base/String.h"
#include "tests/app/ProgramTranslationKit.h"
#include "tests/support/HttpTestServer.h"

namespace kc_app_test {
namespace {

// One fake server plays the seed, the cluster and both fallback engines, told apart by path alone,
// so its request list shows the order in which the program tried them.
class ProgramTranslationFallback : public TranslatingProgram {
protected:
  ProgramTranslationFallback() : TranslatingProgram("translationfallback") {}
  // Each engine gets a path of its own: a request under /free or /paid shows which DeepL address
  // was chosen.
  void TranslationPrefs() override {
    Pref::translateConfigSeedURL1 = fake.BaseURL() + "/seed/config.json";
    Pref::translateMyMemoryURL = fake.BaseURL() + "/mm";
    Pref::translateDeepLFreeURL = fake.BaseURL() + "/free";
    Pref::translateDeepLPaidURL = fake.BaseURL() + "/paid";
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    // The query is cut off because /mm/get carries the line and the language pair in it, and the
    // tests compare bare paths.
    for (const auto& r : fake.Requests()) out.push_back(r.path.substr(0, r.path.find('?')));
    return out;
  }
  // The translation the profile's cache file holds under the key, or "".
  std::string CachedOnDisk(const std::string& key) const {
    const fs::path file = run.ConfigFolder() / "translator_cache.db";
    sqlite3* db = nullptr;
    std::string out;
    // Opened read-only, a file that does not exist yet is not created: the open fails and the
    // result stays "", so a caller can poll until the program has written it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      // If the table is not there yet, st stays null; the bind then only returns an error, the
      // step is skipped and the finalize does nothing.
      sqlite3_prepare_v2(db, "SELECT translated FROM translations WHERE cache_key = ?", -1, &st, nullptr);
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (st && sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
    // Closed after a failed open too, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return out;
  }

  // Members added to the configuration the seed serves.
  std::string moreConfig;
  // Declared after moreConfig, so the string the handler reads exists before the server and
  // outlives it. It is read at each request, which lets a derived constructor fill it in later.
  kc_test::HttpTestServer fake {[this](const kc_test::HttpRequest& r) {
                                  const std::string path = r.path.substr(0, r.path.find('?'));
                                  if (path == "/seed/config.json")
                                    return kc_test::HttpReply::Full(
                                        200, "{\"apiKey\":\"clusterkey\"" + moreConfig + ",\"servers\":[\"" +
                                                 fake.BaseURL() + "/down/\"]}");
                                  if (path == "/free/v2/translate")
                                    return kc_test::HttpReply::Full(200, R"({"translations":[{"text":"Hallo, DeepL hier"}]})");
                                  if (path == "/mm/get")
                                    return kc_test::HttpReply::Full(
                                        200, R"({"responseStatus":200,"responseData":{"translatedText":"Hallo zusammen, wie geht es euch?"}})");
                                  // The cluster's address ends in /down/, so its /down/translate
                                  // request lands here, and this 503 is the failure that sends the
                                  // line on.
                                  return kc_test::HttpReply::Full(503, "busy");
                                },
                                true};
};

TEST_F(ProgramTranslationFallback, AFailedClusterLineIsAnsweredByTheFreeEngineAndCached) {
  ASSERT_TRUE(fake.WaitForRequests(1, 30000)) << "the configuration was not fetched from the seed";
  TickToolsTranslate();
  // A fatal failure inside the helper returns only from the helper, so the test has to stop
  // itself.
  if (HasFatalFailure()) return;

  server.Send(Message(T("talk"), std::string("Hola a todos, que tal estais?") + '\0', kVisitorId, false));
  ASSERT_TRUE(WaitFor([&] { return ChatLogFiles().find("  >> Hallo zusammen, wie geht es euch?") != std::string::npos; },
                      60000))
      << ChatLogFiles();
  const auto paths = Paths();
  // Seed, cluster and engine make at least three; the check also keeps end() - 2 below within the
  // list.
  ASSERT_GE(paths.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(paths.end() - 2, paths.end()), (std::vector<std::string>{"/down/translate", "/mm/get"}));
  const std::string query = fake.Requests().back().path;
  // The line is cached under the source "auto", yet this engine is asked with "en" as the source;
  // %7C is an encoded "|".
  EXPECT_NE(query.find("&langpair=en%7Cde"), std::string::npos) << query;
  // Polled, because the line may show in the chat log before its row is on disk. The key is
  // source, target and text joined by "|".
  ASSERT_TRUE(WaitFor([&] { return !CachedOnDisk("auto|de|Hola a todos, que tal estais?").empty(); }, 30000));
  EXPECT_EQ(CachedOnDisk("auto|de|Hola a todos, que tal estais?"), "Hallo zusammen, wie geht es euch?");
  CloseAndExpectCleanEnd();
}

class ProgramTranslationDeepLFallback : public ProgramTranslationFallback {
protected:
  // The text starts with a comma because it is spliced in right after the apiKey value, before
  // ,"servers".
  ProgramTranslationDeepLFallback() { moreConfig = R"(,"fallbackEngine":"deepl","deeplApiKey":"maker:FX")"; }
};

// A key ending in ":fx", in any letter case, is a free key: the free host is asked.
TEST_F(ProgramTranslationDeepLFallback, AFailedClusterLineGoesToTheDeepLHostOfItsKey) {
  ASSERT_TRUE(fake.WaitForRequests(1, 30000)) << "the configuration was not fetched from the seed";
  TickToolsTranslate();
  if (HasFatalFailure()) return;

  server.Send(Message(T("talk"), std::string("Hola, aqui DeepL") + '\0', kVisitorId, false));
  ASSERT_TRUE(WaitFor([&] { return ChatLogFiles().find("  >> Hallo, DeepL hier") != std::string::npos; }, 60000))
      << ChatLogFiles() << fw::String::Join(Paths(), " ");
  const auto requests = fake.Requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(Paths().back(), "/free/v2/translate");
  EXPECT_EQ(requests.back().Header("Authorization"), "DeepL-Auth-Key maker:FX");
  // The body is form-encoded, a comma as %2C and a space as %20, with the target language in
  // capitals and no source language named.
  EXPECT_EQ(requests.back().body, "text=Hola%2C%20aqui%20DeepL&target_lang=DE");
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
