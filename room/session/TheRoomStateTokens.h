#pragma once
// The server's token for web requests and the server's requests waiting for an answer.
#include <memory>
#include <string>
#include <vector>

#include "core/OutputBudget.h"
#include "room/session/SessionHooks.h"

struct TheRoomStateTokens {
  // Empty, or 16 to 256 bytes of "0"-"9", "a"-"f" and "."; never set without a prefix.
  std::string keldarToken;
  std::vector<std::string> keldarTokenPrefixes;
  // The pending name-password request; no mode means none pends.
  std::string mNickPwMode;
  std::string mNickPwNick;
  std::string mNickPwSalt;
  // Its prompt is open; requests meanwhile wait (the latest kept), one log line a burst.
  bool mNickPwAsking { false };
  OutputBudget mNickPwWaits { 1, 1 };
  uint64_t mNickPwWaitNote { 0 };
  std::shared_ptr<SessionHooks::OpenWindow> mPropAuthWin;
};
