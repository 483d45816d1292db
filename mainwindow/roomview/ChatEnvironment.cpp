/*
 * Hosts the room canvas and the web pages laid over it, and routes their events to the view's
 * handlers. Attached makes the canvas and the first overlays from ChildRows through makeChild,
 * whose hook stores bg and wires it before it opens. A web slot is one entry of slots_, a viewer
 * and an overlay under the same index; AddWebSlot adds an entry with its overlay, and WebViewerAt
 * makes the viewer on first use. While started, the poll timer refreshes page backgrounds,
 * restores a page zoom that has drifted and stops itself once no page is live.
 */
#include "mainwindow/roomview/ChatEnvironment.h"

#include <cmath>

#include "mainwindow/roomview/RoomViewHooks.h"
#include "mainwindow/roomview/RoomViewLayout.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/Main.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/LayoutTable.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "ui/controls/ToolTip2.h"

int64_t ChatEnvironment::paintDepth = 0;
int64_t ChatEnvironment::paintDepthPeak = 0;
int64_t ChatEnvironment::linuxZoomCounter = 0;

namespace {
std::string twoDecimals(double v) { return fw::String::Format(v, "0.00"); }

using Settings = std::vector<std::pair<std::string, std::string>>;
// The canvases are see-through and leave their background alone: what they do not draw
// shows what lies below.
const Settings& canvasLook() {
  static const Settings s = {{"Transparent", "true"}, {"DoubleBuffer", "false"}, {"EraseBackground", "false"}};
  return s;
}
fw::ControlSpec childRow(const char* name, const char* kind, int64_t index, bool visible, int64_t tab, Settings settings) {
  fw::ControlSpec r;
  r.name = name;
  r.kind = kind;
  r.index = index;
  r.left = 0;
  r.top = 0;
  r.width = 512;
  r.height = 384;
  r.locks = fw::LockLeftEdge | fw::LockTopEdge;
  r.visible = visible;
  r.tabIndex = tab;
  r.settings = std::move(settings);
  return r;
}
Settings with(Settings a, const Settings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

const std::vector<fw::ControlSpec>& ChatEnvironment::ChildRows() {
  static const std::vector<fw::ControlSpec> rows = [] {
    std::vector<fw::ControlSpec> r;
    r.push_back(childRow("bg", "Canvas", -1, true, 2, with(canvasLook(), {{"AcceptFocus", "true"}})));
    for (int64_t i = 0; i < kFirstSlots; ++i)
      r.push_back(childRow("webHtmlViewer", "HTMLViewer", i, false, 3 + i, {{"TabStop", "true"}}));
    for (int64_t i = 0; i < kFirstSlots; ++i)
      r.push_back(childRow("webOverlay", "Canvas", i, false, 9 + i,
                           with(canvasLook(), {{"AcceptFocus", "false"}, {"TabStop", "false"}})));
    return r;
  }();
  return rows;
}

std::shared_ptr<fw::ControlSpec> ChatEnvironment::SlotRow(const std::string& name, int64_t index) {
  // Members beyond the designed ones take member 0's settings under their own index.
  for (const auto& r : ChildRows())
    if (r.name == name && r.index == (index < kFirstSlots ? index : 0)) {
      // A copy, because the shared rows must keep their own index. With index kFirstSlots, say,
      // member 0's row is found and the copy is renumbered to kFirstSlots.
      auto row = std::make_shared<fw::ControlSpec>(r);
      row->index = index;
      return row;
    }
  return nullptr;
}

ChatEnvironment::ChatEnvironment() : pollTimer_(std::make_unique<fw::Timer>()) {
  // The kind is registered once per run, at the first construction and so before makeChild can ask
  // for an HTMLViewer.
  static const bool registered = [] {
    fw::LayoutTable::RegisterKind("HTMLViewer", [] { return std::make_shared<fw::HTMLViewer>(); });
    return true;
  }();
  (void)registered;
  pollTimer_->SetPeriod(100);
  pollTimer_->SetRunMode(fw::Timer::Mode::Off);
  pollTimer_->Action = [this](fw::Timer&) { WV2PollTimer_Action(); };
  // Entries exist from the start with both pointers null, so Attached can store an overlay by
  // index.
  slots_.resize(size_t(kFirstSlots));
  // The canvas is scrolled by moving it above and left of the view: it must not cover the
  // menu bar, the toolbar, the tab strip, the bars or the chat bar.
  ClipChildren();
}

// The timer's Action captures this, so it is stopped before the members go.
ChatEnvironment::~ChatEnvironment() { pollTimer_->SetRunMode(fw::Timer::Mode::Off); }

// row must be the caller's own copy: for bg it receives a hook that captures this view, which must
// not end up in the shared ChildRows. below, when given, is the control the new one is placed
// under.
std::shared_ptr<fw::Control> ChatEnvironment::makeChild(std::shared_ptr<fw::ControlSpec> row, const fw::Control* below) {
  const std::string name = row->name;
  // The canvas is known before its opening, which reads it.
  if (name == "bg")
    row->hook = [this](fw::Control& c) {
      bg = std::static_pointer_cast<fw::Canvas>(c.shared_from_this());
      bindCanvas(*bg);
    };
  return fw::LayoutTable::Create(*this, row, below);
}

void ChatEnvironment::bindCanvas(fw::Canvas& c) {
  c.OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { bg_Paint(g); };
  c.OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return bg_MouseDown(x, y); };
  c.OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { bg_MouseDrag(x, y); };
  c.OnMouseUp = [this](fw::Canvas&, int64_t x, int64_t y) { bg_MouseUp(x, y); };
  c.OnMouseMove = [this](fw::Canvas&, int64_t x, int64_t y) { bg_MouseMove(x, y); };
  c.OnMouseExit = [this](fw::Canvas&) { bg_MouseExit(); };
  c.OnMouseWheel = [this](fw::Canvas&, int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return bg_MouseWheel(x, y, dx, dy);
  };
  // Tab moves the keyboard on from the room, as from any control; the room never hears it.
  c.OnKeyDown = [this](fw::Canvas&, const std::string& key) { return key != "\t" && bg_KeyDown(key); };
  c.OnKeyUp = [this](fw::Canvas&, const std::string& key) {
    if (key != "\t") bg_KeyUp(key);
  };
  c.OnGotFocus = [this](fw::Control&) { bg_GotFocus(); };
  c.OnLostFocus = [this](fw::Control&) { bg_LostFocus(); };
  c.OnDropObject = [this](fw::Control&, fw::DragItem& obj, int64_t action) { bg_DropObject(obj, action); };
  c.OnOpen = [this](fw::Control&) { bg_Open(); };
}

// A press on a click-through page's overlay is a press on the room under it.
void ChatEnvironment::bindOverlay(const std::shared_ptr<fw::Canvas>& overlay) {
  // A handler that is already there is kept, so an overlay from overlayMaker can bring its own.
  if (overlay && !overlay->OnMouseDown)
    overlay->OnMouseDown = [this](fw::Canvas& c, int64_t x, int64_t y) { return webOverlay_MouseDown(c, x, y); };
}

void ChatEnvironment::Attached() {
  if (attached_) return;
  // Set before any child is made, so a second call, even one arriving during creation, makes
  // nothing twice.
  attached_ = true;
  for (const auto& r : ChildRows()) {
    if (r.kind == std::string("HTMLViewer")) continue;  // made when its slot first loads a page
    auto c = makeChild(std::make_shared<fw::ControlSpec>(r), nullptr);
    if (r.name == "webOverlay") bindOverlay(slots_[size_t(r.index)].overlay = std::static_pointer_cast<fw::Canvas>(c));
  }
}

void ChatEnvironment::bg_Open() {
  bg->AcceptTextDrop();
  for (const char* ext : {"png", "jpg", "jpeg", "gif", "bmp", "ico", "tif", "tiff", "wmf", "emf", "webp", "mp4", "avi",
                          "mov", "wmv", "mkv", "m4v", "mpg", "mpeg", "webm"})
    bg->AcceptFileDrop(ext);
  bg->SetMouseCursor(fw::MouseCursor::FingerPointer());
}

// The inherited standard arrow beside the canvas.
void ChatEnvironment::Event_Open() {
  SetMouseCursor(nullptr);
  // The room-authoring tip, which scripts also use; the shown room draws it.
  if (!Globals::AuthorSpotTip) {
    // Made once and held in Globals; a later view finds the tip and leaves it and its settings
    // alone.
    auto tip = std::make_shared<ToolTip2>();
    tip->DrawOnRoomCanvas = true;
    Globals::AuthorSpotTip = tip;
  }
}

// Null without an owner or a current room. The pointer does not own the room and lasts only as
// long as something else holds it.
TheRoom* ChatEnvironment::shownRoom() const { return owner ? owner->currentroom.get() : nullptr; }

// ---------------------------------------------------------------- web embed slots

bool ChatEnvironment::AddWebSlot() {
  // Failure sticks: a full pool or a call before Attached also sets the flag, and later calls
  // return false at once.
  if (mWebSlotFailed) return false;
  // The new slot takes the count as its index, so slots_ must hold exactly n entries for push_back
  // to put it there: with 6 slots, n is 6 and the count becomes 7.
  const int64_t n = mWebSlotCount;
  std::shared_ptr<fw::Canvas> overlay;
  std::string error;
  if (n >= kMaxSlots) {
    error = "the pool holds " + std::to_string(kMaxSlots) + " slots";
  } else if (!attached_) {
    error = "the room view is in no window";
  } else {
    try {
      if (overlayMaker) {
        overlay = overlayMaker();
        if (overlay) AddControl(overlay, "webOverlay", n);
      } else {
        overlay = std::dynamic_pointer_cast<fw::Canvas>(makeChild(SlotRow("webOverlay", n), nullptr));
      }
    } catch (const std::exception& e) {
      error = e.what();
      overlay.reset();
    }
  }
  // An overlay that came out under another index is refused too, since slots are looked up by
  // index.
  if (!overlay || overlay->Index() != n) {
    // The viewer of a slot is made on first use, so a failed slot leaves none behind.
    mWebSlotFailed = true;
    Globals::DebugLogCat(5,
                         "[MAC-WEB] AddWebSlot: slot " + std::to_string(n) + " NOT made (viewer index " +
                             std::to_string(n < kMaxSlots ? n : -1) + ", canvas index " +
                             std::to_string(overlay ? overlay->Index() : -1) + ") " + error +
                             "; no more slots this session",
                         fw::Color::RGB(0, 255, 0));
    return false;
  }
  bindOverlay(overlay);
  slots_.push_back({nullptr, overlay});
  mWebSlotCount = n + 1;
  Globals::DebugLogCat(5,
                       "[MAC-WEB] AddWebSlot: slot " + std::to_string(n) + " made (viewer + canvas cloned), " +
                           std::to_string(n + 1) + " slots now",
                       fw::Color::RGB(0, 255, 0));
  return true;
}

std::shared_ptr<fw::HTMLViewer> ChatEnvironment::WebViewerAt(int64_t index) {
  // Before Attached there is no overlay to place a viewer under, so nothing is made yet.
  if (index < 0 || index >= mWebSlotCount || !attached_) return nullptr;
  Slot& slot = slots_[size_t(index)];
  if (!slot.viewer) {
    // Under every overlay, as if it had been made with the room view.
    const fw::Control* firstOverlay = slots_.front().overlay.get();
    // When the result is not a viewer the slot stays empty, and the next call tries again.
    slot.viewer = std::dynamic_pointer_cast<fw::HTMLViewer>(makeChild(SlotRow("webHtmlViewer", index), firstOverlay));
  }
  return slot.viewer;
}

// For callers that must not cause a viewer to be made; null also when WebViewerAt has not yet made
// one for the slot.
std::shared_ptr<fw::HTMLViewer> ChatEnvironment::WebViewerIfMade(int64_t index) const {
  if (index < 0 || index >= mWebSlotCount) return nullptr;
  return slots_[size_t(index)].viewer;
}

std::shared_ptr<fw::Canvas> ChatEnvironment::WebOverlayAt(int64_t index) const {
  if (index < 0 || index >= mWebSlotCount) return nullptr;
  return slots_[size_t(index)].overlay;
}

bool ChatEnvironment::RectHitsEmbed(int64_t left, int64_t top, int64_t width, int64_t height) const {
  if (!bg) return false;
  std::vector<RoomViewLayout::Rect> shown;
  // Every visible child but the room canvas counts, not just web slots. The canvas's own Left and
  // Top go along to HitsEmbed because scrolling moves the canvas within the view.
  for (const auto& c : Controls())
    if (c && c != bg && c->Visible()) shown.push_back({c->Left(), c->Top(), c->Width(), c->Height()});
  return RoomViewLayout::HitsEmbed(shown, bg->Left(), bg->Top(), {left, top, width, height});
}

void ChatEnvironment::RepositionWebEmbeds() {
  TheRoom* room = shownRoom();
  if (!room) return;
  // Indexed, with the size read again on each pass, so a list that shrinks during moveWebViewer is
  // not walked past its end.
  for (size_t i = 0; i < room->door.size(); ++i) {
    auto spot = room->door[i];
    if (spot && spot->webViewerActive) spot->moveWebViewer();
  }
}

void ChatEnvironment::StartPollTimer() { pollTimer_->SetRunMode(fw::Timer::Mode::Multiple); }
void ChatEnvironment::StopPollTimer() { pollTimer_->SetRunMode(fw::Timer::Mode::Off); }

void ChatEnvironment::WV2PollTimer_Action() {
  auto& hooks = RoomViewHooks::Current();
  auto state = [&](DoorInfo& d) { return hooks.WebState ? hooks.WebState(d) : RoomViewHooks::SpotWeb {}; };
  if (TheRoom* room = shownRoom()) {
    for (size_t i = 0; i < room->door.size(); ++i) {
      auto spot = room->door[i];
      // Asked left to right: a spot that is not dirty is never put to RoomBgRefreshDue, and a
      // missing hook skips the refresh.
      if (spot && state(*spot).roomBgDirty && hooks.RoomBgRefreshDue && hooks.RoomBgRefreshDue(*spot) &&
          hooks.RefreshTransparentRoomBg)
        hooks.RefreshTransparentRoomBg(*spot);
    }
  }
  // Every tenth tick of 100 ms, so about once a second.
  if (++linuxZoomCounter >= 10) {
    linuxZoomCounter = 0;
    if (TheRoom* room = shownRoom()) {
      for (size_t i = 0; i < room->door.size(); ++i) {
        auto spot = room->door[i];
        if (!spot || !spot->webViewerActive) continue;
        const auto web = state(*spot);
        if (web.handle < 0 || web.pageZoomApplied <= 0) continue;
        const double z = hooks.GetZoomView ? hooks.GetZoomView(web.handle) : 0;
        // A reading of 0, also used when GetZoomView is not set, is skipped. With 1.25 set, a
        // reading of 1.2504 is close enough, while 1.00 is off by 0.25 and is corrected.
        if (z <= 0 || std::fabs(z - web.pageZoomApplied) <= 0.001) continue;
        Globals::DebugLogCat(5,
                             "[MAC-WEB] page zoom of spot " + std::to_string(spot->id) + " is " + twoDecimals(z) +
                                 ", not the " + twoDecimals(web.pageZoomApplied) + " set -- setting it again",
                             fw::Color::RGB(0, 255, 0));
        if (hooks.applyWebPageZoom) hooks.applyWebPageZoom(*spot, true);
      }
    }
  }
  // The poll keeps live pages current; with none left in any tab it has nothing to do,
  // and the embed command starts it again.
  if (!owner) return StopPollTimer();
  // All rooms of the owner are searched, not just the shown one, so a live page in another room
  // keeps the timer running.
  for (const auto& room : owner->roomarray) {
    if (!room) continue;
    for (const auto& spot : room->door)
      if (spot && spot->webViewerActive) return;
  }
  // linuxZoomCounter is not reset here, so after a restart the first zoom check can come before
  // ten ticks.
  StopPollTimer();
}
