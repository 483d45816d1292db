/*
 * Plays a queue of steps against one TCP client at a time. The test's thread appends steps and
 * reads the results, while one server thread carries the steps out, accepts connections and
 * collects what arrives. They share the queue, the current connection and its received bytes under
 * one mutex, which the server thread gives up while it polls, reads or sends. A byte in a pipe
 * wakes its poll after a change. An unfinished step stays at the front of the queue and is tried
 * again on the next turn.
 */
#include "tests/support/ScriptedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "platform/loop/Loop.h"

namespace kc_test {
namespace {

// The steady clock keeps deadlines unaffected by changes to the system time.
int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // send may take only part of the data, so the loop goes on from there. MSG_NOSIGNAL turns a
    // vanished client into an error return instead of a SIGPIPE that would end the test program.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the client went away; the test sees that on its side
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa {};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  // Port 0 in the zeroed address lets the kernel choose a free one, which getsockname then reads
  // back.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 32) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
    throw std::runtime_error("test server cannot listen on 127.0.0.1");
  port = ntohs(sa.sin_port);
  return fd;
}

int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa {};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  ::close(fd);
  return ntohs(sa.sin_port);
}

ScriptedServer::ScriptedServer() {
  // Listening starts before the thread does, so a client can connect as soon as the constructor
  // returns.
  listenFd_ = ListenOnLoopback(port_);
  if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("scripted server: no pipe");
  thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    // A send blocked on a client that stopped reading gives up now.
    if (conn_ >= 0) ::shutdown(conn_, SHUT_RDWR);
  }
  wake();
  // The descriptors are closed only after the join, since the thread uses them until it ends.
  thread_.join();
  if (conn_ >= 0) ::close(conn_);
  for (int fd : waiting_) ::close(fd);
  ::close(listenFd_);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

void ScriptedServer::wake() {
  // A full pipe may refuse the byte without harm: the bytes already in it wake the poll just as
  // well.
  const char c = 1;
  (void)!::write(wakePipe_[1], &c, 1);
}

void ScriptedServer::push(Step step) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(std::move(step));
  }
  wake();
}

void ScriptedServer::Send(std::string bytes, size_t chunkSize, int delayMs) {
  push({ Step::Send, std::move(bytes), chunkSize, delayMs });
}
void ScriptedServer::SendPieces(const std::vector<std::string>& pieces, int delayMs) {
  for (const auto& piece : pieces) push({ Step::Send, piece, 0, delayMs });
}
void ScriptedServer::WaitForReceived(size_t totalBytes) { push({ Step::Wait, {}, totalBytes, 0 }); }
void ScriptedServer::Pause(int ms) { push({ Step::Pause, {}, 0, ms }); }
void ScriptedServer::Close() { push({ Step::Close, {}, 0, 0 }); }
void ScriptedServer::Reset() { push({ Step::Reset, {}, 0, 0 }); }
void ScriptedServer::SetReadChunk(size_t bytes) { push({ Step::ReadChunk, {}, bytes, 0 }); }
void ScriptedServer::NextConnection() { push({ Step::Next, {}, 0, 0 }); }

int ScriptedServer::Accepted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accepted_;
}
std::string ScriptedServer::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}
size_t ScriptedServer::ReceivedSize() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.size();
}
bool ScriptedServer::PeerClosed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return peerClosed_;
}
bool ScriptedServer::ScriptDone() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return steps_.empty() && !running_;
}

bool ScriptedServer::WaitForBytes(size_t totalBytes, int64_t timeoutMs) const {
  return fw::RunLoopUntil([&] { return ReceivedSize() >= totalBytes; }, timeoutMs);
}
bool ScriptedServer::WaitForText(const std::string& text, size_t from, int64_t timeoutMs) const {
  return fw::RunLoopUntil([&] { return Received().find(text, from) != std::string::npos; }, timeoutMs);
}
bool ScriptedServer::WaitForPeerClose(int64_t timeoutMs) const {
  return fw::RunLoopUntil([&] { return PeerClosed(); }, timeoutMs);
}
bool ScriptedServer::WaitForScript(int64_t timeoutMs) const {
  return fw::RunLoopUntil([&] { return ScriptDone(); }, timeoutMs);
}
bool ScriptedServer::WaitForAccepted(int count, int64_t timeoutMs) const {
  return fw::RunLoopUntil([&] { return Accepted() >= count; }, timeoutMs);
}

