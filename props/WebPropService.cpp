// The web prop service's sockets and the room's batch timer: request framing, headers,
// the error throttle, the lookup and its reply, the registration and its reply.
#include "props/WebPropService.h"

#include <algorithm>
#include <cmath>

#include "core/Declares.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/ScriptHosts.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "net/HTTPUtils.h"
#include "net/TransferText.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Exceptions.h"
#include "platform/base/OutOfMemoryException.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "platform/data/JSONItem.h"
#include "props/GETprops.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/PropRooms.h"

namespace WEBpropSTUFF {
// The tick count of the last notice that was let through; 0 before the first one.
int64_t lastErrorTicks = 0;
// Replaces the tick clock when set; while empty, fw::Ticks is used.
std::function<int64_t()> Ticks;
}  // namespace WEBpropSTUFF

namespace {
constexpr fw::Color kErrorRed = fw::Color::RGB(0xAA, 0x00, 0x00);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0x88, 0x00);

int64_t ticks() { return WEBpropSTUFF::Ticks ? WEBpropSTUFF::Ticks() : fw::Ticks(); }

// One window for every socket of every room.
bool throttleAllows() { return WebProps::NoticeDue(WEBpropSTUFF::lastErrorTicks, ticks()); }

// The whole value has to match apart from letter case, so a content type with a parameter after it
// does not count as JSON and the reply is not read.
bool isJSON(const HTTPHeaders& headers) {
  auto it = headers.find("Content-Type");
  return it != headers.end() && fw::String::Lowercase(it->second) == "application/json";
}

// Takes off one entry at most and leaves the list alone when the id is not in it, so releasing an
// id that is already off does no harm.
void removeFirst(std::vector<int64_t>& list, int64_t id) {
  auto it = std::find(list.begin(), list.end(), id);
  if (it != list.end()) list.erase(it);
}

// Members of a reply element: a missing or null member gives the default; one of another
// type, or a number outside lo..hi (checked before any cast), raises, and the element is
// skipped.
int64_t intMember(const fw::JSONItem& o, const char* name, int64_t fallback, int64_t lo = INT64_MIN,
                  int64_t hi = INT64_MAX) {
  if (!o.HasName(name)) return fallback;
  int64_t value = 0;
  switch (o.TypeOf(name)) {
    case fw::JSONItem::Type::Null: return fallback;
    case fw::JSONItem::Type::Integer: value = o.Value(name).IntegerValue(); break;
    case fw::JSONItem::Type::Double: {
      // Fractions are cut towards zero: 3.9 gives 3 and −3.9 gives −3.
      const double d = std::trunc(o.Value(name).DoubleValue());
      // 2^63 is exactly representable; anything from it up, below -2^63 or NaN has no int64.
      if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw fw::OutOfBoundsException(std::string("\"") + name + "\" is out of range");
      value = int64_t(d);
      break;
    }
    default: throw fw::TypeMismatchException(std::string("\"") + name + "\" is no number");
  }
  // The limits let callers narrow the result without losing bits: with an upper limit of 32767, a
  // speed of 40000 raises here instead of turning negative in 16 bits.
  if (value < lo || value > hi) throw fw::OutOfBoundsException(std::string("\"") + name + "\" is out of range");
  return value;
}
// Prop ids travel as 32-bit numbers, written signed or unsigned; checksums are unsigned 32-bit;
// offsets and the speed are stored in 16 bits.
constexpr int64_t kIdLo = INT32_MIN, kIdHi = UINT32_MAX, kCrcHi = UINT32_MAX;
constexpr int64_t kShortLo = INT16_MIN, kShortHi = INT16_MAX;
// Missing and null both mean false. A text such as "true" raises, and the reply loops then skip
// the element.
bool boolMember(const fw::JSONItem& o, const char* name) {
  if (!o.HasName(name) || o.TypeOf(name) == fw::JSONItem::Type::Null) return false;
  if (o.TypeOf(name) != fw::JSONItem::Type::Boolean) throw fw::TypeMismatchException("no boolean");
  return o.Value(name).BooleanValue();
}
std::string textMember(const fw::JSONItem& o, const char* name) {
  if (!o.HasName(name) || o.TypeOf(name) == fw::JSONItem::Type::Null) return {};
  if (o.TypeOf(name) != fw::JSONItem::Type::String) throw fw::TypeMismatchException("no text");
  return o.Value(name).StringValue();
}
// The value's own text: a number in decimal (a fraction as its integer part), a text as it stands.
std::string textOf(const fw::JSONItem& o, const char* name) {
  if (!o.HasName(name)) return {};
  switch (o.TypeOf(name)) {
    case fw::JSONItem::Type::String: return o.Value(name).StringValue();
    case fw::JSONItem::Type::Integer: return std::to_string(o.Value(name).IntegerValue());
    case fw::JSONItem::Type::Double: return std::to_string(intMember(o, name, 0));
    default: return {};
  }
}
// No value means the member is missing or null, which the caller handles itself; a member of
// another type raises.
std::optional<fw::JSONItem> objectMember(const fw::JSONItem& o, const char* name) {
  if (!o.HasName(name) || o.TypeOf(name) == fw::JSONItem::Type::Null) return std::nullopt;
  if (o.TypeOf(name) != fw::JSONItem::Type::Object) throw fw::TypeMismatchException("no object");
  return o.Child(name);
}
// The top-level object and its "props" array, or nothing.
std::optional<std::pair<fw::JSONItem, fw::JSONItem>> replyProps(const std::string& content) {
  if (content.empty()) return std::nullopt;
  try {
    fw::JSONItem top = fw::JSONItem::Parse(content);
    if (top.IsArray() || !top.HasName("props") || top.TypeOf("props") != fw::JSONItem::Type::Array) return std::nullopt;
    // The top object goes along because the callers also read the reply's address from it, img_url
    // for a lookup and upload_url for a registration.
    return std::make_pair(top, top.Child("props"));
  } catch (const fw::RuntimeException&) {
    return std::nullopt;
  }
}

