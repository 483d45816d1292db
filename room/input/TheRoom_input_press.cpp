// The press on the room canvas: the dispatcher in its fixed order (a pending right-button
// move, an offline tab, the paint tools or the per-target handlers, the operator modes,
// the right-button move), and the handlers of the own avatar, other users, worn props,
// loose props and spot pictures.
#include <cmath>

#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/draw/Picture.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "room/TheRoom.h"
#include "room/input/RoomInputSupport.h"
#include "room/model/DoorStateInfo.h"

using namespace RoomInput;

namespace {
// Being local to the function, the pointer is built at first use and is ready even for a call made
// while other static objects are being set up.
std::shared_ptr<RoomInputHooks>& installed() {
  static std::shared_ptr<RoomInputHooks> hooks;
  return hooks;
}
}  // namespace

// With nothing installed, or after Install with null, calls reach a default object that lasts as
// long as the program. A reference taken here should not be kept across Install, which may free
// the old hooks.
RoomInputHooks& RoomInputHooks::Current() {
  static RoomInputHooks defaults;
  auto& h = installed();
  return h ? *h : defaults;
}

void RoomInputHooks::Install(std::shared_ptr<RoomInputHooks> hooks) { installed() = std::move(hooks); }
// These defaults write straight to the shared RoomViewState, the same record View() reads, so a
// change is seen by the next test of a mode.
void RoomInputHooks::SetAuthoringSpot(int64_t index) { RoomViewState::Shared().authoringSpot = index; }
void RoomInputHooks::SetPictureGrab(const std::string& record) { RoomViewState::Shared().pictureGrab = record; }
bool RoomInputHooks::SetAuthoring(bool on) {
  RoomViewState::Shared().authoring = on;
  return true;
}
void RoomInputHooks::ShowSpotInfo(TheRoom&, const SpotInfoPage&) { RoomViewState::Shared().spotInfoOpen = true; }
void RoomInputHooks::CloseSpotInfo() { RoomViewState::Shared().spotInfoOpen = false; }


