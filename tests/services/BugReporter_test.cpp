// Bug reports: the payload, the pending files, the upload against a loopback TLS support
// service and its reply table, the debug access codes, and the report dialog.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "net/HTTP11Socket.h"
#include "net/TransferHooks.h"
#include "platform/base/TextEncoding.h"
#include "platform/data/DateTime.h"
#include "platform/data/JSONItem.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "services/reports/BugReporter.h"
#include "services/reports/BugReporterSocket.h"
#include "services/reports/DebugAuth.h"
#include "services/reports/ReportBugDialog.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"

namespace fs = std::filesystem;

namespace {

// 2024-03-05 14:07:09 on the local clock.
double fixedNow() { return fw::DateTime(2024, 3, 5, 14, 7, 9).SecondsFrom1970(); }

// Reads the file as raw bytes. A path that cannot be opened gives an empty string, so a test that
// must tell an absent file from an empty one checks existence separately.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The unnamed stream empties any earlier content and is flushed and closed at the end of the
// statement, so the bytes can be read back straight away. The parent folder has to exist: ofstream
// does not make it.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The folder's entry names, subfolders included, sorted because directory_iterator promises no
// order. A folder that does not exist gives an empty list instead of the exception the iterator
// would throw.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  if (fs::exists(folder))
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Replaces the reporter's process-wide hooks (clock, shown address, service base, extra CA file,
// room notices) and its data folder for one test. All of it is static state, so whatever SetUp
// changes has a counterpart in TearDown; a hook added to one belongs in the other too.
class ReportsTest : public testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    data = kc_test::FreshFolder("reports");
    keptData = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(data.string());
    // A clock that stands still makes the time in the payload and the names of the pending files
    // predictable: reports stored under it share the stem 2024-03-05_14-07-09.
    BugReporter::NowSeconds = fixedNow;
    // Reads the member at call time, so a test changes the address by assigning to shown. The
    // lambda holds this, and TearDown must replace it before the fixture is gone.
    BugReporter::ShownAddress = [this] { return shown; };
    keptBase = TransferHooks::supportServiceBase;
    keptCA = HTTP11Socket::sExtraCAFile;
    // The loopback servers use certificates made for the tests; without this CA file the client
    // would have no ground to accept them and every upload over TLS would end as a transport
    // error.
    HTTP11Socket::sExtraCAFile = kc_test::TestCerts().caFile;
    keptLog = TransferHooks::RoomLogMsg;
    TransferHooks::RoomLogMsg = [this](const std::string& text, fw::Color c) {
      char hex[8];
      // A notice is kept as its text plus the colour, so one string comparison checks both: red
      // 204, green 0, blue 0 becomes " #CC0000". Six digits and the closing zero byte take seven
      // of the eight chars.
      std::snprintf(hex, sizeof hex, "%02X%02X%02X", c.red, c.green, c.blue);
      notices.push_back(text + " #" + hex);
    };
    Pref::UserKey.clear();
  }
  void TearDown() override {
    // An upload a failed test left in flight holds itself: closed here, it raises nothing into
    // the next test's notices.
    for (const auto& sender : BugReporter::mPendingSenders) sender->Close();
    BugReporter::mPendingSenders.clear();
    BugReporter::NowSeconds = [] { return fw::DateTime::Now().SecondsFrom1970(); };
    // The hooks that captured this are replaced here, since a later call through them would reach
    // a destroyed fixture.
    BugReporter::ShownAddress = [] { return std::string(); };
    Globals::App.UserSupport = keptData;
    TransferHooks::supportServiceBase = keptBase;
    HTTP11Socket::sExtraCAFile = keptCA;
    TransferHooks::RoomLogMsg = keptLog;
    Pref::UserKey.clear();
  }
  // Names the folder without making it, so a test can check whether the reporter created it.
  fs::path pending() const { return data / "pending_reports"; }
  // A support service over TLS on loopback answering every report with the status and body.
  void serve(int status, const std::string& body) {
    // The handler outlives this call, so it copies the status and the body. The new server is up
    // before the assignment destroys the previous one, and the base address is then moved to it; a
    // test may therefore call serve again for another reply.
    server = std::make_unique<kc_test::HttpTestServer>(
        [status, body](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(status, body); }, true,
        kc_test::TestCerts().serverCert, kc_test::TestCerts().serverKey);
    TransferHooks::supportServiceBase = server->BaseURL() + "/";
  }
  // Runs the event loop until no upload is listed any more, for at most 20 seconds, and tells
  // whether that happened. A list that is empty from the start also counts, so tests about what
  // arrived wait for the requests first.
  bool settled() {
    return kc_test::RunLoopUntil([] { return BugReporter::mPendingSenders.empty(); }, 20000);
  }

  fs::path data;
  fw::FolderItem keptData;
  std::string keptBase, keptCA, shown;
  std::function<void(const std::string&, fw::Color)> keptLog;
  std::vector<std::string> notices;
  std::unique_ptr<kc_test::HttpTestServer> server;
};

