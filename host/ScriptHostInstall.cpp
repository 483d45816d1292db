/*
 * Connects the script host to the rest of the program through two sets of hooks. Room model events
 * arrive in lambdas that turn the model into a TheRoom and call its KeldarController; session
 * resets, sign-on and tear-down pass through a wrapper that runs the hooks found at install before
 * the controller's part. Both sets serve the whole program, so each call finds its tab from the
 * room it is handed. Uninstalling empties the first set and unwraps the second, while the command
 * registrations stay.
 */
#include "host/ScriptHostInstall.h"

#include <memory>
#include <utility>

#include "host/KeldarController.h"
#include "host/KeldarHostCommands.h"
#include "host/KeldarPictureCommands.h"
#include "host/pen_commands.h"
#include "host/props_commands.h"
#include "host/interface/InterfaceCommands.h"
#include "host/spots/SpotCommandFrame.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"

namespace {

// Null when the model is not a TheRoom; callers test for that before using it.
TheRoom* AsRoom(TheRoomModel& m) { return dynamic_cast<TheRoom*>(&m); }

// What `body` answers for the room's controller, run outside any stale run's mode; false
// (or nothing) when the model is no room.
template <class Body>
auto Fresh(TheRoomModel& m, Body body) {
  using Result = decltype(body(std::declval<KeldarController&>()));
  TheRoom* r = AsRoom(m);
  if (!r) return Result();
  KeldarController& kc = KeldarController::Of(*r);
  // The guard lives until the body has returned, so whatever the event runs before then is covered
  // by it.
  KeldarController::FreshRun fresh(kc);
  return body(kc);
}

// The session's room hooks with the script host's parts added to those installed before.
class ScriptRoomHooks : public SessionHooks::Room {
public:
  explicit ScriptRoomHooks(std::shared_ptr<SessionHooks::Room> inner) : inner_(std::move(inner)) {}

  void ConnectReset(TheRoom& room) override {
    inner_->ConnectReset(room);
    if (room.KeldarControl) room.KeldarControl->ConnectReset();
  }
  void Connected(TheRoom& room) override { inner_->Connected(room); }
  void DisconnectReset(TheRoom& room) override { inner_->DisconnectReset(room); }
  void TearDown(TheRoom& room) override {
    inner_->TearDown(room);
    // Destroy comes after the inner tear-down, which therefore still runs with the controller in
    // place.
    if (room.KeldarControl) room.KeldarControl->Destroy();
  }
  void SignedOn(TheRoom& room) override {
    inner_->SignedOn(room);
    if (room.KeldarControl) room.KeldarControl->LoggedOn();
    // Comes after LoggedOn, so the controller has dealt with the sign-on first; it is called even
    // when the room has no controller.
    room.runscriptSIGNON();
  }
  // A box sets its script's call stack aside while it waits, so the user's own actions
  // then are not the script's.
  bool ScriptSending(TheRoom& room) override {
    const auto& kc = room.KeldarControl;
    return kc && kc->scriptManager && !kc->scriptManager->callStack.empty();
  }

  std::shared_ptr<SessionHooks::Room> inner_;
};

std::shared_ptr<SessionHooks::Room>& Wrapped() {
  static std::shared_ptr<SessionHooks::Room> w;
  return w;
}

}  // namespace

void InstallScriptHost() {
  KeldarHostCommands::Register();
  KeldarPropCommands::Register();
  KeldarPenCommands::Register();
  KeldarSpotCommands::Register();
  KeldarInterfaceCommands::Register();
  KeldarPictureCommands::Register();
  RoomModelHooks& h = RoomModelHooks::Current();
  // The room's own events: never in a stale run's mode, even when such a run raised them.
  h.triggerEvents = [](TheRoomModel& m, const std::string& e) {
    Fresh(m, [&](KeldarController& kc) { kc.triggerEvents(e); });
  };
  h.triggerHotspotEvent = [](TheRoomModel& m, DoorInfo& spot, const std::string& e) {
    return Fresh(m, [&](KeldarController& kc) { return kc.triggerHotspotEvent(spot, e); });
  };
  h.triggerHotspotEvents = [](TheRoomModel& m, const std::string& e) {
    return Fresh(m, [&](KeldarController& kc) { return kc.triggerHotspotEvents(e); });
  };
  h.triggerCyborgEvent = [](TheRoomModel& m, const std::string& e) {
    return Fresh(m, [&](KeldarController& kc) { return kc.triggerCyborgEvent(e); });
  };
  h.staleRun = [](TheRoomModel& m) {
    // Read directly, not through Fresh: its guard sets the stale mode aside, and the answer would
    // be lost.
    TheRoom* r = AsRoom(m);
    return r && r->KeldarControl && r->KeldarControl->staleRun;
  };
  h.scriptRoomCleared = [](TheRoomModel& m) {
    TheRoom* r = AsRoom(m);
    if (r && r->KeldarControl) r->KeldarControl->RoomCleared();
  };
  h.collectScriptGarbage = [](TheRoomModel& m) {
    TheRoom* r = AsRoom(m);
    if (r && r->KeldarControl && r->KeldarControl->scriptManager) r->KeldarControl->scriptManager->collectGarbage();
  };
  auto current = SessionHooks::Slot<SessionHooks::Room>();
  // A second install must not wrap the wrapper: each sign-on would then reach LoggedOn and
  // runscriptSIGNON twice.
  if (!std::dynamic_pointer_cast<ScriptRoomHooks>(current)) {
    Wrapped() = current;
    SessionHooks::Install(std::shared_ptr<SessionHooks::Room>(std::make_shared<ScriptRoomHooks>(current)));
  }
}

void UninstallScriptHost() {
  RoomModelHooks& h = RoomModelHooks::Current();
  h.triggerEvents = nullptr;
  h.triggerHotspotEvent = nullptr;
  h.triggerHotspotEvents = nullptr;
  h.triggerCyborgEvent = nullptr;
  h.staleRun = nullptr;
  h.scriptRoomCleared = nullptr;
  h.collectScriptGarbage = nullptr;
  // Unwraps only while the wrapper itself holds the slot; hooks that another layer has installed
  // over it since are left alone.
  if (std::dynamic_pointer_cast<ScriptRoomHooks>(SessionHooks::Slot<SessionHooks::Room>())) {
    SessionHooks::Install(Wrapped());
    Wrapped().reset();
  }
}
