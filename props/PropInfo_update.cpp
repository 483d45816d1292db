// Pushing a changed prop record to every place the open rooms show it.
#include "core/Pref.h"
#include "props/PropInfo.h"
#include "props/PropRooms.h"

void PropInfo::updateProp() {
  mDimmedNativePic.reset();
  mBrightenedNativePic.reset();
  // The record is re-pointed into users' slots, so it must already be shared.
  std::shared_ptr<PropInfo> self;
  try {
    self = shared_from_this();
  } catch (const std::bad_weak_ptr&) {
  }
  const int64_t w = PROP ? PROP->Width() : 0, h = PROP ? PROP->Height() : 0;
  for (PropRoom* room : PropM::Rooms().Rooms()) {
    if (!room) continue;
    const int64_t users = room->UserCount();
    for (int64_t u = 0; u < users; ++u) {
      auto& props = room->WornProps(u);
      for (int64_t i = int64_t(props.size()) - 1; i >= 0; --i) {
        if (!props[size_t(i)] || props[size_t(i)]->ID != ID) continue;
        if (self) props[size_t(i)] = self;
        const int64_t x = room->UserX(u), y = room->UserY(u);
        if (!Pref::animation && Has(kAnimated)) room->UserInitAnimate(u);
        bool& head = room->UserHeadprop(u);
        if (!head && Has(kHead)) {
          head = true;
          if (const PropInfo* face = room->FaceProp(u)) room->PropPaintRect(x + face->OffX, y + face->OffY, 44, 44);
        }
        room->PropPaintRect(x + OffX, y + OffY, w, h);
        break;  // one slot per user, even when the prop is worn twice
      }
    }
    const auto& loose = room->LoosePropIDs();
    for (int64_t n = int64_t(loose.size()) - 1; n >= 1; --n)
      if (loose[size_t(n)] == ID) room->PropPaintRect(room->LoosePropX(n), room->LoosePropY(n), w, h);
  }
}
