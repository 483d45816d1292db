#include "props/PropCache.h"
#include <algorithm>
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "room/model/RoomViewState.h"
#include "room/model/TheRoomModel.h"
#include "room/model/UserInfo.h"

void UserInfo::CreateNameTag() {
  mDimmedTagPic.reset();
  mTagHi.reset();
  mTagHiFrom.reset();
  tag.reset();
  RoomModelSettings s = parentroom ? parentroom->Settings() : RoomModelSettings();
  auto applyFont = [&](fw::Graphics& g) {
    g.SetTextFont(s.nametagfontmenu);
    g.SetTextSize(double(float(s.nametagfontsize)));
    g.SetBold(s.nametagboldbevel);
  };
  // Measured on the model's own surface: the room's visible one keeps its settings.
  fw::Graphics& m = TheRoomModel::MeasuringSurface();
  applyFont(m);
  double w = m.TextWidth(name), h = m.TextHeight(), ascent = m.TextAscent();
  int64_t tw = std::max<int64_t>(1, int64_t(w + 6)), th = std::max<int64_t>(1, int64_t(h + 5));
  try {
    tag = fw::Picture::New(tw, th, 32);
  } catch (const fw::RuntimeException&) {
    tag = fw::Picture::New(1, 1, 32);
    return;
  }
  fw::Color text = s.nametagcustomcolor ? s.nametagtextcolor : s.bubblecolors[facecolor <= 15 ? facecolor : 0];
  double baseline = 2 + ascent;
  auto g = tag->Graphics();
  applyFont(*g);
  if (s.nametagbg) {
    g->SetForeColor(s.nametagbgcolor);
    g->FillRect(0, 0, double(tw), double(th));
    g->SetForeColor(text);
    g->DrawString(name, 3, baseline);
    return;
  }
  double b = double(int64_t(baseline));
  g->SetForeColor(fw::Color{});
  static const int kRing[8][2] = { { 2, -1 }, { 3, -1 }, { 4, -1 }, { 2, 0 }, { 4, 0 }, { 2, 1 }, { 3, 1 }, { 4, 1 } };
  for (auto& d : kRing) g->DrawString(name, d[0], b + d[1]);
  g->SetForeColor(text);
  g->DrawString(name, 3, b);
}

std::shared_ptr<fw::Picture> UserInfo::NameTagAt(float) { return tag; }

std::shared_ptr<fw::Picture> UserInfo::DimmedTagPic() {
  if (mDimmedTagPic) return mDimmedTagPic;
  if (!tag) return nullptr;
  mDimmedTagPic = PropInfo::BuildDimmedPicture(tag, 0.5f);
  return mDimmedTagPic;
}

int64_t UserInfo::NameXbounds(int64_t atX) const {
  if (customNameTagPosition.size() == 2) atX = customNameTagPosition[0];
  int64_t W = tagWidth(), L = atX - W / 2;
  int64_t BW = parentroom ? parentroom->CurrentBGWidth : 0;
  if (L < 0) return 0;
  if (BW > 0 && L > BW - W) return BW - W;  // no background yet: nothing to keep inside
  return L;
}

int64_t UserInfo::NameYbounds(int64_t atY) const {
  if (customNameTagPosition.size() == 2) atY = customNameTagPosition[1];
  int64_t H = tagHeight(), T = atY + 22 - H / 2;
  int64_t BH = parentroom ? parentroom->CurrentBGHeight : 0;
  if (BH > 0 && T > BH - H) return BH - H;
  if (T < 0) return 0;
  return T;
}

void UserInfo::Prepdraw(bool flush) {
  if (Currentindex < 0 || Currentindex >= int64_t(props.size())) return;
  auto& p = props[size_t(Currentindex)];
  if (!p->PROP) return;
  room().paintrect(x + p->OffX, y + p->OffY, p->PROP->Width(), p->PROP->Height(), flush);
}

void UserInfo::PrepDrawEntity() {
  TheRoomModel& r = room();
  for (auto& p : props)
    if (p->PROP) r.paintrect(x + p->OffX, y + p->OffY, p->PROP->Width(), p->PROP->Height(), false);
  auto& blegging = RoomModelHooks::Current().Blegging;
  if (!headprop || (blegging && blegging())) {
    int64_t ox = Smiley ? Smiley->OffX : 0, oy = Smiley ? Smiley->OffY : 0;
    r.paintrect(x + ox, y + oy, 44, 44, false);
  }
  if (RoomViewState::Shared().showNames) r.paintrect(NameXbounds(x), NameYbounds(y), tagWidth(), tagHeight(), false);
}
