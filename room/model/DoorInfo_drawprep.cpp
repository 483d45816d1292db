#include <algorithm>
#include <cmath>

#include "graphics/MyGraphics.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/LineHead.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/TheRoomModel.h"

namespace {

// A spot's own font is measured as the room draws it: wrapped into lines, the widest line and
// the lines' height. The surface keeps its last text size for a spot whose size is not set.
MyGraphics& NameMeasure() {
  static MyGraphics g(std::shared_ptr<fw::Graphics>(std::shared_ptr<fw::Graphics>(), &TheRoomModel::MeasuringSurface()));
  return g;
}

// The measuring surface in the spot's own font.
MyGraphics& NameFont(const DoorInfo& d) {
  MyGraphics& m = NameMeasure();
  m.MeasureTrailingSpaces = false;
  m.TextFont = d.fontName;
  m.italic = d.fontItalic;
  m.Underline = d.fontUnderline;
  m.bold = d.fontBold;
  m.wrap = true;
  m.Strikeout = d.fontStrikeout;
  m.TextSize = float(std::min<int64_t>(d.fontSize, 1000));
  m.center = d.fontCenter;
  return m;
}

}  // namespace

void DoorInfo::prepDraw(bool shapeOnly) {
  if ((!shapeOnly && Clip != 1) || picPosition >= 2) PictureDrawprep(room().RETURNdoorpicINDEX(*this, state), false);
  PolygonDrawprep(false);
  if (!shapeOnly) NameTagPrepDraw();
}

void DoorInfo::PictureDrawprep(const std::shared_ptr<PictureInfo>& picture, bool flush) {
  auto st = getStateInfo();
  if (!st || !picture || !picture->image) return;
  int64_t l = 0, t = 0, w = 0, h = 0;
  picBounds(l, t, w, h, picture, *st, true);
  room().paintrect(l, t, w, h, flush);
}

void DoorInfo::picBounds(int64_t& left, int64_t& top, int64_t& width, int64_t& height,
                         const std::shared_ptr<PictureInfo>& picture, const DoorStateInfo& st, bool useTransform) const {
  placePicture(left, top, width, height, picture, st);
  if (!useTransform || st.macAngle % 360 == 0) return;
  // A turned picture is drawn about its middle: the area it covers is the turned box's bounds.
  const double a = double(st.macAngle % 360) * 3.14159265358979 / 180;
  const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  const double cx = double(left) + double(width) / 2, cy = double(top) + double(height) / 2;
  const double tw = double(width) * c + double(height) * s, th = double(width) * s + double(height) * c;
  left = int64_t(std::floor(cx - tw / 2)) - 1;
  top = int64_t(std::floor(cy - th / 2)) - 1;
  width = int64_t(std::ceil(tw)) + 2;
  height = int64_t(std::ceil(th)) + 2;
}

void DoorInfo::placePicture(int64_t& left, int64_t& top, int64_t& width, int64_t& height,
                            const std::shared_ptr<PictureInfo>& picture, const DoorStateInfo& st) const {
  int64_t bw = RightEdge - LeftEdge - 1, bh = BottomEdge - TopEdge - 1;
  if (picPosition == 2 || picPosition == 3) {
    width = bw;
    height = bh;
    left = LeftEdge;
    top = TopEdge;
    return;
  }
  int64_t iw = picture && picture->image ? picture->image->Width() : 0;
  int64_t ih = picture && picture->image ? picture->image->Height() : 0;
  if (picPosition == 1) {
    width = iw;
    height = ih;
    left = x + st.picX;
    top = y + st.picY;
  } else if (picPosition == 4 || picPosition == 5) {
    height = iw > 0 ? int64_t(std::trunc(double(bw * ih) / double(iw))) : 0;
    if (bh < height) {
      width = ih > 0 ? int64_t(std::trunc(double(bh * iw) / double(ih))) : 0;
      height = bh;
    } else {
      width = bw;
    }
    left = LeftEdge + (bw - width) / 2;
    top = TopEdge + (bh - height) / 2;
  } else {
    width = iw;
    height = ih;
    left = x + st.picX - iw / 2;
    top = y + st.picY - ih / 2;
  }
}

void DoorInfo::PolygonDrawprep(bool flush) {
  bool shown = (flags & kDrawFrame) > 0 || Clip != 0 || brush || webViewerActive || DoorVisible(type == kPassage);
  if (!shown) return;
  int64_t l = 0, t = 0, w = 0, h = 0;
  polygonBounds(l, t, w, h);
  room().paintrect(l, t, w, h, flush);
}

