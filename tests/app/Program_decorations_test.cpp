// The real program and a server's decoration service on loopback: another user's decoration
// of an id the program has not seen is looked up, downloaded and drawn around that user's
// tag; a room script's SETDECO tells the others and asks the service once.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/data/Codec.h"
#include "platform/data/Digest.h"
#include "platform/draw/Picture.h"
#include "tests/app/ProgramDecorationKit.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Big32;
using kc_app_test::SolidPng;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;
// The test finds the visitor's decoration in window grabs by this colour alone, so nothing else
// drawn in the window may use it.
constexpr uint32_t kMagenta = 0xFF00FF;

// The id in a look-up's body {"decorations":[{"id":N}]}.
std::string IdOf(const std::string& body) {
  // The key with its quotes and colon is five characters, hence the 5s below: in
  // {"decorations":[{"id":4242}]} the cut starts after the colon and stops before the first
  // closing brace, giving 4242. Only the first id of a body is read.
  const size_t at = body.find("\"id\":");
  if (at == std::string::npos) return {};
  return body.substr(at + 5, body.find('}', at) - at - 5);
}

TEST(ProgramDecorations, AnotherUsersDecorationIsFetchedAndDrawnAndSetdecoTellsTheOthers) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  const std::string visitorDeco = SolidPng(60, 20, kMagenta), ownDeco = SolidPng(60, 20, 0x00FFFF);
  // Guards base, which the handler reads while answering and the test writes after the service
  // exists. Both are declared before the service, so they outlive the handler that refers to them.
  std::mutex lock;
  std::string base;
  kc_test::HttpTestServer service([&](const HttpRequest& r) {
    std::lock_guard<std::mutex> g(lock);
    if (r.path == "/webservice/decorations/get/") {
      const std::string id = IdOf(r.body);
      // Any id but 4242 is answered with the cyan picture, so the look-up never reports a failure.
      const std::string& bytes = id == "4242" ? visitorDeco : ownDeco;
      // The checksum is taken from the same bytes that /img/ serves, so the reply and the download
      // agree.
      const std::string crc = fw::Codec::EncodeHex(fw::Digest::MD5(bytes), true);
      return HttpReply::Full(200, "{\"img_url\":\"" + base + "/img/\",\"decorations\":[{\"success\":true,\"crc\":\"" + crc +
                                      "\",\"name\":\"d" + id + "\"}]}");
    }
    if (r.path == "/img/4242") return HttpReply::Full(200, visitorDeco, {"Content-Type: image/png"});
    if (r.path == "/img/5150") return HttpReply::Full(200, ownDeco, {"Content-Type: image/png"});
    return HttpReply::Full(404, "");
  });
  {
    // The address is known only once the service is constructed, so base is filled in here, before
    // the program starts and can ask.
    std::lock_guard<std::mutex> g(lock);
    base = service.BaseURL();
  }
  kc_test::ScriptedServer server;
  ProgramRun run {"decorations"};
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, 
      kOwnId, Message(T("HTTP"), service.BaseURL() + "/" + '\0', 0, false) +
                  kc_app_test::GardenWithSpot("Gate", "ON ENTER { [5150] SETDECO }") +
                  Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
                  Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - ")).has_value(); }, 20000))
      << ReadText(run.SessionLog());

  // The script's decoration goes to the visitor as a 'deco' blow.
  const std::string toVisitor = Big32(kVisitorId) + "deco5150";
  // The whole received stream is searched for the visitor's id, 31 as four bytes, directly
  // followed by the text.
  ASSERT_TRUE(WaitFor([&] { return server.Received().find(toVisitor) != std::string::npos; }, 20000))
      << ReadText(run.SessionLog());

  // The visitor puts on a decoration the program has never seen.
  server.Send(Message(T("blow"), "deco" + std::string("4242") + '\0', kVisitorId, false));
  // A failed grab counts as not yet drawn and is tried again until the time runs out.
  ASSERT_TRUE(WaitFor(
      [&] {
        auto image = x.Grab(*window);
        return image && kc_app_test::FindColour(*image, kMagenta).has_value();
      },
      20000))
      << "the visitor's decoration is not drawn\n" << ReadText(run.SessionLog());

  // Taken after the magenta was seen, so the look-up and download of 4242 are already in it.
  const auto requests = service.Requests();
  int asked5150 = 0, asked4242 = 0, got4242 = 0;
  for (const auto& r : requests) {
    if (r.method == "POST" && r.path == "/webservice/decorations/get/") {
      // Each comparison adds 0 or 1. The whole body must match, so a look-up asking for both ids
      // at once would count for neither.
      asked5150 += r.body == "{\"decorations\":[{\"id\":5150}]}";
      asked4242 += r.body == "{\"decorations\":[{\"id\":4242}]}";
    }
    got4242 += r.method == "GET" && r.path == "/img/4242";
  }
  EXPECT_EQ(asked5150, 1) << "SETDECO asks the service once";
  EXPECT_EQ(asked4242, 1);
  EXPECT_EQ(got4242, 1);
  // The decoration lies around the visitor's tag: below the avatar at 300, 330.
  auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  auto box = kc_app_test::FindColour(*image, kMagenta);
  ASSERT_TRUE(box);
  // The picture is 60 wide; a span over 40 rules out a stray patch while allowing for some of it
  // being covered.
  EXPECT_GT(box->right - box->left, 40);
  // The process is ended outright while both servers still stand; a clean exit is not part of this
  // test.
  run.Kill();
}

}  // namespace
