// The real program taken by the scripted server into rooms whose scripts are hostile: an
// append loop that runs into the step limit, arrays past the scripts' memory, a cycle of
// arrays, gradients over the whole room repeated till the step limit, many alarms that each
// copy a growing text, and host commands handed huge operands again and again. All the while
// the program answers every ping within 2 s (the sanitizer build within 20) and its peak
// resident memory stays under 1 GiB; afterwards it still enters a room, answers a ping and
// closes cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "script/engine/ZirnManager.h"
#include "tests/app/ProgramBrowserStandIn.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/ScriptShapes.h"

namespace {

using namespace kc_app_test;

class ProgramScriptLimits : public HostileRoomProgram {
protected:
  ProgramScriptLimits() : HostileRoomProgram("scriptlimits") {}
  // An empty sound in the shared media folder.
  void WriteSound(const std::string& name) {
    const auto sounds = run.profile / "data" / "KeldarChat" / "Media" / "Sounds";
    std::filesystem::create_directories(sounds);
    std::ofstream(sounds / name, std::ios::binary)
        << std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0", 44);
  }
};

TEST_F(ProgramScriptLimits, HostileRoomScriptsNeitherFillMemoryNorHoldTheLoop) {
  EnterRoom(4, "Garden",
            {
                "ON ENTER { { \"abcdefghijklmnop\" S &= } { 1 } WHILE }",
                "ON ENTER { 0 I = { 1000000 ARRAY I ++ } { I 100000 < } WHILE }",
                "ON ENTER { 1000000 ARRAY A = A A 0 PUT \"garden\" SAY }",
                // Gradients over the whole room, again and again, till the step limit.
                "ON ENTER { [ 0 0 640 0 640 480 0 480 ] 0 0 5 SETSPOTPOINTS "
                "{ 255 16711680 0 5 SETSPOTGRADIENT } { 1 } WHILE }",
                "ON ENTER { [ 0 0 640 0 640 480 0 480 ] 0 0 6 SETSPOTPOINTS "
                "{ 255 16711680 0 6 SETSPOTPATHGRADIENT } { 1 } WHILE }",
            });
  // Right behind the room: answered once the room's entry scripts are done.
  EXPECT_TRUE(PingAnswered()) << "a ping behind the garden's scripts waited too long";
  ASSERT_TRUE(SaidLine("garden")) << ReadText(run.SessionLog());

  // A hundred alarms, each of which copies a text that grows to 96 KB six thousand times.
  const std::string alarms =
      "ON ENTER { 0 I = { 1 2 SETALARM I ++ } { I 100 < } WHILE }\n"
      "ON ALARM { \"\" S = 0 I = { S \"abcdefghijklmnop\" & S = I ++ } { I 6000 < } WHILE "
      "N GLOBAL N ++ N ITOA SAY }";
  EnterRoom(5, "Orchard", {alarms});
  int pings = 0;
  while (!SaidLine("100", 0) && pings < 200) {
    ASSERT_TRUE(PingAnswered()) << "a ping while the alarms ran waited too long (ping " << pings << ")";
    ++pings;
  }
  EXPECT_TRUE(SaidLine("100")) << "every alarm ran";
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(PeakResidentKiB(run.pid), int64_t(1) << 20) << "peak resident memory passed 1 GiB";
  }

