// The server's messages that carry the connection's life. The message dispatcher takes
// over this switch: every other type reaches it at the default branch.
#include <exception>

#include "core/Strings.h"
#include "platform/Loop.h"
#include "session/SessionHooks.h"
#include "session/TheRoom.h"

namespace {

constexpr int64_t T(const char (&four)[5]) { return static_cast<int32_t>(KeldarSocket::Type(four)); }

}  // namespace

void TheRoom::PacketReceivedImpl(int64_t type, fw::MemoryBlock data) {
  try {
    const int64_t reference = data.Size() >= 12 ? data.Int32Value(8) : 0;
    switch (type) {
      case T("ryit"):
        sendRegistration(0, 0);
        break;
      case T("auth"):
        AnswerCredentialsRequest();
        break;
      case T("sinf"):
        if (data.Size() >= 16) {
          serverflags = data.Int32Value(12);
          serverHasEntryPasswords = (serverflags & 0x8000) != 0;
          serverHasPropRanks = (serverflags & 0x10000) != 0;
          serverHasBigRoomData = (serverflags & 0x20000) != 0;
          serverHasClientCheck = (serverflags & 0x40000) != 0;
        }
        if (!alreadyAutoOp) {
          if (!authInProgress) {
            RunAutoOperatorOnce(true);
          } else {
            autoOpPending = true;
            autoOpWanted = (currentUserStatus & 1) == 0 && !AlreadyConnected();
          }
        }
        break;
      case T("uSta"):
        currentUserId = reference;
        if (data.Size() >= 14) {
          const int64_t flags = data.UInt16Value(12);
          if (pwSent || (flags & 0x2000) != 0) currentUserStatus = flags;
        }
        pwSent = false;
        break;
      case T("endr"):
        authInProgress = false;
        if (autoOpPending) {
          autoOpPending = false;
          if (!alreadyAutoOp) RunAutoOperatorOnce(false);
        }
        break;
      case T("nprs"):
        SignOnSoundArrived(reference);
        if (reference == currentUserId && !fullyloggedin) LogonCompleted();
        break;
      case T("log "):
        MarkUserOnline(reference);
        if (SignOnAnyRoomHere() && reference != currentUserId) SignOnSoundWait(reference);
        LastLogOnUserID = reference;
        LastLogOnTicks = fw::Ticks();
        break;
      case T("bye "):
        MarkUserOffline(reference);
        if (reference == currentUserId) {
          logLine(Strings::serversaysbye(), 0x0000FF);
          SessionHooks::Get<SessionHooks::Tabs>().ChangeTabStatus(*this, 4);
          disconnect();
        }
        break;
      case T("uLst"):
        UserlistDATA = data;
        PopulateOnlineFromUserList(data);
        break;
      case T("ping"):
        sendPong();
        logLine("Ping recieved! sent pong", 0xFF0000);
        break;
      case T("pong"):
        break;
      case T("down"):
        ServerDown(reference);
        break;
      case T("sErr"):
        logLine(LogNavigationError(reference), 0x0000FF);
        break;
      default:
        // The room, chat, prop and list messages: the dispatcher's.
        break;
    }
  } catch (const std::exception& e) {
    debugLog(3, std::string("[PacketReceived] caught ") + e.what(), 0xCC0000);
  }
}
