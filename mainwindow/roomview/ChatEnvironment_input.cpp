// The room canvas's pointer, wheel, key and focus events and the room view's own press
// and drag: each is handed on to the shown room (RoomViewHooks) in the pixels it wants.
#include <algorithm>
#include <any>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/PerfLog.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "mainwindow/roomview/RoomViewSlide.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Slider.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomZoom.h"

namespace {
// Microseconds from the clock in RoomModelHooks when one is set, else from the framework. The
// press suppression and the key-release throttle below compare stored times with it, so those
// times must come from the same clock.
double nowUs() {
  auto& clock = RoomModelHooks::Current().Microseconds;
  return clock ? clock() : fw::Microseconds();
}
// An installed Globals::AsyncKeyDown replaces the real keyboard for whatever asks here: the two
// modifier tests below and the held-key test that SlideKey passes on.
bool keyHeld(int64_t raw) { return Globals::AsyncKeyDown ? Globals::AsyncKeyDown(raw) : fw::Keyboard::AsyncKeyDown(raw); }
bool shiftHeld() { return keyHeld(fw::Keyboard::kShift) || keyHeld(fw::Keyboard::kRightShift); }
bool altHeld() { return keyHeld(fw::Keyboard::kOption) || keyHeld(fw::Keyboard::kRightOption); }
// Canvas pixels to room coordinates. Pins, moves and releases go through this; bgmousedown and
// bgmousedrag are handed plain canvas pixels, so the two kinds must not be mixed.
int64_t toRoom(int64_t v, const TheRoom& room) { return RoomZoom::CanvasToRoom(double(v), double(room.zoom)); }
// A pointer place far outside the room that still fits in 32 bits, used when the pointer leaves
// the canvas.
constexpr int64_t kFarAway = -2147483647;
}  // namespace

bool ChatEnvironment::bg_MouseDown(int64_t x, int64_t y) {
  PerfLog::InputEvent();
  // A suppressed press is reported as taken but does not raise bgMouseDownReceived, so it starts
  // no drag.
  if (nowUs() < Globals::suppressBgClickUntil) return true;
  TheRoom* room = shownRoom();
  auto& hooks = RoomViewHooks::Current();
  // Pin mode returns before the press flag is raised, so placing a pin starts no drag. Without a
  // room, or with one in error, the press goes on as an ordinary one.
  if (Globals::LayoutPinMode && room && !room->error) {
    if (hooks.LayoutAddPin) hooks.LayoutAddPin(*room, toRoom(x, *room), toRoom(y, *room));
    return true;
  }
  // One press flag with the overlays': the canvas's drag and release follow either press.
  Globals::bgMouseDownReceived = true;
  Globals::StallMark("room MouseDown in");
  // The room's answer is only passed back; the flag above stays raised even when the room declines
  // the press.
  const bool taken = room && hooks.bgmousedown ? hooks.bgmousedown(*room, x, y) : false;
  Globals::StallMark("room MouseDown out");
  return taken;
}

bool ChatEnvironment::webOverlay_MouseDown(fw::Canvas& overlay, int64_t x, int64_t y) {
  Globals::DebugLogCat(Globals::WEB,
                       "[MAC-CLT] webOverlay.MouseDown slot=" + std::to_string(overlay.Index()) + " local=(" +
                           std::to_string(x) + "," + std::to_string(y) + ") cvPos=(" + std::to_string(overlay.Left()) +
                           "," + std::to_string(overlay.Top()) + ")",
                       fw::Color::RGB(0, 255, 0));
  TheRoom* room = shownRoom();
  if (!room) return false;
  if (nowUs() < Globals::suppressBgClickUntil) return true;
  Globals::bgMouseDownReceived = true;
  auto& hooks = RoomViewHooks::Current();
  // Overlay and canvas are both placed within the room view, so the difference of their corners
  // turns overlay pixels into canvas pixels. With the overlay at 120 and the canvas at -30, a
  // press at x 10 becomes 10 + 120 + 30 = 160.
  const int64_t left = bg ? bg->Left() : 0, top = bg ? bg->Top() : 0;
  return hooks.bgmousedown ? hooks.bgmousedown(*room, x + overlay.Left() - left, y + overlay.Top() - top) : false;
}

