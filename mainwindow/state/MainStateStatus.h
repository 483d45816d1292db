#pragma once
// The status line and the compact chat bar's status band, the window's activity and title.
#include <cstdint>
#include <string>

#include "platform/base/Color.h"
#include "platform/loop/Loop.h"

struct MainStateStatus {
  int64_t StatusKind { 0 };  // 0 ordinary, 1 a hint from the room, 2 the whisper notice
  std::string mBandText;
  int64_t mBandKind { 0 };
  double mBandUntilUs { 0 };
  bool mBandHasColor { false };
  fw::Color mBandColor {};
  int64_t mBandAlpha { 235 };
  bool mNextBandHasColor { false };
  fw::Color mNextBandColor {};
  int64_t mNextBandAlpha { 235 };
  int64_t mNextBandSecs { 0 };
  bool mStatusColored { false };
  fw::CallLaterHandle mBandExpiry;  // the one pending end of an ordinary band text

  bool active { false };
  std::string TitleWanted;
};