// Compares the whole JSON text and not the parsed members, which pins their order and the presence
// of the empty ones as well.
TEST_F(ReportsTest, ThePayloadOfEachCallerHoldsTheTwelveMembersInOrder) {
  const fw::DateTime at = fw::DateTime::FromSecondsFrom1970(fixedNow());
  // Built with the same date and time formatting from the same fixed clock, so the expectation
  // holds whatever short format the platform uses.
  const std::string ts = at.ShortDate() + " " + at.ShortTime();
  // The expected text is head, kind, common and a tail. The common part begins with the quote that
  // closes the type and stops inside the ts string, which the first quote of each tail closes.
  const std::string head = R"j({"type":")j";
  const std::string common = R"j(","version":"5.0.311.4","os":"Linux x64","brand":"stock","ua":"KeldarChat/5.0.3114 (Linux) gzip","ts":")j" + ts;
  struct Case {
    // The values follow the order kind, summary, repro, email, attach the log, stack, exception,
    // log. Stack comes before exception here but after it in the payload, so the two are easy to
    // swap. In the raw strings \n is a backslash and an n, the JSON escape of the real line feed
    // in the report.
    BugReporter::Report r;
    std::string json;
  } cases[] = {
      {{"user", "It froze", "  1. open\n2. wait ", "me@example.org", false, "", "", ""},
       head + "user" + common +
           R"j(","summary":"It froze","repro":"  1. open\n2. wait ","email":"me@example.org","exception":"","stack":"","log":""})j"},
      {{"crash", "NilObjectException (0): boom", "", "", false, "at Main.Paint", "NilObjectException (0): boom", ""},
       head + "crash" + common +
           R"j(","summary":"NilObjectException (0): boom","repro":"","email":"","exception":"NilObjectException (0): boom","stack":"at Main.Paint","log":""})j"},
      {{"crash", "Auto-detected unexpected shutdown (prior session)", "", "", false, "", "", "[12:00:00.000] [BOO] up"},
       head + "crash" + common +
           R"j(","summary":"Auto-detected unexpected shutdown (prior session)","repro":"","email":"","exception":"","stack":"","log":"[12:00:00.000] [BOO] up"})j"},
  };
  for (const auto& c : cases) EXPECT_EQ(BugReporter::BuildPayloadJSON(c.r), c.json) << c.r.kind;
}

TEST_F(ReportsTest, ValidUTF8ConvertsADeclaredEncodingAndRepairsBrokenBytes) {
  const auto latin = fw::TextEncoding::WindowsLatin1();
  // With an encoding given, the bytes are converted from it: in Windows Latin 1, E9 is é and 80 is
  // the euro sign.
  EXPECT_EQ(BugReporter::ValidUTF8("caf\xE9 \x80", &latin), "café €");
  // Without an encoding the text is taken as UTF-8. E2 82 begins a three-byte character that the A
  // cuts short, and both bytes become a U+FFFD of their own while the A survives. The literal is
  // split because A is a hex digit and would join the escape.
  EXPECT_EQ(BugReporter::ValidUTF8("\xE2\x82" "A"), "\xEF\xBF\xBD\xEF\xBF\xBD" "A");
  EXPECT_EQ(BugReporter::ValidUTF8(""), "");
}

