#pragma once
// A listening TCP socket on the event loop, optionally a TLS server. Each accepted
// connection is handed over as an fw::TCPSocket whose Connected event follows on the loop
// (after the TLS handshake in TLS mode), so the receiver can attach its handlers first.
// No event comes after StopListening; the listener may be destroyed from its own handler.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {

class TCPSocket;

class TCPListener {
public:
  TCPListener();
  virtual ~TCPListener();
  TCPListener(const TCPListener&) = delete;
  TCPListener& operator=(const TCPListener&) = delete;

  // A numeric IPv4 or IPv6 address to listen on; loopback unless changed.
  std::string Address() const;
  void SetAddress(const std::string& address);
  // 0 asks for any free port; after Listen, Port() is the port actually bound.
  int64_t Port() const;
  void SetPort(int64_t port);
  // TLS server mode from a PEM certificate chain and its PEM key; "" for plain.
  void SetTLS(const std::string& certFile, const std::string& keyFile);

  // Throws fw::IOException: error number 105 when the address is in use, 107 for a bad
  // port, otherwise the errno (or 0 for an unusable certificate or address).
  void Listen();
  void StopListening();
  bool IsListening() const;

  virtual void Event_Accepted(const std::shared_ptr<TCPSocket>& socket) { (void)socket; }
  // Runs after the virtual event; a socket nobody keeps is closed.
  std::function<void(TCPListener&, std::shared_ptr<TCPSocket>)> OnAccepted;

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
