// The paint palette's drawing: the whole canvas is painted on every pass from the window's
// state and the preferences, with every colour fetched from the theme by its slot, so a
// theme switch shows at the next repaint. Nothing here changes state.
#include <algorithm>
#include <cmath>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "ui/Theme.h"
#include "windows/paint/paint.h"

using namespace paintpal;

namespace {

// Renders the palette as cards with rows and controls laid on top: pnl_Paint clears the canvas,
// puts down the cards, then calls the part drawers. Those that stand for an element ask ElemRect
// for their rectangle and draw nothing when there is none. Text and stamp settings come from mSet,
// pen, fill and layer settings from Pref, and hover and drag looks from mHot and mDragSlider.
// Colour, transparency, pen size and font stay set on the shared Graphics from one call to the
// next, so a part that changes them has to leave the next one a usable state.
constexpr double kRad = 0.0174532925199433;
const fw::Color kWhite = fw::Color::RGB(255, 255, 255);
const fw::Color kCheckerGrey = fw::Color::RGB(187, 187, 187);

fw::Color slot(const char* name) { return Theme::GetColor(name); }

// A paint opacity of 1..255 as the drawing's transparency percentage.
double transparencyOf(int64_t opacity) { return 100.0 - double(opacity) * 100.0 / 255.0; }

void fillRound(fw::Graphics& g, const Rect& r, double arc) {
  g.FillRoundRect(double(r.left), double(r.top), double(r.width), double(r.height), arc, arc);
}
void outlineRound(fw::Graphics& g, const Rect& r, double arc) {
  g.DrawRoundRect(double(r.left), double(r.top), double(r.width), double(r.height), arc, arc);
}

// A button's face: the accent while lit, the input colour with a border outline while
// hovered, none otherwise. Returns the colour its icon or label is drawn in.
fw::Color buttonFace(fw::Graphics& g, const Rect& r, double arc, bool lit, bool hovered) {
  // Pen size and transparency are reset first because the previous part may have left a thick pen
  // or a translucent colour behind.
  g.SetPenSize(1);
  g.SetTransparency(0);
  if (lit) {
    g.SetForeColor(slot("accent"));
    fillRound(g, r, arc);
    // Returning here keeps the hover look off a lit button. The fore colour is still the accent at
    // this point, so the caller must set the returned colour before drawing its icon or label.
    return Theme::ContrastOn(slot("accent"));
  }
  if (hovered) {
    g.SetForeColor(slot("bg_input"));
    fillRound(g, r, arc);
    g.SetForeColor(slot("border"));
    outlineRound(g, r, arc);
  }
  return slot("text_primary");
}

// A field's face: the input colour, outlined in the accent while hovered, else the border.
void fieldFace(fw::Graphics& g, double x, double y, double w, double h, double arc, bool hovered) {
  g.SetPenSize(1);
  g.SetTransparency(0);
  g.SetForeColor(slot("bg_input"));
  g.FillRoundRect(x, y, w, h, arc, arc);
  g.SetForeColor(slot(hovered ? "accent" : "border"));
  g.DrawRoundRect(x, y, w, h, arc, arc);
}
void fieldFace(fw::Graphics& g, const Rect& r, double arc, bool hovered) {
  fieldFace(g, double(r.left), double(r.top), double(r.width), double(r.height), arc, hovered);
}

// Sets every font attribute this drawing changes, so a call both prepares the standard text and
// undoes a sample's font, size and style.
void systemFont(fw::Graphics& g) {
  g.SetTextFont("System");
  g.SetTextSize(11);
  g.SetBold(false);
  g.SetItalic(false);
  g.SetUnderline(false);
}

// The baseline that centres one line of the current font on a middle line.
double baselineAt(const fw::Graphics& g, double middle) { return middle + g.TextAscent() / 2 - 1; }

}  // namespace

fw::Color paint::ContrastOn(fw::Color colour) { return Theme::ContrastOn(colour); }

