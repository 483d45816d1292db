// The animation editor's 220-pixel preview and its timeline strip.
#include <algorithm>

#include "core/Pref.h"
#include "graphics/AnimFrames.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropInfo.h"
#include "props/PropSmileys.h"
#include "room/TheRoom.h"
#include "room/model/UserInfo.h"
#include "windows/animedit/AnimFramesState.h"

// Composes the 220-pixel preview into displaypic and paints the timeline strip. showFrame first
// brings currentFrame into the trim range, then draws from back to front: ground, smiley, frame
// with its onion neighbours, border, overlays and guides, nametag. drawTimeline shows either one
// cell per frame or, in video mode, the chosen window within the video's duration.
// seekFromTimelineX turns a strip position back into a frame index and goes through showFrame, so
// the trim range applies there too.
std::shared_ptr<MyPicture> AnimFramesState::applyFrameZoomPan(const std::shared_ptr<MyPicture>& frame) const {
  return AnimFrames::ApplyFrameZoomPan(frame, ctl.sldZoom2, ctl.sldPanX2, ctl.sldPanY2, mBaseOffsetX, mBaseOffsetY);
}

// Tries the current user's own smiley first, then the stock one, and falls back to a new 44 by 44
// picture, so each missing link in the chain just leads to the next choice.
std::shared_ptr<MyPicture> AnimFramesState::CurrentSmiley() const {
  if (auto main = MainIfOpen()) {
    if (auto room = main->currentroom) {
      if (auto user = room->currentUser) {
        if (user->Smiley && user->Smiley->PROP) {
          return std::make_shared<MyPicture>(user->Smiley->PROP, GdiPlus::Format32bppARGB);
        }
      }
    }
  }
  auto face = PropM::GetSmiley(0, 0);
  if (face && face->Width != 0) return face;
  return MyPicture::New(44, 44, GdiPlus::Format32bppPARGB);
}

void AnimFramesState::showFrame() {
  if (allFrames.empty() || windowClosed) return;
  // Both corrections lead to trimStart, not to the nearer end: with a trim of 2 to 5, position 6
  // becomes 2 and so does position 0.
  if (currentFrame > trimEnd) currentFrame = trimStart;
  if (currentFrame < trimStart) currentFrame = trimStart;
  const auto frame = currentFrame < int64_t(allFrames.size()) ? allFrames[size_t(currentFrame)] : nullptr;
  displaypic = MyPicture::New(kPreviewSide, kPreviewSide, GdiPlus::Format32bppARGB);
  auto g = displaypic->Graphics();
  g->FillColor(255, fw::Color::RGB(192, 192, 192));
  g->FillRect(0, 0, kPreviewSide, kPreviewSide);
  if (ctl.chkHead) {
    auto face = CurrentSmiley();
    // 88 is (220 - 44) / 2, which centres the 44-pixel face.
    if (face && face->Width >= 1 && face->Height >= 1) g->DrawPicture(false, face, 88, 88, 44, 44, 0, 0, 0, 0);
  }
  if (frame) {
    // The placement is worked out once, from the current frame. drawAt uses it for the onion
    // neighbours as well, so a neighbour of another size is scaled into the same box and lines up.
    const AnimFrames::Placement p = AnimFrames::PreviewPlacement(frame->Width, frame->Height, ctl.sldZoom2,
                                                                 ctl.sldPanX2, ctl.sldPanY2, mBaseOffsetX, mBaseOffsetY);
    auto drawAt = [&](const std::shared_ptr<MyPicture>& pic, float opacity) {
      if (pic->Width == p.w && pic->Height == p.h) {
        // Unscaled (every playback tick at zoom 100): the frame itself, its opacity lent.
        const float was = pic->Opacity();
        pic->SetOpacity(opacity);
        g->DrawPicture(false, pic, p.x, p.y, 0, 0, 0, 0, 0, 0);
        // The picture is the very object held in allFrames, so its own opacity must come back;
        // otherwise the lent value would stay with the frame.
        pic->SetOpacity(was);
        return;
      }
      auto scaled = pic->Resize(p.w, p.h, 7, true);
      if (!scaled) return;
      scaled->SetOpacity(opacity);
      g->DrawPicture(false, scaled, p.x, p.y, 0, 0, 0, 0, 0, 0);
    };
    // The base opacity is held between 20% and 100%, so a slider value of 10 still draws at 0.2.
    drawAt(frame, std::clamp(float(ctl.sldOpacityBase) / 100.0f, 0.2f, 1.0f));
    if (showOnion && allFrames.size() >= 2 && trimStart < trimEnd) {
      const int64_t last = int64_t(allFrames.size()) - 1;
      // The neighbours wrap inside the trim range, not the whole set: with a trim of 2 to 5 and
      // position 5, prev is 4 and next is 2. They are drawn over the current frame at 0.3.
      int64_t prev = currentFrame - 1;
      if (prev < trimStart) prev = trimEnd;
      int64_t next = currentFrame + 1;
      if (next > trimEnd) next = trimStart;
      for (int64_t i : {prev, next}) {
        if (i >= 0 && i <= last && allFrames[size_t(i)]) drawAt(allFrames[size_t(i)], 0.3f);
      }
    }
  }
  g->LineColor(255, fw::Color::RGB(0, 0, 0));
  g->LineWidth(1);
  g->DrawRect(0, 0, kPreviewSide, kPreviewSide);
  drawOverlaysOnPreview();
  if (ctl.chkShowNametag) {
    std::string name = Pref::nametext();
    if (name.empty()) name = "Nickname";
    int64_t size = Pref::nametagfontsize;
    if (size < 9) size = 12;
    g->TextFont = Pref::nametagfontmenu.empty() ? "Arial" : Pref::nametagfontmenu;
    g->TextSize = float(size);
    g->bold = Pref::nametagboldbevel;
    const float tw = g->StringSize(name, 0, 0)[0];
    // Centres the text on x = 110 by its measured width: a name 60 pixels wide starts at 80. With
    // size 12 the top is at 126.
    const int64_t x0 = 110 - int64_t(tw / 2), y0 = 132 - size / 2;
    g->FillColor(255, fw::Color::RGB(0, 0, 0));
    // Four black copies, one pixel off along each diagonal, form an outline that keeps the name
    // readable on any ground.
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
      g->DrawString(name, float(x0 + dx), float(y0 + dy), 0, 0);
    }
    g->FillColor(255, Pref::nametagcustomcolor ? Pref::nametagtextcolor : fw::Color::RGB(255, 255, 255));
    g->DrawString(name, float(x0), float(y0), 0, 0);
    g->bold = false;
  }
  // The label counts within the trim range and from 1: frame 3 in a trim of 2 to 5 reads "2/4".
  View().SetControlText("lblCurrentFrame", std::to_string(currentFrame - trimStart + 1) + "/" +
                                               std::to_string(trimEnd - trimStart + 1));
  View().RepaintControl("canvasPreview", false);
  if (paintMode && PaintPanelAlive()) View().RefreshPaintPane();
  RefreshEditPanel();
}