// Two hexadecimal digits a byte, first byte first; stops at the first pair that is no byte.
std::string hexBytes(const std::string& hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) break;
    out += char(hi << 4 | lo);
  }
  return out;
}

}  // namespace

// One bar serves the uploads of all rooms. Its callbacks may be empty, so they are tested before
// each call.
WebPropUploadBar& UploadBar() {
  static WebPropUploadBar bar;
  return bar;
}

// The scheme is compared in lower case. Another scheme is refused without a log line, while a
// refused host is logged with the address cut to 96 bytes.
bool WebProps::IsWebAddress(const std::string& url, const std::string& serviceBase) {
  const std::string lower = fw::String::Lowercase(url);
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return false;
  if (Globals::IsAllowedScriptHost(url, Globals::ScriptHostOf(serviceBase))) return true;
  Globals::AppendCrashLog("SEC", "prop service address refused (a private host): " + fw::CutUTF8(url, 96));
  return false;
}

void WebProps::GuardConnections(HTTPFileManager& manager, const std::string& chatServerAddress) {
  // The chat address is captured by value, as the manager keeps this check and calls it after the
  // present function has returned. The address tested is that of the connection itself, which a
  // check of the URL's host name alone does not cover.
  manager.ConnectAllowed = [chatServerAddress](const std::string& host, const std::string& address) {
    if (Globals::ScriptAddressAllowed(address, chatServerAddress)) return true;
    Globals::AppendCrashLog("SEC", "prop service connection refused (a private address): " + fw::CutUTF8(host, 96) +
                                       " -> " + address);
    return false;
  };
}

// The stamp moves only when a notice is allowed, so steady errors still give one notice per
// window. After a notice at 400000 the next is due from 700001 on.
bool WebProps::NoticeDue(int64_t& lastTicks, int64_t now) {
  if (now <= lastTicks + 300000) return false;
  lastTicks = now;
  return true;
}

void WebProps::Reset() {
  WEBpropSTUFF::lastErrorTicks = 0;
  WEBpropSTUFF::Ticks = nullptr;
  UploadBar() = WebPropUploadBar {};
  webPROP::ResetGuard();
  webPROP::Ticks = nullptr;
}

// ================================================================ the socket

propSoc::propSoc(std::weak_ptr<WebPropLink> room) : parentroom(std::move(room)) {}

// Ids still listed in the room would be taken as under way and left out of later requests, so they
// come off the list when the socket goes, whether or not an answer came.
propSoc::~propSoc() { releaseIds(); }

// The link is weak, so a socket may outlive its room; the pointer can be null and has to be
// fetched and tested anew in each callback.
WebPropRoom* propSoc::Room() const {
  auto link = parentroom.lock();
  return link ? link->room : nullptr;
}

