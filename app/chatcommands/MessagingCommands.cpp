// Everyday commands from the chat line: go to a room, global and room message lines, the
// song playing, the room id and media address, props by id and live sliding.
#include "app/chatcommands/Handlers.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"

namespace ChatCommands {

End GoTo(Command& c) {
  if (!c.room.cyborgsAREon()) return Refuse(c);
  c.room.gotoroom(fw::String::ToInteger(c.rest), false);
  return End::Common;
}

End GlobalMessage(Command& c) {
  if (!c.room.cyborgsAREon()) return Refuse(c);
  c.room.sendGlobalMsg(c.rest);
  return End::Common;
}

End RoomMessage(Command& c) {
  if (!c.room.cyborgsAREon()) return Refuse(c);
  c.room.sendRoomMsg(c.rest);
  return End::Common;
}

End RoomId(Command& c) {
  if (!c.room.cyborgsAREon()) return Refuse(c);
  c.log(std::to_string(c.room.ROOMINFOid), kBlue);
  return End::Common;
}

End Song(Command& c) {
  const std::string title = Pref::DefineUTF8(Globals::iTunesSong(), fw::TextEncoding::UTF8());
  c.room.sendXtlk(";" + Strings::isnowplaying() + ": " + title, c.room.currentUserId);
  return End::Common;
}

End MediaAddress(Command& c) {
  c.log(c.room.serverhttp);
  return End::Common;
}

End Wear(Command& c) {
  c.room.Setprops(TheRoom::IDstring2DATA(c.rest), true);
  return End::Common;
}

End SuperSlide(Command& c) {
  Pref::superslidelive = !Pref::superslidelive;
  c.log(Pref::superslidelive ? "SuperSlide is ON... users will now see when you right click slide (warning you may lag "
                               "other users or the server may automatically kill you for flooding!)"
                             : "SuperSlide is OFF...");
  return End::Common;
}

}  // namespace ChatCommands
