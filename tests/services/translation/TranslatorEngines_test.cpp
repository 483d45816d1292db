// The four engines and the fallback chain against loopback TLS servers: what each request
// carries, where it goes, and what its answer or refusal leads to.
#include "tests/services/translation/TranslatorFixture.h"

#include <functional>
#include <map>
#include <mutex>

#include "core/Strings.h"
#include "platform/data/Codec.h"
#include "services/translation/TranslatorEngineDeepL.h"
#include "services/translation/TranslatorEngineGoogle.h"
#include "services/translation/TranslatorEngineMyMemory.h"
#include "services/translation/TranslatorEngineOpenAI.h"
#include "services/translation/TranslatorEntry.h"
#include "services/translation/TranslatorFallback.h"

using namespace TranslatorModule;
using kc_test::HttpReply;
using kc_test::HttpRequest;

namespace {

// One TLS server answers every engine and the cluster by path; replies are queued per path.
class TranslatorEnginesTest : public kc_test::TranslatorTest {
protected:
  // The base SetUp must run first: it takes the copy of the Pref values that its TearDown puts
  // back. Pointing the engine addresses at this server before that would save the test addresses
  // as the originals.
  void SetUp() override {
    TranslatorTest::SetUp();
    server = std::make_unique<kc_test::HttpTestServer>(
        [this](const HttpRequest& r) {
          std::lock_guard<std::mutex> hold(mutex);
          const std::string path = r.path.substr(0, r.path.find('?'));
          // A path nobody queued a reply for gets an empty list here and answers 500, so an
          // unexpected request is still recorded and shows up in the request counts.
          auto& queue = replies[path];
          if (queue.empty()) return HttpReply::Full(500, "{}");
          HttpReply reply = queue.front();
          // The last reply is kept rather than used up. With {400, 200} queued, the first request
          // gets 400 and each later one 200.
          if (queue.size() > 1) queue.erase(queue.begin());
          return reply;
        },
        true);
    const std::string base = server->BaseURL();
    Pref::translateMyMemoryURL = base;
    // Free and paid DeepL share the one server, so the path prefix alone tells a test which of the
    // two addresses the engine chose.
    Pref::translateDeepLFreeURL = base + "/free";
    Pref::translateDeepLPaidURL = base + "/paid";
    Pref::translateGoogleURL = base;
    Pref::translateOpenAIURL = base;
  }
  void TearDown() override {
    // The handler uses mutex and replies, which are declared after server and would be destroyed
    // before it. Ending the server here keeps a late request from touching them.
    server.reset();
    TranslatorTest::TearDown();
  }
  // Later requests to the path get the last reply given.
  void reply(const std::string& path, std::vector<HttpReply> list) {
    std::lock_guard<std::mutex> hold(mutex);
    // Replaces whatever was still queued for the path instead of adding to it, so a test can
    // change an engine's behaviour halfway through.
    replies[path] = std::move(list);
  }
  std::vector<HttpRequest> requests() const { return server->Requests(); }
  // Paths in order of arrival with the query cut off, for tests that only care which engines were
  // asked and in what order.
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& r : server->Requests()) out.push_back(r.path.substr(0, r.path.find('?')));
    return out;
  }
  // Enters a request straight into mPending, skipping the checks, cache lookup and sentence
  // cutting of Translate, so that a test can start the fallback chain by itself with
  // TryFallbackEngine.
  PendingRef registered(const std::string& text, const std::string& source, const std::string& target,
                        const std::string& purpose = "chatlog") {
    auto r = std::make_shared<PendingTranslation>(++mNextReqId, text, source, target, purpose);
    r->ContextObject = room;
    if (!mPending) mPending.emplace();
    (*mPending)[r->Id] = r;
    return r;
  }
  // A request is over when its id has left mPending, whether it was answered or given up. This
  // dereferences mPending, so registered() must have run before. The run loop has to turn here for
  // the socket's answer to be handled at all.
  bool ended(const PendingRef& r) { return kc_test::RunLoopUntil([&] { return !mPending->contains(r->Id); }, 30000); }
  std::string cluster() const { return server->BaseURL() + "/"; }

  std::unique_ptr<kc_test::HttpTestServer> server;
  std::mutex mutex;
  std::map<std::string, std::vector<HttpReply>> replies;
};