void ChatEnvironment::bg_MouseDrag(int64_t x, int64_t y) {
  // Without a recorded press, as after a suppressed one or a pin, there is nothing to drag.
  if (!Globals::bgMouseDownReceived) return;
  auto& hooks = RoomViewHooks::Current();
  if (TheRoom* room = shownRoom(); room && hooks.bgmousedrag) hooks.bgmousedrag(*room, x, y);
}

void ChatEnvironment::bg_MouseMove(int64_t x, int64_t y) {
  auto& hooks = RoomViewHooks::Current();
  if (TheRoom* room = shownRoom(); room && hooks.BGmousemove) hooks.BGmousemove(*room, toRoom(x, *room), toRoom(y, *room));
}

void ChatEnvironment::bg_MouseUp(int64_t x, int64_t y) {
  // Inside the suppression time the room hears nothing of the release, but blegging is still
  // ended, as on the ordinary path.
  if (nowUs() < Globals::suppressBgClickUntil) {
    if (owner) owner->blegging = false;
    return;
  }
  if (Globals::bgMouseDownReceived) {
    // Lowered before the hook runs, so a drag or release that arrives during the hook finds no
    // press pending.
    Globals::bgMouseDownReceived = false;
    Globals::StallMark("room MouseUp in");
    auto& hooks = RoomViewHooks::Current();
    if (TheRoom* room = shownRoom(); room && hooks.bgmouseup) hooks.bgmouseup(*room, toRoom(x, *room), toRoom(y, *room));
    Globals::StallMark("room MouseUp out");
  }
  if (owner) owner->blegging = false;
}

void ChatEnvironment::bg_MouseExit() {
  auto& hooks = RoomViewHooks::Current();
  auto drawItem = owner ? owner->OptionsDraw() : nullptr;
  if (drawItem && drawItem->Checked()) {
    const bool tool = (hooks.TextToolOn && hooks.TextToolOn()) || (hooks.StampToolOn && hooks.StampToolOn());
    if (tool && hooks.HoverOff) hooks.HoverOff();
  }
  TheRoom* room = shownRoom();
  if (!room || room->error) return;
  // The ordinary hover hooks are run with the far-away place, so that leaving the canvas is
  // handled like a move off whatever was under the pointer.
  if (hooks.MouseOverUser) hooks.MouseOverUser(*room, kFarAway, kFarAway);
  if (hooks.MouseOverDoor) hooks.MouseOverDoor(*room, kFarAway, kFarAway);
}

bool ChatEnvironment::bg_MouseWheel(int64_t, int64_t, int64_t dx, int64_t dy) {
  // wheel takes the vertical amount first, so the two deltas change places here.
  wheel(dy, dx);
  return false;
}

bool ChatEnvironment::Event_MouseWheel(int64_t, int64_t, int64_t dx, int64_t dy) {
  wheel(dy, dx);
  return false;
}

// With Pref::Maximized set, a press on the margin around the canvas starts dragging the canvas
// itself. A press inside it, edges included, is declined here.
bool ChatEnvironment::Event_MouseDown(int64_t x, int64_t y) {
  if (!Pref::Maximized) return false;
  const bool inside = bg->Left() <= x && x <= bg->Left() + bg->Width() && bg->Top() <= y && y <= bg->Top() + bg->Height();
  if (inside) return false;
  bg->SetFocus();
  // The grab offset is kept for the whole drag. A press at x 50 with the canvas at 200 stores
  // -150; dragging to x 80 then asks for left 80 + 150 = 230.
  BGdragX = x - bg->Left();
  BGdragY = y - bg->Top();
  return true;
}

void ChatEnvironment::Event_MouseDrag(int64_t x, int64_t y) {
  // True means the canvas already stood at the clamped place, so it is repainted only on the other
  // answer.
  if (!SetEnvoLocation(x - BGdragX, y - BGdragY, false)) bg->Refresh(true);
}

// ---------------------------------------------------------------- wheel

