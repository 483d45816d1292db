// The edit canvas: the checkerboard, the decoration alone or around a sample name tag,
// the selected layer's frame; presses pick and drag layers or pan the background, the
// wheel scales a layer or zooms the background.
#include <algorithm>
#include <cmath>

#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ListBox.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "ui/ThemedCheckBox.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"
#include "windows/decorations/DecorationEditor.h"

using namespace DecorationDesign;

namespace {

constexpr int64_t kTile = 8;
constexpr fw::Color kLight = fw::Color::RGB(232, 232, 232);
constexpr fw::Color kDark = fw::Color::RGB(200, 200, 200);
constexpr fw::Color kFrame = fw::Color::RGB(45, 120, 255);

// Any link in the chain may be missing: no main window, no room, no user, no tag or one without
// area. Each case returns null, and cnvEdit_Paint then writes the sample nickname as text.
std::shared_ptr<fw::Picture> ownTag() {
  auto main = MainIfOpen();
  auto room = main ? main->currentroom : nullptr;
  auto user = room ? room->currentUser : nullptr;
  if (!user || !user->tag || user->tag->Width() <= 0 || user->tag->Height() <= 0) return nullptr;
  return user->NameTag();
}

}  // namespace

void DecorationEditor::cnvEdit_Paint(fw::Graphics& g) {
  auto canvas = cnvEdit();
  double ox = 0, oy = 0, s = 0;
  fitRect(canvas->Width(), canvas->Height(), ox, oy, s);
  // The model is always 512 by 128, and s scales it to the canvas: with s at 1.5 the edit area is
  // 768 by 192.
  const int64_t W = int64_t(std::trunc(512 * s)), H = int64_t(std::trunc(128 * s));
  for (int64_t y = 0; y <= H; y += kTile)
    for (int64_t x = 0; x <= W; x += kTile) {
      // Column number plus row number, even or odd, picks the colour, so neighbouring tiles differ
      // in both directions: tile (0,0) is light, (1,0) dark, (1,1) light.
      g.SetForeColor(((x / kTile + y / kTile) % 2 == 0) ? kLight : kDark);
      g.FillRect(ox + double(x), oy + double(y), kTile, kTile);
    }
  std::shared_ptr<MyPicture> picture;
  if (mPreviewing) {
    // An index outside the composed frames leaves picture null, and the paint goes on without a
    // decoration.
    if (mPreviewFrame >= 0 && mPreviewFrame < int64_t(mPreviewPics.size())) picture = mPreviewPics[size_t(mPreviewFrame)];
  } else {
    picture = ComposeStatic(*this);
  }
  // A running preview is shown around the name tag even when the box is not ticked.
  const bool nickView = chkShowNick()->Value() || mPreviewing;
  if (!nickView) {
    if (picture)
      if (auto fitted = highQualityFit(picture, W, H)) g.DrawPicture(*fitted, std::trunc(ox), std::trunc(oy));
  } else {
    const double cw = g.Width(), ch = g.Height();
    auto tag = ownTag();
    int64_t tw = 0, th = 0;
    if (tag) {
      // The decoration will be 1.3 times the tag's height, so this makes it fill about 55 % of the
      // canvas height. A canvas 60 high gives 25; one 100 high would give 42 and is held at 28.
      th = std::clamp<int64_t>(int64_t(std::trunc(0.55 * ch / 1.3)), 12, 28);
      tw = std::max<int64_t>(tag->Width() * th / tag->Height(), 1);
    } else {
      g.SetTextFont("Arial");
      g.SetTextSize(18);
      g.SetBold(true);
      tw = int64_t(std::trunc(g.TextWidth(Strings::decoPreviewNickname())));
      th = std::max<int64_t>(int64_t(std::trunc(g.TextHeight())), 12);
    }
    const int64_t tx = int64_t(std::trunc((cw - double(tw)) / 2)), ty = int64_t(std::trunc((ch - double(th)) / 2));
    const int64_t bh = int64_t(std::trunc(double(th) * 1.3));
    // The decoration reaches 13 pixels past the tag on either side but is never narrower than
    // twice its height. A tag of 100 by 20 gives bh 26 and bw 126, placed 13 left of the tag and 3
    // above it.
    const int64_t bw = std::max<int64_t>(tw + 26, 2 * bh);
    const int64_t bx = tx + tw / 2 - bw / 2, by = ty + int64_t(std::trunc(double(th) * 0.5)) - bh / 2;
    if (picture)
      if (auto fitted = highQualityFit(picture, bw, bh)) g.DrawPicture(*fitted, double(bx), double(by));
    if (tag) {
      g.DrawPicture(*tag, double(tx), double(ty), double(tw), double(th), 0, 0, double(tag->Width()),
                    double(tag->Height()));
    } else {
      // The text is placed by its baseline, taken as a fifth of the text height above the bottom:
      // 16 below ty for a height of 20. The black copy, one pixel right and down, must be drawn
      // first so that the white one lies over it.
      const int64_t base = ty + th - int64_t(std::trunc(double(th) * 0.2));
      g.SetForeColor(fw::Color::RGB(0, 0, 0));
      g.DrawString(Strings::decoPreviewNickname(), double(tx + 1), double(base + 1));
      g.SetForeColor(fw::Color::RGB(255, 255, 255));
      g.DrawString(Strings::decoPreviewNickname(), double(tx), double(base));
    }
  }
  // The frame belongs to the plain edit view, since only there does the fitRect mapping match what
  // is drawn. A layer's x and y are fractions of the model, so 0.5 and 0.5 put the frame's centre
  // at 256, 64 before scaling.
  if (!mPreviewing && !chkShowNick()->Value())
    if (OverlayItem* layer = Selected()) {
      const double d = double(layer->GetHalfSize(512)) * s;
      const double cx = double(layer->x) * 512 * s + ox, cy = double(layer->y) * 128 * s + oy;
      g.SetForeColor(kFrame);
      g.DrawRect(cx - d, cy - d, 2 * d, 2 * d);
    }
}

