// The real program in a room whose entry script preloads media: the files it names come
// from the server's HTTP media address into the server's media folder before anything
// shows them, and names the room refuses are never asked for; tabs waiting on one file
// are all told when it comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/Pref.h"
#include "platform/draw/Picture.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

std::string Png() {
  auto picture = fw::Picture::New(8, 8, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  for (int i = 0; i < 64; ++i) px[i] = 0xFF336699u;
  return picture->ToData(fw::Picture::FormatPNG).ToString();
}

std::string Wav() {
  std::string w("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\0\0\0\0", 44);
  return w;
}

TEST(ProgramMediaPreload, AnEntryScriptFetchesNamedMediaAndAsksNothingForRefusedNames) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  const std::string png = Png(), wav = Wav();
  kc_test::HttpTestServer http([&](const kc_test::HttpRequest& r) {
    if (r.path == "/media/intro.wav") return kc_test::HttpReply::Full(200, wav, {"Content-Type: audio/wav"});
    if (r.path == "/media/later.png") return kc_test::HttpReply::Full(200, png, {"Content-Type: image/png"});
    return kc_test::HttpReply::Full(404, "missing");
  });
  kc_test::ScriptedServer server;
  ProgramRun run {"mediapreload"};
  const std::string garden = kc_app_test::GardenWithSpot(
      "Gate",
      "ON ENTER { \"../up.wav\" MEDIAPRELOAD \"notes.txt\" MEDIAPRELOAD \"  intro.wav \" MEDIAPRELOAD "
      "\"later.png\" MEDIAPRELOAD \"later.png\" MEDIAPRELOAD \"done\" SAY }");
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, 12,
              Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false) + garden +
              Message(T("nprs"), Occupant(12, 200, 220, "Me"), 12, false)));
  ASSERT_TRUE(WaitFor([&] { return server.Received().find(std::string("done") + '\0') != std::string::npos; }, 20000))
      << "the entry script did not run to its end\n" << ReadText(run.SessionLog());
  const fs::path media = run.profile / "data" / "KeldarChat" / "Media" / "Testbed";
  EXPECT_TRUE(WaitFor([&] { return ReadText(media / "Sounds" / "intro.wav") == wav; }, 10000))
      << "the sound is not in the media cache";
  EXPECT_TRUE(WaitFor([&] { return ReadText(media / "Pictures" / "later.png") == png; }, 10000))
      << "the picture is not in the media cache";
  EXPECT_FALSE(fs::exists(media / "Sounds" / "intro.wav.tmp"));
  const auto asked = [&](const std::string& path) {
    const auto all = http.Requests();
    return std::count_if(all.begin(), all.end(), [&](const kc_test::HttpRequest& r) { return r.path == path; });
  };
  EXPECT_EQ(asked("/media/intro.wav"), 1) << "the trimmed name, once";
  EXPECT_EQ(asked("/media/later.png"), 1) << "a second request joins the first";
  for (const char* refused : {"/media/../up.wav", "/up.wav", "/media/up.wav", "/media/notes.txt"})
    EXPECT_EQ(asked(refused), 0) << refused;
  run.Kill();
}

// Two saved tabs on servers of one name share one media folder: a file the second tab
// preloads while the first tab's download of it runs waits on that download, and when it
// comes both tabs are told, each in its own chat log.
TEST(ProgramMediaPreload, APreloadAskedAgainFromASecondTabIsReportedInBothTabs) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  const std::string png = Png();
  kc_app_test::TwoTabs tabs {"mediapreloadtabs"};
  kc_test::ScriptedServer &first = tabs.first, &second = tabs.second;
  ProgramRun& run = tabs.run;
  // The file comes only once the second tab has asked for it too (or after 20 s).
  kc_test::HttpTestServer http([&](const kc_test::HttpRequest& r) {
    if (r.path != "/media/shared.png") return kc_test::HttpReply::Full(404, "missing");
    WaitFor([&] { return second.Received().find(std::string("asked") + '\0') != std::string::npos; }, 20000);
    return kc_test::HttpReply::Full(200, png, {"Content-Type: image/png"});
  });
  const std::string room = Message(T("HTTP"), http.BaseURL() + "/media/" + '\0', 0, false) +
                           kc_app_test::GardenWithSpot("Gate", "ON ENTER { \"shared.png\" MEDIAPRELOAD \"asked\" SAY }") +
                           Message(T("nprs"), Occupant(12, 200, 220, "Me"), 12, false);
  for (kc_test::ScriptedServer* server : {&first, &second}) server->Send(kc_app_test::Welcome(12, room));
  ASSERT_TRUE(run.Start({}));
  ASSERT_TRUE(WaitFor([&] { return second.Received().find(std::string("asked") + '\0') != std::string::npos; }, 40000))
      << "the second tab's entry script did not run\n" << ReadText(run.SessionLog());
  // Each tab writes its chat log to a file of its own.
  const fs::path logs = run.profile / "home" / "KeldarChat" / "Chat Logs";
  const std::string done = "Media preload finished: 1 file(s) ready.";
  std::vector<std::string> told;
  EXPECT_TRUE(WaitFor([&] {
    told.clear();
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(logs, ec))
      if (ReadText(f.path()).find(done) != std::string::npos) told.push_back(f.path().filename().string());
    return told.size() >= 2;
  }, 30000)) << "tabs told: " << told.size();
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(ReadText(run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures" / "shared.png"), png);
  const auto all = http.Requests();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const kc_test::HttpRequest& r) { return r.path == "/media/shared.png"; }), 1)
      << "one download for both tabs";
  run.Kill();
}

}  // namespace
