#pragma once
// A Unix stream socket reached by its path, taken only when the socket file belongs to
// this user and the process listening is this user's: another user cannot plant a socket
// that listens in our place. Sends never block (a peer that does not read is a failure);
// receives wait with a time-out.
#include <cstdint>
#include <memory>
#include <string>

namespace fw {

class LocalSocket {
public:
  // Nil when the path is no socket of this user (a link is not followed), nothing
  // listens there, or the peer runs as another user.
  static std::unique_ptr<LocalSocket> ConnectOwned(const std::string& path);
  ~LocalSocket();
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;

  // True only when all of bytes went out at once.
  bool Send(const std::string& bytes);
  // What arrives within timeoutMs (empty on silence, the end or an error).
  std::string Receive(int64_t timeoutMs);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

private:
  explicit LocalSocket(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace fw