bool DecorationEditor::cnvEdit_MouseDown(int64_t x, int64_t y) {
  const double t = fw::Microseconds();
  // A second press counts as double within 0.4 seconds and 6 pixels on each axis. The values are
  // then overwritten before any return, so each press is measured against the one just before it,
  // even one that missed the model.
  const bool doublePress = t - mLastClickUs < 400000 && std::abs(double(x - mLastClickX)) <= 6 &&
                           std::abs(double(y - mLastClickY)) <= 6;
  mLastClickUs = t;
  mLastClickX = x;
  mLastClickY = y;
  double mx = 0, my = 0;
  auto canvas = cnvEdit();
  if (!canvasToModel(canvas->Width(), canvas->Height(), x, y, mx, my)) return true;
  // Layers are stored bottom first, so the search runs backwards and the topmost layer under the
  // pointer wins.
  for (int64_t i = int64_t(mLayers.size()) - 1; i >= 0; --i) {
    const auto& layer = mLayers[size_t(i)];
    if (!layer || !layer->HitTest(int64_t(std::trunc(mx)), int64_t(std::trunc(my)), 512, 128)) continue;
    mSel = i;
    lstLayers()->SetListIndex(i);
    SyncLayerControls();
    mDragging = true;
    invalidate();
    return true;
  }
  mSel = -1;
  lstLayers()->SetListIndex(-1);
  // Reached only when no layer was hit. A double press puts the imported background back to its
  // cover fit; a single one starts a pan, which cnvEdit_MouseDrag carries on.
  if (mBgMode == 3 && !mPreviewing && !chkShowNick()->Value()) {
    if (doublePress) {
      mBgScale = 1.0;
      mBgOffsetX = mBgOffsetY = 0;
      mBgDragging = false;
      changed();
      return true;
    }
    mBgDragging = true;
    mBgDragStartMX = mx;
    mBgDragStartMY = my;
    mBgDragBaseOffX = mBgOffsetX;
    mBgDragBaseOffY = mBgOffsetY;
  }
  invalidate();
  return true;
}

void DecorationEditor::cnvEdit_MouseDrag(int64_t x, int64_t y) {
  double mx = 0, my = 0;
  auto canvas = cnvEdit();
  if (mBgDragging) {
    if (!canvasToModel(canvas->Width(), canvas->Height(), x, y, mx, my)) return;
    // The offset is worked out from the values kept at the press, not added up from move to move,
    // so rounding cannot pile up. With a starting offset of 10, a press at 100 and the pointer now
    // at 130, it is 40.
    mBgOffsetX = mx - mBgDragStartMX + mBgDragBaseOffX;
    mBgOffsetY = my - mBgDragStartMY + mBgDragBaseOffY;
    changed();
    return;
  }
  OverlayItem* layer = mDragging ? Selected() : nullptr;
  if (!layer || !canvasToModel(canvas->Width(), canvas->Height(), x, y, mx, my)) return;
  // The layer's centre goes to the pointer and is held inside the model: mx 256 gives 0.5, mx -20
  // gives 0.
  layer->x = float(std::clamp(mx / 512, 0.0, 1.0));
  layer->y = float(std::clamp(my / 128, 0.0, 1.0));
  changed();
}

void DecorationEditor::cnvEdit_MouseUp(int64_t, int64_t) { mDragging = mBgDragging = false; }

// A selected layer takes the wheel before the background does; false comes back when neither can
// use it. During a preview the wheel is swallowed, so the model stays as it was when the frames
// were composed.
bool DecorationEditor::cnvEdit_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY) {
  if (mPreviewing) return true;
  if (mSel >= 0 && mSel < int64_t(mLayers.size())) {
    OverlayItem* layer = mLayers[size_t(mSel)].get();
    if (!layer) return false;
    // A positive deltaY shrinks: 100 % with a delta of 3 becomes 85 %, and the result stays within
    // 10 to 600.
    layer->scalePercent = std::clamp<int64_t>(layer->scalePercent - 5 * deltaY, 10, 600);
    changed();
    return true;
  }
  if (mBgMode == 3 && (mBgPic || !mBgFrames.empty())) {
    // The same direction holds here: a delta of -1 takes a zoom of 1.0 to 1.08, within 0.1 to 8.
    mBgScale = std::clamp(mBgScale - 0.08 * double(deltaY), 0.1, 8.0);
    changed();
    return true;
  }
  return false;
}
