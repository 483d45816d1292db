// The web embed command: WEBEMBED puts a page into a spot through the room's embeds and
// the web view pool.
#include "host/web_commands.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/ScriptHosts.h"
#include "core/Strings.h"
#include "host/KeldarCommandOperands.h"
#include "host/KeldarController.h"
#include "host/pen_commands.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/embeds/WebViewService.h"
#include "script/commands/ZirnCommandFrame.h"

using namespace KeldarCommandOperands;

namespace {

// Takes a spot id and an address from the script stack and turns them into a close, a script run
// in the live page, or a page load. The command adds the low-quality parameters, Run checks the
// option and catches errors, RunIn picks the case and checks the host, and Open gets a view and
// navigates it. Open may run later, from the answer to a host look-up, so what a request needs by
// then is kept on the spot or copied into the callback. RebuildRecycled enters at Run with
// addresses that spots kept.
void log(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB(0, 255, 0)); }

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 127 can be as plain char.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Only the text is lowered, so the prefix must be given in lower case or it will not match.
bool startsNoCase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}

constexpr fw::Color kOrange = fw::Color::RGB(255, 102, 0);

void Open(TheRoom& room, DoorInfo& spot, int64_t id, const std::string& address);

void RunIn(KeldarController& host, TheRoom& room, int64_t id, const std::string& address) {
  std::shared_ptr<DoorInfo> spot = room.RETURNdoorINDEX(id);
  if (!spot) return;
  auto& svc = WebViewService::Get();
  if (address.empty()) {
    log("WEBEMBED close spot=" + std::to_string(id));
    // Cleared on a close too, or RebuildRecycled would open the page again when the tab is next
    // shown.
    spot->webRecycledUrl.clear();
    spot->closeWebEmbed(false);
    return;
  }
  if (startsNoCase(address, "javascript:")) {
    // A script that is not the room's passes only while lastParsedSpotid is not 0.
    if (!host.isRoomScript() && host.lastParsedSpotid == 0) {
      log("WEBEMBED javascript: refused, not from the room (cyborg or typed) spot=" + std::to_string(id));
      return;
    }
    if (spot->WebViewLive()) {
      // "javascript:" is 11 characters long, so "JavaScript:go()" runs "go()" with its case kept.
      const std::string script = address.substr(11);
      log("WEBEMBED javascript: spot=" + std::to_string(id) + " js=" + fw::String::Left(script, 120));
      svc.ExecuteScriptView(spot->webViewHandle, script);
    } else {
      log("WEBEMBED javascript: ignored — no live view on spot=" + std::to_string(id) +
          (spot->webRecycledUrl.empty() ? ""
                                        : " (its page gave its slot away; it opens again when its tab is shown)"));
    }
    return;
  }
  // The page's own scripts could read what a view of this machine or the user's network
  // shows and send it on: such pages open only from the server's own media host. A name is
  // looked up first, as a page of LOADWEBSITE is: the page opens once none of its addresses is
  // one the chat server's range keeps out, within the visit that asked, the latest asked for
  // the spot winning.
  const std::string media = Globals::ScriptHostOf(room.serverhttp);
  const std::string refusal = "WEBEMBED blocked private host: " + fw::String::Left(address, 96);
  if (!Globals::IsAllowedScriptHost(address, media)) return Globals::AppendCrashLog("SEC", refusal);
  const std::string hostName = Globals::ScriptHostOf(address);
  // Numbers the requests of this spot. If request 4 still waits for its look-up when request 5
  // arrives, the counter stands at 5 and the answer to 4 is dropped in the callback.
  const uint64_t asked = ++spot->webEmbedAsked;
  // The media host itself, and a host that AddressRange can already place in a range, need no
  // look-up and open at once.
  if (hostName == media || Globals::AddressRange(hostName) != "invalid") return Open(room, *spot, id, address);
  host.hostLookups->ForVisit(room.roomVisit);
  Globals::CheckScriptHost(
      address, media, room.ResolvedAddress(), host.hostLookups,
      [self = std::weak_ptr<KeldarController>(room.KeldarControl), visit = room.roomVisit,
       weakSpot = std::weak_ptr<DoorInfo>(spot), asked, id, address, refusal](Globals::ScriptHostAnswer answer) {
        auto kc = self.lock();
        auto at = weakSpot.lock();
        if (!kc || !kc->parentroom || !at || kc->parentroom->roomVisit != visit || at->webEmbedAsked != asked) return;
        if (answer == Globals::ScriptHostAnswer::Refused) return Globals::AppendCrashLog("SEC", refusal);
        if (answer != Globals::ScriptHostAnswer::Allowed) return log("WEBEMBED dropped (the tab's look-ups are full): " + address);
        // The answer can come after Run has returned, when its handlers no longer cover this call,
        // so errors are caught and reported here as well.
        try {
          Open(*kc->parentroom, *at, id, address);
        } catch (const std::exception& e) {
          kc->parentroom->logmsg(std::string("Embedded web page error: ") + e.what(), kOrange);
        }
      },
      Globals::ScriptHostWhenFull::WaitLatest);
}

