#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "net/HTTP11Socket.h"
#include "tests/net/HTTPRecorder.h"
#include "tests/net/NetTestHelpers.h"
#include "tests/support/HttpTestServer.h"

using kc_net_test::Recorder;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {

std::string Body(size_t n) {
  std::string b(n, '\0');
  for (size_t i = 0; i < n; ++i) b[i] = char('a' + i % 26);
  return b;
}

// Answers a fresh request with the head and only the first `cut` bytes, then closes.
HttpReply Cut(const std::string& body, size_t cut) {
  HttpReply r;
  r.chunks = {HttpTestServer::StatusLine(200) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
              body.substr(0, cut)};
  r.close = true;
  return r;
}

}  // namespace

TEST(HTTP11SocketDownload, OnlyASuccessIsWrittenIntoTheFile) {
  auto folder = kc_test::FreshFolder("download");
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/missing") return HttpReply::Full(404, "<h1>Not Found</h1>");
    return HttpReply::Full(200, "file bytes");
  });
  auto target = folder / "keep.bin";
  std::ofstream(target) << "precious";
  auto sock = std::make_shared<Recorder>();
  sock->Get(server.BaseURL() + "/missing", fw::FolderItem(target.string()));
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(sock->log.back(), "download 404");
  EXPECT_EQ(net_test::readFile(target), "precious");

  sock->finals = 0;
  sock->Get(server.BaseURL() + "/good", fw::FolderItem(target.string()));
  ASSERT_TRUE(sock->Wait());
  EXPECT_EQ(sock->log.back(), "download 200");
  EXPECT_EQ(net_test::readFile(target), "file bytes");

  // A request that fails before any body byte creates no file.
  auto none = folder / "none.bin";
  sock->finals = 0;
  sock->Get("http://127.0.0.1:1/x", fw::FolderItem(none.string()));
  ASSERT_TRUE(sock->Wait());
  EXPECT_NE(sock->error, 0);
  EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(HTTP11SocketDownload, ACutDownloadResumesWithARange) {
  const std::string body = Body(100000);
  struct Case {
    const char* name;
    int resumeStatus;
    std::string final;
  };
  // The resumed request sent elsewhere: the file holds the body once, whether the new place
  // is asked for the rest or for the whole.
  std::vector<Case> cases = {{"206 continues", 206, "download 206"},
                             {"200 restarts from 0", 200, "download 200"},
                             {"416 fails", 416, "error 416"},
                             {"302 to a path of the host", 302, "download 200"},
                             {"302 to an address", 303, "download 200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto folder = kc_test::FreshFolder("resume");
    std::string base;
    HttpTestServer server([&](const HttpRequest& r) {
      std::string range = r.Header("Range");
      if (r.path == "/moved") {
        if (range.empty()) return HttpReply::Full(200, body);
        size_t from = std::stoul(range.substr(6));
        return HttpReply::Full(206, body.substr(from), {"Content-Range: bytes " + std::to_string(from) + "-"});
      }
      if (range.empty()) return Cut(body, 30000);
      if (c.resumeStatus == 206) {
        size_t from = std::stoul(range.substr(6));
        return HttpReply::Full(206, body.substr(from), {"Content-Range: bytes " + std::to_string(from) + "-"});
      }
      if (c.resumeStatus == 200) return HttpReply::Full(200, body);
      if (c.resumeStatus == 302) return HttpReply::Full(302, "", {"Location: /moved"});
      if (c.resumeStatus == 303) return HttpReply::Full(302, "", {"Location: " + base + "/moved"});
      return HttpReply::Full(c.resumeStatus, "");
    });
    base = server.BaseURL();
    auto target = folder / "big.bin";
    auto sock = std::make_shared<Recorder>();
    sock->Get(server.BaseURL() + "/big", fw::FolderItem(target.string()));
    ASSERT_TRUE(sock->Wait());
    EXPECT_EQ(sock->log.back(), c.final);
    auto reqs = server.Requests();
    ASSERT_EQ(reqs.size(), c.resumeStatus == 302 || c.resumeStatus == 303 ? 3u : 2u);
    EXPECT_EQ(reqs[1].Header("Range"), "bytes=30000-");
    if (c.resumeStatus != 416) {
      EXPECT_TRUE(net_test::readFile(target) == body);
    }
  }
}

TEST(HTTP11SocketDownload, CutsBeyondTheResumeBudgetFailTheDownload) {
  const std::string body = Body(50000);
  HttpTestServer server([&](const HttpRequest& r) {
    std::string range = r.Header("Range");
    size_t from = range.empty() ? 0 : std::stoul(range.substr(6));
    HttpReply reply;
    std::string rest = body.substr(from);
    reply.chunks = {HttpTestServer::StatusLine(from ? 206 : 200) + "Content-Length: " + std::to_string(rest.size()) +
                    "\r\n\r\n" + rest.substr(0, 1000)};
    reply.close = true;
    return reply;
  });
  auto folder = kc_test::FreshFolder("cuts");
  auto sock = std::make_shared<Recorder>();
  sock->Get(server.BaseURL() + "/cut", fw::FolderItem((folder / "f.bin").string()));
  ASSERT_TRUE(sock->Wait(60000));
  EXPECT_EQ(sock->error, 102);  // what arrived is not the file
  EXPECT_EQ(server.RequestCount(), 11u);
}

TEST(HTTP11SocketDownload, LongDownloadsReconnectEveryFourMebibytes) {
  const std::string body = Body(10 * 1024 * 1024);
  HttpTestServer server([&](const HttpRequest& r) {
    std::string range = r.Header("Range");
    size_t from = range.empty() ? 0 : std::stoul(range.substr(6));
    HttpReply whole = HttpReply::Full(from ? 206 : 200, body.substr(from));
    // In pieces, so that the client reads it a piece at a time.
    HttpReply reply;
    for (size_t at = 0; at < whole.chunks[0].size(); at += 512 * 1024) reply.chunks.push_back(whole.chunks[0].substr(at, 512 * 1024));
    reply.delayMs = 2;
    // The first answer waits after 4.5 MiB until the client has asked again: a reader held
    // off the loop long enough to take in the whole body at once would otherwise finish it
    // before its 4 MiB came up.
    if (from == 0)
      reply.beforeChunk = [&server](size_t index) {
        for (int i = 0; index == 9 && i < 3000 && server.RequestCount() < 2; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      };
    return reply;
  });
  auto folder = kc_test::FreshFolder("long");
  auto target = folder / "long.bin";
  auto sock = std::make_shared<Recorder>();
  sock->Get(server.BaseURL() + "/long", fw::FolderItem(target.string()));
  ASSERT_TRUE(sock->Wait(60000));
  EXPECT_EQ(sock->log.back(), "download 206");
  // Normally at about 4 and 8 MiB; a slow reader that takes in more at once makes fewer.
  auto reqs = server.Requests();
  ASSERT_GE(reqs.size(), 2u);
  EXPECT_LE(reqs.size(), 3u);
  size_t last = 0;
  for (size_t i = 1; i < reqs.size(); ++i) {
    ASSERT_EQ(reqs[i].Header("Range").substr(0, 6), "bytes=");
    size_t from = std::stoul(reqs[i].Header("Range").substr(6));
    EXPECT_GE(from - last, 4194304ul);
    last = from;
  }
  EXPECT_TRUE(net_test::readFile(target) == body);
}

// A server that answers every Range request with the whole file: the one restart from byte
// 0 is the last range asked, else each cycle would fetch the file from the start again.
TEST(HTTP11SocketDownload, AServerIgnoringRangesIsAskedForNoMoreRanges) {
  const std::string body = Body(10 * 1024 * 1024);
  HttpTestServer server([&](const HttpRequest&) {
    HttpReply whole = HttpReply::Full(200, body);
    HttpReply reply;
    for (size_t at = 0; at < whole.chunks[0].size(); at += 512 * 1024) reply.chunks.push_back(whole.chunks[0].substr(at, 512 * 1024));
    reply.delayMs = 2;
    return reply;
  });
  auto folder = kc_test::FreshFolder("norange");
  auto target = folder / "whole.bin";
  auto sock = std::make_shared<Recorder>();
  sock->Get(server.BaseURL() + "/whole", fw::FolderItem(target.string()));
  ASSERT_TRUE(sock->Wait(60000));
  EXPECT_EQ(sock->log.back(), "download 200");
  EXPECT_LE(server.RequestCount(), 2u);
  EXPECT_TRUE(net_test::readFile(target) == body);
}
