// ConnectDNS: the name list, a literal address, a remembered address, else a lookup.
#include <charconv>

#include "core/Pref.h"
#include "net/DNS.h"
#include "net/NetLog.h"
#include "net/TCPDNSSocket.h"

namespace {

// Interior blanks stay; a string of nothing but whitespace becomes empty.
std::string trimmed(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// std::from_chars stops at the first non-digit and leaves value untouched when it can parse
// nothing, so "8080x" gives 8080, while "x80" or a number too large for 64 bits gives 0.
int64_t leadingNumber(const std::string& s) {
  int64_t value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

}  // namespace

TCPDNSSocket::TCPDNSSocket() { DNS::init(); }

TCPDNSSocket::~TCPDNSSocket() { *mAlive = false; }

// A port of 0 keeps the port already set and skips the name list. DoError's retry passes 0 with
// allowRemembered false, so a stale address leads to a fresh lookup and not to the same remembered
// address again.
void TCPDNSSocket::ConnectDNS(bool allowRemembered, int64_t port) {
  std::string host = trimmed(Address());
  SetAddress(host);
  if (port != 0) SetPort(port);
  cachedDNSused = false;
  mLookupWaiting = false;  // a new target supersedes a lookup still under way

  // A retry finds the address it resolved earlier (or the name again): same target, same
  // certificate name. Anything else is a new target.
  const bool sameTarget = !host.empty() && (host == mResolvedAddress || host == nameAddress);
  if (!sameTarget) {
    // Taken before the name list can swap the host, so the certificate name stays the one asked
    // for. If the list turns a.example into b.example, a retry comes in as b.example, matches
    // nameAddress and still keeps a.example.
    mTLSName = DNS::isIpAddress(host) ? std::string() : host;
    // With no name left, DoError has nothing to look up again, so a literal address that fails is
    // reported at once.
    nameAddress.clear();
  }

  if (port != 0) {
    const std::string key = host + ":" + std::to_string(port);
    const std::string value = Pref::KdnsLookup(key);
    const size_t colon = value.find(':');
    if (value != key && colon != std::string::npos && value.find(':', colon + 1) == std::string::npos) {
      host = value.substr(0, colon);
      SetAddress(host);
      SetPort(leadingNumber(value.substr(colon + 1)));
      NetLog::Line("kdns: " + key + " -> " + value);
    }
  }

  if (DNS::isIpAddress(host)) {
    connectTo(host);
    return;
  }
  nameAddress = host;

  if (allowRemembered && !IsChatServerSocket()) {
    const std::string remembered = DNS::DigCachedIP(host);
    if (!remembered.empty()) {
      NetLog::Line("dns: " + host + " -> " + remembered + " (remembered)");
      // Set before connecting, because DoError reads it to decide whether the failure deserves a
      // fresh lookup.
      cachedDNSused = true;
      connectLogged(remembered, false);
      return;
    }
  }
  // Chat servers too: waiting for the tools on the loop would freeze every window.
  StartNameLookup(host, 0);
}

void TCPDNSSocket::ConnectResolved(const std::string& address) { connectLogged(address, true); }

void TCPDNSSocket::connectLogged(const std::string& address, bool reportImmediateError) {
  NetLog::Line("tcp: calling connect(" + address + ":" + std::to_string(Port()) +
               ") Secure=" + (Secure() ? "True" : "False"));
  connectTo(address);
  if (reportImmediateError && LastErrorCode() != 0)
    NetLog::Line("tcp: connect() immediate error, LastErr=" + std::to_string(LastErrorCode()));
}

// Every path that has an address ends here. The address recorded in mResolvedAddress lets a later
// ConnectDNS recognise it as the same target.
void TCPDNSSocket::connectTo(const std::string& address) {
  SetAddress(address);
  SetTLSHostName(mTLSName);
  mResolvedAddress = address;
  // A refusal still queued from an earlier attempt must not be reported against this one.
  mRefusal.Cancel();
  if (ConnectAllowed && !ConnectAllowed(mTLSName.empty() ? address : mTLSName, address)) {
    NetLog::Line("tcp: connect(" + address + ") refused by the address rule");
    // Reported from the loop, so the caller of ConnectDNS never gets the error event inside its
    // own call.
    mRefusal = fw::CallLater(0, [this, alive = std::weak_ptr<bool>(mAlive)] {
      if (alive.lock()) Event_SocketError(kAddressRefused);
    });
    return;
  }
  mConnectLimit.Cancel();
  if (connectTimeoutMs > 0)
    mConnectLimit = fw::CallLater(connectTimeoutMs, [this, alive = std::weak_ptr<bool>(mAlive), address] {
      // The weak pointer is tested first, since the members may be read only while the socket
      // exists. A connect that has already succeeded or failed makes the time-out a no-op.
      if (!alive.lock() || !IsConnecting()) return;
      NetLog::Line("tcp: connect(" + address + ") timed out after " + std::to_string(connectTimeoutMs) + " ms");
      fw::TCPSocket::Close();
      // Goes through DoError so that a remembered address that no longer answers also gets its
      // fresh lookup.
      DoError(kConnectTimedOut);
    });
  fw::TCPSocket::Connect();
}
