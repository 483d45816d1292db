// The status line and the compact chat bar's status band. StatusMsg is the one way in:
// the label always takes the text; in the compact style the band over the room shows it,
// an ordinary text for its display time, a hover hint until replaced; a whisper status
// only clears a hint.
#include <algorithm>

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/base/String.h"
#include "platform/gui/Label.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"

namespace {
double now() {
  auto& clock = ChatBarServices::Current().Microseconds;
  return clock ? clock() : fw::Microseconds();
}
}  // namespace

std::string Main::StatusMsg() const {
  auto label = StaticText2();
  return label ? fw::String::ReplaceAll(label->Text(), "&&", "&") : std::string();
}

void Main::SetStatusMsg(const std::string& text) {
  if (auto label = StaticText2()) {
    label->SetText(fw::Label::LiteralText(text));
    label->SetHelpTag(text);
  }
  if (ChatBarCompact()) SetStatusBand(text, StatusKind);
  StatusKind = 0;
  mNextBandHasColor = false;
  mNextBandSecs = 0;
  mNextBandAlpha = 235;
}

void Main::SetStatusBand(std::string text, int64_t kind) {
  const bool hasColor = kind == 0 && mNextBandHasColor;
  const fw::Color colour = mNextBandColor;
  const int64_t opacity = mNextBandAlpha;
  const int64_t seconds = kind == 0 && mNextBandSecs > 0 ? mNextBandSecs : 6;
  if (kind == 2) {
    if (mBandKind != 1 || mBandText.empty()) return;
    text.clear();  // the whisper status clears the hint
  }
  auto restart = [&] {
    mBandUntilUs = now() + double(seconds) * 1000000.0;
    // One pending expiry per window: a new text moves its time instead of adding a call.
    mBandExpiry.Cancel();
    std::weak_ptr<fw::Window> self = weak_from_this();
    mBandExpiry = fw::CallLater(seconds * 1000 + 50, [self] {
      if (auto w = self.lock()) static_cast<Main&>(*w).StatusBandExpire();
    });
  };
  const bool same = text == mBandText && kind == mBandKind && hasColor == mBandHasColor &&
                    (!hasColor || (colour == mBandColor && opacity == mBandAlpha));
  if (same) {
    if (kind == 0 && !text.empty()) restart();
    return;
  }
  mBandText = text;
  mBandKind = kind;
  mBandHasColor = hasColor;
  mBandColor = colour;
  mBandAlpha = opacity;
  if (kind == 0 && !text.empty()) restart();
  // A script may set the band at every pass of a loop: the room shows it as often as a
  // frame may be painted.
  if (currentroom) currentroom->PAINTROOMAtMostOncePerPeriod();
}

void Main::StatusBandExpire() {
  if (mBandKind != 0 || mBandText.empty()) return;
  const double t = now();
  if (t < mBandUntilUs) {
    const int64_t left = std::max<int64_t>(50, int64_t((mBandUntilUs - t) / 1000));
    mBandExpiry.Cancel();
    std::weak_ptr<fw::Window> self = weak_from_this();
    mBandExpiry = fw::CallLater(left, [self] {
      if (auto w = self.lock()) static_cast<Main&>(*w).StatusBandExpire();
    });
    return;
  }
  mBandText.clear();
  if (currentroom) currentroom->RepaintWhole();
}

void Main::ShowColoredStatus(const std::string& text, fw::Color colour, bool hasColor, int64_t seconds,
                             int64_t opacity) {
  if (seconds < 1 || seconds > 60) seconds = 6;
  opacity = std::clamp<int64_t>(opacity, 0, 255);
  mNextBandHasColor = hasColor;
  mNextBandColor = colour;
  mNextBandSecs = seconds;
  mNextBandAlpha = opacity;
  if (hasColor) {
    if (auto label = StaticText2()) label->SetTextColor(colour);
    mStatusColored = true;
  } else {
    UncolorStatus();
  }
  StatusKind = 0;
  SetStatusMsg(text);
}

void Main::UncolorStatus() {
  if (!mStatusColored) return;
  mStatusColored = false;
  if (auto label = StaticText2()) label->SetTextColor(Theme::StatusMsgColor(false));
}

std::string Main::StatusBandText() const { return ChatBarCompact() ? mBandText : std::string(); }

bool Main::StatusBandColor(fw::Color& colour) const {
  if (mBandHasColor) colour = mBandColor;
  return mBandHasColor;
}

int64_t Main::StatusBandAlpha() const { return mBandAlpha; }

fw::Color Main::StatusBandInk() const {
  if (mBandHasColor) {
    const double luma = (299.0 * mBandColor.red + 587.0 * mBandColor.green + 114.0 * mBandColor.blue) / 1000.0;
    if (luma > 160) return fw::Color::RGB(20, 20, 20);
  }
  return fw::Color::RGB(255, 255, 255);
}
