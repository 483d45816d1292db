// The real program taken by the scripted server into rooms that make its frames as costly
// as they can: filled strokes whose corners reach millions of rows past the room, a spot
// picture clipped to its outline and stretched over millions of rows, and gradients over
// the whole of a room of the largest background on every spot. All the while the program
// answers every ping within 2 s (the sanitizer build within 20), its memory stays within
// the room's picture budget, and what the room shows is drawn; afterwards it still enters
// a room, answers a ping and closes cleanly.
#include <gtest/gtest.h>

#include <fstream>

#include "room/media/PictureProbe.h"
#include "tests/app/ProgramDecorationKit.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramPixels.h"
#include "tests/graphics/GifFixture.h"

namespace {

using namespace kc_app_test;

// The process's peak resident memory in bytes.
int64_t PeakResident(pid_t pid) { return PeakResidentKiB(pid) * 1024; }

struct SpotScript {
  int16_t id;
  std::string script;
  int16_t picture { 0 };  // the picture of its one state, 0 for none
};

std::string Room(int16_t id, const std::string& name, const std::string& background, const std::vector<SpotScript>& spots,
                 const std::vector<std::string>& pictures = {}) {
  RoomDescription room;
  room.id = id;
  room.name = name;
  room.background = background;
  for (const auto& s : spots) {
    RoomDescription::Spot spot;
    spot.id = s.id;
    spot.name = "Spot" + std::to_string(s.id);
    spot.Points = { 0, 0, 0, 50, 0, 50, 50, 0, 50 };
    spot.script = s.script;
    if (s.picture) spot.stateInfos.push_back({ s.picture, 0, 0 });
    room.spots.push_back(spot);
  }
  for (size_t i = 0; i < pictures.size(); ++i) room.pictures.push_back({ int16_t(1 + i), pictures[i], -1 });
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

class ProgramHostileFrames : public HostileRoomProgram {
protected:
  ProgramHostileFrames() : HostileRoomProgram("hostileframes") {}

  void Enter(const std::string& roomMessage, const std::string& after = "") {
    server.Send(roomMessage + Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false) + after);
  }
  bool Shows(uint32_t rgb, int ms = 30000) {
    return WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && FindColour(*image, rgb);
    }, ms);
  }
  // Still itself: another room is entered and shown, a ping answered, and it closes cleanly.
  void StillWorks() {
    Enter(BareRoomMessage(9, "Porch"));
    EXPECT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Porch").has_value(); }, 20000));
    EXPECT_TRUE(PingAnswered());
    CloseAndExpectCleanEnd();
  }
};

// Four filled strokes of 161 corners each, a zig-zag whose rows reach two million below the
// room and back: the frames that draw them answer the pings behind them in time, and the
// fill shows where the strokes cross the room.
TEST_F(ProgramHostileFrames, FilledStrokesReachingFarPastTheRoomHoldNoFrame) {
  constexpr uint32_t kFill = 0x00C000;
  std::vector<std::pair<int16_t, int16_t>> steps;
  for (int k = 0; k < 80; ++k) steps.push_back({ 30000, 3 });
  for (int k = 0; k < 80; ++k) steps.push_back({ -30000, 3 });
  Enter(BareRoomMessage(4, "Garden"));
  ASSERT_TRUE(PingAnswered());
  std::string strokes;
  for (int k = 0; k < 4; ++k) strokes += FilledStroke(int16_t(10 + k), 10, steps, kFill);
  server.Send(strokes);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(PingAnswered()) << "a ping behind the strokes waited too long (ping " << i << ")";
  EXPECT_TRUE(Shows(kFill)) << "the strokes' fill does not show";
  StillWorks();
}

// A spot whose picture is clipped to its outline, a triangle stretched over four million
// rows, each row of it another span: the rows past the room are neither walked nor kept, so
// the frames of it, and those of the occupant walking beside it, answer their pings in
// time, the memory stays where it was, and the picture shows inside the outline.
TEST_F(ProgramHostileFrames, AClippedSpotPictureOfMillionsOfRowsHoldsNoFrame) {
  constexpr uint32_t kRed = 0xC03030;
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "red.png", SolidPng(8, 8, kRed));
  const int64_t before = PeakResident(run.pid);
  Enter(Room(4, "Garden", "lobby.png",
             { { 2,
                 "ON ENTER { [ 0 0 4194304 4194304 0 4194304 ] 20 0 2 SETSPOTPOINTS 2 2 SETSPOTPICMODE "
                 "1 2 SETSPOTCLIP \"clipped\" SAY }",
                 1 } },
             { "red.png" }));
  ASSERT_TRUE(SaidLine("clipped")) << ReadText(run.SessionLog());
  for (int i = 0; i < 6; ++i) {
    server.Send(Message(T("uLoc"), Big16(uint16_t(200 + 10 * i)) + Big16(uint16_t(300)), kOwnId, false));
    ASSERT_TRUE(PingAnswered()) << "a ping behind the clipped picture's frames waited too long (ping " << i << ")";
  }
  EXPECT_TRUE(Shows(kRed)) << "the clipped picture does not show";
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(PeakResident(run.pid) - before, int64_t(256) << 20);
  }
  StillWorks();
}

