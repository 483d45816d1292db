#pragma once
// The script state every tab shares: the pen of the drawing commands, and what the web
// answer being handled left for its handler (headers and the content not yet consumed).
#include <cstdint>
#include <string>

#include "platform/base/Color.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnTokenList.h"

namespace KeldarZirnModule {

extern fw::Color PENCOLOR, FILLCOLOR1;
extern uint8_t PENALPHA, FILLALPHA;
extern int64_t PENSIZE;
extern bool PENFILL, PENFRONT, PENBOLD, PENITALIC, PENUNDERLINE;
extern std::string PENFONT;
extern int64_t PENPOSX, PENPOSY;
// A pen coordinate moved by an offset a script hands: wrapped around in 64 bits.
inline int64_t PenMoved(int64_t at, int64_t by) { return int64_t(uint64_t(at) + uint64_t(by)); }
// The pen's start values; the program never resets the pen (tests start afresh).
void ResetPen();

// The response headers of the web event being handled; empty outside one.
extern ZirnRef<HashToken> zirnHttpHeaders;

// Received content not yet consumed: a text, or a parsed list when the answer was a script.
struct Contents {
  std::string text;
  ZirnRef<ZirnTokenList> list;
  bool isList() const { return bool(list); }
};
extern Contents unhandledContents;

}  // namespace KeldarZirnModule
