#pragma once
// The program's gateway to GStreamer's players: each caller keeps the player it was given
// and hands it back; nothing is held here. Every operation ignores a null player.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/FolderItem.h"
#include "platform/media/MediaPlayer.h"

namespace LinuxGStreamer {

using Player = std::shared_ptr<fw::MediaPlayer>;

// A new player of the address, not started; none for an empty address or when GStreamer
// cannot make one.
Player CreatePlayer(const std::string& uri);
void Play(const Player& player);
void Pause(const Player& player);
void Stop(const Player& player);
void SetVolume(const Player& player, double volume);  // linear, clamped to 0..1
int64_t GetPositionMs(const Player& player);           // -1: no player, or not known
// Stops the player and lets it go; the caller forgets it.
void ReleasePlayer(Player& player);

// The percent-encoded file:// address of an existing file (only letters, digits, "-", ".",
// "_", "~" and "/" stay as they are); empty for none or a missing file.
std::string FileToURI(const fw::FolderItem& file);
std::string PathToURI(const std::string& absolutePath);

}  // namespace LinuxGStreamer
