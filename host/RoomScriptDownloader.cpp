/*
 * Carries the web requests of a room's scripts from the asking spot to the event that answers it.
 * A spot is queued first, then the request is measured, tagged under its address and handed to the
 * base class. Its outcome finds the oldest tag of the same address and kind, whose visit decides
 * whether the spot hears of it. The tags and the two waiting totals must change together, as the
 * totals decide what is admitted next. Leaving a room starts a timed check that ends its leftover
 * requests.
 */
#include "host/RoomScriptDownloader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Globals.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnExecutionContext.h"
#include "host/KeldarZirnModule.h"
#include "net/HTTPfileSoc.h"
#include "net/HTTPpostSoc.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"

namespace {
bool Same(const std::string& a, const char* b) { return fw::String::Equals(a, b); }
const fw::Color kGreen = fw::Color::RGB(0, 255, 0);
}  // namespace

// Call this just before the request it belongs to. The pair serves one request; a dropped one
// clears it too, so it cannot stick to a later request.
void RoomScriptDownloader::QueueSpot(int64_t spot, int64_t visit) {
  mNext = { spot, visit };
  mHasNext = true;
}

double (*RoomScriptDownloader::clockMicros)() = &fw::Microseconds;

// A request without a queued spot gets the default tag, spot 0 and visit -1, which IsStale never
// calls stale. New tags go to the back, so take and peek, which search from the front, find the
// oldest.
void RoomScriptDownloader::tagNext(const std::string& url, Kind kind, int64_t bytes) {
  Tag t = mHasNext ? mNext : Tag {};
  t.bytes = bytes;
  t.kind = kind;
  mTags[url].push_back(t);
  mHasNext = false;
  ++mWaiting;
  mWaitingBytes += bytes;
}

namespace {
// A rough size with flat amounts added. An address of 40 bytes with the one header "Origin: room"
// counts 40 + 64 + 6 + 4 + 32 = 146.
int64_t HeldBytes(const std::string& url, const HTTPHeaders& headers, const fw::Variant& content) {
  int64_t n = int64_t(url.size()) + 64;
  for (const auto& [k, v] : headers) n += int64_t(k.size() + v.size()) + 32;
  if (content.GetType() == fw::Variant::Type::String) n += int64_t(content.StringValue().size());
  // A form's fields (a hash or an array of pairs) are held as texts till the body is sent.
  if (auto fields = content.ObjectValue<fw::Dictionary>())
    for (int64_t i = 0; i < fields->Count(); ++i) {
      const fw::Variant& value = fields->ValueAt(i);
      n += int64_t(fields->Key(i).StringValue().size()) + 64;  // and the part's own lines
      if (value.GetType() == fw::Variant::Type::String) n += int64_t(value.StringValue().size());
    }
  return n;
}
}  // namespace

// A request that brings the total to exactly 8 MiB still gets in; a larger one is refused even
// with nothing waiting. Each admission re-arms the log line for the next run of refusals.
bool RoomScriptDownloader::admit(const std::string& url, int64_t bytes) {
  if (mWaiting < kMaxWaiting && mWaitingBytes + bytes <= kMaxWaitingBytes) {
    mRefusalLogged = false;
    return true;
  }
  // Past the count the refusal writes its own line.
  if (mWaiting < kMaxWaiting && !std::exchange(mRefusalLogged, true))
    Globals::DebugLogCat(Globals::ZIRN,
                         "[HTTP] the room's scripts have " + std::to_string(mWaiting) + " requests of " +
                             std::to_string(mWaitingBytes >> 20) +
                             " MiB waiting: more get HTTPERROR until some are answered",
                         kGreen);
  Refuse(url);
  return false;
}

void RoomScriptDownloader::DownloadPage(const std::string& url, bool allowRepeat) {
  // What the queue drops (no address, a repeat) is never answered: it is not tagged.
  if (url.empty() || (!allowRepeat && LookupUrl(url))) {
    mHasNext = false;
    return;
  }
  const int64_t bytes = HeldBytes(url, requestHeaders, {});
  if (!admit(url, bytes)) return;
  // Tagged before the hand-over, so that an outcome raised within the call would already find its
  // tag.
  tagNext(url, Kind::Get, bytes);
  ScriptDownloader::DownloadPage(url, allowRepeat);
}

