// ADDSPOT, REMOVESPOT and SETSPOTSCRIPT: temporary spots of this client's copy of the
// room, and handlers scripts give spots at run time. Nothing of it reaches the server.
#include <algorithm>

#include "host/spots/SpotCommandFrame.h"
#include "host/spots/SpotHandlers.h"
#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnTokenList.h"

using namespace SpotFrame;

namespace {

// The least id from 20000 up that no spot of the room has: one sort of the ids in use
// rather than a walk of the list per candidate.
int64_t FreeTempId(const TheRoom& room) {
  std::vector<int64_t> used;
  for (const auto& d : room.door)
    if (d && d->id >= 20000) used.push_back(d->id);
  // The walk below needs ascending order. With 20000, 20001 and 20003 in use, id climbs to 20002,
  // then 20003 is greater and ends the walk. A repeated id is less than id the second time and is
  // passed over; with none in use the answer is 20000.
  std::sort(used.begin(), used.end());
  int64_t id = 20000;
  for (int64_t u : used) {
    if (u > id) break;
    if (u == id) ++id;
  }
  return id;
}

// Null entries count as 0, and so do spots without the temp mark, which ADDSPOT sets.
int64_t TempSpots(const TheRoom& room) {
  int64_t n = 0;
  for (const auto& d : room.door) n += d && d->temp;
  return n;
}

// points x y ADDSPOT -> id, or -1 when refused
void AddSpot(ZirnExecutionContext& c) {
  // Operands come off in reverse, y before x before the outline, and all of them before any
  // refusal, so a refused call leaves just its -1. A bad outline raises instead and pushes no id.
  const int64_t y = Coordinate(PopInt(c));
  const int64_t x = Coordinate(PopInt(c));
  ZirnRef<ZirnToken> t = c.stack->popType(ZirnConstants::ArrayType);
  std::vector<int64_t> points;
  OutlinePoints(*static_cast<ArrayToken&>(*t).data, points);
  KeldarController* kc = Controller(c);
  if (!kc || !kc->parentroom) return PushInt(c, -1);
  if (!kc->isRoomScript()) {
    Log(Globals::ZIRN, "ADDSPOT blocked: only room scripts may create spots");
    return PushInt(c, -1);
  }
  // A stale run gets -1 like the other refusals, but is only counted and not logged.
  if (kc->staleRun) {
    ++kc->staleSkips;
    return PushInt(c, -1);
  }
  TheRoom& room = *kc->parentroom;
  if (TempSpots(room) >= kMaxTempSpots) {
    Log(Globals::ZIRN, "ADDSPOT refused: the room holds " + std::to_string(kMaxTempSpots) + " script spots");
    return PushInt(c, -1);
  }
  // points carries the reserved first element, so four corners are nine entries and 9 / 2 gives 4.
  // A total equal to the cap is still accepted.
  if (ScriptCorners(room) + int64_t(points.size() / 2) > DoorInfo::kMaxRoomCorners) {
    Log(Globals::ZIRN, "ADDSPOT refused: the room's outlines would pass " + std::to_string(DoorInfo::kMaxRoomCorners) +
                           " corners");
    return PushInt(c, -1);
  }
  auto spot = std::make_shared<DoorInfo>();
  spot->roomGenerated = kc->isRoomScript();
  spot->x = x;
  spot->y = y;
  spot->parentroom = &room;
  spot->Points = std::move(points);
  // doorPrep works on the spot as it stands, so place, room and outline are set before it.
  spot->doorPrep();
  // Chosen before the spot joins room.door, so the search sees only the other spots.
  spot->id = FreeTempId(room);
  spot->temp = true;
  room.door.push_back(spot);
  spot->prepDraw(false);
  room.PAINTnowAtMostOncePerPeriod();
  // The hook may be unset, so it is tested before it is called; the text is built only when
  // debugging is on.
  if (Globals::MainDebugEnabled && Globals::MainDebugEnabled() && Globals::DebugConsoleLogCat)
    Globals::DebugConsoleLogCat(Globals::ZIRN,
                                "[ADDSPOT] creado id=" + std::to_string(spot->id) + " en " + std::to_string(x) + "," +
                                    std::to_string(y) + " temp=" + TrueFalse(spot->temp),
                                fw::Color::RGB(0, 255, 0));
  PushInt(c, spot->id);
}

// spotid REMOVESPOT: only spots a script added go, whichever script asks.
void RemoveSpot(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  TheRoom* room = Room(c);
  if (!room) return;
  std::shared_ptr<DoorInfo> spot = room->RETURNdoorINDEX(id);
  // An unknown id, or a spot without the temp mark, is left alone without a message.
  if (!spot || !spot->temp) return;
  // These steps run while the spot still has its room and its place in the list; parentroom is
  // cleared only after them. The local shared pointer keeps the spot alive through the erase.
  spot->prepDraw(false);
  spot->removeTempStates();
  spot->closeWebEmbed(false);
  spot->parentroom = nullptr;
  auto it = std::find(room->door.begin(), room->door.end(), spot);
  if (it != room->door.end()) room->door.erase(it);
  room->PAINTnowAtMostOncePerPeriod();
}

// handler eventname spotid SETSPOTSCRIPT
void SetSpotScript(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const std::string event = PopText(c);
  ZirnRef<ZirnToken> t = c.stack->popType(ZirnConstants::TokenListType);
  // A reference of its own to the list, which the spot's maps can go on holding after the popped
  // token is gone.
  ZirnRef<ZirnTokenList> handler(static_cast<ZirnTokenList*>(t.get()));
  KeldarController* kc = Controller(c);
  // Counted in bytes, and tested before the spot is looked up, so a bad name raises even where
  // there is no room.
  if (event.size() < 2 || event.size() > 30) throw ZirnError("Invalid event name.", -1);
  std::shared_ptr<DoorInfo> spot = kc && kc->parentroom ? kc->parentroom->RETURNdoorINDEX(id) : nullptr;
  const std::string head = "SETSPOTSCRIPT event=" + event + " spot=" + std::to_string(id);
  if (!spot) return Log(Globals::ZIRN, head + " FAILED: door is nil");
  // A spot was found only if kc is set, so it needs no test here. This is the rule of Owns,
  // written out so that both sides can be logged.
  const bool match = kc->isRoomScript() == spot->roomGenerated;
  Log(Globals::ZIRN, head + " isRoomScript=" + TrueFalse(kc->isRoomScript()) + " door.roomGenerated=" +
                         TrueFalse(spot->roomGenerated) + " match=" + TrueFalse(match));
  if (!match) return;
  if (!spot->ZirnEventHandlers) spot->ZirnEventHandlers = std::make_shared<DoorInfo::Handlers>();
  if (!spot->scriptHandlers) spot->scriptHandlers = std::make_shared<DoorInfo::Handlers>();
  // Both maps use the name in capitals, so "Enter" and "ENTER" share one handler.
  const std::string key = SpotHandlers::Key(event);
  // The handler in force now: a script's change, else the spot's own script's.
  const bool has = kc->hasSpotHandler(*spot, key);
  // At 64 names a known one can still be replaced or removed, while a 65th is dropped without an
  // error. The larger map decides because they can differ: a removal erases the name from one and
  // keeps a null entry in the other.
  const bool known = spot->ZirnEventHandlers->count(key) || spot->scriptHandlers->count(key);
  if (!known && std::max(spot->ZirnEventHandlers->size(), spot->scriptHandlers->size()) >= SpotHandlers::kMaxNames)
    return;  // a new name past the bound is not kept
  // A list of negative length removes the handler in force. The null entry has to stay in
  // scriptHandlers: SpotHandlers::Changed reports it as a change with no handler, whereas a
  // missing entry would read as no change at all. With no handler in force the list is stored like
  // any other.
  if (handler->length() < 0 && has) {
    spot->ZirnEventHandlers->erase(key);
    (*spot->scriptHandlers)[key] = nullptr;
  } else {
    (*spot->ZirnEventHandlers)[key] = SpotHandlers::Hold(handler);
    (*spot->scriptHandlers)[key] = SpotHandlers::Hold(handler);
  }
}

const HostCommandRow kRows[] = {
    {"ADDSPOTCommand", AddSpot},
    {"REMOVESPOTCommand", RemoveSpot},
    {"SETSPOTSCRIPTCommand", SetSpotScript},
};

}  // namespace

