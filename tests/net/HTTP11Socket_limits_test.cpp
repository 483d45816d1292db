// What a hostile web server cannot make the HTTP client hold: a head without end, a chunk
// of a gibibyte, a page past the in-memory cap, a transfer that stops after its head. Each
// ends in an error while the process stays small, and a body under the caps still arrives
// whole.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include "net/HTTP11Socket.h"
#include "net/HTTPFileManager.h"
#include "tests/net/HTTPRecorder.h"
#include "tests/net/NetTestHelpers.h"
#include "tests/support/HeldFloorClock.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"

using kc_net_test::Recorder;

namespace {

// A loopback server for one request that streams its answer from a generator: each call
// gives the next piece, empty for the end. It stops when the client goes away.
class StreamingServer {
public:
  explicit StreamingServer(std::function<std::string(size_t sentSoFar)> next) : next_(std::move(next)) {
    listener_ = kc_test::ListenOnLoopback(port_);
    thread_ = std::thread([this] { serve(); });
  }
  ~StreamingServer() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/big"; }
  size_t Sent() const { return sent_; }

private:
  void serve() {
    pollfd p { listener_, POLLIN, 0 };
    while (!stop_ && ::poll(&p, 1, 100) == 0) {}
    if (stop_) return;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    while (!stop_) {
      const std::string piece = next_(sent_);
      if (piece.empty()) break;
      size_t at = 0;
      while (at < piece.size() && !stop_) {
        const ssize_t n = ::send(fd, piece.data() + at, piece.size() - at, MSG_NOSIGNAL);
        if (n <= 0) {
          stop_ = true;
          break;
        }
        at += size_t(n);
        sent_ += size_t(n);
      }
    }
    ::close(fd);
  }
  std::function<std::string(size_t)> next_;
  int port_ = 0;
  int listener_ = -1;
  std::atomic<bool> stop_ { false };
  std::atomic<size_t> sent_ { 0 };
  std::thread thread_;
};

constexpr size_t kMiB = size_t(1) << 20;

struct Case {
  const char* name;
  std::function<std::string(size_t)> next;
  size_t mostSent;  // the client must have given up before the server sent this much
};

TEST(HTTP11SocketLimits, AHostileAnswerEndsInAnErrorWhileMemoryStaysSmall) {
  const std::string lines = [] {
    std::string s;
    while (s.size() < kMiB) s += "X-Filler: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
    return s;
  }();
  const std::string mebibyte(kMiB, 'x');
  const Case cases[] = {
    { "a mebibyte of header lines",
      [&](size_t sent) { return sent == 0 ? "HTTP/1.1 200 OK\r\n" + lines : std::string(); }, 2 * kMiB },
    { "one header line without end",
      [&](size_t sent) { return sent == 0 ? "HTTP/1.1 200 OK\r\nX-Long: " + mebibyte : sent < 64 * kMiB ? mebibyte : ""; },
      64 * kMiB },
    { "a chunk of a gibibyte",
      [&](size_t sent) {
        return sent == 0 ? std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40000000\r\n")
                         : sent < 1024 * kMiB ? mebibyte : std::string();
      },
      512 * kMiB },
    { "a page past the in-memory cap",
      [&](size_t sent) {
        return sent == 0 ? std::string("HTTP/1.1 200 OK\r\n\r\n") : sent < 1024 * kMiB ? mebibyte : std::string();
      },
      512 * kMiB },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreamingServer server(c.next);
    const double before = kc_test::ResidentMiB();
    auto sock = std::make_shared<Recorder>();
    sock->Get(server.URL());
    ASSERT_TRUE(sock->Wait(120000));
    EXPECT_EQ(sock->error, HTTP11Socket::kAnswerTooLarge);
    EXPECT_TRUE(sock->content.empty());
    // the page cap and the buffers' growth past it, with room for what earlier tests left
    // fragmented and for the test server's own mebibyte pieces, which its thread's arena may
    // keep when a loaded machine lets several pile up; a runaway buffer would be hundreds of MiB
    if (kc_test::kResidentSizeMeaningful) {
      EXPECT_LT(kc_test::ResidentMiB() - before, 4.0 * double(HTTP11Socket::sMaxPageBytes) / kMiB);
    }
    EXPECT_LT(server.Sent(), c.mostSent);
  }
}

TEST(HTTP11SocketLimits, ChunksUnderTheCapArriveWholeWhateverTheirSize) {
  // One chunk of 10 MiB, then small ones, written in odd pieces.
  std::string body;
  for (size_t i = 0; i < 10 * kMiB + 1000; ++i) body.push_back(char('a' + i % 26));
  std::string wire = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", 10 * kMiB);
  wire += size + body.substr(0, 10 * kMiB) + "\r\n";
  for (size_t at = 10 * kMiB; at < body.size(); at += 100) wire += "64\r\n" + body.substr(at, 100) + "\r\n";
  wire += "0\r\n\r\n";
  StreamingServer server([&](size_t sent) { return sent < wire.size() ? wire.substr(sent, 77777) : std::string(); });
  auto sock = std::make_shared<Recorder>();
  sock->Get(server.URL());
  ASSERT_TRUE(sock->Wait(60000));
  EXPECT_EQ(sock->error, 0);
  EXPECT_TRUE(sock->content == body) << sock->content.size();
}

}  // namespace

