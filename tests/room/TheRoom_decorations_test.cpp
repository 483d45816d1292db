// A room's decoration web service against a loopback HTTP server: the metadata look-up with
// its queue, retries and notices, the picture download with its checksum and size cap, and
// the registration and upload of a decoration made here.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "props/decorations/DecorationFetcher.h"
#include "props/decorations/DecorationManager.h"
#include "props/decorations/DecorationUploader.h"
#include "room/TheRoom.h"
#include "tests/room/ServiceRoom.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

namespace {

namespace DM = DecorationManager;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

// Fixture with one room, one loopback web server and an answer function that each test replaces to
// play the service. The preferences are copied when the fixture is built, before SetUp or a test
// overwrites them.
struct DecorationWebTest : testing::Test {
  decotest::Store store;
  std::string savedKey = Pref::UserKey;
  decltype(Pref::kdns) savedKdns = Pref::kdns;
  ServiceRoom room;
  std::mutex lock;
  std::function<HttpReply(const HttpRequest&)> answer = [](const HttpRequest&) { return HttpReply::Full(404, ""); };
  std::unique_ptr<HttpTestServer> server;
  const std::string png = decotest::Png(40, 12, 0xFF20A020);

  void SetUp() override {
    kc_test::ClearCrashRing();
    // The handler holds the lock while it answers, so serve waits for an answer in progress. An
    // answer function must therefore not call serve itself.
    server = std::make_unique<HttpTestServer>([this](const HttpRequest& r) {
      std::lock_guard<std::mutex> g(lock);
      return answer(r);
    });
    room.serverhttp = server->BaseURL() + "/";
    room.Kaddy = "chat.invalid";
    room.Kport = 9998;
    room.ROOMINFOid = 86;
    Pref::UserKey = "key42";
    DM::ShownRoom = [this] { return room.mDecoLink; };
  }
  // The room goes first and the server next. Calls still queued then run while the fixture's
  // members exist, and the preferences are put back last.
  void TearDown() override {
    room.Destroy();
    server.reset();
    kc_test::RunPendingCalls();
    Pref::UserKey = savedKey;
    Pref::kdns = savedKdns;
  }
  void serve(std::function<HttpReply(const HttpRequest&)> f) {
    std::lock_guard<std::mutex> g(lock);
    answer = std::move(f);
  }
  // Counts the places where the text occurs in the dumped log, so a test can ask for exactly one
  // line and not just for its presence.
  static int64_t logged(const std::string& text) {
    const std::string dump = Globals::DumpCrashLog();
    int64_t n = 0;
    for (size_t at = 0; (at = dump.find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  }
  // The record's id is 1 whatever id was asked for. Tests that expect the picture under their own
  // id thus show that the fetcher goes by its pending id and not by the one in the answer.
  std::string meta(const std::string& crc, bool success = true) const {
    return "{\"img_url\":\"" + server->BaseURL() + "/img/\",\"decorations\":[{\"id\":1,\"success\":" +
           (success ? "true" : "false") + ",\"crc\":\"" + crc + "\",\"name\":\"Leaf\",\"uploader\":\"ann\"}]}";
  }
  // The service: a look-up answers meta, a picture is png.
  void serveDecoration(const std::string& crc) {
    // The reply text is built here and copied into the handler along with the picture, so the
    // handler reads nothing from the fixture while the test goes on.
    const std::string m = meta(crc);
    serve([m, p = png](const HttpRequest& r) {
      if (r.path == "/webservice/decorations/get/") return HttpReply::Full(200, m);
      // rfind with position 0 can match at the start alone, which makes it a prefix test.
      if (r.path.rfind("/img/", 0) == 0) return HttpReply::Full(200, p, {"Content-Type: image/png"});
      return HttpReply::Full(404, "");
    });
  }
  std::vector<std::string> bodies() const {
    std::vector<std::string> out;
    for (const auto& r : server->Requests()) out.push_back(r.body);
    return out;
  }
  static std::string ask(int64_t id) { return "{\"decorations\":[{\"id\":" + std::to_string(id) + "}]}"; }
};

TEST_F(DecorationWebTest, ALookUpPostsTheIdThenTheGetterFetchesAndTestsThePicture) {
  // The digest is served in upper case, so the getter must accept that form when it compares it
  // with the digest of the picture it received.
  serveDecoration(fw::String::Uppercase(DM::ComputeCRCFromPNG(png)));
  DM::RequestRemoteFetch(4711);
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return DM::GetByID(4711) != nullptr; }));
  const auto requests = server->Requests();
  // Exactly two requests: the look-up that yields the picture's base address and digest, then the
  // picture itself, whose path is that base with the id added.
  ASSERT_EQ(requests.size(), 2u);
  const HttpRequest& post = requests[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.path, "/webservice/decorations/get/");
  EXPECT_EQ(post.body, "{\"decorations\":[{\"id\":4711}]}");
  EXPECT_EQ(post.Header("Content-Type"), "application/json");
  EXPECT_EQ(post.Header("Keldar-Address"), "keldar://chat.invalid:9998/86");
  EXPECT_EQ(post.Header("Userkey"), "key42");
  EXPECT_EQ(post.Header("User-Agent"), Globals::UserAgent());
  EXPECT_EQ(post.Header("Connection"), "close");
  EXPECT_TRUE(post.HasHeader("Accept-Language"));
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].path, "/img/4711");
  EXPECT_FALSE(requests[1].HasHeader("Userkey")) << "the picture goes without the service's headers";
  auto deco = DM::GetByID(4711);
  EXPECT_EQ(deco->Name, "Leaf");
  EXPECT_EQ(deco->Uploader, "ann");
  // A fetched decoration is held in memory without a file, unlike one uploaded from here.
  EXPECT_FALSE(deco->hasDiskFile);
  EXPECT_EQ(deco->PIC->Width, 40);
  DM::RequestRemoteFetch(4711);
  kc_test::RunPendingCalls();
  EXPECT_EQ(server->RequestCount(), 2u) << "a stored id is not asked for";
}

