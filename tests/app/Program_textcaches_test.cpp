// The real program facing long texts where it keeps texts by what they say: another user's
// text strokes of 16 KiB, each a new text, and a spot's font set to a new name of a megabyte
// at each call. What the program keeps of them is bounded in bytes, so resident memory stays
// flat while they come and goes back down once the room is left (where the build makes it
// mean something), pings behind them are answered within half a second of the program's
// processor time, and what scripts read of the strokes and the spot is what it was. A stroke
// of a megabyte with no line break is laid out only as far as the room shows it.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/TestFiles.h"

namespace {

using namespace kc_app_test;

// What the program may grow by while the texts come (the strokes themselves are kept, a
// few MiB), and what it may still hold once their room is left.
constexpr int64_t kFlatKiB = 32 << 10;
constexpr int64_t kGivenBackKiB = 16 << 10;

class ProgramTextCaches : public HostileRoomProgram {
protected:
  ProgramTextCaches() : HostileRoomProgram("textcaches") {}

  int64_t ResidentNow() const { return ResidentKiB(run.pid, "VmRSS"); }
  bool Painted(uint32_t rgb) {
    return WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && FindColour(*image, rgb).has_value();
    }, 60000);
  }
  // Resident memory once it is back within so much of a size, given the time the program
  // takes to hand freed pages back at rest; the size it ended at otherwise.
  int64_t ResidentBackTo(int64_t base, int64_t within) {
    int64_t now = ResidentNow();
    WaitFor([&] { return (now = ResidentNow()) - base < within; }, 30000);
    return now;
  }
};

// Another user's text strokes, each a counter and then 16 KiB of one shape, a fixed number
// of them in sends of a few: each is drawn whole, memory stays flat, the room left gives it
// back, and the stroke's text and font are listed whole by SHOWPAINT.
TEST_F(ProgramTextCaches, LongNewStrokeTextsKeepMemoryFlatAndGiveItBackWhenTheRoomIsLeft) {
  struct Case {
    const char* what;
    std::string unit;
    int strokes, perSend;
  } cases[] = {
      { "newlines", "\n", 200, 4 },
      { "short lines", "ab\n", 40, 1 },
      { "one word", "w", 300, 10 },
  };
  int16_t id = 90;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterRoom(id, "Easel" + std::to_string(id), {});
    ++id;
    ASSERT_TRUE(PingAnswered());
    const int64_t base = ResidentNow();
    int64_t warm = 0;
    for (int sent = 0; sent < c.strokes; sent += c.perSend) {
      std::string strokes;
      for (int i = sent; i < sent + c.perSend; ++i) {
        std::string text = std::to_string(i) + " ";
        while (text.size() < (16 << 10)) text += c.unit;
        strokes += TextStroke(int16_t(20 + i % 200), int16_t(40 + i % 100), 12, "Serif", text, 0x203040);
      }
      server.Send(strokes);
      ASSERT_TRUE(PingAnswered(kHalfSecondPing)) << "a ping behind strokes " << sent << " on waited too long";
      if (sent == 0) {
        server.Send(FilledStroke(20, 450, { { 30, 0 }, { 0, 30 }, { -30, 0 } }, 0x10A001));
        ASSERT_TRUE(Painted(0x10A001)) << "the first strokes were not painted";
        warm = ResidentNow();
      }
    }
    // Drawn after the strokes: once it shows, they were all painted.
    server.Send(FilledStroke(60, 450, { { 30, 0 }, { 0, 30 }, { -30, 0 } }, 0x10A002));
    ASSERT_TRUE(Painted(0x10A002)) << "the strokes were not all painted";
    const int64_t full = ResidentNow();
    const std::string arrived = "arrived " + std::to_string(id);
    EnterRoom(id, "Hall" + std::to_string(id), { "ON ENTER { \"" + arrived + "\" SAY }" });
    ++id;
    ASSERT_TRUE(SaidLine(arrived));
    if (kc_test::kResidentSizeMeaningful) {
      EXPECT_LT(full - warm, kFlatKiB) << "resident memory grew with the texts drawn";
      const int64_t left = ResidentBackTo(base, kGivenBackKiB);
      EXPECT_LT(left - base, kGivenBackKiB) << "the texts of the room left are still held (" << (full - base) / 1024
                                            << " MiB more when it was full)";
    }
  }

  // The text and its font as they came: neither is cut where it is kept.
  std::string font = "Listed face ";
  font.resize(255, 'f');
  std::string text = "listed ";
  text.resize(16 << 10, 'w');
  EnterRoom(id, "Lister", { "ON INCHAT { SHOWPAINT \"listed\" SAY }" });
  server.Send(TextStroke(30, 50, 12, font, text, 0x203040));
  server.Send(Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("talk"), std::string("list") + '\0', kVisitorId, false));
  ASSERT_TRUE(SaidLine("listed")) << ReadText(run.SessionLog());
  std::string logged;
  EXPECT_TRUE(WaitFor([&] {
    logged = AllFilesBelow(run.profile / "home");
    return logged.find("\"" + text + "\" 30 50 DRAWTEXT") != std::string::npos;
  }, 20000)) << "the stroke's text is not listed whole";
  EXPECT_NE(logged.find("\"" + font + "\" PENFONT"), std::string::npos) << "the stroke's font is not listed whole";
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// Another user's text strokes of a megabyte with no line break, one word running far past the
// room's right edge: only what the room can show of each is laid out, and the room shows,
// pixel for pixel, what a stroke of the word's first 200 letters (laid out whole) shows there.
// (Laid out whole, a line this wide passes what a layout can place and drew garbled.)
TEST_F(ProgramTextCaches, AMegabyteStrokeWithNoLineBreakShowsWhatItsStartShows) {
  constexpr uint32_t kText = 0xC01020;
  const std::string start = "Hg" + std::string(200, 'w');
  EnterRoom(95, "Easel", {});
  server.Send(TextStroke(40, 60, 40, "Serif", start, kText));
  ASSERT_TRUE(Painted(kText)) << "the short stroke does not show";
  const auto shortImage = x.Grab(*window);
  ASSERT_TRUE(shortImage);
  const auto box = FindColour(*shortImage, kText);
  ASSERT_TRUE(box);

  EnterRoom(96, "Easel again", {});
  // One where the short one was, the others below the rows compared.
  std::string strokes = TextStroke(40, 60, 40, "Serif", start + std::string(1 << 20, 'w'), kText);
  for (int i = 1; i < 4; ++i)
    strokes += TextStroke(40, int16_t(200 + 50 * i), 40, "Serif", start + std::string(1 << 20, char('a' + i)), 0x203040);
  server.Send(strokes + FilledStroke(300, 450, { { 30, 0 }, { 0, 30 }, { -30, 0 } }, 0x10A003));
  ASSERT_TRUE(Painted(0x10A003)) << "the long strokes were not painted";
  const auto longImage = x.Grab(*window);
  ASSERT_TRUE(longImage);
  const int top = box->top - 20, height = box->bottom - box->top + 40;
  EXPECT_EQ(longImage->Differences(*shortImage, 0, top, shortImage->width, height), 0)
      << "the long strokes show otherwise than their start";
  CloseAndExpectCleanEnd();
}

