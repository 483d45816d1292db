#pragma once
// A loopback HTTP/1.1 server (plain or TLS with the test certificates) for client tests.
// It listens on 127.0.0.1 at a free port and serves each connection on its own thread with
// blocking sockets, so the client under test runs on the event loop of the test's thread.
// The handler sees every parsed request and answers with raw bytes written in the chunks it
// chooses, so a test can serve anything: chunked or compressed bodies, truncated answers,
// redirects, challenges, several answers on one kept-alive connection.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kc_test {

struct HttpRequest {
  std::string method;
  std::string path;    // the request target as written: path and query
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
  std::string body;    // with any chunked framing removed
  std::string raw;     // the request's bytes exactly as they arrived
  int connection { 0 };         // 1 for the server's first connection, and so on
  int indexOnConnection { 0 };  // 1 for the first request on that connection

  // The first header of that name (letter case ignored), or "".
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
};

struct HttpReply {
  std::vector<std::string> chunks;  // written one after another
  int delayMs { 0 };                // pause before every chunk after the first
  bool close { false };             // close the connection after the reply
  bool reset { false };             // ... abortively (the client sees a reset)
  // Run on the server's thread before each chunk after the first (after delayMs): a test
  // holds a transfer half-way here until it has seen what it waits for.
  std::function<void(size_t index)> beforeChunk;

  // A complete answer with Content-Length; extra headers as "Name: value" lines.
  static HttpReply Full(int status, const std::string& body, const std::vector<std::string>& headers = {});
  // A 200 of that type whose announced body of `pieces` KiB comes a KiB every delayMs.
  static HttpReply Trickle(const std::string& type, size_t pieces, int delayMs);
};

class HttpTestServer {
public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  // The handler runs on the server's threads. With tls, the server presents certFile/keyFile
  // (by default the test server certificate for 127.0.0.1 and localhost).
  explicit HttpTestServer(Handler handler, bool tls = false, std::string certFile = {}, std::string keyFile = {});
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:port" or "https://127.0.0.1:port".
  std::string BaseURL() const;
  std::vector<HttpRequest> Requests() const;
  size_t RequestCount() const;
  int Connections() const { return connections_.load(); }
  // Runs the framework's event loop until that many requests have come in.
  bool WaitForRequests(size_t count, int64_t timeoutMs = 20000) const;

  // What to write when a request carries "Expect: 100-continue", before its body is read;
  // "" writes nothing. A final answer (not 1xx) ends the connection there, with the
  // request recorded without its body and the handler not called. Set it before the
  // first request.
  std::function<std::string(const HttpRequest&)> ContinueReply = [](const HttpRequest&) {
    return std::string("HTTP/1.1 100 Continue\r\n\r\n");
  };

  // Reads every request body `bytes` at a time, `everyMs` apart, for `forMs` from the end of
  // its head (then at once), through a small receive window and small segments, so that a
  // client's sending waits on what the server reads; a pause between two reads ends when the
  // server does. Call before the first request.
  void PaceBodies(size_t bytes, int everyMs, int forMs);

  // Raw pieces for handlers.
  static std::string StatusLine(int status);
  static std::string Chunked(const std::string& body, size_t chunkSize);

  struct Connection;

private:
  void acceptLoop();
  void serve(std::shared_ptr<Connection> conn);

  Handler handler_;
  bool tls_;
  std::shared_ptr<void> sslContext_;
  int listenFd_ { -1 };
  int port_ { 0 };
  std::atomic<bool> stop_ { false };
  std::atomic<int> connections_ { 0 };
  std::atomic<size_t> paceBytes_ { 0 };
  std::atomic<int> paceEveryMs_ { 0 }, paceForMs_ { 0 };
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  std::condition_variable stopping_;  // wakes the paced reads when the server ends
  std::vector<HttpRequest> requests_;
  std::vector<std::shared_ptr<Connection>> open_;
  std::vector<std::thread> threads_;
};

}  // namespace kc_test