void RoomScriptDownloader::Post(const std::string& url, const fw::Variant& content, PostOrigin origin) {
  const int64_t bytes = HeldBytes(url, requestHeaders, content);
  if (!admit(url, bytes)) return;
  tagNext(url, Kind::Post, bytes);
  ScriptDownloader::Post(url, content, origin);
}

// The refusal waits for its HTTPERROR tagged as a request does, and counts as one.
bool RoomScriptDownloader::Refuse(const std::string& url) {
  // When the base class declines, no HTTPERROR will follow, so no tag may be left behind.
  // Otherwise the event comes on a later turn, after the tag is added here.
  if (!ScriptDownloader::Refuse(url)) {
    mHasNext = false;
    return false;
  }
  tagNext(url, Kind::Refused);
  return true;
}

void RoomScriptDownloader::Shutdown() {
  mLeftCheck.Cancel();
  mTags.clear();
  mWaiting = mWaitingBytes = 0;
  mHasNext = false;
  ScriptDownloader::Shutdown();
}

void RoomScriptDownloader::dropTag(std::deque<Tag>& tags, size_t at) {
  --mWaiting;
  mWaitingBytes -= tags[at].bytes;
  tags.erase(tags.begin() + long(at));
}

RoomScriptDownloader::Kind RoomScriptDownloader::answering(const std::string& url) const {
  if (HTTPpostSoc::Reporting(*this, url)) return Kind::Post;
  return mRaisingRefusal ? Kind::Refused : Kind::Get;
}

// Removing the tag is what frees the request's place and bytes for later ones.
RoomScriptDownloader::Tag RoomScriptDownloader::take(const std::string& url, Kind kind) {
  auto it = mTags.find(url);
  if (it == mTags.end()) return {};
  auto& tags = it->second;
  const auto found = std::find_if(tags.begin(), tags.end(), [kind](const Tag& t) { return t.kind == kind; });
  if (found == tags.end()) return {};
  Tag t = *found;
  dropTag(tags, size_t(found - tags.begin()));
  if (tags.empty()) mTags.erase(it);
  return t;
}

// Looked at on the next turn: a room change counts its new visit only after the room is
// cleared.
void RoomScriptDownloader::VisitEnded() {
  // A check already pending will notice newly left requests too, so a second one is not needed.
  if (mTags.empty() || mLeftCheck.Pending()) return;
  mLeftCheck = fw::CallLater(0, [this, life = std::weak_ptr<bool>(mLife)] {
    if (life.lock()) EndLeftRequests();
  });
}

// Works in three steps: choose the overdue jobs, drop their tags, then end them on the sockets.
// The time runs from the first look that finds the visit over, so later looks do not extend it.
void RoomScriptDownloader::EndLeftRequests() {
  const double now = clockMicros(), limit = kLeftVisitSeconds * 1e6;
  double soonest = -1;
  // The jobs to end, by address and kind, counted among those of the same address and kind
  // from the oldest: each socket serves its jobs in the order they were tagged.
  struct Ended {
    std::string url;
    Kind kind;
    size_t nth;
    int64_t spot;
  };
  std::vector<Ended> ended;
  for (auto& [url, tags] : mTags) {
    // Counts the tags that stay, one counter per Kind value. An ended tag does not advance its
    // counter, because its job will be gone when the next is searched: of three downloads of one
    // address where the first and third end, they are recorded as 0 and 1.
    size_t nth[3] = {0, 0, 0};
    for (Tag& t : tags) {
      const size_t kind = size_t(t.kind);
      // A refusal holds no socket: its HTTPERROR comes at the tab's pace, stale as it is.
      if (t.kind != Kind::Refused && IsStale(t.visit)) {
        if (t.staleSince < 0) t.staleSince = now;
        const double left = t.staleSince + limit - now;
        if (left <= 0) {
          ended.push_back({url, t.kind, nth[kind], t.spot});
          t.visit = -2;  // marked: dropped below
          continue;
        }
        if (soonest < 0 || left < soonest) soonest = left;
      }
      ++nth[kind];
    }
  }
  for (auto it = mTags.begin(); it != mTags.end();) {
    auto& tags = it->second;
    for (size_t i = tags.size(); i-- > 0;)
      if (tags[i].visit == -2) dropTag(tags, i);
    it = tags.empty() ? mTags.erase(it) : std::next(it);
  }
  // Life is tested after each job, before any member is used again, in case ending the job
  // destroyed this object.
  const std::weak_ptr<bool> life = mLife;
  for (const Ended& e : ended) {
    endJob(e.url, e.kind, e.nth);
    if (!life.lock()) return;
    NoteStale(e.spot, "HTTPERROR");
  }
  // Looked at again at least every quarter second: the clock need not be the loop's.
  if (soonest >= 0)
    mLeftCheck = fw::CallLater(std::clamp<int64_t>(int64_t(soonest / 1000) + 1, 1, 250), [this, life] {
      if (life.lock()) EndLeftRequests();
    });
}