// The page, its host found one the room may show, opens in the spot's view.
void Open(TheRoom& room, DoorInfo& spotInfo, int64_t id, const std::string& address) {
  auto& svc = WebViewService::Get();
  DoorInfo* spot = &spotInfo;
  // RebuildRecycled puts the address back while a look-up is still pending; this clears it once
  // the page does open.
  spot->webRecycledUrl.clear();
  // Only a different address destroys the view. The same address keeps it and navigates again,
  // which reloads the page.
  if (spot->webViewerActive && !spot->webEmbedLastURL.empty() && !fw::String::Equals(spot->webEmbedLastURL, address)) {
    log("WEBEMBED url changed on spot=" + std::to_string(id) + " — destroying old view");
    spot->closeWebEmbed(true);
  }
  // These fields describe the page before this one, so they are reset before the navigation
  // starts.
  spot->webEmbedDocLoaded = false;
  spot->webEmbedLastURL = address;
  spot->webMediaEndedAt = 0;
  spot->webMediaSuspended = false;
  if (!spot->webViewerActive) {
    int32_t handle = svc.CreateView();
    // A full pool gets one more try, after RecycleOne has freed a view. If that fails too,
    // webViewerActive stays false, which RebuildRecycled reads as no page opened.
    if (handle < 0 && svc.RecycleOne(room)) handle = svc.CreateView();
    if (handle < 0) {
      const std::string max = std::to_string(svc.MaxViews());
      log("WEBEMBED: no free view (at most " + max + ")");
      room.logmsg(Strings::Fill(Strings::webEmbedsFull(), {max}), kOrange);
      return;
    }
    room.createdWebViewHandles.push_back(handle);
    spot->webViewHandle = handle;
    spot->webViewerActive = true;
    svc.StartPollTimer();
  }
  spot->setWebViewerLoc(svc.ShownRoom() == &room);
  spot->applyWebPageZoom(true);
  log("WV2_NavigateView (mac) h=" + std::to_string(spot->webViewHandle));
  {
    // The destructor pairs each enter with a leave even when NavigateView throws.
    struct Call {
      Call() { Globals::WV2CallEnter("WV2_NavigateView"); }
      ~Call() { Globals::WV2CallLeave(); }
    } call;
    svc.NavigateView(spot->webViewHandle, address,
                     room.KeldarControl ? room.KeldarControl->PageCheck(Globals::ScriptHostOf(room.serverhttp))
                                        : WebViewService::NavigationCheck());
  }
  // Click-through, mute and opacity may have been set before there was a view, so they are applied
  // from the spot here.
  if (spot->webViewClickThrough) {
    svc.SetClickThroughView(spot->webViewHandle, true);
    log("WEBCLICKTHRU applied from WEBEMBED (mac) spot=" + std::to_string(id));
  }
  // Either flag alone mutes the page: the script's own mute, or the one laid on when the room's
  // sounds were stopped.
  if (spot->webMuted || spot->mutedBySoundStop) spot->applyWebMute(true);
  if (spot->webOpacity != 100) spot->applyWebOpacity(spot->webOpacity);
}

