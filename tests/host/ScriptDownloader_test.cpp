// The script downloaders against a loopback web server: the standard headers, the token
// and identity kept to the hosts allowed them, and each answer delivered to the spot and
// visit that asked, or to the user's script.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "core/Declares.h"
#include "core/GlobalsHelpers.h"
#include "host/RoomScriptDownloader.h"
#include "platform/gui/MessageDialog.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/UserInfo.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

std::string On(const std::string& event, const std::string& body) { return "ON " + event + " { " + body + " }"; }

// Stands in for the program around the downloader: it answers UserKey with a fixed key, and
// records each page as one "title|html|base" string, so that a test can check all three parts in a
// single comparison.
struct KeyHooks : HostRecorder {
  std::string key = "user-key-1";
  std::vector<std::string> pages;
  std::string UserKey() override { return key; }
  void LoadIEpage(const std::string& title, const std::string& html, const std::string& base) override {
    pages.push_back(title + "|" + html + "|" + base);
  }
};

// The Content-Type decides what becomes of a body (plain text, page, script, picture or sound), so
// a test picks the path through the downloader with this argument.
HttpReply Typed(const std::string& type, const std::string& body) {
  return HttpReply::Full(200, body, {"Content-Type: " + type});
}

class DownloaderTest : public HostTest {
protected:
  // The same object goes into both hooks and HostHooks, so what the downloader reports through the
  // installed hooks can be read back here. A test that needs other hooks must replace both.
  std::shared_ptr<KeyHooks> keys = std::make_shared<KeyHooks>();
  void SetUp() override {
    HostTest::SetUp();
    hooks = keys;
    HostHooks::Install(keys);
    room->SetAddress("chat.example");
    room->SetPort(9998);
    room->ROOMINFOid = 86;
  }
  // The room here is never connected, so the downloaders' address rule (tested through the
  // commands in a real session) would refuse the loopback server: these tests go without it.
  RoomScriptDownloader& roomLoader() {
    // The flag picks which downloader initScriptLoader hands back. The cast below is unchecked, so
    // it holds only while the flag is true; afterwards the flag goes back to false.
    kc().setIsRoomScript(true);
    auto& d = static_cast<RoomScriptDownloader&>(kc().initScriptLoader());
    kc().setIsRoomScript(false);
    d.ConnectAllowed = nullptr;
    return d;
  }
  ScriptDownloader& userLoader() {
    kc().setIsRoomScript(false);
    auto& d = kc().initScriptLoader();
    d.ConnectAllowed = nullptr;
    return d;
  }
  // The spot and the current visit number are queued before the download starts, so the answer can
  // be matched to them later. Raising roomVisit after this call is what makes an answer stale.
  void get(RoomScriptDownloader& d, int64_t spot, const std::string& url) {
    d.QueueSpot(spot, room->roomVisit);
    d.setGetHeaders();
    d.DownloadPage(url, true);
  }
  // Waits for at least n lines, so a surplus line does not fail here; tests that allow no extras
  // also compare the size or the whole list.
  bool waitSent(size_t n) { return RunLoopUntil([&] { return room->sent.size() >= n; }, 10000); }
};

}  // namespace

