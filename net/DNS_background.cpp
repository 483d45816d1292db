// Background lookups: one job per host runs dig (stage 1), then host (stage 2) when dig gave
// no address, as child processes from an argument list. A 50 ms poll timer drives them and
// gives up a tool that runs longer than 15 s. Re-entrancy is the hazard: polling a runner
// may finish its job at once, and a socket's answer may start new lookups, so the poll works
// on a copy of the hosts and a job is removed before its waiters are told. A job ends, its
// tool stopped, once no socket waits for it, so that sockets asking and giving up again and
// again leave no tools running behind them.
#include <algorithm>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

#include "core/Globals.h"
#include "net/DNS.h"
#include "net/HostLess.h"
#include "net/NetLog.h"
#include "net/TCPDNSSocket.h"
#include "platform/base/Exceptions.h"
#include "platform/loop/Loop.h"
#include "platform/net/Shell.h"

namespace DNS {

std::string digProgram = "/usr/bin/dig";
std::string hostProgram = "/usr/bin/host";

namespace {

struct Job {
  std::shared_ptr<fw::Shell> runner;
  std::string out;  // output of the current stage's command so far
  int64_t stage { 1 };
  double started { 0 };
};

struct Waiter {
  TCPDNSSocket* socket { nullptr };
  std::shared_ptr<TCPDNSSocket> keep;  // empty for a socket not owned by a shared_ptr
  std::weak_ptr<void> alive;
  std::string host;  // as this socket asked for it
  int64_t purpose { 0 };
  int64_t ticket { 0 };
};

std::map<std::string, Job, HostLess> mJobs;
std::map<const fw::Shell*, std::string> mJobHost;
std::map<std::string, std::vector<Waiter>, HostLess> mJobWaiters;
std::unique_ptr<fw::Timer> mPollTimer;

void LookupPoll();
void FinishLookup(const std::string& host, std::string address);

std::string trimmed(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

size_t findIgnoringCase(const std::string& text, const std::string& phrase) {
  auto it = std::search(text.begin(), text.end(), phrase.begin(), phrase.end(),
                        [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
  return it == text.end() ? std::string::npos : size_t(it - text.begin());
}

// The first IPv4 address in a tool's output: dig prints one answer a line (alias names
// among them), host prints "<name> has address <address>".
std::string addressFromOutput(const std::string& output, int64_t stage) {
  size_t start = 0;
  while (start <= output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = trimmed(output.substr(start, end - start));
    std::string candidate;
    if (stage == 1) {
      candidate = line;
    } else {
      const size_t at = findIgnoringCase(line, "has address");
      if (at != std::string::npos && at > 0 && at + 12 <= line.size()) candidate = trimmed(line.substr(at + 12));
    }
    if (isIpAddress(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

// The loopback names answer without asking a name server (dig and host do not read the
// hosts file, and the name server may not know them).
bool isLoopbackName(const std::string& host) {
  static const std::string suffix = ".localhost";
  return strcasecmp(host.c_str(), "localhost") == 0 ||
         (host.size() > suffix.size() && strcasecmp(host.c_str() + host.size() - suffix.size(), suffix.c_str()) == 0);
}

void LookupShellData(fw::Shell& runner) {
  auto it = mJobHost.find(&runner);
  if (it == mJobHost.end()) return;
  auto job = mJobs.find(it->second);
  if (job != mJobs.end()) job->second.out += runner.ReadAll();
}

void StartLookupShell(const std::string& host, int64_t stage);

void LookupShellDone(fw::Shell& runner) {
  auto it = mJobHost.find(&runner);
  if (it == mJobHost.end()) return;  // given up or replaced
  const std::string host = it->second;
  Globals::LastResolverChildUs = clock();
  mJobHost.erase(it);
  std::shared_ptr<fw::Shell> keep;  // the runner outlives this handler of its own
  std::string output;
  int64_t stage = 1;
  auto job = mJobs.find(host);
  if (job != mJobs.end()) {
    keep = job->second.runner;
    output = job->second.out;
    stage = job->second.stage;
    mJobs.erase(job);
  }
  output += runner.ReadAll();
  const std::string answer = addressFromOutput(output, stage);
  if (answer.empty() && stage == 1) StartLookupShell(host, 2);
  else FinishLookup(host, answer);
}

void StartLookupShell(const std::string& host, int64_t stage) {
  auto runner = std::make_shared<fw::Shell>();
  runner->ExecuteMode = fw::Shell::Mode::Asynchronous;
  runner->DataAvailable = [](fw::Shell& s) { LookupShellData(s); };
  runner->Completed = [](fw::Shell& s) { LookupShellDone(s); };
  mJobs[host] = Job { runner, {}, stage, clock() };
  mJobHost[runner.get()] = host;
  if (!mPollTimer) {
    mPollTimer = std::make_unique<fw::Timer>();
    mPollTimer->SetPeriod(50);
    mPollTimer->Action = [](fw::Timer&) { LookupPoll(); };
  }
  mPollTimer->SetRunMode(fw::Timer::Mode::Multiple);
  // The host is one argument of its own; no shell reads any of them.
  if (stage == 1) runner->Execute({ digProgram, "+short", "+time=3", "+tries=1", host, "A" });
  else runner->Execute({ hostProgram, "-W", "3", "-t", "A", host });
}

void LookupPoll() {
  if (mJobs.empty()) {
    mPollTimer->SetRunMode(fw::Timer::Mode::Off);
    return;
  }
  const double now = clock();
  std::vector<std::string> hosts;
  for (const auto& [host, job] : mJobs) hosts.push_back(host);
  for (const std::string& host : hosts) {
    auto job = mJobs.find(host);
    if (job == mJobs.end() || !job->second.runner) continue;
    std::shared_ptr<fw::Shell> runner = job->second.runner;
    runner->Poll();
    job = mJobs.find(host);
    if (job == mJobs.end() || job->second.runner != runner) continue;
    if (now - job->second.started > kGiveUpUs) {
      NetLog::Line("dns: no answer for " + host + " in 15 s, giving up");
      mJobHost.erase(runner.get());
      mJobs.erase(job);
      runner->Close();
      FinishLookup(host, {});
    }
  }
}

// Takes the socket off the waiters of every host but `kept`, and ends the jobs left without
// any.
void dropWaiter(const TCPDNSSocket& socket, const std::string* kept) {
  std::vector<std::shared_ptr<TCPDNSSocket>> released;
  std::vector<std::string> idle;
  for (auto it = mJobWaiters.begin(); it != mJobWaiters.end();) {
    if (kept && strcasecmp(it->first.c_str(), kept->c_str()) == 0) {
      ++it;
      continue;
    }
    auto& list = it->second;
    for (auto w = list.begin(); w != list.end();) {
      if (w->socket != &socket) {
        ++w;
        continue;
      }
      if (w->keep) released.push_back(std::move(w->keep));
      w = list.erase(w);
    }
    if (!list.empty()) {
      ++it;
      continue;
    }
    idle.push_back(it->first);
    it = mJobWaiters.erase(it);
  }
  for (const std::string& host : idle) {
    auto job = mJobs.find(host);
    if (job == mJobs.end()) continue;
    std::shared_ptr<fw::Shell> runner = job->second.runner;
    if (runner) mJobHost.erase(runner.get());
    mJobs.erase(job);
    if (runner) runner->Close();
    NetLog::Line("dns: nobody waits for " + host + " any more, its lookup stopped");
  }
  // The hold may be the socket's last owner, and this runs inside its own Close.
  if (!released.empty()) fw::CallLater(0, [released = std::move(released)] {});
}

void FinishLookup(const std::string& host, std::string address) {
  if (!address.empty()) DigRemember(host, address);
  else address = DigFallbackAfterFailure(host);
  std::vector<Waiter> waiters;
  auto it = mJobWaiters.find(host);
  if (it != mJobWaiters.end()) {
    waiters = std::move(it->second);
    mJobWaiters.erase(it);
  }
  for (Waiter& w : waiters) {
    if (w.alive.expired()) continue;  // destroyed meanwhile
    try {
      w.socket->NameResolved(w.host, address, w.purpose, w.ticket);
    } catch (const fw::RuntimeException& e) {
      NetLog::Line("dns: the answer for " + host + " raised " + e.TypeName() + ": " + e.Message());
    } catch (const std::exception& e) {
      NetLog::Line("dns: the answer for " + host + " raised " + typeid(e).name() + ": " + e.what());
    }
  }
}

}  // namespace

void ResolveAsync(const std::string& host, TCPDNSSocket& socket, int64_t purpose, int64_t ticket) {
  dropWaiter(socket, &host);
  auto& list = mJobWaiters[host];
  Waiter waiter { &socket, socket.weak_from_this().lock(), socket.LifeToken(), host, purpose, ticket };
  auto same = std::find_if(list.begin(), list.end(), [&](const Waiter& w) { return w.socket == &socket; });
  if (same != list.end()) *same = std::move(waiter);
  else list.push_back(std::move(waiter));

  if (mJobs.count(host)) {
    NetLog::Line("dns: " + host + " is already being looked up, waiting for it");
    return;
  }
  if (!isHostOrIP(host) || host.front() == '-') {
    FinishLookup(host, {});
    return;
  }
  if (isLoopbackName(host)) {
    FinishLookup(host, "127.0.0.1");
    return;
  }
  NetLog::Line("dns: resolving " + host + " (in the background)");
  StartLookupShell(host, 1);
}

void StopWaiting(const TCPDNSSocket& socket) { dropWaiter(socket, nullptr); }

int64_t RunningJobs() { return int64_t(mJobs.size()); }

}  // namespace DNS