// Spot pictures stretched over boxes 2^22, 2^23 and 2^25 pixels a side, the room lying in a
// corner quarter of the box: the picture, whose quarters differ in colour, shows the room the
// colour of that quarter alone, so it is scaled into the whole box and placed where the box
// lies, however far that reaches.
TEST_F(ProgramHostileFrames, VastStretchedSpotPicturesShowTheQuarterTheRoomLiesIn) {
  constexpr uint32_t kQuarters[2][2] = { { 0xE01010, 0x1010E0 }, { 0x10E010, 0xE0E010 } };  // [bottom][right]
  auto quarters = fw::Picture::New(2, 2, 32);
  for (int q = 0; q < 4; ++q) quarters->PixelsForOverwrite()[q] = 0xFF000000u | kQuarters[q / 2][q % 2];
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "quarters.png",
            quarters->ToData(fw::Picture::FormatPNG).ToString());
  struct Case {
    int shift;  // the box is 2^shift a side
    bool right, bottom;  // the quarter the room lies in
  } cases[] = {
    { 22, false, false }, { 23, true, true }, { 23, false, true }, { 25, true, false }, { 25, false, true },
  };
  int16_t id = 4;
  for (const auto& c : cases) {
    const int64_t size = int64_t(1) << c.shift, half = size / 2;
    // The room's middle an eighth of the box in from the quarter's outer edges.
    auto place = [&](bool far, int64_t middle) { return far ? middle - 3 * size / 8 : middle + 3 * size / 8; };
    const std::string h = std::to_string(half), m = std::to_string(-half);
    const std::string label = "stretched " + std::to_string(id);
    Enter(Room(id, "Garden" + std::to_string(id), "lobby.png",
               { { 2,
                   "ON ENTER { [ " + m + " " + m + " " + h + " " + m + " " + h + " " + h + " " + m + " " + h + " ] " +
                       std::to_string(place(c.right, 320)) + " " + std::to_string(place(c.bottom, 200)) +
                       " 2 SETSPOTPOINTS 2 2 SETSPOTPICMODE \"" + label + "\" SAY }",
                   1 } },
               { "quarters.png" }));
    ASSERT_TRUE(SaidLine(label)) << ReadText(run.SessionLog());
    const uint32_t expected = kQuarters[c.bottom][c.right];
    EXPECT_TRUE(Shows(expected)) << "2^" << c.shift << ": the quarter the room lies in does not show";
    const auto image = x.Grab(*window);
    ASSERT_TRUE(image);
    for (const auto& row : kQuarters)
      for (uint32_t other : row)
        if (other != expected) {
          EXPECT_FALSE(FindColour(*image, other)) << "2^" << c.shift << ": another quarter shows";
        }
    ASSERT_TRUE(PingAnswered());
    ++id;
  }
  StillWorks();
}

// Room scripts setting as their cursor, again and again till the step limit, a 1 x 1 picture
// padded to just under what a cursor file may have, and one padded past it: the bytes read
// count against the run's steps, and the larger is not read at all, so the pings behind
// them are answered in time.
TEST_F(ProgramHostileFrames, CursorFilesSetInALoopHoldNoLoop) {
  const std::string dot = fw::Picture::New(1, 1)->ToData(fw::Picture::FormatPNG).ToString();
  const auto pictures = run.profile / "data" / "KeldarChat" / "Media" / "Pictures";
  WriteText(pictures / "padded.png", dot + std::string((4 << 20) - dot.size() - 1, '\0'));
  WriteText(pictures / "huge.png", dot + std::string(16 << 20, '\0'));
  for (const char* name : { "padded.png", "huge.png" }) {
    Enter(Room(4, "Garden", "lobby.png",
               { { 2, std::string("ON ENTER { { 1 1 \"") + name + "\" SETCURSORPIC } { 1 } WHILE }" } }));
    ASSERT_TRUE(PingAnswered()) << "a ping behind the loop of " << name << " waited too long";
  }
  StillWorks();
}