namespace {
// Writes down the pieces the body was told in, joined.
struct PieceRecorder : Recorder {
  std::string pieces;
  void Event_ReceiveProgress(uint64_t, uint64_t, std::string_view piece) override { pieces.append(piece); }
};
}  // namespace

TEST(HTTP11SocketLimits, ALargePageWithItsLengthArrivesWholeAndNothingPastItsEnd) {
  // 12 MiB with bytes after the announced end, its head with the first bytes of the body or
  // in small pieces over several reads: the page read straight into its buffer is the body,
  // byte for byte, and so are the pieces the progress events showed.
  std::string body;
  for (size_t i = 0; i < 12 * kMiB; ++i) body.push_back(char(i * 7 + i / 4099));
  std::string filler;
  while (filler.size() < 40000) filler += "X-Filler: " + std::string(60, 'f') + "\r\n";
  struct Piece {
    const char* name;
    std::string head;
    std::function<size_t(size_t sent)> size;  // of the next piece; slow after 9 MiB
  } cases[] = {
      {"the head with the body, fast and then slow", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n",
       [](size_t sent) { return sent < 9 * kMiB ? 3 * kMiB + 17 : size_t(65537); }},
      {"a long head in small pieces",
       "HTTP/1.1 200 OK\r\n" + filler + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n",
       [](size_t sent) { return sent < 100000 ? size_t(997) : 2 * kMiB + 3; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string wire = c.head + body + "HTTP/1.1 200 OK\r\n\r\nnot this page";
    StreamingServer server([&](size_t sent) {
      if (sent >= wire.size()) return std::string();
      if (sent > 9 * kMiB) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return wire.substr(sent, c.size(sent));
    });
    auto sock = std::make_shared<PieceRecorder>();
    sock->Get(server.URL());
    ASSERT_TRUE(sock->Wait(60000));
    EXPECT_EQ(sock->error, 0);
    EXPECT_TRUE(sock->content == body) << sock->content.size();
    EXPECT_TRUE(sock->pieces == body) << sock->pieces.size();
  }
}

// A media host that sends a download's head and its first bytes and then nothing, on either
// road: the download fails as timed out once nothing has come for the stall limit (lowered
// here), and the queue's one place takes up the download waiting behind it.
TEST(HTTP11SocketLimits, ADownloadThatStopsAfterItsHeadTimesOutAndFreesItsPlace) {
  using kc_test::HttpReply;
  using kc_test::HttpTestServer;
  struct Kept {
    int64_t stall = HTTP11Socket::sStallSeconds;
    std::string ca = HTTP11Socket::sExtraCAFile;
    ~Kept() {
      HTTP11Socket::sStallSeconds = stall;
      HTTP11Socket::sExtraCAFile = ca;
    }
  } kept;
  kc_net_test::TrustTestCA();
  const std::filesystem::path folder = kc_test::FreshFolder("stalled-downloads");
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "https" : "plain http");
    // The stalled answer's server thread waits here until the test is done with it.
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    HttpTestServer server([&](const kc_test::HttpRequest& q) {
      if (q.path != "/stops.png") return HttpReply::Full(200, "the next picture");
      HttpReply reply;
      reply.chunks = {HttpTestServer::StatusLine(200) + "Content-Length: 1000\r\n\r\n" + std::string(100, 'a'),
                      std::string(900, 'b')};
      reply.beforeChunk = [&](size_t) {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return released; });
      };
      return reply;
    }, tls);
    struct Release {
      std::mutex& m;
      std::condition_variable& cv;
      bool& released;
      ~Release() {
        std::lock_guard<std::mutex> lock(m);
        released = true;
        cv.notify_all();
      }
    } release {m, cv, released};
    net_test::LogCapture log;
    HTTPFileManager queue;
    queue.maxSockets = 0;  // one place: the second download waits for the first
    std::vector<std::string> finals;
    queue.OnError = [&](const fw::FolderItem& f, const std::string&, const std::string&, int64_t, int64_t code,
                        const HTTPHeaders*) {
      // The download behind it runs under the usual limit, however slow the machine.
      HTTP11Socket::sStallSeconds = kept.stall;
      finals.push_back("error " + f.Name() + " " + std::to_string(code));
    };
    queue.OnReceivedFile = [&](const fw::FolderItem& f, const std::string&, const std::string&, const std::string&) {
      finals.push_back("file " + f.Name());
    };
    HTTP11Socket::sStallSeconds = 1;
    const std::string stops = server.BaseURL() + "/stops.png";
    queue.DownloadFile(fw::FolderItem((folder / "stops.png").string()), stops);
    queue.DownloadFile(fw::FolderItem((folder / "next.png").string()), server.BaseURL() + "/next.png");
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return finals.size() >= 2; }, 30000)) << ::testing::PrintToString(finals);
    EXPECT_EQ(finals, (std::vector<std::string> {"error stops.png 102", "file next.png"}));
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
      return l.find(stops) != std::string::npos && l.find("timed out") != std::string::npos;
    })) << "no line says the transfer timed out";
    std::ifstream next(folder / "next.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(next), {}), "the next picture");
    EXPECT_FALSE(std::filesystem::exists(folder / "stops.png"));
  }
}

