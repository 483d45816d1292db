// The controller's life and its dispatch of events into the cached script, the spots and
// the user's own script.
#include "host/KeldarController.h"

#include <exception>

#include "core/Globals.h"
#include "host/HostHooks.h"
#include "host/KeldarEventVariables.h"
#include "host/KeldarZirnExecutionContext.h"
#include "host/KeldarZirnModule.h"
#include "host/RoomScriptDownloader.h"
#include "host/spots/SpotHandlers.h"
#include "platform/gui/Cursor.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"

namespace {

ZirnRef<ZirnToken> Text(const std::string& s) { return ZirnRef<ZirnToken>(new StringToken(s)); }
ZirnRef<ZirnToken> Int(int64_t v) { return ZirnRef<ZirnToken>(new IntegerToken(v)); }

std::string PreviewLine(const std::string& s) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < s.size() && chars < 120; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) ++chars;
    if (chars > 120) break;
    if (c == '\n') out += "\\n";
    else out += char(c);
  }
  return out;
}

}  // namespace

KeldarController::KeldarController(TheRoom* room)
    : parentroom(nullptr), scriptManager(std::make_unique<KeldarZirnManager>(this)) {
  parentroom = room;
}

KeldarController::~KeldarController() {
  if (ScriptLoader) ScriptLoader->controller = nullptr;
  if (CyborgScriptLoader) CyborgScriptLoader->controller = nullptr;
  if (scriptManager) {
    scriptManager->kc = nullptr;
    scriptManager->Destroy();
  }
}

KeldarController& KeldarController::Of(TheRoom& room) {
  if (!room.KeldarControl) room.KeldarControl = std::make_shared<KeldarController>(&room);
  return *room.KeldarControl;
}

void KeldarController::ConnectReset() {
  if (ScriptLoader) {
    ScriptLoader->resetHeaders();
    ScriptLoader->Shutdown();
  }
  if (CachedZirnEvents) CachedZirnEvents.reset();
}

ScriptDownloader& KeldarController::initScriptLoader() {
  if (misRoomScript) {
    if (!ScriptLoader) {
      ScriptLoader = std::make_shared<RoomScriptDownloader>(nullptr, false);
      ScriptDownloader::GuardConnections(ScriptLoader);
    }
    ScriptLoader->controller = this;
    return *ScriptLoader;
  }
  if (!CyborgScriptLoader) {
    CyborgScriptLoader = std::make_shared<CyborgScriptDownloader>(nullptr, false);
    ScriptDownloader::GuardConnections(CyborgScriptLoader);
  }
  CyborgScriptLoader->controller = this;
  return *CyborgScriptLoader;
}

KeldarController::DownloadState KeldarController::download(bool roomKind) const {
  const ScriptDownloader* d = roomKind ? static_cast<const ScriptDownloader*>(ScriptLoader.get())
                                       : static_cast<const ScriptDownloader*>(CyborgScriptLoader.get());
  if (!d) return {};
  return { d->typemime, d->bytesDone, d->bytesLeft };
}

void KeldarController::RoomCleared() {
  if (scriptManager) {
    scriptManager->clearAlarms();
    // What the last room's scripts left in cycles goes with the room; what they kept in
    // globals is counted as the globals', leaving the next room the scripts' whole memory.
    scriptManager->settleGlobals();
    scriptManager->collectCycles();
  }
  mSpotScripts.clear();
  customCursor.reset();
  if (parentroom && HostHooks::Get().IsCurrentRoom(*parentroom)) HostHooks::Get().SetBGcursor(nullptr);
  // The room's web requests still under way have a few seconds more; the user script's are
  // the user's, whatever room the tab is in.
  if (ScriptLoader) ScriptLoader->VisitEnded();
}

void KeldarController::Destroy() {
  for (ScriptDownloader* d : { static_cast<ScriptDownloader*>(CyborgScriptLoader.get()),
                               static_cast<ScriptDownloader*>(ScriptLoader.get()) })
    if (d) {
      d->Shutdown();
      d->controller = nullptr;
    }
  mSpotScripts.clear();
  CachedZirnEvents.reset();
  if (scriptManager) {
    scriptManager->Destroy();
    scriptManager->kc = nullptr;
    // A tear-down from inside a handler must not free the manager under its own run.
    std::shared_ptr<KeldarZirnManager> gone(std::move(scriptManager));
    // A box's loop would run the release under the box's own run: its guard does it.
    if (modalBoxes > 0) retiredManager = gone;
    else fw::CallLater(0, [gone] {});
  }
  parentroom = nullptr;
}

// ---- parsing