void propSoc::releaseIds() {
  WebPropRoom* room = Room();
  if (!room) return;
  auto& under = room->WebQuepids();
  for (size_t i = quepid.size(); i-- > 0;) removeFirst(under, quepid[i]);
  // Ids that were waiting and never sent are released too. An id that stands in both lists, as
  // after Register, is taken off once for each.
  for (size_t i = waitingPIDS.size(); i-- > 0;) removeFirst(under, waitingPIDS[i]);
}

// The callers test the room before they get here. Without one there is neither a chat address nor
// a user key to send, so this raises instead of posting without them.
void propSoc::setHeaders() {
  WebPropRoom* room = Room();
  if (!room) throw fw::NilObjectException("a web prop request without its room");
  WebProps::SetServiceHeaders(requestHeaders, room->WebChatHost(), room->WebChatPort(), room->WebRoomID(),
                              room->WebUserKey());
}

void WebProps::SetServiceHeaders(HTTPHeaders& headers, const std::string& host, int64_t port, int64_t roomId,
                                 const std::string& userKey) {
  headers["Accept-Language"] = Declares::LanguageID();
  headers["Keldar-Address"] = "keldar://" + host + ":" + std::to_string(port) + "/" + std::to_string(roomId);
  // The key goes as stored and is written nowhere else, not to a log either.
  headers["Userkey"] = userKey;
  headers["User-Agent"] = Globals::UserAgent();
  headers["Connection"] = "close";
}

void propSoc::Event_HTTPError(int64_t code) {
  // Code 102 is tested first, so it gives no notice and does not use up the window that
  // throttleAllows would start.
  if (code != 102 && throttleAllows())
    Globals::DebugLogCat(Globals::NET, "[propSoc] " + Strings::errorconnectingpropserver() + ": " + Globals::errormsg(code),
                         kErrorRed);
}

void propSoc::Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                 const std::string& content) {
  // A request for credentials is the client's to answer, no failure of the service.
  if (!TransferText::StatusAccepted(status) && throttleAllows())
    Globals::DebugLogCat(Globals::NET,
                         "[propSoc] " + Strings::errorconnectingpropserver() + ": " + std::to_string(status) + " (" +
                             HTTPUtils::HTTPStatusMeaning(status) + ")",
                         kErrorRed);
  // The page is passed on whatever its status was; the subclass goes by the content type and the
  // shape of the content.
  PageReceived(url, status, headers, content);
}

// ================================================================ the lookup

void propSocGet::POSTGETprops(const std::vector<int64_t>& ids) {
  std::string body = WEBpropSTUFF::JSONprpHeader();
  for (size_t i = 0; i < ids.size(); ++i) {
    quepid.push_back(ids[i]);
    body += "{\"id\":" + std::to_string(ids[i]) + "}";
    if (i + 1 < ids.size()) body += ",";
  }
  body += WEBpropSTUFF::JSONprpFooter();
  WebPropRoom* room = Room();
  if (!room) return;
  SetPostContent(body, "application/json", false);
  setHeaders();
  Post(room->WebServerHTTP() + "webservice/props/get/");
}

void propSocGet::PageReceived(const std::string&, int64_t, const HTTPHeaders& headers, const std::string& content) {
  if (isJSON(headers)) processPOSTGETresponce(content);
}

