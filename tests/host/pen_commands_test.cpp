// The program-wide pen and the drawing commands in a real room with the script host
// installed, the room's 'draw' builders recorded.
#include "tests/host/HostTestSupport.h"

#include "host/KeldarZirnModule.h"
#include "wire/KeldarSocketHooks.h"

using namespace kc_test;
namespace M = KeldarZirnModule;

namespace {

std::string Rgb(fw::Color c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// Overrides the room's draw builders so that each call adds one line to `sent` in place of a
// message. A flag appears as a word only when it is set, so a missing word is part of what a row
// checks.
class PenRoom : public HostRoom {
public:
  void sendDraw(bool fill, bool front, fw::Color pen, int64_t size, const std::vector<int64_t>& pts, uint8_t alpha,
                uint8_t fillAlpha, fw::Color fillColor) override {
    // Paths of more than six points (12 numbers) are written as a count, which keeps the
    // 8,187-point case readable; shorter ones list x and y in turn.
    std::string p;
    for (int64_t v : pts) p += " " + std::to_string(v);
    sent.push_back(std::string("path") + (fill ? " fill" : "") + (front ? " front" : "") + " " + Rgb(pen) + " size " +
                   std::to_string(size) + " a" + std::to_string(alpha) + " f" + std::to_string(fillAlpha) + " " +
                   Rgb(fillColor) + " :" + (pts.size() > 12 ? " " + std::to_string(pts.size() / 2) + " points" : p));
  }
  void sendDrawEllipse(bool fill, bool front, uint8_t alpha, uint8_t fillAlpha, fw::Color pen, fw::Color fillColor,
                       int64_t size, const std::vector<int64_t>& box) override {
    std::string b;
    for (int64_t v : box) b += " " + std::to_string(v);
    sent.push_back(std::string("oval") + (fill ? " fill" : "") + (front ? " front" : "") + " a" + std::to_string(alpha) +
                   " f" + std::to_string(fillAlpha) + " " + Rgb(pen) + " " + Rgb(fillColor) + " size " +
                   std::to_string(size) + " :" + b);
  }
  void sendDrawText(int64_t x, int64_t y, const std::string& text) override {
    // The builder is handed only the place and the text. Font, style, size and colour are read
    // from the shared pen at the moment of the call, so the line shows the pen as DRAWTEXT found
    // it.
    auto pen = KeldarSocketHooks::ScriptPenState();
    sent.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + text + " font=" + pen.font +
                   " size " + std::to_string(pen.size) + (pen.bold ? " bold" : "") + (pen.italic ? " italic" : "") +
                   (pen.underline ? " underline" : "") + (pen.front ? " front" : "") + " " + Rgb(pen.color) + " a" +
                   std::to_string(pen.alpha));
  }
  void sendDrawClear(int64_t command) override { sent.push_back("clear " + std::to_string(command)); }
};

// The pen lives in the KeldarZirnModule namespace and outlasts any room, so it is reset on both
// sides of each test; otherwise one test's colour or position would leak into the next.
class PenTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    room = std::make_unique<PenRoom>();
    room->serverflags = 2;
    M::ResetPen();
  }
  void TearDown() override {
    M::ResetPen();
    HostTest::TearDown();
  }
  std::string run(const std::string& script) { return runScript(script); }
  std::string errors() const { return errorText(); }
  // The pen as one line, for the tables.
  static std::string Pen() {
    // PENFILL is printed apart from the fill alpha because the two differ at the start: alpha 255,
    // yet not filled. The rows expect 128 to turn it on, and 0 or 256 (kept as 0) to leave it off.
    return Rgb(M::PENCOLOR) + " fill " + Rgb(M::FILLCOLOR1) + " a" + std::to_string(M::PENALPHA) + " f" +
           std::to_string(M::FILLALPHA) + (M::PENFILL ? " filled" : "") + " size " + std::to_string(M::PENSIZE) +
           (M::PENFRONT ? " front" : "") + " font=" + M::PENFONT + (M::PENBOLD ? " bold" : "") +
           (M::PENITALIC ? " italic" : "") + (M::PENUNDERLINE ? " underline" : "") + " at " + std::to_string(M::PENPOSX) +
           "," + std::to_string(M::PENPOSY);
  }
};

}  // namespace