KeldarController::SpotScript* KeldarController::spotEntry(DoorInfo& spot) {
  if (!scriptManager || spot.script.empty()) return nullptr;
  auto it = mSpotScripts.find(&spot);
  if (it != mSpotScripts.end() && it->second.script == spot.script) return &it->second;
  if (parentroom && mSpotScripts.size() > 2 * parentroom->door.size() + 64) {
    // Spots come and go with rooms; keep only those of the room now.
    std::unordered_map<const DoorInfo*, SpotScript> kept;
    for (const auto& d : parentroom->door) {
      auto k = mSpotScripts.find(d.get());
      if (k != mSpotScripts.end()) kept.emplace(k->first, std::move(k->second));
    }
    mSpotScripts.swap(kept);
  }
  std::shared_ptr<ZirnEventHandlers> parsed;
  {
    KindScope kind(*this, spot.roomGenerated, spot.id);
    parsed = scriptManager->parseEventHandlers(spot.script);
  }
  // A script that failed to parse is not parsed (and reported) again at every event.
  if (!parsed) parsed = std::make_shared<ZirnEventHandlers>();
  SpotScript& e = mSpotScripts[&spot];
  e = SpotScript { spot.script, parsed, {}, {} };
  return &e;
}

std::shared_ptr<ZirnEventHandlers> KeldarController::SpotHandlers(DoorInfo& spot) {
  SpotScript* e = spotEntry(spot);
  return e ? e->handlers : nullptr;
}

ZirnTokenList* KeldarController::spotHandler(DoorInfo& spot, const std::string& eventName) {
  ZirnTokenList* installed = nullptr;
  if (SpotHandlers::Changed(spot, eventName, installed)) return installed;
  SpotScript* e = spotEntry(spot);
  if (!e) return nullptr;
  if (e->lastEvent != eventName) {
    e->lastEvent = eventName;
    e->lastHandler = e->handlers->Lookup(eventName);
  }
  return e->lastHandler.get();
}

std::shared_ptr<ZirnEventHandlers> KeldarController::parseCYBORG(const std::string& script) {
  if (!scriptManager) return nullptr;
  KindScope kind(*this, false, 0);
  return scriptManager->parseEventHandlers(script);
}

// ---- dispatch

bool KeldarController::triggerEvent(int64_t spotId, ZirnTokenList& handler, const std::string& eventName) {
  using namespace KeldarEventVariables;
  if (!scriptManager || !parentroom) return false;
  TheRoom& r = *parentroom;
  ZirnRef<ZirnTokenList> holdList(&handler);
  auto ctx = zirnMake<KeldarZirnExecutionContext>(scriptManager.get());
  ctx->hotspotId = spotId;
  ZirnVariableStore& store = *ctx->variableStore;
  auto set = [&](const char* name, ZirnRef<ZirnToken> v) { store.getVariable(name)->setValue(std::move(v)); };
  auto get = [&](const char* name) { return store.getVariable(name)->value(); };

  set("CHATSTR", Text(r.chatstr));
  const Row* row = Find(eventName);
  const bool received = row && row->back == WriteBack::Received;
  if (row) {
    for (const Variable& v : row->vars) {
      if (!v.name) break;
      switch (v.source) {
        case Source::TempInt: set(v.name, Int(r.tempInt)); break;
        case Source::ChatStr: set(v.name, Text(r.chatstr)); break;
        case Source::IsWhisper: set(v.name, Int(r.iswhisper != 0 ? 1 : 0)); break;
        case Source::MouseOverUser: set(v.name, Int(r.mouseoveruserid)); break;
        case Source::HttpHeaders: {
          ZirnRef<HashToken> h = KeldarZirnModule::zirnHttpHeaders;
          if (!h || !h->data) {
            ZirnHash empty;
            h = zirnMake<HashToken>(&empty, true, -1);
          }
          set(v.name, ZirnRef<ZirnToken>(h));
          break;
        }
        case Source::HttpType: set(v.name, Text(download(misRoomScript).typemime)); break;
        case Source::HttpContents: {
          const auto& c = KeldarZirnModule::unhandledContents;
          set(v.name, c.isList() ? ZirnRef<ZirnToken>(c.list) : Text(c.text));
          break;
        }
        case Source::BytesDone: set(v.name, Int(download(misRoomScript).bytesDone)); break;
        case Source::BytesLeft: set(v.name, Int(download(misRoomScript).bytesLeft)); break;
      }
    }
  }
  if (received) {
    const auto& c = KeldarZirnModule::unhandledContents;
    const std::string type = get("TYPE")->toString();
    Globals::DebugLogCat(Globals::ZIRN,
                         "[HTTPRECV] type=" + type + " len=" + std::to_string(c.isList() ? 0 : c.text.size()) +
                             " preview=" + (c.isList() ? std::string() : PreviewLine(c.text)),
                         fw::Color::RGB(0, 128, 0));
  }

  try {
    // Runs the handler to its end, and no further: under a running script the rest of
    // that script goes on after the command that raised this event.
    scriptManager->executeTokenListWithContext(handler, *ctx);
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::ZIRN, "triggerEvent EXCEPTION in " + eventName + ": " + e.what(),
                         fw::Color::RGB(255, 0, 0));
    if (!ctx->contextInUse()) ctx->Destructor();
    return false;
  }

  if (parentroom) {
    const WriteBack back = row ? row->back : WriteBack::ChatStr;
    switch (back) {
      case WriteBack::ChatStr: parentroom->chatstr = get("CHATSTR")->toString(); break;
      case WriteBack::KeyStr: parentroom->chatstr = get("KEYSTR")->toString(); break;
      case WriteBack::Nothing: break;
      case WriteBack::Received: {
        ZirnRef<ZirnToken> contents = get("CONTENTS");
        if (contents && contents->tokenType() == ZirnConstants::StringType)
          KeldarZirnModule::unhandledContents = { contents->toString(), {} };
        parentroom->chatstr = get("FILENAME")->toString();
        break;
      }
    }
  }
  if (!ctx->contextInUse()) ctx->Destructor();
  return true;
}

