// LOADWEBSITE opens an address in the program's browser window; WEBLOCATION, WEBTITLE,
// WEBSCRIPT, WEBFOCUS and WEBDIALOGS ask about and act on a spot's page.
#include <exception>
#include <functional>
#include <string>

#include "core/Globals.h"
#include "core/PacedLatest.h"
#include "core/StringUtils.h"
#include "host/HostCommandFrame.h"
#include "host/HostHooks.h"
#include "host/pen_commands.h"
#include "platform/base/TextEncoding.h"
#include "room/embeds/WebViewService.h"
#include "room/model/DoorInfo.h"

using namespace HostFrame;

namespace {

void Web(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB(0, 255, 0)); }
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

std::shared_ptr<DoorInfo> SpotOf(ZirnExecutionContext& c, int64_t id) {
  TheRoom* r = Room(c);
  return r ? r->RETURNdoorINDEX(id) : nullptr;
}

// One page every two seconds for the whole program, as there is one browser window: a room
// loading pages in a loop, or receiving them, would otherwise bring the window back as fast
// as it is closed. A page within the gap waits and is shown when the gap ends, a later one
// taking its place (one line for each burst of those dropped); an address check answered
// after a later page was taken up is dropped too, so the last page asked wins. An address
// waiting out the gap belongs to the room visit that asked, as its host check does: it
// opens only while that visit lasts. A received page is shown whatever room it came to.
struct WebsitePace {
  static constexpr double kGapSeconds = 2;
  PacedLatest pages { kGapSeconds };
  uint64_t asked { 0 }, taken { 0 };
  std::string waiting;

  // visit: the room visit that asked for an address, which the page belongs to; -1 for a
  // received page, shown whatever room the tab has gone on to.
  void Allowed(KeldarController& kc, const std::string& dropLine, uint64_t seq, int64_t visit, const std::string& shown,
               std::function<void()> show) {
    if (seq < taken) return;
    taken = seq;
    std::weak_ptr<KeldarController> asker = kc.parentroom->KeldarControl;
    pages.Ask(
        [this, asker, visit, shown, show = std::move(show)] {
          waiting.clear();
          auto k = asker.lock();
          // The tab that asked is closed (or, for an address, no longer shown, or the room that
          // asked left): not for this one.
          if (!k || !k->parentroom) return;
          if (visit >= 0 && (k->staleRun || !k->isShownRoom() || !k->answersFor(visit, shown))) return;
          show();
        },
        [this] {
          Globals::AppendCrashLog("SEC", waiting + " (a later one takes its place; one page opens every two seconds)");
        });
    // The line naming it, should a later one take its place.
    if (pages.Waiting()) waiting = dropLine;
  }
};

WebsitePace& Pace() {
  static WebsitePace pace;
  return pace;
}

// Only web pages of hosts a script may reach, and only from the tab the user looks at: a
// script must not open the browser window on a router's page or from a background tab.
void LoadWebsite(ZirnExecutionContext& c) {
  const std::string address = PopText(c);
  KeldarController* kc = Controller(c);
  if (!kc || !kc->parentroom || kc->staleRun || !kc->isShownRoom()) return;
  const std::string refusal = "LOADWEBSITE refused address: " + fw::CutUTF8(address, 96);
  if (!StringUtils::isHTTPurl(address) || address.find_first_of(" \t\r\n") != std::string::npos)
    return Globals::AppendCrashLog("SEC", refusal);
  const uint64_t seq = ++Pace().asked;
  const int64_t visit = kc->parentroom->roomVisit;
  // The page waits for the tab's slow names rather than being refused: only the latest counts.
  kc->WhenHostAllowed(
      address, refusal,
      [address, seq, visit](KeldarController& k) {
        const std::string shown = fw::CutUTF8(address, 96);
        Pace().Allowed(k, "LOADWEBSITE dropped address: " + shown, seq, visit, shown,
                       [address, check = k.PageCheck("")] { HostHooks::Get().LoadWebsite(address, check); });
      },
      Globals::ScriptHostWhenFull::WaitLatest);
}

void WebLocation(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  auto spot = SpotOf(c, id);
  const std::string answer = spot && spot->webViewerActive ? spot->webEmbedLastURL : std::string();
  Web("WEBLOCATION spot=" + std::to_string(id) + " -> " + answer);
  PushText(c, answer);
}

// No part of the program keeps a spot page's title: scripts have the WEBTITLE event.
void WebTitle(ZirnExecutionContext& c) {
  SpotOf(c, PopInt(c));
  PushText(c, "");
}

void WebScript(ZirnExecutionContext& c) {
  try {
    const int64_t id = PopInt(c);
    const std::string script = PopText(c);
    auto spot = SpotOf(c, id);
    if (spot && spot->webViewerActive && spot->webViewHandle >= 0)
      WebViewService::Get().ExecuteScriptView(spot->webViewHandle, script);
  } catch (const fw::RuntimeException& e) {
    throw ZirnError("There was an error executing your provided javascript: " + e.Message(), -1);
  }
}

void WebFocus(ZirnExecutionContext& c) {
  try {
    const int64_t id = PopInt(c);
    const bool keep = PopInt(c) != 0;
    TheRoom* r = Room(c);
    if (!r) return;
    auto spot = r->RETURNdoorINDEX(id);
    if (!spot) return Web("WEBFOCUS: no spot " + std::to_string(id));
    spot->webKeepFocus = keep;
    Web("WEBFOCUS spot=" + std::to_string(id) + " keep=" + TrueFalse(keep));
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLogCat(Globals::WEB, "WEBFOCUS error: " + e.Message(), fw::Color::RGB(204, 0, 0));
  }
}

// The room view answers every page's dialogs itself; the flag changes nothing.
void WebDialogs(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  PopInt(c);
  SpotOf(c, id);
}

const HostCommandRow kRows[] = {
    {"LOADWEBSITECommand", LoadWebsite}, {"WEBLOCATIONCommand", WebLocation}, {"WEBTITLECommand", WebTitle},
    {"WEBSCRIPTCommand", WebScript},     {"WEBFOCUSCommand", WebFocus},       {"WEBDIALOGSCommand", WebDialogs},
};

}  // namespace

void KeldarPenCommands::RegisterWebPages() { Register(kRows); }

void KeldarPenCommands::ShowReceivedPage(KeldarController& kc, const std::string& title, const std::string& html,
                                         const std::string& base) {
  if (!kc.parentroom) return;
  Pace().Allowed(kc, "received page dropped: " + fw::CutUTF8(base, 96), ++Pace().asked, -1, {},
                 [title, html, base] { HostHooks::Get().LoadIEpage(title, html, base); });
}

void KeldarPenCommands::ResetWebsitePace() {
  Pace().pages.Reset();
  Pace().asked = Pace().taken = 0;
  Pace().waiting.clear();
}
