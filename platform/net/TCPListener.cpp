/*
 * Accepts TCP connections on one non-blocking listening descriptor and hands each over as a
 * TCPSocket. Listen binds the descriptor and puts a SocketSource on it; when the loop finds it
 * ready, acceptAll takes connections until accept has no more, raising Event_Accepted and then
 * OnAccepted for each. The setters only store values, which the next Listen applies. A handler may
 * stop or destroy the listener, so the alive flag and fd are checked again after each handler.
 */
#include "platform/net/TCPListener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/loop/Loop.h"
#include "platform/net/SocketSource.h"
#include "platform/net/TCPSocket.h"
#include "platform/net/TCPSocketImpl.h"
#include "platform/net/TlsSession.h"

namespace fw {

struct TCPListener::Impl {
  explicit Impl(TCPListener& owner) : self(owner) {}
  ~Impl() {
    *alive = false;
    stop();
  }

  void stop() {
    // The watch goes before the descriptor is closed, or it would go on polling a number the
    // system may have given to another file.
    source.reset();
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }

  static void onReady(void* context, SocketSource::Ready) { static_cast<Impl*>(context)->acceptAll(); }

  void acceptAll() {
    // This copy keeps the flag readable after a handler has destroyed the Impl; it is tested
    // before fd, which is gone by then.
    auto token = alive;
    const int listening = fd;
    while (*token && fd == listening) {
      sockaddr_storage peer {};
      socklen_t len = sizeof peer;
      const int conn = ::accept4(fd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (conn < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;  // EAGAIN, or out of descriptors: the next readiness tries again
      }
      auto socket = std::make_shared<TCPSocket>();
      char host[INET6_ADDRSTRLEN] = {};
      char port[16] = {};
      getnameinfo(reinterpret_cast<sockaddr*>(&peer), len, host, sizeof host, port, sizeof port,
                  NI_NUMERICHOST | NI_NUMERICSERV);
      socket->SetAddress(host);
      socket->SetPort(std::atoi(port));
      // adopt only sets up a watch and leaves connectDone to the loop, so the handlers below can
      // attach theirs first. A null tls makes the socket plain.
      socket->impl_->adopt(conn, tls);
      Guarded([&] { self.Event_Accepted(socket); });
      if (!*token || fd != listening) return;
      if (self.OnAccepted) {
        // The copy stays valid if the handler replaces OnAccepted or destroys the listener while
        // it runs.
        auto handler = self.OnAccepted;
        Guarded([&] { handler(self, socket); });
      }
    }
  }

  TCPListener& self;
  std::shared_ptr<bool> alive { std::make_shared<bool>(true) };
  std::string address { "127.0.0.1" };
  int64_t port { 0 };
  std::string certFile, keyFile;
  TlsContext tls;
  int fd { -1 };
  std::unique_ptr<SocketSource> source;
};

TCPListener::TCPListener() : impl_(std::make_unique<Impl>(*this)) {}
TCPListener::~TCPListener() = default;

std::string TCPListener::Address() const { return impl_->address; }
void TCPListener::SetAddress(const std::string& address) { impl_->address = address; }
int64_t TCPListener::Port() const { return impl_->port; }
void TCPListener::SetPort(int64_t port) { impl_->port = port; }
void TCPListener::SetTLS(const std::string& certFile, const std::string& keyFile) {
  impl_->certFile = certFile;
  impl_->keyFile = keyFile;
}
bool TCPListener::IsListening() const { return impl_->fd >= 0; }
void TCPListener::StopListening() { impl_->stop(); }

void TCPListener::Listen() {
  Impl& d = *impl_;
  // Stopping first frees the old port for the new bind; a Listen that then throws leaves the
  // listener stopped.
  d.stop();
  if (d.port < 0 || d.port > 65535) throw IOException("invalid port", TCPSocket::kInvalidPort);
  d.tls = d.certFile.empty() ? nullptr : TlsSession::ServerContext(d.certFile, d.keyFile);
  addrinfo hints {};
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(d.address.c_str(), std::to_string(d.port).c_str(), &hints, &res) != 0 || !res)
    throw IOException("not a numeric address to listen on: " + d.address, 0);
  const int fd = ::socket(res->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int one = 1;
  int err = 0;
  if (fd < 0) {
    err = errno;
  } else {
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, res->ai_addr, res->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) err = errno;
  }
  freeaddrinfo(res);
  if (err) {
    if (fd >= 0) ::close(fd);
    if (err == EADDRINUSE) throw IOException("address in use", TCPSocket::kAddressInUse);
    throw IOException(std::string("cannot listen: ") + std::strerror(err), err);
  }
  sockaddr_storage bound {};
  socklen_t len = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
  // The bound port replaces the requested one: if 0 was asked for and the system chose 40123, a
  // later Listen asks for 40123 again unless SetPort changes it.
  d.port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
  d.fd = fd;
  d.source = std::make_unique<SocketSource>(fd, &Impl::onReady, &d);
}

}  // namespace fw
