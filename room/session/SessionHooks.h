#pragma once
// What a session needs from the layers above it (main window, tabs, dialogs, room model,
// chat log, sounds, scripts). Each is an interface whose methods do nothing by default;
// the layer that owns the service installs its own at start-up:
//
//   SessionHooks::Install(std::make_shared<MyTabs>());
//
// so a session works with no main window at all: no other tabs, no sound; a message box
// and the held Escape key come from the helper module.
// Everything runs on the loop thread; a hook may call back into the session.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "room/session/SessionSettings.h"

class TheRoom;

namespace SessionHooks {

// The attestation key and the watchdog periods; tests install shorter periods.
struct Prefs {
  virtual ~Prefs() = default;
  virtual SessionSettings Read() { return {}; }
};

// The main window and its connection tabs.
struct Tabs {
  virtual ~Tabs() = default;
  // The sessions of the open tabs in tab order; entries may be null.
  virtual std::vector<TheRoom*> Rooms() { return {}; }
  virtual bool IsCurrentRoom(const TheRoom& room) { (void)room; return false; }
  // 1 connected, 3 connection cut, 4 offline.
  virtual void ChangeTabStatus(TheRoom& room, int64_t status) { (void)room; (void)status; }
  // The shown session connected: arrow cursor, operator menu closed and unchecked, group
  // whisper button reset.
  virtual void ConnectedUI(TheRoom& room) { (void)room; }
  // The shown session went offline: group whisper button reset and disabled.
  virtual void DisconnectedUI(TheRoom& room) { (void)room; }
  virtual void UpdateTitle() {}
  // The session's tab shows it offline: splash picture, buffers, layout, pointing hand.
  virtual void ShowOffline(TheRoom& room) { (void)room; }
  virtual void SelectRoom(TheRoom& room) { (void)room; }
  // A room entered: the main window's history menu offers it (tag: server:port/room).
  virtual void HistoryAdd(const std::string& caption, const std::string& tag) { (void)caption; (void)tag; }
  // The program-wide operator menu item is checked.
  virtual bool OperatorChecked() { return false; }
  virtual void SetAuthoringButtonEnabled(bool enabled) { (void)enabled; }
  // The shown session's own status now carries operator rights: the operator item is
  // checked and the Operator menu put in.
  virtual void OperatorStatusGained(TheRoom& room) { (void)room; }
  // Escape held at this moment, from the keyboard map (nothing before it is loaded).
  virtual bool EscapeHeld() { return Globals::EscapeHeld(); }
};

// A window the session opened and may have to close again.
struct OpenWindow {
  virtual ~OpenWindow() = default;
  virtual void Close() {}
};

struct Dialogs {
  virtual ~Dialogs() = default;
  virtual void ShowAuthenticate(TheRoom& room) { (void)room; }
  virtual void ShowAuthenticateWithError(TheRoom& room) { (void)room; }
  virtual void CloseAuthenticate() {}
  // A modal text prompt; no value when cancelled.
  virtual std::optional<std::string> Prompt(const std::string& title, const std::string& question,
                                            bool password) {
    (void)title; (void)question; (void)password;
    return {};
  }
  // The program's standard alert, with one OK button.
  virtual void MessageBox(const std::string& text) { Globals::ShowStandardAlert(nullptr, 0, text, "", "OK", "", ""); }
  // The prop authorisation window; it sends the user's answer itself.
  virtual std::shared_ptr<OpenWindow> OpenPropAuth(TheRoom& room, const std::vector<int64_t>& ids,
                                                   int64_t minutes, bool open) {
    (void)room; (void)ids; (void)minutes; (void)open;
    return nullptr;
  }
};

// The room model, chat log and everything else a connection's start and end reset.
struct Room {
  virtual ~Room() = default;
  // At connect: downloads and script loaders stopped, hover tip closed, cached script
  // events dropped, prop keep-alive started.
  virtual void ConnectReset(TheRoom& room) { (void)room; }
  // At connect, once "Connected!" is in the log and the server is under the limit of
  // connections: the translator's own-key reminder.
  virtual void Connected(TheRoom& room) { (void)room; }
  // At disconnect: hover tip, downloads, pictures, room model, worn props, prop cache and
  // background media (the room ends its whispers and closes its chat archive itself).
  virtual void DisconnectReset(TheRoom& room) { (void)room; }
  // At tear-down: companions, spots, web views, script host, bubbles, timers and users cut
  // loose from the session; downloads halted (the room closes its chat archive itself).
  virtual void TearDown(TheRoom& room) { (void)room; }
  // The log-on completed: sign-on scripts.
  virtual void SignedOn(TheRoom& room) { (void)room; }
  // A script of the room is running a command now (a script waiting at a box is not): what
  // it sends is held to the scripts' budget.
  virtual bool ScriptSending(TheRoom& room) { (void)room; return false; }
};

struct Sounds {
  virtual ~Sounds() = default;
  virtual bool InternalSoundExists(const std::string& name) { (void)name; return false; }
  virtual void PlayInternalSound(const std::string& name) { (void)name; }
};

template <class Interface>
std::shared_ptr<Interface>& Slot() {
  static std::shared_ptr<Interface> installed = std::make_shared<Interface>();
  return installed;
}
template <class Interface>
Interface& Get() {
  return *Slot<Interface>();
}
template <class Interface>
void InstallInto(std::shared_ptr<Interface> implementation) {
  Slot<Interface>() = implementation ? std::move(implementation) : std::make_shared<Interface>();
}
// Installs an implementation; null puts the do-nothing default back. One overload per
// interface, so a subclass lands in its interface's slot.
inline void Install(std::shared_ptr<Prefs> i) { InstallInto(std::move(i)); }
inline void Install(std::shared_ptr<Tabs> i) { InstallInto(std::move(i)); }
inline void Install(std::shared_ptr<Dialogs> i) { InstallInto(std::move(i)); }
inline void Install(std::shared_ptr<Room> i) { InstallInto(std::move(i)); }
inline void Install(std::shared_ptr<Sounds> i) { InstallInto(std::move(i)); }

}  // namespace SessionHooks