void AnimFramesState::drawOverlaysOnPreview() {
  if (!displaypic) return;
  auto g = displaypic->Graphics();
  if (!g) return;
  for (const auto& o : overlays) {
    if (o) o->DrawOntoAtFrame(*g, kPreviewSide, kPreviewSide, currentFrame, 1.0f);
  }
  if (HasValidSelection()) {
    const OverlayItem& sel = *overlays[size_t(selectedOverlay)];
    // The selection frame stands 4 pixels outside the layer's half size on each side.
    const int64_t r = sel.GetHalfSize(kPreviewSide) + 4;
    g->LineColor(255, fw::Color::RGB(0, 170, 255));
    g->LineWidth(2);
    // Layer positions are fractions of the preview side, so x = 0.5 gives a centre at pixel 110.
    g->DrawRect(int64_t(double(sel.x) * 220) - r, int64_t(double(sel.y) * 220) - r, 2 * r, 2 * r);
    g->LineWidth(1);
  }
  if (showGrid) {
    g->LineColor(140, fw::Color::RGB(128, 128, 128));
    g->LineWidth(1);
    for (int64_t k = 22; k < 220; k += 22) {
      g->DrawLine(k, 0, k, 220);
      g->DrawLine(0, k, 220, k);
    }
    g->LineColor(200, fw::Color::RGB(255, 0, 0));
    g->DrawLine(104, 110, 116, 110);
    g->DrawLine(110, 104, 110, 116);
  }
  if (showThirds) {
    g->LineColor(180, fw::Color::RGB(0, 204, 204));
    g->LineWidth(1);
    // 220 / 3 and 440 / 3, rounded to whole pixels.
    for (int64_t k : {73, 147}) {
      g->DrawLine(k, 0, k, 220);
      g->DrawLine(0, k, 220, k);
    }
  }
  if (showSafeArea) {
    g->LineColor(200, fw::Color::RGB(255, 170, 0));
    g->LineWidth(1);
    // Leaves a tenth of the side, 22 pixels, free at each edge.
    g->DrawRect(22, 22, 176, 176);
  }
}

// Also rejects an empty slot in the list, which lets callers dereference the selected overlay
// without a check of their own.
bool AnimFramesState::HasValidSelection() const {
  return selectedOverlay >= 0 && selectedOverlay < int64_t(overlays.size()) && overlays[size_t(selectedOverlay)];
}

