/*
 * Takes a decoration through registration, picture upload and local saving. UploadDecoration parks
 * the bytes and the metadata under the id in two maps and posts the registration; the answers
 * return through Event_ReceivedPage or Event_Error, which tell the stages apart by the address
 * alone. A pending entry goes away only once it has been handed to the local store, so a rejected
 * or failed upload stays in the maps. Both event handlers end in answered, which balances the
 * count that send raised.
 */
#include "props/decorations/DecorationUploader.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "net/HTTPUtils.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/data/JSONItem.h"
#include "platform/loop/Loop.h"
#include "props/WebPropService.h"
#include "props/decorations/DecorationJSON.h"
#include "props/decorations/DecorationManager.h"

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0x88, 0x00);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
constexpr fw::Color kBlue = fw::Color::RGB(0x00, 0x00, 0xFF);
void log(const std::string& text, fw::Color c) { Globals::DebugLogCat(Globals::UI, "[DecorationUploader] " + text, c); }
void chat(const std::string& text, fw::Color c) {
  // The line goes to the room DecorationManager reports as shown, which need not be the one this
  // uploader is bound to; without one it is dropped.
  if (DecorationRoom* room = DecorationManager::ShownDecorationRoom()) room->DecoLog(text, c);
}
bool contains(const std::string& url, const char* part) {
  return fw::String::Lowercase(url).find(part) != std::string::npos;
}
// The host of an address, lower-cased; "" when it names none.
std::string hostOf(const std::string& url) {
  std::string s = fw::String::Lowercase(url);
  const size_t scheme = s.find("://");
  if (scheme == std::string::npos) return {};
  s = s.substr(scheme + 3);
  s = s.substr(0, s.find_first_of("/?#"));
  if (const size_t at = s.rfind('@'); at != std::string::npos) s = s.substr(at + 1);
  if (!s.empty() && s[0] == '[') return s.substr(0, s.find(']') + 1);
  return s.substr(0, s.find(':'));
}
}  // namespace

// While the object is being built the virtual call reaches this class's Constructor, even if a
// derived class overrides it.
DecorationUploader::DecorationUploader(std::weak_ptr<DecorationLink> room) : parentroom(std::move(room)) {
  Constructor();
}

void DecorationUploader::Constructor() {
  HTTPFileManager::Constructor();
  maxSockets = 3;
  pageSizeLimit = 5242880;
  requestHeaders["User-Agent"] = Globals::UserAgent();
}

DecorationRoom* DecorationUploader::Room() const {
  auto link = parentroom.lock();
  return link ? link->room : nullptr;
}

int64_t DecorationUploader::CorrelationId(const std::string& url) {
  // For "new/?id=42&x=1" the match is at the "?", four characters on begins "42&x=1", and the cut
  // at "&" leaves "42".
  const size_t at = fw::String::Lowercase(url).find("?id=");
  if (at == std::string::npos) return 0;
  std::string rest = url.substr(at + 4);
  rest = rest.substr(0, rest.find('&'));
  return DecorationJSON::LeadingNumber(rest);
}

bool DecorationUploader::KeyGoesTo(const std::string& url, const std::string& serverhttp) {
  const std::string host = hostOf(url);
  // Two addresses without a host would both give "" and compare equal, so an empty host is refused
  // first.
  return !host.empty() && host == hostOf(serverhttp);
}

// The headers belong to the uploader and last from one post to the next, so they are set again
// before each send. Both callers have already made sure of the room.
void DecorationUploader::setDecoHeaders(bool withKey) {
  DecorationRoom* room = Room();
  if (!room) return;
  WebProps::SetServiceHeaders(requestHeaders, room->DecoChatHost(), room->DecoChatPort(), room->DecoRoomID(),
                              room->DecoUserKey());
  // The key is the user's own: it goes to the chat server's web host and nowhere else.
  if (!withKey) requestHeaders.erase("Userkey");
}

void DecorationUploader::send(const std::string& url, const fw::Variant& content) {
  // Counted before the post, so that an answer arriving while Post still runs would find its
  // request in the count.
  ++mInFlight;
  if (!mSelf) {
    try {
      // Throws when no shared_ptr owns the uploader; the post then goes out without the self-hold,
      // and the owner must keep the object alive.
      mSelf = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
    }
  }
  Post(url, content);
}

