#pragma once
// Name resolution for our own sockets: address shape tests, what lookups have learnt during
// the run (remembered and last-good addresses, the plain resolution cache), and background
// lookups that run dig, then host, as child processes polled from the loop, one job per host
// shared by every socket that waits for it. Nothing here blocks the loop or is saved.
// Host names compare without regard to letter case everywhere in this module.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TCPDNSSocket;

namespace DNS {

// ---- shape tests ----
// Four dot-separated decimal numbers of 0 to 255 (one to three digits, no leading zero):
// "999.1.1.1" and "1.2.3" are not addresses.
bool isIpAddress(const std::string& text);
// One or more ASCII letters, digits, underscores, dots and hyphens, and nothing else.
bool isHostOrIP(const std::string& text);

// ---- the resolution cache (host -> address), kept for the run ----
void init();
std::optional<std::string> getCached(const std::string& host);
void setCached(const std::string& host, const std::string& value);
void removeCached(const std::string& host);

// ---- remembered addresses ----
inline constexpr double kRememberUs = 300e6;  // an answer of a lookup
inline constexpr double kFallbackUs = 60e6;   // a last-good address after a failed lookup
// The remembered address while it may still be used (up to and including its time), else "".
std::string DigCachedIP(const std::string& host);
// Remembers a lookup's answer (an IPv4 address for a host that is not itself one) and makes
// it the host's last-good address.
void DigRemember(const std::string& host, const std::string& address);
std::string DigLastGoodIP(const std::string& host);
// After a failed lookup: the last-good address, remembered again for 60 s, or "".
std::string DigFallbackAfterFailure(const std::string& host);
// Drops the remembered address of a host (a connection to it failed); the last-good stays.
void DigForget(const std::string& host);

// ---- background lookups ----
// Registers the socket as waiting for the host and makes sure a job runs for it. The answer
// comes as socket.NameResolved(host, address, purpose, ticket) on the loop; address is ""
// when the name did not resolve. A host that is not of host-name shape, or begins with '-',
// starts no tool and is answered with "" before this returns. The job keeps a socket owned
// by a shared_ptr alive until it is answered; one that is destroyed first is not answered.
// A socket waits for one host at a time: asking for another stops waiting for the first.
void ResolveAsync(const std::string& host, TCPDNSSocket& socket, int64_t purpose, int64_t ticket);
// The socket waits for no answer any more (it closed). A job nobody waits for ends at once,
// its tool stopped: a job lives no longer than the sockets that want it, so there are never
// more than sockets waiting, however often a caller asks and gives up. The hold on a socket
// ends on a later turn of the loop, never inside the call.
void StopWaiting(const TCPDNSSocket& socket);
// How many hosts are being looked up now.
int64_t RunningJobs();

// The tools; settable so that a machine with them elsewhere (or a test) can point at them.
extern std::string digProgram;   // "/usr/bin/dig"
extern std::string hostProgram;  // "/usr/bin/host"
inline constexpr double kGiveUpUs = 15e6;  // a tool that runs longer is given up

// The clock of the lifetimes and the give-up watch (fw::Microseconds unless replaced).
extern std::function<double()> clock;
// The clock when the last run of dig or host ended goes to Globals::LastResolverChildUs,
// which the error path of a session reads.

}  // namespace DNS
