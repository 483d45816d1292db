#pragma once
// The room view of the main window: a container holding the room canvas `bg` (the shown
// room's composed picture, and the room's pointer, key, wheel, focus and drop events),
// the web embed slots (a viewer and an overlay with the same index; 6 at first, 16 at
// most) and the poll timer WV2PollTimer. It keeps no room state: its handlers ask the
// main window for the shown room and hand the events on (RoomViewHooks).
//
// Edges:
// - A slot's web viewer is made when the slot is first asked for it, so a window that
//   embeds no page starts no web engine. WebViewerIfMade never makes one.
// - A paint that runs inside another (a repaint asked for during the rebuild) goes
//   through every step; the room's guard is given back the value it found, so the outer
//   paint stays guarded.
// - After a failed slot no further slot is made for the rest of the run.
// - WV2PollTimer is off until StartPollTimer; StopPollTimer ends it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/LayoutTable.h"

class Main;
class TheRoom;
class DoorInfo;
namespace fw {
class DragItem;
class Graphics;
class HTMLViewer;
class Timer;
}  // namespace fw

class ChatEnvironment : public fw::ContainerControl {
public:
  ChatEnvironment();
  ~ChatEnvironment() override;
  const char* KindName() const override { return "ChatEnvironment"; }

  static constexpr int64_t kFirstSlots = 6, kMaxSlots = 16;

  // The children as rows, in creation and stacking order: the canvas, the viewers, the
  // overlays (the poll timer is no control). A viewer's row is made when its slot first
  // loads a page, under the overlays.
  static const std::vector<fw::ControlSpec>& ChildRows();
  // The row of a slot member; one beyond the designed six is member 0's under its index.
  static std::shared_ptr<fw::ControlSpec> SlotRow(const std::string& name, int64_t index);

  std::shared_ptr<fw::Canvas> bg;  // the room canvas, made once the room view is in a window
  int64_t BGdragX { 0 }, BGdragY { 0 };
  bool bgfocus { false };
  bool webView2Ready { false };
  int64_t webEmbedFocusGuardTicks { 0 };
  std::shared_ptr<DoorInfo> webView2Door;
  class Main* owner { nullptr };

  // Runs of the paint's guarded stage now in progress, across all rooms, and the highest seen.
  static int64_t paintDepth, paintDepthPeak;

