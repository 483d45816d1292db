// A room's web prop service against a loopback HTTP server: the batched lookup, its reply,
// the picture download decoded into the disk bag and the cache, the registration of the
// user's own advanced props and their upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "props/GETprops.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/WebPropService.h"
#include "props/webPROP.h"
#include "props/PropRooms.h"
#include "room/PropCacheInstall.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/session/SessionHooks.h"
#include "room/model/RoomModelHooks.h"
#include "tests/room/ServiceRoom.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

namespace {

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;

// High byte first. A negative number goes through its unsigned form, so -3 becomes FF FD, as the
// signed fields of a prop record need.
std::string be16(int v) { return { char(uint16_t(v) >> 8), char(uint16_t(v)) }; }
std::string be32(uint32_t v) { return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; }

// Encodes a picture of one colour, so the download tests hand the decoder real PNG data of a known
// size.
std::string png(int w, int h, uint32_t colour) {
  auto p = MyPicture::New(w, h);
  uint32_t* px = p->mNativePic->PixelsForWriting();
  std::fill(px, px + w * h, colour);
  return p->toPngData();
}

// An advanced record of the bag: name, header (flags at 42), fallback, the inner words, payload.
std::string advancedRecord(const std::string& name, int16_t flags, int w, int h, int x, int y, int speed,
                           const std::string& payload) {
  // The name field is 32 bytes: a length byte and at most 31 bytes of name. A longer name would
  // make the string grow and push every later field off its offset.
  std::string r(32, '\0');
  r[0] = char(name.size());
  r.replace(1, name.size(), name);
  // Six words from offset 32 on, so the flags, the sixth, land at 42.
  r += be16(44) + be16(44) + be16(0) + be16(0) + be16(0) + be16(flags);
  r += std::string(4840, '\0');
  // The fallback ends at 32 + 12 + 4840 = 4884. There stands the payload length, at 4888 to 4899
  // the six inner words with the flags a second time, and from 4900 the payload. The tests that
  // read or damage a record rely on these offsets.
  r += be32(uint32_t(payload.size())) + be16(w) + be16(h) + be16(x) + be16(y) + be16(speed) + be16(flags);
  return r + payload;
}

// Gives each test a room whose prop service is a loopback server, and an empty prop bag in a
// folder of its own. A test sets what the server answers, makes the room or one of its sockets
// act, then looks at the requests, the log, the bag and the room's lists. The cache, the bag store
// and the web prop state belong to the process, not to the room, so they are reset both before and
// after.
struct WebPropsTest : testing::Test {
  std::filesystem::path data;
  fw::FolderItem saved;
  ServiceRoom room;
  decltype(Pref::kdns) savedKdns = Pref::kdns;
  // Guards the answer function: the server's handler holds it while the function runs, and serve
  // takes it to put in another. The mutex is not recursive, so an answer must not call serve.
  std::mutex lock;
  std::function<HttpReply(const HttpRequest&)> answer = [](const HttpRequest&) { return HttpReply::Full(404, ""); };
  std::unique_ptr<HttpTestServer> server;

