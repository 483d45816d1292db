// Drops on the room canvas: an address is fetched, an in-program prop drag becomes a
// loose prop (or is worn on the own avatar, or moves a loose prop), a picture becomes
// props in the bag, a picture file is imported as props.
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomDrop.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/gui/DragDrop.h"
#include "props/PropInfo.h"
#include "room/TheRoom.h"
#include "room/model/PropDragRecord.h"
#include "props/PropCache.h"
#include "room/model/RoomModelHooks.h"

namespace {
void propDrop(Main& w, TheRoom& room, const PropDragRecord& rec, int64_t x0, int64_t y0) {
  if (rec.props.empty()) return;
  auto& hooks = RoomViewHooks::Current();
  const auto [dragId, dragCrc] = rec.props.front();
  if (!room.currentUser || room.lockUserProps) return;
  std::shared_ptr<UserInfo> target;
  try {
    if (hooks.MouseOverUserINDEX) target = hooks.MouseOverUserINDEX(room, w.BGmouseX(), w.BGmouseY());
  } catch (const std::exception&) {
  }
  const bool ontoOwn = target && target == room.currentUser;
  // Several bag props are worn together, the ones the bag still holds, whichever is first.
  if (ontoOwn && hooks.WearDragged && hooks.WearDragged(*room.currentUser, rec)) return;
  const int64_t index = PropM::FindBagProp(dragId, dragCrc);
  if (index < 0) return;
  // What is sent or worn comes from the bag's own entry, not from the drag.
  const auto [id, crc] = hooks.BagEntry ? hooks.BagEntry(index) : std::pair<int32_t, uint32_t> {dragId, dragCrc};

  if (ontoOwn) {
    if (hooks.DONPROP) hooks.DONPROP(room, id);
    if (hooks.PropBagSaveFav && hooks.PropBagSaveFav(id, crc, true) && hooks.updatepropwindow) hooks.updatepropwindow();
    if (rec.source == PropDragRecord::Source::Loose) room.sendPropDelete(rec.looseNumber);
    return;
  }
  const double zoom = double(room.zoom);
  if (rec.source == PropDragRecord::Source::Loose) {
    const auto at = RoomDrop::CornerPlacement(x0, y0, zoom);
    room.sendPropMove(at.x, at.y, rec.looseNumber);
    return;
  }
  RoomDrop::Point at;
  if (rec.source == PropDragRecord::Source::Bag) {
    RoomDrop::BagDrop d;
    d.x0 = x0;
    d.y0 = y0;
    d.zoom = zoom;
    d.recordedW = Globals::mWinBagDragWidth;
    d.recordedH = Globals::mWinBagDragHeight;
    d.bigProps = Pref::bigPropsEnabled;
    if (auto prop = PropM::PROPfind(id, 0); prop && prop->PROP) {
        d.pictureW = prop->PROP->Width();
        d.pictureH = prop->PROP->Height();
    }
    at = RoomDrop::BagPlacement(d);
  } else {
    at = RoomDrop::CornerPlacement(x0, y0, zoom);
  }
  const std::vector<int64_t> ids {id};
  room.RequestProp(&ids);
  room.PropDrop(at.x, at.y, id, crc);
}
}  // namespace

void ChatEnvironment::bg_DropObject(fw::DragItem& obj, int64_t) {
  TheRoom* room = shownRoom();
  if (!owner || !room || room->error) return;
  auto& hooks = RoomViewHooks::Current();
  if (obj.TextAvailable()) {
    if (StringUtils::isHTTPurl(obj.Text)) {
      // Handed over as a value: no dropped text can become script.
      if (hooks.HTTPGET) hooks.HTTPGET(*room, obj.Text);
    } else if (auto& rec = PropDragRecord::Current()) {
      const PropDragRecord taken = *rec;
      rec.reset();
      Globals::DragGrabSet = false;
      int64_t x0 = 0, y0 = 0;
      if (!obj.Rects().empty()) {
        x0 = obj.Rects().front().Left;
        y0 = obj.Rects().front().Top;
      }
      propDrop(*owner, *room, taken, x0, y0);
      return;
    }
  }
  if (obj.PictureAvailable() && obj.Picture) {
    if (hooks.makepasteprops) hooks.makepasteprops(obj.Picture);
    return;
  }
  if (obj.FolderItemAvailable() && !obj.Files.empty() && hooks.CreateAvatarFromFile)
    hooks.CreateAvatarFromFile(obj.Files.front());
}
