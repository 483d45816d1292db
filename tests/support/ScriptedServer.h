#pragma once
// A scripted TCP server on 127.0.0.1 (a free port) for client tests. It runs on its own
// thread with blocking sockets, so the client under test runs on the event loop of the
// test's thread. Script steps run in order against the current connection; the first step
// that needs a connection waits for one to be accepted.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kc_test {

// A blocking listening socket on 127.0.0.1 at a free port (which goes to port); throws
// std::runtime_error when that fails.
int ListenOnLoopback(int& port);
// A port on 127.0.0.1 that nothing listens on: bound once, then released.
int UnusedPort();

class ScriptedServer {
public:
  ScriptedServer();
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int Port() const { return port_; }

  // ---- script steps ----
  // Sends the bytes in chunks of chunkSize (0 = all at once), waiting delayMs before each chunk.
  void Send(std::string bytes, size_t chunkSize = 0, int delayMs = 0);
  // Sends each piece with its own send call, waiting delayMs before each, so that a reader
  // can be made to see a message cut at chosen places.
  void SendPieces(const std::vector<std::string>& pieces, int delayMs);
  // Waits until this connection has received that many bytes in total.
  void WaitForReceived(size_t totalBytes);
  void Pause(int ms);
  void Close();  // orderly close: the client sees the end of the stream
  void Reset();  // abortive close (SO_LINGER 0): the client sees a reset
  // How many bytes each recv takes (1 makes the server a very slow reader); 0 stops reading.
  void SetReadChunk(size_t bytes);
  // Leaves the current connection (closing it) and takes the next accepted one.
  void NextConnection();

  // ---- observing, from any thread ----
  int Accepted() const;
  std::string Received() const;  // everything the current connection has received
  size_t ReceivedSize() const;
  bool PeerClosed() const;       // the current connection read the end of the stream
  bool ScriptDone() const;       // every step so far has run

  // These run the framework's event loop while they wait, so a client on it keeps going.
  bool WaitForBytes(size_t totalBytes, int64_t timeoutMs = 20000) const;
  // Until the received bytes hold text at or after from: a client's send reaches this
  // thread some time after the call that made it returns.
  bool WaitForText(const std::string& text, size_t from = 0, int64_t timeoutMs = 20000) const;
  bool WaitForPeerClose(int64_t timeoutMs = 20000) const;
  bool WaitForScript(int64_t timeoutMs = 20000) const;
  bool WaitForAccepted(int count, int64_t timeoutMs = 20000) const;

private:
  struct Step {
    enum Kind { Send, Wait, Pause, Close, Reset, ReadChunk, Next } kind;
    std::string bytes;
    size_t size { 0 };
    int ms { 0 };
  };
  void push(Step step);
  void run();
  bool runStep(Step& step, std::unique_lock<std::mutex>& lock);  // false: not finished yet
  void dropConnection(bool reset);
  void wake();

  int listenFd_ { -1 };
  int wakePipe_[2] { -1, -1 };
  int port_ { 0 };
  std::thread thread_;

  mutable std::mutex mutex_;
  std::deque<Step> steps_;
  bool stop_ { false };
  int accepted_ { 0 };
  std::deque<int> waiting_;  // accepted, not yet current
  int conn_ { -1 };
  std::string received_;
  bool peerClosed_ { false };
  size_t readChunk_ { 65536 };
  size_t sendPos_ { 0 };     // progress of the Send step under way
  int64_t resumeAt_ { 0 };   // monotonic ms before which the current step waits
  bool running_ { false };   // a step is in progress outside the lock
};

}  // namespace kc_test
