#pragma once
// What the window's tab, fit and scroll code asks of parts that sit beside or above it:
// the splash picture, the HTML chat log's per-room buffers, the user list's operator controls, the room's web embeds, and the clock the tab timers
// read. Each default does nothing (or reads the framework's clock), so tabs open, switch
// and close without any of them; the owners install their own at start-up.
#include <cstdint>
#include <memory>

#include "platform/loop/Loop.h"

class DoorInfo;
class TheRoom;
namespace fw {
class Picture;
class MouseCursor;
}  // namespace fw

struct MainTabsHooks {
  virtual ~MainTabsHooks() = default;
  // The picture a room without a background shows; none keeps the room's own.
  virtual std::shared_ptr<fw::Picture> Splash(bool graphicsToggle) { (void)graphicsToggle; return nullptr; }
  // The HTML chat log follows the shown room and forgets a closed one.
  virtual void ChatLogSwitchToRoom(TheRoom& room) { (void)room; }
  virtual void ChatLogRemoveRoomBuffer(TheRoom& room) { (void)room; }
  // The user and room list's operator-only controls, when the list is shown.
  virtual void UsersPanelSyncOperator() {}
  virtual void UsersPanelSyncAuthoring() {}
  // The cursor the room's scripts set, none when they set none.
  virtual std::shared_ptr<fw::MouseCursor> ScriptCursor(TheRoom& room) { (void)room; return nullptr; }
  // The bag store's prop at index filed in the bag's current category (when it is not
  // there yet), the prop bag window refreshed.
  virtual void FileBagProp(int64_t index) { (void)index; }
  // A spot's web view parked off the screen (false) or back over its spot (true); whether
  // it has a live view; its view made see-through again.
  virtual void SetWebViewerLoc(DoorInfo& spot, bool show) { (void)spot; (void)show; }
  virtual bool HasWebView(DoorInfo& spot) { (void)spot; return false; }
  virtual void SetTransparentView(DoorInfo& spot) { (void)spot; }
  // The room's web embeds moved and scaled for its zoom.
  virtual void ZoomWebEmbeds(TheRoom& room) { (void)room; }
  // The system beep at a zoom limit.
  virtual void Beep();
  // Ticks of 1/60 s for the tab auto-connect deadline; tests run a fake clock.
  virtual int64_t Ticks() { return fw::Ticks(); }

  static std::shared_ptr<MainTabsHooks>& Slot() {
    static std::shared_ptr<MainTabsHooks> installed = std::make_shared<MainTabsHooks>();
    return installed;
  }
  static MainTabsHooks& Get() { return *Slot(); }
  // Null puts the do-nothing default back.
  static void Install(std::shared_ptr<MainTabsHooks> hooks) {
    Slot() = hooks ? std::move(hooks) : std::make_shared<MainTabsHooks>();
  }
};
