// The real program painted on by the scripted server with strokes of as many corners as a
// record holds, and taken into a room whose description brings strokes by the hundred: a
// stroke keeps no more corners than a client may send, yet takes its place in the list, and
// the oldest strokes give way once the room's strokes hold what it keeps, while every ping
// is answered in time and the room goes on working. Text strokes whose shape made them cost
// more than their length (a letter and its marks, words read right to left) are drawn in
// time that follows their length.
#include <gtest/gtest.h>

#include "room/model/DrawInfo.h"
#include "tests/app/ProgramDecorationKit.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramPixels.h"
#include "wire/KeldarSocket.h"

namespace {

using namespace kc_app_test;

constexpr uint32_t kOldest = 0xC03030, kCut = 0x3030C0, kNewest = 0x30C030;

// A square of the colour 50 pixels a side at (left, top), in a stroke of that many corners:
// those past the square stay on its last corner.
std::vector<std::pair<int16_t, int16_t>> SquareSteps(int corners) {
  std::vector<std::pair<int16_t, int16_t>> steps { { 50, 0 }, { 0, 50 }, { -50, 0 } };
  steps.resize(size_t(corners - 1), { 0, 0 });
  return steps;
}

// The 'room' message on that background whose strokes are the first, then the second times
// over, the second's record leading to itself; the message padded to size bytes.
std::string RoomWithStrokesLeadingToThemselves(int16_t id, const std::string& name, const std::string& background,
                                               const std::string& first, const std::string& second, int times,
                                               size_t size) {
  RoomDescription room;
  room.id = id;
  room.name = name;
  room.background = background;
  room.strokes.push_back({ DrawInfo::kClosed, first });
  room.strokes.push_back({ DrawInfo::kClosed, second });
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  const int64_t firstAt = RoomDescription::kVariableStart + m.Int16Value(40);
  const int16_t secondOffset = m.Int16Value(firstAt);
  m.SetInt16Value(RoomDescription::kVariableStart + secondOffset, secondOffset);
  m.SetInt16Value(38, int16_t(1 + times));
  std::string bytes = m.ToString();
  bytes.resize(size, '\0');
  fw::MemoryBlock padded = fw::MemoryBlock::FromString(bytes);
  padded.SetLittleEndian(false);
  padded.SetUInt32Value(4, uint32_t(size - 12));
  return padded.ToString();
}

class ProgramHostileStrokes : public HostileRoomProgram {
protected:
  ProgramHostileStrokes() : HostileRoomProgram("hostilestrokes") {}

  void Enter(const std::string& roomMessage) {
    server.Send(roomMessage + Message(T("nprs"), Occupant(kOwnId, 600, 380, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false));
  }
  std::optional<Box> Where(uint32_t rgb) {
    const auto image = x.Grab(*window);
    return image ? FindColour(*image, rgb) : std::nullopt;
  }
  bool Shows(uint32_t rgb) {
    return WaitFor([&] { return Where(rgb).has_value(); }, 30000);
  }
  bool Gone(uint32_t rgb) {
    return WaitFor([&] { return !Where(rgb).has_value(); }, 30000);
  }
};

// A stroke of 32,000 corners whose corners past the first 8,187 reach 240 pixels further
// right: it is drawn with the first 8,187 only, and delete-last then takes it away. Then
// strokes of as many corners, drawn nowhere, until they hold more than a room keeps: the
// oldest stroke gives way and goes from the screen, the pings behind them are answered, and
// a stroke painted after them shows.
TEST_F(ProgramHostileStrokes, StrokesKeepTheCornersASenderMaySendAndTheOldestGiveWayToTheBytes) {
  Enter(BareRoomMessage(4, "Garden"));
  server.Send(FilledStroke(100, 100, SquareSteps(4), kOldest));
  ASSERT_TRUE(Shows(kOldest)) << "the first stroke does not show";

  auto steps = SquareSteps(int(KeldarSocket::kMaxDrawPoints));
  steps.push_back({ 0, 240 });
  steps.push_back({ 50, 0 });
  steps.resize(32000 - 1, { 0, 0 });
  server.Send(FilledStroke(10, 10, steps, kCut));
  ASSERT_TRUE(Shows(kCut)) << "the stroke of 32,000 corners does not show";
  const auto cut = Where(kCut);
  ASSERT_TRUE(cut);
  EXPECT_LE(cut->right - cut->left, 52) << "the corners past what a sender may send were drawn";
  ASSERT_TRUE(PingAnswered());
  server.Send(Message(T("draw"), std::string(4, '\0') + Big16(4) + std::string(4, '\0'), 0, false));
  EXPECT_TRUE(Gone(kCut)) << "delete-last did not take the cut stroke";
  EXPECT_TRUE(Where(kOldest)) << "delete-last took another stroke";

  const std::string nowhere = FilledStroke(0, 0, std::vector<std::pair<int16_t, int16_t>>(32000 - 1, { 0, 0 }), kCut);
  for (int batch = 0; batch < 10; ++batch) {
    std::string strokes;
    for (int k = 0; k < 10; ++k) strokes += nowhere;
    server.Send(strokes);
    ASSERT_TRUE(PingAnswered()) << "a ping behind the strokes waited too long (batch " << batch << ")";
  }
  EXPECT_TRUE(Gone(kOldest)) << "the oldest stroke stayed under strokes of more bytes than a room keeps";
  server.Send(FilledStroke(200, 200, SquareSteps(4), kNewest));
  EXPECT_TRUE(Shows(kNewest)) << "a stroke painted after them does not show";

  // A room's description, padded to 2 MiB, whose list of strokes runs from the oldest into a
  // stroke of 8,000 corners drawn nowhere and leading to itself, 200 times: the oldest has
  // given way by the time the room shows.
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "yard.png", SolidPng(640, 400, kNewest));
  Enter(RoomWithStrokesLeadingToThemselves(5, "Yard", "yard.png", FilledRecord(100, 100, SquareSteps(4), kOldest),
                                           FilledRecord(0, 0, std::vector<std::pair<int16_t, int16_t>>(7999, { 0, 0 }), kCut),
                                           200, 2 << 20));
  ASSERT_TRUE(PingAnswered());
  EXPECT_TRUE(Shows(kNewest)) << "the room does not show";
  EXPECT_FALSE(Where(kOldest)) << "the room's oldest stroke stayed under strokes of more bytes than a room keeps";