TEST_F(DecorationWebTest, APictureWhoseDigestDiffersIsDropped) {
  // A digest of the usual form that is not the picture's, so the picture arrives whole and fails
  // at the comparison.
  serveDecoration("0123456789abcdef0123456789abcdef");
  DM::RequestRemoteFetch(12);
  // A dropped picture leaves nothing in the store to wait for, so the log line marks the end of
  // the check.
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return logged("[DecorationGetter] CRC mismatch id=12") > 0; }));
  EXPECT_FALSE(DM::GetByID(12));
}

TEST_F(DecorationWebTest, IdsWaitBehindTheOneInFlightAndKnownOnesAreSkipped) {
  serve([](const HttpRequest&) { return HttpReply::Full(200, "{}"); });
  // The first 5 goes out at once and the second is dropped because it is in flight. The first 7 is
  // queued, the second is dropped because it already waits, and 9 queues behind it.
  for (int64_t id : {5, 5, 7, 7, 9}) DM::RequestRemoteFetch(id);
  ASSERT_TRUE(DM::mFetcher);
  EXPECT_EQ(DM::mFetcher->pendingID, 5);
  EXPECT_EQ(DM::mFetcher->mQueue, (std::vector<int64_t> {7, 9}));
  EXPECT_EQ(logged("queued id=7 (qlen=1)"), 1);
  EXPECT_EQ(logged("queued id=9 (qlen=2)"), 1);
  // Id 7 becomes known while it waits. The queue is checked again when its turn comes, so 7 is
  // passed over and the requests are 5 and 9.
  DM::CacheInMemory(7, "", "", "", png);
  // Both conditions are needed: the second request may have reached the server while its answer is
  // still on the way, and the fetcher turns idle once that is handled.
  ASSERT_TRUE(kc_test::RunLoopUntil([this] { return server->RequestCount() >= 2 && DM::mFetcher->mode == "idle"; }));
  EXPECT_EQ(bodies(), (std::vector<std::string> {ask(5), ask(9)}));
}

// A server's fresh ids would each become a request: behind the one in flight at most 64 wait.
TEST_F(DecorationWebTest, TheQueueHoldsAtMostSixtyFourIds) {
  serve([](const HttpRequest&) { return HttpReply::Full(200, "{}"); });
  // Of the 200 ids one is in flight, 64 wait and the other 135 are dropped, which gives 65
  // requests in the end.
  for (int64_t id = 1000; id < 1200; ++id) DM::RequestRemoteFetch(id);
  EXPECT_EQ(DM::mFetcher->mQueue.size(), 64u);
  // The look-ups go out one after another, so 65 of them get a longer limit than the other waits.
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return DM::mFetcher->mode == "idle" && DM::mFetcher->mQueue.empty(); }, 60000));
  EXPECT_EQ(server->RequestCount(), 65u);
}

