#pragma once
// The chat translator's state: one module for the program's life, read and written directly
// by every translator operation (entry, queue, cluster, engines, fallback, delivery, caches),
// plus the record of one request. Nothing here survives a restart except the configuration,
// which the configuration code mirrors into preferences.
//
// Edges:
// - A request leaves mPending only through ReleaseRequest; a queued request that is no
//   longer pending, or already Completed, is dropped when it reaches the queue's front.
// - mActiveSends equals the number of requests with Slotted set and never goes below 0.
// - mConsecutiveFailures, mTranslateBackoffSecs and mTranslateBackoffUntil are reset together.
// - A socket holds its request through a weak reference (PendingReq); release clears it, so a
//   late socket event finds no request and is ignored.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/base/String.h"

class TheRoom;
class URLRequestSocket;
class TranslateRequestSocket;
class ConfigFetchSocket;
class TranslatorConfig;
namespace fw { class Timer; }

// One translation request: its text and languages, why it was asked, which engines were
// tried, the sockets talking for it and the flags that steer the fallback chain.
class PendingTranslation {
public:
  PendingTranslation(int64_t id, std::string text, std::string source, std::string target, std::string purpose);

  // SourceLang "|" TargetLang "|" Text: the key of both caches and of a batch's whole line.
  std::string CacheKey() const;

  int64_t Id { 0 };
  std::string Text;
  std::string SourceLang;
  std::string TargetLang;
  std::string Purpose;  // "chatlog", "outgoing", "tilde" or "xtflood"
  int64_t ServerIndex { 0 };
  double StartTime { 0 };  // seconds since 1970 with fraction
  std::shared_ptr<TranslateRequestSocket> Socket;
  bool Completed { false };
  std::string SpeakerKey;
  bool SameLanguage { false };
  bool OwnSourceTried { false };
  std::weak_ptr<TheRoom> ContextObject;  // the room of the line; empty for "tilde" and tests
  int64_t FallbackStage { 0 };  // 0 none yet, 1 MyMemory, 2 DeepL with the configuration's key
  std::shared_ptr<URLRequestSocket> FallbackSocket;  // own engine or free fallback in flight
  int64_t BatchId { 0 };  // 0: not a batch piece
  int64_t BatchIndex { 0 };
  bool GotServerResponse { false };
  bool CustomEngineTried { false };
  bool CustomEngineRefused { false };
  bool CustomEngineSendFailed { false };
  bool CustomEngineNoAnswer { false };
  bool OurClusterTried { false };
  bool IsPrivate { false };
  bool ClusterWasDetector { false };
  std::string ClusterTranslation;
  bool Slotted { false };
};

using PendingRef = std::shared_ptr<PendingTranslation>;

// A line split into pieces (weirdness segments or sentences), put back together on delivery.
struct TranslationBatch {
  int64_t total { 0 };
  int64_t done { 0 };
  std::string fullKey;
  std::string cleanText;
  PendingRef templateReq;  // stands for the whole line; never registered or sent
  std::map<int64_t, std::string> results;  // piece index -> collected text
};

namespace TranslatorModule {

template <class V>
using CaseMap = std::unordered_map<std::string, V, fw::String::CaseHash, fw::String::CaseEqual>;

// ---- configuration
extern std::shared_ptr<TranslatorConfig> Config;  // none until loaded: not ready
extern int64_t LastFetchTime;                     // seconds since 1970; 0 never
extern std::shared_ptr<ConfigFetchSocket> mActiveSocket;
extern bool mInitialized;
extern int64_t mPendingSeedIndex;

// ---- requests and sending
extern std::optional<std::map<int64_t, PendingRef>> mPending;  // none until first need
extern int64_t mNextReqId;
extern std::deque<PendingRef> mSendQueue;
extern int64_t mActiveSends;
extern int64_t mMaxConcurrentTranslate;  // 6
extern bool mPumping;
extern std::unique_ptr<fw::Timer> mSweepTimer;
extern int64_t mTranslateTimeoutSecs;  // 45

// ---- sentence batches
extern std::optional<std::map<int64_t, TranslationBatch>> mBatches;
extern int64_t mNextBatchId;

// ---- failure accounting and engine memories
extern int64_t mConsecutiveFailures;
extern int64_t mTranslateBackoffSecs;
extern int64_t mTranslateBackoffUntil;  // ticks; 0 none
extern bool mOwnKeyFallbackNotified;
extern CaseMap<bool> mEngineRefusalSeen;
extern CaseMap<bool> mEngineUnusableSeen;
extern CaseMap<std::string> OpenAIEffortLearned;  // model -> effort to use from now on

// ---- memory cache and speaker memory
extern CaseMap<std::string> mMemCache;  // cache key -> translation, at most 4000
extern CaseMap<int64_t> mSpeakerStreak;
extern CaseMap<int64_t> mSpeakerSince;
extern CaseMap<double> mSpeakerSeen;  // seconds of the microsecond clock
extern CaseMap<bool> mSpeakerForeign;

// ---- what the module reaches of the program, installed at start-up
// The main window's current room; empty or answering null: none.
extern std::function<std::shared_ptr<TheRoom>()> CurrentRoom;
std::shared_ptr<TheRoom> CurrentRoomOrNull();

// ---- clocks, replaced by tests
// Whole seconds since 1970, the 60-a-second tick counter, and the microsecond clock.
extern std::function<double()> ClockSeconds;  // seconds since 1970 with fraction
extern std::function<int64_t()> ClockTicks;
extern std::function<double()> ClockMicroseconds;
int64_t SecondsSince1970();  // ClockSeconds with the fraction dropped

// Everything above back to its start value (sockets dropped, timer stopped); for tests.
void ResetStateForTesting();

}  // namespace TranslatorModule
