#pragma once
// Where a script may reach. Two checks, used together: the host check looks at the address
// as written (no look-up), the address policy at each resolved address a connection is
// about to use, so that a name, a redirect or an odd spelling of a number cannot lead a
// script onto this machine or the user's network.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/OutputBudget.h"

namespace Globals {

// The host of "scheme://user@host:port/...": lower case, trimmed, without user name and
// port, its percent escapes decoded and its compatibility forms folded as a browser reads
// it (empty when a browser would take none); an IPv6 literal keeps its brackets. The whole
// text is the host when it has no "://".
std::string ScriptHostOf(const std::string& address);

// Whether a script may fetch the address. The media host (the server's own web address)
// always may. Otherwise refused: no host, "localhost" and its subdomains, IPv6 literals,
// and IPv4 literals of this machine or a private, link-local, shared (100.64/10) or
// multicast network, in any spelling a resolver takes (127.1, 2130706433, 0x7f.1, a
// trailing dot). Every other name passes: its addresses are checked at connect.
bool IsAllowedScriptHost(const std::string& address, const std::string& mediaHost);

// The range a resolved address (IPv4 or IPv6 text) falls in: "" for an address out on the
// network; else a name of the restricted range ("loopback", "private-10", ...); "invalid"
// for text that is no address.
std::string AddressRange(const std::string& address);

// Whether a script's connection may go to the resolved address: addresses out on the
// network always; one on this machine or a private or link-local network (one local
// class, 0.0.0.0/8 and :: with them) only when the chat server's own address lies anywhere
// in that class (a server at home serves its media there); one of another restricted
// range (shared, multicast, reserved) only when the chat server's lies in the same.
bool ScriptAddressAllowed(const std::string& address, const std::string& chatServerAddress);

// The chat server's address as that rule takes it: the address given, unless the program was
// started with KC_CHAT_SERVER_SEEN_AS naming another (tests make a server on this machine look
// like one out on the network); an unknown chat server stays unknown.
std::string ChatServerAsSeen(const std::string& chatServerAddress);
// Sets the address the rule takes any known chat server for ("" for its own) and gives the
// one before: the in-process tests' way to the same.
std::string SetChatServerSeenAs(const std::string& address);

// The addresses the system's resolver gives for a host name (IPv4 and IPv6 text), none
// when it gives none. Blocks: call it off the loop.
std::vector<std::string> ResolveHostAddresses(const std::string& host);
// What CheckScriptHost resolves names with, on a worker thread (ResolveHostAddresses; a
// test sets its own, which must be safe to call from another thread).
extern std::function<std::vector<std::string>(const std::string& host)> ScriptHostResolver;

enum class ScriptHostAnswer { Allowed, Refused, Busy };

// The name look-ups one tab's scripts have under way: each tab counts its own, so that the
// slow names one room asks for never refuse another tab's address. Held by the look-ups
// themselves too, as they may end after the tab.
struct ScriptHostLookups {
  // This visit's look-ups under way, and those of the visits before it still running: a left
  // room's slow names take none of the next room's places, and stay under a bound of their own.
  int64_t underWay { 0 };
  int64_t leftOver { 0 };
  // The visit underWay counts for; look-ups started before it count in leftOver once it began.
  int64_t visit { 0 };
  uint64_t generation { 0 };
  // Starts counting for the visit (a new one moves what is under way to leftOver and drops the
  // check waiting: it was the visit left's).
  void ForVisit(int64_t v);
  // Refusals at the bound: one log line for each burst of them (a script asking in a loop
  // would else fill the log with them).
  OutputBudget refusals { 1, 1 };
  uint64_t refusalNote { 0 };
  // The one check waiting for a look-up to end, when the tab asked for it to wait.
  struct Waiting {
    std::string address, mediaHost, chatServerAddress;
    std::function<void(ScriptHostAnswer)> done;
  };
  std::optional<Waiting> waiting;
};

// At the bound: answer Busy at once, or wait as the tab's one waiting check, looked up as soon
// as one of its look-ups ends; a later waiting check takes its place, the earlier answered Busy.
// For what keeps only its latest address (a page), so one the script asks last is not lost.
enum class ScriptHostWhenFull { Refuse, WaitLatest };

// Whether a script may go to the address, answered on a later turn of the loop: refused
// when the host check refuses it or when any address its name resolves to (looked up off
// the loop) is one ScriptAddressAllowed refuses against the chat server's address, so a
// name of this machine or the user's network is refused as its number is. A name that
// resolves to nothing reaches nothing and is not refused; the media host and numbers are not
// looked up. Refusals the text alone decides are answered at once, and so are names past
// kMaxScriptHostLookups under way for the same tab (a script asking in a loop): Busy, or
// waiting as `whenFull` says.
inline constexpr int64_t kMaxScriptHostLookups = 16;
// The look-ups of the tab's earlier visits still running, beyond which the visit now is held to
// what they leave (kMaxScriptHostLookups at most): a chain of visits to slow names adds no
// threads without end.
inline constexpr int64_t kMaxLeftOverScriptHostLookups = 16;
void CheckScriptHost(const std::string& address, const std::string& mediaHost, const std::string& chatServerAddress,
                     const std::shared_ptr<ScriptHostLookups>& lookups, std::function<void(ScriptHostAnswer)> done,
                     ScriptHostWhenFull whenFull = ScriptHostWhenFull::Refuse);

}  // namespace Globals