// Each element stands alone: one that is incomplete or of the wrong type is skipped, and the rest
// are still read. Successful ones start a picture download; refused ones may be asked for again.
void propSocGet::processPOSTGETresponce(const std::string& content) {
  WebPropRoom* room = Room();
  if (!room) return;  // the tab has gone: nothing to show the props in
  auto reply = replyProps(content);
  if (!reply) return;
  auto& [top, props] = *reply;
  std::string imgURL;
  try {
    imgURL = textMember(top, "img_url");
  } catch (const fw::RuntimeException&) {
    // With no usable base the address built below is the bare id, which IsWebAddress refuses.
    // Nothing is downloaded then, but failed and restricted elements are still handled.
    imgURL.clear();
  }
  for (int64_t i = 0; i < props.Count(); ++i) {
    try {
      if (props.TypeAt(i) == fw::JSONItem::Type::Null) continue;
      if (props.TypeAt(i) != fw::JSONItem::Type::Object) continue;
      const fw::JSONItem e = props.ChildAt(i);
      const int64_t id = intMember(e, "id", 0, kIdLo, kIdHi);
      const bool success = boolMember(e, "success");
      if (success) {
        const auto crc = uint32_t(intMember(e, "crc", 0, 0, kCrcHi));
        auto size = objectMember(e, "size");
        if (!size) continue;
        const int64_t w = intMember(*size, "w", 0), h = intMember(*size, "h", 0);
        // Sides of 1 to 220 pixels are accepted; anything else drops the element before a download
        // starts.
        if (w <= 0 || h <= 0 || w > 220 || h > 220) continue;
        // Two bytes, low byte first; missing bytes read as 0.
        std::string bytes = hexBytes(textMember(e, "flags"));
        // The padding keeps short texts readable: "04" becomes the bytes 04 00 and so 4, while
        // "0008" becomes 0x0800. retrieve2upload writes the flags in the same order.
        bytes.resize(2, '\0');
        const int64_t flags = StringUtils::Ascii2Short(bytes, true);
        auto offsets = objectMember(e, "offsets");
        if (!offsets) continue;
        const int64_t x = intMember(*offsets, "x", 0, kShortLo, kShortHi);
        const int64_t y = intMember(*offsets, "y", 0, kShortLo, kShortHi);
        // There is no lower limit, because anything below 1 is turned into 100 when the record is
        // filled; above 32767 the element is skipped.
        const int64_t speed = intMember(e, "speed", 100, INT64_MIN, kShortHi);
        const std::string name = textMember(e, "name");
        const std::string address = imgURL + std::to_string(id);
        // Only the service's own web addresses are fetched, never a local file or the like.
        if (WebProps::IsWebAddress(address, room->WebServerHTTP())) {
          auto& gp = room->WebDownloader();
          // The downloader is made on first use and then kept by the room for later replies.
          if (!gp) gp = std::make_shared<GETprops>();
          // Set at every use: a picture that fails to arrive is asked for again in this
          // room, the one the prop cache knows as the same object.
          gp->parentroom = dynamic_cast<PropRoom*>(room);
          // Set again at each use, so the check knows the chat server address the room has now.
          WebProps::GuardConnections(*gp, room->WebChatAddress());
          auto record = std::make_shared<webPROP>();
          record->id = id;
          record->crc = crc;
          record->width = w;
          record->height = h;
          record->flag = int16_t(flags);
          record->x = x;
          record->y = y;
          record->name = name;
          record->speedPercent = speed < 1 ? 100 : speed;
          gp->DownloadProp(address, record);
        }
      } else if (PropM::FindBagProp(int32_t(id), 0) < 0 && PropM::propinuse(id)) {
        // This has to come before the new request, since queryPROPrequest drops ids that are still
        // listed as under way.
        removeFirst(room->WebQuepids(), id);
        if (!boolMember(e, "restricted")) room->WebRequestPWSprop(id, 2000);
      }
      // Reached after a refused element and also after a successful one that passed the checks
      // above. Dropping the id from both sets removes the room's record of having dealt with it.
      if (boolMember(e, "restricted")) {
        room->WebAlreadyDL().erase(id);
        room->WebAlready().erase(id);
      }
    } catch (const fw::RuntimeException&) {
      continue;  // an element of the wrong shape: the next one is read
    }
  }
}

// ================================================================ the batch

void PWSrequestTimer::addtorequest(int64_t id, int64_t delay) {
  if (std::find(qpids.begin(), qpids.end(), id) != qpids.end()) return;
  qpids.push_back(id);
  if (RunMode() == Mode::Off) {
    SetPeriod(delay);
    SetRunMode(Mode::Single);
  }
}

void PWSrequestTimer::Event_Action() {
  queryPROPrequest(qpids);
  // Cleared after the request was built, since the socket has its own copy of the ids. The timer
  // must then be off, because addtorequest starts it from that state alone.
  qpids.clear();
  SetRunMode(Mode::Off);
}

