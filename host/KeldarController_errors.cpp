// Script alarms, and the script error report: folded when the same error repeats, coloured
// line by line for the script error window.
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnExecutionContext.h"
#include "host/KeldarZirnManager.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "script/engine/ZirnAlarm.h"

namespace {

// One pair for the program: the same report from two tabs folds.
struct ErrorFold {
  std::string lastKey;
  int64_t repeatCount { 0 };
};
ErrorFold& Fold() {
  static ErrorFold f;
  return f;
}

const fw::Color kGrey = fw::Color::RGB(128, 128, 128);
const fw::Color kRed = fw::Color::RGB(255, 0, 0);
const fw::Color kOrange = fw::Color::RGB(255, 128, 0);
const fw::Color kDarkYellow = fw::Color::RGB(204, 153, 0);
const fw::Color kPurple = fw::Color::RGB(170, 0, 255);

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace

void KeldarController::ResetErrorFold() { Fold() = {}; }

void KeldarController::logError(const std::string& message) {
  KeldarZirnManager::LogErrorLine(message);
  if (staleRun) return;
  HostHooks& hooks = HostHooks::Get();
  if (!hooks.ShowScriptErrors() || Pref::scriptErrorsHidden) return;

  const std::string id = std::to_string(lastParsedSpotid);
  std::string scope;
  if (lastParsedSpotid == kCachedSpot) scope = "Cached Script (server)";
  else if (misRoomScript) scope = "Room Script (spot ID: " + id + ")";
  else scope = "User-provided Script (cyborg/macro, spot ID: " + id + ")";
  const std::string text = message.empty() ? "(no error message provided by Zirnscript engine)" : message;

  ErrorFold& f = Fold();
  const std::string key = scope + "|" + text;
  if (!f.lastKey.empty() && fw::String::Equals(key, f.lastKey)) {
    ++f.repeatCount;
    if (f.repeatCount == 50 || (f.repeatCount > 50 && f.repeatCount % 500 == 0))
      hooks.ScriptErrorLine("  (same error still repeating, x" + std::to_string(f.repeatCount) + ")", kGrey);
    return;
  }
  if (f.repeatCount > 0)
    hooks.ScriptErrorLine("  (previous error repeated " + std::to_string(f.repeatCount) + " more time(s))", kGrey);
  f.lastKey = key;
  f.repeatCount = 0;
  hooks.ScriptErrorLine(std::string(40, '-'), kGrey);
  hooks.ScriptErrorLine("Zirnscript error in " + scope + ".", kRed);
  for (const std::string& line : Lines(text)) {
    const std::string t = Trimmed(line);
    fw::Color c = kPurple;
    if (t.size() >= 5 && fw::String::EqualsAscii(t.substr(0, 5), "HINT:")) c = kOrange;
    else if (t == "^") c = kDarkYellow;
    hooks.ScriptErrorLine(line, c);
  }
}

// ---- alarms

void KeldarController::setScriptAlarm(ZirnTokenList& list, int64_t spotId, int64_t ticks, int64_t alarmSpot) {
  if (!scriptManager) return;
  auto ctx = zirnMake<KeldarZirnExecutionContext>(scriptManager.get());
  ctx->hotspotId = spotId;
  ZirnRef<ZirnAlarm> alarm = ZirnAlarm::Constructor(list, *scriptManager, ticks, ctx);
  alarm->spotid = alarmSpot;
}

void KeldarController::setSpotAlarm(bool roomKind, int64_t spotId, int64_t ticks) {
  if (!scriptManager || !parentroom) return;
  if (!roomKind) {
    auto user = HostHooks::Get().CyborgZirn();
    if (!user) return;
    if (ZirnRef<ZirnTokenList> h = user->Lookup("ALARM")) setScriptAlarm(*h, 0, ticks);
    return;
  }
  if (auto spot = parentroom->RETURNdoorINDEX(spotId)) {
    auto handlers = SpotHandlers(*spot);
    if (!handlers) return;
    if (ZirnRef<ZirnTokenList> h = handlers->Lookup("ALARM")) setScriptAlarm(*h, spotId, ticks);
    return;
  }
  // The cached script's alarm waits like every other: run at once, a handler that re-arms
  // itself would recurse until the call depth gives out.
  if (spotId == kCachedSpot && CachedZirnEvents)
    if (ZirnRef<ZirnTokenList> h = CachedZirnEvents->Lookup("ALARM")) setScriptAlarm(*h, kCachedSpot, ticks);
}