// The census goes in only for a user report that asks for the log and gives none; what
// leaves is redacted even while a console shows everything.
TEST_F(ReportsTest, TheAttachedLogTakesACensusOnlyForAUserReportAndNeverCarriesChatOrPasswords) {
  auto keptOn = Globals::MainDebugEnabled;
  Globals::MainDebugEnabled = [] { return true; };
  // Two lines for the redaction to catch: chat text in a ROOM line and a password in a NET line.
  Globals::AppendCrashLog("ROOM", "say: meet me at the usual place");
  Globals::AppendCrashLog("NET", "login password=hunter2 sent");
  // Builds the payload and reads its log member back through the parser, so the checks see the
  // text that would leave and not the console's copy.
  const auto logOf = [](const BugReporter::Report& r) {
    return fw::JSONItem::Parse(BugReporter::BuildPayloadJSON(r)).Value("log").StringValue();
  };
  // A plain address is refused before any connection: only the census matters here.
  TransferHooks::supportServiceBase = "http://127.0.0.1:9/";
  BugReporter::Report user {"user", "x", "", "", true, "", "", ""};
  // The send comes before logOf, so the census is already in the console's lines when the payload
  // is built from them.
  BugReporter::SendReport(user);
  const std::string log = logOf(user);
  EXPECT_NE(log.find("[CENSUS]"), std::string::npos);
  EXPECT_EQ(log.find("usual place"), std::string::npos);
  EXPECT_EQ(log.find("hunter2"), std::string::npos);
  // Redaction works on the outgoing copy: the stored lines keep the chat text for the console.
  EXPECT_NE(Globals::DumpCrashLog().find("usual place"), std::string::npos) << "the console itself still shows it";

  // A census again would add a line or fold into the first one's count.
  const auto censusLines = [] {
    // Joins all console lines that hold a census. With line feeds at 10 and 30 around the match,
    // the piece starts at 11 and is 20 long, its own line feed included. On the very first line
    // rfind gives npos, and npos + 1 wraps to 0, the start of the text.
    std::string out, ring = Globals::DumpCrashLog();
    for (size_t at = ring.find("[CENSUS]"); at != std::string::npos; at = ring.find("[CENSUS]", at + 1))
      out += ring.substr(ring.rfind('\n', at) + 1, ring.find('\n', at) - ring.rfind('\n', at)) + "|";
    return out;
  };
  const std::string before = censusLines();
  // Both reports ask for the log. The first is refused a census for its kind, the second because
  // it brings a log of its own.
  BugReporter::SendReport({"crash-with-note", "x", "", "", true, "", "", ""});
  BugReporter::SendReport({"user", "x", "", "", true, "", "", "given log"});
  EXPECT_EQ(censusLines(), before) << "no census for a note or a given log";
  // A log handed in by the caller passes through the same redaction as the console's lines, here
  // for chat after "say:" and a password after "pwd:".
  const std::string given = logOf({"crash", "x", "", "", false, "", "", "[1] [ROOM] say: hi there\n[2] pwd: secret1"});
  EXPECT_EQ(given.find("hi there"), std::string::npos);
  EXPECT_EQ(given.find("secret1"), std::string::npos);
  Globals::MainDebugEnabled = keptOn;
  BugReporter::mPendingSenders.clear();
}

// Three reports within one second must not overwrite each other: the first takes the plain stem,
// the next ones add -1 and -2.
TEST_F(ReportsTest, PendingFilesTakeTheStemThenNumberedNamesAndArePrivate) {
  const auto first = BugReporter::PersistPending("{}");
  const auto second = BugReporter::PersistPending("{}");
  const auto third = BugReporter::PersistPending("{\"a\":1}");
  ASSERT_TRUE(first && second && third);
  // The sorted list puts the plain stem last, because '-' comes before '.' in byte order.
  EXPECT_EQ(names(pending()), (std::vector<std::string> {"2024-03-05_14-07-09-1.json", "2024-03-05_14-07-09-2.json",
                                                         "2024-03-05_14-07-09.json"}));
  // The returned item must point at the file just written. The third body differs from the other
  // two, so a wrong item would show.
  EXPECT_EQ(readFile(third.NativePath()), "{\"a\":1}");
  struct stat st {};
  ASSERT_EQ(stat(first.NativePath().c_str(), &st), 0);
  // The mask leaves the permission bits and drops the file type. 0600 lets the owner alone read a
  // report, which can hold an e-mail address and a log.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The stem, -1 and -2 exist already; the numbers 3 to 100 add 98 files, and 3 + 98 makes the 101
  // names that can be tried.
  for (int n = 3; n <= 100; ++n) writeFile(pending() / ("2024-03-05_14-07-09-" + std::to_string(n) + ".json"), "{}");
  EXPECT_FALSE(BugReporter::PersistPending("{}")) << "all 101 names taken";
  // With no data folder at all there is nowhere to write, and the answer is an empty item instead
  // of an exception.
  Globals::App.UserSupport = fw::FolderItem();
  EXPECT_FALSE(BugReporter::PersistPending("{}"));
}

