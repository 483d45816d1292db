// The real program plays a room script's sound: a spot's entry script names a web stream,
// and the program's player fetches it from the address (watched at a loopback HTTP
// server); a stream address that is no web address is never opened.
#include <gtest/gtest.h>

#include <cmath>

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

constexpr int32_t kOwnId = 12;

std::string Little32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Little16(uint16_t v) { return {char(v), char(v >> 8)}; }

// One second of a quiet tone as a WAV stream.
std::string Tone() {
  const uint32_t rate = 8000, bytes = rate * 2;
  std::string w = "RIFF" + Little32(36 + bytes) + "WAVEfmt " + Little32(16) + Little16(1) + Little16(1) +
                  Little32(rate) + Little32(rate * 2) + Little16(2) + Little16(16) + "data" + Little32(bytes);
  for (uint32_t i = 0; i < rate; ++i) w += Little16(uint16_t(int16_t(500 * std::sin(i * 0.3))));
  return w;
}

TEST(ProgramSound, ARoomScriptsStreamIsFetchedByThePlayer) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  const std::string tone = Tone();
  kc_test::HttpTestServer http([&](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(200, tone, {"Content-Type: audio/x-wav"});
  });
  const std::string base = "http://127.0.0.1:" + std::to_string(http.Port());
  kc_test::ScriptedServer server;
  ProgramRun run {"programsound"};
  // The refused address comes first: had it been opened, the stream after it would end it.
  const std::string script = "ON ENTER { \"file:///etc/hostname\" SOUND \"" + base + "/radio/live\" SOUND \"on air\" SAY }";
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              kc_app_test::GardenWithSpot("Radio", script) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  ASSERT_TRUE(WaitFor([&] { return server.Received().find(Message(T("talk"), std::string("on air") + '\0', kOwnId,
                                                                  false)) != std::string::npos; }, 20000))
      << "the entry script did not run\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(http.WaitForRequests(1, 20000)) << "the stream was not fetched\n" << ReadText(run.SessionLog());
  EXPECT_EQ(http.Requests().front().path, "/radio/live");
  run.Kill();
}

}  // namespace
