// The effect setters and getters of spot states in a real room: values stored on the
// state, read back on the script's scale, and only a change to the shown state repainted.
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "tests/host/HostTestSupport.h"

using namespace kc_test;

namespace {

class PaintCountingRoom : public HostRoom {
public:
  int paints = 0;
  void paintrect(int64_t left, int64_t top, int64_t width, int64_t height, bool flush) override {
    ++paints;
    HostRoom::paintrect(left, top, width, height, flush);
  }
};

class PictureEffects : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    room = std::make_unique<PaintCountingRoom>();
    room->serverflags = 2;
    // Spot 5 shows state 0 of two, each a loaded picture.
    auto spot = addSpot(5, "");
    spot->RightEdge = 40;
    spot->BottomEdge = 40;
    for (int64_t picId : {1, 2}) {
      spot->stateInfos.push_back(std::make_shared<DoorStateInfo>(picId, 0, 0, false));
      auto pic = std::make_shared<PictureInfo>();
      pic->id = picId;
      pic->image = fw::Picture::New(8, 8);
      room->PICTURES.push_back(pic);
    }
  }
  int paints() const { return static_cast<PaintCountingRoom&>(*room).paints; }
  DoorStateInfo& state(size_t i) { return *room->door.front()->stateInfos[i]; }
};

TEST_F(PictureEffects, SetAndReadBackOnTheScriptsScale) {
  struct Case {
    const char* script;
    const char* said;
  };
  const Case cases[] = {
      {"150 -1 5 SETPICOPACITY -1 5 GETPICOPACITY ITOA SAY", "talk 100"},
      {"-20 0 5 SETPICOPACITY 0 5 GETPICOPACITY ITOA SAY 99 -1 5 SETPICOPACITY -1 5 GETPICOPACITY ITOA SAY",
       "talk -20|talk 99"},
      {"1000000 -1 5 SETPICBRIGHTNESS -1 5 GETPICBRIGHTNESS ITOA SAY -1000000 -1 5 SETPICBRIGHTNESS -1 5 GETPICBRIGHTNESS ITOA SAY",
       "talk 1000000|talk -1000000"},
      {"1000000 -1 5 SETPICCONTRAST -1 5 GETPICCONTRAST ITOA SAY -1000000 -1 5 SETPICSATURATION -1 5 GETPICSATURATION ITOA SAY",
       "talk 1000000|talk -1000000"},
      {"-100 -1 5 SETPICCONTRAST -1 5 GETPICCONTRAST ITOA SAY 100 -1 5 SETPICSATURATION -1 5 GETPICSATURATION ITOA SAY",
       "talk -100|talk 100"},
      {"360 -1 5 SETPICANGLE -1 5 GETPICANGLE ITOA SAY -90 1 5 SETPICANGLE 1 5 GETPICANGLE ITOA SAY", "talk 360|talk -90"},
      // Past the last state, or no such spot: nothing stored, 0 read, no error.
      {"50 2 5 SETPICOPACITY 2 5 GETPICOPACITY ITOA SAY 50 -1 99 SETPICOPACITY -1 99 GETPICOPACITY ITOA SAY",
       "talk 0|talk 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(runScript(c.script), c.said) << c.script << "\n" << errorText();
  EXPECT_FLOAT_EQ(state(0).opacity, 0.99f);
  EXPECT_EQ(state(1).macAngle, -90);
  EXPECT_FLOAT_EQ(state(1).opacity, 1.0f) << "state 2 is past the last: state 1 kept its opacity";
  state(0).opacity = 0.376f;
  EXPECT_EQ(runScript("-1 5 GETPICOPACITY ITOA SAY"), "talk 38");
  // Values beyond the integers read as the nearest end instead of wrapping.
  state(0).brightness = 1e30f;
  state(0).contrast = -1e30f;
  EXPECT_EQ(runScript("-1 5 GETPICBRIGHTNESS ITOA SAY -1 5 GETPICCONTRAST ITOA SAY"),
            "talk 9223372036854775807|talk -9223372036854775808");
}

TEST_F(PictureEffects, OnlyAChangeToTheShownStateRepaints) {
  struct Case {
    const char* script;
    int paints;
  };
  const Case cases[] = {
      {"50 -1 5 SETPICOPACITY", 1},
      {"50 0 5 SETPICOPACITY", 0},  // unchanged
      {"0 -1 5 SETPICCONTRAST 0 -1 5 SETPICSATURATION 0 -1 5 SETPICBRIGHTNESS", 0},  // the defaults again
      {"0 -1 5 SETPICBLUR 0 -1 5 SETPICHUE", 2},  // stored and repainted even so
      {"0 -1 5 SETPICANGLE", 2},  // a turn: the area left and the area now
      {"30 1 5 SETPICOPACITY 10 1 5 SETPICBLUR", 0},  // not the shown state
      {"10 -1 99 SETPICBLUR", 0},
  };
  for (const Case& c : cases) {
    const int before = paints();
    runScript(c.script);
    EXPECT_EQ(paints() - before, c.paints) << c.script << "\n" << errorText();
  }
  EXPECT_FLOAT_EQ(state(1).opacity, 0.3f);
}

TEST_F(PictureEffects, OperandFaultsAndStaleRuns) {
  runScript("{ } -1 5 SETPICOPACITY");
  EXPECT_NE(errorText().find("Expected IntegerToken element.  Got ZirnTokenList element instead."), std::string::npos)
      << errorText();
  runScript("5 GETPICANGLE");
  EXPECT_NE(errorText().find("Cannot pop from an empty stack."), std::string::npos) << errorText();
  // A stale run finds no spot: the operands go, nothing changes.
  kc().staleRun = true;
  runScript("20 -1 5 SETPICOPACITY");
  kc().staleRun = false;
  EXPECT_FLOAT_EQ(state(0).opacity, 1.0f);
}

}  // namespace