TEST_F(TranslatorEnginesTest, MyMemoryCarriesTheLineInItsQueryAndDeliversTheAnswer) {
  reply("/get", {HttpReply::Full(200, R"({"responseStatus":200,"responseData":{"translatedText":"Hello & goodbye"}})")});
  auto r = registered("Hola & adi\xC3\xB3s", "auto", "en");
  TryFallbackEngine(r);
  ASSERT_TRUE(ended(r));
  ASSERT_EQ(requests().size(), 1u);
  const HttpRequest got = requests()[0];
  EXPECT_EQ(got.method, "GET");
  // With source "auto" and target "en" the pair becomes es|en, its bar written as %7C. The
  // ampersand in the text must be escaped, or the server would read the rest of the line as
  // another parameter.
  EXPECT_EQ(got.path, "/get?q=" + fw::Codec::EncodeURLComponent("Hola & adi\xC3\xB3s") + "&langpair=es%7Cen");
  // The 7 skips "/get?q=". Searching for "&langpair" finds the real parameter because the text's
  // own ampersand is escaped.
  EXPECT_EQ(fw::Codec::DecodeURLComponent(got.path.substr(7, got.path.find("&langpair") - 7)), "Hola & adi\xC3\xB3s");
  EXPECT_EQ(got.Header("Accept"), "application/json");
  EXPECT_EQ(got.Header("Connection"), "close");
  EXPECT_EQ(shown(), std::vector<std::string>{"  >> Hello & goodbye|666699"});
  // One answer fills both the memory cache and TranslatorCache under the same key, so both are
  // checked.
  EXPECT_EQ(mMemCache.at(r->CacheKey()), "Hello & goodbye");
  EXPECT_EQ(TranslatorCache::Lookup(r->CacheKey()), "Hello & goodbye");
  EXPECT_NE(debugLines().find("[TRANSLATE] answered by mymemory id=" + std::to_string(r->Id)), std::string::npos);
}

TEST_F(TranslatorEnginesTest, LanguagePairsAsEachEngineWritesThem) {
  struct Case { const char* source; const char* target; const char* mymemory; const char* deeplS; const char* deeplT;
                const char* googleS; const char* googleT; } cases[] = {
      {"auto", "en", "es%7Cen", "", "EN", "", "en"},
      {"auto", "fr", "en%7Cfr", "", "FR", "", "fr"},
      {"zh-Hans", "en", "zh%7Cen", "ZH", "EN", "zh-CN", "en"},
      {"de", "zh-Hans", "de%7Czh", "DE", "ZH", "de", "zh-CN"},
      {"en", "pt-BR", "en%7Cpt-BR", "EN", "PT-BR", "en", "pt-br"},
  };
  for (const auto& c : cases) {
    // The target is converted first because an "auto" source depends on it: it becomes "en", but
    // "es" when the target is already "en", so that the pair never names one language twice.
    const std::string target = MyMemorySocket::ToMyMemoryLang(c.target, c.source);
    EXPECT_EQ(MyMemorySocket::ToMyMemoryLang(c.source, target) + "%7C" + target, c.mymemory) << c.source;
    // DeepL and Google turn "auto" into an empty code. The DeepL request then leaves source_lang
    // out, as the body checked in the key test shows.
    EXPECT_EQ(DeepLSocket::ToDeepLLang(c.source), c.deeplS);
    EXPECT_EQ(DeepLSocket::ToDeepLLang(c.target), c.deeplT);
    EXPECT_EQ(GoogleTranslateSocket::ToGoogleLang(c.source), c.googleS);
    EXPECT_EQ(GoogleTranslateSocket::ToGoogleLang(c.target), c.googleT);
  }
}

