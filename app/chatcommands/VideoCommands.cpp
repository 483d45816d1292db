// A video file by its full path tried as the room's background through the video bridge,
// and its stop.
#include "app/chatcommands/Handlers.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"
#include "room/media/RoomVideoPlayers.h"

namespace ChatCommands {

End VideoTest(Command& c) {
  const std::string path = fw::String::Trim(c.rest);
  if (path.empty() || path[0] != '/') {
    c.log("Usage: ~videotest /full/path/to/video", kBlue);
    return End::Common;
  }
  auto& hooks = RoomMediaHooks::Current();
  if (!hooks.VideoBridgeAvailable || !hooks.VideoBridgeAvailable()) {
    c.log("~videotest: the video bridge is not available.", kRed);
    return End::Common;
  }
  const fw::FolderItem file(path);
  if (!file.Exists() || file.IsFolder()) {
    c.log("~videotest: no such file: " + path, kRed);
    return End::Common;
  }
  if (!c.room.AttachVideoBG(file)) {
    c.log("~videotest: the video bridge could not open " + file.Name() + ".", kRed);
    return End::Common;
  }
  c.log("~videotest: playing " + file.Name() + " (" + std::to_string(c.room.videoBGPlayer->Width()) + " x " +
            std::to_string(c.room.videoBGPlayer->Height()) + ").",
        kBlue);
  return End::Common;
}

End VideoStop(Command& c) {
  c.room.videoBGPlayer.reset();
  c.room.PAINTROOM();
  c.log("~videostop: the background video stopped.", kBlue);
  return End::Common;
}

}  // namespace ChatCommands