// Paints back to front: background, cards, controls, and last the options of the text or stamp
// tool. Later parts cover earlier ones, so the order of the calls matters.
void paint::pnl_Paint(fw::Graphics& g) {
  const double PW = double(pnl->Width()), PH = double(pnl->Height());
  g.SetAntiAlias(true);
  g.SetTransparency(0);
  g.SetPenSize(1);
  g.SetForeColor(slot("bg_window"));
  // Takes the larger of the canvas and drawing sizes, so no strip stays unpainted when the two
  // differ.
  g.FillRect(0, 0, std::max(PW, g.Width()), std::max(PH, g.Height()));
  systemFont(g);
  // The sliders' settings as the store holds them now.
  paintpal::Settings shown = mSet;
  // The copy is needed because ValueText reads a Settings, while the knobs below are placed from
  // Pref. With these three fields overwritten, the number and the knob of a slider agree.
  shown.penAlpha = Pref::penAlpha;
  shown.fillAlpha = Pref::fillAlpha;
  shown.paintsize = Pref::paintsize;

  DrawCard(g, 8, 8, PW - 16, 54);
  DrawCard(g, 8, 68, PW - 16, 104);
  if (mTextTool) DrawCard(g, 8, 178, PW - 16, 100);
  if (mStampTool) DrawCard(g, 8, 178, PW - 16, 164);
  // mOptH pushes this card down to make room for the options card, which also starts at 178. It
  // must exceed 100 with the text tool and 164 with the stamp tool, or the two cards overlap.
  DrawCard(g, 8, double(mOptH) + 178, PW - 16, 94);

  for (int64_t e : {kPen, kFill, kStamp, kText, kPicker, kUndo, kClear}) DrawToolButton(g, e);
  const int64_t W = pnl->Width();
  const auto picker = ElemRect(kPicker, W, mOptH), undo = ElemRect(kUndo, W, mOptH);
  if (picker && undo) {
    // The divider stands midway between the picker's right edge and the undo button's left edge:
    // edges at 150 and 164 put it at 157.
    const double x = double(Nearest((double(picker->left + picker->width) + double(undo->left)) / 2));
    g.SetPenSize(1);
    g.SetForeColor(slot("border"));
    g.DrawLine(x, double(picker->top + 6), x, double(picker->top + picker->height - 6));
  }

  DrawRowLabel(g, Strings::line(), 78);
  DrawSwatch(g, kPenSwatch, Pref::paintcolor, Pref::penAlpha);
  DrawSlider(g, kPenOpacity, ValueText(shown, kPenOpacity), Pref::penAlpha / 255.0);

  DrawRowLabel(g, Strings::paintThickness(), 108);
  {
    // The pen size dot, ringed so that a pale pen colour still shows.
    const double d = double(std::clamp<int64_t>(Pref::paintsize, 2, 20));
    g.SetForeColor(Pref::paintcolor);
    g.SetTransparency(transparencyOf(Pref::penAlpha));
    // The dot is centred on x 106, y 120, and its diameter is held to 2..20 so it fits the row: a
    // pen size of 32 still draws 20 wide.
    g.FillOval(106 - d / 2, 120 - d / 2, d, d);
    g.SetTransparency(0);
    g.SetPenSize(1);
    g.SetForeColor(slot("text_secondary"));
    // The ring is opaque and one pixel larger than the dot on each side, so it also marks the
    // place of a nearly transparent pen.
    g.DrawOval(106 - d / 2 - 1, 120 - d / 2 - 1, d + 2, d + 2);
  }
  // Maps sizes 1..32 onto the whole track: 1 gives 0, 32 gives 31/31 = 1.
  DrawSlider(g, kThickness, ValueText(shown, kThickness), double(Pref::paintsize - 1) / 31.0);

  DrawRowLabel(g, Strings::fill(), 138);
  DrawSwatch(g, kFillSwatch, Pref::fillpaintcolor, Pref::fillAlpha);
  DrawSlider(g, kFillOpacity, ValueText(shown, kFillOpacity), Pref::fillAlpha / 255.0);

  if (mTextTool) {
    // Thickness and fill do not apply to text: faded, not hidden.
    g.SetForeColor(slot("bg_panel"));
    // The veil is panel coloured and 30 percent transparent, so the rows show through faintly. It
    // has to follow the thickness and fill rows it covers, from y 106 to 164, and the reset after
    // it keeps the later parts opaque.
    g.SetTransparency(30);
    g.FillRect(12, 106, PW - 24, 58);
    g.SetTransparency(0);
  }

  DrawSegmented(g);
  DrawCapacity(g);

  if (mTextTool) {
    DrawFontChip(g);
    DrawStyleToggle(g, kBold, "B");
    DrawStyleToggle(g, kItalic, "I");
    DrawStyleToggle(g, kUnderline, "U");
    DrawRowLabel(g, Strings::paintTextSize(), 250);
    // The sample shows the font, size and weight; underline is left to the toggle.
    g.SetTextFont(mSet.font);
    // Squeezes text sizes 8..72 into 9..22 so the sample fits its row: 40 gives 9 + 32 * 13 / 64 =
    // 15.5. The sample shows relative size, not the real one.
    g.SetTextSize(9 + double(mSet.textSize - 8) * 13.0 / 64.0);
    g.SetBold(mSet.bold);
    g.SetItalic(mSet.italic);
    g.SetUnderline(false);
    g.SetForeColor(Pref::paintcolor);
    g.SetTransparency(transparencyOf(Pref::penAlpha));
    // The width is measured after the font, size and weight are set, otherwise the sample would
    // not be centred on 106.
    g.DrawString("Aa", 106 - g.TextWidth("Aa") / 2, 262 + g.TextAscent() / 2 - 2);
    g.SetTransparency(0);
    systemFont(g);
    DrawSlider(g, kTextSize, ValueText(shown, kTextSize), double(mSet.textSize - 8) / 64.0);
  }

  if (mStampTool) {
    for (int64_t e = kShapeFirst; e <= kShapeLast; ++e) DrawShapeButton(g, e);
    DrawRowLabel(g, Strings::paintTextSize(), 222);
    g.SetForeColor(Pref::fillpaintcolor);
    // The stamp preview uses the fill colour at full strength, whatever the fill opacity is.
    g.SetTransparency(0);
    g.SetPenSize(2);
    // Squeezes stamp sizes 12..120 into 8..22 for the row: 66 gives 8 + 54 * 14 / 108 = 15. The
    // chosen angle is applied here, unlike on the shape buttons.
    paintpal::DrawShapeOutline(g, mSet.shape, 106, 234, 8 + double(mSet.stampSize - 12) * 14.0 / 108.0,
                               double(mSet.angle));
    g.SetPenSize(1);
    DrawSlider(g, kStampSize, ValueText(shown, kStampSize), double(mSet.stampSize - 12) / 108.0);
    DrawRowLabel(g, Strings::paintStampAngle(), 252);
    // Dividing by 359, not 360, lets the last whole degree reach the end of the track.
    DrawSlider(g, kRotation, ValueText(shown, kRotation), double(mSet.angle) / 359.0);
    DrawRowLabel(g, Strings::paintStampSpacing(), 282);
    // Spacing runs from 100 to 300, so 200 puts the knob in the middle.
    DrawSlider(g, kSpacing, ValueText(shown, kSpacing), double(mSet.spacing - 100) / 200.0);
    DrawFollowToggle(g);
  }
}

