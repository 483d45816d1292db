#pragma once
// The translator's test fixture with a cluster: a loopback TLS server that answers each
// line with the line and " [de]" (detected as French), held while the test says so.
#include <atomic>
#include <chrono>
#include <thread>

#include "tests/services/translation/TranslatorFixture.h"

namespace kc_translator_test {

class ClusterTest : public kc_test::TranslatorTest {
protected:
  void SetUp() override {
    TranslatorTest::SetUp();
    useServers({cluster.BaseURL() + "/"});
  }
  void TearDown() override {
    release = true;
    TranslatorTest::TearDown();
  }
  void useServers(const std::vector<std::string>& servers, const std::string& key = "clusterkey") {
    std::string list;
    for (const auto& s : servers) list += (list.empty() ? "\"" : ",\"") + s + "\"";
    configure("{\"apiKey\":\"" + key + "\",\"servers\":[" + list + "]}");
  }
  static kc_test::HttpReply Translated(const kc_test::HttpRequest& r) {
    const auto q = r.body.find("\"q\":\"") + 5;
    const std::string text = r.body.substr(q, r.body.find("\",\"source\"") - q);
    return kc_test::HttpReply::Full(200, "{\"translatedText\":\"" + text +
                                             " [de]\",\"detectedLanguage\":{\"language\":\"fr\"}}");
  }

  std::atomic<bool> release { true };  // false holds every answer until the test lets go
  kc_test::HttpTestServer cluster {[this](const kc_test::HttpRequest& r) {
                                     while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                     return Translated(r);
                                   },
                                   true};
};

}  // namespace kc_translator_test
