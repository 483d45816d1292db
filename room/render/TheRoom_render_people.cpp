// Loose props, then the occupants with their faces and worn props.
#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "room/media/PictureProbe.h"

namespace {
// The surface's transparency for one prop picture: a prop the fader is stepping in shows
// at fadein / 10 of its strength. Step 0 is a record the fader has not reached yet, or
// never will (faces cut from the smiley set), and shows whole.
double PropTransparency(const PropInfo& p) {
  return p.fadein > 0 && p.fadein < 10 ? 100.0 * (1.0 - double(p.fadein) / 10.0) : 0.0;
}

}  // namespace

void TheRoom::AddPropLayerMac(std::vector<fw::LayeredPicture::Layer>& layers, PropInfo& p, bool dimmed,
                              bool highlighted) {
  // The record keeps its shaded copies, so a dimmed or hovered avatar that stays the same
  // costs no new picture a frame.
  std::shared_ptr<fw::Picture> pic = dimmed ? p.DimmedNativePic() : highlighted ? p.BrightenedNativePic() : nullptr;
  if (!pic) pic = p.PROP;
  layers.push_back({ std::move(pic), p.OffX, p.OffY, PropTransparency(p) });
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
    gr.SetTransparency(PropTransparency(*p));
    gr.DrawPicture(*p->PROP, double(loosepropsx[i]), double(loosepropsy[i]));
  }
  gr.SetTransparency(0);
}

void TheRoom::PaintUsersMac(fw::Graphics& gr, OccupantLook look) {
  const bool inRoom = look == OccupantLook::kAsInTheRoom;
  const bool whispering = inRoom && HasWhisperTargets();
  // The avatars' pictures give way when the room's own pictures and its kept background need the budget.
  const int64_t roomPixels = RoomPixelsInUse(true) + BackPicturePixels();
  int64_t avatarPixels = AvatarPicturePixels();
  if (roomPixels + avatarPixels > PictureProbe::kRoomPixels) {
    DropAvatarPictures();
    avatarPixels = 0;
  }
  // The flattened pictures follow the room's frames; another pass only draws from one
  // that holds what it draws.
  const uint64_t frame = inRoom ? ++mAvatarFrame : mAvatarFrame;
  auto& layers = mAvatarLayers;
  for (const auto& u : userLayered) {
    if (!u) continue;
    const bool own = u->userid == currentUserId;
    const bool dimmed = whispering && !own && !IsWhisperTarget(u->userid);
    const bool highlighted =
        inRoom && !Pref::dontHighlightAvatars && u->userid == mouseoveruserid && !own && !dimmed;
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
    if (!inRoom) {
      const auto kept = mAvatarPictures.find(u->userid);
      if (kept != mAvatarPictures.end() && kept->second.stack.Matches(layers))
        kept->second.stack.Draw(gr, u->x, u->y, layers);
      else
        fw::LayeredPicture::DrawLayers(gr, u->x, u->y, layers);
      continue;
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
  if (inRoom) std::erase_if(mAvatarPictures, [frame](const auto& entry) { return entry.second.frame != frame; });
  gr.SetTransparency(0);
}
