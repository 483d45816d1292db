#pragma once
// The room's side of the video player: a background or spot video as one of the room's
// media players, and the cache of video sound tracks (Media/<server>/VideoAudioCache).
#include <memory>
#include <string>

#include "platform/files/FolderItem.h"
#include "room/media/MediaPlayer.h"

class TheRoom;
class VideoBGPlayer;

namespace RoomVideoPlayers {
// A video player for the room's background (background set) or for the spot picture
// record named spotName; invalid when the video does not open.
std::shared_ptr<MediaPlayer> Make(const std::string& nativePath, TheRoom& room, bool background,
                                  const std::string& spotName);
// The video player inside one of the room's media players; nil for another kind.
std::shared_ptr<VideoBGPlayer> VideoOf(const std::shared_ptr<MediaPlayer>& player);
// The cache file of the video's sound track for that server ("_unknown_" when empty),
// folders made on the way; nil when it cannot be had.
fw::FolderItem AudioCacheFile(const fw::FolderItem& video, const std::string& serverMedia);
// The cache file when it exists; else nil and, with extract, the track written there on a
// worker thread, so that turning the sound on later finds it.
fw::FolderItem AudioCacheFor(const fw::FolderItem& video, const std::string& serverMedia, bool extract);
// Room media's video hooks: the bridge, the players and the sound cache.
void Install();
}  // namespace RoomVideoPlayers