TEST_F(ReportsTest, TheStartUpPassDropsStaleEmptyAndBrokenFilesAndSendsTheRestSilently) {
  serve(200, "");
  EXPECT_NO_THROW(BugReporter::FlushPendingOnStartup());
  EXPECT_FALSE(fs::exists(pending())) << "the pass makes no folder";
  // A folder whose name ends in .json must be passed over, neither read as a report nor deleted.
  fs::create_directories(pending() / "folder.json");
  // The clock is read between two seconds, and the files' times keep their fractions.
  BugReporter::NowSeconds = [] { return fixedNow() + 0.5; };
  // The same moment as the hook's, from which the ages are counted back. Seven days are 7 * 86400
  // = 604800 seconds: a report of exactly that age is still sent, one a second or a quarter of a
  // second older is dropped. b.JSON shows that the case of the extension does not matter,
  // d.json.bak that it must come last.
  const double now = fixedNow() + 0.5;
  struct File {
    std::string name, content;
    double age;
    bool kept;  // on disk after the pass and its replies
  } files[] = {{"a.json", "{\"n\":1}", 604800, false}, {"b.JSON", "{\"n\":2}", 10, false},
               {"c.json", "{\"n\":3}", 0, false},       {"old.json", "{}", 604801, false},
               {"older.json", "{}", 604800.25, false},
               {"empty.json", "", 0, false},            {"broken.json", "{nope", 0, false},
               {"d.json.bak", "{}", 0, true}};
  for (const auto& f : files) {
    writeFile(pending() / f.name, f.content);
    const double m = now - f.age;
    // Leaves the access time alone and splits the modification time into seconds and nanoseconds.
    // For the age 604800.25, a clock ending in .5 gives a time ending in .25, so 250000000 ns. Cut
    // to whole seconds, the two times would lie exactly 604800 apart and the stale file would look
    // young enough.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(m), long((m - double(time_t(m))) * 1e9)}};
    ASSERT_EQ(utimensat(AT_FDCWD, (pending() / f.name).c_str(), times, 0), 0);
  }
  BugReporter::FlushPendingOnStartup();
  // Three requests are a, b and c. Their files go once the replies are handled, so the folder is
  // looked at after settled().
  ASSERT_TRUE(server->WaitForRequests(3));
  ASSERT_TRUE(settled());
  std::vector<std::string> bodies;
  for (const auto& r : server->Requests()) bodies.push_back(r.body);
  // The uploads may arrive in any order.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string> {"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}));
  EXPECT_EQ(names(pending()), (std::vector<std::string> {"d.json.bak", "folder.json"}));
  EXPECT_TRUE(notices.empty()) << "silent uploads show nothing";
  // A silent pass still leaves its trace in the console log, with the name of the dropped file.
  const std::string ring = Globals::DumpCrashLog();
  for (const char* name : {"old.json", "older.json"})
    EXPECT_NE(ring.find(std::string("BugReporter: pending report older than 7 days dropped: ") + name),
              std::string::npos)
        << name;
  EXPECT_NE(ring.find("BugReporter: pending report is not valid JSON, dropped: broken.json"), std::string::npos);
}

TEST_F(ReportsTest, TheRequestCarriesTheHeadersAndTheBodyUnchanged) {
  serve(200, "");
  Pref::UserKey = "k-123";
  shown = "keldar://lobby.example:9998/7";
  BugReporter::SendReport({"user", "It froze", "", "", false, "", "", ""});
  // The count covers the server's whole life, which is why the second half of the test waits for 2
  // and reads index 1.
  ASSERT_TRUE(server->WaitForRequests(1));
  ASSERT_TRUE(settled());
  const auto r = server->Requests().front();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/support/submitreport.php");
  EXPECT_EQ(r.Header("User-Agent"), "KeldarChat/5.0.3114 (Linux) gzip");
  EXPECT_EQ(r.Header("Connection"), "close");
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  EXPECT_EQ(r.Header("Userkey"), "k-123");
  EXPECT_EQ(r.Header("Keldar-Address"), "keldar://lobby.example:9998/7");
  // The body travels uncompressed, although the User-Agent text contains the word gzip.
  EXPECT_FALSE(r.HasHeader("Content-Encoding"));
  EXPECT_EQ(fw::JSONItem::Parse(r.body).Value("summary").StringValue(), "It froze");

  // With no key and no address, the two headers must be left out altogether, not sent with empty
  // values.
  Pref::UserKey.clear();
  shown.clear();
  BugReporter::SendReport({"user", "Again", "", "", false, "", "", ""});
  ASSERT_TRUE(server->WaitForRequests(2));
  ASSERT_TRUE(settled());
  EXPECT_FALSE(server->Requests()[1].HasHeader("Userkey"));
  EXPECT_FALSE(server->Requests()[1].HasHeader("Keldar-Address"));
}

