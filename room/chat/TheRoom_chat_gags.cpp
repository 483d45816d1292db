// What the server's operators set on this connection: the gag kinds of each user, the jail,
// the script gag, and the badges the user lists show for them.
#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "room/chat/ModerationBound.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/chat/TheRoomChatText.h"

using TheRoomChatText::RGB;

namespace {

// A list past the bound keeps its whole kinds up to it; one kind longer than it, its head.
std::string KeptGags(const std::string& gags) {
  if (gags.size() <= ModerationBound::kGagTextBytes) return gags;
  const size_t comma = gags.rfind(',', ModerationBound::kGagTextBytes);
  if (comma != std::string::npos && comma > 0) return gags.substr(0, comma);
  return fw::CutUTF8(gags, ModerationBound::kGagTextBytes);
}

}  // namespace

std::string TheRoom::PunishGagsFor(int64_t userId) {
  if (!mPunishGags) return {};
  auto at = mPunishGags->find(userId);
  return at == mPunishGags->end() ? std::string() : at->second;
}

std::string TheRoom::UserBadgesFor(int64_t userId) {
  std::string s = PunishGagsFor(userId);
  if (RejectsPrivately(userId)) {
    if (!s.empty()) s += ",";
    s += "rejectprivate";
  }
  return s;
}

bool TheRoom::IsListGagged() { return mListGagged || mJailed; }

void TheRoom::SetPunishGags(int64_t userId, const std::string& gags) {
  if (userId == 0) return;
  if (!mPunishGags) mPunishGags.emplace();
  const std::string t = fw::String::Trim(gags);
  if (!t.empty()) {
    ModerationBound::MakeRoom(*mPunishGags, mPunishSweepAt, userId, ModerationKeeper(userId));
    (*mPunishGags)[userId] = KeptGags(t);
  } else {
    mPunishGags->erase(userId);
  }
  auto& chat = ChatHooks::Get();
  if (userId == currentUserId) {
    // Only the whole kind counts: "notlistgag" is no list gag.
    const bool listgag = fw::String::InStr("," + t + ",", ",listgag,") > 0;
    if (listgag != mListGagged) {
      const bool before = IsListGagged();
      mListGagged = listgag;
      if (IsListGagged() != before) chat.ListGagChanged(*this);
    }
  }
  chat.PunishChanged(*this);
}

void TheRoom::SetJailed(bool jailed) {
  if (jailed == mJailed) return;
  const bool before = IsListGagged();
  mJailed = jailed;
  Globals::DebugLogCat(Globals::UI,
                       std::string("[JAIL] ") + (jailed ? "in the jail: lists closed" : "out of the jail: lists back"),
                       RGB(0x00FF00));
  if (IsListGagged() != before) ChatHooks::Get().ListGagChanged(*this);
}

void TheRoom::SetZirnGag(bool gagged) {
  if (gagged == ZirnGagged) return;
  ZirnGagged = gagged;
  Globals::DebugLogCat(Globals::NET, std::string("[ZIRNGAG] ") + (gagged ? "on" : "off"), RGB(0x00FF00));
  if (gagged) logmsg(Strings::zirngagon(), RGB(0xFF0000));
  else logmsg(Strings::zirngagoff(), RGB(0x008000));
}