TEST_F(TranslatorEnginesTest, AnswersWithoutATranslationMoveOnAndCountAsServerAnswers) {
  struct Case { const char* name; HttpReply reply; bool credited; } cases[] = {
      {"status in body", HttpReply::Full(200, R"({"responseStatus":429,"responseData":{"translatedText":"x"}})"), true},
      {"not JSON", HttpReply::Full(200, "<html>busy</html>"), true},
      {"no data", HttpReply::Full(200, R"({"responseStatus":200})"), true},
      {"empty body", HttpReply::Full(200, ""), false},
      {"refused", HttpReply::Full(503, "down"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reply("/get", {c.reply});
    const int64_t failuresBefore = mConsecutiveFailures;
    auto r = registered("Hola amigos", "auto", "en");
    TryFallbackEngine(r);
    ASSERT_TRUE(ended(r));
    EXPECT_EQ(r->GotServerResponse, c.credited);
    // A refusal such as 503 or an unreadable page still shows that a server is there, so the count
    // stays. A 200 with an empty body is treated like no answer and adds one.
    EXPECT_EQ(mConsecutiveFailures, failuresBefore + (c.credited ? 0 : 1)) << "only silence counts toward auto-off";
  }
  // Room lines of purpose "chatlog" fail quietly. The same failure for purpose "tilde" prints an
  // error line, as the refused effort test shows.
  EXPECT_TRUE(shown().empty());
}

TEST_F(TranslatorEnginesTest, DeepLPicksTheHostByKeyAndFallsBackToMyMemoryOnce) {
  struct Case { const char* key; const char* path; } cases[] = {
      {"abc:fx", "/free/v2/translate"}, {"abc:FX", "/free/v2/translate"}, {"abc", "/paid/v2/translate"}};
  // Set once for the three keys: the last reply stays queued, so MyMemory refuses in every round
  // and the chain has nowhere left to go.
  reply("/get", {HttpReply::Full(500, "no")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    configure(std::string(R"({"fallbackEngine":"deepl","deeplApiKey":")") + c.key + "\"}");
    reply(c.path, {HttpReply::Full(456, "quota")});
    // The server's record grows across the rounds, so each one looks at its own requests from this
    // index on.
    const size_t before = requests().size();
    auto r = registered("Caf\xC3\xA9 & cr\xC3\xA8me = 100%", "auto", "pt-BR");
    TryFallbackEngine(r);
    ASSERT_TRUE(ended(r));
    const auto got = requests();
    ASSERT_EQ(got.size(), before + 2) << "DeepL, then MyMemory, and nothing more";
    // A key ending in ":fx", in either case, goes to the free address and one without it to the
    // paid address.
    EXPECT_EQ(got[before].path, c.path);
    EXPECT_EQ(got[before].Header("Authorization"), std::string("DeepL-Auth-Key ") + c.key);
    EXPECT_EQ(got[before].Header("Content-Type").rfind("application/x-www-form-urlencoded", 0), 0u);
    // The text holds "&", "=" and "%", each of which would break the form body if sent as it is.
    // Source "auto" adds no source_lang field.
    EXPECT_EQ(got[before].body, "text=" + fw::Codec::EncodeURLComponent("Caf\xC3\xA9 & cr\xC3\xA8me = 100%") +
                                    "&target_lang=PT-BR");
    EXPECT_EQ(got[before + 1].path.substr(0, 4), "/get");
  }
  EXPECT_NE(debugLines().find("[TRANSLATE] deepl engine refused: code=456 quota"), std::string::npos);
  // The first refusal is logged with its body, and an equal one after it only as a repeat, so a
  // used-up quota does not fill the log with the same text.
  EXPECT_NE(debugLines().find("[TRANSLATE] deepl engine refused: code=456 (same as before)"), std::string::npos);

  // No fallbackEngine is named here, so the chain starts with MyMemory and DeepL comes second.
  // Setting the stage to 1 below enters the chain at that point.
  configure(R"({"deeplApiKey":"abc:fx"})");
  reply("/free/v2/translate", {HttpReply::Full(200, R"({"translations":[{"detected_source_language":"ES","text":"Hi"}]})")});
  auto r = registered("Hola", "es", "en");
  r->FallbackStage = 1;  // MyMemory has failed
  TryFallbackEngine(r);
  ASSERT_TRUE(ended(r));
  EXPECT_NE(requests().back().body.find("&source_lang=ES"), std::string::npos);
  // This is the whole log, so it also proves that the three failed rounds above showed nothing.
  EXPECT_EQ(shown(), std::vector<std::string>{"  >> Hi|666699"});
}

TEST_F(TranslatorEnginesTest, DeepLAnswerShapes) {
  struct Case { const char* body; const char* text; } cases[] = {
      {R"({"translations":[{"text":"Hi"}]})", "Hi"}, {R"({"translations":[]})", ""}, {R"({})", ""},
      {R"({"translations":"Hi"})", ""}, {R"({"translations":[5]})", ""}, {R"({"translations":[{"text":{}}]})", ""},
      {"<html></html>", ""}, {"", ""},
  };
  // A missing, empty or wrongly typed part gives an empty string rather than an error, which the
  // chain takes as no translation.
  for (const auto& c : cases) EXPECT_EQ(ParseDeepLResponse(c.body), c.text) << c.body;
}

TEST_F(TranslatorEnginesTest, GoogleKeyTravelsOnlyInTheQueryAndNeverReachesTheLogs) {
  // The characters "+", "/" and "=" change when escaped, so the path check below fails if the key
  // is put into the query unescaped.
  const std::string key = "AIzaSECRET+/=key";
  Pref::translateCustomProvider = "google";
  Pref::translateCustomApiKey = key;
  reply("/language/translate/v2", {HttpReply::Full(403, "forbidden for this key")});
  reply("/get", {HttpReply::Full(200, R"({"responseStatus":200,"responseData":{"translatedText":"Hello"}})")});
  auto r = registered("Hola\namigos", "zh-Hans", "en", "tilde");
  TryFallbackEngine(r);
  ASSERT_TRUE(ended(r));
  ASSERT_EQ(paths(), (std::vector<std::string>{"/language/translate/v2", "/get"}));
  const HttpRequest google = requests()[0];
  EXPECT_EQ(google.path, "/language/translate/v2?key=" + fw::Codec::EncodeURLComponent(key));
  EXPECT_EQ(fw::Codec::DecodeURLComponent(google.path.substr(google.path.find("key=") + 4)), key);
  EXPECT_EQ(google.body, "q=" + fw::Codec::EncodeURLComponent("Hola\namigos") + "&target=en&format=text&source=zh-CN");
  EXPECT_FALSE(google.HasHeader("Authorization"));
  // A 403 is an HTTP answer, so the request counts as answered and the own engine is not marked
  // silent, although it gave no translation. The failing address further down gives the opposite
  // mark.
  EXPECT_TRUE(r->GotServerResponse);
  EXPECT_FALSE(r->CustomEngineNoAnswer);
  EXPECT_EQ(shown(), std::vector<std::string>{"Hello|0066AA"}) << "the free engine answered";

  // A send that fails at once logs its address, without the query.
  Pref::translateGoogleURL = "ftp://127.0.0.1:1";
  auto failing = registered("Hola", "auto", "en", "tilde");
  TryFallbackEngine(failing);
  ASSERT_TRUE(ended(failing));
  EXPECT_NE(debugLines().find("ftp://127.0.0.1:1/language/translate/v2?..."), std::string::npos) << debugLines();
  EXPECT_TRUE(failing->CustomEngineNoAnswer) << "no HTTP answer from the own engine asked first";
  // Escaping leaves plain letters alone, so this one search catches the key both as typed and as
  // escaped for the query.
  EXPECT_EQ(debugLines().find("SECRET"), std::string::npos) << debugLines();
  EXPECT_EQ(debugLines().find(fw::Codec::EncodeURLComponent(key)), std::string::npos);
}

TEST_F(TranslatorEnginesTest, OpenAIRefusedKeyFallsBackToTheClusterWithOneNotice) {
  configure(R"({"apiKey":"cluster-key","servers":[")" + cluster() + R"("]})");
  // The provider name is matched whatever its case: here "OpenAI", in the next test "openai".
  Pref::translateCustomProvider = "OpenAI";
  Pref::translateCustomApiKey = "sk-user-secret";
  reply("/v1/chat/completions", {HttpReply::Full(401, R"({"error":{"message":"bad key"}})")});
  reply("/translate", {HttpReply::Full(200, R"({"translatedText":"Bonjour mes amis"})")});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The wait below ends as soon as something has been sent. Without clearing, the second round
    // would pass on the first round's line.
    room->sent.clear();
    const int64_t id = Translate("Hello my friends", "auto", "fr", "outgoing", room, false, "");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !room->sent.empty(); }, 30000));
    EXPECT_EQ(room->sent, std::vector<std::string>{"talk Bonjour mes amis"});
    EXPECT_NE(debugLines().find("[TRANSLATE] own key refused, falling back to our servers id=" + std::to_string(id)),
              std::string::npos);
    // Both caches are emptied so that the second round has to ask the servers again. Otherwise the
    // cached line would answer it and the single notice would prove nothing.
    mMemCache.clear();
    TranslatorCache::Clear();
  }
  EXPECT_EQ(shown(Strings::translate_own_key_refused()).size(), 1u) << "one notice a run until reset";
  const HttpRequest openai = requests()[0];
  EXPECT_EQ(openai.Header("Authorization"), "Bearer sk-user-secret");
  // rfind with position 0 tests for a prefix. The model setting is empty, so the default
  // gpt-6-luna is sent, with the effort that belongs to it.
  EXPECT_EQ(openai.body.rfind(R"({"model":"gpt-6-luna","reasoning_effort":"none","messages":[{"role":"system")", 0), 0u)
      << openai.body;
  EXPECT_EQ(debugLines().find("sk-user-secret"), std::string::npos);
}

