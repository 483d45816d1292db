// LOADWEBSITE opens an address in the program's browser window; WEBLOCATION, WEBTITLE,
// WEBSCRIPT, WEBFOCUS and WEBDIALOGS ask about and act on a spot's page.
#include <exception>
#include <string>

#include "core/Globals.h"
#include "core/OutputBudget.h"
#include "core/StringUtils.h"
#include "host/HostCommandFrame.h"
#include "host/HostHooks.h"
#include "host/pen_commands.h"
#include "platform/base/TextEncoding.h"
#include "platform/loop/Loop.h"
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
// loading pages in a loop would otherwise bring the window back as fast as it is closed. An
// address allowed within the gap waits and is loaded when the gap ends, a later one taking
// its place (the ones between are dropped, one line for each burst of them); an answer that
// comes after a later address was taken up is dropped too, so the last address asked wins.
struct WebsitePace {
  static constexpr double kGapSeconds = 2;
  OutputBudget loads { 1 / kGapSeconds, 1 };
  uint64_t dropNote { 0 };
  uint64_t asked { 0 }, taken { 0 };
  std::string waiting;
  std::weak_ptr<KeldarController> waitingFor;
  fw::CallLaterHandle due;

  void Allowed(KeldarController& kc, const std::string& address, uint64_t seq) {
    if (seq < taken) return;
    taken = seq;
    if (!due.Pending() && loads.TryCharge()) return HostHooks::Get().LoadWebsite(address);
    if (due.Pending() && loads.FullSince(dropNote))
      Globals::AppendCrashLog("SEC", "LOADWEBSITE dropped address: " + fw::CutUTF8(waiting, 96) +
                                         " (a later one takes its place; one page opens every two seconds)");
    waiting = address;
    waitingFor = kc.parentroom->KeldarControl;
    if (!due.Pending()) arm();
  }
  void arm() {
    due = fw::CallLater(int64_t(loads.MicrosUntil() / 1000) + 1, [this] {
      if (!loads.TryCharge()) return arm();
      auto kc = waitingFor.lock();
      // The tab that asked is closed or no longer shown: its page is not for this one.
      if (kc && kc->parentroom && !kc->staleRun && kc->isShownRoom()) HostHooks::Get().LoadWebsite(waiting);
      waiting.clear();
    });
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
  // The page waits for the tab's slow names rather than being refused: only the latest counts.
  kc->WhenHostAllowed(
      address, refusal, [address, seq](KeldarController& k) { Pace().Allowed(k, address, seq); },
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

void KeldarPenCommands::ResetWebsitePace() {
  Pace().due.Cancel();
  Pace() = WebsitePace {};
}