void DecorationUploader::answered() {
  if (mInFlight > 0) --mInFlight;
  // With two requests in flight the first answer lowers the count to 1 and the hold stays. The
  // last one moves mSelf out, which leaves it empty, so a send before the next loop turn takes a
  // new hold.
  if (mInFlight > 0 || !mSelf) return;
  // Let go once this answer's handler has returned.
  auto self = std::move(mSelf);
  fw::CallLater(0, [self] {});
}

void DecorationUploader::UploadDecoration(int64_t id, const std::string& crc, const std::string& name,
                                          const std::string& format, const std::string& uploader,
                                          const std::string& bytes) {
  if (id <= 0 || bytes.empty()) return;
  DecorationRoom* room = Room();
  if (!room) return;
  // A second upload of the same id replaces what was pending for it.
  pendingPNGs[id] = bytes;
  pendingMeta[id] = Meta {crc, name, format, uploader};
  std::string wire = fw::String::Lowercase(format);
  // The service is told either png or webp: "WEBP" goes out as webp, an empty or other format as
  // png. Meta keeps the caller's spelling for the local save.
  if (wire != "png" && wire != "webp") wire = "png";
  using StringUtils::escapeJsonString;
  const std::string body = "{\"decorations\":[{\"id\":" + std::to_string(id) + ",\"crc\":\"" + escapeJsonString(crc) +
                           "\",\"format\":\"" + wire + "\",\"name\":\"" + escapeJsonString(name) +
                           "\",\"uploader\":\"" + escapeJsonString(uploader) + "\"}]}";
  setDecoHeaders(true);
  // The id is repeated in the address because the handlers of both the answer and an error read it
  // back from there with CorrelationId.
  send(room->DecoServerHTTP() + "webservice/decorations/new/?id=" + std::to_string(id), fw::Variant(body));
}

void DecorationUploader::Event_ReceivedPage(const std::string& content, const std::string& url, const std::string&,
                                            const std::string&, const std::string&, const HTTPHeaders&) {
  // The handler runs before answered: a registration answer that starts one upload raises the
  // count from 1 to 2, and answered brings it back to 1, so the hold is not dropped in between.
  if (contains(url, "/decorations/new/")) handleMetaResponse(content, CorrelationId(url));
  else if (contains(url, "/decorations/upload/")) handleUploadConfirm(content);
  answered();
}

void DecorationUploader::storePending(int64_t id) {
  // Callers must have found the id in both maps, since operator[] would add empty entries for a
  // missing one and an empty picture would be saved.
  const Meta meta = pendingMeta[id];
  const std::string bytes = pendingPNGs[id];
  DecorationManager::SaveLocal(id, meta.crc, meta.name, meta.uploader, bytes, meta.format.empty() ? "png" : meta.format);
  pendingPNGs.erase(id);
  pendingMeta.erase(id);
}

void DecorationUploader::handleMetaResponse(const std::string& content, int64_t correlationId) {
  if (content.empty()) {
    chat("Decoration server returned empty meta response", kBlue);
    return;
  }
  // The answer has two readings. An upload address with a non-empty decorations list asks for
  // pictures; any other object means the service already has the decoration, which is then saved
  // at once under the id from the request's address.
  const auto parsed = DecorationJSON::Object(content);
  if (!parsed) return;
  const fw::JSONItem& top = *parsed;
  const std::string uploadURL = DecorationJSON::Text(top, "upload_url");
  const bool listed = top.HasName("decorations") && top.TypeOf("decorations") == fw::JSONItem::Type::Array;
  if (listed && !uploadURL.empty() && top.Child("decorations").Count() > 0) {
    // The address comes from the service: only the web, and the key only to our own host.
    DecorationRoom* room = Room();
    // A refusal leaves the entry pending and saves nothing.
    if (!room || !WebProps::IsWebAddress(uploadURL, room->DecoServerHTTP())) {
      log("refused upload_url \"" + uploadURL + "\"", kOrange);
      return;
    }
    const bool withKey = room && KeyGoesTo(uploadURL, room->DecoServerHTTP());
    WebProps::GuardConnections(*this, room->DecoChatAddress());
    const fw::JSONItem list = top.Child("decorations");
    for (int64_t i = 0; i < list.Count(); ++i) {
      if (list.TypeAt(i) != fw::JSONItem::Type::Object) continue;
      const int64_t id = DecorationJSON::LeadingNumber(DecorationJSON::Text(list.ChildAt(i), "id"));
      auto bytes = pendingPNGs.find(id);
      // Only ids still pending here are posted, each in a request of its own to the same address.
      // The entries stay in the maps until handleUploadConfirm sees the service's answer.
      if (id <= 0 || bytes == pendingPNGs.end()) continue;
      auto fields = std::make_shared<fw::Dictionary>();
      fields->SetValue(fw::Variant(std::string("id")), fw::Variant(std::to_string(id)));
      fields->SetValue(fw::Variant(std::string("deco")), fw::Variant(bytes->second));
      setDecoHeaders(withKey);
      send(uploadURL, fw::Variant::FromObject(fields));
    }
    return;
  }
  if (correlationId > 0 && pendingMeta.count(correlationId) && pendingPNGs.count(correlationId)) {
    log("server already had id=" + std::to_string(correlationId) + " (writing local .dat)", kGreen);
    storePending(correlationId);
  } else {
    log("server already had this deco but correlationId=" + std::to_string(correlationId) +
            " missing in pending, cannot write .dat",
        kOrange);
  }
}

