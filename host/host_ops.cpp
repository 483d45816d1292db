// What the room, spot, user and message commands ask of the room. Without a room (after
// tear-down) each does nothing and each query answers 0 or "".
#include <algorithm>
#include <cctype>
#include <utility>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/ScriptHosts.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "platform/base/TextEncoding.h"
#include "platform/gui/Screen.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"
#include "room/session/TheRoomConnection.h"

namespace {

constexpr fw::Color kRefusalGreen = fw::Color::RGB(0, 128, 0);

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(uint8_t(s[i])) != std::tolower(uint8_t(prefix[i]))) return false;
  return true;
}

}  // namespace

// A script may send the user only to a host out on the network: not this machine, not a
// private or link-local address, not an IPv6 literal (which could name either).
bool KeldarController::ScriptHostAllowed(const std::string& address) {
  return Globals::IsAllowedScriptHost(address, "");
}

void KeldarController::WhenHostAllowed(const std::string& address, const std::string& refusal,
                                       std::function<void(KeldarController&)> go, Globals::ScriptHostWhenFull whenFull,
                                       std::function<void(KeldarController&)> refused) {
  if (!parentroom || !parentroom->KeldarControl) return;
  std::weak_ptr<KeldarController> self = parentroom->KeldarControl;
  const int64_t visit = parentroom->roomVisit;
  const std::string shown = fw::CutUTF8(address, 96);
  hostLookups->ForVisit(visit);
  Globals::CheckScriptHost(address, "", parentroom->ResolvedAddress(), hostLookups,
                           [self, visit, shown, refusal, go = std::move(go), refused = std::move(refused)](
                               Globals::ScriptHostAnswer answer) {
                             auto kc = self.lock();
                             if (!kc || !kc->parentroom) return;
                             // A refusal is the asking visit's to hear, whichever tab the user
                             // has gone to meanwhile.
                             if (answer == Globals::ScriptHostAnswer::Refused) {
                               Globals::AppendCrashLog("SEC", refusal);
                               if (refused && kc->inVisit(visit)) refused(*kc);
                               return;
                             }
                             if (answer == Globals::ScriptHostAnswer::Allowed && !kc->answersFor(visit, shown))
                               return;
                             // No longer the tab the user looks at: nothing to act on.
                             if (!kc->isShownRoom()) return;
                             if (answer == Globals::ScriptHostAnswer::Allowed) return go(*kc);
                             if (answer == Globals::ScriptHostAnswer::Busy) {
                               auto& l = *kc->hostLookups;
                               const bool note = l.refusals.FullSince(l.refusalNote);
                               l.refusals.TryCharge();
                               if (note)
                                 Globals::AppendCrashLog("SEC", refusal + ": the tab waits for " +
                                                                    std::to_string(Globals::kMaxScriptHostLookups) +
                                                                    " names already; more are refused without a line");
                             }
                           },
                           whenFull);
}

std::function<void(const std::string&, std::function<void(bool)>)> KeldarController::PageCheck(
    const std::string& mediaHost) {
  return [lookups = hostLookups, chat = parentroom ? parentroom->ResolvedAddress() : std::string(), mediaHost](
             const std::string& url, std::function<void(bool)> done) {
    Globals::CheckScriptHost(
        url, mediaHost, chat, lookups,
        [url, done = std::move(done)](Globals::ScriptHostAnswer answer) {
          const bool allowed = answer == Globals::ScriptHostAnswer::Allowed;
          if (!allowed) Globals::AppendCrashLog("SEC", "page refused its way to: " + fw::CutUTF8(url, 96));
          done(allowed);
        },
        Globals::ScriptHostWhenFull::WaitLatest);
  };
}

// A move or a page acts only within the visit that asked, or in the move it made itself: a
// late answer would act on the room the user has gone to since.
bool KeldarController::answersFor(int64_t visit, const std::string& shown) const {
  if (inVisit(visit) || (visit == mMovedFromVisit && parentroom && !parentroom->fullyloggedin)) return true;
  Globals::DebugLogCat(Globals::ZIRN, "Dropped as its room was left: " + shown, kRefusalGreen);
  return false;
}

void KeldarController::sayMoveRefused(const std::string& line) {
  // One line a visit for the moves refused, whatever the address.
  if (parentroom) parentroom->SayOnceAVisit("NETGOTO", line, fw::Color::RGB(204, 0, 0));
}

bool KeldarController::isShownRoom() {
  auto& shown = RoomModelHooks::Current().IsShownRoom;
  return parentroom && shown && shown(*parentroom);
}

bool KeldarController::isAuthoring() { return parentroom && parentroom->isAuthoring(); }

// ---- speech