TEST_F(DownloaderTest, TheSevenStandardHeadersAndTheIdentityOnlyForTheMediaHost) {
  HttpTestServer server([](const HttpRequest&) { return Typed("text/plain", "ok"); });
  // This makes BaseURL's host the media host. The second request reaches the same server under the
  // name localhost, which counts as another host, so one server can record both cases.
  room->serverhttp = server.BaseURL() + "/media/";
  auto& d = roomLoader();
  // These are set before get calls setGetHeaders, as a script would do it. Origin must be
  // overwritten with "room", the token must be dropped because no prefix is granted here, and the
  // unknown X-Custom must pass through.
  d.requestHeaders["Origin"] = "spoofed";
  d.requestHeaders["X-Keldar-Token"] = "from a script";
  d.requestHeaders["X-Custom"] = "kept";
  get(d, 5, server.BaseURL() + "/media/a.txt");
  get(d, 5, "http://localhost:" + std::to_string(server.Port()) + "/b.txt");
  ASSERT_TRUE(server.WaitForRequests(2));
  const auto reqs = server.Requests();
  const std::string address = "keldar://chat.example:9998/86";
  struct Row {
    const char* name;
    std::string value;
  } rows[] = {{"Accept-Charset", "utf-8"},       {"User-Agent", Globals::UserAgent()},
              {"Origin", "room"},                {"Accept-Language", Declares::LanguageID()},
              {"Keldar-Address", address},       {"Referer", address},
              {"Accept", "*/*"},                 {"X-Custom", "kept"}};
  // Each row is checked on both requests: apart from Userkey, the headers are the same whichever
  // host is asked.
  for (const auto& req : reqs)
    for (const auto& r : rows) EXPECT_EQ(req.Header(r.name), r.value) << r.name << " " << req.path;
  EXPECT_EQ(reqs[0].Header("Userkey"), "user-key-1");
  EXPECT_FALSE(reqs[1].HasHeader("Userkey")) << "another host never learns the user's identity";
  for (const auto& req : reqs) EXPECT_FALSE(req.HasHeader("X-Keldar-Token"));

  // Request headers last from one download to the next, as X-Custom did above, so only an explicit
  // reset removes what a script has set.
  d.resetHeaders();
  EXPECT_TRUE(d.requestHeaders.empty());
}

TEST_F(DownloaderTest, TheIdentityDoesNotFollowARedirectToAnotherHost) {
  // Declared before the media server because that server's handler holds a reference to it, and
  // must not outlive it.
  HttpTestServer other([](const HttpRequest&) { return Typed("text/plain", "elsewhere"); });
  HttpTestServer media([&](const HttpRequest& r) {
    if (r.path == "/media/away") return HttpReply::Full(302, "", {"Location: " + other.BaseURL() + "/x"});
    if (r.path == "/media/here") return HttpReply::Full(302, "", {"Location: /media/b.txt"});
    return Typed("text/plain", "ok");
  });
  room->serverhttp = media.BaseURL() + "/media/";
  auto& d = roomLoader();
  get(d, 5, media.BaseURL() + "/media/away");
  ASSERT_TRUE(other.WaitForRequests(1));
  EXPECT_FALSE(other.Requests()[0].HasHeader("Userkey"));
  EXPECT_EQ(other.Requests()[0].Header("Origin"), "room") << "the other headers still go";
  get(d, 5, media.BaseURL() + "/media/here");
  ASSERT_TRUE(media.WaitForRequests(3));
  // The media server sees /media/away, /media/here and then /media/b.txt, so index 2 is the
  // request made by following the second redirect.
  EXPECT_EQ(media.Requests()[2].Header("Userkey"), "user-key-1") << "a redirect on the media host keeps it";
}

// Asks HeadersForURL directly, so no server is needed. The whole prefix has to match: the second
// address has the right host but the wrong path, the third the right path but the wrong host.
TEST_F(DownloaderTest, TheServersTokenGoesOnlyUnderAGrantedPrefix) {
  room->keldarToken = "T0K";
  room->keldarTokenPrefixes = {"https://media.example/api/"};
  auto& d = roomLoader();
  d.requestHeaders["X-Keldar-Token"] = "script";
  EXPECT_EQ(d.HeadersForURL("https://media.example/api/x")["X-Keldar-Token"], "T0K");
  // Counting the entries shows that the header is absent altogether: the script's own value is
  // removed, not sent on in place of the server's token.
  EXPECT_EQ(d.HeadersForURL("https://media.example/other").count("X-Keldar-Token"), 0u);
  EXPECT_EQ(d.HeadersForURL("https://evil.example/api/x").count("X-Keldar-Token"), 0u);
}

