/*
 * Keeps a room's picture records and ties them to the spot states that name them by id. A source
 * is first matched against the room's list or given a new record, then a state takes that record's
 * id, and RetrievePicture requests, loads or draws the picture. Several states and spots can share
 * one record, so removal drops it only when no spot in the room names its id. Copy and paste go
 * through a static buffer of unloaded clones, whose ids are fitted to the receiving room.
 */
#include "props/PropCache.h"
#include "room/model/PictureInfo.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "platform/base/Exceptions.h"
#include "platform/data/RegEx.h"
#include "room/model/DoorInfo.h"
#include "room/dispatch/RoomText.h"
#include "room/media/MediaFolders.h"
#include "room/model/TheRoomModel.h"

std::string PictureInfo::NameRefusal(const std::string& name) { return MediaFolders::NameRefusal(name, "picture"); }

std::vector<std::shared_ptr<PictureInfo>>& PictureInfo::PictureCopy() {
  static std::vector<std::shared_ptr<PictureInfo>> buffer;
  return buffer;
}

// Image, file and loaded mark stay at their defaults, so RetrievePicture on the copy starts with a
// new request.
std::shared_ptr<PictureInfo> PictureInfo::clone() const {
  auto c = std::make_shared<PictureInfo>();
  c->id = id;
  c->name = name;
  c->fullname = fullname;
  c->hasAlpha = hasAlpha;
  c->transparency = transparency;
  return c;
}

// A record already in the room's list matches itself here.
bool PictureInfo::IDExists(const TheRoomModel& room) const {
  for (auto& p : room.PICTURES)
    if (p->id == id) return true;
  return false;
}

std::shared_ptr<PictureInfo> PictureInfo::NameExists(const TheRoomModel& room) const {
  for (auto& p : room.PICTURES)
    if (RoomText::SameText(p->name, name)) return p;
  return nullptr;
}

// Call this before the record joins the room's list: once listed it would find its own id taken
// and move on. With ids 1, 2 and 4 in use, a record starting at 1 ends at 3. If a spot is given,
// its states that named the old id follow.
void PictureInfo::SetUniqueID(const TheRoomModel& room, DoorInfo* spot) {
  int64_t old = id;
  while (IDExists(room)) ++id;
  if (!spot || id == old) return;
  for (auto& s : spot->stateInfos)
    if (s->picId == old) s->picId = id;
}

namespace {
std::shared_ptr<PictureInfo> lookup(TheRoomModel& room, const std::string& source, const std::string& local,
                                    bool byName) {
  // By name, a match is returned even when its source differs, and it keeps its own source.
  for (auto& p : room.PICTURES)
    if (byName ? RoomText::SameText(p->name, local) : RoomText::SameText(p->fullname, source)) return p;
  if ((byName ? local : source).empty()) return nullptr;
  auto r = std::make_shared<PictureInfo>();
  r->name = byName ? local : source;
  r->fullname = source;
  r->SetUniqueID(room, nullptr);
  room.PICTURES.push_back(r);
  return r;
}
}  // namespace

std::shared_ptr<PictureInfo> PictureInfo::GetPicInfo(TheRoomModel& room, const std::string& source) {
  return lookup(room, source, std::string(), false);
}

std::shared_ptr<PictureInfo> PictureInfo::GetPicInfo(TheRoomModel& room, const std::string& source,
                                                     const std::string& localName) {
  return lookup(room, source, localName, true);
}

void PictureInfo::addState(DoorInfo& spot, const std::shared_ptr<PictureInfo>& record, bool temporary) {
  spot.storeCopy();
  // A state without a record gets picture id 0.
  spot.AddStatePic(record ? record->id : 0, 0, 0, temporary);
  if (record) record->RetrievePicture(spot, int64_t(spot.stateInfos.size()) - 1);
}

void PictureInfo::AddPicture(DoorInfo& spot, const std::string& source, bool temporary) {
  if (!spot.parentroom) throw fw::NilObjectException("the spot is in no room");
  addState(spot, GetPicInfo(*spot.parentroom, source), temporary);
}

void PictureInfo::AddPicture(DoorInfo& spot, const std::string& source, const std::string& localName,
                             bool temporary) {
  if (!spot.parentroom) throw fw::NilObjectException("the spot is in no room");
  addState(spot, GetPicInfo(*spot.parentroom, source, localName), temporary);
}

void PictureInfo::InsertPicture(TheRoomModel& room, DoorInfo& spot, const std::string& source, int64_t index,
                                bool temporary) {
  auto record = GetPicInfo(room, source);
  spot.storeCopy();
  spot.InsertStatePic(record ? record->id : 0, 0, 0, index, temporary);
  if (record) record->RetrievePicture(spot, index);
}

void PictureInfo::RetrievePicture(DoorInfo& spot, int64_t stateIndex) {
  if (!spot.parentroom) throw fw::NilObjectException("the spot is in no room");
  // A picture with no file yet is requested even for a state that isn't showing; past this block
  // only the shown state matters.
  if (f.empty() && !loaded) {
    specialrequest(*spot.parentroom);
    if (stateIndex == spot.state) spot.PictureDrawprep(spot.parentroom->RETURNdoorpicINDEX(spot, stateIndex), true);
    return;
  }
  if (stateIndex != spot.state) return;
  if (image) {
    spot.PictureDrawprep(spot.parentroom->RETURNdoorpicINDEX(spot, stateIndex), true);
  } else if (!loaded && !f.empty()) {
    if (auto& load = RoomModelHooks::Current().LoadDoorPic) load(*spot.parentroom, f, true);
  }
}

