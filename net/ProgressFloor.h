#pragma once
// What a transfer must move to keep its place: at least kBytes, sent and received together,
// in every kSeconds from its connect. A host that sends a byte now and then never lets a
// silence watch run out; it does not pass this. Time while the transfer waits on the user
// (a credentials prompt) does not count.
#include <cstdint>
#include <deque>

class ProgressFloor {
public:
  static constexpr uint64_t kBytes = 1024;
  static constexpr int64_t kSeconds = 60;
  // The floor's clock, in microseconds: tests hold it to pass a minute at once.
  static double (*clockMicros)();

  // From now on, with nothing moved yet; Start on a running floor changes nothing.
  void Start();
  void Stop();
  bool Running() const { return mRunning; }
  // Bytes moved since the last call.
  void Moved(uint64_t bytes);
  void Pause();
  void Resume();
  // A whole window lies behind the connect and the last kSeconds moved less than kBytes.
  bool Short() const;

private:
  // Each second of the count at its end, with the bytes moved until then in all; those
  // before the window's start but the last are dropped.
  struct Mark {
    double at;
    uint64_t total;
  };
  std::deque<Mark> mMarks;
  double mStart { 0 };
  double mPausedAt { -1 };
  uint64_t mTotal { 0 };
  bool mRunning { false };
};