  void SetUp() override {
    kc_test::ClearCrashRing();
    WebProps::Reset();
    PropM::ResetPropCache();
    PropM::ResetBagStore();
    data = kc_test::FreshFolder("webprops");
    saved = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(data.string());
    // Takes the waiting out of the store, so a pause there costs the test no time.
    PropM::StoreHooks().Sleep = [](int64_t) {};
    PropM::InstallDiskPropBag();
    PropM::PropBagInitialize();
    server = std::make_unique<HttpTestServer>([this](const HttpRequest& r) {
      std::lock_guard<std::mutex> g(lock);
      return answer(r);
    });
    // The service's paths are appended to this address, so it has to end in a slash.
    room.serverhttp = server->BaseURL() + "/";
    room.Kaddy = "h";
    room.Kport = 9998;
    room.ROOMINFOid = 86;
  }
  // The cache lets go of the room first, since the object set by showRoom holds a plain pointer to
  // it. The server stays up while the loop runs the held sockets out, and the shared state is
  // reset after that, when no reply can touch it any more.
  void TearDown() override {
    PropM::SetPropRooms(nullptr);
    room.Destroy();
    // A reply still on its way would be read, and logged, in the next test.
    kc_test::RunLoopUntil([] { return HTTP11Socket::HeldCount() == 0; }, 10000);
    server.reset();
    PropM::ResetPropCache();
    PropM::ResetBagStore();
    WebProps::Reset();
    Globals::App.UserSupport = saved;
    Pref::kdns = savedKdns;
  }
  // Changes the answer for the requests still to come. It may be called again in the middle of a
  // test, as the table tests do for each row.
  void serve(std::function<HttpReply(const HttpRequest&)> f) {
    std::lock_guard<std::mutex> g(lock);
    answer = std::move(f);
  }
  // Counts how often the text stands in the crash log. A text that is only the beginning of a line
  // counts the longer lines too, so the bare error line also finds the ones that carry a status.
  static int64_t logged(const std::string& text) {
    const std::string dump = Globals::DumpCrashLog();
    int64_t n = 0;
    for (size_t at = 0; (at = dump.find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  }
  // The rooms the prop cache sees: this one, shown.
  struct One : PropRooms {
    // Not owned: the room has to outlive this object or be taken out of the cache before it goes.
    PropRoom* shown;
    explicit One(PropRoom* r) : shown(r) {}
    std::vector<PropRoom*> Rooms() override { return { shown }; }
    PropRoom* CurrentRoom() override { return shown; }
  };
  void showRoom() { PropM::SetPropRooms(std::make_shared<One>(&room)); }
  // The type can be given because the sockets look at it before they read a body as JSON.
  static HttpReply json(const std::string& body, const std::string& type = "application/json") {
    return HttpReply::Full(200, body, { "Content-Type: " + type });
  }
};

}  // namespace

TEST_F(WebPropsTest, MissingPropsGoInOneLookupWithTheServicesHeaders) {
  const std::vector<int64_t> first { 1234 };
  room.RequestProp(&first);
  fw::DoEvents(10);
  // The lookup gathers for 50 ms; a loaded machine may run this turn longer, and then the
  // first id has rightly gone out alone.
  const bool gathering = room.PWSrt && !room.PWSrt->qpids.empty();
  const std::vector<int64_t> second { -56 };
  room.RequestProp(&second);
  ASSERT_TRUE(server->WaitForRequests(gathering ? 1 : 2));
  // Another 100 ms of events, so that a request too many would have arrived before the count is
  // compared.
  fw::DoEvents(100);
  const auto requests = server->Requests();
  ASSERT_EQ(requests.size(), gathering ? 1u : 2u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/webservice/props/get/");
  if (gathering)
    EXPECT_EQ(r.body, "{\"props\":[{\"id\":1234},{\"id\":-56}],\"api_version\":1}");
  else {
    EXPECT_EQ(r.body, "{\"props\":[{\"id\":1234}],\"api_version\":1}");
    EXPECT_EQ(requests[1].body, "{\"props\":[{\"id\":-56}],\"api_version\":1}");
  }
  // Put together from Kaddy, Kport and ROOMINFOid as SetUp gave them: h, 9998 and 86.
  EXPECT_EQ(r.Header("Keldar-Address"), "keldar://h:9998/86");
  EXPECT_EQ(r.Header("Connection"), "close");
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  EXPECT_FALSE(r.HasHeader("Userkey")) << "an empty key sends no line";
  // Under way until the lookup has been answered, then free to be asked for again.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room.quepids.empty(); }));
}

TEST_F(WebPropsTest, AnEmptyLookupAndALookupWithoutItsRoom) {
  auto soc = std::make_shared<propSocGet>(room.mWebLink);
  // No ids still make a request, with an empty list in its body.
  soc->POSTGETprops({});
  ASSERT_TRUE(server->WaitForRequests(1));
  EXPECT_EQ(server->Requests()[0].body, "{\"props\":[],\"api_version\":1}");
  // The link has expired from the start, so there is no room to take an address from. The socket
  // notes its ids but sends nothing, and the request count stays at the one of the empty lookup.
  auto orphan = std::make_shared<propSocGet>(std::weak_ptr<WebPropLink>());
  orphan->POSTGETprops({ 5 });
  EXPECT_EQ(orphan->quepid, (std::vector<int64_t> { 5 }));
  fw::DoEvents(100);
  EXPECT_EQ(server->RequestCount(), 1u);
}

TEST_F(WebPropsTest, ASocketTakesItsIdsOffTheRoomWhenItGoes) {
  room.quepids = { 7, 5, 9 };
  {
    // The inner block ends the socket's life, and its destructor does the work under test. The
    // order of the ids does not matter: 5 and 7 leave the room's 7, 5, 9 as just 9.
    auto soc = std::make_shared<propSocGet>(room.mWebLink);
    soc->quepid = { 5, 7 };
  }
  EXPECT_EQ(room.quepids, (std::vector<int64_t> { 9 }));
  room.quepids = { 4, 4 };
  {
    auto soc = std::make_shared<propSocGet>(room.mWebLink);
    // The room may list an id twice, once for each request under way. Letting go of 4 removes one
    // of the two entries, so the other request still counts; 8 is not in the list and changes
    // nothing.
    soc->quepid = { 4, 8 };
  }
  EXPECT_EQ(room.quepids, (std::vector<int64_t> { 4 })) << "one entry a release";
}

TEST_F(WebPropsTest, TheBatchSkipsIdsUnderWayAndPropsTheBagHoldsInClassicForm) {
  // 44 zero bytes reach just past the flags at 42, so this record reads as one without an advanced
  // flag.
  PropM::PropBagWrite(std::string(44, '\0') + "classic", 10, 1, 0);       // flags 0
  PropM::PropBagWrite(advancedRecord("png", 0x400, 44, 44, 0, 0, 0, "p"), 11, 1, 0);
  PropM::PropBagWrite(advancedRecord("png", 0x400, 44, 44, 0, 0, 0, "q"), 13, 1, 0);
  room.quepids = { 12 };
  PWSrequestTimer batch(room.mWebLink);
  std::vector<int64_t> all { 12 };
  // The batch strikes ids out of the vector it is given. 12 is already under way, so nothing is
  // left and no request goes out, which is why two requests are awaited below for three calls.
  batch.queryPROPrequest(all);
  EXPECT_TRUE(all.empty());
  std::vector<int64_t> ids { 10, 11 };
  batch.queryPROPrequest(ids);
  EXPECT_EQ(ids, (std::vector<int64_t> { 11 }));
  EXPECT_EQ(room.quepids, (std::vector<int64_t> { 12, 11 })) << "the classic prop is not left under way";
  // Makes the next read of a prop's flags fail, and is used up by it. With the flags unknown the
  // id stays in the batch: asking once too often costs a request, while dropping it could leave
  // the prop without its picture.
  PropM::simulateQueryPropRequestIOOnNext = true;
  std::vector<int64_t> faulty { 13 };
  batch.queryPROPrequest(faulty);
  EXPECT_EQ(faulty, (std::vector<int64_t> { 13 }));
  EXPECT_FALSE(PropM::simulateQueryPropRequestIOOnNext);
  EXPECT_EQ(logged("[queryPROPrequest] IO 131 reading flag for pid=13; treating as PNG candidate"), 1);
  ASSERT_TRUE(server->WaitForRequests(2));
  std::vector<std::string> bodies;
  for (const auto& r : server->Requests()) bodies.push_back(r.body);
  // The two lookups may arrive in either order, so the bodies are compared sorted.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string> { "{\"props\":[{\"id\":11}],\"api_version\":1}",
                                                "{\"props\":[{\"id\":13}],\"api_version\":1}" }));
}

// One window of 300,000 ticks that starts at 0: nothing in the first 300,000 ticks of the
// counter, then one line a window; a closed connection (102) and 401 never.
TEST_F(WebPropsTest, ErrorsAreLoggedOnceInFiveThousandSecondsAndClosedConnectionsNever) {
  int64_t now = 0;
  // The clock reads the local above, so each row can set its own time without waiting.
  WEBpropSTUFF::Ticks = [&] { return now; };
  // Opens the handlers to the test, which can then report a socket error or a status without a
  // connection.
  struct Soc : propSoc {
    using propSoc::propSoc;
    void error(int64_t code) { Event_HTTPError(code); }
    void page(int64_t status) { Event_PageReceived("u", status, {}, ""); }
  };
  auto soc = std::make_shared<Soc>(room.mWebLink);
  const std::string line = "[propSoc] Error connecting to the prop server";
  struct Case {
    int64_t at;
    int64_t code;  // below 200 a socket error, else a status
    int64_t lines, last;  // logged so far, lastErrorTicks after
  } cases[] = {
      {1000, 103, 0, 0},         {300000, 500, 0, 0},       {300001, 102, 0, 0},
      {300001, 401, 0, 0},       {300001, 404, 1, 300001},  {600001, 103, 1, 300001},
      {600002, 102, 1, 300001},  {600002, 500, 2, 600002},
  };
  // The wait has to be more than 300,000 ticks: at 300,000 it is not, at 300,001 it is. The line
  // at 300,001 starts the next window, so 600,001 is exactly 300,000 later and stays silent, and
  // 600,002 logs again. The 102 and 401 rows leave lastErrorTicks alone, so they do not use up the
  // window for a real failure.
  for (const auto& c : cases) {
    now = c.at;
    if (c.code < 200) soc->error(c.code);
    else soc->page(c.code);
    EXPECT_EQ(logged(line), c.lines) << c.at << " " << c.code;
    EXPECT_EQ(WEBpropSTUFF::lastErrorTicks, c.last) << c.at << " " << c.code;
  }
  // Both logged rows begin with the same line; the 404 is one of them, the 500 the other.
  EXPECT_EQ(logged(line + ": 404 ("), 1);
}

