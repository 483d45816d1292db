/*
 * Runs TLS over a descriptor that the caller opens and closes. A client or server session gets its
 * own SSL object, tied to the descriptor by a small custom BIO, and a share in the context it was
 * made from. The handshake comes first, then reads and writes, each step reporting through
 * classify whether to wait, stop or give up. OpenSSL's error queue is shared by the thread's
 * sessions, so each operation empties it before calling the library.
 */
#include <algorithm>
#include "platform/net/TlsSession.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>

#include <map>
#include <mutex>

#include "platform/base/Exceptions.h"

namespace fw {
namespace {

// Reading the queue also empties it: a second call straight after gives an empty string.
std::string opensslErrors() {
  std::string text;
  while (unsigned long e = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    text += buf;
  }
  return text;
}

TlsContext wrap(SSL_CTX* ctx) { return TlsContext(ctx, SSL_CTX_free); }

// Loading the system's CAs is slow, so one client context serves every socket with the
// same extra CA file.
TlsContext clientContext(const std::string& extraCAFile, std::string& error) {
  static std::mutex mutex;
  static std::map<std::string, TlsContext> contexts;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = contexts.find(extraCAFile);
  // Only contexts that loaded fully are stored, so a CA file that failed is tried again on the
  // next call.
  if (found != contexts.end()) return found->second;
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (!ctx) {
    error = opensslErrors();
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_default_verify_paths(ctx);
  // The extra file adds to the system's CAs loaded above and does not replace them.
  if (!extraCAFile.empty() && SSL_CTX_load_verify_locations(ctx, extraCAFile.c_str(), nullptr) != 1) {
    error = "cannot load CA file " + extraCAFile + ": " + opensslErrors();
    SSL_CTX_free(ctx);
    return nullptr;
  }
  auto wrapped = wrap(ctx);
  contexts[extraCAFile] = wrapped;
  return wrapped;
}

bool isNumericAddress(const std::string& host) {
  unsigned char buf[16];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

// OpenSSL's own socket BIO writes with write(), which raises SIGPIPE on a connection the
// peer has reset; this one sends with MSG_NOSIGNAL like the rest of the socket.
int bioWrite(BIO* bio, const char* data, int size) {
  BIO_clear_retry_flags(bio);
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
  const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
  // The retry flag is what turns a full send buffer into WantWrite; without it SSL_get_error would
  // report a broken connection.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(bio);
  return static_cast<int>(n);
}

int bioRead(BIO* bio, char* data, int size) {
  BIO_clear_retry_flags(bio);
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
  const ssize_t n = ::recv(fd, data, static_cast<size_t>(size), 0);
  // A return of 0, the peer's end of stream, sets no retry flag and so is not taken for a wait.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(bio);
  return static_cast<int>(n);
}

// OpenSSL flushes the BIO during the handshake and needs a success there, though nothing is
// buffered here.
long bioCtrl(BIO*, int cmd, long, void*) { return cmd == BIO_CTRL_FLUSH ? 1 : 0; }

int bioCreate(BIO* bio) {
  // OpenSSL refuses to read or write through a BIO not marked as initialised.
  BIO_set_init(bio, 1);
  return 1;
}

BIO_METHOD* socketMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "fw socket");
    BIO_meth_set_write(m, bioWrite);
    BIO_meth_set_read(m, bioRead);
    BIO_meth_set_ctrl(m, bioCtrl);
    BIO_meth_set_create(m, bioCreate);
    return m;
  }();
  return method;
}

void prepare(SSL* ssl, int fd) {
  BIO* bio = BIO_new(socketMethod());
  // The descriptor's number itself is stored in the pointer, so there is nothing to free with the
  // BIO.
  BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
  SSL_set_bio(ssl, bio, bio);  // one reference serves both directions
  // A write may take only part of the data, and a retry may pass the same bytes from another
  // address, as when a growing string has moved them.
  SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
}

}  // namespace

