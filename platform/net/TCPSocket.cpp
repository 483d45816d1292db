#include "platform/net/TCPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/loop/Loop.h"
#include "platform/net/SocketSource.h"
#include "platform/net/TCPSocketImpl.h"
#include "platform/net/TlsSession.h"

namespace fw {
namespace {

// The read buffer is consumed from the front; compact only once the dead part is large,
// so that many small reads from a big buffer stay linear.
constexpr size_t kCompactAt = 64 * 1024;
constexpr size_t kMaxReadPerEvent = 1024 * 1024;  // bytes one readiness event takes

std::string errnoText(int err) { return std::strerror(err); }

std::string addressText(const sockaddr_storage& sa) {
  char buf[INET6_ADDRSTRLEN] = {};
  if (sa.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(sa).sin_addr, buf, sizeof buf);
  else if (sa.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(sa).sin6_addr, buf, sizeof buf);
  return buf;
}

int portOf(const sockaddr_storage& sa) {
  if (sa.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(sa).sin_port);
  if (sa.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(sa).sin6_port);
  return 0;
}

// A numeric IPv4 or IPv6 address (IPv6 also in brackets) needs no lookup.
bool numericAddress(const std::string& address, int port, std::vector<sockaddr_storage>& out) {
  std::string host = address;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  addrinfo hints {};
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0) return false;
  for (addrinfo* ai = res; ai; ai = ai->ai_next) {
    sockaddr_storage sa {};
    std::memcpy(&sa, ai->ai_addr, ai->ai_addrlen);
    out.push_back(sa);
  }
  freeaddrinfo(res);
  return !out.empty();
}

// The sockets whose reading handler runs now, innermost last; one destroyed meanwhile is
// left as none.
std::vector<TCPSocket::Impl*> gReading;

socklen_t lengthOf(const sockaddr_storage& sa) {
  return sa.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

}  // namespace

// ---- Impl: state and raising events ----

TCPSocket::Impl::Impl(TCPSocket& owner) : self(owner), alive(std::make_shared<bool>(true)) {}

TCPSocket::Impl::~Impl() {
  *alive = false;
  closeInternal();
  std::replace(gReading.begin(), gReading.end(), this, static_cast<Impl*>(nullptr));
}

template <typename Fn>
bool TCPSocket::Impl::raise(Fn&& fn) {
  auto token = alive;
  const uint64_t gen = generation;
  Guarded(fn);
  return *token && generation == gen;
}

void TCPSocket::Impl::closeInternal() {
  ++generation;
  deferred.Cancel();
  if (resolving) {
    g_cancellable_cancel(static_cast<GCancellable*>(resolving));
    g_object_unref(static_cast<GCancellable*>(resolving));
    resolving = nullptr;
  }
  writer.reset();
  source.reset();
  nestedReaders.clear();
  if (tls && state == State::Connected) tls->Shutdown();
  tls.reset();
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  candidates.clear();
  out.clear();
  outPos = 0;
  state = State::Idle;
}

void TCPSocket::Impl::fail(int64_t code, std::string message) {
  closeInternal();
  lastError = code;
  lastMessage = std::move(message);
  if (!raise([&] { self.Event_Error(code); })) return;
  if (self.OnError) {
    auto handler = self.OnError;
    raise([&] { handler(self, code); });
  }
}

void TCPSocket::Impl::failLater(int64_t code, const std::string& message) {
  auto token = alive;
  const uint64_t gen = generation;
  deferred.Cancel();
  deferred = CallLater(0, [this, token, gen, code, message] {
    if (*token && generation == gen) fail(code, message);
  });
}

// ---- connecting ----

void TCPSocket::Impl::startConnect() {
  if (port <= 0 || port > 65535) return failLater(kInvalidPort, "invalid port");
  if (address.empty()) return failLater(kNameResolutionError, "no address");
  std::vector<sockaddr_storage> numeric;
  if (numericAddress(address, static_cast<int>(port), numeric)) {
    candidates = std::move(numeric);
    nextCandidate = 0;
    state = State::Connecting;
    tryNextCandidate(0);
    return;
  }
  state = State::Resolving;
  auto* cancel = g_cancellable_new();
  resolving = cancel;
  struct Lookup {
    std::shared_ptr<bool> token;
    Impl* impl;
    uint64_t gen;
  };
  auto* lookup = new Lookup { alive, this, generation };
  GResolver* resolver = g_resolver_get_default();
  // Asynchronous, so the loop never waits for a name server.
  g_resolver_lookup_by_name_async(
      resolver, address.c_str(), cancel,
      [](GObject* resolver, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Lookup> lookup(static_cast<Lookup*>(data));
        GError* error = nullptr;
        GList* list = g_resolver_lookup_by_name_finish(G_RESOLVER(resolver), result, &error);
        if (*lookup->token && lookup->impl->generation == lookup->gen)
          lookup->impl->resolved(list, error ? error->message : "");
        if (error) g_error_free(error);
        g_resolver_free_addresses(list);
      },
      lookup);
  g_object_unref(resolver);  // the lookup holds its own reference
}

void TCPSocket::Impl::resolved(void* addressList, const std::string& error) {
  if (resolving) {
    g_object_unref(static_cast<GCancellable*>(resolving));
    resolving = nullptr;
  }
  for (GList* l = static_cast<GList*>(addressList); l; l = l->next) {
    GSocketAddress* sa = g_inet_socket_address_new(G_INET_ADDRESS(l->data), static_cast<guint16>(port));
    sockaddr_storage native {};
    if (g_socket_address_to_native(sa, &native, sizeof native, nullptr)) candidates.push_back(native);
    g_object_unref(sa);
  }
  if (candidates.empty()) return fail(kNameResolutionError, error.empty() ? "name not resolved" : error);
  nextCandidate = 0;
  state = State::Connecting;
  tryNextCandidate(0);
}

// Tries the resolved addresses in order; the errno of the last one that failed is reported.
void TCPSocket::Impl::tryNextCandidate(int previousError) {
  writer.reset();
  source.reset();
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  while (nextCandidate < candidates.size()) {
    const sockaddr_storage& sa = candidates[nextCandidate++];
    fd = ::socket(sa.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      previousError = errno;
      continue;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), lengthOf(sa)) == 0 || errno == EINPROGRESS) {
      watch();
      return;
    }
    previousError = errno;
    ::close(fd);
    fd = -1;
  }
  const int code = previousError == EADDRINUSE ? static_cast<int>(kAddressInUse) : previousError;
  failLater(code ? code : kLostConnection, errnoText(previousError));
}

