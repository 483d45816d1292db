// Errors of the framework socket, and the one retry of a remembered address gone stale.
#include "net/DNS.h"
#include "net/NetLog.h"
#include "net/TCPDNSSocket.h"

void TCPDNSSocket::Event_Error(int64_t code) {
  NetLog::Line("socket error code=" + std::to_string(code));
  if (code == kLostConnection && IsConnected()) return;
  if (code == kNotResolved) {
    Event_SocketError(code);
    return;
  }
  DoError(code);
}

void TCPDNSSocket::DoError(int64_t code) {
  // The host may have moved since we learnt its address: forget it and look it up afresh,
  // once (the new connect no longer counts as a remembered one).
  if (cachedDNSused && code != kLostConnection && !nameAddress.empty() && Address() != nameAddress) {
    DNS::DigForget(nameAddress);
    DNS::removeCached(nameAddress);
    closeDNS();
    SetAddress(nameAddress);
    ConnectDNS(false, 0);
    return;
  }
  Event_SocketError(code);
}
