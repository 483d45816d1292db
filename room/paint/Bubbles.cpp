/*
 * Admits, draws, times and retires one chat bubble. BUBBLEdrawOK lets a waiting bubble in when no
 * fully opaque, non-persistent one is in its way, starts its timer, has BubbleMac render the
 * picture and marks the area for painting. When the timer fires, Event_Action starts the dimming
 * of a persistent bubble, or takes another kind out of the room's list and lets the room try the
 * waiting ones. A null image marks a bubble as still waiting, and a null parentroom, as Detach
 * leaves it, stops the methods that need the room.
 */
#include "room/paint/Bubbles.h"

#include <algorithm>
#include <cmath>

#include "core/Declares.h"
#include "core/Pref.h"
#include "graphics/MyGraphics.h"
#include "room/EmoticonTextHooks.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropInfo.h"
#include "room/TheRoom.h"
#include "room/session/SessionHooks.h"

namespace {
// Two rectangles share a pixel; touching edges do not count.
bool Overlap(int64_t ax, int64_t ay, int64_t aw, int64_t ah, int64_t bx, int64_t by, int64_t bw, int64_t bh) {
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}
}  // namespace

void Bubbles::ApplyBubbleTextSettings(MyGraphics& g, bool italic) {
  g.TextFont = Pref::speechfontmenu;
  g.TextSize = float(Pref::speechfontsize);
  g.bold = Pref::bubbleboldtext;
  g.italic = italic;
  g.Underline = false;
  g.Strikeout = false;
  g.wrap = true;
  g.center = Pref::bubblecentertext ? 1 : 0;
}

fw::Color Bubbles::TextColorFor(fw::Color body) {
  // The limit is about half of 765, the sum for white: (200, 150, 40) sums to 390 and gets black
  // text, (100, 100, 100) to 300 and gets white.
  const int sum = int(body.red) + int(body.green) + int(body.blue);
  return sum > 382 ? fw::Color::RGB(0, 0, 0) : fw::Color::RGB(255, 255, 255);
}

void Bubbles::Detach() {
  SetRunMode(Mode::Off);
  owner.reset();
  parentroom = nullptr;
}

bool Bubbles::BUBBLEdrawOK() {
  if (!parentroom) return false;
  auto& list = parentroom->bubble;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const auto& o = *it;
    // Bubbles that are waiting, dimmed or persistent do not hold this one back.
    if (!o || o.get() == this || !o->image || o->image->Opacity() != 1.0f || o->Has(kPersistent)) continue;
    // The trimmed sizes let neighbours meet slightly: a bubble 100 wide at x 0 does not block one
    // at x 99.
    if (Overlap(x, y, width - 1, height - 3, o->x, o->y, o->width - 1, o->height - 3)) return false;
  }
  // The life starts here, with the period LayOutBubble has set. Create then fills image, which
  // takes the bubble out of the waiting ones.
  SetRunMode(Mode::Single);
  Create();
  BUBBLEdrawPrep();
  // Marked, not painted: a burst of chat lines then costs one paint per flush period.
  parentroom->StartPaintFlushTimer();
  SpeakAloud();
  return true;
}

void Bubbles::BUBBLEdrawPrep() {
  if (!image || !parentroom) return;
  auto& r = *parentroom;
  r.paintrect(x, y, width, height, false);
  // Below full opacity the body is all that gets marked; thought trail and tail are left out.
  if (image->Opacity() != 1.0f) return;
  if (Has(kThought) && !Has(kShout) && !Has(kPersistent)) {
    r.paintrect(left ? originx - 28 : originx + 5, originy - 14, 35, 21, false);
  } else if (tailPoly.size() >= 2) {
    // Bounding box of the tail's x, y pairs. Points (140, 58), (140, 66), (117, 55) give a box at
    // 117, 55 of 24 by 11.
    int64_t minX = 999999999, minY = 999999999, maxX = 0, maxY = 0;
    for (size_t i = 0; i + 1 < tailPoly.size(); i += 2) {
      minX = std::min(minX, tailPoly[i]);
      maxX = std::max(maxX, tailPoly[i]);
      minY = std::min(minY, tailPoly[i + 1]);
      maxY = std::max(maxY, tailPoly[i + 1]);
    }
    r.paintrect(minX, minY, maxX - minX + 1, maxY - minY, false);
  }
}