// The border is drawn after the fill, which would otherwise cover the inner part of the outline.
void paint::DrawCard(fw::Graphics& g, double x, double y, double w, double h) {
  g.SetPenSize(1);
  g.SetTransparency(0);
  g.SetForeColor(slot("bg_panel"));
  g.FillRoundRect(x, y, w, h, 14, 14);
  g.SetForeColor(slot("border"));
  g.DrawRoundRect(x, y, w, h, 14, 14);
}

void paint::DrawToolButton(fw::Graphics& g, int64_t n) {
  const auto r = ElemRect(n, pnl->Width(), mOptH);
  if (!r) return;
  // Pen and fill share one preference, painttool, which keeps its value while another tool is on.
  // Without this check one of them would stay lit beside the picker, text or stamp button.
  const bool others = !PickerArmed && !mTextTool && !mStampTool;
  bool lit = false;
  switch (n) {
    case kPen: lit = !Pref::painttool && others; break;
    case kFill: lit = Pref::painttool && others; break;
    case kPicker: lit = PickerArmed; break;
    // An armed picker takes the light from the text or stamp tool even though that tool stays on
    // beneath it.
    case kText: lit = mTextTool && !PickerArmed; break;
    case kStamp: lit = mStampTool && !PickerArmed; break;
    default: break;
  }
  // A lit button shows no hover look.
  fw::Color icon = buttonFace(g, *r, 12, lit, n == mHot);
  // Only the erase-all button turns to the error colour under the pointer. Undo and erase all have
  // no lit state.
  if (!lit && n == mHot && n == kClear) icon = slot("error");
  // Centres the 20 by 20 glyph box in the button: a width of 32 leaves 6 on each side.
  DrawGlyph(g, n, icon, double(r->left) + double(r->width - 20) / 2, double(r->top) + double(r->height - 20) / 2);
}