TEST_F(TranslatorEnginesTest, OpenAIRefusedEffortIsRetriedOnceWithTheLowestSupported) {
  Pref::translateCustomProvider = "openai";
  Pref::translateCustomApiKey = "sk-x";
  Pref::translateOpenAIModel = " GPT-5-Mini ";
  const std::string refusal =
      R"({"error":{"message":"Unsupported value: 'minimal' for reasoning_effort. Supported values are: 'low', 'medium', and 'high'."}})";
  reply("/v1/chat/completions", {HttpReply::Full(400, refusal),
                                 HttpReply::Full(200, R"({"choices":[{"message":{"content":"  \"Hola\"  "}}]})")});
  auto r = registered("Hello", "auto", "es", "tilde");
  TryFallbackEngine(r);
  ASSERT_TRUE(ended(r));
  const auto got = requests();
  ASSERT_EQ(got.size(), 2u);
  // The model goes out exactly as typed, spaces and capitals included, while the effort lookup and
  // OpenAIEffortLearned use the trimmed lower-case name.
  EXPECT_NE(got[0].body.find(R"({"model":" GPT-5-Mini ","reasoning_effort":"minimal","messages")"), std::string::npos);
  EXPECT_NE(got[1].body.find(R"("reasoning_effort":"low")"), std::string::npos);
  // The refusal lists low, medium and high, so "low" is kept for this model and later requests
  // start from it.
  EXPECT_EQ(OpenAIEffortLearned.at("gpt-5-mini"), "low");
  EXPECT_EQ(shown(), std::vector<std::string>{"Hola|0066AA"});
  EXPECT_NE(debugLines().find("openai would not take reasoning_effort=minimal for gpt-5-mini; asking again with low, "
                              "and so for this model this session id="),
            std::string::npos);

  // The model had its one retry: a second refusal goes down the chain as a failed send.
  reply("/v1/chat/completions", {HttpReply::Full(400, refusal)});
  reply("/get", {HttpReply::Full(500, "no")});
  auto again = registered("Hello again", "auto", "es", "tilde");
  TryFallbackEngine(again);
  ASSERT_TRUE(ended(again));
  // The refusal still offers "low", and the server repeats it for every request. Only the entry
  // already in OpenAIEffortLearned stops another retry and sends the line on to MyMemory.
  EXPECT_TRUE(again->CustomEngineSendFailed);
  EXPECT_EQ(paths().back(), "/get");
  EXPECT_EQ(shown().back(), "Translation error: All translation engines failed|AA0000");
}

