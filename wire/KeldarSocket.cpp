#include "wire/KeldarSocket.h"

#include <cctype>

#include "core/Globals.h"
#include "platform/loop/Loop.h"
#include "wire/KeldarSocketHooks.h"
#include "wire/ServerErrors.h"

// The server need not answer our pings, so a quiet room is no sign of a dead link; the
// peer's system answering keep-alive probes is.
// Each message is taken out of the framer whole before it is handled, so a script's box that
// waits inside one may have the next ones handled meanwhile.
KeldarSocket::KeldarSocket() {
  SetKeepAlive(true);
  SetNestedReading(true);
}
KeldarSocket::~KeldarSocket() = default;

void KeldarSocket::debugLog(int64_t category, const std::string& text, uint32_t colour) const {
  // A test may listen in; otherwise the line goes to the debug log.
  if (KeldarSocketHooks::DebugLog) {
    KeldarSocketHooks::DebugLog(category, text, colour);
    return;
  }
  Globals::DebugLogCat(category, text, fw::Color::FromInteger(colour & 0xFFFFFF));
}

void KeldarSocket::Event_Connected() {
  pwSent = false;
  sentregi = false;
  serverTextEncoding = "windows-1252";
  lastInboundTicks = lastOutboundTicks = fw::Ticks();
  framer_.Clear();  // nothing of an earlier connection is framed on this one
  saidGoodbye_ = false;
  debugLog(3, "socket connected: " + RemoteAddress() + ":" + std::to_string(Port()), 0x00FF00);
  Event_ServerConnected();
}

void KeldarSocket::Close() {
  framer_.Clear();
  KeldarSocketBase::Close();
}

namespace {

bool sameHost(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

bool KeldarSocket::AlreadyConnected() {
  if (!KeldarSocketHooks::OpenSessions) return false;
  for (KeldarSocket* other : KeldarSocketHooks::OpenSessions()) {
    if (other == nullptr || other == this) continue;
    if (other->IsConnected() && other->sentregi && sameHost(other->Kaddy, Kaddy) && other->Kport == Kport)
      return true;
  }
  return false;
}

std::string KeldarSocket::LogNavigationError(int64_t code) { return ServerErrors::NavigationError(code); }

std::string KeldarSocket::LogServerDown(int64_t code, const std::string& text) {
  return ServerErrors::ServerDown(code, text);
}
