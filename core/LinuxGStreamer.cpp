/*
 * Passes playback calls on to the player the caller holds, and turns file paths into the addresses
 * that CreatePlayer takes. FileToURI checks that the file exists and leaves the encoding to
 * PathToURI, which does not look at the disk.
 */
#include "core/LinuxGStreamer.h"

namespace LinuxGStreamer {

Player CreatePlayer(const std::string& uri) { return fw::MediaPlayer::Create(uri); }

void Play(const Player& player) {
  if (player) player->Play();
}

void Pause(const Player& player) {
  if (player) player->Pause();
}

void Stop(const Player& player) {
  if (player) player->Stop();
}

void SetVolume(const Player& player, double volume) {
  if (player) player->SetVolume(volume);
}

int64_t GetPositionMs(const Player& player) { return player ? player->PositionMs() : -1; }

// Takes the caller's own pointer by reference and empties it, so a second call does nothing. Other
// holders keep a stopped player.
void ReleasePlayer(Player& player) {
  if (!player) return;
  player->Stop();
  player.reset();
}

std::string PathToURI(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  // Works on bytes, not characters: a blank becomes "%20" and a UTF-8 "é" becomes "%C3%A9". Being
  // unsigned keeps both hex indexes within 0 to 15.
  for (unsigned char c : path) {
    const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                      c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string FileToURI(const fw::FolderItem& file) {
  if (!file || !file.Exists()) return {};
  return PathToURI(file.NativePath());
}

}  // namespace LinuxGStreamer