void PictureInfo::RemovePicture(DoorInfo& spot, int64_t index, bool repaint) {
  if (!spot.parentroom) throw fw::NilObjectException("the spot is in no room");
  TheRoomModel& room = *spot.parentroom;
  int64_t current = spot.state;
  // Fetched before the state goes, because afterwards the index stands for the next state.
  auto record = room.RETURNdoorpicINDEX(spot, index);
  if (index <= current && repaint) spot.PictureDrawprep(record, false);
  spot.storeCopy();
  auto st = spot.getStateInfo(index);
  if (!st) throw fw::OutOfBoundsException("no such state");
  int64_t number = st->picId;
  spot.RemoveStatePic(index);
  // Removing state 1 while state 2 shows shifts the later states down, so the one now at the index
  // is looked at again.
  if (index <= current) {
    if (auto now = room.RETURNdoorpicINDEX(spot, index)) now->RetrievePicture(spot, index);
  }
  for (auto& d : room.door)
    if (d->PicIDexists(number)) return;
  if (record) {
    auto& list = room.PICTURES;
    auto it = std::find(list.begin(), list.end(), record);
    // The local pointer keeps the record alive after the erase, so its image can still be handed
    // to the hook.
    if (it != list.end()) list.erase(it);
    if (auto& h = RoomModelHooks::Current().RemoveAnimationsShowing; h && record->image) h(room, record->image);
  }
  if (repaint) room.PAINTROOMAtMostOncePerPeriod();
}

std::shared_ptr<fw::Picture> PictureInfo::AlphaNativePic() {
  // The cached picture is returned without a look at the image, so a changed image needs
  // InvalidateAlpha first.
  if (mAlphaNativePic) return mAlphaNativePic;
  if (!image) return nullptr;
  mAlphaNativePic = PropInfo::BuildDimmedPicture(image, 1.0f);
  return mAlphaNativePic;
}

void PictureInfo::CopyPictures(const TheRoomModel& room, const DoorInfo& spot) {
  auto& buffer = PictureCopy();
  buffer.clear();
  // Adds one clone per state, so a picture used by two states is in the buffer twice; a state
  // whose id has no record adds none.
  for (auto& s : spot.stateInfos) {
    for (auto& p : room.PICTURES) {
      if (p->id != s->picId) continue;
      buffer.push_back(p->clone());
      break;
    }
  }
}

void PictureInfo::PastePictures(TheRoomModel& room, DoorInfo& spot) {
  auto& buffer = PictureCopy();
  // The buffer's own records move into the room and may change id, so clones with the original ids
  // are set aside for the next paste.
  std::vector<std::shared_ptr<PictureInfo>> fresh;
  std::vector<int64_t> sourceIds;
  for (auto& r : buffer) {
    fresh.push_back(r->clone());
    sourceIds.push_back(r->id);
  }
  for (auto& r : buffer) {
    if (r->NameExists(room)) continue;
    r->SetUniqueID(room, nullptr);
    room.PICTURES.push_back(r);
  }
  // The spot's states must still hold the copied ids. If id 1 was taken and the pasted record
  // became 2, a state naming 1 now names 2; a picture the room already had by name lends its id
  // instead.
  for (auto& s : spot.stateInfos) {
    for (size_t i = 0; i < buffer.size(); ++i) {
      if (sourceIds[i] != s->picId) continue;
      if (auto there = buffer[i]->NameExists(room)) s->picId = there->id;
      // Stopping at the first match keeps a state's new id from being taken for another source id.
      break;
    }
  }
  buffer = std::move(fresh);
}

void PictureInfo::specialrequest(TheRoomModel& room) {
  auto& h = RoomModelHooks::Current();
  const std::string& S = fullname;
  // Whatever the source, the media code gets one safe file name: "../" from a server or a
  // script never leaves the room's media folder, and a path the source names is never
  // opened. A local path goes as the address, so the media code looks for its file name in
  // the media folders and asks no one when they lack it.
  auto ask = [&](const std::string& address) {
    name = StringUtils::SafeFileName(name);
    // A name left empty sends no request.
    if (!name.empty() && h.RequestPicture) h.RequestPicture(room, name, false, address);
  };
  if (IsLocalPath(S)) {
    name = StringUtils::urlfilename(S);
    ask(S);
    return;
  }
  // A name that differs from the source was chosen by the caller or derived by an earlier call, so
  // it is kept.
  if (!RoomText::SameText(name, S)) {
    ask(S);
    return;
  }
  if (S.find('/') != std::string::npos) {
    name = StringUtils::urlfilename(S);
    size_t q = S.find('?');
    // The query becomes part of the name, so addresses differing only there don't share one file:
    // "?file=cat.png" adds "_cat.png", other queries add eight hex digits of their MD5.
    if (q != std::string::npos && q > 0) {
      fw::RegEx file;
      file.SearchPattern = "[?&]file=([^&#]+)";
      std::string suffix;
      if (auto m = file.Search(S))
        suffix = fw::Codec::DecodeURLComponent(m->SubExpressionString(1));
      else
        suffix = fw::Codec::EncodeHex(fw::Digest::MD5(S.substr(q + 1)), true).substr(0, 8);
      if (!suffix.empty()) name += "_" + suffix;
    }
    ask(S);
    return;
  }
  // A plain file name goes without an address.
  ask(std::string());
}
