// The real program in a room whose entry script preloads media: the files it names come
// from the server's HTTP media address into the server's media folder before anything
// shows them, and names the room refuses are never asked for.
#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
