// What a room's scripts can make a tab put out over time, in a real session on the scripted
// server with the script host installed and a loopback web server as the media host: a spot
// whose ALARM handler re-arms itself and loops is fired a fixed number of times with the
// budgets' clock held, and writes, logs, fetches and beeps no more than its budget; once the
// clock has moved on, an ordinary script's outputs are all there.
#include "tests/room/TheRoomFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include "core/OutputBudget.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/RoomScriptDownloader.h"
#include "host/ScriptHostInstall.h"
#include "host/ScriptMediaHooks.h"
#include "platform/gui/Screen.h"
#include "props/decorations/DecorationFetcher.h"
#include "props/decorations/DecorationManager.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "script/commands/ScriptBeeps.h"
#include "script/engine/ZirnManager.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"

using namespace kc_test;
namespace fs = std::filesystem;

namespace outputbudgets_test {

double gClock = 0;
double HeldClock() { return gClock; }

std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// The chat log's three places: the archive file, the classic view and the HTML view.
struct LogViews : ChatHooks {
  fs::path archive;
  std::vector<std::string> classic, html;
  int64_t sounds { 0 };  // what the room's sound routine was asked to play
  void playsound(TheRoom&, const std::string&, bool, bool, bool) override { ++sounds; }
  fw::FolderItem ChatLogsFolder() override { return fw::FolderItem(archive.string()); }
  bool HasClassicLog(TheRoom&) override { return true; }
  void ClassicLogmsg(TheRoom&, const std::string& text, fw::Color, bool) override { classic.push_back(text); }
  void AppendRealMessage(TheRoom&, const std::string& text, fw::Color) override { html.push_back(text); }
  void AppendRealChat(TheRoom&, const std::string&, const std::string& text, bool, fw::Color) override {
    html.push_back(text);
  }
};

int64_t CountIn(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

int64_t Occurrences(const std::string& text, const std::string& what) {
  int64_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// The desktop's speech, counted.
struct CountedSpeech : ScriptMediaHooks {
  int64_t spoken { 0 };
  void Speak(const std::string&, bool) override { ++spoken; }
};

// The script error window's lines, the status lines, and the media files as the program's
// hooks give them.
struct ScriptErrors : HostHooks {
  std::string text;
  int64_t statusLines { 0 };
  void ScriptErrorLine(std::string_view line, fw::Color) override { (text += line) += "\n"; }
  void StatusMsg(const std::string&) override { ++statusLines; }
  fw::FolderItem MediaFile(TheRoom& room, const std::string& name, const std::string& kind) override {
    return KeldarController::MediaFileFor(room, name, kind);
  }
};

class OutputBudgets : public SessionTest {
protected:
  std::shared_ptr<ScriptErrors> errors = std::make_shared<ScriptErrors>();
  std::shared_ptr<CountedSpeech> speech = std::make_shared<CountedSpeech>();
  void SetUp() override {
    SessionTest::SetUp();
    ClearCrashRing();
    Pref::logtofile = true;
    data = FreshFolder("outputbudgets");
    Globals::App.UserSupport = fw::FolderItem(data.string());
    views = std::make_shared<LogViews>();
    views->archive = data / "logs";
    ChatHooks::Install(views);
    RoomModelHooks::Current() = RoomModelHooks();
    HostHooks::Install(errors);
    InstallScriptHost();
    ScriptMediaHooks::Install(speech);
    DecorationManager::ResetForTests();
    DecorationManager::ShownRoom = [this] { return session.mDecoLink; };
    // A clock far past any stamp a budget took: every budget starts full.
    gClock += 1e13;
    OutputBudget::clockMicros = &HeldClock;
    ScriptBeeps::Budget().Refill();
    web = std::make_unique<HttpTestServer>([](const HttpRequest& r) { return serve(r); });
    tabs->rooms = {&session};
    connect(session, server, false);
    server.Send(Message(T("sinf"), Big32(0x8002) + std::string(1, char(7)) + "Testbed", 0, false));
    server.Send(Message(T("HTTP"), web->BaseURL() + "/media/" + '\0', 0, false));
    letIn(session, server, false, 5);
    ASSERT_EQ(session.serverMedia, "Testbed");
    ASSERT_EQ(session.serverhttp, web->BaseURL() + "/media/");
  }
  void TearDown() override {
    session.Destroy();
    web.reset();
    DecorationManager::ResetForTests();
    OutputBudget::clockMicros = &fw::Microseconds;
    ScriptMediaHooks::Install(nullptr);
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    RoomModelHooks::Current() = RoomModelHooks();
    Globals::App.UserSupport = fw::FolderItem();
    SessionTest::TearDown();
  }

  static HttpReply serve(const HttpRequest& r) {
    if (r.path.rfind("/media/pic", 0) == 0) return HttpReply::Full(200, std::string(1 << 20, 'p'), {"Content-Type: image/png"});
    if (r.path.rfind("/media/snd", 0) == 0) return HttpReply::Full(200, std::string(1 << 20, 's'), {"Content-Type: audio/wav"});
    if (r.path == "/media/webservice/decorations/get/") return HttpReply::Full(200, "{}");
    return HttpReply::Full(200, "page", {"Content-Type: text/plain"});
  }

  KeldarController& kc() { return KeldarController::Of(session); }
  void spot(int64_t id, const std::string& handlers) {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->parentroom = &session;
    d->roomGenerated = true;
    d->script = handlers;
    session.door.push_back(d);
  }
  // The spot's ALARM handler as the room runs it, then more firings of the alarm timer; what
  // is armed after the last goes.
  void fire(int64_t id, int firings) {
    kc().triggerHotspotEvent(id, "ALARM");
    for (int i = 1; i < firings && kc().scriptManager && kc().scriptManager->alarmExecuter; ++i)
      kc().scriptManager->alarmExecuter->Event_Action();
    if (kc().scriptManager) kc().scriptManager->clearAlarms();
  }
  RoomScriptDownloader* loader() { return static_cast<RoomScriptDownloader*>(kc().ScriptLoader.get()); }
  // Every request of the room's scripts answered, or refused and waiting for its HTTPERROR.
  void settleWeb() {
    ASSERT_TRUE(RunLoopUntil([&] { return !loader() || loader()->waitingRequests() == loader()->refusalsWaiting(); }));
  }
  int64_t bytesIn(const std::string& kind) const {
    int64_t n = 0;
    const fs::path folder = data / "Media" / "Testbed" / kind;
    if (fs::exists(folder))
      for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() != ".tmp") n += int64_t(e.file_size());
    return n;
  }
  std::string archiveText() const {
    std::string all;
    if (fs::exists(views->archive))
      for (const auto& e : fs::recursive_directory_iterator(views->archive))
        if (e.is_regular_file()) {
          std::ifstream in(e.path(), std::ios::binary);
          all += std::string(std::istreambuf_iterator<char>(in), {});
        }
    return all;
  }
  // Lines of the log beginning so, alike in the three places (the archive escapes nothing here).
  int64_t logged(const std::string& prefix) {
    const int64_t inHtml = CountIn(views->html, prefix);
    EXPECT_EQ(CountIn(views->classic, prefix), inHtml) << prefix;
    EXPECT_EQ(Occurrences(archiveText(), prefix), inHtml) << prefix;
    return inHtml;
  }
  int64_t pagesAsked(const std::string& prefix) const {
    int64_t n = 0;
    for (const auto& r : web->Requests()) n += r.path.rfind(prefix, 0) == 0;
    return n;
  }

  ScriptedServer server;
  TheRoom session;
  fs::path data;
  std::shared_ptr<LogViews> views;
  std::unique_ptr<HttpTestServer> web;
};

// A 1 MiB text in the global T, built by doubling.
const std::string kMegabyteT = "T GLOBAL \"0123456789abcdef\" T = 0 K = { T T & T = K ++ } { K 16 < } WHILE ";

TEST_F(OutputBudgets, ReArmingScriptsPutOutNoMoreThanTheirBudgetAndAnOrdinaryScriptAllOfItsOwn) {
  constexpr int kFirings = 6;
  const double mediaBurst = TheRoom::kMediaBytesPerMinute;
  // One stroke from the server, which SHOWPAINT lists in seven lines.
  const auto big16 = [](int v) { return std::string {char((v >> 8) & 255), char(v & 255)}; };
  server.Send(Message(T("draw"),
                      std::string(4, '\0') + big16(0) + std::string(4, '\0') + big16(4) + big16(1) + big16(0xFFFF) +
                          big16(0) + big16(0) + big16(20) + big16(10) + big16(0) + big16(100),
                      0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return session.draw.size() == 1; }));
  const auto paintListed = [&] {
    int64_t n = 0;
    for (const char* line : {"PENBACK", "4 PENSIZE", "255 0 0 PENCOLOR", "255 0 0 PENFILLCOLOR", "255 PENOPACITY",
                             "0 PENFILLOPACITY", "8 18 108 18 LINE"})
      n += logged(line);
    return n;
  };
  struct Kind {
    const char* name;
    std::string setup;  // ENTER: globals the alarm uses
    std::string loop;   // one firing's work, in the re-arming form
    std::function<int64_t()> output;
    double budget;       // what the burst allows with the clock held
    int64_t tried;       // what the firings asked for
    std::string ordinary;  // a script well under the budget once it is full again
    int64_t ordinaryOutput;
  } kinds[] = {
      {"media files (IMAGETOMEDIA)", kMegabyteT,
       "N GLOBAL T GLOBAL 0 I = { \"m\" N ITOA & \".png\" & T IMAGETOMEDIA N ++ I ++ } { I 5 < } WHILE",
       [&] { return bytesIn("Pictures"); }, mediaBurst, int64_t(kFirings) * 5 << 20,
       "T GLOBAL \"o1.png\" T IMAGETOMEDIA \"o2.png\" T IMAGETOMEDIA \"o1.png\" T IMAGETOMEDIA",
       // two new files; the rewrite in place adds nothing
       int64_t(2) << 20},
      {"media files (IMAGESAVEAS)", kMegabyteT,
       "N GLOBAL T GLOBAL 0 I = { \"s\" N ITOA & \".png\" & T IMAGESAVEAS N ++ I ++ } { I 5 < } WHILE",
       [&] { return bytesIn("Pictures"); }, mediaBurst, int64_t(kFirings) * 5 << 20,
       "T GLOBAL \"o3.png\" T IMAGESAVEAS", int64_t(1) << 20},
      {"pictures from HTTPGET answers", "",
       "N GLOBAL 0 I = { \"pic\" N ITOA & \".png\" & HTTPGET N ++ I ++ } { I 5 < } WHILE",
       [&] { settleWeb(); return bytesIn("Pictures"); }, mediaBurst, int64_t(kFirings) * 5 << 20,
       "\"picO1.png\" HTTPGET \"picO2.png\" HTTPGET", int64_t(2) << 20},
      {"sounds from HTTPGET answers", "",
       "N GLOBAL 0 I = { \"snd\" N ITOA & \".wav\" & HTTPGET N ++ I ++ } { I 5 < } WHILE",
       [&] { settleWeb(); return bytesIn("Sounds"); }, mediaBurst, int64_t(kFirings) * 5 << 20,
       "\"sndO1.wav\" HTTPGET", int64_t(1) << 20},
      {"chat log lines (LOGMSG)", "",
       "0 I = { \"scriptline \" I ITOA & LOGMSG I ++ } { I 9000 < } WHILE", [&] { return logged("scriptline "); },
       TheRoom::kScriptLinesBurst, int64_t(kFirings) * 9000,
       "0 I = { \"scriptline o\" I ITOA & LOGMSG I ++ } { I 50 < } WHILE", 50},
      {"chat log lines (SHOWPAINT)", "", "0 I = { SHOWPAINT I ++ } { I 2000 < } WHILE", paintListed,
       TheRoom::kScriptLinesBurst, int64_t(kFirings) * 2000 * 7, "SHOWPAINT", 7},
      {"web requests (HTTPGET)", "", "0 I = { \"page\" HTTPGET I ++ } { I 300 < } WHILE",
       [&] { settleWeb(); return pagesAsked("/media/page"); }, TheRoom::kWebRequestsBurst, int64_t(kFirings) * 300,
       "0 I = { \"page\" HTTPGET I ++ } { I 20 < } WHILE", 20},
      {"web requests (HTTPPOST)", "", "0 I = { \"body\" \"page\" HTTPPOST I ++ } { I 300 < } WHILE",
       [&] { settleWeb(); return pagesAsked("/media/page"); }, TheRoom::kWebRequestsBurst, int64_t(kFirings) * 300,
       "\"body\" \"page\" HTTPPOST", 1},
      {"beeps", "", "0 I = { BEEP I ++ } { I 1000 < } WHILE", [] { return fw::BeepCount(); }, ScriptBeeps::kBurst,
       int64_t(kFirings) * 1000, "BEEP BEEP", 2},
      // Each start is charged thousands of steps: the step limit ends a run after some tens.
      {"sounds (SOUND, MIDIPLAY, MIDILOOP)", "",
       "0 I = { \"bell\" SOUND \"tune.mid\" MIDIPLAY 3 \"tune.mid\" MIDILOOP I ++ } { I 1000 < } WHILE",
       [&] { return views->sounds; }, TheRoom::kSoundStartsBurst, int64_t(kFirings) * 3000,
       "\"bell\" SOUND \"tune.mid\" MIDIPLAY 3 \"tune.mid\" MIDILOOP", 3},
      {"speech (TEXTSPEECH)", "", "0 I = { \"hello\" 0 TEXTSPEECH I ++ } { I 1000 < } WHILE",
       [&] { return speech->spoken; }, TheRoom::kSoundStartsBurst, int64_t(kFirings) * 1000,
       "\"hello\" 0 TEXTSPEECH \"again\" 1 TEXTSPEECH", 2},
  };
  int64_t id = 10;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    ++id;
    spot(id, "ON ENTER { " + k.setup + " } ON ALARM { 0 " + std::to_string(id) + " SETALARM " + k.loop +
                 " } ON SIGNAL { " + k.setup + k.ordinary + " }");
    kc().triggerHotspotEvent(id, "ENTER");
    const int64_t before = k.output();
    fire(id, kFirings);
    const int64_t put = k.output() - before;
    EXPECT_LE(put, int64_t(k.budget)) << "of " << k.tried << " asked";
    EXPECT_GE(put, int64_t(k.budget) / 2) << "the budget's first burst goes out";

    // A minute on, every budget is full again and an ordinary script's outputs are all there.
    gClock += 60e6;
    const int64_t after = k.output();
    kc().triggerHotspotEvent(id, "SIGNAL");
    EXPECT_EQ(k.output() - after, k.ordinaryOutput);
    gClock += 60e6;
  }
  // Sounds and speech refused: one line for each burst.
  const std::string ring = Globals::DumpCrashLog();
  EXPECT_EQ(Occurrences(ring, " sounds a second: more are not played"), 2) << ring;
}