// The retry's delay is held by the test: the second look-up goes out when the 3,000 ms
// the fetcher asked for are over, not before, on a machine of any speed.
TEST_F(DecorationWebTest, ARecordWithoutSuccessIsAskedForOnceMoreAfterThreeSeconds) {
  std::vector<std::pair<int64_t, std::function<void()>>> due;
  DM::Later = [&due](int64_t ms, std::function<void()> fn) { due.emplace_back(ms, std::move(fn)); };
  serve([](const HttpRequest&) {
    return HttpReply::Full(200, "{\"img_url\":\"http://127.0.0.1:9/\",\"decorations\":[{\"success\":false}]}");
  });
  DM::RequestRemoteFetch(5);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !due.empty(); }));
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].first, 3000) << "the retry waits 3 s";
  kc_test::RunPendingCalls();
  EXPECT_EQ(server->RequestCount(), 1u) << "nothing is asked again before the delay is over";
  // The callback is moved out and the list emptied before it runs. A second retry would then show
  // as a new entry, and adding one could not move the function while it is running.
  auto retry = std::move(due[0].second);
  due.clear();
  retry();
  ASSERT_TRUE(server->WaitForRequests(2, 20000));
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return logged("no record id=5 (already retried, giving up)") > 0; }));
  kc_test::RunPendingCalls();
  EXPECT_TRUE(due.empty()) << "one retry only";
  EXPECT_EQ(server->RequestCount(), 2u);
}

// Takes over the base's constructors and makes its error handler callable from a test, so that an
// error code can be raised without breaking a real connection.
struct OpenFetcher : DecorationFetcher {
  using DecorationFetcher::DecorationFetcher;
  using DecorationFetcher::Event_HTTPError;
};

TEST_F(DecorationWebTest, LostAndResetConnectionsAreRetriedOnceOthersNot) {
  int64_t ticks = 300001;
  DM::Ticks = [&] { return ticks; };
  for (auto [code, retried] : {std::pair {102, true}, {104, true}, {103, false}}) {
    auto f = std::make_shared<OpenFetcher>(room.mDecoLink);
    // Mode and pending id are set by hand to look like a look-up in flight, the state in which the
    // handler decides on a retry.
    f->mode = "getMeta";
    f->pendingID = 5;
    kc_test::ClearCrashRing();
    f->Event_HTTPError(code);
    EXPECT_EQ(f->mPendingRetries.size(), retried ? 1u : 0u) << code;
    EXPECT_EQ(f->mode, "idle");
    // A fresh fetcher's first notice shows once the counter is past 300,000 ticks.
    EXPECT_EQ(logged("Error connecting to decoration server: "), 1) << code;
    ticks += 1000;
    f->mode = "getMeta";
    f->Event_HTTPError(code);
    EXPECT_EQ(logged("Error connecting to decoration server: "), 1) << "throttled";
    // The first notice shows at tick 300001 and the one at 301001 is held back. The next code
    // starts at 601002, which is 301001 ticks after the notice shown, so it shows again.
    ticks += 300001;
  }
}

// The notices share one window of 300,000 ticks that starts at 0: none in the first
// 300,000 ticks of the counter, then one a window; the debug log has every failure.
TEST_F(DecorationWebTest, FailureNoticesWaitTillTheCounterIsPastThreeHundredThousandTicks) {
  int64_t ticks = 0;
  DM::Ticks = [&] { return ticks; };
  int64_t status = 500;
  // The handler reads status when the request arrives, so it is raised before each look-up.
  serve([&status](const HttpRequest&) { return HttpReply::Full(int(status), ""); });
  struct Case {
    int64_t at;
    int64_t notices;  // in the chat log so far
  };
  int64_t id = 700;
  // The wait must exceed 300000 ticks: 300000 is still too early and 300001 shows. From there
  // 600001 is exactly 300000 later and shows nothing, while 600002 is one more and does.
  for (const Case& c : {Case {100, 0}, Case {300000, 0}, Case {300001, 1}, Case {600001, 1}, Case {600002, 2}}) {
    ticks = c.at;
    ++status;  // each failure its own line
    // The fetcher is already idle from the turn before, so idle alone proves nothing. The count
    // taken here shows that a new request has gone out as well.
    const size_t asked = server->RequestCount();
    DM::RequestRemoteFetch(++id);
    ASSERT_TRUE(kc_test::RunLoopUntil(
        [&] { return server->RequestCount() > asked && DM::mFetcher && DM::mFetcher->mode == "idle"; }))
        << c.at;
    // The statuses run from 501 to 505. The text ends after the first digit so that it matches
    // them all and the count adds up over the cases.
    EXPECT_EQ(logged("Decoration server returned status 5"), c.notices) << "at tick " << c.at;
  }
}

