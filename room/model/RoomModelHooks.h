#pragma once
// What the room model needs of the subsystems above it: painting, the script host, chat,
// the main window and its toolbar and tabs, the prop cache and bag, the web prop service,
// decorations, room media, web embeds, dialogs, the desktop presence and the authoring
// window. Each layer installs its part at start-up. Left empty, a hook does nothing and
// answers "no" (false, -1, nil, empty), so a room model works with none of them; tests
// install recorders.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/draw/Picture.h"
#include "room/model/RoomModelSettings.h"

class TheRoomModel;
class UserInfo;
class DoorInfo;
struct PropInfo;
struct RoomInfoPage;

struct RoomModelHooks {
  // ---- clock and settings
  std::function<double()> Microseconds;          // empty: the framework's clock
  std::function<RoomModelSettings()> Settings;  // empty: the first-run defaults

  // ---- script host (the room's tempInt carries the event's subject)
  std::function<void(TheRoomModel&, const std::string& event)> triggerEvents;
  std::function<bool(TheRoomModel&, DoorInfo&, const std::string& event)> triggerHotspotEvent;
  std::function<bool(TheRoomModel&, const std::string& event)> triggerHotspotEvents;
  std::function<bool(TheRoomModel&, const std::string& event)> triggerCyborgEvent;
  std::function<bool(TheRoomModel&)> staleRun;  // a stale web answer's handler runs
  std::function<void(TheRoomModel&)> scriptRoomCleared;  // entry to another room: alarms go
  std::function<void(TheRoomModel&)> collectScriptGarbage;  // end of a room: globals holding 0 go

  // ---- room chat (the chat lines and whisper targets are TheRoom's own)
  // The main window's status line and band, for the shown room only: an ordinary text (a
  // script's, shown for its time), one with an own colour, display seconds and band opacity
  // 0..255, and a hover hint that stays until replaced.
  std::function<void(TheRoomModel&, const std::string& text)> SetStatusText;  // the status band
  std::function<void(TheRoomModel&, const std::string& text, fw::Color colour, bool hasColour, int64_t seconds,
                     int64_t opacity)>
      SetColoredStatusText;
  std::function<void(TheRoomModel&, const std::string& text)> SetStatusHint;

  // ---- main window, tabs, toolbar, chat log window
  std::function<bool(const TheRoomModel&)> IsShownRoom;  // the room the main window shows
  std::function<void(const std::string& text)> SetPopulation;
  std::function<void()> UpdateTitle;
  std::function<void()> UpdateEnvironment;
  std::function<std::string()> LogWindowTitle;
  std::function<void(const std::string& title)> SetLogWindowTitle;
  std::function<bool()> Blegging;  // a mouse press in the room is held
  std::function<void(TheRoomModel&, const std::string& caption)> SetTabCaption;
  std::function<void(const std::string& caption, bool enabled)> ToolbarButtonEnabled;
  std::function<void()> TranslatorResetFailureCounter;
  // A connection learnt its server's media folder name (the sounds window relists).
  std::function<void(TheRoomModel&)> ServerMediaKnown;

  // ---- desktop presence
  std::function<bool()> DiscordIsConnected;
  std::function<void()> DiscordDisconnect;
  std::function<void(const std::string& details, const std::string& state)> DiscordSetActivity;

  // ---- faces from the smiley set (the prop cache and bag are called directly)
  std::function<std::shared_ptr<fw::Picture>(int64_t face, int64_t colour)> BuildSmileyFromSet;

  // ---- room media and web embeds
  std::function<void(TheRoomModel&, const std::string& path, bool repaint)> LoadDoorPic;
  std::function<void(TheRoomModel&, const std::string& fileName, bool background, const std::string& address)>
      RequestPicture;
  // Drops the animation players that show this picture.
  std::function<void(TheRoomModel&, const std::shared_ptr<fw::Picture>&)> RemoveAnimationsShowing;

  // ---- dialogs, authoring window
  // (icon, message, explanation, action, cancel, alternate) -> 1 action, 2 cancel, 3 alternate, 0 other
  std::function<int64_t(int64_t icon, const std::string& message, const std::string& explanation,
                        const std::string& action, const std::string& cancel, const std::string& alternate)>
      ShowStandardAlert;
  // A PNG save dialog with a proposed name: the chosen path, empty when cancelled.
  std::function<std::string(const std::string& proposedName)> SavePngDialog;
  std::function<void(TheRoomModel&, const RoomInfoPage&)> ShowRoomInfo;
  std::function<void(TheRoomModel&, bool paused)> SetEditModePaused;
  // The server reported the room's loose-prop ranks anew (the values held before).
  std::function<void(TheRoomModel&, int64_t oldDrop, int64_t oldFreeze)> AuthorPropRanksArrived;
  // A room list arrived: the spot page's destination list refills from it.
  std::function<void(TheRoomModel&)> AuthorRoomListArrived;
  // The room entered another room (the first since log-on, or a later one).
  std::function<void(TheRoomModel&, bool firstAfterLogon)> AuthorRoomArrived;

  // The hooks of the running program.
  static RoomModelHooks& Current() {
    static RoomModelHooks hooks;
    return hooks;
  }
};
