// A local video file tried as the room's background through the video bridge, and its stop.
#include "app/chatcommands/Handlers.h"
#include "platform/files/FolderItem.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"
#include "room/media/RoomVideoPlayers.h"

namespace ChatCommands {

namespace {
constexpr fw::Color kGrey = fw::Color::RGB(0x33, 0x33, 0x33);
}

// The path is taken as typed: a blank at its end is part of it.
End VideoTest(Command& c) {
  const std::string& path = c.rest;
  if (path.empty()) {
    c.log("Usage: ~videotest <full path to .mp4/.webm/.m4v/.mov>", kBlue);
    return End::Common;
  }
  auto& hooks = RoomMediaHooks::Current();
  if (!hooks.VideoBridgeAvailable || !hooks.VideoBridgeAvailable()) {
    c.log("Reelhost not available -- check Reelhost.dll is next to KeldarChat.exe", kRed);
    return End::Common;
  }
  const fw::FolderItem file(path);
  if (!file.Exists()) {
    c.log("Video file not found: " + path, kRed);
    return End::Common;
  }
  // An earlier test background goes first, whether or not this file opens.
  c.room.videoBGPlayer.reset();
  c.log("[videotest] opening: " + file.NativePath(), kGrey);
  // Only the player: the room paints its frame over the background it keeps, so the stop
  // has nothing to load again (a load would tell the room's scripts it is ready again).
  auto player = hooks.MakeVideoPlayer ? hooks.MakeVideoPlayer(file.NativePath(), c.room, true, "") : nullptr;
  if (!player || !player->IsValid()) {
    c.log("[videotest] Reelhost_Open failed -- check codec / format", kRed);
    return End::Common;
  }
  player->TryPullFrameNow();
  c.room.videoBGPlayer = player;
  c.log("[videotest] attached: " + std::to_string(player->Width()) + "x" + std::to_string(player->Height()) +
            " -- usa ~videostop para detener",
        kDarkGreen);
  c.room.PAINTROOM();
  return End::Common;
}

End VideoStop(Command& c) {
  if (!c.room.videoBGPlayer) {
    c.log("[videostop] no video BG attached", kBlue);
    return End::Common;
  }
  c.room.videoBGPlayer.reset();
  c.log("[videostop] video BG detached", kGrey);
  c.room.PAINTROOM();
  return End::Common;
}

}  // namespace ChatCommands
