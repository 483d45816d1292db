/*
 * Subclasses HTTP11Socket so that a test can start a request, pump the run loop until it has ended
 * and then inspect the outcome. Each event override adds a line to the log; the page, download and
 * error events also store their details and then call final(), which counts the ending and runs
 * the test's hook. Wait() watches that count.
 */
#pragma once
// An HTTP11Socket that writes down what it raised, for the client tests.
#include <memory>
#include <string>
#include <vector>

#include "net/HTTP11Socket.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

namespace kc_net_test {

struct Recorder : HTTP11Socket {
  std::vector<std::string> log;
  int64_t status { 0 };
  int64_t error { 0 };
  int finals { 0 };
  std::string content;
  std::string url;
  HTTPHeaders headers;
  std::function<void(Recorder&)> onFinal;

  void Event_HTTPConnected() override { log.push_back("connected"); }
  void Event_HeadersReceived(const HTTPHeaders&, int64_t s) override { log.push_back("headers " + std::to_string(s)); }
  void Event_PageReceived(const std::string& u, int64_t s, const HTTPHeaders& h, const std::string& c) override {
    log.push_back("page " + std::to_string(s));
    url = u;
    status = s;
    headers = h;
    content = c;
    final();
  }
  void Event_DownloadComplete(const std::string& u, int64_t s, const HTTPHeaders& h, const fw::FolderItem&) override {
    log.push_back("download " + std::to_string(s));
    url = u;
    status = s;
    headers = h;
    final();
  }
  void Event_HTTPError(int64_t code) override {
    log.push_back("error " + std::to_string(code));
    error = code;
    final();
  }
  void final() {
    ++finals;
    if (onFinal) onFinal(*this);
  }
  // The count is not set back here, so after one ending a further Wait() returns true at once.
  bool Wait(int64_t ms = 20000) {
    return kc_test::RunLoopUntil([this] { return finals > 0; }, ms);
  }
};

// Trust the loopback servers' test CA on both TLS paths.
inline void TrustTestCA() { HTTP11Socket::sExtraCAFile = kc_test::TestCerts().caFile; }

}  // namespace kc_net_test