void DoorInfo::polygonBounds(int64_t& left, int64_t& top, int64_t& width, int64_t& height) const {
  // The outline's own box, widened by half the pen and a pixel on every side.
  const int64_t b = borderSize / 2 + 1;
  left = LeftEdge - b;
  top = TopEdge - b;
  width = RightEdge - LeftEdge + 2 * b;
  height = BottomEdge - TopEdge + 2 * b;
}

void DoorInfo::NameTagPrepDraw() {
  if ((flags & kShowName) == 0 || name.empty()) return;
  int64_t l = 0, t = 0, w = 0, h = 0;
  nameRepaintRect(l, t, w, h);
  room().paintrect(l, t, w, h, false);
}

namespace {

// The box of a spot's standard label of this text: Arial 11 on one line, measured on the
// model's own surface (the room's visible one keeps its settings).
void DefaultLabelBox(const DoorInfo& d, std::string_view text, int64_t& left, int64_t& top, int64_t& width,
                     int64_t& height) {
  fw::Graphics& s = TheRoomModel::MeasuringSurface();
  s.SetTextFont("Arial");
  s.SetTextSize(11);
  s.SetBold(false);
  s.SetUnderline(false);
  s.SetItalic(false);
  double sw = s.TextWidthOfLines(text), sh = s.TextHeight();
  int64_t u = int64_t(sw);
  left = d.x - u / 2 - 1;
  top = d.y - 1;
  width = u + 5;
  height = int64_t(sh) + 3;
}

}  // namespace

void DoorInfo::nameRepaintRect(int64_t& left, int64_t& top, int64_t& width, int64_t& height) const {
  if (!parentroom) return;
  if (!fontName.empty()) {
    // Measured in the font nameRect measures with, only as far as telling whether a line is
    // wider than the width the drawing wraps at.
    MyGraphics& m = NameFont(*this);
    fw::Graphics& s = TheRoomModel::MeasuringSurface();
    s.SetTextFont(m.TextFont);
    if (m.TextSize > 0) s.SetTextSize(double(m.TextSize));
    s.SetBold(m.bold);
    s.SetItalic(m.italic);
    const double wrap = std::max(1.0, double(RightEdge) - double(LeftEdge) - double(fontPad));
    const double lineHeight = double(float(s.TextHeight()));
    if (s.TextWidthOfLines(name, wrap) > wrap) {
      // A character wider than the wrap stands out of it: a line's height of room each side.
      const double spare = 2 * lineHeight + 2;
      CustomNameOrigin(wrap, lineHeight, left, top);
      left -= int64_t(spare);
      top -= int64_t(spare);
      width = int64_t(wrap + 2 * spare);
      height = int64_t(1) << 30;
      return;
    }
  }
  if (fontName.empty()) {
    // The label's box as it is drawn: marks past a few dozen on one character are not
    // measured there, as measuring them costs their square.
    std::string store;
    DefaultLabelBox(*this, fw::CappedMarks(name, store), left, top, width, height);
    return;
  }
  nameRect(left, top, width, height, 0, 0, false);
}

void DoorInfo::nameRect(int64_t& left, int64_t& top, int64_t& width, int64_t& height, int64_t maxWidth,
                        int64_t maxHeight, bool framed) const {
  if (!parentroom) return;
  if (!fontName.empty()) {
    MyGraphics& m = NameFont(*this);
    // In doubles: a padding a script gives may be any integer.
    double availH = double(BottomEdge) - double(TopEdge), availW = double(RightEdge) - double(LeftEdge);
    if (framed) {
      availH -= double(fontPad);
      availW -= double(fontPad);
    }
    const std::vector<float> size = m.StringSize(name, float(maxWidth != 0 ? double(maxWidth) : availW),
                                                 float(maxHeight != 0 ? double(maxHeight) : availH));
    const double sw = size[0], sh = size[1];
    CustomNameOrigin(std::trunc(sw), std::trunc(sh), left, top);
    if (framed) {
      left -= 1;
      top -= 1;
      width = int64_t(sw + 2);
      height = int64_t(sh + 2);
    } else {
      width = int64_t(sw);
      height = int64_t(sh);
    }
    return;
  }
  DefaultLabelBox(*this, name, left, top, width, height);
}

void DoorInfo::CustomNameOrigin(double width, double height, int64_t& left, int64_t& top) const {
  double cx = double(x), cy = double(y);
  if (temp) {
    cx = double(LeftEdge) + double(RightEdge - LeftEdge) / 2.0;
    cy = double(TopEdge) + double(BottomEdge - TopEdge) / 2.0;
  }
  left = int64_t(std::llround(cx - width / 2));
  top = int64_t(std::llround(cy - height / 2));
}
