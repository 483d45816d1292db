// The real program facing rooms whose names fill what the program keeps by name: a spot's
// script that sets a new font before each measure of its name, another user's text strokes
// each in a new font, and spot pictures added and taken out again in a loop, each from a new
// host or under a new name. What the program keeps stays bounded, resident memory stays flat
// where the build makes it mean something, text still draws as it did, and every ping behind
// such a run is answered within a second of the program's processor time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramPixels.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_app_test;
using kc_test::HttpReply;
using kc_test::HttpRequest;

// What one run of a hostile loop may cost before a ping behind it is answered.
constexpr double kRunSeconds = 1.0 * kc_test::kProcessorTimeFactor;

class ProgramHostileCaches : public HostileRoomProgram {
protected:
  ProgramHostileCaches() : HostileRoomProgram("hostilecaches") {}
  void TearDown() override { release = true; }

  // A room of these spot scripts with the visitor in it.
  void EnterWithVisitor(int16_t id, const std::string& name, const std::vector<std::string>& scripts) {
    EnterRoom(id, name, scripts);
    server.Send(Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false));
    ASSERT_TRUE(PingAnswered());
  }
  void VisitorSays(const std::string& text) { server.Send(Message(T("talk"), text + '\0', kVisitorId, false)); }
  int64_t ResidentNow() const { return ResidentKiB(run.pid, "VmRSS"); }
  std::optional<Box> Drawn(uint32_t rgb) {
    std::optional<Box> box;
    WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && (box = FindColour(*image, rgb)).has_value();
    }, 30000);
    return box;
  }

  std::atomic<bool> release { false };
  // The media host: it holds every request until the test ends, so the pictures wait.
  kc_test::HttpTestServer media {[this](const HttpRequest&) {
    for (int i = 0; i < 6000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return HttpReply::Full(404, "");
  }};
};

// ADDPIC then REMOVEPIC in a loop till the step limit, on each of the visitor's lines: the
// visit's new hosts are refused past its bound, and its pictures past what it may have
// waiting, so that no picture walks what the program holds and each run ends in its steps.
TEST_F(ProgramHostileCaches, PicturesAddedAndTakenOutInALoopLeavePingsAnswered) {
  server.Send(Message(T("HTTP"), media.BaseURL() + "/" + '\0', 0, false));
  ASSERT_TRUE(PingAnswered());
  const std::string letters(200, 'q');
  struct Case {
    const char* what;
    std::string picture;
  } cases[] = {
      { "new hosts", "\"http://nx-\" K ITOA & \"-\" & CHATSTR & \"-" + letters + ".example/p.png\" &" },
      { "new names", "\"pic-\" K ITOA & \"-\" & CHATSTR & \".png\" &" },
  };
  int16_t id = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterWithVisitor(id, "Gallery" + std::to_string(id),
                     { "ON INCHAT { \"looping\" SAY 0 K = { " + c.picture + " ME ADDPIC 0 ME REMOVEPIC K ++ } { K 100000 < } WHILE }" });
    ++id;
    for (int line = 0; line < 4; ++line) {
      VisitorSays("line" + std::to_string(line));
      ASSERT_TRUE(PingAnswered(kRunSeconds)) << "a ping behind line " << line << " waited too long";
    }
    ASSERT_TRUE(SaidLine("looping")) << ReadText(run.SessionLog());
  }
  EnterRoom(id, "Lawn", { "ON ENTER { \"arrived\" SAY }" });
  EXPECT_TRUE(SaidLine("arrived"));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// A spot's font set anew before each measure of its name, under 4 KiB names, till the step
// limit on each of the visitor's lines: the fonts kept are bounded, so memory stays flat.
TEST_F(ProgramHostileCaches, ASpotsNewFontsInALoopKeepMemoryFlat) {
  const std::string name = "\"0123456789abcdef\" N = 0 J = { N N & N = J ++ } { J 8 < } WHILE ";
  EnterWithVisitor(70, "Typeset",
                   { "ON INCHAT { \"typesetting\" SAY " + name +
                     "0 I = { 0 0 0 0 0 12 0 0 \"F\" I ITOA & CHATSTR & N & ME SETSPOTFONT "
                     "0 0 ME GETSPOTTEXTSIZE H = W = T = L = I ++ } { 1 } WHILE }" });
  VisitorSays("warm");
  ASSERT_TRUE(PingAnswered(kRunSeconds));
  ASSERT_TRUE(SaidLine("typesetting")) << ReadText(run.SessionLog());
  const int64_t warm = ResidentNow();
  for (int line = 0; line < 12; ++line) {
    VisitorSays("line" + std::to_string(line));
    ASSERT_TRUE(PingAnswered(kRunSeconds)) << "line " << line;
  }
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(ResidentNow() - warm, 32 << 10) << "resident memory grew with the fonts named";
  }
  CloseAndExpectCleanEnd();
}

// Another user's text strokes, each in a new 255-byte font, painted batch after batch: the
// fonts kept are bounded, memory stays flat once the room's strokes are full, and a text in
// a font dropped meanwhile draws as it did.
TEST_F(ProgramHostileCaches, StrokesInNewFontsKeepMemoryFlatAndTextDrawsAsBefore) {
  constexpr uint32_t kText = 0xC01020;
  const std::string probe = TextStroke(40, 60, 40, "Serif", "Hg", kText);
  EnterRoom(80, "Easel", {});
  server.Send(probe);
  const auto before = Drawn(kText);
  ASSERT_TRUE(before.has_value()) << "the text stroke does not show";

  constexpr int kBatches = 30, kPerBatch = 1000;
  int64_t full = 0;
  for (int batch = 0; batch < kBatches; ++batch) {
    std::string strokes;
    for (int i = 0; i < kPerBatch; ++i) {
      std::string font = "Face " + std::to_string(batch * kPerBatch + i) + " ";
      font.resize(255, 'f');
      strokes += TextStroke(int16_t(300 + i % 100), int16_t(200 + i % 50), 12, font, "ab", 0x203040);
    }
    // The batch's mark, drawn after its strokes: once it shows, they were painted.
    const uint32_t mark = 0x10A000 + uint32_t(batch);
    strokes += FilledStroke(20, 450, { { 30, 0 }, { 0, 30 }, { -30, 0 } }, mark);
    server.Send(strokes);
    ASSERT_TRUE(Drawn(mark).has_value()) << "batch " << batch << " was not painted";
    if ((batch + 1) * kPerBatch == 10000) full = ResidentNow();  // past the strokes a room keeps
  }
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(ResidentNow() - full, 8 << 10) << "resident memory grew with the fonts named";
  }

  EnterRoom(81, "Easel again", {});
  server.Send(probe);
  const auto after = Drawn(kText);
  ASSERT_TRUE(after.has_value()) << "the text stroke does not show after the flood";
  EXPECT_EQ(std::tie(after->left, after->top, after->right, after->bottom),
            std::tie(before->left, before->top, before->right, before->bottom));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

}  // namespace
