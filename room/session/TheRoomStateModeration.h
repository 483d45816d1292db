#pragma once
// What the server's moderation requests set on this connection.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct TheRoomStateModeration {
  // User id to the expiry of the refusal on the monotonic microsecond clock; 0 until taken back.
  std::optional<std::map<int64_t, double>> mRejPriv;
  bool mRejPrivReady { false };
  std::optional<std::map<int64_t, std::string>> mPunishGags;  // user id to gag kinds
  // The sizes at which each map next drops the entries of ids that are nowhere.
  size_t mRejPrivSweepAt { 0 }, mPunishSweepAt { 0 };
  bool mListGagged { false };
  bool mJailed { false };
  bool ZirnGagged { false };
};