void paint::DrawGlyph(fw::Graphics& g, int64_t n, fw::Color colour, double x, double y) {
  g.SetForeColor(colour);
  g.SetTransparency(0);
  // Glyph coordinates are relative to the box's top left corner at x, y; the lambda adds that
  // offset.
  auto line = [&](double x1, double y1, double x2, double y2) { g.DrawLine(x + x1, y + y1, x + x2, y + y2); };
  switch (n) {
    case kPen:
      g.SetPenSize(4);
      line(7, 13, 15, 5);
      g.SetPenSize(2);
      line(6, 14, 3, 17);
      g.SetPenSize(1);
      line(3, 19, 17, 19);
      break;
    case kFill:
      g.FillRoundRect(x + 2, y + 8, 11, 11, 4, 4);
      g.SetPenSize(2);
      g.DrawOval(x + 8, y + 2, 10, 10);
      break;
    case kPicker:
      g.FillOval(x + 11, y + 2, 7, 7);
      g.SetPenSize(3);
      line(6, 14, 12, 8);
      g.SetPenSize(2);
      line(5, 15, 2, 18);
      break;
    case kUndo: {
      // A clockwise arc from the upper left round to the lower left, its arrowhead at the start.
      g.SetPenSize(2);
      const double cx = 10, cy = 11, rad = 6.5;
      auto at = [&](double deg) {
        // The sine is subtracted because y grows downwards, so angles run as in ordinary geometry
        // and falling degrees move clockwise on screen.
        return std::pair<double, double> {cx + rad * std::cos(deg * kRad), cy - rad * std::sin(deg * kRad)};
      };
      auto prev = at(135);
      // Joins points 15 degrees apart with straight lines: 19 of them cover the 285 degrees from
      // 135 down to -150.
      for (int deg = 120; deg >= -150; deg -= 15) {
        const auto p = at(deg);
        line(prev.first, prev.second, p.first, p.second);
        prev = p;
      }
      // u is the unit tangent at the arc's start, pointing against the sweep, down and to the
      // left; v is perpendicular to it. Both follow from 135 degrees, so a new start angle must be
      // changed here as well as in prev and start.
      const double ux = -std::sin(135 * kRad), uy = -std::cos(135 * kRad), vx = -uy, vy = ux;
      const auto start = at(135);
      // The tip lies 2 beyond the start of the arc; the two barbs run 4.5 back from it and 3.5 to
      // either side.
      const double tx = start.first + 2 * ux, ty = start.second + 2 * uy;
      line(tx, ty, tx - 4.5 * ux + 3.5 * vx, ty - 4.5 * uy + 3.5 * vy);
      line(tx, ty, tx - 4.5 * ux - 3.5 * vx, ty - 4.5 * uy - 3.5 * vy);
      break;
    }
    case kClear:
      g.SetPenSize(2);
      line(3, 5, 17, 5);
      line(8, 2, 12, 2);
      g.DrawRoundRect(x + 5, y + 7, 10, 11, 4, 4);
      g.SetPenSize(1);
      line(8.5, 10, 8.5, 15);
      line(11.5, 10, 11.5, 15);
      break;
    case kText:
      g.SetPenSize(3);
      line(4, 4, 16, 4);
      line(10, 4, 10, 17);
      g.SetPenSize(2);
      line(7, 17, 13, 17);
      break;
    case kStamp:
      g.SetPenSize(2);
      paintpal::DrawShapeOutline(g, 2, x + 10, y + 10.5, 19, 0);
      break;
    default: break;
  }
  // Shared by all the cases, which leave the pen between 1 and 3 thick.
  g.SetPenSize(1);
}