void TCPSocket::Impl::adopt(int acceptedFd, const TlsContext& serverContext) {
  closeInternal();
  in.clear();
  inPos = 0;
  fd = acceptedFd;
  serverTls = serverContext;
  secure = serverContext != nullptr;
  state = State::Connecting;  // a connected descriptor is writable at once: connectDone follows
  watch();
}

void TCPSocket::Impl::connectDone() {
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  if (err) return tryNextCandidate(err);
  candidates.clear();
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (keepAlive) {
    // First probe after a minute of silence, then every 10 s; six unanswered end it.
    const int idle = 60, interval = 10, count = 6;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
  }
  sockaddr_storage sa {};
  socklen_t salen = sizeof sa;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &salen) == 0) remote = addressText(sa);
  salen = sizeof sa;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &salen) == 0) localPort = portOf(sa);
  if (!secure) return becomeConnected();
  std::string error;
  if (serverTls) tls = TlsSession::Server(fd, serverTls);
  else tls = TlsSession::Client(fd, tlsHostName.empty() ? address : tlsHostName, extraCAFile, error);
  if (!tls) return fail(kTLSError, error.empty() ? "TLS set-up failed" : error);
  state = State::Handshaking;
  handshake();
}

void TCPSocket::Impl::handshake() {
  switch (tls->Handshake()) {
    case TlsSession::Result::Done: return becomeConnected();
    case TlsSession::Result::WantRead: tlsWantsWrite = false; return watch();
    case TlsSession::Result::WantWrite: tlsWantsWrite = true; return watch();
    case TlsSession::Result::Closed: return fail(kTLSError, "connection closed during the TLS handshake");
    case TlsSession::Result::Failed: return fail(kTLSError, tls->Error());
  }
}

void TCPSocket::Impl::becomeConnected() {
  state = State::Connected;
  tlsWantsWrite = false;
  watch();
  if (!raise([&] { self.Event_Connected(); })) return;
  if (self.OnConnected) {
    auto handler = self.OnConnected;
    if (!raise([&] { handler(self); })) return;
  }
  // TLS may already hold decrypted bytes that no descriptor event will announce.
  if (tls) transfer(true, false);
}