// Cuts the list down to the ids worth asking for and marks those as under way in the room. The
// caller's list is changed in place; if nothing is left, no socket is made.
void PWSrequestTimer::queryPROPrequest(std::vector<int64_t>& ids) {
  auto link = parentroom.lock();
  if (!link || !link->room) return;
  WebPropRoom& room = *link->room;
  auto& under = room.WebQuepids();
  // Walking backwards keeps the positions still to be visited valid when an id is erased.
  for (size_t i = ids.size(); i-- > 0;) {
    const int64_t id = ids[i];
    if (std::find(under.begin(), under.end(), id) != under.end()) {
      ids.erase(ids.begin() + int64_t(i));
      continue;
    }
    // Marked before the bag is looked at, so the ways out below that keep the id in the request
    // leave it marked as well.
    under.push_back(id);
    const int64_t k = PropM::FindBagProp(int32_t(id), 0);
    // A prop that is not in the bag, or whose record cannot be reached, stays in the request.
    if (k < 0 || !PropM::PropBagStream || PropM::PropBagStream->IsClosed() || k >= int64_t(PropM::PBstart.size()))
      continue;
    try {
      if (PropM::simulateQueryPropRequestIOOnNext) {
        PropM::simulateQueryPropRequestIOOnNext = false;
        throw fw::IOException("Synthetic IO 131 from ~crashtest propquery", 131);
      }
      // The flags are the 16-bit number 42 bytes into the record.
      PropM::PropBagStream->SetPosition(PropM::PBstart[size_t(k)] + 42);
      const int64_t flags = PropM::PropBagStream->ReadInt16();
      // A record in the bag with neither bit set needs nothing from the service, so its id leaves
      // the request. The mark was the last entry added, hence pop_back takes off exactly that one.
      // Records with 0x400 or 0x800 are asked for although the bag has them.
      if (!PropM::GetFlag(flags, 0x400) && !PropM::GetFlag(flags, 0x800)) {
        ids.erase(ids.begin() + int64_t(i));
        under.pop_back();
      }
    } catch (const fw::IOException& e) {
      // After a read error the id stays both marked and in the request, so a damaged record does
      // not keep the prop from being asked for.
      Globals::DebugLogCat(Globals::UI,
                           "[queryPROPrequest] IO " + std::to_string(e.ErrorNumber()) + " reading flag for pid=" +
                               std::to_string(id) + "; treating as PNG candidate",
                           kOrange);
    }
  }
  if (ids.empty()) return;
  // Each batch gets a socket of its own, which notes the ids in quepid and takes them off the
  // room's list when it is destroyed.
  auto soc = std::make_shared<propSocGet>(parentroom);
  soc->POSTGETprops(ids);
}

// ================================================================ the registration

void WebProps::Register(std::weak_ptr<WebPropLink> room, const std::vector<int64_t>& waiting) {
  auto soc = std::make_shared<propSocPost>(std::move(room));
  soc->savefave = true;
  // The socket holds the ids it announces, so that they come off the room's list of ids
  // under way when it goes; else none would ever be due again on this connection.
  soc->quepid = waiting;
  // One after another: the first goes alone, the rest wait for its answer and go together.
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
    // POSTNEWprops takes ids from the back, and this loop starts with the last. For 1, 2, 3 the 3
    // is posted alone; 2 and then 1 are put in front while sentget blocks further posts, and both
    // go in one request after the answer. If 3 gives no item, sentget stays false and 2 is tried
    // at once.
    soc->waitingPIDS.insert(soc->waitingPIDS.begin(), *it);
    soc->POSTNEWprops();
  }
}