// The table pins these rules: a 200 removes the file unless its body says ok is false, a 4xx
// removes it except 408 and 429, and the other statuses keep it for a later try. A silent upload
// shows no notice, with one exception: a 200 that reports a block.
TEST_F(ReportsTest, TheReplyDecidesTheFileAndTheNotice) {
  const std::string red = " #CC0000", green = " #008800";
  const std::string failure = Strings::reportbug_failure(), rejected = Strings::reportbug_rejected();
  // The two 200 rows with "blocked" differ in more than letter case. The compact text in capitals
  // counts as a block and outweighs ok being false; with a space after the colon the reply passes
  // as a plain success. Under a 403 the word changes nothing.
  struct Case {
    int status;
    std::string body;
    bool silent, kept;
    std::string notice;  // "" for none
  } cases[] = {
      {200, "", false, false, Strings::reportbug_success() + green},
      {200, R"({"ok":false})", false, true, failure + " (HTTP 200)" + red},
      {200, R"({"blocked": true})", false, false, Strings::reportbug_success() + green},
      {200, R"({"BLOCKED":TRUE,"ok":false})", true, false, Strings::reportbug_blocked() + red},
      {403, R"({"blocked":true})", false, false, rejected + " (HTTP 403)" + red},
      {400, "", false, false, rejected + " (HTTP 400)" + red},
      {404, "", true, false, ""},
      {413, "", false, false, rejected + " (HTTP 413)" + red},
      {499, "", false, false, rejected + " (HTTP 499)" + red},
      {408, "", false, true, failure + " (HTTP 408)" + red},
      {429, "", false, true, failure + " (HTTP 429)" + red},
      {500, "", false, true, failure + " (HTTP 500)" + red},
      {503, "", true, true, ""},
      {201, "", false, true, failure + " (HTTP 201)" + red},
      {204, "", false, true, failure + " (HTTP 204)" + red},
      {302, "", false, true, failure + red},  // a redirect with no Location fails as a transport error
  };
  for (const auto& c : cases) {
    serve(c.status, c.body);
    notices.clear();
    // The file is stored first and handed to the upload, so what the reply does to it can be seen
    // on disk.
    auto file = BugReporter::PersistPending("{}");
    ASSERT_TRUE(file);
    BugReporter::DispatchPost("{}", file, c.silent);
    ASSERT_TRUE(settled()) << c.status;
    EXPECT_EQ(file.Exists(), c.kept) << c.status << " " << c.body;
    // Comparing the whole list also catches a second notice for the same reply.
    EXPECT_EQ(notices, c.notice.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.notice})
        << c.status << " " << c.body;
    // The clock stands still, so a kept file would push the next case to a numbered name.
    file.Delete();
  }
}

TEST_F(ReportsTest, TheLogCutsALongBodyAndATransportErrorKeepsTheFile) {
  // Of the 1000 bytes the log keeps the first 200: all 150 of the a's and 50 of the b's.
  serve(500, std::string(150, 'a') + std::string(850, 'b'));
  BugReporter::DispatchPost("{}", BugReporter::PersistPending("{}"), true);
  ASSERT_TRUE(settled());
  EXPECT_NE(Globals::DumpCrashLog().find("BugReporter POST failed status=500 body=" + std::string(150, 'a') +
                                          std::string(50, 'b') + " \u2014 report kept pending"),
            std::string::npos);

  // The base address still names the closed port, so the connection itself fails and no HTTP
  // status exists.
  server.reset();  // nothing listens at the address any more
  const auto file = BugReporter::PersistPending("{\"x\":1}");
  BugReporter::DispatchPost("{\"x\":1}", file, false);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(file.Exists());
  // Without a reply the notice is the bare failure text, with no "(HTTP ...)" part.
  EXPECT_EQ(notices, std::vector<std::string> {Strings::reportbug_failure() + " #CC0000"});
  EXPECT_NE(Globals::DumpCrashLog().find("BugReporter transport error code="), std::string::npos);
}

TEST_F(ReportsTest, PlainHttpIsNeverUsedAndTheFileIsKept) {
  // Given a handler and nothing else, the server speaks plain HTTP. It would answer 200, so a kept
  // file shows that the reporter refused the address and not that the service failed.
  kc_test::HttpTestServer plain([](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(200, ""); });
  TransferHooks::supportServiceBase = plain.BaseURL() + "/";
  const auto file = BugReporter::PersistPending("{}");
  BugReporter::DispatchPost("{}", file, false);
  // The refusal happens inside DispatchPost, so there is no upload to wait for.
  EXPECT_TRUE(BugReporter::mPendingSenders.empty());
  EXPECT_TRUE(file.Exists());
  EXPECT_TRUE(plain.Requests().empty());
}

// ---- debug access codes

class CodesTest : public testing::Test {
protected:
  // Gives each test a known master code, a clock of its own and an empty stored document. The
  // sources are copied before Install() runs, so TearDown brings back what stood there earlier.
  void SetUp() override {
    keptMaster = DebugAuth::masterCode;
    DebugAuth::masterCode = "abcde-fg-1234-ABCDEFGHijklmnop";
    DebugAuth::Now = [this] { return now; };
    for (auto& s : keptSources) s.clear();
    for (int i = 0; i < 3; ++i) keptSources[i] = TransferHooks::debugCodeSources[i];
    DebugAuth::Install();
    Pref::debugAuthCacheJSON.clear();
    Pref::debugAuthCacheTime = 0;
  }
  void TearDown() override {
    DebugAuth::masterCode = keptMaster;
    DebugAuth::Now = [] { return fw::DateTime::Now().SecondsFrom1970(); };
    for (int i = 0; i < 3; ++i) TransferHooks::debugCodeSources[i] = keptSources[i];
    DebugAuth::mFetchers.clear();
    // A flag left set by a test that stopped early would keep the next test's refresh from
    // starting, since one refresh runs at a time.
    DebugAuth::mFetchInProgress = false;
    Pref::debugAuthCacheJSON.clear();
    Pref::debugAuthCacheTime = 0;
  }
  // Now is 2026-03-20 noon on the local clock.
  double now = fw::DateTime(2026, 3, 20, 12, 0, 0).SecondsFrom1970();
  std::string keptMaster, keptSources[3];
};

