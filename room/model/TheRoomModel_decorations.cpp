/*
 * Sends the room's decoration number as decimal text in a 'deco' blow, either to the other
 * occupants in one message or to a single user. The targets travel as packed four-byte ids in the
 * connection's byte order, and a negative lastDecoID goes out as 0.
 */
#include "room/model/TheRoomModel.h"

namespace {
// Id 258 becomes 02 01 00 00 when little, else 00 00 01 02.
std::string id4(int64_t id, bool little) {
  uint32_t v = uint32_t(id);
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[size_t(little ? i : 3 - i)] = char(v >> (8 * i));
  return out;
}
constexpr int64_t kDeco = 0x6465636F;  // 'deco'
}  // namespace

void TheRoomModel::broadcastDecoToRoom() {
  auto& shown = RoomModelHooks::Current().IsShownRoom;
  if (!shown || !shown(*this) || user.empty()) return;
  int64_t own = netOwnUserId();
  std::string targets;
  for (auto& u : user)
    if (u && u->userid != own && u->userid != 0) targets += id4(u->userid, netLittleEndian());
  if (targets.empty()) return;
  netSendBlow(0, false, own, targets, kDeco, std::to_string(lastDecoID < 0 ? 0 : lastDecoID));
}

void TheRoomModel::sendDecoToUser(int64_t userId) {
  int64_t own = netOwnUserId();
  if (userId == 0 || userId == own) return;
  netSendBlow(0, false, own, id4(userId, netLittleEndian()), kDeco, std::to_string(lastDecoID < 0 ? 0 : lastDecoID));
}