// Builds the JSON object that announces one bag prop. An empty text means there is nothing to
// announce: no such record, a closed bag, a prop with neither format bit, or a failed read. The
// caller then leaves the id out, and one bad record does not stop the others.
std::string propSocPost::retrieve2upload(int64_t id) {
  const int64_t k = PropM::FindBagProp(int32_t(id), 0);
  if (k < 0 || !PropM::PropBagStream || PropM::PropBagStream->IsClosed() || k >= int64_t(PropM::PBstart.size()))
    return {};
  try {
    auto& d = *PropM::PropBagStream;
    const int64_t start = PropM::PBstart[size_t(k)];
    d.SetPosition(start + 42);
    const int64_t flags = d.ReadInt16();
    const bool advanced = flags & 0x800;
    // Just the two formats are announced: 0x800 goes out as webp and 0x400 as png. When both bits
    // are set, webp wins.
    if (!advanced && !(flags & 0x400)) return {};
    d.SetPosition(start);
    // The bag keeps names in UTF-8.
    std::string raw = Pref::DefineUTF8(d.ReadPString(), fw::TextEncoding::UTF8());
    raw.erase(std::remove(raw.begin(), raw.end(), '\0'), raw.end());  // zero bytes are dropped
    // The name is put between quotes by hand below, so a quote or backslash in it has to be
    // escaped or the whole request would be broken JSON.
    const std::string name = fw::JSONItem::EscapeString(raw);
    d.SetPosition(start + 4888);
    // The four numbers are read one after another from the stream, so their order must match the
    // record: width, height, x offset, y offset. The speed follows directly and is read for
    // advanced props alone.
    const int64_t w = d.ReadInt16(), h = d.ReadInt16(), x = d.ReadInt16(), y = d.ReadInt16();
    int64_t speed = advanced ? d.ReadInt16() : 0;
    if (speed <= 0) speed = 100;
    char flagText[8];
    // Low byte first, so 0x0800 is written as "0008", which processPOSTGETresponce reads back as
    // the same number. The mask keeps each half at two digits even when the 16-bit value was read
    // as negative.
    std::snprintf(flagText, sizeof flagText, "%02X%02X", unsigned(flags & 0xFF), unsigned((flags >> 8) & 0xFF));
    std::string item = std::string("{\"format\":\"") + (advanced ? "webp" : "png") + "\",\"name\":\"" + name +
                       "\",\"size\":{\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) +
                       "},\"offsets\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}";
    if (advanced) item += ",\"speed\":" + std::to_string(speed);
    // The id goes out as the caller gave it, while the checksum is the one the bag's index holds
    // for this record.
    item += std::string(",\"flags\":\"") + flagText + "\",\"id\":" + std::to_string(id) +
            ",\"crc\":" + std::to_string(PropM::PBcrc[size_t(k)]) + "}";
    if (advanced)
      Globals::DebugLogCat(Globals::WEB,
                           "[webp] retrieve2upload: advanced prop id=" + std::to_string(id) + " dims=" +
                               std::to_string(w) + "x" + std::to_string(h) + " speed=" + std::to_string(speed) + "%",
                           kGreen);
    return item;
  } catch (const fw::IOException& e) {
    // Logged and then treated like a prop with nothing to announce, as the empty text below is
    // returned.
    Globals::AppendCrashLog("BAG", "retrieve2upload: IO " + std::to_string(e.ErrorNumber()) + " on prop id=" +
                                       std::to_string(id) + ", skipped");
  } catch (const std::exception&) {
    Globals::AppendCrashLog("BAG", "retrieve2upload: unknown error on prop id=" + std::to_string(id) + ", skipped");
  }
  return {};
}

void propSocPost::POSTNEWprops() {
  // One request at a time on this socket: until PageReceived clears the flag, new ids simply stay
  // in waitingPIDS.
  if (sentget) return;
  std::vector<std::string> items;
  // Empties the whole list, also of ids that give no item, so those are not tried again here. They
  // remain in quepid and are released with the socket.
  while (!waitingPIDS.empty()) {
    const int64_t id = waitingPIDS.back();
    waitingPIDS.pop_back();
    std::string item = retrieve2upload(id);
    if (!item.empty()) items.push_back(std::move(item));
  }
  // Returning before sentget is set leaves the socket free for the next call.
  if (items.empty()) return;
  WebPropRoom* room = Room();
  if (!room) return;
  sentget = true;
  std::string body = WEBpropSTUFF::JSONprpHeader();
  // The comma goes in front of all items but the first, so skipped props leave no gap in the
  // array.
  for (size_t i = 0; i < items.size(); ++i) body += (i ? "," : "") + items[i];
  body += WEBpropSTUFF::JSONprpFooter();
  SetPostContent(body, "application/json", false);
  setHeaders();
  Post(room->WebServerHTTP() + "webservice/props/new/");
}

void propSocPost::PageReceived(const std::string&, int64_t, const HTTPHeaders& headers, const std::string& content) {
  // A reply that is not JSON uploads nothing, but the ids still waiting get their turn all the
  // same.
  if (isJSON(headers)) processPOSTNEWresponce(content);
  if (!waitingPIDS.empty()) {
    sentget = false;
    POSTNEWprops();
  } else {
    ShutDown(false);
  }
}

