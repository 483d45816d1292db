#pragma once
// The TCP (and TLS) connection that resolves its host itself. A caller sets Address() to a
// host name or an IPv4 address and calls ConnectDNS instead of Connect. The host becomes an
// address in this order: the server name list (Kdns), a literal IPv4 address, an address
// remembered from an earlier lookup, then a background lookup (never blocking the loop).
// Once resolved, Address() holds the IPv4 address; TLS still checks the certificate against
// the name the caller gave.
//
// Edges:
// - Failures reach the subclass only as Event_SocketError(code): 103 when the name did not
//   resolve, else the framework socket's code. The framework socket's own Event_Error is
//   handled here and is closed to subclasses.
// - A connection to a remembered address that fails is retried once with a fresh lookup.
// - After Close() (or closeDNS) the answer of an outstanding lookup is dropped. A socket
//   owned by a shared_ptr is kept alive by its lookup until answered or closed.
// - Close() hides the framework's non-virtual Close: call it on a TCPDNSSocket.
// - With ConnectAllowed set, every connect first asks it about the resolved address; a
//   refused one opens no connection and ends in Event_SocketError(kAddressRefused), on the
//   loop after the call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/Loop.h"
#include "platform/net/TCPSocket.h"

class DNSLookup;

class TCPDNSSocket : public fw::TCPSocket, public std::enable_shared_from_this<TCPDNSSocket> {
public:
  static constexpr int64_t kNotResolved = 103;
  static constexpr int64_t kAddressRefused = fw::TCPSocket::kAddressRefused;
  static constexpr int64_t kConnectTimedOut = 1011;  // no connection within connectTimeoutMs

  TCPDNSSocket();
  ~TCPDNSSocket() override;

  std::string nameAddress;            // the host name being resolved, when addressed by name
  bool cachedDNSused { false };       // the connection uses a remembered address
  std::shared_ptr<DNSLookup> dnsThread;  // a thread-based lookup; only ever cleared here
  int64_t mLookupTicket { 0 };        // lookups started; the current one's ticket
  bool mLookupWaiting { false };      // a lookup is outstanding and its answer is wanted

  virtual void closeDNS();
  virtual void ConnectDNS(bool allowRemembered, int64_t port);
  virtual void DoError(int64_t code);
  virtual void NameResolved(const std::string& host, const std::string& address, int64_t purpose,
                            int64_t ticket);
  virtual void NameResolvedFor(int64_t purpose, const std::string& host, const std::string& address);
  virtual void StartNameLookup(const std::string& host, int64_t purpose);
  void Close();
  // Connected, or on the way there: looking the name up or connecting.
  bool IsLive() const { return mLookupWaiting || IsConnecting() || IsConnected(); }

  // True for the chat-server socket, which never uses a remembered address.
  virtual bool IsChatServerSocket() const { return false; }

  // Connects to an address resolved for nameAddress (TLS still checks the caller's name).
  void ConnectResolved(const std::string& address);

  // Asked before each connect with the host as given (a name, or the address itself) and
  // the address about to be used; false refuses the connection. Empty: every address.
  std::function<bool(const std::string& host, const std::string& address)> ConnectAllowed;
  // A connect that has not reached its peer after this long is closed and reported as
  // kConnectTimedOut (an address that never answers would hold its caller forever); 0: no
  // limit.
  int64_t connectTimeoutMs { 0 };
  // The address the last connect went to (or was refused).
  const std::string& ResolvedAddress() const { return mResolvedAddress; }

  // Lives as long as this socket: lookups that hold no reference use it to tell.
  std::weak_ptr<void> LifeToken() const { return mAlive; }

protected:
  virtual void Event_SocketError(int64_t code) { (void)code; }
  void Event_Error(int64_t code) final;

private:
  void connectLogged(const std::string& address, bool reportImmediateError);
  void connectTo(const std::string& address);

  std::string mTLSName;          // the name the caller gave; "" when it gave an address
  std::string mResolvedAddress;  // what the last connect went to
  std::shared_ptr<bool> mAlive { std::make_shared<bool>(true) };
  fw::CallLaterHandle mRefusal;  // the pending report of a refused connect
  fw::CallLaterHandle mConnectLimit;
};