void Bubbles::Event_Action() {
  SetRunMode(Mode::Off);
  if (!parentroom) return;
  // A local reference, because parentroom is cleared below while the room is still needed for the
  // admission pass and the repaint.
  TheRoom& r = *parentroom;
  // A persistent bubble stays in the list; the animator lowers its opacity and stops at 0.7.
  if (Has(kPersistent)) {
    fading = true;
    r.StartBubbleAnimator();
    return;
  }
  // Has to come before parentroom is cleared, or BUBBLEdrawPrep would return without marking the
  // area.
  BUBBLEdrawPrep();
  auto self = std::find_if(r.bubble.begin(), r.bubble.end(), [this](auto& b) { return b.get() == this; });
  std::shared_ptr<Bubbles> keep;  // this object lives to the end of its own tick
  if (self != r.bubble.end()) {
    keep = *self;
    owner.reset();
    parentroom = nullptr;
    r.bubble.erase(self);
  }
  // With this bubble gone from the list, those it blocked can be shown.
  r.BubbleAdmissionPass();
  r.PAINTROOMAtMostOncePerPeriod();
}

void Bubbles::Create() { BubbleMac(); }

int64_t Bubbles::Xbounds(int64_t atX, int64_t extent) const {
  const int64_t w = parentroom && parentroom->CurrentBG ? parentroom->CurrentBG->Width() : 0;
  // Holds the right edge alone: an extent of 140 at x 400 on a background 500 wide moves to 360.
  return atX + extent > w ? w - extent : atX;
}

int64_t Bubbles::Ybounds(int64_t atY, int64_t extent) const {
  // Centres the extent on atY, then keeps it 4 from the top and 33 from the bottom. On a
  // background 400 high, an extent of 60 at atY 380 gives 350, cut to 307.
  const int64_t t = atY - extent / 2;
  if (t < 4) return 4;
  const int64_t h = parentroom && parentroom->CurrentBG ? parentroom->CurrentBG->Height() : 0;
  return t > h - extent - 33 ? h - extent - 33 : t;
}

std::shared_ptr<fw::Picture> Bubbles::DimmedImagePic(float opacity) {
  if (!image || !image->mNativePic) return nullptr;
  // Rounding lets close opacities such as 0.68 and 0.73 share one copy. A single copy is held, so
  // another tenth replaces it.
  const float q = float(std::round(std::clamp(double(opacity), 0.0, 1.0) * 10.0) / 10.0);
  if (mDimmedImagePic && std::fabs(mDimmedImageOpacity - q) < 0.001f) return mDimmedImagePic;
  mDimmedImagePic = PropInfo::BuildDimmedPicture(image->mNativePic, q);
  mDimmedImageOpacity = q;
  return mDimmedImagePic;
}

void Bubbles::BubbleMacShapeRounded(fw::Graphics& pic, fw::Graphics* mask, int64_t w, int64_t h) {
  // BubbleMac hands the mask over filled with white; black goes where the shadow and the body will
  // be, so mask and picture share one outline.
  if (mask) {
    mask->SetForeColor(fw::Color::RGB(0, 0, 0));
    mask->FillRoundRect(1, 1, double(w - 5), double(h - 4), 19, 19);
    mask->FillRoundRect(0, 0, double(w - 5), double(h - 5), 19, 19);
  }
  const fw::Color shade = Shade();
  pic.SetForeColor(bcolor);
  // Filling the whole area with the body colour gives the smoothed edges that colour to blend
  // with.
  pic.FillRect(0, 0, double(w), double(h));
  pic.SetForeColor(shade);
  pic.FillRoundRect(1, 1, double(w - 5), double(h - 4), 19, 19);
  pic.SetForeColor(bcolor);
  pic.FillRoundRect(0, 0, double(w - 5), double(h - 5), 19, 19);
}