TEST_F(CodesTest, CodesPassByTheStoredDocumentAndItsDates) {
  // A feature's list may hold plain strings or objects with a code and an optional last day. The
  // odd entries are there on purpose: a code listed twice, a date without zeros, a code with
  // spaces and a nested list.
  Pref::debugAuthCacheJSON = R"({"master":["boss"],"beta":[{"code":"tester","until":"2026-03-20"}],)"
                             R"("cvdb":[{"code":"old","until":"2026-03-19"},{"code":"twice","until":"2026-03-19"},)"
                             R"({"code":"twice"},{"code":"nozero","until":"2026-3-5"}," spaced ",["nested"]]})";
  // Ten seconds old is fresh, so the checks below judge this document and start no download.
  Pref::debugAuthCacheTime = int64_t(now) - 10;
  // Grade 2 is the built-in code or the document's master list, for whatever feature; 1 is the
  // feature's own list; 0 is a refusal. The last day counts: until 2026-03-20 passes on that day,
  // 2026-03-19 does not. An expired entry does not end the search, so "twice" passes by its second
  // one.
  struct Case {
    std::string feature, code;
    int64_t grade;
  } cases[] = {{"cvdb", "", 0},      {"cvdb", " \t\n", 0},   {"cvdb", "  ABCDE-fg-1234-abcdefghIJKLMNOP ", 2},
               {"cvdb", "boss", 2},  {"beta", "BOSS", 2},     {"beta", "tester", 1},
               {"cvdb", "tester", 0}, {"cvdb", "old", 0},     {"cvdb", "twice", 1},
               {"cvdb", "nozero", 1}, {"cvdb", "spaced", 0},  {"cvdb", " spaced ", 0},
               {"cvdb", "nested", 0}, {"cvdb", "nobody", 0}};
  // The typed code is trimmed and its case ignored, but the stored one is not trimmed, so " spaced
  // " cannot be matched. Dates compare as text: "2026-3-5" against "2026-03-20" differs first at
  // '3' and '0', which makes it the later one, and "nozero" passes.
  for (const auto& c : cases) EXPECT_EQ(DebugAuth::CheckCode(c.feature, c.code), c.grade) << c.feature << " '" << c.code << "'";
  EXPECT_FALSE(DebugAuth::mFetchInProgress) << "a fresh copy is not fetched again";
  DebugAuth::masterCode.clear();  // no master code built in: only the document decides
  EXPECT_EQ(DebugAuth::CheckCode("cvdb", "abcde-fg-1234-ABCDEFGHijklmnop"), 0);
  EXPECT_EQ(DebugAuth::CheckCode("cvdb", "boss"), 2);
  // A document that does not parse grants nothing, not even the code accepted a moment before, and
  // raises no exception.
  Pref::debugAuthCacheJSON = "{broken";
  EXPECT_EQ(DebugAuth::CheckCode("cvdb", "boss"), 0);
  EXPECT_EQ(DebugAuth::TodayISO(), "2026-03-20");
}

