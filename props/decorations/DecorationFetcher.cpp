#include "props/decorations/DecorationFetcher.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "net/HTTPUtils.h"
#include "platform/base/Exceptions.h"
#include "platform/data/JSONItem.h"
#include "props/WebPropService.h"
#include "props/decorations/DecorationGetter.h"
#include "props/decorations/DecorationJSON.h"
#include "props/decorations/DecorationManager.h"

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0x88, 0x00);
constexpr fw::Color kAmber = fw::Color::RGB(0xFF, 0xAA, 0x00);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
constexpr fw::Color kBlue = fw::Color::RGB(0x00, 0x00, 0xFF);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::UI, "[DecorationFetcher] " + text, c); }
int64_t ticks() { return DecorationManager::Ticks ? DecorationManager::Ticks() : fw::Ticks(); }
}  // namespace

DecorationFetcher::DecorationFetcher(std::weak_ptr<DecorationLink> room) : parentroom(std::move(room)) {}

DecorationRoom* DecorationFetcher::Room() const {
  auto link = parentroom.lock();
  return link ? link->room : nullptr;
}

void DecorationFetcher::FetchDecoration(int64_t id) {
  DecorationRoom* room = Room();
  if (id <= 0 || !room) return;
  if (mode != "idle") {
    if (id == pendingID || std::find(mQueue.begin(), mQueue.end(), id) != mQueue.end()) return;
    // Every queued id becomes a request: a server's stream of fresh ids must not grow it for ever.
    if (mQueue.size() >= DecorationManager::kMaxQueue) {
      log("queue full (" + std::to_string(mQueue.size()) + "), dropped id=" + std::to_string(id), kOrange);
      return;
    }
    mQueue.push_back(id);
    log("busy in mode=" + mode + ", queued id=" + std::to_string(id) + " (qlen=" + std::to_string(mQueue.size()) + ")",
        kGreen);
    return;
  }
  pendingID = id;
  pendingCRC.clear();
  pendingName.clear();
  pendingUploader.clear();
  pendingFormat.clear();
  imgURLBase.clear();
  mode = "getMeta";
  SetPostContent("{\"decorations\":[{\"id\":" + std::to_string(id) + "}]}", "application/json", false);
  setDecoHeaders();
  Post(room->DecoServerHTTP() + "webservice/decorations/get/");
}

void DecorationFetcher::setDecoHeaders() {
  DecorationRoom* room = Room();
  if (!room) return;
  WebProps::SetServiceHeaders(requestHeaders, room->DecoChatHost(), room->DecoChatPort(), room->DecoRoomID(),
                              room->DecoUserKey());
}

// The fetcher's own window, by the web services' one rule.
bool DecorationFetcher::noticeAllowed() { return WebProps::NoticeDue(mLastErrorTicks, ticks()); }

void DecorationFetcher::Event_PageReceived(const std::string&, int64_t status, const HTTPHeaders&,
                                           const std::string& content) {
  DecorationRoom* room = Room();
  if (!room) {
    // The tab has gone: nothing of its look-ups is wanted any more.
    mQueue.clear();
    mode = "idle";
    pendingID = 0;
    return;
  }
  if (HTTPUtils::StatusOK(status)) {
    if (mode == "getMeta") handleMetaResponse(content);
    return;
  }
  if (noticeAllowed()) room->DecoLog("Decoration server returned status " + std::to_string(status), kBlue);
  finishCurrent();
}

