#pragma once
// The spot, state record and state picture that a picture command's operands address: a
// negative state is the spot's current one; nothing for a missing spot, a stale run or a
// state past the last.
#include <cstdint>
#include <memory>

#include "host/HostCommandFrame.h"
#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"

namespace HostFrame {

struct Addressed {
  std::shared_ptr<DoorInfo> spot;
  std::shared_ptr<DoorStateInfo> state;
  int64_t index { 0 };
  // The picture the state shows, with its image when loaded.
  std::shared_ptr<PictureInfo> picture(TheRoom& room) const {
    return state ? room.RETURNdoorpicINDEX(*spot, index) : nullptr;
  }
};

inline Addressed Address(ZirnExecutionContext& ctx, int64_t spotId, int64_t state) {
  TheRoom* room = Room(ctx);
  Addressed a;
  a.spot = room ? room->RETURNdoorINDEX(spotId) : nullptr;
  if (!a.spot) return a;
  a.index = state < 0 ? a.spot->state : state;
  a.state = a.spot->getStateInfo(a.index);
  return a;
}

}  // namespace HostFrame