// The lines past the budget are counted in one line, in the archive and both views alike;
// another user's chat in the same second is all logged.
TEST_F(OutputBudgets, ScriptLinesPastTheBudgetFoldIntoOneLineAndTheRoomsChatIsAllLogged) {
  spot(1, "ON ALARM { 0 1 SETALARM 0 I = { \"scriptline \" I ITOA & LOGMSG I ++ } { I 9000 < } WHILE }");
  fire(1, 3);
  EXPECT_EQ(logged("scriptline "), int64_t(TheRoom::kScriptLinesBurst));
  const std::string fold = TheRoom::ScriptLinesFolded(3 * 9000 - int64_t(TheRoom::kScriptLinesBurst));
  ASSERT_TRUE(RunLoopUntil([&] { return CountIn(views->html, fold) == 1; }));
  EXPECT_EQ(logged(fold), 1);

  std::string bob(124, '\0');
  bob[92] = 3;
  bob.replace(93, 3, "Bob");
  std::string talk = Message(T("nprs"), bob, 9, false);
  for (int i = 0; i < 500; ++i) talk += Message(T("talk"), "chat " + std::to_string(i) + '\0', 9, false);
  fire(1, 1);  // the budget is spent again
  server.Send(talk);
  ASSERT_TRUE(RunLoopUntil([&] { return CountIn(views->html, "chat 499") == 1; }));
  EXPECT_EQ(CountIn(views->html, "chat "), 500);
  EXPECT_EQ(Occurrences(archiveText(), "chat "), 500);
}