void DecorationFetcher::handleMetaResponse(const std::string& content) {
  const auto parsed = DecorationJSON::Object(content);
  if (!parsed) {
    log("meta JSON parse failed id=" + std::to_string(pendingID), kOrange);
    return finishCurrent();
  }
  const fw::JSONItem& top = *parsed;
  imgURLBase = DecorationJSON::Text(top, "img_url");
  if (!top.HasName("decorations") || top.TypeOf("decorations") != fw::JSONItem::Type::Array || imgURLBase.empty())
    return finishCurrent();
  const fw::JSONItem list = top.Child("decorations");
  if (list.Count() < 1) return finishCurrent();
  if (list.TypeAt(0) != fw::JSONItem::Type::Object) {
    retryOnce(pendingID, true, 0);
    return finishCurrent();
  }
  const fw::JSONItem record = list.ChildAt(0);
  if (!DecorationJSON::Bool(record, "success")) {
    retryOnce(pendingID, true, 0);
    return finishCurrent();
  }
  pendingCRC = DecorationJSON::Text(record, "crc");
  pendingFormat = record.HasName("format") ? DecorationJSON::Text(record, "format") : "png";
  pendingName = DecorationJSON::Text(record, "name");
  pendingUploader = DecorationJSON::Text(record, "uploader");
  // The picture address comes from the service: it is fetched only over the web.
  DecorationRoom* room = Room();
  if (!room || !WebProps::IsWebAddress(imgURLBase, room->DecoServerHTTP())) {
    log("refused img_url \"" + imgURLBase + "\" id=" + std::to_string(pendingID), kOrange);
    return finishCurrent();
  }
  std::shared_ptr<DecorationGetter>& getter = room->DecoGetter();
  if (!getter) getter = std::make_shared<DecorationGetter>();
  WebProps::GuardConnections(*getter, room->DecoChatAddress());
  getter->parentroom = parentroom;
  DecorationGetter::Meta meta {pendingID, pendingCRC, pendingName, pendingUploader};
  getter->DownloadDeco(imgURLBase + std::to_string(pendingID), meta);
  finishCurrent();
}

void DecorationFetcher::retryOnce(int64_t id, bool record, int64_t code) {
  if (!mRetriedIDs) mRetriedIDs = std::make_unique<std::map<int64_t, bool>>();
  if (mRetriedIDs->count(id)) {
    if (record) log("no record id=" + std::to_string(id) + " (already retried, giving up)", kOrange);
    return;
  }
  (*mRetriedIDs)[id] = true;
  mPendingRetries.push_back(id);
  if (record) log("no record id=" + std::to_string(id) + ", retrying in 3s", kAmber);
  else log("transient error code=" + std::to_string(code) + " id=" + std::to_string(id) + ", retrying in 3s", kAmber);
  // The due retry holds the fetcher, so one replaced meanwhile still runs it.
  auto self = std::static_pointer_cast<DecorationFetcher>(shared_from_this());
  std::function<void()> retry = [self] { self->retryFetch(); };
  if (DecorationManager::Later) DecorationManager::Later(kRetryMs, std::move(retry));
  else fw::CallLater(kRetryMs, std::move(retry));
}

void DecorationFetcher::retryFetch() {
  if (mPendingRetries.empty()) return;
  const int64_t id = mPendingRetries.front();
  mPendingRetries.erase(mPendingRetries.begin());
  if (id < 1) return;
  if (DecorationManager::GetByID(id)) {
    log("retry skipped, id=" + std::to_string(id) + " already cached", kGreen);
    return;
  }
  log("retry fetch id=" + std::to_string(id), kGreen);
  DecorationManager::RequestRemoteFetch(id);
}

void DecorationFetcher::Event_HTTPError(int64_t code) {
  DecorationRoom* room = Room();
  if (room && noticeAllowed())
    room->DecoLog("Error connecting to decoration server: " + Globals::errormsg(code), kBlue);
  log("socket error code=" + std::to_string(code) + " mode=" + mode + " id=" + std::to_string(pendingID), kOrange);
  if ((code == 102 || code == 104) && pendingID > 0 && room) retryOnce(pendingID, false, code);
  if (!room) {
    mQueue.clear();
    mode = "idle";
    pendingID = 0;
    return;
  }
  finishCurrent();
}

void DecorationFetcher::finishCurrent() {
  for (;;) {
    mode = "idle";
    pendingID = 0;
    pendingCRC.clear();
    pendingName.clear();
    pendingUploader.clear();
    pendingFormat.clear();
    imgURLBase.clear();
    if (mQueue.empty()) return;
    const int64_t id = mQueue.front();
    mQueue.erase(mQueue.begin());
    if (DecorationManager::GetByID(id)) continue;
    log("dispatching queued id=" + std::to_string(id) + " (qlen=" + std::to_string(mQueue.size()) + ")", kGreen);
    FetchDecoration(id);
    return;
  }
}
