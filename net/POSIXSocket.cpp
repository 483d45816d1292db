#include "net/POSIXSocket.h"
#include "net/HTTP11Socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/DNS.h"
#include "platform/loop/Loop.h"
#include "platform/net/SocketSource.h"

namespace {

constexpr int kBufferBytes = 1048576;
constexpr int kReadsPerTick = 128;
// Reads start at 64 KiB and double up to 1 MiB while data keeps coming; one turn of the
// loop takes at most 8 MiB, so a fast peer does not hold the loop.
constexpr size_t kFirstReadBytes = 65536;
constexpr size_t kLargestReadBytes = 1048576;
constexpr int64_t kTickBytes = 8 * 1048576;

void setOption(int fd, int level, int option, int value) {
  setsockopt(fd, level, option, &value, sizeof value);
}

bool setNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  return fcntl(fd, F_SETFL, flags | O_NONBLOCK) >= 0;
}

bool writeReady(int fd) {
  pollfd p { fd, POLLOUT, 0 };
  return poll(&p, 1, 0) > 0;
}

// The pages a read into a large buffer will fill, made in one call instead of one fault
// each; a system without the call (before Linux 5.14) just faults them in. The whole
// 2 MiB stretches inside the buffer may be made as large pages, which the system makes,
// and later gives back, for a fraction of the work of 512 small ones; the buffer is the
// body's own, so nothing past it is taken. Without large pages the advice does nothing.
void populate(std::string& buffer, size_t from, size_t bytes) {
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;
#endif
  constexpr uintptr_t kPage = 4096;
  constexpr uintptr_t kLargePage = 2 * 1048576;
  if (from + bytes > buffer.capacity() || bytes < 16 * kPage) return;
  const uintptr_t first = (uintptr_t(buffer.data()) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t last = (uintptr_t(buffer.data()) + buffer.capacity()) & ~(kLargePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  const uintptr_t start = (uintptr_t(buffer.data()) + from + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (uintptr_t(buffer.data()) + from + bytes) & ~(kPage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

int pendingError(int fd) {
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) return errno;
  return err;
}

}  // namespace

POSIXSocket::POSIXSocket() : mReadSize(kFirstReadBytes), mPump(std::make_unique<fw::Timer>()) {
  mPump->SetPeriod(5);
  mPump->Action = [this](fw::Timer&) { pumpAndWatch(); };
  ++LiveCount;
  HTTP11Socket::InstallSocketCounts();
}

POSIXSocket::~POSIXSocket() {
  *mAlive = false;
  if (mFd >= 0) Close();
  --LiveCount;
}

bool POSIXSocket::raise(const std::function<void(POSIXSocket&)>& event) {
  if (!event) return true;
  auto alive = mAlive;
  auto handler = event;  // the handler may replace itself
  handler(*this);
  return *alive;
}

void POSIXSocket::Connect(const std::string& address, int64_t port) {
  // Counts as a close even with no descriptor open, so that a handler that reconnects at the
  // end of the stream gets no Error of the old connection on the new one.
  Close();
  mAddress = address;
  mPort = port;
  mLastError = 0;
  mIsConnected = false;
  mConnectStarted = false;
  mRecvBuffer.clear();
  mRecvPos = 0;
  mReadSize = kFirstReadBytes;
  mSendBuffer.clear();
  mMoved = 0;

  sockaddr_in sa {};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  // Only a well-formed address; a loose parse would connect somewhere nobody asked for.
  if (!DNS::isIpAddress(address) || inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) return fail(EINVAL);

  mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (mFd < 0) return fail(errno);
  if (!setNonBlocking(mFd)) {
    const int err = errno;
    DoClose();
    return fail(err);
  }
  setOption(mFd, SOL_SOCKET, SO_RCVBUF, kBufferBytes);
  setOption(mFd, SOL_SOCKET, SO_SNDBUF, kBufferBytes);
  setOption(mFd, IPPROTO_TCP, TCP_NODELAY, 1);
  setOption(mFd, IPPROTO_TCP, TCP_QUICKACK, 1);

  const int result = ::connect(mFd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  const int err = result == 0 ? 0 : errno;
  if (result == 0 || err == EINPROGRESS || err == EAGAIN || err == EINTR) {
    // Even an immediate success is reported by the first tick.
    mConnectStarted = true;
    mPump->SetRunMode(fw::Timer::Mode::Multiple);
    // The loop also wakes the pump as soon as the socket is ready, not only on the tick.
    mWatch = std::make_unique<fw::SocketSource>(mFd, &POSIXSocket::onReady, this);
    updateWatch();
    return;
  }
  DoClose();
  fail(err);
}

void POSIXSocket::fail(int64_t code) {
  mLastError = code;
  raise(Error);
}

void POSIXSocket::Close() {
  ++mCloseCount;
  if (mFd >= 0) DoClose();
  stopPump();
  mIsConnected = false;
}

void POSIXSocket::DoClose() {
  mWatch.reset();
  if (mFd >= 0) {
    ::close(mFd);
    mFd = -1;
  }
}

void POSIXSocket::stopPump() { mPump->SetRunMode(fw::Timer::Mode::Off); }

void POSIXSocket::Write(const std::string& data) {
  mSendBuffer += data;
  updateWatch();
}

void POSIXSocket::onReady(void* context, fw::SocketSource::Ready) { static_cast<POSIXSocket*>(context)->pumpAndWatch(); }

void POSIXSocket::pumpAndWatch() {
  const auto alive = mAlive;
  PumpAction();
  if (*alive) updateWatch();
}

void POSIXSocket::updateWatch() {
  if (mWatch) mWatch->Watch(mIsConnected, (mConnectStarted && !mIsConnected) || !mSendBuffer.empty());
}

std::string POSIXSocket::Read(int64_t count) {
  if (count <= 0 || BytesAvailable() == 0) return {};
  const size_t n = std::min<size_t>(size_t(count), mRecvBuffer.size() - mRecvPos);
  std::string out = mRecvBuffer.substr(mRecvPos, n);
  mRecvPos += n;
  if (mRecvPos == mRecvBuffer.size()) {
    mRecvBuffer.clear();
    mRecvPos = 0;
  }
  return out;
}

std::string POSIXSocket::ReadAll() {
  std::string out = mRecvBuffer.substr(mRecvPos);
  mRecvBuffer.clear();
  mRecvPos = 0;
  return out;
}

std::string POSIXSocket::Lookahead() const { return mRecvBuffer.substr(mRecvPos); }
std::string POSIXSocket::Lookahead(int64_t count) const {
  return count <= 0 ? std::string() : mRecvBuffer.substr(mRecvPos, size_t(count));
}

int64_t POSIXSocket::BytesAvailable() const { return int64_t(mRecvBuffer.size() - mRecvPos); }

void POSIXSocket::PumpAction() {
  if (mFd < 0) return stopPump();
  if (mIsConnected) setOption(mFd, IPPROTO_TCP, TCP_QUICKACK, 1);

  if (mConnectStarted && !mIsConnected) {
    if (!writeReady(mFd)) return;
    const int err = pendingError(mFd);
    if (err != 0) {
      mLastError = err;
      DoClose();
      stopPump();
      raise(Error);
      return;
    }
    mIsConnected = true;
    if (!raise(Connected)) return;
  }
  if (!mIsConnected) return;  // never connected, or the handler closed or restarted it

  if (!mSendBuffer.empty()) {
    int64_t sent = 0;
    bool blocked = false;
    while (!mSendBuffer.empty() && !blocked) {
      const ssize_t n = ::send(mFd, mSendBuffer.data(), mSendBuffer.size(), MSG_NOSIGNAL);
      if (n > 0) {
        mSendBuffer.erase(0, size_t(n));
        sent += n;
        mMoved += uint64_t(n);
      } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
        blocked = true;
      } else if (errno != EINTR) {
        return failInTick(errno, 0);
      }
    }
    if (sent >= 1 && mSendBuffer.empty()) {
      const int64_t closes = mCloseCount;
      if (!raise(SendComplete) || mCloseCount != closes) return;
    }
  }

  if (mRecvPos > 0 && mRecvPos * 2 >= mRecvBuffer.size()) {  // drop what was read
    mRecvBuffer.erase(0, mRecvPos);
    mRecvPos = 0;
  }
  int reads = 0;
  int64_t got = 0, tickBytes = 0;  // into the socket's buffer; in all
  while (reads < kReadsPerTick && tickBytes < kTickBytes) {
    const Sink sink = ReceiveSink ? ReceiveSink() : Sink {};
    const bool intoSink = sink.buffer && sink.room > 0 && mRecvPos == mRecvBuffer.size();
    std::string& target = intoSink ? *sink.buffer : mRecvBuffer;
    const size_t want = intoSink ? std::min(mReadSize, sink.room) : mReadSize;
    const size_t before = target.size();
    if (intoSink) populate(target, before, want);
    target.resize(before + want);
    const ssize_t n = ::recv(mFd, target.data() + before, want, 0);
    target.resize(before + size_t(n > 0 ? n : 0));
    if (n > 0) {
      ++reads;
      tickBytes += n;
      mMoved += uint64_t(n);
      mReadSize = size_t(n) == want ? std::min(mReadSize * 2, kLargestReadBytes) : kFirstReadBytes;
      if (!intoSink) {
        got += n;
        if (sink.eachRead) {
          const int64_t closes = mCloseCount;
          got = 0;
          if (!raise(DataAvailable) || mCloseCount != closes) return;
        }
      } else if (SinkReceived) {
        const int64_t closes = mCloseCount;
        const auto alive = mAlive;
        auto handler = SinkReceived;
        handler(*this, size_t(n));
        if (!*alive || mCloseCount != closes) return;
      }
    } else if (n == 0) {
      return failInTick(kEndOfStream, got);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      mReadSize = kFirstReadBytes;
      break;
    } else if (errno != EINTR) {
      return failInTick(errno, got);
    }
  }
  if (got > 0) raise(DataAvailable);
}

void POSIXSocket::failInTick(int64_t code, int64_t got) {
  mIsConnected = false;
  DoClose();
  stopPump();
  if (got > 0) {
    const int64_t closes = mCloseCount;
    if (!raise(DataAvailable) || mCloseCount != closes) return;
  }
  mLastError = code;
  raise(Error);
}
