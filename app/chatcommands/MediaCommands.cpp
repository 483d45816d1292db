// Room media and prop id commands: reload the room's pictures after stopping every
// download, prepare a room picture command from a file, ask for one picture, list ids.
#include "app/chatcommands/Handlers.h"
#include "core/GlobalsHelpers.h"
#include "mainwindow/Main.h"
#include "net/HTTPFileManager.h"
#include "platform/base/String.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "room/TheRoom.h"

namespace ChatCommands {

End Reload(Command& c) {
  if (!c.room.fullyloggedin || c.room.error) return End::Stop;
  if (auto main = MainIfOpen()) {
    const auto rooms = main->roomarray;  // a halted download may not change the list under us
    for (const auto& r : rooms)
      if (r) r->DownloadsHault();
    main->StopFileDownloads();
  }
  c.room.ReloadMedia();
  return End::Common;
}

End RoomPicture(Command& c) {
  const std::string name = Globals::GetPictureName(c.room.serverMedia);
  if (!name.empty()) c.pending = "`rpicture " + name;
  return End::Common;
}

End File(Command& c) {
  // No address of our own: the loader asks the server's media address for this name.
  c.room.RequestPicture(fw::String::Trim(c.rest), false, "");
  return End::Common;
}

End CategoryIds(Command& c) {
  std::string text;
  const int64_t at = PropM::CurrentCatagoryIndex;
  if (at >= 0 && at < int64_t(PropM::PropCatagories.size()) && PropM::PropCatagories[size_t(at)]) {
    const auto& ids = PropM::PropCatagories[size_t(at)]->catID;
    for (size_t i = 0; i < ids.size(); ++i) text += "[" + std::to_string(ids[i]) + "]\n";
  }
  c.log(fw::String::Trim(text));
  return End::Common;
}

End WornIds(Command& c) {
  c.log(c.room.ID2String(c.room.currentUser));
  return End::Common;
}

}  // namespace ChatCommands
