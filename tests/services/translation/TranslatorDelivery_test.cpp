// Delivery by purpose, sentence batches, the "tcfg" report, and failure accounting.
#include "tests/services/translation/TranslatorFixture.h"

#include "core/Strings.h"
#include "services/translation/TranslatorDelivery.h"
#include "services/translation/TranslatorFallback.h"
#include "services/translation/TranslatorStatus.h"

using namespace TranslatorModule;

namespace {

class TranslatorDeliveryTest : public kc_test::TranslatorTest {
protected:
  PendingRef request(const std::string& text, const std::string& purpose, const std::string& target = "fr") {
    auto r = std::make_shared<PendingTranslation>(++mNextReqId, text, "auto", target, purpose);
    if (!mPending) mPending.emplace();
    (*mPending)[r->Id] = r;
    return r;
  }
};

TEST_F(TranslatorDeliveryTest, EachPurposeShowsOrSendsItsAnswer) {
  struct Case {
    const char* purpose;
    const char* text;
    const char* result;
    bool fromCache;
    bool dark;
    std::vector<std::string> lines;
    std::vector<std::string> sent;
    const char* debug;
  } cases[] = {
      {"chatlog", "Hola amigos", "Hello friends", false, false, {"  >> Hello friends|666699"}, {}, nullptr},
      {"chatlog", "Hola amigos", "Hello friends", false, true, {"  >> Hello friends|88AACC"}, {}, nullptr},
      {"chatlog", "Hello, friends!", "hello friends", false, false, {}, {},
       "same as the original, not shown (id=1), nothing reached the room"},
      {"chatlog", "I love cats a lot", "I love dogs a lot", false, false, {}, {},
       "only one word changed, not shown (id=1), nothing reached the room"},
      {"tilde", "Hola", "Hello", true, false, {"[cached] Hello|0066AA"}, {}, nullptr},
      {"TILDE", "Hola", "Hello", false, false, {"Hello|0066AA"}, {}, nullptr},
      {"tilde", "Hola", "hola!", false, false, {"No translation available for this text|AA6600"}, {}, nullptr},
      {"outgoing", "Hello there", "Bonjour", false, false, {"  \xE2\x86\x92 (FR) Hello there|008866"},
       {"talk Bonjour"}, nullptr},
      {"outgoing", "Hello there", "", false, false, {}, {}, nullptr},
      {"xtflood", "Hello there", "Bonjour", false, false, {}, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.purpose) + " " + c.result);
    TranslatorModule::ResetStateForTesting();
    TranslatorModule::CurrentRoom = [this] { return room; };
    log->lines.clear();
    room->sent.clear();
    kc_test::ClearCrashRing();
    log->background = c.dark ? fw::Color::RGB(0x0D, 0x11, 0x17) : fw::Color::RGB(255, 255, 255);
    auto r = request(c.text, c.purpose);
    r->ContextObject = room;
    DispatchSuccess(r, c.result, c.fromCache);
    EXPECT_EQ(log->lines, c.lines);
    EXPECT_EQ(room->sent, c.sent);
    if (c.debug) {
      EXPECT_NE(debugLines().find(std::string("[TRANSLATE] ") + c.debug), std::string::npos) << debugLines();
    }
  }
}

TEST_F(TranslatorDeliveryTest, FailuresReportOnlyForInteractivePurposes) {
  auto out = request("Hello there", "outgoing");
  DispatchError(out->Id, "outgoing", Strings::translate_allengines_failed());
  DispatchError(-1, "tilde", "All translation engines failed");
  DispatchError(5, "chatlog", "All translation engines failed");
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk Hello there"}) << "an outgoing line goes out as typed";
  EXPECT_EQ(log->lines, (std::vector<std::string>{"Couldn't translate \xE2\x80\x94 sent as-is.|AA6600",
                                                  "Translation error: All translation engines failed|AA0000"}));
  currentRoom = false;
  log->lines.clear();
  DispatchError(out->Id, "outgoing", "x");
  EXPECT_TRUE(log->lines.empty());
}

// A line made in a tab that closed before its answer came is neither shown nor sent in the
// tab shown now, translated or as typed.
TEST_F(TranslatorDeliveryTest, ALineOfAClosedTabGoesNowhere) {
  for (const char* purpose : {"chatlog", "outgoing"}) {
    SCOPED_TRACE(purpose);
    auto closed = std::make_shared<kc_test::SendingRoom>();
    auto r = request("Hola amigos", purpose);
    r->ContextObject = closed;
    closed.reset();
    DispatchSuccess(r, "Hello friends", false);
    DispatchError(r->Id, purpose, Strings::translate_allengines_failed());
    EXPECT_TRUE(log->lines.empty());
    EXPECT_TRUE(room->sent.empty());
  }
  // Without an owner of its own the line still goes to the shown tab.
  auto r = request("Hola amigos", "outgoing");
  DispatchSuccess(r, "Hello friends", false);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk Hello friends"});
}