TEST_F(DecorationWebTest, APictureAnnouncedPastTenMegabytesIsRefused) {
  const std::string m = meta("");
  serve([m](const HttpRequest& r) {
    if (r.path == "/webservice/decorations/get/") return HttpReply::Full(200, m);
    HttpReply reply;
    // The cap is 10240 KB, or 10,485,760 bytes, and the header announces 11,000,000. Just 1000
    // bytes follow, so the refusal rests on the announced length and not on what was received.
    reply.chunks = {HttpTestServer::StatusLine(200) + "Content-Type: image/png\r\nContent-Length: 11000000\r\n\r\n" +
                    std::string(1000, 'x')};
    reply.close = true;
    return reply;
  });
  DM::RequestRemoteFetch(31);
  ASSERT_TRUE(kc_test::RunLoopUntil(
      [] { return logged("Error downloading decoration: (Exceeded max size 10240KB)") > 0; }));
  EXPECT_FALSE(DM::GetByID(31));
}

TEST_F(DecorationWebTest, ARegistrationUploadsWhatTheServiceAsksForAndKeepsItLocally) {
  const std::string base = server->BaseURL();
  // The registration's answer names 4711 and 4712, but the uploader holds a picture for 4711
  // alone, so the extra id must not cause a second upload.
  serve([base](const HttpRequest& r) {
    if (r.path.rfind("/webservice/decorations/new/", 0) == 0)
      return HttpReply::Full(200, "{\"upload_url\":\"" + base +
                                      "/decorations/upload/\",\"decorations\":[{\"id\":4711},{\"id\":4712}]}");
    if (r.path == "/decorations/upload/") return HttpReply::Full(200, "{\"success\":true,\"id\":\"4711\"}");
    return HttpReply::Full(404, "");
  });
  room.lastDecoID = 4711;
  auto up = std::make_shared<DecorationUploader>(room.mDecoLink);
  const std::string crc = DM::ComputeCRCFromPNG(png);
  up->UploadDecoration(4711, crc, "say \"hi\"", "PNG", "", png);
  up.reset();  // in flight, it holds itself
  ASSERT_TRUE(kc_test::RunLoopUntil([this] { return store.Has("4711.dat"); }));
  const auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 2u) << "one upload: 4712 is not pending";
  EXPECT_EQ(requests[0].path, "/webservice/decorations/new/?id=4711");
  // The format was given as PNG and is sent in lower case, and the quotes in the name are escaped
  // so that the body stays valid JSON.
  EXPECT_EQ(requests[0].body, "{\"decorations\":[{\"id\":4711,\"crc\":\"" + crc +
                                  "\",\"format\":\"png\",\"name\":\"say \\\"hi\\\"\",\"uploader\":\"\"}]}");
  EXPECT_EQ(requests[0].Header("Accept"), "*/*");
  EXPECT_EQ(requests[1].path, "/decorations/upload/");
  EXPECT_NE(requests[1].Header("Content-Type").find("multipart/form-data"), std::string::npos);
  // The picture's bytes stand unchanged in the multipart body, with no text encoding.
  EXPECT_NE(requests[1].body.find(png), std::string::npos);
  EXPECT_EQ(requests[1].Header("Userkey"), "key42") << "the upload host is the room's own";
  EXPECT_EQ(store.Read("4711.png"), png);
  EXPECT_TRUE(DM::GetByID(4711)->hasDiskFile);
  EXPECT_EQ(logged("Decoration uploaded successfully (id=4711)"), 1);
}