TEST_F(CodesTest, ARefreshAsksTheSourcesInTurnAndKeepsTheFirstValidDocument) {
  const std::string good = R"({"cvdb":["late"]})";
  struct Source {
    int status;
    std::string body;
  };
  // Starts one server for each answer and points the source of the same index at it. There are
  // three sources, so at most three answers fit. The servers live as long as the returned vector,
  // and the caller must hold it until the refresh is over.
  const auto sources = [&](std::vector<Source> answers) {
    std::vector<std::unique_ptr<kc_test::HttpTestServer>> out;
    for (size_t i = 0; i < answers.size(); ++i) {
      const Source a = answers[i];
      out.push_back(std::make_unique<kc_test::HttpTestServer>(
          [a](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(a.status, a.body); }));
      TransferHooks::debugCodeSources[i] = out.back()->BaseURL() + "/";
    }
    return out;
  };
  {
    // The first source fails by status and the second by its empty body, so the third has to be
    // reached. The stored time is 0, which makes the check start the refresh.
    auto s = sources({{500, ""}, {200, ""}, {200, good}});
    EXPECT_EQ(DebugAuth::CheckCode("cvdb", "late"), 0) << "judged on the copy held now";
    ASSERT_TRUE(kc_test::RunLoopUntil([] { return !DebugAuth::mFetchInProgress; }));
    EXPECT_EQ(Pref::debugAuthCacheJSON, good);
    EXPECT_EQ(Pref::debugAuthCacheTime, int64_t(now));
    EXPECT_EQ(DebugAuth::CheckCode("cvdb", "late"), 1);
    EXPECT_EQ(s[0]->Requests().front().path, "/varu/codes.json");
    EXPECT_EQ(s[0]->Requests().front().Header("User-Agent"), Globals::UserAgent());
  }
  struct Age {
    int64_t seconds;
    bool fetched;
  } ages[] = {{3599, false}, {3600, true}, {-5, true}};
  // The copy lasts an hour: at 3599 seconds it is fresh, at 3600 it is not. An age of -5 means a
  // stored time in the future, as after the clock was set back, and that is fetched again too.
  // When nothing is fetched the wait ends at once.
  for (const auto& a : ages) {
    auto s = sources({{200, good}});
    Pref::debugAuthCacheTime = int64_t(now) - a.seconds;
    DebugAuth::EnsureFresh();
    ASSERT_TRUE(kc_test::RunLoopUntil([] { return !DebugAuth::mFetchInProgress; }));
    EXPECT_EQ(s[0]->Requests().size(), a.fetched ? 1u : 0u) << a.seconds;
  }
  {
    Pref::debugAuthCacheTime = 1;
    // Three ways to be refused: valid JSON with none of the known lists, an error status, and a
    // master member that is an object instead of a list.
    auto s = sources({{200, R"({"other":[]})"}, {400, "no"}, {200, R"({"master":{}})"}});
    DebugAuth::EnsureFresh();
    DebugAuth::EnsureFresh();  // one refresh at a time
    ASSERT_TRUE(kc_test::RunLoopUntil([] { return !DebugAuth::mFetchInProgress; }));
    EXPECT_EQ(Pref::debugAuthCacheJSON, good) << "all three failed: the old copy stays";
    // The old time stays along with the old copy, so the document still counts as stale and a
    // later check can try again.
    EXPECT_EQ(Pref::debugAuthCacheTime, 1);
    EXPECT_EQ(s[0]->Requests().size(), 1u);
    EXPECT_TRUE(DebugAuth::mFetchers.empty());
  }
}

// ---- the dialog

class ReportDialogTest : public ReportsTest {
protected:
  void SetUp() override {
    ReportsTest::SetUp();
    serve(200, "");
    // Answers the dialog's message boxes and records their text; a real box would wait for a
    // click.
    fw::MessageBoxTestHook = [this](const std::string& text) {
      boxes.push_back(text);
      return true;
    };
  }
  void TearDown() override {
    fw::MessageBoxTestHook = nullptr;
    if (auto d = ReportBugDialog::IfOpen()) d->Close();
    // A crash left behind here would be picked up by the dialog of the next test and turn its
    // report into a crash note.
    Globals::pendingCrashSummary.clear();
    Globals::pendingCrashStack.clear();
    Globals::pendingCrashException.clear();
    ReportsTest::TearDown();
  }
  std::shared_ptr<ReportBugDialog> open() {
    auto d = ReportBugDialog::Instance();
    d->Show();
    // The window appears through the event loop, so it has to run before fields and buttons are
    // used.
    kc_test::RunLoopUntil([&] { return d->OnScreen(); }, 10000);
    return d;
  }
  // The body of the newest request, parsed. It waits for the first request since the server
  // started, so it fits a test that sends one report.
  fw::JSONItem sent() {
    EXPECT_TRUE(server->WaitForRequests(1));
    settled();
    return fw::JSONItem::Parse(server->Requests().back().body);
  }
  std::vector<std::string> boxes;
};

TEST_F(ReportDialogTest, APendingCrashIsTakenAtOpenAndGoesOutWithTheNote) {
  // Set before open(), because the dialog takes the crash over when it is made and empties these
  // globals, so the same crash cannot go out with a second report.
  Globals::pendingCrashSummary = "NilObjectException (0): boom";
  Globals::pendingCrashStack = "at Main.Paint";
  Globals::pendingCrashException = "NilObjectException";
  auto d = open();
  EXPECT_EQ(ReportBugDialog::Instance(), d) << "one dialog";
  EXPECT_TRUE(Globals::pendingCrashSummary.empty() && Globals::pendingCrashStack.empty() &&
              Globals::pendingCrashException.empty());
  EXPECT_EQ(d->txtSummary()->Text(), "NilObjectException (0): boom");
  EXPECT_EQ(d->Width(), 520);
  EXPECT_EQ(d->Height(), 482);
  // The spaces show which fields are trimmed: summary and e-mail are, while the steps keep theirs
  // because their layout may matter.
  d->txtSummary()->SetText("  It broke while I painted  ");
  d->txtRepro()->SetText("  paint, then undo ");
  d->txtEmail()->SetText(" me@example.org ");
  d->chkIncludeLog()->SetValue(false);
  // Character 13 is Return, which sends just as the button does.
  EXPECT_TRUE(Globals::DialogKey(d.get(), std::string(1, char(13))));
  EXPECT_TRUE(d->IsClosed());
  const auto j = sent();
  EXPECT_EQ(j.Value("type").StringValue(), "crash-with-note");
  EXPECT_EQ(j.Value("summary").StringValue(), "It broke while I painted");
  EXPECT_EQ(j.Value("repro").StringValue(), "  paint, then undo ");
  EXPECT_EQ(j.Value("email").StringValue(), "me@example.org");
  EXPECT_EQ(j.Value("stack").StringValue(), "at Main.Paint");
  EXPECT_EQ(j.Value("exception").StringValue(), "NilObjectException");
  EXPECT_EQ(j.Value("log").StringValue(), "");
}