ZIRN_SIMPLE_COMMAND(WEBEMBEDCommand)

void WEBEMBEDCommand::execute(ZirnExecutionContext& ctx) {
  // The id is on top of the stack, so a script pushes the address first. Both are popped before
  // the controller is looked for, so the stack is the same with or without a tab.
  const int64_t id = PopInt(ctx);
  const std::string address = WEBEMBEDCommandOps::LowQuality(PopText(ctx), id);
  if (KeldarController* kc = Controller(ctx)) WEBEMBEDCommandOps::Run(*kc, id, address);
}

}  // namespace

namespace WEBEMBEDCommandOps {

// Only http and https addresses are changed; a "javascript:" text or an empty address passes as it
// is. "page" gets "?lowq=1&vq=small&hd=0", while "page?id=3" gets the same parameters after "&".
std::string LowQuality(const std::string& address, int64_t id) {
  if (!Pref::webForceLowQuality || address.empty()) return address;
  if (!startsNoCase(address, "http://") && !startsNoCase(address, "https://")) return address;
  log("WEBEMBED low-quality injected spot=" + std::to_string(id));
  return address + (address.find('?') == std::string::npos ? "?" : "&") + "lowq=1&vq=small&hd=0";
}

void Run(KeldarController& host, int64_t id, const std::string& address) {
  log("WEBEMBED spot=" + std::to_string(id) + " url=" + fw::String::Left(address, 300));
  if (Pref::webEmbedDisabled) {
    log("WEBEMBED skipped (embedded web content is off in Options)");
    return;
  }
  TheRoom* room = host.parentroom;
  if (!room) return;
  try {
    RunIn(host, *room, id, address);
  } catch (const fw::RuntimeException& e) {
    room->logmsg("Embedded web page error: " + e.Message(), kOrange);
  } catch (const std::exception& e) {
    room->logmsg(std::string("Embedded web page error: ") + e.what(), kOrange);
  }
}

void RebuildRecycled(TheRoom& room) {
  KeldarController* host = room.KeldarControl.get();
  // Run works on the controller's parentroom, so a controller that now holds another room would
  // open these pages in the wrong place.
  if (!host || host->parentroom != &room) return;
  // Walks a copy, so a change to the room's list while pages open cannot upset the loop.
  const auto spots = room.door;
  for (const auto& spot : spots) {
    if (!spot || spot->webRecycledUrl.empty()) continue;
    const std::string kept = spot->webRecycledUrl;
    spot->webRecycledUrl.clear();
    // A spot with an active view needs no reopening; its kept address is simply dropped.
    if (spot->webViewerActive) continue;
    log("[RECYCLE] its tab is shown: spot " + std::to_string(spot->id) + " opens its page again");
    Run(*host, spot->id, kept);
    // Run reports failures only in the logs, so success is judged by the spot's state. With no
    // view and no newly kept address, the old one goes back for the next showing.
    if (!spot->webViewerActive && spot->webRecycledUrl.empty()) {
      spot->webRecycledUrl = kept;
      log("[RECYCLE] spot " + std::to_string(spot->id) + " still has no page; it tries again the next time its tab is shown");
    }
  }
}

}  // namespace WEBEMBEDCommandOps

void KeldarPenCommands::RegisterWeb() {
  ZirnCommands::Register("WEBEMBEDCommand", zirnFactory<WEBEMBEDCommand>());
  WebEmbedLook::Register();
  RegisterWebCache();
  RegisterWebHeaders();
  RegisterWebFiles();
  RegisterWebPages();
  RegisterWebVideo();
  RegisterWebSelect();
  RegisterWebHttp();
}
