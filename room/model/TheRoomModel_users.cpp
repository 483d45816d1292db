/*
 * Keeps the room's occupants, from the records the server sends to their leaving. A full list and
 * a single newcomer are both read record by record and end in AppendRoomuser, which builds the
 * occupant. Two lists are kept in step: user in order of arrival, and userLayered in drawing
 * order. currentUser points at the own occupant and is dropped when that one is no longer in the
 * list.
 */
#include "props/PropCache.h"
#include <algorithm>

#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "props/decorations/DecorationManager.h"
#include "core/Strings.h"
#include "room/dispatch/RoomText.h"
#include "room/model/RoomWire.h"
#include "room/model/TheRoomModel.h"
#include "room/model/UserCountText.h"

namespace {
const fw::Color kGreen = fw::Color::RGB(0, 255, 0);
}  // namespace

// The order of the steps matters. parentroom is set early because UserInfo's room() throws without
// it, and currentUser is set before dressprops, which compares against it to fill OwnPropIDs.
void TheRoomModel::AppendRoomuser(const std::string& name, int64_t userId, int64_t ux, int64_t uy, int64_t colour,
                                  int64_t newFace, const fw::MemoryBlock& propBlock, bool repaintNow) {
  auto u = std::make_shared<UserInfo>();
  user.push_back(u);
  userLayered.push_back(u);
  u->parentroom = this;
  u->x = ux;
  u->y = uy;
  u->userid = userId;
  auto& h = RoomModelHooks::Current();
  bool own = userId == netOwnUserId();
  if (own) {
    currentUser = u;
    if (h.IsShownRoom && h.IsShownRoom(*this) && h.SetLogWindowTitle) {
      // The title is left alone when it already shows this name.
      if (!h.LogWindowTitle || h.LogWindowTitle() != name) h.SetLogWindowTitle(name);
    }
  }
  autoLayerUser();
  u->face = uint8_t(newFace);
  u->facecolor = uint8_t(colour);
  u->CacheSmiley();
  u->updatename(name, false);
  auto ids = u->blockPIDs2Ary(propBlock);
  // No prop areas are marked here; repaintNow only decides whether the flush timer starts.
  // processroomusers passes false and paints once at its end.
  dressprops(u, false, &ids, false, repaintNow);
  Globals::DebugLogCat(Globals::USR, "user joined: " + name + " (id=" + std::to_string(userId) + ")", kGreen);
  if (!own) {
    // The newcomer is sent the own decoration, if there is one; an occupant with id 0 is left out.
    if (userId != 0 && lastDecoID >= 1) sendDecoToUser(userId);
    return;
  }
  // A negative value means not chosen yet and takes the one from the settings. 0 then means no
  // decoration, and from 1 up it is put on and its upload requested.
  if (lastDecoID < 0) lastDecoID = Settings().currentDecorationID;
  if (lastDecoID >= 1) {
    u->currentDecorationID = lastDecoID;
    DecorationManager::RequestUpload(lastDecoID);
  }
}

namespace {
// The prop entries of a user record: the record's count, held to the nine entries a
// record has room for.
fw::MemoryBlock recordProps(const fw::MemoryBlock& m, int64_t at, int64_t count, bool little) {
  count = std::clamp<int64_t>(count, 0, TheRoomModel::kMaxRecordProps);
  fw::MemoryBlock block(count * 8);
  // blockPIDs2Ary reads the ids in the block's own byte order, so it must match that of the
  // message.
  block.SetLittleEndian(little);
  if (count > 0 && RoomWire::Has(m, at, count * 8)) std::copy_n(m.Data() + at, count * 8, block.Data());
  return block;
}

// The name field: a length byte and up to 31 bytes, never past the record.
std::string recordName(const fw::MemoryBlock& m, int64_t at, int64_t limit) {
  int64_t len = std::min<int64_t>(RoomWire::U8(m, at), TheRoomModel::kMaxNameBytes);
  // limit is the end of the record, so a wrong length byte cannot draw the next record into the
  // name. Too little room gives 0 and not a negative length.
  len = std::clamp<int64_t>(std::min(len, limit - at - 1), 0, TheRoomModel::kMaxNameBytes);
  if (!RoomWire::Has(m, at + 1, len)) return std::string();
  return std::string(reinterpret_cast<const char*>(m.Data() + at + 1), size_t(len));
}
}  // namespace

// Replaces the whole list. The old occupants are stopped and cut from the room before the lists
// let go of them, as a reference held elsewhere may keep one alive.
void TheRoomModel::processroomusers(const fw::MemoryBlock& body, int64_t count) {
  userLayered.clear();
  for (auto& u : user) {
    u->SetRunMode(fw::Timer::Mode::Off);
    u->parentroom = nullptr;
  }
  user.clear();
  bool little = netLittleEndian();
  // Only whole records are read, and no more than a room can hold.
  int64_t present = body.IsNil() ? 0 : body.Size() / kUserRecordSize;
  // A count of 5 with three whole records in the body gives 3, and a negative count gives 0.
  count = std::clamp<int64_t>(count, 0, std::min(present, kMaxRoomUsers));
  for (int64_t i = 0; i < count; ++i) {
    int64_t r = kUserRecordSize * i;
    std::string name = RoomText::FromServer(recordName(body, r + 92, r + kUserRecordSize), netTextEncoding());
    // The record has y at 4 and x at 6, so 6 is read first to match the parameters. The id is at
    // 0, the prop entries start at 8, face is at 82, colour at 84, the prop count at 90 and the
    // name at 92.
    AppendRoomuser(name, RoomWire::I32(body, r, little), RoomWire::I16(body, r + 6, little),
                   RoomWire::I16(body, r + 4, little), RoomWire::I16(body, r + 84, little),
                   RoomWire::I16(body, r + 82, little),
                   recordProps(body, r + 8, RoomWire::I16(body, r + 90, little), little), false);
  }
  // A list without the own record leaves no own occupant behind that is in no room.
  if (currentUser && std::find(user.begin(), user.end(), currentUser) == user.end()) currentUser.reset();
  // One paint for the whole list, since the records were added without any.
  PAINTnow();
  usercount();
}

