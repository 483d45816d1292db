#pragma once
// One TLS stream over a non-blocking descriptor (OpenSSL). The socket drives it: every
// call returns at once and says whether it must wait for the descriptor to be readable
// or writable.
#include <cstddef>
#include <memory>
#include <cstdint>
#include <string>

struct ssl_st;
struct ssl_ctx_st;

namespace fw {

using TlsContext = std::shared_ptr<ssl_ctx_st>;

class TlsSession {
public:
  enum class Result { Done, WantRead, WantWrite, Closed, Failed };

  // A client that verifies the chain against the system's CAs (and extraCAFile when given)
  // and the certificate against hostName, a DNS name or a numeric address.
  static std::unique_ptr<TlsSession> Client(int fd, const std::string& hostName, const std::string& extraCAFile,
                                            std::string& error);
  // A server context from PEM files; throws fw::IOException when they cannot be used.
  static TlsContext ServerContext(const std::string& certFile, const std::string& keyFile);
  static std::unique_ptr<TlsSession> Server(int fd, const TlsContext& context);

  ~TlsSession();
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;

  Result Handshake();
  // Appends what can be read now; WantRead when everything was drained.
  // Appends what can be read now, at most limit bytes; Done when it stopped at the limit
  // (more may be waiting inside the session, where no poll sees it).
  Result Read(std::string& into, size_t limit = SIZE_MAX);
  Result Write(const char* data, size_t size, size_t& written);
  // Sends close_notify as far as it goes without waiting.
  void Shutdown();
  // Why the last call failed (verification result or OpenSSL's error queue).
  const std::string& Error() const { return error_; }

private:
  TlsSession(ssl_st* ssl, TlsContext context);
  Result classify(int ret);

  ssl_st* ssl_;
  TlsContext context_;
  std::string error_;
};

}  // namespace fw