  // ---- canvas events (bound to bg)
  void bg_Paint(fw::Graphics& g);
  void bg_Open();
  bool bg_MouseDown(int64_t x, int64_t y);
  void bg_MouseDrag(int64_t x, int64_t y);
  void bg_MouseUp(int64_t x, int64_t y);
  void bg_MouseMove(int64_t x, int64_t y);
  void bg_MouseExit();
  bool bg_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy);
  bool bg_KeyDown(const std::string& key) { return RoomKeyDown(key); }
  void bg_KeyUp(const std::string& key) { RoomKeyUp(key); }
  void bg_GotFocus() { bgfocus = true; }
  void bg_LostFocus() { bgfocus = false; }
  void bg_DropObject(fw::DragItem& obj, int64_t action);
  // A press on a web slot's overlay canvas (x, y in its own pixels), handed to the room
  // at the same place; its drag and release stay with the overlay.
  bool webOverlay_MouseDown(fw::Canvas& overlay, int64_t x, int64_t y);

  // ---- the room view's own surface
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseDrag(int64_t x, int64_t y) override;
  bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) override;
  void Event_Open() override;

  // ---- keys and wheel
  bool RoomKeyDown(const std::string& key);
  void RoomKeyUp(const std::string& key);
  bool ArrowFromLog(int64_t code, bool press);
  // One slide step of the edited spot or the own avatar for the key; true when it moved one.
  bool SlideKey(int64_t code);
  // Moves the own avatar by the step through the room's positioning; false without a user.
  bool UserKeySlide(int64_t dx, int64_t dy);
  void wheel(int64_t vertical, int64_t horizontal);

  // ---- layout: the canvas at (left, top), clamped, unless keepCanvas; then the chat row.
  // True only when the canvas already stood at the clamped place.
  bool SetEnvoLocation(int64_t left, int64_t top, bool keepCanvas);
  // The canvas back at the view's top-left corner, with the arrow pointer on the view.
  void resetbgloc();
  bool CursorInRoom(double&, double&) const { return false; }

  // ---- web embed slots
  bool AddWebSlot();
  int64_t WebSlotCount() const { return mWebSlotCount; }
  std::shared_ptr<fw::HTMLViewer> WebViewerAt(int64_t index);  // makes the viewer on first use
  std::shared_ptr<fw::HTMLViewer> WebViewerIfMade(int64_t index) const;
  std::shared_ptr<fw::Canvas> WebOverlayAt(int64_t index) const;
  bool WebSlotFailed() const { return mWebSlotFailed; }
  void RepositionWebEmbeds();
  void CloseWebEmbed() { webView2Door.reset(); }
  bool initWebView2ForDoor(DoorInfo&) { return false; }
  // Whether the rectangle (canvas pixels) overlaps a shown viewer or overlay; edges that
  // only touch do not count.
  bool RectHitsEmbed(int64_t left, int64_t top, int64_t width, int64_t height) const;
  fw::Timer& WV2PollTimer() { return *pollTimer_; }
  void StartPollTimer();
  void StopPollTimer();
  // A tick: refreshes the room picture behind see-through embeds that are due, checks
  // the page zoom of the live embeds every tenth tick, and stops the timer when no spot
  // of any tab has a live embed.
  void WV2PollTimer_Action();
  static int64_t linuxZoomCounter;
  // For tests: makes the next overlay clone fail with this error.
  std::function<std::shared_ptr<fw::Canvas>()> overlayMaker;

  // ---- the slots' page events (slot index, not handle)
  void webHtmlViewer_DocumentBegin(int64_t slot, const std::string& url);
  void webHtmlViewer_DocumentComplete(int64_t slot, const std::string& url);
  void webHtmlViewer_TitleChanged(int64_t slot, const std::string& title);
  // The page's news for the spot's script; WEBDOCDONE first marks the page loaded and
  // gives it the spot's mute, opacity, see-through background and page zoom again.
  void triggerWebZirnEvent(const std::string& value, const std::string& eventName, DoorInfo& spot);

  bool MacWheelPixels() const { return false; }
  bool IsEmbedHostWindow() const { return false; }
  std::string WindowClassName() const { return {}; }
  void ReassertChatInputFocus() {}

protected:
  void Attached() override;

private:
  TheRoom* shownRoom() const;
  std::shared_ptr<fw::Control> makeChild(std::shared_ptr<fw::ControlSpec> row, const fw::Control* below);
  void bindCanvas(fw::Canvas& c);
  void bindOverlay(const std::shared_ptr<fw::Canvas>& overlay);
  struct Slot {
    std::shared_ptr<fw::HTMLViewer> viewer;  // made on first use
    std::shared_ptr<fw::Canvas> overlay;
  };
  std::vector<Slot> slots_;
  int64_t mWebSlotCount { kFirstSlots };
  bool mWebSlotFailed { false };
  int64_t mWheelLogged { 0 };
  // What each key's press did, so that its release follows it whatever modifiers were let
  // go between: a key the scripts heard go down is heard let go, a macro key's is not.
  struct KeyDownFate {
    int64_t code;
    bool heard;
  };
  std::vector<KeyDownFate> keyDowns_;
  void noteKeyDown(int64_t code, bool heard);
  std::unique_ptr<fw::Timer> pollTimer_;
  // A finished page's title, read every 30 ms up to ten times before WEBDOCDONE.
  struct TitlePoll {
    std::unique_ptr<fw::Timer> timer;
    std::string url;
    int64_t tries { 0 };
    const DoorInfo* spot { nullptr };  // the spot found as the page finished, known by identity only
  };
  std::map<int64_t, TitlePoll> titlePolls_;
  void TitlePollStep(int64_t slot);
  bool attached_ { false };
};
