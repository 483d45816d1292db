#pragma once
// What the room's pointer and key handling needs of the layers above the room: the main
// window's press state (a pending right-button move, the pen stroke being drawn), the
// selected spot and the picture grab record (kept with the menu bar's items; the modes
// themselves are RoomViewState), the main bar's commands, the status line, the
// canvas's cursor and focus, the chat input field, the connect window, the paint tools,
// the layout helper, prop drags, the prop bag, the chat log and the decorations.
//
// The application installs one implementation at start-up. Until then, and for every
// method it leaves alone, the defaults below do nothing, answer "no" and never throw, so
// a room handles input without any window (tests install recorders).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "room/model/PropDragRecord.h"
#include "room/model/SpotInfoPage.h"

class TheRoom;
namespace fw {
class MenuItem;
class Picture;
}  // namespace fw

class RoomInputHooks {
public:
  enum class Cursor { Arrow, Finger, IBeam, OpenHand, Pencil, Eyedropper, Layout };

  virtual ~RoomInputHooks() = default;

  // ---- the main window's press state
  virtual bool Blegging() { return false; }
  virtual void SetBlegging(bool) {}
  // The stroke being drawn, x and y alternately in room pixels.
  virtual std::vector<int64_t>& paintpoints() { return mPoints; }

  // ---- the main bar: its commands as the own avatar's pop-up menu offers them (an absent
  //      item is left out), and the caption of the Operator menu, which shows the
  //      pointer's place while "Show Coords" is on. The modes and records the bar's items
  //      stand for are read from RoomViewState; these two setters change them, the bar's
  //      items with them (the defaults change only the state).
  virtual bool MenuExists(const std::string&) { return false; }
  virtual std::string MenuCaption(const std::string&) { return {}; }
  virtual bool MenuChecked(const std::string&) { return false; }
  virtual void SetMenuCaption(const std::string&, const std::string&) {}
  // The spot selected for authoring (index in the room's spots, -1 none).
  virtual void SetAuthoringSpot(int64_t index);
  // The picture grab record: ten bytes, or empty.
  virtual void SetPictureGrab(const std::string& record);

  // ---- the press being handled: a context-menu press (right button, or as the desktop
  //      reports it)
  virtual bool IsContextualClick() { return false; }

  // ---- the window and its room view
  virtual void FocusCanvas() {}
  virtual void InvalidateCanvas() {}
  // The room view's place in the main window.
  virtual int64_t RoomViewLeft() { return 0; }
  virtual int64_t RoomViewTop() { return 0; }
  // Where the pointer is, in the shown room's pixels; false with no window to ask.
  virtual bool RoomPointer(int64_t& x, int64_t& y) {
    (void)x, (void)y;
    return false;
  }
  virtual void SetCursor(Cursor) {}
  // Whether a rectangle of the canvas covers a web page embedded over the room.
  virtual bool RectHitsEmbed(int64_t left, int64_t top, int64_t width, int64_t height) {
    (void)left, (void)top, (void)width, (void)height;
    return false;
  }
  // The status line, shown with the roll-over kind; accent picks the theme's accent colour.
  virtual void SetStatus(const std::string&, bool accent) { (void)accent; }
  virtual void SetChatField(const std::string&) {}
  virtual void UpdateEnvironment() {}
  virtual void ShowConnect(int64_t roomId) { (void)roomId; }
  virtual void Beep() {}
  // The room's owner, held across a pop-up's nested loop (none without a window).
  virtual std::shared_ptr<TheRoom> Hold(TheRoom&) { return nullptr; }

  // ---- paint tools window
  virtual bool TextToolOn() { return false; }
  virtual bool StampToolOn() { return false; }
  virtual bool TextPressActive() { return false; }
  virtual bool StampActive() { return false; }
  virtual bool PickerArmed() { return false; }
  virtual void SetControlPaint(bool) {}
  virtual void TextPressBegin(int64_t, int64_t) {}
  virtual void TextPressEnd(int64_t, int64_t) {}
  virtual void StampBegin(int64_t, int64_t) {}
  virtual void StampDragTo(int64_t, int64_t) {}
  virtual void StampEnd() {}
  virtual void HoverAt(int64_t, int64_t) {}
  virtual void TakePickedColor(fw::Color) {}
  // Sends one stroke to the shown room.
  virtual void DrawNthLine(TheRoom&, bool filled, bool behind, fw::Color, int64_t size, const std::vector<int64_t>&) {
    (void)filled;
    (void)behind;
    (void)size;
  }

  // ---- layout helper and authoring windows
  virtual bool LayoutHelperOpen() { return false; }
  virtual int64_t LayoutSnapStep() { return 0; }
  virtual void LayoutHelperShow() {}
  // Authoring mode's check mark set directly, without the Operator menu handler's side
  // effects; false when there is no such item (the Operator menu is not in the bar).
  virtual bool SetAuthoring(bool on);
  // The new-door-with-shape window, modal: the outline it made (flat x, y pairs from 0, 0),
  // empty when cancelled.
  virtual std::vector<int64_t> OpenDoorShapeWindow(TheRoom&) { return {}; }
  // The authoring window on a spot's page ("Door Info" ticked), and its close.
  virtual void ShowSpotInfo(TheRoom&, const SpotInfoPage& page);
  virtual void CloseSpotInfo();

  // ---- props: a drag of the main window over the rectangle (window pixels), with the
  //      record in place for the length of the drag; filing in the bag's category and
  //      wearing
  virtual void StartPropDrag(const PropDragRecord&, int64_t left, int64_t top, int64_t width, int64_t height,
                             const std::shared_ptr<fw::Picture>& picture) {
    (void)left, (void)top, (void)width, (void)height, (void)picture;
  }
  virtual bool PropBagSaveFav(int64_t id, uint32_t crc) { (void)id, (void)crc; return false; }
  virtual void updatepropwindow() {}
  virtual void DONPROP(TheRoom&, int64_t propId) { (void)propId; }

  // ---- chat log, decorations
  virtual void RequestUserDetails(TheRoom&, int64_t userId, const std::string& name) { (void)userId, (void)name; }

  // The hooks in force; Install(nullptr) goes back to the defaults.
  static RoomInputHooks& Current();
  static void Install(std::shared_ptr<RoomInputHooks> hooks);

private:
  std::vector<int64_t> mPoints;
};