// ---- transferring ----

void TCPSocket::Impl::watch() {
  if (fd < 0) return;
  if (!source) source = std::make_unique<SocketSource>(fd, &Impl::onReady, this);
  switch (state) {
    case State::Connecting: source->Watch(false, true); break;
    case State::Handshaking: source->Watch(!tlsWantsWrite, tlsWantsWrite); break;
    case State::Connected:
      source->Watch(true, tlsWantsWrite);
      for (auto& reader : nestedReaders) reader->Watch(true, tlsWantsWrite);
      if (!writer) writer = std::make_unique<SocketSource>(fd, &Impl::onWritable, this, true);
      writer->Watch(false, outPos < out.size());
      return;
    default: source->Watch(false, false); break;
  }
  for (auto& reader : nestedReaders) reader->Watch(false, false);
  if (writer) writer->Watch(false, false);
}

void TCPSocket::Impl::onReady(void* context, SocketSource::Ready ready) {
  gReading.push_back(static_cast<Impl*>(context));
  static_cast<Impl*>(context)->dispatch(ready);
  gReading.pop_back();
}

// Only the queue is sent here: reading stays with the socket's readers, so no message is
// handled inside another's handler unless that handler opened a NestedReading.
void TCPSocket::Impl::onWritable(void* context, SocketSource::Ready) {
  auto* impl = static_cast<Impl*>(context);
  if (impl->state != State::Connected) return;
  auto token = impl->alive;
  const uint64_t gen = impl->generation;
  if (!impl->sendQueued()) return;
  if (*token && impl->generation == gen) impl->watch();
}

void TCPSocket::Impl::dispatch(SocketSource::Ready ready) {
  switch (state) {
    case State::Connecting:
      if (ready.writable || ready.failed) connectDone();
      break;
    case State::Handshaking: handshake(); break;
    case State::Connected: transfer(ready.readable || ready.failed, ready.writable); break;
    default: break;
  }
}

// One round: send what the queue holds, then read what has arrived. Returns nothing; every
// step checks whether a handler closed or destroyed the socket.
void TCPSocket::Impl::transfer(bool readable, bool writable) {
  auto token = alive;
  const uint64_t gen = generation;
  if (writable || tlsWantsWrite || outPos < out.size()) {
    if (!sendQueued()) return;
  }
  if (!*token || generation != gen) return;
  if (readable || tls) receive();
  if (*token && generation == gen) watch();
}