// A lookup the service answers with a request for credentials is no failure to log; one it
// does not find is, through the room's own batch and a real socket.
TEST_F(WebPropsTest, ALookupAnsweredWithACredentialsRequestLogsNoError) {
  // The clock stands past the first 300,000 ticks, so the very first failure would be logged. The
  // rows that must stay silent come before the 404, because a line from one of them would also
  // close the window for it.
  WEBpropSTUFF::Ticks = [] { return int64_t(400000); };
  const std::string line = "[propSoc] Error connecting to the prop server";
  struct Case {
    int status;
    std::vector<std::string> headers;
    int64_t lines;
  };
  const Case cases[] = {
      { 401, {}, 0 },
      { 401, { "WWW-Authenticate: Basic realm=\"props\"" }, 0 },
      { 404, {}, 1 },
  };
  int64_t id = 700;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    serve([&](const HttpRequest&) { return HttpReply::Full(c.status, "no", c.headers); });
    const size_t before = server->RequestCount();
    // A new id for each row, 701 to 703, so that what the room remembers of an earlier lookup
    // cannot hold this one back.
    const std::vector<int64_t> ids { ++id };
    room.RequestProp(&ids);
    ASSERT_TRUE(server->WaitForRequests(before + 1));
    // The id leaves the list once the answer has been dealt with, so the log is read after the
    // error had its chance to be written.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room.quepids.empty(); }));
    EXPECT_EQ(logged(line), c.lines);
    // One expectation serves both counts: the row that logs at all logs its status, and the 401
    // rows log neither form.
    EXPECT_EQ(logged(line + ": 404 (Not Found)"), c.lines);
  }
}

TEST_F(WebPropsTest, TheLookupReplyQueuesDescribedPropsAndAsksAgainForTheRest) {
  // 40 is in the bag already, so its failed lookup below must not lead to another one.
  PropM::PropBagWrite(advancedRecord("kept", 0x400, 44, 44, 0, 0, 0, "p"), 40, 1, 0);
  const std::string img = server->BaseURL() + "/img/";
  showRoom();
  room.OwnPropIDs = { 31, 32, 33 };  // in use, so undescribed ones are asked for again
  room.quepids = { 31, 32, 33 };
  // 32 and 34 start with marks from earlier requests, to show that a refusal and a description
  // each clear them.
  room.alreadyDL = { { 32, 1 }, { 34, 1 } };
  room.already = { { 34, true } };
  const std::string reply =
      "{\"img_url\":\"" + img +
      "\",\"props\":["
      "{\"id\":21,\"success\":true,\"crc\":7,\"size\":{\"w\":220,\"h\":220},\"flags\":\"0004\","
      "\"offsets\":{\"x\":-3,\"y\":4},\"speed\":0,\"name\":\"big\"},"
      "{\"id\":22,\"success\":true,\"size\":{\"w\":221,\"h\":44},\"offsets\":{\"x\":0,\"y\":0}},"
      "{\"id\":23,\"success\":true,\"size\":\"wrong\",\"offsets\":{\"x\":0,\"y\":0}},"
      "null,"
      "{\"id\":24,\"success\":true,\"size\":{\"w\":10,\"h\":10}},"
      "{\"id\":31,\"success\":false},"
      "{\"id\":32,\"success\":false,\"restricted\":true},"
      "{\"id\":40,\"success\":false},"
      "{\"id\":34,\"success\":true,\"restricted\":true,\"size\":{\"w\":10,\"h\":10},\"offsets\":{\"x\":0,\"y\":0},"
      "\"flags\":\"0100\",\"speed\":250}"
      "]}";
  auto soc = std::make_shared<propSocGet>(room.mWebLink);
  // 21 is at the size limit of 220 and is queued; 22 is one pixel wider and is not. 23 has a size
  // that is no object, null is no element at all and 24 lacks its offsets: each is passed over and
  // the reading goes on. 34 is marked restricted, yet it succeeded and is queued, while 32 is
  // restricted without success and is given up.
  soc->processPOSTGETresponce(reply);
  ASSERT_TRUE(room.GP);
  std::vector<std::string> fetched;
  for (const auto& [url, record] : room.GP->props) fetched.push_back(url);
  // The queue is keyed by the picture's address, which is img_url with the id put straight behind
  // it; img_url therefore brings its own slash.
  EXPECT_EQ(fetched, (std::vector<std::string> { img + "21", img + "34" }));
  auto big = room.GP->props[img + "21"];
  // The flags come as hex text with the low byte first: 0004 is 0x0400 and 0100 is 0x0001.
  EXPECT_EQ(big->flag, 0x0400);
  EXPECT_EQ(big->x, -3);
  // A speed of 0 is taken as 100 percent, while the 250 of prop 34 is kept.
  EXPECT_EQ(big->speedPercent, 100);
  EXPECT_EQ(big->crc, 7u);
  EXPECT_EQ(room.GP->props[img + "34"]->flag, 1);
  EXPECT_EQ(room.GP->props[img + "34"]->speedPercent, 250);
  EXPECT_EQ(room.quepids, (std::vector<int64_t> { 33 })) << "31 asked again, 32 refused, 33 untouched";
  EXPECT_EQ(room.alreadyDL.count(32), 0u);
  EXPECT_EQ(room.alreadyDL.count(34), 0u);
  EXPECT_EQ(room.already.count(34), 0u);
  ASSERT_TRUE(room.PWSrt);
  // 31 left the list of ids under way and waits in the batch timer, which is to ask for it after
  // 2000 ms. 32 and 40 do not appear here: one was refused, the other is in the bag.
  EXPECT_EQ(room.PWSrt->qpids, (std::vector<int64_t> { 31 }));
  EXPECT_EQ(room.PWSrt->Period(), 2000);

  // Not read: a content type with a charset; read in capitals; a local picture address refused.
  auto read = [&](const std::string& type) {
    struct Page : propSocGet {
      using propSocGet::propSocGet;
      void give(const HTTPHeaders& h, const std::string& c) { PageReceived("u", 200, h, c); }
    };
    auto p = std::make_shared<Page>(room.mWebLink);
    room.GP->props.clear();
    p->give({ { "Content-Type", type } },
            "{\"img_url\":\"" + img + "\",\"props\":[{\"id\":50,\"success\":true,\"size\":{\"w\":1,\"h\":1},"
            "\"offsets\":{\"x\":0,\"y\":0}}]}");
    return room.GP->props.size();
  };
  EXPECT_EQ(read("application/json; charset=utf-8"), 0u);
  EXPECT_EQ(read("APPLICATION/JSON"), 1u);
  room.GP->props.clear();
  soc->processPOSTGETresponce("{\"img_url\":\"file:///etc/\",\"props\":[{\"id\":51,\"success\":true,"
                              "\"size\":{\"w\":1,\"h\":1},\"offsets\":{\"x\":0,\"y\":0}}]}");
  EXPECT_TRUE(room.GP->props.empty());
  // Valid JSON that is no object, and text that is no JSON, both end without an exception and
  // without a queued picture.
  soc->processPOSTGETresponce("[1,2]");
  soc->processPOSTGETresponce("not json");
  EXPECT_TRUE(room.GP->props.empty());
}