TEST_F(DecorationWebTest, AClosedRegistrationStillKeepsTheDecorationAndAFileAddressIsRefused) {
  serve([](const HttpRequest&) {
    HttpReply r;
    r.close = true;  // closed without an answer
    return r;
  });
  // This uploader is kept for the whole test, as its pending pictures are looked at after the
  // second registration.
  auto up = std::make_shared<DecorationUploader>(room.mDecoLink);
  up->UploadDecoration(4713, "", "n", "png", "", png);
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return logged("[DecorationUploader] error (touch)") > 0; }));
  // The connection closed without an answer is reported as code 102. The decoration is still
  // written to disk, so a failed registration does not lose it.
  EXPECT_EQ(logged("code=102 recovery, writing .dat for id=4713"), 1);
  EXPECT_TRUE(store.Has("4713.dat"));

  serve([](const HttpRequest&) {
    return HttpReply::Full(200, "{\"upload_url\":\"file:///etc/decorations/upload/\",\"decorations\":[{\"id\":4714}]}");
  });
  up->UploadDecoration(4714, "", "n", "png", "", png);
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return logged("refused upload_url") > 0; }));
  kc_test::RunPendingCalls();
  // The refused address leaves the picture pending: it is taken neither as sent nor as failed for
  // good.
  EXPECT_EQ(up->pendingPNGs.count(4714), 1u) << "nothing was sent anywhere";
  // The key goes to the room's own web host only.
  EXPECT_TRUE(DecorationUploader::KeyGoesTo("https://WEB.example/up", "http://web.example:8080/"));
  // Hosts are compared without regard to case, scheme or port, which is why the pair above
  // matches. Here the host itself differs.
  EXPECT_FALSE(DecorationUploader::KeyGoesTo("https://cdn.example/up", "http://web.example/"));
  // What stands before the @ is user information, so the host of this address is cdn.example and
  // the key stays back.
  EXPECT_FALSE(DecorationUploader::KeyGoesTo("https://web.example@cdn.example/", "http://web.example/"));
}

// The picture and upload addresses name a host that resolves to this machine: reached
// only while the chat server is here too.
TEST_F(DecorationWebTest, ANameThatResolvesToThisMachineIsReachedOnlyWhenTheChatServerIsHere) {
  const std::string port = std::to_string(server->Port());
  // The name is mapped to loopback by the preference, so no real name look-up is needed and the
  // check has to judge the resolved address, not the name.
  Pref::kdns = Globals::TextMap {{"deco.example:" + port, "127.0.0.1:" + port}};
  const std::string base = "http://deco.example:" + port;
  room.serverhttp = base + "/";
  const std::string crc = fw::String::Uppercase(DM::ComputeCRCFromPNG(png));
  serve([&](const HttpRequest& r) {
    if (r.path == "/webservice/decorations/get/")
      return HttpReply::Full(200, "{\"img_url\":\"" + base + "/img/\",\"decorations\":[{\"success\":true,\"crc\":\"" +
                                      crc + "\",\"name\":\"Leaf\",\"uploader\":\"ann\"}]}");
    // The answer repeats the id from the query, so each case's new id is found among the pending
    // pictures and leads on to the upload.
    if (r.path.rfind("/webservice/decorations/new/", 0) == 0)
      return HttpReply::Full(200, "{\"upload_url\":\"" + base + "/up/\",\"decorations\":[{\"id\":" +
                                      r.path.substr(r.path.find("id=") + 3) + "}]}");
    if (r.path.rfind("/img/", 0) == 0) return HttpReply::Full(200, png);
    return HttpReply::Full(200, "{\"success\":true}");
  });
  auto asked = [&](const std::string& prefix) {
    const auto all = server->Requests();
    return std::count_if(all.begin(), all.end(), [&](const HttpRequest& r) { return r.path.rfind(prefix, 0) == 0; });
  };
  // The chat server is elsewhere, unknown or on this machine. An unknown address counts as
  // elsewhere, so it gets the refusal too.
  const struct {
    std::string chat;
    bool reached;
  } cases[] = {{"203.0.113.7", false}, {"", false}, {"127.0.0.1", true}};
  int64_t id = 5100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chat);
    room.chatAddress = c.chat;
    // The log is emptied for each case, otherwise the folded line of the first refusal would be
    // counted in the second.
    kc_test::ClearCrashRing();
    // A new id each time, so that neither a stored picture nor an earlier upload keeps the
    // requests from being made.
    ++id;
    const auto imgs = asked("/img/"), ups = asked("/up/");
    DM::RequestRemoteFetch(id);
    auto up = std::make_shared<DecorationUploader>(room.mDecoLink);
    up->UploadDecoration(id, DM::ComputeCRCFromPNG(png), "n", "png", "", png);
    if (c.reached) {
      EXPECT_TRUE(kc_test::RunLoopUntil([&] { return asked("/img/") == imgs + 1 && asked("/up/") == ups + 1; }));
    } else {
      // The look-up and the registration use the same name and do get through. The two refusals
      // are for the addresses in their answers, and equal lines fold into one marked x2.
      EXPECT_TRUE(kc_test::RunLoopUntil([] {
        return logged("[SEC] prop service connection refused (a private address): deco.example -> 127.0.0.1 (x2") == 1;
      })) << "the picture and the upload both refused, the log folding the two lines\n" << Globals::DumpCrashLog();
      EXPECT_EQ(asked("/img/"), imgs);
      EXPECT_EQ(asked("/up/"), ups);
    }
  }
}