  Enter(BareRoomMessage(9, "Porch"));
  EXPECT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Porch").has_value(); }, 20000));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// Another user's text strokes of each shape that drew in more than linear time: one letter
// and 64 KiB of its combining marks, a megabyte of Hebrew and Latin letters in turn (four of
// them), a megabyte word ending in one Hebrew letter, the wide ones drawn from far left of the
// room too. Each send shows and a ping behind it is answered. Taking the send in, drawing it
// and answering the ping cost the program at most its shape's bound, in processor seconds of
// the machine the bounds were set on (where it costs a third of that or less, and cost three
// to fifty times as much when it grew faster than its length), scaled by the slowdown of a
// twin timed beside it: a slow or loaded machine makes both dearer, and leaves the verdict.
// (Plain Latin letters of the same bytes cost too little to be timed, and grew no faster.)
TEST_F(ProgramHostileStrokes, TextStrokesOfEveryShapeAreDrawnInTimeAndShow) {
  const std::string alef = "\xd7\x90", acute = "\xcc\x81";
  const auto repeated = [](const std::string& unit, size_t bytes, std::string s = "") {
    while (s.size() < bytes) s += unit;
    return s;
  };
  const struct {
    const char* what;
    std::string text;
    int strokes;
    bool wide;
    double bound;  // processor seconds
  } shapes[] = {
    { "a letter and its marks", repeated(acute, 64 << 10, "a"), 1, false, 0.1 },
    { "right to left and Latin in turn", repeated(alef + "a", 1 << 20), 4, true, 1.0 },
    { "a word ending in a Hebrew letter", repeated("w", 1 << 20) + alef, 1, true, 0.12 },
  };
  Enter(BareRoomMessage(4, "Garden"));
  ASSERT_TRUE(PingAnswered());
  uint32_t colour = 0x401080;
  for (const auto& s : shapes)
    for (int16_t x : { int16_t(40), int16_t(-30000) }) {
      if (x < 0 && !s.wide) continue;
      SCOPED_TRACE(std::string(s.what) + (x < 0 ? ", from far left" : ""));
      std::string strokes;
      for (int k = 0; k < s.strokes; ++k)
        strokes += TextStroke(x, int16_t(60 + 30 * k), 16, "Serif", std::to_string(k) + s.text, colour);
      const double before = ProcessorSeconds(run.pid);
      server.Send(strokes);
      EXPECT_TRUE(Shows(colour)) << "the stroke does not show";
      EXPECT_TRUE(PingAnswered()) << "a ping waited too long";
      const double spent = ProcessorSeconds(run.pid) - before;
      const double bound = kc_test::ProcessorSecondsBound(s.bound);
      EXPECT_LT(spent, bound) << "the strokes cost " << spent << " s";
      server.Send(Message(T("draw"), std::string(4, '\0') + Big16(3) + std::string(4, '\0'), 0, false));  // clear
      EXPECT_TRUE(Gone(colour));
      ++colour;
    }
  CloseAndExpectCleanEnd();
}

}  // namespace
