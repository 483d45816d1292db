#pragma once
// Inside of fw::TCPSocket, shared with fw::TCPListener, which hands accepted descriptors to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>

#include "platform/loop/Loop.h"
#include "platform/net/SocketSource.h"
#include "platform/net/TCPSocket.h"
#include "platform/net/TlsSession.h"

namespace fw {

struct TCPSocket::Impl {
  enum class State { Idle, Resolving, Connecting, Handshaking, Connected };

  explicit Impl(TCPSocket& owner);
  ~Impl();

  // Runs fn guarded; false when it closed, reconnected or destroyed the socket, after which
  // the caller raises nothing more and touches nothing of the socket.
  template <typename Fn>
  bool raise(Fn&& fn);
  void closeInternal();  // a new generation: nothing of the old connection is raised any more
  void fail(int64_t code, std::string message);  // by value: it may point into what closing frees
  void failLater(int64_t code, const std::string& message);

  void startConnect();
  void resolved(void* addressList, const std::string& error);
  void tryNextCandidate(int previousError);
  void adopt(int acceptedFd, const TlsContext& serverContext);
  void connectDone();
  void handshake();
  void becomeConnected();

  void watch();
  static void onReady(void* context, SocketSource::Ready ready);
  static void onWritable(void* context, SocketSource::Ready ready);
  void dispatch(SocketSource::Ready ready);
  void transfer(bool readable, bool writable);
  bool sendQueued();
  void receive();
  void consume(size_t count);

  TCPSocket& self;
  std::shared_ptr<bool> alive;  // false once the socket is destroyed
  uint64_t generation { 0 };

  std::string address;
  int64_t port { 0 };
  bool secure { false };
  std::string extraCAFile;
  std::string tlsHostName;
  bool keepAlive { false };

  State state { State::Idle };
  int fd { -1 };
  std::unique_ptr<SocketSource> source;
  // The queue's own watch once connected: GLib does not run a source again while its own
  // event is being handled (a box opened from a message waits inside that), and what is
  // written meanwhile still goes out.
  std::unique_ptr<SocketSource> writer;
  // Readers a NestedReading added while the socket's own is held inside its handler, the
  // innermost last; they go with the connection.
  std::vector<std::unique_ptr<SocketSource>> nestedReaders;
  bool nestedReading { false };
  std::unique_ptr<TlsSession> tls;
  TlsContext serverTls;  // set on a socket accepted by a TLS listener
  bool tlsWantsWrite { false };
  void* resolving { nullptr };  // GCancellable of the name lookup under way
  std::vector<sockaddr_storage> candidates;
  size_t nextCandidate { 0 };
  CallLaterHandle deferred;

  std::string in;
  size_t inPos { 0 };
  std::string out;
  size_t outPos { 0 };
  uint64_t moved { 0 };  // sent and received since the last Connect

  int64_t lastError { 0 };
  std::string lastMessage;
  std::string remote;
  int64_t localPort { 0 };
};

}  // namespace fw