void Bubbles::SpanFill(fw::Graphics& pic, fw::Graphics* mask, const std::vector<int64_t>& xs,
                       const std::vector<int64_t>& ys, int64_t h) {
  const size_t n = xs.size();
  std::vector<double> cross;
  for (int64_t row = 0; row < h; ++row) {
    cross.clear();
    for (size_t v = 0; v < n; ++v) {
      const int64_t xa = xs[v], ya = ys[v], xb = xs[(v + 1) % n], yb = ys[(v + 1) % n];
      // The half-open test counts a corner once where the outline passes through it and skips
      // level edges, so crossings come in pairs and yb - ya is never zero below. The edge from (0,
      // 0) to (10, 20) crosses row 5 at 2.5.
      if ((ya <= row && row < yb) || (yb <= row && row < ya))
        cross.push_back(double(xa) + double((xb - xa) * (row - ya)) / double(yb - ya));
    }
    if (cross.size() < 2) continue;
    std::sort(cross.begin(), cross.end());
    // Taken two by two, the sorted crossings bound the inside; the stretch between one pair and
    // the next is a gap and stays unpainted.
    for (size_t k = 0; k + 1 < cross.size(); k += 2) {
      if (mask) mask->DrawLine(cross[k], double(row), cross[k + 1], double(row));
      pic.DrawLine(cross[k], double(row), cross[k + 1], double(row));
    }
  }
}

void Bubbles::BubbleMacShapeSpikey(fw::Graphics& pic, fw::Graphics* mask, int64_t w, int64_t h) {
  // About one spike for each 12 pixels of the side between the corners: w 200 leaves 168, so 14
  // spikes of 12. At least two, because lean divides by count - 1.
  const int64_t nx = std::max<int64_t>(2, int64_t(double(w - 32) / 12));
  const int64_t ny = std::max<int64_t>(2, int64_t(double(h - 36) / 12));
  const int64_t dx = int64_t(double(w - 32) / double(nx)), dy = int64_t(double(h - 36) / double(ny));
  std::vector<int64_t> xs, ys;
  // Shifts the tips outward from the middle of a side: three spikes get -10, 0 and 10.
  auto lean = [](int64_t index, int64_t count) { return 20.0 * double(index) / double(count - 1) - 10; };
  // The outline runs clockwise from the top left, each step adding an outer tip and then the
  // valley 16 further in. The order matters, since SpanFill joins neighbouring points.
  for (int64_t j = 0; j < nx; ++j) {
    xs.push_back(int64_t(double(16 + j * dx) + double(dx) / 2 + lean(j, nx)));
    ys.push_back(0);
    xs.push_back(16 + (j + 1) * dx);
    ys.push_back(16);
  }
  for (int64_t i = 0; i < ny; ++i) {
    xs.push_back(w);
    ys.push_back(int64_t(double(16 + i * dy) + double(dy) / 2 + lean(i, ny)));
    xs.push_back(w - 16);
    ys.push_back(16 + (i + 1) * dy);
  }
  for (int64_t j = 0; j < nx; ++j) {
    // This side is walked from right to left, so the index is reversed to keep the tips leaning
    // towards the nearer corner; the left side below does the same.
    xs.push_back(int64_t(double(w - 16 - j * dx) - double(dx) / 2 + lean(nx - 1 - j, nx)));
    ys.push_back(h - 4);
    xs.push_back(w - 16 - (j + 1) * dx);
    ys.push_back(h - 20);
  }
  for (int64_t k = 0; k < ny; ++k) {
    xs.push_back(0);
    ys.push_back(int64_t(double(h - 20 - k * dy) - double(dy) / 2 + lean(ny - 1 - k, ny)));
    xs.push_back(16);
    ys.push_back(h - 20 - (k + 1) * dy);
  }
  if (mask) mask->SetForeColor(fw::Color::RGB(0, 0, 0));
  pic.SetTransparency(0);
  pic.SetForeColor(Shade());
  // The shadow is the same outline one pixel right and down. It is filled first, so the body
  // covers all but its edge.
  std::vector<int64_t> sx(xs), sy(ys);
  for (auto& v : sx) ++v;
  for (auto& v : sy) ++v;
  SpanFill(pic, mask, sx, sy, h);
  pic.SetForeColor(bcolor);
  SpanFill(pic, mask, xs, ys, h);
}