// The result tells whether the press was taken for a drag and release to follow. Menus, refusals,
// the colour picker and the fill are finished within the call and give false.
bool TheRoom::bgmousedown(int64_t x, int64_t y) {
  auto& h = Hooks();
  if (h.Blegging()) return true;
  const int64_t rx = ToRoom(x, zoom), ry = ToRoom(y, zoom);
  h.FocusCanvas();
  if (error) {
    h.ShowConnect(ROOMINFOid);
    return false;
  }
  const bool contextual = h.IsContextualClick();

  // The handlers run in this order and stop at the first that takes the press. Of these, only a
  // user drag needs the room to follow the pointer, hence the test of mUserDragId; a prop drag is
  // handed to StartPropDrag.
  if (!View().drawing) {
    // The room path.
    if (MouseDownSelf(rx, ry) || MouseDownProp(rx, ry) || MouseDownUser(rx, ry) || MouseDownLooseProp(rx, ry))
      return mUserDragId != 0;
    bool handled = false;
    if (View().roomInfoOpen) {
      h.Beep();
    } else {
      if (View().dragImages) handled = MouseDownPictureDrag(rx, ry);
      if (!handled) handled = MouseDownDoor(rx, ry);
    }
    const bool operatorModes = View().authoring || View().dragImages;
    // mouseoverDoor comes from the last pointer move, not from this press. The door's handler has
    // already run by now, so a right-button press can both press a door and start the avatar's
    // move.
    if (contextual && !operatorModes && (!mouseoverDoor || !(mouseoverDoor->flags & DoorInfo::kDontMoveHere))) {
      h.SetBlegging(true);
      if (currentUser) currentUser->paintfacechange(false);
      return true;
    }
    return AltHeld() || handled;
  }

  // The painting path.
  if (!(currentUserStatus & 1)) {
    if (!(serverflags & 4)) {
      h.Beep();
      logmsg(Strings::paintingisdisabled(), fw::Color::RGB(0, 0, 255));
      return false;
    }
    if (ROOMINFOflags & 4) {
      h.Beep();
      // Commas at both ends let the search match a whole entry only: "paintgag" is found first,
      // last or alone, but not as part of a longer word.
      const std::string gags = "," + PunishGagsFor(currentUserId) + ",";
      logmsg(gags.find(",paintgag,") != std::string::npos ? Strings::paintgagon() : Strings::paintingisnotallowed(),
             fw::Color::RGB(0, 0, 255));
      return false;
    }
  }
  const int64_t used = PaintBytesUsed();
  const bool picker = ControlHeld() || h.PickerArmed();
  // The picker adds no stroke, so a full room does not stop it. Everything else is refused above
  // 11700 bytes or from 128 strokes on.
  if (!picker && (used > 11700 || int64_t(draw.size()) >= 128)) {
    h.Beep();
    logmsg(Strings::thisroomfullpaintedin(), fw::Color::RGB(0, 0, 255));
    return false;
  }
  if (h.TextToolOn() && !picker && !contextual) {
    h.TextPressBegin(rx, ry);
    return true;
  }
  if (h.StampToolOn() && !picker && !contextual) {
    h.StampBegin(rx, ry);
    return true;
  }
  if (picker) {
    fw::Color colour = Pref::paintcolor;
    if (bufferDbl && bufferDbl->Width() > 0 && bufferDbl->Height() > 0) {
      // The buffer is read at the canvas position, not the room position, and clamped so that a
      // press on the edge stays inside the pixels. Without a buffer the present paint colour is
      // handed back.
      const int64_t px = std::clamp<int64_t>(x, 0, bufferDbl->Width() - 1);
      const int64_t py = std::clamp<int64_t>(y, 0, bufferDbl->Height() - 1);
      const uint32_t argb = bufferDbl->Pixels()[py * bufferDbl->Width() + px];
      colour = fw::Color::RGB((argb >> 16) & 255, (argb >> 8) & 255, argb & 255);
    }
    h.TakePickedColor(colour);
    return false;
  }
  auto& points = h.paintpoints();
  if (!contextual) {
    // The same shift as penOffset in the drag and release; if they differed, the first point would
    // lie apart from the rest of the stroke.
    const int64_t off = Pref::painttool ? 0 : int64_t(std::floor(double(Pref::paintsize) / 2.0));
    points.push_back(rx - off);
    points.push_back(ry - off);
    // What this stroke may still use. The check above refuses more than 11700, so at least 200 is
    // left: with 11000 used, the budget is 900.
    mPaintBudget = std::min<int64_t>(11900 - used, 15900);
    mPaintBudgetBeeped = false;
    h.SetControlPaint(false);
    return true;
  }
  // The fill gesture: the oldest stroke under the press comes back filled (or, with Alt,
  // as a line along it). Strokes hold room pixels, so the press is tested in room pixels.
  std::shared_ptr<DrawInfo> stroke;
  for (const auto& d : draw)
    if (d && d->isWithin(rx, ry)) {
      stroke = d;
      break;
    }
  if (!stroke) return false;
  points.clear();
  const bool alt = AltHeld();
  int64_t off = 0;
  // Shifts the copied points for the difference in pen size: an old pen of 8 and a new one of 4
  // give 4 - 2 = 2. A stroke with the low type bit set takes half the new pen alone.
  if (alt) off = (stroke->type & 1) ? Pref::paintsize / 2 : stroke->pensize / 2 - Pref::paintsize / 2;
  for (size_t i = 0; i + 1 < stroke->pointsMac.size(); i += 2) {
    points.push_back(stroke->pointsMac[i] + off);
    points.push_back(stroke->pointsMac[i + 1] + off);
  }
  // The tool argument is true for a fill and false with Alt, whatever painttool is set to. The
  // list is emptied afterwards so the next stroke does not begin with these points.
  h.DrawNthLine(*this, !alt, Pref::penback, Pref::paintcolor, Pref::paintsize, points);
  points.clear();
  return false;
}

bool TheRoom::MouseDownSelf(int64_t x, int64_t y) {
  auto u = MouseOverUserINDEX(x, y);
  if (!u || u != currentUser) return false;
  // A plain press on the own avatar is left to the handlers after this one, so that a worn prop
  // can be picked up.
  if (!Hooks().IsContextualClick() && !ControlHeld()) return false;
  MENUopenself();
  return true;
}

bool TheRoom::MouseDownUser(int64_t x, int64_t y) {
  auto u = MouseOverUserINDEX(x, y);
  if (!u || u == currentUser) return false;
  if (Hooks().IsContextualClick()) {
    MENUopenuser(u->userid, u->name);
    return true;
  }
  // The whisper for a plain click is put off here: bgmouseup adds it if the pointer never
  // travelled far enough. Both the pointer and the user's place are kept, since the drag works
  // from their difference.
  if (Pref::dragUsers && (currentUserStatus & 3) != 0) {
    mUserDragId = u->userid;
    mUserDragName = u->name;
    mUserDragActive = false;
    mUserDragDownX = x;
    mUserDragDownY = y;
    mUserDragFromX = u->x;
    mUserDragFromY = u->y;
    return true;
  }
  AddWhisperUser(u->userid, u->name);
  return true;
}

