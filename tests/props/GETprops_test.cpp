// Web prop pictures fetched from a loopback HTTP server.
#include "props/GETprops.h"

#include <gtest/gtest.h>

#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "props/webPROP.h"
#include "tests/support/FailingAllocations.h"
#include "tests/props/PropCacheSupport.h"
#include "tests/support/HttpTestServer.h"

using namespace proptest;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

namespace {
struct Described : webPROP {
  std::vector<size_t>* decoded;
  Described(int64_t i, std::vector<size_t>* d) : decoded(d) { id = i; }
  void DecodeProp(const std::string& content) override { decoded->push_back(content.size()); }
};

struct Download : CacheFixture {
  std::vector<size_t> decoded;
  GETprops gp;
  void SetUp() override {
    CacheFixture::SetUp();
    gp.parentroom = &a;
  }
  void TearDown() override {
    gp.Shutdown();
    CacheFixture::TearDown();
  }
  std::shared_ptr<webPROP> prop(int64_t id) { return std::make_shared<Described>(id, &decoded); }
  // Runs the loop until the downloads in flight are over.
  bool settle() {
    fw::RunLoopUntil([&] { return gp.props.empty(); }, 30000);
    return gp.props.empty();
  }
  void wear(int64_t id) {
    FakeUser u;
    u.props = { std::make_shared<PropInfo>(id) };
    a.users.push_back(u);
  }
};

HttpReply answer(const HttpRequest& r) {
  const std::string what = r.path.substr(r.path.rfind('/') + 1);
  if (what == "404" || what == "405") return HttpReply::Full(404, "no");
  if (what == "big") {
    HttpReply reply;
    reply.chunks = { HttpTestServer::StatusLine(200) + "Content-Length: 5000000\r\n\r\n" + std::string(1000, 'x') };
    reply.close = true;
    return reply;
  }
  if (what == "limit") return HttpReply::Full(200, std::string(3145728, 'p'));
  if (what == "short") {
    HttpReply reply;
    reply.chunks = { HttpTestServer::StatusLine(200) + "Content-Length: 100\r\n\r\n" + std::string(50, 's') };
    reply.close = true;
    return reply;
  }
  return HttpReply::Full(200, "RIFF....WEBP" + what);
}
}  // namespace

TEST_F(Download, BodiesAreDecodedOnceAndFailuresRetriedOnlyForPropsStillWanted) {
  HttpTestServer server(answer);
  const std::string base = server.BaseURL() + "/img/";
  EXPECT_EQ(gp.pageSizeLimit, 3145728);
  EXPECT_TRUE(gp.Reverse);

  // The same URL twice before it arrives: one fetch, the second description decodes it.
  gp.DownloadProp(base + "11", prop(11));
  auto second = prop(11);
  gp.DownloadProp(base + "11", second);
  ASSERT_TRUE(settle());
  EXPECT_EQ(decoded, (std::vector<size_t> { 14 }));
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(logged("[PROP] web prop OK id=11 (14 bytes)"), 1);

  // Exactly at the cap is fetched.
  gp.DownloadProp(base + "limit", prop(12));
  ASSERT_TRUE(settle());
  EXPECT_EQ(decoded.back(), 3145728u);

  struct Case {
    const char* what;
    const char* path;
    int64_t id;
    bool worn, bagged;
    std::vector<int64_t> askedAgain;
  } cases[] = {
      { "404 of a worn prop", "404", 21, true, false, { 21 } },
      { "404 nobody wears", "405", 22, false, false, {} },
      { "404 of a prop the bag holds", "404", 23, true, true, {} },
      { "a short body", "short", 24, true, false, { 24 } },
      { "oversized by its announced length", "big", 25, true, false, {} },
  };
  for (const auto& c : cases) {
    a.users.clear();
    a.askedAgain.clear();
    bag->entries.clear();
    clearLog();
    if (c.worn) wear(c.id);
    if (c.bagged) bag->entries.push_back({ c.id, 1, std::string(48, '.') });
    gp.DownloadProp(base + c.path, prop(c.id));
    ASSERT_TRUE(settle()) << c.what;
    EXPECT_EQ(a.askedAgain, c.askedAgain) << c.what;
    EXPECT_EQ(logged("[PROP] web prop download error id=" + std::to_string(c.id)), 1) << c.what;
    EXPECT_TRUE(a.logLines.empty()) << c.what;
  }
  EXPECT_EQ(logged("[prop] download skipped \u2014 oversized (>3072KB) url=" + base + "big"), 1);
  // An address of two-byte characters is cut after whole characters: its first 120.
  std::string wide = base, cut;
  for (int i = 0; i < 100; ++i) wide += "\u00e9";
  const std::string head = "[prop] download skipped \u2014 oversized (>3072KB) url=";
  cut = head + wide.substr(0, base.size() + 2 * (120 - base.size()));
  wide += "/big";
  clearLog();
  gp.DownloadProp(wide, prop(26));
  ASSERT_TRUE(settle());
  EXPECT_EQ(logged(cut), 1);
  EXPECT_EQ(logged(cut + "\u00e9"), 0);

  // After the room's tear-down a failure asks nobody.
  a.users.clear();
  wear(31);
  gp.parentroom = nullptr;
  gp.DownloadProp(base + "404", prop(31));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(a.askedAgain.empty());
}

// Memory running out for a downloaded picture of 37 x 23 pixels. Inside the picture
// reader it is one of the reader's faults, which the decoder swallows: no picture, and the
// download is told as done.
// For the mask of the picture read (the allocation after the reader's) it is the
// download's out-of-memory line. Either way the download is over.
TEST_F(Download, APictureThatMemoryCannotHoldIsLoggedAsOutOfMemoryOnceItIsRead) {
  auto picture = fw::Picture::New(37, 23, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  std::fill(px, px + 37 * 23, 0xFF20A040u);
  const std::string png = picture->ToData(fw::Picture::FormatPNG).ToString();
  HttpTestServer server([&](const HttpRequest&) { return HttpReply::Full(200, png); });
  const std::string oom = " (" + std::to_string(png.size()) + " bytes) -- out of memory, avatar will not show";
  struct Case {
    const char* what;
    int64_t kept;  // allocations of the size that pass before the one that fails
    int64_t id, lines;
  } cases[] = {{"in the picture reader", 0, 41, 0}, {"for the picture read", 1, 42, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLog();
    auto record = std::make_shared<webPROP>();
    record->id = c.id;
    kc_test::FailingAllocations failing(kc_test::FailingAllocations::Exactly {}, 37 * 23 * 4, c.kept);
    gp.DownloadProp(server.BaseURL() + "/img/" + std::to_string(c.id), record);
    EXPECT_TRUE(settle()) << "the download stays in flight";
    EXPECT_TRUE(kc_test::FailingAllocations::Failed());
    EXPECT_EQ(logged("[PROP] web prop DECODE OOM id=" + std::to_string(c.id) + oom), c.lines);
    EXPECT_EQ(logged("[PROP] web prop OK id=" + std::to_string(c.id) + " ("), 1 - c.lines);
    EXPECT_FALSE(PropM::PROPfind(c.id, 0));
  }
}
