#pragma once
// One overlay layer drawn over the frames of an animation: an emoticon, a block of text or
// a sticker picture, with its base pose (centre as fractions of the target, rotation,
// size, opacity), its text styling, two display flags, a name for lists, and keyframes
// that animate the pose over the frame index, each segment with its own easing.
//
// The animated prop editor and the decoration editor both keep their layers as these.
// Positions are fractions of whatever target a layer is drawn on, so one layer places
// itself on a 220-pixel preview, a 110-pixel frame or a 1024 × 256 decoration alike; the
// drawing factor multiplies every natural size (the decoration editor draws at 2).
//
// Edges:
// - `keyframes` stays sorted only through the two setters; code that fills it directly
//   keeps its own order, and interpolation assumes ascending frames.
// - `DrawOntoAtFrame` swaps the keyframed pose into the base fields only while it draws,
//   and puts the base pose back even when drawing throws.
// - Hit test and half size use the base pose: rotation, factor and keyframes play no part.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"

class MyGraphics;
class MyPicture;

class OverlayKeyframe {
public:
  OverlayKeyframe() = default;
  OverlayKeyframe(int64_t frame, float x, float y, float angle, int64_t scalePercent, float opacity);

  int64_t frameIdx { 0 };
  float x { 0.5f };
  float y { 0.5f };
  float angle { 0 };
  int64_t scalePercent { 100 };
  float opacity { 1.0f };
  // Easing of the segment from this keyframe to the next: 0 linear, 1 in, 2 out, 3 in-out.
  int64_t easeType { 0 };
};

class OverlayItem {
public:
  enum Type : int64_t { kEmoticon = 0, kText = 1, kSticker = 2 };

  explicit OverlayItem(int64_t type);
  virtual ~OverlayItem() = default;

  // --- drawing (w × h is the target the surface stands for)
  virtual void DrawOnto(MyGraphics& g, int64_t w, int64_t h, float factor);
  // At the pose for the frame; a negative frame, or no keyframes, draws the base pose.
  virtual void DrawOntoAtFrame(MyGraphics& g, int64_t w, int64_t h, int64_t frame, float factor);
  virtual bool HitTest(int64_t px, int64_t py, int64_t w, int64_t h) const;
  // Half the side of the square standing for the layer; the argument changes nothing.
  virtual int64_t GetHalfSize(int64_t canvasWidth) const;
  virtual std::string GetLabel() const;

  // --- keyframes
  // Records the base pose at the frame; an existing keyframe there keeps its easing.
  virtual void SetKeyframeAt(int64_t frame);
  // Records the pose and easing at the frame, replacing one that is there.
  virtual void SetKeyframeAtPose(int64_t frame, float x, float y, float angle, int64_t scalePercent, float opacity,
                                 int64_t easeType);
  virtual void RemoveKeyframeAt(int64_t frame);
  virtual void ClearKeyframes();
  virtual bool HasKeyframeAt(int64_t frame) const;
  // A new keyframe (not in the list) holding the pose at the frame; its easeType is 0.
  virtual OverlayKeyframe GetInterpolatedAt(int64_t frame) const;

  // The text's lines, wrapped to max(40, w − 20) in the surface's current font when
  // wrapEnabled; CR LF, CR and LF all break.
  std::vector<std::string> GetRenderLines(MyGraphics& g, int64_t w) const;
  void sortKeyframes();
  static double applyEase(double t, int64_t easeType);
  // The paragraphs of text, split at CR LF, CR and LF.
  static std::vector<std::string> SplitParagraphs(const std::string& text);

  // --- fields (declaration order of the layer's record)
  int64_t overlayType { kEmoticon };
  int64_t emoticonIndex { -1 };
  std::string text { "Text" };
  float x { 0.5f };
  float y { 0.5f };
  int64_t scalePercent { 100 };
  float angle { 0 };
  float opacity { 1.0f };
  int64_t fontSize { 20 };
  fw::Color fontColor { fw::Color::RGB(0, 0, 0) };
  bool wrapEnabled { false };
  bool visible { true };
  bool locked { false };
  std::string customName;
  std::shared_ptr<MyPicture> stickerImage;
  std::string stickerSourcePath;
  std::string fontName { "Arial" };
  bool hasOutline { true };
  bool hasShadow { false };
  int64_t decoEffect { 0 };
  std::vector<OverlayKeyframe> keyframes;

private:
  void drawEmoticon(MyGraphics& g, float ox, float oy, float f);
  void drawSticker(MyGraphics& g, float ox, float oy, float f);
  void drawText(MyGraphics& g, int64_t w, float ox, float oy, float f);
  void drawPictureAt(MyGraphics& g, const std::shared_ptr<MyPicture>& pic, int64_t left, int64_t top, int64_t dw,
                     int64_t dh);
};
