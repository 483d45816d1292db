#include <gtest/gtest.h>

#include <fstream>

#include "net/UpdateChecksum.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "tests/net/HTTPRecorder.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

TEST(UpdateChecksum, APackageIsConfirmedOnlyByAMatchingSumOverTLS) {
  kc_net_test::TrustTestCA();
  const std::string package = "package bytes\n";
  const std::string sum = fw::Codec::EncodeHex(fw::Digest::SHA256(package), true);
  auto serve = [&](const HttpRequest& r) {
    if (r.path == "/good.sha256") return HttpReply::Full(200, sum + "  k.deb\n");
    if (r.path == "/upper.sha256") return HttpReply::Full(200, fw::Codec::EncodeHex(fw::Digest::SHA256(package)));
    if (r.path == "/wrong.sha256") return HttpReply::Full(200, std::string(64, '0') + "  k.deb\n");
    return HttpReply::Full(404, "");
  };
  HttpTestServer tls(serve, true);
  HttpTestServer plain(serve);
  auto folder = kc_test::FreshFolder("sum");
  std::ofstream(folder / "k.deb", std::ios::binary) << package;
  fw::FolderItem file((folder / "k.deb").string());
  struct Case {
    std::string url;
    bool matches;
  };
  const Case cases[] = {
    { tls.BaseURL() + "/good.sha256", true },
    { tls.BaseURL() + "/upper.sha256", true },
    { tls.BaseURL() + "/wrong.sha256", false },
    { tls.BaseURL() + "/missing.sha256", false },
    { plain.BaseURL() + "/good.sha256", false },  // a sum without TLS proves nothing
  };
  for (const auto& c : cases) {
    int calls = 0;
    bool result = !c.matches;
    UpdateChecksum::Verify(file, c.url, [&](bool ok) {
      ++calls;
      result = ok;
    });
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return calls > 0; }, 20000)) << c.url;
    fw::DoEvents(100);
    EXPECT_EQ(calls, 1) << c.url;
    EXPECT_EQ(result, c.matches) << c.url;
  }
  EXPECT_EQ(plain.RequestCount(), 0u);
}
