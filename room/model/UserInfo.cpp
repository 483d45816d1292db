/*
 * Changes one occupant's face, colour, name and props, and has the room repaint the areas touched.
 * A new face or colour is stored and its image cached before painting, and the room's event
 * follows last, with the occupant's id in tempInt for its handlers. Calls that reach the room need
 * parentroom to be set, or room() throws.
 */
#include "room/model/UserInfo.h"

#include "platform/base/Exceptions.h"
#include "room/model/RoomWire.h"
#include "room/model/TheRoomModel.h"

TheRoomModel& UserInfo::room() const {
  if (!parentroom) throw fw::NilObjectException("the occupant is in no room");
  return *parentroom;
}

void UserInfo::changeFace(int64_t newFace) {
  if (newFace == int64_t(face)) return;
  face = uint8_t(newFace);
  CacheSmiley();
  paintfacechange(false);
  room().tempInt = userid;
  room().triggerEvents("FACECHANGE");
}

void UserInfo::changeColor(int64_t colour) {
  if (colour == int64_t(facecolor)) return;
  facecolor = uint8_t(colour);
  CacheSmiley();
  paintfacechange(true);
  room().tempInt = userid;
  room().triggerEvents("COLORCHANGE");
}

// The face is a square of 44 centred on the position: x of 100 covers 78 to 122. Only the last
// rectangle of a change passes true.
void UserInfo::paintfacechange(bool withName) {
  TheRoomModel& r = room();
  r.paintrect(x - 22, y - 22, 44, 44, !withName);
  if (!withName) return;
  CreateNameTag();
  r.paintrect(NameXbounds(x), NameYbounds(y), tagWidth(), tagHeight(), true);
}

void UserInfo::updatename(const std::string& newName, bool repaint) {
  // The old tag's area is marked before the tag is rebuilt, because its size comes from the tag
  // and a shorter name would leave remains.
  if (repaint && tag) room().paintrect(NameXbounds(x), NameYbounds(y), tagWidth(), tagHeight(), false);
  name = newName;
  CreateNameTag();
  if (repaint) room().paintrect(NameXbounds(x), NameYbounds(y), tagWidth(), tagHeight(), true);
}

std::vector<int64_t> UserInfo::toPropIds() const {
  std::vector<int64_t> ids;
  ids.reserve(props.size());
  for (auto& p : props) ids.push_back(p->ID);
  return ids;
}

bool UserInfo::HasProp(int64_t propId) const {
  for (auto& p : props)
    if (p->ID == propId) return true;
  return false;
}

// True means the lists differ, and order counts: 1, 2 against 2, 1 is a difference.
bool UserInfo::CheckProps(const std::vector<int64_t>& ids) const {
  if (ids.size() != props.size()) return true;
  for (size_t i = 0; i < ids.size(); ++i)
    if (props[i]->ID != ids[i]) return true;
  return false;
}

// Takes off the first match only. Setprops sends and dresses the own user, so this is meant for
// the own occupant.
void UserInfo::RemoveProp(int64_t propId) {
  auto ids = toPropIds();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != propId) continue;
    ids.erase(ids.begin() + int64_t(i));
    room().Setprops(ids, false);
    return;
  }
}

// Each id is the first 4 bytes of an 8-byte entry, so 20 bytes give three ids, from 0, 8 and 16.
std::vector<int64_t> UserInfo::blockPIDs2Ary(const fw::MemoryBlock& block) const {
  std::vector<int64_t> ids;
  if (block.IsNil()) return ids;
  // An entry cut short at the end of the block has no whole id and is not read.
  for (int64_t off = 0; RoomWire::Has(block, off, 4); off += 8)
    ids.push_back(RoomWire::I32(block, off, block.LittleEndian()));
  return ids;
}
