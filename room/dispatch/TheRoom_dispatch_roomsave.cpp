// The room save from the room model: the client-only content taken out first, then the
// description laid out and held to the server's limits.
#include <algorithm>

#include "room/model/DoorInfo.h"
#include "room/model/DrawInfo.h"
#include "room/model/PictureInfo.h"
#include "room/dispatch/RoomSaveBuilder.h"
#include "room/dispatch/SpotCopies.h"
#include "room/TheRoom.h"
#include "platform/base/TextEncoding.h"
#include "wire/WireText.h"

void TheRoom::roomdataDeleteTemp() {
  // A page left open would play on, sound and all, and keep its view slot, over a spot
  // the save no longer shows as it was.
  for (const auto& d : door) {
    if (d->webViewerActive) d->closeWebEmbed(false);
    d->removeTempStates();
    SpotCopies::restore(*d, false);
    for (auto it = d->stateInfos.rbegin(); it != d->stateInfos.rend(); ++it) {
      const int64_t pic = (*it)->picId;
      if (std::none_of(PICTURES.begin(), PICTURES.end(), [pic](const auto& p) { return p->id == pic; }))
        (*it)->picId = 0;
    }
  }
  for (auto i = static_cast<int64_t>(door.size()) - 1; i >= 0; --i)
    if (door[i]->temp) {
      door[i]->closeWebEmbed(false);
      door[i]->parentroom = nullptr;
      door.erase(door.begin() + i);
    }
}

RoomDescription TheRoom::describeRoom() {
  auto out = [this](const std::string& text) { return WireText::DefineOutEncoding(text, serverTextEncoding); };
  RoomDescription d;
  d.flags = ROOMINFOflags;
  d.id = ROOMINFOid;
  d.name = out(ROOMINFOname);
  d.background = out(ROOMINFObgfullname);
  d.artist = out(ROOMINFOartist);
  // The bytes read, unless the password was changed here since.
  d.password = fw::TextEncoding::MacRoman().ToUTF8(ROOMINFOpasswordBytes) == ROOMINFOpassword ? ROOMINFOpasswordBytes
                                                                                           : ROOMINFOpassword;
  d.userCount = static_cast<int64_t>(user.size());
  d.littleEndian = servertype;
  for (const auto& s : door) {
    RoomDescription::Spot w;
    w.flags = s->flags;
    w.refCon = s->refCon;
    w.x = s->x;
    w.y = s->y;
    w.id = s->id;
    w.dest = s->dest;
    w.type = s->type;
    w.state = s->state;
    w.drawlayer = s->drawlayer;
    w.Points = s->Points;
    for (const auto& st : s->stateInfos) w.stateInfos.push_back({ st->picId, st->picX, st->picY });
    w.name = out(s->name);
    w.script = out(s->script);
    d.spots.push_back(std::move(w));
  }
  for (const auto& p : PICTURES) d.pictures.push_back({ p->id, out(p->fullname), p->transparency });
  for (size_t k = 1; k < loosepropsid.size(); ++k)
    d.looseProps.push_back({ loosepropsid[k], loosepropscrc[k], loosepropsx[k], loosepropsy[k] });
  for (const auto& s : draw)
    if (s) d.strokes.push_back({ s->type, s->rawData });
  return d;
}

RoomSaveBuilder::Room TheRoom::roomSave() {
  RoomSaveBuilder::Room r;
  r.id = ROOMINFOid;
  r.littleEndian = servertype;
  r.bigRoomData = serverHasBigRoomData;
  r.roomdataDeleteTemp = [this] { roomdataDeleteTemp(); };
  r.describe = [this] { return describeRoom(); };
  r.logmsg = [this](const std::string& line) { logLine(line, 0x0000FF); };
  return r;
}

std::string TheRoom::roomdataSEND(bool measureOnly, bool withPaint) {
  return RoomSaveBuilder::roomdataSEND(roomSave(), measureOnly, withPaint);
}

int64_t TheRoom::PaintBytesUsed() { return RoomSaveBuilder::PaintBytesUsed(roomSave()); }