// A spot's font set to a new name of 1 MiB before each measure of its name, five a line of
// the visitor's: the names are cut where they are taken, so the fonts and wrapped lines kept
// by name stay small, memory stays flat and goes back once the room is left, and the spot's
// text measures as it does in a font of a short name.
TEST_F(ProgramTextCaches, ASpotsNewMegabyteFontNamesKeepMemoryFlatAndMeasureAsBefore) {
  const std::string name = "\"0123456789abcdef\" N = 0 J = { N N & N = J ++ } { J 16 < } WHILE ";
  const std::string size = "0 0 ME GETSPOTTEXTSIZE H = W = T = L = ";
  EnterRoom(70, "Typeset",
            { "ON INCHAT { " + name + "0 0 0 0 0 12 0 0 \"F\" ME SETSPOTFONT " + size +
              "\"short \" W ITOA & \" \" & H ITOA & SAY "
              "0 I = { 0 0 0 0 0 12 0 0 \"F\" I ITOA & CHATSTR & N & ME SETSPOTFONT " + size +
              "I ++ } { I 5 < } WHILE \"long \" W ITOA & \" \" & H ITOA & SAY }" });
  server.Send(Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false));
  ASSERT_TRUE(PingAnswered());
  const int64_t base = ResidentNow();
  int64_t warm = 0;
  std::string measured;
  for (int line = 0; line < 60; ++line) {
    server.Send(Message(T("talk"), "line" + std::to_string(line) + '\0', kVisitorId, false));
    ASSERT_TRUE(PingAnswered(kHalfSecondPing)) << "a ping behind line " << line << " waited too long";
    if (line == 0) {
      ASSERT_TRUE(WaitFor([&] {
        for (const std::string& said : Said(server.Received()))
          if (said.rfind("long ", 0) == 0) measured = said;
        return !measured.empty();
      }, 30000)) << ReadText(run.SessionLog());
      warm = ResidentNow();
    }
  }
  const auto said = Said(server.Received());
  const auto shortName = std::find_if(said.begin(), said.end(), [](const std::string& s) { return s.rfind("short ", 0) == 0; });
  ASSERT_NE(shortName, said.end());
  EXPECT_EQ(measured.substr(5), shortName->substr(6)) << "a long font's name measures otherwise";
  EXPECT_NE(measured, "long 0 0");
  const int64_t full = ResidentNow();
  EnterRoom(71, "Hall", { "ON ENTER { \"arrived\" SAY }" });
  ASSERT_TRUE(SaidLine("arrived"));
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(full - warm, kFlatKiB) << "resident memory grew with the font names";
    const int64_t left = ResidentBackTo(base, kGivenBackKiB);
    EXPECT_LT(left - base, kGivenBackKiB) << "the font names of the room left are still held";
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