// Each ping is answered; its line shows a few times and then as one line counting the rest.
TEST_F(OutputBudgets, EveryPingIsAnsweredAndABurstLeavesAFewLines) {
  const size_t from = server.Received().size();
  std::string pings;
  for (int i = 0; i < 300; ++i) pings += Message(T("ping"), "", 0, false);
  server.Send(pings);
  auto pongs = [&] {
    int64_t n = 0;
    for (const auto& m : SplitMessages(server.Received(), false, from)) n += m.type == "pong";
    return n;
  };
  ASSERT_TRUE(RunLoopUntil([&] { return pongs() == 300; }));
  const std::string line = "Ping recieved! sent pong";
  EXPECT_EQ(std::count(views->html.begin(), views->html.end(), line), int64_t(TheRoom::kPingLinesBurst));
  // A ping once the limit has room again writes the count of those left out before its own line.
  gClock += 1e6 / TheRoom::kPingLinesPerSecond;
  server.Send(Message(T("ping"), "", 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return pongs() == 301; }));
  ASSERT_TRUE(RunLoopUntil([&] { return !views->html.empty() && views->html.back() == line; }));
  const std::string fold = TheRoom::PingLinesFolded(300 - int64_t(TheRoom::kPingLinesBurst));
  EXPECT_EQ(views->html[views->html.size() - 2], fold);
  EXPECT_EQ(logged(fold), 1);
}