  EnterRoom(6, "Lawn", {"ON ENTER { \"arrived\" SAY }"});
  EXPECT_TRUE(SaidLine("arrived"));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// Host commands whose work grows with what the script hands them or made before, or that
// start a sound's player, each repeated till the step limit: the work counts against the
// steps (and what is shown is cut to what can be seen), so a room script of each kind ends
// within a second of the program's processor time, and the ping behind it is answered.
TEST_F(ProgramScriptLimits, HostCommandsCountTheWorkOfWhatTheyAreHanded) {
  const std::string corners = "8192 ARRAY A = 0 P = { P 7 * 640 % A P 2 * PUT P 13 * 480 % A P 2 * 1 + PUT P ++ } { P 4096 < } WHILE ";
  const std::string room = "[ 0 0 640 0 640 480 0 480 ] ";
  const std::string megabyte = "\"0123456789abcdef\" S = 0 I = { S S & S = I ++ } { I 16 < } WHILE ";
  const struct {
    const char* kind;
    std::string script;
  } kinds[] = {
      {"a list of a million props", "1000000 ARRAY A = { A PROPPAUSE } { 1 } WHILE"},
      {"a million props to wear", "1000000 ARRAY A = { A SETPROPS } { 1 } WHILE"},
      {"a million surround colours", "1000000 ARRAY A = { A 255 0 2 SETSPOTPATHGRADIENT } { 1 } WHILE"},
      {"a 4,096-corner outline read back", corners + "A 0 0 2 SETSPOTPOINTS { 2 GETSPOTPOINTS POP } { 1 } WHILE"},
      {"a spot reshaped under its gradient",
       room + "0 0 2 SETSPOTPOINTS 255 16711680 0 2 SETSPOTGRADIENT { " + room + "0 0 2 SETSPOTPOINTS } { 1 } WHILE"},
      {"a post body of 30,000 fields",
       "NEWHASH H = 0 I = { I H \"k\" I ITOA & PUT I ++ } { I 30000 < } WHILE { H \"http://127.0.0.1:9/\" HTTPPOST } { 1 } WHILE"},
      {"a megabyte shown in the log and a bubble", megabyte + "{ S LOCALMSG } { 1 } WHILE"},
      {"a megabyte on the status line", megabyte + "{ S STATUSMSG } { 1 } WHILE"},
      {"a megabyte said", megabyte + "{ S SAY } { 1 } WHILE"},
      {"a megabyte as the user's name", megabyte + "{ S SETUSERNAME } { 1 } WHILE"},
      {"a megabyte as a sound's name", megabyte + "{ S SOUND } { 1 } WHILE"},
      {"a sound started again and again", "{ \"bell.wav\" SOUND } { 1 } WHILE"},
      {"a media picture written again and again", "{ \"a.png\" \"not a picture\" IMAGETOMEDIA } { 1 } WHILE"},
  };
  WriteSound("bell.wav");
  int16_t id = 30;
  for (const auto& k : kinds) {
    const double before = ProcessorSeconds(run.pid);
    EnterRoom(id, "Room" + std::to_string(id), {"ON ENTER { " + k.script + " }"});
    ++id;
    ASSERT_TRUE(PingAnswered()) << "a ping behind " << k.kind << " waited too long";
    EXPECT_LT(ProcessorSeconds(run.pid) - before, kc_test::ProcessorSecondsBound(1.0)) << k.kind;
  }
  CloseAndExpectCleanEnd();
}

// Patterns that backtrack without end, searched again and again till the step limit by
// GREPSTR and by REGEXP: each search counts the backtracking it took against the run's
// steps, so the run ends within half a second of the loop's processor time and the ping
// behind it is answered; a search of the next room still finds its match.
TEST_F(ProgramScriptLimits, BacktrackingSearchesCountAgainstTheSteps) {
  int16_t id = 60;
  for (const char* command : {"GREPSTR", "REGEXP"}) {
    SCOPED_TRACE(command);
    const double before = ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
    EnterRoom(id, "Maze" + std::to_string(id),
              {std::string("ON ENTER { { \"aaaaaaaaaaaaaaaX\" \"^(a+)+$\" ") + command + " POP } { 1 } WHILE }"});
    ++id;
    ASSERT_TRUE(PingAnswered()) << "a ping behind the searches waited too long";
    EXPECT_LT(ProcessorSeconds(run.pid, run.pid) - before, kc_test::ProcessorSecondsBound(0.5));
  }
  EnterRoom(id, "Exit", {"ON ENTER { \"key=value\" \"(.*)=(.*)\" GREPSTR POP \"found $2\" GREPSUB SAY }"});
  EXPECT_TRUE(SaidLine("found value"));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// Room scripts made by hand whose operands' shape makes the work: a loop comparing an array
// of sixteen times 524,289 empty texts with a text, one search of a long near-match, in
// ASCII and beyond, and texts read as JSON or as script whose every few bytes make a token
// or a container. Each ends within half a second of the loop's processor time, and the
// ping behind it is answered.
TEST_F(ProgramScriptLimits, ShapedOperandsEndWithinHalfASecond) {
  // STRTOATOM in a loop of the text X made, between quotes, in the middle of `depth` blocks.
  const auto quotedInBlocks = [](const std::string& makeX, int depth) {
    return makeX + kc_test::XInBlocks(true, depth) + "T={T STRTOATOM POP}{1}WHILE";
  };
  const std::string scripts[] = {
      R"z(","S={S S&S=}{S STRLEN 500000<}WHILE S","EXPLODE B=[B B B B B B B B B B B B B B B B]A={A"x"==POP}{1}WHILE)z",
      R"z("a"S={S S&S=}{S STRLEN 1048576<}WHILE"a"P={P P&P=}{P STRLEN 1024<}WHILE P"b"&P= S P SUBSTR "searched" SAY)z",
      R"z("é"E={E E&E=}{E STRLEN 262144<}WHILE"é"P={P P&P=}{P STRLEN 256<}WHILE P"X"&P= E P SUBSTR "folded" SAY)z",
      // JSON of 2,097,152 empty objects; of empty arrays and of numbers in loops.
      R"z("{},"S={S S&S=}{S STRLEN 6291456<}WHILE"{\"a\":["S&"1]}"&JSONTOHASH)z",
      R"z("[],"S={S S&S=}{S STRLEN 6291456<}WHILE"{\"a\":["S&"1]}"&S={S JSONTOHASH POP}{1}WHILE)z",
      R"z("1,"S={S S&S=}{S STRLEN 4194304<}WHILE"{\"a\":["S&"1]}"&S={S JSONTOHASH POP}{1}WHILE)z",
      // STRTOATOM in loops on 1 MiB of words, of blocks and of texts.
      R"z("x "S={S S&S=}{S STRLEN 1048576<}WHILE{S STRTOATOM POP}{1}WHILE)z",
      R"z("{} "S={S S&S=}{S STRLEN 1048576<}WHILE{S STRTOATOM POP}{1}WHILE)z",
      R"z("\"\" "S={S S&S=}{S STRLEN 1048576<}WHILE{S STRTOATOM POP}{1}WHILE)z",
      // ... and on 1 MiB of backslashes quoted in 60 blocks, of letters quoted in 32.
      quotedInBlocks(R"z("\\\\"X={X X&X=}{X STRLEN 1048576<}WHILE)z", 60),
      quotedInBlocks(R"z("x"X={X X&X=}{X STRLEN 1048576<}WHILE)z", 32),
      // A template of 4,096 "$1" filled with a remembered group of 4,096 characters, in loops.
      R"z("x"G={G G&G=}{G STRLEN 4096<}WHILE G"(x*)"GREPSTR POP"$1"T={T T&T=}{T STRLEN 8192<}WHILE{T GREPSUB POP}{1}WHILE)z",
      R"z("x"G={G G&G=}{G STRLEN 4096<}WHILE G"(x*)"REGEXP POP"$1"T={T T&T=}{T STRLEN 8192<}WHILE{T REGEXPREPLACE POP}{1}WHILE)z",
      // 1 MiB of "$1" for an empty group, in a loop: nothing written, every marker found and filled.
      R"z("x" "(y*)x" GREPSTR POP "$1"T={T T&T=}{T STRLEN 1048576<}WHILE{T GREPSUB POP}{1}WHILE)z",
  };
  int16_t id = 80;
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    const double before = ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
    EnterRoom(id, "Shape" + std::to_string(id), {"ON ENTER { " + script + " }"});
    ++id;
    ASSERT_TRUE(PingAnswered()) << "a ping behind the script waited too long";
    EXPECT_LT(ProcessorSeconds(run.pid, run.pid) - before, kc_test::ProcessorSecondsBound(0.5));
  }
  EXPECT_TRUE(SaidLine("searched"));
  EXPECT_TRUE(SaidLine("folded"));
  CloseAndExpectCleanEnd();
}