// Numbers past what the prop record holds are never cast: each such element is skipped and
// the well-formed one beside it still read.
TEST_F(WebPropsTest, NumbersOutOfRangeSkipTheirElement) {
  const std::string img = server->BaseURL() + "/img/";
  showRoom();
  const std::string good = "{\"id\":60,\"success\":true,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":1,\"y\":2}}";
  const char* hostile[] = {
    "{\"id\":1e300,\"success\":true,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":0,\"y\":0}}",
    "{\"id\":-1e19,\"success\":true,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":0,\"y\":0}}",
    "{\"id\":9223372036854775807,\"success\":true,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":0,\"y\":0}}",
    "{\"id\":61,\"success\":true,\"crc\":4294967296,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":0,\"y\":0}}",
    "{\"id\":62,\"success\":true,\"crc\":-1,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":0,\"y\":0}}",
    "{\"id\":63,\"success\":true,\"size\":{\"w\":1e30,\"h\":8},\"offsets\":{\"x\":0,\"y\":0}}",
    "{\"id\":64,\"success\":true,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":40000,\"y\":0}}",
    "{\"id\":65,\"success\":true,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":0,\"y\":-1e40}}",
    "{\"id\":66,\"success\":true,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":0,\"y\":0},\"speed\":1e20}",
    "{\"id\":67,\"success\":true,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":0,\"y\":0},\"speed\":70000}",
  };
  // The bad element stands before the good one, so a reader that stopped at the first fault would
  // miss 60. Some rows are far out, as 1e300; others lie just past the edge, as a crc of
  // 4294967296, one more than 32 bits hold. Offsets of 40000 and a speed of 70000 do not fit 16
  // bits.
  for (const char* element : hostile) {
    SCOPED_TRACE(element);
    auto soc = std::make_shared<propSocGet>(room.mWebLink);
    // In the first round no reply has been read yet and the downloader may not exist.
    if (room.GP) room.GP->props.clear();
    soc->processPOSTGETresponce("{\"img_url\":\"" + img + "\",\"props\":[" + element + "," + good + "]}");
    ASSERT_TRUE(room.GP);
    std::vector<std::string> fetched;
    for (const auto& [url, record] : room.GP->props) fetched.push_back(url);
    EXPECT_EQ(fetched, (std::vector<std::string> { img + "60" }));
  }
  // Ids written unsigned are still prop ids.
  room.GP->props.clear();
  auto soc = std::make_shared<propSocGet>(room.mWebLink);
  soc->processPOSTGETresponce("{\"img_url\":\"" + img + "\",\"props\":[{\"id\":4294967295,\"success\":true,"
                              "\"crc\":4294967295,\"size\":{\"w\":8,\"h\":8},\"offsets\":{\"x\":-32768,\"y\":32767}}]}");
  ASSERT_EQ(room.GP->props.size(), 1u);
  // The largest crc passes, together with offsets at both ends of the signed 16-bit range, so the
  // checks refuse nothing that fits.
  EXPECT_EQ(room.GP->props.begin()->second->crc, 4294967295u);
}

TEST_F(WebPropsTest, ADescribedPropIsDownloadedIntoTheBagAndTheCache) {
  const std::string picture = png(60, 40, 0xFF2040F0u);
  // One server plays both parts: it describes prop 77, names itself as the place of the pictures,
  // and then hands out /img/77.
  serve([&](const HttpRequest& r) {
    if (r.path == "/webservice/props/get/")
      return json("{\"img_url\":\"" + server->BaseURL() + "/img/\",\"props\":[{\"id\":77,\"success\":true,\"crc\":9,"
                  "\"size\":{\"w\":60,\"h\":40},\"flags\":\"0004\",\"offsets\":{\"x\":5,\"y\":-6},\"name\":\"kite\"}]}");
    if (r.path == "/img/77") return HttpReply::Full(200, picture, { "Content-Type: image/png" });
    return HttpReply::Full(404, "");
  });
  const std::vector<int64_t> ids { 77 };
  room.RequestProp(&ids);
  // The prop is asked for with crc 0 and found although it was stored with 9. The cache is filled
  // at the end of the whole path from lookup through download to decoding, so this one wait covers
  // it all.
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return bool(PropM::PROPfind(77, 0)); }, 20000));
  auto cached = PropM::PROPfind(77, 0);
  EXPECT_EQ(cached->CRC, 9u);
  // The expected value comes from a PropInfo built with the described offsets, so the test does
  // not depend on how the constructor turns them into OffX.
  EXPECT_EQ(cached->OffX, PropInfo(77, 9, 5, -6, 0x400, nullptr).OffX) << "the offsets of the description";
  EXPECT_EQ(cached->PROP->Width(), 60);
  const int64_t k = PropM::BagFindProp(77, 9);
  ASSERT_GE(k, 0);
  const std::string record = *PropM::ReadBagRecord(k);
  // The name begins with its length byte, 4.
  EXPECT_EQ(record.substr(0, 5), std::string("\x04kite", 5));
  EXPECT_EQ(record.substr(42, 2), be16(0x400));
  EXPECT_EQ(record.substr(4884, 4), be32(uint32_t(picture.size())));
  // Width, height, the two offsets, speed and flags, in that order from 4888. The description gave
  // no speed, so 100 is stored.
  EXPECT_EQ(record.substr(4888, 12), be16(60) + be16(40) + be16(5) + be16(-6) + be16(100) + be16(0x400));
  // The payload is the file just as it was downloaded, not a new encoding of the decoded picture.
  EXPECT_EQ(record.substr(4900), picture);
  // A second download of the same prop writes nothing more.
  webPROP again;
  again.id = 77;
  again.crc = 9;
  // Same id and crc as the stored record, so the bag's index still has one entry afterwards.
  again.DecodeProp(picture);
  EXPECT_EQ(PropM::PBid.size(), 1u);
}

