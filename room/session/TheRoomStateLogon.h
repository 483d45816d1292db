#pragma once
// Log-on, credentials and operator state of one connection.
#include <cstdint>
#include <string>

struct TheRoomStateLogon {
  // The own user's status flags; bit 1 is operator.
  int64_t currentUserStatus { 0 };
  // The enciphered operator password last sent.
  std::string password;
  // The server asked for credentials and the exchange is not over; a close then means
  // they were refused.
  bool authInProgress { false };
  bool autoAuthAttempted { false };
  // The user cancelled the log-on dialog of this connection, and whether the log has said
  // that the server asks again.
  bool authDeclined { false };
  bool authDeclinedNoted { false };
  // The automatic operator log-in: waits for the end of the room, whether it then sends,
  // and whether it has run on this connection.
  bool autoOpPending { false };
  bool autoOpWanted { false };
  bool alreadyAutoOp { false };
};
