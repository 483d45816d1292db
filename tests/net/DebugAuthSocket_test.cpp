#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/GlobalsHelpers.h"
#include "net/DebugAuthSocket.h"
#include "net/TransferHooks.h"
#include "platform/net/TCPListener.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

// The debug-code lock's side of the chain, as small as the sockets need it.
struct CodeLock {
  std::vector<std::shared_ptr<DebugAuthSocket>> fetchers;
  bool inProgress { false };
  std::vector<std::string> log;
  std::string cached;

  CodeLock() {
    TransferHooks::DebugAuthFetchFailed = [this](int64_t i) {
      log.push_back("fail " + std::to_string(i) + " with " + std::to_string(fetchers.size()) + " listed");
      FetchFromSource(i + 1);
    };
    TransferHooks::DebugAuthFetchSuccess = [this](const std::string& content, int64_t i) {
      if (content.find("\"codes\"") == std::string::npos) return TransferHooks::DebugAuthFetchFailed(i);
      cached = content;
      inProgress = false;
      log.push_back("ok " + std::to_string(i));
    };
    TransferHooks::DebugAuthForgetFetcher = [this](DebugAuthSocket* s) {
      for (size_t i = fetchers.size(); i-- > 0;)
        if (fetchers[i].get() == s) {
          fetchers.erase(fetchers.begin() + long(i));
          return;
        }
    };
  }
  ~CodeLock() {
    TransferHooks::DebugAuthFetchFailed = [](int64_t) {};
    TransferHooks::DebugAuthFetchSuccess = [](const std::string&, int64_t) {};
    TransferHooks::DebugAuthForgetFetcher = [](DebugAuthSocket*) {};
  }
  void Start() {
    inProgress = true;
    FetchFromSource(0);
  }
  void FetchFromSource(int64_t i) {
    if (i < 0 || i >= DebugAuthSocket::kSources) {
      inProgress = false;
      log.push_back("end");
      return;
    }
    auto s = std::make_shared<DebugAuthSocket>();
    s->SourceIndex = i;
    fetchers.push_back(s);
    s->Fetch();
  }
};

// A loopback port that nobody listens on.
int ClosedPort() {
  fw::TCPListener probe;
  probe.SetPort(0);
  probe.Listen();
  int port = int(probe.Port());
  probe.StopListening();
  return port;
}

}  // namespace

TEST(DebugAuthSocket, TheChainEndsWhenEverySourceFails) {
  HttpTestServer notFound([](const HttpRequest&) { return HttpReply::Full(404, "<h1>gone</h1>"); });
  HttpTestServer empty([](const HttpRequest&) { return HttpReply::Full(200, ""); });
  TransferHooks::debugCodeSources[0] = notFound.BaseURL() + "/";
  TransferHooks::debugCodeSources[1] = empty.BaseURL() + "/";
  TransferHooks::debugCodeSources[2] = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  CodeLock lock;
  lock.Start();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !lock.inProgress; }, 30000));
  fw::DoEvents(300);
  // At the headers and on an error the socket leaves the list before the next is asked;
  // at the page it hands over first.
  EXPECT_EQ(lock.log, (std::vector<std::string> { "fail 0 with 0 listed", "fail 1 with 1 listed",
                                                  "fail 2 with 0 listed", "end" }));
  EXPECT_TRUE(lock.fetchers.empty());
  EXPECT_TRUE(lock.cached.empty());
  ASSERT_EQ(notFound.RequestCount(), 1u);
  EXPECT_EQ(empty.RequestCount(), 1u);
  const HttpRequest r = notFound.Requests()[0];
  EXPECT_EQ(r.path, "/varu/codes.json");
  EXPECT_EQ(r.Header("User-Agent"), Globals::UserAgent());
  EXPECT_EQ(r.Header("Connection"), "close");

  lock.log.clear();  // a later look-up may start a new chain
  lock.Start();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !lock.inProgress; }, 30000));
  EXPECT_EQ(lock.log.back(), "end");
}

TEST(DebugAuthSocket, ARejectedListAndAHangingSourceGoOnToTheNext) {
  // The hanging source answers only when let go, long after the fetch has given up on it.
  std::atomic<bool> letGo { false };
  HttpTestServer hanging([&](const HttpRequest&) {
    for (int i = 0; i < 600 && !letGo; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return HttpReply::Full(200, "{\"codes\":[]}");
  });
  HttpTestServer wrong([](const HttpRequest&) { return HttpReply::Full(200, "{\"other\":1}"); });
  HttpTestServer good([](const HttpRequest&) { return HttpReply::Full(200, "{\"codes\":[\"a\"]}"); });
  const int64_t before = TransferHooks::fetchTimeoutMs;
  TransferHooks::fetchTimeoutMs = 2000;  // room for the other sources' answers on a loaded machine
  TransferHooks::debugCodeSources[0] = hanging.BaseURL() + "/";
  TransferHooks::debugCodeSources[1] = wrong.BaseURL() + "/";
  TransferHooks::debugCodeSources[2] = good.BaseURL() + "/";
  CodeLock lock;
  lock.Start();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !lock.inProgress; }, 30000));
  TransferHooks::fetchTimeoutMs = before;
  EXPECT_EQ(lock.log, (std::vector<std::string> { "fail 0 with 0 listed", "fail 1 with 1 listed", "ok 2" }));
  EXPECT_EQ(lock.cached, "{\"codes\":[\"a\"]}");
  EXPECT_TRUE(lock.fetchers.empty());
  letGo = true;
  fw::DoEvents(1000);  // the hanging answer, when it comes, reports nothing more
  EXPECT_EQ(lock.log.size(), 3u);
}
