#include "net/DNSThread.h"

#include "net/NetLog.h"
#include "platform/loop/Loop.h"

DNSThread::~DNSThread() { Wait(); }

void DNSThread::Lookup(const std::string& host) {
  if (isRunning) return;
  nameAddress = host;
  address = host;
  isRunning = true;
  NetLog::StallMark("DNS thread Start in");
  Start();
  NetLog::StallMark("DNS thread Start out");
}

void DNSThread::Event_Run() {
  // Only the flag and the loop's queue are touched here.
  isRunning = false;
  PostToLoop([this] { finishedOnMain(); });
}

void DNSThread::finishedOnMain() {
  // A handler may drop the last reference to this job; it lives until the report is done.
  auto keep = weak_from_this().lock();
  Event_Finished(nameAddress, address);
}

void DNSThread::DoneTick(fw::Timer& timer) {
  if (!mDone) return;
  mDone = false;
  timer.SetRunMode(fw::Timer::Mode::Off);
  isRunning = false;
  finishedOnMain();
}
