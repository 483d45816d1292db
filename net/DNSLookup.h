#pragma once
// A resolver job with the sockets that wait for it. It holds them until they are answered:
// a socket whose dnsThread is still set takes the address and connects, or fails with 103;
// one that closed its lookup meanwhile gets nothing. Each socket waits for the host it asked
// for; a run reports one host, and sockets waiting for another get the next run.
#include <memory>
#include <string>
#include <vector>

#include "net/DNSThread.h"

class TCPDNSSocket;

class DNSLookup : public DNSThread {
public:
  struct Queued {
    std::shared_ptr<TCPDNSSocket> socket;
    std::string host;
  };
  std::vector<Queued> socs;  // in the order of their requests

  using DNSThread::Lookup;
  virtual void Lookup(const std::string& host, const std::shared_ptr<TCPDNSSocket>& socket);

protected:
  void Event_Finished(const std::string& name, const std::string& address) override;
  void Event_Completed() override;  // the next run, for sockets that wait for another host
};
