#pragma once
// A watch on one descriptor in the default GLib context. GLib polls with poll(), so any
// descriptor number works. The owner may destroy the watch from inside its own callback.
#include <cstdint>

namespace fw {

class SocketSource {
public:
  // Called on the loop with what poll() reported for the descriptor.
  struct Ready {
    bool readable { false };
    bool writable { false };
    bool failed { false };  // POLLERR, POLLHUP or POLLNVAL
  };
  using Callback = void (*)(void* context, Ready ready);

  // A write side watches only for room to write, and only while Watch asks for it.
  SocketSource(int fd, Callback callback, void* context, bool writeSide = false);
  ~SocketSource();
  SocketSource(const SocketSource&) = delete;
  SocketSource& operator=(const SocketSource&) = delete;

  // What to wait for; errors and hang-ups are always reported (on a write side, while it
  // waits to write).
  void Watch(bool readable, bool writable);

  struct Source;

private:
  Source* source_ { nullptr };
  bool writeSide_ { false };
};

}  // namespace fw
