#include "services/translation/TranslatorState.h"

#include <chrono>
#include <cmath>

#include "net/URLRequestSocket.h"
#include "platform/loop/Loop.h"

PendingTranslation::PendingTranslation(int64_t id, std::string text, std::string source, std::string target,
                                       std::string purpose)
    : Id(id), Text(std::move(text)), SourceLang(std::move(source)), TargetLang(std::move(target)),
      Purpose(std::move(purpose)), StartTime(TranslatorModule::ClockSeconds()) {}

std::string PendingTranslation::CacheKey() const {
  std::string key;
  key.reserve(SourceLang.size() + TargetLang.size() + Text.size() + 2);
  key.append(SourceLang).append(1, '|').append(TargetLang).append(1, '|').append(Text);
  return key;
}

namespace TranslatorModule {

namespace {
double SystemSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::shared_ptr<TranslatorConfig> Config;
int64_t LastFetchTime = 0;
std::shared_ptr<ConfigFetchSocket> mActiveSocket;
bool mInitialized = false;
int64_t mPendingSeedIndex = 0;

std::optional<std::map<int64_t, PendingRef>> mPending;
int64_t mNextReqId = 0;
std::deque<PendingRef> mSendQueue;
int64_t mActiveSends = 0;
int64_t mMaxConcurrentTranslate = 6;
bool mPumping = false;
std::unique_ptr<fw::Timer> mSweepTimer;
int64_t mTranslateTimeoutSecs = 45;

std::optional<std::map<int64_t, TranslationBatch>> mBatches;
int64_t mNextBatchId = 0;

int64_t mConsecutiveFailures = 0;
int64_t mTranslateBackoffSecs = 0;
int64_t mTranslateBackoffUntil = 0;
bool mOwnKeyFallbackNotified = false;
CaseMap<bool> mEngineRefusalSeen;
CaseMap<bool> mEngineUnusableSeen;
CaseMap<std::string> OpenAIEffortLearned;

CaseMap<std::string> mMemCache;
CaseMap<int64_t> mSpeakerStreak;
CaseMap<int64_t> mSpeakerSince;
CaseMap<double> mSpeakerSeen;
CaseMap<bool> mSpeakerForeign;

std::function<std::shared_ptr<TheRoom>()> CurrentRoom;

int64_t SecondsSince1970() { return static_cast<int64_t>(std::trunc(ClockSeconds())); }

std::shared_ptr<TheRoom> CurrentRoomOrNull() { return CurrentRoom ? CurrentRoom() : nullptr; }

std::function<double()> ClockSeconds = SystemSeconds;
std::function<int64_t()> ClockTicks = [] { return fw::Ticks(); };
std::function<double()> ClockMicroseconds = [] { return fw::Microseconds(); };

void ResetStateForTesting() {
  Config.reset();
  LastFetchTime = 0;
  mActiveSocket.reset();
  mInitialized = false;
  mPendingSeedIndex = 0;
  if (mPending) {
    for (auto& [id, req] : *mPending) {
      if (req->FallbackSocket) req->FallbackSocket->Close();
    }
  }
  mPending.reset();
  mNextReqId = 0;
  mSendQueue.clear();
  mActiveSends = 0;
  mMaxConcurrentTranslate = 6;
  mPumping = false;
  mSweepTimer.reset();
  mTranslateTimeoutSecs = 45;
  mBatches.reset();
  mNextBatchId = 0;
  mConsecutiveFailures = 0;
  mTranslateBackoffSecs = 0;
  mTranslateBackoffUntil = 0;
  mOwnKeyFallbackNotified = false;
  mEngineRefusalSeen.clear();
  mEngineUnusableSeen.clear();
  OpenAIEffortLearned.clear();
  mMemCache.clear();
  mSpeakerStreak.clear();
  mSpeakerSince.clear();
  mSpeakerSeen.clear();
  mSpeakerForeign.clear();
  ClockSeconds = SystemSeconds;
  ClockTicks = [] { return fw::Ticks(); };
  ClockMicroseconds = [] { return fw::Microseconds(); };
}

}  // namespace TranslatorModule