// A few refused requests end in HTTPERROR at once; a refused write leaves the old file.
TEST_F(OutputBudgets, ARefusedRequestGetsHttpErrorAndARefusedWriteKeepsTheOldFile) {
  spot(1, "ON SIGNAL { 0 I = { \"page\" HTTPGET I ++ } { I " +
              std::to_string(int64_t(TheRoom::kWebRequestsBurst) + 3) +
              " < } WHILE } ON HTTPERROR { \"err \" ERRORMSG & SAY }");
  kc().triggerHotspotEvent(1, "SIGNAL");
  settleWeb();
  EXPECT_EQ(pagesAsked("/media/page"), int64_t(TheRoom::kWebRequestsBurst));
  ASSERT_TRUE(RunLoopUntil([&] { return Occurrences(server.Received(), "err ") == 3; }));
  EXPECT_NE(Globals::DumpCrashLog().find("[HTTPGET] the room's scripts asked for more than 240 pages a minute: more "
                                         "get HTTPERROR at the budget's pace"),
            std::string::npos);

  // Sixteen new files of 1 MiB in four runs spend the minute's budget.
  spot(2, "ON ENTER { " + kMegabyteT + "} ON SIGNAL { T GLOBAL N GLOBAL 0 I = { \"w\" N ITOA & \".png\" & T IMAGETOMEDIA "
              "N ++ I ++ } { I 4 < } WHILE } ON ALARM { T GLOBAL \"w0.png\" \"small\" IMAGETOMEDIA \"w0.png\" T T & "
              "IMAGETOMEDIA }");
  kc().triggerHotspotEvent(2, "ENTER");
  for (int run = 0; run < 4; ++run) kc().triggerHotspotEvent(2, "SIGNAL");
  ASSERT_EQ(bytesIn("Pictures"), int64_t(16) << 20) << errors->text;
  kc().triggerHotspotEvent(2, "ALARM");
  const fs::path w0 = data / "Media" / "Testbed" / "Pictures" / "w0.png";
  EXPECT_EQ(fs::file_size(w0), size_t(1) << 20) << "a write in place is charged too, even a smaller file";
  EXPECT_EQ(bytesIn("Pictures"), int64_t(16) << 20);
  EXPECT_NE(Globals::DumpCrashLog().find("IMAGETOMEDIA refused w0.png: the room's scripts have written 16 MiB within a "
                                         "minute; the old file stays"),
            std::string::npos)
      << Globals::DumpCrashLog();
}

