#include "mainwindow/roomview/RoomViewLayout.h"

#include <algorithm>

namespace RoomViewLayout {

Placement Compute(const Inputs& in) {
  Placement p;
  if (in.mainH < 100 || in.envH < 1) return p;
  p.ok = true;

  // The lower bound comes last and wins: a canvas larger than the view stands at minus
  // its scroll value whatever was asked.
  int64_t left = std::min(in.reqLeft, in.envW - in.bgW);
  if (left < -in.hValue) left = -in.hValue;
  int64_t top = std::min(in.reqTop, in.envH - in.bgH);
  if (top < -in.vValue) top = -in.vValue;

  int64_t bgTop = in.bgTop;
  p.canvasLeft = in.bgLeft;
  if (!in.keepCanvas) {
    p.result = in.bgLeft == left && in.bgTop == top;
    p.moveCanvas = !p.result;
    p.canvasLeft = left;
    bgTop = top;
  }
  // A canvas that has left the view comes back to the top.
  if (in.envH < bgTop) bgTop = 0;
  if (bgTop < -(in.bgH + in.envH)) bgTop = 0;
  p.canvasTop = bgTop;
  if (bgTop != in.bgTop) p.moveCanvas = true;

  p.maxTop = in.compact ? in.mainH - in.chatBoxArea : in.mainH - 56;
  p.rawTop = in.pinned ? p.maxTop : in.envTop + bgTop + in.bgH + (in.hBarVisible ? in.hBarH : 0);
  p.labelH = in.compact ? 4 : SaneHeight(in.statusH);
  p.fieldH = SaneHeight(in.fieldH);
  p.maxFieldTop = in.mainH - p.fieldH - 4;
  p.labelTop = std::min(std::max<int64_t>(p.rawTop, 0), p.maxTop);
  p.fieldTop = p.labelTop + p.labelH;
  if (p.maxFieldTop < p.fieldTop) {
    p.fieldTop = p.maxFieldTop;
    p.labelTop = p.maxFieldTop - p.labelH;
  }
  if (p.labelTop < 0) {
    p.labelTop = 0;
    p.fieldTop = p.labelH;
  }
  if (p.labelTop != p.rawTop) {
    auto n = [](int64_t v) { return std::to_string(v); };
    p.clampLine = "[ENVO] clamp mainH=" + n(in.mainH) + " maxTop=" + n(p.maxTop) + " maxFieldTop=" + n(p.maxFieldTop) +
                  " rawTop=" + n(p.rawTop) + " labelTop=" + n(p.labelTop) + " fieldTop=" + n(p.fieldTop) +
                  " labelH=" + n(p.labelH) + " fieldH=" + n(p.fieldH) + " envTop=" + n(in.envTop) +
                  " envH=" + n(in.envH) + " bgTop=" + n(bgTop) + " bgH=" + n(in.bgH);
  }
  p.multiTop = p.labelTop + 2;
  p.hBarTop = p.labelTop - in.hBarH;

  p.leftMargin = p.canvasLeft < 0 || in.pinned ? 10 : 10 + p.canvasLeft;
  p.pillSpace = in.pillVisible ? in.pill.width + 4 : 0;
  p.rowWidth = (in.pinned ? in.mainW : std::min(in.bgW, in.mainW)) - 20;
  p.fieldWidth = p.rowWidth - p.pillSpace - (in.translate.width + 8) - (in.groupPM.width + 2) - (in.emoji.width + 2);
  p.fieldLeft = p.leftMargin + p.pillSpace;
  p.populationLeft = p.leftMargin;
  p.statusLeft = p.leftMargin + in.population.width;
  p.statusWidth = p.rowWidth - in.population.width - in.multi.width - 4;
  p.multiLeft = p.leftMargin + p.rowWidth - in.multi.width;

  // Centred on the chat field as it stands once placed: its real height, not the stand-in.
  auto centred = [&](const Size& s) { return p.fieldTop + (in.fieldH - s.height) / 2; };
  p.pillLeft = p.leftMargin;
  p.pillTop = centred(in.pill);
  p.groupLeft = p.leftMargin + p.pillSpace + p.fieldWidth + 8;
  p.groupTop = centred(in.groupPM);
  p.translateLeft = p.groupLeft + in.groupPM.width + 2;
  p.translateTop = centred(in.translate);
  p.emojiLeft = p.translateLeft + in.translate.width + 2;
  p.emojiTop = centred(in.emoji);
  return p;
}

bool HitsEmbed(const std::vector<Rect>& embeds, int64_t canvasLeft, int64_t canvasTop, const Rect& r) {
  const int64_t x0 = r.left + canvasLeft, y0 = r.top + canvasTop;
  for (const Rect& e : embeds) {
    if (e.width < 1 || e.height < 1) continue;
    if (e.left < x0 + r.width && x0 < e.left + e.width && e.top < y0 + r.height && y0 < e.top + e.height) return true;
  }
  return false;
}

}  // namespace RoomViewLayout
