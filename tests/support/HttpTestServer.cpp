/*
 * Answers HTTP/1.1 requests on blocking sockets: an accept thread starts one thread per
 * connection, which reads a request, records it, calls the handler and writes the reply's chunks,
 * then goes round for the next request. Connection buffers the bytes, so what arrives beyond one
 * request waits there for the next. The mutex guards the recorded requests and the open
 * connections, and is not held while a handler runs. Shutdown relies on its order: raise the stop
 * flag, end accepting, shut the open sockets down, then join their threads.
 */
#include "tests/support/HttpTestServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <chrono>
#include <stdexcept>
#include <strings.h>

#include "platform/loop/Loop.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestCertificates.h"

namespace kc_test {

// One accepted connection, plain or TLS, read and written with blocking calls.
struct HttpTestServer::Connection {
  int fd { -1 };
  SSL* ssl { nullptr };
  std::string buffer;  // read, not yet consumed

  // SSL_set_fd leaves the descriptor to its caller, so SSL_free does not close it and it is closed
  // once, here.
  ~Connection() {
    if (ssl) SSL_free(ssl);
    if (fd >= 0) ::close(fd);
  }
  // One blocking read of at most `most` bytes, itself capped at 16384. False means the peer closed
  // or the read failed. Paced reading passes a small `most` to leave the rest in the kernel's
  // buffer.
  bool fill(size_t most = 16384) {
    char buf[16384];
    most = std::min(most, sizeof buf);
    const int n = ssl ? SSL_read(ssl, buf, static_cast<int>(most)) : static_cast<int>(::recv(fd, buf, most, 0));
    if (n <= 0) return false;
    buffer.append(buf, static_cast<size_t>(n));
    return true;
  }
  bool write(const std::string& bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
      // A plain send may take only part of the bytes, hence the loop. MSG_NOSIGNAL covers plain
      // sockets only; the TLS path depends on the signal mask set in acceptLoop.
      const int n = ssl ? SSL_write(ssl, bytes.data() + pos, static_cast<int>(bytes.size() - pos))
                        : static_cast<int>(::send(fd, bytes.data() + pos, bytes.size() - pos, MSG_NOSIGNAL));
      if (n <= 0) return false;
      pos += static_cast<size_t>(n);
    }
    return true;
  }
  // Takes exactly count bytes, reading more as needed.
  bool take(size_t count, std::string& out) {
    while (buffer.size() < count)
      if (!fill()) return false;
    out = buffer.substr(0, count);
    buffer.erase(0, count);
    return true;
  }
  // Gives the line without its CRLF, so an empty string with true is the blank line that ends a
  // head. Each search starts again at the front of the buffer, which finds a CR and LF that came
  // in two reads.
  bool takeLine(std::string& out) {
    size_t end;
    while ((end = buffer.find("\r\n")) == std::string::npos)
      if (!fill()) return false;
    out = buffer.substr(0, end);
    buffer.erase(0, end + 2);
    return true;
  }
};

namespace {

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

const char* reason(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

// An absent header and an empty one both give ""; HasHeader tells them apart.
std::string HttpRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return {};
}

bool HttpRequest::HasHeader(const std::string& name) const {
  for (const auto& header : headers)
    if (strcasecmp(header.first.c_str(), name.c_str()) == 0) return true;
  return false;
}

// Content-Length is added here, so `headers` should not carry one. Everything is a single chunk,
// so delayMs and beforeChunk have no effect on such a reply.
HttpReply HttpReply::Full(int status, const std::string& body, const std::vector<std::string>& headers) {
  std::string head = HttpTestServer::StatusLine(status);
  for (const auto& h : headers) head += h + "\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  HttpReply reply;
  reply.chunks = { head + body };
  return reply;
}

HttpReply HttpReply::Trickle(const std::string& type, size_t pieces, int delayMs) {
  HttpReply reply;
  reply.chunks.push_back(HttpTestServer::StatusLine(200) + "Content-Type: " + type +
                         "\r\nContent-Length: " + std::to_string(pieces * 1024) + "\r\n\r\n");
  // The head is chunk 0 and resize adds the body behind it: 3 pieces announce 3072 bytes and make
  // 4 chunks, so the delay also comes before the first KiB.
  reply.chunks.resize(pieces + 1, std::string(1024, 'x'));
  reply.delayMs = delayMs;
  return reply;
}

std::string HttpTestServer::StatusLine(int status) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
}

