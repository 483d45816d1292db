// A script drawing a picture: a WHILE of 1,000 LINE commands, each building its 'draw'
// message and handing it to a session connected to a loopback server that reads and
// drops everything. It must stay well under 5 ms, so a drawing script never stalls a room.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"

namespace {

class SinkServer {
public:
  SinkServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      int c = ::accept(fd_, nullptr, nullptr);
      char buf[65536];
      while (c >= 0 && ::recv(c, buf, sizeof buf, 0) > 0) {}
      if (c >= 0) ::close(c);
    });
  }
  ~SinkServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int Port() const { return port_; }

private:
  int fd_ { -1 };
  int port_ { 0 };
  std::thread thread_;
};

// A session that is only a connection: no log-on conversation.
class DrawingRoom : public TheRoom {
public:
  void Event_ServerConnected() override { connected = true; }
  bool connected { false };
};

void BM_Script1000Lines(benchmark::State& state) {
  InstallScriptHost();
  {
    SinkServer server;
    DrawingRoom room;
    room.SetAddress("127.0.0.1");
    room.SetPort(server.Port());
    room.Connect();
    for (int i = 0; i < 500 && !room.connected; ++i) fw::DoEvents(10);
    room.fullyloggedin = true;
    KeldarController& kc = KeldarController::Of(room);
    const char* script = "0 I = { I 10 I 200 LINE I 1 + I = } { I 1000 < } WHILE";
    for (auto _ : state) {
      kc.executeScript(script, false);
      state.PauseTiming();
      fw::DoEvents(1);  // the socket writes out what the loop left
      state.ResumeTiming();
    }
    state.counters["connected"] = room.connected && room.IsConnected() ? 1 : 0;
    room.Destroy();
  }
  UninstallScriptHost();
}
BENCHMARK(BM_Script1000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
