/*
 * Holds the one copy of the pen and web-answer state that the scripts of all tabs share, so what
 * one tab's script sets is what the next tab's script finds.
 */
#include "host/KeldarZirnModule.h"

namespace KeldarZirnModule {

fw::Color PENCOLOR = fw::Color::RGB(0, 0, 0), FILLCOLOR1 = fw::Color::RGB(0, 0, 0);
uint8_t PENALPHA = 255, FILLALPHA = 255;
int64_t PENSIZE = 1;
bool PENFILL = false, PENFRONT = false, PENBOLD = false, PENITALIC = false, PENUNDERLINE = false;
std::string PENFONT;
int64_t PENPOSX = 0, PENPOSY = 0;

void ResetPen() {
  PENCOLOR = FILLCOLOR1 = fw::Color::RGB(0, 0, 0);
  PENALPHA = FILLALPHA = 255;
  PENSIZE = 1;
  PENFILL = PENFRONT = PENBOLD = PENITALIC = PENUNDERLINE = false;
  PENFONT.clear();
  PENPOSX = PENPOSY = 0;
}

ZirnRef<HashToken> zirnHttpHeaders;
Contents unhandledContents;

}  // namespace KeldarZirnModule