namespace {
// The nth job (0: the oldest) of the address in the pool, running or waiting, ended without
// any event; the socket goes on with its next. A copy of the pool is walked: a socket that
// stops may leave it. oldestLast: the queue takes its jobs from its end.
template <class S>
bool EndNth(std::vector<std::shared_ptr<S>> pool, const std::string& url, size_t nth, bool oldestLast) {
  // nth falls by one at each match, a socket's running job first and then its queue from the
  // oldest. With the address running and also at entries 0 and 2 of a queue taken from its end,
  // nth 1 is entry 2 and nth 2 is entry 0.
  for (auto& s : pool) {
    if (s->currentUrl == url && nth-- == 0) {
      s->InternalError();
      return true;
    }
    const size_t n = s->urlQue.size();
    for (size_t k = 0; k < n; ++k) {
      const size_t i = oldestLast ? n - 1 - k : k;
      if (s->urlQue[i] != url || nth-- != 0) continue;
      s->EraseQueued(i);
      return true;
    }
  }
  return false;
}
}  // namespace

bool RoomScriptDownloader::endJob(const std::string& url, Kind kind, size_t nth) {
  if (kind == Kind::Post) return EndNth(postSoc, url, nth, true);
  return EndNth(soc, url, nth, !Reverse);
}

RoomScriptDownloader::Tag RoomScriptDownloader::peek(const std::string& url, Kind kind) const {
  auto it = mTags.find(url);
  if (it == mTags.end()) return {};
  const auto found = std::find_if(it->second.begin(), it->second.end(), [kind](const Tag& t) { return t.kind == kind; });
  return found == it->second.end() ? Tag {} : *found;
}

// Any other visit number counts as left, even that of a later visit to the same room. Without a
// controller or room nothing is judged stale.
bool RoomScriptDownloader::IsStale(int64_t visit) const {
  return visit >= 0 && controller && controller->parentroom && visit != controller->parentroom->roomVisit;
}

void RoomScriptDownloader::NoteStale(int64_t spot, const std::string& label) {
  Globals::DebugLogCat(Globals::ZIRN,
                       "[STALE] the answer for spot " + std::to_string(spot) + " (" + fw::String::Left(label, 80) +
                           ") came after its room was left: its spots, spot events and alarms are skipped, its "
                           "globals kept",
                       kGreen);
  // The count starts afresh here, so runReceived later reports what this one answer skipped.
  if (controller) controller->staleSkips = 0;
}

// A stale answer goes on to the cached spot alone. The event is raised under both spellings, so a
// handler of either name hears it. The earlier staleRun is put back rather than cleared, for the
// sake of an enclosing run.
void RoomScriptDownloader::executeHTTPRECEIVED(int64_t spot, bool stale) {
  if (!controller || (stale && spot != KeldarController::kCachedSpot)) return;
  const bool was = controller->staleRun;
  controller->staleRun = stale;
  controller->triggerHotspotEvent(spot, "HTTPRECEIVED");
  if (controller) controller->triggerHotspotEvent(spot, "HTTPRECIEVED");
  if (controller) controller->staleRun = was;
}

void RoomScriptDownloader::ErrorEvent(const std::string& url) {
  const std::string& asked = AskedAddressOf(url);
  // Taken before the stale test and the event, so the place is free in both cases, also for a
  // handler that asks again.
  const Tag t = take(asked, answering(asked));
  if (IsStale(t.visit)) {
    NoteStale(t.spot, "HTTPERROR");
    return;
  }
  if (controller) controller->triggerHotspotEvent(t.spot, "HTTPERROR");
}

void RoomScriptDownloader::PostProgressEvent(const std::string& url, int64_t sent, uint64_t left) {
  bytesDone = sent;
  bytesLeft = int64_t(left);
  const Tag t = peek(url, Kind::Post);
  if (!IsStale(t.visit) && controller) controller->triggerHotspotEvent(t.spot, "HTTPSENDPROGRESS");
}

