/*
 * Fills a RoomInfoPage from the room's fields, with edit mode paused first, and hands it to the
 * ShowRoomInfo hook.
 */
#include "core/Strings.h"
#include "room/model/RoomInfoPage.h"
#include "room/model/TheRoomModel.h"

void TheRoomModel::DisplayRoomInfo() {
  auto& h = RoomModelHooks::Current();
  if (h.SetEditModePaused) h.SetEditModePaused(*this, true);
  RoomInfoPage page;
  page.roomid = std::to_string(ROOMINFOid);
  if (serverHasPropRanks) netSendTalk(netOwnUserId(), "'propranks");
  page.entrypassVisible = serverHasEntryPasswords;
  page.roomname = ROOMINFOname;
  page.roompict = ROOMINFObgfullname;
  page.roomartist = ROOMINFOartist;
  // The order is that of page.checks: flags of 0x0006 tick boxes 0 and 1. Bit 0x0001 is kept apart
  // for the lock below.
  static const int64_t kBits[8] = { 0x0002, 0x0004, 0x0040, 0x0010, 0x0020, 0x0080, 0x0100, 0x0200 };
  for (size_t i = 0; i < 8; ++i) page.checks[i] = (ROOMINFOflags & kBits[i]) > 0;
  page.dropRankRows = { Strings::rank_nobody(), Strings::rank_members(), Strings::rank_wizards(), Strings::rank_gods() };
  page.dropRankRow = roomPropDropRank >= 0 && roomPropDropRank <= 3 ? roomPropDropRank : 0;
  page.freezeRankRows = { Strings::rank_members(), Strings::rank_wizards(), Strings::rank_gods(), Strings::rank_nobody() };
  page.frozen = roomPropFreezeRank >= 1 && roomPropFreezeRank <= 4;
  // These rows begin at members, so rank 1 is row 0 and rank 3 is row 2. A rank outside 1 to 4
  // shows row 3, nobody, with the choice disabled.
  page.freezeRankRow = page.frozen ? roomPropFreezeRank - 1 : 3;
  page.dropRankEnabled = page.checks[7];
  page.freezeRankEnabled = page.frozen;
  page.rankRowVisible = serverHasPropRanks;
  page.lock = (ROOMINFOflags & 0x0001) > 0 && !ROOMINFOpassword.empty();
  if (h.ShowRoomInfo) h.ShowRoomInfo(*this, page);
}