TEST_F(DownloaderTest, ACrossingGetAndPostEachAnswerTheirOwnSpot) {
  HttpTestServer server([](const HttpRequest& r) {
    // Holding back the GET lets the later POST answer first. If answers were handed out in the
    // order the spots were queued, spot 5 would say "posted".
    if (r.path == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return Typed("text/plain", r.method == "POST" ? "posted" : "got");
  });
  // For spot 5 the stack holds "5:got" and then "text/plain "; SWAP puts the type first, & joins
  // the two, and SAY sends "text/plain 5:got".
  const std::string handler = On("HTTPRECEIVED", "ME \":\" & CONTENTS & TYPE \" \" & SWAP & SAY");
  addSpot(5, handler);
  addSpot(6, handler);
  auto& d = roomLoader();
  get(d, 5, server.BaseURL() + "/slow");
  d.QueueSpot(6, room->roomVisit);
  d.setGetHeaders();
  d.Post(server.BaseURL() + "/fast", fw::Variant(std::string("a=1")), PostOrigin::Outside);
  ASSERT_TRUE(waitSent(2));
  EXPECT_EQ(room->sent, (std::vector<std::string>{"talk text/plain 6:posted", "talk text/plain 5:got"}));
}

TEST_F(DownloaderTest, ErrorsAndPagesReachTheSpotAndAStaleAnswerReachesNoSpot) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/missing") return HttpReply::Full(404, "no");
    if (r.path == "/page") return Typed("text/html; charset=utf-8", "<b>hi</b>");
    // The script both speaks and tries to arm an alarm for spot 5. Speech is allowed to a stale
    // script, the alarm is not, and the spot's ALARM handler would give a fired one away.
    return Typed("text/zirnscript", "\"stale run\" SAY 10 5 SETALARM");
  });
  // This handler is spelled HTTPRECIEVED while other tests use HTTPRECEIVED. Both spellings must
  // fire, so making them uniform would lose a case.
  addSpot(5, On("HTTPERROR", "\"error \" ERRORMSG & SAY") + On("HTTPRECIEVED", "TYPE SAY") +
                 On("ALARM", "\"alarm\" SAY"));
  auto& d = roomLoader();
  get(d, 5, server.BaseURL() + "/missing");
  // Each answer is awaited before the next request goes out, which fixes the order of the lines in
  // room->sent.
  ASSERT_TRUE(waitSent(1));
  get(d, 5, server.BaseURL() + "/page");
  ASSERT_TRUE(waitSent(2));
  ASSERT_TRUE(RunLoopUntil([&] { return !keys->pages.empty(); }, 20000));
  EXPECT_EQ(keys->pages[0], "page|<b>hi</b>|" + server.BaseURL() + "/page");

  get(d, 5, server.BaseURL() + "/script");
  ++room->roomVisit;  // the user left the room before the answer came
  ASSERT_TRUE(waitSent(3));
  // The condition is never true, so the loop runs for its full time and gives an unwanted spot
  // event or alarm the chance to show itself.
  fw::RunLoopUntil([] { return false; }, 200);
  EXPECT_EQ(room->sent[0].rfind("talk error", 0), 0u) << room->sent[0];
  // TYPE is the bare type: the "; charset=utf-8" of the reply is cut off.
  EXPECT_EQ(room->sent[1], "talk text/html");
  EXPECT_EQ(room->sent[2], "talk stale run") << "the script still runs";
  EXPECT_EQ(room->sent.size(), 3u) << "but no spot event fired";
  EXPECT_TRUE(kc().scriptManager->alarms.empty()) << "and it armed no alarm";
}

TEST_F(DownloaderTest, TheUsersScriptRunsReceivedTextUnlessAHandlerTookIt) {
  HttpTestServer server([](const HttpRequest& r) {
    return Typed("text/plain", r.path == "/one" ? "\"ran one\" SAY" : "\"ran two\" SAY");
  });
  auto& d = userLoader();
  d.setGetHeaders();
  d.DownloadPage(server.BaseURL() + "/one", true);
  ASSERT_TRUE(waitSent(1));
  EXPECT_EQ(room->sent[0], "talk ran one");
  EXPECT_EQ(server.Requests()[0].Header("Origin"), "cyborg");

  // The handler takes the text by emptying CONTENTS, which leaves nothing to run as a script.
  // Otherwise "ran two" would follow "took two", and the extra wait below is there to catch it.
  userScript(On("HTTPRECIEVED", "\"took \" FILENAME & SAY \"\" CONTENTS ="));
  d.DownloadPage(server.BaseURL() + "/two", true);
  ASSERT_TRUE(waitSent(2));
  fw::RunLoopUntil([] { return false; }, 200);
  EXPECT_EQ(room->sent, (std::vector<std::string>{"talk ran one", "talk took two"}));
}

