// Users in the room: face, colour, props, position, name and leaving; the own status;
// arrivals, the room's user list, sign-on and sign-off, the server's user list.
#include "platform/base/Exceptions.h"
#include "room/dispatch/TheRoomDispatch.h"
#include "room/model/TheRoomModel.h"

namespace {

// Prop ids of worn-prop entries: the Int32 at the start of every 8-byte step from
// `from`, for as long as that start lies inside `end`, and no more than a user can wear:
// one message must not put a million props on somebody.
std::vector<int64_t> PropIds(const fw::MemoryBlock& m, int64_t from, int64_t end) {
  std::vector<int64_t> ids;
  for (int64_t at = from; at < end && int64_t(ids.size()) < TheRoomModel::kMaxWornProps; at += 8)
    ids.push_back(m.Int32Value(at));
  return ids;
}

// The 124-byte arrival record at `at`. The prop count is the record's own, held to the
// nine entries the record has room for.
DispatchHooks::Arrival ReadArrival(const fw::MemoryBlock& m, int64_t at, int64_t id) {
  DispatchHooks::Arrival a;
  a.id = id;
  a.y = m.Int16Value(at + 4);
  a.x = m.Int16Value(at + 6);
  a.face = m.Int16Value(at + 82);
  a.color = m.Int16Value(at + 84);
  int64_t n = m.Int16Value(at + 90);
  if (n > 9) n = 9;
  if (n > 0) a.props = PropIds(m, at + 8, at + 8 + 8 * n);
  // The name field is 32 bytes: a length byte and at most 31 bytes of name.
  const int64_t len = m.UInt8Value(at + 92);
  a.name = m.StringValue(at + 93, len > 31 ? 31 : len);
  return a;
}

}  // namespace

void TheRoomDispatch::usrF(const fw::MemoryBlock& m) { mHooks.UserFace(m.Int32Value(8), m.Int16Value(12)); }

void TheRoomDispatch::usrC(const fw::MemoryBlock& m) { mHooks.UserColor(m.Int32Value(8), m.Int16Value(12)); }

void TheRoomDispatch::usrP(const fw::MemoryBlock& m) {
  mHooks.UserProps(m.Int32Value(8), PropIds(m, 16, m.Size()));
}

void TheRoomDispatch::usrD(const fw::MemoryBlock& m) {
  const int64_t face = m.Int16Value(12);
  const int64_t color = m.Int16Value(14);
  mHooks.UserDress(m.Int32Value(8), face, color, PropIds(m, 20, m.Size()));
}

void TheRoomDispatch::uLoc(const fw::MemoryBlock& m) {
  const int64_t y = m.Int16Value(12);
  const int64_t x = m.Int16Value(14);
  mHooks.UserMove(m.Int32Value(8), x, y);
}

void TheRoomDispatch::eprs(const fw::MemoryBlock& m) { mHooks.UserLeft(m.Int32Value(8)); }

void TheRoomDispatch::usrN(const fw::MemoryBlock& m) { mHooks.UserName(m.Int32Value(8), m.PString(12)); }

void TheRoomDispatch::uSta(const fw::MemoryBlock& m) {
  mHooks.OwnUserId(m.Int32Value(8));
  mHooks.UserStatus(m.Int16Value(12));
}

void TheRoomDispatch::nprs(const fw::MemoryBlock& m) {
  const int64_t id = m.Int32Value(8);
  mHooks.UserArrived(ReadArrival(m, 12, id), m);
}

void TheRoomDispatch::rprs(const fw::MemoryBlock& m) {
  const int64_t count = m.Int32Value(8);
  std::vector<DispatchHooks::Arrival> users;
  for (int64_t i = 0; i < count && 12 + 124 * (i + 1) <= m.Size(); ++i) {
    const int64_t at = 12 + 124 * i;
    users.push_back(ReadArrival(m, at, m.Int32Value(at)));
  }
  // The room's users are replaced by the records the list holds, even when it ends early:
  // the last room's users must not stay on in this one.
  mHooks.RoomUsers(users, m);
  if (count > static_cast<int64_t>(users.size()))
    throw fw::OutOfBoundsException("the user list ends inside record " + std::to_string(users.size() + 1));
}

// The server's count comes last; a sign-off without it is still a sign-off.
void TheRoomDispatch::bye(const fw::MemoryBlock& m) {
  mHooks.SignedOff(m.Int32Value(8), m.Size() >= 16 ? m.Int32Value(12) : -1);
}

void TheRoomDispatch::log(const fw::MemoryBlock& m) { mHooks.SignedOn(m.Int32Value(8), m.Int32Value(12)); }

void TheRoomDispatch::uLst(const fw::MemoryBlock& m) { mHooks.ServerUserList(m); }