TEST_F(DecorationWebTest, UploadRequestsOfOneIdAreDebouncedForThirtySeconds) {
  serve([](const HttpRequest&) { return HttpReply::Full(200, "{}"); });
  const int64_t id = DM::ImportPNG("mine", png);
  ASSERT_GT(id, 0);
  int64_t ticks = 0;
  DM::Ticks = [&] { return ticks; };
  // Sixty ticks make a second, so the window is 1800 ticks. The request at 1000 comes 16 whole
  // seconds after the first and is held back, while 1900 is over 31 seconds after it and goes out.
  for (int64_t t : {0, 1000, 1900}) {
    ticks = t;
    DM::RequestUpload(id);
  }
  ASSERT_TRUE(server->WaitForRequests(2));
  kc_test::RunPendingCalls();
  EXPECT_EQ(server->RequestCount(), 2u) << "at ticks 0 and 1900";
  EXPECT_EQ(logged("debounced id=" + std::to_string(id) + " (last touch 16s ago)"), 1);
  // This picture was put into memory without an import, so there is no file of ours to upload.
  DM::CacheInMemory(77, "", "", "", decotest::Png(5, 5, 0xFF000001));
  DM::RequestUpload(77);
  EXPECT_EQ(logged("skip id=77 (memory-only, not owned by us)"), 1);
}

// The upload reads the stored file whole: one longer than an import may store is refused
// as an unreadable one is, before it is read, and one of the import cap still goes out.
TEST_F(DecorationWebTest, AStoredFileLongerThanTheImportCapIsNotUploaded) {
  serve([](const HttpRequest&) { return HttpReply::Full(200, "{}"); });
  // The colours differ, so the two imports are different pictures with files of their own.
  const int64_t at = DM::ImportPNG("at", png), over = DM::ImportPNG("over", decotest::Png(40, 12, 0xFF0020A0));
  ASSERT_GT(at, 0);
  ASSERT_GT(over, 0);
  // Growing the file leaves the picture at its start and fills the rest with zeros, so length is
  // all that sets the two files apart: one at the cap, the other a byte over.
  std::filesystem::resize_file(store.Folder() / (std::to_string(at) + ".png"), uintmax_t(DM::kImportCap));
  std::filesystem::resize_file(store.Folder() / (std::to_string(over) + ".png"), uintmax_t(DM::kImportCap + 1));
  // The longer file is asked for first, so a request for it would come ahead of the other and
  // upset both the count and the path checked below.
  DM::RequestUpload(over);
  DM::RequestUpload(at);
  ASSERT_TRUE(server->WaitForRequests(1));
  kc_test::RunPendingCalls();
  ASSERT_EQ(server->RequestCount(), 1u);
  EXPECT_EQ(server->Requests()[0].path, "/webservice/decorations/new/?id=" + std::to_string(at));
  EXPECT_EQ(logged("[DecorationManager.RequestUpload] IO error 103 reading png id=" + std::to_string(over)), 1);
}

}  // namespace

namespace {

// A tab closed while its look-up is in flight: the answer finds no room and is dropped.
TEST_F(DecorationWebTest, AnAnswerForARoomThatHasGoneIsDropped) {
  serveDecoration(DM::ComputeCRCFromPNG(png));
  DM::RequestRemoteFetch(64);
  // The room goes before the loop has run, so the answer cannot have been handled while it was
  // still there.
  room.Destroy();
  ASSERT_TRUE(server->WaitForRequests(1));
  // The fetcher outlives the room and must still turn idle, or later look-ups would wait behind
  // this one.
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return DM::mFetcher->mode == "idle"; }));
  kc_test::RunPendingCalls();
  EXPECT_EQ(server->RequestCount(), 1u) << "no picture is fetched for it";
  EXPECT_FALSE(DM::GetByID(64));
}

}  // namespace
