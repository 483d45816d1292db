/*
 * Queues sockets behind a job that looks up one host at a time. A finished run updates the cache
 * and answers the sockets that asked for that host; completion starts a run for the first one
 * still queued.
 */
#include "net/DNSLookup.h"

#include <strings.h>

#include "net/DNS.h"
#include "net/TCPDNSSocket.h"

void DNSLookup::Lookup(const std::string& host, const std::shared_ptr<TCPDNSSocket>& socket) {
  if (!socket) return;
  if (!DNS::isHostOrIP(host)) {
    socket->cachedDNSused = false;
    socket->DoError(TCPDNSSocket::kNotResolved);
    return;
  }
  socs.push_back(Queued { socket, host });
  DNSThread::Lookup(host);
}

void DNSLookup::Event_Finished(const std::string& name, const std::string& address) {
  const bool ok = DNS::isIpAddress(address);
  if (ok) DNS::setCached(name, address);
  else DNS::removeCached(name);

  std::vector<Queued> answered;
  std::vector<Queued> others;
  for (Queued& q : socs) (strcasecmp(q.host.c_str(), name.c_str()) == 0 ? answered : others).push_back(std::move(q));
  // The queue is settled before any socket is answered, so a request made from within an answer
  // joins it without disturbing the loop below.
  socs = std::move(others);

  for (Queued& q : answered) {
    TCPDNSSocket& soc = *q.socket;
    soc.cachedDNSused = false;
    if (!soc.dnsThread) continue;  // it closed its lookup meanwhile
    if (ok) {
      soc.closeDNS();
      soc.nameAddress = name;
      soc.ConnectResolved(address);
    } else {
      soc.DoError(TCPDNSSocket::kNotResolved);
    }
  }
}

void DNSLookup::Event_Completed() {
  if (!socs.empty() && !IsRunning()) DNSThread::Lookup(socs.front().host);
}