void paint::DrawRowLabel(fw::Graphics& g, const std::string& text, double top) {
  systemFont(g);
  g.SetTransparency(0);
  g.SetForeColor(slot("text_secondary"));
  // The text is centred 12 below top, so a row at 78 has its middle at 90. A width of 70 from x 22
  // ends at 92, clear of the previews centred on 106.
  g.DrawString(text, 22, baselineAt(g, top + 12), 70, true);
}

void paint::DrawSwatch(fw::Graphics& g, int64_t n, fw::Color colour, int64_t opacity) {
  const auto r = ElemRect(n, pnl->Width(), mOptH);
  if (!r) return;
  const double L = double(r->left), T = double(r->top), W = double(r->width), H = double(r->height);
  g.SetPenSize(1);
  g.SetTransparency(0);
  g.SetForeColor(kWhite);
  fillRound(g, *r, 8);
  // The checkerboard a translucent colour lets show.
  g.SetForeColor(kCheckerGrey);
  // Two grey squares, upper left and lower right, over the white make the pattern. They stay 2
  // inside the edge so their corners do not stick out of the rounded shape.
  g.FillRect(L + 2, T + 2, W / 2 - 2, H / 2 - 2);
  g.FillRect(L + W / 2, T + H / 2, W / 2 - 2, H / 2 - 2);
  g.SetForeColor(colour);
  g.SetTransparency(transparencyOf(opacity));
  fillRound(g, *r, 8);
  g.SetTransparency(0);
  if (n == mHot) {
    g.SetForeColor(slot("accent"));
    g.SetPenSize(2);
  } else {
    g.SetForeColor(slot("border"));
  }
  // The outline comes after the transparency reset, so the swatch keeps a clear edge even when its
  // colour is nearly invisible.
  outlineRound(g, *r, 8);
  g.SetPenSize(1);
}

