// The real program's fetch of the server name list at start-up: one plain GET to the list
// service (its host mapped to a loopback server by the stored list itself) carrying the
// stored list's "mtime", and the JSON answer stored in the list's place as it came.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "tests/app/ProgramRun.h"
#include "tests/support/HttpTestServer.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
namespace fs = std::filesystem;

TEST(ProgramServerList, TheStartFetchesTheListWithItsMtimeAndStoresTheAnswer) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  std::string answer;
  kc_test::HttpTestServer service([&](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(200, answer, {"Content-Type: application/json"});
  });
  const std::string here = "\"dns.keldarchat.example:80\":\"127.0.0.1:" + std::to_string(service.Port()) + "\"";
  answer = "{\"mtime\":43,\"entries\":{" + here + ",\"chat.invalid:9998\":\"127.0.0.1:9999\"}}";
  ProgramRun run("serverlist");
  kc_app_test::WriteText(run.ConfigFolder() / "kdns", "{\"mtime\":42,\"entries\":{" + here + "}}");

  ASSERT_TRUE(run.Start({}));
  ASSERT_TRUE(service.WaitForRequests(1, 30000)) << "the list was not fetched";
  EXPECT_TRUE(kc_app_test::WaitFor([&] { return ReadText(run.ConfigFolder() / "kdns") == answer; }, 20000))
      << ReadText(run.ConfigFolder() / "kdns");
  EXPECT_FALSE(fs::exists(run.ConfigFolder() / "kdns.tmp"));
  kill(run.pid, SIGTERM);
  const bool ended = run.WaitForExit(30000);
  if (!ended) run.Kill();
  ASSERT_TRUE(ended);
  ASSERT_EQ(service.RequestCount(), 1u) << "the list is fetched once a run";
  const auto request = service.Requests().front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/dns/?mtime=42");
}

}  // namespace
