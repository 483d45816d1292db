#pragma once
// The room's side of the GIF and WebP players: what a player asks of the room (the spots
// that show its picture, a frame shown on a spot, FRAMECHANGE and LASTFRAME, repaints),
// and the player wrapped as one of the room's media players. A player holds its room
// weakly: once the room drops the player from its lists the room side goes with it.
#include <memory>
#include <string>
#include <vector>

#include "room/media/MediaPlayer.h"

class AnimationRoom;
class MyPicture;
class TheRoom;
namespace fw {
class Picture;
}

namespace RoomAnimationPlayers {
// The room's side for a player whose spots' records hold identity as their picture.
std::shared_ptr<AnimationRoom> SideFor(TheRoom& room, std::shared_ptr<fw::Picture> identity);
// A GIF player for the room's background (empty name) or for the spot picture of that name.
std::shared_ptr<MediaPlayer> Make(TheRoom& room, const std::shared_ptr<MyPicture>& picture, const std::string& name);
// A WebP player of decoded frames showing them in target (the background's picture or the
// spot picture record's).
std::shared_ptr<MediaPlayer> MakeWebP(TheRoom& room, const std::vector<std::shared_ptr<MyPicture>>& frames,
                                      const std::vector<int64_t>& delays, const std::shared_ptr<MyPicture>& target,
                                      const std::string& name);
}  // namespace RoomAnimationPlayers
