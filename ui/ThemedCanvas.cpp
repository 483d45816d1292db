/*
 * Holds the caption settings, font set-up and text measuring shared by the themed controls.
 * Painting and measuring both go through UseCaptionFont, so a measured width matches what is
 * drawn.
 */
#include "ui/ThemedCanvas.h"

#include <cmath>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/ControlSettings.h"

void ThemedCanvas::ApplySetting(const std::string& key, const std::string& value) {
  if (key == "Enabled") SetEnabled(fw::settings::Flag(value));
  else if (key == "Bold") SetBold(fw::settings::Flag(value));
  else if (key == "CaptionFont") SetCaptionFont(value);
  else if (key == "CaptionSize") SetCaptionSize(fw::settings::Integer(value));
  else fw::Canvas::ApplySetting(key, value);
}

void ThemedCanvas::UseCaptionFont(fw::Graphics& g) const {
  if (!mCaptionFont.empty()) g.SetTextFont(mCaptionFont);
  if (mCaptionSize > 0) g.SetTextSize(double(mCaptionSize));
  g.SetBold(mBold);
}

int64_t ThemedCanvas::CaptionBaseline(const fw::Graphics& g, int64_t height) {
  // An ascent of 11.6 in a height of 22 gives 33, then 16, then 15.
  return int64_t(g.TextAscent() + double(height)) / 2 - 1;
}

int64_t ThemedCanvas::CaptionWidthFrom(int64_t left, const std::string& caption) const {
  if (caption.empty()) return 0;
  // Measuring needs a Graphics and may happen outside a paint, so a one-pixel picture lends one.
  auto scratch = fw::Picture::New(1, 1);
  auto g = scratch->Graphics();
  UseCaptionFont(*g);
  return left + int64_t(std::ceil(g->TextWidth(caption)));
}
