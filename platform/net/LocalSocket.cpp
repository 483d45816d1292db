/*
 * Connects to a Unix socket and exchanges bytes with it. ConnectOwned checks the file before
 * connecting and the peer after, and an object exists only when both pass.
 */
#include "platform/net/LocalSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace fw {

std::unique_ptr<LocalSocket> LocalSocket::ConnectOwned(const std::string& path) {
  struct stat st{};
  if (path.empty() || lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return nullptr;
  sockaddr_un addr{};
  // sun_path holds 108 bytes on Linux, so 107 characters and the closing zero are the most that
  // fit.
  if (path.size() >= sizeof addr.sun_path) return nullptr;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), socklen_t(sizeof addr)) != 0) {
    close(fd);
    return nullptr;
  }
  ucred peer{};
  socklen_t len = sizeof peer;
  // The file's owner does not tell who listens; the kernel's record of the peer does.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != getuid()) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<LocalSocket>(new LocalSocket(fd));
}

LocalSocket::~LocalSocket() { Close(); }

void LocalSocket::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool LocalSocket::Send(const std::string& bytes) {
  if (fd_ < 0) return false;
  // A short send counts as failure, though the peer may already have part of the bytes.
  const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  return n >= 0 && size_t(n) == bytes.size();
}

std::string LocalSocket::Receive(int64_t timeoutMs) {
  if (fd_ < 0) return {};
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, int(timeoutMs < 0 ? 0 : timeoutMs)) <= 0) return {};
  char buf[4096];
  const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

}  // namespace fw