// Halving drops the reserved element: a spot with {0, x, y} counts one corner and an empty one
// none.
int64_t SpotFrame::ScriptCorners(const TheRoom& room) {
  int64_t n = 0;
  for (const auto& d : room.door)
    if (d) n += int64_t(d->Points.size() / 2);
  return n;
}

void SpotFrame::OutlinePoints(const ZirnArray& outline, std::vector<int64_t>& points) {
  // Parity and size are tested before anything is read or charged, and the whole read is charged
  // before the loop does it.
  const size_t n = outline.elements.size();
  if (n % 2 != 0)
    throw ZirnError("ArrayToken has an odd number of entries, there must be a even number of x's and y's.", -1);
  if (int64_t(n / 2) > kMaxOutlinePoints) throw ZirnError("Too many points.", -1);
  ZirnMemory::addElementsRead(n);
  // Coordinates start at index 1: the outline [10 20 30 40] is kept as {0, 10, 20, 30, 40}, and an
  // empty one as {0}.
  points.assign(1, 0);
  points.reserve(n + 1);
  for (const auto& e : outline.elements) {
    // A variable gives its value, and a null entry counts as 0 so that the x and y pairs stay in
    // step.
    ZirnRef<ZirnToken> v = e && e->tokenType() == ZirnConstants::VariableType ? e->dereference() : e;
    points.push_back(v ? Coordinate(zirnIntegerOf(*v)) : 0);
  }
}

void KeldarSpotCommands::RegisterCreate() { Register(kRows); }