// A room on the largest background whose twenty spots each lay a gradient over the whole
// room, linear or from the middle, when a visitor speaks: the gradients count with the
// room's pictures, so those past its budget are not made, the memory stays within it, and
// the first one shows.
TEST_F(ProgramHostileFrames, GradientsOverAVastRoomStayWithinItsBudget) {
  constexpr uint32_t kGround = 0x2A6F4D;
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "vast.png", SolidPng(4096, 4096, kGround));
  const std::string room = "[ 0 0 4096 0 4096 4096 0 4096 ] 0 0 ";
  std::vector<SpotScript> spots;
  for (int16_t id = 2; id < 22; ++id) {
    const std::string n = std::to_string(id);
    spots.push_back({ id, "ON INCHAT { " + room + n + " SETSPOTPOINTS " +
                              (id % 2 ? "255 16711680 0 " + n + " SETSPOTPATHGRADIENT"
                                      : "65280 65280 0 " + n + " SETSPOTGRADIENT") +
                              " }" });
  }
  const int64_t before = PeakResident(run.pid);
  Enter(Room(4, "Garden", "vast.png", spots),
        Message(T("nprs"), Occupant(kVisitorId, 300, 300, "Visitor"), kVisitorId, false));
  ASSERT_TRUE(Shows(kGround, 60000)) << "the background does not show";
  const int64_t withBackground = PeakResident(run.pid);
  server.Send(Message(T("talk"), std::string("paint") + '\0', kVisitorId, false));
  EXPECT_TRUE(Shows(0x00FF00, 60000)) << "no gradient shows";
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(PingAnswered()) << "ping " << i;
  // Beside the background, the budget leaves room for two gradients over the room, four bytes
  // a pixel, and the frames drawn of them take as much again at most; on every spot they
  // would hold twenty times the background.
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(PeakResident(run.pid) - withBackground, PictureProbe::kRoomPixels * 4 * 2)
        << "before the room: " << before << ", with its background: " << withBackground;
  }
  StillWorks();
}

// A spot's animated GIF whose frame a room script sets in a loop till the step limit, on its
// own and with a FRAMECHANGE handler that loops fifty thousand times at each frame: the
// handlers' steps count as the loop's, and the room is painted at once no more than once a
// flush period, so each run ends within half a second of the loop's processor time and the
// ping behind it is answered. Frames set fewer times end on the frame set last.
TEST_F(ProgramHostileFrames, FramesSetInALoopHoldNoLoop) {
  // Red, then green, ten seconds each: the player itself moves on during no run.
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "flag.gif",
            giftest::Bytes(40, 40, { { 0, 1000 }, { 1, 1000 } }));
  const std::string frames = "-1 2 PAUSEPIC 0 I = { I 2 % -1 2 SETPICFRAME I ++ } ";
  const struct {
    const char* kind;
    std::string script;
  } kinds[] = {
    { "frames alone", "ON INCHAT { " + frames + "{ 1 } WHILE }" },
    { "frames with a busy handler",
      "ON INCHAT { " + frames + "{ 1 } WHILE }\nON FRAMECHANGE { 0 J = { J ++ } { J 50000 < } WHILE }" },
  };
  int16_t id = 10;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    Enter(Room(id, "Yard" + std::to_string(id), "lobby.png", { { 2, k.script, 1 } }, { "flag.gif" }),
          Message(T("nprs"), Occupant(kVisitorId, 300, 300, "Visitor"), kVisitorId, false));
    ++id;
    ASSERT_TRUE(Shows(0xFF0000)) << "the spot's picture does not show";
    const double before = ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
    server.Send(Message(T("talk"), std::string("go") + '\0', kVisitorId, false));
    ASSERT_TRUE(PingAnswered()) << "a ping behind the loop of " << k.kind << " waited too long";
    EXPECT_LT(ProcessorSeconds(run.pid, run.pid) - before, kc_test::ProcessorSecondsBound(0.5));
  }
  // A thousand frames set, the last one green: the flush paints it. The picture's second
  // frame may still be decoding at first: until it is, the first stays shown.
  Enter(Room(id, "Yard" + std::to_string(id), "lobby.png", { { 2, "ON INCHAT { " + frames + "{ I 1000 < } WHILE }", 1 } },
             { "flag.gif" }),
        Message(T("nprs"), Occupant(kVisitorId, 300, 300, "Visitor"), kVisitorId, false));
  ASSERT_TRUE(Shows(0xFF0000));
  bool green = false;
  for (int i = 0; i < 20 && !green; ++i) {
    server.Send(Message(T("talk"), std::string("go") + '\0', kVisitorId, false));
    ASSERT_TRUE(PingAnswered());
    green = Shows(0x00FF00, 1000);
  }
  EXPECT_TRUE(green) << "the frame set last does not show";
  StillWorks();
}