TEST_F(TranslatorDeliveryTest, BatchJoinsPiecesInOrderOnceAndCachesTheLine) {
  auto whole = std::make_shared<PendingTranslation>(++mNextReqId, "Hola! Que tal? Bien", "auto", "en", "chatlog");
  whole->ContextObject = room;
  mBatches.emplace();
  (*mBatches)[1] = TranslationBatch{3, 0, whole->CacheKey(), whole->Text, whole, {}};
  std::vector<PendingRef> pieces;
  for (const char* t : {"Hola!", "Que tal?", "Bien"}) {
    auto p = request(t, "chatlog", "en");
    p->BatchId = 1;
    p->BatchIndex = int64_t(pieces.size());
    pieces.push_back(p);
  }
  DispatchSuccess(pieces[2], "Good", false);
  DispatchSuccess(pieces[0], "Hello!", false);
  EXPECT_TRUE(log->lines.empty()) << "pieces show nothing of their own";
  CollectBatchSegment(pieces[1], "How are you?");
  EXPECT_EQ(log->lines, std::vector<std::string>{"  >> Hello! How are you? Good|666699"});
  EXPECT_FALSE(mBatches->contains(1));
  EXPECT_TRUE(mPending->empty()) << "every piece is released";
  EXPECT_EQ(mMemCache.at(whole->CacheKey()), "Hello! How are you? Good");
  EXPECT_EQ(TranslatorCache::Lookup(whole->CacheKey()), "Hello! How are you? Good");
  CollectBatchSegment(pieces[1], "again");
  EXPECT_EQ(log->lines.size(), 1u) << "a finished batch takes nothing more";
}

TEST_F(TranslatorDeliveryTest, NetworkAnswersResetTheFailureCountersAndCacheHitsDoNot) {
  for (bool fromCache : {true, false}) {
    mConsecutiveFailures = 3;
    mTranslateBackoffSecs = 20;
    mTranslateBackoffUntil = 99999;
    DispatchSuccess(request("x", "xtflood"), "y", fromCache);
    EXPECT_EQ(mConsecutiveFailures, fromCache ? 3 : 0);
    EXPECT_EQ(mTranslateBackoffSecs, fromCache ? 20 : 0);
    EXPECT_EQ(mTranslateBackoffUntil, fromCache ? 99999 : 0);
  }
}

// A line sent in pieces whose every piece found no engine still counts toward the back-off: the
// joined line's delivery is no answer of its own.
TEST_F(TranslatorDeliveryTest, ASplitLineWhosePiecesAllFailedKeepsItsBackOff) {
  auto whole = std::make_shared<PendingTranslation>(++mNextReqId, "Hola! Que tal? Bien", "auto", "en", "chatlog");
  whole->ContextObject = room;
  mBatches.emplace();
  (*mBatches)[1] = TranslationBatch{3, 0, whole->CacheKey(), whole->Text, whole, {}};
  for (const char* t : {"Hola!", "Que tal?", "Bien"}) {
    auto p = request(t, "chatlog", "en");
    p->BatchId = 1;
    p->BatchIndex = int64_t(mBatches->at(1).results.size());
    FallbackExhausted(p);
  }
  EXPECT_FALSE(mBatches->contains(1)) << "the line was delivered";
  EXPECT_EQ(mConsecutiveFailures, 3);
  EXPECT_EQ(mTranslateBackoffSecs, 20);
  EXPECT_EQ(mTranslateBackoffUntil, ticks + 20 * 60);
}

TEST_F(TranslatorDeliveryTest, ResolveTargetLang) {
  struct Case { const char* target; const char* language; const char* out; } cases[] = {
      {"", "", "en"}, {"de", "fr", "de"}, {"", "fr", "fr"},
  };
  for (const auto& c : cases) {
    Pref::translateTargetLang = c.target;
    Pref::languageOverride = c.language;
    EXPECT_EQ(ResolveTargetLang(), c.out);
  }
}

TEST_F(TranslatorDeliveryTest, StatusReport) {
  EXPECT_EQ(FormatStatus(), "Translator config not loaded yet");
  configure(R"({"servers":["https://a"]})");
  EXPECT_EQ(FormatStatus(), "Translator config not loaded yet") << "no key: not valid";
  configure(R"({"apiKey":"abcdefghijklmnopqrst","servers":["https://a","https://b","https://c"],"maxChars":500,
                "fallbackEngine":"deepl","deeplApiKey":"12345678"})");
  EXPECT_EQ(FormatStatus(),
            "Translator config:\n  enabled: True\n  API key: abcd...qrst\n  servers: https://a, https://b, https://c\n"
            "  maxChars: 500\n  fallback engine: deepl\n  DeepL: ***\n");
  LastFetchTime = int64_t(seconds) - 7200;
  EXPECT_TRUE(FormatStatus().ends_with("  DeepL: ***\n  cached 2h ago"));
  struct Age { int64_t s; const char* out; } ages[] = {
      {59, "59s"}, {60, "1m"}, {3599, "59m"}, {3600, "1h"}, {86399, "23h"}, {86400, "1d"}, {200000, "2d"}, {-5, "-5s"},
  };
  for (const auto& a : ages) EXPECT_EQ(AgeToHuman(a.s), a.out);
}

