#pragma once
// The server's token for web requests and the server's requests waiting for an answer.
#include <memory>
#include <string>
#include <vector>

#include "core/OutputBudget.h"
#include "core/PacedLatest.h"
#include "room/session/SessionHooks.h"

// A prompt a server may ask for at every message: one open at a time. A request meanwhile
// waits, its asker keeping the latest, with one log line a burst (TheRoom::PromptInTurn).
struct PromptTurn {
  bool open { false };
  OutputBudget waits { 1, 1 };
  uint64_t waitNote { 0 };
};

struct TheRoomStateTokens {
  // Empty, or 16 to 256 bytes of "0"-"9", "a"-"f" and "."; never set without a prefix.
  std::string keldarToken;
  std::vector<std::string> keldarTokenPrefixes;
  // The pending name-password request; no mode means none pends.
  std::string mNickPwMode;
  std::string mNickPwNick;
  std::string mNickPwSalt;
  PromptTurn mNickPwTurn;
  // The room password hint came and its prompt is yet to ask.
  bool mRoomPwAsked { false };
  PromptTurn mRoomPwTurn;
  std::shared_ptr<SessionHooks::OpenWindow> mPropAuthWin;
  // Its window comes up at most once every two seconds, the latest request shown.
  PacedLatest mPropAuthPace { 2 };
};