// "abcdef" with chunkSize 4 becomes chunks of 4 and 2 bytes, then the zero chunk; an empty body
// gives the zero chunk alone. chunkSize must be at least 1, since the loop advances by it.
std::string HttpTestServer::Chunked(const std::string& body, size_t chunkSize) {
  char size[32];
  std::string out;
  for (size_t pos = 0; pos < body.size(); pos += chunkSize) {
    const size_t n = std::min(chunkSize, body.size() - pos);
    std::snprintf(size, sizeof size, "%zx\r\n", n);
    out += size + body.substr(pos, n) + "\r\n";
  }
  return out + "0\r\n\r\n";
}

HttpTestServer::HttpTestServer(Handler handler, bool tls, std::string certFile, std::string keyFile)
    : handler_(std::move(handler)), tls_(tls) {
  if (tls_) {
    // An empty certFile selects the default pair, replacing any keyFile given. An unusable
    // certificate throws before the accept thread exists, so no running thread is left behind.
    if (certFile.empty()) {
      certFile = TestCerts().serverCert;
      keyFile = TestCerts().serverKey;
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    sslContext_ = std::shared_ptr<void>(ctx, [](void* c) { SSL_CTX_free(static_cast<SSL_CTX*>(c)); });
    if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
      throw std::runtime_error("http test server: certificate not usable");
  }
  listenFd_ = ListenOnLoopback(port_);
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a paced read cannot check the flag, miss the notification and
    // then sleep out its pause.
    stop_ = true;
  }
  stopping_.notify_all();
  ::shutdown(listenFd_, SHUT_RDWR);  // wakes the blocked accept
  acceptThread_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& conn : open_) ::shutdown(conn->fd, SHUT_RDWR);
  }
  // The accept thread has ended, so threads_ no longer grows and needs no lock. Holding the mutex
  // here would deadlock, as each connection thread takes it on its way out.
  for (auto& t : threads_) t.join();
  ::close(listenFd_);
}

void HttpTestServer::PaceBodies(size_t bytes, int everyMs, int forMs) {
  // Taken by the connections accepted from now on.
  const int window = 4096, segment = 1024;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
  ::setsockopt(listenFd_, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
  paceEveryMs_ = everyMs;
  paceForMs_ = forMs;
  // Stored last because a nonzero value switches pacing on: a thread that sees it also sees the
  // two times above.
  paceBytes_ = bytes;
}

std::string HttpTestServer::BaseURL() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<HttpRequest> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

size_t HttpTestServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

// Requests are recorded before their handler runs, so a true result does not mean that any reply
// has been written.
bool HttpTestServer::WaitForRequests(size_t count, int64_t timeoutMs) const {
  return fw::RunLoopUntil([&] { return RequestCount() >= count; }, timeoutMs);
}

void HttpTestServer::acceptLoop() {
  // OpenSSL writes with write(); a client that went away must give EPIPE, not kill the
  // test. Only the server's threads block the signal (the connection threads inherit it).
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  while (!stop_) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // These two errors concern one attempt only; others, such as the one after the destructor's
      // shutdown, end the thread.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    auto conn = std::make_shared<Connection>();
    conn->fd = fd;
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked under the same lock as the destructor's write: a connection is either listed in time
    // to be shut down or dropped here.
    if (stop_) return;  // conn closes itself
    open_.push_back(conn);
    threads_.emplace_back([this, conn] { serve(conn); });
  }
}

