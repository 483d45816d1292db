#include "ui/ThemedCanvas.h"

#include "platform/draw/Graphics.h"

void ThemedCanvas::UseCaptionFont(fw::Graphics& g) const {
  if (!mCaptionFont.empty()) g.SetTextFont(mCaptionFont);
  if (mCaptionSize > 0) g.SetTextSize(double(mCaptionSize));
  g.SetBold(mBold);
}

int64_t ThemedCanvas::CaptionBaseline(const fw::Graphics& g, int64_t height) {
  return int64_t(g.TextAscent() + double(height)) / 2 - 1;
}