// The "@x,y" prefix places the bubble at that point on every client. The text itself is
// tested for a server command, since the prefix would hide it from the test.
void KeldarController::SAYAT(const std::string& text, int64_t x, int64_t y) {
  if (!parentroom || blockedServerCommand("SAY", text)) return;
  parentroom->sendTalk(parentroom->currentUserId, "@" + std::to_string(x) + "," + std::to_string(y) + " " + text);
}

// ---- users

int64_t KeldarController::WHOME() { return parentroom ? parentroom->currentUserId : 0; }

std::string KeldarController::USERNAME() {
  if (!parentroom) return {};
  if (parentroom->currentUser) return parentroom->currentUser->name;
  return Pref::nametext();
}

int64_t KeldarController::WHOCHAT() { return parentroom ? parentroom->tempInt : 0; }
int64_t KeldarController::WHOTARGET() { return parentroom ? parentroom->whisperuserid : 0; }

std::string KeldarController::WHONAME(int64_t userId) {
  if (!parentroom) return {};
  auto u = parentroom->getUser(userId);
  return u ? u->name : std::string();
}

// ---- spots. A stale run names spots of a room already left: it finds none and sends
// nothing that names one.

std::shared_ptr<DoorInfo> KeldarController::scanSpot(int64_t spotId) {
  if (!parentroom || staleRun) return nullptr;
  for (auto& d : parentroom->door)
    if (d && d->id == spotId) return d;
  return nullptr;
}

void KeldarController::SETSPOTNAME(int64_t spotId, const std::string& name) {
  if (isAuthoring()) return;
  if (auto d = scanSpot(spotId)) d->updateName(name);
}

void KeldarController::SETSPOTSTATE(int64_t spotId, int64_t state) {
  if (!parentroom || staleRun) return;
  parentroom->EntrySpotStateSent();
  parentroom->sendSpotState(parentroom->currentUserId, parentroom->ROOMINFOid, spotId, state);
}

void KeldarController::SETSPOTSTATELOCAL(int64_t spotId, int64_t state) {
  if (!parentroom || isAuthoring()) return;
  auto spot = parentroom->RETURNdoorINDEX(spotId);
  if (!spot) return;
  spot->storeCopy();
  parentroom->setdoorstate(parentroom->ROOMINFOid, spotId, state, false, false);
}

int64_t KeldarController::SPOTDEST(int64_t spotId) {
  auto d = scanSpot(spotId);
  return d ? d->dest : 0;
}

int64_t KeldarController::SPOTIDX(int64_t index) {
  if (!parentroom || staleRun || index < 0 || index >= int64_t(parentroom->door.size())) return 0;
  const auto& d = parentroom->door[size_t(index)];
  return d ? d->id : 0;
}

std::string KeldarController::SPOTNAME(int64_t spotId) {
  auto d = scanSpot(spotId);
  return d ? d->name : std::string();
}

void KeldarController::UNLOCK(int64_t doorId) {
  if (parentroom && !staleRun) parentroom->sendUnlockroom(parentroom->ROOMINFOid, doorId);
}

void KeldarController::SETLOCLOCAL(int64_t spotId, int64_t x, int64_t y) {
  if (!parentroom || isAuthoring()) return;
  auto spot = parentroom->RETURNdoorINDEX(spotId);
  if (!spot) return;
  spot->storeCopy();
  parentroom->spotmove(parentroom->ROOMINFOid, spotId, x, y, false);
}

void KeldarController::SETPICLOCLOCAL(int64_t spotId, int64_t x, int64_t y) {
  if (!parentroom || isAuthoring()) return;
  auto spot = parentroom->RETURNdoorINDEX(spotId);
  if (!spot) return;
  spot->storeCopy();
  parentroom->setpicloc(parentroom->ROOMINFOid, spotId, -1, y, x, false);
}

// ---- status line and operators

void KeldarController::STATUSMSG(const std::string& text) {
  if (isShownRoom()) HostHooks::Get().StatusMsg(text);
}

void KeldarController::STATUSMSGEX(const std::string& text, const std::string& colour, int64_t seconds) {
  if (!isShownRoom()) return;
  std::string c = Trim(colour);
  if (!c.empty() && c[0] == '#') c.erase(0, 1);
  bool valid = c.size() == 6 || c.size() == 8;
  for (char ch : c) valid = valid && std::isxdigit(uint8_t(ch));
  int64_t digits[4] = {0, 0, 0, 235};
  if (valid)
    for (size_t i = 0; i < c.size() / 2; ++i) digits[i] = std::stoll(c.substr(i * 2, 2), nullptr, 16);
  if (seconds < 1 || seconds > 60) seconds = 6;
  const fw::Color rgb = valid ? fw::Color::RGB(uint8_t(digits[0]), uint8_t(digits[1]), uint8_t(digits[2])) : fw::Color {};
  HostHooks::Get().ShowColoredStatus(text, rgb, valid, seconds, std::clamp<int64_t>(digits[3], 0, 255));
}

