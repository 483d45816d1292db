#pragma once
// A plain IPv4 TCP client straight on the system's socket calls: non-blocking, driven by a
// 5 ms pump timer on the loop while it connects or is connected, and woken at once by the
// loop whenever the descriptor is ready for what the socket waits for. What arrives stays in a
// buffer until the owner reads it; what is written waits until the system takes it.
//
// Edges:
// - Connect() closes a previous connection first (no event). A failure found inside
//   Connect raises Error before it returns; Connected always comes from a pump tick.
// - Within a tick events come in the order Connected, SendComplete, DataAvailable, Error;
//   Error (the errno, or 103 for the end of the stream) ends the tick and leaves the socket
//   closed. Bytes received survive Error and Close until the next Connect.
// - Close() raises nothing. A handler may Close, Connect again, or destroy the socket.
// - Descriptors of any number work (poll, not a fixed-size set); a peer gone away never
//   raises SIGPIPE.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Census.h"
#include "platform/net/SocketSource.h"

namespace fw {
class Timer;
}

class POSIXSocket {
public:
  static constexpr int64_t kEndOfStream = 103;
  static inline int64_t LiveCount = 0;  // objects constructed and not yet destroyed

  POSIXSocket();
  virtual ~POSIXSocket();
  POSIXSocket(const POSIXSocket&) = delete;
  POSIXSocket& operator=(const POSIXSocket&) = delete;

  // address: a dotted IPv4 address; anything else fails with EINVAL.
  virtual void Connect(const std::string& address, int64_t port);
  virtual void Close();
  virtual void Write(const std::string& data);
  virtual std::string Read(int64_t count);
  virtual std::string ReadAll();
  virtual std::string Lookahead() const;
  std::string Lookahead(int64_t count) const;  // at most count bytes of it
  virtual int64_t BytesAvailable() const;
  virtual bool IsConnected() const { return mIsConnected; }
  virtual int64_t LastErrorCode() const { return mLastError; }
  virtual std::string Address() const { return mAddress; }
  virtual int64_t Port() const { return mPort; }
  // Bytes sent and received since the last Connect.
  uint64_t Moved() const { return mMoved; }

  // Where arriving bytes may go instead of the socket's own buffer: onto the end of the
  // owner's buffer, at most room bytes, so a large body is received where it is kept with
  // no copy of each read. Asked before each read, and used only while the socket's own
  // buffer is empty; an empty sink keeps the bytes in the socket. After each read into
  // the sink, SinkReceived tells how many bytes were added (DataAvailable is for the
  // socket's buffer). An empty sink that asks for each read keeps the bytes too, but
  // DataAvailable follows every read, so that the owner can make its place (once it has
  // read a head, say) before more of the body piles up in the socket's buffer.
  struct Sink {
    std::string* buffer { nullptr };
    size_t room { 0 };
    bool eachRead { false };
  };
  std::function<Sink()> ReceiveSink;

  // Each is raised only when set.
  std::function<void(POSIXSocket&, size_t bytes)> SinkReceived;
  std::function<void(POSIXSocket&)> Connected;
  std::function<void(POSIXSocket&)> DataAvailable;
  std::function<void(POSIXSocket&)> Error;
  std::function<void(POSIXSocket&)> SendComplete;

private:
  friend struct HTTP11SocketAccess;  // feeds an HTTP client's raw socket without a peer
  fw::CensusMark mCensus { "POSIXSocket" };
  void DoClose();
  void PumpAction();
  void pumpAndWatch();  // one pump turn, then the readiness watch follows the state
  void updateWatch();
  static void onReady(void* context, fw::SocketSource::Ready ready);
  void stopPump();
  bool raise(const std::function<void(POSIXSocket&)>& event);  // false: destroyed meanwhile
  void fail(int64_t code);                                      // errors found in Connect
  void failInTick(int64_t code, int64_t got);

  int mFd { -1 };
  std::string mAddress;
  int64_t mPort { 0 };
  bool mIsConnected { false };
  int64_t mCloseCount { 0 };
  bool mConnectStarted { false };
  int64_t mLastError { 0 };
  std::string mRecvBuffer;
  size_t mRecvPos { 0 };  // bytes of mRecvBuffer already read
  size_t mReadSize;  // grows while reads come back full, falls back when one does not
  std::string mSendBuffer;
  uint64_t mMoved { 0 };
  std::unique_ptr<fw::Timer> mPump;
  std::unique_ptr<fw::SocketSource> mWatch;  // wakes the pump when the descriptor is ready
  std::shared_ptr<bool> mAlive { std::make_shared<bool>(true) };
};