void DecorationUploader::handleUploadConfirm(const std::string& content) {
  if (content.empty()) return;
  const auto parsed = DecorationJSON::Object(content);
  if (!parsed) return;
  const fw::JSONItem& top = *parsed;
  if (!DecorationJSON::Bool(top, "success")) {
    chat("Decoration upload rejected by server: " + DecorationJSON::Text(top, "error"), kBlue);
    return;
  }
  const int64_t id = DecorationJSON::LeadingNumber(DecorationJSON::Text(top, "id"));
  // The id comes from the answer itself, not from the address. A repeated confirmation finds
  // nothing pending and ends here.
  if (id < 1 || !pendingMeta.count(id) || !pendingPNGs.count(id)) return;
  const size_t size = pendingPNGs[id].size();
  const Meta meta = pendingMeta[id];
  DecorationManager::SaveLocal(id, meta.crc, meta.name, meta.uploader, pendingPNGs[id],
                               meta.format.empty() ? "png" : meta.format);
  chat("Decoration uploaded successfully (id=" + std::to_string(id) + ")", kGreen);
  log("uploaded id=" + std::to_string(id) + " bytes=" + std::to_string(size), kGreen);
  // The others are told only if the decoration is still the room's last one; the user may have
  // changed it while the upload ran.
  if (DecorationRoom* room = DecorationManager::ShownDecorationRoom(); room && room->DecoLastDecoID() == id) room->DecoBroadcast();
  // The picker hooks are optional, so each is tested before it is called.
  if (DecorationManager::PickerVisible && DecorationManager::PickerVisible() && DecorationManager::PickerRefreshList)
    DecorationManager::PickerRefreshList();
  // Erased last, because the save above still reads the bytes from the map.
  pendingPNGs.erase(id);
  pendingMeta.erase(id);
}

void DecorationUploader::Event_Error(const fw::FolderItem&, const std::string& url, const std::string&, int64_t status,
                                     int64_t code, const HTTPHeaders*) {
  const bool touch = contains(url, "/decorations/new/");
  const std::string kind = touch ? "(touch)" : "(upload)";
  // A failed registration goes only to the debug log, a failed upload also to the chat. A nonzero
  // code is reported in preference to the HTTP status.
  if (!touch) {
    if (code != 0) chat("Error uploading decoration: " + Globals::errormsg(code), kBlue);
    else if (!HTTPUtils::StatusOK(status)) chat("Error uploading decoration: " + HTTPUtils::HTTPStatusMeaning(status), kBlue);
  }
  log("error " + kind + " url=" + url + " status=" + std::to_string(status) + " code=" + std::to_string(code), kOrange);
  // Code 102 on a registration is handled like the answer that the service already has the
  // decoration: the pending entry is saved locally. No picture is posted on this path.
  if (touch && code == 102) {
    const int64_t id = CorrelationId(url);
    if (id > 0 && pendingMeta.count(id) && pendingPNGs.count(id)) {
      log("code=102 recovery, writing .dat for id=" + std::to_string(id), kGreen);
      storePending(id);
    }
  }
  answered();
}
