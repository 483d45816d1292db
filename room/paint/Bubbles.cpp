#include "room/paint/Bubbles.h"

#include <algorithm>
#include <cmath>

#include "core/Pref.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"

namespace {
// Two rectangles share a pixel; touching edges do not count.
bool Overlap(int64_t ax, int64_t ay, int64_t aw, int64_t ah, int64_t bx, int64_t by, int64_t bw, int64_t bh) {
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

std::shared_ptr<fw::Picture> FadedCopy(const std::shared_ptr<fw::Picture>& src, float opacity) {
  auto& build = RoomModelHooks::Current().BuildDimmedPicture;
  if (build) return build(src, opacity);
  auto copy = src->Copy();
  if (copy->Depth() != 32) return copy;
  uint32_t* px = copy->PixelsForWriting();
  const int64_t n = copy->Width() * copy->Height();
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t a = uint32_t(std::lround(double(px[i] >> 24) * opacity));
    px[i] = (px[i] & 0x00FFFFFFu) | (a << 24);
  }
  return copy;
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
    if (!o || o.get() == this || !o->image || o->image->Opacity() != 1.0f || o->Has(kPersistent)) continue;
    if (Overlap(x, y, width - 1, height - 3, o->x, o->y, o->width - 1, o->height - 3)) return false;
  }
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
  if (image->Opacity() != 1.0f) return;
  if (Has(kThought) && !Has(kShout) && !Has(kPersistent)) {
    r.paintrect(left ? originx - 28 : originx + 5, originy - 14, 35, 21, false);
  } else if (tailPoly.size() >= 2) {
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
  TheRoom& r = *parentroom;
  if (Has(kPersistent)) {
    fading = true;
    r.StartBubbleAnimator();
    return;
  }
  BUBBLEdrawPrep();
  auto self = std::find_if(r.bubble.begin(), r.bubble.end(), [this](auto& b) { return b.get() == this; });
  std::shared_ptr<Bubbles> keep;  // this object lives to the end of its own tick
  if (self != r.bubble.end()) {
    keep = *self;
    owner.reset();
    parentroom = nullptr;
    r.bubble.erase(self);
  }
  r.BubbleAdmissionPass();
  r.PAINTnow();
}

void Bubbles::Create() { BubbleMac(); }

int64_t Bubbles::Xbounds(int64_t atX, int64_t extent) const {
  const int64_t w = parentroom && parentroom->CurrentBG ? parentroom->CurrentBG->Width() : 0;
  return atX + extent > w ? w - extent : atX;
}

int64_t Bubbles::Ybounds(int64_t atY, int64_t extent) const {
  const int64_t t = atY - extent / 2;
  if (t < 4) return 4;
  const int64_t h = parentroom && parentroom->CurrentBG ? parentroom->CurrentBG->Height() : 0;
  return t > h - extent - 33 ? h - extent - 33 : t;
}

std::shared_ptr<fw::Picture> Bubbles::DimmedImagePic(float opacity) {
  if (!image || !image->mNativePic) return nullptr;
  const float q = float(std::round(std::clamp(double(opacity), 0.0, 1.0) * 10.0) / 10.0);
  if (mDimmedImagePic && std::fabs(mDimmedImageOpacity - q) < 0.001f) return mDimmedImagePic;
  mDimmedImagePic = FadedCopy(image->mNativePic, q);
  mDimmedImageOpacity = q;
  return mDimmedImagePic;
}

void Bubbles::BubbleMacShapeRounded(fw::Graphics& pic, fw::Graphics* mask, int64_t w, int64_t h) {
  if (mask) {
    mask->SetForeColor(fw::Color::RGB(0, 0, 0));
    mask->FillRoundRect(1, 1, double(w - 5), double(h - 4), 19, 19);
    mask->FillRoundRect(0, 0, double(w - 5), double(h - 5), 19, 19);
  }
  const fw::Color shade = fw::Color::RGB(int(bcolor.red * 0.78), int(bcolor.green * 0.78), int(bcolor.blue * 0.78));
  pic.SetForeColor(bcolor);
  pic.FillRect(0, 0, double(w), double(h));
  pic.SetForeColor(shade);
  pic.FillRoundRect(1, 1, double(w - 5), double(h - 4), 19, 19);
  pic.SetForeColor(bcolor);
  pic.FillRoundRect(0, 0, double(w - 5), double(h - 5), 19, 19);
}

void Bubbles::BubbleMac() {
  // Shouts and thoughts take their own frame sizes; their bodies are drawn rounded here.
  int64_t textX = 8, textY = 4;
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
  mDimmedImagePic.reset();
  if (!image->mNativePic) return;
  auto pg = image->mNativePic->Graphics();
  pg->SetAntiAlias(true);
  auto mask = fw::Picture::New(w, h, 24);
  auto mg = mask->Graphics();
  mg->SetAntiAlias(true);
  mg->SetForeColor(fw::Color::RGB(255, 255, 255));
  mg->FillRect(0, 0, double(w), double(h));
  BubbleMacShapeRounded(*pg, mg.get(), w, h);
  auto facade = image->Graphics();
  ApplyBubbleTextSettings(*facade, whisper);
  facade->FillColor(255, TextColorFor(bcolor));
  facade->DrawString(chatstr, float(textX), float(textY), GDIwidth, GDIheight);
  image->mNativePic->ApplyMask(*mask);
}
