#pragma once
// The framework's TCP socket, optionally over TLS: non-blocking, driven by the event loop
// (poll, never select, so descriptors past 1024 work), writes with MSG_NOSIGNAL.
//
// Edges:
// - Connect() returns at once; Connected or Error follows on the loop, never inside Connect.
// - Write() queues bytes in order; SendProgress/SendComplete report the queue draining.
// - DataAvailable is raised whenever new bytes were read into the buffer; bytes the handler
//   leaves unread stay for the next call (and BytesAvailable still counts them after the
//   peer closed, until they are read or purged).
// - Error(102) when the peer closes or the connection drops; the socket is then closed.
// - After Close() (or Disconnect) no event of that connection is raised any more. A handler
//   may call Close or Connect again; the owner decides lifetime, the socket never deletes
//   itself, and it may be destroyed from inside its own event handler.
// - Secure = true before Connect: TLS with certificate-chain and host-name verification
//   against Address() as the caller gave it (the name, not a resolved address), or against
//   TLSHostName() when set. A failed verification is an Error with a negative code and
//   LastErrorMessage() saying why.
#include "platform/base/Census.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class TCPSocket {
public:
  // The framework's error codes; connect failures other than these give the errno.
  static constexpr int kNoError = 0;
  static constexpr int kOpenDriverError = 100;
  static constexpr int kLostConnection = 102;   // lost, or closed by the peer
  static constexpr int kNameResolutionError = 103;
  static constexpr int kAddressInUse = 105;
  static constexpr int kInvalidState = 106;
  static constexpr int kInvalidPort = 107;
  static constexpr int kOutOfMemory = 108;
  static constexpr int kTLSError = -1;  // handshake or certificate verification failed
  // A connection that its owner's address rule refused before it was opened.
  static constexpr int kAddressRefused = 1010;

  TCPSocket();
  virtual ~TCPSocket();
  TCPSocket(const TCPSocket&) = delete;
  TCPSocket& operator=(const TCPSocket&) = delete;

  // Where to connect: a host name or a numeric IPv4/IPv6 address, and a port.
  std::string Address() const;
  void SetAddress(const std::string& address);
  int64_t Port() const;
  void SetPort(int64_t port);
  bool Secure() const;
  void SetSecure(bool secure);
  // Verification of the server's certificate: on by default. Also accepts an extra CA file
  // (PEM) trusted beside the system's (used for the loopback test servers).
  void SetExtraCAFile(const std::string& pemPath);
  // The name the server's certificate must carry, for a caller that resolves the name
  // itself and then sets Address() to the resolved address. Empty: Address() is checked.
  std::string TLSHostName() const;
  void SetTLSHostName(const std::string& name);
  // TCP keep-alive probes on the connection from the next Connect: a peer whose system no
  // longer answers ends it with the system's time-out error about two minutes into the silence,
  // while a live peer's system answers the probes itself, however quiet its program is.
  void SetKeepAlive(bool on);

  void Connect();
  void Close();       // no events after this
  void Disconnect() { Close(); }
  bool IsConnected() const;
  // Between Connect and Connected (or the error that ends the try).
  bool IsConnecting() const;
  int64_t LastErrorCode() const;
  std::string LastErrorMessage() const;
  // The address actually connected to, once Connected was raised.
  std::string RemoteAddress() const;
  int64_t LocalPort() const;

  void Write(const std::string& bytes);
  int64_t BytesLeftToSend() const;
  int64_t BytesAvailable() const;
  // Bytes sent and received on the connection since the last Connect.
  uint64_t BytesMoved() const;
  std::string Read(int64_t count);   // up to count bytes, removed from the buffer
  std::string ReadAll();
  std::string Lookahead() const;     // the whole buffer, left in place
  std::string Lookahead(int64_t count) const;  // at most count bytes of it
  void Purge();                      // drop what is buffered for reading
  // Does a round of I/O now (the loop does this by itself).
  void Poll();

  // While its handler runs, a connection is not read again (no message is handled inside
  // another's), except inside a NestedReading that the handler opened for a modal wait,
  // and only for a socket that allows it here: one whose handler takes each message out
  // whole before handling it.
  void SetNestedReading(bool allowed);
  // Made by a handler that has set aside what it was doing before it waits in a modal
  // window: the connections whose handler it runs in are read and raised again inside it,
  // as every other connection is. Scopes nest; each ends before the handler returns.
  class NestedReading {
  public:
    NestedReading();
    ~NestedReading();
    NestedReading(const NestedReading&) = delete;
    NestedReading& operator=(const NestedReading&) = delete;

  private:
    struct Opened;
    std::vector<Opened> opened_;
  };

  // Raised on the event loop.
  virtual void Event_Connected() {}
  virtual void Event_DataAvailable() {}
  virtual void Event_Error(int64_t code) { (void)code; }
  virtual void Event_SendProgress(int64_t bytesSent, int64_t bytesLeft) { (void)bytesSent; (void)bytesLeft; }
  virtual void Event_SendComplete(bool userAborted) { (void)userAborted; }

  // Handlers attached at run time; they run after the virtual event.
  std::function<void(TCPSocket&)> OnConnected;
  std::function<void(TCPSocket&)> OnDataAvailable;
  std::function<void(TCPSocket&, int64_t)> OnError;
  std::function<void(TCPSocket&, int64_t, int64_t)> OnSendProgress;
  std::function<void(TCPSocket&, bool)> OnSendComplete;

  struct Impl;

private:
  friend class TCPListener;  // hands accepted connections over
  std::unique_ptr<Impl> impl_;
  fw::CensusMark census_ { "TCPSocket" };
};

}  // namespace fw
