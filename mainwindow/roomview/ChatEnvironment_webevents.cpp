// The page events of the web embed slots: a finished load and a new title reach the
// spot's room script as WEBDOCDONE and WEBTITLE, and every finished page gets the dialog
// override, the click-through switch and the autoplay kick.
#include <algorithm>

#include "core/Globals.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "ui/webviews/WebViewMac.h"

namespace {

void log(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB(0, 255, 0)); }

// A page's questions are never answered yes on the user's behalf: confirm() answers false.
constexpr const char* kDialogOverride =
    "(function(){if(window.__kcConfirmOverridden)return;window.__kcConfirmOverridden=true;window.alert=function(m){"
    "try{console.log('[alert]',m);}catch(_){}};window.confirm=function(m){try{console.log('[confirm]',m);}catch(_){}"
    "return false;};window.prompt=function(m,d){return d||'';};})();";

constexpr const char* kAutoplayKick =
    "(function(){if(window.__kcAutoplayKick)return;window.__kcAutoplayKick=true;"
    "if((location.search||'').indexOf('autoplay=0')>=0)return;var n=0;function kick(){n++;"
    "var fs=document.getElementsByTagName('iframe');for(var i=0;i<fs.length;i++){var f=fs[i];"
    "try{f.contentWindow.postMessage(JSON.stringify({event:'command',func:'playVideo',args:''}),'*');}catch(_){}"
    "try{var s=f.getAttribute('src')||'';var yt=s.indexOf('youtube')>=0;var p=s;if(yt){"
    "if(p.indexOf('autoplay=')<0)p+=(p.indexOf('?')>=0?'&':'?')+'autoplay=1';"
    "if(p.indexOf('enablejsapi=')<0)p+=(p.indexOf('?')>=0?'&':'?')+'enablejsapi=1';}"
    "var al=f.getAttribute('allow')||'';if(yt&&al.indexOf('autoplay')<0){f.setAttribute('allow',"
    "'autoplay; encrypted-media; fullscreen');f.src=p;}else if(p!==s){f.src=p;}}catch(_){}}"
    "var vs=document.getElementsByTagName('video');var all=true;for(var j=0;j<vs.length;j++){"
    "try{if(vs[j].paused){vs[j].play();all=false;}}catch(_){all=false;}}"
    "if(vs.length>0&&all)return;if(n<10)setTimeout(kick,500);}setTimeout(kick,400);})();";

constexpr int64_t kTitleTries = 10, kTitleStepMs = 30;

void runScript(fw::HTMLViewer& viewer, const char* script) {
  try {
    viewer.ExecuteJavaScript(script);
  } catch (const std::exception&) {
    // the page's own trouble; the next step runs
  }
}

}  // namespace

void ChatEnvironment::webHtmlViewer_DocumentBegin(int64_t slot, const std::string& url) {
  // Cut after whole characters, as every line of these events.
  log("HTMLViewer DocumentBegin slot=" + std::to_string(slot) + ": " + fw::String::Left(url, 300));
}

void ChatEnvironment::webHtmlViewer_DocumentComplete(int64_t slot, const std::string& url) {
  log("HTMLViewer DocumentComplete slot=" + std::to_string(slot) + ": " + fw::String::Left(url, 300));
  auto viewer = WebViewerIfMade(slot);
  if (!viewer) return;
  runScript(*viewer, kDialogOverride);
  if (TheRoom* room = shownRoom()) {
    for (const auto& d : room->door) {
      if (!d || d->webViewHandle != slot + 1) continue;
      if (d->webViewClickThrough) runScript(*viewer, "document.documentElement.style.pointerEvents='none';");
      break;
    }
  }
  runScript(*viewer, kAutoplayKick);
  const DoorInfo* spot = WebViewMac::FindDoorByHandle(int32_t(slot + 1), false);
  if (!spot) return;
  // The title is read from a timer, not by pumping the loop inside this handler. The events
  // go to the spot found now, also when its tab is no longer shown by then; it is looked up
  // again in every tab first, so a tab closed meanwhile raises nothing.
  TitlePoll& poll = titlePolls_[slot];
  poll.url = url;
  poll.tries = 0;
  poll.spot = spot;
  if (!poll.timer) {
    poll.timer = std::make_unique<fw::Timer>();
    poll.timer->SetPeriod(kTitleStepMs);
    poll.timer->Action = [this, slot](fw::Timer&) { TitlePollStep(slot); };
  }
  poll.timer->SetRunMode(fw::Timer::Mode::Off);
  TitlePollStep(slot);
}

