// Overlay layers: keyframes, interpolation with easing, labels.
#include "windows/animedit/OverlayItem.h"

#include <algorithm>

#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "ui/emoticons/Emoticons.h"

// Easing is not a parameter: it stays 0 until the caller sets `easeType`.
OverlayKeyframe::OverlayKeyframe(int64_t frame, float x_, float y_, float angle_, int64_t scale, float opacity_)
    : frameIdx(frame), x(x_), y(y_), angle(angle_), scalePercent(scale), opacity(opacity_) {}

// The type is stored unchecked. A value outside the enum draws nothing, while `GetLabel` and
// `GetHalfSize` treat it as text.
OverlayItem::OverlayItem(int64_t type) : overlayType(type) {}

void OverlayItem::SetKeyframeAt(int64_t frame) {
  // An existing keyframe keeps its easing; a new one is linear.
  int64_t ease = 0;
  for (const auto& k : keyframes) {
    if (k.frameIdx == frame) {
      ease = k.easeType;
      break;
    }
  }
  SetKeyframeAtPose(frame, x, y, angle, scalePercent, opacity, ease);
}

// Overwriting in place leaves the frame numbers, and so the order, untouched; only an appended
// keyframe needs the sort. The search also keeps this method from adding a second keyframe at the
// same frame.
void OverlayItem::SetKeyframeAtPose(int64_t frame, float x_, float y_, float angle_, int64_t scale, float opacity_,
                                    int64_t easeType) {
  for (auto& k : keyframes) {
    if (k.frameIdx == frame) {
      k.x = x_;
      k.y = y_;
      k.angle = angle_;
      k.scalePercent = scale;
      k.opacity = opacity_;
      k.easeType = easeType;
      return;
    }
  }
  OverlayKeyframe k(frame, x_, y_, angle_, scale, opacity_);
  k.easeType = easeType;
  keyframes.push_back(k);
  sortKeyframes();
}

void OverlayItem::RemoveKeyframeAt(int64_t frame) {
  auto it = std::find_if(keyframes.begin(), keyframes.end(), [&](const auto& k) { return k.frameIdx == frame; });
  if (it != keyframes.end()) keyframes.erase(it);
}

void OverlayItem::ClearKeyframes() { keyframes.clear(); }

bool OverlayItem::HasKeyframeAt(int64_t frame) const {
  return std::any_of(keyframes.begin(), keyframes.end(), [&](const auto& k) { return k.frameIdx == frame; });
}

void OverlayItem::sortKeyframes() {
  // Insertion sort: equal frames keep their order.
  for (size_t i = 1; i < keyframes.size(); ++i) {
    for (size_t j = i; j > 0 && keyframes[j].frameIdx < keyframes[j - 1].frameIdx; --j) {
      std::swap(keyframes[j], keyframes[j - 1]);
    }
  }
}

// Expects t from 0 to 1. Each curve maps 0 to 0 and 1 to 1, so neighbouring segments meet at their
// shared keyframe. At t = 0.25 ease-in gives 0.0625, ease-out 0.4375, in-out 0.125 and linear
// 0.25; unknown types count as linear.
double OverlayItem::applyEase(double t, int64_t easeType) {
  switch (easeType) {
    case 1:
      return t * t;
    case 2:
      return 1 - (1 - t) * (1 - t);
    case 3:
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    default:
      return t;
  }
}

namespace {
// Leaves `frameIdx` and `easeType` alone, so an interpolated result keeps the frame that was asked
// for.
void copyPose(OverlayKeyframe& to, const OverlayKeyframe& from) {
  to.x = from.x;
  to.y = from.y;
  to.angle = from.angle;
  to.scalePercent = from.scalePercent;
  to.opacity = from.opacity;
}

float lerp(float a, float b, double e) { return a + float(double(b - a) * e); }
}  // namespace

