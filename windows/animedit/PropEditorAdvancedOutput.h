#pragma once
// What the animated editor's frames become when they leave it: the trim range as a list of
// frames with delays and the source frame of each (overlays are posed by it), reversed,
// bounced or thinned, faded and burnt in; the merging passes that bring an animation under
// the bag's budget; the export's quality and file name. No window: the editor's save and
// export call these with its values.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MyPicture;

namespace PropEditorAdvancedOutput {

constexpr int64_t kMissingDelay = 100;
constexpr int64_t kMinDelay = 20;
constexpr int64_t kBounceCapMs = 15000;

// Entry k of each list belongs together.
struct FrameList {
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  std::vector<int64_t> sources;
  size_t size() const { return frames.size(); }
  void push(std::shared_ptr<MyPicture> frame, int64_t delay, int64_t source);
  void reverse();
};

struct TrimSource {
  const std::vector<std::shared_ptr<MyPicture>>& frames;
  const std::vector<int64_t>& delays;
  int64_t trimStart = 0, trimEnd = -1;
  // Zoom, pan and base offset applied to a frame; empty while they are neutral.
  std::function<std::shared_ptr<MyPicture>(const std::shared_ptr<MyPicture>&)> zoomPan {};
  bool copy = false;     // hand out copies, never the editor's own pictures
  double speed = 1.0;    // delays divided by it (cut toward zero) unless it is 0 or 1
};
// The trim range in order; a missing delay is 100 ms, every delay at least 20 ms.
FrameList TakeTrimRange(const TrimSource& source);

// The way back of a bounce, entries L − 1 down to 1, each frame a copy of its own.
void AppendBounce(FrameList& list);
int64_t SumDelays(const std::vector<int64_t>& delays);
// Keeps every second entry while the bounce (twice the length) is over the cap and five or
// more frames are left. True when it dropped anything.
bool ThinForBounce(FrameList& list);

// The base opacity slider as a factor, 0.2 to 1.0.
float BaseOpacity(int64_t sliderValue);
// Every frame replaced by its copy with alpha times opacity (nothing below 1.0 changes).
void Fade(FrameList& list, float opacity);

// One merging pass over an animation of `bytes` bytes: about m × budget ÷ bytes frames,
// each lasting as long as the frames it stands for, so the length is kept.
void MergePass(std::vector<std::shared_ptr<MyPicture>>& frames, std::vector<int64_t>& delays, int64_t bytes,
               int64_t budget);

// The encoded bag animation, shrunk by merging passes while it is over the budget.
struct Encoded {
  std::string bytes;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  float quality = 0;
  int passes = 0;
};
Encoded EncodeForBag(const FrameList& list, int64_t budget);

float ExportQuality(int64_t frames);
// The file an export writes: the chosen name with ".webp" added unless it ends so.
std::string ExportFileName(const std::string& chosen);

// The playback timer's period for a delay at the speed slider's value (20 ms at least;
// the speed is not consulted in the video step).
int64_t PlaybackPeriod(int64_t delay, int64_t speedValue, bool videoMode);
// One playback step in the trim range by mode (0 loop, 1 reverse, 2 ping-pong, 3 once);
// true when a once run reached its end and playback stops there.
bool PlaybackStep(int64_t& current, int64_t trimStart, int64_t trimEnd, int64_t mode, int64_t& pingPongDir);

}  // namespace PropEditorAdvancedOutput
