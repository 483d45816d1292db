#pragma once
// What the server's moderation requests set on this connection.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct TheRoomStateModeration {
  std::optional<std::map<int64_t, int64_t>> mRejPriv;      // user id to rejection flags
  bool mRejPrivReady { false };
  std::optional<std::map<int64_t, std::string>> mPunishGags;  // user id to gag kinds
  bool mListGagged { false };
  bool mJailed { false };
  bool ZirnGagged { false };
};