namespace {
struct MediaHooks : KeyHooks {
  std::string folder;
  std::vector<std::string> avatars;
  fw::FolderItem MediaFile(TheRoom&, const std::string& name, const std::string& kind) override {
    // The folder for the kind, such as Pictures or Sounds, is made here because the returned item
    // only names a path and the file is written into it later.
    std::filesystem::create_directories(folder + "/" + kind);
    return fw::FolderItem(folder + "/" + kind + "/" + name);
  }
  void CreateAvatarFromFile(const fw::FolderItem& file) override { avatars.push_back(file.NativePath()); }
};

// A file that cannot be opened reads as an empty string, so a missing file fails the comparison
// with its expected bytes instead of throwing.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST_F(DownloaderTest, PicturesAndSoundsAreSavedUnderCheckedNamesInTheMediaFolder) {
  auto media = std::make_shared<MediaHooks>();
  media->folder = FreshFolder("host-media").string();
  hooks = media;
  HostHooks::Install(media);
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/pic.png") return Typed("image/png", "PNGDATA");
    // The name in Content-Disposition takes the place of the one in the address. CON is a reserved
    // device name on Windows even with an extension, so nothing may be saved under it.
    if (r.path == "/bad.png") return HttpReply::Full(200, "X", {"Content-Type: image/png",
                                                                "Content-Disposition: attachment; filename=\"CON.png\""});
    return Typed("audio/wav", "RIFFDATA");
  });
  // Only pic.png is renamed. For other files the condition is false and FILENAME stays as it came,
  // which is why the sound is still saved as ding.wav.
  addSpot(5, On("HTTPRECEIVED", "{ \"renamed.png\" FILENAME = } FILENAME \"pic.png\" == IF"));
  auto& d = roomLoader();
  for (const char* path : {"/pic.png", "/bad.png", "/ding.wav"}) get(d, 5, server.BaseURL() + path);
  ASSERT_TRUE(RunLoopUntil([&] { return std::filesystem::exists(media->folder + "/Sounds/ding.wav"); }, 10000));
  EXPECT_EQ(Slurp(media->folder + "/Pictures/renamed.png"), "PNGDATA") << "FILENAME renames the saved picture";
  EXPECT_FALSE(std::filesystem::exists(media->folder + "/Pictures/pic.png"));
  EXPECT_FALSE(std::filesystem::exists(media->folder + "/Pictures/CON.png"));
  EXPECT_EQ(Slurp(media->folder + "/Sounds/ding.wav"), "RIFFDATA");

  // A refused sound name is logged by its first 64 characters, never half a character.
  std::string wide;
  // This letter takes two bytes in UTF-8, so 64 characters are 128 bytes. A cut counted in bytes
  // would keep only 32 of them, and the check for a 65th shows that the cut is made at all.
  for (int i = 0; i < 70; ++i) wide += "\u00e9";
  std::string first64;
  for (int i = 0; i < 64; ++i) first64 += "\u00e9";
  addSpot(6, On("HTTPRECEIVED", "\"" + wide + ".wav\" FILENAME ="));
  get(d, 6, server.BaseURL() + "/long.wav");
  const auto logged = [](const std::string& text) {
    return std::any_of(Globals::mCrashRing.begin(), Globals::mCrashRing.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  ASSERT_TRUE(RunLoopUntil([&] { return logged("saveSound rejected filename: "); }, 10000));
  EXPECT_TRUE(logged("saveSound rejected filename: " + first64)) << "the name's first 64 characters";
  EXPECT_FALSE(logged(first64 + "\u00e9"));

  // The user's picture becomes props from a file in a folder only the user may enter.
  auto& u = userLoader();
  u.DownloadPage(server.BaseURL() + "/pic.png", true);
  ASSERT_TRUE(RunLoopUntil([&] { return !media->avatars.empty(); }, 10000));
  const std::filesystem::path file = media->avatars[0];
  EXPECT_EQ(file.filename(), "pic.png");
  EXPECT_EQ(Slurp(file.string()), "PNGDATA");
  // lstat does not follow links, so a link to a directory would fail the directory check instead
  // of passing as its target.
  struct stat st {};
  ASSERT_EQ(::lstat(file.parent_path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A temporary folder that cannot be made, or one that is there but not the user's own
// private folder, makes no avatar, and the user is told why in a message box.
TEST_F(DownloaderTest, ATemporaryFolderThatCannotBeHadIsToldAndMakesNoAvatar) {
  auto media = std::make_shared<MediaHooks>();
  media->folder = FreshFolder("host-media-temp").string();
  hooks = media;
  HostHooks::Install(media);
  HttpTestServer server([](const HttpRequest&) { return Typed("image/png", "PNGDATA"); });
  // Copied into a string because a later setenv may invalidate the pointer getenv returned. An
  // unset variable is saved, and put back, as an empty one.
  const std::string savedCache = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
  struct Case {
    const char* name;
    // Receives a path that does not exist yet, so each case decides what stands there: a plain
    // file, or a folder holding the kchat.temp to be refused.
    std::function<void(const std::filesystem::path& cache)> arrange;
    const char* reason;
  } cases[] = {
      {"the cache folder is a file", [](const std::filesystem::path& cache) { std::ofstream(cache.string()) << "x"; },
       "Destination does not exist."},
      {"others may enter it",
       [](const std::filesystem::path& cache) {
         // The mode is set by a separate chmod because create_directories applies the process's
         // umask, which would make the result depend on the machine.
         std::filesystem::create_directories(cache / "kchat.temp");
         ::chmod((cache / "kchat.temp").c_str(), 0755);
       },
       "Access was denied."},
      {"a link to a private folder",
       [](const std::filesystem::path& cache) {
         // The target is a folder of the user's own with mode 0700, so the link itself is the only
         // ground left for refusal.
         std::filesystem::create_directories(cache / "elsewhere");
         ::chmod((cache / "elsewhere").c_str(), 0700);
         std::filesystem::create_directory_symlink(cache / "elsewhere", cache / "kchat.temp");
       },
       "Access was denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path cache = FreshFolder("host-cache") / "cache";
    c.arrange(cache);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::vector<std::string> told;
    fw::MessageBoxTestHook = [&](const std::string& text) {
      told.push_back(text);
      return true;
    };
    auto& u = userLoader();
    u.DownloadPage(server.BaseURL() + "/pic.png", true);
    EXPECT_TRUE(RunLoopUntil([&] { return !told.empty(); }, 10000)) << "the user was not told";
    // The hook holds a reference to told, which ends with this pass of the loop, so it is cleared
    // before the checks that can leave the test early.
    fw::MessageBoxTestHook = nullptr;
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Error creating directory " + (cache / "kchat.temp").string() + "\n\n" + c.reason, 0), 0u)
        << told[0];
    EXPECT_TRUE(media->avatars.empty());
  }
  ::setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
}

// The first answer's roomidscriptlist header, "1,5,12", becomes three entries in roomids. Later
// requests are held against that list: "6" is not in it and sends nothing, while "5" fetches
// defaultscript5.php.
TEST_F(DownloaderTest, TheDefaultScriptAnswerListsTheRoomsThatHaveOne) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/media/defaultscript.php")
      return HttpReply::Full(200, "\"default\" SAY", {"Content-Type: text/zirnscript", "roomidscriptlist: 1,5,12"});
    return Typed("text/zirnscript", "\"room five\" SAY");
  });
  room->serverhttp = server.BaseURL() + "/media/";
  // The hooks the main window installs: a default-script downloader on the room's host.
  auto& media = RoomMediaHooks::Current();
  media.MakeDefaultScriptLoader = [](TheRoom& r) -> std::shared_ptr<HTTPFileManager> {
    auto loader = std::make_shared<defaultScriptDownloader>(&KeldarController::Of(r), true);
    loader->setGetHeaders();
    return loader;
  };
  media.QueueDefaultScript = [](TheRoom& r, HTTPFileManager& loader, int64_t spot, int64_t visit) {
    KeldarController::Of(r).setIsRoomScript(true);
    // The cast relies on the loader having been made by MakeDefaultScriptLoader above, so the two
    // hooks must be installed as a pair.
    static_cast<RoomScriptDownloader&>(loader).QueueSpot(spot, visit);
  };
  room->requestDefaultRoomScript("");
  ASSERT_TRUE(waitSent(1));
  EXPECT_EQ(room->sent[0], "talk default");
  EXPECT_EQ(room->roomids, (std::vector<std::string>{"1", "5", "12"}));
  room->requestDefaultRoomScript("6");
  room->requestDefaultRoomScript("5");
  ASSERT_TRUE(waitSent(2));
  EXPECT_EQ(room->sent[1], "talk room five");
  EXPECT_EQ(server.RequestCount(), 2u) << "room 6 has no default script";
  EXPECT_EQ(server.Requests()[1].path, "/media/defaultscript5.php");
  EXPECT_TRUE(room->roomids.empty()) << "an answer without the list leaves none";
  // The media hooks are reached through a shared object, not through this room, so they are
  // cleared by hand to keep them out of later tests.
  room->defaultScriptLoader.reset();
  RoomMediaHooks::Current().MakeDefaultScriptLoader = nullptr;
  RoomMediaHooks::Current().QueueDefaultScript = nullptr;
}

TEST_F(DownloaderTest, EventsAStaleScriptRaisesInTheRoomNowShownFindItsSpots) {
  HttpTestServer server([](const HttpRequest&) {
    // SETFACE raises FACECHANGE in the shown room at once, so its handler says "Fountain" before
    // the script goes on. The script's own 7 SPOTNAME then finds nothing, because it is still
    // stale, and it says just "after:".
    return Typed("text/zirnscript", "3 SETFACE \"after:\" 7 SPOTNAME & SAY");
  });
  auto me = std::make_shared<UserInfo>();
  me->userid = 5;
  me->parentroom = room.get();
  room->user.push_back(me);
  room->currentUserId = 5;
  room->currentUser = me;
  addSpot(7, On("FACECHANGE", "7 SPOTNAME SAY"))->name = "Fountain";
  auto& d = roomLoader();
  get(d, 5, server.BaseURL() + "/script");
  ++room->roomVisit;  // the answer comes after the user changed rooms
  ASSERT_TRUE(waitSent(2));
  EXPECT_EQ(room->sent, (std::vector<std::string>{"talk Fountain", "talk after:"}))
      << "the face change's handlers run as the shown room's; the stale script stays stale";
  EXPECT_FALSE(kc().staleRun);
}

TEST_F(DownloaderTest, ProgressReachesOnlyTheSpotWhoseTransferMoves) {
  // Large enough to arrive in several pieces, so that progress is reported while the transfer is
  // still under way.
  const std::string big(300000, 'x');
  HttpTestServer server([&](const HttpRequest& r) { return Typed("text/plain", r.path == "/big" ? big : "small"); });
  const std::string handlers =
      On("HTTPRECEIVEPROGRESS", "{ \"recv \" ME & SAY } BYTESRECEIVED 0 > TOTALBYTES 0 >= AND IF") +
      On("HTTPRECEIVED", "\"done \" ME & SAY");
  addSpot(5, handlers);
  addSpot(6, handlers);
  auto& d = roomLoader();
  get(d, 5, server.BaseURL() + "/big");
  get(d, 6, server.BaseURL() + "/small");
  ASSERT_TRUE(RunLoopUntil([&] {
    return std::find(room->sent.begin(), room->sent.end(), "talk done 6") != room->sent.end();
  }, 10000));
  // How often progress is reported depends on how the data arrives, so spot 5's lines need only be
  // more than none, and spot 6 may have some or none. Everything else must be exactly the two
  // "done" lines, in order.
  int recv5 = 0;
  std::vector<std::string> others;
  for (const auto& t : room->sent) {
    if (t == "talk recv 5") ++recv5;
    else if (t != "talk recv 6") others.push_back(t);
  }
  EXPECT_GT(recv5, 0) << "the big page's progress reaches the spot that asked for it";
  EXPECT_EQ(others, (std::vector<std::string>{"talk done 5", "talk done 6"}));
}
