// The chat command path: a "~" line through the split, the lookup and the common end, and
// "~doorsize" in a room of 200 spots, its description built and written to a loopback
// socket (48 corners a spot are beyond the room description's size limit, so that room is
// built and taken back; 4 corners a spot are written).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "app/ChatCommandsSide.h"
#include "core/Pref.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"
#include "wire/KeldarCrypt.h"

namespace {

// A loopback server that sends the opening message and reads everything after it.
class Sink {
public:
  Sink() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    ::listen(listen_, 1);
    thread_ = std::thread([this] {
      const int c = accept(listen_, nullptr, nullptr);
      if (c < 0) return;
      const char opening[12] = {'t', 'i', 'y', 'r'};
      (void)!write(c, opening, sizeof opening);
      char buf[65536];
      for (ssize_t n; (n = read(c, buf, sizeof buf)) > 0;) received_ += n;
      close(c);
    });
  }
  ~Sink() {
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    thread_.join();
  }
  int Port() const { return port_; }
  int64_t Received() const { return received_; }

private:
  int listen_ { -1 };
  int port_ { 0 };
  std::thread thread_;
  std::atomic<int64_t> received_ { 0 };
};

struct LoggedOnRoom {
  Sink sink;
  std::shared_ptr<TheRoom> room = std::make_shared<TheRoom>();
  explicit LoggedOnRoom(int corners) {
    KeldarCrypt::InitializeEncryption();
    const std::string address = "bench.invalid:" + std::to_string(sink.Port());
    if (!Pref::kdns) Pref::kdns.emplace();
    (*Pref::kdns)[address] = "127.0.0.1:" + std::to_string(sink.Port());
    room->StartConnection(address, "Bench", false);
    for (int i = 0; i < 2000 && !room->ryit; ++i) fw::DoEvents(5);
    room->fullyloggedin = true;
    room->ROOMINFOid = 1;
    for (int i = 0; i < 200; ++i) {
      auto d = std::make_shared<DoorInfo>();
      d->id = i + 1;
      d->x = 100 + i;
      d->y = 100;
      d->Points = {0};
      for (int k = 0; k < corners; ++k) {
        d->Points.push_back(k * 2);
        d->Points.push_back(k % 2 ? 40 : 0);
      }
      d->parentroom = room.get();
      d->doorPrep();
      room->door.push_back(d);
    }
    RoomViewState::Shared().authoring = true;
  }
  ~LoggedOnRoom() {
    room->disconnect();
    room->Destroy();
  }
};

void CommandLine(benchmark::State& state) {
  TheRoom room;
  for (auto _ : state) ChatCommands::Run(room, "~debug now", true);
  room.Destroy();
}
BENCHMARK(CommandLine)->Unit(benchmark::kNanosecond);

void DoorSize(benchmark::State& state) {
  LoggedOnRoom r(int(state.range(0)));
  int64_t width = 100;
  for (auto _ : state) {
    width = width == 100 ? 120 : 100;  // each line changes the outline
    ChatCommands::Run(*r.room, "~doorsize 7 " + std::to_string(width) + " 60", false);
  }
  for (int i = 0; i < 100; ++i) fw::DoEvents(1);  // what is buffered reaches the sink
  state.counters["bytes_written"] = double(r.sink.Received());
}
BENCHMARK(DoorSize)->Arg(48)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