void KeldarController::SUSRMSG(const std::string& text) {
  if (parentroom) parentroom->sendSusrMsg(text);
}

// ---- the world outside

// The connection starts once the host's check answers, on a later turn of the loop: never
// inside the script's run, which closing the tab during the connect's goodbye would free.
void KeldarController::NETGOTO(const std::string& address) {
  if (!parentroom || !isShownRoom()) return;
  const std::string a = Trim(address);
  const std::string shown = fw::CutUTF8(a, 96);
  // The handler of a stale web answer belongs to no visit the user is on: a line for the
  // debug log only.
  if (staleRun) return Globals::DebugLogCat(Globals::ZIRN, "NETGOTO ignored from a stale run: " + shown, kRefusalGreen);
  std::string host, room;
  int64_t port = 0;
  if (StartsWithNoCase(a, "keldar://")) Globals::parseKeldarUrl(a, host, port, room);
  const std::string refusal = "NETGOTO refused address: " + shown;
  if (host.empty()) {
    Globals::AppendCrashLog("SEC", refusal);
    return sayMoveRefused("This room's script asked to take you to " + shown +
                          ", which is no chat server address: you stay here.");
  }
  // Several asked in one run: one answered after a later one has gone on is dropped, and one
  // answered while an earlier one says goodbye takes its place (newconnection), so that the
  // tab ends at the last address with one connection.
  const int64_t asked = ++mNetgotoAsked;
  const int64_t visit = parentroom->roomVisit;
  // The name is looked up again for the connect: the connection is held to the asking tab's
  // rule at the connect itself, so a name answering otherwise by then reaches nothing more.
  const std::string chatServer = parentroom->ResolvedAddress();
  WhenHostAllowed(a, refusal, [a, asked, visit, chatServer](KeldarController& kc) {
    if (asked < kc.mNetgotoAnswered) return;
    kc.mNetgotoAnswered = asked;
    if (Pref::tabLinks) {
      if (Globals::App.AppLocked) return;
      auto tab = Globals::ConnectionTabFor(a, true);
      if (!tab) return;
      tab->HoldConnectsTo(chatServer);
      return Globals::newconnection(false, true, a, "", tab);
    }
    // The tab whose script asked moves, whatever key the user holds meanwhile (Ctrl+Shift+W
    // closing it, say); once it is closed nothing moves.
    TheRoom& room = *kc.parentroom;
    if (room.netDestroyed() || Globals::ConnectCancelledByEscape(a)) return;
    room.StopAutoReconnect();
    kc.mMovedFromVisit = visit;
    // Held through the goodbye's wait where the tab is shared (the main window's are).
    auto held = std::static_pointer_cast<TheRoom>(room.weak_from_this().lock());
    auto connection = held ? std::make_shared<TheRoomConnection>(held) : std::make_shared<TheRoomConnection>(room);
    connection->HoldConnectsTo(chatServer);
    Globals::newconnection(false, true, a, "", connection);
  }, Globals::ScriptHostWhenFull::Refuse, [shown](KeldarController& kc) {
    kc.sayMoveRefused("This room's script asked to take you to " + shown +
                      ", a host on this machine or a private network: you stay here.");
  });
}

void KeldarController::GOTOURL(const std::string& address) {
  if (!parentroom || staleRun || !isShownRoom()) return;
  const std::string a = Trim(address);
  const std::string refusal = "GOTOURL refused address: " + a.substr(0, 96);
  if (!StringUtils::isHTTPurl(a) || a.find_first_of(" \t\r\n\"'<>") != std::string::npos)
    return Globals::AppendCrashLog("SEC", refusal);
  WhenHostAllowed(a, refusal, [a](KeldarController&) {
    // Each page opens in the desktop's browser: a room asking in a loop would open hundreds.
    // One every two seconds is opened; the rest are refused, with a line until one opens again.
    static double lastOpened = 0;
    static bool refusing = false;
    const double now = fw::Microseconds();
    if (lastOpened != 0 && now - lastOpened < 2e6) {
      if (!std::exchange(refusing, true))
        Globals::AppendCrashLog("SEC", "GOTOURL refused: a page was opened less than two seconds ago");
      return;
    }
    refusing = false;
    lastOpened = now;
    fw::ShowURL(a);
  });
}

void KeldarController::KILLUSER(int64_t userId) {
  if (!parentroom) return;
  if (misRoomScript) {
    Globals::AppendCrashLog("SEC", "KILLUSER refused in a room script: " + std::to_string(userId));
    return;
  }
  if (!parentroom->isOperator() || userId == 0 || userId == parentroom->currentUserId) return;
  parentroom->sendWhisper(parentroom->currentUserId, userId, "`kill");
}