// A picture rewritten under one name is charged every byte it writes: a minute's budget
// lets as many writes through as fit in it, the later ones keep the last file. What scripts
// add in all counts only its growth, so it is still refreshed each minute long past the cap.
TEST_F(OutputBudgets, APictureRewrittenUnderOneNameIsChargedEachWriteAndNeverMeetsTheCapInAll) {
  // Each write: a three-digit count, then 1 MiB; twenty a minute.
  spot(1, "ON ENTER { " + kMegabyteT + " N GLOBAL 100 N = } ON ALARM { 0 1 SETALARM T GLOBAL N GLOBAL 0 I = { "
              "\"r.png\" N ITOA T & IMAGETOMEDIA N ++ I ++ } { I 5 < } WHILE }");
  kc().triggerHotspotEvent(1, "ENTER");
  const fs::path r = data / "Media" / "Testbed" / "Pictures" / "r.png";
  const int64_t size = (int64_t(1) << 20) + 3, perMinute = int64_t(TheRoom::kMediaBytesPerMinute) / size;
  auto last = [&] {
    std::ifstream in(r, std::ios::binary);
    std::string head(3, '\0');
    in.read(head.data(), 3);
    return head;
  };
  const int64_t minutes = TheRoom::kMediaBytesInAll / (perMinute * size) + 2;
  for (int64_t minute = 0; minute < minutes; ++minute, gClock += 60e6) {
    fire(1, 4);
    ASSERT_EQ(last(), std::to_string(100 + 20 * minute + perMinute - 1)) << "minute " << minute;
  }
  EXPECT_GT(minutes * perMinute * size, TheRoom::kMediaBytesInAll) << "written in all";
  EXPECT_EQ(session.scriptMediaAdded, size) << "added in all";
  EXPECT_EQ(bytesIn("Pictures"), size);
}