// The service's answer to the announcement: for each prop it accepts, the picture data is read
// from the bag and handed to the uploader; a restricted prop is taken off the user instead. A
// failure with one element leaves the others untouched.
void propSocPost::processPOSTNEWresponce(const std::string& content) {
  WebPropRoom* room = Room();
  if (!room) return;
  auto reply = replyProps(content);
  if (!reply) return;
  auto& [top, props] = *reply;
  auto& uploader = room->WebUploader();
  // The uploader is made once and kept by the room, while its connection check is renewed for each
  // reply.
  if (!uploader) uploader = std::make_shared<POSTprop>();
  WebProps::GuardConnections(*uploader, room->WebChatAddress());
  std::string uploadURL;
  try {
    uploadURL = textMember(top, "upload_url");
  } catch (const fw::RuntimeException&) {
    uploadURL.clear();
  }
  // Posting goes only to the service's web address, never to a file or another scheme.
  const bool mayUpload = WebProps::IsWebAddress(uploadURL, room->WebServerHTTP());
  for (int64_t i = 0; i < props.Count(); ++i) {
    int64_t id = 0;
    try {
      if (props.TypeAt(i) != fw::JSONItem::Type::Object) continue;
      const fw::JSONItem e = props.ChildAt(i);
      id = intMember(e, "id", 0, kIdLo, kIdHi);
      const auto crc = uint32_t(intMember(e, "crc", 0, 0, kCrcHi));
      // Handled before the bag lookup, so it works even when the bag no longer has the record. The
      // id leaves the room's sets and its list of ids under way, the prop is taken off, and a line
      // in the chat tells the user.
      if (boolMember(e, "restricted")) {
        room->WebAlready().erase(id);
        room->WebAlreadyDL().erase(id);
        removeFirst(room->WebQuepids(), id);
        room->WebRemoveWornProp(id);
        room->WebChatLine(Strings::sorrynoprop());
        continue;
      }
      // The service may write the id unsigned; the casts give the signed 32-bit form, so
      // 4294967295 is looked up as −1. The checksum from the reply goes into the lookup, where the
      // announcement passed 0.
      const int64_t k = PropM::FindBagProp(int32_t(uint32_t(id)), crc);
      if (k < 0 || !PropM::PropBagStream || PropM::PropBagStream->IsClosed() || k >= int64_t(PropM::PBstart.size()))
        continue;
      try {
        if (PropM::simulatePOSTNewIOOnNext) {
          PropM::simulatePOSTNewIOOnNext = false;
          throw fw::IOException("Synthetic IO 131 from ~xt postresp", 131);
        }
        auto& d = *PropM::PropBagStream;
        const int64_t start = PropM::PBstart[size_t(k)];
        d.SetPosition(start + 42);
        const int64_t flags = d.ReadInt16();
        const bool advanced = flags & 0x800;
        if (!advanced && !(flags & 0x400)) continue;
        const char* kind = advanced ? "advanced" : "custompng";
        // The 32-bit length stands at 4884, the sizes, offsets and speed from 4888 on, and the
        // picture data begins at 4900.
        d.SetPosition(start + 4884);
        int64_t length = d.ReadInt32();
        if (PropM::simulatePropBagCorruptPayloadOnNext) {
          PropM::simulatePropBagCorruptPayloadOnNext = false;
          length = 2147483647;
        }
        // Checked before the read, since the length comes from the file and would decide how much
        // memory is taken. The data must also end inside the bag: a record at 10000 with 500 bytes
        // needs a file of at least 15400.
        if (length < 1 || length > PropM::kMaxRecordBytes || d.Length() < start + 4900 + length) {
          Globals::AppendCrashLog("BAG", "processPOSTNEWresponce: corrupt length=" + std::to_string(length) + " for " +
                                             kind + " prop id=" + std::to_string(id) + ", upload skipped");
          Globals::DebugLogCat(Globals::UI,
                               std::string("[BAG] processPOSTNEWresponce skipped ") + kind + " prop id=" +
                                   std::to_string(id) + " (corrupt length=" + std::to_string(length) + ")",
                               kOrange);
          continue;
        }
        // Tested after the length check, so a corrupt record is logged even when no upload may
        // follow.
        if (!mayUpload) continue;
        d.SetPosition(start + 4900);
        const std::string payload = d.Read(length);
        // The id goes back as the text or number the service itself wrote, not in the signed form
        // used for the bag.
        uploader->upload(textOf(e, "id"), textOf(e, "crc"), uploadURL, payload);
        if (advanced)
          Globals::DebugLogCat(Globals::WEB,
                               "[webp] processPOSTNEWresponce: uploading advanced prop id=" + std::to_string(id) +
                                   " bytes=" + std::to_string(length),
                               kGreen);
      } catch (const fw::IOException& err) {
        const std::string text = "processPOSTNEWresponce: IO " + std::to_string(err.ErrorNumber()) + " on prop id=" +
                                 std::to_string(id) + ", upload skipped";
        Globals::AppendCrashLog("BAG", text);
        Globals::DebugLogCat(Globals::UI, "[BAG] " + text, kOrange);
      } catch (const std::exception& err) {
        // Running out of memory on one large prop is logged and skips that prop. Anything else is
        // passed on; a fw::RuntimeException then ends at the handler below, while other types
        // leave the function.
        if (!fw::IsOutOfMemory(err)) throw;
        const std::string text = "processPOSTNEWresponce: OOM on prop id=" + std::to_string(id) + " (msg='" +
                                 err.what() + "'), upload skipped";
        Globals::AppendCrashLog("BAG", text);
        Globals::DebugLogCat(Globals::UI, "[BAG] " + text, kOrange);
      }
    } catch (const fw::RuntimeException&) {
      continue;  // an element of the wrong shape: the next one is read
    }
  }
}

