// Any bytes as the answer to a plain GET, fed to the HTTP client's raw socket in pieces
// and closed with the end of the stream, no peer and no loop involved: the head and its
// 100-continue and 401 turns, plain, chunked and compressed bodies, a download to a file
// and its range resume. The client must come to at most one outcome per request, keep no
// page past its cap, and never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/HTTP11Socket.h"
#include "net/HTTPAuth.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"

struct HTTP11SocketAccess {
  static void Feed(HTTP11Socket& s, const std::string& bytes) {
    s.mPosixSock->mRecvBuffer.append(bytes);
    s._PosixDataAvailable();
  }
  static void End(HTTP11Socket& s) { s._PosixError(POSIXSocket::kEndOfStream); }
  // Redirects would leave the loopback; they end as "not followed" at once.
  static void NoRedirects(HTTP11Socket& s) { s.redirectCount = HTTP11Socket::kMaxRedirects; }
  static bool OnRawSocket(const HTTP11Socket& s) { return s.mUsePosix; }
};

namespace {

struct Client : HTTP11Socket {
  int finals = 0;
  std::string page;
  void Event_PageReceived(const std::string&, int64_t, const HTTPHeaders&, const std::string& content) override {
    ++finals;
    page = content;
  }
  void Event_DownloadComplete(const std::string&, int64_t, const HTTPHeaders&, const fw::FolderItem&) override {
    ++finals;
  }
  void Event_HTTPError(int64_t) override { ++finals; }
};

const std::string& TargetFile() {
  static const std::string path = [] {
    char name[] = "/tmp/kc-fuzz-http-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool toFile = (data[0] & 1) != 0;
  const bool answerPrompts = (data[0] & 2) != 0;
  const size_t piece = 1 + data[1] % 64;
  const std::string answer(reinterpret_cast<const char*>(data + 2), size - 2);
  HTTP11Socket::sMaxPageBytes = 1 << 20;
  HTTP11Socket::PromptCredentials = [answerPrompts](const std::string&, HTTPAuth& a) {
    a.username = "u";
    a.password = "p";
    return answerPrompts;
  };
  {
    Client client;
    // Port 9 on the loopback: nothing answers, and the loop never runs to find out.
    client.Get("http://127.0.0.1:9/page", toFile ? fw::FolderItem(TargetFile()) : fw::FolderItem());
    int requests = 1;
    for (size_t at = 0; at < answer.size() && HTTP11SocketAccess::OnRawSocket(client); at += piece) {
      const int before = client.finals;
      HTTP11SocketAccess::NoRedirects(client);  // also for a request a prompt started
      HTTP11SocketAccess::Feed(client, answer.substr(at, piece));
      if (client.finals > before + 1) std::abort();  // one outcome for one piece
      if (client.finals > before) ++requests;        // a prompt may have started another
    }
    if (HTTP11SocketAccess::OnRawSocket(client)) HTTP11SocketAccess::End(client);
    if (client.finals > requests + 1) std::abort();
    if (client.page.size() > size_t(HTTP11Socket::sMaxPageBytes)) std::abort();
    client.Close();
  }
  HTTP11Socket::PromptCredentials = nullptr;
  fw::DoEvents(0);  // the delayed calls the run left behind go now, not pile up
  return 0;
}