// A name the service gives keeps its letters into the bag, cut only between characters, and
// goes out as the same text when the prop is registered again.
TEST_F(WebPropsTest, APropsNameKeepsItsLettersFromTheServiceToTheBagAndBack) {
  const std::string picture = png(20, 20, 0xFF10A010u);
  const struct {
    int64_t id;
    std::string given, kept;
  } cases[] = {
      { 81, "K\xC3\xA4tzchen", "K\xC3\xA4tzchen" },
      { 82, std::string(30, 'a') + "\xC3\xBC", std::string(30, 'a') },  // the ü does not fit
  };
  // The second name is 30 letters and one character of two bytes, 32 in all, where the field has
  // room for 31. Cutting at 31 would leave half a character, so 30 are kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string id = std::to_string(c.id);
    serve([&](const HttpRequest& r) {
      if (r.path == "/webservice/props/get/")
        return json("{\"img_url\":\"" + server->BaseURL() + "/img/\",\"props\":[{\"id\":" + id +
                    ",\"success\":true,\"crc\":9,\"size\":{\"w\":20,\"h\":20},\"flags\":\"0004\","
                    "\"offsets\":{\"x\":0,\"y\":0},\"name\":\"" + c.given + "\"}]}");
      if (r.path == "/img/" + id) return HttpReply::Full(200, picture, { "Content-Type: image/png" });
      return HttpReply::Full(404, "");
    });
    const std::vector<int64_t> ids { c.id };
    room.RequestProp(&ids);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return PropM::BagFindProp(c.id, 9) >= 0; }));
    const std::string record = *PropM::ReadBagRecord(PropM::BagFindProp(c.id, 9));
    EXPECT_EQ(record.substr(0, 32), StringUtils::PstringPADDING(c.kept, 32));
    // The lookup has to be finished before the requests are counted; the registration is then the
    // next one, at index before.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room.quepids.empty(); }));
    const size_t before = server->RequestCount();
    room.SuggestPropUploads({ c.id });
    ASSERT_TRUE(server->WaitForRequests(before + 1));
    // The name is sent from the bag, so the second case goes out in its shortened form. The flags
    // turn back into text with the low byte first.
    EXPECT_EQ(server->Requests()[before].body,
              "{\"props\":[{\"format\":\"png\",\"name\":\"" + c.kept +
                  "\",\"size\":{\"w\":20,\"h\":20},\"offsets\":{\"x\":0,\"y\":0},\"flags\":\"0004\",\"id\":" + id +
                  ",\"crc\":9}],\"api_version\":1}");
  }
}

// The picture and upload addresses a reply names reach neither this machine nor the user's
// network unless the service itself lies there: the service here is on 127.0.0.1.
TEST_F(WebPropsTest, AddressesOnThisMachineOrAPrivateNetworkAreRefusedUnlessTheServiceIsThere) {
  // The upload replies below name prop 3 with crc 8; without this record there would be nothing to
  // post, and a refusal would prove nothing.
  PropM::PropBagWrite(advancedRecord("web", 0x800, 44, 44, 0, 0, 100, "WEBP"), 3, 8, 0);
  const struct {
    std::string base;
    bool fetched;
  } cases[] = {
      {server->BaseURL() + "/img/", true},
      {"http://10.0.0.1/img/", false},
      {"http://192.168.1.20/img/", false},
      {"http://localhost:" + std::to_string(server->Port()) + "/img/", false},
      {"http://2130706433/img/", false},
      {"https://[::1]/img/", false},
  };
  room.serverhttp = "http://media.example/";  // a service out on the web, for all but the first
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    if (c.fetched) room.serverhttp = server->BaseURL() + "/";
    room.GP.reset();
    auto soc = std::make_shared<propSocGet>(room.mWebLink);
    soc->processPOSTGETresponce("{\"img_url\":\"" + c.base + "\",\"props\":[{\"id\":21,\"success\":true,\"crc\":7,"
                                "\"size\":{\"w\":44,\"h\":44},\"flags\":\"0004\",\"offsets\":{\"x\":0,\"y\":0}}]}");
    // A refusal may leave the downloader unmade or merely without this entry; both count as not
    // fetched.
    EXPECT_EQ(room.GP && room.GP->props.count(c.base + "21"), c.fetched);
    const size_t before = server->RequestCount();
    auto post = std::make_shared<propSocPost>(room.mWebLink);
    post->processPOSTNEWresponce("{\"upload_url\":\"" + c.base + "up\",\"props\":[{\"id\":3,\"crc\":8}]}");
    if (c.fetched) {
      EXPECT_TRUE(server->WaitForRequests(before + 1)) << "posted to the service's own host";
    }
    room.serverhttp = "http://media.example/";
  }
  // At least one, because the picture address and the upload address of a row are both checked.
  EXPECT_GE(logged("[SEC] prop service address refused (a private host): http://10.0.0.1/img/"), 1);
  fw::DoEvents(200);
  // After 200 ms more each path has been asked for exactly once, by the first row. The localhost
  // row uses the same paths on the same server, so anything it let through would make two.
  const auto asked = server->Requests();
  for (const char* path : {"/img/21", "/img/up"})
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [&](const HttpRequest& r) { return r.path == path; }), 1) << path;
}

