/*
 * Decides whether a line needs translating and starts the work. Translate cleans the text, drops
 * what has nothing to translate, tries both caches, and only then turns to the network. A plain
 * single sentence goes out as one request, while other lines become a batch whose parts RunBatch
 * registers, sends or copies through. The result is the id of the whole line's request, or -1 when
 * nothing was delivered or started.
 */
#include "services/translation/TranslatorEntry.h"

#include <vector>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorDelivery.h"
#include "services/translation/TranslatorLanguage.h"
#include "services/translation/TranslatorQueue.h"
#include "services/translation/TranslatorSpeaker.h"
#include "services/translation/TranslatorState.h"
#include "services/translation/TranslatorText.h"

namespace TranslatorModule {

using PendingPtr = std::shared_ptr<PendingTranslation>;

namespace {

struct Part {
  std::string text;
  bool translate;
};

// The request is not entered in mPending here; a caller that wants to send it must do that first.
PendingPtr NewRequest(const std::string& text, const std::string& source, const std::string& target,
                      const std::string& purpose, const std::shared_ptr<TheRoom>& owner, bool isPrivate) {
  auto request = std::make_shared<PendingTranslation>(++mNextReqId, text, source, target, purpose);
  request->ContextObject = owner;
  request->IsPrivate = isPrivate;
  return request;
}

int64_t RunBatch(const PendingPtr& whole, const std::string& clean, const std::vector<Part>& parts,
                 const std::shared_ptr<TheRoom>& owner) {
  if (!mBatches) mBatches.emplace();
  const int64_t batchId = ++mNextBatchId;
  TranslationBatch batch;
  batch.total = int64_t(parts.size());
  batch.fullKey = whole->CacheKey();
  batch.cleanText = clean;
  // The whole line's request stays out of mPending and is held by the batch; only its pieces are
  // registered and sent.
  batch.templateReq = whole;
  (*mBatches)[batchId] = std::move(batch);
  if (!mPending) mPending.emplace();
  std::vector<PendingPtr> pieces;
  for (size_t i = 0; i < parts.size(); ++i) {
    auto piece = NewRequest(parts[i].text, whole->SourceLang, whole->TargetLang, whole->Purpose, owner,
                            whole->IsPrivate);
    piece->BatchId = batchId;
    // The place in the line, as pieces may finish in another order.
    piece->BatchIndex = int64_t(i);
    (*mPending)[piece->Id] = piece;
    pieces.push_back(piece);
  }
  // Sending starts once every piece is registered, so no send meets a half-built batch.
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].translate) TrySend(pieces[i]);
  // Parts kept as they are must be reported too, since they count in total: with three parts and
  // one kept, two are sent and one is collected here.
  for (size_t i = 0; i < parts.size(); ++i)
    if (!parts[i].translate) CollectBatchSegment(pieces[i], parts[i].text);
  return whole->Id;
}

}  // namespace

bool HasLetters(const std::string& text) {
  for (char32_t c : CodePoints(text)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // From 192 on characters count as letters, except the signs 215 (×) and 247 (÷), the
    // punctuation and symbol ranges, and everything from 0x1F000 up, where emoji lie. "é" (233)
    // passes, "12 →" does not.
    if (c >= 192 && c != 215 && c != 247 && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) &&
        c < 0x1F000)
      return true;
  }
  return false;
}

int64_t Translate(const std::string& text, const std::string& source, const std::string& target,
                  const std::string& purpose, const std::shared_ptr<TheRoom>& owner, bool isPrivate,
                  const std::string& speakerTag) {
  if (!IsReady()) {
    // No request exists yet, so the error carries the id -1. The later refusals in this function
    // return -1 without a report.
    DispatchError(-1, purpose, Strings::translate_notready());
    return -1;
  }
  if (!Config->Enabled) {
    DispatchError(-1, purpose, Strings::translate_disabled());
    return -1;
  }
  if (text.empty() || target.empty()) return -1;
  std::string clean = StripEmoji(text);
  if (clean.empty()) return -1;
  // Cleaning comes before the cache key is made, so lines that clean to the same text share one
  // entry.
  clean = CollapseElongations(clean);
  if (!HasLetters(clean)) return -1;
  const std::string src = NormalizeLangCode(source), tgt = NormalizeLangCode(target);

  std::string speakerKey;
  if (fw::String::Equals(purpose, "chatlog") && !speakerTag.empty() && !isPrivate && !Pref::translateAllLines) {
    // The target is part of the key, so a speaker is judged separately for each target language.
    // For other lines the key stays empty and the check is skipped.
    speakerKey = speakerTag + "|" + tgt;
    if (SpeakerSkips(speakerKey, clean)) return -1;
  }
  const PendingPtr request = NewRequest(clean, src, tgt, purpose, owner, isPrivate);
  request->SpeakerKey = speakerKey;
  const std::string key = request->CacheKey();

  if (const auto hit = mMemCache.find(key); hit != mMemCache.end()) {
    // A copy, so the text stays valid even if the dispatch changes mMemCache. The dispatch runs
    // before the id is returned, so the caller does not know the id yet.
    const std::string cached = hit->second;
    DispatchSuccess(request, cached, true);
    return request->Id;
  }
  if (const std::string stored = TranslatorCache::Lookup(key); !stored.empty()) {
    // Put in memory so that the next lookup of this line ends at the first cache.
    MemCachePut(key, stored);
    DispatchSuccess(request, stored, true);
    return request->Id;
  }
  // Placed after the caches, so a backoff holds up only lines that would need the network.
  // Interactive purposes go ahead regardless.
  if (mTranslateBackoffUntil > 0 && ClockTicks() < mTranslateBackoffUntil && !IsInteractivePurpose(purpose))
    return -1;

  std::vector<std::string> segments;
  std::vector<bool> odd;
  BuildWeirdnessSegments(clean, segments, odd);
  bool anyOdd = false;
  for (bool flag : odd) anyOdd = anyOdd || flag;
  if (anyOdd) {
    std::vector<Part> parts;
    // segments and odd run in parallel; an odd segment is kept as written. This path does not
    // split into sentences.
    for (size_t i = 0; i < segments.size(); ++i) parts.push_back({segments[i], !odd[i]});
    return RunBatch(request, clean, parts, owner);
  }
  const std::vector<std::string> sentences = SplitSentences(clean);
  if (sentences.size() == 1) {
    if (!mPending) mPending.emplace();
    (*mPending)[request->Id] = request;
    TrySend(request);
    return request->Id;
  }
  std::vector<Part> parts;
  // A sentence without letters, such as "123!", keeps its own text and costs no request.
  for (const auto& sentence : sentences) parts.push_back({sentence, HasLetters(sentence)});
  return RunBatch(request, clean, parts, owner);
}

}  // namespace TranslatorModule