void ChatEnvironment::wheel(int64_t vertical, int64_t horizontal) {
  if (!owner || Main::ControlHeld()) return;
  auto h = owner->hBar(), v = owner->vBar();
  // Set through SetValue, which keeps the value within the bar's range.
  if (horizontal != 0 && h) {
    if (mWheelLogged < 30) {
      ++mWheelLogged;
      Globals::DebugLogCat(7,
                           "[wheel] sideways deltaX=" + std::to_string(horizontal) + " -> room " +
                               std::to_string(horizontal * h->LineStep()) + " px (positive = to the right) | h " +
                               std::to_string(h->Value()) + "/" + std::to_string(h->Maximum()),
                           fw::Color::RGB(0, 255, 0));
    }
    h->SetValue(h->Value() + horizontal * h->LineStep());
  }
  // Shift sends the vertical amount to the horizontal bar, on top of any sideways amount already
  // applied. With a line step of 20, a value of 100, horizontal 1 and vertical 2, the bar goes to
  // 120 and then 160, range permitting.
  if (shiftHeld()) {
    if (h) h->SetValue(h->Value() + vertical * h->LineStep());
  } else if (v) {
    v->SetValue(v->Value() + vertical * v->LineStep());
  }
}

// ---------------------------------------------------------------- keys

namespace {
// The spot chosen for editing: the authoring item's tag when it is a valid spot index.
std::shared_ptr<DoorInfo> editedSpot(Main& w, TheRoom& room) {
  if (!w.isAuthoring()) return nullptr;
  auto item = w.OperatorAuthoring();
  if (!item) return nullptr;
  int64_t index = -1;
  const std::any& tag = item->Tag();
  // any_cast matches the exact type only, so both integer widths are tried; an empty tag or one of
  // another type leaves -1 and means no spot.
  if (auto* i = std::any_cast<int64_t>(&tag)) index = *i;
  else if (auto* j = std::any_cast<int>(&tag)) index = *j;
  if (index < 0 || index >= int64_t(room.door.size())) return nullptr;
  return room.door[size_t(index)];
}

// FaceKeys is asked only when MacroKeys declines the key.
bool macroOrFaceKey(TheRoom& room, int64_t code) {
  if (room.MacroKeys(code, true)) return true;
  auto& face = MainWindowServices::Current().FaceKeys;
  return face && face(room, true);
}

bool runKeyEvent(TheRoom& room, const std::string& event) {
  auto& run = RoomModelHooks::Current().triggerHotspotEvents;
  return run ? run(room, event) : false;
}
}  // namespace

// A key is offered in a fixed order: Control with an arrow scrolls, then come macro and face keys,
// then the scripts unless authoring, then SlideKey, and the chat line gets what is left. Moving a
// step changes who wins a key.
bool ChatEnvironment::RoomKeyDown(const std::string& key) {
  TheRoom* room = shownRoom();
  if (!owner || !room) return false;
  const int64_t code = Main::KeyCode(key);
  // Codes 28 and 29 are left and right, 30 and 31 up and down. The step is cut at the bar's ends:
  // from value 10 with minimum 0, a shifted step back of 15 stops at 0.
  if (code >= 28 && code <= 31 && Main::ControlHeld()) {
    const int64_t step = shiftHeld() ? 15 : 3;
    auto bar = code <= 29 ? owner->hBar() : owner->vBar();
    if (bar) {
      const bool back = code == 28 || code == 30;
      bar->SetValue(back ? std::max(bar->Minimum(), bar->Value() - step) : std::min(bar->Maximum(), bar->Value() + step));
    }
    return true;
  }
  // A function key that is no macro key (Alt+F5) goes to the scripts as its character; the
  // chat line types none.
  if (macroOrFaceKey(*room, code)) {
    // Noted as unheard, so that RoomKeyUp drops the matching release instead of sending the
    // scripts a KEYUP.
    noteKeyDown(code, false);
    return false;
  }
  // chatstr carries the key to the script. A script keeps the key from going further by emptying
  // it, which counts only when the event call also returns true.
  room->chatstr = key;
  if (!owner->isAuthoring()) {
    noteKeyDown(code, true);
    if (runKeyEvent(*room, "KEYDOWN") && room->chatstr.empty()) return true;
  }
  if (SlideKey(code)) return true;
  return owner->KeyDownChat(key);
}

