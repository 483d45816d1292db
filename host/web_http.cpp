// HTTPGET, HTTPCANCEL and HTTPPOST: a script's web requests, on the downloader of its kind.
// A name is joined to the server's media address; every address passes the host check
// before anything is queued, and its connections pass the address policy as they are made
// (ScriptDownloader::GuardConnections). The answer reaches the spot that asked.
#include <memory>
#include <string>
#include <utility>

#include "core/Globals.h"
#include "core/ScriptHosts.h"
#include "core/StringUtils.h"
#include "host/HostCommandFrame.h"
#include "host/RoomScriptDownloader.h"
#include "host/ScriptDownloader.h"
#include "host/ScriptHttp.h"
#include "host/pen_commands.h"
#include "script/engine/ZirnMemory.h"
#include "net/NetLog.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnHostTokens.h"

using namespace HostFrame;

namespace {

const fw::Color kGreen = fw::Color::RGB(0, 255, 0);

std::string ClassName(const ZirnRef<ZirnToken>& t) { return t ? t->className() : "nothing"; }

[[noreturn]] void Fail(const std::string& text) { throw ZirnError(text, -1); }

bool IsPlainValue(const ZirnRef<ZirnToken>& t) { return t && dynamic_cast<const VariantToken*>(t.get()); }

// A field's value: the file of a file token (the user chose it with SELECTFILE), else the
// text of any other plain value.
fw::Variant FieldValue(const ZirnRef<ZirnToken>& t) {
  if (t && t->tokenType() == ZirnConstants::FileType) {
    const auto& file = static_cast<const FileToken&>(*t).data;
    return file ? fw::Variant::FromObject(file) : fw::Variant(std::string());
  }
  if (!IsPlainValue(t)) Fail("Expected StringToken, IntegerToken or FileToken but got " + ClassName(t) + " instead.");
  return fw::Variant(t->toString());
}

// The post body of a script's operand, or nil for a file token without a file.
fw::Variant PostBody(const ZirnRef<ZirnToken>& body) {
  if (body->tokenType() == ZirnConstants::HashType) {
    auto fields = std::make_shared<fw::Dictionary>(true);
    if (const auto& hash = static_cast<const HashToken&>(*body).data) {
      // Every field is read and copied before the request may be refused as one too many
      // (texts count as they are copied, the keys here).
      ZirnMemory::addElementsRead(size_t(2 * hash->Count()));
      for (int64_t i = 0; i < hash->Count(); ++i) {
        const ZirnRef<ZirnToken>& value = hash->ValueAt(i);
        std::string key = hash->Key(i).StringValue();
        ZirnMemory::addReading(key.size());
        fields->SetValue(fw::Variant(std::move(key)), FieldValue(value ? value->dereference() : value));
      }
    }
    return fw::Variant::FromObject(fields);
  }
  if (body->tokenType() == ZirnConstants::ArrayType) {
    const auto& elements = static_cast<const ArrayToken&>(*body).data->elements;
    if (elements.size() % 2 != 0)
      Fail("ArrayToken has an odd number of entries, there must be a value for every key.");
    auto fields = std::make_shared<fw::Dictionary>(true);
    ZirnMemory::addElementsRead(elements.size());
    for (size_t k = 0; k < elements.size(); k += 2) {
      const ZirnRef<ZirnToken> name = elements[k] ? elements[k]->dereference() : elements[k];
      const ZirnRef<ZirnToken> value = elements[k + 1] ? elements[k + 1]->dereference() : elements[k + 1];
      if (!IsPlainValue(name)) Fail("Expected StringToken but got " + ClassName(name) + " instead.");
      fields->SetValue(fw::Variant(name->toString()), FieldValue(value));
    }
    return fw::Variant::FromObject(fields);
  }
  if (body->tokenType() == ZirnConstants::FileType) {
    const auto& file = static_cast<const FileToken&>(*body).data;
    return file ? fw::Variant::FromObject(file) : fw::Variant();
  }
  if (!IsPlainValue(body))
    Fail("Expected ArrayToken, HashToken, StringToken, IntegerToken or FileToken but got " + ClassName(body) +
         " instead.");
  return fw::Variant(body->toString());
}

// The request path both commands share: the downloader of the script's kind with its
// default headers, the address, and the host check. Refused: the crash-ring line and
// nothing else, the script is not told. No loader when nothing is to be sent.
struct Request {
  ScriptDownloader* loader { nullptr };
  std::string address;
  int64_t spot { 0 };
  int64_t visit { -1 };
  // The spot and visit that asked go with the next request queued (room scripts only).
  void Tag() const {
    if (loader->isRoomDownloader()) static_cast<RoomScriptDownloader*>(loader)->QueueSpot(spot, visit);
  }
};

Request Prepare(KeldarController* kc, const std::string& name, const char* keyword, int64_t spot) {
  if (!kc || !kc->parentroom) return {};
  TheRoom& room = *kc->parentroom;
  Request r {&kc->initScriptLoader(), StringUtils::isHTTPurl(name) ? name : room.serverhttp + name, spot,
             room.roomVisit};
  r.loader->setGetHeaders();
  if (!Globals::IsAllowedScriptHost(r.address, Globals::ScriptHostOf(room.serverhttp))) {
    Globals::AppendCrashLog("SEC", std::string(keyword) + " blocked private host: " + fw::String::Left(r.address, 96));
    return {};
  }
  return r;
}

// Every script request, to the room's own media host as to any other, is charged to the
// tab's budget; one past it is refused as one past the waiting bound is: its HTTPERROR comes
// no faster than the budget refills, or never while the bound is full.
bool Budgeted(KeldarController& kc, const Request& r, const char* keyword) {
  TheRoom& room = *kc.parentroom;
  if (room.scriptWebRequests.TryCharge()) return true;
  if (room.scriptWebRequests.FullSince(room.scriptWebRefusalNote))
    Globals::DebugLogCat(Globals::NET,
                         std::string("[") + keyword + "] the room's scripts asked for more than " +
                             std::to_string(int64_t(TheRoom::kWebRequestsPerMinute)) +
                             " pages a minute: more get HTTPERROR at the budget's pace",
                         kGreen);
  r.Tag();
  r.loader->Refuse(r.address);
  return false;
}

// `charged`: false only for a request the user made (an address dropped on the room).
void Get(KeldarController* kc, const std::string& name, int64_t spot, bool charged = true) {
  const Request r = Prepare(kc, name, "HTTPGET", spot);
  if (!r.loader || (charged && !Budgeted(*kc, r, "HTTPGET"))) return;
  std::string shown = NetLog::Shown(r.address);
  if (fw::String::Trim(name).empty()) shown += "  <- the script asked for an EMPTY name";
  Globals::DebugLogCat(Globals::NET, "[HTTPGET] " + fw::String::Left(shown, 200), kGreen);
  r.Tag();
  r.loader->DownloadPage(r.address, true);
}

// name HTTPGET
void HttpGet(ZirnExecutionContext& c) {
  const std::string name = PopText(c);
  Get(Controller(c), name, HotspotId(c));
}

// HTTPCANCEL: every transfer of the script's kind stops; the other kind's go on.
void HttpCancel(ZirnExecutionContext& c) {
  KeldarController* kc = Controller(c);
  if (!kc) return;
  ScriptDownloader* loader = kc->isRoomScript() ? static_cast<ScriptDownloader*>(kc->ScriptLoader.get())
                                                : static_cast<ScriptDownloader*>(kc->CyborgScriptLoader.get());
  if (loader) loader->Shutdown();
}

// body name HTTPPOST
void HttpPost(ZirnExecutionContext& c) {
  const std::string name = PopText(c);
  const ZirnRef<ZirnToken> body = c.stack->pop()->dereference();
  const fw::Variant content = PostBody(body);
  const Request r = Prepare(Controller(c), name, "HTTPPOST", HotspotId(c));
  if (!r.loader || content.IsNil() || !Budgeted(*Controller(c), r, "HTTPPOST")) return;
  r.Tag();
  // A file in the body is one the user chose for this script (only SELECTFILE makes them).
  r.loader->Post(r.address, content, PostOrigin::Program);
}

const HostCommandRow kRows[] = {
    {"HTTPGETCommand", HttpGet},
    {"HTTPCANCELCommand", HttpCancel},
    {"HTTPPOSTCommand", HttpPost},
};

}  // namespace

void KeldarPenCommands::RegisterWebHttp() { Register(kRows); }

void ScriptHttp::GetAsUserScript(TheRoom& room, const std::string& address) {
  KeldarController& kc = KeldarController::Of(room);
  const bool wasRoom = kc.isRoomScript();
  kc.setIsRoomScript(false);
  Get(&kc, address, 0, false);
  kc.setIsRoomScript(wasRoom);
}
