// Judging one answer of the cluster: deliver, next server, own engine, ask again from the
// reader's language, or the fallback engines; and the comparisons behind those choices.
#include <algorithm>
#include <map>

#include "platform/base/String.h"
#include "platform/data/JSONItem.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorCluster.h"
#include "services/translation/TranslatorDelivery.h"
#include "services/translation/TranslatorFallback.h"
#include "services/translation/TranslatorLanguage.h"
#include "services/translation/TranslatorLog.h"
#include "services/translation/TranslatorQueue.h"
#include "services/translation/TranslatorState.h"
#include "services/translation/TranslatorText.h"

namespace TranslatorModule {

using PendingPtr = std::shared_ptr<PendingTranslation>;

namespace {

std::optional<fw::JSONItem> ParseObject(const std::string& body) {
  try {
    fw::JSONItem root = fw::JSONItem::Parse(body);
    if (root.IsArray()) return std::nullopt;
    return root;
  } catch (...) {
    return std::nullopt;
  }
}

void Deliver(const PendingPtr& request, const std::string& translation) {
  DispatchSuccess(request, translation, false);
  ReleaseRequest(request);
}

std::string Id(const PendingTranslation& r) { return std::to_string(r.Id); }

}  // namespace

std::string ParseTranslatedText(const std::string& body) {
  const auto root = ParseObject(body);
  if (!root || !root->HasName("translatedText")) return {};
  const auto type = root->TypeOf("translatedText");
  if (type == fw::JSONItem::Type::Object || type == fw::JSONItem::Type::Array || type == fw::JSONItem::Type::Null)
    return {};
  return root->Value("translatedText").StringValue();
}

std::string ParseDetectedLanguage(const std::string& body) {
  const auto root = ParseObject(body);
  try {
    if (!root || !root->HasName("detectedLanguage") ||
        root->TypeOf("detectedLanguage") != fw::JSONItem::Type::Object)
      return {};
    const fw::JSONItem detected = root->Child("detectedLanguage");
    if (!detected.HasName("language")) return {};
    const auto type = detected.TypeOf("language");
    if (type == fw::JSONItem::Type::Object || type == fw::JSONItem::Type::Array || type == fw::JSONItem::Type::Null)
      return {};
    return fw::String::Trim(detected.Value("language").StringValue());
  } catch (...) {
    return {};
  }
}

bool IsSameLanguage(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  const std::string x = NormalizeLangCode(a), y = NormalizeLangCode(b);
  if (fw::String::Equals(x, "auto") || fw::String::Equals(y, "auto")) return false;
  if (fw::String::Equals(x, y)) return true;
  return fw::String::Equals(x.substr(0, x.find('-')), y.substr(0, y.find('-')));
}

bool IsDegenerate(const std::string& text) {
  int run = 0;
  std::string previous;
  bool havePrevious = false;
  const std::u32string points = CodePoints(text);
  for (char32_t c : points) {
    std::string ch;
    AppendUTF8(ch, c);
    if (c == U' ') {
      havePrevious = false;
      run = 0;
    } else if (havePrevious && fw::String::Equals(ch, previous)) {
      if (++run >= 10) return true;
    } else {
      previous = ch;
      havePrevious = true;
      run = 1;
    }
  }
  return false;
}

std::string normalizeForCompare(const std::string& text) {
  static const char* const kDropped[] = {".", ",", "!", "?", ";", ":", "'", "-", "(", ")", "[", "]", "{", "}",
                                         "/", "\\", "\xC2\xBF", "\xC2\xA1", "\xC2\xAB", "\xC2\xBB",
                                         "\xE2\x80\xA6", "\xE2\x80\x94", "\xE2\x80\x93", " ", "\"", "\t"};
  std::string t = fw::String::Lowercase(fw::String::Trim(text));
  for (const char* c : kDropped) t = fw::String::ReplaceAllB(t, c, "");
  return t;
}

bool essentiallyEqual(const std::string& a, const std::string& b) {
  return normalizeForCompare(a) == normalizeForCompare(b);
}

std::vector<std::string> CompareWords(const std::string& text) {
  std::string t = text;
  std::replace(t.begin(), t.end(), '\t', ' ');
  std::vector<std::string> words;
  for (const auto& piece : fw::String::Split(t, " ")) {
    std::string word = normalizeForCompare(piece);
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

bool OneWordApart(const std::string& translation, const std::string& source) {
  const auto ours = CompareWords(translation), theirs = CompareWords(source);
  if (theirs.size() < 3) return false;
  const auto difference = ours.size() > theirs.size() ? ours.size() - theirs.size() : theirs.size() - ours.size();
  if (difference > 1) return false;
  std::map<std::string, int> left;
  for (const auto& w : theirs) ++left[w];
  int misses = 0;
  for (const auto& w : ours) {
    auto found = left.find(w);
    if (found != left.end() && found->second > 0) {
      --found->second;
    } else if (++misses >= 2) {
      return false;
    }
  }
  return true;
}

void OnTranslateReceived(TranslateRequestSocket& socket, const std::string& body) {
  const PendingPtr request = socket.LiveRequest();
  if (!request) return;
  if (body.empty()) {
    AdvanceTranslateServer(request);
    return;
  }
  request->GotServerResponse = true;
  const std::string translation = ParseTranslatedText(body);
  if (translation.empty()) {
    AdvanceTranslateServer(request);
    return;
  }
  const bool differs = !fw::String::Equals(translation, request->Text);

  if (request->ClusterWasDetector) {
    request->OurClusterTried = true;
    const std::string detected = ParseDetectedLanguage(body);
    const bool same = essentiallyEqual(translation, request->Text);
    if (same && IsSameLanguage(detected, request->TargetLang)) {
      MemCachePut(request->CacheKey(), translation);
      request->Completed = true;
      Log("already in your language, the paid engine was never asked id=" + Id(*request));
      Deliver(request, translation);
      return;
    }
    if (differs && !IsDegenerate(translation)) request->ClusterTranslation = translation;
    request->ClusterWasDetector = false;
    Log("not in your language, handing id=" + Id(*request) + " to the paid engine (det=" + detected +
        " want=" + request->TargetLang + " sametext=" + fw::String::Str(same) + ")");
    SendCustomProviderRequest(request);
    return;
  }

  if (differs && IsDegenerate(translation)) {
    if (request->BatchId > 0) {
      CollectBatchSegment(request, request->Text);
    } else {
      request->Completed = true;
      ReleaseRequest(request);
    }
    return;
  }
  if (differs) {
    const std::string key = request->CacheKey();
    MemCachePut(key, translation);
    TranslatorCache::Store(key, request->SourceLang, request->TargetLang, request->Text, translation);
    request->Completed = true;
    Log("answered by corvane id=" + Id(*request));
    Deliver(request, translation);
    return;
  }
  if (!IsSameLanguage(ParseDetectedLanguage(body), request->TargetLang)) {
    TryFallbackEngine(request);
    return;
  }
  if (IsInteractivePurpose(request->Purpose) && fw::String::Equals(request->SourceLang, "auto") &&
      !request->OwnSourceTried) {
    const std::string own = NormalizeLangCode(ResolveTargetLang());
    if (!own.empty() && !fw::String::Equals(own, "auto") && !IsSameLanguage(own, request->TargetLang)) {
      request->OwnSourceTried = true;
      request->SourceLang = own;
      Log(request->Purpose + " came back as if already in " + request->TargetLang + "; asking again from " + own +
          " id=" + Id(*request));
      SendTranslateRequest(request);
      return;
    }
  }
  MemCachePut(request->CacheKey(), translation);
  request->Completed = true;
  request->SameLanguage = true;
  Log("answered by corvane (already in the target language, no fallback) id=" + Id(*request));
  Deliver(request, translation);
}

}  // namespace TranslatorModule
