// Outlines, the hit test and the option words of spots and of the room.
#include "host/spots/SpotCommandFrame.h"
#include "script/engine/ZirnMemory.h"

using namespace SpotFrame;

namespace {

// outline x y spotid SETSPOTPOINTS: any script may reshape any spot, outside authoring.
void SetSpotPoints(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t y = Coordinate(PopInt(c));
  const int64_t x = Coordinate(PopInt(c));
  ZirnRef<ZirnToken> t = c.stack->popType(ZirnConstants::ArrayType);
  std::vector<int64_t> points;
  // Runs before the spot is looked up, so a malformed outline raises even when the id is unknown.
  OutlinePoints(*static_cast<ArrayToken&>(*t).data, points);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot || Authoring(c)) return;
  TheRoom* room = Room(c);
  // The spot's own corners make room for the new ones.
  const int64_t counted = int64_t(spot->Points.size() / 2);
  // With 100 corners in the room, 4 of them this spot's, an outline of 6 is tested as 102.
  if (room && ScriptCorners(*room) - counted + int64_t(points.size() / 2) > DoorInfo::kMaxRoomCorners) {
    Log(Globals::ZIRN, "SETSPOTPOINTS refused: the room's outlines would pass " +
                           std::to_string(DoorInfo::kMaxRoomCorners) + " corners");
    return;
  }
  // Compares the place only; a new outline at the same x and y still counts as unchanged.
  const bool unchanged = spot->x == x && spot->y == y;
  // Called here with the old outline and place and again below with the new, so both shapes pass
  // through it. storeCopy likewise has to come before the fields change.
  spot->prepDraw(unchanged);
  spot->storeCopy();
  spot->Points = std::move(points);
  spot->x = x;
  spot->y = y;
  spot->doorPrep();
  // Refreshed after doorPrep, so it works from the new outline. The pixels are charged, at the
  // linear rate, only if the spot's gradient is active.
  const int64_t gradient = DoorInfo::RefreshMacGradientLater(spot);
  if (spot->mMacGradientActive) ChargeGradient(gradient, kLinearGradientPerByte);
  spot->prepDraw(unchanged);
  spot->moveWebViewer();
  if (room) room->PAINTnowAtMostOncePerPeriod();
}

// An unknown id gives an empty array, not an error.
void GetSpotPoints(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  auto out = zirnMake<ZirnArray>();
  if (std::shared_ptr<DoorInfo> spot = Spot(c, id)) {
    // Made as ARRAY makes its slots, and counted so.
    ZirnMemory::addWork(int64_t(spot->Points.size() * sizeof(ZirnRef<ZirnToken>)));
    // The slots are accounted for at their expected number before the array grows, then once more
    // when it is filled.
    out->accountSlots(spot->Points.size());
    // Starts at 1 to leave out the reserved element, so the result can go straight back into
    // SETSPOTPOINTS.
    for (size_t k = 1; k < spot->Points.size(); ++k) out->elements.push_back(ZirnUtil::integerResult(spot->Points[k]));
    out->accountSlots();
  }
  c.stack->Push(ZirnRef<ZirnToken>(new ArrayToken(out)));
}

void LocInSpot(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  // Unlike SETSPOTPOINTS, the point is not held within kMaxCoordinate. An unknown spot answers
  // false.
  const int64_t y = PopInt(c);
  const int64_t x = PopInt(c);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  PushBool(c, spot && spot->IsWithin(x, y));
}

// flags layer kind spotid SETSPOTOPTIONS: room scripts only, outside authoring.
void SetSpotOptions(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t kind = PopInt(c);
  const int64_t layer = PopInt(c);
  const int64_t flags = PopInt(c);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot || Authoring(c) || !Owns(c, *spot)) return;
  spot->storeCopy();
  spot->prepDraw(false);
  spot->flags = flags;
  // Only the low eight bits are kept: 256 becomes 0 and -1 becomes 255.
  spot->drawlayer = uint8_t(uint64_t(layer) & 0xFF);
  spot->type = kind;
  spot->prepDraw(false);
  if (TheRoom* r = Room(c)) r->PAINTnowAtMostOncePerPeriod();
}

void GetSpotOptions(ZirnExecutionContext& c) {
  std::shared_ptr<DoorInfo> spot = Spot(c, PopInt(c));
  // Pushed in the order SETSPOTOPTIONS expects, flags lowest and type on top, so adding the spot
  // id is enough to set them again. An unknown spot gives three zeros.
  PushInt(c, spot ? spot->flags : 0);
  PushInt(c, spot ? spot->drawlayer : 0);
  PushInt(c, spot ? spot->type : 0);
}

void GetRoomOptions(ZirnExecutionContext& c) {
  TheRoom* r = Room(c);
  // Without a room the answer is 0, the same as a room with no flags set.
  PushInt(c, r ? r->ROOMINFOflags : 0);
}

const HostCommandRow kRows[] = {
    {"SETSPOTPOINTSCommand", SetSpotPoints},   {"GETSPOTPOINTSCommand", GetSpotPoints},
    {"LOCINSPOTCommand", LocInSpot},           {"SETSPOTOPTIONSCommand", SetSpotOptions},
    {"GETSPOTOPTIONSCommand", GetSpotOptions}, {"GETROOMOPTIONSCommand", GetRoomOptions},
};

}  // namespace

void KeldarSpotCommands::RegisterOutline() { Register(kRows); }
