/*
 * Turns the editor's trimmed frames into the lists that a save or an export encodes, and works out
 * the timing of playback. A FrameList starts in TakeTrimRange; reversing, thinning, bouncing and
 * fading then change it in place, with its three vectors kept in step. EncodeForBag works on its
 * own copy of the frame and delay lists and shrinks that through MergePass, so the caller's list
 * keeps its length. Nothing is remembered between calls: PlaybackStep's position and direction
 * belong to the caller.
 */
#include "windows/animedit/PropEditorAdvancedOutput.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/base/Color.h"
#include "props/PropPaste.h"

namespace PropEditorAdvancedOutput {

namespace {
std::shared_ptr<MyPicture> copyOf(const std::shared_ptr<MyPicture>& p) {
  return p ? p->MakeCopy(1.0f) : nullptr;
}
int64_t roundHalfUp(double v) { return int64_t(std::floor(v + 0.5)); }
constexpr fw::Color kStepColour = fw::Color::RGB(0x00, 0x88, 0x00), kReducedColour = fw::Color::RGB(0xCC, 0x88, 0x00);
}  // namespace

void FrameList::push(std::shared_ptr<MyPicture> frame, int64_t delay, int64_t source) {
  frames.push_back(std::move(frame));
  delays.push_back(delay);
  sources.push_back(source);
}

void FrameList::reverse() {
  std::reverse(frames.begin(), frames.end());
  std::reverse(delays.begin(), delays.end());
  std::reverse(sources.begin(), sources.end());
}

FrameList TakeTrimRange(const TrimSource& s) {
  FrameList out;
  // With no frames, or with trimEnd at its default of -1, last is -1 and the result is an empty
  // list.
  const int64_t last = std::min<int64_t>(s.trimEnd, int64_t(s.frames.size()) - 1);
  for (int64_t i = std::max<int64_t>(0, s.trimStart); i <= last; ++i) {
    const auto& frame = s.frames[size_t(i)];
    // zoomPan wins over copy. With neither set, the list shares the editor's own picture. A null
    // frame stays null but keeps its entry, so delays and sources still line up.
    std::shared_ptr<MyPicture> picture = s.zoomPan && frame ? s.zoomPan(frame) : s.copy ? copyOf(frame) : frame;
    int64_t delay = i < int64_t(s.delays.size()) ? s.delays[size_t(i)] : kMissingDelay;
    // The speed is applied before the minimum: 100 ms at speed 2.0 gives 50, while 30 ms gives 15
    // and is raised to 20.
    if (s.speed > 0 && s.speed != 1.0) delay = int64_t(double(delay) / s.speed);
    out.push(std::move(picture), std::max(delay, kMinDelay), i);
  }
  return out;
}

void AppendBounce(FrameList& list) {
  const int64_t n = int64_t(list.size());
  if (n < 3) return;
  // Both ends are left out so the turning points do not show twice: frames 0 1 2 3 become 0 1 2 3
  // 2 1. Below three entries there is nothing between the ends. n is fixed beforehand because push
  // grows the list being read.
  for (int64_t k = n - 2; k >= 1; --k)
    list.push(copyOf(list.frames[size_t(k)]), list.delays[size_t(k)], list.sources[size_t(k)]);
}

int64_t SumDelays(const std::vector<int64_t>& delays) {
  int64_t sum = 0;
  for (int64_t d : delays) sum += d;
  return sum;
}

bool ThinForBounce(FrameList& list) {
  bool dropped = false;
  // Expects the list before AppendBounce, since it doubles the sum itself. Dropped delays are not
  // handed on, so the animation gets shorter: 200 frames of 100 ms count as 40000, 100 frames as
  // 20000, and 50 frames as 10000, which ends the loop.
  while (2 * SumDelays(list.delays) > kBounceCapMs && list.size() >= 5) {
    FrameList kept;
    for (size_t k = 0; k < list.size(); k += 2) kept.push(list.frames[k], list.delays[k], list.sources[k]);
    list = std::move(kept);
    dropped = true;
  }
  return dropped;
}

float BaseOpacity(int64_t sliderValue) { return std::clamp(float(sliderValue) / 100.0f, 0.2f, 1.0f); }

void Fade(FrameList& list, float opacity) {
  if (opacity >= 1.0f) return;
  for (auto& f : list.frames)
    if (f) f = f->MakeCopy(opacity, GdiPlus::Format32bppPARGB);
}

void MergePass(std::vector<std::shared_ptr<MyPicture>>& frames, std::vector<int64_t>& delays, int64_t bytes,
               int64_t budget) {
  const int64_t m = int64_t(frames.size());
  if (m < 3 || bytes <= 0) return;
  // The size is taken as proportional to the frame count: 100 frames at twice the budget aim for
  // 50. At least 2 keeps the divisor below from being zero, and at most m - 1 makes each pass drop
  // a frame.
  int64_t target = int64_t(std::max(2.0, double(m * budget) / double(bytes)));
  if (target >= m) target = m - 1;
  // Spreads the picks so that the first is frame 0 and the last is frame m - 1. Five frames of 100
  // ms with target 3 give step 2, picks 0, 2 and 4, and delays 200, 200 and 100, still 500 in
  // total.
  const double step = double(m - 1) / (double(target) - 1.0);
  std::vector<std::shared_ptr<MyPicture>> outFrames;
  std::vector<int64_t> outDelays;
  for (int64_t k = 0; k < target; ++k) {
    const int64_t a = std::min(roundHalfUp(step * double(k)), m - 1);
    const int64_t e = k == target - 1 ? m : std::min(roundHalfUp(step * double(k + 1)), m);
    int64_t sum = 0;
    for (int64_t i = a; i < e; ++i) sum += i < int64_t(delays.size()) ? delays[size_t(i)] : kMissingDelay;
    if (sum <= 0) sum = a < int64_t(delays.size()) ? delays[size_t(a)] : kMissingDelay;
    outFrames.push_back(frames[size_t(a)]);
    outDelays.push_back(sum);
  }
  frames = std::move(outFrames);
  delays = std::move(outDelays);
}

Encoded EncodeForBag(const FrameList& list, int64_t budget) {
  Encoded out;
  if (list.size() == 0) return out;
  out.frames = list.frames;
  out.delays = list.delays;
  // A single frame is encoded as a still picture and is not measured against the budget.
  if (list.size() == 1) {
    out.quality = 100;
    if (list.frames[0] && PropM::EncodeWebP) out.bytes = PropM::EncodeWebP(*list.frames[0], 100, true);
    return out;
  }
  out.quality = PropM::AnimatedQuality(int64_t(list.size()));
  Globals::DebugLogCat(5, "[editor] preserving " + std::to_string(list.size()) + " source frames (no resample)",
                       kStepColour);
  auto encode = [&] {
    return PropM::EncodeAnimatedWebP ? PropM::EncodeAnimatedWebP(out.frames, out.delays, out.quality, 0) : std::string();
  };
  out.bytes = encode();
  // Each pass is sized by the latest encoding. The loop also ends on an empty result, below three
  // frames or after ten passes, so the bytes can still be over the budget on return. The quality
  // stays the one chosen for the original frame count.
  while (!out.bytes.empty() && int64_t(out.bytes.size()) > budget && out.frames.size() >= 3 && out.passes < 10) {
    MergePass(out.frames, out.delays, int64_t(out.bytes.size()), budget);
    ++out.passes;
    out.bytes = encode();
  }
  if (out.passes > 0)
    Globals::DebugLogCat(5,
                         "[editor] trimmed to " + std::to_string(out.frames.size()) + " frames q=" +
                             std::to_string(int64_t(out.quality)) + " → " + std::to_string(out.bytes.size()) + "B",
                         kReducedColour);
  return out;
}

float ExportQuality(int64_t n) {
  if (n > 150) return 70;
  if (n >= 76) return 75;
  if (n >= 31) return 80;
  return 90;
}

std::string ExportFileName(const std::string& chosen) {
  std::string lower = chosen;
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of non-ASCII names can be.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const std::string ext = ".webp";
  if (lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return chosen;
  return chosen + ext;
}

int64_t PlaybackPeriod(int64_t delay, int64_t speedValue, bool videoMode) {
  if (!videoMode) {
    const double f = double(speedValue) / 100.0;
    if (f > 0) delay = int64_t(double(delay) / f);
  }
  return std::max<int64_t>(delay, kMinDelay);
}

bool PlaybackStep(int64_t& current, int64_t trimStart, int64_t trimEnd, int64_t mode, int64_t& dir) {
  switch (mode) {
    case 1:
      if (--current < trimStart) current = trimEnd;
      return false;
    case 2:
      if (dir == 0) dir = 1;
      current += dir;
      // Turning steps straight to the neighbour, so an end frame is not shown twice: in range 0 to
      // 3, going up from 3 leads to 2. The max and min hold a one-frame range on its frame.
      if (current > trimEnd) {
        dir = -1;
        current = std::max(trimEnd - 1, trimStart);
      } else if (current < trimStart) {
        dir = 1;
        current = std::min(trimStart + 1, trimEnd);
      }
      return false;
    case 3:
      if (++current > trimEnd) {
        current = trimEnd;
        return true;
      }
      return false;
    default:
      if (++current > trimEnd) current = trimStart;
      return false;
  }
}

}  // namespace PropEditorAdvancedOutput