TEST_F(ReportDialogTest, AnEmptySummaryIsRefusedAndEscapeSendsNothing) {
  auto d = open();
  // Spaces and a tab count as empty: the box appears and the dialog stays open for another try.
  d->txtSummary()->SetText(" \t ");
  d->btnSend()->Push();
  EXPECT_EQ(boxes, std::vector<std::string> {Strings::reportbug_summary_required()});
  EXPECT_FALSE(d->IsClosed());
  // Character 27 is Escape. It closes the dialog and leaves neither an upload nor a stored file.
  EXPECT_TRUE(Globals::DialogKey(d.get(), std::string(1, char(27))));
  EXPECT_TRUE(d->IsClosed());
  EXPECT_TRUE(BugReporter::mPendingSenders.empty());
  EXPECT_FALSE(fs::exists(pending()));

  auto again = open();
  // A closed dialog is not used again. The test still holds the old one, so the new one cannot
  // happen to get the same address.
  EXPECT_NE(again, d);
  again->txtSummary()->SetText("Plain");
  again->btnSend()->Push();
  // With no crash waiting, the kind is that of a plain user report.
  EXPECT_EQ(sent().Value("type").StringValue(), "user");
}

// The beta hint under the fields is drawn in the theme's text colour, as every label of
// the dialog, in the light theme and in the dark one: never in a blue of its own.
TEST_F(ReportDialogTest, TheBetaHintTakesTheThemesTextColour) {
  const std::string saved = Theme::Current();
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  for (const char* theme : {"classic", "dark"}) {
    SCOPED_TRACE(theme);
    Theme::SetTheme(theme);
    // Read after the switch, so it is the colour of the theme under test.
    const fw::Color text = Theme::GetColor("text_primary");
    auto d = open();
    std::optional<kc_test::XObserver::WindowId> id;
    // The window is looked up by process and title, and the lookup stores its id. It is repeated
    // because the window may be mapped some time after Show().
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), d->Title())).has_value(); }, 10000));
    auto hint = d->lblBetaHint();
    const int left = int(hint->Left()), top = int(hint->Top()), w = int(hint->Width()), h = int(hint->Height());
    // The pixel is packed as 0xRRGGBB, and each of the three channels must lie within the
    // tolerance.
    auto near = [](uint32_t p, fw::Color c, int tol) {
      return std::abs(int(p >> 16 & 0xFF) - int(c.red)) <= tol && std::abs(int(p >> 8 & 0xFF) - int(c.green)) <= tol &&
             std::abs(int(p & 0xFF) - int(c.blue)) <= tol;
    };
    int inText = 0, blue = 0;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      const auto image = x.Grab(*id);
      // A picture smaller than the hint's area is not ready yet; reading on would run past its
      // edge.
      if (!image || image->width < left + w || image->height < top + h) return false;
      // The grab is repeated until the text is drawn, so the counts start again from zero for each
      // picture.
      inText = blue = 0;
      for (int yy = top; yy < top + h; ++yy)
        for (int xx = left; xx < left + w; ++xx) {
          const uint32_t p = image->At(xx, yy);
          inText += near(p, text, 24);
          // The wider tolerance also catches paler shades at the edges of letters: 40 around 33 99
          // FF admits red 11 to 91, green 113 to 193 and blue from 215 up.
          blue += near(p, fw::Color::RGB(0x33, 0x99, 0xFF), 40);
        }
      return inText > 20;
    }, 10000)) << "no hint drawn in the text colour; " << blue << " pixels of it blue";
    EXPECT_EQ(blue, 0);
    d->Close();
    // The dialog has to be closed before the next pass, or open() would return this one, made
    // under the previous theme.
    kc_test::RunLoopUntil([&] { return d->IsClosed(); }, 5000);
  }
  Theme::SetTheme(saved);
}

}  // namespace
