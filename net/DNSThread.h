#pragma once
// A resolver job on a thread of its own: it takes one host name, runs once and reports its
// outcome on the loop through Event_Finished(host, address). It has no resolver of its own:
// the address a run reports is the text it was given, so only an IPv4 address comes back as
// an answer. Our sockets resolve through the DNS module instead; nothing creates one of these.
//
// Lookup while a run has been started but its body has not begun does nothing; once the body
// has begun, a further Lookup starts another run.
#include <atomic>
#include <string>

#include "platform/loop/Thread.h"

namespace fw {
class Timer;
}

class DNSThread : public fw::Thread {
public:
  ~DNSThread() override;

  std::string nameAddress;  // the host name of the last run
  std::string address;      // the outcome of the last run
  std::atomic<bool> isRunning { false };  // started, body not yet begun
  bool mDone { false };

  virtual void Lookup(const std::string& host);
  void finishedOnMain();
  void DoneTick(fw::Timer& timer);
  // Kept for the platforms that resolve on their own; here they never do.
  bool StartAsyncLookupWin(const std::string& host) { (void)host; return false; }
  bool PollAsyncLookupWin() { return true; }

protected:
  void Event_Run() override;
  virtual void Event_Finished(const std::string& host, const std::string& address) {
    (void)host;
    (void)address;
  }
};
