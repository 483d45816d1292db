// Spot and room editing commands of room authors: select a spot by index, id or script
// text, delete one, bring a lost one back to the room's centre, copy and paste the whole
// room, and clear the room's paint and loose props.
#include "app/chatcommands/Handlers.h"
#include "mainwindow/Main.h"
#include "platform/base/MemoryBlock.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomViewState.h"
#include "core/Strings.h"

namespace ChatCommands {
namespace {

void Select(TheRoom& room, int64_t index) {
  RoomViewState::Shared().authoringSpot = index;
  room.PAINTROOM();
  room.opendoorinfo(index, false, false);
}

}  // namespace

End SelectSpotIndex(Command& c) {
  if (!c.room.isOperator()) return Refuse(c);
  const int64_t i = fw::String::ToInteger(c.rest);
  if (i >= 0 && i < int64_t(c.room.door.size())) Select(c.room, i);
  else
    c.log("selectdoorindex: index " + std::to_string(i) + " out of range (doors=" + std::to_string(c.room.door.size()) +
              ")",
          kRed);
  return End::Common;
}

End SelectSpotId(Command& c) {
  if (!c.room.isOperator()) return Refuse(c);
  // Not cut to a whole number: a fractional id matches no spot.
  const double id = fw::String::Val(c.rest);
  for (size_t i = 0; i < c.room.door.size(); ++i)
    if (c.room.door[i] && double(c.room.door[i]->id) == id) {
      Select(c.room, int64_t(i));
      break;
    }
  return End::Common;
}

End SearchScripts(Command& c) {
  if (!c.room.isOperator()) return Refuse(c);
  for (size_t i = 0; i < c.room.door.size(); ++i)
    if (c.room.door[i] && fw::String::InStr(c.room.door[i]->script, c.rest) > 0) {
      Select(c.room, int64_t(i));
      break;
    }
  return End::Common;
}

End DeleteSpotIndex(Command& c) {
  if (!c.room.isOperator()) return Refuse(c);
  const int64_t i = fw::String::ToInteger(c.rest);
  if (i >= 0 && i < int64_t(c.room.door.size()) && c.room.door[size_t(i)]) c.room.sendSpotDelete(c.room.door[size_t(i)]->id);
  return End::Common;
}

End DeleteSpotId(Command& c) {
  if (!c.room.isOperator()) return Refuse(c);
  const int64_t id = fw::String::ToInteger(c.rest);
  // The message carries 16 bits: a larger id would delete another spot.
  if (!Authoring::Fits16(id)) c.log("Usage: ~deletedoorid <spot id>  (from -32768 to 32767)", kBlue);
  else c.room.sendSpotDelete(id);
  return End::Common;
}

End RestoreSpot(Command& c) {
  if (!c.room.cyborgsAREon()) return Refuse(c);
  const int64_t id = fw::String::ToInteger(fw::String::Trim(c.rest));
  if (id <= 0) {
    c.log("Usage: ~restoredoor <doorID>  -- resets door's hotzone to a 4-point rect at room center", kBlue);
    return End::Stop;
  }
  std::shared_ptr<DoorInfo> spot;
  for (const auto& d : c.room.door)
    if (d && d->id == id) {
      spot = d;
      break;
    }
  if (!spot) {
    c.log("Door id " + std::to_string(id) + " not found in this room.", kRed);
    return End::Stop;
  }
  int64_t W = 512, H = 384;
  if (c.room.CurrentBG) {
    if (c.room.CurrentBG->Width() > 0) W = c.room.CurrentBG->Width();
    if (c.room.CurrentBG->Height() > 0) H = c.room.CurrentBG->Height();
  }
  const int64_t rw = std::max<int64_t>(20, std::min<int64_t>(80, W / 3));
  const int64_t rh = std::max<int64_t>(20, std::min<int64_t>(60, H / 3));
  const int64_t hx = rw / 2, hy = rh / 2;
  const std::vector<int64_t> corners {-hx, -hy, hx, -hy, hx, hy, -hx, hy};
  // Through the one spot commit: a room that cannot be sent keeps the spot as it was,
  // except a room without an id to be saved under, where the spot still comes back into
  // view and nothing goes out.
  if (!c.room.SaveDoorShape(*spot, corners, W / 2, H / 2)) {
    if (c.room.ROOMINFOid >= 1) return End::Common;
    spot->prepDraw(true);
    spot->Points.assign(1, 0);
    spot->Points.insert(spot->Points.end(), corners.begin(), corners.end());
    spot->x = W / 2;
    spot->y = H / 2;
    spot->doorPrep();
    spot->prepDraw(true);
  }
  c.log("Door id " + std::to_string(id) + " hotzone reset: 4-point rect " + std::to_string(rw) + "x" + std::to_string(rh) +
            " centered at (" + std::to_string(spot->x) + "," + std::to_string(spot->y) + ")",
        kGreen);
  return End::Common;
}

End CopyRoom(Command& c) {
  if (!c.room.isOperator()) return Refuse(c);
  TheRoom& r = c.room;
  if ((r.ROOMINFOflags & 1) == 1 || !r.ROOMINFOpassword.empty()) {
    c.log(Strings::theroomislocked());
    return End::Common;
  }
  r.sendSusrMsg("I've copied the room. Name: " + r.ROOMINFOname + ", ID: " + std::to_string(r.ROOMINFOid));
  const std::string save = r.roomdataSEND(false, true);
  auto main = MainIfOpen();
  // A room that cannot be built replaces the copy with nothing: a later paste must not
  // write an earlier room the user no longer means.
  if (main) {
    if (save.empty()) main->roomcopy.reset();
    else {
      fw::MemoryBlock block = fw::MemoryBlock::FromString(save);
      block.SetLittleEndian(r.servertype);
      main->roomcopy = RoomDescription::Read(block);
    }
  }
  c.log("Room data is " + std::to_string(save.size()) + " bytes.");
  return End::Common;
}

End PasteRoom(Command& c) {
  if (!c.room.isOperator()) return Refuse(c);
  auto main = MainIfOpen();
  if (main && main->roomcopy) c.room.Write(main->roomcopy->Write(c.room.servertype, true));
  return End::Common;
}

End Clean(Command& c) {
  if (!c.room.cyborgsAREon()) return Refuse(c);
  c.room.sendDrawClear(3);
  c.room.sendPropDelete(-1);
  return End::Common;
}

}  // namespace ChatCommands