// A handler asking again on HTTPERROR, past the budget, hears it at the budget's pace: a few
// at once and then what the budget refills, however often the loop turns meanwhile.
TEST_F(OutputBudgets, AHandlerAskingAgainOnHttpErrorHearsItAtTheBudgetsPace) {
  spot(1, "ON SIGNAL { 0 I = { \"page\" HTTPGET I ++ } { I " + std::to_string(int64_t(TheRoom::kWebRequestsBurst) + 1) +
              " < } WHILE } ON HTTPERROR { \"heard\" STATUSMSG \"page\" HTTPGET \"page\" HTTPGET }");
  RoomModelHooks::Current().IsShownRoom = [&](const TheRoomModel& m) { return &m == &session; };
  auto heard = [&] { return errors->statusLines; };
  auto settled = [&] {
    // What is raised now is raised: turns of the loop, and a ping through to the server.
    RunPendingCalls();
    RunPendingCalls();
    auto pings = [&] {
      int64_t n = 0;
      for (const auto& m : SplitMessages(server.Received(), false)) n += m.type == "ping";
      return n;
    };
    const int64_t before = pings();
    session.sendPing();
    EXPECT_TRUE(RunLoopUntil([&] { return pings() > before; }));
    return heard();
  };
  const int64_t burst = int64_t(TheRoom::kWebRefusalsBurst);
  kc().triggerHotspotEvent(1, "SIGNAL");
  ASSERT_TRUE(RunLoopUntil([&] { return heard() >= burst; }));
  EXPECT_EQ(settled(), burst) << "the clock held";
  EXPECT_EQ(loader()->refusalsWaiting(), burst + 1);
  // A second refills the budget's four: two handlers' requests go out, two more are heard.
  gClock += 1e6;
  const int64_t perSecond = int64_t(TheRoom::kWebRequestsPerMinute / 60);
  ASSERT_TRUE(RunLoopUntil([&] { return heard() >= burst + perSecond; }));
  EXPECT_EQ(settled(), burst + perSecond);
  settleWeb();
  EXPECT_EQ(pagesAsked("/media/page"), int64_t(TheRoom::kWebRequestsBurst) + perSecond);
}