// With no keyframes the base pose comes back, and with one its pose holds for every frame. Angles
// are blended as plain numbers, so going from 350 to 10 passes through 180.
OverlayKeyframe OverlayItem::GetInterpolatedAt(int64_t frame) const {
  OverlayKeyframe r(frame, x, y, angle, scalePercent, opacity);
  const size_t n = keyframes.size();
  if (n == 0) return r;
  if (n == 1) {
    copyPose(r, keyframes[0]);
    return r;
  }
  // Outside the keyframed range the nearest end pose is held; nothing is extrapolated.
  if (keyframes.front().frameIdx >= frame) {
    copyPose(r, keyframes.front());
    return r;
  }
  if (frame >= keyframes.back().frameIdx) {
    copyPose(r, keyframes.back());
    return r;
  }
  size_t seg = 0;
  // The first segment containing the frame wins. A frame exactly on an inner keyframe is therefore
  // the end of the segment before it, with t = 1, which yields that keyframe's pose.
  for (size_t i = 0; i + 1 < n; ++i) {
    if (keyframes[i].frameIdx <= frame && frame <= keyframes[i + 1].frameIdx) {
      seg = i;
      break;
    }
  }
  const OverlayKeyframe& prev = keyframes[seg];
  const OverlayKeyframe& next = keyframes[seg + 1];
  const int64_t span = next.frameIdx - prev.frameIdx;
  // Two keyframes on the same frame would otherwise divide by zero below.
  if (span < 1) {
    copyPose(r, prev);
    return r;
  }
  const double t = double(frame - prev.frameIdx) / double(span);
  const double e = applyEase(t, prev.easeType);
  r.x = lerp(prev.x, next.x, e);
  r.y = lerp(prev.y, next.y, e);
  r.angle = lerp(prev.angle, next.angle, e);
  r.opacity = lerp(prev.opacity, next.opacity, e);
  // The scaled difference is truncated toward zero. From 100 at frame 0 to 150 at frame 10 with
  // ease-in, frame 5 has t = 0.5 and e = 0.25, so 12.5 becomes 12 and the scale is 112.
  r.scalePercent = prev.scalePercent + int64_t(double(next.scalePercent - prev.scalePercent) * e);
  return r;
}

// A custom name wins over the type's own label. Shortened names keep 15 characters plus three
// dots, filling the limit of 18; sticker names and text keep 12 plus three, for a limit of 15.
std::string OverlayItem::GetLabel() const {
  if (!customName.empty()) {
    if (fw::String::Len(customName) <= 18) return customName;
    return fw::String::Left(customName, 15) + "...";
  }
  if (overlayType == kEmoticon) return Emoticons::EmoticonShortcode(emoticonIndex);
  if (overlayType == kSticker) {
    if (stickerSourcePath.empty()) return "Sticker";
    const size_t cut = stickerSourcePath.find_last_of("/\\");
    std::string name = cut == std::string::npos ? stickerSourcePath : stickerSourcePath.substr(cut + 1);
    if (fw::String::Len(name) > 15) name = fw::String::Left(name, 12) + "...";
    return name;
  }
  if (fw::String::Len(text) <= 15) return text;
  return fw::String::Left(text, 12) + "...";
}

// Starts with one empty paragraph, so empty text yields one empty line and a trailing break adds
// another. "a\r\n\r\nb" gives "a", "" and "b".
std::vector<std::string> OverlayItem::SplitParagraphs(const std::string& text) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// An emoticon at 100 percent has side 48 and half size 24. Text is estimated from its size,
// paragraph count and longest paragraph, without measuring or wrapping: "Text" at size 20 and 100
// percent gives 20 × 4 / 3, truncated to 26. The minimum sizes keep a tiny layer possible to hit.
int64_t OverlayItem::GetHalfSize(int64_t) const {
  if (overlayType == kEmoticon) {
    const int64_t side = std::max<int64_t>(8, int64_t(double(scalePercent) * 48 / 100));
    return side / 2;
  }
  if (overlayType == kSticker) {
    if (!stickerImage) return 24;
    const int64_t big = std::max(stickerImage->Width, stickerImage->Height);
    const int64_t side = std::max<int64_t>(8, int64_t(double(scalePercent) * double(big) / 100));
    return side / 2;
  }
  const int64_t p = std::max<int64_t>(6, int64_t(double(scalePercent) * double(fontSize) / 100));
  const auto lines = SplitParagraphs(text);
  int64_t m = 1;
  for (const auto& l : lines) m = std::max(m, fw::String::Len(l));
  const int64_t n = std::max<int64_t>(1, int64_t(lines.size()));
  return std::max(int64_t(double(p) * double(n) * 0.7), int64_t(double(p) * double(m) / 3));
}

// The edges count as hits: a half size of 24 centred at 110 accepts 86 to 134 on that axis. Hidden
// layers are never hit.
bool OverlayItem::HitTest(int64_t px, int64_t py, int64_t w, int64_t h) const {
  if (!visible) return false;
  const int64_t half = GetHalfSize(w);
  const float cx = float(double(x) * double(w));
  const float cy = float(double(y) * double(h));
  return std::abs(double(px) - double(cx)) <= double(half) && std::abs(double(py) - double(cy)) <= double(half);
}