void HttpTestServer::serve(std::shared_ptr<Connection> conn) {
  // Counted before the TLS handshake, so a client that refuses the certificate still counts in
  // Connections().
  const int number = ++connections_;
  // However serving ends, the connection is forgotten and closed (with SO_LINGER 0 a reset).
  struct Forget {
    HttpTestServer* server;
    std::shared_ptr<Connection>& conn;
    ~Forget() {
      std::lock_guard<std::mutex> lock(server->mutex_);
      std::erase(server->open_, conn);
    }
  } forget { this, conn };
  if (tls_) {
    conn->ssl = SSL_new(static_cast<SSL_CTX*>(sslContext_.get()));
    SSL_set_fd(conn->ssl, conn->fd);
    if (SSL_accept(conn->ssl) != 1) {
      ERR_clear_error();
      return;  // a client that refused our certificate, as some tests want
    }
  }
  for (int index = 1; !stop_; ++index) {
    HttpRequest req;
    req.connection = number;
    req.indexOnConnection = index;
    std::string line;
    if (!conn->takeLine(line)) return;
    req.raw = line + "\r\n";
    // "GET /a?b=1 HTTP/1.1" has its spaces at 3 and 10, so the path is the 6 characters from 4. A
    // line with fewer than two spaces ends the connection unrecorded.
    const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) return;
    req.method = line.substr(0, sp1);
    req.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
    req.version = line.substr(sp2 + 1);
    for (;;) {
      if (!conn->takeLine(line)) return;
      req.raw += line + "\r\n";
      if (line.empty()) break;
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      req.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
    }
    if (strcasecmp(req.Header("Expect").c_str(), "100-continue") == 0 && ContinueReply) {
      const std::string interim = ContinueReply(req);
      if (!interim.empty() && !conn->write(interim)) return;
      // rfind at position 0 tests the prefix: a 100 goes on to read the body, a 417 ends here.
      if (!interim.empty() && interim.rfind("HTTP/1.1 1", 0) != 0) {
        // A final answer instead of 100: the body was never asked for, so the connection
        // cannot be trusted for a next request.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req);
        if (conn->ssl) SSL_shutdown(conn->ssl);
        ::shutdown(conn->fd, SHUT_WR);
        return;
      }
    }
    if (strcasecmp(req.Header("Transfer-Encoding").c_str(), "chunked") == 0) {
      for (;;) {
        if (!conn->takeLine(line)) return;
        req.raw += line + "\r\n";
        const size_t size = std::stoul(line, nullptr, 16);
        std::string data;
        // The 2 extra bytes are the CRLF after the data: for size 4, six bytes go to raw and four
        // to body. For the zero chunk they are the closing blank line.
        if (!conn->take(size + 2, data)) return;
        req.raw += data;
        if (size == 0) break;
        req.body += data.substr(0, size);
      }
    } else if (req.HasHeader("Content-Length")) {
      const size_t length = std::stoul(req.Header("Content-Length"));
      const auto from = std::chrono::steady_clock::now();
      const size_t pace = paceBytes_;
      // Body bytes that arrived along with the head count towards the length. Once the time is up,
      // the take below reads the remainder without pauses.
      while (pace > 0 && conn->buffer.size() < length &&
             std::chrono::steady_clock::now() - from < std::chrono::milliseconds(paceForMs_.load())) {
        if (!conn->fill(std::min(pace, length - conn->buffer.size()))) return;
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopping_.wait_for(lock, std::chrono::milliseconds(paceEveryMs_.load()), [this] { return stop_.load(); }))
          return;
      }
      std::string data;
      if (!conn->take(length, data)) return;
      req.body = data;
      req.raw += data;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(req);
    }
    // Called without the lock, so a handler may call Requests() and finds its own request there.
    // Handlers of different connections can run at the same time and must guard what they share.
    const HttpReply reply = handler_(req);
    for (size_t i = 0; i < reply.chunks.size(); ++i) {
      if (i > 0 && reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
      // The destructor joins this thread, so beforeChunk has to return before the server can end.
      if (i > 0 && reply.beforeChunk) reply.beforeChunk(i);
      if (!conn->write(reply.chunks[i])) return;
    }
    if (reply.close || reply.reset) {
      if (reply.reset) {
        // Linger on with zero seconds makes the close discard unsent data and send a reset. Reset
        // wins when both flags are set, and skips the TLS goodbye and the drain.
        linger l { 1, 0 };
        ::setsockopt(conn->fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
      } else if (conn->ssl) {
        SSL_shutdown(conn->ssl);
      }
      if (reply.reset) return;
      ::shutdown(conn->fd, SHUT_WR);
      // Drain until the client closes, so that an orderly close never turns into a reset.
      while (conn->fill()) conn->buffer.clear();
      return;
    }
  }
}

}  // namespace kc_test
