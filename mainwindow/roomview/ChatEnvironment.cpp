#include "mainwindow/roomview/ChatEnvironment.h"

#include <cmath>

#include "mainwindow/roomview/RoomViewHooks.h"

#include "core/Globals.h"
#include "mainwindow/Main.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/gui/Cursor.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"

int64_t ChatEnvironment::paintDepth = 0;
int64_t ChatEnvironment::paintDepthPeak = 0;
bool ChatEnvironment::bgPressed = false;
int64_t ChatEnvironment::linuxZoomCounter = 0;

namespace {
constexpr int64_t kSlotW = 512, kSlotH = 384;

std::string twoDecimals(double v) { return fw::String::Format(v, "0.00"); }

std::shared_ptr<fw::Canvas> newOverlay() {
  auto c = std::make_shared<fw::Canvas>();
  c->SetBounds(0, 0, kSlotW, kSlotH);
  c->SetTransparent(true);
  c->SetAcceptFocus(false);
  c->SetTabStop(false);
  c->SetVisible(false);
  return c;
}
}  // namespace

ChatEnvironment::ChatEnvironment() : bg(std::make_shared<fw::Canvas>()), pollTimer_(std::make_unique<fw::Timer>()) {
  bg->SetBounds(0, 0, kSlotW, kSlotH);
  bg->SetTransparent(true);
  bg->SetAcceptFocus(true);
  bg->SetTabIndex(2);
  bg->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { bg_Paint(g); };
  bg->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return bg_MouseDown(x, y); };
  bg->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { bg_MouseDrag(x, y); };
  bg->OnMouseUp = [this](fw::Canvas&, int64_t x, int64_t y) { bg_MouseUp(x, y); };
  bg->OnMouseMove = [this](fw::Canvas&, int64_t x, int64_t y) { bg_MouseMove(x, y); };
  bg->OnMouseExit = [this](fw::Canvas&) { bg_MouseExit(); };
  bg->OnMouseWheel = [this](fw::Canvas&, int64_t x, int64_t y, int64_t dx, int64_t dy) {
    return bg_MouseWheel(x, y, dx, dy);
  };
  bg->OnKeyDown = [this](fw::Canvas&, const std::string& key) { return bg_KeyDown(key); };
  bg->OnKeyUp = [this](fw::Canvas&, const std::string& key) { bg_KeyUp(key); };
  bg->OnGotFocus = [this](fw::Control&) { bg_GotFocus(); };
  bg->OnLostFocus = [this](fw::Control&) { bg_LostFocus(); };
  bg->OnDropObject = [this](fw::Control&, fw::DragItem& obj, int64_t action) { bg_DropObject(obj, action); };
  bg->OnOpen = [this](fw::Control&) { bg_Open(); };

  pollTimer_->SetPeriod(100);
  pollTimer_->SetRunMode(fw::Timer::Mode::Off);
  pollTimer_->Action = [this](fw::Timer&) { WV2PollTimer_Action(); };

  for (int64_t i = 0; i < kFirstSlots; ++i) {
    slots_.push_back({nullptr, newOverlay()});
    slots_.back().overlay->SetTabIndex(9 + i);
  }
}

ChatEnvironment::~ChatEnvironment() { pollTimer_->SetRunMode(fw::Timer::Mode::Off); }

void ChatEnvironment::Attached() {
  if (attached_) return;
  attached_ = true;
  AddControl(bg, "bg");
  for (size_t i = 0; i < slots_.size(); ++i) AddControl(slots_[i].overlay, "webOverlay", int64_t(i));
}

void ChatEnvironment::bg_Open() {
  bg->AcceptTextDrop();
  for (const char* ext : {"png", "jpg", "jpeg", "gif", "bmp", "ico", "tif", "tiff", "wmf", "emf", "webp", "mp4", "avi",
                          "mov", "wmv", "mkv", "m4v", "mpg", "mpeg", "webm"})
    bg->AcceptFileDrop(ext);
  bg->SetMouseCursor(fw::MouseCursor::FingerPointer());
}

// The inherited standard arrow beside the canvas.
void ChatEnvironment::Event_Open() { SetMouseCursor(nullptr); }

TheRoom* ChatEnvironment::shownRoom() const { return owner ? owner->currentroom.get() : nullptr; }

