// Loose props, then the occupants with their faces and worn props.
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"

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

void TheRoom::DrawPropMac(fw::Graphics& gr, const PropInfo& p, int64_t x, int64_t y, bool dimmed, bool highlighted) {
  std::shared_ptr<fw::Picture> pic = p.PROP;
  if (highlighted)
    if (auto b = BrightenedCopy(p.PROP)) pic = b;
  gr.SetTransparency(PropTransparency(p, dimmed ? kDimmedOpacity : 1.0));
  gr.DrawPicture(*pic, double(x + p.OffX), double(y + p.OffY));
}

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
  for (const auto& u : userLayered) {
    if (!u) continue;
    const bool own = u->userid == currentUserId;
    const bool dimmed = whispering && !own && !IsWhisperTarget(u->userid);
    const bool highlighted = !Pref::dontHighlightAvatars && u->userid == mouseoveruserid && !own && !dimmed;
    if (!hideSmileys && (!u->headprop || u->propmuted) && u->Smiley && u->Smiley->PROP)
      DrawPropMac(gr, *u->Smiley, u->x, u->y, dimmed, highlighted);
    if (u->propmuted) continue;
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
      DrawPropMac(gr, *p, u->x, u->y, dimmed, highlighted);
    }
  }
  gr.SetTransparency(0);
}
