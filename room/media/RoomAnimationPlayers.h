#pragma once
// The room's side of the GIF and WebP players: what a player asks of the room (the spots
// that show its picture, a frame shown on a spot, FRAMECHANGE and LASTFRAME, repaints),
// and the player wrapped as one of the room's media players. A player holds its room
// weakly: once the room drops the player from its lists the room side goes with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"
#include "room/media/MediaPlayer.h"

class AnimationRoom;
class GifAnimation;
class MyPicture;
class WebPAnimation;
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
// The stepwise decoder of a WebP player's remaining frames, skipping the skip frames it
// already has (canvas width × height); nil when it cannot start or the player is no WebP
// player. When done it writes the frames to the cache file.
std::shared_ptr<MediaPlayer> MakeWebPBgDecoder(const std::shared_ptr<MediaPlayer>& player, const fw::FolderItem& file,
                                               int64_t skip, int64_t width, int64_t height);
// Frame 0 of the file's decoded-animation cache and the maker of the reader that feeds
// the rest to a WebP player; false on a miss.
bool LoadFromCache(const fw::FolderItem& file, std::shared_ptr<MyPicture>& frame0, int64_t& delay0,
                   int64_t& remaining,
                   std::function<std::shared_ptr<MediaPlayer>(const std::shared_ptr<MediaPlayer>&)>& makeReader);
// The GIF or WebP player inside one of the room's media players (the background's, say);
// nil for another kind.
std::shared_ptr<GifAnimation> GifOf(const MediaPlayer* player);
std::shared_ptr<WebPAnimation> WebPOf(const MediaPlayer* player);
}  // namespace RoomAnimationPlayers