// A name passes the address check as written; where it resolves to this machine the
// connection is refused unless the chat server is here too.
TEST_F(WebPropsTest, ANameThatResolvesToThisMachineIsReachedOnlyWhenTheChatServerIsHere) {
  PropM::PropBagWrite(advancedRecord("web", 0x800, 44, 44, 0, 0, 100, "WEBP"), 3, 8, 0);
  const std::string port = std::to_string(server->Port());
  // Stands in for DNS: the name and port lead to the loopback server, while the addresses in the
  // replies still show only the name. TearDown puts the old table back.
  Pref::kdns = Globals::TextMap {{"props.example:" + port, "127.0.0.1:" + port}};
  const std::string base = "http://props.example:" + port + "/";
  room.serverhttp = base;
  serve([](const HttpRequest&) { return HttpReply::Full(404, ""); });
  const struct {
    std::string chat;
    bool reached;
  } cases[] = {{"203.0.113.7", false}, {"", false}, {"100.64.0.5", false}, {"127.0.0.1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chat);
    room.chatAddress = c.chat;
    // The folded line is expected once per row, so lines of the row before must be gone.
    kc_test::ClearCrashRing();
    const size_t before = server->RequestCount();
    room.GP.reset();
    room.UploadProp.reset();
    auto soc = std::make_shared<propSocGet>(room.mWebLink);
    soc->processPOSTGETresponce("{\"img_url\":\"" + base + "img/\",\"props\":[{\"id\":21,\"success\":true,"
                                "\"crc\":7,\"size\":{\"w\":44,\"h\":44},\"flags\":\"0004\",\"offsets\":{\"x\":0,\"y\":0}}]}");
    auto post = std::make_shared<propSocPost>(room.mWebLink);
    post->processPOSTNEWresponce("{\"upload_url\":\"" + base + "up\",\"props\":[{\"id\":3,\"crc\":8}]}");
    if (c.reached) {
      EXPECT_TRUE(server->WaitForRequests(before + 2));
    } else {
      EXPECT_TRUE(kc_test::RunLoopUntil(
          [] { return logged("[SEC] prop service connection refused (a private address): props.example -> 127.0.0.1 (x2") == 1; },
          20000)) << "the picture and the upload both refused, the log folding the two lines\n" << Globals::DumpCrashLog();
      EXPECT_EQ(server->RequestCount(), before);
    }
  }
  // Three refused rounds and one that went through leave one request for each path.
  const auto asked = server->Requests();
  for (const char* path : {"/img/21", "/up"})
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [&](const HttpRequest& r) { return r.path == path; }), 1) << path;
}

// The room as the program shows its rooms to the prop cache: through the open tabs, this
// one the shown tab.
struct WebPropsInTabTest : WebPropsTest {
  std::shared_ptr<kc_test::ShownTabs> tabs = std::make_shared<kc_test::ShownTabs>();
  // The tabs go in after the base set-up, which resets the prop cache that PropCacheInstall then
  // connects to them.
  void SetUp() override {
    WebPropsTest::SetUp();
    tabs->rooms = { &room };
    tabs->shown = &room;
    SessionHooks::Install(tabs);
    PropCacheInstall();
  }
  // The room is destroyed while the tabs still know it. They are emptied afterwards, because they
  // hold plain pointers to a room that goes with the fixture.
  void TearDown() override {
    WebPropsTest::TearDown();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
  }
};

// A described prop whose picture does not come is looked up again while an occupant wears
// it and the bag lacks it, 3000 ms times its request number later; once nobody wears it,
// the failure asks for nothing.
TEST_F(WebPropsInTabTest, APictureThatFailsIsAskedForAgainWhileTheRoomShowsTheProp) {
  serve([&](const HttpRequest& r) {
    if (r.path == "/webservice/props/get/")
      return json("{\"img_url\":\"" + server->BaseURL() + "/img/\",\"props\":[{\"id\":88,\"success\":true,"
                  "\"crc\":3,\"size\":{\"w\":20,\"h\":20},\"flags\":\"0004\",\"offsets\":{\"x\":0,\"y\":0}}]}");
    return HttpReply::Full(404, "");  // the picture
  });
  const struct {
    const char* what;
    bool stillWorn;
  } cases[] = {{"taken off before the failure", false}, {"still worn", true}};
  // One worn prop takes 8 bytes with its id in the first four, high byte first.
  fw::MemoryBlock worn(8);
  worn.SetLittleEndian(false);
  worn.SetInt32Value(0, 88);
  const std::vector<int64_t> none;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from a room that has asked for nothing, so its first lookup again counts as
    // number 1.
    room.PWSrt.reset();
    room.alreadyDL.clear();
    room.user.clear();
    room.userLayered.clear();
    const size_t before = server->RequestCount();
    room.AppendRoomuser("Kite", 5, 100, 100, 0, 0, worn, false);  // misses 88: looked up 50 ms on
    // Undresses the occupant with an empty list before the loop has turned. The lookup is already
    // waiting and still goes out, so the failure arrives when nobody wears the prop.
    if (!c.stillWorn) room.dressprops(room.getUser(5), false, &none, false, false);
    // True once this row's picture was asked for and its entry has left the queue. The request is
    // checked too, because the queue is just as empty before the description has come. Requests of
    // the earlier row are skipped by starting at before.
    auto pictureFailed = [&] {
      const auto asked = server->Requests();
      const bool fetched = std::any_of(asked.begin() + int64_t(before), asked.end(),
                                       [](const HttpRequest& r) { return r.path == "/img/88"; });
      return fetched && room.GP && room.GP->props.empty();
    };
    ASSERT_TRUE(kc_test::RunLoopUntil(pictureFailed, 20000)) << "the lookup and the picture's failed download";
    ASSERT_TRUE(room.PWSrt);
    if (c.stillWorn) {
      EXPECT_EQ(room.PWSrt->qpids, (std::vector<int64_t> { 88 }));
      // The lookup was number 1 and the one now waiting is number 2, which gives the 6000 ms. In
      // the other row the count stays at 1, as no second request is planned.
      EXPECT_EQ(room.alreadyDL[88], 2);
      EXPECT_EQ(room.PWSrt->Period(), 3000 * 2);
    } else {
      EXPECT_TRUE(room.PWSrt->qpids.empty());
      EXPECT_EQ(room.alreadyDL[88], 1);
    }
  }
}

TEST_F(WebPropsTest, NestedDecodesStopAtSixLevels) {
  int64_t tick = 10000;
  webPROP::Ticks = [&] { return tick; };
  // Decodes another prop from inside its own decoding, until left reaches 0. The id is 100 plus
  // left, so the log shows which level was dropped.
  struct Nesting : webPROP {
    int* made;
    int left;
    Nesting(int* m, int l) : made(m), left(l) { id = 100 + l; }
    void _DecodePropInner(const std::string& data) override {
      ++*made;
      if (left > 0) Nesting(made, left - 1).DecodeProp(data);
    }
  };
  int made = 0;
  // Seven levels are tried, with ids 106 down to 100. The first six run their inner decode and are
  // counted in made; the seventh, id 100, is dropped.
  Nesting(&made, 6).DecodeProp("x");
  EXPECT_EQ(made, 6);
  // The depth is back at 0 although one level was dropped, so the next decode has all six levels
  // again. The maximum is 7 because the refused level counts as reached.
  EXPECT_EQ(webPROP::wpDepth, 0);
  EXPECT_EQ(webPROP::wpDepthMax, 7);
  EXPECT_EQ(logged("[PROP] NEW MAX web-prop re-entry depth"), 5);
  EXPECT_EQ(logged("[PROP] web prop past depth 6, dropping THIS prop instead of blowing the stack (id=100)"), 1);
}

