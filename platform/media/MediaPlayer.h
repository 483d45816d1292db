#pragma once
// A player of one address (a file:// or web address): asked to play, pause or stop, and
// never awaited. Nothing is reported back: the end of the stream and failures leave the
// player as it is, and its position answers -1 while it cannot be told. Pictures in the
// stream are not shown. The sink is the one fw::Sound uses (KC_AUDIO_SINK names another).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {

class MediaPlayer {
public:
  // None for an empty address or when GStreamer cannot make the player; not started.
  static std::shared_ptr<MediaPlayer> Create(const std::string& uri);
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  void Play();
  void Pause();
  void Stop();                    // back to the null state
  void SetVolume(double linear);  // clamped to 0..1
  double Volume() const { return volume_; }
  int64_t PositionMs() const;     // -1 when it cannot be told
  const std::string& Uri() const { return uri_; }
  // The state last asked for: "null", "paused" or "playing".
  const char* RequestedState() const { return requested_; }
  // The player's state now (without waiting): "null", "ready", "paused" or "playing".
  std::string CurrentState() const;

  // The players follow no redirect: one ends the stream (the address it names would reach
  // past the check its own address had). The host of the stream the program plays now: the
  // name look-ups of it that the toolkit makes (the player's own among them) answer only when
  // the rule lets every address through, and find nothing otherwise, so that a name answering
  // otherwise than when it was checked reaches nothing. The rule is asked on the resolver's
  // threads. An empty host (the media host, a number) holds no name.
  static void HoldLookUpsOf(const std::string& host, std::function<bool(const std::string& address)> allowed);

  // Positions of one nanosecond value in milliseconds, truncated.
  static int64_t NanosToMs(int64_t ns) { return ns / 1000000; }

private:
  MediaPlayer() = default;
  void* element_ { nullptr };
  std::string uri_;
  double volume_ { 1.0 };
  const char* requested_ { "null" };
};

}  // namespace fw