void AnimFramesState::drawTimeline(fw::Graphics& g) {
  const int64_t W = int64_t(g.Width()), H = int64_t(g.Height());
  if (!videoMode) {
    const int64_t N = int64_t(allFrames.size());
    if (N == 0) return;
    g.SetForeColor(fw::Color::RGB(224, 224, 224));
    g.FillRect(0, 0, double(W), double(H));
    // The cell width stays fractional and each left edge is cut to a pixel on its own, so rounding
    // does not add up along the strip. With 640 pixels and 100 frames a cell is 6.4 wide; cell 3
    // starts at 19 and is 5 wide, leaving a gap before the next at 25.
    const double cell = double(W) / double(N);
    for (int64_t i = 0; i < N; ++i) {
      g.SetForeColor(i >= trimStart && i <= trimEnd ? fw::Color::RGB(68, 136, 204) : fw::Color::RGB(136, 136, 136));
      g.FillRect(double(int64_t(double(i) * cell)), 0, double(int64_t(std::max(1.0, cell - 1))), double(H));
    }
    g.SetForeColor(fw::Color::RGB(255, 0, 0));
    // At least 2 pixels wide, so the position can still be seen when many frames make the cells
    // narrower than that.
    g.FillRect(double(int64_t(double(currentFrame) * cell)), 0, std::max(2.0, cell), double(H));
    g.SetPenSize(2);
    g.SetForeColor(fw::Color::RGB(0, 204, 0));
    // The end marker uses trimEnd + 1 to stand at the right edge of the last kept cell instead of
    // its left.
    for (int64_t a : {int64_t(double(trimStart) * cell), int64_t(double(trimEnd + 1) * cell)}) {
      g.DrawLine(double(a), 0, double(a), double(H));
    }
    g.SetPenSize(1);
    if (HasValidSelection()) {
      g.SetForeColor(fw::Color::RGB(255, 204, 0));
      for (const auto& k : overlays[size_t(selectedOverlay)]->keyframes) {
        const double c = double(int64_t(double(k.frameIdx) * cell + cell / 2));
        g.DrawLine(c - 4, 4, c, 0);
        g.DrawLine(c, 0, c + 4, 4);
        g.DrawLine(c + 4, 4, c, 8);
        g.DrawLine(c, 8, c - 4, 4);
      }
    }
    return;
  }
  g.SetForeColor(fw::Color::RGB(136, 136, 136));
  g.FillRect(0, 0, double(W), double(H));
  if (videoDurationMs <= 0) return;
  int64_t start = 0, end = videoDurationMs;
  if (!ctl.chkFitToDuration) {
    // The slider counts steps of 100 ms: a value of 25 starts the window at 2500 ms. The end is
    // cut off at the video's duration.
    start = ctl.sldVideoWindow * 100;
    end = std::min(videoDurationMs, start + videoWindowMs);
  }
  const auto xAt = [&](int64_t t) { return int64_t(double(W * t) / double(videoDurationMs)); };
  const int64_t xs = xAt(start), xe = xAt(end);
  g.SetForeColor(fw::Color::RGB(68, 136, 204));
  g.FillRect(double(xs), 0, double(xe - xs), double(H));
  g.SetPenSize(2);
  g.SetForeColor(fw::Color::RGB(0, 204, 0));
  g.DrawLine(double(xs), 0, double(xs), double(H));
  g.DrawLine(double(xe), 0, double(xe), double(H));
  g.SetForeColor(fw::Color::RGB(255, 255, 255));
  g.SetTextSize(8);
  // A tick falls every 5 seconds, but a label only on every second tick, at 0s, 10s, 20s and so
  // on.
  for (int64_t t = 0; t <= videoDurationMs; t += 5000) {
    const int64_t x = xAt(t);
    g.DrawLine(double(x), double(H - 6), double(x), double(H));
    if (t % 10000 == 0) g.DrawString(std::to_string(t / 1000) + "s", double(x + 2), 10);
  }
}

void AnimFramesState::seekFromTimelineX(int64_t x) {
  const int64_t N = int64_t(allFrames.size());
  if (N == 0) return;
  const int64_t Wc = View().TimelineWidth();
  if (Wc <= 0) return;
  // At x = 320 on a 640-pixel strip with 10 frames this gives frame 5. The clamp covers positions
  // beyond either edge, including x = 640, which would give 10.
  const int64_t i = std::clamp<int64_t>(int64_t(double(x * N) / double(Wc)), 0, N - 1);
  // Stops playback but keeps its period, so the timer does not carry the position away from the
  // chosen frame.
  View().SetAnimTimer(AnimFramesView::kKeep, false);
  currentFrame = i;
  updateInfo();
  showFrame();
  View().RepaintControl("canvasTimeline", false);
}
