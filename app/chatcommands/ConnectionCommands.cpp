// The commands that act on the connection itself: operator request, name, pong, the
// version question, packet logging, the server's address and the room's re-encoding.
#include "app/chatcommands/Handlers.h"
#include "core/StringUtils.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "room/TheRoom.h"

namespace ChatCommands {

// These handlers read or change the room's connection state and leave the sending to TheRoom;
// nothing is kept here between calls. The operator gate in FixRoomEncoding is the one path that
// ends with Stop, through Refuse.
End OperatorRequest(Command& c) {
  c.room.RequestOperator(c.rest);
  return End::Common;
}

End Name(Command& c) {
  // The blank test runs on the cleaned name, so a name that cleaning empties is refused as well.
  const std::string name = StringUtils::CleanUserName(c.rest);
  if (name.empty()) c.log("Your name cannot be blank.", kBlue);
  else c.room.sendUserName(name, true);
  return End::Common;
}

End Ping(Command& c) {
  c.room.sendPong();
  return End::Common;
}

End VersionCheck(Command& c) {
  TheRoom& r = c.room;
  constexpr int64_t kVerc = 0x76657263;  // 'verc'
  // With a whisper target the question is addressed to that user's id, packed according to
  // servertype. Otherwise the target is empty and the second argument follows bit 0 of the user's
  // own status.
  if (r.whisperuserid > 0) r.sendBlow(0, false, r.currentUserId, StringUtils::Long2Ascii(r.whisperuserid, r.servertype), kVerc, "");
  else r.sendBlow(0, (r.currentUserStatus & 1) == 1, r.currentUserId, "", kVerc, "");
  return End::Common;
}

End PacketLog(Command& c) {
  const fw::Color orange = fw::Color::RGB(0xFF, 0x66, 0);
  if (c.room.logpackets > 0) {
    c.room.logpackets = 0;
    c.log("Packet logging OFF", orange);
  } else {
    c.room.logpackets = 1;
    c.log("Packet logging ON", orange);
  }
  return End::Common;
}

End Address(Command& c) {
  c.log(c.room.IsConnected() ? c.room.RemoteAddress() : "");
  return End::Common;
}

End FixRoomEncoding(Command& c) {
  if (!c.room.isOperator()) return Refuse(c);
  // Both names are lowercased because encoding names may differ in case alone: "utf-8" has to
  // match "UTF-8".
  if (fw::String::Lowercase(c.room.serverTextEncoding) == fw::String::Lowercase(fw::TextEncoding::UTF8().InternetName()))
    c.room.aRoomConvertEncoding();
  else
    c.log("Server must be set to utf8 with textcontrol first...", kBlue);
  return End::Common;
}

}  // namespace ChatCommands