std::unique_ptr<TlsSession> TlsSession::Client(int fd, const std::string& hostName, const std::string& extraCAFile,
                                               std::string& error) {
  TlsContext ctx = clientContext(extraCAFile, error);
  if (!ctx) return nullptr;
  SSL* ssl = SSL_new(ctx.get());
  if (!ssl) {
    error = opensslErrors();
    return nullptr;
  }
  // From here the session owns ssl, so the early return below frees it.
  std::unique_ptr<TlsSession> session(new TlsSession(ssl, ctx));
  prepare(ssl, fd);
  // The certificate must name what the user asked for, not whatever it resolved to.
  if (isNumericAddress(hostName)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), hostName.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl, hostName.c_str());
    // A pattern such as "w*.example.com" no longer matches, while "*.example.com" still does.
    SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (SSL_set1_host(ssl, hostName.c_str()) != 1) {
      error = "invalid host name for TLS: " + hostName;
      return nullptr;
    }
  }
  SSL_set_connect_state(ssl);
  return session;
}

TlsContext TlsSession::ServerContext(const std::string& certFile, const std::string& keyFile) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) throw IOException("TLS server context: " + opensslErrors());
  // Wrapped before the files are loaded, so that the throw below frees the context.
  auto wrapped = wrap(ctx);
  if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx) != 1)
    throw IOException("TLS certificate or key not usable: " + opensslErrors());
  return wrapped;
}

std::unique_ptr<TlsSession> TlsSession::Server(int fd, const TlsContext& context) {
  SSL* ssl = SSL_new(context.get());
  if (!ssl) return nullptr;
  std::unique_ptr<TlsSession> session(new TlsSession(ssl, context));
  prepare(ssl, fd);
  SSL_set_accept_state(ssl);
  return session;
}

TlsSession::TlsSession(SSL* ssl, TlsContext context) : ssl_(ssl), context_(std::move(context)) {}

TlsSession::~TlsSession() { SSL_free(ssl_); }

// Must directly follow the failed call on the same thread, since SSL_get_error looks at ret and
// the error queue together.
TlsSession::Result TlsSession::classify(int ret) {
  switch (SSL_get_error(ssl_, ret)) {
    case SSL_ERROR_WANT_READ: return Result::WantRead;
    case SSL_ERROR_WANT_WRITE: return Result::WantWrite;
    case SSL_ERROR_ZERO_RETURN: return Result::Closed;
    case SSL_ERROR_SYSCALL:
      // A peer that closes without close_notify: still the end of the connection.
      if (ERR_peek_error() == 0) return Result::Closed;
      [[fallthrough]];
    default: {
      // OpenSSL 3 reports a missing close_notify as this error rather than as a system call
      // failure.
      if (ERR_GET_REASON(ERR_peek_last_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
        ERR_clear_error();
        return Result::Closed;
      }
      // A failed verification explains more than the queue's text, so it wins; the queue is
      // drained either way.
      const long verify = SSL_get_verify_result(ssl_);
      std::string queue = opensslErrors();
      if (verify != X509_V_OK)
        error_ = std::string("certificate verification failed: ") + X509_verify_cert_error_string(verify);
      else
        error_ = queue.empty() ? "TLS failure" : queue;
      return Result::Failed;
    }
  }
}

TlsSession::Result TlsSession::Handshake() {
  ERR_clear_error();
  const int ret = SSL_do_handshake(ssl_);
  return ret == 1 ? Result::Done : classify(ret);
}

TlsSession::Result TlsSession::Read(std::string& into, size_t limit) {
  char buf[16384];
  size_t taken = 0;
  // With a limit of 20000 the first pass asks for at most 16384 bytes, and a full one leaves 3616
  // for the next. Bytes already appended stay in the string even when a later pass returns
  // WantRead, Closed or Failed.
  while (taken < limit) {
    ERR_clear_error();
    size_t got = 0;
    const int ret = SSL_read_ex(ssl_, buf, std::min(sizeof buf, limit - taken), &got);
    if (ret != 1) return classify(ret);
    into.append(buf, got);
    taken += got;
  }
  return Result::Done;
}

// After WantRead or WantWrite nothing counts as written, and the next call must offer the same
// bytes again.
TlsSession::Result TlsSession::Write(const char* data, size_t size, size_t& written) {
  written = 0;
  if (size == 0) return Result::Done;
  ERR_clear_error();
  const int ret = SSL_write_ex(ssl_, data, size, &written);
  return ret == 1 ? Result::Done : classify(ret);
}

void TlsSession::Shutdown() {
  ERR_clear_error();
  SSL_shutdown(ssl_);
  // The result is ignored, so an error left by the shutdown is dropped before another session
  // could take it for its own.
  ERR_clear_error();
}

}  // namespace fw