// False when the socket was closed or destroyed while raising events.
bool TCPSocket::Impl::sendQueued() {
  if (outPos >= out.size()) {
    tlsWantsWrite = false;
    return true;
  }
  const size_t before = outPos;
  int err = 0;
  bool lost = false;
  while (outPos < out.size()) {
    const size_t left = out.size() - outPos;
    if (tls) {
      size_t written = 0;
      auto r = tls->Write(out.data() + outPos, left, written);
      outPos += written;
      if (r == TlsSession::Result::Done) continue;
      tlsWantsWrite = r == TlsSession::Result::WantWrite;
      if (r == TlsSession::Result::WantRead || r == TlsSession::Result::WantWrite) break;
      lost = true;
      break;
    }
    const ssize_t n = ::send(fd, out.data() + outPos, left, MSG_NOSIGNAL);
    if (n > 0) {
      outPos += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    err = n < 0 ? errno : 0;
    lost = true;
    break;
  }
  if (lost) {
    const bool dropped = err == 0 || err == EPIPE || err == ECONNRESET;
    fail(dropped ? kLostConnection : err, err ? errnoText(err) : "connection lost");
    return false;
  }
  const int64_t sent = static_cast<int64_t>(outPos - before);
  const int64_t left = static_cast<int64_t>(out.size() - outPos);
  moved += static_cast<uint64_t>(sent);
  if (outPos == out.size()) {
    out.clear();
    outPos = 0;
    tlsWantsWrite = false;
  }
  if (sent == 0) return true;
  if (!raise([&] { self.Event_SendProgress(sent, left); })) return false;
  if (self.OnSendProgress) {
    auto handler = self.OnSendProgress;
    if (!raise([&] { handler(self, sent, left); })) return false;
  }
  if (left == 0 && outPos == 0 && out.empty()) {
    if (!raise([&] { self.Event_SendComplete(false); })) return false;
    if (self.OnSendComplete) {
      auto handler = self.OnSendComplete;
      if (!raise([&] { handler(self, false); })) return false;
    }
  }
  return true;
}

void TCPSocket::Impl::receive() {
  const size_t before = in.size() - inPos;
  bool ended = false;
  int err = 0;
  if (tls) {
    auto r = tls->Read(in, kMaxReadPerEvent);
    if (r == TlsSession::Result::WantWrite) tlsWantsWrite = true;
    ended = r == TlsSession::Result::Closed || r == TlsSession::Result::Failed;
    // Stopped at the cap: the rest may wait inside the session, where no poll sees it.
    if (r == TlsSession::Result::Done) {
      std::weak_ptr<bool> token = alive;
      const uint64_t gen = generation;
      CallLater(0, [this, token, gen] {
        if (auto live = token.lock(); live && *live && generation == gen && state == State::Connected)
          transfer(false, false);
      });
    }
  } else {
    char buf[65536];
    // A reader that took the whole buffer took its room too: room for what waits is made
    // at once, not by doubling (and copying) as the reads come in.
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0)
      in.reserve(in.size() + std::min(static_cast<size_t>(waiting), kMaxReadPerEvent));
    // The rest of a fast peer's bytes waits for the next pass of the loop, which sees the
    // socket still readable: one event never holds the loop for long.
    for (size_t taken = 0; taken < kMaxReadPerEvent;) {
      const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, kMaxReadPerEvent - taken), 0);
      if (n > 0) {
        in.append(buf, static_cast<size_t>(n));
        taken += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      ended = true;
      err = n < 0 ? errno : 0;
      break;
    }
  }
  // Bytes that came with the end are handed over before the loss is reported.
  if (in.size() - inPos > before) {
    moved += in.size() - inPos - before;
    if (!raise([&] { self.Event_DataAvailable(); })) return;
    if (self.OnDataAvailable) {
      auto handler = self.OnDataAvailable;
      if (!raise([&] { handler(self); })) return;
    }
  }
  if (ended) fail(kLostConnection, err ? errnoText(err) : "connection closed by the peer");
}

void TCPSocket::Impl::consume(size_t count) {
  inPos += count;
  if (inPos >= in.size()) {
    in.clear();
    inPos = 0;
  } else if (inPos >= kCompactAt && inPos * 2 >= in.size()) {
    in.erase(0, inPos);
    inPos = 0;
  }
}

// ---- public side ----

TCPSocket::TCPSocket() : impl_(std::make_unique<Impl>(*this)) {}
TCPSocket::~TCPSocket() = default;

std::string TCPSocket::Address() const { return impl_->address; }
void TCPSocket::SetAddress(const std::string& address) { impl_->address = address; }
int64_t TCPSocket::Port() const { return impl_->port; }
void TCPSocket::SetPort(int64_t port) { impl_->port = port; }
bool TCPSocket::Secure() const { return impl_->secure; }
void TCPSocket::SetSecure(bool secure) { impl_->secure = secure; }
void TCPSocket::SetExtraCAFile(const std::string& pemPath) { impl_->extraCAFile = pemPath; }
std::string TCPSocket::TLSHostName() const { return impl_->tlsHostName; }
void TCPSocket::SetTLSHostName(const std::string& name) { impl_->tlsHostName = name; }
void TCPSocket::SetKeepAlive(bool on) { impl_->keepAlive = on; }

void TCPSocket::Connect() {
  if (impl_->state != Impl::State::Idle) {
    // Already under way: the running connection stays as it is.
    impl_->lastError = kInvalidState;
    impl_->lastMessage = "the socket is already connecting or connected";
    auto token = impl_->alive;
    Impl* impl = impl_.get();
    const uint64_t gen = impl->generation;
    CallLater(0, [impl, token, gen] {
      if (!*token || impl->generation != gen) return;
      if (!impl->raise([&] { impl->self.Event_Error(kInvalidState); })) return;
      if (impl->self.OnError) {
        auto handler = impl->self.OnError;
        impl->raise([&] { handler(impl->self, kInvalidState); });
      }
    });
    return;
  }
  impl_->closeInternal();
  impl_->serverTls.reset();
  impl_->in.clear();
  impl_->inPos = 0;
  impl_->moved = 0;
  impl_->lastError = kNoError;
  impl_->lastMessage.clear();
  impl_->remote.clear();
  impl_->localPort = 0;
  impl_->startConnect();
}

void TCPSocket::Close() { impl_->closeInternal(); }

