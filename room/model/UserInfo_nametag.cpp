/*
 * Builds a user's name tag in two stages, keeps it inside the background and marks the user's
 * areas for repainting. CreateNameTag measures the name, makes a picture of that size and stores
 * the text settings in mTagText; the first NameTag call draws them and uses the record up.
 * DimmedTagPic goes through NameTag, so its copy comes from a drawn tag, and CreateNameTag drops
 * that copy when it rebuilds the tag.
 */
#include "props/PropCache.h"
#include <algorithm>
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "room/model/RoomViewState.h"
#include "room/model/TheRoomModel.h"
#include "room/model/UserInfo.h"

namespace {
int64_t gNameTagsDrawn = 0;
}  // namespace

struct UserInfo::TagText {
  std::shared_ptr<fw::Picture> into;  // a tag put in its place since is left as it is
  std::string name, font;
  double size { 0 }, baseline { 0 };
  bool bold { false }, box { false };
  fw::Color ground, text;
};

void UserInfo::CreateNameTag() {
  mDimmedTagPic.reset();
  mTagHi.reset();
  mTagHiFrom.reset();
  mTagText.reset();
  tag.reset();
  RoomModelSettings s = parentroom ? parentroom->Settings() : RoomModelSettings();
  // Measured on the model's own surface: the room's visible one keeps its settings.
  fw::Graphics& m = TheRoomModel::MeasuringSurface();
  m.SetTextFont(s.nametagfontmenu);
  m.SetTextSize(double(float(s.nametagfontsize)));
  m.SetBold(s.nametagboldbevel);
  double w = m.TextWidth(name), h = m.TextHeight(), ascent = m.TextAscent();
  // A name measured at 40.6 by 12.2 gets a picture of 46 by 17.
  int64_t tw = std::max<int64_t>(1, int64_t(w + 6)), th = std::max<int64_t>(1, int64_t(h + 5));
  try {
    tag = fw::Picture::New(tw, th, 32);
  } catch (const fw::RuntimeException&) {
    // When the full size cannot be made, this 1 by 1 tag stays undrawn, as mTagText is still
    // empty.
    tag = fw::Picture::New(1, 1, 32);
    return;
  }
  auto t = std::make_shared<TagText>();
  t->into = tag;
  t->name = name;
  t->font = s.nametagfontmenu;
  t->size = double(float(s.nametagfontsize));
  t->bold = s.nametagboldbevel;
  t->box = s.nametagbg;
  t->ground = s.nametagbgcolor;
  t->text = s.nametagcustomcolor ? s.nametagtextcolor : s.bubblecolors[facecolor <= 15 ? facecolor : 0];
  t->baseline = 2 + ascent;
  mTagText = std::move(t);
}

std::shared_ptr<fw::Picture> UserInfo::NameTag() {
  // Taken out before the drawing, so the text goes onto a tag at most once.
  auto t = std::move(mTagText);
  mTagText.reset();
  if (!t || t->into != tag || !tag) return tag;
  ++gNameTagsDrawn;
  auto g = tag->Graphics();
  g->SetTextFont(t->font);
  g->SetTextSize(t->size);
  g->SetBold(t->bold);
  if (t->box) {
    g->SetForeColor(t->ground);
    g->FillRect(0, 0, double(tag->Width()), double(tag->Height()));
    g->SetForeColor(t->text);
    g->DrawString(t->name, 3, t->baseline);
    return tag;
  }
  // Without a box the name gets an outline: eight copies one pixel around (3, b), then the text on
  // top.
  double b = double(int64_t(t->baseline));
  g->SetForeColor(fw::Color{});
  static const int kRing[8][2] = { { 2, -1 }, { 3, -1 }, { 4, -1 }, { 2, 0 }, { 4, 0 }, { 2, 1 }, { 3, 1 }, { 4, 1 } };
  for (auto& d : kRing) g->DrawString(t->name, d[0], b + d[1]);
  g->SetForeColor(t->text);
  g->DrawString(t->name, 3, b);
  return tag;
}

int64_t UserInfo::NameTagsDrawn() { return gNameTagsDrawn; }

std::shared_ptr<fw::Picture> UserInfo::NameTagAt(float) { return NameTag(); }

std::shared_ptr<fw::Picture> UserInfo::DimmedTagPic() {
  if (mDimmedTagPic) return mDimmedTagPic;
  if (!NameTag()) return nullptr;
  mDimmedTagPic = PropInfo::BuildDimmedPicture(tag, 0.5f);
  return mDimmedTagPic;
}

int64_t UserInfo::NameXbounds(int64_t atX) const {
  if (customNameTagPosition.size() == 2) atX = customNameTagPosition[0];
  // Centres the tag on atX. With a tag 60 wide on a background of 500, atX 20 gives -10 and so 0,
  // atX 490 gives 460 and so 440.
  int64_t W = tagWidth(), L = atX - W / 2;
  int64_t BW = parentroom ? parentroom->CurrentBGWidth : 0;
  if (L < 0) return 0;
  if (BW > 0 && L > BW - W) return BW - W;  // no background yet: nothing to keep inside
  return L;
}

int64_t UserInfo::NameYbounds(int64_t atY) const {
  if (customNameTagPosition.size() == 2) atY = customNameTagPosition[1];
  // Centred 22 below atY, half of the 44 marked for the face: a tag 16 high at atY 100 starts at
  // 114.
  int64_t H = tagHeight(), T = atY + 22 - H / 2;
  int64_t BH = parentroom ? parentroom->CurrentBGHeight : 0;
  if (BH > 0 && T > BH - H) return BH - H;
  if (T < 0) return 0;
  return T;
}

void UserInfo::Prepdraw(bool flush) {
  // Index -1 is normal here: Animate calls this before the first frame is chosen.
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
  // The face area is marked when there is no headprop or the Blegging hook returns true, at 44 by
  // 44 whatever the smiley's own size.
  if (!headprop || (blegging && blegging())) {
    int64_t ox = Smiley ? Smiley->OffX : 0, oy = Smiley ? Smiley->OffY : 0;
    r.paintrect(x + ox, y + oy, 44, 44, false);
  }
  if (RoomViewState::Shared().showNames) r.paintrect(NameXbounds(x), NameYbounds(y), tagWidth(), tagHeight(), false);
}
