/*
 * Decides where a translation goes after an engine has failed it, one step per call of
 * TryFallbackEngine: the user's own key, a text the cluster already gave, the cluster itself, the
 * free engines, and at last FallbackExhausted. Progress lives in the request's flags and
 * FallbackStage, so a later call for the same request moves on to the next step. FallbackExhausted
 * raises the shared failure count and back-off, which ResetFailureCounter clears together with the
 * once-only own-key notice. The two engine loggers remember what they have reported and shorten
 * repeats.
 */
#include "services/translation/TranslatorFallback.h"

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorCluster.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorDelivery.h"
#include "services/translation/TranslatorEngineDeepL.h"
#include "services/translation/TranslatorEngineMyMemory.h"
#include "services/translation/TranslatorLog.h"
#include "services/translation/TranslatorQueue.h"

namespace TranslatorModule {

namespace {

constexpr fw::Color kOwnKeyNotice = fw::Color::RGB(0xCC, 0x66, 0x00);
constexpr fw::Color kTurnedOffNotice = fw::Color::RGB(0xAA, 0x00, 0x00);
constexpr fw::Color kReminderColour = fw::Color::RGB(0xCC, 0x00, 0x00);
constexpr int64_t kMaxBackoffSecs = 120;
constexpr int64_t kFailuresBeforeOff = 5;
constexpr size_t kLoggedBodyChars = 300;

bool OwnKeyConfigured() { return !Pref::translateCustomProvider.empty() && !Pref::translateCustomApiKey.empty(); }

bool HasDeepLKey() { return Config && !Config->DeepLApiKey.empty(); }

std::string Shortened(const std::string& text) {
  if (fw::String::Len(text) <= int64_t(kLoggedBodyChars)) return text;
  return fw::String::Left(text, kLoggedBodyChars) + "...";
}

// The text is moved out of the request, so it can serve only once, and goes into both caches under
// the request's key. Completed is set before the delivery, so a TryFallbackEngine call that
// arrives meanwhile returns at once.
void AnswerWithClusterText(const PendingRef& request) {
  const std::string text = std::exchange(request->ClusterTranslation, std::string());
  const std::string key = request->CacheKey();
  MemCachePut(key, text);
  TranslatorCache::Store(key, request->SourceLang, request->TargetLang, request->Text, text);
  Log("the paid engine failed, answering with what our cluster already gave id=" + fw::String::Str(request->Id),
      kLogWarning);
  request->Completed = true;
  DispatchSuccess(request, text, false);
  ReleaseRequest(request);
}

void FallBackToCluster(const PendingRef& request) {
  // Set before the send, so that a failing cluster leads on to the free engines and not back here.
  // The server index starts again at the first server.
  request->OurClusterTried = true;
  request->ServerIndex = 0;
  // A timeout or lost connection says nothing against the key itself, so only the log hears of it.
  if (!request->CustomEngineNoAnswer) NotifyOwnKeyFellBack(request->CustomEngineRefused, request->CustomEngineSendFailed);
  const char* reason = request->CustomEngineNoAnswer    ? "did not answer (timeout or connection), no notice"
                       : request->CustomEngineSendFailed ? "could not take our request"
                       : request->CustomEngineRefused    ? "refused"
                                                         : "gave nothing usable";
  Log(std::string("own key ") + reason + ", falling back to our servers id=" + fw::String::Str(request->Id),
      kLogWarning);
  SendTranslateRequest(request);
}

}  // namespace

void TryFallbackEngine(const PendingRef& request) {
  if (!request || request->Completed) return;
  PendingTranslation& r = *request;
  if (!r.CustomEngineTried && OwnKeyConfigured()) {
    SendCustomProviderRequest(request);
    return;
  }
  // Needed when the cluster was tried before the own key, because FallBackToCluster, which gives
  // the notice otherwise, is then skipped. If the notice was already given, NotifyOwnKeyFellBack
  // drops this one.
  if (r.CustomEngineTried && r.OurClusterTried && !r.CustomEngineNoAnswer)
    NotifyOwnKeyFellBack(r.CustomEngineRefused, r.CustomEngineSendFailed);
  if (!r.ClusterTranslation.empty()) {
    AnswerWithClusterText(request);
    return;
  }
  if (r.CustomEngineTried && !r.OurClusterTried && Config && !Config->Servers.empty()) {
    FallBackToCluster(request);
    return;
  }
  const bool deeplFirst = Config && fw::String::Lowercase(Config->FallbackEngine) == "deepl";
  // The stage names the free engine tried last: 1 is MyMemory, 2 is DeepL. With DeepL preferred
  // and a key present the path is 0, 2, 1, then exhausted; with MyMemory first it is 0, 1, 2, then
  // exhausted. Without a DeepL key both orders shrink to 0, 1, exhausted. The deeplFirst tests in
  // cases 1 and 2 are what stop the two engines from calling each other in a circle.
  switch (r.FallbackStage) {
    case 0:
      if (deeplFirst && HasDeepLKey()) {
        r.FallbackStage = 2;
        SendDeepLRequest(request);
      } else {
        r.FallbackStage = 1;
        SendMyMemoryRequest(request);
      }
      return;
    case 1:
      if (!deeplFirst && HasDeepLKey()) {
        r.FallbackStage = 2;
        SendDeepLRequest(request);
        return;
      }
      break;
    case 2:
      if (deeplFirst) {
        r.FallbackStage = 1;
        SendMyMemoryRequest(request);
        return;
      }
      break;
    default:
      break;
  }
  FallbackExhausted(request);
}

void FallbackExhausted(const PendingRef& request) {
  if (!request) return;
  // Successive failures wait 5, 10, 20, 40, 80 and then 120 seconds, until ResetFailureCounter
  // sets the wait back to 0.
  mTranslateBackoffSecs = mTranslateBackoffSecs == 0 ? 5 : std::min(mTranslateBackoffSecs * 2, kMaxBackoffSecs);
  // The deadline is in ticks, 60 to the second: a 5 second wait ends 300 ticks from now.
  mTranslateBackoffUntil = ClockTicks() + mTranslateBackoffSecs * 60;
  const std::string secs = fw::String::Str(mTranslateBackoffSecs);
  // One engine that answered, even with a refusal, shows that the network works, so the failure
  // lengthens the back-off but does not bring the switch-off nearer.
  if (request->GotServerResponse) {
    Log("every engine answered but refused, backing off " + secs + "s (not counted toward auto-off)", kLogWarning);
  } else {
    ++mConsecutiveFailures;
    Log("all servers failed, backing off " + secs + "s (fail #" + fw::String::Str(mConsecutiveFailures) + ")",
        kLogFailure);
    // The count stays at five or more after the switch-off. If translation is enabled again
    // without ResetFailureCounter, the next counted failure turns it off once more. Testing the
    // preference keeps the notice from repeating while it is already off.
    if (mConsecutiveFailures >= kFailuresBeforeOff && Pref::translateEnabled) {
      Pref::translateEnabled = false;
      Pref::SetMenuChecked("OptionsTranslate", false);
      if (auto room = CurrentRoomOrNull()) room->logmsg(Strings::translate_server_unavailable(), kTurnedOffNotice);
    }
  }
  // A batch segment hands in its own untranslated text in place of an error, so the rest of the
  // batch can still be delivered.
  if (request->BatchId >= 1) {
    CollectBatchSegment(request, request->Text);
    request->Completed = true;
    ReleaseRequest(request);
  } else {
    request->Completed = true;
    DispatchError(request->Id, request->Purpose, Strings::translate_allengines_failed());
    ReleaseRequest(request);
  }
}

// The flag is only ever raised here, so one answer anywhere along the chain outweighs later
// timeouts. A code of 0 leaves it as it was.
void CreditEngineResponse(const PendingRef& request, int64_t code) {
  if (request && code >= 100 && code <= 599) request->GotServerResponse = true;
}

void NotifyOwnKeyFellBack(bool refused, bool sendFailed) {
  if (mOwnKeyFallbackNotified) return;
  mOwnKeyFallbackNotified = true;
  auto room = CurrentRoomOrNull();
  if (!room) return;
  // A failed send outranks a refusal when both are set.
  const std::string text = sendFailed ? Strings::translate_own_key_send_failed()
                           : refused  ? Strings::translate_own_key_refused()
                                      : Strings::translate_own_key_unusable();
  room->logmsg(text, kOwnKeyNotice);
}

// Also arms the own-key notice again, so the next trouble with the key is told to the user anew.
void ResetFailureCounter() {
  mConsecutiveFailures = 0;
  mTranslateBackoffSecs = 0;
  mTranslateBackoffUntil = 0;
  mOwnKeyFallbackNotified = false;
}

void ShowByoReminderIfNeeded(TheRoom& room) {
  if (!Pref::translateEnabled || !OwnKeyConfigured()) return;
  const std::string provider = fw::String::Lowercase(Pref::translateCustomProvider);
  const std::string name = provider == "deepl"    ? "DeepL"
                           : provider == "openai" ? "OpenAI"
                           : provider == "google" ? "Google Translate"
                                                  : Pref::translateCustomProvider;
  room.logmsg(fw::String::ReplaceAllB(Strings::translate_byo_reminder(), "%1", name), kReminderColour, true);
}

void LogEngineRefusal(const std::string& engine, int64_t code, const std::string& body) {
  const std::string key = engine + "|" + fw::String::Str(code);
  const std::string head = engine + " engine refused: code=" + fw::String::Str(code);
  // The body is logged only the first time an engine gives a particular code; the same engine with
  // another code is logged in full again.
  if (mEngineRefusalSeen.contains(key)) {
    Log(head + " (same as before)", kLogWarning);
    return;
  }
  mEngineRefusalSeen[key] = true;
  Log(head + " " + Shortened(body), kLogWarning);
}

void LogEngineUnusable(const std::string& engine, const std::string& body) {
  const std::string trimmed = fw::String::Trim(body);
  // There is no status code to tell these answers apart, so the first 40 characters stand for
  // their shape. Answers that differ only further on count as the same.
  const std::string key = engine + "|" + fw::String::Left(trimmed, 40);
  const std::string head = engine + " answered but we could not use it:";
  if (mEngineUnusableSeen.contains(key)) {
    Log(head + " (same shape as before)", kLogWarning);
    return;
  }
  mEngineUnusableSeen[key] = true;
  Log(head + " " + Shortened(trimmed), kLogWarning);
}

}  // namespace TranslatorModule
