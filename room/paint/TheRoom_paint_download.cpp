// The background download bar: a track, the share done and its percentage.
#include "core/GlobalsHelpers.h"
#include "graphics/MyGraphics.h"
#include "room/TheRoom.h"

// Without a surface this only marks the bottom 30 rows and starts the flush timer; with one it
// draws the bar over those same rows. Either way a negative percentage, a missing background or a
// room that is not shown ends it early.
void TheRoom::Downloadfileprogress(MyGraphics* surface) {
  auto& shown = RoomModelHooks::Current().IsShownRoom;
  if ((shown && !shown(*this)) || bgDownloadPercent < 0 || !CurrentBG) return;
  const int64_t W = CurrentBG->Width(), H = CurrentBG->Height();
  if (!surface) {
    paintrect(0, H - 30, W, 30, true);
    return;
  }
  MyGraphics& g2 = *surface;
  g2.FillColor(200, 20, 20, 30);
  g2.FillRect(0, H - 30, W, 30);
  if (currentUser) {
    // The server's face colour is not checked: out of range takes entry 0.
    const size_t c = currentUser->facecolor < Globals::bubblecolors.size() ? currentUser->facecolor : 0;
    g2.FillColor(220, Globals::bubblecolors[c]);
  } else {
    g2.FillColor(220, 60, 160, 255);
  }
  // The cast cuts the fraction: 512 wide at 33 percent gives 168.96, so 168. A share under one
  // pixel draws no fill.
  const int64_t fillW = int64_t(double(W) * double(bgDownloadPercent) / 100.0);
  if (fillW >= 1) g2.FillRect(0, H - 30, fillW, 30);
  g2.FillColor(100, 255, 255, 255);
  g2.FillRect(0, H - 30, W, 1);
  const std::string label = std::to_string(bgDownloadPercent) + "%";
  g2.TextFont = "Segoe UI";
  g2.TextSize = 14;
  g2.bold = true;
  g2.FillColor(180, 0, 0, 0);
  // A dark copy one pixel right and down goes first, as a shadow under the white label.
  g2.DrawString(label, float(W / 2 - 19), float(H - 24));
  g2.FillColor(255, 255, 255, 255);
  g2.DrawString(label, float(W / 2 - 20), float(H - 25));
  g2.bold = false;
}