bool TheRoom::MouseDownProp(int64_t x, int64_t y) {
  if (lockUserProps) return false;
  auto prop = MouseOverProp(x, y);
  auto u = currentUser;
  auto& h = Hooks();
  if (!prop || !u || h.IsContextualClick()) return false;
  PropDragRecord record;
  record.source = PropDragRecord::Source::WornOrCopy;
  record.props.push_back({int32_t(prop->ID), prop->CRC});
  const int64_t left = u->x + prop->OffX, top = u->y + prop->OffY;
  // Without Alt the prop leaves the avatar as the drag starts; with Alt it stays on and a copy is
  // dragged.
  if (!AltHeld()) u->RemoveProp(prop->ID);
  Globals::DragGrabDX = x - left;
  Globals::DragGrabDY = y - top;
  Globals::DragGrabSet = true;
  const double z = double(zoom);
  const int64_t w = prop->PROP ? prop->PROP->Width() : 0, hgt = prop->PROP ? prop->PROP->Height() : 0;
  // Room pixels become canvas pixels here: with the view's left at 10 and zoom 1.5, a prop at 100
  // is drawn at 160. A prop without a picture gets a size of 0 by 0.
  h.StartPropDrag(record, int64_t(h.RoomViewLeft() + left * z), int64_t(h.RoomViewTop() + top * z), int64_t(w * z),
                  int64_t(hgt * z), Globals::DragPictureAtZoom(prop->PROP, z));
  return true;
}

bool TheRoom::MouseDownLooseProp(int64_t x, int64_t y) {
  auto& h = Hooks();
  const bool c = h.IsContextualClick() || ControlHeld();
  const int64_t n = MouseOverLooseProp(x, y, c);
  // Loose props are numbered from 1 in these lists, so 0 means none was hit.
  if (n <= 0 || n >= int64_t(loosepropsid.size())) return false;
  auto prop = PropM::PROPfind(loosepropsid[size_t(n)], 0);
  if (!prop) return false;
  if (c) {
    MENUopenlooseprop(x, y, n);
    return true;
  }
  PropDragRecord record;
  // The whole number travels: rooms hold thousands of loose props.
  const bool copy = KeyHeld(fw::Keyboard::kOption);
  record.source = copy ? PropDragRecord::Source::WornOrCopy : PropDragRecord::Source::Loose;
  // The record counts from 0, one less than the list index. A copy carries -1, as it stands for no
  // prop lying in the room.
  record.looseNumber = copy ? -1 : n - 1;
  record.props.push_back({int32_t(prop->ID), prop->CRC});
  const int64_t left = loosepropsx[size_t(n)], top = loosepropsy[size_t(n)];
  Globals::DragGrabDX = x - left;
  Globals::DragGrabDY = y - top;
  Globals::DragGrabSet = true;
  const double z = double(zoom);
  const int64_t w = prop->PROP ? prop->PROP->Width() : 0, hgt = prop->PROP ? prop->PROP->Height() : 0;
  h.StartPropDrag(record, int64_t(h.RoomViewLeft() + left * z), int64_t(h.RoomViewTop() + top * z), int64_t(w * z),
                  int64_t(hgt * z), Globals::DragPictureAtZoom(prop->PROP, z));
  return true;
}

bool TheRoom::MouseDownPictureDrag(int64_t x, int64_t y) {
  // The search runs from the last spot to the first, so where pictures overlap the later spot
  // wins.
  for (int64_t i = int64_t(door.size()) - 1; i >= 0; --i) {
    const auto& s = door[size_t(i)];
    if (!s) continue;
    auto st = s->getStateInfo();
    if (!st) continue;
    for (const auto& r : PICTURES) {
      if (!r || st->picId != r->id || !r->image) continue;
      const int64_t w = r->image->Width(), hgt = r->image->Height();
      // picX and picY place the picture's centre relative to the spot: a spot at 100 with picX 20
      // and a width of 40 puts the left edge at 100.
      const int64_t left = s->x + st->picX - w / 2, top = s->y + st->picY - hgt / 2;
      if (left <= x && x <= left + w && top <= y && y <= top + hgt) {
        // Five two-byte fields in the order readGrab expects. The offsets are taken from the
        // pointer to the picture's centre, so the drag can add them to any later pointer position.
        const std::string rec = StringUtils::Short2Ascii(i, false) + StringUtils::Short2Ascii(s->state, false) +
                                StringUtils::Short2Ascii(s->x + st->picX - x, false) +
                                StringUtils::Short2Ascii(s->y + st->picY - y, false) +
                                StringUtils::Short2Ascii(s->id, false);
        Hooks().SetPictureGrab(rec);
        return true;
      }
    }
  }
  return false;
}