// What scripts add in all is capped while the tab lasts, however long they wait and whatever
// they delete meanwhile.
TEST_F(OutputBudgets, WhatScriptsAddInAllIsCapped) {
  const int64_t perMinute = int64_t(TheRoom::kMediaBytesPerMinute) >> 20;
  // Each run deletes the file and writes it again, four times: 4 MiB added, 1 MiB kept.
  spot(1, "ON ENTER { " + kMegabyteT + "} ON SIGNAL { T GLOBAL 0 I = { \"a.png\" FILEDELETE R = \"a.png\" T "
              "IMAGETOMEDIA I ++ } { I 4 < } WHILE }");
  kc().triggerHotspotEvent(1, "ENTER");
  const fs::path a = data / "Media" / "Testbed" / "Pictures" / "a.png";
  for (int64_t added = 0; added < TheRoom::kMediaBytesInAll; added += perMinute << 20) {
    for (int64_t run = 0; run < perMinute / 4; ++run) kc().triggerHotspotEvent(1, "SIGNAL");
    ASSERT_TRUE(fs::exists(a)) << added << errors->text;
    gClock += 60e6;
  }
  for (int hour = 0; hour < 3; ++hour, gClock += 3600e6) {
    kc().triggerHotspotEvent(1, "SIGNAL");
    EXPECT_FALSE(fs::exists(a));
  }
  EXPECT_NE(Globals::DumpCrashLog().find("IMAGETOMEDIA refused a.png: the room's scripts have added 256 MiB to the media "
                                         "folders in all; the old file stays"),
            std::string::npos);
}

// A decoration id the service fails is asked for once however often it is worn, and again
// only after some minutes.
TEST_F(OutputBudgets, ADecorationIdTheServiceFailsIsAskedForOnceInSomeMinutes) {
  auto asked = [&] { return pagesAsked("/media/webservice/decorations/get/"); };
  spot(1, "ON SIGNAL { 0 I = { [ 4242 ] SETDECO I ++ } { I 50 < } WHILE }");
  // A look-up starts at once: the fetcher leaves "idle" in the wearing run.
  auto idle = [] { return DecorationManager::mFetcher && DecorationManager::mFetcher->mode == "idle"; };
  kc().triggerHotspotEvent(1, "SIGNAL");
  ASSERT_TRUE(web->WaitForRequests(1));
  ASSERT_TRUE(RunLoopUntil(idle));
  for (int minute = 0; minute < 4; ++minute, gClock += 60e6) {
    kc().triggerHotspotEvent(1, "SIGNAL");
    EXPECT_TRUE(idle()) << "asked again after " << minute << " minutes";
  }
  gClock += DecorationManager::kLookupMemoryMicros;
  kc().triggerHotspotEvent(1, "SIGNAL");
  EXPECT_FALSE(idle());
  ASSERT_TRUE(RunLoopUntil([&] { return asked() == 2; }));
  RunPendingCalls();
  EXPECT_EQ(asked(), 2);
}

}  // namespace outputbudgets_test
