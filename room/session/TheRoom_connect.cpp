// Connecting and logging on: the start of a connection, the connect handling, the
// credentials exchange and the moment the server lets us in.
#include <algorithm>
#include <string>
#include <utility>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/ScriptHosts.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "wire/KeldarCrypt.h"
#include "wire/KeldarSocketHooks.h"
#include "room/session/SessionHooks.h"
#include "net/HTTPFileManager.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/TheRoomConnection.h"
#include "room/session/TheRoomLogonTarget.h"

namespace {

constexpr uint32_t kStepColour = 0x00FF00;
constexpr int64_t kMaxConnectionsPerServer = 3;
constexpr size_t kHistoryLength = 22;
// How long an operator password may wait for the server's grant before the user hears of it;
// the line says what holds then, as a grant may still come later.
constexpr int64_t kOperatorAnswerMs = 15000;
constexpr const char* kNoOperatorAnswer =
    "The server has not granted operator rights for the password in 15 seconds: you are not an operator.";
constexpr const char* kLogonAskedAgain =
    "The server asks again for a user name and password. Disconnect and reconnect (File menu) to be asked anew.";

}  // namespace

void TheRoom::StartConnection(const std::string& address, const std::string& nick, bool announce) {
  Globals::newconnection(false, announce, address, nick.empty() ? KeldarSocketHooks::CurrentRegistration().userName : nick,
                         std::make_shared<TheRoomConnection>(*this));
}

void TheRoomConnection::SendByeAndFlush() {
  mRoom.sendBye();
  mRoom.Poll();
  // The session has said goodbye: closing its tab now says it no second time.
  mRoom.fullyloggedin = false;
  // The room is left with it: its scripts' alarms, and whatever a box held over of this
  // visit, end here rather than run on through the goodbye's wait.
  ++mRoom.roomVisit;
  if (auto& cleared = RoomModelHooks::Current().scriptRoomCleared) cleared(mRoom);
}

void TheRoomConnection::ResetSession(const std::string& nick) {
  // The room is left with the old connection: what its scripts still had to run ends with it.
  ++mRoom.roomVisit;
  mRoom.StopWatchdogs();
  mRoom.fullyloggedin = false;
  if (mRoom.HasWhisperTargets()) mRoom.CancelWhisper();
  mRoom.servername.clear();
  mRoom.logstreamDayLogStarted = -1;
  mRoom.RememberNick(nick);
  mRoom.ryit = false;
}

void TheRoomConnection::HoldConnectsTo(const std::string& chatServerAddress) {
  mRoom.moveRuleServer = chatServerAddress;
  mRoom.moveTarget.clear();
}

void TheRoomConnection::SetServer(const std::string& host, int64_t port, int64_t roomNumber) {
  // The move's rule holds for the address it named, its reconnects included, and goes once
  // the tab is taken elsewhere.
  const std::string target = host + ":" + std::to_string(port);
  if (mRoom.moveTarget.empty()) mRoom.moveTarget = target;
  else if (mRoom.moveTarget != target) mRoom.moveRuleServer.clear();
  mRoom.Kaddy = host;
  mRoom.Kport = port;
  mRoom.userroomid = roomNumber;
  mRoom.SetAddress(host);
  mRoom.SetPort(port);
}

void TheRoomConnection::ConnectDNS(bool allowRemembered, int64_t port) {
  // What is left of the old connection goes before the new one starts on the same socket.
  mRoom.Close();
  mRoom.SetAddress(mRoom.Kaddy);
  if (mRoom.moveRuleServer.empty()) {
    mRoom.ConnectAllowed = nullptr;
  } else {
    // Checked at the connect itself: the name was looked up and checked when the script asked,
    // and may answer this machine or the user's network by now.
    mRoom.ConnectAllowed = [chat = mRoom.moveRuleServer](const std::string& host, const std::string& address) {
      if (Globals::ScriptAddressAllowed(address, chat)) return true;
      Globals::AppendCrashLog("SEC", "NETGOTO refused address at connect: " + host + " (" + address + ")");
      return false;
    };
  }
  mRoom.ConnectDNS(allowRemembered, port);
}

void TheRoom::resetForConnection() {
  servericon.reset();
  roomids.clear();
  ResetPropBookkeeping();  // fresh offers and web requests, and the prop keep-alive restarted
  jsonSupport = false;
  keldarToken.clear();
  keldarTokenPrefixes.clear();
  ZirnGagged = false;
  mRejPriv.reset();
  mRejPrivSweepAt = 0;
  mRejPrivReady = false;
  serverhttp.clear();
  mShownPropIds.clear();
  // A new connection starts with the scripts' whole budget and asks of no earlier one.
  ForgetHeldStates();
  mScriptMessages.Refill();
  mScriptBytes.Refill();
  mScriptOutputShort = false;
  mPropAnswers.clear();
}