bool KeldarController::triggerCachedScript(const std::string& eventName) {
  if (!CachedZirnEvents) return false;
  ZirnRef<ZirnTokenList> handler = CachedZirnEvents->Lookup(eventName);
  if (!handler) return false;
  std::shared_ptr<ZirnEventHandlers> hold = CachedZirnEvents;
  KindScope kind(*this, true, kCachedSpot);
  triggerEvent(kCachedSpot, *handler, eventName);
  return true;
}

bool KeldarController::triggerHotspotEvent(DoorInfo& spot, const std::string& eventName) {
  // Held for the run: the handler may replace its own spot's script.
  ZirnRef<ZirnTokenList> handler(spotHandler(spot, eventName));
  if (!handler) return false;
  const int64_t id = spot.id;
  KindScope kind(*this, spot.roomGenerated, id);
  return triggerEvent(id, *handler, eventName);
}

bool KeldarController::triggerHotspotEvent(int64_t spotId, const std::string& eventName) {
  if (!parentroom) return false;
  std::shared_ptr<DoorInfo> spot = parentroom->RETURNdoorINDEX(spotId);
  if (spot && spotHandler(*spot, eventName)) return triggerHotspotEvent(*spot, eventName);
  if (spotId == kCachedSpot) return triggerCachedScript(eventName);
  return false;
}

bool KeldarController::inVisit(int64_t visit) const { return parentroom && parentroom->roomVisit == visit; }

bool KeldarController::triggerHotspotEvents(const std::string& eventName) {
  if (!parentroom) return false;
  // A handler may raise a nested event of its own (PROPDROPPED, COLORCHANGE): each later
  // handler still reads this event's subject.
  const int64_t subject = parentroom->tempInt;
  const int64_t visit = parentroom->roomVisit;
  bool ran = triggerCachedScript(eventName);
  if (!parentroom || staleRun) return ran;
  // Handlers may add or remove spots: the spots of the room that handled the event as it
  // came receive it, held for the walk.
  std::vector<std::shared_ptr<DoorInfo>> spots;
  for (const auto& spot : parentroom->door)
    if (spot && spotHandler(*spot, eventName)) spots.push_back(spot);
  for (const auto& spot : spots) {
    // A box may have let the tab go on to another room: the spots left behind hear nothing more.
    if (!inVisit(visit)) break;
    parentroom->tempInt = subject;
    ran = triggerHotspotEvent(*spot, eventName) || ran;
  }
  return ran;
}

bool KeldarController::triggerCyborgEvent(const std::string& eventName) {
  if (!parentroom || !parentroom->cyborgsAREon()) return false;
  std::shared_ptr<ZirnEventHandlers> user = HostHooks::Get().CyborgZirn();
  if (!user) return false;
  ZirnRef<ZirnTokenList> handler = user->Lookup(eventName);
  if (!handler) return false;
  KindScope kind(*this, false, 0);
  triggerEvent(0, *handler, eventName);
  return true;
}

bool KeldarController::triggerEvents(const std::string& eventName) {
  if (!parentroom) return false;
  const int64_t subject = parentroom->tempInt;
  bool ran = triggerHotspotEvents(eventName);
  if (!parentroom) return ran;
  // A nested event inside a room handler must not change the subject the user's script sees.
  parentroom->tempInt = subject;
  ran = triggerCyborgEvent(eventName) || ran;
  return ran;
}

void KeldarController::executeScript(const std::string& text, bool semicolonComments) {
  if (!scriptManager) return;
  KindScope kind(*this, false, 0);
  scriptManager->execute(text, semicolonComments, 0);
}
