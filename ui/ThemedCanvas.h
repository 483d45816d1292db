#pragma once
// What the canvas-drawn themed controls share: their own enabled flag (the base control
// stays enabled, so pointer events keep coming), the caption styling, and the paint
// helpers. They keep no colours: every paint asks Theme.GetColor, so ApplyTheme is a
// repaint.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Canvas.h"

namespace fw {
class Graphics;
}

class ThemedCanvas : public fw::Canvas {
public:
  ThemedCanvas() = default;

  // The control's own enabled state; it hides the base control's, which stays on.
  bool Enabled() const { return mEnabled; }
  virtual void SetEnabled(bool v) { StoreAndRepaint(mEnabled, v); }
  bool Bold() const { return mBold; }
  virtual void SetBold(bool v) { StoreAndRepaint(mBold, v); }
  const std::string& CaptionFont() const { return mCaptionFont; }
  virtual void SetCaptionFont(const std::string& v) { StoreAndRepaint(mCaptionFont, v); }
  int64_t CaptionSize() const { return mCaptionSize; }
  virtual void SetCaptionSize(int64_t v) { StoreAndRepaint(mCaptionSize, v); }

  virtual void ApplyTheme() { Repaint(); }
  // Layout-table settings: "Enabled" is the control's own flag; "Bold", "CaptionFont" and
  // "CaptionSize" style the caption; the rest go to the canvas.
  void ApplySetting(const std::string& key, const std::string& value) override;

protected:
  void Repaint() { Invalidate(true); }
  template <class T>
  void StoreAndRepaint(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Repaint();
  }
  // Font name only when set, size only when above 0, bold always.
  void UseCaptionFont(fw::Graphics& g) const;
  // The baseline of a one-line caption centred in a height: (ascent + height) cut to a
  // whole number, halved toward zero, less one.
  static int64_t CaptionBaseline(const fw::Graphics& g, int64_t height);
  // What a caption drawn from x = left needs in the caption font, in whole pixels.
  int64_t CaptionWidthFrom(int64_t left, const std::string& caption) const;
  // A release counts inside with both far edges included.
  bool ReleaseInside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x <= Width() && y <= Height(); }
  // Holds the control across the events of one click: a handler may close its window.
  std::shared_ptr<fw::Control> KeepAlive() { return weak_from_this().lock(); }

  bool mBold { false };
  std::string mCaptionFont;
  int64_t mCaptionSize { 0 };
  bool mEnabled { true };
};