// Draws track, filled part, knob and value for one slider. The caller supplies the fraction, as
// each setting has its own range.
void paint::DrawSlider(fw::Graphics& g, int64_t n, const std::string& valueText, double fraction) {
  const int64_t W = pnl->Width();
  const auto r = ElemRect(n, W, mOptH);
  if (!r) return;
  // The track is inset by 7, the radius of the enlarged knob, so the knob stays inside the element
  // at both ends.
  const double cy = double(r->top) + double(r->height) / 2, x0 = double(r->left + 7),
               x1 = double(r->left + r->width - 7);
  // Clamping keeps the knob on the track when a stored value is out of range. With x0 = 107, x1 =
  // 207 and a fraction of 0.25, the knob is at 132.
  const double f = std::clamp(fraction, 0.0, 1.0), kx = x0 + (x1 - x0) * f;
  g.SetPenSize(1);
  g.SetTransparency(0);
  g.SetForeColor(slot("border"));
  g.FillRoundRect(x0, cy - 2, x1 - x0, 4, 4, 4);
  g.SetForeColor(slot("accent"));
  // At least 4 wide, so the filled part keeps its rounded ends near zero.
  g.FillRoundRect(x0, cy - 2, std::max(4.0, kx - x0), 4, 4, 4);
  // Testing mDragSlider too keeps the knob enlarged during a drag when the pointer has left the
  // slider.
  const double t = n == mHot || n == mDragSlider ? 7 : 6;
  g.FillOval(kx - t, cy - t, 2 * t, 2 * t);
  g.SetForeColor(slot("bg_panel"));
  g.FillOval(kx - 2.5, cy - 2.5, 5, 5);

  systemFont(g);
  // A slider's value box is its own element, numbered kValueBox above the slider; its field face
  // appears only under the pointer.
  if (mHot == n + kValueBox)
    if (const auto b = ElemRect(n + kValueBox, W, mOptH)) {
      fieldFace(g, {b->left, b->top + 1, b->width, b->height - 2}, 8, true);
    }
  g.SetForeColor(slot("text_primary"));
  // Right aligned 22 from the canvas edge, so the digits of all rows line up. The width depends on
  // the system font set above.
  g.DrawString(valueText, double(W) - 22 - g.TextWidth(valueText), baselineAt(g, cy));
}

void paint::DrawSegmented(fw::Graphics& g) {
  const int64_t W = pnl->Width();
  const auto a = ElemRect(kOverProps, W, mOptH), b = ElemRect(kUnderProps, W, mOptH);
  if (!a || !b) return;
  // One pill spans both halves, from the left edge of the first to the right edge of the second,
  // including any gap between them.
  const Rect pill {a->left, a->top, b->left + b->width - a->left, a->height};
  g.SetPenSize(1);
  g.SetTransparency(0);
  g.SetForeColor(slot("bg_input"));
  fillRound(g, pill, 12);
  g.SetForeColor(slot("border"));
  outlineRound(g, pill, 12);
  systemFont(g);
  for (int64_t n : {kOverProps, kUnderProps}) {
    const Rect r = n == kOverProps ? *a : *b;
    // True for exactly one half: the over half when penback is set, the under half when it is not.
    const bool selected = (n == kOverProps) == Pref::penback;
    fw::Color text = slot("text_primary");
    if (selected) {
      g.SetForeColor(slot("accent"));
      g.FillRoundRect(double(r.left + 2), double(r.top + 2), double(r.width - 4), double(r.height - 4), 10, 10);
      text = ContrastOn(slot("accent"));
    } else if (n == mHot) {
      text = slot("accent");
    }
    const std::string label = n == kOverProps ? Strings::paintOverProps() : Strings::paintUnderProps();
    // Must come before the measuring below, since bold text is wider.
    g.SetBold(selected);
    // Capping the width keeps a long label from starting left of its half: in a half 100 wide, a
    // label of 120 counts as 92 and starts 4 in.
    const double room = double(r.width - 8), w = std::min(g.TextWidth(label), room);
    g.SetForeColor(text);
    g.DrawString(label, double(r.left) + (double(r.width) - w) / 2, baselineAt(g, double(r.top) + double(r.height) / 2),
                 room, true);
  }
  g.SetBold(false);
}

