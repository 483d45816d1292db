#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "net/UpdateChecksum.h"
#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "tests/net/HTTPRecorder.h"
#include "tests/support/ForkedChild.h"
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

namespace {

std::string sumOf(const std::string& bytes) { return fw::Codec::EncodeHex(fw::Digest::SHA256(bytes), true); }

}  // namespace

// The package is hashed a piece at a time: a file of one byte, of one piece exactly and of
// several pieces and a part of one each match the digest of their bytes taken whole.
TEST(UpdateChecksum, APackageOfSeveralPiecesMatchesTheDigestOfItsBytes) {
  const auto folder = kc_test::FreshFolder("sumpieces");
  for (int64_t size : {int64_t(1), UpdateChecksum::kPieceBytes, 2 * UpdateChecksum::kPieceBytes + 12345}) {
    SCOPED_TRACE(size);
    std::string bytes(size_t(size), '\0');
    uint32_t x = 2463534242u;
    for (char& c : bytes) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      c = char(x);
    }
    const auto path = folder / ("k" + std::to_string(size) + ".deb");
    std::ofstream(path, std::ios::binary) << bytes;
    const fw::FolderItem file(path.string());
    EXPECT_TRUE(UpdateChecksum::Matches(file, sumOf(bytes) + "  k.deb\n"));
    bytes.back() = char(bytes.back() ^ 1);
    EXPECT_FALSE(UpdateChecksum::Matches(file, sumOf(bytes))) << "the last piece counts";
  }
}

// A package far larger than the memory the check may take is still confirmed: it is never
// held whole. The copy that checks it may map 24 pieces more than it had.
TEST(UpdateChecksum, APackageIsCheckedInAFewPiecesOfMemory) {
  if (kc_test::kSanitized) GTEST_SKIP() << "the sanitizer maps memory of its own on every allocation";
  const int64_t size = 48 * UpdateChecksum::kPieceBytes;
  const auto path = kc_test::FreshFolder("sumbig") / "big.deb";
  std::ofstream(path, std::ios::binary).close();
  ASSERT_EQ(::truncate(path.c_str(), size), 0);  // sparse: nothing is written
  const std::string sum = sumOf(std::string(size_t(size), '\0'));
  kc_test::ForkedChild check([&] {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    ASSERT_TRUE(statm && std::fscanf(statm, "%llu", &pages) == 1);
    std::fclose(statm);
    const rlim_t mapped = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
    const rlimit limit {mapped + rlim_t(24 * UpdateChecksum::kPieceBytes), mapped + rlim_t(24 * UpdateChecksum::kPieceBytes)};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
    EXPECT_TRUE(UpdateChecksum::Matches(fw::FolderItem(path.string()), sum));
  });
  EXPECT_TRUE(check.Wait());
}
