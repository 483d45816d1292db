// Loose props, then the occupants with their faces and worn props.
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "room/media/PictureProbe.h"

namespace {
// Dimmed occupants (not whisper targets while whispering) show at half strength.
constexpr double kDimmedOpacity = 0.5;

// The surface's transparency for one prop picture: a prop the fader is stepping in shows
// at fadein / 10 of its strength (times the dimming). Step 0 is a record the fader has not
// reached yet, or never will (faces cut from the smiley set), and shows whole.
double PropTransparency(const PropInfo& p, double opacity) {
  if (p.fadein > 0 && p.fadein < 10) opacity *= double(p.fadein) / 10.0;
  return 100.0 * (1.0 - opacity);
}

}  // namespace

std::shared_ptr<fw::Picture> TheRoom::BrightenedCopy(const std::shared_ptr<fw::Picture>& source) {
  for (const auto& [src, copy] : mBrightCopies)
    if (src == source) return copy;
  auto copy = MyPicture::New(source, GdiPlus::Format32bppPARGB)->MakeBrightPic(0.25f);
  if (!copy) return copy;
  // Enough for a face and every worn prop; an animated prop's older frames make room.
  if (mBrightCopies.size() >= kMaxBrightCopies) mBrightCopies.erase(mBrightCopies.begin());
  mBrightCopies.push_back({ source, copy });
  return copy;
}

void TheRoom::AddPropLayerMac(std::vector<fw::LayeredPicture::Layer>& layers, const PropInfo& p, bool dimmed,
                              bool highlighted) {
  std::shared_ptr<fw::Picture> pic = p.PROP;
  if (highlighted)
    if (auto b = BrightenedCopy(p.PROP)) pic = b;
  layers.push_back({ std::move(pic), p.OffX, p.OffY, PropTransparency(p, dimmed ? kDimmedOpacity : 1.0) });
}

int64_t TheRoom::AvatarPicturePixels() const {
  int64_t pixels = 0;
  for (const auto& [id, avatar] : mAvatarPictures) pixels += avatar.stack.PixelCount();
  return pixels;
}

void TheRoom::DropAvatarPictures() { mAvatarPictures.clear(); }

void TheRoom::PaintLoosePropsMac(fw::Graphics& gr) {
  gr.SetTransparency(0);
  for (size_t i = 1; i < loosepropsid.size() && i < loosepropsx.size() && i < loosepropsy.size(); ++i) {
    auto p = PropM::PROPfind(loosepropsid[i], 0);
    if (!p || !p->PROP) continue;
    gr.SetTransparency(PropTransparency(*p, 1.0));
    gr.DrawPicture(*p->PROP, double(loosepropsx[i]), double(loosepropsy[i]));
  }
  gr.SetTransparency(0);
}

void TheRoom::PaintUsersMac(fw::Graphics& gr) {
  const bool whispering = HasWhisperTargets();
  if (mBrightFor != mouseoveruserid) {
    mBrightFor = mouseoveruserid;
    mBrightCopies.clear();
  }
  // The avatars' pictures give way when the room's own pictures and its kept background need the budget.
  const int64_t roomPixels = RoomPixelsInUse(true) + BackPicturePixels();
  int64_t avatarPixels = AvatarPicturePixels();
  if (roomPixels + avatarPixels > PictureProbe::kRoomPixels) {
    DropAvatarPictures();
    avatarPixels = 0;
  }
  const uint64_t frame = ++mAvatarFrame;
  auto& layers = mAvatarLayers;
  for (const auto& u : userLayered) {
    if (!u) continue;
    const bool own = u->userid == currentUserId;
    const bool dimmed = whispering && !own && !IsWhisperTarget(u->userid);
    const bool highlighted = !Pref::dontHighlightAvatars && u->userid == mouseoveruserid && !own && !dimmed;
    layers.clear();
    if (!hideSmileys && (!u->headprop || u->propmuted) && u->Smiley && u->Smiley->PROP)
      AddPropLayerMac(layers, *u->Smiley, dimmed, highlighted);
    if (!u->propmuted) {
      const bool still = Pref::animation || !u->Enabled();
      int64_t first = -1;
      if (still) {
        for (size_t k = 0; k < u->props.size(); ++k) {
          const auto& p = u->props[k];
          if (p && p->PROP && p->Has(PropInfo::kAnimated)) {
            first = int64_t(k);
            break;
          }
        }
      }
      for (size_t k = 0; k < u->props.size(); ++k) {
        const auto& p = u->props[k];
        if (!p || !p->PROP) continue;
        if (p->Has(PropInfo::kAnimated) && int64_t(k) != (still ? first : u->Currentindex)) continue;
        AddPropLayerMac(layers, *p, dimmed, highlighted);
      }
    }
    auto& avatar = mAvatarPictures[u->userid];
    avatar.frame = frame;
    if (!avatar.stack.Matches(layers)) {
      avatar.stack.Remember(layers);
    } else if (!avatar.stack.Built() && layers.size() > 1) {  // one layer is one paint already
      const int64_t want = fw::LayeredPicture::BoxPixels(layers);
      if (avatarPixels + want <= kAvatarPicturePixels && roomPixels + avatarPixels + want <= PictureProbe::kRoomPixels) {
        avatar.stack.Build(layers);
        avatarPixels += avatar.stack.PixelCount();
      }
    }
    avatar.stack.Draw(gr, u->x, u->y, layers);
  }
  layers.clear();  // holds no picture between frames
  std::erase_if(mAvatarPictures, [frame](const auto& entry) { return entry.second.frame != frame; });
  gr.SetTransparency(0);
}