// Seven rooms in turn each keep 8 MiB in a global of its own: what the globals hold is counted
// apart from what running scripts may hold, so a room entered after them still makes 56 MiB.
TEST_F(ProgramScriptLimits, WhatRoomsKeepInGlobalsLeavesALaterRoomItsMemory) {
  const std::string eight = "\"x\" T = { T T & T = } { T STRLEN 8388608 < } WHILE ";
  for (int k = 1; k <= 7; ++k) {
    const std::string g = "G" + std::to_string(k);
    EnterRoom(int16_t(100 + k), "Vault" + std::to_string(k),
              {"ON ENTER { " + g + " GLOBAL " + eight + "T " + g + " = \"kept " + g + "\" SAY }"});
    ASSERT_TRUE(SaidLine("kept " + g));
  }
  EnterRoom(110, "Later",
            {"ON ENTER { \"x\" A = { A A & A = } { A STRLEN 8388608 < } WHILE A A & B = A A & C = A A & D = "
             "G1 GLOBAL G1 STRLEN ITOA \" made\" & SAY }"});
  EXPECT_TRUE(SaidLine("8388608 made"));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// A sound value straight from SOUNDOPEN, held by the stack alone, lives through the command
// that takes it (the sanitizer build reports it read after it was freed otherwise).
TEST_F(ProgramScriptLimits, ASoundValueOnlyTheStackHoldsLivesThroughItsCommand) {
  WriteSound("bell.wav");
  EnterRoom(70, "Belfry", {"ON ENTER { \"at \" \"bell.wav\" SOUNDOPEN SOUNDGETPOSITION ITOA & SAY }"});
  EXPECT_TRUE(SaidLine("at 0")) << ReadText(run.SessionLog());
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// A room paints path gradients over a zig-zag of 4,096 corners, five from each of thirty
// alarms (what fits in a run's steps; the step limit would end the alarms): they are painted
// beside the loop, whose own processor time for all of it stays under a second; the ping
// behind them is answered, and the room shows the gradient.
TEST_F(ProgramScriptLimits, PathGradientsOfHostileOutlinesArePaintedBesideTheLoop) {
  const std::string zigzag =
      "8192 ARRAY A = 0 P = { P 37 * 640 % A P 2 * PUT P 2 % 480 * A P 2 * 1 + PUT P ++ } { P 4096 < } WHILE "
      "A 0 0 2 SETSPOTPOINTS ";
  const std::string paint = "0 K = { 4278255360 4278255360 0 2 SETSPOTPATHGRADIENT K ++ } { K 5 < } WHILE ";
  const double before = ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
  EnterRoom(41, "Meadow",
            {"ON ENTER { " + zigzag + "0 I = { 1 2 SETALARM I ++ } { I 30 < } WHILE }\n"
             "ON ALARM { " + paint + "N GLOBAL N ++ N ITOA SAY }"});
  ASSERT_TRUE(SaidLine("30", 60000)) << "the alarms did not all run";
  EXPECT_TRUE(PingAnswered()) << "a ping behind the paintings waited too long";
  EXPECT_LT(ProcessorSeconds(run.pid, run.pid) - before, kc_test::ProcessorSecondsBound(1.0));
  std::optional<kc_test::XObserver::Image> image;
  EXPECT_TRUE(WaitFor([&] { return (image = x.Grab(*window)) && FindColour(*image, 0x00FF00); }, 30000))
      << "no gradient shows in the room";
  CloseAndExpectCleanEnd();
}

// A server that stops reading while its room's alarms say a kilobyte two thousand times
// a run, again and again, and while it pings on: the scripts get only their budget out, and
// the answers to the pings pile up; the program keeps at most a bound of what it could not
// send, says so in its log, and dropping the rest keeps its memory where it was; once the
// server reads again the log says so, what a script says reaches it and pings are answered.
TEST_F(ProgramScriptLimits, AServerThatStopsReadingIsNotKeptEverythingSaid) {
  const std::string log = run.SessionLog().parent_path() / "crashring.log";
  const std::string dropped = "messages to it are dropped until it reads";
  server.SetReadChunk(0);
  const int64_t before = PeakResidentKiB(run.pid);
  EnterRoom(42, "Hollow",
            {"ON ENTER { 1 2 SETALARM }\nON ALARM { \"0123456789abcdef\" S = 0 I = { S S & S = I ++ } { I 6 < } WHILE "
             "0 K = { S SAY K ++ } { K 2000 < } WHILE 1 2 SETALARM }"});
  std::string pings;
  for (int i = 0; i < 65536; ++i) pings += Message(T("ping"), "", 0, false);
  ASSERT_TRUE(WaitFor([&] {
    if (server.ScriptDone()) server.Send(pings);
    return ReadText(log).find(dropped) != std::string::npos;
  }, 120000)) << "nothing was dropped";
  // What the program keeps unsent stays within the bound.
  if (kc_test::kResidentSizeMeaningful) { EXPECT_LT(PeakResidentKiB(run.pid) - before, 256 << 10); }
  server.SetReadChunk(64 << 10);
  ASSERT_TRUE(WaitFor([&] { return ReadText(log).find("the server reads again") != std::string::npos; }, 120000));
  // The alarms go with the room; the scripts' budget, spent by them, is whole again after 3 s.
  EnterRoom(43, "Glade", {"ON ENTER { 240 ME SETALARM }\nON ALARM { \"back again\" SAY }"});
  EXPECT_TRUE(SaidLine("back again", 120000)) << "what is said does not reach the server again";
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// The desktop's speech command in a stand-in that writes each run's arguments, one a line
// and "--end--" after them, and stays until the test lets it go. The program is handed it
// in its environment, so the desktop's own command, installed or not, is never run.
class ProgramSpeechLimits : public ProgramScriptLimits {
protected:
  ProgramSpeechLimits() {
    std::ofstream(speaker) << "#!/bin/sh\nr=''\nfor a in \"$@\"; do r=\"$r$a\n\"; done\nprintf '%s--end--\\n' \"$r\" >> '"
                           << runs.string() << "'\nwhile [ ! -e '" << release.string() << "' ]; do sleep 0.05; done\n";
    std::filesystem::permissions(speaker, std::filesystem::perms::owner_all);
    run.extraEnv.push_back("KC_SPEECH_COMMAND=" + speaker.string());
  }
  ~ProgramSpeechLimits() override { std::ofstream(release) << ""; }
  const std::filesystem::path folder = kc_test::FreshFolder("speech"), speaker = folder / "spd-say",
                              runs = folder / "runs.txt", release = folder / "release";
};

// A room script speaking in a loop, while the desktop's speech command does not end: at
// most 16 of them run at once, not one a pass.
TEST_F(ProgramSpeechLimits, ARoomSpeakingInALoopStartsAFewSpeakersOnly) {
  EnterRoom(44, "Echo", {"ON ENTER { 0 I = { \"hello\" 0 TEXTSPEECH I ++ } { I 200 < } WHILE }"});
  ASSERT_TRUE(PingAnswered());
  auto speakers = [&] {
    size_t n = 0;
    for (const auto& c : kc_test::ChildrenOf(run.pid)) n += c.name == "spd-say";
    return n;
  };
  EXPECT_TRUE(WaitFor([&] { return speakers() > 0 && ReadText(runs).ends_with("--end--\n"); }, 20000))
      << "the room's speech was not started in the stand-in";
  EXPECT_LE(speakers(), 16u);
  std::ofstream(release) << "";
  CloseAndExpectCleanEnd();
}

// What a room's script says goes to the speech command as the script gave it: the text
// after "--" and the cut-off when asked for, without the rate and volume the user keeps for
// chat read aloud, and while reading aloud is off.
class ProgramRoomSpeech : public ProgramSpeechLimits {
protected:
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::speechRate = 150;
      Pref::speechVolume = 30;
      Pref::LoadSavePrefs(false);
    });
    ProgramSpeechLimits::SetUp();
  }
};