// ---------------------------------------------------------------- web embed slots

bool ChatEnvironment::AddWebSlot() {
  if (mWebSlotFailed) return false;
  const int64_t n = mWebSlotCount;
  std::shared_ptr<fw::Canvas> overlay;
  std::string error;
  if (n >= kMaxSlots) {
    error = "the pool holds " + std::to_string(kMaxSlots) + " slots";
  } else {
    try {
      overlay = overlayMaker ? overlayMaker() : newOverlay();
      if (overlay) {
        overlay->SetVisible(false);
        overlay->SetEnabled(false);
      }
    } catch (const std::exception& e) {
      error = e.what();
      overlay.reset();
    }
  }
  if (!overlay) {
    // The viewer of a slot is made on first use, so a failed slot leaves none behind.
    mWebSlotFailed = true;
    Globals::DebugLogCat(5,
                         "[MAC-WEB] AddWebSlot: slot " + std::to_string(n) + " NOT made (viewer index " +
                             std::to_string(n < kMaxSlots ? n : -1) + ", canvas index -1) " + error +
                             "; no more slots this session",
                         fw::Color::RGB(0, 255, 0));
    return false;
  }
  slots_.push_back({nullptr, overlay});
  if (attached_) AddControl(overlay, "webOverlay", n);
  mWebSlotCount = n + 1;
  Globals::DebugLogCat(5,
                       "[MAC-WEB] AddWebSlot: slot " + std::to_string(n) + " made (viewer + canvas cloned), " +
                           std::to_string(n + 1) + " slots now",
                       fw::Color::RGB(0, 255, 0));
  return true;
}

std::shared_ptr<fw::HTMLViewer> ChatEnvironment::WebViewerAt(int64_t index) {
  if (index < 0 || index >= mWebSlotCount) return nullptr;
  Slot& slot = slots_[size_t(index)];
  if (!slot.viewer) {
    slot.viewer = std::make_shared<fw::HTMLViewer>();
    slot.viewer->SetBounds(0, 0, kSlotW, kSlotH);
    slot.viewer->SetVisible(false);
    slot.viewer->SetTabIndex(3 + index);
    if (attached_) AddControl(slot.viewer, "webHtmlViewer", index);
  }
  return slot.viewer;
}

std::shared_ptr<fw::HTMLViewer> ChatEnvironment::WebViewerIfMade(int64_t index) const {
  if (index < 0 || index >= mWebSlotCount) return nullptr;
  return slots_[size_t(index)].viewer;
}

std::shared_ptr<fw::Canvas> ChatEnvironment::WebOverlayAt(int64_t index) const {
  if (index < 0 || index >= mWebSlotCount) return nullptr;
  return slots_[size_t(index)].overlay;
}

bool ChatEnvironment::RectHitsEmbed(int64_t left, int64_t top, int64_t width, int64_t height) const {
  for (const Slot& s : slots_) {
    const auto& v = s.viewer;
    if (!v || !v->Visible()) continue;
    if (left <= v->Left() + v->Width() && v->Left() <= left + width && top <= v->Top() + v->Height() &&
        v->Top() <= top + height)
      return true;
  }
  return false;
}

void ChatEnvironment::RepositionWebEmbeds() {
  TheRoom* room = shownRoom();
  if (!room) return;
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
      if (spot && state(*spot).roomBgDirty && hooks.RoomBgRefreshDue && hooks.RoomBgRefreshDue(*spot) &&
          hooks.RefreshTransparentRoomBg)
        hooks.RefreshTransparentRoomBg(*spot);
    }
  }
  if (++linuxZoomCounter >= 10) {
    linuxZoomCounter = 0;
    if (TheRoom* room = shownRoom()) {
      for (size_t i = 0; i < room->door.size(); ++i) {
        auto spot = room->door[i];
        if (!spot || !spot->webViewerActive) continue;
        const auto web = state(*spot);
        if (web.handle < 0 || web.pageZoomApplied <= 0) continue;
        const double z = hooks.GetZoomView ? hooks.GetZoomView(web.handle) : 0;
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
  for (const auto& room : owner->roomarray) {
    if (!room) continue;
    for (const auto& spot : room->door)
      if (spot && spot->webViewerActive) return;
  }
  StopPollTimer();
}
