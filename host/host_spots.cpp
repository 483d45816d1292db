// The spots of the room: names, destinations, states, locks and doors, by id or position.
// Lookups take the first spot of an id from the list's start; a stale run finds none.
#include "host/HostCommandFrame.h"

#include "room/model/DoorInfo.h"

using namespace HostFrame;

namespace {

std::shared_ptr<DoorInfo> SpotById(ZirnExecutionContext& ctx, int64_t id) {
  TheRoom* r = Room(ctx);
  return r ? r->RETURNdoorINDEX(id) : nullptr;
}

// The spots a walk of the list sees: none without a room or in a stale run.
const std::vector<std::shared_ptr<DoorInfo>>* Spots(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  if (!kc || !kc->parentroom || kc->staleRun) return nullptr;
  return &kc->parentroom->door;
}

const HostCommandRow kRows[] = {
    // name spotid SETSPOTNAMELOCAL
    {"SETSPOTNAMELOCALCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       // The name is laid out at once to find what to repaint, and shown: no longer than
       // any other text a command shows.
       const std::string name = PopShownText(c);
       if (KeldarController* kc = Controller(c)) kc->SETSPOTNAME(id, name);
     }},
    // state spotid SETSPOTSTATE
    {"SETSPOTSTATECommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       const int64_t state = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->SETSPOTSTATE(id, state);
     }},
    {"SETSPOTSTATELOCALCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       const int64_t state = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->SETSPOTSTATELOCAL(id, state);
     }},
    {"SPOTDESTCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       KeldarController* kc = Controller(c);
       PushInt(c, kc ? kc->SPOTDEST(id) : 0);
     }},
    {"SPOTIDXCommand", [](ZirnExecutionContext& c) {
       const int64_t i = PopInt(c);
       KeldarController* kc = Controller(c);
       PushInt(c, kc ? kc->SPOTIDX(i) : 0);
     }},
    {"SPOTNAMECommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       KeldarController* kc = Controller(c);
       PushText(c, kc ? kc->SPOTNAME(id) : std::string());
     }},
    {"UNLOCKCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->UNLOCK(id);
     }},
    {"LOCKCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->LOCK(id);
     }},
    // A stored state out of the spot's range is reported as it is.
    {"GETSPOTSTATECommand", [](ZirnExecutionContext& c) {
       auto d = SpotById(c, PopInt(c));
       PushInt(c, d ? d->state : 0);
     }},
    {"ISLOCKEDCommand", [](ZirnExecutionContext& c) {
       auto d = SpotById(c, PopInt(c));
       PushBool(c, d && d->state != 0);
     }},
    {"NBRSPOTSCommand", [](ZirnExecutionContext& c) {
       const auto* spots = Spots(c);
       PushInt(c, spots ? int64_t(spots->size()) : 0);
     }},
    // Doors are the spots that lead to a room: passages, shutable and lockable doors.
    {"NBRDOORSCommand", [](ZirnExecutionContext& c) {
       int64_t n = 0;
       if (const auto* spots = Spots(c))
         for (const auto& d : *spots) n += d && d->isDoor();
       PushInt(c, n);
     }},
    {"DOORIDXCommand", [](ZirnExecutionContext& c) {
       int64_t want = PopInt(c), found = 0;
       if (const auto* spots = Spots(c); spots && want >= 0)
         for (const auto& d : *spots)
           if (d && d->isDoor() && want-- == 0) {
             found = d->id;
             break;
           }
       PushInt(c, found);
     }},
    // The destination of the spot whose script runs; none for the user's and the cached script.
    {"DESTCommand", [](ZirnExecutionContext& c) {
       const int64_t me = HotspotId(c);
       KeldarController* kc = Controller(c);
       auto d = kc && me != 0 && me != KeldarController::kCachedSpot ? kc->scanSpot(me) : nullptr;
       PushInt(c, d ? d->dest : 0);
     }},
    {"INSPOTCommand", [](ZirnExecutionContext& c) {
       auto d = SpotById(c, PopInt(c));
       TheRoom* r = Room(c);
       PushBool(c, d && r && r->currentUser && d->IsWithin(r->currentUser->x, r->currentUser->y));
     }},
};

}  // namespace

void HostFrame::RegisterSpotCommands() { Register(kRows); }