TEST_F(PenTest, PenCommandsSetTheOneProgramWidePen) {
  EXPECT_EQ(Pen(), "0,0,0 fill 0,0,0 a255 f255 size 1 font= at 0,0") << "the start values";
  // Colour channels and opacities keep only the low byte: 256 becomes 0, 300 becomes 44 and -1
  // becomes 255. Sizes are clamped instead, 0 and -5 to 1 and 100 to 32. PENTO adds to the
  // position, so (10, 20) then (5, -30) ends at (15, -10).
  struct Case {
    // In these rows the integer 0 switches a style off, while -7, the strings "0" and "" and an
    // empty array switch it on. PENFONTSTYLE replaces the whole style: names match in either case,
    // an unknown one is skipped without an error, and an element of the wrong type stops the
    // command with the styles before it already applied.
    const char* script;
    const char* pen;
    const char* error;
  } cases[] = {
      {"255 0 0 PENCOLOR", "255,0,0 fill 0,0,0 a255 f255 size 1 font= at 0,0", ""},
      {"256 0 0 PENCOLOR", "0,0,0 fill 0,0,0 a255 f255 size 1 font= at 0,0", ""},
      {"-1 0 300 PENCOLOR", "255,0,44 fill 0,0,0 a255 f255 size 1 font= at 0,0", ""},
      {"\"12\" \"34\" \"56\" PENCOLOR", "12,34,56 fill 0,0,0 a255 f255 size 1 font= at 0,0", ""},
      {"1 2 PENCOLOR", "0,0,0 fill 0,0,0 a255 f255 size 1 font= at 0,0", "Cannot pop from an empty stack."},
      {"1 2 3 PENFILLCOLOR", "0,0,0 fill 1,2,3 a255 f255 size 1 font= at 0,0", ""},
      {"-1 PENOPACITY 0 PENFILLOPACITY", "0,0,0 fill 0,0,0 a255 f0 size 1 font= at 0,0", ""},
      {"128 PENFILLOPACITY", "0,0,0 fill 0,0,0 a255 f128 filled size 1 font= at 0,0", ""},
      {"256 PENFILLOPACITY 300 PENOPACITY", "0,0,0 fill 0,0,0 a44 f0 size 1 font= at 0,0", ""},
      {"0 PENSIZE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= at 0,0", ""},
      {"-5 PENSIZE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= at 0,0", ""},
      {"100 PENSIZE", "0,0,0 fill 0,0,0 a255 f255 size 32 font= at 0,0", ""},
      {"PENFRONT", "0,0,0 fill 0,0,0 a255 f255 size 1 front font= at 0,0", ""},
      {"PENFRONT PENBACK", "0,0,0 fill 0,0,0 a255 f255 size 1 font= at 0,0", ""},
      {"\"Sans\" PENFONT 7 PENFONT", "0,0,0 fill 0,0,0 a255 f255 size 1 font=7 at 0,0", ""},
      {"1 PENBOLD 0 PENITALIC -7 PENUNDERLINE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= bold underline at 0,0", ""},
      {"\"0\" PENBOLD \"\" PENITALIC [] PENUNDERLINE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= bold italic underline at 0,0", ""},
      {"1 PENITALIC [\"bold\" \"UNDERLINE\"] PENFONTSTYLE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= bold underline at 0,0", ""},
      {"1 PENBOLD [] PENFONTSTYLE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= at 0,0", ""},
      {"[\"BOLD\" \"HEAVY\"] PENFONTSTYLE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= bold at 0,0", ""},
      {"[\"BOLD\" 5 \"ITALIC\"] PENFONTSTYLE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= bold at 0,0",
       "Unsupported data type IntegerToken. Expected a StringToken (FontStyle name)."},
      {"1 PENBOLD \"BOLD\" PENFONTSTYLE", "0,0,0 fill 0,0,0 a255 f255 size 1 font= bold at 0,0",
       "Expected ArrayToken element.  Got StringToken element instead."},
      {"10 20 PENTO 5 -30 PENTO", "0,0,0 fill 0,0,0 a255 f255 size 1 font= at 15,-10", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    M::ResetPen();
    EXPECT_EQ(run(c.script), "") << "pen commands send nothing";
    EXPECT_EQ(Pen(), c.pen);
    // A clean row may follow a failing one, so the check also depends on the error text not
    // carrying over between runs.
    if (*c.error)
      EXPECT_NE(errors().find(c.error), std::string::npos) << errors();
    else
      EXPECT_EQ(errors(), "");
  }
}

TEST_F(PenTest, PenposStaysOnTheBackgroundAndFailsWithoutOne) {
  // With no background there is no size to hold the position to: the command must fail and leave
  // the pen where it was.
  kc().executeScript("10 10 PENPOS", false);
  EXPECT_NE(errors().find("background"), std::string::npos) << errors();
  EXPECT_EQ(M::PENPOSX, 0);
  room->SetBackground(fw::Picture::New(512, 384));
  // The rows fit coordinates taken as unsigned 16-bit numbers and then held to the picture's size:
  // 65546 - 65536 = 10, while -1 becomes 65535 and is cut to 512 or 384. The far edge itself is
  // allowed. PENPOS is absolute, so the rows need no reset between them.
  struct Case {
    const char* script;
    int64_t x, y;
  } cases[] = {{"600 100 PENPOS", 512, 100}, {"-1 -1 PENPOS", 512, 384}, {"65546 10 PENPOS", 10, 10}, {"512 384 PENPOS", 512, 384}};
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.script), "");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(M::PENPOSX, c.x) << c.script;
    EXPECT_EQ(M::PENPOSY, c.y) << c.script;
  }
}

