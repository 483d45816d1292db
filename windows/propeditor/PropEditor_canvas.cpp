// The edit canvas: the magnified buffer, its scrolling, and the tools on press, drag and
// release.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Slider.h"
#include "ui/ThemedCheckBox.h"
#include "ui/controls/NumberDialContainer.h"
#include "windows/propeditor/PropEditor.h"

namespace {
// Composes the prop, magnified over a checkerboard or solid background, into a buffer, copies the
// shown part to the edit canvas, and turns presses, drags and the wheel there into edits,
// scrolling and picked colours. A press stores its start in lastx and lasty, a drag measures from
// it or advances it, and the release clears it and rebuilds the display. Handlers ask for a
// repaint by invalidating the canvas; UpdateRect then draws, settling the scroll bars first
// because their values place the buffer. UpdateBuffer has to follow a change of zoom or prop size,
// since the buffer is magnify times the prop.
bool spaceHeld() {
  const auto code = Globals::Keys[Globals::kSpace];
  return code != 0 && fw::Keyboard::AsyncKeyDown(code);
}

// One magnified pixel row of a straight-alpha word over the background row.
inline uint32_t over(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  // Each channel is weighted by alpha in whole numbers, so 255 at alpha 128 over 0 gives 255 * 128
  // / 255 = 128. The result is always opaque.
  const auto mix = [&](int shift) { return (((s >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a)) / 255; };
  return 0xFF000000u | mix(16) << 16 | mix(8) << 8 | mix(0);
}

// The words of a picture drawn magnified m times with its top-left pixel at (ox, oy) of
// the buffer, blended over what the buffer holds, within the clip of the buffer.
void magnifyInto(uint32_t* out, int64_t bw, const PropEditor::Clip& clip, const uint32_t* src, int64_t sw,
                 int64_t sh, int64_t ox, int64_t oy, int64_t m) {
  // Finds the first source pixel that reaches into the clip, never below 0. With the clip at 25,
  // the origin at 0 and m = 8 it gives 3, the cell covering 24 to 31; the max() further down then
  // trims that cell to begin at 25.
  const auto firstCell = [m](int64_t from, int64_t origin) {
    return std::max<int64_t>(0, from - origin >= 0 ? (from - origin) / m : -((origin - from + m - 1) / m));
  };
  for (int64_t j = firstCell(clip.y0, oy); j < sh; ++j) {
    const int64_t y0 = oy + j * m;
    if (y0 >= clip.y1) break;
    const int64_t ya = std::max(clip.y0, y0), yb = std::min(clip.y1, y0 + m);
    for (int64_t i = firstCell(clip.x0, ox); i < sw; ++i) {
      const int64_t x0 = ox + i * m;
      if (x0 >= clip.x1) break;
      const uint32_t s = src[j * sw + i];
      if ((s >> 24) == 0) continue;
      const int64_t xa = std::max(clip.x0, x0), xb = std::min(clip.x1, x0 + m);
      for (int64_t y = ya; y < yb; ++y) {
        uint32_t* row = out + y * bw;
        // An opaque pixel needs no blending, so its run is filled at once; a partly transparent
        // one is mixed with each buffer word beneath it.
        if ((s >> 24) == 255) {
          std::fill(row + xa, row + xb, s);
        } else {
          for (int64_t x = xa; x < xb; ++x) row[x] = over(s, row[x]);
        }
      }
    }
  }
}
}  // namespace

// ---- display

void PropEditor::UpdateDisplay(bool rebuild) {
  // The buffer is replaced before the canvases are invalidated, so the coming paint uses the new
  // size. The title follows later, when titleTimer fires.
  if (rebuild) UpdateBuffer();
  Canvas2()->Invalidate(false);
  Canvas1()->Invalidate(false);
  if (rebuild) titleTimer.SetRunMode(fw::Timer::Mode::Single);
}

void PropEditor::UpdateBuffer() {
  // The fitted zoom is stored back in magnify before the size is worked out, so buffer and drawing
  // use the same factor. The lower bound of 1 keeps an empty prop from asking for a picture with
  // no pixels.
  magnify = FitZoom(magnify, PW(), PH());
  const int64_t bw = std::max<int64_t>(1, PW() * magnify), bh = std::max<int64_t>(1, PH() * magnify);
  // Opaque once composed: a 24-bit buffer goes to the screen without premultiplying.
  buffer = fw::Picture::New(bw, bh, 24);
}

void PropEditor::setscrollers() {
  auto c = Canvas2();
  const int64_t hmax = ScrollMax(PW() * magnify, c->Width()), vmax = ScrollMax(PH() * magnify, c->Height());
  auto h = ScrollBarH(), v = ScrollBarV();
  // Runs inside a paint. The flag stops the bars' OnValueChanged from invalidating the canvas
  // again while their range and value are adjusted.
  dontupdate = true;
  if (h->Maximum() != hmax) h->SetMaximum(hmax);
  if (v->Maximum() != vmax) v->SetMaximum(vmax);
  // A value beyond a maximum that has just shrunk, after zooming out or enlarging the window, is
  // pulled back to the new end.
  if (h->Value() > hmax) h->SetValue(hmax);
  if (v->Value() > vmax) v->SetValue(vmax);
  dontupdate = false;
}

int64_t PropEditor::GetRelativeX(int64_t x) const { return RelativeX(x, Canvas2()->Width(), ScrollBarH()->Value()); }
int64_t PropEditor::GetRelativeY(int64_t y) const { return RelativeY(y, Canvas2()->Height(), ScrollBarV()->Value()); }

void PropEditor::UpdateRect(fw::Graphics& g) {
  setscrollers();
  g.SetForeColor(fw::Color::RGB(0xC0, 0xC0, 0xC0));
  g.FillRect(0, 0, g.Width(), g.Height());
  if (!prop || !buffer) return;
  auto c = Canvas2();
  const int64_t bw = buffer->Width(), bh = buffer->Height();
  // Where the buffer starts on the canvas before scrolling; subtracting the bar values below gives
  // its scrolled corner, which may be negative.
  const int64_t ox = Origin(c->Width(), bw), oy = Origin(c->Height(), bh);
  const int64_t sh = ScrollBarH()->Value(), sv = ScrollBarV()->Value();
  // Only the part of the buffer the canvas shows is composed: at zoom 8 that is a small
  // piece of it.
  const int64_t left = ox - sh, top = oy - sv;
  // The clip is in buffer pixels, with x1 and y1 exclusive. For a buffer 1056 wide on a canvas 304
  // wide, with ox = 0 and the bar at 100, left is -100 and the clip runs from 100 to 404.
  Clip clip {std::max<int64_t>(0, -left), std::max<int64_t>(0, -top), std::min(bw, c->Width() - left),
             std::min(bh, c->Height() - top)};
  if (clip.x1 > clip.x0 && clip.y1 > clip.y0) {
    uint32_t* out = buffer->PixelsForWriting(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    // The background: 10-pixel cells of the buffer, even rows of cells beginning with the
    // second colour, made as two row patterns of the shown part; or the solid colour.
    const int64_t cw = clip.x1 - clip.x0;
    const uint32_t c1 = checker1.ToARGB() | 0xFF000000u, c2 = checker2.ToARGB() | 0xFF000000u;
    const uint32_t solid = Pref::editBGcolor.ToARGB() | 0xFF000000u;
    // Both patterns start as the solid colour, so with the checkerboard off the copy loop below
    // needs no case of its own.
    std::vector<uint32_t> even(static_cast<size_t>(cw), solid), odd(static_cast<size_t>(cw), solid);
    if (Pref::editcheckerboard)
      for (int64_t x = 0; x < cw; ++x) {
        // Counting from the buffer's edge and not the clip's makes the cells scroll with the
        // picture. With clip.x0 = 95, x = 4 lies in cell 9 and x = 5 begins cell 10.
        const bool first = ((clip.x0 + x) / 10) % 2 == 0;
        even[size_t(x)] = first ? c2 : c1, odd[size_t(x)] = first ? c1 : c2;
      }
    for (int64_t y = clip.y0; y < clip.y1; ++y)
      std::memcpy(out + y * bw + clip.x0, ((y / 10) % 2 == 0 ? even : odd).data(), size_t(cw) * 4);
    if (auto pic = prop->RBPicture(true)) {
      if (straightlineMode) {
        // The line is previewed on a copy; the picture changes at the release.
        PropEditorState preview;
        preview.prop = prop->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
        preview.PreparePen(pensizedial()->intValue(), false, Pref::editpencolor, penAntiAlias);
        // lastx and lasty are already prop pixels from the press, while straightLineX and
        // straightLineY are canvas points and still need converting.
        preview.StraightLine(lastx, lasty, GetRelativeX(straightLineX), GetRelativeY(straightLineY));
        magnifyInto(out, bw, clip, preview.prop->mNativePic->Pixels(), pic->Width(), pic->Height(), 0, 0, magnify);
      } else {
        magnifyInto(out, bw, clip, pic->Pixels(), pic->Width(), pic->Height(), 0, 0, magnify);
      }
    }
    // Drawn after the prop, so the floating piece and its outline lie on top.
    if (selectionOn) DrawSelection(*buffer, clip);
  }
  g.SetPenSize(1);
  g.SetForeColor(fw::Color::RGB(0, 0, 0));
  g.DrawRect(double(left - 1), double(top - 1), double(bw + 2), double(bh + 2));
  if (clip.x1 > clip.x0 && clip.y1 > clip.y0)
    g.DrawPicture(*buffer, double(left + clip.x0), double(top + clip.y0), double(clip.x1 - clip.x0),
                  double(clip.y1 - clip.y0), double(clip.x0), double(clip.y0), double(clip.x1 - clip.x0),
                  double(clip.y1 - clip.y0));
}

void PropEditor::DrawSelection(fw::Picture& into, const Clip& clip) {
  const int64_t m = magnify, bw = into.Width();
  // The two corners may be in either order, as a drag can go left or up. With m = 8, corners 5 and
  // 2 give SL = 16 and SR = 40.
  const int64_t SL = std::min(m * selectionx1, m * selectionx2), SR = std::max(m * selectionx1, m * selectionx2);
  const int64_t ST = std::min(m * selectiony1, m * selectiony2), SB = std::max(m * selectiony1, m * selectiony2);
  uint32_t* out = into.PixelsForWriting(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
  // The floating piece goes in before the edges, which would otherwise be covered by it.
  if (selectionpic)
    if (auto s = selectionpic->RBPicture(true)) magnifyInto(out, bw, clip, s->Pixels(), s->Width(), s->Height(), SL, ST, m);
  // The edges are computed for the whole selection, so points outside the clip are dropped here;
  // they lie outside the region asked for writing.
  const auto put = [&](int64_t x, int64_t y, bool white) {
    if (x >= clip.x0 && y >= clip.y0 && x < clip.x1 && y < clip.y1) out[y * bw + x] = white ? 0xFFFFFFFFu : 0xFF000000u;
  };
  const auto horizontal = [&](int64_t x1, int64_t x2, int64_t y) {
    DashedEdge(x1, x2, selectinc, [&](int64_t a, int64_t b, bool white) {
      for (int64_t u = a; u <= b; ++u) put(u, y, white);
    });
  };
  const auto vertical = [&](int64_t y1, int64_t y2, int64_t x) {
    DashedEdge(y1, y2, selectinc, [&](int64_t a, int64_t b, bool white) {
      for (int64_t u = a; u <= b; ++u) put(x, u, white);
    });
  };
  horizontal(SL + 1, SR, ST + 1);
  horizontal(SL + 1, SR, SB);
  vertical(ST + 1, SB, SL + 1);
  vertical(ST + 1, SB, SR);
}

void PropEditor::SetSelection(bool on) {
  selectionOn = on;
  // The outline's timer runs just while a selection is on, so an idle editor is not repainted for
  // it.
  SelectionTimer.SetRunMode(on ? fw::Timer::Mode::Multiple : fw::Timer::Mode::Off);
}

void PropEditor::ClearSelection(bool commit) {
  // Read before EndSelection, while selectionpic still tells whether a floating piece was there to
  // commit.
  const bool dropped = commit && selectionpic;
  EndSelection(commit);
  SetSelection(false);
  if (dropped) Canvas1()->Invalidate(false);
  UpdateDisplay(true);
}

void PropEditor::SelectionTimer_Action() {
  Canvas2()->Invalidate(false);
  // The dash phase runs from 0 to 7 and wraps, which moves the outline one step per tick.
  selectinc = uint8_t((selectinc + 1) % 8);
}

// ---- the tools

void PropEditor::pickAt(int64_t px, int64_t py) {
  const fw::Color c = prop->Pixel(px, py)->RBcolor();
  // The pen colour lives in Pref and not in the window, so the swatch has to be told to redraw.
  Pref::editpencolor = Get8BitColor(c);
  ForeColor()->Invalidate(false);
}

bool PropEditor::Canvas2_MouseDown(int64_t x, int64_t y, bool contextual) {
  if (!prop) return false;
  const bool control = fw::Keyboard::AsyncControlKey();
  // Tested ahead of the other tools, so holding Space scrolls whichever tool is chosen. In this
  // mode lastx and lasty hold canvas points, where the drawing tools keep prop pixels.
  if (spaceHeld() || tool == 7) {
    lastx = x, lasty = y;
    lastSH = ScrollBarH()->Value(), lastSV = ScrollBarV()->Value();
    return true;
  }
  const int64_t px = GetRelativeX(x), py = GetRelativeY(y);
  if (tool == 5) {
    const int64_t L = SelL(), T = SelT();
    if (InSelection(px, py)) {
      // Keeps where inside the selection it was grabbed. With the left edge at 10 and a press at
      // 14, lastx is 4; a drag to 20 then puts the edge at 16.
      lastx = px - L, lasty = py - T;
      // The pixels are lifted once, at the first press inside; later presses move the same
      // floating piece. The check box supplies the flag that Cut sets and Copy leaves false.
      if (!selectionpic) selectionpic = PicFromSelection(cutselection()->Value());
    } else {
      // The old selection is committed before its corners are overwritten. The new one starts with
      // no area, and the release drops it if no drag widens it.
      ClearSelection(true);
      selectionx1 = selectionx2 = boundryX(px);
      selectiony1 = selectiony2 = boundryY(py);
    }
    SetSelection(true);
    return true;
  }
  if (tool == 8) {
    Zoom(!(contextual || fw::Keyboard::AsyncAltKey()));
    // The buffer's size depends on magnify, so it is made anew as soon as the zoom has changed.
    UpdateBuffer();
    Canvas2()->Invalidate(false);
    return false;
  }
  // Control turns the pencil and the bucket into the eyedropper. No undo step is saved, since the
  // prop does not change.
  if (tool == 6 || ((tool == 1 || tool == 4) && control)) {
    pickAt(px, py);
    return true;
  }
  if (tool == 4) {
    // Saved before the fill, so that Undo has the picture as it was. The fill is finished within
    // the press, hence the full update here and not at a release.
    saveundo();
    MacFloodFillPaint(px, py, false, filltolerance()->intValue(), Pref::editpencolor);
    UpdateDisplay(true);
    return false;
  }
  if (tool == 3) {
    saveundo();
    if (flooderase()->Value()) {
      MacFloodFillPaint(px, py, true, filltolerance()->intValue(), Pref::editpencolor);
      UpdateDisplay(true);
      return false;
    }
    lastx = px, lasty = py;
    PreparePen(pensizedial()->intValue(), true, fw::Color(), penantialias()->Value());
    // Marks the pressed pixel at once. Canvas2_MouseDrag ignores movement within one pixel, so a
    // plain click would otherwise leave nothing.
    PutPixel(px, py, true, fw::Color());
    Canvas1()->Invalidate(false);
    Canvas2()->Invalidate(false);
    return true;
  }
  if (tool == 1) {
    saveundo();
    lastx = px, lasty = py;
    PreparePen(pensizedial()->intValue(), false, Pref::editpencolor, penantialias()->Value());
    if (fw::Keyboard::AsyncShiftKey()) {
      // The end point stays in canvas coordinates and is converted at each paint; lastx and lasty
      // remain the line's start until the release draws it.
      straightLineX = x, straightLineY = y;
      straightlineMode = true;
    } else {
      PutPixel(px, py, false, Pref::editpencolor);
    }
    Canvas1()->Invalidate(false);
    Canvas2()->Invalidate(false);
    return true;
  }
  return false;
}

void PropEditor::Canvas2_MouseDrag(int64_t x, int64_t y) {
  if (!prop) return;
  SetCursor(0, 0);
  // Comes first, so Space or Control pressed halfway does not turn a straight line into a scroll
  // or a pick.
  if (straightlineMode) {
    straightLineX = x, straightLineY = y;
    Canvas2()->Invalidate(false);
    return;
  }
  if (tool == 7 || spaceHeld()) {
    dontupdate = true;
    // The content follows the pointer: pressed at 100 with the bar at 40 and dragged to 70, the
    // bar goes to 100 - 70 + 40 = 70. The flag around the two calls leaves a single repaint for
    // both bars.
    ScrollBarH()->SetValue(lastx - x + lastSH);
    ScrollBarV()->SetValue(lasty - y + lastSV);
    dontupdate = false;
    Canvas2()->Invalidate(false);
    return;
  }
  const int64_t px = GetRelativeX(x), py = GetRelativeY(y);
  if (tool == 6 || fw::Keyboard::AsyncControlKey()) {
    pickAt(px, py);
    // Moves the start along, so a pencil stroke resumed once Control is let go does not jump back
    // to its old point.
    lastx = px, lasty = py;
    return;
  }
  if (tool == 5) {
    // A floating piece keeps its width and height and moves by the grab offset; without one, the
    // drag stretches the second corner.
    if (selectionpic) {
      const int64_t w = SelR() - SelL(), h = SelB() - SelT();
      selectionx1 = px - lastx, selectiony1 = py - lasty;
      selectionx2 = selectionx1 + w, selectiony2 = selectiony1 + h;
    } else {
      selectionx2 = boundryX(px), selectiony2 = boundryY(py);
    }
    Canvas2()->Invalidate(false);
    return;
  }
  if (tool == 1 || tool == 3) {
    // At zoom 8 a pixel covers 8 by 8 canvas points, so many mouse events land on the same one and
    // need no new segment.
    if (px == lastx && py == lasty) return;
    Stroke(lastx, lasty, px, py, pensizedial()->intValue(), tool == 3, Pref::editpencolor);
    Canvas2()->Invalidate(false);
    Canvas1()->Invalidate(false);
    lastx = px, lasty = py;
  }
}

void PropEditor::Canvas2_MouseUp(int64_t x, int64_t y) {
  if (!prop) return;
  if (straightlineMode) {
    straightlineMode = false;
    // The preview was drawn on a copy; this call changes the prop itself, before lastx and lasty
    // are reset below.
    StraightLine(lastx, lasty, GetRelativeX(x), GetRelativeY(y));
  }
  lastx = lasty = -10000;
  if (selectionx1 == selectionx2 || selectiony1 == selectiony2) ClearSelection(true);
  // Done before UpdateDisplay, so the repaint shows the snapped colours.
  if (legacy8bit && tool >= 1 && tool <= 3) snapTo8Bit();
  UpdateDisplay(true);
  // Gives the canvas the keyboard, so that Delete and Backspace reach Canvas2_KeyDown.
  Canvas2()->SetFocus();
}

void PropEditor::Canvas2_MouseMove(int64_t x, int64_t y) { SetCursor(GetRelativeX(x), GetRelativeY(y)); }

bool PropEditor::Canvas2_MouseWheel(int64_t deltaY) {
  auto bar = fw::Keyboard::AsyncShiftKey() ? ScrollBarH() : ScrollBarV();
  // The step grows with the zoom: a delta of 3 at zoom 8 moves 48 buffer pixels, which is 6 prop
  // pixels, as at any other zoom.
  bar->SetValue(bar->Value() + deltaY * magnify * 2);
  return true;
}

bool PropEditor::Canvas2_KeyDown(const std::string&) {
  const auto held = [](int i) {
    // The key text passed in is ignored; the state of the configured key is read instead, and a
    // code of 0 counts as not held.
    const auto code = Globals::Keys[size_t(i)];
    return code != 0 && fw::Keyboard::AsyncKeyDown(code);
  };
  if (held(Globals::kDelete) || held(Globals::kBackspace)) {
    EditDelete();
    return true;
  }
  return false;
}

void PropEditor::Timer1_Action() {
  const bool held = fw::Keyboard::AsyncShiftKey() || fw::Keyboard::AsyncControlKey() || spaceHeld();
  // Modifier keys can change without a mouse move, so the cursor is polled. mReset stays true for
  // one tick after the keys are let go, which gives a last SetCursor to restore the tool's cursor;
  // later ticks do nothing.
  if (held || mReset) {
    mReset = held;
    SetCursor(0, 0);
  }
}