// ================================================================ the upload

POSTprop::POSTprop() { Constructor(); }

void POSTprop::Constructor() {
  maxSockets = 0;
  requestHeaders["User-Agent"] = Globals::UserAgent();
}

// Sends a form with the two fields id and prop, the latter holding the raw picture data. The
// checksum parameter is unnamed because it is not sent.
void POSTprop::upload(const std::string& id, const std::string&, const std::string& url, const std::string& data) {
  auto fields = std::make_shared<fw::Dictionary>();
  fields->SetValue(fw::Variant(std::string("id")), fw::Variant(id));
  fields->SetValue(fw::Variant(std::string("prop")), fw::Variant(data));
  Post(url, fw::Variant::FromObject(fields));
  if (UploadBar().UploadStart) UploadBar().UploadStart();
}

void POSTprop::Event_Connected(const fw::FolderItem&, const std::string&) {
  if (UploadBar().UploadValue) UploadBar().UploadValue(20, false);
}

void POSTprop::Event_PostProgress(const std::string&, int64_t sent, uint64_t left) {
  // Added as doubles because one count is signed and the other unsigned. The value is the rounded
  // percentage less 40: 300 sent with 100 left gives 75 − 40 = 35. With a total of 0 it is −40,
  // which avoids a division by zero.
  const double total = double(sent) + double(left);
  const int64_t value = total > 0 ? int64_t(std::lround(double(sent) * 100.0 / total)) - 40 : -40;
  if (UploadBar().UploadValue) UploadBar().UploadValue(value, true);
}

void POSTprop::Event_ReceivedPage(const std::string& content, const std::string&, const std::string&,
                                  const std::string& mimeType, const std::string&, const HTTPHeaders&) {
  // The type is compared with the short form "json"; a page of another type is not treated as a
  // confirmation.
  if (fw::String::Equals(mimeType, "json")) processCONFIRM_UPLOADresponce(content);
}

void POSTprop::processCONFIRM_UPLOADresponce(const std::string& content) {
  // While postSoc still holds something, the bar is not told that the uploads are done.
  if (postSoc.empty() && UploadBar().UploadDoneSoon) UploadBar().UploadDoneSoon();
  // An empty answer counts as a failed upload and is reported in the room now shown, which need
  // not be the one the prop was sent from. The content is not examined further.
  if (content.empty())
    if (PropRoom* shown = PropM::Rooms().CurrentRoom())
      shown->PropLogLine("Error uploading prop to server.", fw::Color::RGB(0, 0, 0xFF));
  if (UploadBar().UploadValue) UploadBar().UploadValue(100, false);
}

void POSTprop::Event_Error(const fw::FolderItem&, const std::string&, const std::string&, int64_t httpStatus,
                           int64_t errorCode, const HTTPHeaders*) {
  // The bar is hidden whatever the cause, before it is settled whether there is anything to
  // report.
  if (UploadBar().UploadHide) UploadBar().UploadHide();
  std::string line;
  // A connection error takes precedence over the HTTP status. With no error code and a good status
  // the line stays empty, and the chat log gets nothing.
  if (errorCode != 0)
    line = "Error uploading prop to server. " + Globals::errormsg(errorCode);
  else if (!HTTPUtils::StatusOK(httpStatus))
    line = "Error uploading prop to server. " + HTTPUtils::HTTPStatusMeaning(httpStatus);
  if (!line.empty())
    if (PropRoom* shown = PropM::Rooms().CurrentRoom()) shown->PropLogLine(line, fw::Color::RGB(0, 0, 0xFF));
}