TEST_F(PenTest, DrawingCommandsSendOneStrokeDrawnWithThePen) {
  // LINETO's operands are offsets from the pen, so 5 0 after a line to (110, 120) ends at (115,
  // 120). A negative oval side becomes 0. With the start pen ovals and polygons are filled but
  // lines are not; the filled line here comes after PENFILLOPACITY. A refused command sends
  // nothing, so its row has an empty `sent`.
  struct Case {
    const char* script;
    const char* sent;
    const char* error;
  } cases[] = {
      {"0 0 5 0 LINETO", "path 0,0,0 size 1 a255 f255 0,0,0 : 0 0 5 0", ""},  // from (0, 0)
      {"10 20 110 120 LINE 5 0 LINETO",
       "path 0,0,0 size 1 a255 f255 0,0,0 : 10 20 110 120|path 0,0,0 size 1 a255 f255 0,0,0 : 110 120 115 120", ""},
      {"1 2 3 PENCOLOR 4 PENSIZE 100 PENFILLOPACITY PENFRONT 1 1 2 2 LINE",
       "path fill front 1,2,3 size 4 a255 f100 0,0,0 : 1 1 2 2", ""},
      {"100 100 -20 30 OVAL", "oval fill a255 f255 0,0,0 0,0,0 size 1 : 100 100 0 30", ""},
      {"0 PENFILLOPACITY 100 100 20 -30 OVAL", "oval a255 f0 0,0,0 0,0,0 size 1 : 100 100 20 0", ""},
      {"[10 10 20 20 30 10] POLYGON", "path fill 0,0,0 size 1 a255 f255 0,0,0 : 10 10 20 20 30 10", ""},
      {"0 PENFILLOPACITY 7 X DEF [10 X 20 20] POLYGON", "path 0,0,0 size 1 a255 f0 0,0,0 : 10 7 20 20", ""},
      {"[10 10 20] POLYGON", "", "Requires an even number of x's and y's."},
      {"[10 10] POLYGON", "", "Requires at least two x y points."},
      {"[] POLYGON", "", "Requires at least two x y points."},
      {"[10 \"10\" 20 20] POLYGON", "", "Unsupported data type StringToken. Expected a IntegerToken."},
      {"\"Serif\" PENFONT [\"italic\"] PENFONTSTYLE 9 PENSIZE 200 PENOPACITY \"hi\" 5 6 DRAWTEXT",
       "text 5 6 hi font=Serif size 9 italic 0,0,0 a200", ""},
      {"42 5 6 DRAWTEXT", "text 5 6 42 font= size 1 0,0,0 a255", ""},
      {"7 PAINTCLEAR PAINTUNDO SAY", "clear 3|clear 4|talk 7", ""},
      {"[1] 2 3 4 LINE", "", "Expected IntegerToken element.  Got ArrayToken element instead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    M::ResetPen();
    EXPECT_EQ(run(c.script), c.sent);
    if (*c.error)
      EXPECT_NE(errors().find(c.error), std::string::npos) << errors();
    else
      EXPECT_EQ(errors(), "");
  }
  M::ResetPen();
  run("10 20 110 120 LINE");
  EXPECT_EQ(M::PENPOSX, 110);
  EXPECT_EQ(M::PENPOSY, 120);
  run("1 1 5 5 OVAL [1 1 2 2] POLYGON \"x\" 3 3 DRAWTEXT");
  EXPECT_EQ(M::PENPOSX, 110) << "only lines move the pen";
  // Offsets past the 64-bit range wrap around, as PENTO's do: the largest x, then one more.
  M::ResetPen();
  // 2^30 * 2^30 * 4 is 2^62; less 1, doubled, plus 1 gives 2^63 - 1 without any step overflowing.
  // LINETO then adds 1 to x, which wraps to INT64_MIN, and -1 to y, which goes from -1 to -2.
  run("1073741824 1073741824 * 4 * 1 - 2 * 1 + -1 PENTO 1 -1 LINETO");
  EXPECT_EQ(M::PENPOSX, INT64_MIN);
  EXPECT_EQ(M::PENPOSY, -2);
  EXPECT_EQ(errors(), "");
}

TEST_F(PenTest, PolygonsStopWhereTheMessageCanStillCountThem) {
  // A literal that long would pass the stack's depth: the array is made whole.
  auto points = [](int n) { return std::to_string(2 * n) + " ARRAY POLYGON"; };
  // 8,187 points is the last count whose data length fits a signed 16-bit field: 4 bytes a point
  // plus 18 makes 32,766, and one more point would make 32,770.
  EXPECT_EQ(run(points(8187)), "path fill 0,0,0 size 1 a255 f255 0,0,0 : 8187 points");
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(run(points(8188)), "");
  EXPECT_NE(errors().find("Requires at most 8187 x y points."), std::string::npos);
}

TEST_F(PenTest, OnePenServesEveryTab) {
  HostRoom other;
  other.serverflags = 2;
  // A second room with its own controller sets the pen, and the fixture's room then draws with it;
  // with a pen kept per controller the line would still come out black at size 1.
  KeldarController& second = KeldarController::Of(other);
  second.executeScript("9 8 7 PENCOLOR 3 PENSIZE", false);
  EXPECT_EQ(run("1 1 2 2 LINE"), "path 9,8,7 size 3 a255 f255 0,0,0 : 1 1 2 2");
  other.Destroy();
}