TEST_F(WebPropsTest, NewAdvancedPropsAreRegisteredInOneBodyAndTheirPicturesUploaded) {
  // The length is given because the name holds a zero byte, where a plain literal would end. The
  // crc is the largest that 32 bits hold and must not come out negative in the JSON.
  PropM::PropBagWrite(advancedRecord(std::string("a\"b\0c", 5), 0x400, 30, 20, -3, 4, 0, "PNGDATA"), 1, 4294967295u, 0);
  PropM::PropBagWrite(advancedRecord("web", 0x800, 44, 44, 0, 0, -5, "WEBPDATA"), 3, 8, 0);
  std::string upload;
  // Every registration gets the same reply, which names both props, whichever of them was
  // registered.
  serve([&](const HttpRequest& r) {
    if (r.path == "/webservice/props/new/")
      return json("{\"upload_url\":\"" + server->BaseURL() + "/up\",\"props\":[{\"id\":1,\"crc\":4294967295},"
                  "{\"id\":3,\"crc\":8}]}");
    if (r.path == "/up") return json("{\"ok\":true}");
    return HttpReply::Full(404, "");
  });
  std::vector<int64_t> bar;
  UploadBar().UploadValue = [&](int64_t v, bool) { bar.push_back(v); };
  // The ids are taken from the end: 3 goes out first, and 1 and 2 wait for its answer.
  room.SuggestPropUploads({ 1, 2, 3 });
  ASSERT_TRUE(server->WaitForRequests(2));
  // The first due id goes alone; the others, queued meanwhile, go together after its answer.
  const auto first = server->Requests()[0];
  EXPECT_EQ(first.path, "/webservice/props/new/");
  // The flags choose the format: 0x800 is webp and 0x400 is png. The stored speed of -5 is sent as
  // 100, and the png entry below carries no speed.
  EXPECT_EQ(first.body,
            "{\"props\":[{\"format\":\"webp\",\"name\":\"web\",\"size\":{\"w\":44,\"h\":44},\"offsets\":{\"x\":0,"
            "\"y\":0},\"speed\":100,\"flags\":\"0008\",\"id\":3,\"crc\":8}],\"api_version\":1}");
  ASSERT_TRUE(server->WaitForRequests(5));
  const auto all = server->Requests();
  std::vector<std::string> registrations;
  for (const auto& r : all)
    if (r.path == "/webservice/props/new/") registrations.push_back(r.body);
  ASSERT_EQ(registrations.size(), 2u);
  EXPECT_EQ(registrations[1],
            "{\"props\":[{\"format\":\"png\",\"name\":\"a\\\"bc\",\"size\":{\"w\":30,\"h\":20},\"offsets\":{\"x\":-3,"
            "\"y\":4},\"flags\":\"0004\",\"id\":1,\"crc\":4294967295}],\"api_version\":1}")
      << "2 is not in the bag; a quote escaped, the zero byte dropped";
  // The form has to carry the id ahead of the picture data, and the picture part without a file
  // name.
  const auto up = *std::find_if(all.begin(), all.end(), [](const HttpRequest& r) { return r.path == "/up"; });
  const size_t idField = up.body.find("name=\"id\"");
  const size_t propField = up.body.find("name=\"prop\"");
  ASSERT_NE(idField, std::string::npos);
  ASSERT_NE(propField, std::string::npos);
  EXPECT_LT(idField, propField);
  EXPECT_EQ(up.body.find("filename="), std::string::npos);
  // 60 stands for all bytes sent and 100 for a confirmation that was read, so both must show up,
  // the 100 once for each of the two props at least.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return std::count(bar.begin(), bar.end(), 100) >= 2; }, 20000));
  EXPECT_NE(std::find(bar.begin(), bar.end(), 60), bar.end());
  // Answered, the ids are no longer under way: each is due again six hours on, as the
  // half-hourly keep-alive asks.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return room.quepids.empty(); }, 20000))
      << ::testing::PrintToString(room.quepids);
  EXPECT_FALSE(room.PropRegisterDue(3));
  // 2.16e10 microseconds are 21,600 seconds, the six hours. The test moves the clock on instead of
  // waiting.
  const double later = fw::Microseconds() + 2.16e10;
  RoomModelHooks::Current().Microseconds = [later] { return later; };
  EXPECT_TRUE(room.PropRegisterDue(3));
  room.SuggestPropUpload(3);
  // Back to the real clock. The registration was suggested while the later time held, and only its
  // request is still to come.
  RoomModelHooks::Current().Microseconds = nullptr;
  auto registered = [&] {
    const auto asked = server->Requests();
    return std::count_if(asked.begin(), asked.end(),
                         [](const HttpRequest& r) { return r.path == "/webservice/props/new/"; });
  };
  // The third one: two came from the first suggestion.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return registered() == 3; }, 20000)) << "registered again";
}

// The service's confirmation counts whatever the letter case of its type.
TEST_F(WebPropsTest, AnUploadConfirmationTypedInCapitalsIsRead) {
  PropM::PropBagWrite(advancedRecord("web", 0x800, 44, 44, 0, 0, 0, "WEBPDATA"), 3, 8, 0);
  serve([&](const HttpRequest& r) {
    if (r.path == "/webservice/props/new/")
      return json("{\"upload_url\":\"" + server->BaseURL() + "/up\",\"props\":[{\"id\":3,\"crc\":8}]}");
    if (r.path == "/up") return json("{\"ok\":true}", "application/JSON");
    return HttpReply::Full(404, "");
  });
  std::vector<int64_t> bar;
  UploadBar().UploadValue = [&](int64_t v, bool) { bar.push_back(v); };
  room.SuggestPropUploads({ 3 });
  // Sending alone takes the bar no further than 60, so a 100 shows that the confirmation was
  // accepted under its odd spelling.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return std::count(bar.begin(), bar.end(), 100) == 1; }, 20000))
      << ::testing::PrintToString(bar);
  UploadBar().UploadValue = nullptr;
}