void TheRoom::Event_ServerConnected() {
  debugLog(3, "TheRoom.Connected: ENTER", kStepColour);
  resetForConnection();
  debugLog(3, "TheRoom.Connected: step A (script loader shutdown)", kStepColour);
  Globals::CloseHelpTag();
  SessionHooks::Get<SessionHooks::Room>().ConnectReset(*this);
  DownloadsHault();  // no chat-road transfer survives into a new connection
  if (defaultScriptLoader) defaultScriptLoader->Shutdown();
  debugLog(3, "TheRoom.Connected: step B (helptag/cache)", kStepColour);
  alreadyAutoOp = autoOpPending = autoOpWanted = false;
  autoAuthAttempted = authInProgress = requestroomlistONCE = false;
  authDeclined = authDeclinedNoted = false;
  RoomlistDATA.reset();
  UserlistDATA.reset();
  error = false;
  debugLog(3, "TheRoom.Connected: step C (UI sync)", kStepColour);
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  if (tabs.IsCurrentRoom(*this)) {
    multiWhisperOn = false;
    tabs.ConnectedUI(*this);
  }
  debugLog(3, "TheRoom.Connected: step D (counter loop)", kStepColour);
  currentUserStatus = 0;
  fullyloggedin = false;
  authorRoomSeen = false;
  serverhttp.clear();

  // Other tabs count by address and port while they are connected or connecting; a tab
  // left offline takes no connection of the server's.
  int64_t others = 0;
  for (TheRoom* room : tabs.Rooms())
    if (room != nullptr && room != this && room->IsLive() && room->Address() == Address() && room->Kport == Kport)
      ++others;
  if (others >= kMaxConnectionsPerServer) {
    disconnect();
    logLine("Sorry only 3 connections at maximum are allowed to the same server.", 0xFF0000);
    return;
  }

  logstreamDayLogStarted = -1;
  debugLog(3, "TheRoom.Connected: step E (history)", kStepColour);
  const std::string key = Kaddy + ":" + std::to_string(Kport);
  std::vector<std::string>& history = Pref::connecthistory;
  std::erase(history, key);
  if (history.size() > kHistoryLength - 1) history.resize(kHistoryLength - 1);
  history.insert(history.begin(), key);

  debugLog(3, "TheRoom.Connected: step F (logmsg+tab status)", kStepColour);
  logLine(Strings::connected(), 0x4DA6FF);
  SessionHooks::Get<SessionHooks::Room>().Connected(*this);
  tabs.ChangeTabStatus(*this, 1);
  armLogonDeadline();
  debugLog(3, "TheRoom.Connected: EXIT", kStepColour);
}

void TheRoom::Event_PacketReceived(int64_t type, fw::MemoryBlock data) {
  fw::MemoryBlock four(4);
  four.SetLittleEndian(servertype);
  four.SetInt32Value(0, static_cast<int32_t>(type));
  const std::string letters = four.ToString();
  Globals::StallMark("packet " + letters + " in");
  PacketReceivedImpl(type, data);
  Globals::StallMark("packet " + letters + " out");
}

void TheRoom::AnswerCredentialsRequest() {
  authInProgress = true;
  // Cancelled once, the dialog stays closed: a server asking again at each Cancel would
  // otherwise never let the user go.
  if (authDeclined) {
    if (!std::exchange(authDeclinedNoted, true)) logLine(kLogonAskedAgain, 0xFF8C00);
    return;
  }
  auto& dialogs = SessionHooks::Get<SessionHooks::Dialogs>();
  if (autoAuthAttempted) {
    pauseLogonDeadline();
    dialogs.ShowAuthenticateWithError(*this);
    return;
  }
  autoAuthAttempted = true;
  TheRoomLogonTarget target(*this);
  if (Pref::AutoAuthenticate(target)) {
    logLine(Strings::authautomatic(), 0xFF8C00);
  } else {
    pauseLogonDeadline();
    dialogs.ShowAuthenticate(*this);
  }
}

void TheRoom::RequestOperator(const std::string& plainPassword) {
  password = KeldarCrypt::EncryptString(StringUtils::str2block(plainPassword, true));
  sendOperatorRequest(password);
  // A tab not logged on sends nothing, so there is no answer to wait for.
  if (!IsConnected() || !fullyloggedin) return;
  if (!mOperatorAnswerWatch) {
    mOperatorAnswerWatch = std::make_unique<fw::Timer>();
    mOperatorAnswerWatch->Action = [this](fw::Timer&) {
      if (mDestroyed || error || !IsConnected() || (currentUserStatus & 1) != 0) return;
      logLine(kNoOperatorAnswer, 0xFF0000);
    };
  }
  mOperatorAnswerWatch->SetPeriod(kOperatorAnswerMs);
  mOperatorAnswerWatch->SetRunMode(fw::Timer::Mode::Single);
}

void TheRoom::sendAutr(const std::string& answer) {
  KeldarSocket::sendAutr(answer);
  if (IsConnected() && !fullyloggedin) armLogonDeadline();
}

void TheRoom::LogonCompleted() {
  fullyloggedin = true;
  retryregistration = true;
  // The credentials were taken; a later drop is a plain loss, not a refusal.
  authInProgress = false;
  stopWatchdogs();
  AutoReconnectSucceeded();
  sendUserListRequest();
  sendRoomListRequest();
  SessionHooks::Get<SessionHooks::Room>().SignedOn(*this);
  AutoResolveSelfNickConflict();
}