void TCPSocket::SetNestedReading(bool allowed) { impl_->nestedReading = allowed; }

// GLib holds a source while its own callback runs, whatever is waited on inside: a reader
// of its own is what lets the loop of the wait see the connection again.
struct TCPSocket::NestedReading::Opened {
  Impl* impl;
  std::shared_ptr<bool> alive;
  uint64_t generation;
};

TCPSocket::NestedReading::NestedReading() {
  for (Impl* impl : gReading) {
    if (!impl || !impl->nestedReading || impl->state != Impl::State::Connected || impl->fd < 0) continue;
    // Only while every reader it has is held up the stack: one that is free serves it already.
    const auto held = std::count(gReading.begin(), gReading.end(), impl);
    if (size_t(held) < 1 + impl->nestedReaders.size()) continue;
    impl->nestedReaders.push_back(std::make_unique<SocketSource>(impl->fd, &Impl::onReady, impl));
    opened_.push_back({impl, impl->alive, impl->generation});
    impl->watch();
  }
}

TCPSocket::NestedReading::~NestedReading() {
  for (const Opened& o : opened_)
    if (*o.alive && o.impl->generation == o.generation && !o.impl->nestedReaders.empty())
      o.impl->nestedReaders.pop_back();
}

bool TCPSocket::IsConnected() const { return impl_->state == Impl::State::Connected; }
bool TCPSocket::IsConnecting() const {
  return impl_->state != Impl::State::Idle && impl_->state != Impl::State::Connected;
}
int64_t TCPSocket::LastErrorCode() const { return impl_->lastError; }
std::string TCPSocket::LastErrorMessage() const { return impl_->lastMessage; }
std::string TCPSocket::RemoteAddress() const { return impl_->remote; }
int64_t TCPSocket::LocalPort() const { return impl_->localPort; }

void TCPSocket::Write(const std::string& bytes) {
  const auto state = impl_->state;
  if (state == Impl::State::Idle) {
    // Nothing to send it on; it is dropped rather than sent on a later connection.
    impl_->lastError = kInvalidState;
    impl_->lastMessage = "write on a socket that is not connected";
    return;
  }
  if (bytes.empty()) return;
  if (impl_->outPos > 0 && impl_->outPos * 2 >= impl_->out.size()) {
    impl_->out.erase(0, impl_->outPos);
    impl_->outPos = 0;
  }
  impl_->out += bytes;
  if (state == Impl::State::Connected) impl_->watch();
}

int64_t TCPSocket::BytesLeftToSend() const { return static_cast<int64_t>(impl_->out.size() - impl_->outPos); }
uint64_t TCPSocket::BytesMoved() const { return impl_->moved; }
int64_t TCPSocket::BytesAvailable() const { return static_cast<int64_t>(impl_->in.size() - impl_->inPos); }

std::string TCPSocket::Read(int64_t count) {
  if (count <= 0) return {};
  const size_t n = std::min<size_t>(static_cast<size_t>(count), impl_->in.size() - impl_->inPos);
  // The whole buffer changes hands instead of being copied: a reader taking all there is
  // (a chat connection, every read) costs no copy of up to a read's worth of bytes.
  if (impl_->inPos == 0 && n == impl_->in.size()) {
    std::string bytes;
    bytes.swap(impl_->in);
    return bytes;
  }
  std::string bytes = impl_->in.substr(impl_->inPos, n);
  impl_->consume(n);
  return bytes;
}

std::string TCPSocket::ReadAll() { return Read(BytesAvailable()); }

std::string TCPSocket::Lookahead() const { return impl_->in.substr(impl_->inPos); }
std::string TCPSocket::Lookahead(int64_t count) const {
  return count <= 0 ? std::string() : impl_->in.substr(impl_->inPos, size_t(count));
}

void TCPSocket::Purge() {
  impl_->in.clear();
  impl_->inPos = 0;
}

void TCPSocket::Poll() {
  Impl& impl = *impl_;
  if (impl.fd < 0) return;
  pollfd p { impl.fd, POLLIN | POLLOUT, 0 };
  if (::poll(&p, 1, 0) <= 0) return;
  SocketSource::Ready ready;
  ready.readable = (p.revents & POLLIN) != 0;
  ready.writable = (p.revents & POLLOUT) != 0;
  ready.failed = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  Guarded([&] { impl.dispatch(ready); });
}

}  // namespace fw