TEST_F(WebPropsTest, ARefusedPropLeavesTheAvatarAndTheUserIsTold) {
  // What the own avatar wears in this room, and what it wore in the room before (the
  // kept-alive list still holds that outfit when the server shows the avatar bare here).
  struct Case {
    std::vector<int32_t> before, now;
    std::vector<int64_t> after;
  };
  // The server refuses prop 6 in every row. It is taken off an avatar that wears it; the bare
  // avatar must not get 5 and 7 back from its earlier outfit; and one that never wore 6 keeps what
  // it has.
  const Case cases[] = {
    { {}, { 5, 6 }, { 5 } },
    { { 5, 6, 7 }, {}, {} },
    { {}, { 5 }, { 5 } },
  };
  std::vector<kc_test::Line> lines;
  auto recorder = std::make_shared<kc_test::SessionLineRecorder>();
  recorder->lines = &lines;
  ChatHooks::Install(recorder);
  // The user who arrives below has this id, which makes it the own avatar.
  room.currentUserId = 7;
  // Lets the own avatar enter as if for the first time. The user lists and currentUser are
  // cleared, so the next assertions see the avatar made here. Each id takes the first four of its
  // 8 bytes.
  auto arrive = [&](const std::vector<int32_t>& ids) {
    room.user.clear();
    room.userLayered.clear();
    room.currentUser.reset();
    fw::MemoryBlock worn(int64_t(ids.size()) * 8);
    worn.SetLittleEndian(false);
    for (size_t i = 0; i < ids.size(); ++i) worn.SetInt32Value(int64_t(i) * 8, ids[i]);
    room.AppendRoomuser("Me", 7, 100, 100, 0, 0, worn, false);
  };
  for (const auto& c : cases) {
    if (!c.before.empty()) arrive(c.before);
    arrive(c.now);
    lines.clear();
    // Listed twice, so the check below can tell that one reply releases one entry. The mark in
    // already goes as well.
    room.quepids = { 6, 6 };
    room.already = { { 6, true } };
    auto soc = std::make_shared<propSocPost>(room.mWebLink);
    soc->processPOSTNEWresponce("{\"props\":[{\"id\":6,\"crc\":1,\"restricted\":true}]}");
    ASSERT_TRUE(room.currentUser);
    EXPECT_EQ(room.currentUser->toPropIds(), c.after) << "worn before: " << c.now.size();
    EXPECT_EQ(room.quepids, (std::vector<int64_t> { 6 }));
    EXPECT_EQ(room.already.count(6), 0u);
    EXPECT_TRUE(room.UploadProp) << "made by the first reply";
    // One line in each row, also where the avatar did not wear the prop: the user is told of the
    // refusal itself.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("Sorry that avatar is not allowed on this server."), std::string::npos) << lines[0].text;
  }
  // The recorder writes into a local vector, so it is taken out before that goes.
  ChatHooks::Install(nullptr);
}

TEST_F(WebPropsTest, RegistrationRepliesCheckEachPayloadAndReadErrorsSkipOnlyTheirProp) {
  const std::string big(3145728, 'x');
  PropM::PropBagWrite(advancedRecord("ok", 0x800, 44, 44, 0, 0, 100, "AAA"), 1, 1, 0);
  PropM::PropBagWrite(advancedRecord("two", 0x800, 44, 44, 0, 0, 100, "BBB"), 2, 2, 0);
  PropM::PropBagWrite(advancedRecord("three", 0x400, 44, 44, 0, 0, 100, "CCC"), 3, 3, 0);
  std::string bad = advancedRecord("bad", 0x800, 44, 44, 0, 0, 100, "DD");
  // Overwrites the payload length, so the record claims 3,145,729 bytes while two follow.
  bad.replace(4884, 4, be32(3145729));
  PropM::PropBagWrite(bad, 4, 4, 0);
  std::vector<std::string> uploaded;
  serve([&](const HttpRequest& r) {
    uploaded.push_back(r.body);
    return json("{}");
  });
  auto soc = std::make_shared<propSocPost>(room.mWebLink);
  PropM::simulatePOSTNewIOOnNext = false;
  const std::string url = server->BaseURL() + "/up";
  // The IO switch acts on the second of three.
  auto reply = [&](const std::string& props) { return "{\"upload_url\":\"" + url + "\",\"props\":[" + props + "]}"; };
  soc->processPOSTNEWresponce(reply("{\"id\":1,\"crc\":1}"));
  PropM::simulatePOSTNewIOOnNext = true;
  // 2 falls to the failed read and 4 to its length, yet 3 between them is still uploaded: a fault
  // ends the work on its own prop and not the loop.
  soc->processPOSTNEWresponce(reply("{\"id\":2,\"crc\":2},{\"id\":3,\"crc\":3},{\"id\":4,\"crc\":4}"));
  EXPECT_EQ(logged("processPOSTNEWresponce: IO 131 on prop id=2, upload skipped"), 2);
  EXPECT_EQ(logged("processPOSTNEWresponce: corrupt length=3145729 for advanced prop id=4, upload skipped"), 1);
  // Two uploads are expected, and the 200 ms after them give a third the time to show.
  ASSERT_TRUE(server->WaitForRequests(2));
  fw::DoEvents(200);
  EXPECT_EQ(server->RequestCount(), 2u) << "1 and 3";
  // A local upload address is never posted to.
  soc->processPOSTNEWresponce("{\"upload_url\":\"file:///tmp/x\",\"props\":[{\"id\":1,\"crc\":1}]}");
  fw::DoEvents(200);
  EXPECT_EQ(server->RequestCount(), 2u);
}

TEST_F(WebPropsTest, UploadFailuresAreToldInTheShownRoom) {
  std::vector<kc_test::Line> lines;
  auto recorder = std::make_shared<kc_test::SessionLineRecorder>();
  recorder->lines = &lines;
  ChatHooks::Install(recorder);
  showRoom();
  // Opens the event handlers, so failures and progress can be played without a server.
  struct Up : POSTprop {
    void error(int64_t status, int64_t code) { Event_Error({}, "u", "", status, code, nullptr); }
    void progress(int64_t sent, uint64_t left) { Event_PostProgress("u", sent, left); }
  } up;
  std::vector<int64_t> bar;
  UploadBar().UploadValue = [&](int64_t v, bool) { bar.push_back(v); };
  // The second number is what is left, so the total is the sum of both. The bar shows the
  // percentage less 40: 50 of 100 gives 10, and the end gives 60, which leaves the rest for the
  // confirmation.
  up.progress(0, 100);
  up.progress(50, 50);
  up.progress(100, 0);
  EXPECT_EQ(bar, (std::vector<int64_t> { -40, 10, 60 }));
  up.error(500, 0);
  up.error(401, 0);
  up.error(0, 102);
  up.processCONFIRM_UPLOADresponce("{}");
  up.processCONFIRM_UPLOADresponce("");
  // Five calls make four lines: the confirmation {} is a success and says nothing, while the empty
  // one counts as a failure without a reason and gets the bare sentence.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "Error uploading prop to server. Internal Server Error");
  EXPECT_EQ(lines[1].text, "Error uploading prop to server. Unauthorized") << "a refusal is no success";
  EXPECT_EQ(lines[2].text, "Error uploading prop to server. Connection was closed.");
  EXPECT_EQ(lines[3].text, "Error uploading prop to server.");
  // The shown room and the recorder are both taken out here, as the recorder points to the local
  // lines.
  PropM::SetPropRooms(nullptr);
  ChatHooks::Install(nullptr);
}