void Bubbles::BubbleMacShapeThought(fw::Graphics& pic, fw::Graphics* mask, int64_t w, int64_t h) {
  std::vector<std::pair<int64_t, int64_t>> circles;
  int64_t k = 0;
  // Circles 16 wide stand 13 apart so that they overlap into a cloudy edge, alternate ones a pixel
  // off. A width of 60 puts them at 10, 23 and 36.
  for (int64_t cx = 10; cx <= w - 21; cx += 13, ++k) circles.push_back({ cx, k % 2 ? 1 : 2 });
  k = 0;
  for (int64_t cx = 10; cx <= w - 21; cx += 13, ++k) circles.push_back({ cx, h - 23 + (k % 2) });
  k = 0;
  for (int64_t cy = 8; cy <= h - 24; cy += 13, ++k) circles.push_back({ w - 21 + (k % 2), cy });
  k = 0;
  for (int64_t cy = 8; cy <= h - 24; cy += 13, ++k) circles.push_back({ 3 + (k % 2), cy });
  const int64_t rw = w - 15, rh = h - 17;
  auto body = [&](fw::Graphics& g, int64_t off) {
    for (auto& c : circles) g.FillOval(double(c.first + off), double(c.second + off), 16, 16);
    if (rw > 0 && rh > 0) g.FillRoundRect(double(7 + off), double(7 + off), double(rw), double(rh), 19, 19);
  };
  if (mask) {
    mask->SetForeColor(fw::Color::RGB(0, 0, 0));
    body(*mask, 1);
    body(*mask, 0);
  }
  pic.SetForeColor(Shade());
  body(pic, 1);
  pic.SetForeColor(bcolor);
  body(pic, 0);
}

fw::Color Bubbles::Shade() const {
  return fw::Color::RGB(int(bcolor.red * 0.78), int(bcolor.green * 0.78), int(bcolor.blue * 0.78));
}

void Bubbles::BubbleMac() {
  int64_t textX = 8, textY = 4;
  // The bubble's own width and height grow here, so a second call would enlarge it again.
  // BubbleAdmissionPass avoids that by trying bubbles without an image.
  if (Has(kShout)) {
    height += 4;
    textX = 25;
    textY = 21;
  } else if (Has(kThought) && !Has(kPersistent)) {
    width += 14;
    height += 15;
    textX = 14;
    textY = 11;
  }
  const int64_t w = std::max<int64_t>(1, width), h = std::max<int64_t>(1, height);
  image = MyPicture::New(w, h, GdiPlus::Format32bppPARGB);
  // A dimmed copy of an earlier picture would no longer match.
  mDimmedImagePic.reset();
  if (!image->mNativePic) return;
  auto pg = image->mNativePic->Graphics();
  pg->SetAntiAlias(true);
  auto mask = fw::Picture::New(w, h, 24);
  auto mg = mask->Graphics();
  mg->SetAntiAlias(true);
  mg->SetForeColor(fw::Color::RGB(255, 255, 255));
  mg->FillRect(0, 0, double(w), double(h));
  if (Has(kShout))
    BubbleMacShapeSpikey(*pg, mg.get(), w, h);
  else if (Has(kThought) && !Has(kPersistent))
    BubbleMacShapeThought(*pg, mg.get(), w, h);
  else
    BubbleMacShapeRounded(*pg, mg.get(), w, h);
  auto facade = image->Graphics();
  ApplyBubbleTextSettings(*facade, whisper);
  facade->FillColor(255, TextColorFor(bcolor));
  if (const auto& draw = EmoticonTextHooks::Current().DrawChatWithEmoticons)
    draw(*facade, chatstr, float(textX), float(textY), GDIwidth, GDIheight);
  else
    facade->DrawString(chatstr, float(textX), float(textY), GDIwidth, GDIheight);
  // Comes last, when both the shape and the text are on the picture.
  image->mNativePic->ApplyMask(*mask);
}

void Bubbles::SpeakAloud() {
  if (!parentroom || !Pref::MenuChecked("OptionsSpeechOn")) return;
  if (!SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(*parentroom)) return;
  bool wanted = true;
  switch (kind) {
    case 0: wanted = Pref::speechReadChat; break;
    case 1: wanted = Pref::speechReadWhispers; break;
    case 2: wanted = Pref::speechReadServerMsg; break;
    case 3: wanted = Pref::speechReadRoomMsg; break;
    // Kinds other than 0 to 3 have no setting of their own and are spoken.
    default: break;
  }
  if (!wanted) return;
  // An over-long text is not spoken at all rather than cut.
  if (Pref::speechMaxLength > 0 && fw::String::Len(chatstr) > Pref::speechMaxLength) return;
  // The test for an owner keeps an ownerless message from passing as one's own when currentUser is
  // null too.
  if (!Pref::speechReadOwn && owner && owner == parentroom->currentUser) return;
  Declares::SpeakText(chatstr, true);
}
