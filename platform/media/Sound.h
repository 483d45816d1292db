#pragma once
// A sound played from a file. A missing file is an IOException at Open; a file that
// cannot be decoded (bad data, no codec) is reported through Error once playing starts,
// and the sound stops. Where no audio device can be opened the sound still runs, on a
// silent sink, so positions and endings keep their timing. KC_AUDIO_SINK names another
// GStreamer sink.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {

class Sound : public std::enable_shared_from_this<Sound> {
public:
  static std::shared_ptr<Sound> Open(const std::string& path);
  virtual ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  void Play();  // from the current position
  void Stop();  // and back to the start
  bool IsPlaying() const { return playing_; }
  int64_t Volume() const { return volume_; }  // 0 to 100
  void SetVolume(int64_t v);
  double Position() const;  // seconds
  void SetPosition(double seconds);
  double Duration() const;  // seconds; 0 while not known
  const std::string& LastError() const { return lastError_; }

  virtual void Event_Error(const std::string& message) { if (OnError) OnError(*this, message); }
  virtual void Event_Finished() { if (OnFinished) OnFinished(*this); }
  std::function<void(Sound&, const std::string&)> OnError;
  std::function<void(Sound&)> OnFinished;

  struct Glue;

private:
  Sound() = default;
  void* pipeline_ { nullptr };
  unsigned watch_ { 0 };
  bool playing_ { false };
  int64_t volume_ { 100 };
  std::string lastError_;
};

}  // namespace fw