void RoomScriptDownloader::ProgressEvent(const std::string& url, uint64_t received, uint64_t total) {
  bytesDone = int64_t(received);
  bytesLeft = int64_t(total);
  const Tag t = peek(url, answering(url));
  if (!IsStale(t.visit) && controller) controller->triggerHotspotEvent(t.spot, "HTTPRECEIVEPROGRESS");
}

// Runs the list that unhandledContents holds after the handlers; without one, as after a parse
// error, nothing runs. The previous script kind and spot are put back at the end, so that an
// enclosing run goes on as what it was.
void RoomScriptDownloader::runReceived(int64_t spot, bool stale) {
  auto& contents = KeldarZirnModule::unhandledContents;
  if (!controller || !controller->scriptManager || !contents.isList()) return;
  KeldarController& kc = *controller;
  ZirnRef<ZirnTokenList> list = contents.list;
  const bool room = kc.isRoomScript();
  const int64_t last = kc.lastParsedSpotid;
  kc.setIsRoomScript(true);
  kc.lastParsedSpotid = spot;
  auto ctx = zirnMake<KeldarZirnExecutionContext>(kc.scriptManager.get());
  ctx->hotspotId = spot;
  kc.cantEscape = cantEscape;
  const bool wasStale = kc.staleRun;
  kc.staleRun = stale;
  kc.scriptManager->executeTokenListWithContext(*list, *ctx);
  kc.staleRun = wasStale;
  kc.cantEscape = false;
  if (stale && kc.staleSkips > 0)
    Globals::DebugLogCat(Globals::ZIRN, "[STALE] " + std::to_string(kc.staleSkips) + " spots/alarms of the room left not made",
                         kGreen);
  if (!ctx->contextInUse()) ctx->Destructor();
  kc.setIsRoomScript(room);
  kc.lastParsedSpotid = last;
}

void RoomScriptDownloader::ReceivedPageEvent(const std::string& content, const std::string& url,
                                             const std::string& fileName, const std::string& type,
                                             const std::string& subtype) {
  // A redirected answer comes under its final address; its spot is found by the one asked.
  const std::string& asked = AskedAddressOf(url);
  const Tag t = take(asked, answering(asked));
  const bool stale = IsStale(t.visit);
  if (stale) NoteStale(t.spot, fileName);
  if (!controller || !controller->parentroom) return;
  auto& contents = KeldarZirnModule::unhandledContents;
  // Emptied first, so that a failed parse below does not leave an earlier answer's content for
  // this one.
  contents = {};
  controller->parentroom->chatstr = fileName;
  if (Same(type, "image")) {
    // A picture for a left room is dropped unsaved, unlike a sound, which is still stored below.
    if (stale) return;
    contents = { content, {} };
    executeHTTPRECEIVED(t.spot, false);
    // The handler may rename the file (FILENAME), replace the bytes or cancel by emptying CONTENTS.
    if (controller && controller->parentroom && !fileName.empty() && !contents.isList() && !contents.text.empty())
      saveImage(controller->parentroom->chatstr, contents.text);
  } else if (Same(type, "audio")) {
    contents = { content, {} };
    executeHTTPRECEIVED(t.spot, stale);
    if (controller && controller->parentroom && !fileName.empty() && !contents.isList() && !contents.text.empty())
      saveSound(controller->parentroom->chatstr, contents.text);
  } else if (Same(type, "text") && (Same(subtype, "zirnscript") || Same(subtype, "zirn"))) {
    tokenize(content);
    executeHTTPRECEIVED(t.spot, stale);
    runReceived(t.spot, stale);
  } else if (Same(type, "text") && Same(subtype, "html")) {
    contents = { content, {} };
    executeHTTPRECEIVED(t.spot, stale);
    // A handler that empties the text keeps the page from being shown.
    if (!KeldarZirnModule::unhandledContents.text.empty()) LoadIEpage(fileName, content, url);
  } else {
    contents = { content, {} };
    executeHTTPRECEIVED(t.spot, stale);
  }
}

void defaultScriptDownloader::Event_ReceivedHeaders(const HTTPHeaders& headers, const std::string&,
                                                    const std::string&, const std::string&, const std::string&) {
  if (!controller || !controller->parentroom) return;
  auto found = headers.find("roomidscriptlist");
  const std::string list = found == headers.end() ? std::string() : found->second;
  // A header of "12,40,7" is cut at its commas into three entries, which replace the whole earlier
  // list.
  controller->parentroom->roomids = fw::String::Split(list, ",");
}
