// How a spot's page looks and sounds: see-through, opacity, click-through and mute. Each
// setting is kept on the spot, so a script may give it before the page exists; WEBEMBED
// and the room view's page-load handling apply it again, and a live view gets it at once.
#include <algorithm>

#include "core/Globals.h"
#include "host/KeldarCommandOperands.h"
#include "host/web_commands.h"
#include "platform/base/Exceptions.h"
#include "room/TheRoom.h"
#include "room/embeds/WebViewService.h"
#include "room/model/DoorInfo.h"
#include "script/commands/ZirnCommandFrame.h"

using namespace KeldarCommandOperands;

namespace {

void log(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB(0, 255, 0)); }

// Click-through and mute are asked for by page scripts that go on whatever happens, so
// their faults, bad operands included, only reach the debug log.
template <class Body>
void LoggingFaults(const char* keyword, Body body) {
  try {
    body();
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::WEB, std::string(keyword) + " error: " + e.what(), fw::Color::RGB(204, 0, 0));
  }
}

// The spot of the tab's room; the room is null when the tab is gone.
std::shared_ptr<DoorInfo> SpotOf(ZirnExecutionContext& ctx, int64_t id, TheRoom*& room) {
  room = Room(ctx);
  return room ? room->RETURNdoorINDEX(id) : nullptr;
}

ZIRN_SIMPLE_COMMAND(WEBTRANSPARENTCommand)
ZIRN_SIMPLE_COMMAND(SETEMBEDOPACITYCommand)
ZIRN_SIMPLE_COMMAND(GETEMBEDOPACITYCommand)
ZIRN_SIMPLE_COMMAND(WEBCLICKTHRUCommand)
ZIRN_SIMPLE_COMMAND(WEBMUTECommand)
ZIRN_SIMPLE_COMMAND(WEBUNMUTECommand)

void WEBTRANSPARENTCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t id = PopInt(ctx);
  const int64_t flag = PopInt(ctx);
  TheRoom* room = nullptr;
  std::shared_ptr<DoorInfo> spot = SpotOf(ctx, id, room);
  if (!spot) return;
  const bool on = flag != 0;
  spot->webViewTransparent = on;
  const std::string said = "spot=" + std::to_string(id) + " transparent=" + std::to_string(flag);
  if (!spot->WebViewLive()) {
    log("WEBTRANSPARENT deferred " + said + " (view not live yet)");
    return;
  }
  WebViewService::Get().SetTransparentView(spot->webViewHandle, on);
  // A page still loading gets the room picture from the page-load handling.
  if (spot->webEmbedDocLoaded) spot->applyTransparentRoomBg(on);
  spot->applyWebPageZoom(false);  // a see-through page lies over the room: no user zoom
  log("WEBTRANSPARENT " + said);
}

void SETEMBEDOPACITYCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t id = PopInt(ctx);
  const int64_t percent = std::clamp<int64_t>(PopInt(ctx), 0, 100);
  TheRoom* room = nullptr;
  std::shared_ptr<DoorInfo> spot = SpotOf(ctx, id, room);
  if (!spot) return;
  spot->webOpacity = percent;
  spot->applyWebOpacity(percent);
  log("SETEMBEDOPACITY spot=" + std::to_string(id) + " opacity=" + std::to_string(percent));
}

void GETEMBEDOPACITYCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t id = PopInt(ctx);
  TheRoom* room = nullptr;
  std::shared_ptr<DoorInfo> spot = SpotOf(ctx, id, room);
  PushInt(ctx, spot ? spot->webOpacity : 100);
}

void WEBCLICKTHRUCommand::execute(ZirnExecutionContext& ctx) {
  LoggingFaults("WEBCLICKTHRU", [&] {
    const int64_t id = PopInt(ctx);
    const int64_t flag = PopInt(ctx);
    TheRoom* room = nullptr;
    std::shared_ptr<DoorInfo> spot = SpotOf(ctx, id, room);
    if (!room) return;
    if (!spot) return log("WEBCLICKTHRU: no spot " + std::to_string(id));
    spot->webViewClickThrough = flag != 0;
    const std::string said = "WEBCLICKTHRU spot=" + std::to_string(id) + " enable=" + std::to_string(flag);
    if (!spot->WebViewLive()) return log(said + " (stored, no live view yet)");
    WebViewService::Get().SetClickThroughView(spot->webViewHandle, flag != 0);
    log(said);
  });
}

// WEBMUTE and WEBUNMUTE: an unmute also lifts the mute the room's stopped sounds laid on.
void Mute(ZirnExecutionContext& ctx, bool mute) {
  const char* keyword = mute ? "WEBMUTE" : "WEBUNMUTE";
  LoggingFaults(keyword, [&] {
    const int64_t id = PopInt(ctx);
    TheRoom* room = nullptr;
    std::shared_ptr<DoorInfo> spot = SpotOf(ctx, id, room);
    if (!room) return;
    if (!spot) return log(std::string(keyword) + ": no spot " + std::to_string(id));
    spot->webMuted = mute;
    if (!mute) spot->mutedBySoundStop = false;
    spot->applyWebMute(mute);
    log(std::string(keyword) + " spot=" + std::to_string(id));
  });
}

void WEBMUTECommand::execute(ZirnExecutionContext& ctx) { Mute(ctx, true); }
void WEBUNMUTECommand::execute(ZirnExecutionContext& ctx) { Mute(ctx, false); }

}  // namespace

void WebEmbedLook::Register() {
  ZirnCommands::Register("WEBTRANSPARENTCommand", zirnFactory<WEBTRANSPARENTCommand>());
  ZirnCommands::Register("SETEMBEDOPACITYCommand", zirnFactory<SETEMBEDOPACITYCommand>());
  ZirnCommands::Register("GETEMBEDOPACITYCommand", zirnFactory<GETEMBEDOPACITYCommand>());
  ZirnCommands::Register("WEBCLICKTHRUCommand", zirnFactory<WEBCLICKTHRUCommand>());
  ZirnCommands::Register("WEBMUTECommand", zirnFactory<WEBMUTECommand>());
  ZirnCommands::Register("WEBUNMUTECommand", zirnFactory<WEBUNMUTECommand>());
}
