// The real program in rooms that show a text from outside renewed every six ticks, 16 KiB of
// each shape (one word, short lines, right to left, combining marks, joined emoji), as a
// spot's name in its own font, as its name tag and as the status line, and painted on by
// another user's text strokes of 16 KiB of short lines: what shows of a text is laid out a
// line at a time and no further than the room reaches, so the loop spends a tenth of a core
// on it and pings are answered in time; every line of a stroke that falls inside the room
// shows. Spot labels of 16 KiB, centred on their spots, cost a renewed label beside them as
// little, whatever their shape.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Pref.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramPixels.h"

namespace {

using namespace kc_app_test;

// The sanitizer build runs the program's own code some times slower (the text library's
// not): its bounds are this much wider.
constexpr double kMargin = kc_test::kSanitized ? 3.0 : 1.0;
// What one renewal, every six ticks (0.1 s), may cost the loop: a tenth of a core.
constexpr double kRenewalSeconds = 0.1 * 0.1 * kMargin;

// A text a script makes of a unit doubled so many times, in a script's string escapes.
struct TextShape {
  const char* shape;
  const char* unit;
  int doublings;
};

// A spot of the room, 100 pixels wide, that shows its name, with this script.
std::string RoomWithNamedSpot(int16_t id, const std::string& name, const std::string& script) {
  RoomDescription room;
  room.id = id;
  room.name = name;
  room.background = "lobby.png";
  RoomDescription::Spot spot;
  spot.id = 2;
  spot.flags = 8;  // show its name
  spot.x = 200, spot.y = 120;
  spot.name = "Sign";
  spot.Points = { 0, -50, -50, 50, -50, 50, 50, -50, 50 };
  spot.script = script;
  room.spots.push_back(spot);
  fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

class ProgramHostileLayout : public HostileRoomProgram {
protected:
  ProgramHostileLayout() : HostileRoomProgram("hostilelayout") {}
  void SetUp() override {
    // The status band shows with the compact chat bar.
    WithProfilePrefs(run, [] {
      Pref::chatBarCompact = true;
      Pref::LoadSavePrefs(false);
    });
    HostileRoomProgram::SetUp();
  }
  void Enter(const std::string& roomMessage) {
    server.Send(roomMessage + Message(T("nprs"), Occupant(kOwnId, 500, 300, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false));
  }
  double LoopSeconds() { return ProcessorSeconds(run.pid, run.pid); }  // the loop's thread: the first
  std::optional<Box> Where(uint32_t rgb) {
    const auto image = x.Grab(*window);
    return image ? FindColour(*image, rgb) : std::nullopt;
  }
  // Once the room has said its tag and ten, counting its renewals aloud every ten: a ping is
  // answered within so many seconds of the program's processor time, and the next twenty
  // renewals cost the loop at most a tenth of a core.
  void ExpectRenewalsCheap(const std::string& tag, double pingSeconds, double renewalSeconds = kRenewalSeconds) {
    ASSERT_TRUE(SaidLine(tag + "10", 60000)) << ReadText(run.SessionLog());
    const double from = LoopSeconds();
    EXPECT_TRUE(PingAnswered(pingSeconds)) << "a ping waited too long behind the renewals";
    ASSERT_TRUE(SaidLine(tag + "30", 120000));
    const double spent = LoopSeconds() - from;
    EXPECT_LT(spent / 20, renewalSeconds * kc_test::Slowdown()) << "a renewal cost the loop " << spent / 20 << " s";
  }
  // With KC_TEST_SHOTS naming a folder, the window as it is, for a person to look at.
  void Shot(const std::string& name) {
    const char* folder = std::getenv("KC_TEST_SHOTS");
    if (!folder) return;
    if (const auto image = x.Grab(*window)) image->WritePPM(std::string(folder) + "/" + name + ".ppm");
  }
};

// Each place a room shows a text in, renewing it every six ticks, counting aloud every ten
// (the name tag with short lines): twenty renewals cost the loop at most a tenth of a core of 0.1 s each, and a ping sent
// meanwhile is answered within 0.1 s of the program's processor time.
TEST_F(ProgramHostileLayout, TextsRenewedEverySixTicksCostATenthOfACore) {
  // Units doubled till 16 KiB (the emoji's till 18).
  const TextShape shapes[] = {
    { "one word", "abcdefgh", 11 },
    { "short lines", "abc\\x0a", 12 },
    { "right to left", "\\xd7\\x90\\xd7\\x91abcd", 11 },
    { "combining marks", "ab\\xcc\\x81\\xcc\\x80\\xcc\\x82", 11 },
    { "joined emoji", "\\xf0\\x9f\\x91\\xa8\\xe2\\x80\\x8d\\xf0\\x9f\\x91\\xa9\\xe2\\x80\\x8d\\xf0\\x9f\\x91\\xa7", 10 },
  };
  // The name tag is one line, laid out whole: only its text of many lines is cut to what
  // shows.
  const struct {
    const char* place;
    const char* setUp;
    const char* show;
    bool everyShape;
  } places[] = {
    { "name in its own font", "0 0 0 0 0 12 0 0 \"Serif\" ME SETSPOTFONT ", "ME SETSPOTNAMELOCAL", true },
    { "name tag", "", "ME SETSPOTNAMELOCAL", false },
    { "status line", "", "STATUSMSG", true },
  };
  int16_t id = 10;
  for (const auto& p : places)
    for (const auto& s : shapes) {
      if (!p.everyShape && std::string(s.shape) != "short lines") continue;
      SCOPED_TRACE(std::string(p.place) + ", " + s.shape);
      const std::string tag = std::to_string(id) + " renewed ";
      Enter(RoomWithNamedSpot(
          id, "Sign" + std::to_string(id),
          "ON ENTER { N GLOBAL I GLOBAL " + std::string(p.setUp) + "\"" + s.unit + "\" N = 0 J = { N N & N = J ++ } { J " +
              std::to_string(s.doublings) + " < } WHILE 0 I = 6 ME SETALARM }\n"
              "ON ALARM { N GLOBAL I GLOBAL I ITOA N & " + p.show + " I ++ 6 ME SETALARM { \"" + tag +
              "\" I ITOA & SAY } I 10 % 0 == IF }"));
      ++id;
      ExpectRenewalsCheap(tag, 0.1 * kMargin);
      if (HasFatalFailure()) return;
    }
  EnterRoom(99, "Lawn", { "ON ENTER { \"arrived\" SAY }" });
  EXPECT_TRUE(SaidLine("arrived"));
  CloseAndExpectCleanEnd();
}

// A long name in its own font shows wrapped within the spot's width (a picture of it with
// KC_TEST_SHOTS). Then another user's text strokes of 16 KiB of short lines, each a new text,
// four a send: every ping behind a send is answered within half a second of the program's
// processor time, and a stroke of three lines shows all three.
TEST_F(ProgramHostileLayout, TextStrokesOfManyLinesLeavePingsAnsweredAndShowEveryLine) {
  constexpr uint32_t kLines = 0xC01020, kName = 0x1040C0;
  Enter(RoomWithNamedSpot(5, "Sign", "ON ENTER { 0 0 0 0 0 16 0 1065152 \"Serif\" ME SETSPOTFONT "
                                     "\"The quick brown fox jumps over the lazy dog, twice over: "
                                     "Pneumonoultramicroscopic\" ME SETSPOTNAMELOCAL }"));
  std::optional<Box> name;
  ASSERT_TRUE(WaitFor([&] { return (name = Where(kName)).has_value() && name->bottom - name->top > 60; }, 30000))
      << "the wrapped name does not show";
  EXPECT_LE(name->right - name->left, 100 + 4) << "the name's lines pass the spot's width";
  Shot("wrapped-name");

  Enter(RoomWithNamedSpot(4, "Easel", ""));
  ASSERT_TRUE(PingAnswered());
  std::string lines;
  while (lines.size() < 16384) lines += "ab\n";
  for (int send = 0; send < 10; ++send) {
    std::string strokes;
    for (int k = 0; k < 4; ++k)
      strokes += TextStroke(int16_t(20 + 10 * k), int16_t(40 + send), 12, "Serif",
                            std::to_string(send * 4 + k) + "\n" + lines, 0x203040);
    server.Send(strokes);
    ASSERT_TRUE(PingAnswered(0.5 * kMargin)) << "a ping behind send " << send << " waited too long";
  }
  server.Send(TextStroke(420, 60, 30, "Serif", "Hg\nHg\nHg", kLines));
  std::optional<Box> drawn;
  ASSERT_TRUE(WaitFor([&] { return (drawn = Where(kLines)).has_value() && drawn->bottom - drawn->top > 70; }, 30000))
      << "the stroke's lines below its first do not show";
  CloseAndExpectCleanEnd();
}

// Spots 3 to 41 under one another, each showing a fixed label of 16 KiB of one shape (Latin
// words, Hebrew words, one digit and its combining marks), and spot 2 among them showing a
// short label renewed every six ticks: a renewal repaints its own label's box, which the long
// labels beside it cross and the others miss, and costs the loop about a tenth of a core; a
// ping sent meanwhile is answered within 0.2 s of the program's processor time.
TEST_F(ProgramHostileLayout, ALabelRenewedBesideLongLabelsCostsATenthOfACore) {
  // A renewal here costs about a tenth of a core (8 to 12 ms of the loop's time, measured in
  // whole ticks of 10 ms); before, 70 to 210 ms. Held to twice that, which a loaded machine
  // still meets and the old cost is far past.
  const TextShape shapes[] = {
    { "Latin words", "quick brown fox ", 10 },
    { "Hebrew words", "\\xd7\\xa9\\xd7\\x9c\\xd7\\x95\\xd7\\x9d \\xd7\\x90\\xd7\\x91 ", 10 },
    { "a digit and its marks", "\\xcc\\x81", 13 },
  };
  int16_t id = 60;
  for (const TextShape& s : shapes) {
    SCOPED_TRACE(s.shape);
    RoomDescription room;
    room.id = id;
    room.name = "Signs" + std::to_string(id);
    room.background = "lobby.png";
    const std::string tag = std::to_string(id) + " relabelled ";
    for (int16_t k = 0; k < 40; ++k) {
      RoomDescription::Spot spot;
      spot.id = int16_t(2 + k);
      spot.flags = 8;  // show its name
      spot.x = 300;
      spot.y = k == 0 ? 203 : 20 + 11 * k;
      spot.name = "Sign";
      spot.Points = { 0, -5, -5, 5, -5, 5, 5, -5, 5 };
      // Each long label named by its own spot, as a run is charged the bytes it shows.
      const std::string name = "\"" + std::string(s.unit) + "\" N = 0 J = { N N & N = J ++ } { J " +
                               std::to_string(s.doublings) + " < } WHILE ";
      if (k == 0)
        spot.script = "ON ENTER { I GLOBAL 0 I = 6 ME SETALARM }\n"
                      "ON ALARM { I GLOBAL I ITOA ME SETSPOTNAMELOCAL I ++ 6 ME SETALARM { \"" + tag +
                      "\" I ITOA & SAY } I 10 % 0 == IF }";
      else
        spot.script = "ON ENTER { " + name + "ME ITOA N & ME SETSPOTNAMELOCAL }";
      room.spots.push_back(spot);
    }
    fw::MemoryBlock m = fw::MemoryBlock::FromString(room.Write(false));
    m.SetLittleEndian(false);
    m.SetUInt32Value(0, T("room"));
    Enter(m.ToString());
    ++id;
    ExpectRenewalsCheap(tag, 0.2 * kMargin, 2 * kRenewalSeconds);
    if (HasFatalFailure()) return;
    Shot(std::string("labels-") + std::to_string(id - 1));
  }
  EnterRoom(99, "Lawn", { "ON ENTER { \"arrived\" SAY }" });
  EXPECT_TRUE(SaidLine("arrived"));
  CloseAndExpectCleanEnd();
}

}  // namespace