void ScriptedServer::dropConnection(bool reset) {
  if (conn_ < 0) return;
  if (reset) {
    // Lingering on with a time of zero makes close drop unsent data and send a reset.
    linger l { 1, 0 };
    ::setsockopt(conn_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  ::close(conn_);
  conn_ = -1;
}

bool ScriptedServer::runStep(Step& step, std::unique_lock<std::mutex>& lock) {
  // The first call sets the deadline and later ones return false until it passes. Clearing it then
  // lets the next chunk of the same step start a delay of its own.
  auto waited = [&](int ms) {
    if (ms <= 0) return true;
    if (resumeAt_ == 0) {
      resumeAt_ = nowMs() + ms;
      return false;
    }
    if (nowMs() < resumeAt_) return false;
    resumeAt_ = 0;
    return true;
  };
  switch (step.kind) {
    case Step::Send:
      while (sendPos_ < step.bytes.size()) {
        if (!waited(step.ms)) return false;
        const size_t left = step.bytes.size() - sendPos_;
        // With 10 bytes and a size of 4, the chunks are 4, 4 and 2 bytes.
        const size_t n = step.size ? std::min(step.size, left) : left;
        // Taken while the lock is held. The data stays valid without it, because only this thread
        // removes steps and appending to a deque does not move its elements.
        const int fd = conn_;
        const char* data = step.bytes.data() + sendPos_;
        running_ = true;
        lock.unlock();  // a blocking send must not hold up the observers
        sendAll(fd, data, n);
        lock.lock();
        running_ = false;
        sendPos_ += n;
      }
      return true;
    case Step::Wait: return received_.size() >= step.size;
    case Step::Pause: return waited(step.ms);
    case Step::Close: dropConnection(false); return true;
    case Step::Reset: dropConnection(true); return true;
    case Step::ReadChunk: readChunk_ = step.size; return true;
    case Step::Next: dropConnection(false); return true;
  }
  return true;
}

void ScriptedServer::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  std::vector<char> buf;
  while (!stop_) {
    // A queued client is taken only when steps remain, so after the last close the received bytes
    // stay readable.
    if (conn_ < 0 && !waiting_.empty() && !steps_.empty()) {
      conn_ = waiting_.front();
      waiting_.pop_front();
      received_.clear();
      peerClosed_ = false;
    }
    while (!steps_.empty() && !stop_) {
      Step& step = steps_.front();
      // The read size can be set before any client connects; every other step waits for a
      // connection.
      if (step.kind != Step::ReadChunk && conn_ < 0) break;
      if (!runStep(step, lock)) break;
      steps_.pop_front();
      sendPos_ = 0;
      resumeAt_ = 0;
    }

    std::vector<pollfd> fds { { wakePipe_[0], POLLIN, 0 }, { listenFd_, POLLIN, 0 } };
    // After the end of the stream the socket would stay readable and keep poll from ever sleeping,
    // so it is left out. With a read size of 0, the client's closing goes unnoticed too.
    const bool reading = conn_ >= 0 && readChunk_ > 0 && !peerClosed_;
    if (reading) fds.push_back({ conn_, POLLIN, 0 });
    const int conn = conn_;
    const size_t chunk = readChunk_;
    // The poll below lasts at most 10 ms, so that pauses and delays are checked again even when
    // nothing arrives.
    lock.unlock();
    ::poll(fds.data(), fds.size(), 10);
    char c[64];
    while (::read(wakePipe_[0], c, sizeof c) > 0) {}
    int accepted = -1;
    if (fds[1].revents & POLLIN) accepted = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    std::string got;
    bool ended = false;
    if (reading && fds[2].revents) {
      buf.resize(chunk);
      // A 1-byte reader still gets through a megabyte in reasonable time this way.
      for (int i = 0; i < 4096; ++i) {
        const ssize_t n = ::recv(conn, buf.data(), chunk, MSG_DONTWAIT);
        if (n > 0) {
          got.append(buf.data(), static_cast<size_t>(n));
          continue;
        }
        // Nothing more to read for now; a result of 0 or another error counts as the end of the
        // connection.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        ended = true;
        break;
      }
    }
    lock.lock();
    if (accepted >= 0) {
      waiting_.push_back(accepted);
      ++accepted_;
      // With no current connection and none queued before it, the newcomer is taken at once, even
      // without steps, so its bytes can be observed.
      if (conn_ < 0 && waiting_.size() == 1) {
        conn_ = waiting_.front();
        waiting_.pop_front();
        received_.clear();
        peerClosed_ = false;
      }
    }
    // If a newcomer has just become current, this turn's read was not from it and must not touch
    // its state.
    if (conn == conn_) {
      received_ += got;
      if (ended) peerClosed_ = true;
    }
  }
}

}  // namespace kc_test
