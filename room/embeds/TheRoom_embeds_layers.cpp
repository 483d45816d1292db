// Which spots stand in front of a web embed, drawing one side of them, and whether any
// room content lies over an embed at all.
#include <algorithm>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "graphics/MyPicture.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "room/model/PictureInfo.h"
#include "room/paint/Bubbles.h"

int64_t TheRoom::EmbedLayer(const DoorInfo& d) {
  const int64_t l = d.embedLayerOverride >= 0 ? int64_t(d.embedLayerOverride) : int64_t(d.drawlayer);
  return std::clamp<int64_t>(l, 0, 3);
}

bool TheRoom::DoorInFrontOfEmbed(const DoorInfo*, int64_t doorIndex, int64_t embedIndex) const {
  if (embedIndex < 0 || embedIndex >= int64_t(door.size()) || !door[size_t(embedIndex)]) return embedIndex < doorIndex;
  const int64_t e = EmbedLayer(*door[size_t(embedIndex)]);
  const auto& d = door[size_t(doorIndex)];
  const int64_t layer = d ? int64_t(d->drawlayer) : 0;
  if (layer != e) return layer > e;
  return embedIndex < doorIndex;
}

void TheRoom::DrawDoorLayerInto(fw::Graphics& g, int64_t fromLayer, int64_t toLayer, int64_t embedIndex,
                                bool inFront) {
  // Clipped by the room's clip spots as the room painter draws them, so that a spot over an
  // embed or under a see-through page looks as it does beside them.
  const auto clipSpots = ClipSpotsMac();
  for (size_t i = 0; i < door.size(); ++i) {
    const auto d = door[i];
    if (!d) continue;
    if (DoorInFrontOfEmbed(d.get(), int64_t(i), embedIndex) != inFront) continue;
    if (int64_t(d->drawlayer) < fromLayer || int64_t(d->drawlayer) > toLayer) continue;
    if (d->WebViewLive()) continue;  // its own page shows it
    if (!d->getStateInfo()) continue;
    DrawDoorPictureMac(g, *d, clipSpots, (d->flags & DoorInfo::kShadow) ? 0.5 : -1);
    DrawDoorLabelMac(g, *d);
  }
  g.SetTransparency(0);
}

bool TheRoom::RectHit(int64_t x, int64_t y, int64_t width, int64_t height, int64_t left, int64_t top, int64_t right,
                      int64_t bottom) {
  return x + width > left && right > x && y + height > top && bottom > y;
}

bool TheRoom::CompEmbedHasContent(const DoorInfo* embed) {
  if (!embed) return false;
  const int64_t l = embed->LeftEdge, t = embed->TopEdge, r = embed->RightEdge, b = embed->BottomEdge;
  const auto hits = [&](int64_t x, int64_t y, const fw::Picture& p) { return RectHit(x, y, p.Width(), p.Height(), l, t, r, b); };
  int64_t e = -1;
  for (size_t i = 0; i < door.size(); ++i)
    if (door[i].get() == embed) {
      e = int64_t(i);
      break;
    }
  for (size_t i = 0; e >= 0 && i < door.size(); ++i) {
    const auto& d = door[i];
    if (!d || int64_t(i) == e || d->WebViewLive() || !DoorInFrontOfEmbed(d.get(), int64_t(i), e)) continue;
    const auto st = d->getStateInfo();
    if (!st) continue;
    const auto rec = DoorPictureRecord(st->picId);
    if (!rec) continue;
    int64_t x = 0, y = 0, w = 0, h = 0;
    d->picBounds(x, y, w, h, rec, *st, false);
    if (w > 0 && h > 0 && RectHit(x, y, w, h, l, t, r, b)) return true;
  }
  // Props, users and bubbles are all drawn below the top layer.
  if (EmbedLayer(*embed) > 2) return false;
  for (size_t j = 1; j < loosepropsid.size() && j < loosepropsx.size() && j < loosepropsy.size(); ++j) {
    const auto p = PropM::PROPfind(loosepropsid[j], 0);
    if (p && p->PROP && hits(loosepropsx[j], loosepropsy[j], *p->PROP)) return true;
  }
  for (const auto& u : userLayered) {
    if (!u) continue;
    if (u->Smiley && u->Smiley->PROP && hits(u->x + u->Smiley->OffX, u->y + u->Smiley->OffY, *u->Smiley->PROP))
      return true;
    for (const auto& p : u->props)
      if (p && p->PROP && hits(u->x + p->OffX, u->y + p->OffY, *p->PROP)) return true;
    if (u->tag && hits(u->NameXbounds(u->x), u->NameYbounds(u->y), *u->tag)) return true;
  }
  for (const auto& bb : bubble)
    if (bb && bb->image && RectHit(bb->x, bb->y, bb->image->Width, bb->image->Height, l, t, r, b)) return true;
  return false;
}
