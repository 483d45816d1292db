// Web addresses that room scripts give as spot pictures: refused by the host check when
// they name this machine or a private network, and the picture's download refused at
// connect when a name a script gave leads there; the server's own media host stays open.
#include "tests/room/TheRoomFixture.h"

#include "core/Globals.h"
#include "core/Pref.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "host/ScriptPictureAddresses.h"
#include "net/HTTPFileManager.h"
#include "net/TCPDNSSocket.h"
#include "room/dispatch/RoomDescription.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "tests/support/ChatServerSeen.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

class PictureAddresses : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    ClearCrashRing();
    RoomModelHooks::Current() = RoomModelHooks();
    HostHooks::Install(std::make_shared<HostHooks>());
    InstallScriptHost();
    RoomMediaHooks::Current().FileDownloader = [this] { return &queue; };
    queue.OnError = [this](const fw::FolderItem&, const std::string& url, const std::string&, int64_t, int64_t code,
                           const HTTPHeaders*) { failed[url] = code; };
    queue.OnReceivedFile = [this](const fw::FolderItem&, const std::string& url, const std::string&,
                                  const std::string&) { failed[url] = 0; };
    web = std::make_unique<HttpTestServer>([](const HttpRequest&) { return HttpReply::Full(200, "PNG"); });
    tabs->rooms = {&session};
    connect(session, server, false);
    server.Send(Message(T("HTTP"), web->BaseURL() + "/media/" + '\0', 0, false));
    letIn(session, server, false, 5);
    spot = std::make_shared<DoorInfo>();
    spot->id = 1;
    spot->parentroom = &session;
    session.door.push_back(spot);
  }
  void TearDown() override {
    queue.Shutdown();
    session.Destroy();
    RoomMediaHooks::Current().FileDownloader = nullptr;
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    RoomModelHooks::Current() = RoomModelHooks();
    SessionTest::TearDown();
  }
  size_t statesAfter(const std::string& code) {
    spot->script = "ON SIGNAL { " + code + " }";
    KeldarController::Of(session).triggerHotspotEvent(1, "SIGNAL");
    return spot->stateInfos.size();
  }
  // Downloads the address through the media queue, as the room does for a spot picture.
  int64_t download(const std::string& url) {
    const auto folder = FreshFolder("pictureaddresses");
    queue.DownloadFile(fw::FolderItem((folder / "p.png").string()), url);
    EXPECT_TRUE(RunLoopUntil([&] { return failed.count(url) != 0; }, 20000)) << url;
    return failed[url];
  }

  ScriptedServer server;
  TheRoom session;
  HTTPFileManager queue;
  std::map<std::string, int64_t> failed;  // url -> error code, 0 when received
  std::unique_ptr<HttpTestServer> web;
  std::shared_ptr<DoorInfo> spot;
};