// A media host that trickles a download (about twenty bytes a second), on either road: once
// a minute of the floor's held clock has passed with under a KiB moved, the download fails as
// stalled and the queue's one place takes up the download behind it. One that moves a KiB and
// a half in each half minute of that clock, looked at by the floor after each, comes whole.
TEST(HTTP11SocketLimits, ADownloadUnderTheFloorOfProgressFailsAndOneAboveItComes) {
  using kc_test::HeldFloorClock;
  using kc_test::HttpReply;
  using kc_test::HttpTestServer;
  struct Kept {
    std::string ca = HTTP11Socket::sExtraCAFile;
    ~Kept() { HTTP11Socket::sExtraCAFile = ca; }
  } kept;
  kc_net_test::TrustTestCA();
  const HeldFloorClock clock;
  const std::filesystem::path folder = kc_test::FreshFolder("floored-downloads");
  struct Case {
    const char* name;
    bool tls;
    bool enough;  // 1536 bytes each half minute, else single bytes in real time
  };
  for (const Case& c : {Case {"plain http, trickling", false, false}, Case {"https, trickling", true, false},
                        Case {"plain http, moving enough", false, true}, Case {"https, moving enough", true, true}}) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> over {false};
    HttpTestServer server([&](const kc_test::HttpRequest& q) {
      if (q.path != "/slow.png") return HttpReply::Full(200, "the next picture");
      const size_t pieces = c.enough ? 4 : 4000, piece = c.enough ? 1536 : 1;
      HttpReply reply;
      reply.chunks = {HttpTestServer::StatusLine(200) + "Content-Length: " + std::to_string(pieces * piece) + "\r\n\r\n"};
      reply.chunks.resize(pieces + 1, std::string(piece, 'a'));
      reply.beforeChunk = [&over, enough = c.enough](size_t) {
        if (!enough) {
          for (int i = 0; i < 5 && !over; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          return;
        }
        // Half a minute on, and the floor has read its clock since.
        HeldFloorClock::Pass(30);
        const uint64_t seen = HeldFloorClock::readings;
        for (int i = 0; i < 3000 && !over && HeldFloorClock::readings == seen; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      };
      return reply;
    }, c.tls);
    struct Over {
      std::atomic<bool>& over;
      ~Over() { over = true; }
    } letGo {over};
    net_test::LogCapture log;
    HTTPFileManager queue;
    queue.maxSockets = 0;  // one place: the second download waits for the first
    std::vector<std::string> finals;
    queue.OnError = [&](const fw::FolderItem& f, const std::string&, const std::string&, int64_t, int64_t code,
                        const HTTPHeaders*) { finals.push_back("error " + f.Name() + " " + std::to_string(code)); };
    queue.OnReceivedFile = [&](const fw::FolderItem& f, const std::string&, const std::string&, const std::string&) {
      finals.push_back("file " + f.Name());
    };
    const std::string slow = server.BaseURL() + "/slow.png";
    queue.DownloadFile(fw::FolderItem((folder / "slow.png").string()), slow);
    queue.DownloadFile(fw::FolderItem((folder / "next.png").string()), server.BaseURL() + "/next.png");
    if (!c.enough) {
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return std::filesystem::exists(folder / "slow.png.part"); }, 30000))
          << "the trickle did not begin";
      HeldFloorClock::Pass(61);
    }
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return finals.size() >= 2; }, 60000)) << ::testing::PrintToString(finals);
    const std::vector<std::string> want = c.enough ? std::vector<std::string> {"file slow.png", "file next.png"}
                                                   : std::vector<std::string> {"error slow.png 102", "file next.png"};
    EXPECT_EQ(finals, want);
    EXPECT_EQ(std::any_of(log.lines.begin(), log.lines.end(), [&](const std::string& l) {
      return l.find(slow) != std::string::npos && l.find("under 1024 bytes moved in 60 s") != std::string::npos;
    }), !c.enough) << "the line that says the transfer moved too little";
    std::filesystem::remove(folder / "slow.png");
    std::filesystem::remove(folder / "next.png");
  }
}