TEST_F(TranslatorDeliveryTest, ExhaustedRequestsBackOffDoublingAndTurnTranslationOffAtTheFifth) {
  const int64_t expected[] = {5, 10, 20, 40, 80, 120, 120};
  for (size_t i = 0; i < std::size(expected); ++i) {
    auto r = request("Hola", "chatlog");
    FallbackExhausted(r);
    EXPECT_EQ(mTranslateBackoffSecs, expected[i]);
    EXPECT_EQ(mTranslateBackoffUntil, ticks + expected[i] * 60);
    EXPECT_EQ(mConsecutiveFailures, int64_t(i + 1));
    EXPECT_EQ(Pref::translateEnabled, i < 4) << "after exhausted request " << i + 1;
    EXPECT_TRUE(r->Completed);
  }
  EXPECT_EQ(shown("Translation servers unavailable").size(), 1u) << "one notice";
  EXPECT_NE(debugLines().find("all servers failed, backing off 120s (fail #6)"), std::string::npos);
  EXPECT_TRUE(mPending->empty());

  auto answered = request("Hola", "chatlog");
  answered->GotServerResponse = true;
  FallbackExhausted(answered);
  EXPECT_EQ(mConsecutiveFailures, 7 - 0) << "a refusal by a server that answered is not counted";
  EXPECT_NE(debugLines().find("every engine answered but refused, backing off 120s (not counted toward auto-off)"),
            std::string::npos);

  ResetFailureCounter();
  EXPECT_EQ(mConsecutiveFailures, 0);
  EXPECT_EQ(mTranslateBackoffSecs, 0);
  EXPECT_EQ(mTranslateBackoffUntil, 0);
}

TEST_F(TranslatorDeliveryTest, EngineLogLinesFoldRepeats) {
  const std::string longBody(400, 'x');
  LogEngineRefusal("deepl", 456, longBody);
  LogEngineRefusal("deepl", 456, "other");
  LogEngineRefusal("deepl", 429, "slow down");
  LogEngineUnusable("openai", "  " + std::string(40, 'a') + "first  ");
  LogEngineUnusable("openai", std::string(40, 'a') + "second");
  const std::string lines = debugLines();
  EXPECT_NE(lines.find("[TRANSLATE] deepl engine refused: code=456 " + std::string(300, 'x') + "...\n"),
            std::string::npos);
  EXPECT_NE(lines.find("[TRANSLATE] deepl engine refused: code=456 (same as before)"), std::string::npos);
  EXPECT_NE(lines.find("[TRANSLATE] deepl engine refused: code=429 slow down"), std::string::npos);
  EXPECT_NE(lines.find("[TRANSLATE] openai answered but we could not use it: " + std::string(40, 'a') + "first\n"),
            std::string::npos);
  EXPECT_NE(lines.find("[TRANSLATE] openai answered but we could not use it: (same shape as before)"),
            std::string::npos);
}

TEST_F(TranslatorDeliveryTest, OwnKeyNoticesAndReminder) {
  NotifyOwnKeyFellBack(true, false);
  NotifyOwnKeyFellBack(false, true);
  EXPECT_EQ(log->lines, std::vector<std::string>{Strings::translate_own_key_refused() + "|CC6600"});
  ResetFailureCounter();
  NotifyOwnKeyFellBack(false, false);
  EXPECT_EQ(log->lines.back(), Strings::translate_own_key_unusable() + "|CC6600");

  struct Case { const char* provider; const char* key; bool enabled; const char* line; } cases[] = {
      {"Google", "k", true, "Translator: using your own Google Translate API key.|CC0000|bold"},
      {"custom", "k", true, "Translator: using your own custom API key.|CC0000|bold"},
      {"deepl", "", true, nullptr},
      {"openai", "k", false, nullptr},
  };
  for (const auto& c : cases) {
    log->lines.clear();
    Pref::translateCustomProvider = c.provider;
    Pref::translateCustomApiKey = c.key;
    Pref::translateEnabled = c.enabled;
    ShowByoReminderIfNeeded(*room);
    EXPECT_EQ(log->lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}) << c.provider;
  }
}

}  // namespace