TEST_F(ProgramRoomSpeech, TheTextAndItsCutOffReachTheSpeechCommandWithoutTheKeptRateAndVolume) {
  const struct {
    const char* script;
    const char* args;
  } cases[] = {
      {"\"hello there\" 1 TEXTSPEECH", "-C\n--\nhello there\n--end--\n"},
      {"\"-r 90\" 0 TEXTSPEECH", "--\n-r 90\n--end--\n"},
      {"\"it's\" 2 TEXTSPEECH", "--\nit's\n--end--\n"},
  };
  int16_t id = 50;
  std::string before;
  for (const auto& c : cases) {
    EnterRoom(id++, "Echo", {std::string("ON ENTER { ") + c.script + " }"});
    std::string now;
    ASSERT_TRUE(WaitFor([&] { return (now = ReadText(runs)).size() > before.size() && now.ends_with("--end--\n"); }, 20000))
        << c.script << ": the speech command was not run";
    EXPECT_EQ(now.substr(before.size()), c.args) << c.script;
    before = now;
  }
  std::ofstream(release) << "";
  CloseAndExpectCleanEnd();
}

// The desktop's browser in a stand-in that notes each address it is given.
class ProgramBrowserLimits : public ProgramScriptLimits {
protected:
  size_t Opened() const { return browser.Opened(); }
  BrowserStandIn browser { run.profile };
};

