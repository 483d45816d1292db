#pragma once
// The sound object behind a script's sound value: its file and whether it is a MIDI file.
// This platform gives it no player, so it plays nothing and every query answers 0; two
// objects of one file are independent.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/FolderItem.h"
#include "script/engine/ZirnHostTokens.h"

class MCIsound : public ZirnSound {
public:
  // A new object on every call; the file's contents are not read.
  static std::shared_ptr<MCIsound> ForFile(const std::shared_ptr<fw::FolderItem>& file);

  // The file's name with everything but letters, digits and underscores removed.
  std::string Name() const override;
  int64_t Position() const override { return 0; }
  std::shared_ptr<fw::FolderItem> SoundFile() const override { return file_; }

  void Play(int64_t /*fromMs*/, bool /*loop*/) {}
  void Pause() { paused_ = true; }
  bool isPlaying() const { return false; }
  int64_t Length() const { return 0; }
  void SetPosition(int64_t /*ms*/) {}
  int64_t Volume() const { return 0; }
  void SetVolume(int64_t /*step*/) {}
  bool isMidi() const { return midi_; }
  bool isPaused() const { return paused_; }

private:
  std::shared_ptr<fw::FolderItem> file_;
  bool midi_ { false };
  bool paused_ { false };
};
