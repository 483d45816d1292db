#include "services/translation/TranslatorDelivery.h"

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/chat/TheRoomChatText.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorCluster.h"
#include "services/translation/TranslatorLog.h"
#include "services/translation/TranslatorOutgoing.h"
#include "services/translation/TranslatorQueue.h"
#include "services/translation/TranslatorSpeaker.h"

namespace TranslatorModule {

namespace {

constexpr fw::Color kTildeColour = fw::Color::RGB(0x00, 0x66, 0xAA);
constexpr fw::Color kNoticeColour = fw::Color::RGB(0xAA, 0x66, 0x00);
constexpr fw::Color kErrorColour = fw::Color::RGB(0xAA, 0x00, 0x00);
constexpr fw::Color kDarkLogLine = fw::Color::RGB(0x88, 0xAA, 0xCC);
constexpr fw::Color kLogLine = fw::Color::RGB(0x66, 0x66, 0x99);
constexpr fw::Color kEchoColour = fw::Color::RGB(0x00, 0x88, 0x66);

bool Is(const std::string& purpose, std::string_view name) { return fw::String::Equals(purpose, name); }

// A line made in a tab that has closed since: a weak hold that was given a room once.
bool OwnerGone(const std::weak_ptr<TheRoom>& owner) {
  const std::weak_ptr<TheRoom> none;
  return owner.expired() && (owner.owner_before(none) || none.owner_before(owner));
}

// The owner when it is a room, else the main window's current room; nothing when the
// owner's tab has closed, so its line never lands in (or is sent to) the tab now shown.
std::shared_ptr<TheRoom> RoomOf(const PendingTranslation& request) {
  if (auto room = request.ContextObject.lock()) return room;
  if (OwnerGone(request.ContextObject)) return nullptr;
  return CurrentRoomOrNull();
}

void DeliverChatlog(const PendingTranslation& request, const std::string& result) {
  const std::string id = fw::String::Str(request.Id);
  if (essentiallyEqual(result, request.Text)) {
    Log("same as the original, not shown (id=" + id + "), nothing reached the room");
    return;
  }
  if (OneWordApart(result, request.Text)) {
    Log("only one word changed, not shown (id=" + id + "), nothing reached the room");
    return;
  }
  auto room = RoomOf(request);
  if (!room) return;
  auto& chat = ChatHooks::Get();
  const bool dark = chat.HasClassicLog(*room) && TheRoomChatText::SameRGB(chat.ClassicLogBackground(*room), 0x0D1117);
  room->logmsg("  >> " + result, dark ? kDarkLogLine : kLogLine);
}

void DeliverOutgoing(const PendingTranslation& request, const std::string& result) {
  auto room = RoomOf(request);
  if (!room || result.empty()) return;
  SendOutgoingChatMessage(room.get(), result);
  std::string echo = fw::String::ReplaceAllB(Strings::translateOutEcho(), "%1", fw::String::Uppercase(request.TargetLang));
  echo = fw::String::ReplaceAllB(echo, "%2", request.Text);
  room->logmsg("  \xE2\x86\x92 " + echo, kEchoColour);
}

}  // namespace

namespace {

// What the delivery of an answer does, apart from ending the back-off.
void Deliver(const PendingRef& request, const std::string& result, bool fromCache) {
  PendingTranslation& r = *request;
  Log("dispatch id=" + fw::String::Str(r.Id) + " batch=" + fw::String::Str(r.BatchId) +
      " cache=" + fw::String::Str(fromCache) + " purpose=" + r.Purpose + " " + FlightState());
  if (!r.SpeakerKey.empty() && r.BatchId == 0) {
    if (fromCache) r.SameLanguage = result == r.Text;
    NoteSpeakerAnswer(r);
  }
  if (r.BatchId > 0) {
    CollectBatchSegment(request, result);
    return;
  }
  if (Is(r.Purpose, "tilde")) {
    auto room = CurrentRoomOrNull();
    if (!room) return;
    if (essentiallyEqual(result, r.Text)) room->logmsg(Strings::translate_no_result(), kNoticeColour);
    else room->logmsg((fromCache ? Strings::translate_cached_marker() + " " : std::string()) + result, kTildeColour);
  } else if (Is(r.Purpose, "chatlog")) {
    DeliverChatlog(r, result);
  } else if (Is(r.Purpose, "outgoing")) {
    DeliverOutgoing(r, result);
  }
}

}  // namespace

void DispatchSuccess(const PendingRef& request, const std::string& result, bool fromCache) {
  if (!request) return;
  if (!fromCache) {
    mConsecutiveFailures = 0;
    mTranslateBackoffSecs = 0;
    mTranslateBackoffUntil = 0;
  }
  Deliver(request, result, fromCache);
}

void DispatchError(int64_t id, const std::string& purpose, const std::string& errorText) {
  auto current = CurrentRoomOrNull();
  if (Is(purpose, "tilde")) {
    if (current) current->logmsg(fw::String::ReplaceAllB(Strings::translate_error(), "%1", errorText), kErrorColour);
  } else if (Is(purpose, "outgoing")) {
    if (!current) return;
    std::shared_ptr<TheRoom> room = current;
    if (mPending) {
      if (auto it = mPending->find(id); it != mPending->end()) {
        if (auto owner = it->second->ContextObject.lock()) room = owner;
        else if (OwnerGone(it->second->ContextObject)) return;
        if (!it->second->Text.empty()) SendOutgoingChatMessage(room.get(), it->second->Text);
      }
    }
    room->logmsg(Strings::translateOutFailed(), kNoticeColour);
  }
}

std::string ResolveTargetLang() {
  if (!Pref::translateTargetLang.empty()) return Pref::translateTargetLang;
  if (!Pref::languageOverride.empty()) return Pref::languageOverride;
  return "en";
}

void CollectBatchSegment(const PendingRef& piece, const std::string& pieceText) {
  if (!piece || !mBatches) return;
  auto it = mBatches->find(piece->BatchId);
  if (it == mBatches->end()) return;
  TranslationBatch& batch = it->second;
  batch.results[piece->BatchIndex] = pieceText;
  ++batch.done;
  piece->Completed = true;
  ReleaseRequest(piece);
  // Releasing may have run the queue, which can finish other batches; look again.
  it = mBatches->find(piece->BatchId);
  if (it == mBatches->end() || it->second.done < it->second.total) return;
  TranslationBatch whole = std::move(it->second);
  mBatches->erase(it);
  std::string joined;
  bool first = true;
  for (int64_t n = 0; n < whole.total; ++n) {
    auto part = whole.results.find(n);
    if (part == whole.results.end()) continue;
    if (!first) joined.push_back(' ');
    joined += part->second;
    first = false;
  }
  if (!fw::String::Equals(joined, whole.cleanText)) {
    MemCachePut(whole.fullKey, joined);
    TranslatorCache::Store(whole.fullKey, whole.templateReq->SourceLang, whole.templateReq->TargetLang,
                           whole.cleanText, joined);
  }
  // Each piece an engine answered has ended the back-off already; the joined line leaves the
  // counters alone, so a line whose every piece failed still counts toward the back-off.
  if (whole.templateReq) Deliver(whole.templateReq, joined, false);
}

}  // namespace TranslatorModule
