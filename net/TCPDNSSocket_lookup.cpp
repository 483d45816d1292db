// Background lookups of a socket: the ticket makes answers of superseded or cancelled
// lookups harmless.
#include "net/DNS.h"
#include "net/DNSLookup.h"
#include "net/NetLog.h"
#include "net/TCPDNSSocket.h"

// Purpose 0 means connect to the answer; any other value hands the answer to NameResolvedFor. The
// ticket rises before the request goes out, so that this lookup carries the new number.
void TCPDNSSocket::StartNameLookup(const std::string& host, int64_t purpose) {
  ++mLookupTicket;
  mLookupWaiting = true;
  DNS::ResolveAsync(host, *this, purpose, mLookupTicket);
}

void TCPDNSSocket::NameResolved(const std::string& host, const std::string& address, int64_t purpose,
                                int64_t ticket) {
  // If lookup 4 is replaced by lookup 5, the late answer 4 fails the ticket test and leaves the
  // wait for 5 in place.
  if (!mLookupWaiting || ticket != mLookupTicket) return;
  mLookupWaiting = false;
  if (purpose != 0) {
    NameResolvedFor(purpose, host, address);
    return;
  }
  // An empty address is how a failed lookup is reported.
  if (address.empty()) {
    NetLog::Line("dns: FAILED to resolve " + host);
    DoError(kNotResolved);
    return;
  }
  NetLog::Line("dns: " + host + " -> " + address);
  ConnectResolved(address);
}

void TCPDNSSocket::NameResolvedFor(int64_t, const std::string&, const std::string&) {}

void TCPDNSSocket::closeDNS() {
  dnsThread.reset();
  mLookupWaiting = false;
  DNS::StopWaiting(*this);
}

// Both timers are cancelled too, so neither a refusal nor a connect time-out is reported after the
// close.
void TCPDNSSocket::Close() {
  closeDNS();
  mRefusal.Cancel();
  mConnectLimit.Cancel();
  fw::TCPSocket::Close();
}