// A room script asking for a web page fifty times in a row: the browser is given one, and
// the log says the rest were refused.
TEST_F(ProgramBrowserLimits, ARoomAskingForPagesInALoopOpensOne) {
  const std::string log = run.SessionLog().parent_path() / "crashring.log";
  EnterRoom(45, "Kiosk", {"ON ENTER { 0 I = { \"http://93.184.216.34/\" GOTOURL I ++ } { I 50 < } WHILE }"});
  ASSERT_TRUE(PingAnswered());
  EXPECT_TRUE(WaitFor([&] { return Opened() > 0; }, 20000)) << "no page was opened";
  EXPECT_TRUE(WaitFor([&] { return ReadText(log).find("GOTOURL refused: a page was opened") != std::string::npos; }, 20000));
  EXPECT_EQ(Opened(), 1u);
  CloseAndExpectCleanEnd();
}

// A room script shaped like most (a text test, a table lookup, a counter, blocks started by
// IF) computes its result in the running program, and a loop without end is stopped on the
// very step where stepping one token at a time stops it: the count it leaves in a global
// is the one a plain run of the same text, step by step, leaves.
TEST_F(ProgramScriptLimits, RoomScriptLoopsComputeAndStopOnTheirStep) {
  const std::string endless = "C GLOBAL 0 C = { { C ++ } C 3 % 0 == IF \"a\" \"A\" == POP C ++ } { 1 } WHILE";
  int64_t expected = 0;
  {
    const bool saved = ZirnManager::stepByStep;
    ZirnManager::stepByStep = true;
    ZirnManager m;
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    m.executeWithContext(endless, *ctx, false);
    m.run();
    expected = m.globalVariableStore->getVariable("C")->value()->toInteger();
    ctx->Destructor();
    ZirnManager::stepByStep = saved;
  }
  ASSERT_GT(expected, 10000);
  EnterRoom(7, "Pond",
            {"ON ENTER { [ \"alice\" \"bob\" \"carol\" \"dave\" ] NAMES = 0 I = 0 R = "
             "{ NAMES I 4 % GET W = { R ++ } W \"bob\" == IF { 2 R += } W \"a\" SUBSTR IF I ++ } { I 1000 < } WHILE "
             "R ITOA SAY }",
             "ON ENTER { " + endless + " }"});
  // The endless loop's 500,000 steps run many times slower in the sanitizer build.
  EXPECT_TRUE(SaidLine("1750", 60000)) << ReadText(run.SessionLog());
  EnterRoom(8, "Brook", {"ON ENTER { C GLOBAL \"count \" C ITOA & SAY }"});
  EXPECT_TRUE(SaidLine("count " + std::to_string(expected), 60000)) << ReadText(run.SessionLog());
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// A room script that fills a hash by key and an array by index, takes out a third of the
// keys and reads both back: the real program says the sums and the keys left.
TEST_F(ProgramScriptLimits, RoomScriptHashesAndArraysKeepTheirEntries) {
  EnterRoom(9, "Weir",
            {"ON ENTER { NEWHASH H = 300 ARRAY A = 0 I = { I H \"k\" I ITOA & PUT I I * A I PUT I ++ } { I 300 < } WHILE "
             "0 I = { 0 H \"k\" I ITOA & PUT 3 I += } { I 300 < } WHILE "
             "0 R = 0 I = { H \"k\" I ITOA & GET R += A I GET R += I ++ } { I 300 < } WHILE "
             "R ITOA \" \" & H LENGTH ITOA & SAY }"});
  // Keys not a multiple of three keep their number (30000), the squares add 8955050.
  EXPECT_TRUE(SaidLine("8985050 200", 60000)) << ReadText(run.SessionLog());
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

}  // namespace