void paint::DrawFontChip(fw::Graphics& g) {
  const auto r = ElemRect(kFontChip, pnl->Width(), mOptH);
  if (!r) return;
  fieldFace(g, *r, 10, mHot == kFontChip);
  // The chosen font's name in that very font.
  systemFont(g);
  g.SetTextFont(mSet.font);
  g.SetTextSize(12);
  g.SetForeColor(slot("text_primary"));
  const double middle = double(r->top) + double(r->height) / 2;
  // The name starts 8 in and ends 18 before the right edge, which leaves the last part of the chip
  // to the arrow.
  g.DrawString(mSet.font, double(r->left + 8), baselineAt(g, middle), double(r->width - 26), true);
  const double cx = double(r->left + r->width - 12), cy = middle;
  g.SetPenSize(2);
  g.SetForeColor(slot("text_secondary"));
  g.DrawLine(cx - 4, cy - 2, cx, cy + 2);
  g.DrawLine(cx, cy + 2, cx + 4, cy - 2);
  g.SetPenSize(1);
  systemFont(g);
}

void paint::DrawStyleToggle(fw::Graphics& g, int64_t n, const std::string& label) {
  const auto r = ElemRect(n, pnl->Width(), mOptH);
  if (!r) return;
  // Any element other than bold and italic is taken as underline, so a new style needs its own
  // case here.
  const bool on = n == kBold ? mSet.bold : n == kItalic ? mSet.italic : mSet.underline;
  // Off, the face is the input colour also when not hovered.
  if (!on) fieldFace(g, *r, 10, n == mHot);
  // Hover is passed as false because fieldFace has already shown it. When the style is off this
  // draws nothing and only supplies the text colour.
  const fw::Color text = buttonFace(g, *r, 10, on, false);
  // Each letter shows its own style, on or off.
  g.SetTextFont("Georgia");
  g.SetTextSize(13);
  g.SetBold(n == kBold);
  g.SetItalic(n == kItalic);
  g.SetUnderline(n == kUnderline);
  g.SetForeColor(text);
  const double w = g.TextWidth(label);
  g.DrawString(label, double(r->left) + (double(r->width) - w) / 2,
               baselineAt(g, double(r->top) + double(r->height) / 2));
  systemFont(g);
}

void paint::DrawShapeButton(fw::Graphics& g, int64_t n) {
  const auto r = ElemRect(n, pnl->Width(), mOptH);
  if (!r) return;
  // Shape buttons are numbered 40 above their shape, so element 42 stands for shape 2. The
  // subtraction in the outline call below relies on the same offset.
  const fw::Color outline = buttonFace(g, *r, 10, n == mSet.shape + 40, n == mHot);
  g.SetPenSize(2);
  g.SetForeColor(outline);
  // Drawn at angle 0, so the buttons keep their look while the rotation slider changes.
  paintpal::DrawShapeOutline(g, n - 40, double(r->left) + double(r->width) / 2, double(r->top) + double(r->height) / 2,
                             double(r->width - 9), 0);
  g.SetPenSize(1);
}

void paint::DrawFollowToggle(fw::Graphics& g) {
  const auto r = ElemRect(kFollow, pnl->Width(), mOptH);
  if (!r) return;
  // The 16 pixel box is centred vertically: a row 24 high puts it 4 down.
  const double bx = double(r->left + 2), by = double(r->top) + double(r->height - 16) / 2;
  g.SetPenSize(1);
  g.SetTransparency(0);
  if (mSet.follow) {
    g.SetForeColor(slot("accent"));
    g.FillRoundRect(bx, by, 16, 16, 6, 6);
    g.SetForeColor(ContrastOn(slot("accent")));
    g.SetPenSize(2);
    g.DrawLine(bx + 4, by + 8, bx + 7, by + 11);
    g.DrawLine(bx + 7, by + 11, bx + 12, by + 5);
    g.SetPenSize(1);
  } else {
    fieldFace(g, bx, by, 16, 16, 6, mHot == kFollow);
  }
  systemFont(g);
  g.SetForeColor(slot("text_primary"));
  // The text begins 26 in from the left, and a width of 30 less than the row ends it 4 before the
  // right edge.
  g.DrawString(Strings::paintStampFollow(), bx + 24, baselineAt(g, double(r->top) + double(r->height) / 2),
               double(r->width - 30), true);
}