TEST_F(PictureAddresses, ScriptsNamePicturesOnlyWhereTheirRequestsMayGo) {
  const std::string media = web->BaseURL() + "/media/ok.png";
  struct Case {
    std::string code;
    bool added;
    std::string ring;
  } cases[] = {
      {"\"http://10.0.0.1/cam.png\" ME ADDPIC", false, "[SEC] ADDPIC blocked private host: http://10.0.0.1/cam.png"},
      {"\"http://192.168.1.2/x.png\" \"x.png\" ME ADDPICNAME", false,
       "[SEC] ADDPICNAME blocked private host: http://192.168.1.2/x.png"},
      {"\"http://127.1/x.png\" 0 ME INSERTPIC", false, "[SEC] INSERTPIC blocked private host: http://127.1/x.png"},
      {"\"" + media + "\" ME ADDPIC", true, ""},
      {"\"http://cam.invalid/cam.png\" ME ADDPIC", true, ""},
      {"\"plain.png\" ME ADDPIC", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const size_t before = spot->stateInfos.size();
    EXPECT_EQ(statesAfter(c.code), before + (c.added ? 1 : 0));
    if (!c.ring.empty()) {
      EXPECT_NE(Globals::DumpCrashLog().find(c.ring), std::string::npos) << Globals::DumpCrashLog();
    }
  }
  // The name the script gave leads to the user's network, where a chat server out on the
  // network may not reach: its download opens no connection.
  if (!Pref::kdns) Pref::kdns.emplace();
  (*Pref::kdns)["cam.invalid:80"] = "10.0.0.1:80";
  {
    const kc_test::ChatServerSeenAs outThere(kc_test::kPublicChatServer);
    EXPECT_EQ(download("http://cam.invalid/cam.png"), TCPDNSSocket::kAddressRefused);
  }
  EXPECT_NE(Globals::DumpCrashLog().find("[SEC] script picture blocked private address: cam.invalid -> 10.0.0.1"),
            std::string::npos);
  // A name leading to loopback beside the loopback chat server, and the media host, fetch.
  const std::string port = std::to_string(web->Port());
  (*Pref::kdns)["pics.invalid:" + port] = "127.0.0.1:" + port;
  const std::string named = "http://pics.invalid:" + port + "/a.png";
  const size_t states = spot->stateInfos.size();
  EXPECT_EQ(statesAfter("\"" + named + "\" ME ADDPIC"), states + 1);
  EXPECT_EQ(download(named), 0);
  EXPECT_EQ(download(media), 0);
}

// A loop of pictures from distinct hosts past the spot's cap: only the admitted pictures'
// hosts are kept for the check at connect, and only while the room's visit lasts.
TEST_F(PictureAddresses, OnlyAdmittedPicturesKeepTheirHostsAndOnlyForTheVisit) {
  const size_t before = spot->stateInfos.size();
  const size_t after =
      statesAfter("0 I= { \"http://h\" I & \".invalid/p.png\" & ME ADDPIC I 1 + I= } { I 300 < } WHILE");
  ASSERT_EQ(after, 256u) << "the loop passes the cap";
  EXPECT_EQ(ScriptPictureAddresses::RememberedHosts(), after - before) << "hosts of refused pictures were kept";
  // A new room: the visit that named them is over.
  RoomDescription next;
  next.id = 2;
  next.name = "Next";
  fw::MemoryBlock room = fw::MemoryBlock::FromString(next.Write(false));
  room.SetLittleEndian(false);
  room.SetUInt32Value(0, T("room"));
  const int64_t visit = session.roomVisit;
  server.Send(room.ToString() + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return session.roomVisit != visit; }, 20000));
  // Its waiting pictures are dropped; a host goes once its running download has ended.
  EXPECT_TRUE(RunLoopUntil([&] { return ScriptPictureAddresses::RememberedHosts() == 0; }, 20000))
      << ScriptPictureAddresses::RememberedHosts();
}

// Pictures added and taken out again in a loop, each from a new host: the visit's hosts are
// counted, not the pictures the spot holds, so past 256 new ones are refused, said once;
// the hosts already named still show.
TEST_F(PictureAddresses, AVisitNamesAtMost256HostsHoweverFewPicturesItHolds) {
  ClearCrashRing();
  const std::string loop = "0 I= { \"http://n\" I ITOA & \".invalid/p.png\" & ME ADDPIC 0 ME REMOVEPIC I ++ } "
                           "{ I 2000 < } WHILE";
  EXPECT_EQ(statesAfter(loop), 0u);
  EXPECT_EQ(ScriptPictureAddresses::RememberedHosts(), 256u);
  EXPECT_EQ(statesAfter("\"http://n7.invalid/p.png\" ME ADDPIC"), 1u) << "a host the visit named";
  EXPECT_EQ(statesAfter("\"http://fresh.invalid/p.png\" ME ADDPIC"), 1u) << "a new host past the bound";
  const std::string log = Globals::DumpCrashLog();
  const std::string line = "a room may name 256 picture hosts in one visit";
  const size_t first = log.find(line);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.substr(first, log.find('\n', first) - first).find("(x"), std::string::npos) << "said more than once";
}

}  // namespace
