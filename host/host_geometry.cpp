// Where spots, their pictures and the own avatar lie, and moving them: on this client only
// (the LOCAL forms, the avatar) or by asking the server (SETLOC, SETPICLOC).
#include "host/HostCommandFrame.h"

#include <limits>
#include <optional>

#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/media/MediaFolders.h"
#include "room/media/PictureProbe.h"
#include "host/HostHooks.h"
#include "script/engine/ZirnMemory.h"

using namespace HostFrame;

namespace {

std::shared_ptr<DoorInfo> SpotById(TheRoom* r, int64_t id) { return r ? r->RETURNdoorINDEX(id) : nullptr; }

void PushPair(ZirnExecutionContext& c, int64_t a, int64_t b) {
  PushInt(c, a);
  PushInt(c, b);
}

// Adds without overflowing: a script may move by any amount.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
  return a + b;
}

// Reads a spot's picture that is not loaded yet, through room media when it is there; a
// picture that no spot shows in its current state is not loaded.
void LoadPicture(TheRoom& room, PictureInfo& pic) {
  if (auto& load = RoomModelHooks::Current().LoadDoorPic) {
    load(room, pic.f, false);
    return;
  }
  for (const auto& d : room.door) {
    auto s = d ? d->getStateInfo() : nullptr;
    if (!s || s->picId != pic.id) continue;
    pic.loaded = true;
    try {
      pic.image = fw::Picture::Open(pic.f);
    } catch (const std::exception&) {
      pic.image.reset();  // no picture in the file: it counts as loaded all the same
    }
    return;
  }
}

// A large picture decodes off the loop and comes in later; till then its size is the one its
// header gives, which is the size the decode yields.
std::optional<PictureProbe::Size> PendingSize(TheRoom& room, const PictureInfo& pic) {
  const fw::FolderItem file(pic.f);
  if (pic.image || pic.f.empty() || !room.DecodingOffLoop(file, false)) return std::nullopt;
  const std::string head = MediaFolders::FileBytes(file, PictureProbe::kHeadBytes);
  ZirnMemory::addReading(head.size());
  return PictureProbe::Dimensions(head);
}

const HostCommandRow kRows[] = {
    {"GETSPOTLOCCommand", [](ZirnExecutionContext& c) {
       auto d = SpotById(Room(c), PopInt(c));
       PushPair(c, d ? d->x : 0, d ? d->y : 0);
     }},
    // state spotid GETPICLOC: a negative state is the spot's current one.
    {"GETPICLOCCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       int64_t state = PopInt(c);
       auto d = SpotById(Room(c), id);
       if (d && state < 0) state = d->state;
       auto s = d ? d->getStateInfo(state) : nullptr;
       PushPair(c, s ? s->picX : 0, s ? s->picY : 0);
     }},
    {"GETPICDIMENSIONSCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       int64_t state = PopInt(c);
       TheRoom* r = Room(c);
       auto d = SpotById(r, id);
       if (d && state < 0) state = d->state;
       auto pic = d ? r->RETURNdoorpicINDEX(*d, state) : nullptr;
       if (pic && !pic->loaded && !pic->f.empty()) LoadPicture(*r, *pic);
       if (pic && pic->image) {
         PushPair(c, pic->image->Width(), pic->image->Height());
         return;
       }
       const auto pending = pic ? PendingSize(*r, *pic) : std::nullopt;
       PushPair(c, pending ? pending->width : 0, pending ? pending->height : 0);
     }},
    // x y spotid SETLOCLOCAL
    {"SETLOCLOCALCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c), y = PopInt(c), x = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->SETLOCLOCAL(id, x, y);
     }},
    {"SETLOCCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c), y = PopInt(c), x = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->SETLOC(id, x, y);
     }},
    {"SETPICLOCCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c), y = PopInt(c), x = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->SETPICLOC(id, x, y);
     }},
    {"SETPICLOCLOCALCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c), y = PopInt(c), x = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->SETPICLOCLOCAL(id, x, y);
     }},
    // x y SETPOS: the own avatar moves at once, kept inside the room, and tells the server.
    {"SETPOSCommand", [](ZirnExecutionContext& c) {
       const int64_t y = PopInt(c), x = PopInt(c);
       if (TheRoom* r = Room(c)) r->setpos(x, y, true, true, false);
     }},
    {"MOVECommand", [](ZirnExecutionContext& c) {
       const int64_t dy = PopInt(c), dx = PopInt(c);
       TheRoom* r = Room(c);
       if (r && r->currentUser)
         r->setpos(SaturatingAdd(r->currentUser->x, dx), SaturatingAdd(r->currentUser->y, dy), true, true, false);
     }},
    // The mouse over the shown room; 0, 0 from a tab in the background.
    {"MOUSEPOSCommand", [](ZirnExecutionContext& c) {
       KeldarController* kc = Controller(c);
       int64_t x = 0, y = 0;
       if (!kc || !kc->isShownRoom() || !HostHooks::Get().RoomMouse(x, y)) x = y = 0;
       PushPair(c, x, y);
     }},
};

}  // namespace

void HostFrame::RegisterGeometryCommands() { Register(kRows); }