void ChatEnvironment::TitlePollStep(int64_t slot) {
  TitlePoll& poll = titlePolls_[slot];
  auto viewer = WebViewerIfMade(slot);
  std::string title;
  try {
    if (viewer) title = viewer->Title();
  } catch (const std::exception&) {
  }
  ++poll.tries;
  if (title.empty() && poll.tries < kTitleTries) {
    if (poll.timer->RunMode() == fw::Timer::Mode::Off) poll.timer->SetRunMode(fw::Timer::Mode::Multiple);
    return;
  }
  poll.timer->SetRunMode(fw::Timer::Mode::Off);
  const std::string url = poll.url;
  log("[LX-WEB] title poll result='" + title + "'");
  const DoorInfo* found = poll.spot;
  auto spot = [slot, found]() -> DoorInfo* {
    DoorInfo* d = WebViewMac::FindDoorByHandle(int32_t(slot + 1), true);
    return d == found ? d : nullptr;
  };
  if (!title.empty()) {
    try {
      if (DoorInfo* d = spot()) triggerWebZirnEvent(title, "WEBTITLE", *d);
    } catch (const std::exception& e) {
      log(std::string("[LX-WEB] WEBTITLE: ") + e.what());
    }
  }
  if (DoorInfo* d = spot()) triggerWebZirnEvent(url, "WEBDOCDONE", *d);
}

void ChatEnvironment::webHtmlViewer_TitleChanged(int64_t slot, const std::string& title) {
  log("HTMLViewer TitleChanged slot=" + std::to_string(slot) + ": " + title);
  DoorInfo* d = WebViewMac::FindDoorByHandle(int32_t(slot + 1), true);
  if (!d) return;
  auto* room = dynamic_cast<TheRoom*>(d->parentroom);
  if (owner && room && room != owner->currentroom.get())
    log("[BGTITLE] background tab " + room->ROOMINFOname + " spot " + std::to_string(d->id) + ": " + fw::String::Left(title, 80));
  triggerWebZirnEvent(title, "WEBTITLE", *d);
}

void ChatEnvironment::triggerWebZirnEvent(const std::string& value, const std::string& eventName, DoorInfo& spot) {
  // Cut after whole characters: a line ending inside one would not read back as text.
  log("triggerWebZirnEvent " + eventName + " txt=" + fw::String::Left(value, 120));
  if (eventName == "WEBDOCDONE") {
    spot.webEmbedDocLoaded = true;
    if (spot.webMuted || spot.mutedBySoundStop) spot.applyWebMute(true);
    if (spot.webOpacity != 100) spot.applyWebOpacity(spot.webOpacity);
    if (spot.webViewTransparent) spot.applyTransparentRoomBg(true);
    spot.applyWebPageZoom(true);
  }
  auto* room = dynamic_cast<TheRoom*>(spot.parentroom);
  if (!room) return;
  room->chatstr = value;
  const bool has = spot.ZirnEventHandlers != nullptr;
  log(std::string("  handlers=") + (has ? "True" : "False") +
      " hasKey=" + (has && spot.ZirnEventHandlers->count(eventName) ? "True" : "False"));
  if (auto& trigger = RoomModelHooks::Current().triggerHotspotEvent) trigger(*room, spot, eventName);
}