TEST_F(TranslatorEnginesTest, OpenAIRequestAndAnswerTables) {
  struct Effort { const char* model; const char* effort; } efforts[] = {
      {"", "none"}, {"gpt-5", "minimal"}, {"gpt-5-mini", "minimal"}, {"gpt-5.1", "none"}, {"gpt-6-luna", "none"},
      {"o3-mini", "low"}, {"gpt-50", ""}, {"gpt-4o", ""}, {"o5", ""},
  };
  // A family name does not match as a bare prefix: "gpt-50" is not taken for "gpt-5" and gets no
  // effort. The empty model stands for the default one.
  for (const auto& e : efforts) EXPECT_EQ(OpenAISocket::ReasoningEffortFor(e.model[0] ? e.model : "gpt-6-luna"), e.effort) << e.model;
  configure(R"({"openaiEffort":{"gpt-6":"high","gpt-6.1":""}})");
  // Both configured names begin this model's name, and the more specific "gpt-6.1" wins over
  // "gpt-6". Its empty value means that no effort is sent, not that the built-in one applies.
  EXPECT_EQ(OpenAISocket::ReasoningEffortFor("gpt-6.1-sol"), "");
  EXPECT_EQ(OpenAISocket::ReasoningEffortFor("gpt-6-luna"), "high");

  struct Lang { const char* code; const char* name; } langs[] = {{"ZH-HANS", "Simplified Chinese"}, {"pl", "pl"}, {"PL", "PL"}, {"En", "English"}};
  // Known codes are found in any case. An unknown one comes back unchanged, so "pl" and "PL" stay
  // as they were given.
  for (const auto& l : langs) EXPECT_EQ(OpenAISocket::LangName(l.code), l.name);

  // An empty effort leaves the field out altogether. The emoji U+1F600 lies above U+FFFF, so it is
  // written as the surrogate pair D83D DE00.
  EXPECT_EQ(OpenAISocket::BuildBody("gpt-4o", "", "sys", "a\"b\\c\td\ne\xF0\x9F\x98\x80"),
            R"({"model":"gpt-4o","messages":[{"role":"system","content":"sys"},{"role":"user","content":"a\"b\\c\td\ne\uD83D\uDE00"}]})");

  struct Answer { const char* body; const char* text; } answers[] = {
      {R"({"choices":[{"message":{"content":"  \"Hola\"  "}}]})", "Hola"},
      {R"({"choices":[{"message":{"content":"\""}}]})", "\""},
      {R"({"choices":[{"message":{"content":"\"\""}}]})", ""},
      {R"({"choices":[{"message":{"content":"\"a\" \"b\""}}]})", "a\" \"b"},
      {R"({"choices":[]})", ""}, {R"({"choices":[{}]})", ""}, {R"({"choices":[{"message":{"content":null}}]})", ""},
      {R"({"choices":[{"message":{"content":12}}]})", "12"}, {"not json", ""},
  };
  // Spaces and one enclosing pair of quotes are removed. A lone quote is no pair and stays, and of
  // "a" "b" only the outermost two go, leaving the inner ones.
  for (const auto& a : answers) EXPECT_EQ(ParseOpenAIResponse(a.body), a.text) << a.body;

  struct Lowest { const char* body; const char* word; } lowest[] = {
      {"'minimal' is bad. Supported values are: 'low', 'medium', and 'high'.", "low"},
      {"reasoning_effort bad", ""}, {"supported values: 'low'", ""},
      {R"(Supported values are: \"medium\", \"high\")", "medium"}, {"Supported values are: 'none', 'low'", "none"},
  };
  // Only words after "Supported values are:" count, so the refused 'minimal' named earlier in the
  // message is not picked. Quotes may be single, or double with the backslashes of the raw JSON
  // body.
  for (const auto& l : lowest) EXPECT_EQ(LowestSupportedEffort(l.body), l.word) << l.body;

  EXPECT_EQ(OpenAIModelList(), (std::vector<std::string>{"gpt-6-luna", "gpt-6.1-sol", "gpt-6-astra"}));
  configure(R"({"openaiModels":["m1","","m2"]})");
  // A configured list replaces the built-in one instead of extending it, and its empty names are
  // dropped.
  EXPECT_EQ(OpenAIModelList(), (std::vector<std::string>{"m1", "m2"}));
}

TEST_F(TranslatorEnginesTest, LateAnswersAfterReleaseChangeNothing) {
  reply("/get", {HttpReply::Full(200, R"({"responseStatus":200,"responseData":{"translatedText":"Late"}})")});
  auto r = registered("Hola", "auto", "en");
  TryFallbackEngine(r);
  r->Completed = true;  // reaped meanwhile
  bool answered = false;
  // The socket exists only after TryFallbackEngine has run. The run loop has not turned since, so
  // the answer cannot be handled before this hook is in place.
  r->FallbackSocket->OnPageReceived = [&](URLRequestSocket&, const std::string&, int64_t, const HTTPHeaders&,
                                          const std::string&) { answered = true; };
  // Waits for the answer itself rather than for the request to leave mPending. The checks below
  // then show that the answer came and was ignored, not that they ran too early.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return answered; }, 30000));
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(mMemCache.contains(r->CacheKey()));
}

}  // namespace