void ChatEnvironment::RoomKeyUp(const std::string& key) {
  TheRoom* room = shownRoom();
  if (!owner || !room) return;
  const int64_t code = Main::KeyCode(key);
  const auto fate = std::find_if(keyDowns_.begin(), keyDowns_.end(), [&](const KeyDownFate& f) { return f.code == code; });
  if (fate != keyDowns_.end()) {
    // Copied first, because erasing the entry invalidates the iterator.
    const bool heard = fate->heard;
    keyDowns_.erase(fate);
    if (!heard) return;
  } else if (macroOrFaceKey(*room, code)) {
    return;
  }
  if (!owner->isAuthoring()) {
    room->chatstr = key;
    runKeyEvent(*room, "KEYUP");
  }
  auto spot = editedSpot(*owner, *room);
  const double now = nowUs();
  // The edited spot's place is sent on the release of a key, at most once per 100,000
  // microseconds. After a send at 1,000,000, a release at 1,080,000 sends nothing and one at
  // 1,150,000 sends.
  if (spot && now > Globals::lastAuthorKeyMoveTime + 100000.0) {
    Globals::lastAuthorKeyMoveTime = now;
    room->sendDoorLoc(room->ROOMINFOid, spot->id, spot->x, spot->y);
  }
}

void ChatEnvironment::noteKeyDown(int64_t code, bool heard) {
  // A repeated press replaces its earlier entry, so a code occurs once and moves to the newest end
  // of the list.
  std::erase_if(keyDowns_, [&](const KeyDownFate& f) { return f.code == code; });
  // A release that goes elsewhere (the chat field, once a letter took the focus there)
  // leaves its press here: only the latest few, as many as are held at once, are kept.
  constexpr size_t kKept = 16;
  if (keyDowns_.size() >= kKept) keyDowns_.erase(keyDowns_.begin());
  keyDowns_.push_back({code, heard});
}

bool ChatEnvironment::ArrowFromLog(int64_t code, bool press) {
  if (code < 28 || code > 31 || Globals::MainClosed || !owner || !shownRoom()) return false;
  // The range test above makes the narrowing to one character lossless; RoomKeyDown and RoomKeyUp
  // then treat it like a key from the canvas.
  const std::string key(1, char(code));
  if (press) return RoomKeyDown(key);
  RoomKeyUp(key);
  return true;
}

// ---------------------------------------------------------------- slide

bool ChatEnvironment::SlideKey(int64_t code) {
  TheRoom* room = shownRoom();
  if (!owner || !room) return false;
  auto spot = editedSpot(*owner, *room);
  RoomViewSlide::Keys k;
  k.code = code;
  k.alt = altHeld();
  k.shift = shiftHeld();
  k.editing = spot != nullptr;
  k.held = keyHeld;
  k.rawLeft = Globals::Keys[Globals::kLeft];
  k.rawRight = Globals::Keys[Globals::kRight];
  k.rawUp = Globals::Keys[Globals::kUp];
  k.rawDown = Globals::Keys[Globals::kDown];
  const RoomViewSlide::Step step = RoomViewSlide::Compute(k);
  if (step.dx == 0 && step.dy == 0) return false;
  // A step from a diagonal key moves the own avatar even while a spot is being edited.
  if (spot && !step.diagonalKey) {
    // The spot's place goes to the server at the key's release.
    spot->x += step.dx;
    spot->y += step.dy;
    spot->doorPrep();
    owner->UpdateEnvironment();
    return true;
  }
  return UserKeySlide(step.dx, step.dy);
}

bool ChatEnvironment::UserKeySlide(int64_t dx, int64_t dy) {
  TheRoom* room = shownRoom();
  if (!room || !room->currentUser || (dx == 0 && dy == 0)) return false;
  // Raised only for the length of setpos, and lowered on the exception path too, since a flag left
  // up would outlast this one step.
  room->slideBatchPaint = true;
  try {
    room->setpos(room->currentUser->x + dx, room->currentUser->y + dy, true, false, false);
  } catch (...) {
    room->slideBatchPaint = false;
    throw;
  }
  room->slideBatchPaint = false;
  return true;
}