void TheRoomModel::ReceiveNewUser(const fw::MemoryBlock& message) {
  bool little = netLittleEndian();
  const int64_t r = 12;  // the record follows the header
  // A message cut short is dropped whole, and so is a newcomer to a room that is already full.
  if (!RoomWire::Has(message, r, kUserRecordSize)) return;
  if (int64_t(user.size()) >= kMaxRoomUsers) return;
  std::string name = RoomText::FromServer(recordName(message, r + 92, r + kUserRecordSize), netTextEncoding());
  // The id is taken from the header at 8, not from the start of the record as in a full list.
  AppendRoomuser(name, RoomWire::I32(message, 8, little), RoomWire::I16(message, r + 6, little),
                 RoomWire::I16(message, r + 4, little), RoomWire::I16(message, r + 84, little),
                 RoomWire::I16(message, r + 82, little),
                 recordProps(message, r + 8, RoomWire::I16(message, r + 90, little), little), true);
  if (Settings().enterleave) logmsg(name + " " + Strings::hasenteredtheroom(), fw::Color::RGB(0, 0, 255));
}

// Null when nobody has the id; the first match wins.
std::shared_ptr<UserInfo> TheRoomModel::getUser(int64_t userId) const {
  for (auto& u : user)
    if (u->userid == userId) return u;
  return nullptr;
}

std::shared_ptr<UserInfo> TheRoomModel::getUserByName(const std::string& name) const {
  for (auto& u : user)
    if (RoomText::SameText(u->name, name)) return u;
  return nullptr;
}

void TheRoomModel::autoLayerUser() {
  // When this is off, userLayered keeps the order it has, with newcomers at its end. Otherwise a
  // copy is sorted, so that user stays in order of arrival.
  if (!autouserlayer) return;
  // A stable sort by y: equal heights keep their order of arrival, the later in front.
  std::vector<std::shared_ptr<UserInfo>> layered = user;
  std::stable_sort(layered.begin(), layered.end(), [](auto& a, auto& b) { return a->y < b->y; });
  userLayered = std::move(layered);
}

// The messages and the USERLEAVE handlers come first, while the occupant is still in the lists and
// can be found by the id in tempInt. Only then is it taken out.
void TheRoomModel::ROOMUserLeft(const std::shared_ptr<UserInfo>& who, bool signedOff) {
  if (!who) throw fw::NilObjectException("no occupant to leave");
  BUBBLEpopUserBubbles(*who);
  bool whisper = IsWhisperTarget(who->userid);
  // The leaving of a whisper partner is logged even when such messages are turned off.
  if (Settings().enterleave || whisper)
    logmsg(who->name + " " + (signedOff ? Strings::hassignedoff() : Strings::haslefttheroom()),
           fw::Color::RGB(0, 0, 255));
  if (signedOff && whisper) logmsg(who->name + Strings::whisperdisconnected(), fw::Color::RGB(255, 0, 0));
  tempInt = who->userid;
  triggerEvents("USERLEAVE");
  Globals::DebugLogCat(Globals::USR, "user left: " + who->name + " (id=" + std::to_string(who->userid) + ")",
                       kGreen);
  // Has to come before parentroom is cleared, as it is done only for an occupant that still has a
  // room.
  if (who->parentroom) who->PrepDrawEntity();
  who->SetRunMode(fw::Timer::Mode::Off);
  who->parentroom = nullptr;
  auto it = std::find(user.begin(), user.end(), who);
  if (it != user.end()) {
    auto keep = who;  // the lists may hold the last reference
    user.erase(it);
    // Done by hand because autoLayerUser leaves the layered list untouched when automatic layering
    // is off.
    userLayered.erase(std::remove(userLayered.begin(), userLayered.end(), keep), userLayered.end());
    if (currentUser == keep) currentUser.reset();
    autoLayerUser();
  }
  PAINTROOMAtMostOncePerPeriod();
  PropM::CacheRemovePropThrottled();
}

std::string UserCountText(const TheRoomModel& room) {
  // A server with users in this room has a total of one at least: 0 is "not told yet".
  const std::string here = std::to_string(room.user.size());
  return room.serverusercount > 0 ? here + "/" + std::to_string(room.serverusercount) : here;
}

void TheRoomModel::usercount() {
  auto& h = RoomModelHooks::Current();
  // A room that is not shown must not write its count over that of the shown one.
  if (!h.IsShownRoom || !h.IsShownRoom(*this)) return;
  if (h.SetPopulation) h.SetPopulation(Strings::users() + ": " + UserCountText(*this));
  if (h.UpdateTitle) h.UpdateTitle();
  UpdateDiscordPresence();
}
