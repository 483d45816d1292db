#pragma once
// The sound object behind a script's sound value: its file and whether it is a MIDI file.
// This platform gives it no player, so it plays nothing and every query answers 0; two
// objects of one file are independent.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/FolderItem.h"
#include "script/engine/ZirnHostTokens.h"

namespace fw {
class BinaryStream;
}

class MCIsound : public ZirnSound {
public:
  // A new object on every call; the file's contents are not read.
  static std::shared_ptr<MCIsound> ForFile(const std::shared_ptr<fw::FolderItem>& file);

  // The file's name with everything but letters, digits and underscores removed.
  std::string Name() const override;
  int64_t Position() const override { return 0; }
  std::shared_ptr<fw::FolderItem> SoundFile() const override { return file_; }

  void Play(int64_t /*fromMs*/, bool /*loop*/) {}
  // Without a player there is nothing to pause: the object stays unpaused.
  void Pause() {}
  bool isPlaying() const { return false; }
  int64_t Length() const { return 0; }
  void SetPosition(int64_t /*ms*/) {}
  int64_t Volume() const { return 0; }
  void SetVolume(int64_t /*step*/) {}
  bool isMidi() const { return midi_; }
  bool isPaused() const { return false; }

  // The file's sound kind: "wav", "mid", "aif", "mp3", "mp4", "aac", "wma", "ogg", or empty.
  // A known name extension decides; otherwise the first 12 bytes do.
  static std::string AudioKind(const fw::FolderItem& file);
  // The lower-cased text after the name's last "."; empty without one.
  static std::string ExtensionOf(const std::string& name);
  // The file's own path, or that of a copy in our private cache folder whose extension
  // fits the content (an MP3 or MP4 under a foreign name). Empty for a nil file.
  static std::string MFPathFor(const fw::FolderItem& file);
  static bool UsesMediaFoundation(const fw::FolderItem&) { return false; }

  // Play length in milliseconds read from the file's own headers, without decoding audio:
  // kind "mp3" or "mp4" (AudioKind's text); 0 when none is found. Answers are remembered
  // by path and size for the rest of the run.
  static int64_t CompressedLengthMs(const fw::FolderItem& file, const std::string& kind);
  // From the movie header of an ISO media file; 0 when there is none.
  static int64_t Mp4LengthMs(fw::BinaryStream& stream);
  // From the first MPEG audio frame header and its VBR header, else from the size at that
  // frame's bit rate; 0 when no frame header is found.
  static int64_t MpegLengthMs(fw::BinaryStream& stream);
  // Forgets every remembered length (a fresh start for tests and benchmarks).
  static void ClearLengthCache();

private:
  std::shared_ptr<fw::FolderItem> file_;
  bool midi_ { false };
};