// Forty spots of a room on the largest background each lay a linear gradient over the whole
// room when a visitor speaks, twice: the gradients are built beside the loop and the forty
// reshaped spots are painted once, not once a spot, so each talk costs the loop's thread less
// than half a second of processor time, the pings behind what was said are answered in time,
// and the gradient shows.
TEST_F(ProgramHostileFrames, LinearGradientsOnFortySpotsOfAVastRoomHoldNoLoop) {
  constexpr uint32_t kGround = 0x2A6F4D;
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "vast.png", SolidPng(4096, 4096, kGround));
  std::vector<SpotScript> spots;
  for (int16_t id = 2; id < 42; ++id) {
    const std::string n = std::to_string(id);
    spots.push_back({ id, "ON INCHAT { [ 0 0 4096 0 4096 4096 0 4096 ] 0 0 " + n + " SETSPOTPOINTS 65280 65280 0 " +
                              n + " SETSPOTGRADIENT }" });
  }
  Enter(Room(4, "Garden", "vast.png", spots),
        Message(T("nprs"), Occupant(kVisitorId, 300, 300, "Visitor"), kVisitorId, false));
  ASSERT_TRUE(Shows(kGround, 60000)) << "the background does not show";
  for (int i = 0; i < 2; ++i) {
    const double before = ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
    server.Send(Message(T("talk"), std::string("paint") + '\0', kVisitorId, false));
    ASSERT_TRUE(PingAnswered()) << "a ping behind the gradients waited too long (talk " << i << ")";
    EXPECT_LT(ProcessorSeconds(run.pid, run.pid) - before, kc_test::ProcessorSecondsBound(0.5)) << "talk " << i;
  }
  EXPECT_TRUE(Shows(0x00FF00, 60000)) << "no gradient shows";
  StillWorks();
}

// A room whose frames are costly (forty spots with a gradient over the whole of the largest
// background) and one spot over the whole room that changes itself at every pass of a loop
// till the step limit, with each command that repaints: each run ends within half a second of the loop's processor
// time and the ping behind it is answered, as the room is painted at once no more than once
// a flush period however many spots change.
TEST_F(ProgramHostileFrames, SpotsChangedInALoopHoldNoLoop) {
  constexpr uint32_t kGround = 0x2A6F4D;
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "vast.png", SolidPng(4096, 4096, kGround));
  const struct {
    const char* kind;
    const char* body;
  } kinds[] = {
    { "outline", "W I 2 % 0 1 SETSPOTPOINTS" },
    { "options", "0 I 2 % 0 1 SETSPOTOPTIONS" },
    { "curve", "I 2 % 125 * 1 SETSPOTCURVE" },
    { "added and removed", "W 0 0 ADDSPOT REMOVESPOT" },
    { "user layer", "I 2 % AUTOUSERLAYER" },
    { "painted now", "W I 2 % 0 1 SETSPOTPOINTS UPDATENOW" },
  };
  // Each change covers the whole room, as spot 1 does.
  const std::string whole = "[ 0 0 4096 0 4096 4096 0 4096 ] W = ";
  int16_t id = 10;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    std::vector<SpotScript> spots { { 1, "ON ENTER { " + whole + "W 0 0 1 SETSPOTPOINTS }\nON INCHAT { " + whole +
                                             "0 I = { " + k.body + " I ++ } { 1 } WHILE }" } };
    for (int16_t s = 2; s < 42; ++s) {
      const std::string n = std::to_string(s);
      spots.push_back({ s, "ON ENTER { [ 0 0 4096 0 4096 4096 0 4096 ] 0 0 " + n + " SETSPOTPOINTS 65280 65280 0 " + n +
                               " SETSPOTGRADIENT }" });
    }
    Enter(Room(id, "Field" + std::to_string(id), "vast.png", spots),
          Message(T("nprs"), Occupant(kVisitorId, 300, 300, "Visitor"), kVisitorId, false));
    ++id;
    ASSERT_TRUE(Shows(0x00FF00, 60000)) << "no gradient shows";
    const double before = ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
    server.Send(Message(T("talk"), std::string("go") + '\0', kVisitorId, false));
    ASSERT_TRUE(PingAnswered()) << "a ping behind the loop of " << k.kind << " waited too long";
    EXPECT_LT(ProcessorSeconds(run.pid, run.pid) - before, kc_test::ProcessorSecondsBound(0.5));
  }
  StillWorks();
}


}  // namespace
